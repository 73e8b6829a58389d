// Bitmaps: made from bits, drawn as monochrome images, copied, and memory
// bitmaps copying between spaces.
#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include "drawsupport.h"

namespace {

using namespace drawtest;

using BitmapTest = DrawingTest;

// An 8 x 2 one-bit bitmap: the bottom row 10101010, the top row all ones.
unsigned char checkerBits[2 * 4] = {0xAA, 0, 0, 0, 0xFF, 0, 0, 0};

TEST_F(BitmapTest, OneBitBitmapWithoutColoursIsBlackAndWhite) {
    wBitmap bitmap(wDimension(8, 2), checkerBits, nullptr, 1, ps);
    ASSERT_NE(bitmap.GetHandle(), 0u);
    EXPECT_EQ(bitmap.BitmapSize(), wDimension(8, 2));
    EXPECT_EQ(bitmap.BitmapRectangle(), wRectl(0, 0, 8, 2));
    wMemoryBitmap view(&bitmap);
    wPresSpace* bits = view.MemoryPS();
    bits->SetColorTable(wColorTabRGB);
    for (long x = 0; x < 8; ++x) {
        EXPECT_EQ(PelOf(bits, x, 0), x % 2 ? 0 : kWhite) << x;
        EXPECT_EQ(PelOf(bits, x, 1), kWhite) << x;
    }
}

TEST_F(BitmapTest, ColoursAndBitCounts) {
    wColor colours[2] = {wColor(kRed), wColor(kBlue)};
    wBitmap bitmap(wDimension(8, 2), checkerBits, colours, 1, ps);
    wMemoryBitmap view(&bitmap);
    view.MemoryPS()->SetColorTable(wColorTabRGB);
    EXPECT_EQ(PelOf(view.MemoryPS(), 0, 0), kBlue);
    EXPECT_EQ(PelOf(view.MemoryPS(), 1, 0), kRed);

    for (short count : {2, 0, 16, 32}) {
        wBitmap none(wDimension(8, 2), checkerBits, nullptr, count, ps);
        EXPECT_EQ(none.GetHandle(), 0u) << count;
    }
    unsigned char rgb[8 * 3 + 8] = {};
    wBitmap deep(wDimension(8, 1), rgb, nullptr, 24, ps);
    EXPECT_NE(deep.GetHandle(), 0u);
}

TEST_F(BitmapTest, StretchedDrawingLeavesOutTheRightAndTopEdges) {
    unsigned char ones[2 * 4] = {0xC0, 0, 0, 0, 0xC0, 0, 0, 0};
    wBitmap bitmap(wDimension(2, 2), ones, nullptr, 1, nullptr);
    bitmap.SetColor(kRed);
    bitmap.SetBackColor(kBlue);
    IMAGEBUNDLE before{kGreen, kWhite, FM_XOR, BM_OR};
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_IMAGE, 15, 0, &before));
    ASSERT_TRUE(bitmap.DrawMono(ps, wRectl(0, 0, 10, 10), DBM_STRETCH));
    for (long i = 0; i < 10; ++i) {
        EXPECT_EQ(Pel(i, i), kRed) << i;
        EXPECT_EQ(Pel(9, i), kRed) << i;
    }
    EXPECT_EQ(Pel(10, 10), kWhite);
    EXPECT_EQ(Pel(10, 0), kWhite);
    EXPECT_EQ(Pel(0, 10), kWhite);
    // The target's image attributes are put back.
    IMAGEBUNDLE after{};
    ASSERT_NE(GpiQueryAttrs(hps(), PRIM_IMAGE, 15, &after), GPI_ALTERROR);
    EXPECT_EQ(after.lColor, kGreen);
    EXPECT_EQ(after.lBackColor, kWhite);
    EXPECT_EQ(after.usMixMode, FM_XOR);
    EXPECT_EQ(after.usBackMixMode, BM_OR);
}

TEST_F(BitmapTest, DrawingAtAPointIgnoresTheStretchFlag) {
    wBitmap bitmap(wDimension(8, 2), checkerBits, nullptr, 1, nullptr);
    bitmap.SetColor(kRed);
    bitmap.SetBackColor(kBlue);
    ASSERT_TRUE(bitmap.DrawMono(ps, wPointl(20, 20), DBM_STRETCH));
    EXPECT_EQ(Pel(20, 20), kRed);
    EXPECT_EQ(Pel(21, 20), kBlue);
    EXPECT_EQ(Pel(27, 21), kRed);
    EXPECT_EQ(Pel(28, 20), kWhite);
    EXPECT_EQ(Pel(20, 22), kWhite);
}

