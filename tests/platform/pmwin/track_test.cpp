// Tracking rectangles: WinTrackRect's loop on the test's thread, driven by
// mouse and keys injected from a second thread once the outline shows; the
// final rectangle, the outline's pels during and after tracking, the
// messages the window sees, WinShowTrackRect and the refusals.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "recorder.h"
#include "tests/platform/pmgpi/screen.h"

using pmtest::Recorder;
using pmtest::Seen;

namespace {

// The window: 300 x 200 at (100, 100), its left half one colour and its
// right half another.  The rectangle tracked starts at (50, 40, 150, 120)
// of it, the pointer at (100, 80) of it.
constexpr LONG kX = 100, kY = 100, kCx = 300, kCy = 200;
// 100 wide and 80 high. The right and top edges lie outside the rectangle: its last column is 149
// and its last row 119.
constexpr RECTL kStart{50, 40, 150, 120};
// In screen coordinates this is (200, 180), which is the middle of kStart.
constexpr POINTL kPointer{kX + 100, kY + 80};
constexpr ULONG kLeftColour = 0x204060, kRightColour = 0xC08010;
// Exclusive-or with this turns each colour bit round, and doing it twice gives the colour back:
// 0x204060 becomes 0xDFBF9F, then 0x204060 again.
constexpr ULONG kInverted = 0xFFFFFF;

// What the window's procedure did when asked during a tracking.
std::atomic<BOOL> nestedResult{TRUE};
// Atomic because the window procedure writes on the test's thread while the injecting thread polls
// the result.
std::atomic<ULONG> nestedError{0};

// WM_USER tracks the window again, WM_USER + 1 destroys it; everything
// else goes to the recorder.
MRESULT EXPENTRY TrackProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The tests post these messages while WinTrackRect runs, so they arrive here from inside its
    // loop, on the window's own thread.
    if (msg == WM_USER + 1) {
        WinDestroyWindow(hwnd);
        return 0;
    }
    if (msg == WM_USER) {
        TRACKINFO info{};
        info.rclTrack = kStart;
        info.fs = TF_MOVE;
        // The result is stored before the error. A thread that has seen the result may not see the
        // error yet, so the error is read only after the tracking has ended.
        nestedResult = WinTrackRect(hwnd, 0, &info);
        nestedError = ERRORIDERROR(WinGetLastError(0));
        return 0;
    }
    return Recorder::Proc(hwnd, msg, mp1, mp2);
}

ULONG Pel(LONG x, LONG y) {
    // The starting value has bits above the 24 used by the colours here, so a query that writes
    // nothing cannot pass for one of them.
    ULONG rgb = 0xDEADBEEF;
    TsrQueryPel(x, y, &rgb);
    return rgb;
}

// A pel of the window, in its coordinates.
ULONG WindowPel(LONG x, LONG y) { return Pel(kX + x, kY + y); }

// Waits at most kBoundMs for ready().
bool WaitUntil(const std::function<bool()>& ready) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
    // The condition is tried again and again, with a yield in between. An answer of false means
    // that the time ran out.
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::yield();
    }
    return false;
}

// Waits until the screen's pel (x, y) is rgb; fails the test when it is not.
void AwaitPel(LONG x, LONG y, ULONG rgb, const char* what) {
    // Injected input is acted on later by the tracking thread, so a pel that depends on it has to
    // be waited for and cannot be compared at once.
    EXPECT_TRUE(WaitUntil([&] { return Pel(x, y) == rgb; })) << what;
}

void ExpectRect(const RECTL& got, const RECTL& want, const char* what = "") {
    // The edges are compared one by one, so a failure names the edge that is wrong.
    EXPECT_EQ(got.xLeft, want.xLeft) << what;
    EXPECT_EQ(got.yBottom, want.yBottom) << what;
    EXPECT_EQ(got.xRight, want.xRight) << what;
    EXPECT_EQ(got.yTop, want.yTop) << what;
}

bool IsMouseMessage(ULONG msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) ||
           (msg >= WM_BUTTON1CLICK && msg <= WM_BEGINDRAG);
}

void Key(USHORT vkey) {
    // Press and release go together, so that no key stays down for the next step.
    EXPECT_TRUE(TsrInjectKey(KC_VIRTUALKEY, 0, vkey));
    EXPECT_TRUE(TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, vkey));
}

