// Input routing: injected mouse and keys reaching the windows' queues as
// the right messages, capture, clicks and double clicks, drags, the pointer
// position, hit testing and the keyboard state.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cstring>

#include "recorder.h"

using pmtest::Seen;

namespace {

// One queued input message as the test reads it.
struct Input {
    HWND hwnd;
    ULONG msg;
    // Holds the packed position for mouse messages, and the flags, repeat count and scan code for
    // WM_CHAR.
    ULONG mp1;
    ULONG mp2;
    // Compares these four fields only; the time and desktop position of the QMSG stay out, and a
    // test that needs the position reads last_.
    bool operator==(const Input&) const = default;
};

// Lets a failed comparison print its messages in the same form as recorded ones.
std::ostream& operator<<(std::ostream& out, const Input& input) {
    return out << Seen{input.hwnd, input.msg, input.mp1, input.mp2};
}

// Packs x into the low word and y into the high word, keeping negative values as 16-bit patterns:
// Pos(-280, 25) is 0x0019FEE8. The key tests use it too, for the character and virtual key in mp2
// of WM_CHAR.
ULONG Pos(SHORT x, SHORT y) { return LONGFROMMP(MPFROM2SHORT(x, y)); }

// A window 200x100 at (100, 100) holding a child 50x50 at (10, 10), and a
// window 100x100 at (400, 100); the pointer starts at (0, 0) with no button.
class Input_ : public pmtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Pointer and buttons are put back before any window of this test exists, so the reset
        // itself reaches none of them and a button left down by an earlier test does not count as
        // held.
        ASSERT_TRUE(TsrInjectMouse(0, 0, 0));
        outer_ = Make(HWND_DESKTOP, 1, WS_VISIBLE, 100, 100, 200, 100);
        child_ = Make(outer_, 2, WS_VISIBLE, 10, 10, 50, 50);
        other_ = Make(HWND_DESKTOP, 3, WS_VISIBLE, 400, 100, 100, 100);
        Drain();
    }

    // The queued messages but painting, taken out; the last one's QMSG is kept.
    std::vector<Input> Queued() {
        std::vector<Input> inputs;
        QMSG m;
        // Messages are taken out without being dispatched, so the window procedures never see
        // them. That keeps two records apart: Queued() shows posted input, Taken() what was sent
        // straight to the windows.
        while (WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE)) {
            if (m.msg == WM_PAINT) continue;
            inputs.push_back(Input{m.hwnd, m.msg, LONGFROMMP(m.mp1), LONGFROMMP(m.mp2)});
            // Set for kept messages only, so an empty queue leaves the value of an earlier call.
            last_ = m;
        }
        return inputs;
    }

    HWND outer_ = 0, child_ = 0, other_ = 0;
    QMSG last_{};
};

using MouseInput = Input_;

// child_ starts at desktop (110, 110), that is (100, 100) plus (10, 10), so the pointer at (120,
// 125) is (10, 15) inside it.
TEST_F(MouseInput, AClickReachesTheDeepestWindowInItsCoordinatesAndFocusesIt) {
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    ASSERT_TRUE(TsrInjectMouse(120, 125, TSR_BUTTON1));
    // Activation and focus arrive during the injected press itself, before anything is read from
    // the queue.
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{{outer_, WM_ACTIVATE, 1, outer_}, {child_, WM_SETFOCUS, 0, 1}}));
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    // Press and release at an unchanged position add no further WM_MOUSEMOVE, and the click
    // follows the release.
    EXPECT_EQ(Queued(), (std::vector<Input>{{child_, WM_MOUSEMOVE, Pos(10, 15), 0},
                                            {child_, WM_BUTTON1DOWN, Pos(10, 15), 0},
                                            {child_, WM_BUTTON1UP, Pos(10, 15), 0},
                                            {child_, WM_BUTTON1CLICK, Pos(10, 15), 0}}));
    EXPECT_EQ(last_.ptl.x, 120);  // the desktop position
    EXPECT_EQ(last_.ptl.y, 125);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child_);
}

// The press lands on outer_, which already is active and has the focus inside it, so nothing
// moves. Compare the click above, where no window had the focus.
TEST_F(MouseInput, PressingAWindowThatHoldsTheFocusInsideKeepsIt) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child_));
    Taken();
    ASSERT_TRUE(TsrInjectMouse(250, 150, TSR_BUTTON2));  // on outer_, outside child_
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child_);
}