TEST_F(BitmapTest, BltBitsToCopiesTheSourceRectangleToTheTargetRectangle) {
    auto source = WhiteCanvas(16);
    wPresSpace* from = source->MemoryPS();
    from->Erase(wRectl(2, 2, 6, 6), wColor(kRed));
    // The first rectangle is the bitmap's, the second the target's; the
    // edges of the red square land inside the target, nothing outside it.
    ASSERT_NE(source->BltBitsTo(ps, wRectl(2, 2, 6, 6), wRectl(30, 40, 34, 44), ROP_SRCCOPY),
              GPI_ERROR);
    for (long i = 0; i < 4; ++i) {
        EXPECT_EQ(Pel(30 + i, 40), kRed) << i;
        EXPECT_EQ(Pel(30, 40 + i), kRed) << i;
    }
    EXPECT_EQ(Pel(35, 42), kWhite);
    EXPECT_EQ(Pel(32, 45), kWhite);
    EXPECT_EQ(Pel(29, 40), kWhite);
    EXPECT_EQ(Pel(30, 39), kWhite);

    // And back: from the canvas into the memory bitmap from a point.
    ASSERT_NE(source->BltBitsFrom(ps, wPointl(30, 40), wRectl(10, 10, 12, 12), ROP_SRCCOPY),
              GPI_ERROR);
    EXPECT_EQ(PelOf(from, 10, 10), kRed);
    EXPECT_EQ(PelOf(from, 11, 11), kRed);
    EXPECT_EQ(PelOf(from, 13, 13), kWhite);
    EXPECT_EQ(PelOf(from, 9, 10), kWhite);
}

TEST_F(BitmapTest, SystemBitmapAndMissingResource) {
    wBitmap system(SBMP_OLD_SYSMENU, 0, ps);
    ASSERT_NE(system.GetHandle(), 0u);
    EXPECT_GT(system.BitmapSize().cx, 0);
    EXPECT_EQ(system.GetPresSpace(), ps);
    wBitmap missing(-1, 0xFFF0, nullptr);
    EXPECT_EQ(missing.GetHandle(), 0u);
    EXPECT_EQ(missing.BitmapSize(), wDimension(0, 0));
}

TEST_F(BitmapTest, WorldCoordinateTransferAndPartOfTheBitmap) {
    wBitmap bitmap(wDimension(8, 2), checkerBits, nullptr, 1, ps);
    bitmap.SetColor(kRed);
    bitmap.SetBackColor(kBlue);
    // The top row (all ones) of the bitmap, in the bitmap's image colours.
    ASSERT_NE(bitmap.BltBitsToWC(nullptr, wRectl(0, 1, 4, 2), wRectl(40, 50, 44, 51), ROP_SRCCOPY),
              GPI_ERROR);
    for (long x = 40; x < 44; ++x) EXPECT_EQ(Pel(x, 50), kRed) << x;
    EXPECT_EQ(Pel(46, 50), kWhite);
    EXPECT_EQ(Pel(41, 53), kWhite);
    EXPECT_EQ(Pel(39, 50), kWhite);

    // DrawMono of the bottom row's first two pels (1 then 0) at (10, 30).
    ASSERT_TRUE(bitmap.DrawMono(nullptr, wRectl(0, 0, 2, 1), wRectl(10, 30, 12, 31), 0));
    EXPECT_EQ(Pel(10, 30), kRed);
    EXPECT_EQ(Pel(11, 30), kBlue);
    EXPECT_EQ(Pel(12, 30), kWhite);
}

TEST_F(BitmapTest, CopyHasTheSamePels) {
    wBitmap original(wDimension(8, 2), checkerBits, nullptr, 1, ps);
    wBitmap copy(original);
    ASSERT_NE(copy.GetHandle(), 0u);
    EXPECT_NE(copy.GetHandle(), original.GetHandle());
    EXPECT_EQ(copy.GetPresSpace(), nullptr);
    EXPECT_EQ(copy.BitmapSize(), wDimension(8, 2));
    wMemoryBitmap view(&copy);
    view.MemoryPS()->SetColorTable(wColorTabRGB);
    EXPECT_EQ(PelOf(view.MemoryPS(), 0, 0), kWhite);
    EXPECT_EQ(PelOf(view.MemoryPS(), 1, 0), 0);
}

TEST_F(BitmapTest, MemoryBitmapSharingAHandleLeavesItToItsOwner) {
    wBitmap bitmap(wDimension(8, 2), checkerBits, nullptr, 1, ps);
    {
        wMemoryBitmap view(&bitmap);
        EXPECT_EQ(view.GetHandle(), bitmap.GetHandle());
        EXPECT_EQ(view.FreeMemoryPS(), 1);
        EXPECT_EQ(view.FreeMemoryPS(), 0);
        EXPECT_EQ(view.MemoryPS(), nullptr);
    }
    BITMAPINFOHEADER2 header{};
    header.cbFix = 16;
    EXPECT_TRUE(GpiQueryBitmapInfoHeader(bitmap.GetHandle(), &header));
}

TEST_F(BitmapTest, ConnectingToTheSameSpaceAnswers1AndToAnotherClearsTheIdentifier) {
    wBitmap bitmap(wDimension(8, 2), checkerBits, nullptr, 1, ps);
    EXPECT_EQ(bitmap.ConnectTo(ps), 1);
    ps->SetLCID(&bitmap);
    EXPECT_NE(bitmap.GetLCID(), 0);
    EXPECT_EQ(bitmap.ConnectTo(nullptr), 0);  // nothing to connect to: it stays
    EXPECT_NE(bitmap.GetLCID(), 0);
    EXPECT_EQ(bitmap.GetPresSpace(), ps);
    auto other = WhiteCanvas();
    bitmap.SetColor(kRed);
    EXPECT_EQ(bitmap.ConnectTo(other->MemoryPS()), 0);
    EXPECT_EQ(bitmap.GetLCID(), 0);
    IMAGEBUNDLE image{};
    GpiQueryAttrs(static_cast<HPS>(other->MemoryPS()->GetHandle()), PRIM_IMAGE, IBB_COLOR, &image);
    EXPECT_EQ(image.lColor, kRed);
}

}  // namespace
