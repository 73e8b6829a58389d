// The outlines of the drawing primitives, filling figures and their pels.
#include "figure.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <limits>
#include <new>

namespace tsr::gpi {
namespace {

// World to the centres of device pels.
Matrix ToPelCentres(const PresSpace& ps) {
    Matrix m = WorldToDevice(ps);
    m.e += 0.5;
    m.f += 0.5;
    return m;
}

OpenFigure* OpenOf(PresSpace& ps) {
    if (ps.path.open) return &ps.path;
    if (ps.area.open) return &ps.area;
    return nullptr;
}

// Re-adds cr's path with every figure closed.
void CloseEveryFigure(cairo_t* cr) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    bool open = false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                if (open) cairo_close_path(cr);
                cairo_move_to(cr, d[1].point.x, d[1].point.y);
                open = true;
                break;
            case CAIRO_PATH_LINE_TO:
                cairo_line_to(cr, d[1].point.x, d[1].point.y);
                break;
            case CAIRO_PATH_CURVE_TO:
                cairo_curve_to(cr, d[1].point.x, d[1].point.y, d[2].point.x, d[2].point.y,
                               d[3].point.x, d[3].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH:
                cairo_close_path(cr);
                open = false;
                break;
        }
    }
    if (open) cairo_close_path(cr);
    cairo_path_destroy(path);
}

// A device-space mask of box (device pels) for finding pels: cr draws in
// device space, row 0 of the image is the box's top row.
struct Mask {
    cairo_surface_t* image = nullptr;
    cairo_t* cr = nullptr;
    RECTL box{0, 0, 0, 0};

