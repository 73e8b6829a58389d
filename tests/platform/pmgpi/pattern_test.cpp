// Area patterns: the shades of the default set, tiling from the reference
// point both ways, and patterns made of monochrome and colour bitmaps.
#include <cstring>
#include <vector>

#include "render_support.h"

namespace {

using tsr::gpi::Pattern;
using tsr::gpi::ShadePattern;

// The pels of one tile of an 8 x 8 shade that take the foreground.
int Count(const Pattern& p) {
    // Foreground answers a truth value, so the sum counts pels: 64 for a solid tile, 0 for a blank
    // one.
    int n = 0;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) n += p.Foreground(x, y);
    return n;
}

// Whether every foreground pel of p is one of q's.
bool Within(const Pattern& p, const Pattern& q) {
    // Equal patterns pass as well. One tile is enough for the shades, since they repeat every 8
    // pels both ways.
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x)
            if (p.Foreground(x, y) && !q.Foreground(x, y)) return false;
    return true;
}

TEST(Shades, SolidAndEmptyOnes) {
    // The bare numbers 20, -1 and 63 must answer as PATSYM_SOLID does, so a symbol without a shade
    // of its own fills solid instead of failing.
    for (LONG symbol : {PATSYM_SOLID, PATSYM_DEFAULT, 20L, -1L, 63L}) {
        const Pattern p = ShadePattern(symbol);
        EXPECT_TRUE(p.solid) << symbol;
        EXPECT_FALSE(p.Blank()) << symbol;
        EXPECT_EQ(Count(p), 64) << symbol;
    }
    for (LONG symbol : {PATSYM_NOSHADE, PATSYM_BLANK}) {
        EXPECT_TRUE(ShadePattern(symbol).Blank()) << symbol;
        EXPECT_EQ(Count(ShadePattern(symbol)), 0) << symbol;
    }
}

TEST(Shades, EachDenseShadeIsLighterThanTheOneBefore) {
    EXPECT_GE(Count(ShadePattern(PATSYM_DENSE1)), 48);
    EXPECT_LE(Count(ShadePattern(PATSYM_DENSE8)), 8);
    EXPECT_GT(Count(ShadePattern(PATSYM_DENSE8)), 0);
    // Starts at the second shade because each is compared with symbol s - 1, which needs the dense
    // symbols to be consecutive. Fewer pels, all of them within the denser shade, means each step
    // only takes pels away.
    for (LONG s = PATSYM_DENSE2; s <= PATSYM_DENSE8; ++s) {
        EXPECT_LT(Count(ShadePattern(s)), Count(ShadePattern(s - 1))) << s;
        EXPECT_TRUE(Within(ShadePattern(s), ShadePattern(s - 1))) << s;
    }
}

TEST(Shades, LinesRunTheirWay) {
    const Pattern vert = ShadePattern(PATSYM_VERT), horiz = ShadePattern(PATSYM_HORIZ);
    const Pattern diag1 = ShadePattern(PATSYM_DIAG1), diag3 = ShadePattern(PATSYM_DIAG3);
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            // Column x looks the same at every height for vertical lines, and row y the same at
            // every x for horizontal ones. The diagonals are compared one pel along their run,
            // which reaches x 8, y 8 and y -1 at the edges of the tile and so relies on the
            // tiling.
            EXPECT_EQ(vert.Foreground(x, y), vert.Foreground(x, 0));
            EXPECT_EQ(horiz.Foreground(x, y), horiz.Foreground(0, y));
            EXPECT_EQ(diag1.Foreground(x, y), diag1.Foreground(x + 1, y + 1)) << "rising";
            EXPECT_EQ(diag3.Foreground(x, y), diag3.Foreground(x + 1, y - 1)) << "falling";
            EXPECT_EQ(ShadePattern(PATSYM_HALFTONE).Foreground(x, y), (x + y) % 2 == 0);
        }
    // A blank or solid tile would pass all the comparisons above, so the line shades must have
    // some foreground pels and some background pels.
    for (LONG s :
         {PATSYM_VERT, PATSYM_HORIZ, PATSYM_DIAG1, PATSYM_DIAG2, PATSYM_DIAG3, PATSYM_DIAG4}) {
        EXPECT_GT(Count(ShadePattern(s)), 0) << s;
        EXPECT_LT(Count(ShadePattern(s)), 64) << s;
    }
    EXPECT_TRUE(Within(diag1, ShadePattern(PATSYM_DIAG2)));
    EXPECT_TRUE(Within(diag3, ShadePattern(PATSYM_DIAG4)));
    EXPECT_TRUE(Within(vert, ShadePattern(PATSYM_HATCH)));
    EXPECT_TRUE(Within(horiz, ShadePattern(PATSYM_HATCH)));
    EXPECT_TRUE(Within(diag1, ShadePattern(PATSYM_DIAGHATCH)));
    EXPECT_TRUE(Within(diag3, ShadePattern(PATSYM_DIAGHATCH)));
}

