// The clip region of a presentation space (set, narrowed by rectangles,
// moved, queried with the rest of the clipping) and painting regions.
//
// While a space has a clip region, PresSpace::clipPels holds its pels.  A
// clip rectangle call on a space without one makes a region of its own
// that becomes the clip region; it is freed when it stops being the clip
// region, unless GpiSetClipRegion hands it back to the caller.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>
#include <vector>

#include "figure.h"

namespace tsr::gpi {
namespace {

// Where there is no clip region, everything is inside: pels far beyond any
// device.
constexpr LONG kFar = 1 << 28;
constexpr RECTL kEverywhere{-kFar, -kFar, kFar, kFar};

// The rectangle that holds rect's corners after m (rectangles exclude their
// right and top edges both ways).
RECTL Bounds(const Matrix& m, const RECTL& rect) {
    const PointD corners[] = {m.Apply({double(rect.xLeft), double(rect.yBottom)}),
                              m.Apply({double(rect.xRight), double(rect.yBottom)}),
                              m.Apply({double(rect.xLeft), double(rect.yTop)}),
                              m.Apply({double(rect.xRight), double(rect.yTop)})};
    PointD low = corners[0], high = corners[0];
    for (const PointD& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const POINTL a = Nearest(low), b = Nearest(high);
    return RECTL{a.x, a.y, b.x, b.y};
}

// Makes pels the clip region's (in the region ps has, or in one it makes)
// and answers their kind.
LONG SetClipPels(PresSpace& ps, Region pels) {
    if (ps.clipRegion != 0) {
        if (!WriteClipRegion(ps.clipRegion, pels)) return RGN_ERROR;
    } else {
        ps.clipRegion = CreateClipRegion(pels);
        if (ps.clipRegion == 0) return RGN_ERROR;
    }
    ps.clipPels = std::move(pels);
    return KindOfPels(ps.clipPels);
}

// Narrows the clipping to the inside or the outside of a world rectangle.
LONG ClipRectangle(HPS hps, const RECTL* rect, bool inside) {
    if (!rect) return Refuse(PMERR_INVALID_PARAMETERS, LONG{RGN_ERROR});
    if (rect->xLeft > rect->xRight || rect->yBottom > rect->yTop)
        return Refuse(PMERR_INV_RECT, LONG{RGN_ERROR});
    return Primitive(hps, LONG{RGN_ERROR}, [&](PresSpace& ps) {
        Region pels = ps.clipRegion != 0 ? ps.clipPels : Region(kEverywhere);
        const Region box(Bounds(WorldToDevice(ps), *rect));
        if (inside)
            pels.Intersect(box);
        else
            pels.Subtract(box);
        return SetClipPels(ps, std::move(pels));
    });
}

// The pels of a region's frame: those with a pel outside the region at most
// thickness away across and up.
Region FrameOf(const Region& region, LONG cx, LONG cy) {
    RECTL box = region.Box();
    box = RECTL{box.xLeft - 1, box.yBottom - 1, box.xRight + 1, box.yTop + 1};
    Region outside(box);
    outside.Subtract(region);
    std::vector<RECTL> near;
    near.reserve(outside.Rects().size());
    for (const RECTL& r : outside.Rects())
        near.push_back(RECTL{r.xLeft - cx, r.yBottom - cy, r.xRight + cx, r.yTop + cy});
    Region frame(near.data(), near.size());
    frame.Intersect(region);
    return frame;
}

// Paints pels (device coordinates) with the area attributes; regions are
// painted outside areas and paths only.
LONG PaintRegionPels(HPS hps, const Region& pels) {
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, LONG{GPI_ERROR});
        if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, LONG{GPI_ERROR});
        Canvas canvas(ps);
        return PaintPels(canvas, AreaInk(ps), pels) ? GPI_OK : GPI_ERROR;
    });
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr::gpi;
using tsr::Region;

