// Drawing through a device context: a presentation space draws on the
// surface, at the origin and within the clip that its context gives, and
// within its own clip region, whoever made the context.  Device contexts
// of memory, information and printers: opening, closing, their
// capabilities and escapes, the bitmap a memory context draws on.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/bitmapsupport.h"

namespace {

using bmtest::BitmapPel;
using bmtest::LastCode;
using bmtest::NewBitmap;
using bmtest::OpenMemoryDc;
using tsr::gpi::DrawTarget;

constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF;
// Pel masks its colours to 24 bits, so this value cannot be mistaken for one, not even for white.
constexpr ULONG kNone = 0xFFFFFFFF;  // a transparent pel

// A context that answers a fixed target while its window is "alive".
class FixedDc final : public tsr::gpi::DeviceContext {
public:
    // The target is copied but the window is held by reference, so the atomic passed in must
    // outlive the context.
    FixedDc(const DrawTarget& target, const std::atomic<HWND>& window)
        : target_(target), window_(window) {}
    // The handle is read afresh on each call, so a test can make the window go away under an
    // existing space by storing 0.
    HWND Window() const override { return window_.load(); }
    // The space's handle is ignored: whichever space asks gets the same surface, origin and clip.
    bool Target(HPS, DrawTarget& out) const override {
        out = target_;
        return true;
    }

private:
    DrawTarget target_;
    const std::atomic<HWND>& window_;
};

// The context must point to a ULONG holding 0xRRGGBB that stays alive during the call. Each
// channel is divided by 255, so 0xFF becomes cairo's full intensity 1.0.
void FillAll(cairo_t* cr, void* context) {
    const ULONG rgb = *static_cast<const ULONG*>(context);
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    // cairo_paint covers the whole current clip, so the pels that change colour show exactly what
    // the clip lets through.
    cairo_paint(cr);
}

// One pel at (1, 2) of the space.
void DotAtOneTwo(cairo_t* cr, void*) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    // The edges fall on whole pels, so the fill covers one pel fully and antialiasing does not
    // spill into its neighbours.
    cairo_rectangle(cr, 1, 2, 1, 1);
    cairo_fill(cr);
}

// A hidden surface of 40 by 30 pels drawn on by a space of a FixedDc at
// (5, 5), clipped to (5, 5)-(25, 25).
class DeviceContext : public testing::Test {
protected:
    void SetUp() override {
        surface_ = Driver().createSurface(0);
        ASSERT_NE(surface_, 0u);
        // The surface gets its 40 by 30 size here, the same size the target reports below.
        ASSERT_TRUE(
            Driver().placeSurface(surface_, tsr::display::Placement{0, 0, 40, 30, false, 0}));
        DrawTarget target;
        target.surface = surface_;
        target.size = SIZEL{40, 30};
        target.origin = POINTL{5, 5};
        // The right and top edges are exclusive, so the clip covers pels 5 to 24 in both
        // directions.
        target.clip = tsr::Region(RECTL{5, 5, 25, 25});
        // The space takes ownership of the context through the unique_ptr; the context goes on
        // referring to window_ in this fixture.
        hps_ = tsr::gpi::CreatePresSpace(std::make_unique<FixedDc>(target, window_));
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // A test that has already destroyed its space sets hps_ to 0 to skip this. The space goes
        // before the surface it draws on.
        if (hps_) tsr::gpi::DestroyPresSpace(hps_);
        Driver().destroySurface(surface_);
    }
    static const tsr::display::Driver& Driver() { return tsr::display::TheDriver(); }

    // The pel of the surface at (x, y) from its lower-left corner, kNone
    // when transparent.
    ULONG Pel(LONG x, LONG y) {
        tsr::display::Drawing drawing(surface_);
        cairo_surface_t* image = drawing.Image();
        EXPECT_NE(image, nullptr);
        // EXPECT_NE does not leave the function, so without this return the cairo calls below
        // would run on a null image.
        if (!image) return 0;
        // Cairo stores the top row first while y counts from the bottom: with a height of 30, y =
        // 5 is read from row 24.
        const int height = cairo_image_surface_get_height(image);
        const unsigned char* row =
            cairo_image_surface_get_data(image) +
            static_cast<size_t>(height - 1 - y) * cairo_image_surface_get_stride(image);
        uint32_t pel = 0;
        // Each pel is a 32-bit word with alpha in its top byte; memcpy reads it without relying on
        // the alignment or type of the byte buffer.
        std::memcpy(&pel, row + static_cast<size_t>(x) * 4, sizeof pel);
        // Alpha 0 means nothing was drawn there. Testing it keeps an untouched pel apart from
        // opaque black, whose lower 24 bits are also 0.
        return (pel >> 24) == 0 ? kNone : (pel & 0xFFFFFF);
    }

