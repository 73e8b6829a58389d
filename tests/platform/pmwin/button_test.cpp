// The standard button class: what clicks by mouse, by the space bar and by
// BM_CLICK tell the owner, the check states of the auto kinds and radio
// groups, the BM_ messages, and the pels of its states.
#include <os2/tsrdisplay.h>

#include <algorithm>

#include "windowpels.h"

namespace {

using pmtest::Seen;

// Injects mouse and key input or sends BM_ messages to buttons, then checks the notifications
// their owner received, the states the buttons answer and the colours of single pels. The Button
// fixture makes a plain owner window at a fixed place, and MakeButton puts buttons in it. Input
// and repainting take effect when the queue is pumped, so tests call Pump, or Notes, which pumps
// and filters, before they look. ActingOwner swaps in an owner whose window procedure records
// paint requests or destroys the button that notifies it, sharing its state with the tests through
// a global.
constexpr LONG kOwnerX = 100, kOwnerY = 100;
constexpr LONG kX = 10, kY = 10, kCx = 80, kCy = 30;

// A click at a point of the desktop.
void ClickAt(LONG x, LONG y) {
    // Each call gives the pointer's place and the buttons held, so a click is three steps: arrive
    // with none down, press, release.
    ASSERT_TRUE(TsrInjectMouse(x, y, 0));
    ASSERT_TRUE(TsrInjectMouse(x, y, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(x, y, 0));
}

ULONG SysColor(LONG clr) { return static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, clr, 0)); }

class Button : public pmtest::PelsTest {
protected:
    void SetUp() override {
        PelsTest::SetUp();
        ASSERT_TRUE(TsrInjectMouse(0, 0, 0));
        owner_ = Make(HWND_DESKTOP, 1, WS_VISIBLE, kOwnerX, kOwnerY, 300, 200);
        ASSERT_NE(owner_, 0u);
    }
    void TearDown() override {
        WinDestroyWindow(owner_);
        PelsTest::TearDown();
    }

    // A visible button of the owner, below its earlier siblings, painted.
    HWND MakeButton(ULONG style, ULONG id = 7, LONG x = kX, LONG y = kY, const char* text = "~Go") {
        const HWND hwnd = WinCreateWindow(owner_, WC_BUTTON, tsr::Psz(text), style | WS_VISIBLE, x,
                                          y, kCx, kCy, owner_, HWND_BOTTOM, id, nullptr, nullptr);
        EXPECT_NE(hwnd, 0u);
        // Dispatches the creation and first paint and drops the messages returned, so a later
        // Notes starts from the test's own input.
        Pump();
        return hwnd;
    }

    // The notifications the owner got (after dispatching what is queued).
    std::vector<Seen> Notes() {
        std::vector<Seen> notes;
        // Paint, focus and other traffic is left out, so tests can compare the whole list exactly.
        for (const Seen& seen : Pump())
            if (seen.msg == WM_CONTROL || seen.msg == WM_COMMAND || seen.msg == WM_HELP)
                notes.push_back(seen);
        return notes;
    }

    // Clicks the middle of a button made at (x, y) by the mouse.
    void ClickMiddle(LONG x = kX, LONG y = kY) {
        // For the default button this is desktop point (150, 125): 100 + 10 + 80 / 2 and 100 + 10
        // + 30 / 2.
        ClickAt(kOwnerX + x + kCx / 2, kOwnerY + y + kCy / 2);
    }

    static void Space(USHORT up) { ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY | up, ' ', VK_SPACE)); }

    static ULONG Check(HWND hwnd) { return LONGFROMMR(WinSendMsg(hwnd, BM_QUERYCHECK, 0, 0)); }
    static bool Hilited(HWND hwnd) {
        return LONGFROMMR(WinSendMsg(hwnd, BM_QUERYHILITE, 0, 0)) != 0;
    }

    // How many pels of the button's rectangle r have the colour rgb.
    static int Count(HWND hwnd, const RECTL& r, ULONG rgb) {
        // The right and top edges are not counted: {5, 5, 75, 6} covers one row of 70 pels.
        int count = 0;
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x) count += Pel(hwnd, x, y) == rgb ? 1 : 0;
        return count;
    }

    HWND owner_ = 0;
};

