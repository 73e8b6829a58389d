// Attribute bundles: the defaults, GpiSetAttrs and GpiQueryAttrs with
// their masks, the single-attribute setters and queries and their
// refusals, the current position and the arc parameters.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/pmgpi/internal.h"

namespace {

// Drives the attribute calls of a micro presentation space on a memory device context and checks
// both what they store and how they refuse. The fixture gives each test a fresh space, so every
// test starts from the defaults and can tell a changed attribute from an untouched one. The usual
// path is to set a value, read it back by a query, provoke a refusal, read the error code at once,
// then query again to show that the old value stayed. Bundle calls and single-value calls are
// mixed on purpose, since both must see the same stored attributes.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

// 1.0 as a 16.16 fixed-point number, so kOne / 2 is 32768, or 0.5, and 12 * kOne is 12.0.
constexpr FIXED kOne = 65536;

// A space of its own on a memory context.
class Bundles : public testing::Test {
protected:
    // The device context must exist first, because GPIA_ASSOC ties the new space to it on
    // creation. A zero space handle ends the setup as a fatal failure, so no test body runs on it.
    void SetUp() override {
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 0, nullptr, 0);
        SIZEL zero{0, 0};
        hps_ = GpiCreatePS(0, hdc_, &zero, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // Goes in the reverse order of creation: the space before the device context it is
        // associated with. The bitmap is deleted only when a test made one.
        GpiDestroyPS(hps_);
        if (hbm_) GpiDeleteBitmap(hbm_);
        DevCloseDC(hdc_);
    }
    // A bitmap tagged with local identifier lcid.
    void TagBitmap(LONG lcid) {
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = 8;
        header.cy = 8;
        header.cPlanes = 1;
        header.cBitCount = 1;
        // Without initial data the pels don't matter here; only the identifier does. The fixture
        // keeps a single handle, so a second call in one test would lose the first bitmap. The
        // ASSERTs leave just this helper, and the calling test runs on after a failure.
        hbm_ = GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
        ASSERT_NE(hbm_, 0u);
        ASSERT_TRUE(GpiSetBitmapId(hps_, hbm_, lcid));
    }

    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

TEST_F(Bundles, ANewSpaceHasTheDefaultsAndSaysSo) {
    LINEBUNDLE line{};
    // The result is the subset of the requested mask whose attributes are at their defaults.
    // Getting the whole mask back, here the nine bits of 0x1FF, therefore says that no line
    // attribute has been set.
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_LINE, 0x1FF, &line), 0x1FF);
    EXPECT_EQ(line.lColor, CLR_NEUTRAL);
    EXPECT_EQ(line.usMixMode, FM_OVERPAINT);
    EXPECT_EQ(line.fxWidth, LINEWIDTH_NORMAL);
    EXPECT_EQ(line.usType, LINETYPE_SOLID);
    CHARBUNDLE chars{};
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_CHAR, 0x1FFF, &chars), 0x1FFF);
    EXPECT_EQ(chars.ptlAngle.x, 1);
    EXPECT_EQ(chars.ptlShear.y, 1);
    EXPECT_EQ(chars.usTextAlign, TA_NORMAL_HORIZ | TA_NORMAL_VERT);
    MARKERBUNDLE marker{};
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_MARKER, 0x7F, &marker), 0x7F);
    EXPECT_EQ(marker.usSymbol, MARKSYM_CROSS);
    AREABUNDLE area{};
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_AREA, 0x7F, &area), 0x7F);
    EXPECT_EQ(area.usSymbol, PATSYM_SOLID);
    IMAGEBUNDLE image{};
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_IMAGE, 0xF, &image), 0xF);
    EXPECT_EQ(image.usBackMixMode, BM_OVERPAINT);
    // The background mix differs by primitive: the image bundle starts at BM_OVERPAINT, yet the
    // single query answers BM_LEAVEALONE, so its answer doesn't describe the image bundle.
    EXPECT_EQ(GpiQueryBackMix(hps_), BM_LEAVEALONE);
}