    tsr::display::SurfaceId surface_ = 0;
    // HWND_DESKTOP stands for a live window until a test stores 0.
    std::atomic<HWND> window_{HWND_DESKTOP};
    HPS hps_ = 0;
};

TEST_F(DeviceContext, DrawsWithinTheContextsClip) {
    ULONG rgb = kRed;
    ASSERT_TRUE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));
    // The first two probes are the clip's extreme corner pels; the next four lie one pel outside
    // its left, bottom, right and top edges, and the last two are corners of the surface.
    struct Probe {
        LONG x, y;
        ULONG rgb;
    } probes[] = {{5, 5, kRed},    {24, 24, kRed},  {4, 10, kNone}, {10, 4, kNone},
                  {25, 10, kNone}, {10, 25, kNone}, {0, 0, kNone},  {39, 29, kNone}};
    for (const Probe& p : probes) EXPECT_EQ(Pel(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(DeviceContext, TheSpacesCoordinatesStartAtTheOriginAndGrowUpwards) {
    ASSERT_TRUE(tsr::gpi::DrawOn(hps_, DotAtOneTwo, nullptr));
    // The dot at (1, 2) of the space moves by the origin (5, 5) to (6, 7) on the surface.
    EXPECT_EQ(Pel(6, 7), kRed);
    // Besides the direct neighbours, (6, 22) is where the dot would land if y were counted from
    // the top, since 29 - 7 = 22.
    for (POINTL around : {POINTL{5, 7}, POINTL{7, 7}, POINTL{6, 6}, POINTL{6, 8}, POINTL{6, 22}})
        EXPECT_EQ(Pel(around.x, around.y), kNone) << around.x << "," << around.y;
}

TEST_F(DeviceContext, TheClipRegionNarrowsTheContextsClipInTheSpacesCoordinates) {
    ULONG rgb = kRed;
    ASSERT_TRUE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));
    // Moved by the origin, this is (0, 0)-(10, 10) on the surface; cut with the context's clip,
    // (5, 5)-(10, 10) is left. So (9, 9) turns blue, (10, 10) keeps the earlier red and (4, 4)
    // stays untouched.
    RECTL rect{-5, -5, 5, 5};  // reaches out of the context's clip
    HRGN hrgn = GpiCreateRegion(0, 1, &rect);
    ASSERT_NE(hrgn, 0u);
    ASSERT_EQ(GpiSetClipRegion(hps_, hrgn, nullptr), RGN_RECT);
    rgb = kBlue;
    ASSERT_TRUE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));
    EXPECT_EQ(Pel(5, 5), kBlue);
    EXPECT_EQ(Pel(9, 9), kBlue);
    EXPECT_EQ(Pel(10, 10), kRed);
    EXPECT_EQ(Pel(4, 4), kNone);
    // The region is deselected before it is destroyed, so the space does not keep a destroyed
    // region as its clip.
    ASSERT_EQ(GpiSetClipRegion(hps_, 0, nullptr), RGN_RECT);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

TEST_F(DeviceContext, ASpaceWhoseWindowHasGoneDrawsNothingButCanBeGivenBack) {
    // From here on the context answers window 0, which makes the space dead for drawing while its
    // handle still exists.
    window_.store(0);
    ULONG rgb = kRed;
    EXPECT_FALSE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    EXPECT_EQ(Pel(10, 10), kNone);
    // A space can be not live and still be destroyed: the handle is released by DestroyPresSpace,
    // not by the loss of the window, and a second destroy fails.
    EXPECT_FALSE(tsr::gpi::LivePresSpace(hps_));
    EXPECT_TRUE(tsr::gpi::DestroyPresSpace(hps_));
    EXPECT_FALSE(tsr::gpi::DestroyPresSpace(hps_));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    // Keeps TearDown from destroying the same handle again.
    hps_ = 0;
}