class Tracking : public pmtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The pointer goes to a known place with its buttons up before the window appears,
        // whatever the test before left behind.
        ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, 0));
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TrackTest"), TrackProc, 0, 0));
        window_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TrackTest"), tsr::Psz(""), WS_VISIBLE, kX,
                                  kY, kCx, kCy, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, window_));
        // Paints that are waiting are dealt with before the colours are drawn; coming later, they
        // could cover the two halves.
        Pump();
        HPS hps = WinGetPS(window_);
        ASSERT_NE(hps, 0u);
        pmtest::PaintPels(hps, RECTL{0, 0, kCx / 2, kCy}, kLeftColour);
        pmtest::PaintPels(hps, RECTL{kCx / 2, 0, kCx, kCy}, kRightColour);
        WinReleasePS(hps);
        // Messages caused by the set-up are removed from the queue and from the record, so that a
        // test sees just its own.
        Drain();
        Taken();
    }
    void TearDown() override {
        // Lets go of the button in case a test stopped halfway with it held.
        TsrInjectMouse(kPointer.x, kPointer.y, 0);
        if (window_) WinDestroyWindow(window_);
        WindowTest::TearDown();
    }

    // Dispatches what the queue holds.
    void Pump() {
        QMSG m;
        // The limit of 100 keeps a window that goes on producing messages from holding the loop
        // for ever.
        for (int i = 0; i < 100 && WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE); ++i)
            WinDispatchMsg(hab_, &m);
    }

    // A record for the starting rectangle, bounded by the window.
    static TRACKINFO Info(ULONG fs) {
        TRACKINFO info{};
        // A border of one pel and steps of 1 are the plain case; tests change just the fields they
        // are about. The limits allow anything from an empty rectangle to the whole window.
        info.cxBorder = info.cyBorder = 1;
        info.cxGrid = info.cyGrid = 1;
        info.cxKeyboard = info.cyKeyboard = 1;
        info.rclTrack = kStart;
        info.rclBoundary = RECTL{0, 0, kCx, kCy};
        info.ptlMinTrackSize = POINTL{0, 0};
        info.ptlMaxTrackSize = POINTL{kCx, kCy};
        info.fs = fs;
        return info;
    }

    // Runs WinTrackRect(hwnd, hps, info) on the test's thread while drive
    // runs on a second thread, once the mouse is captured and the pel probe
    // (desktop coordinates) shows inverted.  The second thread then waits
    // (bounded) for the tracking to end.
    BOOL Track(TRACKINFO& info, POINTL probe, const std::function<void()>& drive, HWND hwnd = 0,
               HPS hps = 0) {
        // 0 stands for the fixture's window, so most tests leave the last two arguments out.
        if (hwnd == 0) hwnd = window_;
        // Read before the tracking starts, while the pel is still plain. The probe must therefore
        // lie on the outline's first position, or the wait for it would never succeed.
        const ULONG shown = Pel(probe.x, probe.y) ^ kInverted;
        std::promise<void> ended;
        std::future<void> end = ended.get_future();
        pmtest::TestThread injector([&] {
            // Both conditions are needed: the capture alone may be there before the outline is
            // drawn, and input sent too early would reach the window and not the tracking.
            if (!WaitUntil([&] {
                    return WinQueryCapture(HWND_DESKTOP) != 0 && Pel(probe.x, probe.y) == shown;
                }))
                pmtest::Overran("the tracking to start");
            drive();
            // Keeps a bound on WinTrackRect itself: if it does not return after the input, the
            // wait overruns and the test does not hang silently.
            pmtest::GetBounded(end, "the tracking to end");
        });
        // Blocks here until the injected input ends it. The tracking runs on the thread that owns
        // the fixture's window and its queue.
        const BOOL result = WinTrackRect(hwnd, hps, &info);
        // Set first and joined after, since the injecting thread waits for this before it
        // finishes.
        ended.set_value();
        injector.Join();
        return result;
    }

    // The left edge of the starting rectangle, where the outline shows.
    static POINTL StartProbe() { return POINTL{kX + kStart.xLeft, kY + 80}; }

    // Owned by the fixture and destroyed in TearDown. A test that destroys the window itself sets
    // this to 0.
    HWND window_ = 0;
};

// ---- The rectangle's final place ------------------------------------------------

struct MouseCase {
    const char* name;
    ULONG fs;
    LONG dx, dy;  // the pointer's movement with button 1 held
    // The rectangle expected after the release, in window coordinates.
    RECTL want;
    POINTL minSize{0, 0};
    POINTL maxSize{kCx, kCy};
    // Used for both axes, and without effect unless the flags contain TF_GRID.
    LONG grid = 1;
};

