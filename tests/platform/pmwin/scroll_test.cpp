// Scrolling a window: its pels move on the screen, what the move leaves
// invalid is reported and, when asked, invalidated; the update region and
// the children move with the pels.
#include "windowpels.h"

using pmtest::kBlue;
using pmtest::kGreen;
using pmtest::kRed;
using pmtest::kWhite;
using pmtest::Seen;
using tsr::Region;

namespace {

// These tests scroll windows of this size with WinScrollWindow and check its result from several
// sides. A test paints known colours, scrolls, then compares the returned region kind, the
// reported region, the update region and single pels. Rectangles are relative to the window, y
// grows upwards, and right and top edges are exclusive. A positive dy therefore moves pels up and
// uncovers a strip at the bottom.
constexpr LONG kCx = 200, kCy = 100;

// Supplies hrgn_, the region that a scroll writes its invalid area into. It is made and destroyed
// through hps_, so the presentation space is obtained first and released last.
class Scrolling : public pmtest::PelsTest {
protected:
    void SetUp() override {
        PelsTest::SetUp();
        hps_ = WinGetPS(HWND_DESKTOP);
        hrgn_ = GpiCreateRegion(hps_, 0, nullptr);
        ASSERT_NE(hrgn_, 0u);
    }
    void TearDown() override {
        GpiDestroyRegion(hps_, hrgn_);
        WinReleasePS(hps_);
        PelsTest::TearDown();
    }

    Region Written() {
        Region pels;
        EXPECT_TRUE(tsr::gpi::ReadRegion(hrgn_, pels));
        return pels;
    }

