// Arcs and curves: GpiFullArc, GpiPartialArc, GpiPointArc, GpiPolyFillet,
// GpiPolyFilletSharp and GpiPolySpline.  Every curve becomes cubic
// segments in world space; the outline maps them to the device.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figure.h"

namespace tsr::gpi {
namespace {

constexpr double kPi = std::numbers::pi;
// The multipliers an arc takes: 0 up to 256 (exclusive).
constexpr FIXED kMultiplierLimit = 256 << 16;

// An ellipse: the unit circle mapped by the arc parameters (scaled by a
// multiplier) about a centre.
struct Ellipse {
    PointD centre;
    double p = 1, q = 1, r = 0, s = 0;

    PointD At(double x, double y) const {
        return {centre.x + p * x + r * y, centre.y + s * x + q * y};
    }
    PointD AtAngle(double a) const { return At(std::cos(a), std::sin(a)); }
};

Ellipse EllipseOf(const ARCPARAMS& arc, PointD centre, double scale) {
    return Ellipse{centre, arc.lP * scale, arc.lQ * scale, arc.lR * scale, arc.lS * scale};
}

// The arc of e from angle start over sweep (radians, anticlockwise when
// positive) as cubics of at most a quarter turn; the outline is at its
// start.
void AddArc(Outline& outline, const Ellipse& e, double start, double sweep) {
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = start + i * step, b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        outline.CurveTo(e.At(ca - k * sa, sa + k * ca), e.At(cb + k * sb, sb - k * cb),
                        e.At(cb, sb));
    }
}

bool CheckMultiplier(FIXED multiplier) {
    if (multiplier < 0 || multiplier >= kMultiplierLimit)
        return Refuse(PMERR_INV_MULTIPLIER, false);
    return true;
}

bool CheckPoints(LONG count, const void* points) {
    if (count < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (count > 0 && !points) return Refuse(PMERR_INVALID_PARAMETERS, false);
    return true;
}

PointD Mid(PointD a, PointD b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
PointD Lerp(PointD a, PointD b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A parabola from the outline's end a to b, tangent to the lines to the
// control point c: the quadratic as a cubic.
void AddParabola(Outline& outline, PointD a, PointD c, PointD b) {
    outline.CurveTo(Lerp(a, c, 2.0 / 3), Lerp(b, c, 2.0 / 3), b);
}

// How many halvings bring a conic of weight w near enough to a parabola
// (weight 1) that each half drawn as one is exact to the pel.
int Halvings(double w) {
    int n = 0;
    while (std::fabs(w - 1) > 0.005 && n < 12) {
        w = std::sqrt((1 + w) / 2);
        ++n;
    }
    return n;
}

// The conic from a to b tangent to the lines to c with weight w (the
// sharpness): halved exactly, each half with the weight sqrt((1 + w) / 2),
// until the halves are parabolas.
void AddConic(Outline& outline, PointD a, PointD c, PointD b, double w, int halvings) {
    if (halvings == 0) {
        AddParabola(outline, a, c, b);
        return;
    }
    const PointD ac{(a.x + w * c.x) / (1 + w), (a.y + w * c.y) / (1 + w)};
    const PointD cb{(w * c.x + b.x) / (1 + w), (w * c.y + b.y) / (1 + w)};
    const PointD mid = Mid(ac, cb);
    const double half = std::sqrt((1 + w) / 2);
    AddConic(outline, a, ac, mid, half, halvings - 1);
    AddConic(outline, mid, cb, b, half, halvings - 1);
}

// The angle of p on the unit circle.
double AngleOf(PointD p) { return std::atan2(p.y, p.x); }

// The arc from the current position through p1 to p2 on an ellipse of the
// arc parameters' shape; false when the three points (in the parameters'
// space) lie on one line or the parameters are singular.
bool AddPointArc(Outline& outline, const ARCPARAMS& arc, PointD p0, PointD p1, PointD p2) {
    const double det = double(arc.lP) * arc.lQ - double(arc.lR) * arc.lS;
    if (det == 0) return false;
    // Into the space where the ellipse is a circle.
    auto unit = [&](PointD p) {
        return PointD{(arc.lQ * p.x - arc.lR * p.y) / det, (-arc.lS * p.x + arc.lP * p.y) / det};
    };
    const PointD a = unit(p0), b = unit(p1), c = unit(p2);
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double scale = std::max(
        {std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)});
    if (std::fabs(cross) <= 1e-9 * scale * scale) return false;
    // The circle's centre: equally far from a, b and c.
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const PointD o{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                   (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    const double radius = std::hypot(a.x - o.x, a.y - o.y);
    const double start = AngleOf({a.x - o.x, a.y - o.y});
    double sweep = AngleOf({c.x - o.x, c.y - o.y}) - start;
    // Anticlockwise when b lies to the left of a to c, clockwise otherwise.
    if (cross > 0 && sweep <= 0) sweep += 2 * kPi;
    if (cross < 0 && sweep >= 0) sweep -= 2 * kPi;
    const PointD centre{arc.lP * o.x + arc.lR * o.y, arc.lS * o.x + arc.lQ * o.y};
    AddArc(outline, EllipseOf(arc, centre, radius), start, sweep);
    return true;
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr::gpi;

// About the current position, which stays; a closed figure.
extern "C" LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
    if (lControl < DRO_FILL || lControl > DRO_OUTLINEFILL)
        return Refuse(PMERR_INV_ARC_CONTROL, LONG{GPI_ERROR});
    if (!CheckMultiplier(fxMultiplier)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        const Ellipse e =
            EllipseOf(ps.attrs.arc, World(ps.attrs.position), FromFixed(fxMultiplier));
        Outline outline(ps);
        outline.MoveTo(e.AtAngle(0));
        AddArc(outline, e, 0, 2 * kPi);
        outline.Close();
        return outline.Finish(lControl & DRO_FILL, lControl & DRO_OUTLINE);
    });
}

// Angles in degrees; a sweep beyond a whole turn draws the whole ellipse.
extern "C" LONG APIENTRY GpiPartialArc(HPS hps, PPOINTL pptlCenter, FIXED fxMultiplier,
                                       FIXED fxStartAngle, FIXED fxSweepAngle) {
    if (!pptlCenter) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    if (!CheckMultiplier(fxMultiplier)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        const Ellipse e = EllipseOf(ps.attrs.arc, World(*pptlCenter), FromFixed(fxMultiplier));
        const double start = FromFixed(fxStartAngle) * kPi / 180;
        const double sweep = std::clamp(FromFixed(fxSweepAngle), -360.0, 360.0) * kPi / 180;
        Outline outline(ps);
        outline.LineTo(e.AtAngle(start));
        AddArc(outline, e, start, sweep);
        ps.attrs.position = Nearest(e.AtAngle(start + sweep));
        return outline.Finish(false, true);
    });
}

// Three points on one line (or singular arc parameters) give the straight
// lines through them.
extern "C" LONG APIENTRY GpiPointArc(HPS hps, PPOINTL aptlPoints) {
    if (!aptlPoints) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        const PointD p0 = World(ps.attrs.position), p1 = World(aptlPoints[0]),
                     p2 = World(aptlPoints[1]);
        Outline outline(ps);
        if (!AddPointArc(outline, ps.attrs.arc, p0, p1, p2)) {
            outline.LineTo(p1);
            outline.LineTo(p2);
        }
        ps.attrs.position = aptlPoints[1];
        return outline.Finish(false, true);
    });
}

// The curve touches the lines from the current position through the
// points: a parabola to the middle of each inner line, the last one to
// the last point.  One point: a straight line.
extern "C" LONG APIENTRY GpiPolyFillet(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    if (!CheckPoints(lCount, aptlPoints)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        if (lCount == 0) return LONG{GPI_OK};
        Outline outline(ps);
        if (lCount == 1) {
            outline.LineTo(World(aptlPoints[0]));
        } else {
            PointD from = World(ps.attrs.position);
            for (LONG i = 0; i + 1 < lCount; ++i) {
                const PointD control = World(aptlPoints[i]);
                const PointD to = i + 2 == lCount ? World(aptlPoints[i + 1])
                                                  : Mid(control, World(aptlPoints[i + 1]));
                AddParabola(outline, from, control, to);
                from = to;
            }
        }
        ps.attrs.position = aptlPoints[lCount - 1];
        return outline.Finish(false, true);
    });
}

