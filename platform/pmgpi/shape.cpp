// Device-space geometry: affine matrices, their conversion to and from the
// platform's MATRIXLF, and shapes of straight and cubic segments.
#include <cairo.h>
#include <cmath>

#include "internal.h"

namespace tsr::gpi {
namespace {

constexpr double kFixedOne = 65536.0;
// Below this a determinant makes an inverse whose elements no record can
// hold: the matrix counts as singular.
constexpr double kTinyDeterminant = 1e-12;

// v rounded into a LONG; false when it does not fit (or is not a number).
bool FitLong(double v, LONG& out) {
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = static_cast<LONG>(r);
    return true;
}

}  // namespace

Matrix Matrix::Then(const Matrix& n) const {
    return Matrix{n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
                  n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

bool Matrix::Invert(Matrix& out) const {
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < kTinyDeterminant) return false;
    out =
        Matrix{d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    return true;
}

Matrix FromMatrixLf(const MATRIXLF& m) {
    return Matrix{m.fxM11 / kFixedOne, m.fxM12 / kFixedOne, m.fxM21 / kFixedOne,
                  m.fxM22 / kFixedOne, double(m.lM31),      double(m.lM32)};
}

bool ToMatrixLf(const Matrix& m, MATRIXLF& out) {
    MATRIXLF r{0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (!FitLong(m.a * kFixedOne, r.fxM11) || !FitLong(m.b * kFixedOne, r.fxM12) ||
        !FitLong(m.c * kFixedOne, r.fxM21) || !FitLong(m.d * kFixedOne, r.fxM22) ||
        !FitLong(m.e, r.lM31) || !FitLong(m.f, r.lM32))
        return false;
    out = r;
    return true;
}

void Shape::Push(const Step& step) {
    if (ops_.capacity() == 0) ops_.reserve(8);
    ops_.push_back(step);
}

void Shape::MoveTo(PointD p) { Push(Step{Op::Move, {p, {}, {}}}); }

void Shape::LineTo(PointD p) { Push(Step{Op::Line, {p, {}, {}}}); }

void Shape::CurveTo(PointD c1, PointD c2, PointD p) { Push(Step{Op::Curve, {c1, c2, p}}); }

void Shape::Close() { Push(Step{Op::Close, {}}); }

void Shape::Append(const Shape& other) {
    ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
}

namespace {

// The unit vector from p to q; false when they are the same point.
bool Direction(PointD p, PointD q, PointD& out) {
    const double dx = q.x - p.x, dy = q.y - p.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0)) return false;
    out = PointD{dx / length, dy / length};
    return true;
}

}  // namespace

void Shape::Replay(cairo_t* cr) const { ReplaySteps(cr, 0, ops_.size()); }

void Shape::ReplaySteps(cairo_t* cr, size_t begin, size_t end) const {
    for (size_t i = begin; i < end; ++i) {
        const Step& s = ops_[i];
        switch (s.op) {
            case Op::Move:
                cairo_move_to(cr, s.p[0].x, s.p[0].y);
                break;
            case Op::Line:
                cairo_line_to(cr, s.p[0].x, s.p[0].y);
                break;
            case Op::Curve:
                cairo_curve_to(cr, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
                break;
            case Op::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

int Shape::Points(const Step& step) {
    return step.op == Op::Curve ? 3 : step.op == Op::Close ? 0 : 1;
}

void Shape::ReplayLengthened(cairo_t* cr, double by) const {
    size_t begin = 0;
    for (size_t i = 1; i <= ops_.size(); ++i)
        if (i == ops_.size() || ops_[i].op == Op::Move) {
            ReplayFigure(cr, begin, i, by);
            begin = i;
        }
}

// The points of the figure (curves' control points included) give its
// directions at both ends: from its first point to the next distinct one,
// and from the last distinct one to its last point.
void Shape::ReplayFigure(cairo_t* cr, size_t begin, size_t end, double by) const {
    bool closed = ops_[begin].op != Op::Move;
    for (size_t i = begin; i < end; ++i) closed = closed || ops_[i].op == Op::Close;
    if (closed || end - begin < 2) {
        ReplaySteps(cr, begin, end);
        return;
    }
    const PointD first = ops_[begin].p[0];
    const Step& final = ops_[end - 1];
    const PointD last = final.p[Points(final) - 1];
    PointD head{1, 0}, tail{1, 0};
    bool found = false;
    for (size_t i = begin + 1; i < end && !found; ++i)
        for (int k = 0; k < Points(ops_[i]) && !found; ++k)
            found = Direction(first, ops_[i].p[k], head);
    if (!found) {  // one point
        cairo_move_to(cr, first.x - by, first.y);
        cairo_line_to(cr, first.x + by, first.y);
        return;
    }
    found = false;
    for (size_t i = end; i-- > begin && !found;)
        for (int k = Points(ops_[i]); k-- > 0 && !found;)
            found = Direction(ops_[i].p[k], last, tail);
    // A straight end moves along itself; a curved one gets a short line.
    cairo_move_to(cr, first.x - head.x * by, first.y - head.y * by);
    if (ops_[begin + 1].op != Op::Line) cairo_line_to(cr, first.x, first.y);
    const bool straightEnd = final.op == Op::Line;
    ReplaySteps(cr, begin + 1, straightEnd ? end - 1 : end);
    cairo_line_to(cr, last.x + tail.x * by, last.y + tail.y * by);
}

// A curve lies within the hull of its control points, so they bound it.
bool Shape::Bounds(PointD& low, PointD& high) const {
    bool any = false;
    for (const Step& s : ops_) {
        for (int i = 0; i < Points(s); ++i) {
            const PointD p = s.p[i];
            if (!any) low = high = p;
            low = PointD{std::fmin(low.x, p.x), std::fmin(low.y, p.y)};
            high = PointD{std::fmax(high.x, p.x), std::fmax(high.y, p.y)};
            any = true;
        }
    }
    return any;
}

}  // namespace tsr::gpi
