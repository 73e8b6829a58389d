// Message boxes: the owner's messages over a box's life, the box answered by
// keys and clicks injected from a second thread, its pels while it runs and
// after, the preset answer of the environment, bad arguments, and the loop
// ended by a destroyed owner or WM_QUIT.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "recorder.h"

using pmtest::Seen;

namespace {

// Runs each message box on the test's own thread, where WinMessageBox blocks until the box is
// answered, while a second thread waits for the box to take the focus, looks at it and injects the
// answer. Answer is the usual path: it starts that thread, fills sighting_, hands it to the test's
// own action, joins the thread and returns the box's result. After that the tests compare the
// result with what the box left behind: the owner's recorded messages, the focus, the enabled
// state and the pels. Tests that end the box without input, or need another owner, call
// WinMessageBox themselves.
constexpr ULONG kBoxId = 77;
// The owner sits at the desktop's origin, so a box centred on it has its middle at (400, 300).
constexpr LONG kOwnerCx = 800, kOwnerCy = 600;

// The three arguments of TsrInjectKey in their order; a part the key doesn't have is 0.
struct Key {
    USHORT flags;
    USHORT ch;
    USHORT vkey;
};

// Enter carries both a character and a virtual key, and so needs both flags; the other named keys
// have a virtual key only.
constexpr Key kEnter{KC_VIRTUALKEY | KC_CHAR, '\r', VK_NEWLINE};
constexpr Key kEscape{KC_VIRTUALKEY, 0, VK_ESC};
constexpr Key kTab{KC_VIRTUALKEY, 0, VK_TAB};
constexpr Key kBackTab{KC_VIRTUALKEY | KC_SHIFT, 0, VK_BACKTAB};
constexpr Key kRight{KC_VIRTUALKEY, 0, VK_RIGHT};
constexpr Key kLeft{KC_VIRTUALKEY, 0, VK_LEFT};
// Gives a key with a character and no virtual key; more adds modifiers such as KC_ALT. The casts
// are needed because the | yields an int, which braces won't narrow to USHORT.
Key Letter(char c, USHORT more = 0) {
    return Key{static_cast<USHORT>(KC_CHAR | more), USHORT(c), 0};
}

// Recognises a box by its window class, so it works for any handle the focus may name. The test of
// hwnd comes first so that no class is asked for when nothing has the focus.
bool IsBox(HWND hwnd) {
    char name[32] = {};
    return hwnd && WinQueryClassName(hwnd, sizeof name, tsr::Psz(name)) > 0 &&
           std::strcmp(name, "TsrMessageBox") == 0;
}

// Waits at most kBoundMs for a box to hold the focus; 0 when none does.
HWND WaitForBox() {
    // The steady clock keeps the bound right even if the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
    while (std::chrono::steady_clock::now() < end) {
        // The focus, not mere existence, is the signal: keys injected before the box holds it
        // would not reach the box.
        const HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (IsBox(focus)) return focus;
        std::this_thread::yield();
    }
    return 0;
}

// Waits at most kBoundMs until the queue's owner waits with nothing left to
// take: every message injected before has been handled.
bool WaitForIdle(HMQ hmq) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
    while (std::chrono::steady_clock::now() < end) {
        // The queue is looked up anew on each turn, and one that isn't found counts as not idle,
        // so the wait then runs to its bound and answers false.
        tsr::win::Queue* queue = tsr::win::FindQueue(hmq);
        if (queue && queue->Status() == tsr::win::kOwnerWaiting) return true;
        std::this_thread::yield();
    }
    return false;
}

ULONG Pel(LONG x, LONG y) {
    // The start value has its top byte set, so it can't equal a plain 0xRRGGBB colour if the query
    // stores nothing.
    ULONG rgb = 0xFFFFFFFF;
    TsrQueryPel(x, y, &rgb);
    return rgb;
}

// Converted to ULONG so that it compares directly with what Pel returns.
ULONG SysColour(LONG index) { return ULONG(WinQuerySysColor(HWND_DESKTOP, index, 0)); }

// A pel of the box's own background: inside its frame, halfway up.
POINTL BackgroundPel(const SWP& box) { return {box.x + 5, box.y + box.cy / 2}; }

// What the second thread saw of the box.
struct Sighting {
    // Stays 0 when no box showed within the bound; the other fields then keep their defaults too.
    HWND hwnd = 0;
    SWP pos{};
    ULONG background = 0;
    char title[64] = {};
};

