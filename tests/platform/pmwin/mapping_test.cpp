// Mapping points between the coordinates of windows and of the desktop.
#include "recorder.h"

using pmtest::WindowTest;

namespace {

// Checks WinMapWindowPoints against a small window tree with known offsets, built anew for each
// test. The tests share the fixture's three handles: they map points between the windows and the
// desktop, move the parent and map again, and then pass bad arguments. The base class is set up
// before the windows are made and torn down after they are destroyed.
class WindowMapping : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // outer at (100, 50) on the desktop, inner at (10, 20) in outer,
        // other at (300, 400) on the desktop.
        outer_ = Make(HWND_DESKTOP, 1, 0, 100, 50, 200, 200);
        inner_ = Make(outer_, 2, 0, 10, 20, 50, 50);
        other_ = Make(HWND_DESKTOP, 3, 0, 300, 400, 10, 10);
    }
    void TearDown() override {
        // inner_ is a child of outer_ and is destroyed with it, so it needs no call of its own.
        WinDestroyWindow(outer_);
        WinDestroyWindow(other_);
        WindowTest::TearDown();
    }
    HWND outer_ = 0, inner_ = 0, other_ = 0;
};

TEST_F(WindowMapping, MapsBetweenNestedWindowsAndTheDesktop) {
    struct Case {
        const char* what;
        HWND from, to;
        LONG dx, dy;
    };
    // dx and dy say where the origin of from lands in to. The origin of inner is at (100 + 10, 50
    // + 20) = (110, 70) on the desktop, so seen from other it is at (110 - 300, 70 - 400) = (-190,
    // -330).
    const Case cases[] = {
        {"inner to desktop", inner_, HWND_DESKTOP, 110, 70},
        {"desktop to inner", HWND_DESKTOP, inner_, -110, -70},
        {"inner to outer", inner_, outer_, 10, 20},
        {"outer to inner", outer_, inner_, -10, -20},
        {"inner to other", inner_, other_, 110 - 300, 70 - 400},
        {"to itself", inner_, inner_, 0, 0},
        {"desktop to desktop", HWND_DESKTOP, HWND_DESKTOP, 0, 0},
    };
    for (const Case& c : cases) {
        // The second point shows that the whole array is shifted, and that a point outside the
        // window, here with a negative x, is mapped like one inside.
        POINTL points[2] = {{0, 0}, {-5, 7}};
        ASSERT_TRUE(WinMapWindowPoints(c.from, c.to, points, 2)) << c.what;
        EXPECT_EQ(points[0].x, c.dx) << c.what;
        EXPECT_EQ(points[0].y, c.dy) << c.what;
        EXPECT_EQ(points[1].x, c.dx - 5) << c.what;
        EXPECT_EQ(points[1].y, c.dy + 7) << c.what;
    }
}

TEST_F(WindowMapping, FollowsAMovedParent) {
    // With SWP_MOVE alone the two zeros for the size are ignored, and outer_ keeps its 200 by 200.
    ASSERT_TRUE(WinSetWindowPos(outer_, 0, -40, 5, 0, 0, SWP_MOVE));
    POINTL point{1, 1};
    ASSERT_TRUE(WinMapWindowPoints(inner_, HWND_DESKTOP, &point, 1));
    EXPECT_EQ(point.x, -40 + 10 + 1);
    EXPECT_EQ(point.y, 5 + 20 + 1);
    // The lock is held across both the lookup and the use of the window found, and the lambda
    // gives it back before the expectations run.
    POINTL origin = [&] {
        std::lock_guard<std::mutex> hold(tsr::win::WindowLock());
        return tsr::win::DesktopOrigin(*tsr::win::FindWindow(inner_));
    }();
    EXPECT_EQ(origin.x, -30);
    EXPECT_EQ(origin.y, 25);
}

TEST_F(WindowMapping, RefusesBadArguments) {
    HWND gone = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinDestroyWindow(gone));
    POINTL point{3, 4};
    struct Case {
        const char* what;
        HWND from, to;
        PPOINTL points;
        LONG count;
        ULONG code;
    };
    const Case cases[] = {
        {"destroyed from", gone, HWND_DESKTOP, &point, 1, PMERR_INVALID_HWND},
        {"destroyed to", inner_, gone, &point, 1, PMERR_INVALID_HWND},
        {"no window", 0, inner_, &point, 1, PMERR_INVALID_HWND},
        {"no points", inner_, outer_, nullptr, 1, PMERR_INVALID_PARAMETERS},
        {"negative count", inner_, outer_, &point, -1, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WinMapWindowPoints(c.from, c.to, c.points, c.count)) << c.what;
        EXPECT_EQ(LastCode(), c.code) << c.what;
        // The cases share one point, so a refused call that had changed it would also spoil the
        // cases after it.
        EXPECT_EQ(point.x, 3) << c.what;
    }
    // A null array is refused with a count of 1 above, but accepted when there is nothing to map.
    EXPECT_TRUE(WinMapWindowPoints(inner_, outer_, nullptr, 0));
}

}  // namespace
