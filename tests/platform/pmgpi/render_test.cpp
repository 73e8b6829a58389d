// The render core: painting with inks through the canvas of a presentation
// space (overpaint and the exact path of every mix and pattern), clipping,
// strokes, fills, DrawShape, and the matrices.
#include <cmath>
#include <cstring>

#include "render_support.h"
#include "tests/platform/pmgpi/bitmapsupport.h"

namespace {

using gpitest::WindowSpace;
using tsr::gpi::Ink;
using tsr::gpi::PresSpace;

// Paints inks, strokes and fills into a window or a memory bitmap and compares the pels read back
// with exact values. The window tests fill with a known colour, change the presentation space
// inside a WithPs callback where needed, paint, and read pels after the callback has returned.
// MemoryCanvas follows the same course but locks the space itself and reads straight from the
// bitmap. The matrix tests at the end touch no surface and check plain arithmetic. Rectangles
// given to PaintRect leave out their upper edges, so RECTL{10, 10, 20, 20} covers pels 10 to 19.
constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

class Render : public WindowSpace {};

TEST_F(Render, OverpaintChangesThePelsCoveredAndNoOthers) {
    ASSERT_TRUE(PaintRect(Solid(kRed), RECTL{10, 10, 20, 20}));
    // The probes take two opposite corners and one inner pel of the square, then one pel just
    // beyond each of its four sides, so an edge off by one in either direction shows.
    struct Probe {
        LONG x, y;
        ULONG rgb;
    } probes[] = {{10, 10, kRed},  {19, 19, kRed}, {15, 12, kRed},  {9, 15, kBase},
                  {20, 15, kBase}, {15, 9, kBase}, {15, 20, kBase}, {0, 0, kBase}};
    for (const Probe& p : probes) EXPECT_EQ(Pel(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(Render, EveryMixIsExactOnThePelsCoveredOnly) {
    // Inverting an operand also sets the bits above the 24 of a colour, which is why the expected
    // values are masked. For FM_NOTCOPYSRC, ~s & 0xFFFFFF gives 0xF00FF0.
    constexpr ULONG s = 0x0FF00F, d = kBase;
    struct Case {
        LONG mix;
        ULONG expected;
    } cases[] = {
        {FM_OR, s | d},
        {FM_XOR, s ^ d},
        {FM_LEAVEALONE, d},
        {FM_AND, s & d},
        {FM_SUBTRACT, ~s & d},
        {FM_MASKSRCNOT, s & ~d & 0xFFFFFF},
        {FM_ZERO, 0},
        {FM_NOTMERGESRC, ~(s | d) & 0xFFFFFF},
        {FM_NOTXORSRC, ~(s ^ d) & 0xFFFFFF},
        {FM_INVERT, ~d & 0xFFFFFF},
        {FM_MERGESRCNOT, (s | ~d) & 0xFFFFFF},
        {FM_NOTCOPYSRC, ~s & 0xFFFFFF},
        {FM_MERGENOTSRC, (~s | d) & 0xFFFFFF},
        {FM_NOTMASKSRC, ~(s & d) & 0xFFFFFF},
        {FM_ONE, 0xFFFFFF},
        {FM_OVERPAINT, s},
        {FM_DEFAULT, s},
    };
    for (const Case& c : cases) {
        // The mixes combine with what is already there, so each case must start from d again and
        // not from the result of the case before.
        Fill(d);
        ASSERT_TRUE(PaintRect(Solid(s, c.mix), RECTL{5, 5, 15, 15})) << c.mix;
        // With the rectangle 5 to 15, pels 5 and 14 are the first and last covered and 15 is the
        // first one left alone.
        EXPECT_EQ(Pel(5, 5), c.expected) << "mix " << c.mix;
        EXPECT_EQ(Pel(14, 14), c.expected) << "mix " << c.mix;
        EXPECT_EQ(Pel(15, 15), d) << "outside, mix " << c.mix;
        EXPECT_EQ(Pel(4, 10), d) << "outside, mix " << c.mix;
    }
}

// A shape with curves, slants and a hole, drawn twice with XOR: every pel
// of the window is as it was.
TEST_F(Render, ExclusiveOrTwiceRestoresThePicture) {
    // The red patch puts part of the figure on a second colour, so the picture must come back over
    // differing destination pels and not just over a uniform one.
    ASSERT_TRUE(PaintRect(Solid(kRed), RECTL{0, 0, 30, 20}));
    const std::vector<ULONG> before = Pels();
    auto figure = [](cairo_t* cr) {
        // The second arc runs the opposite way round, so the small circle is a hole in the large
        // one under the winding rule as well as the even-odd rule. The fractional centres and
        // radii make the edges cut through pels.
        cairo_arc(cr, 30.3, 22.7, 17.2, 0, 2 * M_PI);
        cairo_arc_negative(cr, 28, 20, 6, 0, -2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, 0.5, 47.5);
        cairo_line_to(cr, 63.5, 3.2);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    // (d ^ s) ^ s is d only if a pel is changed in full or not at all. A pel blended by partial
    // coverage at an edge would not return to its old value on the second pass.
    WithPs([&](PresSpace& ps) {
        ASSERT_TRUE(tsr::gpi::PaintWith(ps, Solid(0x00FFFF, FM_XOR), figure));
    });
    // Without this check a paint that did nothing would pass the comparison at the end.
    EXPECT_NE(Pels(), before);
    // This pel lies in the ring: about 13 from the outer centre, whose radius is 17.2, and about
    // 16 from the hole's centre, whose radius is 6. It is also above the red patch, so the colour
    // under it is kBase.
    EXPECT_EQ(Pel(30, 35), kBase ^ 0x00FFFF);
    WithPs([&](PresSpace& ps) {
        ASSERT_TRUE(tsr::gpi::PaintWith(ps, Solid(0x00FFFF, FM_XOR), figure));
    });
    EXPECT_EQ(Pels(), before);
}

// PATSYM_HALFTONE alternates pel by pel from the reference point: the
// foreground where x + y (from it) is even, the background where odd, and
// with BM_LEAVEALONE the background pels keep what was there.
TEST_F(Render, AHalftoneAlternatesFromTheReferencePoint) {
    for (LONG backMix : {BM_OVERPAINT, BM_LEAVEALONE}) {
        Fill(kBase);
        Ink ink = Solid(kRed);
        ink.pattern = tsr::gpi::ShadePattern(PATSYM_HALFTONE);
        ink.backRgb = kBlue;
        ink.backMix = backMix;
        // The reference lies inside the painted area, so pels on both sides of it are tested. Pel
        // (3, 5) is red, and so is (0, 0), because -3 - 5 is -8, which is even.
        ink.reference = POINTL{3, 5};
        ASSERT_TRUE(PaintRect(ink, RECTL{0, 0, 20, 20}));
        const ULONG back = backMix == BM_OVERPAINT ? kBlue : kBase;
        // Left of or below the reference the sum can be negative, and in C++ -7 % 2 is -1.
        // Comparing the remainder with 0 keeps the parity right there, where a comparison with 1
        // would not.
        for (LONG y = 0; y < 20; ++y)
            for (LONG x = 0; x < 20; ++x)
                ASSERT_EQ(Pel(x, y), (x - 3 + y - 5) % 2 == 0 ? kRed : back)
                    << x << "," << y << " back mix " << backMix;
        // The pattern would make this pel red, since 20 - 3 - 5 is even, so kBase here shows that
        // the rectangle ended the paint and not the pattern.
        EXPECT_EQ(Pel(20, 0), kBase);
    }
}

// A reference point as far as device coordinates go tiles the same way.
TEST_F(Render, AFarReferencePointTilesAlike) {
    Ink ink = Solid(kRed);
    ink.pattern = tsr::gpi::ShadePattern(PATSYM_HALFTONE);
    ink.backRgb = kBlue;
    ink.backMix = BM_OVERPAINT;
    // The smallest LONG is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied. The distance from this reference to pel 0 does not fit 32 bits
    // either, so a plain 32-bit subtraction would overflow.
    ink.reference = POINTL{-2147483647 - 1, 2147483647};
    ASSERT_TRUE(PaintRect(ink, RECTL{0, 0, 4, 4}));
    // One reference coordinate is even and the other odd, so the parity is the reverse of that for
    // a reference at the origin: (0, 0) gets the background and (1, 0) the foreground.
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x) EXPECT_EQ(Pel(x, y), (x + y) % 2 ? kRed : kBlue) << x << y;
}

// The clip region's pels (device coordinates) narrow every paint, the
// overpaint path's and the exact path's alike.
TEST_F(Render, TheClipRegionsPelsLimitPainting) {
    RECTL rect{5, 5, 15, 15};
    HRGN hrgn = GpiCreateRegion(0, 1, &rect);
    ASSERT_NE(hrgn, 0u);
    ASSERT_NE(GpiSetClipRegion(hps_, hrgn, nullptr), RGN_ERROR);
    // The space's own record of the clip in pels is set to the same rectangle as the region
    // selected above. The two have to agree for the checks below to mean anything.
    WithPs([&](PresSpace& ps) { ps.clipPels = tsr::Region(rect); });
    // Between the two mixes the red of the first must go, or XOR would start from red and give 0
    // in place of kRed ^ kBase. The refill reaches just the clipped pels, which is enough because
    // the others still hold kBase.
    for (LONG mix : {FM_OVERPAINT, FM_XOR}) {
        Fill(kBase);  // within the clip
        ASSERT_TRUE(PaintRect(Solid(kRed, mix), RECTL{0, 0, kCx, kCy}));
        const ULONG inside = mix == FM_XOR ? kRed ^ kBase : kRed;
        EXPECT_EQ(Pel(5, 5), inside) << mix;
        EXPECT_EQ(Pel(14, 14), inside) << mix;
        EXPECT_EQ(Pel(4, 4), kBase) << mix;
        EXPECT_EQ(Pel(15, 10), kBase) << mix;
        EXPECT_EQ(Pel(10, 15), kBase) << mix;
    }
    // The region is taken out of the space before it is destroyed, as a region still in use for
    // clipping must not be destroyed.
    EXPECT_NE(GpiSetClipRegion(hps_, 0, nullptr), RGN_ERROR);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

// A clip path made of two rectangles: the exact path's mask keeps to both.
TEST_F(Render, AClipOfSeveralRectanglesLimitsTheExactPath) {
    // The two rectangles have a gap between them, and their common bounding box runs from 0 to 14.
    // Pel (5, 5) is in that box but in neither rectangle, so clipping to the bounds alone would
    // fail the test.
    WithPs([](PresSpace& ps) {
        ps.attrs.clipPathSet = true;
        ps.attrs.clipPath = tsr::Region(RECTL{0, 0, 4, 4});
        ps.attrs.clipPath.Unite(tsr::Region(RECTL{10, 10, 14, 14}));
    });
    ASSERT_TRUE(PaintRect(Solid(kWhite, FM_XOR), RECTL{0, 0, kCx, kCy}));
    EXPECT_EQ(Pel(0, 0), kBase ^ kWhite);
    EXPECT_EQ(Pel(13, 13), kBase ^ kWhite);
    EXPECT_EQ(Pel(5, 5), kBase);
    EXPECT_EQ(Pel(4, 0), kBase);
    EXPECT_EQ(Pel(20, 20), kBase);
}

// ---- Strokes, fills and DrawShape ------------------------------------------------------

// A horizontal line through the centres of pels (2, 3) to (12, 3).
tsr::gpi::Shape Line(LONG x0, LONG x1, LONG y) {
    tsr::gpi::Shape shape;
    // Pel n spans n to n + 1, so the half puts the end at its centre: the line from pel 2 starts
    // at 2.5.
    shape.MoveTo({x0 + 0.5, y + 0.5});
    shape.LineTo({x1 + 0.5, y + 0.5});
    return shape;
}

// The pels of row y from x0 to x1 (inclusive), 1 where they have rgb.
std::string Row(LONG y, LONG x0, LONG x1, ULONG rgb) {
    std::string row;
    // Pel is static, so this helper works outside the fixture. The leftmost character stands for
    // x0, which lets the expected strings be read as a picture of the row.
    for (LONG x = x0; x <= x1; ++x) row += WindowSpace::Pel(x, y) == rgb ? '1' : '0';
    return row;
}

// The line runs from pel 2 to pel 12, which is eleven pels with both ends, hence eleven ones after
// two zeros when solid. Alternate takes every second pel from the start, and dot takes one pel in
// three: 2, 5, 8 and 11. A thick line is two pels high and adds the row above.
TEST_F(Render, CosmeticLinesTakeInBothEndsAndTheirLineType) {
    struct Case {
        USHORT type;
        FIXED width;
        const char* row3;  // pels 0 to 14 of row 3
        const char* row4;
    } cases[] = {
        {LINETYPE_SOLID, LINEWIDTH_NORMAL, "001111111111100", "000000000000000"},
        {LINETYPE_DEFAULT, LINEWIDTH_DEFAULT, "001111111111100", "000000000000000"},
        {LINETYPE_ALTERNATE, LINEWIDTH_NORMAL, "001010101010100", "000000000000000"},
        {LINETYPE_DOT, LINEWIDTH_NORMAL, "001001001001000", "000000000000000"},
        {LINETYPE_INVISIBLE, LINEWIDTH_NORMAL, "000000000000000", "000000000000000"},
        {LINETYPE_SOLID, LINEWIDTH_THICK, "001111111111100", "001111111111100"},
    };
    for (const Case& c : cases) {
        Fill(kWhite);
        WithPs([&](PresSpace& ps) {
            ps.attrs.line.lColor = CLR_RED;
            ps.attrs.line.usType = c.type;
            ps.attrs.line.fxWidth = c.width;
            ASSERT_TRUE(tsr::gpi::StrokeShape(ps, Line(2, 12, 3)));
        });
        EXPECT_EQ(Row(3, 0, 14, kRed), c.row3) << "type " << c.type << " width " << c.width;
        EXPECT_EQ(Row(4, 0, 14, kRed), c.row4) << "type " << c.type << " width " << c.width;
        // Row 2 stays empty for the thick line too, so its extra row must go towards larger y and
        // not below the line.
        EXPECT_EQ(Row(2, 0, 14, kRed), "000000000000000") << "type " << c.type;
    }
}

// The area attributes fill: their colours through the colour table and
// their pattern from the reference point.
TEST_F(Render, FillsTakeTheAreaAttributes) {
    // The box covers pels 0 to 7, so the last two characters of each row string, and the whole of
    // row 8, must be untouched.
    const tsr::gpi::Shape box = gpitest::Rectangle(0, 0, 8, 8);
    WithPs([&](PresSpace& ps) {
        ps.attrs.area.lColor = CLR_RED;
        ps.attrs.area.lBackColor = CLR_BLUE;
        ps.attrs.area.usBackMixMode = BM_OVERPAINT;
        ps.attrs.area.usSymbol = PATSYM_HALFTONE;
        ps.attrs.area.ptlRefPoint = POINTL{1, 0};
        ASSERT_TRUE(tsr::gpi::FillShape(ps, box, false));
    });
    // With the reference at (1, 0), red falls where x - 1 + y is even. Row 0 is therefore red at
    // 1, 3, 5 and 7, and row 7 at 0, 2, 4 and 6.
    EXPECT_EQ(Row(0, 0, 9, kRed), "0101010100");
    EXPECT_EQ(Row(0, 0, 9, kBlue), "1010101000");
    EXPECT_EQ(Row(7, 0, 9, kRed), "1010101000");
    EXPECT_EQ(Row(8, 0, 9, kBase), "1111111111");
}

TEST_F(Render, DrawShapeJoinsAnOpenPathOrAreaAndElseDraws) {
    const tsr::gpi::Shape line = Line(0, 9, 1);
    WithPs([&](PresSpace& ps) {
        // The area is opened first and the path afterwards, with one call after each step. At the
        // end both shapes must hold something, so the second call has to reach the path even
        // though the area is still open.
        ps.area.open = true;
        EXPECT_EQ(tsr::gpi::DrawShape(ps, line, false, true), GPI_OK);
        ps.path.open = true;
        EXPECT_EQ(tsr::gpi::DrawShape(ps, line, false, true), GPI_OK);
        EXPECT_FALSE(ps.path.shape.Empty());
        EXPECT_FALSE(ps.area.shape.Empty());
    });
    EXPECT_EQ(Row(1, 0, 9, kBase), "1111111111") << "nothing drawn while a figure is open";
    WithPs([&](PresSpace& ps) {
        // Assigning fresh figures closes both and drops the lines gathered in them, so the next
        // call takes the drawing branch.
        ps.area = tsr::gpi::OpenFigure{};
        ps.path = tsr::gpi::OpenFigure{};
        EXPECT_EQ(tsr::gpi::DrawShape(ps, line, false, true), GPI_OK);
    });
    EXPECT_EQ(Row(1, 0, 9, 0x000000), "1111111111") << "the neutral colour";
}

// A corner of a polyline is one pel of the stroke: XOR changes it once.
TEST_F(Render, APolylineCoversEachPelOnceEvenWithExclusiveOr) {
    // Pel (10, 2) belongs to both segments. Drawn one after the other with XOR they would change
    // it twice and restore kBase, leaving a zero at index 10 of the row string.
    tsr::gpi::Shape corner;
    corner.MoveTo({2.5, 2.5});
    corner.LineTo({10.5, 2.5});
    corner.LineTo({10.5, 10.5});
    WithPs([&](PresSpace& ps) {
        ps.attrs.line.lColor = CLR_WHITE;
        ps.attrs.line.usMixMode = FM_XOR;
        ASSERT_TRUE(tsr::gpi::StrokeShape(ps, corner));
    });
    const ULONG once = kBase ^ kWhite;
    EXPECT_EQ(Row(2, 0, 12, once), "0011111111100");
    EXPECT_EQ(Pel(10, 10), once);
    EXPECT_EQ(Pel(10, 11), kBase);
    EXPECT_EQ(Pel(11, 5), kBase);
}

// A geometric line's width is in world units and follows the transform;
// it is painted with the area's colour.
TEST_F(Render, WideLinesTakeTheirWidthThroughTheTransformAndTheAreaColour) {
    MATRIXLF twice{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &twice, TRANSFORM_REPLACE));
    // The points are taken as they stand: the stroke is expected around y = 20, not 40. Just the
    // width goes through the transform.
    tsr::gpi::Shape line;
    line.MoveTo({10, 20});
    line.LineTo({30, 20});
    WithPs([&](PresSpace& ps) {
        // Three world units become six pels, three on each side of y = 20, so rows 17 to 22 are
        // red. The line colour is set to blue to show that it plays no part.
        ps.attrs.line.lGeomWidth = 3;
        ps.attrs.line.lColor = CLR_BLUE;
        ps.attrs.area.lColor = CLR_RED;
        ps.attrs.line.usEnd = LINEEND_FLAT;
        ASSERT_TRUE(tsr::gpi::StrokeWide(ps, line));
    });
    for (LONG y = 15; y < 26; ++y)
        EXPECT_EQ(Pel(20, y), y >= 17 && y < 23 ? kRed : kBase) << "six pels high: " << y;
    EXPECT_EQ(Pel(10, 20), kRed);
    EXPECT_EQ(Pel(9, 20), kBase) << "a flat end";
    // No refill is needed before the second stroke, because the square-ended line covers all that
    // the flat-ended one did. Its end moves out by three pels, from x = 10 to x = 7.
    WithPs([&](PresSpace& ps) {
        ps.attrs.line.usEnd = LINEEND_SQUARE;
        ASSERT_TRUE(tsr::gpi::StrokeWide(ps, line));
    });
    EXPECT_EQ(Pel(7, 20), kRed) << "a square end reaches half the width out";
    EXPECT_EQ(Pel(6, 20), kBase);
}

// The pattern's reference point is a world point: the transform moves it.
TEST_F(Render, TheReferencePointFollowsTheTransform) {
    // The translation stands in the third row of the matrix as a whole number, so x = 1 becomes 1
    // + 2 = 3 and y stays 0.
    MATRIXLF moved{MAKEFIXED(1, 0), 0, 0, 0, MAKEFIXED(1, 0), 0, 2, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &moved, TRANSFORM_REPLACE));
    WithPs([&](PresSpace& ps) {
        ps.attrs.area.usSymbol = PATSYM_HALFTONE;
        ps.attrs.area.ptlRefPoint = POINTL{1, 0};
        const Ink ink = tsr::gpi::AreaInk(ps);
        EXPECT_EQ(ink.reference.x, 3);
        EXPECT_EQ(ink.reference.y, 0);
        ps.attrs.area.usSymbol = PATSYM_SOLID;
        EXPECT_TRUE(tsr::gpi::AreaInk(ps).pattern.solid);
    });
}

// The graphics field (page coordinates, every edge included) clips.
TEST_F(Render, TheGraphicsFieldClips) {
    RECTL field{4, 6, 9, 11};
    ASSERT_TRUE(GpiSetGraphicsField(hps_, &field));
    ASSERT_TRUE(PaintRect(Solid(kRed), RECTL{0, 0, kCx, kCy}));
    // Unlike the rectangles painted, the field takes in its upper edges: 9 and 11 are still
    // painted, and 10 and 12 are the first pels outside.
    EXPECT_EQ(Pel(4, 6), kRed);
    EXPECT_EQ(Pel(9, 11), kRed);
    EXPECT_EQ(Pel(10, 8), kBase);
    EXPECT_EQ(Pel(6, 12), kBase);
    EXPECT_EQ(Pel(3, 8), kBase);
    ASSERT_TRUE(GpiSetGraphicsField(hps_, nullptr));
}

// Between paints on one canvas the display driver may be called (the
// canvas holds the surface only while it paints).
TEST_F(Render, TheDriverMayBeCalledBetweenPaintsOfOneCanvas) {
    // The paints run on a thread of their own, and the pel is read after the join, when both have
    // been made.
    pmtest::TestThread painter([&] {
        WithPs([&](PresSpace& ps) {
            tsr::gpi::Canvas canvas(ps);
            auto cover = [](cairo_t* cr) {
                cairo_rectangle(cr, 0, 0, 4, 4);
                cairo_fill(cr);
            };
            EXPECT_TRUE(tsr::gpi::PaintWith(canvas, Solid(kRed), cover));
            LONG cx = 0, cy = 0;
            tsr::display::TheDriver().screenSize(cx, cy);
            EXPECT_GT(cx, 0);
            // XOR over the red just painted gives 0x00FFFF. That value needs both paints, in this
            // order, so it shows that the canvas still works after the driver call.
            EXPECT_TRUE(tsr::gpi::PaintWith(canvas, Solid(kWhite, FM_XOR), cover));
        });
    });
    painter.Join();
    EXPECT_EQ(Pel(1, 1), kRed ^ kWhite);
}

// ---- Memory bitmaps ---------------------------------------------------------------

// A memory space with a 24-bit bitmap of 16 x 8 pels selected; its pels are
// read straight from the bitmap.
class MemoryCanvas : public bmtest::MemoryBitmapTest {
protected:
    void SetUp() override { Open(16, 8); }

    bool PaintAll(const Ink& ink) {
        // The lock has to be declared outside the use of ps, since it guards the space for as long
        // as hold lives. If no space is found the result is false and nothing is painted.
        std::unique_lock<std::mutex> hold;
        PresSpace* ps = tsr::gpi::LockPresSpace(hps_, hold);
        return ps && tsr::gpi::PaintWith(*ps, ink, [](cairo_t* cr) {
                   // The rectangle reaches far beyond the 16 x 8 bitmap on every side, so the
                   // paint depends on being limited to the bitmap's pels.
                   cairo_rectangle(cr, -100, -100, 300, 300);
                   cairo_fill(cr);
               });
    }
    ULONG Pel(LONG x, LONG y) { return bmtest::BitmapPel(hbm_, x, y); }
};

TEST_F(MemoryCanvas, PaintsTheSelectedBitmapWithinItsPels) {
    ASSERT_TRUE(PaintAll(Ink{}));
    ASSERT_TRUE(PaintAll([] {
        Ink ink;
        ink.rgb = 0x00FF00;
        ink.pattern = tsr::gpi::ShadePattern(PATSYM_HALFTONE);
        ink.backRgb = 0x0000FF;
        ink.backMix = BM_OVERPAINT;
        return ink;
    }()));
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 16; ++x)
            ASSERT_EQ(Pel(x, y), (x + y) % 2 ? 0x0000FFu : 0x00FF00u) << x << "," << y;
    // Inverting 0x00FF00 gives 0xFF00FF. Both pels checked have an even x + y, 0 and 22, so both
    // were green before.
    Ink invert;
    invert.mix = FM_INVERT;
    ASSERT_TRUE(PaintAll(invert));
    EXPECT_EQ(Pel(0, 0), 0xFF00FFu);
    EXPECT_EQ(Pel(15, 7), 0xFF00FFu);
}

// The bitmap a memory space draws on may be its own area pattern: the
// pattern is read before the bitmap is held for painting.  XOR with a copy
// of itself clears every pel.
TEST_F(MemoryCanvas, ItsOwnBitmapMayBeItsPattern) {
    Ink halftone;
    halftone.rgb = 0xFF0000;
    halftone.pattern = tsr::gpi::ShadePattern(PATSYM_HALFTONE);
    halftone.backRgb = 0x0000FF;
    halftone.backMix = BM_OVERPAINT;
    ASSERT_TRUE(PaintAll(halftone));
    // This makes sure that the bitmap holds the pattern beforehand. Otherwise the zeros expected
    // at the end could come from a bitmap that was black from the start.
    ASSERT_EQ(Pel(1, 0), 0x0000FFu);
    ASSERT_TRUE(GpiSetBitmapId(hps_, hbm_, 7));
    pmtest::TestThread painter([&] {
        std::unique_lock<std::mutex> hold;
        PresSpace* ps = tsr::gpi::LockPresSpace(hps_, hold);
        ASSERT_NE(ps, nullptr);
        // Set 7 is the id just given to the bitmap, so the fill reads its pattern from the surface
        // it paints on. With the reference at the origin each pel meets itself, and v ^ v is 0.
        ps->attrs.area.usSet = 7;
        ps->attrs.area.lColor = CLR_RED;
        ps->attrs.area.usMixMode = FM_XOR;
        EXPECT_TRUE(tsr::gpi::FillShape(*ps, gpitest::Rectangle(0, 0, 16, 8), false));
        // The attributes and the ids are put back so that the space no longer refers to the bitmap
        // as a pattern when the fixture is torn down.
        ps->attrs = tsr::gpi::Attributes{};
        ps->setIds.clear();
    });
    painter.Join();
    EXPECT_EQ(Pel(0, 0), 0u);
    EXPECT_EQ(Pel(15, 7), 0u);
}

// A space associated with no device draws nowhere, and that is no error.
TEST(UnassociatedSpace, DrawsNowhereWithoutFailing) {
    SIZEL size{100, 100};
    HPS hps = GpiCreatePS(0, 0, &size, PU_PELS | GPIT_NORMAL);
    ASSERT_NE(hps, 0u);
    {
        // The enclosing block releases the lock before the space is destroyed below.
        std::unique_lock<std::mutex> hold;
        PresSpace* ps = tsr::gpi::LockPresSpace(hps, hold);
        ASSERT_NE(ps, nullptr);
        tsr::gpi::Canvas canvas(*ps);
        // A canvas can be not ready without having failed. Callers must tell the two apart, as
        // PaintWith and DrawShape do here by reporting success with nothing painted.
        EXPECT_FALSE(canvas.Ready());
        EXPECT_FALSE(canvas.Failed());
        EXPECT_TRUE(tsr::gpi::PaintWith(*ps, Ink{}, [](cairo_t* cr) { cairo_paint(cr); }));
        EXPECT_EQ(tsr::gpi::DrawShape(*ps, Line(0, 5, 0), true, true), GPI_OK);
    }
    EXPECT_TRUE(GpiDestroyPS(hps));
}

// ---- Matrices ------------------------------------------------------------------------

bool Near(const tsr::gpi::Matrix& m, const tsr::gpi::Matrix& n) {
    // The entries are compared with a small tolerance because an inverse multiplied back gives the
    // identity only up to rounding.
    const double p[] = {m.a - n.a, m.b - n.b, m.c - n.c, m.d - n.d, m.e - n.e, m.f - n.f};
    for (double v : p)
        if (std::fabs(v) > 1e-9) return false;
    return true;
}

TEST(Matrix, ThenAppliesThisFirst) {
    const tsr::gpi::Matrix scale{2, 0, 0, 3, 0, 0}, move{1, 0, 0, 1, 5, 7};
    // The order matters: scaling first takes (1, 1) to (2, 3) and then to (7, 10), while moving
    // first takes it to (6, 8) and then to (12, 24).
    const tsr::gpi::PointD p = scale.Then(move).Apply({1, 1});
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 10);
    const tsr::gpi::PointD q = move.Then(scale).Apply({1, 1});
    EXPECT_DOUBLE_EQ(q.x, 12);
    EXPECT_DOUBLE_EQ(q.y, 24);
}

TEST(Matrix, AnInverseUndoesAndASingularMatrixHasNone) {
    const tsr::gpi::Matrix m{0.5, 1.5, -2, 3, 17, -4};
    tsr::gpi::Matrix inverse;
    ASSERT_TRUE(m.Invert(inverse));
    EXPECT_TRUE(Near(m.Then(inverse), tsr::gpi::Matrix{}));
    EXPECT_TRUE(Near(inverse.Then(m), tsr::gpi::Matrix{}));
    // The first matrix has the determinant 1 * 4 - 2 * 2 = 0, and the second has nothing but a
    // translation. The third has 1e-16, which is not zero but is still refused, so Invert must
    // treat very small determinants as singular.
    for (const tsr::gpi::Matrix& singular :
         {tsr::gpi::Matrix{1, 2, 2, 4, 0, 0}, tsr::gpi::Matrix{0, 0, 0, 0, 3, 3},
          tsr::gpi::Matrix{1e-8, 0, 0, 1e-8, 0, 0}})
        EXPECT_FALSE(singular.Invert(inverse));
}

TEST(Matrix, MatrixLfHoldsFixedScalesAndWholeTranslations) {
    // A FIXED holds 65536ths, so 0x8000 adds a half and 0x4000 is a quarter: the scales are 1.5
    // and 0.25. The translations -7 and 9 are plain whole numbers.
    const MATRIXLF lf{MAKEFIXED(1, 0x8000),
                      MAKEFIXED(-2, 0),
                      0,
                      MAKEFIXED(0, 0x4000),
                      MAKEFIXED(3, 0),
                      0,
                      -7,
                      9,
                      1};
    const tsr::gpi::Matrix m = tsr::gpi::FromMatrixLf(lf);
    EXPECT_TRUE(Near(m, tsr::gpi::Matrix{1.5, -2, 0.25, 3, -7, 9}));
    MATRIXLF back{};
    // The way back can be compared exactly because each scale used here is a whole number of
    // 65536ths.
    ASSERT_TRUE(tsr::gpi::ToMatrixLf(m, back));
    EXPECT_EQ(back.fxM11, lf.fxM11);
    EXPECT_EQ(back.fxM12, lf.fxM12);
    EXPECT_EQ(back.fxM21, lf.fxM21);
    EXPECT_EQ(back.fxM22, lf.fxM22);
    EXPECT_EQ(back.lM31, -7);
    EXPECT_EQ(back.lM32, 9);
    EXPECT_EQ(back.lM13, 0);
    EXPECT_EQ(back.lM23, 0);
    EXPECT_EQ(back.lM33, 1);
    // 40000 exceeds the signed 16-bit whole part of a FIXED, 3e9 exceeds a 32-bit translation, and
    // NAN has no integer value. A refusal must leave the output as it was, which is why out starts
    // as a copy of lf.
    for (const tsr::gpi::Matrix& big :
         {tsr::gpi::Matrix{40000, 0, 0, 1, 0, 0}, tsr::gpi::Matrix{1, 0, 0, 1, 3e9, 0},
          tsr::gpi::Matrix{1, 0, 0, 1, 0, NAN}}) {
        MATRIXLF out = lf;
        EXPECT_FALSE(tsr::gpi::ToMatrixLf(big, out));
        EXPECT_EQ(out.lM31, -7) << "unchanged";
    }
}

}  // namespace
