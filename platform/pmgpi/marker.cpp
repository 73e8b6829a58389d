// Markers: GpiMarker and GpiPolyMarker draw the marker symbol centred on
// each point in the marker attributes.  Symbols are upright and as large as
// the marker box in device space whatever the transform's rotation.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "figure.h"

namespace tsr::gpi {
namespace {

// The default marker box, device pels: about a character of the system
// font.
constexpr double kDefaultBox = 9;

// What one call draws: its symbol, half the box (device pels, from the
// centre pel to the edge pels) and the centres.
struct Markers {
    LONG symbol = MARKSYM_CROSS;
    double hx = 4, hy = 4;
    std::vector<PointD> centres;
};

// The symbol about centre c on cr's path when it is solid (filled) or
// drawn in lines (stroked) as solids asks.
void AddSymbol(cairo_t* cr, const Markers& m, PointD c, bool solids) {
    auto at = [&](double u, double v) { return PointD{c.x + u * m.hx, c.y + v * m.hy}; };
    auto line = [&](double u0, double v0, double u1, double v1) {
        const PointD a = at(u0, v0), b = at(u1, v1);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    };
    auto polygon = [&](std::initializer_list<PointD> points) {
        bool first = true;
        for (PointD p : points) {
            const PointD d = at(p.x, p.y);
            first ? cairo_move_to(cr, d.x, d.y) : cairo_line_to(cr, d.x, d.y);
            first = false;
        }
        cairo_close_path(cr);
    };
    auto ellipse = [&](double fraction) {
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, m.hx > 0 ? m.hx * fraction : 1e-3, m.hy > 0 ? m.hy * fraction : 1e-3);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    const double s30 = 0.5, c30 = std::sqrt(3.0) / 2, d45 = std::sqrt(0.5);
    const LONG symbol = m.symbol == MARKSYM_DEFAULT ? MARKSYM_CROSS : m.symbol;
    const bool solid =
        symbol == MARKSYM_SOLIDDIAMOND || symbol == MARKSYM_SOLIDSQUARE || symbol == MARKSYM_DOT;
    if (solid != solids) return;
    switch (symbol) {
        case MARKSYM_CROSS:
            line(-1, -1, 1, 1);
            line(-1, 1, 1, -1);
            break;
        case MARKSYM_EIGHTPOINTSTAR:
            line(-d45, -d45, d45, d45);
            line(-d45, d45, d45, -d45);
            [[fallthrough]];
        case MARKSYM_PLUS:
            line(-1, 0, 1, 0);
            line(0, -1, 0, 1);
            break;
        case MARKSYM_SIXPOINTSTAR:
            line(0, -1, 0, 1);
            line(-c30, -s30, c30, s30);
            line(-c30, s30, c30, -s30);
            break;
        case MARKSYM_DIAMOND:
        case MARKSYM_SOLIDDIAMOND:
            polygon({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
            break;
        case MARKSYM_SQUARE:
        case MARKSYM_SOLIDSQUARE:
            polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
            break;
        case MARKSYM_DOT:
            ellipse(0.25);
            break;
        case MARKSYM_SMALLCIRCLE:
            ellipse(0.5);
            break;
        default:  // MARKSYM_BLANK
            break;
    }
}

// Lines of one pel with round ends (which cover the end pels); solid parts
// filled with their boundary.
void CoverMarkers(cairo_t* cr, const Markers& m) {
    for (PointD c : m.centres) AddSymbol(cr, m, c, true);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    for (PointD c : m.centres) AddSymbol(cr, m, c, false);
    cairo_stroke(cr);
}

// Half the marker box in device pels: the default box, or the marker box
// (world units) through the transform.
void HalfBox(const PresSpace& ps, const Matrix& m, Markers& out) {
    const SIZEF& box = ps.attrs.marker.sizfxCell;
    double cx = kDefaultBox, cy = kDefaultBox;
    if (box.cx != 0 || box.cy != 0) {
        const double w = FromFixed(box.cx), h = FromFixed(box.cy);
        cx = std::hypot(m.a * w, m.b * w);
        cy = std::hypot(m.c * h, m.d * h);
    }
    out.hx = std::max(0.0, (std::round(cx) - 1) / 2);
    out.hy = std::max(0.0, (std::round(cy) - 1) / 2);
}

// Markers are no part of an area or a path.
LONG DrawMarkers(HPS hps, LONG count, const POINTL* points) {
    if (count < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, LONG{GPI_ERROR});
    if (count > 0 && !points) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, LONG{GPI_ERROR});
        if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, LONG{GPI_ERROR});
        if (count == 0) return GPI_OK;
        Matrix m = WorldToDevice(ps);
        Markers markers;
        markers.symbol = ps.attrs.marker.usSymbol;
        HalfBox(ps, m, markers);
        markers.centres.reserve(static_cast<size_t>(count));
        for (LONG i = 0; i < count; ++i) {
            const PointD d = m.Apply(World(points[i]));
            markers.centres.push_back({std::round(d.x) + 0.5, std::round(d.y) + 0.5});
        }
        ps.attrs.position = points[count - 1];
        BoxD bounds{markers.centres[0], markers.centres[0]};
        for (const PointD& c : markers.centres)
            bounds = BoxD{{std::min(bounds.low.x, c.x), std::min(bounds.low.y, c.y)},
                          {std::max(bounds.high.x, c.x), std::max(bounds.high.y, c.y)}};
        bounds = BoxD{{bounds.low.x - markers.hx - 1, bounds.low.y - markers.hy - 1},
                      {bounds.high.x + markers.hx + 1, bounds.high.y + markers.hy + 1}};
        const bool drawn = PaintWith(
            ps, MarkerInk(ps), [&](cairo_t* cr) { CoverMarkers(cr, markers); }, &bounds);
        return drawn ? GPI_OK : GPI_ERROR;
    });
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr::gpi;

extern "C" LONG APIENTRY GpiMarker(HPS hps, PPOINTL pptlPoint) {
    if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    return DrawMarkers(hps, 1, pptlPoint);
}

extern "C" LONG APIENTRY GpiPolyMarker(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    return DrawMarkers(hps, lCount, aptlPoints);
}
