// Colour tables: the default table and the special values, loaded tables
// and RGB mode, their queries and errors, and the system colours.
#include <iterator>

#include "render_support.h"

namespace {

using tsr::gpi::ColourTable;

// Bits are set above 0xFFFFFF here, so no 24-bit colour can equal this value, and one ULONG can
// carry either a colour or a refusal.
constexpr ULONG kUnset = 0xDEADBEEF;

// What a colour resolves to in a table; kUnset when it names none.
ULONG Resolve(const ColourTable& table, LONG colour, bool background = false) {
    // Starting from kUnset means a resolver that answers TRUE without writing its result also
    // shows up, as kUnset where a colour is expected.
    ULONG rgb = kUnset;
    return tsr::gpi::ResolveColour(table, colour, background, rgb) ? rgb : kUnset;
}

TEST(ColourTables, TheDefaultTableAndTheSpecialValues) {
    const ColourTable table;
    // The background flag matters for CLR_DEFAULT, which gives 0x000000 without it and 0xFFFFFF
    // with it; CLR_BLACK stays 0x000000 even with it set.
    struct Case {
        LONG colour;
        bool background;
        ULONG rgb;
    } cases[] = {
        {CLR_BACKGROUND, false, 0xFFFFFF},
        {CLR_BLUE, false, 0x0000FF},
        {CLR_RED, false, 0xFF0000},
        {CLR_PINK, false, 0xFF00FF},
        {CLR_GREEN, false, 0x00FF00},
        {CLR_CYAN, false, 0x00FFFF},
        {CLR_YELLOW, false, 0xFFFF00},
        {CLR_NEUTRAL, false, 0x000000},
        {CLR_DARKGRAY, false, 0x808080},
        {CLR_DARKBLUE, false, 0x000080},
        {CLR_DARKRED, false, 0x800000},
        {CLR_DARKPINK, false, 0x800080},
        {CLR_DARKGREEN, false, 0x008000},
        {CLR_DARKCYAN, false, 0x008080},
        {CLR_BROWN, false, 0x808000},
        {CLR_PALEGRAY, false, 0xCCCCCC},
        {CLR_WHITE, false, 0xFFFFFF},
        {CLR_BLACK, true, 0x000000},
        {CLR_DEFAULT, false, 0x000000},
        {CLR_DEFAULT, true, 0xFFFFFF},
        {CLR_TRUE, false, 0xFFFFFF},
        {CLR_FALSE, false, 0x000000},
        {SYSCLR_WINDOW, false, 0xFFFFFF},
        {SYSCLR_WINDOWTEXT, false, 0x000000},
        {SYSCLR_BUTTONMIDDLE, false, 0xCCCCCC},
        {SYSCLR_BUTTONLIGHT, false, 0xFFFFFF},
        {SYSCLR_BUTTONDARK, false, 0x808080},
        {SYSCLR_DIALOGBACKGROUND, false, 0xCCCCCC},
        {SYSCLR_BACKGROUND, false, tsr::display::kDesktopColour},
        {SYSCLR_ACTIVETITLE, false, 0x000080},
        {16, false, kUnset},
        {0x123456, false, kUnset},
        {-6, false, kUnset},
        {-9, false, kUnset},
        {SYSCLR_SHADOWHILITEBGND - 1, false, kUnset},
        {CLR_ERROR, false, kUnset},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(table, c.colour, c.background), c.rgb) << c.colour;
        // Validity has to agree with resolution: index 16, just past the default table, expects
        // kUnset and so must be invalid too.
        EXPECT_EQ(tsr::gpi::ValidColour(table, c.colour), c.rgb != kUnset) << c.colour;
    }
    // Indexes 0 to 15 are the whole default table, so DefaultColour has to match a table on which
    // nothing was loaded.
    for (LONG i = 0; i < 16; ++i) EXPECT_EQ(tsr::gpi::DefaultColour(i), Resolve(table, i));
}

TEST(ColourTables, InRgbModeColoursAreRgbValues) {
    ColourTable table;
    // The format alone switches the mode; no entries are loaded for it.
    table.format = LCOLF_RGB;
    EXPECT_EQ(Resolve(table, 0x123456), 0x123456u);
    EXPECT_EQ(Resolve(table, CLR_RED), 0x000002u) << "an index is an RGB value";
    EXPECT_EQ(Resolve(table, 0xFFFFFF), 0xFFFFFFu);
    // 0x1000000 is one past 0xFFFFFF, the largest RGB value, and is refused rather than masked
    // down to black.
    EXPECT_EQ(Resolve(table, 0x1000000), kUnset);
    // Special values and system colours keep their meaning in RGB mode and are not read as RGB
    // numbers.
    EXPECT_EQ(Resolve(table, CLR_DEFAULT, true), 0xFFFFFFu);
    EXPECT_EQ(Resolve(table, SYSCLR_BUTTONDARK), 0x808080u);
}