// The colour and mix setters set them in all five bundles.
TEST_F(Bundles, ColoursAndMixesGoToEveryBundle) {
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    ASSERT_TRUE(GpiSetBackColor(hps_, CLR_BLUE));
    ASSERT_TRUE(GpiSetMix(hps_, FM_XOR));
    ASSERT_TRUE(GpiSetBackMix(hps_, BM_XOR));
    for (LONG prim : {PRIM_LINE, PRIM_CHAR, PRIM_MARKER, PRIM_AREA, PRIM_IMAGE}) {
        CHARBUNDLE any{};  // the largest bundle; all begin alike
        // Mask 0xF picks the four leading fields that the bundles share. A result of 0 means that
        // none of the four is at its default any more, which holds only if each setter reached
        // this primitive.
        EXPECT_EQ(GpiQueryAttrs(hps_, prim, 0xF, &any), 0) << prim;
        EXPECT_EQ(any.lColor, CLR_RED) << prim;
        EXPECT_EQ(any.lBackColor, CLR_BLUE) << prim;
        EXPECT_EQ(any.usMixMode, FM_XOR) << prim;
        EXPECT_EQ(any.usBackMixMode, BM_XOR) << prim;
    }
    EXPECT_EQ(GpiQueryColor(hps_), CLR_RED);
    EXPECT_EQ(GpiQueryBackColor(hps_), CLR_BLUE);
    EXPECT_EQ(GpiQueryMix(hps_), FM_XOR);
    EXPECT_EQ(GpiQueryBackMix(hps_), BM_XOR);
    // The default values store the defaults.
    ASSERT_TRUE(GpiSetColor(hps_, CLR_DEFAULT));
    ASSERT_TRUE(GpiSetMix(hps_, FM_DEFAULT));
    // The query gives the real default and not the CLR_DEFAULT that was passed in, so a caller
    // never reads the placeholder back.
    EXPECT_EQ(GpiQueryColor(hps_), CLR_NEUTRAL);
    EXPECT_EQ(GpiQueryMix(hps_), FM_OVERPAINT);
    // In RGB mode colours are RGB values.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr));
    // With the default colour table such a number would be far out of range:
    // SingleSettersCheckTheirValues has even 16 refused. The colour mode has to be switched before
    // the value is set.
    ASSERT_TRUE(GpiSetColor(hps_, 0x123456));
    EXPECT_EQ(GpiQueryColor(hps_), 0x123456);
}

TEST_F(Bundles, SetAttrsTakesTheMaskedValuesAndTheDefaults) {
    // Starts from a width other than the default, so that the later 1 proves a reset and not just
    // an untouched field.
    ASSERT_TRUE(GpiSetLineWidthGeom(hps_, 9));
    LINEBUNDLE line{};
    line.lColor = CLR_GREEN;
    line.usType = LINETYPE_DOT;
    line.usJoin = LINEJOIN_ROUND;  // not in the mask
    line.lGeomWidth = 77;          // set to its default instead
    // The geometric width is in both masks, and the defaults mask wins: 77 is dropped and the
    // width becomes 1. Colour and type are only in the first mask and come from the record.
    ASSERT_TRUE(
        GpiSetAttrs(hps_, PRIM_LINE, LBB_COLOR | LBB_TYPE | LBB_GEOM_WIDTH, LBB_GEOM_WIDTH, &line));
    LINEBUNDLE now{};
    // Four attributes are asked for and two bits come back. Join was never set and the geometric
    // width was reset, while green and dotted are not defaults.
    EXPECT_EQ(
        GpiQueryAttrs(hps_, PRIM_LINE, LBB_COLOR | LBB_TYPE | LBB_JOIN | LBB_GEOM_WIDTH, &now),
        LBB_JOIN | LBB_GEOM_WIDTH);
    EXPECT_EQ(now.lColor, CLR_GREEN);
    EXPECT_EQ(now.usType, LINETYPE_DOT);
    // LINEJOIN_ROUND stood in the record but its bit was not in the mask, so the join is still the
    // default one.
    EXPECT_EQ(now.usJoin, LINEJOIN_BEVEL);
    EXPECT_EQ(now.lGeomWidth, 1);
    // Only the fields asked for are written.
    AREABUNDLE area{};
    // 999 is a marker value that a query writing the whole record would overwrite.
    area.usSymbol = 999;
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_AREA, ABB_COLOR, &area), ABB_COLOR);
    EXPECT_EQ(area.usSymbol, 999);
    // Defaults without a record.
    ASSERT_TRUE(GpiSetAttrs(hps_, PRIM_LINE, 0, LBB_COLOR | LBB_TYPE, nullptr));
    EXPECT_EQ(GpiQueryLineType(hps_), LINETYPE_SOLID);
    // The colour was green above, so its bit in the result shows that the reset with a null record
    // took effect.
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_LINE, LBB_COLOR, &now), LBB_COLOR);
}

