// Graphics: points, sizes, rectangles, fixed-point numbers, colours and
// ranges, and the conversion of dialog units to pels.
#ifndef TESSERA_GRAPHICS_H
#define TESSERA_GRAPHICS_H

#include <cstdint>

// The unit in which a caller gives window coordinates.
enum wWinCoordUnit { wPels = 0, wDlgUnits = 1 };

// A point; the layout of the platform's POINTL.
class wPointl {
public:
    wPointl() = default;
    wPointl(long x, long y, wWinCoordUnit unit = wPels);
    long xSet(long value, wWinCoordUnit unit = wPels);
    long ySet(long value, wWinCoordUnit unit = wPels);
    bool operator==(const wPointl& other) const = default;

    int32_t x = 0;
    int32_t y = 0;
};

// A size; the layout of the platform's SIZEL.
class wDimension {
public:
    wDimension() = default;
    wDimension(long cx, long cy, wWinCoordUnit unit = wPels);
    long xWidth() const { return cx; }
    long yHeight() const { return cy; }
    long SetxWidth(long value, wWinCoordUnit unit = wPels);
    long SetyHeight(long value, wWinCoordUnit unit = wPels);
    bool operator==(const wDimension& other) const = default;

    int32_t cx = 0;
    int32_t cy = 0;
};

// A rectangle in bottom-up coordinates; the layout of the platform's RECTL.
class wRectl {
public:
    wRectl() = default;
    wRectl(long xLeft, long yBottom, long xRight, long yTop, wWinCoordUnit unit = wPels);
    wRectl(wPointl origin, wDimension size);
    long SetxLeft(long value, wWinCoordUnit unit = wPels);
    long SetyBottom(long value, wWinCoordUnit unit = wPels);
    long SetxRight(long value, wWinCoordUnit unit = wPels);
    long SetyTop(long value, wWinCoordUnit unit = wPels);
    // 1 when pt lies inside or on the border.
    int PtInRectangle(wPointl pt) const;
    wRectl& Normalize();
    wRectl& operator|=(const wRectl& other);
    wRectl& operator&=(const wRectl& other);
    bool operator==(const wRectl& other) const = default;

    int32_t xLeft = 0;
    int32_t yBottom = 0;
    int32_t xRight = 0;
    int32_t yTop = 0;
};

// A signed fixed-point number: the value times 65536 in 32 bits.  From a
// double the scaled value is truncated toward zero and its low 32 bits kept
// (NaN and values beyond 64 bits give 0); sums and differences wrap at 32
// bits; products and quotients are truncated toward zero and held to the
// 32-bit range, and a quotient by zero is 0.
class wFixed {
public:
    wFixed() = default;
    wFixed(double value);
    wFixed& operator=(double value);
    operator double() const { return raw / 65536.0; }
    static wFixed FromRaw(int32_t value) {
        wFixed fixed;
        fixed.raw = value;
        return fixed;
    }

    int32_t raw = 0;
};
wFixed operator+(const wFixed& a, const wFixed& b);
wFixed operator-(const wFixed& a, const wFixed& b);
wFixed operator-(const wFixed& a);
wFixed operator*(const wFixed& a, const wFixed& b);
wFixed operator/(const wFixed& a, const wFixed& b);

// A colour: an index of the logical colour table, or 0xRRGGBB in RGB mode.
class wColor {
public:
    wColor() = default;
    wColor(long color) : value(static_cast<int32_t>(color)) {}
    operator long() const { return value; }

    int32_t value = 0;
};

// An inclusive range of integers.
class wRange {
public:
    wRange() = default;
    wRange(long first, long last)
        : lower(static_cast<int32_t>(first)), upper(static_cast<int32_t>(last)) {}

    int32_t lower = 0;
    int32_t upper = 0;
};

// Converts count points (wPointl or POINTL) in place from dialog units to
// pels; with count 0 only computes the process's factors.
extern "C" void WinxConvertDialogUnits(void* points, unsigned long count);
// a * b / c with an exact product, truncating toward zero; a quotient
// beyond the 32-bit range is held to it, and c == 0 answers 0.
extern "C" long MulDiv(long a, long b, long c);

#endif
