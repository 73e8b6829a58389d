// The text cursor: its inversion of a window's pels, hiding and showing,
// moving, clipping, its patterns, blinking from the message loop, hiding
// while its window paints, one cursor per queue, and its errors.
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "tests/platform/pmgpi/screen.h"

namespace {

using pmtest::QueueThread;
using pmtest::ScreenPel;
using Clock = std::chrono::steady_clock;

// Checks the text cursor by reading pels back from the screen and comparing them with the colour
// the window was painted in, inverted where the cursor should be. SetUp opens a window of the test
// class at this place and size, pumps the queue until CursorProc has painted it, and clears the
// counters. Each test then makes, shows, moves or destroys a cursor and compares the pels, often
// the whole window through ExpectPels. Painting and blinking need messages to be fetched, so tests
// call Pump or run a loop before they look. Values shared with CursorProc are atomic because
// windows of the class also live on other threads.
constexpr LONG kX = 300, kY = 200, kCx = 40, kCy = 30;
// The two colours and their inversions are four different values, so one pel tells both which
// paint it had and whether the cursor is on it.
constexpr ULONG kGround = 0x204060, kNewGround = 0x70A010;

// Flips all 24 colour bits: 0x204060 becomes 0xDFBF9F. Doing it twice gives the first colour back.
ULONG Inverted(ULONG rgb) { return rgb ^ 0xFFFFFF; }

// What the window's procedure paints and what it has seen.
std::atomic<ULONG> paintColour{kGround};
std::atomic<LONG> watchX{0}, watchY{0};         // a pel of the window
std::atomic<ULONG> seenInPaint{0};              // that pel once the paint began
std::atomic<int> timersSeen{0}, paintsSeen{0};  // messages the procedure got

// Paints the whole window in paintColour.
MRESULT EXPENTRY CursorProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Timer messages are counted and still go on to the default procedure.
    if (msg == WM_TIMER) ++timersSeen;
    if (msg != WM_PAINT) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ++paintsSeen;
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    // Read after WinBeginPaint and before the fill, so it shows the old pels as the paint found
    // them. The position is relative to the parent, which makes it a place on the screen for a
    // window directly on the desktop.
    seenInPaint = ScreenPel(swp.x + watchX, swp.y + watchY);
    // Puts the presentation space in RGB mode, so that the fill takes paintColour as a colour
    // value and not as an index.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL all{0, 0, swp.cx, swp.cy};
    WinFillRect(hps, &all, LONG(paintColour.load()));
    WinEndPaint(hps);
    return 0;
}

constexpr const char* kClass = "CursorTest";

// Makes a shown window of the test class on the calling thread.
HWND MakeWindow(HWND parent, LONG x, LONG y, LONG cx, LONG cy) {
    return WinCreateWindow(parent, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE, x, y, cx, cy, 0,
                           HWND_TOP, 1, nullptr, nullptr);
}

// Dispatches what the calling thread's queue holds, at most a bound of
// messages.
void PumpQueue(HAB hab) {
    QMSG m;
    // The bound ends the loop even if messages keep arriving; normally it ends when the queue is
    // empty.
    for (int i = 0; i < 100 && WinPeekMsg(hab, &m, 0, 0, 0, PM_REMOVE); ++i)
        WinDispatchMsg(hab, &m);
}

// Sets a system value for its lifetime.
class SysValueSet {
public:
    // The old value is read in the initialiser list, before the body sets the new one.
    SysValueSet(LONG index, LONG value)
        : index_(index), old_(WinQuerySysValue(HWND_DESKTOP, index)) {
        EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, index, value));
    }
    ~SysValueSet() { WinSetSysValue(HWND_DESKTOP, index_, old_); }
    // A copy would put the old value back a second time, so copying is ruled out.
    SysValueSet(const SysValueSet&) = delete;
    SysValueSet& operator=(const SysValueSet&) = delete;

private:
    LONG index_, old_;
};