// Gives each test a visible owner that holds the focus, with an empty message record. sighting_ is
// written by the second thread without a lock, so a test may read it only once Answer has joined
// that thread.
class MessageBox : public pmtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        owner_ = Make(HWND_DESKTOP, 1, WS_VISIBLE, 0, 0, kOwnerCx, kOwnerCy);
        // Several tests expect the focus to return to the owner, which needs it to be there before
        // the box opens.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, owner_));
        // The owner's first paint is done and the record emptied here, so that later readings hold
        // only what the box caused.
        WinUpdateWindow(owner_);
        Taken();
    }

    // Shows a box and answers it from a second thread with act(sighting)
    // once it holds the focus.  When no box shows, the thread ends the
    // loop with WM_QUIT (taken back here) so that the test fails instead
    // of hanging.
    template <typename Act>
    ULONG Answer(ULONG style, Act act, PCSZ text = tsr::Psz("Is it so?"),
                 PCSZ caption = tsr::Psz("Question")) {
        const HMQ hmq = hmq_;
        pmtest::TestThread answerer([&, hmq] {
            // A test may call Answer several times; without the reset a failed wait would leave
            // the former box's data in place.
            sighting_ = Sighting{};
            sighting_.hwnd = WaitForBox();
            if (!sighting_.hwnd) {
                WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
                return;
            }
            // All measurements come before act, since act usually ends the box and its window with
            // it.
            WinQueryWindowPos(sighting_.hwnd, &sighting_.pos);
            const POINTL at = BackgroundPel(sighting_.pos);
            sighting_.background = Pel(at.x, at.y);
            WinQueryWindowText(sighting_.hwnd, sizeof sighting_.title, tsr::Psz(sighting_.title));
            act(sighting_);
        });
        // Blocks until the box is answered, which is why the second thread has to be running
        // already.
        const ULONG answer = WinMessageBox(HWND_DESKTOP, owner_, text, caption, kBoxId, style);
        // Joined before anything is read, so that sighting_ and the variables act captured by
        // reference are complete.
        answerer.Join();
        QMSG quit{};
        // A box ended by WM_QUIT posts it again, so finding one here shows that the wait failed.
        // Removing it keeps it from ending the next loop on this queue.
        if (WinPeekMsg(hab_, &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) ADD_FAILURE() << "no box";
        return answer;
    }

    // Static, so that actions which capture nothing can call it. The keys go in the order of the
    // vector.
    static void Press(const std::vector<Key>& keys) {
        for (const Key& key : keys) TsrInjectKey(key.flags, key.ch, key.vkey);
    }
    // For tests that need no look at the live box: the keys are copied into the action, which
    // presses them as soon as the box has the focus.
    ULONG AnswerKeys(ULONG style, std::vector<Key> keys) {
        return Answer(style, [keys](const Sighting&) { Press(keys); });
    }

    // The owner's enabling and activation messages, in order.
    std::vector<Seen> OwnerStates() {
        std::vector<Seen> kept;
        // Taken empties the record, so the messages skipped here are gone as well and a second
        // call sees only what came later.
        for (const Seen& seen : Taken())
            if (seen.hwnd == owner_ && (seen.msg == WM_ENABLE || seen.msg == WM_ACTIVATE))
                kept.push_back(seen);
        return kept;
    }

    HWND owner_ = 0;
    Sighting sighting_;
};

TEST_F(MessageBox, OwnerIsDisabledWhileTheBoxRunsThenEnabledAndActiveAgain) {
    const ULONG answer = Answer(MB_OKCANCEL | MB_ICONQUESTION, [this](const Sighting& box) {
        // These checks run on the second thread while the box is still up; Enter comes last
        // because it ends the box.
        EXPECT_FALSE(WinIsWindowEnabled(owner_));
        EXPECT_EQ(WinQueryWindow(box.hwnd, QW_OWNER), owner_);
        EXPECT_EQ(WinQueryWindowUShort(box.hwnd, QWS_ID), kBoxId);
        Press({kEnter});
    });
    EXPECT_EQ(answer, ULONG(MBID_OK));
    // Deactivation follows disabling, and on the way back the owner is enabled before it is
    // activated. The comparison is exact, so a repeated or missing message fails too.
    EXPECT_EQ(OwnerStates(), (std::vector<Seen>{{owner_, WM_ENABLE, 0, 0},
                                                {owner_, WM_ACTIVATE, 0, owner_},
                                                {owner_, WM_ENABLE, 1, 0},
                                                {owner_, WM_ACTIVATE, 1, owner_}}));
    EXPECT_TRUE(WinIsWindowEnabled(owner_));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner_);
    // The box's window must be destroyed by the time the call returns, not merely hidden.
    EXPECT_FALSE(WinIsWindow(hab_, sighting_.hwnd));
}

