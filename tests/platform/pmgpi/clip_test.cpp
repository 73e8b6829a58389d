// The clip region: set, narrowed by clip rectangles (in a region the space
// makes when it has none), moved, queried; painting and framing regions.
#include <vector>

#include "drawing.h"

namespace {

using gpitest::kRed;
using gpitest::kWhite;

// Exercises the clip region of a presentation space and the painting and framing of regions. Most
// tests set or narrow the clip, try to fill the whole drawing area and then read single pels: red
// where drawing got through, white where the clip kept it out. The pels are picked on both sides
// of an edge, since a region includes its left and bottom edges but not its right and top ones.
// The region handle is followed as well, because who must destroy it depends on how it leaves the
// space.
class Clipping : public gpitest::Drawing {
protected:
    // GpiBox includes both corners, hence the - 1. The fill covers the whole area, so any pel left
    // white was held back by the clip.
    void FillAll() {
        Move(0, 0);
        POINTL corner{kCx - 1, kCy - 1};
        ASSERT_EQ(GpiBox(hps_, DRO_FILL, &corner, 0, 0), GPI_OK);
    }
    // Takes the vector by value so that data() gives a pointer that isn't const. The caller owns
    // the region and has to destroy it once no space clips with it.
    static HRGN NewRegion(std::vector<RECTL> rects) {
        return GpiCreateRegion(0, static_cast<LONG>(rects.size()), rects.data());
    }
    // Filled with -1 beforehand, so a failed query can't pass for the 0, 0, 0, 0 of an empty
    // region.
    static RECTL BoxOf(HRGN hrgn) {
        RECTL box{-1, -1, -1, -1};
        EXPECT_NE(GpiQueryRegionBox(0, hrgn, &box), RGN_ERROR);
        return box;
    }
};

void ExpectRect(const RECTL& r, LONG left, LONG bottom, LONG right, LONG top) {
    EXPECT_EQ(r.xLeft, left);
    EXPECT_EQ(r.yBottom, bottom);
    EXPECT_EQ(r.xRight, right);
    EXPECT_EQ(r.yTop, top);
}

TEST_F(Clipping, IntersectWithoutARegionMakesOneAndLimitsDrawing) {
    EXPECT_EQ(GpiQueryClipRegion(hps_), 0u);
    RECTL rect{20, 30, 60, 70};
    EXPECT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    // The test passed no region in, so this handle is one the space made for itself.
    HRGN made = GpiQueryClipRegion(hps_);
    ASSERT_NE(made, 0u);
    ExpectRect(BoxOf(made), 20, 30, 60, 70);
    FillAll();
    EXPECT_EQ(Pel(20, 30), kRed);
    // (59, 69) is the last pel inside: the rectangle ends at 60 and 70, and those edges are
    // excluded.
    EXPECT_EQ(Pel(59, 69), kRed);
    EXPECT_EQ(Pel(60, 50), kWhite) << "the right edge is outside";
    EXPECT_EQ(Pel(40, 70), kWhite);
    EXPECT_EQ(Pel(19, 50), kWhite);
}

TEST_F(Clipping, ExcludeCutsAHoleAndNarrowsTheRegionInForce) {
    HRGN mine = NewRegion({{10, 10, 110, 110}});
    ASSERT_EQ(GpiSetClipRegion(hps_, mine, nullptr), RGN_RECT);
    RECTL hole{40, 40, 60, 60};
    EXPECT_EQ(GpiExcludeClipRectangle(hps_, &hole), RGN_COMPLEX);
    EXPECT_EQ(GpiQueryClipRegion(hps_), mine) << "the region in force changes";
    FillAll();
    EXPECT_EQ(Pel(20, 20), kRed);
    EXPECT_EQ(Pel(50, 50), kWhite);
    // The hole runs from 40 up to but not including 60, so (60, 60) is still painted.
    EXPECT_EQ(Pel(60, 60), kRed);
    EXPECT_EQ(Pel(120, 50), kWhite);
    HRGN old = 0;
    EXPECT_EQ(GpiSetClipRegion(hps_, 0, &old), RGN_RECT);
    EXPECT_EQ(old, mine);
    // The exclusion changed the caller's own region and not a copy, so the hole remains after the
    // region is deselected.
    POINTL inHole{50, 50};
    EXPECT_EQ(GpiPtInRegion(0, mine, &inHole), PRGN_OUTSIDE) << "its pels were narrowed";
    EXPECT_TRUE(GpiDestroyRegion(0, mine));
}

TEST_F(Clipping, TheSpacesOwnRegionGoesToTheCallerOrAway) {
    RECTL rect{0, 0, 50, 50};
    ASSERT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    HRGN made = GpiQueryClipRegion(hps_);
    HRGN old = 0;
    EXPECT_EQ(GpiSetClipRegion(hps_, 0, &old), RGN_RECT);
    // Asking for the old handle passes ownership to the caller, even for a region the space made.
    // With a null pointer, as further down, it is freed at once, and a region still selected is
    // freed with the space.
    EXPECT_EQ(old, made);
    ExpectRect(BoxOf(made), 0, 0, 50, 50);
    EXPECT_TRUE(GpiDestroyRegion(0, made)) << "the caller's now";

    ASSERT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    made = GpiQueryClipRegion(hps_);
    EXPECT_EQ(GpiSetClipRegion(hps_, 0, nullptr), RGN_RECT);
    RECTL box{};
    EXPECT_EQ(GpiQueryRegionBox(0, made, &box), RGN_ERROR) << "freed with nobody to take it";
    EXPECT_EQ(LastCode(), PMERR_INV_HRGN);

    ASSERT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    made = GpiQueryClipRegion(hps_);
    EXPECT_TRUE(WinReleasePS(hps_));
    // The handle is released and must not be used again by the fixture.
    hps_ = 0;
    EXPECT_EQ(GpiQueryRegionBox(0, made, &box), RGN_ERROR) << "freed with the space";
}

TEST_F(Clipping, SetClipRegionKeepsItsPelsAndRefusesOneInUse) {
    HRGN first = NewRegion({{0, 0, 30, 30}, {50, 50, 80, 80}});
    EXPECT_EQ(GpiSetClipRegion(hps_, first, nullptr), RGN_COMPLEX);
    // Looks into the space itself: its clip in pels has to keep the two separate rectangles and
    // not merge them into their bounding box.
    tsr::gpi::WithPresSpace(hps_, false, [&](tsr::gpi::PresSpace& ps) {
        EXPECT_EQ(ps.clipPels.Rects().size(), 2u);
        return true;
    });
    HPS other = WinGetPS(hwnd_);
    // A region can clip only one space at a time. The refusal must leave it in force in the first
    // space, which the fill below confirms.
    EXPECT_EQ(GpiSetClipRegion(other, first, nullptr), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
    WinReleasePS(other);
    FillAll();
    EXPECT_EQ(Pel(10, 10), kRed);
    EXPECT_EQ(Pel(40, 40), kWhite);
    EXPECT_EQ(Pel(60, 60), kRed);
    HRGN old = 0;
    EXPECT_EQ(GpiSetClipRegion(hps_, 0, &old), RGN_RECT);
    EXPECT_EQ(old, first);
    EXPECT_TRUE(GpiDestroyRegion(0, first));
}

TEST_F(Clipping, OffsetMovesTheClipRegion) {
    RECTL rect{10, 10, 30, 30};
    ASSERT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    POINTL by{50, 20};
    EXPECT_EQ(GpiOffsetClipRegion(hps_, &by), RGN_RECT);
    // 10 + 50 and 30 + 50 give 60 and 80 across; 10 + 20 and 30 + 20 give 30 and 50 upwards.
    ExpectRect(BoxOf(GpiQueryClipRegion(hps_)), 60, 30, 80, 50);
    FillAll();
    EXPECT_EQ(Pel(70, 40), kRed);
    EXPECT_EQ(Pel(20, 20), kWhite);
}

TEST_F(Clipping, ClipBoxIsWhatClipsInWorldCoordinates) {
    RECTL box{};
    EXPECT_EQ(GpiQueryClipBox(hps_, &box), RGN_RECT);
    EXPECT_GE(box.xRight - box.xLeft, kCx) << "the whole device";
    RECTL rect{20, 30, 60, 70};
    ASSERT_EQ(GpiIntersectClipRectangle(hps_, &rect), RGN_RECT);
    EXPECT_EQ(GpiQueryClipBox(hps_, &box), RGN_RECT);
    ExpectRect(box, 20, 30, 60, 70);
    RECTL hole{30, 40, 40, 50};
    ASSERT_EQ(GpiExcludeClipRectangle(hps_, &hole), RGN_COMPLEX);
    // A hole inside the region makes it complex but leaves its bounding box as it was.
    EXPECT_EQ(GpiQueryClipBox(hps_, &box), RGN_COMPLEX);
    ExpectRect(box, 20, 30, 60, 70);
    RECTL away{100, 100, 120, 120};
    // The new rectangle doesn't touch the clip, so nothing is left: the result is RGN_NULL and the
    // box is all zeros.
    EXPECT_EQ(GpiIntersectClipRectangle(hps_, &away), RGN_NULL);
    EXPECT_EQ(GpiQueryClipBox(hps_, &box), RGN_NULL);
    ExpectRect(box, 0, 0, 0, 0);
}

TEST_F(Clipping, PaintRegionFillsItsPelsExactly) {
    // The second rectangle is a single pel, as 61 - 60 = 1, which would show an edge painted one
    // too far.
    HRGN hrgn = NewRegion({{10, 10, 40, 20}, {60, 60, 61, 61}});
    EXPECT_EQ(GpiPaintRegion(hps_, hrgn), GPI_OK);
    EXPECT_EQ(Pel(10, 10), kRed);
    EXPECT_EQ(Pel(39, 19), kRed);
    EXPECT_EQ(Pel(40, 15), kWhite);
    EXPECT_EQ(Pel(25, 20), kWhite);
    EXPECT_EQ(Pel(60, 60), kRed);
    EXPECT_EQ(Pel(61, 60), kWhite);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
    EXPECT_EQ(GpiPaintRegion(hps_, hrgn), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HRGN);
}

TEST_F(Clipping, FrameRegionPaintsItsEdgesOfTheThickness) {
    HRGN hrgn = NewRegion({{20, 20, 80, 60}});
    // 3 is the width of the side edges and 2 the height of the bottom and top ones. Columns 20 to
    // 22 and 77 to 79 are painted, and rows 20 to 21 and 58 to 59.
    SIZEL thickness{3, 2};
    EXPECT_EQ(GpiFrameRegion(hps_, hrgn, &thickness), GPI_OK);
    EXPECT_EQ(Pel(20, 40), kRed);
    EXPECT_EQ(Pel(22, 40), kRed);
    EXPECT_EQ(Pel(23, 40), kWhite) << "3 pels at the sides";
    EXPECT_EQ(Pel(79, 40), kRed);
    EXPECT_EQ(Pel(77, 40), kRed);
    EXPECT_EQ(Pel(76, 40), kWhite);
    EXPECT_EQ(Pel(50, 21), kRed);
    EXPECT_EQ(Pel(50, 22), kWhite) << "2 at the bottom and top";
    EXPECT_EQ(Pel(50, 58), kRed);
    EXPECT_EQ(Pel(50, 57), kWhite);
    EXPECT_EQ(Pel(50, 60), kWhite);
    EXPECT_EQ(GpiFrameRegion(hps_, hrgn, nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

TEST_F(Clipping, RectangleErrors) {
    EXPECT_EQ(GpiIntersectClipRectangle(hps_, nullptr), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    // Left 50 exceeds right 10, and the same vertically; such a rectangle is refused and not
    // swapped into order.
    RECTL inverted{50, 50, 10, 10};
    EXPECT_EQ(GpiExcludeClipRectangle(hps_, &inverted), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_RECT);
    EXPECT_EQ(GpiQueryClipBox(hps_, nullptr), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    RECTL rect{0, 0, 1, 1};
    // The rectangle is valid, so only the unknown handle can cause the error.
    EXPECT_EQ(GpiIntersectClipRectangle(0x7777, &rect), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
}

}  // namespace
