// Bit-block transfers (GpiBitBlt, GpiWCBitBlt, GpiDrawBits) and the
// rectangle fills and bitmap drawing behind the window manager's calls.
//
// A transfer takes its source pels first, under the source's lock (or the
// bitmap's), and then applies the raster operation to the target's pels
// under the target's lock: the two are never held together.  A colour
// bitmap's pels are taken as a reference to its image, which keeps them
// allocated; other sources (a window's pels, a monochrome bitmap's bits)
// are copied out.  A source that is the target itself is copied under the
// target's lock, so it is read as it was before the transfer.
//
// Formats: a monochrome source (a 1-bit bitmap) on a colour target gives
// its 1 pels the target's image colour and its 0 pels the image background
// colour; a colour source on a monochrome target gives 0 where a pel has
// the source's image background colour and 1 elsewhere.  On a monochrome
// target the operation works on the pels' bits; the pattern's colours and
// the target's pels count as the nearer of its two colours.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

constexpr ULONG kAllBits = 0xFFFFFF;  // a 1 pel as an operand: every bit set
constexpr ULONG kOpaque = 0xFF000000;
constexpr ULONG kCompression = 0x3;  // the BBO_OR / BBO_AND / BBO_IGNORE part of the options
constexpr ULONG kBltOptions = kCompression | BBO_PAL_COLORS | BBO_NO_COLOR_INFO;

int64_t Width(const RECTL& r) { return int64_t{r.xRight} - r.xLeft; }
int64_t Height(const RECTL& r) { return int64_t{r.yTop} - r.yBottom; }
LONG ClampToLong(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
bool EmptyRect(const RECTL& r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }

RECTL Intersection(const RECTL& a, const RECTL& b) {
    return RECTL{std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom),
                 std::min(a.xRight, b.xRight), std::min(a.yTop, b.yTop)};
}

// The colours of a drawing surface: a monochrome one has two.
struct Format {
    bool mono = false;
    ULONG palette[2] = {0, kAllBits};

    // rgb as an operand on this surface: itself, or on a monochrome one
    // the bit of the nearer colour (0 or kAllBits).
    ULONG Operand(ULONG rgb) const {
        if (!mono) return rgb;
        return ColourDistance(rgb, palette[1]) < ColourDistance(rgb, palette[0]) ? kAllBits : 0;
    }
    // An operation's result as the pel stored.
    ULONG Stored(ULONG result) const { return kOpaque | (mono ? palette[result & 1] : result); }
};

Format FormatOf(const BitmapAccess& access) {
    Format format;
    format.mono = access.bitCount == 1 && access.palette.size() >= 2;
    if (format.mono) std::copy_n(access.palette.begin(), 2, format.palette);
    return format;
}

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfaceRef = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The pels of a source: copied out, rows from the top of rect, or a
// reference to a colour image they lie on (device pel (0, 0) at origin
// from its lower-left corner).  A monochrome source keeps its bits (0 or
// kAllBits), a colour one its RGB values.
struct Pels {
    RECTL rect{0, 0, 0, 0};  // the source's coordinates, exclusive
    bool mono = false;
    std::optional<ULONG> background;     // a colour source's image background colour
    std::unique_ptr<uint32_t[]> values;  // not cleared first: every one is copied
    SurfaceRef image;                    // instead of values
    POINTL origin{0, 0};

    bool Empty() const { return !values && !image; }
    bool Has(LONG x, LONG y) const {
        return x >= rect.xLeft && x < rect.xRight && y >= rect.yBottom && y < rect.yTop;
    }
    ULONG At(LONG x, LONG y) const {
        if (values)
            return values[size_t(rect.yTop - 1 - y) * size_t(Width(rect)) + size_t(x - rect.xLeft)];
        const LONG cy = cairo_image_surface_get_height(image.get());
        const unsigned char* row =
            cairo_image_surface_get_data(image.get()) +
            size_t(cy - 1 - (origin.y + y)) * size_t(cairo_image_surface_get_stride(image.get()));
        return reinterpret_cast<const uint32_t*>(row)[origin.x + x];
    }
};