TEST_F(Button, APushButtonClickedByMousePostsOneCommandMarkedAsMouse) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    ClickMiddle();
    // The first parameter is the button's id; the second holds the source in its low half and TRUE
    // for the mouse in its high half. Comparing the whole list also rules out a second command.
    EXPECT_EQ(Notes(), (std::vector<Seen>{{owner_, WM_COMMAND, 7,
                                           LONGFROMMP(MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE))}}));
    EXPECT_FALSE(Hilited(button));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
}

TEST_F(Button, TheSpaceBarPressesAndItsReleaseClicks) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
    Space(0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Hilited(button));
    Space(KC_KEYUP);
    EXPECT_EQ(Notes(), (std::vector<Seen>{{owner_, WM_COMMAND, 7,
                                           LONGFROMMP(MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE))}}));
    EXPECT_FALSE(Hilited(button));
}

TEST_F(Button, LosingTheFocusWhileTheSpaceBarIsDownIsNoClick) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
    Space(0);
    Pump();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, owner_));
    EXPECT_FALSE(Hilited(button));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
    // The focus is back, but this release has no press to go with it, since the loss of focus
    // cancelled the earlier one.
    Space(KC_KEYUP);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(Button, BsHelpPostsHelpInsteadOfACommand) {
    MakeButton(BS_PUSHBUTTON | BS_HELP);
    ClickMiddle();
    EXPECT_EQ(Notes(), (std::vector<Seen>{{owner_, WM_HELP, 7,
                                           LONGFROMMP(MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE))}}));
}

TEST_F(Button, TheHiliteFollowsThePointerAndAReleaseOutsideIsNoClick) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    // x is 120 and the button spans 110 to 190, so x + 200 = 320 lies outside it but still over
    // the owner, which ends at 400.
    const LONG x = kOwnerX + kX + 10, y = kOwnerY + kY + 10;
    ASSERT_TRUE(TsrInjectMouse(x, y, TSR_BUTTON1));
    Pump();
    EXPECT_TRUE(Hilited(button));
    // The capture keeps mouse messages coming to the button after the pointer leaves it, which
    // lets it drop and restore the hilite.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), button);
    ASSERT_TRUE(TsrInjectMouse(x + 200, y, TSR_BUTTON1));
    Pump();
    EXPECT_FALSE(Hilited(button));
    ASSERT_TRUE(TsrInjectMouse(x, y, TSR_BUTTON1));
    Pump();
    EXPECT_TRUE(Hilited(button));
    ASSERT_TRUE(TsrInjectMouse(x + 200, y, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(x + 200, y, 0));
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(Hilited(button));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

// Three clicks on each kind: the check state after each, and BN_CLICKED
// every time.
struct Cycle {
    ULONG style;
    std::vector<ULONG> checks;
};

TEST_F(Button, ClicksCycleTheCheckStateOfTheAutoKindsOnly) {
    // The auto kinds change themselves: two states alternate, three states run 1, 2, 0, and a
    // radio button stays at 1. The others notify and leave the check to their owner.
    const Cycle cycles[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_AUTO3STATE, {1, 2, 0}},      {BS_CHECKBOX, {0, 0, 0}},
        {BS_3STATE, {0, 0, 0}},       {BS_AUTORADIOBUTTON, {1, 1, 1}}, {BS_RADIOBUTTON, {0, 0, 0}},
    };
    for (const Cycle& cycle : cycles) {
        SCOPED_TRACE(cycle.style);
        const HWND button = MakeButton(cycle.style | WS_GROUP);
        std::vector<ULONG> checks;
        for (int i = 0; i < 3; ++i) {
            // Three ways to click, one a round. The mouse has to come first because its click
            // gives the button the focus that the space bar needs in the last round.
            if (i == 0) ClickMiddle();  // which focuses the button
            if (i == 1) WinSendMsg(button, BM_CLICK, 0, 0);
            if (i == 2) {
                Space(0);
                Space(KC_KEYUP);
            }
            EXPECT_EQ(Notes(),
                      (std::vector<Seen>{
                          {owner_, WM_CONTROL, LONGFROMMP(MPFROM2SHORT(7, BN_CLICKED)), button}}));
            checks.push_back(Check(button));
        }
        EXPECT_EQ(checks, cycle.checks);
        // New buttons go below their siblings at the same place, so one left behind would take the
        // next round's clicks.
        WinDestroyWindow(button);
    }
}