// The new region is claimed and read before the presentation space is
// locked and the old one let go after.  A region the space made itself
// goes to the caller through phrgnOld, or is freed.
extern "C" LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld) {
    if (!LivePresSpace(hps)) return RGN_ERROR;
    if (hrgn != 0 && !MarkClipRegion(hrgn, true)) return RGN_ERROR;
    // While it is a clip region its pels cannot change.
    Region pels;
    if (hrgn != 0 && !ReadRegion(hrgn, pels)) {
        MarkClipRegion(hrgn, false);
        return RGN_ERROR;
    }
    const LONG kind = hrgn != 0 ? KindOfPels(pels) : RGN_RECT;
    HRGN old = 0;
    const bool set = WithPresSpace(hps, false, [&](PresSpace& ps) {
        old = ps.clipRegion;
        ps.clipRegion = hrgn;
        ps.clipPels = std::move(pels);
        return true;
    });
    if (!set) {
        if (hrgn != 0) MarkClipRegion(hrgn, false);
        return RGN_ERROR;
    }
    if (old != 0) {
        if (phrgnOld) DisownClipRegion(old);
        MarkClipRegion(old, false);
    }
    if (phrgnOld) *phrgnOld = old;
    return kind;
}

extern "C" HRGN APIENTRY GpiQueryClipRegion(HPS hps) {
    return WithPresSpace(hps, HRGN{0}, [](PresSpace& ps) { return ps.clipRegion; });
}

extern "C" LONG APIENTRY GpiIntersectClipRectangle(HPS hps, PRECTL prclRectangle) {
    return ClipRectangle(hps, prclRectangle, true);
}

extern "C" LONG APIENTRY GpiExcludeClipRectangle(HPS hps, PRECTL prclRectangle) {
    return ClipRectangle(hps, prclRectangle, false);
}

// The offset is in world units; without a clip region nothing moves.
extern "C" LONG APIENTRY GpiOffsetClipRegion(HPS hps, PPOINTL pptlPoint) {
    if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, LONG{RGN_ERROR});
    return Primitive(hps, LONG{RGN_ERROR}, [&](PresSpace& ps) -> LONG {
        if (ps.clipRegion == 0) return RGN_RECT;
        const Matrix m = WorldToDevice(ps);
        const double x = pptlPoint->x, y = pptlPoint->y;
        const POINTL by = Nearest({m.a * x + m.c * y, m.b * x + m.d * y});
        Region pels = ps.clipPels;
        pels.Offset(by.x, by.y);
        return SetClipPels(ps, std::move(pels));
    });
}

// The box of the pels that drawing may reach: the device, the clip region,
// the clip path and the graphics field, in world coordinates.
extern "C" LONG APIENTRY GpiQueryClipBox(HPS hps, PRECTL prclBound) {
    if (!prclBound) return Refuse(PMERR_INVALID_PARAMETERS, LONG{RGN_ERROR});
    return Primitive(hps, LONG{RGN_ERROR}, [&](PresSpace& ps) -> LONG {
        const SIZEL size = DeviceSize(ps);
        Region clip(RECTL{0, 0, size.cx, size.cy});
        if (ps.clipRegion != 0) clip.Intersect(ps.clipPels);
        if (ps.attrs.clipPathSet) clip.Intersect(ps.attrs.clipPath);
        if (ps.graphicsFieldSet) clip.Intersect(Region(Bounds(PageToDevice(ps), ps.graphicsField)));
        const LONG kind = KindOfPels(clip);
        Matrix toWorld;
        *prclBound = RECTL{0, 0, 0, 0};
        if (kind != RGN_NULL)
            *prclBound =
                WorldToDevice(ps).Invert(toWorld) ? Bounds(toWorld, clip.Box()) : clip.Box();
        return kind;
    });
}

extern "C" LONG APIENTRY GpiPaintRegion(HPS hps, HRGN hrgn) {
    Region pels;
    if (!ReadRegion(hrgn, pels)) return GPI_ERROR;
    return PaintRegionPels(hps, pels);
}

// The frame is thickness->cx pels wide at the sides and thickness->cy at
// the bottom and top (device pels), in the area attributes.
extern "C" LONG APIENTRY GpiFrameRegion(HPS hps, HRGN hrgn, PSIZEL thickness) {
    if (!thickness || thickness->cx < 0 || thickness->cy < 0)
        return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    Region pels;
    if (!ReadRegion(hrgn, pels)) return GPI_ERROR;
    try {
        return PaintRegionPels(hps, FrameOf(pels, thickness->cx, thickness->cy));
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, LONG{GPI_ERROR});
    }
}