// With the grid of 10, a left edge at 50 + 14 = 64 comes to 60 and a bottom at 40 + 16 = 56 also
// to 60. The pointer starts at 100 in the window and is held at 299, so a move of 250 counts as
// 199 and the left edge ends at 249. Partly in the boundary, one column must remain, hence 299. In
// the last row the least width of 200 wins over the boundary: 150 - 200 = -50.
const MouseCase kMouseCases[] = {
    {"move", TF_MOVE, 30, 20, {80, 60, 180, 140}},
    {"left", TF_LEFT, -20, 7, {30, 40, 150, 120}},
    {"right", TF_RIGHT, 25, -9, {50, 40, 175, 120}},
    {"top", TF_TOP, 4, 10, {50, 40, 150, 130}},
    {"bottom", TF_BOTTOM, 3, -15, {50, 25, 150, 120}},
    {"top left corner", TF_LEFT | TF_TOP, -10, 10, {40, 40, 150, 130}},
    {"grid rounds up", TF_MOVE | TF_GRID, 14, 16, {60, 60, 160, 140}, {0, 0}, {kCx, kCy}, 10},
    {"grid rounds down", TF_MOVE | TF_GRID, -14, 4, {40, 40, 140, 120}, {0, 0}, {kCx, kCy}, 10},
    {"all in boundary", TF_MOVE | TF_ALLINBOUNDARY, 200, -70, {200, 0, 300, 80}},
    {"part in boundary", TF_MOVE | TF_PARTINBOUNDARY, 280, 0, {299, 40, 399, 120}},
    {"pointer kept in boundary", TF_MOVE, 250, 0, {249, 40, 349, 120}},
    {"edge in boundary", TF_TOP | TF_ALLINBOUNDARY, 0, 150, {50, 40, 150, 200}},
    {"maximum width", TF_RIGHT, 50, 0, {50, 40, 170, 120}, {0, 0}, {120, kCy}},
    {"minimum width", TF_LEFT, 40, 0, {70, 40, 150, 120}, {80, 0}, {kCx, kCy}},
    {"minimum height", TF_TOP, 0, -70, {50, 40, 150, 60}, {0, 20}, {kCx, kCy}},
    {"size over boundary",
     TF_LEFT | TF_ALLINBOUNDARY,
     -90,
     0,
     {-50, 40, 150, 120},
     {200, 0},
     {kCx, kCy}},
};

// Each row starts with the button held, moves once and lets go; the release ends the tracking with
// TRUE and the last rectangle.
TEST_F(Tracking, ThePointerMovesTheEdgesFlagged) {
    for (const MouseCase& c : kMouseCases) {
        SCOPED_TRACE(c.name);
        TRACKINFO info = Info(c.fs);
        // The limits act on the edge being moved. With a greatest width of 120 the right edge
        // stops at 50 + 120 = 170 and not at 200; with a least width of 80 the left edge stops at
        // 150 - 80 = 70 and not at 90.
        info.ptlMinTrackSize = c.minSize;
        info.ptlMaxTrackSize = c.maxSize;
        info.cxGrid = info.cyGrid = c.grid;
        // The button goes down before the tracking starts, and the message of the press is
        // drained, so that the later release is what ends it.
        ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
        Drain();
        const BOOL ended = Track(info, StartProbe(), [&] {
            EXPECT_TRUE(TsrInjectMouse(kPointer.x + c.dx, kPointer.y + c.dy, TSR_BUTTON1));
            EXPECT_TRUE(TsrInjectMouse(kPointer.x + c.dx, kPointer.y + c.dy, 0));
        });
        EXPECT_TRUE(ended);
        ExpectRect(info.rclTrack, c.want);
        // Back to the start with the button up, because each row measures its movement from there.
        ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, 0));
        Drain();
    }
}

struct KeyCase {
    const char* name;
    ULONG fs;
    std::vector<USHORT> keys;  // then Enter
    RECTL want;
};

// In the first row the steps are 5 across and 3 up: two rights and a left give 50 + 5 = 55, and
// two ups give 40 + 6 = 46. In the second, two downs take the bottom from 40 to 34, while the
// right arrow does nothing because no vertical side is flagged.
const KeyCase kKeyCases[] = {
    {"arrows move by the increments",
     TF_MOVE,
     {VK_RIGHT, VK_RIGHT, VK_UP, VK_LEFT, VK_UP},
     {55, 46, 155, 126}},
    {"down moves the bottom", TF_BOTTOM, {VK_DOWN, VK_DOWN, VK_RIGHT}, {50, 34, 150, 120}},
    // 150 -> 230 -> 300 (the boundary) -> 300 -> 220: from where it shows.
    {"keys start where the boundary held",
     TF_RIGHT | TF_ALLINBOUNDARY,
     {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT},
     {50, 40, 220, 120}},
};