// System colours live outside a ColourTable and outlast this test, so the old value is saved first
// and put back.
TEST(ColourTables, SystemColoursCanBeChangedAndOnlyThose) {
    ULONG old = 0;
    ASSERT_TRUE(tsr::gpi::SystemColour(SYSCLR_HELPHILITE, old));
    ASSERT_TRUE(tsr::gpi::SetSystemColour(SYSCLR_HELPHILITE, 0x102030));
    // A newly built table already sees the change, which shows that the colour is shared between
    // tables. This is an EXPECT so that a failure still reaches the restoring call below.
    EXPECT_EQ(Resolve(ColourTable{}, SYSCLR_HELPHILITE), 0x102030u);
    EXPECT_TRUE(tsr::gpi::SetSystemColour(SYSCLR_HELPHILITE, old));
    // The refusals come after the restore: a value above 24 bits, an ordinary colour index, and
    // the index just past SYSCLR_HELPHILITE.
    EXPECT_FALSE(tsr::gpi::SetSystemColour(SYSCLR_HELPHILITE, 0x1000000));
    EXPECT_FALSE(tsr::gpi::SetSystemColour(CLR_RED, 0));
    EXPECT_FALSE(tsr::gpi::SetSystemColour(SYSCLR_HELPHILITE + 1, 0));
    ULONG rgb = 0;
    EXPECT_FALSE(tsr::gpi::SystemColour(SYSCLR_SHADOWHILITEBGND - 1, rgb));
}

class LogColorTable : public gpitest::WindowSpace {
protected:
    // With options 0 the index goes through the table in force; LCOLOPT_INDEX makes it an index of
    // the default table even in RGB mode.
    LONG Rgb(LONG index, ULONG options = 0) { return GpiQueryRGBColor(hps_, options, index); }
};

TEST_F(LogColorTable, ALoadedTableKeepsTheColoursItDoesNotLoad) {
    LONG consecutive[] = {0x111111, 0x222222};
    // Start 2 and count 2 fill indexes 2 and 3, so the neighbours CLR_BLUE (1) and CLR_GREEN (4)
    // must keep their default colours.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_CONSECRGB, 2, 2, consecutive));
    EXPECT_EQ(Rgb(CLR_BLUE), 0x0000FF);
    EXPECT_EQ(Rgb(2), 0x111111);
    EXPECT_EQ(Rgb(3), 0x222222);
    EXPECT_EQ(Rgb(CLR_GREEN), 0x00FF00);
    // The array holds index and colour in turn, and the count passed below is 4 because it counts
    // LONGs, not pairs. The indexes need not ascend: 20 comes before 0.
    LONG pairs[] = {20, 0x333333, 0, 0x444444};
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 4, pairs));
    EXPECT_EQ(Rgb(2), 0x111111) << "merged with the table in force";
    EXPECT_EQ(Rgb(20), 0x333333);
    // Loading 20 stretches the table past its 16 default entries; an index in the gap becomes
    // valid and black instead of an error.
    EXPECT_EQ(Rgb(19), 0x000000) << "between, never loaded";
    EXPECT_EQ(Rgb(0), 0x444444);
    LONG data[4] = {};
    ASSERT_TRUE(GpiQueryColorData(hps_, 4, data));
    EXPECT_EQ(data[QCD_LCT_FORMAT], LCOLF_INDRGB);
    EXPECT_EQ(data[QCD_LCT_LOINDEX], 0);
    EXPECT_EQ(data[QCD_LCT_HIINDEX], 20);
    LONG one[] = {0x555555};
    // LCOL_RESET drops the earlier loads before this one is applied: 2 is red again, 4 takes the
    // new value, and 20 is out of range once more.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_CONSECRGB, 4, 1, one));
    EXPECT_EQ(Rgb(2), 0xFF0000) << "reset first";
    EXPECT_EQ(Rgb(4), 0x555555);
    EXPECT_EQ(Rgb(20), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_COLOR_INDEX});
    // LCOLF_DEFAULT brings the default table back without LCOL_RESET and needs neither a count nor
    // an array, so the highest index is 15 again.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_DEFAULT, 0, 0, nullptr));
    EXPECT_EQ(Rgb(4), 0x00FF00);
    ASSERT_TRUE(GpiQueryColorData(hps_, 4, data));
    EXPECT_EQ(data[QCD_LCT_FORMAT], LCOLF_DEFAULT);
    EXPECT_EQ(data[QCD_LCT_HIINDEX], 15);
}