    explicit Mask(const RECTL& area) : box(area) {
        image = cairo_image_surface_create(CAIRO_FORMAT_A8, area.xRight - area.xLeft,
                                           area.yTop - area.yBottom);
        cr = cairo_create(image);
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, 1, 0, 0, -1, -area.xLeft, area.yTop);
        cairo_set_matrix(cr, &flip);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~Mask() {
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
    Mask(const Mask&) = delete;
    Mask& operator=(const Mask&) = delete;

    bool Ready() const { return cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

    // The covered pels: each row's runs, rows with the same runs as the
    // row above joined into one band.
    Region Pels() {
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        const LONG width = box.xRight - box.xLeft;
        std::vector<RECTL> rects;
        size_t band = 0;  // the first run of the band above
        for (LONG row = 0; row < box.yTop - box.yBottom; ++row) {
            const unsigned char* pels = data + static_cast<ptrdiff_t>(row) * stride;
            const LONG y = box.yTop - 1 - row;
            const size_t start = rects.size();
            for (LONG x = 0; x < width;) {
                if (!pels[x]) {
                    ++x;
                    continue;
                }
                LONG end = x;
                while (end < width && pels[end]) ++end;
                rects.push_back(RECTL{box.xLeft + x, y, box.xLeft + end, y + 1});
                x = end;
            }
            if (SameRuns(rects, band, start)) {
                for (size_t i = band; i < start; ++i) rects[i].yBottom = y;
                rects.resize(start);
            } else {
                band = start;
            }
        }
        return Region(rects.data(), rects.size());
    }

    // Whether the runs from start on repeat those of the band from band to
    // start.
    static bool SameRuns(const std::vector<RECTL>& rects, size_t band, size_t start) {
        if (rects.size() - start != start - band || start == band) return false;
        for (size_t i = 0; i < start - band; ++i)
            if (rects[band + i].xLeft != rects[start + i].xLeft ||
                rects[band + i].xRight != rects[start + i].xRight)
                return false;
        return true;
    }
};

// The device pels shape may cover (its extents and margin pels around
// them) within the device.
RECTL CoverBox(const PresSpace& ps, const Shape& shape, double margin) {
    BoxD bounds;
    PaddedBounds(shape, std::ceil(margin), bounds);
    const SIZEL size = DeviceSize(ps);
    auto clamp = [](double v, LONG limit) {
        return static_cast<LONG>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    return RECTL{clamp(std::floor(bounds.low.x), size.cx), clamp(std::floor(bounds.low.y), size.cy),
                 clamp(std::ceil(bounds.high.x), size.cx),
                 clamp(std::ceil(bounds.high.y), size.cy)};
}

}  // namespace

Outline::Outline(PresSpace& ps)
    : ps_(ps), m_(ToPelCentres(ps)), open_(OpenOf(ps)), shape_(open_ ? open_->shape : own_) {}

void Outline::Continue() {
    bool& figure = open_ ? open_->figure : ownFigure_;
    if (figure) return;
    shape_.MoveTo(m_.Apply(World(ps_.attrs.position)));
    figure = true;
}

void Outline::LineTo(PointD p) {
    Continue();
    shape_.LineTo(m_.Apply(p));
}

void Outline::CurveTo(PointD c1, PointD c2, PointD p) {
    Continue();
    shape_.CurveTo(m_.Apply(c1), m_.Apply(c2), m_.Apply(p));
}

void Outline::MoveTo(PointD p) {
    if (open_) EndFigure(ps_);
    shape_.MoveTo(m_.Apply(p));
    (open_ ? open_->figure : ownFigure_) = true;
}

void Outline::Close() {
    shape_.Close();
    (open_ ? open_->figure : ownFigure_) = false;
}

LONG Outline::Finish(bool fill, bool stroke) {
    if (open_ || own_.Empty()) return GPI_OK;
    Canvas canvas(ps_);
    bool drawn = !fill || FillFigures(canvas, ps_, own_, FillRule{});
    drawn = drawn && (!stroke || StrokeShape(canvas, ps_, own_));
    return drawn ? GPI_OK : GPI_ERROR;
}

bool PaddedBounds(const Shape& shape, double pad, BoxD& out) {
    if (!shape.Bounds(out.low, out.high)) return false;
    out.low = PointD{out.low.x - pad, out.low.y - pad};
    out.high = PointD{out.high.x + pad, out.high.y + pad};
    return true;
}

POINTL Nearest(PointD p) {
    auto round = [](double v) {
        constexpr double low = std::numeric_limits<LONG>::min();
        constexpr double high = std::numeric_limits<LONG>::max();
        return static_cast<LONG>(std::clamp(std::round(v), low, high));
    };
    return POINTL{round(p.x), round(p.y)};
}

void EndFigure(PresSpace& ps) {
    OpenFigure* open = OpenOf(ps);
    if (!open || !open->figure) return;
    if (open == &ps.area) open->shape.Close();
    open->figure = false;
}

namespace {

// The pels inside the figures (the path stays on cr).
void CoverInside(cairo_t* cr, const Shape& shape, FillRule rule) {
    shape.Replay(cr);
    if (rule.closeFigures) CloseEveryFigure(cr);
    cairo_set_fill_rule(cr, rule.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr);
}

// The boundary pels are those a line of one pel through the boundary
// covers; round ends and joins reach the pel of every corner, and a figure
// of one point covers its pel.  Strokes the path on cr.
void StrokeBoundary(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The figures with their boundary pels.
void CoverWithBoundary(cairo_t* cr, const Shape& shape, FillRule rule) {
    CoverInside(cr, shape, rule);
    StrokeBoundary(cr);
}

// The boundary pels alone.
void CoverBoundary(cairo_t* cr, const Shape& shape, FillRule rule) {
    shape.Replay(cr);
    if (rule.closeFigures) CloseEveryFigure(cr);
    StrokeBoundary(cr);
}

}  // namespace

bool FillFigures(Canvas& canvas, const PresSpace& ps, const Shape& shape, FillRule rule) {
    BoxD bounds;
    if (!PaddedBounds(shape, 1, bounds)) return true;
    return PaintWith(
        canvas, AreaInk(ps), [&](cairo_t* cr) { CoverWithBoundary(cr, shape, rule); }, &bounds);
}

// Without their boundary, figures paint the pels inside that the boundary
// does not touch: a pel whose centre lies on an edge is boundary.  The
// pels are found before the canvas is made (finding them asks the device
// its size).
bool FillFigures(PresSpace& ps, const Shape& shape, FillRule rule) {
    Region pels;
    if (!rule.boundary && !PelsOfFigures(ps, shape, rule, pels)) return false;
    Canvas canvas(ps);
    return rule.boundary ? FillFigures(canvas, ps, shape, rule)
                         : PaintPels(canvas, AreaInk(ps), pels);
}

bool CoveredPels(const PresSpace& ps, const Shape& shape, double margin, Cover cover,
                 const void* context, Region& out) {
    try {
        out.Clear();
        if (shape.Empty()) return true;
        const RECTL box = CoverBox(ps, shape, margin);
        if (box.xLeft >= box.xRight || box.yBottom >= box.yTop) return true;
        Mask mask(box);
        if (!mask.Ready()) throw std::bad_alloc();
        cover(mask.cr, context);
        out = mask.Pels();
        return true;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
    }
}

bool PelsOfFigures(const PresSpace& ps, const Shape& shape, FillRule rule, Region& out) {
    if (rule.boundary)
        return PelsCovered(
            ps, shape, 1, [&](cairo_t* cr) { CoverWithBoundary(cr, shape, rule); }, out);
    Region boundary;
    auto inside = [&](cairo_t* cr) {
        CoverInside(cr, shape, rule);
        cairo_new_path(cr);
    };
    if (!PelsCovered(ps, shape, 1, inside, out) ||
        !PelsCovered(
            ps, shape, 1, [&](cairo_t* cr) { CoverBoundary(cr, shape, rule); }, boundary))
        return false;
    try {
        out.Subtract(boundary);
        return true;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
    }
}

bool PaintPels(Canvas& canvas, const Ink& ink, const Region& pels) {
    if (pels.Empty()) return true;
    const RECTL box = pels.Box();
    const BoxD bounds{{double(box.xLeft), double(box.yBottom)},
                      {double(box.xRight), double(box.yTop)}};
    return PaintWith(
        canvas, ink,
        [&](cairo_t* cr) {
            for (const RECTL& r : pels.Rects())
                cairo_rectangle(cr, r.xLeft, r.yBottom, double(r.xRight) - r.xLeft,
                                double(r.yTop) - r.yBottom);
            cairo_fill(cr);
        },
        &bounds);
}

Shape ShapeOfPels(const Region& pels) {
    Shape shape;
    for (const RECTL& r : pels.Rects()) {
        const double left = r.xLeft + 0.5, right = r.xRight - 0.5;
        const double bottom = r.yBottom + 0.5, top = r.yTop - 0.5;
        shape.MoveTo({left, bottom});
        shape.LineTo({right, bottom});
        shape.LineTo({right, top});
        shape.LineTo({left, top});
        shape.Close();
    }
    return shape;
}

}  // namespace tsr::gpi
