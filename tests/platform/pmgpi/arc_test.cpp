// Arcs, fillets and splines: the pels on them and off them, the current
// position they leave, and their errors.
#include <functional>

#include "drawing.h"

namespace {

using gpitest::kBlack;
using gpitest::kRed;
using gpitest::kWhite;

// Draws curves into a test space and samples single pels on and beside them, since a few points of
// known geometry are enough to tell a right curve from a wrong one. The usual order is to set the
// arc parameters, move to a start, draw, then check pels and the position left behind. Lines come
// out black, filled areas red and untouched pels white. Multipliers, angles and sharpness are
// FIXED with 16 fraction bits, so kOne is 1.0 and 90 * kOne is ninety degrees.
constexpr FIXED kOne = 0x10000;

class Arcs : public gpitest::Drawing {
protected:
    // Sets the shape that the multiplier later scales. With r and s zero, as in all the tests
    // here, it is an upright ellipse reaching p across and q up, or a circle when p equals q.
    void ArcParams(LONG p, LONG q, LONG r, LONG s) {
        Attrs([&](tsr::gpi::Attributes& a) { a.arc = ARCPARAMS{p, q, r, s}; });
    }
};

TEST_F(Arcs, FullArcOutlinedCoversItsCircumferenceAndNotItsCentre) {
    ArcParams(30, 30, 0, 0);
    Move(100, 100);
    EXPECT_EQ(GpiFullArc(hps_, DRO_OUTLINE, kOne), GPI_OK);
    for (POINTL p : {POINTL{130, 100}, POINTL{70, 100}, POINTL{100, 130}, POINTL{100, 70}})
        EXPECT_EQ(Pel(p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(Pel(100, 100), kWhite);
    EXPECT_EQ(Pel(131, 100), kWhite);
    // The pel is 22 away on both axes, about 31.1 from the centre and so just beyond the radius of
    // 30. A square or bulging outline would touch it.
    EXPECT_EQ(Pel(122, 122), kWhite) << "outside the circle at 45 degrees";
    EXPECT_EQ(Position().x, 100) << "the current position stays";
    EXPECT_EQ(Position().y, 100);
}

TEST_F(Arcs, FullArcFilledCoversItsCentreAndTheMultiplierScales) {
    ArcParams(10, 10, 0, 0);
    Move(100, 100);
    // A base radius of 10 times 3 gives 30, so pels 29 from the centre are inside and one 32 away
    // is outside.
    EXPECT_EQ(GpiFullArc(hps_, DRO_FILL, 3 * kOne), GPI_OK);
    EXPECT_EQ(Pel(100, 100), kRed);
    EXPECT_EQ(Pel(129, 100), kRed);
    EXPECT_EQ(Pel(100, 71), kRed);
    EXPECT_EQ(Pel(132, 100), kWhite);
}

TEST_F(Arcs, ArcParametersMakeAnEllipse) {
    ArcParams(40, 20, 0, 0);  // 40 across, 20 up
    Move(100, 100);
    EXPECT_EQ(GpiFullArc(hps_, DRO_OUTLINE, kOne), GPI_OK);
    EXPECT_EQ(Pel(140, 100), kBlack);
    EXPECT_EQ(Pel(100, 120), kBlack);
    // Stays white only if the height comes from the second parameter; a circle of radius 40 would
    // pass through here.
    EXPECT_EQ(Pel(100, 140), kWhite);
}

TEST_F(Arcs, PartialArcDrawsALineToItsStartAndEndsAtItsEnd) {
    // With a unit circle the multiplier is itself the radius, 30 below.
    ArcParams(1, 1, 0, 0);
    Move(40, 40);
    POINTL centre{100, 100};
    EXPECT_EQ(GpiPartialArc(hps_, &centre, 30 * kOne, 0, 90 * kOne), GPI_OK);
    // The arc starts at angle 0, which is (130, 100). The line there from (40, 40) rises 60 over
    // 90, so at x = 85 it has climbed 45 * 2 / 3 = 30, to y = 70.
    EXPECT_EQ(Pel(85, 70), kBlack) << "the line from the current position to the start";
    EXPECT_EQ(Pel(130, 100), kBlack);
    // 30 times the cosine of 45 degrees is about 21.2, hence 121 on both axes.
    EXPECT_EQ(Pel(121, 121), kBlack) << "anticlockwise through 45 degrees";
    EXPECT_EQ(Pel(100, 130), kBlack);
    EXPECT_EQ(Pel(70, 100), kWhite) << "only a quarter";
    EXPECT_EQ(Pel(121, 79), kWhite);
    EXPECT_EQ(Position().x, 100);
    EXPECT_EQ(Position().y, 130);
}

TEST_F(Arcs, PartialArcWithANegativeSweepGoesClockwise) {
    ArcParams(1, 1, 0, 0);
    // The position is already the arc's start, so no joining line can blacken the pels tested.
    Move(130, 100);
    POINTL centre{100, 100};
    EXPECT_EQ(GpiPartialArc(hps_, &centre, 30 * kOne, 0, -90 * kOne), GPI_OK);
    EXPECT_EQ(Pel(121, 79), kBlack);
    EXPECT_EQ(Pel(121, 121), kWhite);
    EXPECT_EQ(Position().x, 100);
    EXPECT_EQ(Position().y, 70);
}

TEST_F(Arcs, PointArcGoesThroughItsThreePoints) {
    ArcParams(1, 1, 0, 0);
    // This point and the two below all lie 30 from (100, 100), so the arc is the upper half of
    // that circle, taken from left to right.
    Move(70, 100);
    POINTL points[] = {{100, 130}, {130, 100}};
    EXPECT_EQ(GpiPointArc(hps_, points), GPI_OK);
    EXPECT_EQ(Pel(100, 130), kBlack);
    EXPECT_EQ(Pel(79, 121), kBlack) << "on the circle about (100, 100)";
    EXPECT_EQ(Pel(100, 70), kWhite) << "not the other half";
    EXPECT_EQ(Pel(100, 100), kWhite);
    EXPECT_EQ(Position().x, 130);
    EXPECT_EQ(Position().y, 100);
}

TEST_F(Arcs, PointArcOfPointsInALineIsStraight) {
    // No circle passes through three points in a line, so the arc has to fall back to straight
    // segments.
    Move(20, 50);
    POINTL points[] = {{60, 50}, {100, 50}};
    EXPECT_EQ(GpiPointArc(hps_, points), GPI_OK);
    EXPECT_EQ(Pel(40, 50), kBlack);
    EXPECT_EQ(Pel(80, 50), kBlack);
    EXPECT_EQ(Pel(60, 52), kWhite);
}

TEST_F(Arcs, FilletTouchesTheLinesAndPassesInsideTheirCorner) {
    Move(20, 20);
    // The first point is the corner and the second the end. The curve's middle is at y = (20 + 2 *
    // 100 + 20) / 4 = 60; the corner itself is never reached, and no line closes the figure along
    // y = 20.
    POINTL points[] = {{60, 100}, {100, 20}};
    EXPECT_EQ(GpiPolyFillet(hps_, 2, points), GPI_OK);
    EXPECT_EQ(Pel(60, 60), kBlack) << "the parabola's middle, halfway to the corner";
    EXPECT_EQ(Pel(60, 100), kWhite);
    EXPECT_EQ(Pel(60, 20), kWhite);
    EXPECT_EQ(Position().x, 100);
    EXPECT_EQ(Position().y, 20);
}

TEST_F(Arcs, FilletOfOnePointIsALine) {
    Move(20, 20);
    POINTL point{80, 20};
    EXPECT_EQ(GpiPolyFillet(hps_, 1, &point), GPI_OK);
    EXPECT_EQ(Pel(50, 20), kBlack);
    EXPECT_EQ(Position().x, 80);
}

// The middle of a conic from (20, 20) to (100, 20) about (60, 100) of
// sharpness w is at y = (20 + 200 w + 20) / (2 + 2 w).
struct SharpCase {
    FIXED sharpness;
    LONG middle;  // y of the curve at x = 60
};

TEST_F(Arcs, SharpnessMovesTheFilletTowardsItsCorner) {
    // By the formula above, w = 1 gives 240 / 4 = 60 and w = 3 gives 640 / 8 = 80. The FIXED third
    // is cut to 21845 / 65536, which still comes to 40 when rounded.
    const SharpCase cases[] = {{kOne / 3, 40}, {kOne, 60}, {3 * kOne, 80}};
    for (const SharpCase& c : cases) {
        // Every case ends at (100, 20), so without clearing, that check could pass on the curve of
        // the case before.
        Clear();
        Move(20, 20);
        POINTL points[] = {{60, 100}, {100, 20}};
        FIXED sharpness = c.sharpness;
        EXPECT_EQ(GpiPolyFilletSharp(hps_, 2, points, &sharpness), GPI_OK);
        EXPECT_EQ(Pel(60, c.middle), kBlack) << c.sharpness;
        // White pels 4 above and 4 below pin the curve to its expected height.
        EXPECT_EQ(Pel(60, c.middle + 4), kWhite) << c.sharpness;
        EXPECT_EQ(Pel(60, c.middle - 4), kWhite) << c.sharpness;
        EXPECT_EQ(Pel(100, 20), kBlack);
    }
}

TEST_F(Arcs, SplineIsACubicFromTheCurrentPosition) {
    Move(20, 20);
    // A curve takes three points, so the fourth is left over and the position ends at (100, 20),
    // not (5, 5). The middle's height is (20 + 300 + 300 + 20) / 8 = 80.
    POINTL points[] = {{20, 100}, {100, 100}, {100, 20}, {5, 5}};
    EXPECT_EQ(GpiPolySpline(hps_, 4, points), GPI_OK);
    EXPECT_EQ(Pel(60, 80), kBlack) << "the middle: (p0 + 3 p1 + 3 p2 + p3) / 8";
    EXPECT_EQ(Pel(100, 20), kBlack);
    EXPECT_EQ(Pel(60, 100), kWhite);
    EXPECT_EQ(Position().x, 100) << "the points short of a curve are left";
    EXPECT_EQ(Position().y, 20);
}

TEST_F(Arcs, FullArcInAPathIsAClosedFigure) {
    ArcParams(20, 20, 0, 0);
    Move(100, 100);
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    // Inside a path the arc only adds to the figure. Although it is an outline here, the later
    // fill covers its interior, which needs the path to be ended first.
    EXPECT_EQ(GpiFullArc(hps_, DRO_OUTLINE, kOne), GPI_OK);
    ASSERT_TRUE(GpiEndPath(hps_));
    EXPECT_EQ(Pel(120, 100), kWhite) << "nothing drawn in a path";
    EXPECT_EQ(GpiFillPath(hps_, 1, FPATH_ALTERNATE), GPI_OK);
    EXPECT_EQ(Pel(100, 100), kRed);
    EXPECT_EQ(Pel(119, 100), kRed);
}

// Wraps each call in a function without arguments, so that calls of different signatures fit one
// table. The lambdas capture by reference and so have to run while the test's locals are alive.
struct ErrorCase {
    const char* what;
    std::function<LONG()> call;
    ULONG error;
};

TEST_F(Arcs, RefusalsRecordThePlatformsErrors) {
    POINTL centre{50, 50};
    POINTL points[] = {{1, 1}, {2, 2}, {3, 3}};
    // One sharpness goes with each two points, so the negative second value matters only to the
    // call with four.
    FIXED sharp[] = {kOne, -kOne};
    // The full arc's multiplier is tried on both sides of its range, at -1.0 and 256.0. The
    // partial arc gets the raw value -1, the smallest step below zero.
    const ErrorCase cases[] = {
        {"negative multiplier", [&] { return GpiFullArc(hps_, DRO_OUTLINE, -kOne); },
         PMERR_INV_MULTIPLIER},
        {"huge multiplier", [&] { return GpiFullArc(hps_, DRO_OUTLINE, 256 * kOne); },
         PMERR_INV_MULTIPLIER},
        {"arc control", [&] { return GpiFullArc(hps_, 0, kOne); }, PMERR_INV_ARC_CONTROL},
        {"partial multiplier", [&] { return GpiPartialArc(hps_, &centre, -1, 0, kOne); },
         PMERR_INV_MULTIPLIER},
        {"partial centre", [&] { return GpiPartialArc(hps_, nullptr, kOne, 0, kOne); },
         PMERR_INVALID_PARAMETERS},
        {"point arc points", [&] { return GpiPointArc(hps_, nullptr); }, PMERR_INVALID_PARAMETERS},
        {"fillet count", [&] { return GpiPolyFillet(hps_, -1, points); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"sharp odd count", [&] { return GpiPolyFilletSharp(hps_, 3, points, sharp); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"sharp negative", [&] { return GpiPolyFilletSharp(hps_, 4, points, sharp); },
         PMERR_INV_SHARPNESS_PARM},
        {"sharp none", [&] { return GpiPolyFilletSharp(hps_, 2, points, nullptr); },
         PMERR_INVALID_PARAMETERS},
        {"spline points", [&] { return GpiPolySpline(hps_, 3, nullptr); },
         PMERR_INVALID_PARAMETERS},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(c.call(), GPI_ERROR) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
}

}  // namespace
