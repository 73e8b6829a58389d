// Lines and boxes: the pels they cover, the current position they leave,
// and their errors.
#include <functional>
#include <vector>

#include "drawing.h"

namespace {

using gpitest::kBlack;
using gpitest::kRed;
using gpitest::kWhite;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Lines : public gpitest::Drawing {};

TEST_F(Lines, LineCoversBothEndPelsAndMovesTheCurrentPosition) {
    Move(10, 10);
    POINTL end{50, 10};
    EXPECT_EQ(GpiLine(hps_, &end), GPI_OK);
    // Both ends are included, so the line from 10 to 50 covers 41 pels. The white pels around it
    // check that it stops there and is one pel thick.
    EXPECT_EQ(Pel(10, 10), kBlack);
    EXPECT_EQ(Pel(30, 10), kBlack);
    EXPECT_EQ(Pel(50, 10), kBlack);
    EXPECT_EQ(Pel(9, 10), kWhite);
    EXPECT_EQ(Pel(51, 10), kWhite);
    EXPECT_EQ(Pel(30, 11), kWhite);
    EXPECT_EQ(Pel(30, 9), kWhite);
    EXPECT_EQ(Position().x, 50);
    EXPECT_EQ(Position().y, 10);

    POINTL next{50, 40};  // on from there
    // There is no Move in between: the line must start at (50, 10), where the previous one left
    // the current position.
    EXPECT_EQ(GpiLine(hps_, &next), GPI_OK);
    EXPECT_EQ(Pel(50, 25), kBlack);
    EXPECT_EQ(Pel(50, 40), kBlack);
    EXPECT_EQ(Pel(50, 41), kWhite);
}

TEST_F(Lines, DiagonalLineCoversItsEndsAndNotItsSides) {
    Move(20, 20);
    POINTL end{60, 60};
    EXPECT_EQ(GpiLine(hps_, &end), GPI_OK);
    EXPECT_EQ(Pel(20, 20), kBlack);
    EXPECT_EQ(Pel(40, 40), kBlack);
    EXPECT_EQ(Pel(60, 60), kBlack);
    EXPECT_EQ(Pel(61, 61), kWhite);
    // Points three pels off the diagonal must stay clear on both sides, which leaves room for how
    // the steps are rounded.
    EXPECT_EQ(Pel(40, 43), kWhite);
    EXPECT_EQ(Pel(43, 40), kWhite);
}

TEST_F(Lines, XorLineDrawnTwiceLeavesThePicture) {
    Attrs([](tsr::gpi::Attributes& a) {
        a.line.lColor = CLR_BLUE;
        a.line.usMixMode = FM_XOR;
    });
    Move(10, 10);
    // The last point equals the start, so the figure closes on a pel that two segments share.
    POINTL points[] = {{100, 30}, {40, 90}, {10, 10}};
    EXPECT_EQ(GpiPolyLine(hps_, 3, points), GPI_OK);
    // XOR on white gives the inverse of blue. A shared end drawn by both of its segments would
    // flip twice and turn white again.
    EXPECT_EQ(Pel(100, 30), kWhite ^ gpitest::kBlue);
    EXPECT_EQ(Pel(10, 10), kWhite ^ gpitest::kBlue) << "the closing point once";
    Move(10, 10);
    EXPECT_EQ(GpiPolyLine(hps_, 3, points), GPI_OK);
    // The second pass must undo every pel of the first. Besides the three corners, (70, 60) is the
    // midpoint of the edge from (100, 30) to (40, 90).
    for (POINTL q : std::vector<POINTL>{{10, 10}, {100, 30}, {40, 90}, {70, 60}})
        EXPECT_EQ(Pel(q.x, q.y), kWhite) << q.x << "," << q.y;
}

TEST_F(Lines, PolyLineGoesThroughEveryPointAndEndsAtTheLast) {
    Move(10, 10);
    POINTL points[] = {{60, 10}, {60, 60}, {10, 60}};
    EXPECT_EQ(GpiPolyLine(hps_, 3, points), GPI_OK);
    EXPECT_EQ(Pel(35, 10), kBlack);
    EXPECT_EQ(Pel(60, 35), kBlack);
    EXPECT_EQ(Pel(35, 60), kBlack);
    EXPECT_EQ(Pel(10, 35), kWhite) << "not closed";
    EXPECT_EQ(Pel(35, 35), kWhite);
    EXPECT_EQ(Position().x, 10);
    EXPECT_EQ(Position().y, 60);
}

TEST_F(Lines, PolyLineDisjointJoinsPairsAndNotTheCurrentPosition) {
    // The position is placed so that a wrong line from it to the first point would run through
    // (55, 55), which is checked below.
    Move(100, 100);
    // The five points form two pairs and one left over, which draws nothing but still becomes the
    // current position.
    POINTL points[] = {{10, 10}, {50, 10}, {10, 30}, {50, 30}, {80, 80}};
    EXPECT_EQ(GpiPolyLineDisjoint(hps_, 5, points), GPI_OK);
    EXPECT_EQ(Pel(30, 10), kBlack);
    EXPECT_EQ(Pel(30, 30), kBlack);
    EXPECT_EQ(Pel(50, 20), kWhite) << "no line between the pairs";
    EXPECT_EQ(Pel(55, 55), kWhite) << "none from the current position";
    EXPECT_EQ(Pel(80, 80), kWhite) << "the odd last point only moves";
    EXPECT_EQ(Position().x, 80);
    EXPECT_EQ(Position().y, 80);
}

struct BoxCase {
    LONG control;
    ULONG corner;  // the pels of the corners and the edges
    ULONG inside;
};

TEST_F(Lines, BoxCoversBothCornersFilledOutlinedOrBoth) {
    // The colours show which part drew a pel: fills are red and outlines black, so with both the
    // outline has to lie on top of the fill's edge.
    const BoxCase cases[] = {
        {DRO_FILL, kRed, kRed}, {DRO_OUTLINE, kBlack, kWhite}, {DRO_OUTLINEFILL, kBlack, kRed}};
    for (const BoxCase& c : cases) {
        Clear();
        Move(20, 20);
        // Both corners belong to the box, making it 10 pels wide and 20 high. The white points
        // below lie one pel outside each of its four sides.
        POINTL corner{29, 39};
        EXPECT_EQ(GpiBox(hps_, c.control, &corner, 0, 0), GPI_OK);
        for (POINTL p : std::vector<POINTL>{{20, 20}, {29, 20}, {20, 39}, {29, 39}, {25, 20}})
            EXPECT_EQ(Pel(p.x, p.y), c.corner) << c.control << " at " << p.x << "," << p.y;
        EXPECT_EQ(Pel(25, 30), c.inside) << c.control;
        for (POINTL p : std::vector<POINTL>{{19, 20}, {30, 39}, {25, 40}, {25, 19}})
            EXPECT_EQ(Pel(p.x, p.y), kWhite) << c.control << " at " << p.x << "," << p.y;
        // Unlike a line, a box leaves the current position at its starting corner.
        EXPECT_EQ(Position().x, 20) << "the current position stays";
        EXPECT_EQ(Position().y, 20);
    }
}

// The corners may come in either order. Without sorting them, the fill would be empty or shifted
// by a pel.
TEST_F(Lines, BoxToALowerLeftCornerIsTheSameBox) {
    Move(29, 39);
    POINTL corner{20, 20};
    EXPECT_EQ(GpiBox(hps_, DRO_FILL, &corner, 0, 0), GPI_OK);
    EXPECT_EQ(Pel(20, 20), kRed);
    EXPECT_EQ(Pel(29, 39), kRed);
    EXPECT_EQ(Pel(30, 40), kWhite);
    EXPECT_EQ(Pel(19, 19), kWhite);
}

TEST_F(Lines, RoundedBoxLeavesItsCornerPelsClear) {
    for (LONG control : {DRO_FILL, DRO_OUTLINE}) {
        Clear();
        Move(20, 20);
        POINTL corner{79, 59};
        // With 20 and 16 as full axes, the corner curve is centred near (30, 28). For (22, 22) the
        // sum 0.8² + 0.75² is about 1.2, more than 1, so the pel lies outside it.
        EXPECT_EQ(GpiBox(hps_, control, &corner, 20, 16), GPI_OK);
        EXPECT_EQ(Pel(20, 20), kWhite) << control;
        EXPECT_EQ(Pel(79, 59), kWhite) << control;
        EXPECT_EQ(Pel(22, 22), kWhite) << control;
        // The colour depends on the control, red for the fill and black for the outline, so the
        // test only asks for something other than white.
        EXPECT_NE(Pel(50, 20), kWhite) << control << ": the edges stay";
        EXPECT_NE(Pel(79, 40), kWhite) << control;
    }
}

TEST_F(Lines, BoxInAnAreaAddsItsOutline) {
    ASSERT_TRUE(GpiBeginArea(hps_, BA_NOBOUNDARY));
    Move(20, 20);
    POINTL corner{40, 40};
    // Inside an area even DRO_OUTLINE only adds to the figure, and GpiEndArea fills it.
    EXPECT_EQ(GpiBox(hps_, DRO_OUTLINE, &corner, 0, 0), GPI_OK);
    EXPECT_EQ(Pel(30, 30), kWhite) << "nothing drawn before the area ends";
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
    EXPECT_EQ(Pel(30, 30), kRed);
    // With BA_NOBOUNDARY the edge pels take the fill colour too; a drawn boundary would make them
    // black.
    EXPECT_EQ(Pel(20, 20), kRed);
    EXPECT_EQ(Pel(41, 41), kWhite);
}

TEST_F(Lines, TheWorldTransformPlacesLinesAndBoxes) {
    // The scale factors are 16.16 fixed point, while the shifts in the last row are plain
    // integers.
    MATRIXLF scale{2 << 16, 0, 0, 0, 2 << 16, 0, 30, 10, 1};  // twice, then right 30, up 10
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &scale, TRANSFORM_REPLACE));
    Move(10, 10);
    POINTL end{40, 10};
    EXPECT_EQ(GpiLine(hps_, &end), GPI_OK);
    // World (10, 10) becomes (2 * 10 + 30, 2 * 10 + 10) = (50, 30), and (40, 10) becomes (110,
    // 30).
    EXPECT_EQ(Pel(50, 30), kBlack);
    EXPECT_EQ(Pel(110, 30), kBlack);
    EXPECT_EQ(Pel(111, 30), kWhite);
    EXPECT_EQ(Pel(49, 30), kWhite);
    Move(10, 20);
    POINTL corner{20, 30};
    EXPECT_EQ(GpiBox(hps_, DRO_FILL, &corner, 0, 0), GPI_OK);
    // The box corners (10, 20) and (20, 30) land on (50, 50) and (70, 70). Both are included after
    // the transform, so the box covers 21 pels each way.
    EXPECT_EQ(Pel(50, 50), kRed);
    EXPECT_EQ(Pel(70, 70), kRed) << "both device corners";
    EXPECT_EQ(Pel(71, 70), kWhite);
    EXPECT_EQ(Pel(49, 50), kWhite);
}

