// Transforms of presentation spaces: page units at the display's 96 dots
// per inch, the page viewport, model and default view matrices, the
// matrices GpiScale, GpiRotate and GpiTranslate compute, conversion between
// the coordinate spaces, the graphics field.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/bitmapsupport.h"

// Matrices compare and print element by element (found by argument
// lookup: the record is the platform's, in the global namespace).
bool operator==(const MATRIXLF& a, const MATRIXLF& b) {
    // All nine elements must match exactly, with no tolerance. They are integers, so a computed
    // matrix that is off by a single 1/65536 counts as different.
    return a.fxM11 == b.fxM11 && a.fxM12 == b.fxM12 && a.lM13 == b.lM13 && a.fxM21 == b.fxM21 &&
           a.fxM22 == b.fxM22 && a.lM23 == b.lM23 && a.lM31 == b.lM31 && a.lM32 == b.lM32 &&
           a.lM33 == b.lM33;
}

// Elements print as raw integers, row by row: a scale of 1.0 shows as 65536, while the translation
// in the last row shows in whole units.
std::ostream& operator<<(std::ostream& out, const MATRIXLF& m) {
    return out << "[" << m.fxM11 << " " << m.fxM12 << " " << m.lM13 << "; " << m.fxM21 << " "
               << m.fxM22 << " " << m.lM23 << "; " << m.lM31 << " " << m.lM32 << " " << m.lM33
               << "]";
}

