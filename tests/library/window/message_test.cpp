// Message values: control ids, typed views, button and semaphore decoding,
// keyboard options.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds messages from known 16-bit halves and checks what the typed views and the decoding
// constructors make of them. mp() packs the two halves of a parameter, low half first, and most
// tests run a table of such messages against expected values. The halves that must not be read are
// often filled with different values, so that reading the wrong one shows up. The keyboard tests
// also depend on the Num Lock state, which their fixture sets and puts back.
void* mp(uint16_t low, uint16_t high = 0) { return MPFROM2SHORT(low, high); }

TEST(wMessage, CtrlmsgHoldsTheControlMessagesInOrder) {
    // The list ends with a 0 entry, which is compared too, because code that walks the list needs
    // it to stop.
    const unsigned long expected[] = {0x30, 0x20, 0x21, 0x38, 0x32, 0x31, 0x36, 0x37, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(ctrlmsg[i], expected[i]) << "entry " << i;
}

TEST(wMessage, GetIdOnlyForControlMessages) {
    struct Case {
        unsigned long msg;
        unsigned short id;
    } cases[] = {{WM_CONTROL, 17}, {WM_COMMAND, 17},  {WM_SYSCOMMAND, 17},  {WM_VSCROLL, 17},
                 {WM_HSCROLL, 17}, {WM_DRAWITEM, 17}, {WM_MEASUREITEM, 17}, {WM_CONTROLPOINTER, 17},
                 {WM_PAINT, 0},    {WM_CHAR, 0},      {WM_NULL, 0},         {0xFFFFFFFFul, 0}};
    for (const Case& c : cases) {
        // The id sits in the low half of the first parameter. 0xBEEF in the high half must not
        // leak into it, and WM_PAINT must answer 0 although the same 17 is there.
        wMessage m(c.msg, mp(17, 0xBEEF), mp(5, 6), nullptr);
        EXPECT_EQ(m.GetId(), c.id) << std::hex << c.msg;
    }
}

TEST(wMessage, IsControlTakesCommandsOnlyFromButtonsAndOther) {
    struct Case {
        unsigned long msg;
        uint16_t source;
        int control;
    } cases[] = {{WM_COMMAND, CMDSRC_OTHER, 1},
                 {WM_COMMAND, CMDSRC_PUSHBUTTON, 1},
                 {WM_COMMAND, CMDSRC_MENU, 0},
                 {WM_COMMAND, CMDSRC_ACCELERATOR, 0},
                 {WM_SYSCOMMAND, CMDSRC_MENU, 0},
                 {WM_SYSCOMMAND, CMDSRC_PUSHBUTTON, 1},
                 {WM_CONTROL, CMDSRC_MENU, 1},
                 {WM_VSCROLL, 7, 1},
                 {WM_CONTROLPOINTER, 9, 1},
                 {WM_PAINT, 0, 0},
                 {WM_TIMER, 0, 0}};
    for (const Case& c : cases) {
        // The source is the low half of the second parameter. It counts for the two command
        // messages alone: WM_CONTROL stays a control message even with the value of CMDSRC_MENU
        // there.
        wMessage m(c.msg, mp(3), mp(c.source), nullptr);
        EXPECT_EQ(m.IsControl(), c.control) << std::hex << c.msg << " source " << c.source;
    }
}

TEST(wMessage, ViewsReadTheRightHalves) {
    // Four different halves make a mix-up visible. 0x8765 and 0xFFFE have their top bit set, which
    // separates signed from unsigned reading: the same half is 0xFFFE as a width but -2 as a drag
    // position.
    wMessage m(WM_CONTROL, mp(0x1234, 0x8765), mp(0xFFFE, 0x0102), nullptr);
    EXPECT_EQ(wControlMsg(m).ControlId(), 0x1234);
    EXPECT_EQ(wControlMsg(m).NotifyCode(), 0x8765);
    EXPECT_EQ(wCommandMsg(m).CommandId(), 0x1234);
    EXPECT_EQ(wCommandMsg(m).Source(), 0xFFFE);
    EXPECT_EQ(wTimerMsg(m).TimerId(), 0x1234);
    EXPECT_EQ(wSizeMsg(m).NewWidth(), 0xFFFE);
    EXPECT_EQ(wSizeMsg(m).NewHeight(), 0x0102);
    EXPECT_EQ(wScrollBarMsg(m).ScrollBarId(), 0x1234);
    EXPECT_EQ(wScrollBarMsg(m).SliderPosition(), 0xFFFE);
    EXPECT_EQ(wScrollBarMsg(m).ScrollCommand(), 0x0102);
    EXPECT_EQ(wKeyStrokeMsg(m).KeyFlags(), 0x1234);
    EXPECT_EQ(wKeyStrokeMsg(m).Character(), 0xFFFE);
    EXPECT_EQ(wKeyStrokeMsg(m).VirtualKey(), 0x0102);
    // Positions are signed.
    EXPECT_EQ(wMouseMoveMsg(m).X(), 0x1234);
    // 0x8765 is 34661 unsigned, and 34661 - 65536 = -30875 as a signed position.
    EXPECT_EQ(wMouseMoveMsg(m).Y(), static_cast<int16_t>(0x8765));
    EXPECT_EQ(wBeginDragMsg(m).X(), -2);
    EXPECT_EQ(wBeginDragMsg(m).Y(), 0x0102);
}

TEST(wMessage, FlagsAndStatesOfViews) {
    EXPECT_TRUE(wActivateMsg(wMessage(WM_ACTIVATE, mp(1), mp(0), nullptr)).IsActivating());
    // Both other places where a 1 could be picked up by mistake are set: the high half of the
    // first parameter and the second parameter. The answer must come from the low half of the
    // first.
    EXPECT_FALSE(wActivateMsg(wMessage(WM_ACTIVATE, mp(0, 1), mp(1), nullptr)).IsActivating());
    EXPECT_TRUE(wFocusChangeMsg(wMessage(WM_SETFOCUS, mp(0), mp(1), nullptr)).IsReceiving());
    EXPECT_FALSE(wFocusChangeMsg(wMessage(WM_SETFOCUS, mp(1), mp(0, 1), nullptr)).IsReceiving());
    wMessage reflected(WM_CONTROL, mp(1), mp(2), nullptr, wMsgReflected);
    // Building a view from a message must carry the flags along with the parameters.
    EXPECT_EQ(wControlMsg(reflected).flags, wMsgReflected);
}

TEST(wMessage, ParametersKeepTheirPointerWidth) {
    int target = 0;
    // A real address fills the parameter, so cutting it to 32 bits would show on a 64-bit build.
    // The window pointer is a stack address in disguise: it is compared and must not be
    // dereferenced.
    wMessage m(WM_USER, &target, nullptr, reinterpret_cast<wWindow*>(&target));
    wInitDlgMsg view(m);
    EXPECT_EQ(view.mp1, &target);
    EXPECT_EQ(static_cast<void*>(view.window), static_cast<void*>(&target));
}

TEST(wButtonClickMsg, DecodesButtonAndAction) {
    struct Case {
        unsigned long msg;
        uint16_t button, action;
    } cases[] = {{0x71, 1, 1},  {0x72, 1, 0},  {0x73, 1, 2}, {0x74, 2, 1}, {0x75, 2, 0},
                 {0x76, 2, 2},  {0x77, 3, 1},  {0x78, 3, 0}, {0x79, 3, 2}, {0x413, 1, 3},
                 {0x416, 2, 3}, {0x419, 3, 3}, {0x7A, 0, 0}, {0x70, 0, 0}, {0x414, 0, 0}};
    // From 0x71 on, the messages come in threes per button, with actions 1, 0, 2 in that order.
    // For 0x75 the offset is 4: 4 / 3 = 1 gives button 2, and the remainder 1 gives action 0.
    // Action 3 has messages of its own, three apart from 0x413. The neighbours 0x70, 0x7A and
    // 0x414 decode to 0 and 0.
    for (const Case& c : cases) {
        // -3 is stored as 0xFFFD and must come back as -3, since positions are signed.
        wButtonClickMsg m(c.msg, mp(10, static_cast<uint16_t>(-3)), mp(1), nullptr);
        EXPECT_EQ(m.button, c.button) << std::hex << c.msg;
        EXPECT_EQ(m.action, c.action) << std::hex << c.msg;
        EXPECT_EQ(m.flags, 0);
        EXPECT_EQ(m.X(), 10);
        EXPECT_EQ(m.Y(), -3);
    }
}

TEST(wSemaphoreMsg, NumberFromTheMessageId) {
    for (unsigned long n = 1; n <= 4; ++n) {
        // The number is the distance from WM_SEM1 plus 1, so the first message gives 1 and the
        // fourth gives 4.
        wSemaphoreMsg m(WM_SEM1 + n - 1, mp(1), mp(2), nullptr);
        EXPECT_EQ(m.semaphore, n);
        EXPECT_EQ(m.msg, WM_SEM1 + n - 1);
        EXPECT_EQ(m.flags, 0);
    }
}

TEST(wCreateMsg, ReadsTheCreationRecord) {
    CREATESTRUCT cs{};
    // Wider than 16 bits on purpose: GetId keeps the low half, 0x0042.
    cs.id = 0x10042;
    // The top bit is set, so the style would come back changed if it passed through a signed type
    // on its way to a wider one.
    cs.flStyle = 0x80000001;
    char title[] = "Title", className[] = "TesseraClient";
    cs.pszText = tsr::Psz(title);
    cs.pszClass = tsr::Psz(className);
    int data = 0;
    wCreateMsg m(wMessage(WM_CREATE, &data, &cs, nullptr));
    EXPECT_EQ(m.CreationData(), &data);
    EXPECT_EQ(m.GetId(), 0x0042);
    EXPECT_EQ(m.GetStyle(), 0x80000001ul);
    EXPECT_STREQ(static_cast<const char*>(m.GetWindowText()), "Title");
    EXPECT_STREQ(static_cast<const char*>(m.GetClassName()), "TesseraClient");

    // The record changes after m was built, and m must show it: the text is read from the record
    // at each call. Null text comes back as an empty string.
    cs.pszText = nullptr;
    EXPECT_STREQ(static_cast<const char*>(m.GetWindowText()), "");
}

TEST(wCreateMsg, WithoutARecordAnswersNothing) {
    // A null second parameter means there is no record, so the getters must answer zero or an
    // empty string without following the pointer.
    wCreateMsg m(wMessage(WM_CREATE, nullptr, nullptr, nullptr));
    EXPECT_EQ(m.GetId(), 0);
    EXPECT_EQ(m.GetStyle(), 0ul);
    EXPECT_STREQ(static_cast<const char*>(m.GetClassName()), "");
}

// Sets the Num Lock toggle for one test and restores the table after it.
class wKeyStrokeMsgTest : public ::testing::Test {
protected:
    // The last argument gives the direction: FALSE copies the platform's table into saved, and
    // TRUE writes a table back.
    void SetUp() override { ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, saved, FALSE)); }
    void TearDown() override { WinSetKeyboardStateTable(HWND_DESKTOP, saved, TRUE); }
    void NumLock(bool on) {
        BYTE table[256];
        // Starting from the saved table leaves all the other keys as they were.
        std::memcpy(table, saved, sizeof table);
        // Bit 0 is the toggle state. Either value also clears the bit that marks the key as held
        // down.
        table[VK_NUMLOCK] = on ? 0x01 : 0x00;
        ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, TRUE));
        ASSERT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1, on ? 1 : 0);
    }
    static wKeyStrokeMsg Key(uint16_t flags, uint16_t ch, uint16_t vk = 0) {
        // The 0x0201 in the upper half stands for data that SetOptions must not disturb when it
        // rewrites the flags in the lower half.
        return wKeyStrokeMsg(wMessage(WM_CHAR, mp(flags, 0x0201), mp(ch, vk), nullptr));
    }
    BYTE saved[256];
};