// Copies the pels of wanted (device coordinates, device pel (0, 0) at
// origin from the image's lower-left corner) that lie on image.  Throws
// std::bad_alloc.
void CopyImage(cairo_surface_t* image, POINTL origin, const RECTL& wanted, const Format& format,
               Pels& out) {
    const LONG cx = cairo_image_surface_get_width(image);
    const LONG cy = cairo_image_surface_get_height(image);
    const RECTL extent{-origin.x, -origin.y, cx - origin.x, cy - origin.y};
    out.rect = Intersection(wanted, extent);
    out.mono = format.mono;
    out.values.reset();
    out.image.reset();
    if (EmptyRect(out.rect)) {
        out.rect = RECTL{0, 0, 0, 0};
        return;
    }
    const size_t width = size_t(Width(out.rect));
    out.values = std::make_unique_for_overwrite<uint32_t[]>(width * size_t(Height(out.rect)));
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    uint32_t* to = out.values.get();
    for (LONG y = out.rect.yTop - 1; y >= out.rect.yBottom; --y, to += width) {
        const auto* from = reinterpret_cast<const uint32_t*>(
                               data + size_t(cy - 1 - (origin.y + y)) * size_t(stride)) +
                           (origin.x + out.rect.xLeft);
        if (!format.mono) {
            std::memcpy(to, from, width * sizeof(uint32_t));
            continue;
        }
        for (size_t i = 0; i < width; ++i) to[i] = format.Operand(from[i] & kAllBits);
    }
}

// The pels of wanted (as CopyImage) of a bitmap's image: a colour one's
// by reference, a monochrome one's copied.  Under the bitmap's lock.
// Throws std::bad_alloc.
void TakeBitmapPels(const BitmapAccess& access, POINTL origin, const RECTL& wanted, Pels& out) {
    const Format format = FormatOf(access);
    if (format.mono) {
        CopyImage(access.image, origin, wanted, format, out);
        return;
    }
    cairo_surface_t* image = access.image;
    const LONG cx = cairo_image_surface_get_width(image);
    const LONG cy = cairo_image_surface_get_height(image);
    const RECTL extent{-origin.x, -origin.y, cx - origin.x, cy - origin.y};
    out.rect = Intersection(wanted, extent);
    out.mono = false;
    out.values.reset();
    out.image.reset();
    if (EmptyRect(out.rect)) {
        out.rect = RECTL{0, 0, 0, 0};
        return;
    }
    cairo_surface_flush(image);
    out.image.reset(cairo_surface_reference(image));
    out.origin = origin;
}

// Makes the pels a copy of their own (the source is the target).  Throws
// std::bad_alloc.
void CopyShared(Pels& pels) {
    if (!pels.image) return;
    const SurfaceRef image = std::move(pels.image);
    CopyImage(image.get(), pels.origin, pels.rect, Format{}, pels);
}

// Takes the pels of wanted of a bitmap (null: all of it), whose part
// source becomes.  False for a bad handle (recorded).  Throws
// std::bad_alloc.
bool CopyBitmap(HBITMAP hbm, const RECTL* wanted, RECTL& source, Pels& out) {
    BitmapAccess access = AccessBitmap(hbm);
    if (!access.image) return false;
    source = wanted ? *wanted
                    : RECTL{0, 0, cairo_image_surface_get_width(access.image),
                            cairo_image_surface_get_height(access.image)};
    TakeBitmapPels(access, POINTL{0, 0}, source, out);
    return true;
}

// Copies the pels of rect (device coordinates) of a live presentation
// space, and its image background colour.  A space that draws nowhere
// gives none.  False for a bad handle or out of memory (recorded).
bool CopyFromSpace(HPS hps, const RECTL& rect, Pels& out) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) {
        DrawTarget target;
        if (!TargetOf(ps, target)) return false;
        out.background = ImageInk(ps).backRgb;
        if (target.bitmap) {
            BitmapAccess access = AccessBitmap(target.bitmap);
            if (!access.image) return false;
            TakeBitmapPels(access, target.origin, rect, out);
            return true;
        }
        if (target.surface == 0) return true;
        display::Drawing drawing(target.surface);
        if (drawing.Image()) CopyImage(drawing.Image(), target.origin, rect, Format{}, out);
        return true;
    });
}