// call runs only inside the loop, so each refusal is followed at once by the reading of its error
// code.
struct ErrorCase {
    const char* what;
    std::function<LONG()> call;
    ULONG error;
};

TEST_F(Lines, RefusalsRecordThePlatformsErrors) {
    // The lambdas below capture these by reference, so they must outlive the table.
    POINTL p{5, 5};
    POINTL points[] = {{1, 1}, {2, 2}};
    const ErrorCase cases[] = {
        {"box control 0", [&] { return GpiBox(hps_, 0, &p, 0, 0); }, PMERR_INV_BOX_CONTROL},
        {"box control 4", [&] { return GpiBox(hps_, 4, &p, 0, 0); }, PMERR_INV_BOX_CONTROL},
        {"box no corner", [&] { return GpiBox(hps_, DRO_FILL, nullptr, 0, 0); },
         PMERR_INVALID_PARAMETERS},
        {"box rounding", [&] { return GpiBox(hps_, DRO_FILL, &p, -1, 0); },
         PMERR_INV_BOX_ROUNDING_PARM},
        {"line no point", [&] { return GpiLine(hps_, nullptr); }, PMERR_INVALID_PARAMETERS},
        {"polyline count", [&] { return GpiPolyLine(hps_, -1, points); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"polyline points", [&] { return GpiPolyLine(hps_, 2, nullptr); },
         PMERR_INVALID_PARAMETERS},
        {"disjoint count", [&] { return GpiPolyLineDisjoint(hps_, -2, points); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"bad space", [&] { return GpiLine(0x7777, &p); }, PMERR_INV_HPS},
        {"move no point", [&] { return static_cast<LONG>(GpiMove(hps_, nullptr)); },
         PMERR_INVALID_PARAMETERS},
    };
    for (const ErrorCase& c : cases) {
        // GpiMove answers FALSE, which has the same value 0 as GPI_ERROR, so one comparison serves
        // every case.
        EXPECT_EQ(c.call(), GPI_ERROR) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    // The point (5, 5) is the end or corner in most cases, so a call that drew before refusing
    // would leave a mark there.
    EXPECT_EQ(Pel(5, 5), kWhite) << "nothing drawn";
}

}  // namespace