TEST_F(wKeyStrokeMsgTest, KeypadDigitBecomesCharacterUnderNumLock) {
    struct Case {
        bool numLock;
        uint16_t flags, ch, expectedFlags;
    } cases[] = {
        {true, KC_CHAR | KC_VIRTUALKEY, '7', KC_CHAR},
        {false, KC_CHAR | KC_VIRTUALKEY, '7', KC_CHAR | KC_VIRTUALKEY},
        {true, KC_VIRTUALKEY, '7', KC_VIRTUALKEY},
        {true, KC_CHAR | KC_VIRTUALKEY, 'a', KC_CHAR | KC_VIRTUALKEY},
        {false, KC_CHAR | KC_VIRTUALKEY, '.', KC_CHAR},
        {false, KC_VIRTUALKEY, '.', 0},
    };
    for (const Case& c : cases) {
        NumLock(c.numLock);
        wKeyStrokeMsg m = Key(c.flags, c.ch, 0x55);
        // Option 1 clears KC_VIRTUALKEY so that a keypad key counts as a character. For a digit
        // this needs Num Lock on and KC_CHAR set. For "." it happens even with Num Lock off and
        // without KC_CHAR. Letters, the character itself and the virtual key stay as they are.
        m.SetOptions(1);
        EXPECT_EQ(m.KeyFlags(), c.expectedFlags)
            << "char " << char(c.ch) << " numlock " << c.numLock;
        EXPECT_EQ(m.Character(), c.ch);
        EXPECT_EQ(m.VirtualKey(), 0x55);
        EXPECT_EQ(wMessage::High(m.mp1), 0x0201);
    }
}