// What a transfer does: which target pels (device coordinates, exclusive)
// take which source pels (exclusive; stretched or compressed when the
// sizes differ, mirrored along an axis when flipped), with which raster
// operation and pattern.
struct Transfer {
    RECTL target{0, 0, 0, 0};
    RECTL source{0, 0, 0, 0};
    bool flipX = false, flipY = false;
    uint8_t rop = ROP_SRCCOPY;
    ULONG compression = BBO_OR;
    PatternFill pattern = PatternFill::Area;
    LONG patternColour = 0;  // for PatternFill::Colour
    bool areaMix = false;    // the operation is the area attributes' foreground mix instead
    // A monochrome source's 1 and 0 pels: these colour attributes, or the
    // target's image colours.
    std::optional<LONG> fore, back;
};

// The source pels that the target pels take along one axis: target pel
// low + i takes source pels first[i] to last[i] - 1 when compressing, else
// nearest[i].
struct Axis {
    std::vector<LONG> first, last, nearest;
};

// For the target pels from to to - 1 of the target's [tLow, tHigh), their
// source pels in [sLow, sHigh).  Throws std::bad_alloc.
Axis MapAxis(LONG tLow, LONG tHigh, LONG sLow, LONG sHigh, bool flip, LONG from, LONG to) {
    const uint64_t tw = uint64_t(int64_t{tHigh} - tLow), sw = uint64_t(int64_t{sHigh} - sLow);
    Axis axis;
    const size_t count = size_t(to - from);
    axis.first.resize(count);
    axis.last.resize(count);
    axis.nearest.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint64_t j = uint64_t(int64_t{from} + LONG(i) - tLow);
        if (flip) j = tw - 1 - j;
        const uint64_t begin = j * sw / tw, end = std::max((j + 1) * sw / tw, begin + 1);
        axis.first[i] = LONG(sLow + int64_t(begin));
        axis.last[i] = LONG(sLow + int64_t(end));
        axis.nearest[i] = LONG(sLow + int64_t((j * sw + sw / 2) / tw));
    }
    return axis;
}

// The pattern operand at device pel (x, y).
struct PatternReader {
    Ink ink;
    bool halftone = false;
    Format format;

    ULONG At(LONG x, LONG y) const {
        if (halftone) return ((x + y) & 1) ? 0 : kAllBits;
        if (ink.pattern.solid) return format.Operand(ink.rgb);
        // Relative to the reference point, wrapping as the pattern does.
        const LONG px = LONG(ULONG(x) - ULONG(ink.reference.x));
        const LONG py = LONG(ULONG(y) - ULONG(ink.reference.y));
        if (ink.pattern.image && ink.pattern.image->colour)
            return format.Operand(ink.pattern.Colour(px, py));
        return format.Operand(ink.pattern.Foreground(px, py) ? ink.rgb : ink.backRgb);
    }
};

// The source operand of target pels from the copied pels.
struct SourceReader {
    const Pels* pels = nullptr;
    Axis columns, rows;
    bool compressX = false, compressY = false;
    bool andBits = false;  // compress by AND (else OR)
    Format target;
    ULONG fore = kAllBits, back = 0;  // a monochrome source's colours on a colour target
    ULONG background = 0;             // a colour source's pels that count as 0

    // The operand for the target pel at column i, row j of the mapped box;
    // false when its source pels lie outside what was copied.
    bool At(size_t i, size_t j, ULONG& value) const {
        const LONG x0 = compressX ? columns.first[i] : columns.nearest[i];
        const LONG x1 = compressX ? columns.last[i] : x0 + 1;
        const LONG y0 = compressY ? rows.first[j] : rows.nearest[j];
        const LONG y1 = compressY ? rows.last[j] : y0 + 1;
        bool found = false;
        ULONG bits = andBits ? kAllBits : 0;
        for (LONG y = y0; y < y1; ++y)
            for (LONG x = x0; x < x1; ++x) {
                if (!pels->Has(x, y)) continue;
                const ULONG pel = pels->At(x, y) & kAllBits;
                if (!found) bits = pel;
                bits = andBits ? (bits & pel) : (bits | pel);
                found = true;
            }
        if (!found) return false;
        value = Convert(bits);
        return true;
    }

private:
    ULONG Convert(ULONG pel) const {
        if (pels->mono) return target.mono ? pel : (pel ? fore : back);
        return target.mono ? (pel == background ? 0 : kAllBits) : pel;
    }
};