namespace {

// The error id carries a severity in its high word, and ERRORIDERROR keeps the low word, which is
// what the PMERR_ constants compare with. Call it straight after the call under test, before
// another call can change the error state.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

// FIXED has 16 fraction bits, so 65536 is 1.0. Scales and angles in degrees are written as
// multiples of it, for example 90 * kOne.
constexpr FIXED kOne = 65536;

MATRIXLF Identity() { return tsr::gpi::IdentityMatrixLf(); }

// Points are row vectors, x' = x * fxM11 + y * fxM21 + lM31, so the shift sits in the third row.
// lM31 and lM32 are plain LONG units and must not be multiplied by kOne.
MATRIXLF Translation(LONG x, LONG y) {
    MATRIXLF m = Identity();
    m.lM31 = x;
    m.lM32 = y;
    return m;
}

// Unlike the shifts, the two factors are FIXED: pass 2 * kOne to double. The shift stays zero, so
// the origin is the fixed point.
MATRIXLF Scaling(FIXED sx, FIXED sy) {
    MATRIXLF m = Identity();
    m.fxM11 = sx;
    m.fxM22 = sy;
    return m;
}

// A space of its own on a memory context.
class Transforms : public testing::Test {
protected:
    // Only the device context is made here. A test has to call Make before it uses hps_, because
    // the units and page size belong to the space's creation.
    void SetUp() override {
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 0, nullptr, 0);
        ASSERT_NE(hdc_, 0u);
    }
    // The order matters: the bitmap is deselected before the space goes, deleted once nothing has
    // it selected, and the context the space was associated with closes last. A zero handle means
    // there is nothing to release.
    void TearDown() override {
        if (hps_) {
            GpiSetBitmap(hps_, 0);
            GpiDestroyPS(hps_);
        }
        if (hbm_) GpiDeleteBitmap(hbm_);
        DevCloseDC(hdc_);
    }
    // (Re)makes the space with the units and page size.
    void Make(ULONG units, SIZEL size = SIZEL{1000, 1000}) {
        // The old space goes first, since the device context can be associated with one space at a
        // time. The new one starts with identity matrices, so a test that loops over units carries
        // no transform from one pass to the next.
        if (hps_) GpiDestroyPS(hps_);
        hps_ = GpiCreatePS(0, hdc_, &size, units | GPIT_MICRO | GPIA_ASSOC);
        ASSERT_NE(hps_, 0u);
    }
    // Selects a bitmap of cx x cy pels: the device's size.
    void Device(ULONG cx, ULONG cy) {
        // Needs the space from Make. Call it once per test, because hbm_ has room for the one
        // bitmap that TearDown deletes.
        hbm_ = bmtest::NewBitmap(hps_, cx, cy);
        ASSERT_NE(hbm_, 0u);
        ASSERT_EQ(GpiSetBitmap(hps_, hbm_), 0u);
    }
    // GpiConvert overwrites the point in place, so the by-value parameter keeps the caller's point
    // intact. A failed conversion is recorded but does not stop the test.
    POINTL Convert(POINTL p, LONG from, LONG to) {
        EXPECT_TRUE(GpiConvert(hps_, from, to, 1, &p));
        return p;
    }

    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// Each unit to pels at 96 dots per inch, exactly for multiples, and back.
TEST_F(Transforms, PageUnitsToDeviceAndBack) {
    // Expected values follow from units per inch: 254 low metric units are one inch, so 96 pels.
    // Where the result is rounded the way back differs: -254 high metric units are -9.6 pels,
    // which become -10, and -10 pels are about -265 units.
    struct Case {
        ULONG units;
        POINTL page, device;
        bool exact;  // the device point comes back to the page point
    } cases[] = {
        {PU_PELS, {100, -50}, {100, -50}, true},
        {PU_LOMETRIC, {254, 508}, {96, 192}, true},
        {PU_HIMETRIC, {2540, -5080}, {96, -192}, true},
        {PU_HIMETRIC, {2540, -254}, {96, -10}, false},  // -9.6 pels
        {PU_LOENGLISH, {100, 50}, {96, 48}, true},
        {PU_HIENGLISH, {1000, 500}, {96, 48}, true},
        {PU_TWIPS, {1440, 720}, {96, 48}, true},
        {PU_LOMETRIC, {1, 2}, {0, 1}, false},  // 0.378 and 0.756 pels
    };
    for (const Case& c : cases) {
        Make(c.units);
        // With no matrix set, world, model, default page and page coordinates coincide, so all
        // four sources must reach the same pel.
        for (LONG from : {CVTC_WORLD, CVTC_MODEL, CVTC_DEFAULTPAGE, CVTC_PAGE}) {
            const POINTL device = Convert(c.page, from, CVTC_DEVICE);
            EXPECT_EQ(device.x, c.device.x) << c.units << " " << from;
            EXPECT_EQ(device.y, c.device.y) << c.units << " " << from;
        }
        if (!c.exact) continue;
        const POINTL back = Convert(c.device, CVTC_DEVICE, CVTC_WORLD);
        EXPECT_EQ(back.x, c.page.x) << c.units;
        EXPECT_EQ(back.y, c.page.y) << c.units;
    }
}

// Every unit is as fine as a pel or finer: device to world to device comes
// back to the same pel.
TEST_F(Transforms, DevicePelsSurviveARoundTripInEveryUnit) {
    // Low English is the tightest case at 0.96 pels a unit: rounding to a unit loses at most 0.48
    // pels, under the half pel that would move the result. For example 7 pels are 7.29 units,
    // stored as 7, which is 6.72 pels and rounds back to 7.
    for (ULONG units : {PU_PELS, PU_LOMETRIC, PU_HIMETRIC, PU_LOENGLISH, PU_HIENGLISH, PU_TWIPS}) {
        Make(units);
        std::vector<POINTL> points;
        // x and y have opposite signs and both run through negative and positive values, so
        // rounding is tried on either side of zero.
        for (LONG v = -300; v <= 300; v += 7) points.push_back(POINTL{v, -v / 3});
        std::vector<POINTL> converted = points;
        const LONG n = static_cast<LONG>(points.size());
        // The second call takes the output of the first, in place; points keeps the originals to
        // compare with.
        ASSERT_TRUE(GpiConvert(hps_, CVTC_DEVICE, CVTC_WORLD, n, converted.data()));
        ASSERT_TRUE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, n, converted.data()));
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(converted[i].x, points[i].x) << units;
            EXPECT_EQ(converted[i].y, points[i].y) << units;
        }
    }
}

