// Areas: the figures between GpiBeginArea and GpiEndArea, filled winding or
// alternate, with or without their boundary, and the errors of the bracket.
#include <functional>

#include "drawing.h"

namespace {

using gpitest::kBlack;
using gpitest::kRed;
using gpitest::kWhite;

// Draws figures between GpiBeginArea and GpiEndArea and then samples single pels: red where the
// fill must reach, black where a boundary is stroked, white where nothing may be painted. The
// drawing calls inside the bracket only collect figures, and the painting happens when GpiEndArea
// closes it. The options given at the start choose the fill rule and whether the edge is stroked,
// left bare or excluded. The last test makes calls in the wrong state and checks both the failing
// answer and the error code left behind.
class Areas : public gpitest::Drawing {
protected:
    // A five-pointed star drawn in one stroke about (100, 100): its centre
    // is wound twice.
    void Star() {
        Move(100, 180);
        POINTL points[] = {{147, 35}, {24, 125}, {176, 125}, {53, 35}, {100, 180}};
        ASSERT_EQ(GpiPolyLine(hps_, 5, points), GPI_OK);
    }
};

struct StarCase {
    ULONG options;
    ULONG centre;
};

TEST_F(Areas, WindingFillsTheStarsCentreAlternateDoesNot) {
    const StarCase cases[] = {{BA_WINDING, kRed}, {BA_ALTERNATE, kWhite}};
    for (const StarCase& c : cases) {
        Clear();
        ASSERT_TRUE(GpiBeginArea(hps_, c.options));
        Star();
        // This pel lies in the star's upper point, so it would be red already if the fill did not
        // wait for GpiEndArea.
        EXPECT_EQ(Pel(100, 140), kWhite) << "nothing before the area ends";
        EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
        EXPECT_EQ(Pel(100, 100), c.centre) << c.options;
        EXPECT_EQ(Pel(100, 150), kRed) << c.options << ": a point of the star";
        EXPECT_EQ(Pel(100, 40), kWhite) << c.options << ": between two points";
    }
}

TEST_F(Areas, FiguresCloseByThemselvesAndEachMoveStartsOne) {
    ASSERT_TRUE(GpiBeginArea(hps_, BA_NOBOUNDARY));
    Move(20, 20);
    POINTL first[] = {{60, 20}, {60, 60}};  // a triangle left open
    EXPECT_EQ(GpiPolyLine(hps_, 2, first), GPI_OK);
    Move(100, 20);
    POINTL second[] = {{140, 20}, {140, 60}, {100, 60}};
    EXPECT_EQ(GpiPolyLine(hps_, 3, second), GPI_OK);
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
    EXPECT_EQ(Pel(50, 30), kRed);
    // The closing edge runs from (60, 60) back to (20, 20), the line y = x: (50, 30) lies below
    // it, inside, and (30, 50) above it, outside.
    EXPECT_EQ(Pel(30, 50), kWhite) << "the far side of the triangle's closing edge";
    EXPECT_EQ(Pel(120, 40), kRed);
    EXPECT_EQ(Pel(80, 40), kWhite) << "no figure joins the two";
}

TEST_F(Areas, BoundaryIsStrokedInTheLineAttributes) {
    ASSERT_TRUE(GpiBeginArea(hps_, BA_BOUNDARY));
    Move(20, 20);
    POINTL corner{60, 60};
    EXPECT_EQ(GpiBox(hps_, DRO_OUTLINE, &corner, 0, 0), GPI_OK);
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
    EXPECT_EQ(Pel(20, 40), kBlack);
    EXPECT_EQ(Pel(60, 60), kBlack);
    EXPECT_EQ(Pel(40, 40), kRed);
    EXPECT_EQ(Pel(61, 40), kWhite);
}

TEST_F(Areas, ExcludedBoundaryLeavesTheEdgePels) {
    ASSERT_TRUE(GpiBeginArea(hps_, BA_EXCL));
    Move(20, 20);
    POINTL points[] = {{60, 20}, {60, 60}, {20, 60}};
    EXPECT_EQ(GpiPolyLine(hps_, 3, points), GPI_OK);
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
    EXPECT_EQ(Pel(40, 40), kRed);
    // (59, 59) and (21, 21) are the outermost interior pels on the diagonal: the exclusion takes
    // the edge itself and no pel more.
    EXPECT_EQ(Pel(59, 59), kRed);
    EXPECT_EQ(Pel(60, 60), kWhite) << "the corner is boundary";
    for (POINTL edge : {POINTL{60, 40}, POINTL{20, 40}, POINTL{40, 60}, POINTL{40, 20}})
        EXPECT_EQ(Pel(edge.x, edge.y), kWhite) << edge.x << "," << edge.y;
    EXPECT_EQ(Pel(21, 21), kRed);
}

TEST_F(Areas, ArcsAndLinesJoinInOneFigure) {
    Attrs([](tsr::gpi::Attributes& a) { a.arc = ARCPARAMS{1, 1, 0, 0}; });
    ASSERT_TRUE(GpiBeginArea(hps_, BA_NOBOUNDARY));
    Move(100, 100);
    POINTL centre{100, 100};
    // With unit arc parameters the fixed-point multiplier 40 << 16 is a radius of 40. The call
    // first joins the current position to the arc's start at (140, 100), then sweeps 90 degrees to
    // (100, 140).
    EXPECT_EQ(GpiPartialArc(hps_, &centre, 40 << 16, 0, 90 << 16), GPI_OK);
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);  // closes back to the centre: a quarter pie
    EXPECT_EQ(Pel(115, 115), kRed);
    EXPECT_EQ(Pel(85, 115), kWhite);
    EXPECT_EQ(Pel(115, 85), kWhite);
}

struct ErrorCase {
    const char* what;
    std::function<LONG()> call;
    ULONG error;
};

TEST_F(Areas, BracketErrors) {
    POINTL p{5, 5};
    EXPECT_EQ(GpiEndArea(hps_), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_NOT_IN_AREA);
    EXPECT_FALSE(GpiBeginArea(hps_, 0x80));
    EXPECT_EQ(LastCode(), PMERR_INV_AREA_CONTROL);
    ASSERT_TRUE(GpiBeginArea(hps_, BA_WINDING));
    // A BOOL call that fails gives 0 once cast to LONG, which equals GPI_ERROR, so one comparison
    // serves calls of both return types.
    const ErrorCase inArea[] = {
        {"nested", [&] { return static_cast<LONG>(GpiBeginArea(hps_, 0)); }, PMERR_ALREADY_IN_AREA},
        {"path", [&] { return static_cast<LONG>(GpiBeginPath(hps_, 1)); }, PMERR_INV_IN_AREA},
        {"marker", [&] { return GpiMarker(hps_, &p); }, PMERR_INV_IN_AREA},
    };
    for (const ErrorCase& c : inArea) {
        EXPECT_EQ(c.call(), GPI_ERROR) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK) << "the area is still open";
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    EXPECT_FALSE(GpiBeginArea(hps_, 0));
    EXPECT_EQ(LastCode(), PMERR_INV_IN_PATH);
}

}  // namespace
