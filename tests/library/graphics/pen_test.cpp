// Pens: the attributes a pen applies, closed figures, paths.
#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include "drawsupport.h"

namespace {

using namespace drawtest;

// Draws with wPen on the fixture's white canvas and checks the result in two ways: by reading pels
// back and by asking GPI for the line and area attributes in force. A pen keeps its own settings
// and applies them when it is connected, while fills take theirs from a wFillPattern. Paths and
// areas are brackets: what is drawn between begin and end is collected and used when the bracket
// closes. The last tests check that pen and space forget each other, whichever goes first.
constexpr ULONG kLineMask =
    LBB_COLOR | LBB_MIX_MODE | LBB_WIDTH | LBB_GEOM_WIDTH | LBB_TYPE | LBB_END | LBB_JOIN;
// GPI reads and writes only the attributes named in a mask, so one left out here would go
// unchecked.
constexpr ULONG kAreaMask = ABB_COLOR | ABB_MIX_MODE | ABB_SET | ABB_SYMBOL;

class PenTest : public DrawingTest {
protected:
    LINEBUNDLE Line() {
        LINEBUNDLE bundle{};
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
        // returning void. After a failure the caller gets whatever the bundle holds.
        EXPECT_NE(GpiQueryAttrs(hps(), PRIM_LINE, kLineMask, &bundle), GPI_ALTERROR);
        return bundle;
    }
    AREABUNDLE Area() {
        AREABUNDLE bundle{};
        EXPECT_NE(GpiQueryAttrs(hps(), PRIM_AREA, kAreaMask, &bundle), GPI_ALTERROR);
        return bundle;
    }
};

TEST_F(PenTest, NewPenAppliesEveryLineAttribute) {
    LINEBUNDLE other{};
    other.lColor = 2;
    other.usMixMode = FM_XOR;
    other.fxWidth = LINEWIDTH_THICK;
    other.lGeomWidth = 5;
    other.usType = LINETYPE_DOT;
    other.usEnd = LINEEND_ROUND;
    other.usJoin = LINEJOIN_MITRE;
    // Every attribute now differs from a new pen's defaults, so the values expected below can only
    // come from the pen.
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_LINE, kLineMask, 0, &other));

    wPen pen(ps);
    LINEBUNDLE line = Line();
    EXPECT_EQ(line.lColor, 7);
    EXPECT_EQ(line.usMixMode, FM_OVERPAINT);
    EXPECT_EQ(line.fxWidth, LINEWIDTH_NORMAL);
    EXPECT_EQ(line.lGeomWidth, 1);
    EXPECT_EQ(line.usType, LINETYPE_SOLID);
    EXPECT_EQ(line.usEnd, LINEEND_FLAT);
    EXPECT_EQ(line.usJoin, LINEJOIN_BEVEL);
    EXPECT_EQ(ps->GetCurrentPen(), &pen);
    EXPECT_EQ(pen.GetToolFlags() & 5u, 5u);
}

// A setter answers 0 while there is no space to change, but the value is kept and ConnectTo
// applies it.
TEST_F(PenTest, SettersOfADisconnectedPenWaitForTheConnection) {
    wPen pen;
    EXPECT_EQ(pen.SetColor(kRed), 0);
    EXPECT_EQ(pen.SetLineStyle(LINETYPE_DOT), 0);
    EXPECT_EQ(pen.SetLineJoinStyle(wLineJoinRound), 0);
    pen.ConnectTo(ps);
    LINEBUNDLE line = Line();
    EXPECT_EQ(line.lColor, kRed);
    EXPECT_EQ(line.usType, LINETYPE_DOT);
    EXPECT_EQ(line.usJoin, LINEJOIN_ROUND);
    // Connected, a setter changes the platform attribute at once.
    EXPECT_EQ(pen.SetGeomLineWidth(4), 1);
    EXPECT_EQ(Line().lGeomWidth, 4);
}

// For edges 0 and 10 the line runs through pels 0 to 9. The middle, (5, 5), stays white because
// the box is not filled.
TEST_F(PenTest, BoxOfARectangleLeavesOutItsRightAndTopEdges) {
    wPen pen(ps);
    pen.SetColor(kRed);
    ASSERT_EQ(pen.Box(wRectl(0, 0, 10, 10)), GPI_OK);
    struct Case {
        long x, y, colour;
    } cases[] = {{0, 0, kRed},    {9, 9, kRed},    {0, 9, kRed},   {9, 0, kRed},
                 {5, 0, kRed},    {0, 5, kRed},    {5, 5, kWhite}, {10, 10, kWhite},
                 {10, 5, kWhite}, {5, 10, kWhite}, {10, 0, kWhite}};
    for (const Case& c : cases)
        EXPECT_EQ(Pel(c.x, c.y), c.colour) << "pel (" << c.x << ", " << c.y << ")";
}

TEST_F(PenTest, FilledBoxTakesThePatternFirst) {
    wPen pen(ps);
    wFillPattern pattern(ps);
    pattern.SetColor(kBlue);
    AREABUNDLE green{};
    green.lColor = kGreen;
    // Set through GPI behind the pattern's back: unless Box applies the pattern again before
    // filling, the inside comes out green.
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_AREA, ABB_COLOR, 0, &green));
    ASSERT_EQ(pen.Box(wRectl(20, 20, 30, 30), wDrawFill, &pattern), GPI_OK);
    EXPECT_EQ(Pel(25, 25), kBlue);
    EXPECT_EQ(Pel(29, 29), kBlue);
    EXPECT_EQ(Pel(30, 25), kWhite);
    EXPECT_EQ(ps->GetCurrentFillPattern(), &pattern);
}