// Calls WinMessageBox directly because Answer always passes owner_ as the owner, while here the
// owner is a child of it.
TEST_F(MessageBox, AChildOwnerDisablesItsTopLevelWindowTooAndGetsTheFocusBack) {
    const HWND child = Make(owner_, 2, WS_VISIBLE, 10, 10, 100, 100);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child));
    bool bothDisabled = false;
    const HMQ hmq = hmq_;
    pmtest::TestThread answerer([&, hmq] {
        if (!WaitForBox()) {
            WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
            return;
        }
        // Both states are read before Enter, since ending the box enables the windows again; the
        // flag is checked only after the join.
        bothDisabled = !WinIsWindowEnabled(child) && !WinIsWindowEnabled(owner_);
        Press({kEnter});
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, child, tsr::Psz("t"), nullptr, kBoxId, MB_OK),
              ULONG(MBID_OK));
    answerer.Join();
    EXPECT_TRUE(bothDisabled);
    EXPECT_TRUE(WinIsWindowEnabled(child));
    EXPECT_TRUE(WinIsWindowEnabled(owner_));
    // The focus must return to the child that had it, not to its top-level window.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child);
}

// The box may enable again only what it disabled itself. Another window takes the focus first, so
// this also shows that the focus returns to its former holder and not to the owner.
TEST_F(MessageBox, AnOwnerDisabledBeforeStaysDisabled) {
    const HWND other = Make(HWND_DESKTOP, 2, WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
    ASSERT_TRUE(WinEnableWindow(owner_, FALSE));
    EXPECT_EQ(AnswerKeys(MB_OK, {kEnter}), ULONG(MBID_OK));
    EXPECT_FALSE(WinIsWindowEnabled(owner_));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), other);
}

TEST_F(MessageBox, ShowsCentredOnItsOwnerAndGoesAway) {
    EXPECT_EQ(AnswerKeys(MB_OK | MB_ICONHAND, {kEnter}), ULONG(MBID_OK));
    const SWP& box = sighting_.pos;
    EXPECT_EQ(sighting_.background, SysColour(SYSCLR_DIALOGBACKGROUND));
    EXPECT_STREQ(sighting_.title, "Question");
    // Halving whole numbers can lose a pel, hence the tolerance of 1: a box 301 wide at x = 249
    // gives 249 + 150 = 399 against 400.
    EXPECT_NEAR(box.x + box.cx / 2, kOwnerCx / 2, 1);
    EXPECT_NEAR(box.y + box.cy / 2, kOwnerCy / 2, 1);
    // Repaints the area the box covered at once; without it the pel read below could still be
    // waiting for its paint.
    WinUpdateWindow(owner_);
    const POINTL at = BackgroundPel(box);
    EXPECT_EQ(Pel(at.x, at.y), SysColour(SYSCLR_WINDOW));
}

// The text is 200 times five characters, 1000 in all, far too long for one line. The width must
// stop at the limit, and a height above 100 shows that the text was broken into lines instead.
TEST_F(MessageBox, LongTextAndTitleKeepWithinTwoThirdsOfTheScreen) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "word ";
    Answer(
        MB_OK | MB_ICONHAND, [](const Sighting&) { Press({kEnter}); }, tsr::Psz(text.c_str()),
        tsr::Psz(text.c_str()));
    EXPECT_LE(sighting_.pos.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) * 2 / 3);
    EXPECT_GT(sighting_.pos.cy, 100);
}

TEST_F(MessageBox, NullTextIsEmptyAndNullCaptionIsError) {
    Answer(
        MB_OK, [](const Sighting&) { Press({kEnter}); }, nullptr, nullptr);
    // Without this check a box that never showed would be told only by its empty title.
    EXPECT_NE(sighting_.hwnd, 0u);
    EXPECT_STREQ(sighting_.title, "Error");
}

