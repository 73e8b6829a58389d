// Points, sizes, rectangles and fixed-point numbers; the forms of points,
// sizes and rectangles given in a presentation space's world coordinates.
#include <os2/os2def.h>
#include <tessera/graphics.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

// These layouts let arrays of the library's types be passed to GPI as its own structures, as the
// pen does with its points.
static_assert(sizeof(wPointl) == sizeof(POINTL) && offsetof(wPointl, y) == offsetof(POINTL, y));
static_assert(sizeof(wDimension) == sizeof(SIZEL) &&
              offsetof(wDimension, cy) == offsetof(SIZEL, cy));
static_assert(sizeof(wRectl) == sizeof(RECTL) &&
              offsetof(wRectl, yBottom) == offsetof(RECTL, yBottom) &&
              offsetof(wRectl, xRight) == offsetof(RECTL, xRight) &&
              offsetof(wRectl, yTop) == offsetof(RECTL, yTop));
static_assert(sizeof(wFixed) == sizeof(FIXED));

namespace {

// The point (x, y) in pels, converted from dialog units when unit says so.
POINTL InPels(long x, long y, wWinCoordUnit unit) {
    POINTL point{static_cast<LONG>(x), static_cast<LONG>(y)};
    // The conversion works in place; with any other unit the coordinates pass through as they are.
    if (unit == wDlgUnits) WinxConvertDialogUnits(&point, 1);
    return point;
}

// The world point (x, y) of ps in device pels; unchanged without a space.
wPointl InPels(long x, long y, wPresSpace* ps) {
    wPointl point(x, y);
    if (ps) ps->ConvertToPels(&point, 1);
    return point;
}

// Keeps the low 32 bits, so sums made in 64 bits wrap around instead of overflowing a signed int:
// 2147483648 becomes -2147483648.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(value); }

// v = d * 65536 truncated toward zero, as a 64-bit integer whose low 32 bits
// are kept; NaN and values beyond the 64-bit range give 0.
int32_t FixedFromDouble(double d) {
    // 1.5 gives 98304 and -0.5 gives -32768. 40000.0 is too large for a FIXED: its 2621440000
    // wraps to -1673527296.
    double scaled = d * 65536.0;
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    // Tested before the cast, because converting a NaN or an out-of-range double to an integer is
    // undefined. -2^63 itself still fits, hence the strict comparison on that side.
    if (std::isnan(scaled) || scaled >= kLimit || scaled < -kLimit) return 0;
    return Wrap(static_cast<int64_t>(scaled));
}

}  // namespace

// ---- wPointl ---------------------------------------------------------------------

wPointl::wPointl(long x, long y, wWinCoordUnit unit) {
    POINTL point = InPels(x, y, unit);
    this->x = point.x;
    this->y = point.y;
}

// Converts first and then delegates with the finished point, so no unit conversion follows.
wPointl::wPointl(long x, long y, wPresSpace* ps) : wPointl(InPels(x, y, ps)) {}

// The setters convert a point whose other coordinate is 0 and keep one half of the result. They
// return the stored value in pels, not the argument.
long wPointl::xSet(long value, wWinCoordUnit unit) { return x = InPels(value, 0, unit).x; }
long wPointl::ySet(long value, wWinCoordUnit unit) { return y = InPels(0, value, unit).y; }
long wPointl::xSet(long value, wPresSpace* ps) { return x = InPels(value, 0, ps).x; }
long wPointl::ySet(long value, wPresSpace* ps) { return y = InPels(0, value, ps).y; }

// ---- wDimension --------------------------------------------------------------------

wDimension::wDimension(long cx, long cy, wWinCoordUnit unit) {
    POINTL size = InPels(cx, cy, unit);
    this->cx = size.x;
    this->cy = size.y;
}

wDimension::wDimension(long cx, long cy, wPresSpace* ps) {
    wPointl size = InPels(cx, cy, ps);
    this->cx = size.x;
    this->cy = size.y;
}

// As with the point setters, the unused side is passed as 0 and the member for it is not touched.
long wDimension::SetxWidth(long value, wWinCoordUnit unit) { return cx = InPels(value, 0, unit).x; }
long wDimension::SetyHeight(long value, wWinCoordUnit unit) {
    return cy = InPels(0, value, unit).y;
}
long wDimension::SetxWidth(long value, wPresSpace* ps) { return cx = InPels(value, 0, ps).x; }
long wDimension::SetyHeight(long value, wPresSpace* ps) { return cy = InPels(0, value, ps).y; }

// ---- wRectl --------------------------------------------------------------------------

wRectl::wRectl(long xLeft, long yBottom, long xRight, long yTop, wWinCoordUnit unit) {
    POINTL lowerLeft = InPels(xLeft, yBottom, unit);
    POINTL upperRight = InPels(xRight, yTop, unit);
    this->xLeft = lowerLeft.x;
    this->yBottom = lowerLeft.y;
    this->xRight = upperRight.x;
    this->yTop = upperRight.y;
}

// Both corners are converted in one call.
wRectl::wRectl(long xLeft, long yBottom, long xRight, long yTop, wPresSpace* ps) {
    // The corners start as plain pels, so without a space the arguments are stored unchanged.
    wPointl corners[2] = {wPointl(xLeft, yBottom), wPointl(xRight, yTop)};
    if (ps) ps->ConvertToPels(corners, 2);
    this->xLeft = corners[0].x;
    this->yBottom = corners[0].y;
    this->xRight = corners[1].x;
    this->yTop = corners[1].y;
}

