// The entry field control: editing by keys and mouse, its messages, the
// notifications its owner gets, the text limit, and what it draws.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>

#include <string>
#include <vector>

#include "windowpels.h"

namespace {

using pmtest::Seen;

// The control id of the fields made by Field, which Codes expects in each notification.
constexpr USHORT kId = 7;

// One key event as WM_CHAR carries it: the KC_ flags, the character code and the virtual key.
// Whichever of the last two does not apply is 0.
struct Key {
    USHORT fs;
    USHORT ch;
    USHORT vk;
};

// Goes through unsigned char so that a character of 0x80 or more is not sign-extended: 0xE9 stays
// 0x00E9 and does not become 0xFFE9.
Key Char(char c) { return {KC_CHAR, static_cast<USHORT>(static_cast<unsigned char>(c)), 0}; }
Key Virtual(USHORT vk, USHORT shifts = 0) {
    return {static_cast<USHORT>(KC_VIRTUALKEY | shifts), 0, vk};
}

// Holds an owner window and helpers that drive a field by messages. Keys and mouse events are
// sent, so their effect is complete on return, while the notifications to the owner are collected
// from what Pump hands back.
class EntryField : public pmtest::PelsTest {
protected:
    void SetUp() override {
        PelsTest::SetUp();
        owner_ = Shown(HWND_DESKTOP, 20, 20, 300, 100);
    }
    // Destroying the owner takes the fields with it, as they are its children. The clipboard is
    // emptied while hab_ can still be used, so no text is left for another test.
    void TearDown() override {
        WinDestroyWindow(owner_);
        EmptyClipboard();
        PelsTest::TearDown();
    }

    // The owner is the field's parent as well, so notifications and unused keys both go to the
    // window that Codes and OwnerKeys look at. data, if given, sets the limit and selection at
    // creation.
    HWND Field(const char* text, ULONG style = 0, const ENTRYFDATA* data = nullptr, LONG cx = 200) {
        const HWND hwnd =
            WinCreateWindow(owner_, WC_ENTRYFIELD, tsr::Psz(text), WS_VISIBLE | style, 10, 10, cx,
                            24, owner_, HWND_TOP, kId, const_cast<ENTRYFDATA*>(data), nullptr);
        EXPECT_NE(hwnd, 0u);
        // Typing must insert at the start of every test; those about overwriting switch over with
        // VK_INSERT themselves.
        WinSendMsg(hwnd, EM_SETINSERTMODE, MPFROMLONG(TRUE), nullptr);
        // Handles the messages of the creation, including the first painting.
        Pump();
        return hwnd;
    }

    static void Press(HWND hwnd, const Key& key) {
        // A repeat count of 1 and a scan code of 0; the character and the virtual key go in the
        // second parameter.
        WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(key.fs, 1, 0), MPFROM2SHORT(key.ch, key.vk));
    }
    static void Type(HWND hwnd, const std::string& text) {
        for (char c : text) Press(hwnd, Char(c));
    }

    static std::string Text(HWND hwnd) {
        char buffer[256] = {};
        WinQueryWindowText(hwnd, sizeof buffer, tsr::Psz(buffer));
        return buffer;
    }
    // The selection as start and end positions, the end exclusive. Equal values mean no selection,
    // just the cursor at that place.
    static std::pair<USHORT, USHORT> Sel(HWND hwnd) {
        const MRESULT sel = WinSendMsg(hwnd, EM_QUERYSEL, nullptr, nullptr);
        return {SHORT1FROMMR(sel), SHORT2FROMMR(sel)};
    }
    static void SetSel(HWND hwnd, USHORT from, USHORT to) {
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(from, to), nullptr);
    }

    // The notification codes the owner got from the field, in order.
    std::vector<USHORT> Codes() {
        // Uses up what has been seen so far, so a call whose result is ignored serves to drop
        // earlier notifications.
        std::vector<USHORT> codes;
        for (const Seen& seen : Pump())
            if (seen.hwnd == owner_ && seen.msg == WM_CONTROL) {
                // The low half of mp1 is the control's id and the high half the notification code.
                EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(seen.mp1)), kId);
                codes.push_back(SHORT2FROMMP(MPFROMLONG(seen.mp1)));
            }
        return codes;
    }

    std::string ClipboardText() {
        std::string text;
        // EXPECT and not ASSERT, because an assertion cannot return from a function that gives
        // back a string.
        EXPECT_TRUE(WinOpenClipbrd(hab_));
        const auto* data = reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, CF_TEXT));
        // Copied while the clipboard is open, since the data is the clipboard's and not ours.
        // Without text the answer is an empty string.
        if (data) text = data;
        WinCloseClipbrd(hab_);
        return text;
    }
    void SetClipboardText(const char* text) {
        ASSERT_TRUE(WinOpenClipbrd(hab_));
        // Removes the old contents first, so that only the new text can be found.
        WinEmptyClipbrd(hab_);
        WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(text), CF_TEXT, CFI_POINTER);
        WinCloseClipbrd(hab_);
    }
    void EmptyClipboard() {
        if (WinOpenClipbrd(hab_)) {
            WinEmptyClipbrd(hab_);
            WinCloseClipbrd(hab_);
        }
    }

    HWND owner_ = 0;
};