// Whether the box shows a pel of colour (not grey) below its title: the
// icons are coloured, everything else of the box is grey or black.
bool ShowsColour(const SWP& box) {
    // y grows upwards, so leaving out the top 30 rows leaves out the title bar, whose colours
    // would count as an icon's.
    for (LONG y = box.y; y < box.y + box.cy - 30; ++y)
        for (LONG x = box.x; x < box.x + box.cx; ++x) {
            const ULONG rgb = Pel(x, y);
            const ULONG r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            // Grey has three equal parts: 0x808080 passes over, while 0x0000FF has r = 0 and b =
            // 255 and ends the scan.
            if (r != g || g != b) return true;
        }
    return false;
}

TEST_F(MessageBox, TheStyleChoosesTheIcon) {
    const struct {
        ULONG style;
        bool icon;
    } cases[] = {{MB_NOICON, false},
                 {MB_ICONQUESTION, true},
                 {MB_ICONEXCLAMATION, true},
                 {MB_ICONASTERISK, true},
                 {MB_ICONHAND, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        bool coloured = false;
        Answer(MB_OK | c.style, [&coloured](const Sighting& box) {
            // The scan has to finish before Enter takes the box off the screen.
            coloured = ShowsColour(box.pos);
            Press({kEnter});
        });
        EXPECT_EQ(coloured, c.icon);
    }
}

// One box and the keys pressed in it, in order; name only labels a failure.
struct KeyCase {
    const char* name;
    ULONG style;
    std::vector<Key> keys;
    ULONG answer;
};

TEST_F(MessageBox, KeysAnswerAsTheirButtons) {
    // The answer tells where the focus went. In Yes, No, Cancel the arrows go to No, to Cancel and
    // back to No, so Enter gives MBID_NO; in Yes, No two Tabs come round to Yes. A default beyond
    // the last button falls back to the first. Cases where a key does nothing add an Enter, which
    // must then give the default.
    const KeyCase cases[] = {
        {"Enter presses the default", MB_OK, {kEnter}, MBID_OK},
        {"Escape cancels", MB_OKCANCEL, {kEscape}, MBID_CANCEL},
        {"second default", MB_OKCANCEL | MB_DEFBUTTON2, {kEnter}, MBID_CANCEL},
        {"third default", MB_YESNOCANCEL | MB_DEFBUTTON3, {kEnter}, MBID_CANCEL},
        {"default beyond the buttons", MB_YESNO | MB_DEFBUTTON3, {kEnter}, MBID_YES},
        {"mnemonic", MB_YESNO, {Letter('n')}, MBID_NO},
        {"mnemonic in capitals", MB_ABORTRETRYIGNORE, {Letter('I')}, MBID_IGNORE},
        {"mnemonic with Alt", MB_RETRYCANCEL, {Letter('r', KC_ALT)}, MBID_RETRY},
        {"Tab moves on", MB_ABORTRETRYIGNORE, {kTab, kTab, kEnter}, MBID_IGNORE},
        {"Tab wraps", MB_YESNO, {kTab, kTab, kEnter}, MBID_YES},
        {"Shift+Tab moves back and wraps", MB_ABORTRETRYIGNORE, {kBackTab, kEnter}, MBID_IGNORE},
        {"arrows", MB_YESNOCANCEL, {kRight, kRight, kLeft, kEnter}, MBID_NO},
        {"Escape without Cancel does nothing", MB_OK, {kEscape, kEnter}, MBID_OK},
        {"Escape in an Enter box does nothing", MB_ENTER, {kEscape, kEnter}, MBID_ENTER},
        {"Enter and Cancel", MB_ENTERCANCEL, {kEscape}, MBID_CANCEL},
        {"a letter of no mnemonic does nothing", MB_YESNO, {Letter('q'), kEnter}, MBID_YES},
        {"Cancel alone", MB_CANCEL, {kEnter}, MBID_CANCEL},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnswerKeys(c.style, c.keys), c.answer);
        // The boxes share one owner, so each must leave it enabled for the next.
        EXPECT_TRUE(WinIsWindowEnabled(owner_));
    }
}

