// Update locking: a locked window keeps its pels on the screen, nothing
// drawn on it or inside it reaches the screen and no WM_PAINT comes while
// invalidations collect; unlocking repaints it.  Also whether a window
// shows on the screen.
#include "windowpels.h"

using pmtest::kBlue;
using pmtest::kRed;
using pmtest::kWhite;
using pmtest::ScreenPel;

namespace {

// Adds nothing to PelsTest; its own name only groups these tests. Shown empties the queue before
// it returns, so whatever Painted() reports later comes from the test's own steps.
class UpdateLock : public pmtest::PelsTest {};

TEST_F(UpdateLock, ALockedWindowDrawsNothingAndPaintsWhenUnlocked) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, 200, 100, WS_CLIPCHILDREN);
    HWND child = Shown(hwnd, 10, 10, 50, 50);
    // The red half starts at x 100 while the child ends at x 60, so the parent's pels and the
    // child's can be checked apart.
    Paint(hwnd, {100, 0, 200, 100}, kRed);
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, FALSE));
    EXPECT_FALSE(WinIsWindowVisible(hwnd));
    EXPECT_FALSE(WinIsWindowVisible(child));
    // The lock takes WS_VISIBLE out of the window's own style. The child is not visible because
    // its parent is not.
    EXPECT_FALSE(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(Pel(hwnd, 150, 50), kRed);  // still on the screen
    Paint(hwnd, {100, 0, 200, 100}, kBlue);
    Paint(child, {0, 0, 50, 50}, kBlue);
    EXPECT_EQ(Pel(hwnd, 150, 50), kRed);
    // The child keeps the white it had before the lock: locking the parent holds back drawing in
    // the child's own presentation space too.
    EXPECT_EQ(Pel(child, 20, 20), kWhite);
    ASSERT_TRUE(WinInvalidateRect(hwnd, nullptr, TRUE));
    // Painted() runs the queue while the lock still holds, so an empty list means WM_PAINT is held
    // back. The update rectangle checked next shows that the invalidation was kept and not
    // dropped.
    EXPECT_TRUE(Painted().empty());
    EXPECT_TRUE(WinQueryUpdateRect(hwnd, nullptr));

    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, TRUE));
    EXPECT_TRUE(WinIsWindowVisible(child));
    // The parent paints before its child, and each gets one WM_PAINT.
    const std::vector<HWND> painted = {hwnd, child};
    EXPECT_EQ(Painted(), painted);
    EXPECT_EQ(Pel(hwnd, 150, 50), kWhite);  // painted again by the default procedure
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(UpdateLock, UnlockingInvalidatesTheWholeWindow) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, 200, 100);
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, FALSE));
    Paint(hwnd, {0, 0, 200, 100}, kBlue);  // lost
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, TRUE));
    RECTL box{0, 0, 0, 0};
    // No call here invalidates anything, so this area comes from the unlock alone. It must be read
    // before Painted(), because painting empties it. The box starts as zeros, so 200 and 100 can
    // only come from the query.
    EXPECT_TRUE(WinQueryUpdateRect(hwnd, &box));
    EXPECT_EQ(box.xRight, 200);
    EXPECT_EQ(box.yTop, 100);
    const std::vector<HWND> painted = {hwnd};
    EXPECT_EQ(Painted(), painted);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(UpdateLock, OneWindowAtATimeIsLockedByTheDesktop) {
    HWND first = Shown(HWND_DESKTOP, 100, 200, 50, 50);
    HWND second = Shown(HWND_DESKTOP, 200, 200, 50, 50);
    ASSERT_TRUE(WinLockWindowUpdate(HWND_DESKTOP, first));
    EXPECT_FALSE(WinIsWindowVisible(first));
    // Locking the second window releases the first without a call that unlocks it, and the first
    // then repaints. The second is still locked, so it is missing from the painted list.
    ASSERT_TRUE(WinLockWindowUpdate(HWND_DESKTOP, second));
    EXPECT_TRUE(WinIsWindowVisible(first));
    EXPECT_FALSE(WinIsWindowVisible(second));
    const std::vector<HWND> painted = {first};
    EXPECT_EQ(Painted(), painted);
    // A window of 0 locks nothing new and releases the one that was locked.
    ASSERT_TRUE(WinLockWindowUpdate(HWND_DESKTOP, 0));
    EXPECT_TRUE(WinIsWindowVisible(second));

    // The first argument has to be the desktop: another window is refused although its handle is
    // good. The next call has the desktop right and a bad window to lock.
    EXPECT_FALSE(WinLockWindowUpdate(first, second));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinLockWindowUpdate(HWND_DESKTOP, 0x7ABC1234));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinEnableWindowUpdate(0x7ABC1234, FALSE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_TRUE(WinDestroyWindow(first));
    EXPECT_TRUE(WinDestroyWindow(second));
}

