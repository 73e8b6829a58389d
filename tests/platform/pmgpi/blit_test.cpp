// Bit-block transfers on a window of the headless screen: the raster
// operations on pels, the target rectangle's edges, stretching,
// compression of monochrome bitmaps, mirroring, monochrome to colour,
// clipping, bits from memory, and the refusals.
#include <functional>

#include "screen.h"

namespace {

using pmtest::ScreenTest;

// Draws into a window through the fixture's presentation space, runs a transfer and reads single
// pels back to compare their RGB values. Tests expect 0 of pels that nothing has painted, so they
// rely on a window that starts out black. Coordinates count from the lower left, and a check just
// beyond the right or top edge shows whether a transfer went one pel too far.
class Blit : public ScreenTest {
protected:
    // The pels (x0..x1-1, y0..y1-1) all hold rgb.
    static void ExpectArea(LONG x0, LONG y0, LONG x1, LONG y1, ULONG rgb, const char* what) {
        // Both ranges are half-open, so an empty one passes without reading a pel. ASSERT_EQ
        // leaves only this helper, at the first wrong pel: one bad area gives one message and the
        // calling test goes on.
        for (LONG y = y0; y < y1; ++y)
            for (LONG x = x0; x < x1; ++x)
                ASSERT_EQ(Pel(x, y), rgb) << what << " at " << x << "," << y;
    }
};

TEST_F(Blit, SourceCopyMovesARectangleWithItsUpperRightCornerExcluded) {
    Paint(RECTL{0, 0, 4, 4}, 0xFF0000);
    // Green covers only the upper right quarter of the red, so a copy that is shifted or upside
    // down puts the wrong colour at one of the pels read below.
    Paint(RECTL{2, 2, 4, 4}, 0x00FF00);
    // Two target corners, then the lower left corner of the source, whose size follows from the
    // target: 4 x 4 here. Target pel (22, 12) therefore comes from source pel (2, 2), which is
    // green.
    POINTL points[] = {{20, 10}, {24, 14}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(Pel(20, 10), 0xFF0000u);
    EXPECT_EQ(Pel(23, 11), 0xFF0000u);
    EXPECT_EQ(Pel(22, 12), 0x00FF00u);
    EXPECT_EQ(Pel(23, 13), 0x00FF00u);
    EXPECT_EQ(Pel(24, 13), 0u) << "right edge excluded";
    EXPECT_EQ(Pel(23, 14), 0u) << "top edge excluded";
    EXPECT_EQ(Pel(19, 10), 0u);
}

TEST_F(Blit, OperationsCombinePatternSourceAndDestination) {
    // s and d have no set bit in common, so s ^ d is 0x777777 and s & d is 0. Operation 0xCA takes
    // the source where a pattern bit is 1 and the destination where it is 0: in the red byte (0x0F
    // & 0x12) | (0xF0 & 0x65) = 0x62. The mask on ~d drops the high byte, which the inversion sets
    // and an RGB value lacks.
    const ULONG p = 0x0F0FF0, s = 0x123456, d = 0x654321;
    struct Case {
        LONG rop;
        ULONG expected;
    } cases[] = {
        {ROP_SRCCOPY, s},       {ROP_SRCINVERT, s ^ d},     {ROP_DSTINVERT, ~d & 0xFFFFFF},
        {ROP_PATCOPY, p},       {ROP_SRCAND, s & d},        {ROP_MERGECOPY, p & s},
        {ROP_PATINVERT, p ^ d}, {0xCA, (p & s) | (~p & d)}, {ROP_ZERO, 0},
        {ROP_ONE, 0xFFFFFF},
    };
    RgbColours(hps_, p, 0, 0, 0);
    Paint(RECTL{0, 0, 4, 4}, s);
    for (const Case& c : cases) {
        // Each operation needs a fresh destination, since the one before has left its own result
        // in these pels.
        Paint(RECTL{10, 10, 14, 14}, d);
        POINTL points[] = {{10, 10}, {14, 14}, {0, 0}};
        ASSERT_EQ(GpiBitBlt(hps_, hps_, 3, points, c.rop, BBO_OR), GPI_OK) << c.rop;
        EXPECT_EQ(Pel(10, 10), c.expected) << "rop " << c.rop;
        EXPECT_EQ(Pel(13, 13), c.expected) << "rop " << c.rop;
        // The neighbours must stay 0 through the whole loop. ROP_ONE and ROP_DSTINVERT would turn
        // a black pel white, so they reveal an edge that reaches too far even where the other
        // operations might not.
        EXPECT_EQ(Pel(14, 13), 0u) << "rop " << c.rop;
        EXPECT_EQ(Pel(13, 14), 0u) << "rop " << c.rop;
    }
}

TEST_F(Blit, OperationsWithoutASourceNeedNoSourceSpace) {
    RgbColours(hps_, 0x00FF00, 0, 0, 0);
    // Two points give just the target rectangle; with no source there is no third point to name.
    POINTL points[] = {{5, 5}, {10, 8}};
    ASSERT_EQ(GpiBitBlt(hps_, 0, 2, points, ROP_PATCOPY, BBO_OR), GPI_OK);
    ExpectArea(5, 5, 10, 8, 0x00FF00, "pattern");
    EXPECT_EQ(Pel(10, 5), 0u);
    EXPECT_EQ(Pel(5, 8), 0u);
    // Works on what the pattern left: 0x00FF00 inverted is 0xFF00FF, so the order of the two
    // transfers matters.
    ASSERT_EQ(GpiBitBlt(hps_, 0, 2, points, ROP_DSTINVERT, BBO_OR), GPI_OK);
    ExpectArea(5, 5, 10, 8, 0xFF00FF, "inverted");
}

// The halftone pattern: its foreground and background colours alternate
// from pel to pel.
TEST_F(Blit, ThePatternIsTheAreaPattern) {
    // The four colours are the pattern's foreground and background, then the image foreground and
    // background. Only the first two count here.
    RgbColours(hps_, 0xFFFFFF, 0x0000FF, 0, 0);
    ASSERT_TRUE(GpiSetPattern(hps_, PATSYM_HALFTONE));
    POINTL points[] = {{0, 0}, {8, 8}};
    ASSERT_EQ(GpiBitBlt(hps_, 0, 2, points, ROP_PATCOPY, BBO_OR), GPI_OK);
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            // Each pel is compared with its left neighbour and not with a fixed colour, so the
            // pattern may begin with either of the two. Column 0 has no left neighbour and is
            // checked for its colour alone.
            const ULONG pel = Pel(x, y);
            EXPECT_TRUE(pel == 0xFFFFFF || pel == 0x0000FF) << x << "," << y;
            if (x > 0) {
                EXPECT_NE(pel, Pel(x - 1, y)) << x << "," << y;
            }
        }
}

TEST_F(Blit, StretchingDoublesEachPelAndMirrorsReversedCorners) {
    const ULONG colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};  // (0,0) (1,0) (0,1) (1,1)
    // Index i stands for pel (i % 2, i / 2), so a colour is found again as colours[y * 2 + x].
    for (int i = 0; i < 4; ++i) Paint(RECTL{i % 2, i / 2, i % 2 + 1, i / 2 + 1}, colours[i]);
    POINTL doubled[] = {{10, 10}, {14, 14}, {0, 0}, {2, 2}};
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 4, doubled, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    // Halving the target offset gives the source pel: offset (3, 1) comes from (1, 0), index 1,
    // green.
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(Pel(10 + x, 10 + y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;
    // The x values of the target corners are swapped, yet the pels covered are still 20 to 23.
    // Offset 0 now shows source column 1, hence the 1 - x / 2 below.
    POINTL mirrored[] = {{24, 10}, {20, 14}, {0, 0}, {2, 2}};
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 4, mirrored, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(Pel(20 + x, 10 + y), colours[(y / 2) * 2 + 1 - x / 2]) << x << "," << y;
}

// A monochrome bitmap's row 1 0 0 1 compressed to two pels: BBO_OR keeps
// the 1 pels, BBO_AND the 0 pels, BBO_IGNORE takes one of each pair.  The
// 1 pels take the image colour, the 0 pels the image background colour.
TEST_F(Blit, CompressingAMonochromeBitmapKeepsTheOnesOrTheZeros) {
    const ULONG fore = 0xFF8000, back = 0x0080FF;
    RgbColours(hps_, 0, 0, fore, back);
    const BYTE bits[4] = {0x90, 0, 0, 0};  // 1001
    // The black and white table differs from the image colours set above, so a transfer that used
    // the bitmap's own colours would fail.
    HBITMAP hbm = Bitmap(4, 1, 1, bits, {0x000000, 0xFFFFFF});
    // The row splits into the pairs 10 and 01. BBO_OR makes 1 1 of them and BBO_AND 0 0;
    // BBO_IGNORE is expected to give 0 1, the second pel of each pair.
    struct Case {
        ULONG options;
        ULONG left, right;
    } cases[] = {{BBO_OR, fore, fore}, {BBO_AND, back, back}, {BBO_IGNORE, back, fore}};
    for (const Case& c : cases) {
        // Clears the last case's result, which could otherwise pass for this one's.
        Paint(RECTL{0, 0, 8, 8}, 0);
        // The target runs from x = 2 to 3 inclusive, two pels wide and one high, while the source
        // corner (4, 1) is excluded and spans four pels by one.
        POINTL points[] = {{2, 2}, {3, 2}, {0, 0}, {4, 1}};  // target corners included
        ASSERT_EQ(GpiWCBitBlt(hps_, hbm, 4, points, ROP_SRCCOPY, c.options), GPI_OK);
        EXPECT_EQ(Pel(2, 2), c.left) << c.options;
        EXPECT_EQ(Pel(3, 2), c.right) << c.options;
        EXPECT_EQ(Pel(4, 2), 0u) << c.options;
        EXPECT_EQ(Pel(2, 3), 0u) << c.options;
    }
    // Columns 0 to 7 inclusive are eight pels, so each source pel appears twice and 1001 becomes
    // 11000011. Nothing is compressed, and BBO_OR has nothing to combine.
    POINTL wide[] = {{0, 0}, {7, 0}, {0, 0}, {4, 1}};
    ASSERT_EQ(GpiWCBitBlt(hps_, hbm, 4, wide, ROP_SRCCOPY, BBO_OR), GPI_OK);
    const ULONG expected[8] = {fore, fore, back, back, back, back, fore, fore};
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(Pel(x, 0), expected[x]) << "stretched " << x;
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

TEST_F(Blit, AMemoryBitmapCopiesToTheWindowWhole) {
    // 2 x 2: red, green on the bottom row, blue, white above.
    const BYTE bits[16] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
                           0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
    HBITMAP hbm = Bitmap(2, 2, 24, bits);
    {
        // The inner block ends the memory space before the bitmap is deleted, because
        // GpiDeleteBitmap refuses a bitmap that is still selected in a device context.
        pmtest::MemorySpace memory(hbm);
        POINTL points[] = {{10, 20}, {12, 22}, {0, 0}};  // (0, 0) to (cx, cy): all of it
        ASSERT_EQ(GpiBitBlt(hps_, memory.Hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    }
    EXPECT_EQ(Pel(10, 20), 0xFF0000u);
    EXPECT_EQ(Pel(11, 20), 0x00FF00u);
    EXPECT_EQ(Pel(10, 21), 0x0000FFu);
    EXPECT_EQ(Pel(11, 21), 0xFFFFFFu);
    EXPECT_EQ(Pel(12, 21), 0u);
    EXPECT_EQ(Pel(11, 22), 0u);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

// Colour to monochrome: the source's image background colour becomes 0,
// every other colour 1; monochrome to monochrome works on the bits.
TEST_F(Blit, MonochromeTargetsTakeBits) {
    const ULONG zero = 0x000080, one = 0xFFFF80;  // the target bitmap's two colours
    const BYTE cleared[4] = {};
    HBITMAP target = Bitmap(4, 1, 1, cleared, {zero, one});
    // Blue is the image background colour, the one that becomes 0 in the copy from the window.
    RgbColours(hps_, 0, 0, 0xFFFFFF, 0x0000FF);
    Paint(RECTL{0, 0, 4, 1}, 0x0000FF);
    Paint(RECTL{1, 0, 2, 1}, 0xFF0000);
    // The window row is now blue, red, blue, black. Black becomes 1 like red: what counts is
    // whether a pel equals the background colour, not how dark it is.
    Paint(RECTL{3, 0, 4, 1}, 0x000000);
    const BYTE bits[4] = {0xC0, 0, 0, 0};  // 1100
    HBITMAP source = Bitmap(4, 1, 1, bits, {0, 0xFFFFFF});
    {
        pmtest::MemorySpace memory(target);
        POINTL points[] = {{0, 0}, {4, 1}, {0, 0}};
        ASSERT_EQ(GpiBitBlt(memory.Hps(), hps_, 3, points, ROP_SRCCOPY, BBO_OR), GPI_OK);
        const ULONG fromColour[4] = {zero, one, zero, one};
        for (LONG x = 0; x < 4; ++x) EXPECT_EQ(bmtest::BitmapPel(target, x, 0), fromColour[x]) << x;
        pmtest::MemorySpace mono(source);
        // The destination is the 0101 left by the copy above, so this transfer depends on that one
        // having run first.
        ASSERT_EQ(GpiBitBlt(memory.Hps(), mono.Hps(), 3, points, ROP_SRCINVERT, BBO_OR), GPI_OK);
        const ULONG xored[4] = {one, zero, zero, one};  // 0101 ^ 1100
        for (LONG x = 0; x < 4; ++x) EXPECT_EQ(bmtest::BitmapPel(target, x, 0), xored[x]) << x;
        // And back to colour: 1 pels in the window's image colour.
        POINTL back[] = {{0, 5}, {4, 6}, {0, 0}};
        ASSERT_EQ(GpiBitBlt(hps_, memory.Hps(), 3, back, ROP_SRCCOPY, BBO_OR), GPI_OK);
        // The bits 1001 show in the window space's white and blue, not in the target bitmap's own
        // two colours.
        const ULONG shown[4] = {0xFFFFFF, 0x0000FF, 0x0000FF, 0xFFFFFF};
        for (LONG x = 0; x < 4; ++x) EXPECT_EQ(Pel(x, 5), shown[x]) << x;
    }
    EXPECT_TRUE(GpiDeleteBitmap(source));
    EXPECT_TRUE(GpiDeleteBitmap(target));
}

// Twice the size: the world rectangle (1, 1) to (2, 2), both corners
// included, is the device's (2, 2) to (6, 6), upper-right excluded.
TEST_F(Blit, WorldCoordinatesGoThroughTheTransforms) {
    const BYTE bits[16] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
                           0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
    HBITMAP hbm = Bitmap(2, 2, 24, bits);
    // The scale factors are fixed-point numbers, but the elements of the third column are plain
    // integers, so the last one is 1 and not MAKEFIXED(1, 0).
    MATRIXLF twice{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &twice, TRANSFORM_REPLACE));
    // Only the first two points are world coordinates; the last two count pels of the bitmap and
    // are not scaled. The included corner is widened before scaling: (2 + 1) * 2 = 6, where 2 * 2
    // + 1 = 5 would lose a column and a row.
    POINTL points[] = {{1, 1}, {2, 2}, {0, 0}, {2, 2}};
    ASSERT_EQ(GpiWCBitBlt(hps_, hbm, 4, points, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    const ULONG colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(Pel(2 + x, 2 + y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;
    EXPECT_EQ(Pel(6, 2), 0u);
    EXPECT_EQ(Pel(2, 6), 0u);
    EXPECT_EQ(Pel(1, 1), 0u);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

TEST_F(Blit, ATransferDrawsOnlyWithinTheClip) {
    RECTL invalid{8, 8, 12, 12};
    ASSERT_TRUE(WinInvalidateRect(hwnd_, &invalid, FALSE));
    // The space returned is limited to the invalid rectangle. It is not hps_, so the pattern
    // colour has to be set on it separately.
    HPS hps = WinBeginPaint(hwnd_, 0, nullptr);
    ASSERT_NE(hps, 0u);
    RgbColours(hps, 0x00FF00, 0, 0, 0);
    // The target is the whole window, which leaves the clip as the only thing that can keep pels
    // outside it black.
    POINTL points[] = {{0, 0}, {ScreenTest::kCx, ScreenTest::kCy}};
    EXPECT_EQ(GpiBitBlt(hps, 0, 2, points, ROP_PATCOPY, BBO_OR), GPI_OK);
    ASSERT_TRUE(WinEndPaint(hps));
    ExpectArea(8, 8, 12, 12, 0x00FF00, "inside the clip");
    EXPECT_EQ(Pel(7, 8), 0u);
    EXPECT_EQ(Pel(12, 11), 0u);
    EXPECT_EQ(Pel(8, 12), 0u);
}

// The clip region limits the pel path (a pattern) and cairo's plain copy.
TEST_F(Blit, TheClipRegionLimitsEveryTransfer) {
    RECTL clip{4, 4, 8, 8};
    HRGN region = GpiCreateRegion(hps_, 1, &clip);
    ASSERT_NE(region, 0u);
    ASSERT_NE(GpiSetClipRegion(hps_, region, nullptr), RGN_ERROR);
    RgbColours(hps_, 0x00FF00, 0, 0, 0);
    POINTL all[] = {{0, 0}, {16, 16}};
    ASSERT_EQ(GpiBitBlt(hps_, 0, 2, all, ROP_PATCOPY, BBO_OR), GPI_OK);
    ExpectArea(4, 4, 8, 8, 0x00FF00, "patterned inside");
    EXPECT_EQ(Pel(3, 4), 0u);
    EXPECT_EQ(Pel(8, 7), 0u);
    // The source for the next copy, x from 20 to 35, lies outside the region, so the clip is
    // lifted while it is painted.
    ASSERT_NE(GpiSetClipRegion(hps_, 0, nullptr), RGN_ERROR);
    Paint(RECTL{20, 0, 36, 16}, 0xFF0000);
    ASSERT_NE(GpiSetClipRegion(hps_, region, nullptr), RGN_ERROR);
    POINTL copy[] = {{0, 0}, {16, 16}, {20, 0}};
    // The clip applies to the target only: the source is read from outside the region, and its red
    // replaces the green within it.
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 3, copy, ROP_SRCCOPY, BBO_OR), GPI_OK);
    ExpectArea(4, 4, 8, 8, 0xFF0000, "copied inside");
    EXPECT_EQ(Pel(3, 4), 0u);
    EXPECT_EQ(Pel(4, 8), 0u);
    // The region has to be taken out of the space first, as GpiDestroyRegion refuses one that is
    // in use as a clip region.
    ASSERT_NE(GpiSetClipRegion(hps_, 0, nullptr), RGN_ERROR);
    EXPECT_TRUE(GpiDestroyRegion(hps_, region));
}

TEST_F(Blit, ASourceOutsideItsDeviceLeavesTheTargetAlone) {
    Paint(RECTL{0, 0, 2, 2}, 0xFF0000);
    Paint(RECTL{30, 30, 40, 40}, 0x0000FF);
    // The source spans -2 to 1 on both axes. Target (30, 30) would come from (-2, -2) and keeps
    // its blue, while (32, 32) comes from (0, 0) and turns red. The call still returns GPI_OK.
    POINTL points[] = {{30, 30}, {34, 34}, {-2, -2}};
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 3, points, ROP_SRCCOPY, BBO_OR), GPI_OK);
    EXPECT_EQ(Pel(30, 30), 0x0000FFu) << "its source lies left of the window";
    EXPECT_EQ(Pel(32, 32), 0xFF0000u);
    EXPECT_EQ(Pel(34, 34), 0x0000FFu);
}

TEST_F(Blit, BitsFromMemoryDrawAsABitmap) {
    // Two rows of two 24-bit pels, from the bottom, each row padded to 8 bytes.
    const BYTE bits[16] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
                           0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
    bmtest::Info info = bmtest::MakeInfo(2, 2, 24);
    // The target corners are included here, as with GpiWCBitBlt: 5 to 6 by 6 to 7 is two pels each
    // way, the size of the source.
    POINTL points[] = {{5, 6}, {6, 7}, {0, 0}, {2, 2}};
    ASSERT_EQ(
        GpiDrawBits(hps_, const_cast<BYTE*>(bits), info.Table(), 4, points, ROP_SRCCOPY, BBO_OR),
        GPI_OK);
    EXPECT_EQ(Pel(5, 6), 0xFF0000u);
    EXPECT_EQ(Pel(6, 6), 0x00FF00u);
    EXPECT_EQ(Pel(5, 7), 0x0000FFu);
    EXPECT_EQ(Pel(6, 7), 0xFFFFFFu);
    EXPECT_EQ(Pel(7, 7), 0u);
}

TEST_F(Blit, OneBitBitsFromMemoryTakeTheImageColours) {
    RgbColours(hps_, 0, 0, 0xFF8000, 0x0080FF);
    const BYTE bits[4] = {0x40, 0, 0, 0};  // 01
    // As with a monochrome bitmap, the table's black and white give way to the image colours: the
    // 0 pel takes the background and the 1 pel the foreground.
    bmtest::Info info = bmtest::MakeInfo(2, 1, 1, {0x000000, 0xFFFFFF});
    POINTL points[] = {{3, 3}, {4, 3}, {0, 0}, {2, 1}};
    ASSERT_EQ(
        GpiDrawBits(hps_, const_cast<BYTE*>(bits), info.Table(), 4, points, ROP_SRCCOPY, BBO_OR),
        GPI_OK);
    EXPECT_EQ(Pel(3, 3), 0x0080FFu);
    EXPECT_EQ(Pel(4, 3), 0xFF8000u);
}

TEST_F(Blit, TheWidestRectanglesAreClippedWithoutOverflow) {
    RgbColours(hps_, 0x00FF00, 0, 0, 0);
    const LONG low = INT32_MIN, high = INT32_MAX;
    // The width, 2^32 - 1, does not fit in a LONG, so the rectangle must be measured in a wider
    // type or clipped first.
    POINTL all[] = {{low, low}, {high, high}};
    ASSERT_EQ(GpiBitBlt(hps_, 0, 2, all, ROP_PATCOPY, BBO_OR), GPI_OK);
    ExpectArea(0, 0, ScreenTest::kCx, ScreenTest::kCy, 0x00FF00, "all of the window");
    // Only this pel is red and the rest of the window is green, so the check after the stretch
    // cannot pass on old contents. The pel also lies within the target.
    Paint(RECTL{0, 0, 1, 1}, 0xFF0000);
    POINTL stretched[] = {{low, low}, {high, high}, {0, 0}, {1, 1}};
    ASSERT_EQ(GpiBitBlt(hps_, hps_, 4, stretched, ROP_SRCCOPY, BBO_OR), GPI_OK);
    ExpectArea(0, 0, ScreenTest::kCx, ScreenTest::kCy, 0xFF0000, "one pel over all");
    // The source's far corner would be INT32_MAX - 1 + 4, beyond a LONG. If the sum wrapped, the
    // source could seem to lie elsewhere; the target must keep its red.
    POINTL far[] = {{0, 0}, {4, 4}, {high - 1, high - 1}};
    EXPECT_EQ(GpiBitBlt(hps_, hps_, 3, far, ROP_SRCCOPY, BBO_OR), GPI_OK)
        << "a source off its device";
    EXPECT_EQ(Pel(0, 0), 0xFF0000u);
}

TEST_F(Blit, RefusesBadArguments) {
    const BYTE bits[4] = {};
    HBITMAP hbm = Bitmap(1, 1, 1, bits, {0, 0xFFFFFF});
    // The first three or all four points form a valid call, so each case below fails for the one
    // argument it names.
    POINTL points[4] = {{0, 0}, {1, 1}, {0, 0}, {1, 1}};
    HPS hps = hps_;
    // The calls are stored and run only in the loop, which lets the error code be cleared just
    // before each. Operation 0x1CC has the low byte 0xCC, that of ROP_SRCCOPY, so cutting it to a
    // byte would wrongly accept it.
    struct Case {
        const char* what;
        std::function<LONG()> call;
        ULONG error;
    } cases[] = {
        {"operation above 255", [&] { return GpiBitBlt(hps, hps, 3, points, 256, BBO_OR); },
         PMERR_INV_BITBLT_MIX},
        {"negative operation", [&] { return GpiBitBlt(hps, hps, 3, points, -1, BBO_OR); },
         PMERR_INV_BITBLT_MIX},
        {"five points", [&] { return GpiBitBlt(hps, hps, 5, points, ROP_SRCCOPY, BBO_OR); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"a source with two points",
         [&] { return GpiBitBlt(hps, hps, 2, points, ROP_SRCCOPY, BBO_OR); },
         PMERR_INV_LENGTH_OR_COUNT},
        {"compression 3", [&] { return GpiBitBlt(hps, hps, 3, points, ROP_SRCCOPY, 3); },
         PMERR_INV_BITBLT_STYLE},
        {"unknown option", [&] { return GpiBitBlt(hps, hps, 3, points, ROP_SRCCOPY, 0x100); },
         PMERR_INV_BITBLT_STYLE},
        {"no points", [&] { return GpiBitBlt(hps, hps, 3, nullptr, ROP_SRCCOPY, BBO_OR); },
         PMERR_INVALID_PARAMETERS},
        {"bad target", [&] { return GpiBitBlt(0x5555, hps, 3, points, ROP_SRCCOPY, BBO_OR); },
         PMERR_INV_HPS},
        {"bad source", [&] { return GpiBitBlt(hps, 0x5555, 3, points, ROP_SRCCOPY, BBO_OR); },
         PMERR_INV_HPS},
        {"bad bitmap", [&] { return GpiWCBitBlt(hps, 0x5555, 4, points, ROP_SRCCOPY, BBO_OR); },
         PMERR_INV_HBITMAP},
        {"bitmap with a bad operation",
         [&] { return GpiWCBitBlt(hps, hbm, 4, points, 0x1CC, BBO_OR); }, PMERR_INV_BITBLT_MIX},
        {"bits without a table",
         [&] {
             return GpiDrawBits(hps, const_cast<BYTE*>(bits), nullptr, 4, points, ROP_SRCCOPY,
                                BBO_OR);
         },
         PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        // Reading the last error also resets it, so a code left by an earlier case cannot satisfy
        // this one.
        WinGetLastError(hab_);
        EXPECT_EQ(c.call(), GPI_ERROR) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
}

}  // namespace
