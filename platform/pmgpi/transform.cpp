// Transforms: page units, the page viewport and graphics field, the model
// and default view matrices, computing matrices (GpiScale, GpiRotate,
// GpiTranslate) and converting coordinates between the spaces.
//
// World space maps to model space by the model transform; model space and
// default page space coincide (there is no viewing transform); the default
// view transform maps that to page space; the page units, page size and
// viewport map page space to device space.  y grows upwards in every space.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "internal.h"

namespace tsr::gpi {
namespace {

constexpr ULONG kUnitsMask = 0x1C;
constexpr LONG kMatrixElements = 9;

// Pels per page unit as the ratio num / den, for a device of dpi; false
// for PU_ARBITRARY, which has none.
struct Ratio {
    int64_t num = 1, den = 1;
};
bool UnitRatio(ULONG options, LONG dpi, Ratio& out) {
    switch (options & kUnitsMask) {
        case PU_PELS:
            out = {1, 1};
            return true;
        case PU_LOMETRIC:
            out = {dpi, 254};
            return true;
        case PU_HIMETRIC:
            out = {dpi, 2540};
            return true;
        case PU_LOENGLISH:
            out = {dpi, 100};
            return true;
        case PU_HIENGLISH:
            out = {dpi, 1000};
            return true;
        case PU_TWIPS:
            out = {dpi, 1440};
            return true;
        default:
            return false;
    }
}

// v * num / den rounded to the nearest, halves away from zero.
LONG MulDivRound(int64_t v, int64_t num, int64_t den) {
    const int64_t p = v * num;
    const int64_t q = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
    return static_cast<LONG>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

LONG RoundLong(double v) { return static_cast<LONG>(std::lround(v)); }

// A MATRIXLF as its nine elements.
void ToElements(const MATRIXLF& m, LONG (&out)[kMatrixElements]) {
    static_assert(sizeof(MATRIXLF) == sizeof(out));
    std::memcpy(out, &m, sizeof out);
}
MATRIXLF FromElements(const LONG (&e)[kMatrixElements]) {
    MATRIXLF m;
    std::memcpy(&m, e, sizeof m);
    return m;
}

// The first count elements of a matrix (none: no pointer is needed).
void CopyElements(void* to, const void* from, LONG count) {
    if (count > 0) std::memcpy(to, from, sizeof(LONG) * static_cast<size_t>(count));
}

// The identity with its first count elements replaced by given's; false
// with the error recorded for a bad count or element (lM13 and lM23 must
// be 0, lM33 1).
bool ReadMatrix(LONG count, const MATRIXLF* given, MATRIXLF& out) {
    if (count < 0 || count > kMatrixElements) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (count > 0 && !given) return Refuse(PMERR_INVALID_PARAMETERS, false);
    LONG e[kMatrixElements];
    ToElements(IdentityMatrixLf(), e);
    CopyElements(e, given, count);
    if (e[2] != 0 || e[5] != 0 || e[8] != 1) return Refuse(PMERR_INV_MATRIX_ELEMENT, false);
    out = FromElements(e);
    return true;
}

// current combined with m as options say: TRANSFORM_REPLACE m,
// TRANSFORM_ADD current then m, TRANSFORM_PREEMPT m then current; false
// with the error recorded.
bool Combine(const Matrix& current, const Matrix& m, LONG options, Matrix& out) {
    switch (options) {
        case TRANSFORM_REPLACE:
            out = m;
            return true;
        case TRANSFORM_ADD:
            out = current.Then(m);
            return true;
        case TRANSFORM_PREEMPT:
            out = m.Then(current);
            return true;
        default:
            return Refuse(PMERR_INV_TRANSFORM_TYPE, false);
    }
}

// Sets target to the matrix of count elements combined with it; false with
// the error recorded (target unchanged).
bool SetMatrix(MATRIXLF& target, LONG count, const MATRIXLF* given, LONG options) {
    MATRIXLF read;
    if (!ReadMatrix(count, given, read)) return false;
    Matrix combined;
    if (!Combine(FromMatrixLf(target), FromMatrixLf(read), options, combined)) return false;
    MATRIXLF result;
    if (!ToMatrixLf(combined, result)) return Refuse(PMERR_MATRIX_OVERFLOW, false);
    target = result;
    return true;
}

// The first count elements of m into out.
bool QueryMatrix(const MATRIXLF& m, LONG count, MATRIXLF* out) {
    if (count < 0 || count > kMatrixElements) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (count > 0 && !out) return Refuse(PMERR_INVALID_PARAMETERS, false);
    CopyElements(out, &m, count);
    return true;
}

// Combines made into *io as options say (GpiScale, GpiRotate,
// GpiTranslate); the space's transforms do not change.
BOOL ComputeInto(HPS hps, MATRIXLF* io, LONG options, const Matrix& made) {
    if (!LivePresSpace(hps)) return FALSE;
    if (!io) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    Matrix combined;
    if (!Combine(FromMatrixLf(*io), made, options, combined)) return FALSE;
    MATRIXLF result;
    if (!ToMatrixLf(combined, result)) return Refuse(PMERR_MATRIX_OVERFLOW, FALSE);
    *io = result;
    return TRUE;
}

// m about centre: translated so that centre is the origin, m, and back.
Matrix About(const Matrix& m, POINTL centre) {
    const Matrix to{1, 0, 0, 1, -double(centre.x), -double(centre.y)};
    const Matrix back{1, 0, 0, 1, double(centre.x), double(centre.y)};
    return to.Then(m).Then(back);
}

// The cosine and sine of degrees, exact at multiples of 90.
void CosSin(double degrees, double& c, double& s) {
    const double turns = std::fmod(degrees, 360.0);
    if (std::fmod(turns, 90.0) == 0) {
        const int quarter = (static_cast<int>(turns / 90) + 4) % 4;
        constexpr double kCos[] = {1, 0, -1, 0};
        c = kCos[quarter];
        s = kCos[(quarter + 3) % 4];
        return;
    }
    const double radians = degrees * std::numbers::pi / 180;
    c = std::cos(radians);
    s = std::sin(radians);
}

// From space to device space (CVTC_ values); false for a bad space
// (PMERR_INV_COORD_SPACE recorded).
bool SpaceToDevice(const PresSpace& ps, LONG space, Matrix& out) {
    switch (space) {
        case CVTC_WORLD:
            out = WorldToDevice(ps);
            return true;
        case CVTC_MODEL:
        case CVTC_DEFAULTPAGE:
            out = FromMatrixLf(ps.attrs.defaultView).Then(PageToDevice(ps));
            return true;
        case CVTC_PAGE:
            out = PageToDevice(ps);
            return true;
        case CVTC_DEVICE:
            out = Matrix{};
            return true;
        default:
            return Refuse(PMERR_INV_COORD_SPACE, false);
    }
}

// Applies m to count points, rounded to the nearest; none changes when one
// does not fit (PMERR_COORDINATE_OVERFLOW recorded).
bool Transform(const Matrix& m, LONG count, POINTL* points) {
    constexpr double kLimit = 2147483647.0;
    for (LONG i = 0; i < count; ++i) {
        const PointD p = m.Apply({double(points[i].x), double(points[i].y)});
        if (!(std::fabs(p.x) <= kLimit && std::fabs(p.y) <= kLimit))
            return Refuse(PMERR_COORDINATE_OVERFLOW, false);
    }
    for (LONG i = 0; i < count; ++i) {
        const PointD p = m.Apply({double(points[i].x), double(points[i].y)});
        points[i] = POINTL{RoundLong(p.x), RoundLong(p.y)};
    }
    return true;
}

// Whether points can be converted: a count and an array.
bool ValidPoints(LONG count, const POINTL* points) {
    if (count < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (count > 0 && !points) return Refuse(PMERR_INVALID_PARAMETERS, false);
    return true;
}

// Whether a rectangle is a page viewport: not empty either way.
bool ValidViewport(const RECTL& r) { return r.xRight > r.xLeft && r.yTop > r.yBottom; }

}  // namespace

MATRIXLF IdentityMatrixLf() { return MATRIXLF{65536, 0, 0, 0, 65536, 0, 0, 0, 1}; }

SIZEL DeviceSizeInUnits(const PresSpace& ps) {
    const SIZEL pels = DeviceSize(ps);
    Ratio ratio;
    if (!UnitRatio(ps.options, DeviceDpi(ps), ratio)) return pels;
    return SIZEL{MulDivRound(pels.cx, ratio.den, ratio.num),
                 MulDivRound(pels.cy, ratio.den, ratio.num)};
}

// Units with a size: the page in pels at the device's resolution.
// PU_ARBITRARY: the page as large as fits the device with the same scale
// both ways.
RECTL PageViewport(const PresSpace& ps) {
    if (ps.viewportSet) return ps.viewport;
    const SIZEL page = ps.pageSize;
    Ratio ratio;
    if (UnitRatio(ps.options, DeviceDpi(ps), ratio))
        return RECTL{0, 0, MulDivRound(page.cx, ratio.num, ratio.den),
                     MulDivRound(page.cy, ratio.num, ratio.den)};
    const SIZEL device = DeviceSize(ps);
    if (page.cx <= 0 || page.cy <= 0) return RECTL{0, 0, device.cx, device.cy};
    // device.cx / page.cx against device.cy / page.cy, without rounding.
    if (int64_t{device.cx} * page.cy <= int64_t{device.cy} * page.cx)
        return RECTL{0, 0, device.cx, MulDivRound(page.cy, device.cx, page.cx)};
    return RECTL{0, 0, MulDivRound(page.cx, device.cy, page.cy), device.cy};
}

// The exact ratio of the units unless a viewport is set or the units are
// arbitrary; then the page spans the viewport.
Matrix PageToDevice(const PresSpace& ps) {
    Ratio ratio;
    if (!ps.viewportSet && UnitRatio(ps.options, DeviceDpi(ps), ratio)) {
        const double scale = double(ratio.num) / double(ratio.den);
        return Matrix{scale, 0, 0, scale, 0, 0};
    }
    const RECTL v = PageViewport(ps);
    const SIZEL page = ps.pageSize;
    const double sx = page.cx > 0 ? (double(v.xRight) - v.xLeft) / page.cx : 1;
    const double sy = page.cy > 0 ? (double(v.yTop) - v.yBottom) / page.cy : 1;
    return Matrix{sx, 0, 0, sy, double(v.xLeft), double(v.yBottom)};
}

Matrix WorldToDevice(const PresSpace& ps) {
    return FromMatrixLf(ps.attrs.model)
        .Then(FromMatrixLf(ps.attrs.defaultView))
        .Then(PageToDevice(ps));
}

void ResetPage(PresSpace& ps) {
    ps.viewportSet = false;
    ps.viewport = RECTL{0, 0, 0, 0};
    ps.graphicsFieldSet = false;
    ps.graphicsField = RECTL{0, 0, 0, 0};
    ps.attrs.model = IdentityMatrixLf();
    ps.attrs.defaultView = IdentityMatrixLf();
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::PresSpace;

BOOL APIENTRY GpiSetModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray,
                                         LONG lOptions) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        return gpi::SetMatrix(ps.attrs.model, lCount, pmatlfArray, lOptions);
    });
}

