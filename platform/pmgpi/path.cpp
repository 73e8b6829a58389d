// Paths: the outlines drawn between GpiBeginPath and GpiEndPath make path
// 1, which one later call fills, strokes, outlines, clips with or turns into
// a region (and with that the path is gone), or GpiModifyPath replaces.
#include <cairo.h>
#include <cmath>
#include <utility>

#include "figure.h"

namespace tsr::gpi {
namespace {

constexpr LONG kPathId = 1;
constexpr LONG kFillOptions = FPATH_WINDING | FPATH_EXCL;
constexpr LONG kClipOptions = SCP_WINDING | SCP_AND | SCP_EXCL;

// The ended path lPath names, taken out of ps (the call uses it up); false
// with the error recorded when there is none or a bracket is open.
bool TakePath(PresSpace& ps, LONG lPath, Shape& out) {
    if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, false);
    if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, false);
    if (lPath != kPathId) return Refuse(PMERR_INV_PATH_ID, false);
    if (!ps.closedPathSet) return Refuse(PMERR_PATH_UNKNOWN, false);
    out = std::move(ps.closedPath);
    ps.closedPath.Clear();
    ps.closedPathSet = false;
    return true;
}

// A wide line as GpiStrokePath paints it (StrokeWide): the geometric
// width, ends and joins, in world units.
struct WideLine {
    const Shape* shape = nullptr;
    double width = 1;
    cairo_matrix_t world;  // world to device, linear part
    bool scaled = false;   // false: the width is in device pels (singular transform)
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_BEVEL;
};

WideLine WideLineOf(const PresSpace& ps, const Shape& shape) {
    const LINEBUNDLE& line = ps.attrs.line;
    WideLine wide;
    wide.shape = &shape;
    const Matrix m = WorldToDevice(ps);
    cairo_matrix_init(&wide.world, m.a, m.b, m.c, m.d, 0, 0);
    wide.scaled = m.a * m.d - m.b * m.c != 0 && line.lGeomWidth > 0;
    wide.width = wide.scaled ? line.lGeomWidth : 1;
    if (line.usEnd == LINEEND_SQUARE) wide.cap = CAIRO_LINE_CAP_SQUARE;
    if (line.usEnd == LINEEND_ROUND) wide.cap = CAIRO_LINE_CAP_ROUND;
    if (line.usJoin == LINEJOIN_ROUND) wide.join = CAIRO_LINE_JOIN_ROUND;
    if (line.usJoin == LINEJOIN_MITRE) wide.join = CAIRO_LINE_JOIN_MITER;
    return wide;
}

// Covers on cr what the wide line paints: the path is in device space, the
// pen in world space.
void CoverWideLine(cairo_t* cr, const WideLine& wide) {
    wide.shape->Replay(cr);
    cairo_save(cr);
    if (wide.scaled) cairo_transform(cr, &wide.world);
    cairo_set_line_width(cr, wide.width);
    cairo_set_line_cap(cr, wide.cap);
    cairo_set_line_join(cr, wide.join);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// cairo's default mitre limit: a mitre reaches at most this many half
// widths from its corner.
constexpr double kMitreReach = 10;

// How far a wide line reaches past its path, device pels.
double Reach(const WideLine& wide) {
    const cairo_matrix_t& w = wide.world;
    const double stretch = wide.scaled ? std::hypot(w.xx, w.yx) + std::hypot(w.xy, w.yy) : 1;
    return wide.width * stretch * (wide.join == CAIRO_LINE_JOIN_MITER ? kMitreReach : 1) + 1;
}

FillRule FillRuleOf(LONG options) {
    return FillRule{(options & FPATH_WINDING) != 0, (options & FPATH_EXCL) == 0, true};
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr::gpi;
using tsr::Region;

// A new path replaces the ended one.  No path opens inside an area.
extern "C" BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath) {
    if (lPath != kPathId) return Refuse(PMERR_INV_PATH_ID, BOOL{FALSE});
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, BOOL{FALSE});
        if (ps.path.open) return Refuse(PMERR_ALREADY_IN_PATH, BOOL{FALSE});
        ps.path = OpenFigure{};
        ps.path.open = true;
        ps.closedPath.Clear();
        ps.closedPathSet = false;
        return TRUE;
    });
}

extern "C" BOOL APIENTRY GpiEndPath(HPS hps) {
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        if (!ps.path.open) return Refuse(PMERR_NOT_IN_PATH, BOOL{FALSE});
        ps.closedPath = std::move(ps.path.shape);
        ps.closedPathSet = true;
        ps.path = OpenFigure{};
        return TRUE;
    });
}

