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

void Shape::MoveTo(PointD p) { ops_.push_back(Step{Op::Move, {p, {}, {}}}); }

void Shape::LineTo(PointD p) { ops_.push_back(Step{Op::Line, {p, {}, {}}}); }

void Shape::CurveTo(PointD c1, PointD c2, PointD p) {
    ops_.push_back(Step{Op::Curve, {c1, c2, p}});
}

void Shape::Close() { ops_.push_back(Step{Op::Close, {}}); }

void Shape::Append(const Shape& other) {
    ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
}

void Shape::Replay(cairo_t* cr) const {
    for (const Step& s : ops_) {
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

// A curve lies within the hull of its control points, so they bound it.
bool Shape::Bounds(PointD& low, PointD& high) const {
    bool any = false;
    for (const Step& s : ops_) {
        const int points = s.op == Op::Curve ? 3 : s.op == Op::Close ? 0 : 1;
        for (int i = 0; i < points; ++i) {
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