BOOL APIENTRY GpiQueryModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        return gpi::QueryMatrix(ps.attrs.model, lCount, pmatlfArray);
    });
}

BOOL APIENTRY GpiSetDefaultViewMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray, LONG lOptions) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        return gpi::SetMatrix(ps.attrs.defaultView, lCount, pmatlfArray, lOptions);
    });
}

BOOL APIENTRY GpiQueryDefaultViewMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        return gpi::QueryMatrix(ps.attrs.defaultView, lCount, pmatlfArray);
    });
}

// No space keeps segments: every segment id names none.
BOOL APIENTRY GpiSetSegmentTransformMatrix(HPS hps, LONG, LONG, PMATRIXLF, LONG) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    return gpi::Refuse(PMERR_INV_ID, FALSE);
}

BOOL APIENTRY GpiQuerySegmentTransformMatrix(HPS hps, LONG, LONG, PMATRIXLF) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    return gpi::Refuse(PMERR_INV_ID, FALSE);
}

BOOL APIENTRY GpiScale(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, PFIXED afxScale,
                       PPOINTL pptlCenter) {
    if (!afxScale || !pptlCenter) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    const gpi::Matrix scale{afxScale[0] / 65536.0, 0, 0, afxScale[1] / 65536.0, 0, 0};
    return gpi::ComputeInto(hps, pmatlfArray, lOptions, gpi::About(scale, *pptlCenter));
}