    HPS hps_ = 0;
    HRGN hrgn_ = 0;
};

// Comparing edge by edge lets a failure name the edge that is wrong.
void ExpectRect(const RECTL& got, const RECTL& want) {
    EXPECT_EQ(got.xLeft, want.xLeft);
    EXPECT_EQ(got.yBottom, want.yBottom);
    EXPECT_EQ(got.xRight, want.xRight);
    EXPECT_EQ(got.yTop, want.yTop);
}

TEST_F(Scrolling, PelsMoveAndTheUncoveredAreaIsReported) {
    struct Case {
        LONG dx, dy;
        Region uncovered;
        LONG kind;
    };
    // The uncovered strip lies opposite to the movement. For 6, -2 the pels go right and down,
    // leaving 0 to 6 at the left and 98 to 100 at the top, an L shape and so RGN_COMPLEX. No
    // movement leaves an empty region.
    const Case cases[] = {
        {5, 0, Pels({{0, 0, 5, kCy}}), RGN_RECT},
        {-7, 0, Pels({{kCx - 7, 0, kCx, kCy}}), RGN_RECT},
        {0, 3, Pels({{0, 0, kCx, 3}}), RGN_RECT},
        {0, -4, Pels({{0, kCy - 4, kCx, kCy}}), RGN_RECT},
        {6, -2, Pels({{0, 0, 6, kCy}, {0, kCy - 2, kCx, kCy}}), RGN_COMPLEX},
        {0, 0, Region(), RGN_NULL},
    };
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // The window is repainted for each case because the one before has moved the red square.
        Paint(hwnd, {0, 0, kCx, kCy}, kWhite);
        Paint(hwnd, {50, 40, 60, 50}, kRed);
        // The -1 values are no expected result, so a box that the call left unwritten would show.
        RECTL box{-1, -1, -1, -1};
        EXPECT_EQ(WinScrollWindow(hwnd, c.dx, c.dy, nullptr, nullptr, hrgn_, &box, 0), c.kind);
        EXPECT_EQ(Written(), c.uncovered);
        ExpectRect(box, c.uncovered.Box());
        // The two red pels are opposite corners of the square and the white ones lie just outside
        // it. With dx 5 the square covers x from 55 to 64, and 65 is white again.
        EXPECT_EQ(Pel(hwnd, 50 + c.dx, 40 + c.dy), kRed);
        EXPECT_EQ(Pel(hwnd, 59 + c.dx, 49 + c.dy), kRed);
        EXPECT_EQ(Pel(hwnd, 60 + c.dx, 49 + c.dy), kWhite);
        EXPECT_EQ(Pel(hwnd, 49 + c.dx, 40 + c.dy), kWhite);
        EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));  // reported, not invalidated
    }
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Scrolling, InvalidatingGivesOnePaintForExactlyTheUncoveredArea) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    // Neither a region nor a box is passed, and the kind is still returned.
    EXPECT_EQ(WinScrollWindow(hwnd, 0, 5, nullptr, nullptr, 0, nullptr, SW_INVALIDATERGN),
              RGN_RECT);
    EXPECT_EQ(UpdateOf(hwnd), Pels({{0, 0, kCx, 5}}));
    const std::vector<Seen> expected = {{hwnd, WM_PAINT, 0, 0}};
    EXPECT_EQ(Pump(), expected);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Scrolling, ThePendingUpdateRegionMovesWithThePels) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    RECTL invalid{10, 10, 20, 20};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &invalid, FALSE));
    // The pending square moves from 10..20 to 15..25 across and 17..27 up. The uncovered strips
    // are only reflected in the returned kind, since without SW_INVALIDATERGN they do not join the
    // update region.
    EXPECT_EQ(WinScrollWindow(hwnd, 5, 7, nullptr, nullptr, 0, nullptr, 0), RGN_COMPLEX);
    EXPECT_EQ(UpdateOf(hwnd), Pels({{15, 17, 25, 27}}));
    // Pels that take valid pels are valid, and what moves out is gone.
    RECTL edge{0, 0, 10, kCy};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &edge, FALSE));
    // The edge strip 0..10 would land at -12..-2, outside the window, and disappears. The older
    // square moves from 15..25 to 3..13.
    EXPECT_EQ(WinScrollWindow(hwnd, -12, 0, nullptr, nullptr, 0, nullptr, 0), RGN_RECT);
    EXPECT_EQ(UpdateOf(hwnd), Pels({{3, 17, 13, 27}}));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Scrolling, TheClipRectangleLimitsThePelsChanged) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    const RECTL right{100, 0, kCx, kCy};
    struct Case {
        const RECTL* scroll;
        Region invalid;
        LONG kind;
        ULONG movedIn;  // the pel at 105 after the move
    };
    // Both cases change pels only from x 100 on. Without a scroll rectangle, 100..110 is filled
    // from the red 90..100 and nothing is invalid. With the scroll rectangle starting at 100 too,
    // that strip has no source, so it is reported and keeps its blue.
    const Case cases[] = {
        {nullptr, Region(), RGN_NULL, kRed},                    // pels from outside move in
        {&right, Pels({{100, 0, 110, kCy}}), RGN_RECT, kBlue},  // scrolled inside only
    };
    for (const Case& c : cases) {
        Paint(hwnd, {0, 0, 100, kCy}, kRed);
        Paint(hwnd, {100, 0, kCx, kCy}, kBlue);
        Paint(hwnd, {150, 0, 151, kCy}, kGreen);
        RECTL clip = right;
        EXPECT_EQ(
            WinScrollWindow(hwnd, 10, 0, const_cast<PRECTL>(c.scroll), &clip, hrgn_, nullptr, 0),
            c.kind);
        EXPECT_EQ(Written(), c.invalid);
        EXPECT_EQ(Pel(hwnd, 95, 50), kRed);  // outside the clip: as it was
        EXPECT_EQ(Pel(hwnd, 99, 50), kRed);
        EXPECT_EQ(Pel(hwnd, 105, 50), c.movedIn);
        // The green line moves from 150 to 160, and its old place takes the blue from 140.
        EXPECT_EQ(Pel(hwnd, 160, 50), kGreen);
        EXPECT_EQ(Pel(hwnd, 150, 50), kBlue);
    }
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Scrolling, DestinationWhoseSourceWasCoveredIsInvalid) {
    HWND parent = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    // WS_CLIPSIBLINGS keeps the covering window's area out of this one, so pels under it cannot
    // serve as a source.
    HWND scrolled = Shown(parent, 0, 0, 100, 100, WS_CLIPSIBLINGS);
    HWND over = Shown(parent, 50, 0, 50, 50);
    EXPECT_EQ(WinScrollWindow(scrolled, 0, 10, nullptr, nullptr, hrgn_, nullptr, 0), RGN_COMPLEX);
    // The first part is the usual bottom strip, left of the covering window. The second would take
    // its pels from y 40..50, which is covered, so 50..60 is invalid as well.
    EXPECT_EQ(Written(), Pels({{0, 0, 50, 10}, {50, 50, 100, 60}}));
    EXPECT_TRUE(WinDestroyWindow(over));
    EXPECT_TRUE(WinDestroyWindow(parent));
}