// Pairs of points, a control point and an end point, each with its
// sharpness: 1 a parabola, less an ellipse, more a hyperbola, 0 the
// straight line.
extern "C" LONG APIENTRY GpiPolyFilletSharp(HPS hps, LONG lCount, PPOINTL aptlPoints,
                                            PFIXED afxSharpness) {
    if (!CheckPoints(lCount, aptlPoints)) return GPI_ERROR;
    if (lCount % 2 != 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, LONG{GPI_ERROR});
    if (lCount > 0 && !afxSharpness) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
    for (LONG i = 0; i < lCount / 2; ++i)
        if (afxSharpness[i] < 0) return Refuse(PMERR_INV_SHARPNESS_PARM, LONG{GPI_ERROR});
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        if (lCount == 0) return LONG{GPI_OK};
        Outline outline(ps);
        PointD from = World(ps.attrs.position);
        for (LONG i = 0; i < lCount; i += 2) {
            const double w = FromFixed(afxSharpness[i / 2]);
            const PointD to = World(aptlPoints[i + 1]);
            AddConic(outline, from, World(aptlPoints[i]), to, w, Halvings(w));
            from = to;
        }
        ps.attrs.position = aptlPoints[lCount - 1];
        return outline.Finish(false, true);
    });
}

// Cubic Bezier curves of three points each (control, control, end) from
// the current position; points short of a whole curve are ignored.
extern "C" LONG APIENTRY GpiPolySpline(HPS hps, LONG lCount, PPOINTL aptlPoints) {
    if (!CheckPoints(lCount, aptlPoints)) return GPI_ERROR;
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
        const LONG whole = lCount - lCount % 3;
        if (whole == 0) return LONG{GPI_OK};
        Outline outline(ps);
        for (LONG i = 0; i < whole; i += 3)
            outline.CurveTo(World(aptlPoints[i]), World(aptlPoints[i + 1]),
                            World(aptlPoints[i + 2]));
        ps.attrs.position = aptlPoints[whole - 1];
        return outline.Finish(false, true);
    });
}
