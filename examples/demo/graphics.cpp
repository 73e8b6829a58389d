// A window whose Paint draws a scene with every drawing tool of the
// library: the line types and widths, ends and joins; arcs, boxes,
// fillets and splines; every shade pattern; areas and paths; text in the
// standard fonts at several angles and shears; bitmaps of each depth
// stretched and copied with several raster operations; clipping by
// regions; and an XOR rubber band drawn three times (the first two cancel).
// The window fills the headless screen, which is written as a PNG.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>
#include <tessera/tessera.h>

#include <cstdint>
#include <vector>

#include "demo.h"

namespace {

// The scene is laid out in fixed coordinates for this size, with y growing upwards, so captions
// near 744 stand at the top. Changing these two values resizes the window and the erased area but
// moves none of the drawing.
constexpr long kWidth = 1024;
constexpr long kHeight = 768;

// Captions in the system font.
void Caption(wPresSpace* ps, long x, long y, const char* text) {
    wTextPen pen(ps);
    pen.SetColor(CLR_NEUTRAL);
    pen.Display(x, y, text);
}

// ---- Lines ------------------------------------------------------------------------------

void LineTypes(wPresSpace* ps) {
    Caption(ps, 16, 744, "Line types 1-9");
    wPen pen(ps);
    pen.SetColor(CLR_DARKBLUE);
    for (long type = 1; type <= 9; ++type) {
        // One row every 10 units downwards: type 1 lies at y 718 and type 9 at 638, all below the
        // caption.
        long y = 728 - 10 * type;
        pen.SetLineStyle(type);
        pen.MoveTo(16, y);
        pen.LineTo(216, y);
    }
}

// Geometric widths with each end and join style: stroked paths.
void LineWidths(wPresSpace* ps) {
    Caption(ps, 240, 744, "Widths, ends and joins");
    const wLineEndStyle ends[] = {wLineEndFlat, wLineEndSquare, wLineEndRound};
    const wLineJoinStyle joins[] = {wLineJoinBevel, wLineJoinRound, wLineJoinMitre};
    wPen pen(ps);
    wFillPattern ink(ps);
    ink.SetColor(CLR_DARKGREEN);
    for (int i = 0; i < 3; ++i) {
        // Widths are 4, 8 and 12 at x 256, 326 and 396. Each figure is an open peak, so both ends
        // and the one join between its strokes show the styles chosen in this pass.
        long x = 256 + 70 * i;
        pen.SetGeomLineWidth(4 + 4 * i);
        pen.SetEndLineStyle(ends[i]);
        pen.SetLineJoinStyle(joins[i]);
        // The lines between BeginPath and EndPath are only collected; PaintPath then strokes them
        // with the ink pattern, which is why the colour is set on the pattern and not on the pen.
        pen.BeginPath();
        pen.MoveTo(x, 640);
        pen.LineTo(x + 20, 720);
        pen.LineTo(x + 40, 640);
        pen.EndPath();
        pen.PaintPath(&ink, wDrawOutline, wAlternate);
    }
}

// ---- Curves and closed figures ---------------------------------------------------------

void Curves(wPresSpace* ps) {
    Caption(ps, 480, 744, "Arcs, boxes, fillets, splines");
    wPen pen(ps);
    wFillPattern fill(ps);
    fill.SetColor(CLR_YELLOW);
    pen.SetColor(CLR_RED);
    pen.MoveTo(520, 680);
    pen.Circle(30, wDrawOutlineFill, &fill);
    pen.MoveTo(600, 680);
    pen.Ellipse(wPointl(0, 20), wPointl(36, 0), wDrawOutline, nullptr);
    pen.MoveTo(640, 650);
    // The arc starts at the position set by MoveTo and takes just two further points.
    pen.Arc(wPointl(660, 710), wPointl(690, 650));
    fill.SetColor(CLR_CYAN);
    pen.Box(wRectl(700, 640, 760, 720), wDrawOutlineFill, &fill);
    pen.MoveTo(770, 640);
    pen.SetColor(CLR_DARKPINK);
    pen.ArcFillet(wPointl(800, 740), wPointl(850, 640));
    pen.MoveTo(860, 640);
    // One spline needs three points besides the start left by MoveTo: two control points and the
    // end. The count passed to PolySpline is therefore 3.
    wPointl spline[] = {wPointl(880, 740), wPointl(940, 600), wPointl(1000, 720)};
    pen.PolySpline(spline, 3);
}

// ---- Shade patterns -----------------------------------------------------------------

void Patterns(wPresSpace* ps) {
    Caption(ps, 16, 604, "Shade patterns 1-19");
    wPen pen(ps);
    wFillPattern pattern(ps);
    pattern.SetColor(CLR_BLUE);
    pattern.SetBackColor(CLR_PALEGRAY);
    // With the background overpainted, the gaps in each pattern show pale gray instead of the
    // white already there.
    pattern.SetBackMix(wBmOverpaint);
    for (long symbol = 1; symbol <= 19; ++symbol) {
        // Boxes are 44 wide with a gap of 8: symbol 1 starts at 16, symbol 19 at 952 and ends at
        // 996, still inside the window.
        long x = 16 + 52 * (symbol - 1);
        pattern.SetPattern(static_cast<wShadePattern>(symbol));
        pen.Box(wRectl(x, 540, x + 44, 592), wDrawOutlineFill, &pattern);
    }
}

// ---- Areas and paths --------------------------------------------------------------------

const wPointl kStar[] = {wPointl(0, 0),   wPointl(60, 0),  wPointl(10, -40),
                         wPointl(30, 25), wPointl(50, -40)};

// Adds the figure's outline, moved to x, y, to whatever area or path the caller has open. The
// first point goes to MoveTo and the other four to PolyLine; the side from the last point back to
// the first is not drawn here. The sides cross each other, so the two fill modes give different
// results.
void Star(wPen& pen, long x, long y) {
    std::vector<wPointl> points;
    for (const wPointl& p : kStar) points.push_back(wPointl(x + p.x, y + p.y));
    pen.MoveTo(points[0]);
    pen.PolyLine(points.data() + 1, static_cast<long>(points.size()) - 1);
}

void AreasAndPaths(wPresSpace* ps) {
    Caption(ps, 16, 516, "Areas (alternate, winding) and paths");
    wPen pen(ps);
    wFillPattern fill(ps);
    fill.SetColor(CLR_DARKRED);
    // PaintArea takes no pattern argument, unlike PaintPath, so the fill has to be made current
    // before the first area begins.
    fill.SetAsCurrent();
    // Alternate mode leaves the middle of the star empty because the outline goes round it twice;
    // the winding mode used for the next star fills it.
    pen.BeginArea(1, wAlternate);
    Star(pen, 24, 480);
    pen.PaintArea();
    pen.BeginArea(1, wWinding);
    Star(pen, 104, 480);
    pen.PaintArea();
    pen.BeginPath();
    Star(pen, 184, 480);
    pen.EndPath();
    fill.SetColor(CLR_DARKCYAN);
    pen.PaintPath(&fill, wDrawFill, wWinding);
    // Set before the last path is built; its outline is stroked 6 wide in brown, while the path
    // before it was only filled.
    pen.SetGeomLineWidth(6);
    pen.BeginPath();
    Star(pen, 264, 480);
    pen.EndPath();
    fill.SetColor(CLR_BROWN);
    pen.PaintPath(&fill, wDrawOutline, wAlternate);
}

// ---- Text ----------------------------------------------------------------------------

void Text(wPresSpace* ps) {
    Caption(ps, 360, 516, "The standard fonts, angles and shears");
    const wStdFont fonts[] = {wSystemProportional, wCourierOutline12, wCourierBold12,
                              wHelvOutline12,      wHelvItalic12,     wHelvBoldItalic12,
                              wTmsRmnOutline12,    wTmsRmnBold12,     wSystemMonospaced10,
                              wHelv8,              wTmsRmn14,         wCourier10};
    wTextPen pen(ps);
    long y = 492;
    for (wStdFont index : fonts) {
        // The font object lives for one pass, so each pass selects its own with PenDown before
        // writing. Twelve rows of 16 run from y 492 down to 316.
        wFont font(index, 0, ps);
        pen.PenDown(&font);
        pen.SetColor(CLR_NEUTRAL);
        char face[32] = {};
        short size = 0;
        long match = 0;
        StdFaceInfo(static_cast<short>(index), face, &size, &match);
        pen.Printf(360, y, "%s %d", face, size);
        y -= 16;
    }
    wFont outline(wHelvOutline12, 0, ps);
    // The character box scales an outline font to any size, which an image font would not follow.
    outline.SetCharacterBoxSize(wDimension(18, 18));
    pen.PenDown(&outline);
    // Angles are given as direction vectors: (1, 0) is level, (1, 1) is 45 degrees, (0, 1) is 90
    // and (-1, 1) is 135.
    const wPointl angles[] = {wPointl(1, 0), wPointl(1, 1), wPointl(0, 1), wPointl(-1, 1)};
    const long colours[] = {CLR_BLUE, CLR_RED, CLR_DARKGREEN, CLR_DARKPINK};
    for (int i = 0; i < 4; ++i) {
        pen.SetColor(colours[i]);
        pen.SetBaselineAngle(angles[i]);
        // All four texts start at the same point; the two leading blanks keep their first letters
        // from piling up there.
        pen.Display(700, 360, "  Tessera");
    }
    // The loop above ends at 135 degrees, and the sheared lines would keep that slope without
    // this.
    pen.SetBaselineAngle(wPointl(1, 0));
    // Each vector is the direction of the upright strokes: (0, 1) is vertical, (1, 2) leans right
    // and (-1, 2) leans left.
    const wPointl shears[] = {wPointl(0, 1), wPointl(1, 2), wPointl(-1, 2)};
    for (int i = 0; i < 3; ++i) {
        outline.SetShearAngle(shears[i]);
        pen.SetColor(CLR_DARKBLUE);
        pen.Display(780, 480 - 26 * i, "Sheared text");
    }
    outline.SetShearAngle(wPointl(0, 1));
}

// ---- Bitmaps -------------------------------------------------------------------------

// A 16 x 16 picture of each depth: rows bottom up, padded to 32 bits.
std::vector<uint8_t> Bits(short bitCount) {
    const int side = 16;
    // Bits in a row are rounded up to whole 32-bit units, then turned into bytes: 1 bit gives 4
    // bytes, 4 bits give 8, 8 bits give 16 and 24 bits give 48.
    const int stride = ((bitCount * side + 31) / 32) * 4;
    // The vector starts zeroed, which the cases that set pixels with |= depend on.
    std::vector<uint8_t> bits(static_cast<size_t>(stride * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Cells of 4 x 4 pixels share a value, from 0 at one corner to 6 at the opposite one.
            // Only the 4 and 8 bit cases use it.
            const int value = (x / 4 + y / 4) % (1 << (bitCount == 24 ? 8 : bitCount));
            uint8_t* row = bits.data() + y * stride;
            switch (bitCount) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x40 in byte
                    // 1.
                    if ((x + y) % 2 == 0 || x == y) row[x / 8] |= uint8_t(0x80 >> (x % 8));
                    break;
                case 4:
                    // Two pixels share a byte, the even x in the high half: with value 1, x = 4
                    // adds 0x10 and x = 5 adds 0x01 to byte 2.
                    row[x / 2] |= uint8_t((x % 2) ? value : value << 4);
                    break;
                case 8:
                    row[x] = uint8_t(value * 16);
                    break;
                default:
                    // Three gradients, one per byte; at x = 15 the first is 240 and the third 135,
                    // so none leaves the range of a byte.
                    row[3 * x] = uint8_t(x * 16);
                    row[3 * x + 1] = uint8_t(y * 16);
                    row[3 * x + 2] = uint8_t(255 - x * 8);
            }
        }
    return bits;
}

// Gives 2, 16 or 256 colours for 1, 4 or 8 bits, and none for 24 bits, whose pixels hold their
// colours themselves. Bitmaps turns the empty result into a null pointer.
std::vector<wColor> Palette(short bitCount) {
    std::vector<wColor> colours;
    const size_t entries = bitCount == 24 ? 0 : size_t{1} << bitCount;
    // Three bytes are packed into one value: i = 1 gives 0x255BF2. From i = 20 the subtraction
    // wraps below zero, and the mask keeps the low byte, here 251.
    for (size_t i = 0; i < entries; ++i)
        colours.push_back(wColor(static_cast<long>(((i * 37) & 0xFF) << 16 | ((i * 91) & 0xFF) << 8 |
                                                   ((255 - i * 13) & 0xFF))));
    return colours;
}

void Bitmaps(wPresSpace* ps) {
    Caption(ps, 16, 214, "Bitmaps of 1, 4, 8, 24 bits: stretched; SRCCOPY, SRCINVERT, NOTSRCCOPY, "
                         "MERGEPAINT");
    const short depths[] = {1, 4, 8, 24};
    const long rops[] = {ROP_SRCCOPY, ROP_SRCINVERT, ROP_NOTSRCCOPY, ROP_MERGEPAINT};
    wPen pen(ps);
    wFillPattern backdrop(ps);
    backdrop.SetColor(CLR_YELLOW);
    // The operations that combine source and destination need a coloured ground: on white,
    // MERGEPAINT would leave nothing but white.
    pen.Box(wRectl(16, 20, 520, 200), wDrawFill, &backdrop);
    for (int d = 0; d < 4; ++d) {
        std::vector<uint8_t> bits = Bits(depths[d]);
        std::vector<wColor> palette = Palette(depths[d]);
        wBitmap bitmap(wDimension(16, 16), bits.data(), palette.empty() ? nullptr : palette.data(),
                       depths[d], ps);
        // Declared after the bitmap it is made from, so it is destroyed first at the end of each
        // pass.
        wMemoryBitmap memory(&bitmap);
        long y = 160 - 36 * d;
        wRectl source(0, 0, 16, 16);
        // The 16 x 16 source becomes 64 x 32, stretched four times across and twice up; the copies
        // in the inner loop are 32 x 32.
        memory.BltBitsTo(ps, source, wRectl(24, y, 88, y + 32), ROP_SRCCOPY, BBO_IGNORE);
        for (int r = 0; r < 4; ++r) {
            long x = 112 + 100 * r;
            memory.BltBitsTo(ps, source, wRectl(x, y, x + 32, y + 32), rops[r], BBO_IGNORE);
        }
    }
}

// ---- Clipping and the rubber band ----------------------------------------------------

void Clipping(wPresSpace* ps) {
    Caption(ps, 560, 234, "Clipped by two regions");
    wRectl parts[] = {wRectl(560, 40, 700, 120), wRectl(640, 100, 800, 220)};
    wRegion clip(ps, parts, 2);
    clip.SetAsClipRegion();
    wPen pen(ps);
    wFillPattern stripes(ps);
    stripes.SetColor(CLR_DARKGREEN);
    stripes.SetPattern(wPatDiagonal1);
    // Larger than both rectangles, as are the outer circles below, so the visible edges are those
    // of the clip region. The circle of radius 130 would otherwise reach y 260 and cross the
    // caption.
    pen.Box(wRectl(540, 20, 820, 232), wDrawFill, &stripes);
    pen.SetColor(CLR_RED);
    for (long r = 10; r <= 130; r += 15) {
        pen.MoveTo(680, 130);
        pen.Circle(r, wDrawOutline, nullptr);
    }
    // Clipping is taken off here, before the region object goes out of scope.
    ps->ResetClipping(2);
}

void RubberBand(wPresSpace* ps) {
    Caption(ps, 840, 234, "XOR rubber band");
    wPen pen(ps);
    wFillPattern backdrop(ps);
    backdrop.SetColor(CLR_DARKCYAN);
    // Laying the backdrop afresh gives the XOR boxes a known ground, so a repeated Paint ends in
    // the same picture.
    pen.Box(wRectl(840, 20, 1000, 220), wDrawFill, &backdrop);
    pen.SetMix(wFmXor);
    pen.SetColor(CLR_WHITE);
    // Drawn, undrawn, then left at its final size.
    const long sizes[] = {60, 60, 100};
    // The two boxes of 60 x 90 cancel because XOR with the same colour twice restores the ground;
    // the box of 100 x 150 stays.
    for (long size : sizes) pen.Box(wRectl(850, 40, 850 + size, 40 + size * 3 / 2));
    pen.SetMix(wFmOverpaint);
}

// Keeps no picture of its own: each Paint erases the window and runs the drawing functions again
// in order, and does nothing when there is no presentation space.
class SceneWindow : public wWindow {
public:
    SceneWindow() : wWindow(1) {}

