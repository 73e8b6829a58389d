// Area patterns: the shades of the default pattern set and patterns made of
// bitmaps, tiled from the reference point.
#include <array>
#include <cairo.h>
#include <cstring>
#include <new>

#include "internal.h"

namespace tsr::gpi {
namespace {

using Rows = std::array<uint8_t, 8>;

// v within 0 to n - 1, the pattern repeating both ways.
LONG Wrap(LONG v, LONG n) {
    const LONG r = v % n;
    return r < 0 ? r + n : r;
}

// The rank of pel (x, y) in an 8 x 8 ordered dither: the shades take the
// pels of the lowest ranks, so that each lighter shade is a spread-out
// subset of the darker ones.
constexpr int Rank(int x, int y) {
    int rank = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        rank |= (((xb ^ yb) << 1) | yb) << (2 * (2 - bit));
    }
    return rank;
}

// The rows of the pels for which on(x, y) holds (y = 0 the bottom row).
template <typename On>
constexpr Rows Mask(On on) {
    Rows rows{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (on(x, y)) rows[y] = static_cast<uint8_t>(rows[y] | (0x80 >> x));
    return rows;
}

constexpr Rows Dense(int pels) {
    return Mask([pels](int x, int y) { return Rank(x, y) < pels; });
}

constexpr Rows Or(const Rows& p, const Rows& q) {
    Rows rows{};
    for (int y = 0; y < 8; ++y) rows[y] = static_cast<uint8_t>(p[y] | q[y]);
    return rows;
}

// Lines four pels apart: vertical, horizontal, rising to the right (one or
// two pels wide) and falling to the right (one or two pels wide).
constexpr Rows kVert = Mask([](int x, int) { return x % 4 == 0; });
constexpr Rows kHoriz = Mask([](int, int y) { return y % 4 == 0; });
constexpr Rows kRising = Mask([](int x, int y) { return (x - y + 8) % 4 == 0; });
constexpr Rows kRisingWide = Mask([](int x, int y) { return (x - y + 8) % 4 < 2; });
constexpr Rows kFalling = Mask([](int x, int y) { return (x + y) % 4 == 0; });
constexpr Rows kFallingWide = Mask([](int x, int y) { return (x + y) % 4 < 2; });

// PATSYM_DENSE1 (56 of 64 pels) to PATSYM_DENSE8 (4 of 64), then
// PATSYM_VERT to PATSYM_DIAGHATCH; PATSYM_NOSHADE is empty, PATSYM_SOLID
// is solid.
constexpr Rows kShades[PATSYM_DIAGHATCH] = {
    Dense(56),
    Dense(48),
    Dense(40),
    Dense(32),
    Dense(24),
    Dense(16),
    Dense(8),
    Dense(4),
    kVert,
    kHoriz,
    kRising,
    kRisingWide,
    kFalling,
    kFallingWide,
    Rows{},                                               // NOSHADE
    Rows{},                                               // SOLID (solid)
    Mask([](int x, int y) { return (x + y) % 2 == 0; }),  // HALFTONE
    Or(kHoriz, kVert),                                    // HATCH
    Or(kRising, kFalling),                                // DIAGHATCH
};

// The pel of image at (x, y) from its lower-left corner.
ULONG ImagePel(const PatternImage& image, LONG x, LONG y) {
    return image.pels[static_cast<size_t>(Wrap(y, image.cy)) * static_cast<size_t>(image.cx) +
                      static_cast<size_t>(Wrap(x, image.cx))];
}

}  // namespace

bool Pattern::Foreground(LONG x, LONG y) const {
    if (solid) return true;
    if (image) return image->colour || ImagePel(*image, x, y) != 0;
    return (rows[Wrap(y, 8)] >> (7 - Wrap(x, 8))) & 1;
}

ULONG Pattern::Colour(LONG x, LONG y) const {
    return image && image->colour ? ImagePel(*image, x, y) : 0;
}

bool Pattern::Blank() const {
    if (solid || image) return false;
    for (uint8_t row : rows)
        if (row) return false;
    return true;
}

Pattern ShadePattern(LONG symbol) {
    Pattern pattern;
    if (symbol == PATSYM_BLANK) symbol = PATSYM_NOSHADE;
    if (symbol < PATSYM_DENSE1 || symbol > PATSYM_DIAGHATCH || symbol == PATSYM_SOLID)
        return pattern;
    pattern.solid = false;
    const Rows& rows = kShades[symbol - 1];
    std::memcpy(pattern.rows, rows.data(), sizeof pattern.rows);
    return pattern;
}

// A monochrome bitmap's pel is 1 where it has the colour of its palette's
// second entry; a colour bitmap's pels are its colours.
bool BitmapPattern(HBITMAP hbm, Pattern& out) {
    try {
        BitmapAccess access = AccessBitmap(hbm);
        if (!access.image) return false;
        cairo_surface_t* image = access.image;
        cairo_surface_flush(image);
        auto pels = std::make_shared<PatternImage>();
        pels->cx = cairo_image_surface_get_width(image);
        pels->cy = cairo_image_surface_get_height(image);
        if (pels->cx <= 0 || pels->cy <= 0) return Refuse(PMERR_INV_HBITMAP, false);
        pels->colour = access.bitCount != 1;
        const ULONG one = access.palette.size() >= 2 ? access.palette[1] : 0xFFFFFF;
        pels->pels.resize(static_cast<size_t>(pels->cx) * static_cast<size_t>(pels->cy));
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (LONG row = 0; row < pels->cy; ++row) {
            const unsigned char* line = data + static_cast<ptrdiff_t>(pels->cy - 1 - row) * stride;
            for (LONG column = 0; column < pels->cx; ++column) {
                uint32_t pel = 0;
                std::memcpy(&pel, line + static_cast<ptrdiff_t>(column) * 4, sizeof pel);
                pel &= 0xFFFFFF;
                pels->pels[static_cast<size_t>(row) * static_cast<size_t>(pels->cx) +
                           static_cast<size_t>(column)] = pels->colour ? pel : ULONG(pel == one);
            }
        }
        out = Pattern{};
        out.solid = false;
        out.image = std::move(pels);
        return true;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
    }
}

}  // namespace tsr::gpi