// The raster operation of pattern and destination that a foreground mix
// is: its result on all-0 and all-1 operands.
uint8_t MixRop(LONG mix) {
    uint8_t rop = 0;
    for (unsigned m = 0; m < 8; ++m) {
        const ULONG p = (m & 4) ? kAllBits : 0, d = (m & 1) ? kAllBits : 0;
        if (MixPel(mix, p, d) & 1) rop |= uint8_t(1u << m);
    }
    return rop;
}

// The colour of a colour attribute of ps's table.
bool Colour(const PresSpace& ps, LONG colour, bool background, ULONG& rgb) {
    if (ResolveColour(ps.attrs.colours, colour, background, rgb)) return true;
    pm::RecordError(PMERR_INV_COLOR_ATTR);
    return false;
}

// The format of what ps draws on.
bool TargetFormat(PresSpace& ps, Format& format) {
    DrawTarget target;
    if (!TargetOf(ps, target)) return false;
    if (target.bitmap == 0) return true;
    BitmapAccess access = AccessBitmap(target.bitmap);
    if (!access.image) return false;
    format = FormatOf(access);
    return true;
}

bool MakePattern(PresSpace& ps, const Transfer& t, PatternReader& pattern) {
    switch (t.pattern) {
        case PatternFill::Halftone:
            pattern.halftone = true;
            return true;
        case PatternFill::Colour:
            pattern.ink = Ink{};
            return Colour(ps, t.patternColour, false, pattern.ink.rgb);
        case PatternFill::AreaBackground:
            pattern.ink = AreaInk(ps);
            pattern.ink.rgb = pattern.ink.backRgb;
            pattern.ink.pattern = Pattern{};
            return true;
        case PatternFill::Area:
            pattern.ink = AreaInk(ps);
            return true;
    }
    return true;
}

// Throws std::bad_alloc.
bool MakeSource(PresSpace& ps, const Transfer& t, const Pels& pels, const RECTL& box,
                SourceReader& source) {
    source.pels = &pels;
    source.columns = MapAxis(t.target.xLeft, t.target.xRight, t.source.xLeft, t.source.xRight,
                             t.flipX, box.xLeft, box.xRight);
    source.rows = MapAxis(t.target.yBottom, t.target.yTop, t.source.yBottom, t.source.yTop, t.flipY,
                          box.yBottom, box.yTop);
    const bool compress = pels.mono && (t.compression == BBO_OR || t.compression == BBO_AND);
    source.compressX = compress && Width(t.source) > Width(t.target);
    source.compressY = compress && Height(t.source) > Height(t.target);
    source.andBits = t.compression == BBO_AND;
    source.background = pels.background ? *pels.background : ImageInk(ps).backRgb;
    if (!pels.mono || source.target.mono) return true;
    if (!t.fore) {
        const Ink image = ImageInk(ps);
        source.fore = image.rgb;
        source.back = image.backRgb;
        return true;
    }
    return Colour(ps, *t.fore, false, source.fore) && Colour(ps, *t.back, true, source.back);
}

// A plain copy of colour pels at the same size: cairo paints it.
bool PlainCopy(const Transfer& t, uint8_t rop, const Pels* pels, const Format& format) {
    return rop == ROP_SRCCOPY && pels && !pels->mono && !format.mono && !t.flipX && !t.flipY &&
           Width(t.source) == Width(t.target) && Height(t.source) == Height(t.target);
}

// The source's pels at target pel (x, y) of the target's device space are
// at (x - dx, y - dy) of the source's.
void PaintCopy(Canvas& canvas, const Transfer& t, const Pels& pels) {
    const LONG dx = t.target.xLeft - t.source.xLeft, dy = t.target.yBottom - t.source.yBottom;
    const RECTL part{pels.rect.xLeft + dx, pels.rect.yBottom + dy, pels.rect.xRight + dx,
                     pels.rect.yTop + dy};
    const int width = int(Width(part)), height = int(Height(part));
    cairo_matrix_t m;
    cairo_surface_t* image = nullptr;
    if (pels.image) {
        image = cairo_surface_reference(pels.image.get());
        cairo_matrix_init(&m, 1, 0, 0, -1, double(pels.origin.x) - dx,
                          double(cairo_image_surface_get_height(image)) - pels.origin.y + dy);
    } else {
        image =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pels.values.get()),
                                                CAIRO_FORMAT_RGB24, width, height, width * 4);
        cairo_matrix_init(&m, 1, 0, 0, -1, -part.xLeft, part.yTop);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, part.xLeft, part.yBottom, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
    canvas.Touch(part);
}

