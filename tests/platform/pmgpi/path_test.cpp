// Paths: filled, stroked wide, outlined, modified to their stroke, made the
// clip path or a region, and the errors of the bracket.
#include <functional>

#include "drawing.h"

namespace {

using gpitest::kBlack;
using gpitest::kRed;
using gpitest::kWhite;

// An ASSERT in one of these helpers returns from the helper alone, so the test goes on even if the
// path was not built. What is drawn between GpiBeginPath and GpiEndPath is collected instead of
// painted. Fill, stroke and region calls then use the ended path up, so each of them needs a path
// built afresh.
class Paths : public gpitest::Drawing {
protected:
    // Path 1: the box from (x0, y0) to (x1, y1).
    void BoxPath(LONG x0, LONG y0, LONG x1, LONG y1) {
        ASSERT_TRUE(GpiBeginPath(hps_, 1));
        Move(x0, y0);
        POINTL corner{x1, y1};
        ASSERT_EQ(GpiBox(hps_, DRO_OUTLINE, &corner, 0, 0), GPI_OK);
        ASSERT_TRUE(GpiEndPath(hps_));
    }
    // Path 1: the horizontal line from (x0, y) to (x1, y).
    void LinePath(LONG x0, LONG x1, LONG y) {
        ASSERT_TRUE(GpiBeginPath(hps_, 1));
        Move(x0, y);
        POINTL end{x1, y};
        ASSERT_EQ(GpiLine(hps_, &end), GPI_OK);
        ASSERT_TRUE(GpiEndPath(hps_));
    }
    // Paints at once, outside any bracket, so the clip path in force decides which of the pels
    // show.
    void FillBox(LONG x0, LONG y0, LONG x1, LONG y1) {
        Move(x0, y0);
        POINTL corner{x1, y1};
        ASSERT_EQ(GpiBox(hps_, DRO_FILL, &corner, 0, 0), GPI_OK);
    }
};

// The box takes in both corners: (20, 20) and (60, 50) turn red and x 61 stays white. The first
// fill removes path 1, so the second reports it as unknown.
TEST_F(Paths, FillPathFillsWithTheAreaAttributesAndUsesThePathUp) {
    BoxPath(20, 20, 60, 50);
    EXPECT_EQ(Pel(40, 35), kWhite) << "nothing drawn in the path";
    EXPECT_EQ(GpiFillPath(hps_, 1, FPATH_ALTERNATE), GPI_OK);
    EXPECT_EQ(Pel(40, 35), kRed);
    EXPECT_EQ(Pel(20, 20), kRed);
    EXPECT_EQ(Pel(60, 50), kRed);
    EXPECT_EQ(Pel(61, 50), kWhite);
    EXPECT_EQ(GpiFillPath(hps_, 1, FPATH_ALTERNATE), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_PATH_UNKNOWN);
}

// Two edges are drawn, (20, 20) to (80, 20) to (80, 80). The fill supplies the third along x = y,
// so (70, 30) below it is inside and (30, 70) above it is not.
TEST_F(Paths, OpenFiguresCloseForTheFill) {
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    Move(20, 20);
    POINTL points[] = {{80, 20}, {80, 80}};
    EXPECT_EQ(GpiPolyLine(hps_, 2, points), GPI_OK);
    ASSERT_TRUE(GpiEndPath(hps_));
    EXPECT_EQ(GpiFillPath(hps_, 1, FPATH_WINDING), GPI_OK);
    EXPECT_EQ(Pel(70, 30), kRed);
    EXPECT_EQ(Pel(30, 70), kWhite);
}

// A width of 10 reaches 5 to each side of y 100, about 95 to 105: 96 and 104 are painted, 93 and
// 107 are not.
TEST_F(Paths, StrokePathPaintsTheGeometricWidthInTheAreaAttributes) {
    Attrs([](tsr::gpi::Attributes& a) { a.line.lGeomWidth = 10; });
    LinePath(40, 160, 100);
    EXPECT_EQ(GpiStrokePath(hps_, 1, 0), GPI_OK);
    EXPECT_EQ(Pel(100, 100), kRed);
    EXPECT_EQ(Pel(100, 104), kRed) << "4 pels off the line";
    EXPECT_EQ(Pel(100, 96), kRed);
    EXPECT_EQ(Pel(100, 107), kWhite);
    EXPECT_EQ(Pel(100, 93), kWhite);
    EXPECT_EQ(Pel(30, 100), kWhite) << "flat ends";
    EXPECT_EQ(GpiStrokePath(hps_, 1, 0), GPI_ERROR) << "the path is used up";
}

TEST_F(Paths, ModifiedPathFillsAsTheWideStroke) {
    Attrs([](tsr::gpi::Attributes& a) { a.line.lGeomWidth = 10; });
    LinePath(40, 160, 100);
    // The line is replaced by the outline of its wide stroke and the path stays defined, so the
    // fill below finds it and paints what GpiStrokePath would.
    EXPECT_TRUE(GpiModifyPath(hps_, 1, MPATH_STROKE));
    EXPECT_EQ(Pel(100, 100), kWhite) << "modifying draws nothing";
    EXPECT_EQ(GpiFillPath(hps_, 1, FPATH_ALTERNATE), GPI_OK);
    EXPECT_EQ(Pel(100, 100), kRed);
    EXPECT_EQ(Pel(100, 104), kRed);
    EXPECT_EQ(Pel(100, 96), kRed);
    EXPECT_EQ(Pel(100, 107), kWhite);
    EXPECT_EQ(Pel(30, 100), kWhite);
}

TEST_F(Paths, OutlinePathStrokesTheCosmeticLine) {
    BoxPath(20, 20, 60, 50);
    EXPECT_EQ(GpiOutlinePath(hps_, 1, 0), GPI_OK);
    EXPECT_EQ(Pel(20, 20), kBlack);
    EXPECT_EQ(Pel(60, 35), kBlack);
    EXPECT_EQ(Pel(40, 35), kWhite);
}

TEST_F(Paths, CloseFigureAddsTheClosingEdge) {
    // Unlike a fill, GpiOutlinePath adds no closing edge. (50, 50) is the middle of the way from
    // (80, 80) back to (20, 20) and turns black only after GpiCloseFigure, while (80, 50) is on a
    // drawn edge both times. Clear keeps the lines of one round out of the next.
    for (bool close : {false, true}) {
        Clear();
        ASSERT_TRUE(GpiBeginPath(hps_, 1));
        Move(20, 20);
        POINTL points[] = {{80, 20}, {80, 80}};
        EXPECT_EQ(GpiPolyLine(hps_, 2, points), GPI_OK);
        if (close) {
            EXPECT_TRUE(GpiCloseFigure(hps_));
        }
        ASSERT_TRUE(GpiEndPath(hps_));
        EXPECT_EQ(GpiOutlinePath(hps_, 1, 0), GPI_OK);
        EXPECT_EQ(Pel(50, 50), close ? kBlack : kWhite) << close;
        EXPECT_EQ(Pel(80, 50), kBlack);
    }
}

TEST_F(Paths, ClipPathLimitsLaterDrawingUntilReset) {
    BoxPath(50, 50, 99, 99);
    EXPECT_TRUE(GpiSetClipPath(hps_, 1, SCP_AND | SCP_ALTERNATE));
    FillBox(0, 0, 199, 179);
    EXPECT_EQ(Pel(75, 75), kRed);
    EXPECT_EQ(Pel(50, 50), kRed);
    EXPECT_EQ(Pel(99, 99), kRed);
    EXPECT_EQ(Pel(100, 75), kWhite);
    EXPECT_EQ(Pel(49, 75), kWhite);
    EXPECT_EQ(Pel(10, 10), kWhite);

    BoxPath(80, 0, 150, 150);  // narrows it
    EXPECT_TRUE(GpiSetClipPath(hps_, 1, SCP_AND));
    // The clip is now the overlap of both boxes, x 80 to 99 and y 50 to 99. Blue tells this fill
    // from the first: (70, 90) is outside the overlap and keeps its red, (120, 90) is only in the
    // second box and stays white.
    Attrs([](tsr::gpi::Attributes& a) { a.area.lColor = CLR_BLUE; });
    FillBox(0, 0, 199, 179);
    EXPECT_EQ(Pel(90, 90), gpitest::kBlue);
    EXPECT_EQ(Pel(70, 90), kRed) << "as before";
    EXPECT_EQ(Pel(120, 90), kWhite);

    EXPECT_TRUE(GpiSetClipPath(hps_, 0, SCP_RESET));
    FillBox(0, 0, 199, 179);
    EXPECT_EQ(Pel(10, 10), gpitest::kBlue);
}

TEST_F(Paths, PathToRegionAnswersThePelsThePathFills) {
    // The path fills pels 20 to 59 and 30 to 69. A region's right and top are exclusive, so its
    // box ends at 60 and 70.
    BoxPath(20, 30, 59, 69);
    HRGN hrgn = GpiPathToRegion(hps_, 1, FPATH_ALTERNATE);
    ASSERT_NE(hrgn, 0u);
    RECTL box{};
    EXPECT_EQ(GpiQueryRegionBox(0, hrgn, &box), RGN_RECT);
    EXPECT_EQ(box.xLeft, 20);
    EXPECT_EQ(box.yBottom, 30);
    EXPECT_EQ(box.xRight, 60);
    EXPECT_EQ(box.yTop, 70);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
    EXPECT_EQ(GpiPathToRegion(hps_, 1, FPATH_ALTERNATE), 0u) << "the path is used up";
    EXPECT_EQ(LastCode(), PMERR_PATH_UNKNOWN);
}

TEST_F(Paths, ExcludedBoundaryRegionHasTheInsideOnly) {
    BoxPath(20, 30, 59, 69);
    // FPATH_EXCL drops the boundary pels on each side. Pels 21 to 58 and 31 to 68 remain, hence
    // the exclusive edges 59 and 69.
    HRGN hrgn = GpiPathToRegion(hps_, 1, FPATH_ALTERNATE | FPATH_EXCL);
    ASSERT_NE(hrgn, 0u);
    RECTL box{};
    EXPECT_EQ(GpiQueryRegionBox(0, hrgn, &box), RGN_RECT);
    EXPECT_EQ(box.xLeft, 21);
    EXPECT_EQ(box.yBottom, 31);
    EXPECT_EQ(box.xRight, 59);
    EXPECT_EQ(box.yTop, 69);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

// Calls that answer a BOOL are cast to LONG, so that their FALSE compares equal to GPI_ERROR,
// which is 0.
struct ErrorCase {
    const char* what;
    std::function<LONG()> call;
    ULONG error;
};

TEST_F(Paths, BracketErrors) {
    // No path is defined while these run, yet bad options must report their own code and not
    // PMERR_PATH_UNKNOWN, so options are checked before the path is looked up.
    const ErrorCase outside[] = {
        {"path id", [&] { return static_cast<LONG>(GpiBeginPath(hps_, 2)); }, PMERR_INV_PATH_ID},
        {"end", [&] { return static_cast<LONG>(GpiEndPath(hps_)); }, PMERR_NOT_IN_PATH},
        {"close", [&] { return static_cast<LONG>(GpiCloseFigure(hps_)); }, PMERR_NOT_IN_PATH},
        {"no path", [&] { return GpiFillPath(hps_, 1, 0); }, PMERR_PATH_UNKNOWN},
        {"fill options", [&] { return GpiFillPath(hps_, 1, 0x100); }, PMERR_INV_FILL_PATH_OPTIONS},
        {"modify mode", [&] { return static_cast<LONG>(GpiModifyPath(hps_, 1, 1)); },
         PMERR_INV_MODIFY_PATH_MODE},
        {"clip options", [&] { return static_cast<LONG>(GpiSetClipPath(hps_, 1, 0x100)); },
         PMERR_INV_CLIP_PATH_OPTIONS},
        {"reset options", [&] { return static_cast<LONG>(GpiSetClipPath(hps_, 0, SCP_AND)); },
         PMERR_INV_CLIP_PATH_OPTIONS},
    };
    for (const ErrorCase& c : outside) {
        EXPECT_EQ(c.call(), GPI_ERROR) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    // A refused second begin, and the refused fill after it, must leave the first bracket open;
    // the GpiEndPath below succeeds only then.
    EXPECT_FALSE(GpiBeginPath(hps_, 1));
    EXPECT_EQ(LastCode(), PMERR_ALREADY_IN_PATH);
    EXPECT_EQ(GpiFillPath(hps_, 1, 0), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_IN_PATH);
    ASSERT_TRUE(GpiEndPath(hps_)) << "the path is still open";
    EXPECT_EQ(GpiFillPath(hps_, 2, 0), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_PATH_ID);
}

}  // namespace