TEST(Shades, TheyRepeatBothWays) {
    // The offsets are multiples of 8 and move x and y opposite ways, covering negative and large
    // coordinates: with k = -16, pel (3, 5) is compared with (-13, 21).
    for (LONG s = PATSYM_DENSE1; s <= PATSYM_DIAGHATCH; ++s) {
        const Pattern p = ShadePattern(s);
        for (LONG y = 0; y < 8; ++y)
            for (LONG x = 0; x < 8; ++x)
                for (LONG k : {-16L, -8L, 8L, 800L})
                    ASSERT_EQ(p.Foreground(x + k, y - k), p.Foreground(x, y)) << s;
    }
}

// ---- Bitmap patterns ---------------------------------------------------------------

class BitmapPatterns : public gpitest::WindowSpace {
protected:
    void TearDown() override {
        // The bitmaps go first, while what the base class set up still stands.
        for (HBITMAP hbm : bitmaps_) GpiDeleteBitmap(hbm);
        gpitest::WindowSpace::TearDown();
    }

    // A bitmap of cx x cy pels with the given bits (rows from the bottom,
    // each padded to 32 bits) and colour table.
    HBITMAP Bitmap(ULONG cx, ULONG cy, USHORT bitCount, std::vector<unsigned char> bits,
                   const std::vector<ULONG>& colours) {
        BITMAPINFOHEADER2 header{};
        // 16 counts just the fields set here: three of 4 bytes (cbFix, cx, cy) and two of 2 bytes
        // (cPlanes, cBitCount).
        header.cbFix = 16;
        header.cx = cx;
        header.cy = cy;
        header.cPlanes = 1;
        header.cBitCount = bitCount;
        // A raw buffer is used because the colour table has a variable length and must lie
        // directly behind the header in the same block.
        std::vector<unsigned char> table(sizeof(BITMAPINFO2) + colours.size() * sizeof(RGB2));
        auto* info = reinterpret_cast<BITMAPINFO2*>(table.data());
        *info = BITMAPINFO2{};
        info->cbFix = sizeof(BITMAPINFOHEADER2);  // the colour table follows
        info->cx = cx;
        info->cy = cy;
        info->cPlanes = 1;
        info->cBitCount = bitCount;
        for (size_t i = 0; i < colours.size(); ++i) {
            // Colours are given as 0xRRGGBB and RGB2 holds blue first: 0xFF0000 becomes the bytes
            // 0, 0, 0xFF, 0.
            const RGB2 rgb{BYTE(colours[i]), BYTE(colours[i] >> 8), BYTE(colours[i] >> 16), 0};
            std::memcpy(table.data() + info->cbFix + i * sizeof(RGB2), &rgb, sizeof rgb);
        }
        HBITMAP hbm = GpiCreateBitmap(hps_, &header, CBM_INIT, bits.data(), info);
        EXPECT_NE(hbm, 0u);
        bitmaps_.push_back(hbm);
        return hbm;
    }

    // Fills the pels (0, 0) to (7, 7) with the area attributes, the
    // pattern set lcid (a bitmap's) and reference point ref.
    void FillWithSet(LONG lcid, POINTL ref) {
        // The far edges are exclusive, so 8 ends the fill at pel 7 and (8, 0) keeps the base
        // colour.
        const tsr::gpi::Shape box = gpitest::Rectangle(0, 0, 8, 8);
        WithPs([&](tsr::gpi::PresSpace& ps) {
            ps.attrs.area.usSet = USHORT(lcid);
            ps.attrs.area.ptlRefPoint = ref;
            ps.attrs.area.lColor = CLR_RED;
            ps.attrs.area.lBackColor = CLR_BLUE;
            // Overpainting makes the pattern's background pels show as blue. Were they left alone,
            // they could not be told from pels the fill never reached.
            ps.attrs.area.usBackMixMode = BM_OVERPAINT;
            ASSERT_TRUE(tsr::gpi::FillShape(ps, box, false));
        });
    }