class CursorTest : public pmtest::WindowPsTest {
protected:
    // Starts from QueueTest::SetUp and then opens the window with this file's own class, procedure
    // and place. The colour is reset first, because an earlier test may have left kNewGround in it
    // and the window paints as soon as it is pumped.
    void SetUp() override {
        QueueTest::SetUp();
        paintColour = kGround;
        ASSERT_NO_FATAL_FAILURE(Open(kClass, CursorProc, kX, kY, kCx, kCy));
        PumpQueue(hab_);
        // The tests compare against this ground, so a window that is covered or unpainted stops
        // the test here.
        ASSERT_EQ(Pel(0, 0), kGround);
        // The first paint belongs to the setup and must not count in a test.
        timersSeen = paintsSeen = 0;
    }

    void Pump() { PumpQueue(hab_); }

    // The pel (x, y) of the window (at its place when the test began).
    static ULONG Pel(LONG x, LONG y) { return ScreenPel(kX + x, kY + y); }

    // Every pel of the window is ground, inverted where inverted(x, y) says.
    static void ExpectPels(const std::function<bool(LONG, LONG)>& inverted, ULONG ground,
                           const char* what) {
        // The first wrong pel is reported in full and the others are just counted, so a misplaced
        // cursor does not bring up to 1200 messages.
        int wrong = 0;
        for (LONG y = 0; y < kCy; ++y)
            for (LONG x = 0; x < kCx; ++x) {
                const ULONG want = inverted(x, y) ? Inverted(ground) : ground;
                if (Pel(x, y) == want) continue;
                if (wrong++ == 0)
                    ADD_FAILURE() << what << ": pel " << x << "," << y << " is " << std::hex
                                  << Pel(x, y) << ", not " << want;
            }
        EXPECT_EQ(wrong, 0) << what;
    }
    // The left and bottom edges belong to the rectangle, the right and top ones do not: {10, 8,
    // 14, 20} covers x 10 to 13 and y 8 to 19. The rectangle is captured by value because callers
    // pass temporaries.
    static std::function<bool(LONG, LONG)> Within(const RECTL& r) {
        return [r](LONG x, LONG y) {
            return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
        };
    }
    static bool Nowhere(LONG, LONG) { return false; }

    // Runs the message loop (peeking) until the pel (x, y) is no longer
    // from, or the bound passes; answers whether it changed.
    bool LoopUntilChanged(LONG x, LONG y, ULONG from) {
        const auto end = Clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
        while (Clock::now() < end) {
            // Pumping comes before the look at the pel, since the blink is driven by fetching
            // messages.
            Pump();
            if (Pel(x, y) != from) return true;
            std::this_thread::yield();
        }
        return false;
    }
};

TEST_F(CursorTest, ANewCursorStartsHiddenAndShowsInvertedInItsRectangleOnly) {
    // The arguments are place and then size: 4 wide and 12 high from (10, 8) reaches up to (14,
    // 20).
    ASSERT_TRUE(WinCreateCursor(hwnd_, 10, 8, 4, 12, CURSOR_SOLID, nullptr));
    ExpectPels(Nowhere, kGround, "created");
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ExpectPels(Within(RECTL{10, 8, 14, 20}), kGround, "shown");
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    ExpectPels(Nowhere, kGround, "hidden again");
    // Shown once more so that destroying it has pels to give back.
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ASSERT_TRUE(WinDestroyCursor(hwnd_));
    ExpectPels(Nowhere, kGround, "destroyed");
    EXPECT_FALSE(WinDestroyCursor(hwnd_));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
}

// Think of a count of hides, which starts at 1 for a new cursor. The first show makes it 0 and the
// second leaves it there; two hides make it 2, one show 1, and the last show 0, where the cursor
// appears. If the extra show were saved up, the first hide would not take the cursor off.
TEST_F(CursorTest, HidesAndShowsAreCounted) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 2, 2, 3, 3, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));  // already shown: no show is owed
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    EXPECT_EQ(Pel(3, 3), kGround) << "one hide after the extra show";
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    EXPECT_EQ(Pel(3, 3), kGround) << "one show of two hides";
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    EXPECT_EQ(Pel(3, 3), Inverted(kGround)) << "every hide shown again";
    ExpectPels(Within(RECTL{2, 2, 5, 5}), kGround, "shown");
}