TEST_F(Transforms, TheDefaultPageIsTheDeviceInTheUnits) {
    Make(PU_PELS);
    // The bitmap has to be selected before GpiSetPS, because the default page is worked out from
    // the device's size.
    Device(300, 200);
    for (ULONG units : {PU_PELS, PU_LOMETRIC, PU_TWIPS}) {
        // A zero page size asks for the default page, which covers the whole device.
        SIZEL zero{0, 0};
        ASSERT_TRUE(GpiSetPS(hps_, &zero, units));
        SIZEL page;
        GpiQueryPS(hps_, &page);
        // Units per inch for the three units in the loop. Adding 48, half of 96, rounds to
        // nearest: 300 pels are 793.75 low metric units, and (76200 + 48) / 96 gives 794.
        const LONG per = units == PU_PELS ? 96 : units == PU_LOMETRIC ? 254 : 1440;
        EXPECT_EQ(page.cx, (300 * per + 48) / 96) << units;
        EXPECT_EQ(page.cy, (200 * per + 48) / 96) << units;
        // The viewport is in pels, so it stays 300 by 200 whichever units the page uses.
        RECTL viewport;
        ASSERT_TRUE(GpiQueryPageViewport(hps_, &viewport));
        EXPECT_EQ(viewport.xRight, 300) << units;
        EXPECT_EQ(viewport.yTop, 200) << units;
    }
}

// Arbitrary units: the page is as large as fits the device, the same scale
// both ways.
TEST_F(Transforms, ArbitraryUnitsFitThePageOnTheDevice) {
    Make(PU_PELS);
    Device(300, 300);
    // The smaller of the two ratios wins: 300 / 200 = 1.5 against 300 / 100 = 3, so the viewport
    // is 300 by 150 and the upper half of the device stays free.
    SIZEL page{200, 100};
    ASSERT_TRUE(GpiSetPS(hps_, &page, PU_ARBITRARY));
    RECTL viewport;
    ASSERT_TRUE(GpiQueryPageViewport(hps_, &viewport));
    EXPECT_EQ(viewport.xLeft, 0);
    EXPECT_EQ(viewport.yBottom, 0);
    EXPECT_EQ(viewport.xRight, 300);
    EXPECT_EQ(viewport.yTop, 150);
    const POINTL corner = Convert(POINTL{200, 100}, CVTC_PAGE, CVTC_DEVICE);
    EXPECT_EQ(corner.x, 300);
    EXPECT_EQ(corner.y, 150);
    // Now the height limits: 300 / 400 = 0.75 against 300 / 100 = 3, which gives 75 by 300.
    SIZEL tall{100, 400};
    ASSERT_TRUE(GpiSetPS(hps_, &tall, PU_ARBITRARY));
    ASSERT_TRUE(GpiQueryPageViewport(hps_, &viewport));
    EXPECT_EQ(viewport.xRight, 75);
    EXPECT_EQ(viewport.yTop, 300);
}

TEST_F(Transforms, ThePageSpansTheViewportSet) {
    Make(PU_PELS, SIZEL{200, 100});
    // A 200 by 100 page on a viewport of 100 by 50 pels halves coordinates and then adds (10, 20).
    // Backwards, (60, 45) less the corner is (50, 25), doubled to (100, 50).
    RECTL viewport{10, 20, 110, 70};
    ASSERT_TRUE(GpiSetPageViewport(hps_, &viewport));
    RECTL now;
    ASSERT_TRUE(GpiQueryPageViewport(hps_, &now));
    EXPECT_EQ(now.xLeft, 10);
    EXPECT_EQ(now.yTop, 70);
    const POINTL low = Convert(POINTL{0, 0}, CVTC_PAGE, CVTC_DEVICE);
    const POINTL high = Convert(POINTL{200, 100}, CVTC_WORLD, CVTC_DEVICE);
    EXPECT_EQ(low.x, 10);
    EXPECT_EQ(low.y, 20);
    EXPECT_EQ(high.x, 110);
    EXPECT_EQ(high.y, 70);
    const POINTL back = Convert(POINTL{60, 45}, CVTC_DEVICE, CVTC_PAGE);
    EXPECT_EQ(back.x, 100);
    EXPECT_EQ(back.y, 50);
    // The first rectangle has no width, the second has its top below its bottom. Either would
    // leave the page without a usable scale.
    for (RECTL bad : {RECTL{10, 20, 10, 70}, RECTL{10, 20, 110, 19}}) {
        EXPECT_FALSE(GpiSetPageViewport(hps_, &bad));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_PAGE_VIEWPORT});
    }
    EXPECT_FALSE(GpiSetPageViewport(hps_, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

// Model, then default view, then the page; y grows upwards throughout.
TEST_F(Transforms, ModelThenDefaultViewThenPage) {
    Make(PU_LOENGLISH);  // 0.96 pels a unit
    // A shift and a scale do not commute, so the result shows the order: x = 150 gives (150 + 100)
    // * 2 = 500 on the page, where the reverse order would give 400.
    MATRIXLF shift = Translation(100, 0), twice = Scaling(2 * kOne, 2 * kOne);
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &shift, TRANSFORM_REPLACE));
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps_, 9, &twice, TRANSFORM_REPLACE));
    const POINTL world{150, 25};
    const POINTL model = Convert(world, CVTC_WORLD, CVTC_MODEL);
    EXPECT_EQ(model.x, 250);
    EXPECT_EQ(model.y, 25);
    // The default view matrix acts between the default page and the page, so x is still 250 here
    // and doubles in the next conversion.
    const POINTL defaultPage = Convert(world, CVTC_WORLD, CVTC_DEFAULTPAGE);
    EXPECT_EQ(defaultPage.x, 250);
    const POINTL page = Convert(world, CVTC_WORLD, CVTC_PAGE);
    EXPECT_EQ(page.x, 500);
    EXPECT_EQ(page.y, 50);
    // The page units come last: 500 * 0.96 = 480 and 50 * 0.96 = 48.
    const POINTL device = Convert(world, CVTC_WORLD, CVTC_DEVICE);
    EXPECT_EQ(device.x, 480);
    EXPECT_EQ(device.y, 48);
    const POINTL back = Convert(POINTL{480, 48}, CVTC_DEVICE, CVTC_WORLD);
    EXPECT_EQ(back.x, 150);
    EXPECT_EQ(back.y, 25);
    // A conversion may also start and end in the middle of the chain; this one undoes just the
    // default view, 500 / 2 = 250.
    const POINTL up = Convert(page, CVTC_PAGE, CVTC_MODEL);
    EXPECT_EQ(up.x, 250);
}