// A starting text, the keys pressed on it, and the text and selection that must result.
struct EditCase {
    const char* name;
    const char* text;
    std::vector<Key> keys;
    const char* result;
    USHORT selMin, selMax;
};

TEST_F(EntryField, KeysEditTheTextAndSelection) {
    const std::vector<EditCase> cases = {
        {"typing appends", "", {Char('a'), Char('b'), Char('c')}, "abc", 3, 3},
        {"delete at home", "abc", {Virtual(VK_HOME), Virtual(VK_DELETE)}, "bc", 0, 0},
        {"backspace at end", "abc", {Virtual(VK_END), Virtual(VK_BACKSPACE)}, "ab", 2, 2},
        {"backspace at home does nothing",
         "abc",
         {Virtual(VK_HOME), Virtual(VK_BACKSPACE)},
         "abc",
         0,
         0},
        {"typing replaces a selection",
         "abcd",
         {Virtual(VK_HOME), Virtual(VK_RIGHT, KC_SHIFT), Virtual(VK_RIGHT, KC_SHIFT), Char('X')},
         "Xcd",
         1,
         1},
        {"overwrite replaces the next character",
         "abc",
         {Virtual(VK_INSERT), Virtual(VK_HOME), Char('Z'), Char('Y')},
         "ZYc",
         2,
         2},
        {"overwrite at the end appends",
         "ab",
         {Virtual(VK_INSERT), Virtual(VK_END), Char('c')},
         "abc",
         3,
         3},
        {"ctrl+left and shift+end select the last word",
         "abc def",
         {Virtual(VK_END), Virtual(VK_LEFT, KC_CTRL), Virtual(VK_END, KC_SHIFT)},
         "abc def",
         4,
         7},
        {"delete removes a selection",
         "abc def",
         {Virtual(VK_HOME), Virtual(VK_RIGHT, KC_CTRL), Virtual(VK_HOME, KC_SHIFT),
          Virtual(VK_DELETE)},
         "def",
         0,
         0},
        {"shift+left past the start stays at 0",
         "ab",
         {Virtual(VK_HOME), Virtual(VK_LEFT, KC_SHIFT), Char('x')},
         "xab",
         1,
         1},
        {"control characters are not typed",
         "",
         {Char('\t'), {KC_CHAR | KC_CTRL, 'c', 0}},
         "",
         0,
         0},
        {"key releases do nothing", "", {{KC_CHAR | KC_KEYUP, 'q', 0}}, "", 0, 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND field = Field(c.text);
        // Every case starts with the cursor at 0 and nothing selected.
        SetSel(field, 0, 0);
        // In "delete removes a selection", for example, Home goes to 0, Ctrl+Right to 4 where
        // "def" starts, Shift+Home selects 0 to 4, and Delete leaves "def" with the cursor at 0.
        for (const Key& key : c.keys) Press(field, key);
        EXPECT_EQ(Text(field), c.result);
        EXPECT_EQ(Sel(field), std::make_pair(c.selMin, c.selMax));
        // All fields are made at the same place, so each is removed before the next appears.
        WinDestroyWindow(field);
    }
}

TEST_F(EntryField, TheOwnerHearsFocusChangesAndEdits) {
    const HWND field = Field("");
    // Drops whatever the creation caused, so that the list below starts with the focus.
    Codes();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
    Type(field, "a");
    Press(field, Virtual(VK_INSERT));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, owner_));
    // The whole list is compared, so an additional notification or another order fails as well.
    EXPECT_EQ(Codes(),
              (std::vector<USHORT>{EN_SETFOCUS, EN_CHANGE, EN_INSERTMODETOGGLE, EN_KILLFOCUS}));
}