TEST_F(CursorTest, SetPosMovesTheCursorAndGivesTheOldPlaceBack) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 2, 2, 3, 5, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    RECTL ignored{0, 0, 1, 1};
    // With CURSOR_SETPOS just the place is taken. The size of 9 by 9, the halftone style and the
    // clip rectangle must all be ignored, so the cursor covers 3 by 5 pels from (20, 10).
    ASSERT_TRUE(WinCreateCursor(hwnd_, 20, 10, 9, 9, CURSOR_SETPOS | CURSOR_HALFTONE, &ignored));
    ExpectPels(Within(RECTL{20, 10, 23, 15}), kGround, "moved, size and style kept");
    CURSORINFO info{};
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    EXPECT_EQ(info.x, 20);
    EXPECT_EQ(info.y, 10);
    EXPECT_EQ(info.cx, 3);
    EXPECT_EQ(info.fs, ULONG(CURSOR_SOLID));
}

TEST_F(CursorTest, SetPosOrShowForAWindowWithoutTheCursorFails) {
    const HWND other = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_NE(other, 0u);
    EXPECT_FALSE(WinCreateCursor(hwnd_, 1, 1, 0, 0, CURSOR_SETPOS, nullptr)) << "no cursor yet";
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    ASSERT_TRUE(WinCreateCursor(hwnd_, 2, 2, 3, 3, CURSOR_SOLID, nullptr));
    // Both windows belong to this thread, so these calls fail because the queue's cursor is in
    // hwnd_ and not in other.
    EXPECT_FALSE(WinCreateCursor(other, 1, 1, 0, 0, CURSOR_SETPOS, nullptr));
    EXPECT_FALSE(WinShowCursor(other, TRUE));
    EXPECT_FALSE(WinDestroyCursor(other));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    EXPECT_EQ(Pel(2, 2), Inverted(kGround)) << "the cursor of hwnd_ stayed";
    WinDestroyWindow(other);
}