TEST_F(MessageBox, CloseAnswersCancelOnlyWhereThereIsOne) {
    const struct {
        ULONG style;
        ULONG answer;
    } cases[] = {{MB_OKCANCEL, MBID_CANCEL}, {MB_OK, MBID_OK}};
    for (const auto& c : cases) {
        const ULONG answer = Answer(c.style, [](const Sighting& box) {
            // WM_CLOSE goes in before Enter. With a Cancel button the answer must be MBID_CANCEL,
            // since Enter alone would give OK; without one the close is ignored and the Enter
            // behind it answers.
            WinPostMsg(box.hwnd, WM_CLOSE, 0, 0);
            Press({kEnter});
        });
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(MessageBox, HelpTellsTheOwnerAndTheBoxStays) {
    // Help is the second button and the default, so the first Enter presses it. The box stays, Tab
    // wraps round to OK and the second Enter answers.
    const ULONG answer = AnswerKeys(MB_OK | MB_HELP | MB_DEFBUTTON2, {kEnter, kTab, kEnter});
    EXPECT_EQ(answer, ULONG(MBID_OK));
    std::vector<Seen> helps;
    // Not filtered by window, so a WM_HELP sent anywhere but to the owner, or sent twice, fails
    // the comparison.
    for (const Seen& seen : Taken())
        if (seen.msg == WM_HELP) helps.push_back(seen);
    EXPECT_EQ(helps, (std::vector<Seen>{{owner_, WM_HELP, kBoxId, CMDSRC_PUSHBUTTON}}));
}

// Mouse tests find the buttons by their face, in a colour of its own.
class MessageBoxMouse : public MessageBox {
protected:
    void SetUp() override {
        MessageBox::SetUp();
        // Pairs of an index and its colour; the count of 2 in the call is that of the LONGs, not
        // of the pairs.
        LONG faces[] = {SYSCLR_BUTTONMIDDLE, LONG(kFace)};
        ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, faces));
    }
    void TearDown() override {
        // The colours belong to the whole desktop, so they are reset here or later tests would see
        // the changed face.
        WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr);
        MessageBox::TearDown();
    }

    // The centres of the buttons, left to right, on a row of pels a little
    // above the lowest that shows a button's face.
    static std::vector<POINTL> Buttons(const SWP& box) {
        // y grows upwards, so the search starts at the box's lowest row and climbs until a row
        // shows a face.
        LONG y = box.y;
        while (y < box.y + box.cy && !RowHasFace(box, y)) ++y;
        y += 3;
        std::vector<POINTL> centres;
        LONG start = -1;
        // Goes one step past the right edge, where face is false, so that a run reaching the edge
        // is still closed.
        for (LONG x = box.x; x <= box.x + box.cx; ++x) {
            const bool face = x < box.x + box.cx && Pel(x, y) == kFace;
            if (face && start < 0) start = x;
            if (!face && start >= 0) {
                // Runs of 20 pels or fewer don't count as buttons. A run from 100 to 159 ends at x
                // = 160 and gives the centre 130.
                if (x - start > 20) centres.push_back({(start + x) / 2, y});
                start = -1;
            }
        }
        return centres;
    }
    static bool RowHasFace(const SWP& box, LONG y) {
        for (LONG x = box.x; x < box.x + box.cx; ++x)
            if (Pel(x, y) == kFace) return true;
        return false;
    }

    // The last argument is the state of the buttons, not an event: up at the spot, down, then up
    // again.
    static void Click(POINTL at) {
        TsrInjectMouse(at.x, at.y, 0);
        TsrInjectMouse(at.x, at.y, TSR_BUTTON1);
        TsrInjectMouse(at.x, at.y, 0);
    }

    // Its three parts differ, so no grey or black pel of the box can be taken for a face.
    static constexpr ULONG kFace = 0x12AB34;
};

TEST_F(MessageBoxMouse, AClickOnAButtonAnswersIt) {
    std::vector<POINTL> found;
    const ULONG answer = Answer(MB_YESNOCANCEL, [&found](const Sighting& box) {
        found = Buttons(box.pos);
        // If the buttons aren't found, Escape still ends the box, so that the test fails on the
        // count and doesn't hang.
        if (found.size() == 3)
            Click(found[1]);
        else
            Press({kEscape});
    });
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(answer, ULONG(MBID_NO));
}

TEST_F(MessageBoxMouse, APressReleasedOffItsButtonAnswersNothing) {
    std::vector<POINTL> found;
    const ULONG answer = Answer(MB_YESNO, [&found](const Sighting& box) {
        found = Buttons(box.pos);
        if (found.size() == 2) {
            TsrInjectMouse(found[1].x, found[1].y, TSR_BUTTON1);
            // The button is still held while the pointer moves up to half the box's height, so the
            // release falls outside the button pressed.
            TsrInjectMouse(found[1].x, box.pos.y + box.pos.cy / 2, TSR_BUTTON1);
            TsrInjectMouse(found[1].x, box.pos.y + box.pos.cy / 2, 0);
        }
        Press({kEnter});  // the press moved the focus to No
    });
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(answer, ULONG(MBID_NO));
}