// One bad value and nothing changes.
TEST_F(Bundles, SetAttrsIsAllOrNothingAndChecksItsArguments) {
    LINEBUNDLE line{};
    line.lColor = CLR_RED;
    line.usMixMode = 3;  // no such mix
    // The colour is valid and comes with a bad mix. If values were stored one by one as they were
    // checked, the colour would already be red when the mix is refused, and the query below would
    // show it.
    EXPECT_FALSE(GpiSetAttrs(hps_, PRIM_LINE, LBB_COLOR | LBB_MIX_MODE, 0, &line));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_MIX_ATTR});
    EXPECT_EQ(GpiQueryColor(hps_), CLR_NEUTRAL);
    // Rows 0 and 6 lie outside the primitive types. The mask rows use the first bit beyond each
    // bundle: 0x200 after the 0x1FF of lines, 0x10 after the 0xF of images, and 0x80 after the
    // 0x7F of markers, this one in the defaults mask. A null record is an error only because an
    // attribute is to be read from it; with an empty first mask it is accepted, as in the test
    // before.
    struct Case {
        LONG prim;
        ULONG attrs, defs;
        void* bundle;
        ULONG error;
    } cases[] = {
        {0, LBB_COLOR, 0, &line, PMERR_INV_PRIMITIVE_TYPE},
        {6, LBB_COLOR, 0, &line, PMERR_INV_PRIMITIVE_TYPE},
        {PRIM_LINE, 0x200, 0, &line, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {PRIM_IMAGE, IBB_COLOR | 0x10, 0, &line, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {PRIM_MARKER, 0, 0x80, &line, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {PRIM_LINE, LBB_COLOR, 0, nullptr, PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        // The line record serves every row merely as a pointer that isn't null. These calls must
        // be refused before its fields matter, so its type need not fit the primitive.
        EXPECT_FALSE(GpiSetAttrs(hps_, c.prim, c.attrs, c.defs, c.bundle)) << c.prim;
        EXPECT_EQ(LastCode(), c.error) << c.prim;
    }
    // Queries report failure as GPI_ALTERROR, since 0 is a valid answer meaning that nothing asked
    // for is at its default.
    EXPECT_EQ(GpiQueryAttrs(hps_, 9, LBB_COLOR, &line), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_PRIMITIVE_TYPE});
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_LINE, 0x400, &line), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_OR_INCOMPAT_OPTIONS});
    EXPECT_EQ(GpiQueryAttrs(hps_, PRIM_LINE, LBB_COLOR, nullptr), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

// Every single-value setter: a good value reads back, a bad one is refused
// with its error and changes nothing.
TEST_F(Bundles, SingleSettersCheckTheirValues) {
    using Set = std::function<BOOL(HPS, LONG)>;
    using Query = std::function<LONG(HPS)>;
    // The setters and queries go through std::function so that one table can hold them all with
    // LONG values. Some attributes have two rows to try different kinds of bad value: mix 18 and
    // the gap at 3, or pattern 20 and 0x10010. The latter has 16 in its low word, so a check made
    // after cutting it to 16 bits would miss it. The set rows fail because no such identifier
    // exists in this space.
    struct Case {
        const char* name;
        Set set;
        Query query;
        LONG good, bad;
        ULONG error;
    } cases[] = {
        {"color", GpiSetColor, GpiQueryColor, CLR_PALEGRAY, 16, PMERR_INV_COLOR_ATTR},
        {"color", GpiSetColor, GpiQueryColor, CLR_WHITE, -300, PMERR_INV_COLOR_ATTR},
        {"back color", GpiSetBackColor, GpiQueryBackColor, CLR_BLACK, 99,
         PMERR_INV_BACKGROUND_COL_ATTR},
        {"mix", GpiSetMix, GpiQueryMix, FM_ONE, 18, PMERR_INV_MIX_ATTR},
        {"mix", GpiSetMix, GpiQueryMix, FM_OR, 3, PMERR_INV_MIX_ATTR},
        {"back mix", GpiSetBackMix, GpiQueryBackMix, BM_DESTTRANSPARENT, 20,
         PMERR_INV_BACKGROUND_MIX_ATTR},
        {"line type", GpiSetLineType, GpiQueryLineType, LINETYPE_ALTERNATE, 10,
         PMERR_INV_LINE_TYPE_ATTR},
        {"line width", GpiSetLineWidth, GpiQueryLineWidth, LINEWIDTH_THICK, -kOne,
         PMERR_INV_LINE_WIDTH_ATTR},
        {"geom width", GpiSetLineWidthGeom, GpiQueryLineWidthGeom, 12, -1,
         PMERR_INV_GEOM_LINE_WIDTH_ATTR},
        {"line end", GpiSetLineEnd, GpiQueryLineEnd, LINEEND_ROUND, 4, PMERR_INV_LINE_END_ATTR},
        {"line join", GpiSetLineJoin, GpiQueryLineJoin, LINEJOIN_MITRE, 4,
         PMERR_INV_LINE_JOIN_ATTR},
        {"pattern", GpiSetPattern, GpiQueryPattern, PATSYM_DIAGHATCH, 20, PMERR_INV_PATTERN_ATTR},
        {"pattern", GpiSetPattern, GpiQueryPattern, PATSYM_BLANK, 0x10010, PMERR_INV_PATTERN_ATTR},
        {"pattern set", GpiSetPatternSet, GpiQueryPatternSet, LCID_DEFAULT, 5,
         PMERR_INV_PATTERN_SET_ATTR},
        {"marker", GpiSetMarker, GpiQueryMarker, MARKSYM_SMALLCIRCLE, 11,
         PMERR_INV_MARKER_SYMBOL_ATTR},
        {"marker set", GpiSetMarkerSet, GpiQueryMarkerSet, LCID_DEFAULT, 3,
         PMERR_INV_MARKER_SET_ATTR},
        {"char set", GpiSetCharSet, GpiQueryCharSet, LCID_DEFAULT, 1, PMERR_INV_CHAR_SET_ATTR},
        {"char set", GpiSetCharSet, GpiQueryCharSet, LCID_DEFAULT, -1, PMERR_INV_CHAR_SET_ATTR},
        {"char direction", GpiSetCharDirection, GpiQueryCharDirection, CHDIRN_BOTTOMTOP, 5,
         PMERR_INV_CHAR_DIRECTION_ATTR},
        {"char mode", GpiSetCharMode, GpiQueryCharMode, CM_MODE3, 4, PMERR_INV_CHAR_MODE_ATTR},
    };
    // All rows run on one space in table order, and the checks are EXPECTs, so a failing row is
    // named and the rest still run. The error code is read right after the refusal, before the
    // last query can disturb it.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.set(hps_, c.good)) << c.name;
        EXPECT_EQ(c.query(hps_), c.good) << c.name;
        EXPECT_FALSE(c.set(hps_, c.bad)) << c.name << " " << c.bad;
        EXPECT_EQ(LastCode(), c.error) << c.name << " " << c.bad;
        EXPECT_EQ(c.query(hps_), c.good) << c.name;
    }
}