// ADD applies the new transform after the one in force, PREEMPT before.
TEST_F(Transforms, ReplaceAddAndPreempt) {
    Make(PU_PELS);
    // For world x = 1: replaced, 1 * 2 = 2; added, (1 + 10) * 2 = 22; preempted, 1 * 2 + 10 = 12.
    MATRIXLF shift = Translation(10, 0), twice = Scaling(2 * kOne, kOne);
    struct Case {
        LONG options;
        LONG x;  // of world (1, 0)
    } cases[] = {{TRANSFORM_REPLACE, 2}, {TRANSFORM_ADD, 22}, {TRANSFORM_PREEMPT, 12}};
    for (const Case& c : cases) {
        // ADD and PREEMPT combine with the matrix in force, so each case first puts the plain
        // shift back.
        ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &shift, TRANSFORM_REPLACE));
        ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &twice, c.options));
        EXPECT_EQ(Convert(POINTL{1, 0}, CVTC_WORLD, CVTC_DEVICE).x, c.x) << c.options;
    }
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps_, 9, &shift, TRANSFORM_REPLACE));
    // The scale goes before the shift, so the shift keeps its 10; ADD would have doubled it to 20.
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps_, 9, &twice, TRANSFORM_PREEMPT));
    MATRIXLF view;
    ASSERT_TRUE(GpiQueryDefaultViewMatrix(hps_, 9, &view));
    MATRIXLF expected = Scaling(2 * kOne, kOne);
    expected.lM31 = 10;
    EXPECT_EQ(view, expected);
}