TEST_F(EntryField, TheCursorLivesWhileTheFieldHasTheFocus) {
    const HWND field = Field("abc");
    CURSORINFO info{};
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, field));
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    EXPECT_EQ(info.hwnd, field);
    // The field starts with its cursor before the text; End must then move it to the right.
    const LONG atStart = info.x;
    Press(field, Virtual(VK_END));
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    EXPECT_GT(info.x, atStart);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, owner_));
    // With the focus gone the cursor is destroyed, and the query has nothing to report.
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info));
}

TEST_F(EntryField, TheDefaultLimitIs32AndOverflowIsNotified) {
    const HWND field = Field("");
    Codes();
    // One more than fits: the last x is refused and the first 32 stay.
    Type(field, std::string(33, 'x'));
    EXPECT_EQ(Text(field), std::string(32, 'x'));
    const std::vector<USHORT> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), EN_OVERFLOW);
}

TEST_F(EntryField, LimitsAreCheckedAndCutTheText) {
    const HWND field = Field("abcdef");
    // A negative limit is refused and leaves both text and limit alone.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(-1), nullptr)));
    EXPECT_EQ(Text(field), "abcdef");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr)));
    EXPECT_EQ(Text(field), "abc");
    // 0 is a valid limit, for a field that can hold nothing.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(0), nullptr)));
    EXPECT_EQ(Text(field), "");
    Codes();
    Type(field, "z");
    EXPECT_EQ(Text(field), "");
    // A refused character changes nothing, so EN_OVERFLOW must come alone, without EN_CHANGE.
    EXPECT_EQ(Codes(), std::vector<USHORT>{EN_OVERFLOW});
}

TEST_F(EntryField, ControlDataSetsTheLimitAndSelection) {
    // After the size come the limit 5 and the selection from 1 to 3.
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 5, 1, 3};
    const HWND field = Field("abcdefgh", 0, &data);
    EXPECT_EQ(Text(field), "abcde");
    EXPECT_EQ(Sel(field), std::make_pair(USHORT{1}, USHORT{3}));
    // A selection past the end is moved back to the text's length, here 2, which leaves only a
    // cursor.
    const ENTRYFDATA past{sizeof(ENTRYFDATA), 10, 50, 60};
    const HWND other = Field("ab", 0, &past);
    EXPECT_EQ(Sel(other), std::make_pair(USHORT{2}, USHORT{2}));
}

TEST_F(EntryField, ReadOnlyRefusesEditsButCopies) {
    const HWND field = Field("abc", ES_READONLY);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_QUERYREADONLY, nullptr, nullptr)));
    Type(field, "x");
    Press(field, Virtual(VK_BACKSPACE));
    SetSel(field, 0, 2);
    // The cut fails as a whole, because it would change the text; the copy of the same selection
    // works.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_CUT, nullptr, nullptr)));
    EXPECT_EQ(Text(field), "abc");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_COPY, nullptr, nullptr)));
    EXPECT_EQ(ClipboardText(), "ab");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETREADONLY, MPFROMLONG(FALSE), nullptr)));
    // The selection 0 to 2 is still there, so the x replaces "ab" and only the c remains.
    Type(field, "x");
    EXPECT_EQ(Text(field), "xc");
}

TEST_F(EntryField, CutCopyAndPasteGoThroughTheClipboard) {
    const HWND field = Field("hello world");
    SetSel(field, 0, 5);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_CUT, nullptr, nullptr)));
    EXPECT_EQ(Text(field), " world");
    EXPECT_EQ(ClipboardText(), "hello");
    // The end of " world", which is 6 characters long with its leading space.
    SetSel(field, 6, 6);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_PASTE, nullptr, nullptr)));
    EXPECT_EQ(Text(field), " worldhello");
    // A field has a single line, so pasting this must stop at the line break and take only "one".
    SetClipboardText("one\r\ntwo");
    Press(field, Virtual(VK_HOME));
    // Shift+Insert pastes and Ctrl+Insert copies; neither may toggle the insert mode or leave the
    // work undone.
    Press(field, Virtual(VK_INSERT, KC_SHIFT));
    EXPECT_EQ(Text(field), "one worldhello");
    SetSel(field, 0, 3);
    Press(field, Virtual(VK_INSERT, KC_CTRL));
    EXPECT_EQ(ClipboardText(), "one");
    // The copy left "one" selected, and EM_CLEAR deletes that selection.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_CLEAR, nullptr, nullptr)));
    EXPECT_EQ(Text(field), " worldhello");
}