// The right and top edges are origin plus size: (10, 20) with 30 by 40 gives 10, 20, 40, 60. The
// sums are made in 64 bits, so an edge past the 32-bit range wraps.
wRectl::wRectl(wPointl origin, wDimension size)
    : xLeft(origin.x),
      yBottom(origin.y),
      xRight(Wrap(int64_t{origin.x} + size.cx)),
      yTop(Wrap(int64_t{origin.y} + size.cy)) {}

// Each edge setter changes its own edge and does not reorder the rectangle, so left may end up
// beyond right until Normalize is called.
long wRectl::SetxLeft(long value, wWinCoordUnit unit) { return xLeft = InPels(value, 0, unit).x; }
long wRectl::SetyBottom(long value, wWinCoordUnit unit) {
    return yBottom = InPels(0, value, unit).y;
}
long wRectl::SetxRight(long value, wWinCoordUnit unit) { return xRight = InPels(value, 0, unit).x; }
long wRectl::SetyTop(long value, wWinCoordUnit unit) { return yTop = InPels(0, value, unit).y; }
long wRectl::SetxLeft(long value, wPresSpace* ps) { return xLeft = InPels(value, 0, ps).x; }
long wRectl::SetyBottom(long value, wPresSpace* ps) { return yBottom = InPels(0, value, ps).y; }
long wRectl::SetxRight(long value, wPresSpace* ps) { return xRight = InPels(value, 0, ps).x; }
long wRectl::SetyTop(long value, wPresSpace* ps) { return yTop = InPels(0, value, ps).y; }

int wRectl::PtInRectangle(wPointl pt) const {
    // Works on a normalized copy, so swapped corners are accepted and the rectangle itself stays
    // as it was. Points on any of the four edges count as inside: 0, 0, 10, 10 contains (10, 10).
    wRectl box = *this;
    box.Normalize();
    return box.xLeft <= pt.x && pt.x <= box.xRight && box.yBottom <= pt.y && pt.y <= box.yTop ? 1
                                                                                              : 0;
}

// Each axis is put in order by itself: 10, 0, 5, 8 becomes 5, 0, 10, 8. Returns the rectangle for
// chaining.
wRectl& wRectl::Normalize() {
    if (xLeft > xRight) std::swap(xLeft, xRight);
    if (yBottom > yTop) std::swap(yBottom, yTop);
    return *this;
}

wRectl& wRectl::operator|=(const wRectl& other) {
    // Both rectangles should have their edges in order. An all-zero rectangle is not treated as
    // empty but pulls in the origin: 0, 0, 0, 0 joined with 5, 5, 9, 9 gives 0, 0, 9, 9.
    xLeft = std::min(xLeft, other.xLeft);
    yBottom = std::min(yBottom, other.yBottom);
    xRight = std::max(xRight, other.xRight);
    yTop = std::max(yTop, other.yTop);
    return *this;
}

// Rectangles that only touch along an edge have no area in common: the
// result is then all zero.
wRectl& wRectl::operator&=(const wRectl& other) {
    xLeft = std::max(xLeft, other.xLeft);
    yBottom = std::max(yBottom, other.yBottom);
    xRight = std::min(xRight, other.xRight);
    yTop = std::min(yTop, other.yTop);
    // 0, 0, 10, 10 and 10, 0, 20, 10 meet at x = 10, so left equals right and the result is
    // cleared. Rectangles that lie apart give crossed edges and are caught by the same test.
    if (xRight <= xLeft || yTop <= yBottom) *this = wRectl();
    return *this;
}

// ---- wFixed ----------------------------------------------------------------------------

wFixed::wFixed(double value) : raw(FixedFromDouble(value)) {}

wFixed& wFixed::operator=(double value) {
    raw = FixedFromDouble(value);
    return *this;
}

// A sum beyond the range wraps: 32767.5 + 1.0 gives -32767.5.
wFixed operator+(const wFixed& a, const wFixed& b) {
    return wFixed::FromRaw(Wrap(int64_t{a.raw} + b.raw));
}
wFixed operator-(const wFixed& a, const wFixed& b) {
    return wFixed::FromRaw(Wrap(int64_t{a.raw} - b.raw));
}
// Widened before negating, so the lowest raw value, which has no positive counterpart, wraps to
// itself.
wFixed operator-(const wFixed& a) { return wFixed::FromRaw(Wrap(-int64_t{a.raw})); }
wFixed operator*(const wFixed& a, const wFixed& b) {
    // The product of two raw values carries the factor 65536 twice, and the division removes one:
    // 98304 * 131072 / 65536 is 196608, so 1.5 * 2.0 is 3.0.
    return wFixed::FromRaw(static_cast<int32_t>(MulDiv(a.raw, b.raw, 65536)));
}
wFixed operator/(const wFixed& a, const wFixed& b) {
    // The factor is multiplied in first because dividing raw values cancels it: 196608 * 65536 /
    // 131072 is 98304, so 3.0 / 2.0 is 1.5.
    return wFixed::FromRaw(static_cast<int32_t>(MulDiv(a.raw, 65536, b.raw)));
}
