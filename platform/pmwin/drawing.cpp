// The window manager's drawing calls: filling, inverting and framing
// rectangles, drawing bitmaps, and the system colours.  Rectangles are in
// the presentation space's world coordinates and exclude their right and
// top edges; the graphics does the drawing (pmgpi.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

constexpr uint8_t kPatCopy = 0xF0, kPatInvert = 0x5A, kDstInvert = 0x55;
constexpr uint8_t kSrcCopy = 0xCC, kNotSrcCopy = 0x33;
// The pattern picks the source where it is set and leaves the destination
// where it is clear (P ? S : D), and the same with the source inverted.
constexpr uint8_t kSrcThroughPattern = 0xCA, kNotSrcThroughPattern = 0x3A;

constexpr ULONG kBorderOptions = DB_ROP | DB_INTERIOR | DB_AREAATTRS | DB_STANDARD | DB_DLGBORDER;
constexpr ULONG kBitmapOptions = DBM_INVERT | DBM_HALFTONE | DBM_STRETCH | DBM_IMAGEATTRS;

BOOL Fill(HPS hps, const RECTL& rect, const gpi::RectangleFill& fill) {
    return gpi::FillRectangle(hps, rect, fill) == GPI_OK;
}

gpi::RectangleFill SolidFill(uint8_t rop, LONG colour) {
    gpi::RectangleFill fill;
    fill.rop = rop;
    fill.colour = colour;
    return fill;
}

// The parts of a border: the four sides (bottom, top, left, right) and
// what they enclose, none overlapping another, so an inverting operation
// changes every pel once.
struct BorderParts {
    std::array<RECTL, 4> sides;
    RECTL interior;
};

BorderParts SplitBorder(const RECTL& r, LONG cx, LONG cy) {
    const int64_t width = int64_t{r.xRight} - r.xLeft, height = int64_t{r.yTop} - r.yBottom;
    const LONG left = LONG(r.xLeft + std::min<int64_t>(cx, width));
    const LONG right = std::max(LONG(r.xRight - std::min<int64_t>(cx, width)), left);
    const LONG bottom = LONG(r.yBottom + std::min<int64_t>(cy, height));
    const LONG top = std::max(LONG(r.yTop - std::min<int64_t>(cy, height)), bottom);
    return BorderParts{
        {RECTL{r.xLeft, r.yBottom, r.xRight, bottom}, RECTL{r.xLeft, top, r.xRight, r.yTop},
         RECTL{r.xLeft, bottom, left, top}, RECTL{right, bottom, r.xRight, top}},
        RECTL{left, bottom, right, top}};
}

// How the sides of a border are drawn.
gpi::RectangleFill SideFill(LONG clrFore, ULONG flCmd) {
    const ULONG operation = flCmd & DB_ROP;
    if (flCmd & DB_DLGBORDER) {
        // The dialog border: the active border colour, or the inactive one
        // for DB_PATINVERT, painted over what is there.
        return SolidFill(kPatCopy,
                         operation == DB_PATINVERT ? SYSCLR_INACTIVEBORDER : SYSCLR_ACTIVEBORDER);
    }
    gpi::RectangleFill fill = SolidFill(operation == DB_PATINVERT    ? kPatInvert
                                        : operation == DB_DESTINVERT ? kDstInvert
                                                                     : kPatCopy,
                                        clrFore);
    fill.areaMix = operation == DB_AREAMIXMODE;
    if (flCmd & DB_AREAATTRS) fill.pattern = gpi::PatternFill::Area;
    return fill;
}

// The interior: clrBack (the area background colour with DB_AREAATTRS)
// with the sides' operation, or painted over for a dialog border.
gpi::RectangleFill InteriorFill(const gpi::RectangleFill& sides, LONG clrBack, ULONG flCmd) {
    if (flCmd & DB_DLGBORDER) return SolidFill(kPatCopy, clrBack);
    gpi::RectangleFill fill = sides;
    fill.colour = clrBack;
    if (flCmd & DB_AREAATTRS) fill.pattern = gpi::PatternFill::AreaBackground;
    return fill;
}

uint8_t BitmapRop(ULONG fl) {
    const bool invert = fl & DBM_INVERT;
    if (fl & DBM_HALFTONE) return invert ? kNotSrcThroughPattern : kSrcThroughPattern;
    return invert ? kNotSrcCopy : kSrcCopy;
}

bool SystemIndex(int64_t index) {
    return index >= SYSCLR_SHADOWHILITEBGND && index < SYSCLR_SHADOWHILITEBGND + SYSCLR_CSYSCOLORS;
}

// The (index, RGB) pairs of a WinSetSysColors table, checked; false with
// the error recorded.
bool ReadSysColorTable(ULONG flFormat, LONG clrFirst, ULONG count, const LONG* table,
                       std::vector<std::pair<LONG, ULONG>>& out) {
    if (flFormat != LCOLF_INDRGB && flFormat != LCOLF_CONSECRGB) {
        pm::RecordError(PMERR_INV_COLOR_FORMAT);
        return false;
    }
    if (count > 0 && !table) {
        pm::RecordError(PMERR_INVALID_PARAMETERS);
        return false;
    }
    const bool pairs = flFormat == LCOLF_INDRGB;
    if (pairs && count % 2) {
        pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
        return false;
    }
    for (ULONG i = 0; i < count; i += pairs ? 2 : 1) {
        const int64_t index = pairs ? table[i] : int64_t{clrFirst} + i;
        const LONG rgb = table[pairs ? i + 1 : i];
        if (!SystemIndex(index)) {
            pm::RecordError(PMERR_INV_COLOR_INDEX);
            return false;
        }
        if (rgb < 0 || rgb > 0xFFFFFF) {
            pm::RecordError(PMERR_INV_COLOR_DATA);
            return false;
        }
        out.emplace_back(LONG(index), ULONG(rgb));
    }
    return true;
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// Overpaints the rectangle in lColor: an index of the presentation space's
// colour table, a SYSCLR_ value, or an RGB value in RGB mode.
extern "C" BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
    if (!prcl) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    return Fill(hps, *prcl, SolidFill(kPatCopy, lColor));
}

