// Markers: the symbols centred on their points in the marker box, the
// current position, and their errors.
#include <vector>

#include "drawing.h"

namespace {

using gpitest::kBlack;
using gpitest::kWhite;

class Markers : public gpitest::Drawing {};

// The offsets count in pels from the marked point, with y growing upwards. on must be drawn and
// off must stay clear.
struct SymbolCase {
    LONG symbol;
    std::vector<POINTL> on;  // relative to the centre
    std::vector<POINTL> off;
};

// The default symbols reach 4 pels to each side of the centre, so offsets of 5 must be clear.
// Points within that reach tell similar shapes apart, such as the hollow and solid squares by
// their centre.
TEST_F(Markers, SymbolsAreCentredOnTheirPointInTheDefaultBox) {
    const SymbolCase cases[] = {
        {MARKSYM_DEFAULT, {{0, 0}, {4, 4}, {-4, -4}, {4, -4}}, {{0, 4}, {5, 5}}},
        {MARKSYM_CROSS, {{0, 0}, {4, 4}, {-4, 4}}, {{4, 0}, {0, -4}}},
        {MARKSYM_PLUS, {{0, 0}, {4, 0}, {0, -4}}, {{4, 4}, {0, 5}}},
        {MARKSYM_SQUARE, {{4, 4}, {-4, 0}, {0, -4}}, {{0, 0}, {5, 0}}},
        {MARKSYM_SOLIDSQUARE, {{0, 0}, {4, 4}, {-3, 2}}, {{5, 0}, {0, -5}}},
        {MARKSYM_DIAMOND, {{4, 0}, {0, 4}, {2, 2}}, {{0, 0}, {4, 4}}},
        {MARKSYM_SOLIDDIAMOND, {{0, 0}, {4, 0}, {1, 1}}, {{4, 4}, {-3, -3}}},
        {MARKSYM_EIGHTPOINTSTAR, {{0, 0}, {4, 0}, {3, 3}}, {{4, 2}}},
        {MARKSYM_SIXPOINTSTAR, {{0, 4}, {0, -4}}, {{4, 0}, {-4, 0}}},
        {MARKSYM_SMALLCIRCLE, {{2, 0}, {0, -2}}, {{0, 0}, {4, 4}}},
        {MARKSYM_DOT, {{0, 0}}, {{3, 0}, {0, 3}}},
        {MARKSYM_BLANK, {}, {{0, 0}, {4, 4}}},
    };
    for (const SymbolCase& c : cases) {
        Clear();
        ASSERT_TRUE(GpiSetMarker(hps_, c.symbol));
        POINTL at{60, 60};
        // MARKSYM_BLANK must also answer GPI_OK, though it draws nothing.
        EXPECT_EQ(GpiMarker(hps_, &at), GPI_OK) << c.symbol;
        for (POINTL p : c.on)
            EXPECT_EQ(Pel(60 + p.x, 60 + p.y), kBlack) << c.symbol << " at " << p.x << "," << p.y;
        for (POINTL p : c.off)
            EXPECT_EQ(Pel(60 + p.x, 60 + p.y), kWhite) << c.symbol << " at " << p.x << "," << p.y;
    }
}

TEST_F(Markers, TheMarkerBoxSizesThem) {
    ASSERT_TRUE(GpiSetMarker(hps_, MARKSYM_PLUS));
    // A box of 21 by 11, in 16.16 fixed point, gives arms of 10 pels across and 5 up and down. The
    // pels at 71 and 66 are the first ones outside.
    SIZEF box{21 << 16, 11 << 16};
    ASSERT_TRUE(GpiSetMarkerBox(hps_, &box));
    POINTL at{60, 60};
    EXPECT_EQ(GpiMarker(hps_, &at), GPI_OK);
    EXPECT_EQ(Pel(70, 60), kBlack);
    EXPECT_EQ(Pel(50, 60), kBlack);
    EXPECT_EQ(Pel(71, 60), kWhite);
    EXPECT_EQ(Pel(60, 65), kBlack);
    EXPECT_EQ(Pel(60, 66), kWhite);
}

TEST_F(Markers, PolyMarkerMarksEveryPointAndMovesToTheLast) {
    POINTL points[] = {{20, 20}, {60, 30}, {100, 40}};
    EXPECT_EQ(GpiPolyMarker(hps_, 3, points), GPI_OK);
    // This relies on the default symbol being a diagonal cross, which passes through the pel 3
    // right and 3 up from its centre.
    for (POINTL p : points) EXPECT_EQ(Pel(p.x + 3, p.y + 3), kBlack) << p.x;
    // (40, 25) is the midpoint between the first two markers.
    EXPECT_EQ(Pel(40, 25), kWhite) << "no lines between them";
    EXPECT_EQ(Position().x, 100);
    EXPECT_EQ(Position().y, 40);
}

TEST_F(Markers, Refusals) {
    POINTL p{5, 5};
    EXPECT_EQ(GpiPolyMarker(hps_, -1, &p), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_EQ(GpiPolyMarker(hps_, 1, nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    // The argument is valid this time; only the open path makes the marker refused.
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    EXPECT_EQ(GpiMarker(hps_, &p), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_IN_PATH);
    EXPECT_EQ(Pel(5, 5), kWhite);
}

}  // namespace