// Applies the operation pel by pel to the target pels in the canvas's
// clip.  Throws std::bad_alloc.
bool PaintPels(PresSpace& ps, Canvas& canvas, const Transfer& t, const Pels* pels,
               const Format& format, uint8_t rop) {
    Region pelsDrawn = canvas.Clip();
    pelsDrawn.Intersect(Region(t.target));
    if (pelsDrawn.Empty()) return true;
    const RECTL box = pelsDrawn.Box();
    PatternReader pattern;
    pattern.format = format;
    SourceReader source;
    source.target = format;
    if ((RopUsesPattern(rop) && !MakePattern(ps, t, pattern)) ||
        (pels && !MakeSource(ps, t, *pels, box, source)))
        return false;
    const RopFunction apply = RopFor(rop);
    cairo_surface_t* image = canvas.Image();
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (const RECTL& rect : pelsDrawn.Rects())
        for (LONG y = rect.yBottom; y < rect.yTop; ++y) {
            int column = 0, row = 0;
            if (!canvas.PelAt(rect.xLeft, y, column, row)) continue;
            auto* pel = reinterpret_cast<uint32_t*>(data + size_t(row) * size_t(stride)) + column;
            for (LONG x = rect.xLeft; x < rect.xRight; ++x, ++pel) {
                ULONG s = 0;
                if (pels && !source.At(size_t(x - box.xLeft), size_t(y - box.yBottom), s)) continue;
                const ULONG p = pattern.At(x, y), d = format.Operand(*pel & kAllBits);
                *pel = format.Stored(apply(p, s, d));
            }
        }
    cairo_surface_mark_dirty(image);
    canvas.Touch(box);
    return true;
}

// Draws a transfer on ps; pels is null for an operation without a source.
// Throws std::bad_alloc.
LONG Draw(PresSpace& ps, const Transfer& t, Pels* pels) {
    if (EmptyRect(t.target)) return GPI_OK;
    Format format;
    if (!TargetFormat(ps, format)) return GPI_ERROR;
    const uint8_t rop = t.areaMix ? MixRop(ps.attrs.area.usMixMode) : t.rop;
    Canvas canvas(ps);
    if (!canvas.Ready()) return canvas.Failed() ? GPI_ERROR : GPI_OK;
    if (pels && pels->image && pels->image.get() == canvas.Image()) CopyShared(*pels);
    if (PlainCopy(t, rop, pels, format)) {
        if (!pels->Empty()) PaintCopy(canvas, t, *pels);
        return GPI_OK;
    }
    return PaintPels(ps, canvas, t, pels, format, rop) ? GPI_OK : GPI_ERROR;
}

// Runs a transfer on the live presentation space hps.
LONG Execute(HPS hps, const Transfer& t, Pels* pels) {
    try {
        return WithPresSpace(hps, LONG{GPI_ERROR},
                             [&](PresSpace& ps) { return Draw(ps, t, pels); });
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_INSUFFICIENT_MEMORY, LONG{GPI_ERROR});
    }
}

// The checks every transfer call makes of its count, operation and
// options: an operation with a source needs three points at least.
bool CheckCall(LONG count, const POINTL* points, LONG rop, ULONG options) {
    if (count < 2 || count > 4) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (!points) return Refuse(PMERR_INVALID_PARAMETERS, false);
    if (rop < 0 || rop > 0xFF) return Refuse(PMERR_INV_BITBLT_MIX, false);
    if ((options & ~kBltOptions) || (options & kCompression) > BBO_IGNORE)
        return Refuse(PMERR_INV_BITBLT_STYLE, false);
    if (RopUsesSource(uint8_t(rop)) && count < 3) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    return true;
}