TEST_F(Button, ADoubleClickOnACheckBoxTellsTheOwnerAndClicksTwice) {
    const HWND button = MakeButton(BS_AUTOCHECKBOX);
    ClickMiddle();
    // The second press counts as a double click and its release still clicks, so the box goes 0,
    // 1, 0 and the owner hears three notifications.
    ClickMiddle();
    const ULONG clicked = LONGFROMMP(MPFROM2SHORT(7, BN_CLICKED));
    EXPECT_EQ(Notes(), (std::vector<Seen>{
                           {owner_, WM_CONTROL, clicked, button},
                           {owner_, WM_CONTROL, LONGFROMMP(MPFROM2SHORT(7, BN_DBLCLICKED)), button},
                           {owner_, WM_CONTROL, clicked, button}}));
    EXPECT_EQ(Check(button), 0u);
}

TEST_F(Button, CheckingAnAutoRadioButtonUnchecksTheOthersOfItsGroupOnly) {
    // WS_GROUP opens a group and the following siblings join it until the next WS_GROUP: a, b, box
    // and c form one, other stands alone.
    const HWND a = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    const HWND b = MakeButton(BS_AUTORADIOBUTTON, 2, 10, 50);
    const HWND box = MakeButton(BS_AUTOCHECKBOX, 5, 100, 90);  // in the group, not a radio button
    const HWND c = MakeButton(BS_AUTORADIOBUTTON, 3, 10, 90);
    const HWND other = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 4, 100, 10);
    // No radio button of the group is checked yet, which is answered as -1, 65535 in a USHORT.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECKINDEX, 0, 0)), USHORT(-1));
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(1), 0);
    ClickMiddle(10, 50);
    Pump();
    EXPECT_EQ((std::vector<ULONG>{Check(a), Check(b), Check(c), Check(other)}),
              (std::vector<ULONG>{0, 1, 0, 1}));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(c, BM_QUERYCHECKINDEX, 0, 0)), 1);
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(other, BM_QUERYCHECKINDEX, 0, 0)), 0);
    WinSendMsg(c, BM_CLICK, 0, 0);
    EXPECT_EQ((std::vector<ULONG>{Check(a), Check(b), Check(box), Check(c)}),
              (std::vector<ULONG>{0, 0, 1, 1}));
    // c is fourth in the group, but the check box is not counted, so its index is 2.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(a, BM_QUERYCHECKINDEX, 0, 0)), 2);
}

TEST_F(Button, SetCheckAndSetHiliteAnswerThePreviousStateAndClampToTheKind) {
    const HWND box = MakeButton(BS_CHECKBOX);
    const HWND three = MakeButton(BS_3STATE, 8, 100, 10);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0)), 0);
    // A two-state box has no state 2, so it stays at 1; the answer 1 is the state before the call.
    // The three-state button takes 2.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(2), 0)), 1);
    EXPECT_EQ(Check(box), 1u);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(three, BM_SETCHECK, MPFROMSHORT(2), 0)), 0);
    EXPECT_EQ(Check(three), 2u);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETHILITE, MPFROMSHORT(1), 0)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(box, BM_SETHILITE, MPFROMSHORT(0), 0)), 1);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(Button, SetDefaultChangesTheStyleAndTheFrame) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    // One pel in from the left at half height has the light edge colour until the button becomes
    // the default, then the colour of the default frame.
    EXPECT_EQ(Pel(button, 1, kCy / 2), SysColor(SYSCLR_BUTTONLIGHT));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(button, BM_SETDEFAULT, MPFROMSHORT(TRUE), 0)));
    EXPECT_TRUE(WinQueryWindowULong(button, QWL_STYLE) & BS_DEFAULT);
    Pump();
    EXPECT_EQ(Pel(button, 1, kCy / 2), SysColor(SYSCLR_BUTTONDEFAULT));
}

TEST_F(Button, CreationDataGivesTheFirstStates) {
    // After the size come the check state and the hilite state, both on from the start.
    BTNCDATA data{sizeof(BTNCDATA), 1, 1, 0};
    const HWND hwnd = WinCreateWindow(owner_, WC_BUTTON, tsr::Psz("x"), BS_AUTOCHECKBOX, 0, 0, 50,
                                      20, owner_, HWND_TOP, 9, &data, nullptr);
    EXPECT_EQ(Check(hwnd), 1u);
    EXPECT_TRUE(Hilited(hwnd));
}

// ---- Pels ------------------------------------------------------------------------