TEST_F(CursorTest, ASizeOfZeroIsTheThinBorders) {
    // Only the width is 0. It becomes the system's border width, while the height of 7 stays and
    // reaches from 6 to 13.
    ASSERT_TRUE(WinCreateCursor(hwnd_, 5, 6, 0, 7, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    ExpectPels(Within(RECTL{5, 6, 5 + cx, 13}), kGround, "cx 0");
    CURSORINFO info{};
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    // The query reports the width in use, not the 0 that was passed.
    EXPECT_EQ(info.cx, cx);
    EXPECT_EQ(info.cy, 7);
}

TEST_F(CursorTest, TheClipRectangleAndTheWindowBoundWhatIsInverted) {
    struct Case {
        RECTL cursor;
        bool clipped;
        RECTL clip;
        RECTL inverted;
    };
    // The last column is what the cursor, its clip rectangle and the window have in common. In the
    // first row x 5 to 25 is cut to 10 to 20, and y 5 to 15 to 5 to 12. In the third the clip ends
    // x at 3 and the window cuts off what is below 0.
    const Case cases[] = {
        {{5, 5, 25, 15}, true, {10, 0, 20, 12}, {10, 5, 20, 12}},
        {{30, 20, 50, 40}, false, {}, {30, 20, kCx, kCy}},  // the window's edge
        {{-5, -5, 5, 5}, true, {-10, -10, 3, 100}, {0, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        // A copy that can be changed, because the cases are const and the call takes a plain
        // pointer.
        RECTL clip = c.clip;
        ASSERT_TRUE(WinCreateCursor(
            hwnd_, c.cursor.xLeft, c.cursor.yBottom, c.cursor.xRight - c.cursor.xLeft,
            c.cursor.yTop - c.cursor.yBottom, CURSOR_SOLID, c.clipped ? &clip : nullptr));
        ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
        ExpectPels(Within(c.inverted), kGround, "clipped");
        CURSORINFO info{};
        ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
        // Without a clip rectangle the query reports the whole window as the clip.
        const RECTL want = c.clipped ? c.clip : RECTL{0, 0, kCx, kCy};
        EXPECT_EQ(info.rclClip.xLeft, want.xLeft);
        EXPECT_EQ(info.rclClip.yTop, want.yTop);
        EXPECT_EQ(info.rclClip.xRight, want.xRight);
        ASSERT_TRUE(WinDestroyCursor(hwnd_));
        ExpectPels(Nowhere, kGround, "destroyed");
    }
}

TEST_F(CursorTest, HalftoneAndFrameInvertTheirPatternAndGiveEveryPelBack) {
    const RECTL r{8, 6, 20, 16};
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
    const auto inside = Within(r);
    // The rectangle without its border; the frame is what lies inside r but outside this.
    const auto inner = Within(RECTL{r.xLeft + bx, r.yBottom + by, r.xRight - bx, r.yTop - by});
    const auto frame = [&](LONG x, LONG y) { return inside(x, y) && !inner(x, y); };
    // Taken from screen coordinates, since the halftone is laid out on the screen and not from the
    // window's corner.
    auto parity = [](LONG x, LONG y) { return (kX + x + kY + y) & 1; };
    struct Case {
        ULONG fs;
        std::function<bool(LONG, LONG)> shape;
        bool halftone;
    };
    const Case cases[] = {
        {CURSOR_FRAME, frame, false},
        {CURSOR_HALFTONE, inside, true},
        {CURSOR_HALFTONE | CURSOR_FRAME, frame, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WinCreateCursor(hwnd_, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                                    r.yTop - r.yBottom, c.fs, nullptr));
        ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
        // Every other pel of the screen: the parity of the corner's tells which.
        const bool cornerOn = Pel(r.xLeft, r.yBottom) == Inverted(kGround);
        // Either half of the chequerboard is accepted, as long as it is kept throughout. The
        // corner (8, 6) is at (308, 206) on the screen, with parity 0: if it is inverted, the even
        // pels are on, otherwise the odd ones. Without halftone the value is not used.
        const LONG on = cornerOn ? parity(r.xLeft, r.yBottom) : 1 - parity(r.xLeft, r.yBottom);
        ExpectPels(
            [&](LONG x, LONG y) { return c.shape(x, y) && (!c.halftone || parity(x, y) == on); },
            kGround, "pattern");
        ASSERT_TRUE(WinDestroyCursor(hwnd_));
        ExpectPels(Nowhere, kGround, "given back");
    }
}

TEST_F(CursorTest, AFlashingCursorBlinksWhileTheLoopRunsAndNoProcedureSeesIt) {
    // A short blink period, in milliseconds, keeps the test quick; the old rate comes back at the
    // end of the scope.
    SysValueSet rate(SV_CURSORRATE, 20);
    ASSERT_TRUE(WinCreateCursor(hwnd_, 4, 4, 2, 10, CURSOR_FLASH, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ASSERT_EQ(Pel(4, 4), Inverted(kGround)) << "shown bright first";
    EXPECT_TRUE(LoopUntilChanged(4, 4, Inverted(kGround))) << "went dark";
    ExpectPels(Nowhere, kGround, "dark");
    EXPECT_TRUE(LoopUntilChanged(4, 4, kGround)) << "came back";
    ExpectPels(Within(RECTL{4, 4, 6, 14}), kGround, "bright again");
    // Both counters must still be 0: the blink goes on inside the message calls, without a timer
    // or paint message reaching the window.
    EXPECT_EQ(timersSeen.load(), 0);
    EXPECT_EQ(paintsSeen.load(), 0);
    ASSERT_TRUE(WinDestroyCursor(hwnd_));
    ExpectPels(Nowhere, kGround, "destroyed");
}

TEST_F(CursorTest, AFlashingCursorBlinksWhileWinGetMsgWaits) {
    SysValueSet rate(SV_CURSORRATE, 20);
    ASSERT_TRUE(WinCreateCursor(hwnd_, 4, 4, 2, 10, CURSOR_FLASH, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    // A watcher sees the pel go dark and come back, then ends the wait.
    std::atomic<int> toggles{0};
    // This thread will be blocked in WinGetMsg, so another one has to watch the screen.
    pmtest::TestThread watcher([&] {
        const auto end = Clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
        ULONG last = Pel(4, 4);
        // Two changes are one full blink, dark and bright again. The deadline ends the watch if
        // the cursor stands still.
        while (toggles < 2 && Clock::now() < end) {
            const ULONG now = Pel(4, 4);
            if (now != last) ++toggles;
            last = now;
            std::this_thread::yield();
        }
        // Posted whether or not the blink was seen, because otherwise the wait in WinGetMsg would
        // not end. The count of toggles then decides the test.
        WinPostQueueMsg(hmq_, WM_USER, nullptr, nullptr);
    });
    QMSG m;
    while (WinGetMsg(hab_, &m, 0, 0, 0) && m.msg != WM_USER) WinDispatchMsg(hab_, &m);
    // The watcher uses locals of this test by reference, so it must have ended before they go.
    watcher.Join();
    EXPECT_EQ(m.msg, ULONG(WM_USER));
    EXPECT_EQ(toggles.load(), 2);
}

TEST_F(CursorTest, ACursorWithoutFlashStaysOn) {
    SysValueSet rate(SV_CURSORRATE, 5);
    ASSERT_TRUE(WinCreateCursor(hwnd_, 4, 4, 2, 10, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    const auto end = Clock::now() + std::chrono::milliseconds(100);  // twenty periods
    while (Clock::now() < end) {
        Pump();
        // Looked at after each pump, so a single dark moment fails the test.
        ASSERT_EQ(Pel(4, 4), Inverted(kGround));
    }
}

TEST_F(CursorTest, ThePaintOfItsWindowTakesTheCursorOffAndPutsItBack) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 10, 10, 5, 5, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    // The watched pel (12, 12) lies within the cursor, which covers 10 to 14 both ways. While the
    // cursor is on, the procedure would read the inverted colour there.
    watchX = 12;
    watchY = 12;
    // A new colour shows that the cursor is inverted over the fresh pels and is not a picture of
    // the old ones.
    paintColour = kNewGround;
    ASSERT_TRUE(WinInvalidateRect(hwnd_, nullptr, FALSE));
    Pump();
    EXPECT_EQ(paintsSeen.load(), 1);
    EXPECT_EQ(seenInPaint.load(), kGround) << "off the pels while painting";
    ExpectPels(Within(RECTL{10, 10, 15, 15}), kNewGround, "back over the new pels");
    // Hiding inverts the pels once more and must bring out the new colour, not the one from before
    // the paint.
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    ExpectPels(Nowhere, kNewGround, "hidden");
}

TEST_F(CursorTest, APaintOfPartOfTheCursorLeavesItExact) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 10, 10, 10, 10, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    paintColour = kNewGround;
    // Covers the lower left quarter of the cursor, x and y 10 to 14. The cursor then lies over
    // both colours: (12, 12) must be the new colour inverted and (17, 17) the old one inverted.
    RECTL part{0, 0, 15, 15};
    ASSERT_TRUE(WinInvalidateRect(hwnd_, &part, FALSE));
    Pump();
    auto ground = Within(part);
    auto caret = Within(RECTL{10, 10, 20, 20});
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) {
            const ULONG base = ground(x, y) ? kNewGround : kGround;
            ASSERT_EQ(Pel(x, y), caret(x, y) ? Inverted(base) : base) << x << "," << y;
        }
}

TEST_F(CursorTest, AChildsPaintOverTheCursorOfItsParentLeavesItExact) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 0, 0, 20, 20, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    // Set before the child is made, so that the child paints in the new colour while the parent
    // keeps the old one.
    paintColour = kNewGround;
    const HWND child = MakeWindow(hwnd_, 10, 10, 20, 20);  // paints over a corner of it
    ASSERT_NE(child, 0u);
    Pump();
    auto inChild = Within(RECTL{10, 10, 30, 30});
    // The cursor of the parent also shows on the child's pels where the two overlap, from 10 to 19
    // both ways.
    auto caret = Within(RECTL{0, 0, 20, 20});
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) {
            const ULONG base = inChild(x, y) ? kNewGround : kGround;
            ASSERT_EQ(Pel(x, y), caret(x, y) ? Inverted(base) : base) << x << "," << y;
        }
    // Afterwards each pel must have the plain colour of the window it belongs to, so nothing of
    // the cursor stays on either.
    ASSERT_TRUE(WinDestroyCursor(hwnd_));
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x)
            ASSERT_EQ(Pel(x, y), inChild(x, y) ? kNewGround : kGround) << x << "," << y;
}

TEST_F(CursorTest, ScrollingTheWindowLeavesTheCursorInPlaceAndExact) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 10, 10, 4, 8, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    // Moves the contents up by 5 rows. Had the inverted pels moved with them, a second image of
    // the cursor would stand at y 15 to 22, which the checks below would find.
    ASSERT_NE(WinScrollWindow(hwnd_, 0, 5, nullptr, nullptr, 0, nullptr, 0), RGN_ERROR);
    // The rows below 5 were left to be painted; the rest took the moved pels.
    auto caret = Within(RECTL{10, 10, 14, 18});
    for (LONG y = 5; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x)
            ASSERT_EQ(Pel(x, y), caret(x, y) ? Inverted(kGround) : kGround) << x << "," << y;
    // With the cursor off, any inverted pel left by the scroll would be laid bare.
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    for (LONG y = 5; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) ASSERT_EQ(Pel(x, y), kGround) << x << "," << y;
}

TEST_F(CursorTest, MovingTheWindowTakesTheCursorAlong) {
    ASSERT_TRUE(WinCreateCursor(hwnd_, 10, 10, 5, 5, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ASSERT_TRUE(
        WinSetWindowPos(hwnd_, 0, kX + 50, kY + 20, kCx + 10, kCy + 10, SWP_MOVE | SWP_SIZE));
    // Lets the window paint the part it gained by growing.
    Pump();
    // The window has left its first place, so Pel no longer fits and the screen position is worked
    // out from the new corner. The pel (12, 12) is inside the cursor.
    EXPECT_EQ(ScreenPel(kX + 50 + 12, kY + 20 + 12), Inverted(kGround));
    ASSERT_TRUE(WinShowCursor(hwnd_, FALSE));
    EXPECT_EQ(ScreenPel(kX + 50 + 12, kY + 20 + 12), kGround);
    // The pel (45, 35) is outside the first size of 40 by 30 and inside the new one of 50 by 40.
    EXPECT_EQ(ScreenPel(kX + 50 + kCx + 5, kY + 20 + kCy + 5), kGround) << "the gained part";
}

TEST_F(CursorTest, MovingAChildWindowLeavesNoInvertedPelsBehind) {
    const HWND child = MakeWindow(hwnd_, 2, 2, 16, 16);
    ASSERT_NE(child, 0u);
    Pump();
    ASSERT_TRUE(WinCreateCursor(child, 4, 4, 3, 6, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(child, TRUE));
    ASSERT_TRUE(WinSetWindowPos(child, 0, 20, 10, 16, 16, SWP_MOVE));
    // The parent has to paint where the child was before the pels are compared.
    Pump();
    // The cursor keeps its place (4, 4) in the child. With the child now at (20, 10) it covers x
    // 24 to 26 and y 14 to 19 of the parent.
    ExpectPels(Within(RECTL{24, 14, 27, 20}), kGround, "moved with its child");
    ASSERT_TRUE(WinShowCursor(child, FALSE));
    ExpectPels(Nowhere, kGround, "hidden");
}

TEST_F(CursorTest, ASecondCursorOfTheQueueReplacesTheFirst) {
    const HWND other = MakeWindow(HWND_DESKTOP, kX + 100, kY, 20, 20);
    ASSERT_NE(other, 0u);
    Pump();
    ASSERT_TRUE(WinCreateCursor(hwnd_, 2, 2, 4, 4, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(hwnd_, TRUE));
    ASSERT_TRUE(WinCreateCursor(other, 1, 1, 3, 3, CURSOR_FRAME, nullptr));
    // Making the second cursor takes the first off the screen at once, with no hide or destroy for
    // it.
    ExpectPels(Nowhere, kGround, "the first is gone");
    // The window lost its cursor for good and cannot show it again.
    EXPECT_FALSE(WinShowCursor(hwnd_, TRUE));
    CURSORINFO info{};
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    EXPECT_EQ(info.hwnd, other);
    EXPECT_EQ(info.fs, ULONG(CURSOR_FRAME));
    EXPECT_EQ(ScreenPel(kX + 102, kY + 2), kGround) << "and the second starts hidden";
    ASSERT_TRUE(WinDestroyWindow(other));
}

TEST_F(CursorTest, EachQueueHasItsOwnCursor) {
    // The two promises keep the threads in step: made says that the other cursor is there, and
    // checked lets the other thread query it and leave. Its window and queue therefore last
    // through the checks in between.
    std::promise<HWND> made;
    std::promise<void> checked;
    std::future<void> go = checked.get_future();
    CURSORINFO theirs{};
    QueueThread thread([&](HMQ) {
        const HWND hwnd = MakeWindow(HWND_DESKTOP, kX, kY + 100, 20, 20);
        PumpQueue(WinQueryAnchorBlock(hwnd));
        WinCreateCursor(hwnd, 3, 4, 5, 6, CURSOR_SOLID, nullptr);
        WinShowCursor(hwnd, TRUE);
        made.set_value(hwnd);
        // The thread waits with its cursor still shown; the query that follows then tells whether
        // this queue's own cursor disturbed it.
        pmtest::GetBounded(go, "the main thread's checks");
        WinQueryCursorInfo(HWND_DESKTOP, &theirs);
    });
    std::future<HWND> madeFuture = made.get_future();
    const HWND hwnd = pmtest::GetBounded(madeFuture, "the other queue's cursor");
    ASSERT_NE(hwnd, 0u);
    CURSORINFO info{};
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info)) << "none of this queue's";
    ASSERT_TRUE(WinCreateCursor(hwnd_, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    EXPECT_EQ(info.hwnd, hwnd_);
    // The cursor starts at x 3, so the pel at 3 is in it and the pel at 2 just outside. Comparing
    // the neighbours needs no assumption about the window's colour.
    EXPECT_EQ(ScreenPel(kX + 3, kY + 104), Inverted(ScreenPel(kX + 2, kY + 104)))
        << "theirs still shows";
    checked.set_value();
    // theirs is written by the other thread and may be read once that thread has ended.
    thread.Join();
    EXPECT_EQ(theirs.hwnd, hwnd);
    EXPECT_EQ(theirs.x, 3);
    EXPECT_EQ(theirs.cy, 6);
}

TEST_F(CursorTest, AWindowOfAnotherQueueIsRefusedAndNothingIsMade) {
    std::promise<HWND> made;
    std::promise<void> checked;
    std::future<void> go = checked.get_future();
    // Starts as TRUE, so the last check passes only if the thread's query really ran and found no
    // cursor.
    BOOL theirs = TRUE;
    QueueThread thread([&](HMQ) {
        // The window is valid but belongs to the other thread's queue, which is the reason for the
        // refusal below.
        made.set_value(MakeWindow(HWND_DESKTOP, kX, kY + 100, 20, 20));
        pmtest::GetBounded(go, "the main thread's checks");
        CURSORINFO info{};
        theirs = WinQueryCursorInfo(HWND_DESKTOP, &info);
    });
    std::future<HWND> madeFuture = made.get_future();
    const HWND hwnd = pmtest::GetBounded(madeFuture, "the other queue's window");
    ASSERT_NE(hwnd, 0u);
    EXPECT_FALSE(WinCreateCursor(hwnd, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    CURSORINFO info{};
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    checked.set_value();
    thread.Join();
    EXPECT_FALSE(theirs) << "nor for the window's own queue";
}

TEST_F(CursorTest, DestroyingTheWindowEndsItsCursor) {
    const HWND child = MakeWindow(hwnd_, 5, 5, 20, 20);
    ASSERT_NE(child, 0u);
    Pump();
    ASSERT_TRUE(WinCreateCursor(child, 2, 2, 4, 4, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinShowCursor(child, TRUE));
    // The cursor is still shown and is not destroyed by hand; it must go together with its window.
    ASSERT_TRUE(WinDestroyWindow(child));
    CURSORINFO info{};
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info));
    Pump();  // the parent paints where the child was
    ExpectPels(Nowhere, kGround, "the parent painted again");
    // The queue is free to have a new cursor afterwards, in another window.
    ASSERT_TRUE(WinCreateCursor(hwnd_, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
}

TEST_F(CursorTest, DestroyingTheQueueEndsItsCursor) {
    // Each starts with the value that would fail the test, so a thread that did not get that far
    // cannot pass it.
    BOOL made = FALSE, left = TRUE;
    QueueThread thread(
        [&](HMQ hmq) {
            const HWND hwnd = MakeWindow(HWND_DESKTOP, kX, kY + 100, 20, 20);
            made = WinCreateCursor(hwnd, 1, 1, 2, 2, CURSOR_SOLID, nullptr);
            // Fetched while the window still exists, because the anchor block is needed for the
            // second queue after the first is destroyed.
            const HAB hab = WinQueryAnchorBlock(hwnd);
            WinDestroyMsgQueue(hmq);
            // The same thread and anchor block get a new queue. If the cursor were kept by thread
            // and not by queue, the query would still find it.
            const HMQ again = WinCreateMsgQueue(hab, 0);
            CURSORINFO info{};
            left = WinQueryCursorInfo(HWND_DESKTOP, &info);
            WinDestroyMsgQueue(again);
            WinTerminate(hab);
        },
        pmtest::Leave::AsIs);
    thread.Join();
    EXPECT_TRUE(made);
    EXPECT_FALSE(left) << "the thread's new queue has none";
}

TEST_F(CursorTest, BadArgumentsAreRefused) {
    CURSORINFO info{};
    // The refusals differ in their reason: a handle that names no window, the desktop, an unknown
    // style bit and a negative size. A size of 0 is valid, so the range error starts below it.
    EXPECT_FALSE(WinCreateCursor(0x7777, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinCreateCursor(HWND_DESKTOP, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinCreateCursor(hwnd_, 1, 1, 2, 2, 0x0100, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_FLAG));
    EXPECT_FALSE(WinCreateCursor(hwnd_, 1, 1, -2, 2, CURSOR_SOLID, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_PARAMETER_OUT_OF_RANGE));
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info)) << "nothing was made";
    EXPECT_FALSE(WinShowCursor(0x7777, TRUE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinDestroyCursor(0x7777));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    // With a cursor in place, the two queries that follow can fail only for their arguments: a
    // window that is not the desktop, and a missing result buffer.
    ASSERT_TRUE(WinCreateCursor(hwnd_, 1, 1, 2, 2, CURSOR_SOLID, nullptr));
    EXPECT_FALSE(WinQueryCursorInfo(hwnd_, &info));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, nullptr));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_PARAMETERS));
}

}  // namespace