TEST_F(Tracking, ArrowKeysMoveTheEdgesAndEnterEnds) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        TRACKINFO info = Info(c.fs);
        info.cxKeyboard = 5;
        info.cyKeyboard = 3;
        // A step of 80 reaches the boundary with the second key press, so the third has nowhere to
        // go and the key back can show where it counts from.
        if (c.fs & TF_ALLINBOUNDARY) info.cxKeyboard = 80;
        const BOOL ended = Track(info, StartProbe(), [&] {
            // No button is held in this test; Enter ends the tracking and keeps the rectangle.
            for (USHORT key : c.keys) Key(key);
            Key(VK_ENTER);
        });
        EXPECT_TRUE(ended);
        ExpectRect(info.rclTrack, c.want);
    }
}

TEST_F(Tracking, KeysAndThePointerAddUp) {
    TRACKINFO info = Info(TF_MOVE);
    info.cxKeyboard = 5;
    ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
    Drain();
    const BOOL ended = Track(info, StartProbe(), [&] {
        Key(VK_RIGHT);
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 10, kPointer.y + 2, TSR_BUTTON1));
        Key(VK_LEFT);
        Key(VK_LEFT);
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 20, kPointer.y + 4, TSR_BUTTON1));
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 20, kPointer.y + 4, 0));
    });
    EXPECT_TRUE(ended);
    // The keys add 5 - 5 - 5 = -5 and the pointer 20, so the left edge is 50 + 15 = 65. The
    // pointer counts by its whole distance from the start: 10 and then 20 make 20, not 30.
    ExpectRect(info.rclTrack, RECTL{65, 44, 165, 124});
}

TEST_F(Tracking, EscapeAndQuitCancelLeavingTheRectangle) {
    // Two ways to cancel, run through the same steps: the Escape key, and a WM_QUIT that reaches
    // the queue during the tracking.
    const std::function<void()> cancels[] = {
        [] { Key(VK_ESC); },
        [this] { EXPECT_TRUE(WinPostQueueMsg(hmq_, WM_QUIT, MPFROMLONG(7), 0)); },
    };
    for (const auto& cancel : cancels) {
        TRACKINFO info = Info(TF_MOVE);
        ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
        Drain();
        const BOOL ended = Track(info, StartProbe(), [&] {
            // The outline is moved by pointer and key before the cancel, so an unchanged record
            // shows that the movement was thrown away.
            EXPECT_TRUE(TsrInjectMouse(kPointer.x + 40, kPointer.y, TSR_BUTTON1));
            Key(VK_RIGHT);
            cancel();
        });
        EXPECT_FALSE(ended);
        ExpectRect(info.rclTrack, kStart);
        ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, 0));
    }
    // The quit is posted again for the caller's own loop.
    QMSG m;
    // The 7 given to the first post has to come back with the message, so that the caller's loop
    // ends with the right value.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(LONGFROMMP(m.mp1), 7u);
}

TEST_F(Tracking, StartedWithTheButtonUpAClickEndsIt) {
    TRACKINFO info = Info(TF_MOVE);
    // With no button down at the start, moving is enough to drag the outline, and it takes a press
    // followed by a release to end it.
    const BOOL ended = Track(info, StartProbe(), [&] {
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 10, kPointer.y + 5, 0));
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 10, kPointer.y + 5, TSR_BUTTON1));
        // The press alone does not end it: the outline follows on.
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 20, kPointer.y + 5, TSR_BUTTON1));
        // The left side must show at 50 + 20 = 70 while the button is down. This proves that the
        // tracking still runs after the press, which the final rectangle alone would not.
        AwaitPel(kX + kStart.xLeft + 20, kY + 80, kLeftColour ^ kInverted, "moved after the press");
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 20, kPointer.y + 5, 0));
    });
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{70, 45, 170, 125});
}

// Tracking begun for the press of a click whose release already waits in
// the queue ends at that release.
TEST_F(Tracking, AReleaseWaitingInTheQueueEndsIt) {
    ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
    ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, 0));
    QMSG m;
    // Takes just the press and leaves the release in the queue, as a window would that starts
    // tracking when it handles the press.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_BUTTON1DOWN, WM_BUTTON1DOWN, PM_REMOVE));
    TRACKINFO info = Info(TF_MOVE);
    std::promise<void> ended;
    std::future<void> end = ended.get_future();
    // Track cannot be used here: the tracking may end before its outline is ever seen, and Track
    // would wait for that outline. This thread steps in only when the tracking does not end by
    // itself.
    pmtest::TestThread watchdog([&] {
        if (end.wait_for(std::chrono::milliseconds(pmtest::kBoundMs)) == std::future_status::ready)
            return;
        // An Escape cancels, so a tracking that had to be ended this way answers FALSE and fails
        // the check on the result.
        Key(VK_ESC);
        pmtest::GetBounded(end, "the tracking to be cancelled");
    });
    const BOOL result = WinTrackRect(window_, 0, &info);
    ended.set_value();
    watchdog.Join();
    EXPECT_TRUE(result);
    ExpectRect(info.rclTrack, kStart);
}