// One style and the move it should allow; y grows upwards, so a dy of -20 is 20 pels down.
struct DragCase {
    ULONG style;
    LONG dx, dy;  // how far the box moves
};

TEST_F(MessageBox, OnlyAMoveableBoxIsDraggedByItsTitle) {
    const DragCase cases[] = {{MB_OK | MB_MOVEABLE, 30, -20}, {MB_OK, 0, 0}};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.style);
        SWP after{};
        bool idle = false;
        const HMQ hmq = hmq_;
        const ULONG answer = Answer(c.style, [&](const Sighting& box) {
            // The grip is in the middle of the width and 6 pels below the top, which lies in the
            // title bar.
            const LONG x = box.pos.x + box.pos.cx / 2, y = box.pos.y + box.pos.cy - 6;
            TsrInjectMouse(x, y, 0);
            TsrInjectMouse(x, y, TSR_BUTTON1);
            TsrInjectMouse(x + 30, y - 20, TSR_BUTTON1);
            TsrInjectMouse(x + 30, y - 20, 0);
            // Injected mouse events are handled later on the test's thread; asking for the
            // position before it is idle could give the place before the drag.
            idle = WaitForIdle(hmq);
            WinQueryWindowPos(box.hwnd, &after);
            Press({kEnter});
        });
        EXPECT_EQ(answer, ULONG(MBID_OK));
        EXPECT_TRUE(idle);
        EXPECT_EQ(after.x, sighting_.pos.x + c.dx);
        EXPECT_EQ(after.y, sighting_.pos.y + c.dy);
    }
}

// Sets TESSERA_MSGBOX_ANSWER for a scope and restores it after.
class PresetAnswer {
public:
    explicit PresetAnswer(const char* value) {
        const char* old = std::getenv(kName);
        // Copied into a string, because setenv below may invalidate the text getenv pointed to.
        if (old) old_ = old;
        setenv(kName, value, 1);
    }
    // A copy would put the old value back a second time, at the end of its own life.
    PresetAnswer(const PresetAnswer&) = delete;
    PresetAnswer& operator=(const PresetAnswer&) = delete;
    ~PresetAnswer() {
        if (old_)
            setenv(kName, old_->c_str(), 1);
        else
            unsetenv(kName);
    }

private:
    static constexpr const char* kName = "TESSERA_MSGBOX_ANSWER";
    // Empty means that the variable was not set, which differs from set to an empty text; the
    // destructor needs to tell the two apart.
    std::optional<std::string> old_;
};

TEST_F(MessageBox, APresetAnswerAnswersAtOnceWithoutAWindow) {
    // No second thread is needed as no box should open. The value is returned as it stands, even
    // where the Yes and No box has no such button.
    for (const char* value : {"1", "6", "9"}) {
        PresetAnswer preset(value);
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, tsr::Psz("t"), nullptr, kBoxId, MB_YESNO),
                  ULONG(std::atoi(value)));
    }
    EXPECT_TRUE(OwnerStates().empty());  // never disabled
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner_);
}