// Elements not given are the identity's; queries copy as many as asked.
TEST_F(Transforms, PartialMatricesAndTheirRefusals) {
    Make(PU_PELS);
    MATRIXLF given = Scaling(3 * kOne, 5 * kOne);
    given.lM31 = 7;
    // Elements count in record order, fxM11, fxM12, lM13, fxM21. Four of them stop short of fxM22
    // and lM31, so the 5 and the 7 are ignored.
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 4, &given, TRANSFORM_REPLACE));
    MATRIXLF m;
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 9, &m));
    EXPECT_EQ(m, Scaling(3 * kOne, kOne));
    // With a count of zero no element is read, so a null matrix is accepted and the result is the
    // identity.
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 0, nullptr, TRANSFORM_REPLACE));
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 9, &m));
    EXPECT_EQ(m, Identity());
    // The -1 is a marker: if it is still there after the query, the call wrote no further than the
    // two elements asked for.
    MATRIXLF partial = Translation(-1, -1);
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 2, &partial));
    EXPECT_EQ(partial.fxM11, kOne);
    EXPECT_EQ(partial.fxM12, 0);
    EXPECT_EQ(partial.lM31, -1);  // not asked for
    // The third column has to stay 0, 0, 1. Each matrix breaks that in one element, and the counts
    // of 3 and 9 in the table just reach that element.
    MATRIXLF badM13 = Identity(), badM33 = Identity();
    badM13.lM13 = 1;
    badM33.lM33 = 2;
    struct Case {
        LONG count;
        MATRIXLF* matrix;
        LONG options;
        ULONG error;
    } cases[] = {
        {-1, &given, TRANSFORM_REPLACE, PMERR_INV_LENGTH_OR_COUNT},
        {10, &given, TRANSFORM_REPLACE, PMERR_INV_LENGTH_OR_COUNT},
        {9, &given, 3, PMERR_INV_TRANSFORM_TYPE},
        {9, &given, -1, PMERR_INV_TRANSFORM_TYPE},
        {3, &badM13, TRANSFORM_REPLACE, PMERR_INV_MATRIX_ELEMENT},
        {9, &badM33, TRANSFORM_ADD, PMERR_INV_MATRIX_ELEMENT},
        {9, nullptr, TRANSFORM_REPLACE, PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(GpiSetModelTransformMatrix(hps_, c.count, c.matrix, c.options)) << c.count;
        EXPECT_EQ(LastCode(), c.error) << c.count;
        // Both setters must refuse the same arguments with the same codes, so one table serves the
        // two.
        EXPECT_FALSE(GpiSetDefaultViewMatrix(hps_, c.count, c.matrix, c.options)) << c.count;
        EXPECT_EQ(LastCode(), c.error) << c.count;
    }
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 8, &badM33, TRANSFORM_REPLACE));  // lM33 not given
    for (LONG count : {-1L, 10L}) {
        EXPECT_FALSE(GpiQueryModelTransformMatrix(hps_, count, &m));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    }
    // Combining past the record's range is refused; the matrix stays.
    MATRIXLF huge = Scaling(30000 * kOne, kOne);
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &huge, TRANSFORM_REPLACE));
    // 30000 fits a FIXED, whose whole part ends at 32767, but the combined scale of 30000 * 30000
    // does not.
    EXPECT_FALSE(GpiSetModelTransformMatrix(hps_, 9, &huge, TRANSFORM_ADD));
    EXPECT_EQ(LastCode(), ULONG{PMERR_MATRIX_OVERFLOW});
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 9, &m));
    EXPECT_EQ(m, huge);
}