TEST_F(DeviceContext, ASurfaceThatHasGoneIsNoError) {
    // The window is still there, so the space stays valid; a missing surface just leaves nothing
    // to draw on, and DrawOn still succeeds, unlike with a missing window.
    Driver().destroySurface(surface_);
    ULONG rgb = kRed;
    EXPECT_TRUE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));
}

TEST(DeviceContexts, NoContextNoSpace) {
    // A null context gives handle 0 and the out-of-memory code, the same report as for a failed
    // allocation.
    EXPECT_EQ(tsr::gpi::CreatePresSpace(nullptr), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_HEAP_OUT_OF_MEMORY});
}

// ---- Device context handles ------------------------------------------------------

// A memory context with a micro space in pels on it.
class MemoryContext : public testing::Test {
protected:
    void SetUp() override {
        hdc_ = OpenMemoryDc();
        ASSERT_NE(hdc_, 0u);
        SIZEL size{0, 0};
        // GPIA_ASSOC ties the space to the context as it is created, so no separate association is
        // needed before a bitmap is selected.
        hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // Order matters: GPI does not delete a bitmap that is selected in a context, so it is
        // deselected first, then the bitmaps go, then the space, and last the context it is
        // associated with.
        if (hps_) GpiSetBitmap(hps_, 0);
        for (HBITMAP hbm : bitmaps_) GpiDeleteBitmap(hbm);
        if (hps_) GpiDestroyPS(hps_);
        if (hdc_) DevCloseDC(hdc_);
    }
    // Handles made here are deleted by TearDown, so a test must not delete them itself; one that
    // needs to do so calls NewBitmap directly.
    HBITMAP Bitmap(ULONG cx, ULONG cy) {
        HBITMAP hbm = NewBitmap(hps_, cx, cy);
        EXPECT_NE(hbm, 0u);
        bitmaps_.push_back(hbm);
        return hbm;
    }

    HDC hdc_ = 0;
    HPS hps_ = 0;
    std::vector<HBITMAP> bitmaps_;
};

TEST_F(MemoryContext, DrawsNowhereUntilABitmapIsSelectedThenOnIt) {
    DrawTarget target;
    // The query succeeds even without a bitmap: both the bitmap and the surface are 0, which means
    // that drawing goes nowhere.
    ASSERT_TRUE(tsr::gpi::QueryDrawTarget(hps_, target));
    EXPECT_EQ(target.bitmap, 0u);
    EXPECT_EQ(target.surface, 0u);
    ULONG rgb = kRed;
    EXPECT_TRUE(tsr::gpi::DrawOn(hps_, FillAll, &rgb));  // nowhere: no error
    HBITMAP hbm = Bitmap(20, 10);
    EXPECT_EQ(GpiSetBitmap(hps_, hbm), 0u);
    ASSERT_TRUE(tsr::gpi::QueryDrawTarget(hps_, target));
    EXPECT_EQ(target.bitmap, hbm);
    EXPECT_EQ(target.size.cx, 20);
    EXPECT_EQ(target.size.cy, 10);
    // Selecting the bitmap makes its full area the clip, with no further setup by the test.
    EXPECT_EQ(target.clip, tsr::Region(RECTL{0, 0, 20, 10}));
    ASSERT_TRUE(tsr::gpi::DrawOn(hps_, DotAtOneTwo, nullptr));
    EXPECT_EQ(BitmapPel(hbm, 1, 2), kRed);
    // Pels that were not drawn read as 0, black, because a new bitmap has no transparent pels
    // here.
    EXPECT_EQ(BitmapPel(hbm, 2, 2), 0u);
    EXPECT_EQ(BitmapPel(hbm, 1, 1), 0u);
}