// The sets name fonts or bitmaps of the space's local identifiers.
TEST_F(Bundles, SetsNameTheSpacesIdentifiers) {
    // Identifier 5 is refused as a pattern set in SingleSettersCheckTheirValues; tagging a bitmap
    // with it is what makes it valid here.
    TagBitmap(5);
    EXPECT_TRUE(GpiSetPatternSet(hps_, 5));
    EXPECT_EQ(GpiQueryPatternSet(hps_), 5);
    // A bitmap set takes any symbol of a byte.
    EXPECT_TRUE(GpiSetPattern(hps_, 200));
    // 255 is the largest value of a byte, so 256 is the first symbol refused even with a bitmap
    // set.
    EXPECT_FALSE(GpiSetPattern(hps_, 256));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_PATTERN_ATTR});
    // A bitmap is no character or marker set.
    EXPECT_FALSE(GpiSetCharSet(hps_, 5));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_CHAR_SET_ATTR});
    EXPECT_FALSE(GpiSetMarkerSet(hps_, 5));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_MARKER_SET_ATTR});
    EXPECT_TRUE(GpiSetPatternSet(hps_, LCID_DEFAULT));
    // The same 200 was accepted while the bitmap was the pattern set. The valid range follows the
    // set in force at the time of the call, so the set has to be chosen before the symbol.
    EXPECT_FALSE(GpiSetPattern(hps_, 200));
}