// The next line starts a new figure at the current position.
extern "C" BOOL APIENTRY GpiCloseFigure(HPS hps) {
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        if (!ps.path.open) return Refuse(PMERR_NOT_IN_PATH, BOOL{FALSE});
        if (ps.path.figure) ps.path.shape.Close();
        ps.path.figure = false;
        return TRUE;
    });
}

// Open figures close for the fill; the area attributes paint it.
extern "C" LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions) {
    if (lOptions & ~kFillOptions) return Refuse(PMERR_INV_FILL_PATH_OPTIONS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        Shape path;
        if (!TakePath(ps, lPath, path)) return GPI_ERROR;
        return FillFigures(ps, path, FillRuleOf(lOptions)) ? GPI_OK : GPI_ERROR;
    });
}

// The geometric line width, ends and joins, painted with the area
// attributes.
extern "C" LONG APIENTRY GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions) {
    if (flOptions != 0) return Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        Shape path;
        if (!TakePath(ps, lPath, path)) return GPI_ERROR;
        return StrokeWide(ps, path) ? GPI_OK : GPI_ERROR;
    });
}

// The outline of the wide line is found as the pels it covers on the
// device, so the path becomes those pels' rectangles (filled with their
// boundary they are exactly the pels; winding and alternate agree, as the
// rectangles do not overlap).
extern "C" BOOL APIENTRY GpiModifyPath(HPS hps, LONG lPath, LONG lMode) {
    if (lMode != MPATH_STROKE) return Refuse(PMERR_INV_MODIFY_PATH_MODE, BOOL{FALSE});
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        Shape path;
        if (!TakePath(ps, lPath, path)) return FALSE;
        const WideLine wide = WideLineOf(ps, path);
        Region pels;
        if (!PelsCovered(
                ps, path, Reach(wide), [&](cairo_t* cr) { CoverWideLine(cr, wide); }, pels))
            return FALSE;
        ps.closedPath = ShapeOfPels(pels);
        ps.closedPathSet = true;
        return TRUE;
    });
}

// The cosmetic line attributes.
extern "C" LONG APIENTRY GpiOutlinePath(HPS hps, LONG lPath, LONG lOptions) {
    if (lOptions != 0) return Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        Shape path;
        if (!TakePath(ps, lPath, path)) return GPI_ERROR;
        return StrokeShape(ps, path) ? GPI_OK : GPI_ERROR;
    });
}

// The clip path is the pels the path fills (device coordinates); with
// SCP_AND it narrows the clip path in force, without it replaces it.
// lPath 0 with SCP_RESET removes it.
extern "C" BOOL APIENTRY GpiSetClipPath(HPS hps, LONG lPath, LONG lOptions) {
    if (lPath == 0 ? lOptions != SCP_RESET : (lOptions & ~kClipOptions) != 0)
        return Refuse(PMERR_INV_CLIP_PATH_OPTIONS, BOOL{FALSE});
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        if (lPath == 0) {
            if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, BOOL{FALSE});
            if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, BOOL{FALSE});
            ps.attrs.clipPathSet = false;
            ps.attrs.clipPath.Clear();
            return TRUE;
        }
        Shape path;
        if (!TakePath(ps, lPath, path)) return FALSE;
        Region pels;
        const FillRule rule{(lOptions & SCP_WINDING) != 0, (lOptions & SCP_EXCL) == 0, true};
        if (!PelsOfFigures(ps, path, rule, pels)) return FALSE;
        if (ps.attrs.clipPathSet && (lOptions & SCP_AND)) pels.Intersect(ps.attrs.clipPath);
        ps.attrs.clipPath = std::move(pels);
        ps.attrs.clipPathSet = true;
        return TRUE;
    });
}

// The region is made once the space's lock is released.
extern "C" HRGN APIENTRY GpiPathToRegion(HPS hps, LONG lPath, LONG lOptions) {
    if (lOptions & ~kFillOptions) return Refuse(PMERR_INV_FILL_PATH_OPTIONS, HRGN{0});
    Region pels;
    const bool found = Primitive(hps, false, [&](PresSpace& ps) {
        Shape path;
        return TakePath(ps, lPath, path) && PelsOfFigures(ps, path, FillRuleOf(lOptions), pels);
    });
    if (!found) return 0;
    HRGN hrgn = GpiCreateRegion(0, 0, nullptr);
    if (hrgn && !WriteRegion(hrgn, pels)) {
        GpiDestroyRegion(0, hrgn);
        return 0;
    }
    return hrgn;
}