// Inverts every bit of the pels' RGB values: twice gives them back.
extern "C" BOOL APIENTRY WinInvertRect(HPS hps, PRECTL prcl) {
    if (!prcl) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    return Fill(hps, *prcl, SolidFill(kDstInvert, 0));
}

// The sides are cx wide and cy high (times the thin border's size with
// DB_STANDARD), drawn with clrFore by the operation the DB_ROP bits name
// (the area attributes' foreground mix for DB_AREAMIXMODE), or with the
// area attributes for DB_AREAATTRS.  DB_DLGBORDER draws the dialog border
// in the active border colour (the inactive one for DB_PATINVERT) instead.
// Sides wider than the rectangle fill it.
extern "C" BOOL APIENTRY WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore,
                                       LONG clrBack, ULONG flCmd) {
    if (!prcl) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    if ((flCmd & ~kBorderOptions) || (flCmd & DB_ROP) > DB_AREAMIXMODE) {
        RecordError(PMERR_INV_DRAW_BORDER_OPTION);
        return FALSE;
    }
    if (cx < 0 || cy < 0) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    if (flCmd & DB_STANDARD) {
        cx = LONG(std::min<int64_t>(int64_t{cx} * SystemValue(SV_CXBORDER), 0x7FFFFFFF));
        cy = LONG(std::min<int64_t>(int64_t{cy} * SystemValue(SV_CYBORDER), 0x7FFFFFFF));
    }
    const BorderParts parts = SplitBorder(*prcl, cx, cy);
    const tsr::gpi::RectangleFill sides = SideFill(clrFore, flCmd);
    for (const RECTL& side : parts.sides)
        if (!Fill(hps, side, sides)) return FALSE;
    return !(flCmd & DB_INTERIOR) || Fill(hps, parts.interior, InteriorFill(sides, clrBack, flCmd));
}

// Draws the part pwrcSrc of the bitmap (its pels; NULL: all of it) with
// its lower-left corner at the world point pptlDst, one pel for each, or
// with DBM_STRETCH into the world rectangle pptlDst points to (a RECTL,
// both corners included).  DBM_INVERT inverts the colours; DBM_HALFTONE
// draws every other pel only; a monochrome bitmap's 1 pels take clrFore
// and its 0 pels clrBack, or the image colours with DBM_IMAGEATTRS.
extern "C" BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst,
                                       LONG clrFore, LONG clrBack, ULONG fl) {
    if (!pptlDst) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    if (fl & ~kBitmapOptions) {
        RecordError(PMERR_INV_OR_INCOMPAT_OPTIONS);
        return FALSE;
    }
    tsr::gpi::BitmapDrawing drawing;
    drawing.bitmap = hbm;
    drawing.part = pwrcSrc;
    drawing.stretch = fl & DBM_STRETCH;
    if (drawing.stretch)
        drawing.into = *reinterpret_cast<const RECTL*>(pptlDst);
    else
        drawing.at = *pptlDst;
    drawing.rop = BitmapRop(fl);
    drawing.halftone = fl & DBM_HALFTONE;
    drawing.imageColours = fl & DBM_IMAGEATTRS;
    drawing.fore = clrFore;
    drawing.back = clrBack;
    return tsr::gpi::DrawBitmap(hpsDst, drawing) == GPI_OK;
}

extern "C" LONG APIENTRY WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG) {
    if (hwndDesktop != HWND_DESKTOP) {
        RecordError(PMERR_INVALID_HWND);
        return -1;
    }
    ULONG rgb = 0;
    if (!tsr::gpi::SystemColour(clr, rgb)) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return -1;
    }
    return LONG(rgb);
}

// LCOL_RESET first brings back the colours the system started with.  The
// whole table is checked before any colour changes; every window is then
// invalid, to be painted in the new colours.
extern "C" BOOL APIENTRY WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat,
                                         LONG clrFirst, ULONG cclrTable, PLONG pclrTable) {
    if (hwndDesktop != HWND_DESKTOP) {
        RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    if (flOptions & ~ULONG(LCOL_RESET | LCOL_PURECOLOR)) {
        RecordError(PMERR_INV_COLOR_OPTIONS);
        return FALSE;
    }
    std::vector<std::pair<LONG, ULONG>> changes;
    try {
        if (!ReadSysColorTable(flFormat, clrFirst, cclrTable, pclrTable, changes)) return FALSE;
    } catch (const std::bad_alloc&) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    if (flOptions & LCOL_RESET) tsr::gpi::ResetSystemColours();
    for (const auto& [index, rgb] : changes) tsr::gpi::SetSystemColour(index, rgb);
    WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
    return TRUE;
}