TEST_F(Bundles, PairsPositionAndArcParameters) {
    SIZEF box{12 * kOne, 20 * kOne}, got{};
    ASSERT_TRUE(GpiSetCharBox(hps_, &box));
    ASSERT_TRUE(GpiQueryCharBox(hps_, &got));
    EXPECT_EQ(got.cx, box.cx);
    EXPECT_EQ(got.cy, box.cy);
    ASSERT_TRUE(GpiSetMarkerBox(hps_, &box));
    ASSERT_TRUE(GpiQueryMarkerBox(hps_, &got));
    EXPECT_EQ(got.cy, box.cy);
    GRADIENTL angle{1, 1}, gotAngle{};
    ASSERT_TRUE(GpiSetCharAngle(hps_, &angle));
    ASSERT_TRUE(GpiQueryCharAngle(hps_, &gotAngle));
    EXPECT_EQ(gotAngle.y, 1);
    GRADIENTL none{0, 0};
    ASSERT_TRUE(GpiSetCharAngle(hps_, &none));  // the default
    // The angle was (1, 1) before, so a y of 0 shows that (0, 0) restored the default (1, 0) and
    // was not stored as given.
    ASSERT_TRUE(GpiQueryCharAngle(hps_, &gotAngle));
    EXPECT_EQ(gotAngle.x, 1);
    EXPECT_EQ(gotAngle.y, 0);
    POINTL shear{1, 2}, flat{1, 0}, gotShear{};
    ASSERT_TRUE(GpiSetCharShear(hps_, &shear));
    // A shear with y = 0 is refused, unlike the zero angle, which means the default. The earlier
    // (1, 2) must survive.
    EXPECT_FALSE(GpiSetCharShear(hps_, &flat));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_CHAR_SHEAR_ATTR});
    ASSERT_TRUE(GpiQueryCharShear(hps_, &gotShear));
    EXPECT_EQ(gotShear.y, 2);
    POINTL ref{3, 4}, gotRef{};
    ASSERT_TRUE(GpiSetPatternRefPoint(hps_, &ref));
    ASSERT_TRUE(GpiQueryPatternRefPoint(hps_, &gotRef));
    EXPECT_EQ(gotRef.x, 3);
    POINTL at{-7, 8}, gotAt{};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &at));
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &gotAt));
    EXPECT_EQ(gotAt.x, -7);
    EXPECT_EQ(gotAt.y, 8);
    ARCPARAMS arc{2, 3, 1, 0}, gotArc{};
    ASSERT_TRUE(GpiSetArcParams(hps_, &arc));
    ASSERT_TRUE(GpiQueryArcParams(hps_, &gotArc));
    EXPECT_EQ(gotArc.lP, 2);
    EXPECT_EQ(gotArc.lQ, 3);
    EXPECT_EQ(gotArc.lR, 1);
    FIXED extra = 0;
    // Both spacing attributes are signed FIXED values: 32768 for half a unit here, and -65536
    // below to show that a negative one is kept.
    ASSERT_TRUE(GpiSetCharExtra(hps_, kOne / 2));
    ASSERT_TRUE(GpiQueryCharExtra(hps_, &extra));
    EXPECT_EQ(extra, kOne / 2);
    ASSERT_TRUE(GpiSetCharBreakExtra(hps_, -kOne));
    ASSERT_TRUE(GpiQueryCharBreakExtra(hps_, &extra));
    EXPECT_EQ(extra, -kOne);
    // The space is valid in each call, so the null pointer alone causes the error. Setters and
    // queries must give the same code.
    const std::function<BOOL()> nulls[] = {
        [&] { return GpiSetCharBox(hps_, nullptr); },
        [&] { return GpiQueryMarkerBox(hps_, nullptr); },
        [&] { return GpiSetCurrentPosition(hps_, nullptr); },
        [&] { return GpiQueryArcParams(hps_, nullptr); },
        [&] { return GpiQueryCharExtra(hps_, nullptr); },
        [&] { return GpiSetPatternRefPoint(hps_, nullptr); },
    };
    for (const auto& call : nulls) {
        EXPECT_FALSE(call());
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    }
}