BOOL APIENTRY GpiRotate(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, FIXED fxAngle,
                        PPOINTL pptlCenter) {
    if (!pptlCenter) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    double c = 1, s = 0;
    gpi::CosSin(fxAngle / 65536.0, c, s);
    const gpi::Matrix rotation{c, s, -s, c, 0, 0};
    return gpi::ComputeInto(hps, pmatlfArray, lOptions, gpi::About(rotation, *pptlCenter));
}

BOOL APIENTRY GpiTranslate(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, PPOINTL pptlTranslation) {
    if (!pptlTranslation) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    const gpi::Matrix shift{1, 0, 0, 1, double(pptlTranslation->x), double(pptlTranslation->y)};
    return gpi::ComputeInto(hps, pmatlfArray, lOptions, shift);
}

// Through device space: from lSrc to device, then back to lTarg, whose
// transform must be invertible (PMERR_INV_MATRIX_ELEMENT otherwise).
BOOL APIENTRY GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        gpi::Matrix from, to, back;
        if (!gpi::SpaceToDevice(ps, lSrc, from) || !gpi::SpaceToDevice(ps, lTarg, to)) return FALSE;
        if (!gpi::ValidPoints(lCount, aptlPoints)) return FALSE;
        if (lSrc == lTarg) return TRUE;
        if (!to.Invert(back)) return gpi::Refuse(PMERR_INV_MATRIX_ELEMENT, FALSE);
        return gpi::Transform(from.Then(back), lCount, aptlPoints);
    });
}