TEST_F(EntryField, PasteObeysTheLimit) {
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 4, 0, 0};
    const HWND field = Field("ab", 0, &data);
    SetClipboardText("xyz");
    // "ab" and "xyz" make 5 characters where 4 are allowed. The paste is refused entirely and not
    // cut down to "abxy".
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_PASTE, nullptr, nullptr)));
    EXPECT_EQ(Text(field), "ab");
}

TEST_F(EntryField, AnUnreadableFieldNeitherCopiesNorCuts) {
    const HWND field = Field("secret", ES_UNREADABLE);
    // Something already on the clipboard shows that a refused copy does not empty it either.
    SetClipboardText("kept");
    SetSel(field, 0, 6);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_COPY, nullptr, nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_CUT, nullptr, nullptr)));
    EXPECT_EQ(Text(field), "secret");
    EXPECT_EQ(ClipboardText(), "kept");
}

// The owner's WM_CHAR keys (virtual key, or character), in order.
std::vector<USHORT> OwnerKeys(const std::vector<Seen>& seen, HWND owner) {
    // A key counts by its virtual key if it has one, otherwise by its character, so both sorts fit
    // in one list.
    std::vector<USHORT> keys;
    for (const Seen& s : seen)
        if (s.hwnd == owner && s.msg == WM_CHAR)
            keys.push_back(SHORT2FROMMP(MPFROMLONG(s.mp2)) ? SHORT2FROMMP(MPFROMLONG(s.mp2))
                                                           : SHORT1FROMMP(MPFROMLONG(s.mp2)));
    return keys;
}

TEST_F(EntryField, KeysTheFieldDoesNotUseGoToTheOwner) {
    const HWND field = Field("");
    Pump();
    Press(field, Virtual(VK_TAB));
    Press(field, Virtual(VK_F1));
    Press(field, {KC_CHAR | KC_CTRL, 'c', 0});
    // The field uses this one itself, so it must not be in the owner's list.
    Type(field, "a");
    EXPECT_EQ(OwnerKeys(Pump(), owner_), (std::vector<USHORT>{VK_TAB, VK_F1, 'c'}));
}

TEST_F(EntryField, AutoTabPostsTheOwnerATabWhenTypingFillsTheField) {
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 2, 0, 0};
    const HWND field = Field("", ES_AUTOTAB, &data);
    Type(field, "a");
    // One of two characters: the field is not full yet and no tab may come.
    EXPECT_TRUE(OwnerKeys(Pump(), owner_).empty());
    Type(field, "b");
    EXPECT_EQ(OwnerKeys(Pump(), owner_), std::vector<USHORT>{VK_TAB});
    // The same limit without ES_AUTOTAB: filling the field must not send a tab.
    const HWND plain = Field("", 0, &data);
    Type(plain, "ab");
    EXPECT_TRUE(OwnerKeys(Pump(), owner_).empty());
}

TEST_F(EntryField, QueryChangedAnswersOnceAfterAnEdit) {
    const HWND field = Field("a");
    // The text given at creation does not count as a change.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, nullptr, nullptr)));
    Type(field, "b");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, nullptr, nullptr)));
    // The query clears the mark as it answers, so the second one is false until another edit.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_QUERYCHANGED, nullptr, nullptr)));
}