TEST_F(wKeyStrokeMsgTest, ControlCombinationBecomesControlCharacter) {
    struct Case {
        uint16_t flags, ch, expectedFlags, expectedCh;
    } cases[] = {
        {KC_CTRL, 0x63, KC_CTRL | KC_CHAR, 0x03},
        {KC_CTRL | KC_KEYUP, 0x63, KC_CTRL | KC_KEYUP, 0x63},
        {KC_CTRL | KC_CHAR, 0x63, KC_CTRL | KC_CHAR, 0x63},
        {KC_CTRL | KC_VIRTUALKEY, 0x63, KC_CTRL | KC_VIRTUALKEY, 0x63},
        {KC_CTRL, 0, KC_CTRL, 0},
        {0, 0x63, 0, 0x63},
    };
    for (const Case& c : cases) {
        wKeyStrokeMsg m = Key(c.flags, c.ch);
        // Option 2 keeps the low five bits of the character, 0x63 & 0x1F = 0x03, and sets KC_CHAR.
        // The control key must be down and the character must not be 0. A key release, or a key
        // already marked as a character or virtual key, is left alone.
        m.SetOptions(2);
        EXPECT_EQ(m.KeyFlags(), c.expectedFlags) << std::hex << c.flags;
        EXPECT_EQ(m.Character(), c.expectedCh) << std::hex << c.flags;
    }
}