TEST_F(Button, APressedPushButtonSwapsItsEdges) {
    const HWND button = MakeButton(BS_PUSHBUTTON);
    const ULONG light = SysColor(SYSCLR_BUTTONLIGHT), dark = SysColor(SYSCLR_BUTTONDARK);
    EXPECT_EQ(Pel(button, 2, kCy - 3), light);  // top left, inside the frame
    EXPECT_EQ(Pel(button, kCx - 3, 2), dark);   // bottom right
    WinSendMsg(button, BM_SETHILITE, MPFROMSHORT(1), 0);
    Pump();
    EXPECT_EQ(Pel(button, 2, kCy - 3), dark);
    EXPECT_EQ(Pel(button, kCx - 3, 2), light);
}

TEST_F(Button, ACheckedBoxShowsItsMarkAndAnIndeterminateOneGrey) {
    const HWND box = MakeButton(BS_AUTO3STATE);
    // Centres 13 pels in the button's height: (30 - 13) / 2 rounds down to 8, so the probes are at
    // rows 12 and 14.
    const LONG bottom = (kCy - 13) / 2;
    const ULONG window = SysColor(SYSCLR_WINDOW);
    EXPECT_EQ(Pel(box, 5, bottom + 4), window);
    EXPECT_EQ(Pel(box, 6, bottom + 6), window);
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), 0);
    Pump();
    EXPECT_EQ(Pel(box, 5, bottom + 4), SysColor(SYSCLR_WINDOWTEXT));
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(2), 0);
    Pump();
    EXPECT_EQ(Pel(box, 6, bottom + 6), SysColor(SYSCLR_BUTTONDARK));
}

TEST_F(Button, ADisabledButtonHalftonesItsLabel) {
    const HWND button = MakeButton(BS_PUSHBUTTON, 7, kX, kY, "WWWW");
    // Leaves out 5 pels on each side, so the edges and the frame do not count as text.
    const RECTL face{5, 5, kCx - 5, kCy - 5};
    const ULONG text = SysColor(SYSCLR_WINDOWTEXT);
    const int enabled = Count(button, face, text);
    EXPECT_GT(enabled, 0);
    ASSERT_TRUE(WinEnableWindow(button, FALSE));
    Pump();
    const int disabled = Count(button, face, text);
    EXPECT_GT(disabled, 0);
    EXPECT_LT(disabled, enabled);
}

// A line of pels the focus rectangle crosses, per kind: the bottom line of
// a push button's, the left line of a check box's (around its label).
struct FocusLine {
    ULONG style;
    RECTL line;
};

TEST_F(Button, TheFocusedButtonShowsADottedFrame) {
    const FocusLine lines[] = {{BS_PUSHBUTTON, {5, 5, kCx - 5, 6}},
                               {BS_AUTOCHECKBOX, {16, 0, 17, kCy}},
                               {BS_AUTORADIOBUTTON, {16, 0, 17, kCy}}};
    const ULONG text = SysColor(SYSCLR_WINDOWTEXT);
    for (const FocusLine& focus : lines) {
        SCOPED_TRACE(focus.style);
        const HWND button = MakeButton(focus.style);
        // The longer side is the number of pels on the line: 70 for the push button, 30 for the
        // other two.
        const LONG length =
            std::max(focus.line.xRight - focus.line.xLeft, focus.line.yTop - focus.line.yBottom);
        // The line has to miss the label, or text pels would be taken for dots of the frame.
        EXPECT_EQ(Count(button, focus.line, text), 0);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
        Pump();
        const int dots = Count(button, focus.line, text);
        EXPECT_GT(dots, 0);
        EXPECT_LT(dots, length);  // dotted, not solid
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, owner_));
        Pump();
        EXPECT_EQ(Count(button, focus.line, text), 0);
        WinDestroyWindow(button);
    }
}

TEST_F(Button, ADisabledButtonIgnoresTheMouseAndTheSpaceBar) {
    for (ULONG style : std::initializer_list<ULONG>{BS_PUSHBUTTON, BS_AUTOCHECKBOX}) {
        SCOPED_TRACE(style);
        const HWND button = MakeButton(style);
        // The focus is set first, while the button can still take it, to aim the keys at it.
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
        ASSERT_TRUE(WinEnableWindow(button, FALSE));
        ClickMiddle();
        TsrInjectKey(KC_VIRTUALKEY, ' ', VK_SPACE);
        TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, ' ', VK_SPACE);
        EXPECT_TRUE(Notes().empty());
        EXPECT_EQ(Check(button), 0u);
        EXPECT_FALSE(Hilited(button));
        WinDestroyWindow(button);
    }
}