TEST_F(EntryField, ANarrowFieldScrollsToKeepTheCursorVisible) {
    // A limit of 100 lets all 30 characters in; the default of 32 would be close. The width of 40
    // is what makes the text scroll.
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 100, 0, 0};
    const HWND field = Field("", ES_AUTOSCROLL, &data, 40);
    Codes();
    Type(field, std::string(30, 'w'));
    EXPECT_GT(LONGFROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 0u);
    const std::vector<USHORT> codes = Codes();
    // Only its presence is checked, since EN_SCROLL comes among the EN_CHANGE codes and how often
    // depends on the font.
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_SCROLL), codes.end());
    Press(field, Virtual(VK_HOME));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 0u);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(field, EM_SETFIRSTCHAR, MPFROMLONG(5), nullptr)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(field, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 5u);
    // 31 lies beyond the 30 characters, so it cannot be the first one shown.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(field, EM_SETFIRSTCHAR, MPFROMLONG(31), nullptr)));
}

TEST_F(EntryField, TheMouseSelectsByDraggingShiftClickAndDoubleClick) {
    const HWND field = Field("abc def");
    // mp1 holds the x and y of the pointer, and the second half of mp2 the shift state.
    WinSendMsg(field, WM_BUTTON1DOWN, MPFROM2SHORT(0, 10), MPFROM2SHORT(0, 0));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), field);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), field);
    // 199 is the last column of the field, far right of the text, so the position found is the end
    // of the text, 7.
    WinSendMsg(field, WM_MOUSEMOVE, MPFROM2SHORT(199, 10), MPFROM2SHORT(0, 0));
    WinSendMsg(field, WM_BUTTON1UP, MPFROM2SHORT(199, 10), MPFROM2SHORT(0, 0));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(Sel(field), std::make_pair(USHORT{0}, USHORT{7}));
    Press(field, Virtual(VK_HOME));
    // Home has put the cursor at 0, and with Shift held the click extends from there instead of
    // starting anew.
    WinSendMsg(field, WM_BUTTON1DOWN, MPFROM2SHORT(199, 10), MPFROM2SHORT(0, KC_SHIFT));
    WinSendMsg(field, WM_BUTTON1UP, MPFROM2SHORT(199, 10), MPFROM2SHORT(0, 0));
    EXPECT_EQ(Sel(field), std::make_pair(USHORT{0}, USHORT{7}));
    // A double click selects the word under the pointer without the space that follows it.
    WinSendMsg(field, WM_BUTTON1DBLCLK, MPFROM2SHORT(1, 10), MPFROM2SHORT(0, 0));
    EXPECT_EQ(Sel(field), std::make_pair(USHORT{0}, USHORT{3}));
}

// An unreadable field draws its text as a plain field draws as many '*'.
TEST_F(EntryField, AnUnreadableFieldShowsStars) {
    const HWND hidden = Field("abc", ES_UNREADABLE);
    const HWND stars = Field("***");
    // Both fields are made at the same place; this moves one up so that neither covers the other
    // on the screen.
    WinSetWindowPos(stars, 0, 10, 50, 0, 0, SWP_MOVE);
    Pump();
    // Neither field may show a selection, or highlighting would be compared along with the text.
    SetSel(hidden, 0, 0);
    SetSel(stars, 0, 0);
    Pump();
    int inked = 0;
    for (LONG y = 0; y < 24; ++y)
        for (LONG x = 0; x < 40; ++x) {
            const ULONG pel = Pel(hidden, x, y);
            EXPECT_EQ(pel, Pel(stars, x, y)) << x << "," << y;
            // Column 199 is far right of the text, so it gives the ground colour of the same row.
            if (pel != Pel(hidden, 199, y)) ++inked;
        }
    // Two empty fields would be equal too; this makes sure that stars were drawn.
    EXPECT_GT(inked, 0);
}

TEST_F(EntryField, TheSelectionIsHighlighted) {
    const HWND field = Field("mmmm");
    const ULONG hilite =
        static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    const ULONG ground = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    SetSel(field, 0, 4);
    Pump();
    // A pel near the bottom left corner, inside the highlighted part but clear of the letters.
    EXPECT_EQ(Pel(field, 1, 1), hilite);
    EXPECT_EQ(Pel(field, 150, 1), ground);
    SetSel(field, 0, 0);
    Pump();
    EXPECT_EQ(Pel(field, 1, 1), ground);
}

// The columns of the field's middle row that differ from the ground.
struct Ink {
    // -1 stands for no ink found yet; column 0 is a valid result.
    LONG left = -1, right = -1;
};