TEST_F(Tracking, SetPointerPosPutsThePointerOnTheTrackedEdge) {
    TRACKINFO info = Info(TF_RIGHT | TF_SETPOINTERPOS);
    const BOOL ended = Track(info, StartProbe(), [&] {
        POINTL at{0, 0};
        EXPECT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &at));
        // The right edge is 150 and lies outside the rectangle, so the pointer belongs on column
        // 149 of the window, 249 on the screen. Its height is the middle of the side, 100 + 80 =
        // 180.
        EXPECT_EQ(at.x, kX + kStart.xRight - 1);
        EXPECT_EQ(at.y, kY + (kStart.yBottom + kStart.yTop) / 2);
        // The movement counts from where the pointer was put, not from where it was before: 10
        // further right takes the edge from 150 to 160.
        EXPECT_TRUE(TsrInjectMouse(at.x + 10, at.y, TSR_BUTTON1));
        EXPECT_TRUE(TsrInjectMouse(at.x + 10, at.y, 0));
    });
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{50, 40, 160, 120});
}

TEST_F(Tracking, ValidationPutsTheRectangleRightFirst) {
    TRACKINFO info = Info(TF_MOVE | TF_ALLINBOUNDARY | TF_VALIDATETRACKRECT);
    // Put in order this is (250, 40, 350, 120). The greatest height of 60 brings the top to 100,
    // and the boundary at 300 moves the whole rectangle 50 to the left, which gives (200, 40, 300,
    // 100).
    info.rclTrack = RECTL{350, 120, 250, 40};  // edges swapped, beyond the right side
    info.ptlMaxTrackSize = POINTL{kCx, 60};
    // The probe lies on the left side of the corrected rectangle, so Track also waits for the
    // correction to show on the screen. Enter then ends it with no movement.
    const BOOL ended = Track(info, POINTL{kX + 200, kY + 60}, [] { Key(VK_ENTER); });
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{200, 40, 300, 100});
}

// ---- Pels ------------------------------------------------------------------------

TEST_F(Tracking, TheOutlineIsInvertedWhileTrackingAndThePelsComeBackExactly) {
    // Row by row from the bottom, so the pel (x, y) is found at y * kCx + x in the comparison at
    // the end.
    std::vector<ULONG> before;
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) before.push_back(WindowPel(x, y));
    TRACKINFO info = Info(TF_MOVE);
    info.cxBorder = 3;
    info.cyBorder = 2;
    ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
    Drain();
    // The outline's right side is drawn last.
    const BOOL ended = Track(info, POINTL{kX + kStart.xRight - 1, kY + 80}, [&] {
        // The border is 3 wide on the left and right, 2 high at the bottom
        // and the top; nothing inside it changes.
        EXPECT_EQ(WindowPel(52, 80), kLeftColour ^ kInverted);
        // The left side covers columns 50 to 52, so 53 is the first one inside it and stays plain.
        EXPECT_EQ(WindowPel(53, 80), kLeftColour);
        EXPECT_EQ(WindowPel(100, 41), kLeftColour ^ kInverted);
        EXPECT_EQ(WindowPel(100, 42), kLeftColour);
        // This pel lies in a corner, on both the right side and the top. It must be inverted just
        // once; inverted for each of the two sides it would look plain.
        EXPECT_EQ(WindowPel(147, 119), kLeftColour ^ kInverted);
        // Column 150 is the first one outside the rectangle, and also the first of the window's
        // right half.
        EXPECT_EQ(WindowPel(150, 80), kRightColour);
        // Moved across the window's halves: the old outline is gone.
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 60, kPointer.y - 20, TSR_BUTTON1));
        // Moved by (60, -20) the rectangle is (110, 20, 210, 100), so its last column is 209. As
        // the right side is drawn last, the other sides can be compared directly once it shows.
        AwaitPel(kX + 209, kY + 60, kRightColour ^ kInverted, "the new right side");
        EXPECT_EQ(WindowPel(50, 80), kLeftColour);
        EXPECT_EQ(WindowPel(110, 60), kLeftColour ^ kInverted);
        EXPECT_EQ(WindowPel(160, 21), kRightColour ^ kInverted);
        // Inside the new outline, where the pels keep their colour.
        EXPECT_EQ(WindowPel(160, 50), kRightColour);
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 60, kPointer.y - 20, 0));
    });
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{110, 20, 210, 100});
    // Differences are counted, so that a stray outline gives one failure and not one for each of
    // up to 60000 pels.
    size_t changed = 0;
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) changed += WindowPel(x, y) != before[size_t(y * kCx + x)];
    EXPECT_EQ(changed, 0u);
}