// A rectangle of two corners in either order, and whether they run
// against the axes.
RECTL Corners(POINTL a, POINTL b, bool& reversedX, bool& reversedY) {
    reversedX = b.x < a.x;
    reversedY = b.y < a.y;
    return RECTL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The source of a transfer: its lower-left corner and the target's size,
// or with four points a rectangle of its own (the image mirrored along an
// axis where the two run in opposite directions).
void SetSource(Transfer& t, LONG count, const POINTL* points, bool targetReversedX,
               bool targetReversedY) {
    if (count < 4) {
        t.source = RECTL{points[2].x, points[2].y, ClampToLong(points[2].x + Width(t.target)),
                         ClampToLong(points[2].y + Height(t.target))};
        return;
    }
    bool reversedX = false, reversedY = false;
    t.source = Corners(points[2], points[3], reversedX, reversedY);
    t.flipX = reversedX != targetReversedX;
    t.flipY = reversedY != targetReversedY;
}

// The device pel nearest to a device coordinate, within LONG's range.
LONG ToPel(double v) { return LONG(std::lround(std::clamp(v, -2147483647.0, 2147483647.0))); }

// A world rectangle with both corners included, in device pels
// (exclusive); reversedX and reversedY say whether its corners run against
// the device's axes.  Under ps's lock.
RECTL WorldToDeviceRect(const PresSpace& ps, POINTL a, POINTL b, bool& reversedX, bool& reversedY) {
    bool worldX = false, worldY = false;
    const RECTL world = Corners(a, b, worldX, worldY);
    const Matrix m = WorldToDevice(ps);
    const PointD low = m.Apply({double(world.xLeft), double(world.yBottom)});
    const PointD high = m.Apply({double(world.xRight) + 1, double(world.yTop) + 1});
    reversedX = worldX != (high.x < low.x);
    reversedY = worldY != (high.y < low.y);
    return RECTL{ToPel(std::min(low.x, high.x)), ToPel(std::min(low.y, high.y)),
                 ToPel(std::max(low.x, high.x)), ToPel(std::max(low.y, high.y))};
}

// A world point in device pels.  Under ps's lock.
POINTL WorldToDevicePoint(const PresSpace& ps, POINTL p) {
    const PointD d = ToDevice(ps, p);
    return POINTL{ToPel(d.x), ToPel(d.y)};
}

// The transfer of GpiWCBitBlt and GpiDrawBits: the target's world corners
// made device pels under the target's lock.  False for a bad handle.
bool WorldTransfer(HPS hps, LONG count, const POINTL* points, Transfer& t) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) {
        bool reversedX = false, reversedY = false;
        t.target = WorldToDeviceRect(ps, points[0], points[1], reversedX, reversedY);
        if (count >= 3) SetSource(t, count, points, reversedX, reversedY);
        return true;
    });
}

}  // namespace

// ---- For the window manager -----------------------------------------------------------

LONG FillRectangle(HPS hps, const RECTL& rect, const RectangleFill& fill) {
    if (rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom)
        return LivePresSpace(hps) ? GPI_OK : GPI_ERROR;
    Transfer t;
    t.rop = fill.rop;
    t.areaMix = fill.areaMix;
    t.pattern = fill.pattern;
    t.patternColour = fill.colour;
    const POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight - 1, rect.yTop - 1}};
    if (!WorldTransfer(hps, 2, corners, t)) return GPI_ERROR;
    return Execute(hps, t, nullptr);
}

LONG DrawBitmap(HPS hps, const BitmapDrawing& d) {
    if (!LivePresSpace(hps)) return GPI_ERROR;
    Transfer t;
    t.rop = d.rop;
    t.pattern = d.halftone ? PatternFill::Halftone : PatternFill::Area;
    t.compression = BBO_IGNORE;
    if (!d.imageColours) {
        t.fore = d.fore;
        t.back = d.back;
    }
    Pels pels;
    try {
        if (!CopyBitmap(d.bitmap, d.part, t.source, pels)) return GPI_ERROR;
        const bool placed = WithPresSpace(hps, false, [&](PresSpace& ps) {
            if (d.stretch) {
                t.target = WorldToDeviceRect(ps, POINTL{d.into.xLeft, d.into.yBottom},
                                             POINTL{d.into.xRight, d.into.yTop}, t.flipX, t.flipY);
                return true;
            }
            const POINTL at = WorldToDevicePoint(ps, d.at);
            t.target = RECTL{at.x, at.y, ClampToLong(at.x + Width(t.source)),
                             ClampToLong(at.y + Height(t.source))};
            return true;
        });
        if (!placed) return GPI_ERROR;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_INSUFFICIENT_MEMORY, LONG{GPI_ERROR});
    }
    return Execute(hps, t, &pels);
}

}  // namespace tsr::gpi