TEST_F(EntryField, AlignmentPlacesAShortText) {
    // The range of columns the ink must stay in, for a field 200 wide.
    struct Case {
        ULONG style;
        LONG minLeft, maxRight;
    };
    const Case cases[] = {{ES_LEFT, 0, 30}, {ES_CENTER, 80, 120}, {ES_RIGHT, 170, 199}};
    const ULONG ground = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const HWND field = Field("mm", c.style);
        SetSel(field, 0, 0);
        Pump();
        Ink ink;
        // The columns are the outer loop, so the first hit is the leftmost one and the last hit
        // the rightmost.
        for (LONG x = 0; x < 200; ++x)
            for (LONG y = 4; y < 20; ++y)
                if (Pel(field, x, y) != ground) {
                    if (ink.left < 0) ink.left = x;
                    ink.right = x;
                }
        EXPECT_GE(ink.left, c.minLeft);
        EXPECT_LE(ink.right, c.maxRight);
        // Fails for a field without any ink, where both are still -1.
        EXPECT_GT(ink.right, ink.left);
        WinDestroyWindow(field);
    }
}

TEST_F(EntryField, AMarginDrawsABorder) {
    const HWND field = Field("", ES_MARGIN);
    const ULONG ground = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ENTRYFIELD, 0));
    // Halfway up the left edge, where the border runs; 5 columns further in is the plain ground
    // again.
    EXPECT_NE(Pel(field, 0, 12), ground);
    EXPECT_EQ(Pel(field, 5, 12), ground);
}

// An owner that raises a full field's limit by one and has the edit tried
// again.
MRESULT EXPENTRY GrowingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_OVERFLOW) {
        // mp2 of WM_CONTROL carries the handle of the field that sent it.
        const HWND field = HWNDFROMMP(mp2);
        const LONG length = WinQueryWindowTextLength(field);
        WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(length + 1), nullptr);
        // TRUE tells the field that the limit has been dealt with and the edit can be tried again.
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryField, AnOwnerMayRaiseTheLimitOnOverflow) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("EfGrower"), GrowingOwner, 0, 0));
    const HWND owner = WinCreateWindow(HWND_DESKTOP, tsr::Psz("EfGrower"), tsr::Psz(""), WS_VISIBLE,
                                       0, 0, 100, 40, 0, HWND_TOP, 1, nullptr, nullptr);
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 2, 0, 0};
    const HWND field = WinCreateWindow(owner, WC_ENTRYFIELD, tsr::Psz(""), WS_VISIBLE, 0, 0, 90, 20,
                                       owner, HWND_TOP, 1, const_cast<ENTRYFDATA*>(&data), nullptr);
    ASSERT_NE(field, 0u);
    // "ab" fills the field. The c then overflows and raises the limit to 3, the d raises it to 4,
    // and neither character is lost.
    Type(field, "abcd");
    EXPECT_EQ(Text(field), "abcd");
    WinDestroyWindow(owner);
}

// An owner that destroys the field when told of a change.
MRESULT EXPENTRY DestroyingOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE) {
        // The field is gone before its own notification returns, while it is still handling the
        // key.
        WinDestroyWindow(HWNDFROMMP(mp2));
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(EntryField, AFieldDestroyedByItsOwnNotificationIsLeftAlone) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("EfDestroyer"), DestroyingOwner, 0, 0));
    const HWND owner = WinCreateWindow(HWND_DESKTOP, tsr::Psz("EfDestroyer"), tsr::Psz(""),
                                       WS_VISIBLE, 0, 0, 100, 40, 0, HWND_TOP, 1, nullptr, nullptr);
    // A limit well above 10 keeps EN_OVERFLOW out of this test.
    const ENTRYFDATA data{sizeof(ENTRYFDATA), 100, 0, 0};
    const HWND field = WinCreateWindow(owner, WC_ENTRYFIELD, tsr::Psz(""), WS_VISIBLE, 0, 0, 20, 20,
                                       owner, HWND_TOP, 1, const_cast<ENTRYFDATA*>(&data), nullptr);
    ASSERT_NE(field, 0u);
    Type(field, std::string(10, 'w'));  // scrolls too: EN_SCROLL would follow EN_CHANGE
    // The first w already destroys the field, and the other nine go to a handle that is no longer
    // a window; none of it may crash.
    EXPECT_FALSE(WinIsWindow(hab_, field));
    WinDestroyWindow(owner);
}

}  // namespace