TEST_F(Tracking, ShowTrackRectCountsHidesAndShows) {
    TRACKINFO info = Info(TF_MOVE);
    const POINTL probe = StartProbe();
    const ULONG plain = Pel(probe.x, probe.y);
    // With no tracking under way there is no outline to hide, and the call answers FALSE.
    EXPECT_FALSE(WinShowTrackRect(window_, FALSE));  // nothing tracks yet
    const BOOL ended = Track(info, probe, [&] {
        EXPECT_TRUE(WinShowTrackRect(window_, FALSE));
        // Compared at once and not waited for: the outline must be gone by the time the call
        // returns.
        EXPECT_EQ(Pel(probe.x, probe.y), plain);
        // Hides are counted: after two of them the first show leaves the outline hidden, and only
        // the second brings it back.
        EXPECT_TRUE(WinShowTrackRect(window_, FALSE));
        EXPECT_TRUE(WinShowTrackRect(window_, TRUE));
        EXPECT_EQ(Pel(probe.x, probe.y), plain);
        EXPECT_TRUE(WinShowTrackRect(window_, TRUE));
        EXPECT_EQ(Pel(probe.x, probe.y), plain ^ kInverted);
        EXPECT_TRUE(WinShowTrackRect(window_, TRUE));  // a show too many changes nothing
        EXPECT_EQ(Pel(probe.x, probe.y), plain ^ kInverted);
        // The surplus show before must not have been saved up, or this single hide would leave the
        // outline on the screen.
        EXPECT_TRUE(WinShowTrackRect(window_, FALSE));
        EXPECT_EQ(Pel(probe.x, probe.y), plain);
        // Hidden, it still moves, and shows at its new place.
        Key(VK_RIGHT);
        EXPECT_TRUE(WinShowTrackRect(window_, TRUE));
        // The key moves the outline by one pel. It may be handled after the show, so the new place
        // is waited for; once it is inverted, the old column must be plain.
        AwaitPel(probe.x + 1, probe.y, kLeftColour ^ kInverted, "shown where it moved");
        EXPECT_EQ(Pel(probe.x, probe.y), plain);
        Key(VK_ENTER);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(Pel(probe.x + 1, probe.y), kLeftColour);
    // The tracking is over, so even a show is refused again.
    EXPECT_FALSE(WinShowTrackRect(window_, TRUE));
    EXPECT_FALSE(WinShowTrackRect(0xDEAD, TRUE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
}

TEST_F(Tracking, OnTheDesktopTheScreenShowsTheOutline) {
    TRACKINFO info = Info(TF_MOVE);
    info.rclTrack = RECTL{600, 500, 700, 560};  // where no window is
    // The boundary and greatest size that Info gives are those of the small window and would not
    // suit a rectangle out here.
    info.rclBoundary = RECTL{0, 0, 1024, 768};
    info.ptlMaxTrackSize = POINTL{1024, 768};
    const ULONG desktop = Pel(600, 530);
    const BOOL ended = Track(
        info, POINTL{600, 530},
        [&] {
            Key(VK_RIGHT);
            AwaitPel(601, 530, desktop ^ kInverted, "moved on the screen");
            Key(VK_ENTER);
        },
        HWND_DESKTOP);
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{601, 500, 701, 560});
    // Both the first and the last place of the left side must be back to the desktop's own colour.
    EXPECT_EQ(Pel(600, 530), desktop);
    EXPECT_EQ(Pel(601, 530), desktop);
}

TEST_F(Tracking, AWindowOfAnotherThreadIsTrackedInItsCoordinates) {
    std::promise<HWND> made;
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    pmtest::QueueThread owner([&](HMQ) {
        // The window is made on this thread, which then stays alive until the test is done with
        // it, so the window does not end together with its thread during the tracking.
        made.set_value(pmtest::ShownWindow(tsr::win::threadState.hab, "TrackOther",
                                           pmtest::ValidatingProc, 600, 300, 100, 100));
        pmtest::GetBounded(finished, "the tracking of another thread's window");
    });
    std::future<HWND> other = made.get_future();
    const HWND hwnd = pmtest::GetBounded(other, "making a window on another thread");
    // Lets the other thread go before the assertion leaves the test; otherwise it would sit out
    // the whole bound.
    if (!hwnd) done.set_value();
    ASSERT_NE(hwnd, 0u);
    HPS hps = WinGetPS(hwnd);
    pmtest::PaintPels(hps, RECTL{0, 0, 100, 100}, kLeftColour);
    WinReleasePS(hps);
    TRACKINFO info = Info(TF_LEFT);
    info.rclTrack = RECTL{20, 20, 80, 80};
    info.rclBoundary = RECTL{0, 0, 100, 100};
    // The middle of the other window, which is (50, 50) in its coordinates.
    ASSERT_TRUE(TsrInjectMouse(650, 350, 0));
    const BOOL ended = Track(
        info, POINTL{620, 350},
        [&] {
            // Track has already seen that the mouse is captured, so this says that the capture
            // belongs to a window other than the one being tracked.
            EXPECT_NE(WinQueryCapture(HWND_DESKTOP), hwnd);
            // 10 to the left moves the left edge from 20 to 10. The 2 upwards change nothing,
            // because only TF_LEFT is set.
            EXPECT_TRUE(TsrInjectMouse(640, 352, TSR_BUTTON1));
            EXPECT_TRUE(TsrInjectMouse(640, 352, 0));
        },
        hwnd);
    // Only now may the other thread finish; the window has to outlast the tracking.
    done.set_value();
    owner.Join();
    EXPECT_TRUE(ended);
    ExpectRect(info.rclTrack, RECTL{10, 20, 80, 80});
}

TEST_F(Tracking, AGivenPresentationSpaceIsDrawnOnAndLeftToTheCaller) {
    HPS hps = WinGetPS(window_);
    ASSERT_NE(hps, 0u);
    TRACKINFO info = Info(TF_MOVE);
    const POINTL probe = StartProbe();
    const ULONG plain = Pel(probe.x, probe.y);
    const BOOL ended = Track(
        info, probe, [] { Key(VK_ENTER); }, window_, hps);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Pel(probe.x, probe.y), plain);
    // Still the caller's: it draws.
    RECTL box{0, 0, 10, 10};
    // A space released by the tracking would no longer draw, so the fill shows that the caller
    // still owns it. It is then the caller who releases it.
    EXPECT_TRUE(WinFillRect(hps, &box, SYSCLR_WINDOW));
    EXPECT_TRUE(WinReleasePS(hps));
}

// ---- Messages --------------------------------------------------------------------

TEST_F(Tracking, TheWindowSeesNoMouseInputButItsPaintsAndTheCaptureComesBack) {
    HWND other = Make(HWND_DESKTOP, 2, WS_VISIBLE, 500, 100, 50, 50);
    // Another window holds the capture beforehand, which gives the tracking something to hand back
    // at its end.
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, other));
    ASSERT_TRUE(TsrInjectMouse(kPointer.x, kPointer.y, TSR_BUTTON1));
    Drain();
    // Clears the record, so that the mouse messages of the set-up are not taken for ones let
    // through during the tracking.
    Taken();
    const ULONG window = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
    TRACKINFO info = Info(TF_MOVE);
    const BOOL ended = Track(info, StartProbe(), [&] {
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), window_);
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 5, kPointer.y, TSR_BUTTON1));
        // A paint under the outline: the outline is hidden while it runs
        // and drawn again after.
        RECTL dirty{40, 30, 120, 130};
        // The area covers the outline's left side, at column 55 after the move, and also the plain
        // pels inside it.
        EXPECT_TRUE(WinInvalidateRect(window_, &dirty, FALSE));
        // The pel at (100, 80) lies inside the outline and shows the window colour only after the
        // paint. Waiting for it first makes sure that the next check looks at an outline drawn
        // over the new paint.
        AwaitPel(kX + 100, kY + 80, window, "painted");
        AwaitPel(kX + 55, kY + 80, window ^ kInverted, "the outline over the paint");
        EXPECT_TRUE(TsrInjectMouse(kPointer.x + 5, kPointer.y, 0));
    });
    EXPECT_TRUE(ended);
    bool painted = false;
    for (const Seen& seen : Taken()) {
        // Moves and releases steer the tracking and must not reach a window as well, while the
        // paint has to get through.
        EXPECT_FALSE(IsMouseMessage(seen.msg)) << seen;
        painted |= seen.msg == WM_PAINT && seen.hwnd == window_;
    }
    EXPECT_TRUE(painted);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), other);
    // What the paint drew is left as it drew it.
    for (LONG y = 30; y < 130; ++y)
        for (LONG x = 40; x < 120; ++x) ASSERT_EQ(WindowPel(x, y), window) << x << "," << y;
    // Frees the mouse, as the capture was taken by this test.
    WinSetCapture(HWND_DESKTOP, 0);
}