TEST_F(LogColorTable, RefusedRequestsChangeNothing) {
    LONG values[] = {1, 0x010203, 2, 0x040506};
    LONG badRgb[] = {1, 0x1000000};
    LONG badIndex[] = {-1, 0, 0x10000, 0};
    // The highest index is 0xFFFF: a start of 0x10000 is a bad start, while 0xFFFF with count 2
    // has a good start but runs past the end and is a bad count. The odd count 3 is refused for
    // LCOLF_INDRGB because it splits a pair.
    struct Case {
        ULONG options;
        LONG format, start, count;
        LONG* table;
        ULONG error;
    } cases[] = {
        {0x100, LCOLF_CONSECRGB, 0, 1, values, PMERR_INV_COLOR_OPTIONS},
        {LCOL_REALIZED, LCOLF_CONSECRGB, 0, 1, values, PMERR_INV_COLOR_OPTIONS},
        {0, LCOLF_PALETTE, 0, 1, values, PMERR_INV_COLOR_FORMAT},
        {0, 99, 0, 1, values, PMERR_INV_COLOR_FORMAT},
        {0, LCOLF_CONSECRGB, 0, -1, values, PMERR_INV_LENGTH_OR_COUNT},
        {0, LCOLF_INDRGB, 0, 3, values, PMERR_INV_LENGTH_OR_COUNT},
        {0, LCOLF_CONSECRGB, -1, 1, values, PMERR_INV_COLOR_START_INDEX},
        {0, LCOLF_CONSECRGB, 0x10000, 1, values, PMERR_INV_COLOR_START_INDEX},
        {0, LCOLF_CONSECRGB, 0xFFFF, 2, values, PMERR_INV_LENGTH_OR_COUNT},
        {0, LCOLF_CONSECRGB, 0, 2, badRgb, PMERR_INV_RGBCOLOR},
        {0, LCOLF_INDRGB, 0, 2, badRgb, PMERR_INV_RGBCOLOR},
        {0, LCOLF_INDRGB, 0, 2, badIndex, PMERR_INV_COLOR_INDEX},
        {0, LCOLF_INDRGB, 0, 4, badIndex + 0, PMERR_INV_COLOR_INDEX},
        {0, LCOLF_CONSECRGB, 0, 1, nullptr, PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(GpiCreateLogColorTable(hps_, c.options, c.format, c.start, c.count, c.table))
            << c.format << " " << c.count;
        EXPECT_EQ(LastCode(), c.error) << c.format << " " << c.count;
        // A load applied before its error was found would show here: as pairs, the values array
        // puts 0x010203 at index 1 and 0x040506 at index 2.
        EXPECT_EQ(Rgb(1), 0x0000FF);
        EXPECT_EQ(Rgb(2), 0xFF0000);
    }
    EXPECT_FALSE(GpiCreateLogColorTable(0, 0, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
}

TEST_F(LogColorTable, RgbModeAnswersTheValuesThemselves) {
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_EQ(Rgb(0x123456), 0x123456);
    // Without the option CLR_BLUE would be the RGB value 1, since options 0 reads the number
    // itself in this mode.
    EXPECT_EQ(Rgb(CLR_BLUE, LCOLOPT_INDEX), 0x0000FF) << "an index of the default table";
    EXPECT_EQ(Rgb(0x1000000), GPI_ALTERROR);
    // In RGB mode the index of a colour is the colour itself, so no nearest match is searched for.
    EXPECT_EQ(GpiQueryColorIndex(hps_, 0, 0x654321), 0x654321);
    LONG entries[2] = {};
    // There are no entries to copy in this mode, so the answer is the QLCT_RGB code instead of a
    // count.
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 0, 2, entries), QLCT_RGB);
    LONG data[4] = {};
    ASSERT_TRUE(GpiQueryColorData(hps_, 4, data));
    EXPECT_EQ(data[QCD_LCT_FORMAT], LCOLF_RGB);
    EXPECT_EQ(data[QCD_LCT_HIINDEX], 0xFFFFFF);
}

TEST_F(LogColorTable, TheNearestIndexAndColour) {
    // The queried colours lie near a table entry or on it: 0xD0D0D0 is 4 away from pale gray
    // 0xCCCCCC in each channel but 47 from white. Exact white answers index 0, not the special
    // value CLR_WHITE.
    struct Case {
        LONG rgb, index;
    } cases[] = {{0xFE0101, CLR_RED},     {0x7F7F7F, CLR_DARKGRAY}, {0xFFFFFF, CLR_BACKGROUND},
                 {0x000000, CLR_NEUTRAL}, {0xD0D0D0, CLR_PALEGRAY}, {0x000070, CLR_DARKBLUE}};
    for (const Case& c : cases) EXPECT_EQ(GpiQueryColorIndex(hps_, 0, c.rgb), c.index) << c.rgb;
    EXPECT_EQ(GpiQueryColorIndex(hps_, 0, -1), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_RGBCOLOR});
    // Unlike the index query, this one is not bound to the 16 table colours, so a 24-bit value
    // comes back unrounded.
    EXPECT_EQ(GpiQueryNearestColor(hps_, 0, 0x123457), 0x123457);
    EXPECT_EQ(GpiQueryNearestColor(hps_, 0, 0x1000000), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_RGBCOLOR});
    EXPECT_EQ(GpiQueryNearestColor(hps_, 0x100, 0), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_COLOR_OPTIONS});
}

