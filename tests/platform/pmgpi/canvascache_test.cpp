// The drawing context a memory space keeps between calls: every change of
// the clip or of the bitmap reaches the next drawing, a bitmap deselected
// or a space destroyed lets go of the bitmap's image, and transfers
// between memory spaces read their source as it was.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/pmgpi/internal.h"

namespace {

constexpr LONG kSide = 32;

// The pel (x, y) of a bitmap, read from its image whatever the clip.
LONG PelOf(HBITMAP hbm, LONG x, LONG y) {
    tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm);
    if (!access.image) return GPI_ALTERROR;
    cairo_surface_flush(access.image);
    const unsigned char* row = cairo_image_surface_get_data(access.image) +
                               (kSide - 1 - y) * cairo_image_surface_get_stride(access.image);
    return LONG(reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF);
}

// A memory context, its space and a 24-bit bitmap selected in it.
class MemorySpace {
public:
    MemorySpace() {
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 0, nullptr, 0);
        SIZEL size{0, 0};
        hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        hbm_ = NewBitmap();
        GpiSetBitmap(hps_, hbm_);
    }
    ~MemorySpace() {
        if (hps_) GpiSetBitmap(hps_, 0);
        if (hbm_) GpiDeleteBitmap(hbm_);
        if (hps_) GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }
    MemorySpace(const MemorySpace&) = delete;
    MemorySpace& operator=(const MemorySpace&) = delete;

    HBITMAP NewBitmap() const {
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = kSide;
        header.cy = kSide;
        header.cPlanes = 1;
        header.cBitCount = 24;
        return GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
    }
    // The space goes first, its bitmap staying selected in the context.
    void DestroySpace() {
        GpiDestroyPS(hps_);
        hps_ = 0;
    }

    HPS Hps() const { return hps_; }
    HBITMAP Bitmap() const { return hbm_; }

    // Fills the box with both corners (device pels) in an RGB colour.
    LONG Box(LONG x0, LONG y0, LONG x1, LONG y1, ULONG rgb) const {
        GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr);
        GpiSetColor(hps_, LONG(rgb));
        POINTL from{x0, y0}, to{x1, y1};
        GpiMove(hps_, &from);
        return GpiBox(hps_, DRO_FILL, &to, 0, 0);
    }
    LONG Pel(LONG x, LONG y) const { return PelOf(hbm_, x, y); }

private:
    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// How many references the image of a bitmap has: its own alone, more
// while a space's drawing context is kept on it.
int ImageReferences(HBITMAP hbm) {
    tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm);
    return access.image ? int(cairo_surface_get_reference_count(access.image)) : 0;
}

constexpr ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Each way of narrowing the clip, made after a drawing that kept its
// context, clips the next drawing; the pels at (4, 4) stay inside, those
// at (20, 20) fall outside.
TEST(CanvasCache, EveryClipChangeAfterACachedDrawingClipsTheNext) {
    struct Case {
        const char* what;
        void (*clip)(HPS hps);
    } cases[] = {
        {"clip region",
         [](HPS hps) {
             RECTL r{0, 0, 10, 10};
             GpiSetClipRegion(hps, GpiCreateRegion(hps, 1, &r), nullptr);
         }},
        {"clip rectangle",
         [](HPS hps) {
             RECTL r{0, 0, 10, 10};
             GpiIntersectClipRectangle(hps, &r);
         }},
        {"excluded rectangle",
         [](HPS hps) {
             RECTL r{16, 16, kSide, kSide};
             GpiExcludeClipRectangle(hps, &r);
         }},
        {"graphics field",
         [](HPS hps) {
             RECTL r{0, 0, 9, 9};
             GpiSetGraphicsField(hps, &r);
         }},
    };
    for (const Case& c : cases) {
        MemorySpace space;
        ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kRed), GPI_OK) << c.what;
        c.clip(space.Hps());
        ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kGreen), GPI_OK) << c.what;
        EXPECT_EQ(space.Pel(4, 4), LONG(kGreen)) << c.what;
        EXPECT_EQ(space.Pel(20, 20), LONG(kRed)) << c.what;
    }
}

TEST(CanvasCache, AClipRegionRemovedLetsTheNextDrawingReachEverywhere) {
    MemorySpace space;
    RECTL r{0, 0, 10, 10};
    GpiSetClipRegion(space.Hps(), GpiCreateRegion(space.Hps(), 1, &r), nullptr);
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kRed), GPI_OK);
    HRGN old = 0;
    GpiSetClipRegion(space.Hps(), 0, &old);
    GpiDestroyRegion(space.Hps(), old);
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kGreen), GPI_OK);
    EXPECT_EQ(space.Pel(4, 4), LONG(kGreen));
    EXPECT_EQ(space.Pel(20, 20), LONG(kGreen));
}