using namespace tsr::gpi;

// Points in device coordinates: the target's lower-left and upper-right
// corners, then the source's lower-left corner and, with lCount 4, its
// upper-right corner.  Both rectangles include their lower-left corner and
// exclude the upper-right one, so (0, 0) and (cx, cy) name a whole cx x cy
// bitmap.  With four points the source is stretched or compressed to the
// target (BBO_OR and BBO_AND keep the 1 or the 0 pels of a monochrome
// source that compression drops; a colour source takes the nearest pel),
// and mirrored along an axis where the two rectangles' corners run in
// opposite directions.  An operation without a source needs only two
// points and no source space.
LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                        ULONG flOptions) {
    if (!LivePresSpace(hpsTarget) || !CheckCall(lCount, aptlPoints, lRop, flOptions))
        return GPI_ERROR;
    Transfer t;
    t.rop = uint8_t(lRop);
    t.compression = flOptions & kCompression;
    bool reversedX = false, reversedY = false;
    t.target = Corners(aptlPoints[0], aptlPoints[1], reversedX, reversedY);
    if (!RopUsesSource(t.rop)) return Execute(hpsTarget, t, nullptr);
    SetSource(t, lCount, aptlPoints, reversedX, reversedY);
    Pels pels;
    try {
        if (!CopyFromSpace(hpsSource, t.source, pels)) return GPI_ERROR;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_INSUFFICIENT_MEMORY, LONG{GPI_ERROR});
    }
    return Execute(hpsTarget, t, &pels);
}

// The target's corners are world coordinates and both are included (as in
// GpiBox); the source is in the bitmap's pels, its upper-right corner
// excluded.  hbmSource is read as it is: it may be selected in a memory
// device context.
LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints,
                          LONG lRop, ULONG flOptions) {
    if (!LivePresSpace(hpsTarget) || !CheckCall(lCount, aptlPoints, lRop, flOptions))
        return GPI_ERROR;
    Transfer t;
    t.rop = uint8_t(lRop);
    t.compression = flOptions & kCompression;
    if (!WorldTransfer(hpsTarget, RopUsesSource(t.rop) ? lCount : 2, aptlPoints, t))
        return GPI_ERROR;
    if (!RopUsesSource(t.rop)) return Execute(hpsTarget, t, nullptr);
    Pels pels;
    try {
        RECTL source = t.source;
        if (!CopyBitmap(hbmSource, &source, t.source, pels)) return GPI_ERROR;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_INSUFFICIENT_MEMORY, LONG{GPI_ERROR});
    }
    return Execute(hpsTarget, t, &pels);
}

// As GpiWCBitBlt, from bits in memory in the format pbmiInfoTable gives:
// they are drawn as the bitmap GpiCreateBitmap makes of them.
LONG APIENTRY GpiDrawBits(HPS hps, PVOID pBits, PBITMAPINFO2 pbmiInfoTable, LONG lCount,
                          PPOINTL aptlPoints, LONG lRop, ULONG flOptions) {
    if (!LivePresSpace(hps) || !CheckCall(lCount, aptlPoints, lRop, flOptions)) return GPI_ERROR;
    if (!RopUsesSource(uint8_t(lRop)))
        return GpiWCBitBlt(hps, 0, lCount, aptlPoints, lRop, flOptions);
    if (!pBits) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    const HBITMAP bits = GpiCreateBitmap(hps, reinterpret_cast<PBITMAPINFOHEADER2>(pbmiInfoTable),
                                         CBM_INIT, static_cast<PBYTE>(pBits), pbmiInfoTable);
    if (bits == 0) return GPI_ERROR;
    const LONG result = GpiWCBitBlt(hps, bits, lCount, aptlPoints, lRop, flOptions);
    GpiDeleteBitmap(bits);
    return result;
}