TEST_F(MouseInput, AReleaseAfterMovingIsNoClick) {
    ASSERT_TRUE(TsrInjectMouse(200, 150, TSR_BUTTON1));
    // A single pel of movement between press and release is enough to lose the click.
    ASSERT_TRUE(TsrInjectMouse(201, 150, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(201, 150, 0));
    std::vector<Input> inputs = Queued();
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back(), (Input{outer_, WM_BUTTON1UP, Pos(101, 50), 0}));
    // The whole list is searched, since a click anywhere in it would be wrong, not just at the
    // end.
    for (const Input& input : inputs) EXPECT_NE(input.msg, ULONG{WM_BUTTON1CLICK});
}

// The double click replaces the second WM_BUTTON3DOWN and uses up the pair, so the third press
// starts afresh as a plain one. Each release still gives both an up and a click message.
TEST_F(MouseInput, ASecondQuickPressIsADoubleClickAndAThirdAPlainPress) {
    ASSERT_TRUE(TsrInjectMouse(450, 150, 0));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TsrInjectMouse(450, 150, TSR_BUTTON3));
        ASSERT_TRUE(TsrInjectMouse(450, 150, 0));
    }
    std::vector<ULONG> ids;
    for (const Input& input : Queued()) ids.push_back(input.msg);
    EXPECT_EQ(ids, (std::vector<ULONG>{WM_MOUSEMOVE, WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3CLICK,
                                       WM_BUTTON3DBLCLK, WM_BUTTON3UP, WM_BUTTON3CLICK,
                                       WM_BUTTON3DOWN, WM_BUTTON3UP, WM_BUTTON3CLICK}));
}

TEST_F(MouseInput, PressesOnDifferentWindowsAreNoDoubleClick) {
    ASSERT_TRUE(TsrInjectMouse(450, 150, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(450, 150, 0));
    ASSERT_TRUE(TsrInjectMouse(250, 150, 0));
    // This press follows as quickly as in the double click test but on another window, so it stays
    // a plain WM_BUTTON1DOWN.
    ASSERT_TRUE(TsrInjectMouse(250, 150, TSR_BUTTON1));
    std::vector<Input> inputs = Queued();
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back(), (Input{outer_, WM_BUTTON1DOWN, Pos(150, 50), 0}));
}

// Positions are relative to the capture window even outside it: other_ starts at (400, 100), so
// (120, 125) becomes (-280, 25).
TEST_F(MouseInput, TheCaptureWindowGetsEveryMouseMessage) {
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, other_));
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    ASSERT_TRUE(TsrInjectMouse(120, 125, TSR_BUTTON1));
    EXPECT_EQ(Queued(), (std::vector<Input>{{other_, WM_MOUSEMOVE, Pos(-280, 25), 0},
                                            {other_, WM_BUTTON1DOWN, Pos(-280, 25), 0}}));
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    // With the capture gone the release goes to the window under the pointer. No click follows,
    // because child_ never got the press.
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    EXPECT_EQ(Queued(), (std::vector<Input>{{child_, WM_BUTTON1UP, Pos(10, 15), 0}}));
}

// A disabled window, or one inside a disabled window, takes no mouse input
// and a press there moves no focus; the capture window takes it all the same.
TEST_F(MouseInput, ADisabledWindowTakesNoMouseInput) {
    // Only outer_ is disabled; the pointer is over child_, which is enabled itself but must be
    // silent too.
    ASSERT_TRUE(WinEnableWindow(outer_, FALSE));
    Taken();
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    ASSERT_TRUE(TsrInjectMouse(120, 125, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(120, 125, 0));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), HWND{0});

    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, child_));
    // The pointer has to move by one pel for a message to arise; 121 less 110 gives 11.
    ASSERT_TRUE(TsrInjectMouse(121, 125, 0));
    EXPECT_EQ(Queued(), (std::vector<Input>{{child_, WM_MOUSEMOVE, Pos(11, 15), 0}}));
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
}