TEST_F(Bundles, TextAlignment) {
    LONG horiz = 0, vert = 0;
    ASSERT_TRUE(GpiQueryTextAlignment(hps_, &horiz, &vert));
    EXPECT_EQ(horiz, TA_NORMAL_HORIZ);
    EXPECT_EQ(vert, TA_NORMAL_VERT);
    ASSERT_TRUE(GpiSetTextAlignment(hps_, TA_CENTER, TA_HALF));
    ASSERT_TRUE(GpiQueryTextAlignment(hps_, &horiz, &vert));
    EXPECT_EQ(horiz, TA_CENTER);
    EXPECT_EQ(vert, TA_HALF);
    ASSERT_TRUE(GpiSetTextAlignment(hps_, 0, TA_BASE));  // 0: normal
    ASSERT_TRUE(GpiQueryTextAlignment(hps_, &horiz, &vert));
    EXPECT_EQ(horiz, TA_NORMAL_HORIZ);
    EXPECT_EQ(vert, TA_BASE);
    // 6 and 0x700 are no alignments at all. The last two pairs use real constants in the wrong
    // place, a vertical one as horizontal and the reverse, so each argument must be checked
    // against its own kind.
    for (auto [h, v] : {std::pair{6L, TA_TOP}, std::pair{TA_LEFT, 0x700L},
                        std::pair{TA_TOP, TA_TOP}, std::pair{TA_LEFT, TA_LEFT}}) {
        EXPECT_FALSE(GpiSetTextAlignment(hps_, h, v)) << h << " " << v;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_OR_INCOMPAT_OPTIONS});
    }
    ASSERT_TRUE(GpiQueryTextAlignment(hps_, &horiz, &vert));
    // TA_BASE is from the last accepted call, so none of the four refusals touched it.
    EXPECT_EQ(vert, TA_BASE);
}

TEST_F(Bundles, BadAndStaleHandles) {
    SIZEL zero{0, 0};
    // Creating and destroying a space yields a handle that was once valid, which the loop tries
    // beside the plain 0.
    HPS gone = GpiCreatePS(0, 0, &zero, PU_PELS);
    ASSERT_TRUE(GpiDestroyPS(gone));
    LINEBUNDLE line{};
    POINTL p{0, 0};
    for (HPS bad : {HPS{0}, gone}) {
        EXPECT_FALSE(GpiSetAttrs(bad, PRIM_LINE, LBB_COLOR, 0, &line));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_EQ(GpiQueryAttrs(bad, PRIM_LINE, LBB_COLOR, &line), GPI_ALTERROR);
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        EXPECT_FALSE(GpiSetColor(bad, CLR_RED));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        // These queries return the value itself, so a bad handle shows up as the error value of
        // that attribute.
        EXPECT_EQ(GpiQueryColor(bad), CLR_ERROR);
        EXPECT_EQ(GpiQueryMix(bad), FM_ERROR);
        EXPECT_EQ(GpiQueryLineType(bad), LINETYPE_ERROR);
        EXPECT_EQ(GpiQueryCharSet(bad), LCID_ERROR);
        EXPECT_EQ(GpiQueryPattern(bad), PATSYM_ERROR);
        EXPECT_EQ(GpiQueryMarker(bad), MARKSYM_ERROR);
        EXPECT_EQ(GpiQueryCharMode(bad), CM_ERROR);
        EXPECT_FALSE(GpiQueryCurrentPosition(bad, &p));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
        // Both arguments are wrong here. PMERR_INV_HPS shows that the handle is checked before the
        // pointer.
        EXPECT_FALSE(GpiSetCurrentPosition(bad, nullptr));  // the handle first
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    }
}

}  // namespace