// ---- Owners that act on their notifications ---------------------------------------

// What the acting owner saw of BN_PAINT, and whether it destroys the button
// that notifies it.
struct Acting {
    std::vector<USERBUTTON> painted;
    bool destroy = false;
};
// A window procedure gets no pointer to the test, so both share this; SetUp resets it for each
// test.
Acting acting;

MRESULT EXPENTRY ActingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == BN_PAINT) {
        // Copied, since the tests read it after the message that lent the pointer has returned.
        const USERBUTTON user = *static_cast<USERBUTTON*>(PVOIDFROMMP(mp2));
        acting.painted.push_back(user);
        if (acting.destroy) WinDestroyWindow(user.hwnd);
        return 0;
    }
    if (msg == WM_CONTROL && acting.destroy) {
        WinDestroyWindow(HWNDFROMMP(mp2));
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ActingOwner : public Button {
protected:
    void SetUp() override {
        Button::SetUp();
        // Reset before the new owner exists, so its procedure starts with nothing recorded and
        // destroy off.
        acting = Acting{};
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("ButtonOwner"), ActingProc, 0, 0));
        // The plain owner gives way to one of the new class. Storing it in owner_ lets MakeButton
        // and the base TearDown use it unchanged.
        WinDestroyWindow(owner_);
        owner_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("ButtonOwner"), tsr::Psz(""), WS_VISIBLE,
                                 kOwnerX, kOwnerY, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner_, 0u);
        Pump();
    }
};

TEST_F(ActingOwner, AButtonDestroyedInsideItsNotificationIsLeftAlone) {
    acting.destroy = true;
    for (ULONG style : std::initializer_list<ULONG>{BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON | WS_GROUP,
                                                    BS_CHECKBOX}) {
        SCOPED_TRACE(style);
        HWND button = MakeButton(style);
        ClickMiddle();
        Pump();
        EXPECT_FALSE(WinIsWindow(hab_, button));
        button = MakeButton(style);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, button));
        Space(0);
        Space(KC_KEYUP);
        Pump();
        EXPECT_FALSE(WinIsWindow(hab_, button));
        button = MakeButton(style);
        // No pump is needed: the owner is notified, and the button destroyed, inside this call.
        WinSendMsg(button, BM_CLICK, 0, 0);
        EXPECT_FALSE(WinIsWindow(hab_, button));
    }
    const HWND user = MakeButton(BS_USERBUTTON);  // destroyed in its first BN_PAINT
    EXPECT_FALSE(WinIsWindow(hab_, user));
    // The other kinds send no BN_PAINT, so the one entry is the user button's, and it was not
    // asked to paint again once destroyed.
    ASSERT_EQ(acting.painted.size(), 1u);
    const HWND another = MakeButton(BS_PUSHBUTTON);  // the window manager is sound after it
    EXPECT_TRUE(WinIsWindow(hab_, another));
}

TEST_F(ActingOwner, AUserButtonAsksItsOwnerToPaintWithItsStates) {
    const HWND button = MakeButton(BS_USERBUTTON);
    ASSERT_FALSE(acting.painted.empty());
    EXPECT_EQ(acting.painted.back().hwnd, button);
    EXPECT_NE(acting.painted.back().hps, 0u);
    EXPECT_EQ(acting.painted.back().fsState, 0u);
    // Emptied so that back() can only be a paint asked for after the next change.
    acting.painted.clear();
    WinSendMsg(button, BM_SETHILITE, MPFROMSHORT(1), 0);
    Pump();
    ASSERT_FALSE(acting.painted.empty());
    EXPECT_EQ(acting.painted.back().fsState, ULONG{BDS_HILITED});
    EXPECT_EQ(acting.painted.back().fsStateOld, 0u);
    acting.painted.clear();
    // Both changes are made before one pump, so the last paint has to show disabled without
    // hilited.
    WinSendMsg(button, BM_SETHILITE, MPFROMSHORT(0), 0);
    ASSERT_TRUE(WinEnableWindow(button, FALSE));
    Pump();
    ASSERT_FALSE(acting.painted.empty());
    EXPECT_EQ(acting.painted.back().fsState, ULONG{BDS_DISABLED});
}

}  // namespace