TEST_F(Transforms, ScaleRotateAndTranslateComputeIntoTheCallersMatrix) {
    Make(PU_PELS);
    // The 99s are leftovers that TRANSFORM_REPLACE has to discard.
    MATRIXLF m = Translation(99, 99);
    POINTL centre{10, 0};
    ASSERT_TRUE(GpiRotate(hps_, &m, TRANSFORM_REPLACE, 90 * kOne, &centre));
    // A positive angle turns anticlockwise: x' = 10 - y and y' = x - 10. The centre (10, 0) maps
    // to itself, and (20, 0) goes to (10, 10).
    MATRIXLF quarter = Identity();
    quarter.fxM11 = 0;
    quarter.fxM12 = kOne;
    quarter.fxM21 = -kOne;
    quarter.fxM22 = 0;
    quarter.lM31 = 10;
    quarter.lM32 = -10;
    EXPECT_EQ(m, quarter);
    FIXED scale[2] = {2 * kOne, 3 * kOne};
    // Scaling about a point adds centre * (1 - factor) so that the point stays put: 1 - 2 = -1 and
    // 1 - 3 = -2.
    POINTL one{1, 1};
    m = Identity();
    ASSERT_TRUE(GpiScale(hps_, &m, TRANSFORM_REPLACE, scale, &one));
    MATRIXLF scaled = Scaling(2 * kOne, 3 * kOne);
    scaled.lM31 = -1;
    scaled.lM32 = -2;
    EXPECT_EQ(m, scaled);
    POINTL by{5, 6};
    // Added after the scale, the shift counts as it is: -1 + 5 = 4 and -2 + 6 = 4.
    ASSERT_TRUE(GpiTranslate(hps_, &m, TRANSFORM_ADD, &by));
    scaled.lM31 = 4;
    scaled.lM32 = 4;
    EXPECT_EQ(m, scaled);
    // The shift passes through the scale: 5 * 2 + 4 = 14 and 6 * 3 + 4 = 22.
    ASSERT_TRUE(GpiTranslate(hps_, &m, TRANSFORM_PREEMPT, &by));  // (5, 6) scaled first
    scaled.lM31 = 14;
    scaled.lM32 = 22;
    EXPECT_EQ(m, scaled);
    POINTL origin{0, 0};
    m = Identity();
    ASSERT_TRUE(GpiRotate(hps_, &m, TRANSFORM_REPLACE, 45 * kOne, &origin));
    // The cosine of 45 degrees times 65536 is 46340.95, so the elements are rounded, not cut off.
    EXPECT_EQ(m.fxM11, 46341);
    EXPECT_EQ(m.fxM12, 46341);
    EXPECT_EQ(m.fxM21, -46341);
    // A turn of -270 degrees equals one of 90, and quarter turns must come out as exact zeros and
    // ones.
    ASSERT_TRUE(GpiRotate(hps_, &m, TRANSFORM_REPLACE, -270 * kOne, &origin));
    EXPECT_EQ(m.fxM11, 0);
    EXPECT_EQ(m.fxM12, kOne);
    // The space's own transforms do not change.
    MATRIXLF model;
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 9, &model));
    EXPECT_EQ(model, Identity());
    EXPECT_FALSE(GpiRotate(hps_, &m, 7, kOne, &origin));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_TRANSFORM_TYPE});
    EXPECT_FALSE(GpiScale(hps_, nullptr, TRANSFORM_REPLACE, scale, &origin));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(GpiTranslate(0, &m, TRANSFORM_REPLACE, &by));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
}

TEST_F(Transforms, ConversionRoundsToNearestAndRefusesWhatCannotBeDone) {
    Make(PU_PELS);
    // Halves round away from zero: 3 becomes 1.5 and then 2, -3 becomes -2, and 1 becomes 0.5 and
    // then 1.
    MATRIXLF half = Scaling(kOne / 2, kOne / 2);
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &half, TRANSFORM_REPLACE));
    POINTL points[] = {{3, -3}, {1, 2}};
    ASSERT_TRUE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, 2, points));
    EXPECT_EQ(points[0].x, 2);
    EXPECT_EQ(points[0].y, -2);
    EXPECT_EQ(points[1].x, 1);
    EXPECT_EQ(points[1].y, 1);
    // 0 and 6 lie just outside the space codes, which run from CVTC_WORLD, 1, to CVTC_DEVICE, 5.
    // Source and target are checked alike.
    for (LONG space : {0L, 6L}) {
        EXPECT_FALSE(GpiConvert(hps_, space, CVTC_DEVICE, 1, points));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_COORD_SPACE});
        EXPECT_FALSE(GpiConvert(hps_, CVTC_WORLD, space, 1, points));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_COORD_SPACE});
    }
    EXPECT_FALSE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, -1, points));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    EXPECT_FALSE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, 1, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    // No points means nothing to read, so a null array is accepted here although it is refused for
    // a count of 1.
    EXPECT_TRUE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, 0, nullptr));
    // A singular model transform converts to the device but not back.
    MATRIXLF flat = Scaling(kOne, 0);
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &flat, TRANSFORM_REPLACE));
    POINTL p{4, 9};
    ASSERT_TRUE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, 1, &p));
    EXPECT_EQ(p.y, 0);
    // The zero y scale has no inverse, as every world y lands on 0.
    EXPECT_FALSE(GpiConvert(hps_, CVTC_DEVICE, CVTC_WORLD, 1, &p));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_MATRIX_ELEMENT});
    // This way back ends before the model transform, so its missing inverse is not needed.
    EXPECT_TRUE(GpiConvert(hps_, CVTC_DEVICE, CVTC_MODEL, 1, &p));
    // A result that does not fit: no point changes.
    MATRIXLF huge = Scaling(30000 * kOne, kOne);
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &huge, TRANSFORM_REPLACE));
    // The first point would fit at 30000, but 100000 * 30000 is three thousand million, beyond a
    // LONG. The first must still read 1 afterwards, so results cannot be stored before all of them
    // are known to fit.
    POINTL far[] = {{1, 1}, {100000, 1}};
    EXPECT_FALSE(GpiConvert(hps_, CVTC_WORLD, CVTC_DEVICE, 2, far));
    EXPECT_EQ(LastCode(), ULONG{PMERR_COORDINATE_OVERFLOW});
    EXPECT_EQ(far[0].x, 1);
    EXPECT_EQ(far[1].x, 100000);
}