    std::vector<HBITMAP> bitmaps_;
};

// An 8 x 8 monochrome bitmap with its bottom-left pel and its top row set.
TEST_F(BitmapPatterns, AMonochromeBitmapsOnesTakeTheForeground) {
    // A row of 8 one-bit pels takes one byte, padded to 4. The highest bit is the leftmost pel, so
    // 0x80 in byte 0 sets (0, 0), and byte 28 starts row 7, the top one.
    std::vector<unsigned char> bits(8 * 4, 0);
    bits[0] = 0x80;
    bits[7 * 4] = 0xFF;
    HBITMAP hbm = Bitmap(8, 8, 1, bits, {0x000000, 0xFFFFFF});
    Pattern pattern;
    ASSERT_TRUE(tsr::gpi::BitmapPattern(hbm, pattern));
    EXPECT_FALSE(pattern.solid);
    EXPECT_TRUE(pattern.Foreground(0, 0));
    EXPECT_FALSE(pattern.Foreground(1, 0));
    EXPECT_FALSE(pattern.Foreground(0, 1));
    EXPECT_TRUE(pattern.Foreground(5, 7));
    // Coordinates outside the tile wrap: (-8, 16) is (0, 0) again, and (3, -1) falls in the top
    // row, 7.
    EXPECT_TRUE(pattern.Foreground(-8, 16));
    EXPECT_TRUE(pattern.Foreground(3, -1));
    ASSERT_TRUE(GpiSetBitmapId(hps_, hbm, 5));
    // With the reference point at (1, 0), pel (x, y) takes pattern pel (x - 1, y). Pel (1, 0) gets
    // the set corner, (0, 0) wraps to the clear pattern pel (7, 0), and (0, 7) wraps to (7, 7) in
    // the set row.
    FillWithSet(5, POINTL{1, 0});
    EXPECT_EQ(Pel(1, 0), 0xFF0000u);
    EXPECT_EQ(Pel(0, 0), 0x0000FFu);
    EXPECT_EQ(Pel(2, 0), 0x0000FFu);
    EXPECT_EQ(Pel(0, 7), 0xFF0000u);
    EXPECT_EQ(Pel(4, 6), 0x0000FFu);
    EXPECT_EQ(Pel(8, 0), kBase);
}

// A 2 x 2 colour bitmap: red, green along the bottom, blue, white above.
TEST_F(BitmapPatterns, AColourBitmapsPelsKeepTheirColours) {
    // Each pel is blue, green, red. A row of two takes 6 bytes and is padded to 8, which accounts
    // for the two zeros that end each row.
    const std::vector<unsigned char> bits = {0,    0, 0xFF, 0,    0xFF, 0,    0, 0,
                                             0xFF, 0, 0,    0xFF, 0xFF, 0xFF, 0, 0};
    HBITMAP hbm = Bitmap(2, 2, 24, bits, {});
    Pattern pattern;
    ASSERT_TRUE(tsr::gpi::BitmapPattern(hbm, pattern));
    EXPECT_EQ(pattern.Colour(0, 0), 0xFF0000u);
    EXPECT_EQ(pattern.Colour(1, 0), 0x00FF00u);
    EXPECT_EQ(pattern.Colour(0, 1), 0x0000FFu);
    EXPECT_EQ(pattern.Colour(-1, -1), 0xFFFFFFu);
    ASSERT_TRUE(GpiSetBitmapId(hps_, hbm, 6));
    // The red and blue of the area attributes must not replace the bitmap's colours. The tile
    // repeats every 2 pels: (3, 0) is pattern pel (1, 0), green, and (2, 3) is (0, 1), blue.
    FillWithSet(6, POINTL{0, 0});
    EXPECT_EQ(Pel(0, 0), 0xFF0000u);
    EXPECT_EQ(Pel(3, 0), 0x00FF00u);
    EXPECT_EQ(Pel(2, 3), 0x0000FFu);
    EXPECT_EQ(Pel(7, 7), 0xFFFFFFu);
}

TEST_F(BitmapPatterns, ABadHandleMakesNoPattern) {
    Pattern pattern;
    EXPECT_FALSE(tsr::gpi::BitmapPattern(12345, pattern));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP});
    // After the refusal the pattern still answers as solid.
    EXPECT_TRUE(pattern.solid);
}

}  // namespace