// ---- Refusals --------------------------------------------------------------------

TEST_F(Tracking, ANestedTrackOfTheSameWindowIsRefused) {
    TRACKINFO info = Info(TF_MOVE);
    // Set afresh, since the wait below looks for the change to FALSE and a value left from before
    // would end it too early.
    nestedResult = TRUE;
    nestedError = 0;
    const BOOL ended = Track(info, StartProbe(), [&] {
        EXPECT_TRUE(WinPostMsg(window_, WM_USER, 0, 0));
        // The Enter must not be sent before the nested call has been refused, or the outer
        // tracking could end first and the nested one would then start properly.
        EXPECT_TRUE(WaitUntil([] { return nestedResult == FALSE; }));
        Key(VK_ENTER);
    });
    // The refusal must leave the outer tracking untouched, which then ends in the normal way.
    EXPECT_TRUE(ended);
    EXPECT_EQ(nestedError, ULONG(PMERR_INVALID_PARAMETERS));
}

TEST_F(Tracking, TheWindowDestroyedWhileTrackingCancelsIt) {
    HWND other = Make(HWND_DESKTOP, 2, WS_VISIBLE, 500, 100, 50, 50);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, other));
    TRACKINFO info = Info(TF_MOVE);
    const BOOL ended = Track(info, StartProbe(), [&] {
        // Moves the outline first, so the unchanged rectangle below shows that a cancelled
        // tracking writes nothing back.
        Key(VK_RIGHT);
        // The window is destroyed by its own procedure, called from within the tracking loop, so
        // the loop has to cope with losing its window.
        EXPECT_TRUE(WinPostMsg(window_, WM_USER + 1, 0, 0));
    });
    EXPECT_FALSE(ended);
    ExpectRect(info.rclTrack, kStart);
    EXPECT_FALSE(WinIsWindow(hab_, window_));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), other);
    // Already destroyed, so TearDown must not try it again.
    window_ = 0;
    WinSetCapture(HWND_DESKTOP, 0);
}