TEST_F(Scrolling, AChildsPelsMoveInsideItAlone) {
    HWND parent = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    HWND child = Shown(parent, 30, 20, 100, 50);
    Paint(parent, {0, 0, kCx, kCy}, kBlue);
    Paint(child, {0, 0, 100, 50}, kWhite);
    Paint(child, {0, 10, 10, 20}, kRed);
    EXPECT_EQ(WinScrollWindow(child, -5, 3, nullptr, nullptr, hrgn_, nullptr, 0), RGN_COMPLEX);
    EXPECT_EQ(Written(), Pels({{95, 0, 100, 50}, {0, 0, 100, 3}}));
    // The red square 0..10 moves to -5..5 and is cut at the child's left edge, so x 0 to 4 is red
    // and 5 is white. Vertically it now covers 13 to 22.
    EXPECT_EQ(Pel(child, 0, 13), kRed);
    EXPECT_EQ(Pel(child, 4, 22), kRed);
    EXPECT_EQ(Pel(child, 5, 13), kWhite);
    EXPECT_EQ(Pel(parent, 29, 33), kBlue);  // nothing moved out of the child
    EXPECT_EQ(Pel(parent, 25, 22), kBlue);
    EXPECT_TRUE(WinDestroyWindow(parent));
}

TEST_F(Scrolling, ChildrenInTheScrollRectangleMoveWithThePels) {
    HWND parent = Shown(HWND_DESKTOP, 100, 200, kCx, kCy, WS_CLIPCHILDREN);
    HWND inside = Shown(parent, 20, 20, 30, 30);
    HWND outside = Shown(parent, 150, 20, 30, 30);
    Paint(inside, {0, 0, 30, 30}, kGreen);
    RECTL scroll{0, 0, 100, kCy};
    EXPECT_EQ(WinScrollWindow(parent, 10, 5, &scroll, nullptr, 0, nullptr, SW_SCROLLCHILDREN),
              RGN_COMPLEX);
    // Only the child inside the scroll rectangle is told of a move, and just once. The one at x
    // 150 lies beyond the rectangle's right edge of 100 and stays.
    const std::vector<Seen> moves = {{inside, WM_MOVE, 0, 0}};
    EXPECT_EQ(Taken(), moves);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(inside, &swp));
    EXPECT_EQ(swp.x, 30);
    EXPECT_EQ(swp.y, 25);
    ASSERT_TRUE(WinQueryWindowPos(outside, &swp));
    EXPECT_EQ(swp.x, 150);
    EXPECT_EQ(Pel(parent, 30, 25), kGreen);  // the child's pels came along
    EXPECT_EQ(Pel(parent, 59, 54), kGreen);
    // The child's pels moved with it, so it has nothing to repaint.
    EXPECT_FALSE(WinQueryUpdateRect(inside, nullptr));
    EXPECT_TRUE(WinDestroyWindow(parent));
}

TEST_F(Scrolling, ALockedWindowMovesNoPelsButReportsAndInvalidates) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    Paint(hwnd, {0, 0, kCx, kCy}, kWhite);
    Paint(hwnd, {50, 40, 60, 50}, kRed);
    ASSERT_TRUE(WinEnableWindowUpdate(hwnd, FALSE));
    // The report and the update region are those of an ordinary scroll by 5, although no pel moves
    // while updates are disabled.
    EXPECT_EQ(WinScrollWindow(hwnd, 0, 5, nullptr, nullptr, hrgn_, nullptr, SW_INVALIDATERGN),
              RGN_RECT);
    EXPECT_EQ(Written(), Pels({{0, 0, kCx, 5}}));
    EXPECT_EQ(UpdateOf(hwnd), Pels({{0, 0, kCx, 5}}));
    EXPECT_EQ(Pel(hwnd, 50, 40), kRed);  // the screen is as it was
    EXPECT_EQ(Pel(hwnd, 50, 49), kRed);
    EXPECT_EQ(Pel(hwnd, 50, 50), kWhite);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Scrolling, BadHandlesAreRefusedAndChangeNothing) {
    EXPECT_EQ(WinScrollWindow(0x7ABC1234, 1, 1, nullptr, nullptr, 0, nullptr, 0), RGN_ERROR);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    HWND hwnd = Shown(HWND_DESKTOP, 100, 200, kCx, kCy);
    Paint(hwnd, {50, 40, 60, 50}, kRed);
    // The region handle is refused before anything happens: had the pels moved up by 5, the square
    // would start at y 45 and the pel at 40 would no longer be red. Nothing is invalidated either,
    // although the flag asks for it.
    EXPECT_EQ(WinScrollWindow(hwnd, 0, 5, nullptr, nullptr, 0x7ABC1234, nullptr, SW_INVALIDATERGN),
              RGN_ERROR);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_HRGN));
    EXPECT_EQ(Pel(hwnd, 50, 40), kRed);
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

}  // namespace