TEST_F(Transforms, ConvertWithAGivenMatrix) {
    Make(PU_PELS);
    MATRIXLF m = Translation(5, -5);
    POINTL points[] = {{1, 1}, {-2, 3}};
    ASSERT_TRUE(GpiConvertWithMatrix(hps_, 2, points, 9, &m));
    EXPECT_EQ(points[0].x, 6);
    EXPECT_EQ(points[0].y, -4);
    EXPECT_EQ(points[1].x, 3);
    // The points already hold the first result, and with one element given the shift falls back to
    // zero, so x stays 6.
    ASSERT_TRUE(GpiConvertWithMatrix(hps_, 2, points, 1, &m));  // fxM11 only: identity
    EXPECT_EQ(points[0].x, 6);
    EXPECT_FALSE(GpiConvertWithMatrix(hps_, -1, points, 9, &m));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    EXPECT_FALSE(GpiConvertWithMatrix(hps_, 2, points, 10, &m));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    m.lM23 = 3;
    EXPECT_FALSE(GpiConvertWithMatrix(hps_, 2, points, 9, &m));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_MATRIX_ELEMENT});
}

TEST_F(Transforms, GraphicsFieldAndSegments) {
    Make(PU_PELS);
    RECTL field;
    ASSERT_TRUE(GpiQueryGraphicsField(hps_, &field));
    // A new space reports a zero field; setting null further down returns to that state.
    EXPECT_EQ(field.xRight, 0);
    RECTL set{1, 2, 30, 40};
    ASSERT_TRUE(GpiSetGraphicsField(hps_, &set));
    ASSERT_TRUE(GpiQueryGraphicsField(hps_, &field));
    EXPECT_EQ(field.yTop, 40);
    // The left edge, 5, lies beyond the right edge, 4.
    RECTL bad{5, 5, 4, 9};
    EXPECT_FALSE(GpiSetGraphicsField(hps_, &bad));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_RECT});
    ASSERT_TRUE(GpiSetGraphicsField(hps_, nullptr));
    ASSERT_TRUE(GpiQueryGraphicsField(hps_, &field));
    EXPECT_EQ(field.yTop, 0);
    MATRIXLF m = Identity();
    // The test has made no segment 1, so both the setter and the query refuse the id.
    EXPECT_FALSE(GpiSetSegmentTransformMatrix(hps_, 1, 9, &m, TRANSFORM_REPLACE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_ID});
    EXPECT_FALSE(GpiQuerySegmentTransformMatrix(hps_, 1, 9, &m));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_ID});
}

TEST_F(Transforms, BadAndStaleHandles) {
    Make(PU_PELS);
    HPS gone = hps_;
    ASSERT_TRUE(GpiDestroyPS(gone));
    // Clearing the handle keeps TearDown from using the destroyed space; gone keeps its value for
    // the checks.
    hps_ = 0;
    MATRIXLF m = Identity();
    POINTL p{0, 0};
    RECTL r{0, 0, 1, 1};
    FIXED scale[2] = {kOne, kOne};
    // A handle that never existed and one that has been destroyed must fail alike. The other
    // arguments are valid, so the handle is the one thing left to refuse.
    for (HPS bad : {HPS{0}, gone}) {
        EXPECT_FALSE(GpiSetModelTransformMatrix(bad, 9, &m, TRANSFORM_REPLACE));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiQueryDefaultViewMatrix(bad, 9, &m));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiConvert(bad, CVTC_WORLD, CVTC_DEVICE, 1, &p));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiConvertWithMatrix(bad, 1, &p, 9, &m));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiScale(bad, &m, TRANSFORM_REPLACE, scale, &p));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiSetPageViewport(bad, &r));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiQueryGraphicsField(bad, &r));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiSetSegmentTransformMatrix(bad, 1, 9, &m, TRANSFORM_REPLACE));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    }
}

}  // namespace