TEST_F(wKeyStrokeMsgTest, BothOptionsApplyInOrder) {
    NumLock(false);
    // Step 1 clears the virtual-key bit of ".", then step 2 sees a bare control key.
    wKeyStrokeMsg m = Key(KC_CTRL | KC_VIRTUALKEY, '.');
    m.SetOptions(3);
    EXPECT_EQ(m.KeyFlags(), KC_CTRL | KC_CHAR);
    // "." is 0x2E, so the result is 0x0E.
    EXPECT_EQ(m.Character(), '.' & 0x1F);

    // The same key would become 0x03 under option 2, so an unchanged result shows that options of
    // 0 switch both steps off.
    wKeyStrokeMsg untouched = Key(KC_CTRL, 0x63);
    untouched.SetOptions(0);
    EXPECT_EQ(untouched.KeyFlags(), KC_CTRL);
    EXPECT_EQ(untouched.Character(), 0x63);
}

TEST(WinGetKeyState, RefusesBadArguments) {
    // Key numbers run from 0 to 255, so these two lie just outside either end. A missing desktop
    // handle is refused in the same way, with 0.
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, -1), 0);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, 256), 0);
    EXPECT_EQ(WinGetKeyState(0, VK_NUMLOCK), 0);
    BYTE table[256];
    EXPECT_FALSE(WinSetKeyboardStateTable(HWND_DESKTOP, nullptr, FALSE));
    EXPECT_FALSE(WinSetKeyboardStateTable(0, table, FALSE));
}

}  // namespace
