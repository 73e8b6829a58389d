// Lines and boxes: GpiMove, GpiLine, GpiPolyLine, GpiPolyLineDisjoint and
// GpiBox.
#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "figure.h"

namespace tsr::gpi {
namespace {

// The control points of a quarter ellipse as cubics: this fraction of the
// radius along the tangents.
constexpr double kQuarter = 0.5522847498307936;

// The box from a to b (world), its corners rounded by ellipses of full axes
// h and v (no larger than the box), as a closed figure.
void AddBox(Outline& outline, PointD a, PointD b, double h, double v) {
    const double rx = std::min(h, std::fabs(b.x - a.x)) / 2;
    const double ry = std::min(v, std::fabs(b.y - a.y)) / 2;
    if (rx <= 0 || ry <= 0) {
        outline.MoveTo(a);
        outline.LineTo({b.x, a.y});
        outline.LineTo(b);
        outline.LineTo({a.x, b.y});
        outline.Close();
        return;
    }
    const double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const double kx = rx * kQuarter, ky = ry * kQuarter;
    outline.MoveTo({l + rx, bottom});
    outline.LineTo({r - rx, bottom});
    outline.CurveTo({r - rx + kx, bottom}, {r, bottom + ry - ky}, {r, bottom + ry});
    outline.LineTo({r, top - ry});
    outline.CurveTo({r, top - ry + ky}, {r - rx + kx, top}, {r - rx, top});
    outline.LineTo({l + rx, top});
    outline.CurveTo({l + rx - kx, top}, {l, top - ry + ky}, {l, top - ry});
    outline.LineTo({l, bottom + ry});
    outline.CurveTo({l, bottom + ry - ky}, {l + rx - kx, bottom}, {l + rx, bottom});
    outline.Close();
}

// Fills the pels of an axis-aligned box from a to b (pel centres in
// device space) and its edges: one rectangle, the fast way.
LONG FillAlignedBox(PresSpace& ps, PointD a, PointD b) {
    const BoxD box{{std::min(a.x, b.x) - 0.5, std::min(a.y, b.y) - 0.5},
                   {std::max(a.x, b.x) + 0.5, std::max(a.y, b.y) + 0.5}};
    const bool drawn = PaintWith(
        ps, AreaInk(ps),
        [&](cairo_t* cr) {
            cairo_rectangle(cr, box.low.x, box.low.y, box.high.x - box.low.x,
                            box.high.y - box.low.y);
            cairo_fill(cr);
        },
        &box);
    return drawn ? GPI_OK : GPI_ERROR;
}

bool CheckPoints(LONG count, const POINTL* points) {
    if (count < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (count > 0 && !points) return Refuse(PMERR_INVALID_PARAMETERS, false);
    return true;
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr::gpi;

// Inside an area the figure drawn so far closes; inside a path it stays
// open.  The next line starts a figure at the new position.
extern "C" BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint) {
    if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        EndFigure(ps);
        ps.attrs.position = *pptlPoint;
        return TRUE;
    });
}

extern "C" LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint) {
    if (!pptlEndPoint) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        Outline outline(ps);
        outline.LineTo(World(*pptlEndPoint));
        ps.attrs.position = *pptlEndPoint;
        return outline.Finish(false, true);
    });
}

extern "C" LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    if (!CheckPoints(lCount, aptlPoints)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        if (lCount == 0) return LONG{GPI_OK};
        Outline outline(ps);
        for (LONG i = 0; i < lCount; ++i) outline.LineTo(World(aptlPoints[i]));
        ps.attrs.position = aptlPoints[lCount - 1];
        return outline.Finish(false, true);
    });
}

// Lines join points 0 and 1, 2 and 3, and so on; the current position is
// not part of them and ends at the last point (with an odd count the last
// point only moves it).
extern "C" LONG APIENTRY GpiPolyLineDisjoint(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    if (!CheckPoints(lCount, aptlPoints)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        if (lCount == 0) return LONG{GPI_OK};
        Outline outline(ps);
        for (LONG i = 0; i + 1 < lCount; i += 2) {
            outline.MoveTo(World(aptlPoints[i]));
            outline.LineTo(World(aptlPoints[i + 1]));
        }
        EndFigure(ps);
        ps.attrs.position = aptlPoints[lCount - 1];
        return outline.Finish(false, true);
    });
}

// Both corners belong to the box.  An unrounded box that stays upright in
// device space fills as one rectangle.
extern "C" LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound,
                                LONG lVRound) {
    if (lControl < DRO_FILL || lControl > DRO_OUTLINEFILL)
        return Refuse(PMERR_INV_BOX_CONTROL, LONG{GPI_ERROR});
    if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    if (lHRound < 0 || lVRound < 0) return Refuse(PMERR_INV_BOX_ROUNDING_PARM, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        const bool fill = lControl & DRO_FILL, stroke = lControl & DRO_OUTLINE;
        const PointD a = World(ps.attrs.position), b = World(*pptlPoint);
        Outline outline(ps);
        const Matrix& m = outline.ToDevice();
        const bool rounded = lHRound > 0 && lVRound > 0;
        if (lControl == DRO_FILL && !outline.Open() && !rounded && m.b == 0 && m.c == 0)
            return FillAlignedBox(ps, m.Apply(a), m.Apply(b));
        AddBox(outline, a, b, lHRound, lVRound);
        return outline.Finish(fill, stroke);
    });
}