// The drag message goes to the window that was pressed, while moves and the release follow the
// pointer. It comes just after the move that sets it off, with the position relative to outer_:
// 460 less 100 is 360, beyond its width of 200. The later move to 470 starts no second drag, and
// the release over other_ makes no click.
TEST_F(MouseInput, MovingWithButtonTwoHeldBeginsOneDragForThePressedWindow) {
    ASSERT_TRUE(TsrInjectMouse(200, 150, TSR_BUTTON2));
    ASSERT_TRUE(TsrInjectMouse(202, 151, TSR_BUTTON2));  // a tremble is no drag
    ASSERT_TRUE(TsrInjectMouse(460, 150, TSR_BUTTON2));  // over other_ now
    ASSERT_TRUE(TsrInjectMouse(470, 150, TSR_BUTTON2));
    ASSERT_TRUE(TsrInjectMouse(470, 150, 0));
    EXPECT_EQ(Queued(), (std::vector<Input>{{outer_, WM_MOUSEMOVE, Pos(100, 50), 0},
                                            {outer_, WM_BUTTON2DOWN, Pos(100, 50), 0},
                                            {outer_, WM_MOUSEMOVE, Pos(102, 51), 0},
                                            {other_, WM_MOUSEMOVE, Pos(60, 50), 0},
                                            {outer_, WM_BEGINDRAG, TRUE, Pos(360, 50)},
                                            {other_, WM_MOUSEMOVE, Pos(70, 50), 0},
                                            {other_, WM_BUTTON2UP, Pos(70, 50), 0}}));
}

// The same kind of move with button one stays an ordinary mouse move.
TEST_F(MouseInput, MovingWithButtonOneHeldBeginsNoDrag) {
    ASSERT_TRUE(TsrInjectMouse(200, 150, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(240, 150, TSR_BUTTON1));
    for (const Input& input : Queued()) EXPECT_NE(input.msg, ULONG{WM_BEGINDRAG});
}

// A press there also sends no activation or focus message.
TEST_F(MouseInput, InputOverTheEmptyDesktopGoesNowhere) {
    ASSERT_TRUE(TsrInjectMouse(700, 700, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(700, 700, 0));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Taken().empty());
}

TEST_F(MouseInput, BadButtonsAreRefused) {
    EXPECT_FALSE(TsrInjectMouse(10, 10, 0x8));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_FLAG});
}

TEST_F(MouseInput, ButtonsShowInTheKeyboardState) {
    ASSERT_TRUE(TsrInjectMouse(700, 700, TSR_BUTTON2));
    // 0x8000 is the bit for a key held down; masking leaves the toggle bit out of the check. The
    // pointer is over the empty desktop, so the state follows the buttons even when no window gets
    // the message.
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000, 0x8000);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0);
    ASSERT_TRUE(TsrInjectMouse(700, 700, 0));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000, 0);
}

using PointerPosition = Input_;

TEST_F(PointerPosition, FollowsInputStaysOnTheScreenAndMovesLikeTheMouse) {
    SWP desktop;
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desktop));
    POINTL pt{};
    // Both coordinates lie off the screen and are held to its edges: x -5 becomes 0 and y 100000
    // the last row, cy - 1.
    ASSERT_TRUE(TsrInjectMouse(-5, 100000, 0));
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pt));
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, desktop.cy - 1);
    Queued();
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 130, 120));
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pt));
    EXPECT_EQ(pt.x, 130);
    EXPECT_EQ(pt.y, 120);
    // Setting the position queues a move just as injected input does; (130, 120) less (110, 110)
    // is (20, 10).
    EXPECT_EQ(Queued(), (std::vector<Input>{{child_, WM_MOUSEMOVE, Pos(20, 10), 0}}));
}