TEST_F(LogColorTable, QueryingTheTableCopiesWhatFits) {
    LONG entries[6] = {};
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 0, 6, entries), QLCT_NOTLOADED);
    LONG values[] = {0x010101, 0x020202, 0x030303};
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_CONSECRGB, 16, 3, values));
    // The three values sit at 16 to 18, so from 15 there are 18 - 15 + 1 = 4 entries to copy
    // although 6 would fit. The first is the default colour of index 15.
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 15, 6, entries), 4);
    const LONG plain[] = {0xCCCCCC, 0x010101, 0x020202, 0x030303};
    EXPECT_TRUE(std::equal(std::begin(plain), std::end(plain), entries));
    // Room for 5 LONGs holds two whole pairs, and the answer counts LONGs, hence 4.
    EXPECT_EQ(GpiQueryLogColorTable(hps_, LCOLOPT_INDEX, 17, 5, entries), 4) << "whole pairs";
    const LONG pairs[] = {17, 0x020202, 18, 0x030303};
    EXPECT_TRUE(std::equal(std::begin(pairs), std::end(pairs), entries));
    // A start past the last index is no error and copies nothing, whereas a negative start is
    // refused.
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 40, 6, entries), 0);
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, -1, 6, entries), QLCT_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_COLOR_START_INDEX});
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 0, -1, entries), QLCT_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    EXPECT_EQ(GpiQueryLogColorTable(hps_, 0, 0, 1, nullptr), QLCT_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(GpiQueryColorData(hps_, -1, entries));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
    // The sevens mark slots the query must leave alone when the count asks for more items than
    // exist.
    LONG data[6] = {7, 7, 7, 7, 7, 7};
    ASSERT_TRUE(GpiQueryColorData(hps_, 6, data));
    EXPECT_EQ(data[QCD_LCT_HIINDEX], 18);
    EXPECT_EQ(data[4], 7) << "past the four items";
}

// What was drawn keeps its colours when the table changes; what is drawn
// later takes the new ones.
TEST_F(LogColorTable, ReloadingTheTableLeavesWhatIsDrawn) {
    tsr::gpi::Shape box;
    box.MoveTo({0, 0});
    box.LineTo({4, 0});
    box.LineTo({4, 4});
    box.Close();
    // Each call fills a 4 by 4 square shifted right by dx, so the squares at 0 and 10 do not
    // overlap and can be compared after the table changes.
    auto fill = [&](double dx) {
        const tsr::gpi::Shape moved = gpitest::Rectangle(dx, 0, dx + 4, 4);
        WithPs([&](tsr::gpi::PresSpace& ps) {
            // The attribute stays CLR_RED for both fills. The index is turned into a colour when
            // the shape is filled, which is why the same attribute gives red first and green
            // later.
            ps.attrs.area.lColor = CLR_RED;
            ASSERT_TRUE(tsr::gpi::FillShape(ps, moved, false));
        });
    };
    fill(0);
    LONG green[] = {CLR_RED, 0x00FF00};
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 2, green));
    // Read before anything else is drawn, so a reload that recoloured existing pels would be
    // caught here.
    EXPECT_EQ(Pel(1, 1), 0xFF0000u);
    fill(10);
    EXPECT_EQ(Pel(11, 1), 0x00FF00u);
    EXPECT_EQ(Pel(1, 1), 0xFF0000u);
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
}

}  // namespace