TEST_F(MemoryContext, SelectingAnswersThePreviousBitmapAndOneBitmapHasOneContext) {
    HBITMAP first = Bitmap(4, 4), second = Bitmap(6, 3);
    EXPECT_EQ(GpiSetBitmap(hps_, first), 0u);
    // Selecting the bitmap that is already selected answers that same bitmap; it is not refused as
    // being in use.
    EXPECT_EQ(GpiSetBitmap(hps_, first), first);  // selected already: no change
    // Selected here, it cannot be selected in another context.
    HDC other = OpenMemoryDc();
    SIZEL size{0, 0};
    HPS otherPs = GpiCreatePS(0, other, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(otherPs, 0u);
    // The refusal leaves the first context's selection alone, as the next call shows by answering
    // first as its previous bitmap.
    EXPECT_EQ(GpiSetBitmap(otherPs, first), HBM_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_IS_SELECTED});
    // Selecting second releases first, which is what lets the other context take it in the next
    // step.
    EXPECT_EQ(GpiSetBitmap(hps_, second), first);
    EXPECT_EQ(GpiSetBitmap(otherPs, first), 0u);  // free again
    DrawTarget target;
    ASSERT_TRUE(tsr::gpi::QueryDrawTarget(hps_, target));
    EXPECT_EQ(target.bitmap, second);
    EXPECT_EQ(target.size.cx, 6);
    // Closing a context frees its bitmap.
    EXPECT_TRUE(GpiDestroyPS(otherPs));
    // The bitmap was still selected when its space was destroyed; after the context is closed, the
    // first context can select it again.
    EXPECT_EQ(DevCloseDC(other), DEV_OK);
    EXPECT_EQ(GpiSetBitmap(hps_, first), second);
}

TEST_F(MemoryContext, BadBitmapsAndContextsOfOtherKindsAreRefused) {
    // Made with NewBitmap rather than Bitmap, since the test deletes it and TearDown must not do
    // so again.
    HBITMAP gone = NewBitmap(hps_, 2, 2);
    ASSERT_TRUE(GpiDeleteBitmap(gone));
    // One handle was valid and has been deleted, the other is made up; both must give the same
    // error.
    for (HBITMAP bad : {gone, HBITMAP{0x7FFF1234}}) {
        EXPECT_EQ(GpiSetBitmap(hps_, bad), HBM_ERROR) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP}) << bad;
    }
    HBITMAP hbm = Bitmap(2, 2);
    // The open data is read as an array of pointers: the logical address first, left null, then
    // the driver name. The count of 2 says how many are given.
    PSZ data[2] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY"))};
    HDC info = DevOpenDC(0, OD_INFO, tsr::Psz("*"), 2, data, 0);
    ASSERT_NE(info, 0u);
    SIZEL size{0, 0};
    HPS infoPs = GpiCreatePS(0, info, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(infoPs, 0u);
    // The bitmap itself is good, so the refusal comes from the context's type: an information
    // context takes no bitmap.
    EXPECT_EQ(GpiSetBitmap(infoPs, hbm), HBM_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INCORRECT_DC_TYPE});
    EXPECT_EQ(GpiSetBitmap(0, hbm), HBM_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    EXPECT_TRUE(GpiDestroyPS(infoPs));
    EXPECT_EQ(DevCloseDC(info), DEV_OK);
}

// ---- Opening, capabilities, escapes ------------------------------------------------

constexpr LONG kCaps = CAPS_DEVICE_POLYSET_POINTS + 1;

const tsr::display::Driver& Driver() { return tsr::display::TheDriver(); }

// Wrapping the array in a struct lets AllCaps return it by value.
struct CapsValues {
    LONG v[kCaps];
};

CapsValues AllCaps(HDC hdc) {
    CapsValues caps;
    // An index the query does not write keeps this negative value, which the check for values of
    // at least 0 then catches.
    std::fill(std::begin(caps.v), std::end(caps.v), -12345);
    EXPECT_TRUE(DevQueryCaps(hdc, 0, kCaps, caps.v));
    return caps;
}

HDC OpenInfo(const char* driver) {
    PSZ data[2] = {nullptr, const_cast<PSZ>(tsr::Psz(driver))};
    return DevOpenDC(0, OD_INFO, tsr::Psz("*"), 2, data, 0);
}