TEST_F(UpdateLock, LockingTheDesktopLocksEveryWindow) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, 50, 50);
    Paint(hwnd, {0, 0, 50, 50}, kRed);
    ASSERT_TRUE(WinLockWindowUpdate(HWND_DESKTOP, HWND_DESKTOP));
    EXPECT_FALSE(WinIsWindowVisible(hwnd));
    Paint(hwnd, {0, 0, 50, 50}, kBlue);
    EXPECT_EQ(Pel(hwnd, 10, 10), kRed);
    ASSERT_TRUE(WinInvalidateRect(hwnd, nullptr, FALSE));
    EXPECT_TRUE(Painted().empty());
    ASSERT_TRUE(WinLockWindowUpdate(HWND_DESKTOP, 0));
    // The invalidation made during the lock and the one from unlocking merge into a single
    // WM_PAINT.
    const std::vector<HWND> painted = {hwnd};
    EXPECT_EQ(Painted(), painted);
    EXPECT_EQ(Pel(hwnd, 10, 10), kWhite);
    Paint(hwnd, {0, 0, 50, 50}, kBlue);  // the screen still shows what is drawn
    EXPECT_EQ(Pel(hwnd, 10, 10), kBlue);
    const RECTL corner{0, 0, 4, 4};  // the desktop still draws too
    Paint(HWND_DESKTOP, corner, pmtest::kGreen);
    EXPECT_EQ(ScreenPel(1, 1), pmtest::kGreen);
    // Gives the corner its usual colour back, so the green does not stay on the screen after the
    // test.
    Paint(HWND_DESKTOP, corner, tsr::display::kDesktopColour);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(UpdateLock, AWindowShowsUnlessHiddenLockedOrCovered) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, 50, 50);
    HWND child = Shown(hwnd, 0, 0, 20, 20);
    EXPECT_TRUE(WinIsWindowShowing(hwnd));
    EXPECT_TRUE(WinIsWindowShowing(child));
    // On the screen the child spans 100 to 120 by 200 to 220 and the cover 90 to 120 by 190 to
    // 220. The parent reaches 150 by 250, so part of it still shows.
    HWND cover = Shown(HWND_DESKTOP, 90, 190, 30, 30);  // over the child only
    EXPECT_TRUE(WinIsWindowShowing(hwnd));
    EXPECT_FALSE(WinIsWindowShowing(child));
    // At 70 by 70 the cover reaches 160 by 260, past the parent's far corner at 150 by 250.
    // Without SWP_ZORDER the 0 for the window to insert behind has no effect, and the cover stays
    // on top.
    ASSERT_TRUE(WinSetWindowPos(cover, 0, 90, 190, 70, 70, SWP_SIZE | SWP_MOVE));
    EXPECT_FALSE(WinIsWindowShowing(hwnd));
    ASSERT_TRUE(WinShowWindow(cover, FALSE));
    EXPECT_TRUE(WinIsWindowShowing(hwnd));
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, FALSE));
    EXPECT_FALSE(WinIsWindowShowing(hwnd));
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, TRUE));
    ASSERT_TRUE(WinShowWindow(hwnd, FALSE));
    EXPECT_FALSE(WinIsWindowShowing(hwnd));
    EXPECT_FALSE(WinIsWindowShowing(0x7ABC1234));
    EXPECT_TRUE(WinDestroyWindow(cover));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

}  // namespace