// After a bitmap is deselected, drawing draws nowhere and the image is no
// longer referenced; deleted, its pels are gone and drawing still draws
// nowhere.
TEST(CanvasCache, ADeselectedBitmapIsLetGoAndNotDrawnOn) {
    MemorySpace space;
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kRed), GPI_OK);
    const HBITMAP hbm = space.Bitmap();
    EXPECT_GT(ImageReferences(hbm), 1) << "the kept context holds the image";
    ASSERT_EQ(GpiSetBitmap(space.Hps(), 0), hbm);
    EXPECT_EQ(ImageReferences(hbm), 1);
    EXPECT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kGreen), GPI_OK);
    ASSERT_EQ(GpiSetBitmap(space.Hps(), hbm), HBITMAP{0});
    EXPECT_EQ(space.Pel(4, 4), LONG(kRed)) << "drawn while deselected";
    ASSERT_EQ(GpiSetBitmap(space.Hps(), 0), hbm);
    ASSERT_TRUE(GpiDeleteBitmap(hbm));
    EXPECT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kBlue), GPI_OK);
}

TEST(CanvasCache, AnotherBitmapSelectedTakesTheNextDrawing) {
    MemorySpace space;
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kRed), GPI_OK);
    const HBITMAP first = space.Bitmap(), second = space.NewBitmap();
    ASSERT_EQ(GpiSetBitmap(space.Hps(), second), first);
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kGreen), GPI_OK);
    EXPECT_EQ(PelOf(second, 4, 4), LONG(kGreen));
    EXPECT_EQ(PelOf(first, 4, 4), LONG(kRed));
    ASSERT_EQ(GpiSetBitmap(space.Hps(), first), second);
    EXPECT_EQ(ImageReferences(second), 1);
    EXPECT_TRUE(GpiDeleteBitmap(second));
}

TEST(CanvasCache, ADestroyedSpaceLetsGoOfItsBitmap) {
    MemorySpace space;
    ASSERT_EQ(space.Box(0, 0, kSide - 1, kSide - 1, kRed), GPI_OK);
    ASSERT_GT(ImageReferences(space.Bitmap()), 1);
    space.DestroySpace();
    EXPECT_EQ(ImageReferences(space.Bitmap()), 1);
}

// ---- Transfers between memory spaces --------------------------------------------------

TEST(CanvasCache, ATransferBetweenMemorySpacesCopiesAndCombines) {
    MemorySpace source, target;
    ASSERT_EQ(source.Box(0, 0, 15, 15, kRed), GPI_OK);
    ASSERT_EQ(source.Box(8, 8, 15, 15, kGreen), GPI_OK);
    ASSERT_EQ(target.Box(0, 0, kSide - 1, kSide - 1, kBlue), GPI_OK);
    POINTL copy[] = {{10, 10}, {26, 26}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(target.Hps(), source.Hps(), 3, copy, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(target.Pel(10, 10), LONG(kRed));
    EXPECT_EQ(target.Pel(25, 25), LONG(kGreen));
    EXPECT_EQ(target.Pel(26, 25), LONG(kBlue)) << "right edge excluded";
    EXPECT_EQ(target.Pel(9, 10), LONG(kBlue));
    POINTL invert[] = {{0, 0}, {4, 4}, {0, 0}};
    ASSERT_EQ(GpiBitBlt(target.Hps(), source.Hps(), 3, invert, ROP_SRCINVERT, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(target.Pel(2, 2), LONG(kRed ^ kBlue));
    ASSERT_EQ(GpiSetBitmap(source.Hps(), 0), source.Bitmap());
    EXPECT_EQ(ImageReferences(source.Bitmap()), 1) << "the transfers hold no reference";
    GpiSetBitmap(source.Hps(), source.Bitmap());
}

// A transfer within one space whose rectangles overlap reads every source
// pel before any is written.
TEST(CanvasCache, AnOverlappingTransferWithinASpaceReadsTheOldPels) {
    struct Case {
        LONG rop;
        ULONG (*result)(ULONG source);
    } cases[] = {
        {ROP_SRCCOPY, [](ULONG s) { return s; }},
        {ROP_NOTSRCCOPY, [](ULONG s) { return ~s & 0xFFFFFF; }},
    };
    MemorySpace space;
    for (const Case& c : cases) {
        for (LONG x = 0; x < 9; ++x)
            ASSERT_EQ(space.Box(x, 0, x, 0, x % 2 ? kRed : kGreen), GPI_OK);
        POINTL shift[] = {{1, 0}, {9, 1}, {0, 0}};
        ASSERT_EQ(GpiBitBlt(space.Hps(), space.Hps(), 3, shift, c.rop, BBO_IGNORE), GPI_OK);
        for (LONG x = 1; x < 9; ++x)
            EXPECT_EQ(space.Pel(x, 0), LONG(c.result((x - 1) % 2 ? kRed : kGreen)))
                << "rop " << c.rop << " at " << x;
    }
}

}  // namespace