TEST(DeviceCaps, TheDisplaysValues) {
    HDC hdc = OpenMemoryDc();
    ASSERT_NE(hdc, 0u);
    const CapsValues caps = AllCaps(hdc);
    LONG cx = 0, cy = 0;
    Driver().screenSize(cx, cy);
    // The character cell values are taken from the system font, so the expectations follow the
    // font and the screen size instead of fixed numbers.
    const FONTMETRICS& font = tsr::gpi::SystemFont()->metrics;
    // The resolution is in pels per metre and has to agree with the font resolution per inch: 96 /
    // 0.0254 is about 3780. Likewise 24 bits in one plane give 16777216 colours.
    struct Expect {
        LONG index, value;
    } expected[] = {
        {CAPS_FAMILY, OD_MEMORY},
        {CAPS_IO_CAPS, CAPS_IO_SUPPORTS_OP},
        {CAPS_TECHNOLOGY, CAPS_TECH_RASTER_DISPLAY},
        {CAPS_WIDTH, cx},
        {CAPS_HEIGHT, cy},
        {CAPS_HORIZONTAL_RESOLUTION, 3780},
        {CAPS_VERTICAL_RESOLUTION, 3780},
        {CAPS_CHAR_HEIGHT, font.lMaxBaselineExt},
        {CAPS_CHAR_WIDTH, font.lAveCharWidth},
        {CAPS_WIDTH_IN_CHARS, cx / font.lAveCharWidth},
        {CAPS_HEIGHT_IN_CHARS, cy / font.lMaxBaselineExt},
        {CAPS_COLORS, 16777216},
        {CAPS_PHYS_COLORS, 16777216},
        {CAPS_COLOR_PLANES, 1},
        {CAPS_COLOR_BITCOUNT, 24},
        {CAPS_COLOR_TABLE_SUPPORT, CAPS_COLTABL_RGB_8 | CAPS_COLTABL_TRUE_MIX},
        {CAPS_MOUSE_BUTTONS, 0},
        {CAPS_FOREGROUND_MIX_SUPPORT, CAPS_FM_OR | CAPS_FM_OVERPAINT | CAPS_FM_XOR |
                                          CAPS_FM_LEAVEALONE | CAPS_FM_AND |
                                          CAPS_FM_GENERAL_BOOLEAN},
        {CAPS_BITMAP_FORMATS, 4},
        {CAPS_RASTER_CAPS,
         CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING | CAPS_RASTER_SET_PEL | CAPS_RASTER_FONTS},
        {CAPS_HORIZONTAL_FONT_RES, 96},
        {CAPS_VERTICAL_FONT_RES, 96},
        {CAPS_DEVICE_WINDOWING, CAPS_DEV_WINDOWING_SUPPORT},
        {CAPS_LINEWIDTH_THICK, 2},
    };
    for (const Expect& e : expected) EXPECT_EQ(caps.v[e.index], e.value) << e.index;
    // Every value is written, none negative.
    for (LONG i = 0; i < kCaps; ++i) EXPECT_GE(caps.v[i], 0) << i;
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

// A memory context answers its compatible device's values and, with a
// bitmap, the bitmap's size.
TEST(DeviceCaps, PrinterAndMemoryContexts) {
    DEVOPENSTRUC open{};
    // These two fields are the first two items of the open data, so the count of 2 passed below
    // covers them and the rest of the structure is not given.
    open.pszLogAddress = const_cast<PSZ>(tsr::Psz("LPT1Q"));
    open.pszDriverName = const_cast<PSZ>(tsr::Psz("IBMNULL"));
    HDC printer =
        DevOpenDC(0, OD_QUEUED, tsr::Psz("*"), 2, reinterpret_cast<PDEVOPENDATA>(&open), 0);
    HDC info = OpenInfo("IBMNULL");
    HDC screenInfo = OpenInfo("DISPLAY");
    HDC memory = OpenMemoryDc(printer);
    for (HDC hdc : {printer, info, screenInfo, memory}) ASSERT_NE(hdc, 0u);
    // screenInfo is left out because it describes the display. For the others, 300 pels per inch /
    // 0.0254 gives the 11811 pels per metre.
    for (HDC hdc : {printer, info, memory}) {
        const CapsValues caps = AllCaps(hdc);
        EXPECT_EQ(caps.v[CAPS_TECHNOLOGY], CAPS_TECH_RASTER_PRINTER) << hdc;
        EXPECT_EQ(caps.v[CAPS_WIDTH], 2480) << hdc;
        EXPECT_EQ(caps.v[CAPS_HEIGHT], 3508) << hdc;
        EXPECT_EQ(caps.v[CAPS_HORIZONTAL_RESOLUTION], 11811) << hdc;
        EXPECT_EQ(caps.v[CAPS_VERTICAL_FONT_RES], 300) << hdc;
        EXPECT_EQ(caps.v[CAPS_DEVICE_WINDOWING], 0) << hdc;
    }
    EXPECT_EQ(AllCaps(printer).v[CAPS_FAMILY], OD_QUEUED);
    EXPECT_EQ(AllCaps(info).v[CAPS_IO_CAPS], CAPS_IO_DUMMY);
    EXPECT_EQ(AllCaps(screenInfo).v[CAPS_TECHNOLOGY], CAPS_TECH_RASTER_DISPLAY);
    // A memory context compatible with a memory context: the same device.
    HDC second = OpenMemoryDc(memory);
    // Compatibility carries through: second was opened from memory, which was opened from printer,
    // and so has the printer's width.
    EXPECT_EQ(AllCaps(second).v[CAPS_WIDTH], 2480);
    SIZEL zero{0, 0};
    HPS hps = GpiCreatePS(0, memory, &zero, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    HBITMAP hbm = NewBitmap(hps, 30, 20);
    ASSERT_EQ(GpiSetBitmap(hps, hbm), 0u);
    // The selected bitmap replaces the width and height, but the resolution stays that of the
    // printer.
    const CapsValues caps = AllCaps(memory);
    EXPECT_EQ(caps.v[CAPS_WIDTH], 30);
    EXPECT_EQ(caps.v[CAPS_HEIGHT], 20);
    EXPECT_EQ(caps.v[CAPS_VERTICAL_RESOLUTION], 11811);
    // Deselecting answers the bitmap that was selected, and it has to come before the bitmap is
    // deleted.
    EXPECT_EQ(GpiSetBitmap(hps, 0), hbm);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    EXPECT_TRUE(GpiDestroyPS(hps));
    // The printer is closed before the memory contexts opened from it, and these must still close
    // without an error.
    for (HDC hdc : {printer, info, screenInfo, memory, second}) EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST(DeviceCaps, PartsOfTheTableAndRefusals) {
    HDC hdc = OpenMemoryDc();
    const CapsValues all = AllCaps(hdc);
    LONG part[5] = {-1, -1, -1, -1, -1};
    // Two values are left from this index to the end of the table, so a count of 5 writes two and
    // succeeds.
    ASSERT_TRUE(DevQueryCaps(hdc, CAPS_LINEWIDTH_THICK, 5, part));
    EXPECT_EQ(part[0], all.v[CAPS_LINEWIDTH_THICK]);
    EXPECT_EQ(part[1], all.v[CAPS_DEVICE_POLYSET_POINTS]);
    EXPECT_EQ(part[2], -1);  // past the last index: untouched
    // With a count of 0 nothing is written, so a null array is accepted; the same null with count
    // 2 is refused below.
    EXPECT_TRUE(DevQueryCaps(hdc, 3, 0, nullptr));
    HDC closed = OpenMemoryDc();
    ASSERT_EQ(DevCloseDC(closed), DEV_OK);
    struct Case {
        HDC hdc;
        LONG start, count;
        PLONG array;
        ULONG error;
    } cases[] = {
        {hdc, -1, 1, part, PMERR_INV_LENGTH_OR_COUNT},
        {hdc, kCaps, 1, part, PMERR_INV_LENGTH_OR_COUNT},
        {hdc, 0, -1, part, PMERR_INV_LENGTH_OR_COUNT},
        {hdc, 0, 2, nullptr, PMERR_INVALID_PARAMETERS},
        {0, 0, 1, part, PMERR_INV_HDC},
        {closed, 0, 1, part, PMERR_INV_HDC},
        {0x7FFF0101, 0, 1, part, PMERR_INV_HDC},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DevQueryCaps(c.hdc, c.start, c.count, c.array)) << c.start << " " << c.count;
        EXPECT_EQ(LastCode(), c.error) << c.start << " " << c.count;
    }
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST(DeviceContexts, OpeningRefusesBadTypesCountsAndData) {
    PSZ data[2] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY"))};
    HDC closed = OpenMemoryDc();
    ASSERT_EQ(DevCloseDC(closed), DEV_OK);
    // A null data pointer is an error when the count promises items. The compatible context is
    // checked as well, whether its handle is closed or made up.
    struct Case {
        LONG type, count;
        PDEVOPENDATA data;
        HDC comp;
        ULONG error;
    } cases[] = {
        {OD_METAFILE, 2, data, 0, PMERR_INV_DC_TYPE},
        {OD_METAFILE_NOQUERY, 2, data, 0, PMERR_INV_DC_TYPE},
        {0, 2, data, 0, PMERR_INV_DC_TYPE},
        {99, 2, data, 0, PMERR_INV_DC_TYPE},
        {OD_INFO, -1, data, 0, PMERR_INV_LENGTH_OR_COUNT},
        {OD_INFO, 10, data, 0, PMERR_INV_LENGTH_OR_COUNT},
        {OD_INFO, 2, nullptr, 0, PMERR_INV_DC_DATA},
        {OD_MEMORY, 0, nullptr, closed, PMERR_INV_HDC},
        {OD_MEMORY, 0, nullptr, 0x7FFF0202, PMERR_INV_HDC},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevOpenDC(0, c.type, tsr::Psz("*"), c.count, c.data, c.comp), HDC{DEV_ERROR})
            << c.type << " " << c.count;
        EXPECT_EQ(LastCode(), c.error) << c.type << " " << c.count;
    }
    // A count of 0 promises no items, so null data is accepted here.
    HDC direct = DevOpenDC(0, OD_DIRECT, tsr::Psz("*"), 0, nullptr, 0);
    EXPECT_NE(direct, 0u);
    EXPECT_EQ(DevCloseDC(direct), DEV_OK);
    EXPECT_EQ(DevCloseDC(direct), DEV_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HDC});
    // Stale handles of reused slots are refused.
    HDC fresh = OpenMemoryDc();
    // Even if the closed context's slot is used again the new handle must differ, or the old value
    // would name the new context.
    EXPECT_NE(fresh, direct);
    EXPECT_EQ(DevCloseDC(fresh), DEV_OK);
}

TEST(DeviceContexts, EscapesAnswerWhetherTheyExist) {
    HDC hdc = OpenMemoryDc();
    LONG code = DEVESC_QUERYESCSUPPORT;
    // The escape being asked about travels in the input data: code holds the number, and here the
    // query asks about itself.
    EXPECT_EQ(DevEscape(hdc, DEVESC_QUERYESCSUPPORT, sizeof code, reinterpret_cast<PBYTE>(&code),
                        nullptr, nullptr),
              DEV_OK);
    // Two named escapes and a made-up number get the same answer on a memory context, whether
    // asked about or called directly.
    for (LONG other : {DEVESC_STARTDOC, DEVESC_NEWFRAME, 12345L}) {
        code = other;
        EXPECT_EQ(DevEscape(hdc, DEVESC_QUERYESCSUPPORT, sizeof code,
                            reinterpret_cast<PBYTE>(&code), nullptr, nullptr),
                  DEVESC_NOTIMPLEMENTED)
            << other;
        EXPECT_EQ(DevEscape(hdc, other, 0, nullptr, nullptr, nullptr), DEVESC_NOTIMPLEMENTED)
            << other;
    }
    // Two bytes are too few for the LONG that the query reads, so the length is refused before the
    // data matters.
    EXPECT_EQ(
        DevEscape(hdc, DEVESC_QUERYESCSUPPORT, 2, reinterpret_cast<PBYTE>(&code), nullptr, nullptr),
        DEVESC_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    // The length is right this time, but there is no data to read the escape number from.
    EXPECT_EQ(DevEscape(hdc, DEVESC_QUERYESCSUPPORT, 4, nullptr, nullptr, nullptr), DEVESC_ERROR);
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    // On a closed context the handle is refused first: the answer is DEVESC_ERROR, not the
    // DEVESC_NOTIMPLEMENTED that the same escape gave while it was open.
    EXPECT_EQ(DevEscape(hdc, DEVESC_STARTDOC, 0, nullptr, nullptr, nullptr), DEVESC_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HDC});
}

}  // namespace
