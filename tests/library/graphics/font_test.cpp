// Fonts: sizes and pitches, the standard font table, enumeration.
#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "drawsupport.h"
#include "library/graphics/fonts.h"

namespace {

using namespace drawtest;

using FontTest = DrawingTest;

TEST(FontArithmetic, PointSizeAndPitch) {
    // 10 points at 96 dpi: 13.3 pels rounded to 13, plus 1.
    EXPECT_EQ(tsr::graphics::PointSizePels(96, wFixed(10.0).raw), 14);
    // 12 points at 72 dpi are exactly 12 pels, so the added 1 shows on its own.
    EXPECT_EQ(tsr::graphics::PointSizePels(72, wFixed(12.0).raw), 13);
    // 3780 pels per metre times 0.0254 is 96.012, which becomes 96.
    EXPECT_EQ(tsr::graphics::PelsPerInch(3780), 96);
    // 62.5 / 10 = 6 (truncated), times 96 pels per inch over 37 pels.
    EXPECT_EQ(tsr::graphics::PitchBoxWidth(96, wFixed(10.0).raw, 37), 15);
    // The pitch and the average width are both divisors in the calculation above, so a zero in
    // either has to answer 0.
    EXPECT_EQ(tsr::graphics::PitchBoxWidth(96, 0, 37), 0);
    EXPECT_EQ(tsr::graphics::PitchBoxWidth(96, wFixed(10.0).raw, 0), 0);
}

TEST_F(FontTest, PointSizeOnTheDevicesResolution) {
    LONG dpi = 0;
    ASSERT_TRUE(DevQueryCaps(GpiQueryDevice(hps()), CAPS_VERTICAL_FONT_RES, 1, &dpi));
    wFont font(wSystemProportional, 0, ps);
    ASSERT_NE(font.Match(), 0);
    font.SetAsCurrent();
    EXPECT_EQ(font.ChangePointSize(wFixed(10.0)), 1);
    // PointSizePels includes the extra 1, which the character box does not: at 96 dpi it gives 14
    // and the box is 13 by 13.
    long side = tsr::graphics::PointSizePels(dpi, wFixed(10.0).raw) - 1;
    EXPECT_EQ(font.CharacterBoxSize(), wDimension(side, side));
    // The literal size holds at 96 dpi only; at other resolutions the computed side alone is
    // tested.
    if (dpi == 96) {
        EXPECT_EQ(font.CharacterBoxSize(), wDimension(13, 13));
    }
    SIZEF box{};
    ASSERT_TRUE(GpiQueryCharBox(hps(), &box));
    // SIZEF holds 16.16 fixed-point numbers, so the shift by 16 leaves the whole pels.
    EXPECT_EQ(box.cy >> 16, side);
    // Applying the size keeps the request; a box of its own clears it.
    EXPECT_EQ(font.RequestedPointSize().raw, wFixed(10.0).raw);
    EXPECT_EQ(font.SetCharacterBoxSize(wDimension(20, 30)), 1);
    EXPECT_EQ(font.RequestedPointSize().raw, 0);
    EXPECT_EQ(font.CharacterBoxSize(), wDimension(20, 30));
    // The font is current, so its new box has to reach the space as well as the object.
    EXPECT_EQ(ps->GetCharBox(), wDimension(20, 30));
}

TEST_F(FontTest, PitchKeepsItsRequest) {
    wFont font(wSystemMonospaced10, 0, ps);
    font.SetAsCurrent();
    EXPECT_EQ(font.ChangePitch(wFixed(10.0)), 1);
    EXPECT_EQ(font.RequestedPitch().raw, wFixed(10.0).raw);
    LONG pelsPerMetre = 0;
    ASSERT_TRUE(DevQueryCaps(GpiQueryDevice(hps()), CAPS_HORIZONTAL_RESOLUTION, 1, &pelsPerMetre));
    // The average width of the font at a box of 62.5 gives the box width.
    SIZEF large{4096000, 4096000};
    // 4096000 is 62.5 times 65536. The space now holds this measuring box, so the width expected
    // below has to be the one the font keeps itself.
    ASSERT_TRUE(GpiSetCharBox(hps(), &large));
    FONTMETRICS metrics{};
    ASSERT_TRUE(GpiQueryFontMetrics(hps(), sizeof metrics, &metrics));
    long width = tsr::graphics::PitchBoxWidth(tsr::graphics::PelsPerInch(pelsPerMetre),
                                              wFixed(10.0).raw, metrics.lAveCharWidth);
    EXPECT_EQ(font.CharacterBoxSize().cx, width);
    // PitchBoxWidth answers 0 for missing metrics, and two zeros would pass the comparison above.
    EXPECT_GT(width, 0);
}

TEST_F(FontTest, TheFirstStandardFontIsTheDefaultFontWhateverItsRow) {
    // The table is built first, so that the row saved next holds a real match number to put back.
    BuildStdFontTable();
    wStdFontRow saved = StdFontTable[0];
    StdFontTable[0].match = 0x7654321;  // no font has it
    wFont font(wSystemProportional, 0, ps);
    // Put back before any assertion, because a failed ASSERT returns at once and would leave the
    // shared table changed for later tests.
    StdFontTable[0] = saved;
    ASSERT_NE(font.Match(), 0);
    // Selecting LCID_DEFAULT makes the metrics query describe the default font, whose match number
    // is the one expected.
    GpiSetCharSet(hps(), LCID_DEFAULT);
    FONTMETRICS system{};
    ASSERT_TRUE(GpiQueryFontMetrics(hps(), sizeof system, &system));
    EXPECT_EQ(font.Match(), system.lMatch);
}

TEST_F(FontTest, FontMovesToAnotherSpaceWithItsRequests) {
    auto other = WhiteCanvas();
    wFont font(wSystemProportional, 0, ps);
    font.SetCharacterBoxSize(wDimension(24, 24));
    ASSERT_EQ(font.ConnectTo(other->MemoryPS()), 1);
    EXPECT_EQ(font.GetPresSpace(), other->MemoryPS());
    EXPECT_EQ(font.CharacterBoxSize(), wDimension(24, 24));
    EXPECT_EQ(other->MemoryPS()->GetCharBox(), wDimension(24, 24));
    // Moving has to select the font in the new space too, not just change the pointer the object
    // holds.
    EXPECT_EQ(GpiQueryCharSet(static_cast<HPS>(other->MemoryPS()->GetHandle())), font.GetLCID());
}

TEST_F(FontTest, FontFromADescription) {
    std::unique_ptr<tDList<wFontDef>> defs(ps->EnumFonts("System Proportional", 0));
    ASSERT_NE(defs, nullptr);
    ASSERT_GT(defs->Count(), 0u);
    auto* def = static_cast<wFontDef*>(defs->getSubscript(0));
    EXPECT_EQ(def->usRecordLength, 56);
    EXPECT_STREQ(def->szFacename, "System Proportional");
    // Remembered because the constructor has to leave the caller's description with the match
    // number it came with.
    long asked = def->lMatch;
    wFont font(def, ps);
    EXPECT_EQ(def->lMatch, asked);  // put back after the call
    EXPECT_NE(font.Match(), 0);
    // 0x21 is the same pair of bits as on the left: italic is 0x01 and bold is 0x20.
    EXPECT_EQ(font.Selection() & (FM_SEL_ITALIC | FM_SEL_BOLD), def->fsSelection & 0x21);
    // The height is taken from the font itself, so this tests the width alone: it has to equal the
    // em width.
    EXPECT_EQ(font.CharacterBoxSize(), wDimension(font.EmWidth(), font.CharacterBoxSize().cy));
}

TEST_F(FontTest, IndexBeyondTheTableIsTheDefaultFontAndNoDescriptionNoFont) {
    wFont standard(wSystemProportional, 0, ps);
    wFont beyond(static_cast<wStdFont>(wStdFontCount + 5), 0, ps);
    EXPECT_EQ(beyond.Match(), standard.Match());
    wFont none(static_cast<wFontDef*>(nullptr), ps);
    // A match number of 0 is how a font with nothing behind it shows itself.
    EXPECT_EQ(none.Match(), 0);
}

TEST_F(FontTest, DestroyedFontGivesBackItsIdentifier) {
    LONG before = GpiQueryNumberSetIds(hps());
    {
        wFont font(wSystemMonospaced10, 0, ps);
        font.SetAsCurrent();
        // The font in use takes exactly one identifier in the space, which the end of this block
        // has to free again.
        EXPECT_EQ(GpiQueryNumberSetIds(hps()), before + 1);
        EXPECT_EQ(GpiQueryCharSet(hps()), font.GetLCID());
    }
    EXPECT_EQ(GpiQueryNumberSetIds(hps()), before);
}

TEST_F(FontTest, FontWithoutASpaceIsLeftDisconnected) {
    wFont font(wSystemProportional, 0, nullptr);
    EXPECT_EQ(font.GetPresSpace(), nullptr);
    // The font is still looked up and its metrics filled in, although there is no space to select
    // it into.
    EXPECT_NE(font.Match(), 0);
    EXPECT_GT(font.AveCharWidth(), 0);
}

// ---- The standard font table -------------------------------------------------------

// Descriptions by face, for a table filled from them.
using FakeFonts = std::map<std::string, std::vector<wFontDef>>;

// Stands in for the platform's enumeration: context is the FakeFonts map, and the result is a new
// list of copies. Indexing the map adds an empty entry for an unknown face, so such a face gives
// an empty list and not null.
tDList<wFontDef>* FakeEnumerate(void* context, const char* face) {
    auto* list = new tDList<wFontDef>(1);
    auto& fonts = *static_cast<FakeFonts*>(context);
    for (const wFontDef& def : fonts[face]) list->doInsert(new wFontDef(def));
    return list;
}

// Makes a description with only the fields these tests set. The value 0xC contains bit 4, the
// outline bit that the enumeration test below also checks.
wFontDef Def(long match, short points, bool outline) {
    wFontDef def;
    def.lMatch = static_cast<int32_t>(match);
    def.pointSize = points;
    def.fsFontUse = outline ? 0xC : 0;
    return def;
}

TEST(StdFontTable, FilledByFaceSizeAndOutline) {
    wStdFontRow rows[] = {
        {"System Proportional", 0, 0, 0},
        {"Courier", 8, 0, 0},
        {"Courier", 10, 0, 0},
        {"Courier", 10, 4, 0},
        {"Helv", 8, 0, 0},
        {"Symbol", 12, 4, 0},
        {"", 0, 0, 0},
    };
    FakeFonts fonts;
    fonts["System Proportional"] = {Def(5, 10, false)};
    // The later of two descriptions for the same row wins; outline and
    // bitmap rows take only their kind.
    fonts["Courier"] = {Def(11, 8, false), Def(12, 10, false), Def(13, 10, false),
                        Def(14, 10, true), Def(15, 12, false)};
    fonts["Helv"] = {Def(21, 10, false)};  // no 8-point Helv
    tsr::graphics::FillStdFontTable(rows, FakeEnumerate, &fonts);
    // Row by row: 8-point Courier takes 11, bitmap 10-point Courier takes 13 over the earlier 12,
    // and the outline row takes 14. Number 15 fits no row. Helv at 8 points and Symbol find
    // nothing and fall back to the first row's 5.
    long expected[] = {5, 11, 13, 14, 5, 5};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(rows[i].match, expected[i]) << i;
    EXPECT_EQ(rows[6].match, 0);  // the terminator
}

// The enumerators are used as indexes, so the rows have to stay in enumerator order. wStdFontCount
// is itself the index of the terminator, which makes the table one row longer than the count.
TEST(StdFontTable, RowsAndTerminator) {
    EXPECT_STREQ(StdFontTable[wSystemProportional].faceName, "System Proportional");
    EXPECT_STREQ(StdFontTable[wCourierBoldItalic12].faceName, "Courier Bold Italic");
    EXPECT_EQ(StdFontTable[wHelv24].pointSize, 24);
    EXPECT_EQ(StdFontTable[wTmsRmnOutline12].flags, wStdFontRow::outline);
    EXPECT_STREQ(StdFontTable[wSymbol12].faceName, "Symbol");
    EXPECT_EQ(StdFontTable[wSystemMonospaced10].pointSize, 10);
    EXPECT_STREQ(StdFontTable[wStdFontCount].faceName, "");
}

TEST_F(FontTest, StdFaceInfoBuildsTheTableFirst) {
    for (wStdFontRow& row : StdFontTable) row.match = 0;
    // Null output pointers are accepted, and the table still has to be built by the call.
    StdFaceInfo(0, nullptr, nullptr, nullptr);
    ASSERT_NE(StdFontTable[0].match, 0);
    // No row may stay at 0, even for a face that is not installed, because unmatched rows take the
    // first row's match.
    for (int i = 0; i < wStdFontCount; ++i) EXPECT_NE(StdFontTable[i].match, 0) << i;

    char face[32] = "unchanged";
    short points = -1;
    long match = -1;
    StdFaceInfo(wHelv10, face, &points, &match);
    EXPECT_STREQ(face, "Helv");
    EXPECT_EQ(points, 10);
    EXPECT_EQ(match, StdFontTable[wHelv10].match);
    StdFaceInfo(wStdFontCount, face, &points, &match);  // beyond the table
    // An index beyond the table leaves the outputs alone, so the face from the previous call is
    // still there.
    EXPECT_STREQ(face, "Helv");
}

// ---- Enumeration -------------------------------------------------------------------

std::vector<std::string> Names(tDList<bString>* list) {
    // The strings are copied out, so the names stay valid after the list is deleted.
    std::vector<std::string> names;
    for (unsigned long i = 0; i < list->Count(); ++i)
        names.emplace_back(*static_cast<bString*>(list->getSubscript(i)));
    return names;
}

TEST_F(FontTest, EnumFontFacesNamesEachFaceOnce) {
    std::unique_ptr<tDList<bString>> all(ps->EnumFontFaces(3));
    ASSERT_NE(all, nullptr);
    std::vector<std::string> names = Names(all.get());
    ASSERT_FALSE(names.empty());
    // A set drops duplicates, so equal sizes mean that no face was listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());

    std::unique_ptr<tDList<bString>> outline(ps->EnumFontFaces(3 | 4));
    std::vector<std::string> kept = Names(outline.get());
    for (const char* classic : {"Helv", "Tms Rmn", "Courier"}) {
        bool listed = std::find(names.begin(), names.end(), classic) != names.end();
        bool still = std::find(kept.begin(), kept.end(), classic) != kept.end();
        // Compared with the full list rather than with true, so the test also holds where one of
        // these faces is not installed.
        EXPECT_EQ(still, listed) << classic;
    }
    std::unique_ptr<tDList<bString>> none(ps->EnumFontFaces(0));
    // No kind asked for gives an empty list, not a null pointer.
    EXPECT_EQ(none->Count(), 0u);
}

TEST_F(FontTest, EnumFontsDescribesTheFontsOfOneFace) {
    LONG count = 0;
    // With a count of 0 and no buffer GpiQueryFonts returns no metrics, only the number of fonts
    // it left out, which here is the total.
    LONG total = GpiQueryFonts(hps(), QF_PUBLIC | QF_PRIVATE,
                               reinterpret_cast<PSZ>(const_cast<char*>("Courier")), &count,
                               sizeof(FONTMETRICS), nullptr);
    std::unique_ptr<tDList<wFontDef>> defs(ps->EnumFonts("Courier", 0));
    ASSERT_NE(defs, nullptr);
    EXPECT_EQ(static_cast<LONG>(defs->Count()), total);
    for (unsigned long i = 0; i < defs->Count(); ++i) {
        auto* def = static_cast<wFontDef*>(defs->getSubscript(i));
        EXPECT_STREQ(def->szFacename, "Courier");
        EXPECT_EQ(def->usRecordLength, 56);
        EXPECT_EQ(def->fsType & 3, 0);
        EXPECT_NE(def->usCodePage, 0);
    }
    // With 4 only outline fonts may be listed. The loop also passes when there are none.
    std::unique_ptr<tDList<wFontDef>> outline(ps->EnumFonts("Courier", 4));
    for (unsigned long i = 0; i < outline->Count(); ++i)
        EXPECT_EQ(static_cast<wFontDef*>(outline->getSubscript(i))->fsFontUse & 4, 4);
}

}  // namespace