TEST_F(PenTest, PaintPathStrokesInThePenColourAndRestoresTheAreaAttributes) {
    AREABUNDLE before{};
    before.lColor = kGreen;
    before.usMixMode = FM_OR;
    before.usSet = LCID_DEFAULT;
    before.usSymbol = PATSYM_HALFTONE;
    // None of these may show in the stroke, and all of them have to be back after PaintPath,
    // although GPI strokes paths with the area attributes.
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_AREA, kAreaMask, 0, &before));

    wPen pen(ps);
    pen.SetColor(kRed);
    pen.SetGeomLineWidth(1);
    ASSERT_EQ(pen.BeginPath(), 1);
    pen.MoveTo(10, 40);
    pen.LineTo(50, 40);
    EXPECT_EQ(pen.InPath(), 1);
    EXPECT_EQ(pen.PaintPath(), GPI_OK);
    EXPECT_EQ(pen.InPath(), 0);

    // Solid in the pen's colour, not half-toned in the area colour.
    for (long x = 20; x < 24; ++x) EXPECT_EQ(Pel(x, 40), kRed) << x;
    AREABUNDLE after = Area();
    EXPECT_EQ(after.lColor, before.lColor);
    EXPECT_EQ(after.usMixMode, before.usMixMode);
    EXPECT_EQ(after.usSet, before.usSet);
    EXPECT_EQ(after.usSymbol, before.usSymbol);
}

// The box drawn inside the bracket is collected as a path and becomes the clip path. The later
// fill covers the whole canvas but may only reach the inside of that box.
TEST_F(PenTest, PathMadeTheClipPathClipsLaterDrawing) {
    wPen pen(ps);
    ASSERT_EQ(pen.BeginPath(), 1);
    pen.Box(wRectl(10, 10, 20, 20));
    ASSERT_EQ(pen.EndPath(1, wClipAlternate), 1);
    wFillPattern pattern(ps);
    pattern.SetColor(kBlue);
    ASSERT_NE(pen.Box(wRectl(0, 0, kSide, kSide), wDrawFill, &pattern), GPI_ERROR);
    EXPECT_EQ(Pel(15, 15), kBlue);
    EXPECT_EQ(Pel(30, 30), kWhite);
    EXPECT_EQ(Pel(5, 15), kWhite);
}

TEST_F(PenTest, AreaIsFilledWhenItEnds) {
    wFillPattern pattern(ps);
    pattern.SetColor(kGreen);
    wPen pen(ps);
    pen.SetColor(kRed);
    ASSERT_EQ(pen.BeginArea(1, wAlternate), 1);
    pen.MoveTo(10, 10);
    // The last point returns to the start, closing the figure. Its slanted side is x + y = 60, so
    // (20, 20) lies inside and (45, 45) outside.
    wPointl triangle[] = {{50, 10}, {10, 50}, {10, 10}};
    pen.PolyLine(triangle, 3);
    EXPECT_EQ(Pel(20, 20), kWhite);  // nothing until the area ends
    ASSERT_EQ(pen.PaintArea(), GPI_OK);
    EXPECT_EQ(Pel(20, 20), kGreen);
    EXPECT_EQ(Pel(10, 30), kRed);  // the boundary in the line colour
    EXPECT_EQ(Pel(45, 45), kWhite);
}

TEST_F(PenTest, CircleAndEllipseAroundTheCurrentPosition) {
    wFillPattern pattern(ps);
    pattern.SetColor(kBlue);
    wPen pen(ps);
    pen.MoveTo(32, 32);
    // With radius 8 around (32, 32), the pel 6 above the centre is filled and the one 10 above is
    // not.
    ASSERT_EQ(pen.Circle(8, wDrawFill, &pattern), GPI_OK);
    EXPECT_EQ(Pel(32, 32), kBlue);
    EXPECT_EQ(Pel(32, 38), kBlue);
    EXPECT_EQ(Pel(32, 42), kWhite);
    // An axis-parallel ellipse 12 wide and 4 high: a = (0, ry), b = (rx, 0).
    pen.MoveTo(32, 10);
    ASSERT_EQ(pen.Ellipse(wPointl(0, 4), wPointl(12, 0), wDrawFill, &pattern), GPI_OK);
    // 10 along the half-width of 12 is inside, while 6 up with a half-height of 4 is outside.
    EXPECT_EQ(Pel(42, 10), kBlue);
    EXPECT_EQ(Pel(32, 16), kWhite);
    EXPECT_EQ(pen.Ellipse(1, 2, wFixed(1.0)), -1);
}

TEST_F(PenTest, DestroyedPenIsNoLongerTheCurrentPen) {
    {
        wPen pen(ps);
        ASSERT_EQ(ps->GetCurrentPen(), &pen);
    }
    // The space holds only a pointer to its current pen, so it has to be cleared or it would point
    // at a destroyed object.
    EXPECT_EQ(ps->GetCurrentPen(), nullptr);
}

TEST_F(PenTest, PenOutlivesItsPresentationSpace) {
    wPen pen(ps);
    canvas.reset();
    // The space went with the canvas, so the fixture's pointer is cleared as well and cannot be
    // used by mistake.
    ps = nullptr;
    EXPECT_EQ(pen.GetPresSpace(), nullptr);
    // The pen now behaves like one that was never connected, and its setter answers 0 without
    // touching the old space.
    EXPECT_EQ(pen.SetColor(kRed), 0);
}

}  // namespace