TEST_F(PointerPosition, BadArgumentsAreRefused) {
    POINTL pt{};
    EXPECT_FALSE(WinQueryPointerPos(HWND_DESKTOP, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    // A real window other than the desktop is refused here.
    EXPECT_FALSE(WinQueryPointerPos(outer_, &pt));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinSetPointerPos(0, 1, 1));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

using WindowFromPoint = Input_;

TEST_F(WindowFromPoint, FindsTheVisibleWindowTopmostFirstAndDeepestOnRequest) {
    // Later windows are made on top, so this one covers other_ exactly and would be found first if
    // it were not hidden.
    Make(HWND_DESKTOP, 0, 0, 400, 100, 100, 100);                        // above other_, hidden
    HWND overlap = Make(HWND_DESKTOP, 0, WS_VISIBLE, 280, 180, 50, 50);  // above outer_
    // From here to the last point in the table is 4294966000 pels, more than a 32-bit LONG can
    // hold.
    Make(HWND_DESKTOP, 0, WS_VISIBLE, -2147483000, 0, 10, 10);           // far off to the left
    // pt is in the coordinates of parent: (20, 20) in outer_ is the desktop point (120, 120). A
    // point inside parent but on none of its children gives parent itself, and a point outside it
    // gives 0. With children FALSE the search stops at the direct child, so outer_ is found and
    // not child_.
    struct Case {
        HWND parent;
        POINTL pt;
        BOOL children;
        HWND expected;
    } cases[] = {
        {HWND_DESKTOP, {120, 120}, TRUE, child_},
        {HWND_DESKTOP, {120, 120}, FALSE, outer_},
        {HWND_DESKTOP, {450, 150}, TRUE, other_},   // the hidden window is skipped
        {HWND_DESKTOP, {290, 190}, TRUE, overlap},  // the upper of two
        {HWND_DESKTOP, {700, 700}, TRUE, HWND_DESKTOP},
        {outer_, {20, 20}, TRUE, child_},
        {outer_, {150, 50}, TRUE, outer_},
        {outer_, {250, 50}, TRUE, 0},  // outside outer_
        {child_, {-1, 0}, TRUE, 0},
        {HWND_DESKTOP, {2147483000, 5}, TRUE, 0},  // no overflow into the far window
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent << " " << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(WinWindowFromPoint(c.parent, &c.pt, c.children), c.expected);
    }
}

TEST_F(WindowFromPoint, BadArgumentsAreRefused) {
    POINTL pt{1, 1};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, nullptr, TRUE), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_EQ(WinWindowFromPoint(0x7123, &pt, TRUE), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

using KeyInput = Input_;

// The shift state is updated before the message is built: the press of shift already carries
// KC_SHIFT, and its release no longer does.
TEST_F(KeyInput, KeysGoToTheFocusWindowWithTheShiftState) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, child_));
    ASSERT_TRUE(TsrInjectKey(KC_CHAR, 'a', 0));
    ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY, 0, VK_SHIFT));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0x8000);
    ASSERT_TRUE(TsrInjectKey(KC_CHAR, 'A', 0));
    ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, VK_SHIFT));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
    // The 1 is the repeat count and the 0 the scan code, the same for each key here.
    auto mp1 = [](USHORT flags) { return LONGFROMMP(MPFROMSH2CH(flags, 1, 0)); };
    EXPECT_EQ(Queued(), (std::vector<Input>{
                            {child_, WM_CHAR, mp1(KC_CHAR), 'a'},
                            {child_, WM_CHAR, mp1(KC_VIRTUALKEY | KC_SHIFT), Pos(0, VK_SHIFT)},
                            {child_, WM_CHAR, mp1(KC_CHAR | KC_SHIFT), 'A'},
                            {child_, WM_CHAR, mp1(KC_VIRTUALKEY | KC_KEYUP), Pos(0, VK_SHIFT)}}));
}

// No window has the focus, so these keys reach no queue, yet the state follows them; that is why
// the answers of TsrInjectKey are not checked. The first press sets the toggle bit and the release
// leaves 1. The next press clears it while the key is down, which leaves 0x8000 alone.
TEST_F(KeyInput, EachPressOfAToggleKeyFlipsItsToggleBit) {
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1, 0);
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_NUMLOCK);
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_NUMLOCK);  // a repeat: still down, no flip
    TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, VK_NUMLOCK);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK), 1);
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_NUMLOCK);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK), 0x8000);
}

TEST_F(KeyInput, WithoutAFocusWindowAKeyGoesNowhere) {
    EXPECT_FALSE(TsrInjectKey(KC_CHAR, 'x', 0));
    EXPECT_TRUE(Queued().empty());
    // Virtual keys must fit the 256 entries of the state table, so 0x100 is the first one out of
    // range.
    EXPECT_FALSE(TsrInjectKey(KC_VIRTUALKEY, 0, 0x100));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
}