BOOL APIENTRY GpiConvertWithMatrix(HPS hps, LONG lCountp, PPOINTL aptlPoints, LONG lCount,
                                   PMATRIXLF pmatlfArray) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    MATRIXLF m;
    if (!gpi::ValidPoints(lCountp, aptlPoints) || !gpi::ReadMatrix(lCount, pmatlfArray, m))
        return FALSE;
    return gpi::Transform(gpi::FromMatrixLf(m), lCountp, aptlPoints);
}

BOOL APIENTRY GpiSetPageViewport(HPS hps, PRECTL prclViewport) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (!prclViewport) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
        if (!gpi::ValidViewport(*prclViewport)) return gpi::Refuse(PMERR_INV_PAGE_VIEWPORT, FALSE);
        ps.viewport = *prclViewport;
        ps.viewportSet = true;
        return TRUE;
    });
}

BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (!prclViewport) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
        *prclViewport = gpi::PageViewport(ps);
        return TRUE;
    });
}

// Inclusive page coordinates; NULL: no graphics field.
BOOL APIENTRY GpiSetGraphicsField(HPS hps, PRECTL prclField) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (!prclField) {
            ps.graphicsFieldSet = false;
            ps.graphicsField = RECTL{0, 0, 0, 0};
            return TRUE;
        }
        if (prclField->xRight < prclField->xLeft || prclField->yTop < prclField->yBottom)
            return gpi::Refuse(PMERR_INV_RECT, FALSE);
        ps.graphicsField = *prclField;
        ps.graphicsFieldSet = true;
        return TRUE;
    });
}

// All 0 when there is none.
BOOL APIENTRY GpiQueryGraphicsField(HPS hps, PRECTL prclField) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (!prclField) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
        *prclField = ps.graphicsField;
        return TRUE;
    });
}