TEST_F(Tracking, BadArgumentsAreRefused) {
    struct Case {
        const char* name;
        HWND hwnd;
        bool record;
        ULONG fs;
        LONG border, grid;
        ULONG error;
    };
    // Each row spoils one thing and leaves the others good, so the error can come only from that.
    // The grid of 0 is paired with TF_GRID, the flag that brings the grid into use.
    const Case cases[] = {
        {"bad window", 0xDEAD, true, TF_MOVE, 1, 1, PMERR_INVALID_HWND},
        {"object window", HWND_OBJECT, true, TF_MOVE, 1, 1, PMERR_INVALID_HWND},
        {"no record", window_, false, TF_MOVE, 1, 1, PMERR_INVALID_PARAMETERS},
        {"unknown flag", window_, true, TF_MOVE | 0x8000, 1, 1, PMERR_INVALID_FLAG},
        {"negative border", window_, true, TF_MOVE, -1, 1, PMERR_PARAMETER_OUT_OF_RANGE},
        {"empty grid", window_, true, TF_MOVE | TF_GRID, 1, 0, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        TRACKINFO info = Info(c.fs);
        // The border is spoiled across and the grid upwards; the other direction of each keeps the
        // 1 from Info, so one bad direction must be enough.
        info.cxBorder = c.border;
        info.cyGrid = c.grid;
        EXPECT_FALSE(WinTrackRect(c.hwnd, 0, c.record ? &info : nullptr)) << c.name;
        EXPECT_EQ(LastCode(), c.error) << c.name;
        // A refusal must come before the mouse is taken, or must give it back.
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << c.name;
    }
    ULONG error = 0;
    BOOL result = TRUE;
    // The thread is joined within the same statement, so the two values written through references
    // are complete when they are compared below.
    pmtest::TestThread([&] {
        HAB hab = WinInitialize(0);
        TRACKINFO info = Info(TF_MOVE);
        result = WinTrackRect(window_, 0, &info);
        // Read before WinTerminate, while the thread's anchor block still exists.
        error = ERRORIDERROR(WinGetLastError(hab));
        WinTerminate(hab);
    }).Join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, ULONG(PMERR_NO_MSG_QUEUE));
}

}  // namespace