    void Paint() override {
        wPresSpace* ps = presSpace;
        if (ps == nullptr) return;
        ps->Erase(wRectl(0, 0, kWidth, kHeight), wColor(CLR_WHITE));
        // Each part starts from the attributes of a new presentation space.
        for (void (*part)(wPresSpace*) : {LineTypes, LineWidths, Curves, Patterns, AreasAndPaths,
                                          Text, Bitmaps, Clipping, RubberBand}) {
            ps->Reset();
            part(ps);
        }
    }
};

}  // namespace

// Makes its own message queue and window, paints once and saves the screen, with no message loop.
// The result starts at 1 and becomes 0 only when the snapshot succeeds, so a missing queue or
// window also counts as failure.
int ShowGraphics(const std::string& outDir) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    int rc = 1;
    if (hmq != 0) {
        bRegisterThread primary(hab);
        SceneWindow window;
        // Set ahead of CreateWindow so that the flag already holds at the first paint.
        window.ChangeKindFlags(wWindow::kindPaintPS, 1);
        HWND hwnd = window.CreateWindow(GetDesktopWindow(), 1, wPointl(0, 0),
                                        wDimension(kWidth, kHeight), WS_VISIBLE);
        if (hwnd != 0) {
            // Makes the window paint now; as no loop runs here to deliver a pending paint, the
            // snapshot could otherwise miss the scene.
            WinUpdateWindow(hwnd);
            std::string png = outDir + "/graphics.png";
            rc = TsrSnapshot(tsr::Psz(png.c_str())) ? 0 : 1;
            // The snapshot reads the screen, so the window must stay up until it has been taken.
            window.DestroyWindow();
        }
        std::printf("A scene drawn with every drawing tool: %s/graphics.png\n", outDir.c_str());
        WinDestroyMsgQueue(hmq);
    }
    WinTerminate(hab);
    return rc;
}