TEST_F(MessageBox, APresetAnswerThatIsNoButtonIdIsIgnored) {
    // Tries numbers just outside 1 to 9, signs, blanks, trailing letters and a number too large
    // for an integer type; each must lead to an ordinary box, which then needs its Enter.
    for (const char* value : {"", "abc", "0", "10", "6x", "-6", " 6", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        PresetAnswer preset(value);
        EXPECT_EQ(AnswerKeys(MB_OK, {kEnter}), ULONG(MBID_OK));
        EXPECT_NE(sighting_.hwnd, 0u);
    }
}

TEST_F(MessageBox, BadArgumentsAnswerErrorWithTheReason) {
    struct Case {
        HWND parent, owner;
        ULONG style;
        ULONG error;
    } cases[] = {
        {HWND_DESKTOP, 0xDEAD0001, MB_OK, PMERR_INVALID_HWND},
        {0xDEAD0001, 0, MB_OK, PMERR_INVALID_HWND},
        {HWND_DESKTOP, 0, MB_ENTERCANCEL + 1, PMERR_INVALID_FLAG},
        {HWND_DESKTOP, 0, 0x000F, PMERR_INVALID_FLAG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinMessageBox(c.parent, c.owner, tsr::Psz("t"), nullptr, 1, c.style),
                  ULONG(MBID_ERROR));
        EXPECT_EQ(LastCode(), c.error);
    }
    EXPECT_TRUE(OwnerStates().empty());
}

TEST_F(MessageBox, AThreadWithoutAQueueGetsError) {
    ULONG answer = 0, error = 0;
    // The temporary is joined within the same statement, so the variables captured by reference
    // outlive the thread. It has an anchor block but creates no message queue.
    pmtest::TestThread([&] {
        const HAB hab = WinInitialize(0);
        answer = WinMessageBox(HWND_DESKTOP, 0, tsr::Psz("t"), nullptr, 1, MB_OK);
        // Errors are kept per thread, so the code is read here and before WinTerminate ends the
        // anchor block.
        error = ERRORIDERROR(WinGetLastError(hab));
        WinTerminate(hab);
    }).Join();
    EXPECT_EQ(answer, ULONG(MBID_ERROR));
    EXPECT_EQ(error, ULONG(PMERR_NO_MSG_QUEUE));
}

// A window that destroys the window mp1 names when it gets WM_USER.
MRESULT EXPENTRY DestroyerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) WinDestroyWindow(HWNDFROMMP(mp1));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(MessageBox, AnOwnerDestroyedWhileTheBoxRunsEndsItWithError) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestDestroyer"), DestroyerProc, 0, 0));
    const HWND destroyer = WinCreateWindow(HWND_OBJECT, tsr::Psz("TestDestroyer"), nullptr, 0, 0, 0,
                                           0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    const HWND top = Make(HWND_DESKTOP, 2, WS_VISIBLE, 0, 0, 400, 300);
    const HWND child = Make(top, 3, WS_VISIBLE, 10, 10, 100, 100);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child));
    // Posted before the box opens, so the box's own loop dispatches it and the owner is destroyed
    // from within that loop; no second thread takes part.
    ASSERT_TRUE(WinPostMsg(destroyer, WM_USER, MPFROMHWND(child), 0));
    const ULONG answer =
        WinMessageBox(HWND_DESKTOP, child, tsr::Psz("t"), nullptr, kBoxId, MB_OKCANCEL);
    EXPECT_EQ(answer, ULONG(MBID_ERROR));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(IsBox(WinQueryFocus(HWND_DESKTOP)));
    EXPECT_TRUE(WinIsWindowEnabled(top));  // the top-level window lives on, enabled again
    // The focus alone wouldn't show a box left without it, so all the desktop's children are
    // looked through.
    const HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND hwnd = WinGetNextWindow(henum); hwnd; hwnd = WinGetNextWindow(henum))
        EXPECT_FALSE(IsBox(hwnd));
    WinEndEnumWindows(henum);
    WinDestroyWindow(top);
    WinDestroyWindow(destroyer);
}

TEST_F(MessageBox, QuitEndsTheBoxAndIsPostedAgain) {
    // The message is already waiting when the box starts its loop. Its value 5 must come back
    // unchanged in the message posted again.
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_QUIT, MPFROMLONG(5), 0));
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner_, tsr::Psz("t"), nullptr, kBoxId, MB_OK),
              ULONG(MBID_ERROR));
    QMSG quit{};
    ASSERT_TRUE(WinPeekMsg(hab_, &quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(LONGFROMMP(quit.mp1), 5);
    EXPECT_TRUE(WinIsWindowEnabled(owner_));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner_);
}

// Without an owner, given as 0 or as the desktop (as many programs do).
TEST_F(MessageBox, ABoxWithoutOwnerRunsAndGivesTheFocusBack) {
    for (HWND owner : {HWND{0}, HWND{HWND_DESKTOP}}) {
        SCOPED_TRACE(owner);
        const HMQ hmq = hmq_;
        pmtest::TestThread answerer([hmq] {
            if (WaitForBox())
                Press({kEnter});
            else
                WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
        });
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, tsr::Psz("t"), nullptr, kBoxId, MB_OK),
                  ULONG(MBID_OK));
        answerer.Join();
        // With no owner to return to, the focus goes back to the window that had it before the
        // box.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner_);
        // A desktop given as owner must not be treated like a real one and left disabled.
        EXPECT_TRUE(WinIsWindowEnabled(HWND_DESKTOP));
    }
}

}  // namespace