TEST_F(KeyInput, TheStateTableIsReadAndWrittenWhole) {
    BYTE table[256] = {};
    // FALSE reads the state into the table and TRUE writes it back, so the keys not touched below
    // keep what they had.
    ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, FALSE));
    // In the table 0x80 means down and 0x01 toggled; WinGetKeyState reports them as 0x8000 and 1.
    table[VK_SHIFT] = 0x80;
    table[VK_NUMLOCK] = 0x01;
    ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, TRUE));
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0x8000);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK), 1);
    BYTE copy[256] = {};
    ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, copy, FALSE));
    EXPECT_EQ(memcmp(copy, table, sizeof table), 0);
    // Both keys are put back up and untoggled so that the changed state does not reach later
    // tests.
    table[VK_SHIFT] = table[VK_NUMLOCK] = 0;
    ASSERT_TRUE(WinSetKeyboardStateTable(HWND_DESKTOP, table, TRUE));
}

TEST_F(KeyInput, BadStateTableArgumentsAreRefused) {
    BYTE table[256] = {};
    EXPECT_FALSE(WinSetKeyboardStateTable(HWND_DESKTOP, nullptr, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(WinSetKeyboardStateTable(outer_, table, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

// A window on its own thread, running its message loop until it sees
// WM_BUTTON1CLICK; the injecting thread is the test's.
TEST(MouseInputAcrossThreads, AClickReachesAWindowOfAnotherThreadAfterItsFocusMessages) {
    // There is no fixture here, so the test makes and ends its own anchor block and queue.
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    // One recorder serves both threads and all tests, so what earlier tests left is dropped.
    pmtest::Recorder::Get().Clear();
    std::promise<HWND> made;
    std::future<HWND> madeFuture = made.get_future();
    pmtest::QueueThread owner([&](HMQ) {
        HAB ownHab = WinQueryAnchorBlock(HWND_DESKTOP);
        WinRegisterClass(ownHab, tsr::Psz(pmtest::kRecorderClass), pmtest::Recorder::Proc, 0, 0);
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                    WS_VISIBLE, 600, 500, 50, 50, 0, HWND_TOP, 0, nullptr, nullptr);
        // The handle is passed on even when creation failed, so the test's thread sees 0 at once
        // instead of waiting for its time limit.
        made.set_value(hwnd);
        QMSG m;
        while (WinGetMsg(ownHab, &m, 0, 0, 0)) {
            WinDispatchMsg(ownHab, &m);
            // Checked after dispatching, so the click is in the record before the loop ends.
            if (m.msg == WM_BUTTON1CLICK) break;
        }
        // The window is destroyed by the thread that made it.
        WinDestroyWindow(hwnd);
    });
    HWND hwnd = pmtest::GetBounded(madeFuture, "creating the window");
    ASSERT_NE(hwnd, 0u);
    // Drops the messages of creating the window, so that the record starts with the injected
    // input.
    pmtest::Recorder::Get().Take();
    // One injection both moves and presses, which gives two queued messages; (610, 510) less (600,
    // 500) is (10, 10).
    ASSERT_TRUE(TsrInjectMouse(610, 510, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(610, 510, 0));
    // Waiting for the thread to finish first makes sure that the record is complete when it is
    // read.
    owner.Join();
    std::vector<Seen> seen;  // focus and mouse messages only (painting may come between)
    for (const Seen& one : pmtest::Recorder::Get().Take())
        if (one.msg != WM_PAINT) seen.push_back(one);
    // The focus messages stand before the move, although the move was queued by the same
    // injection.
    std::vector<Seen> expected = {
        {hwnd, WM_ACTIVATE, 1, hwnd},         {hwnd, WM_SETFOCUS, 0, 1},
        {hwnd, WM_MOUSEMOVE, Pos(10, 10), 0}, {hwnd, WM_BUTTON1DOWN, Pos(10, 10), 0},
        {hwnd, WM_BUTTON1UP, Pos(10, 10), 0}, {hwnd, WM_BUTTON1CLICK, Pos(10, 10), 0}};
    // Without this check a short record would be padded by resize and the comparison would show
    // made-up entries.
    ASSERT_GE(seen.size(), expected.size());
    seen.resize(expected.size());  // the window's destruction follows
    EXPECT_EQ(seen, expected);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace
