// The window manager's drawing calls on a window of the headless screen:
// filling, inverting and framing rectangles, drawing bitmaps, and the
// system colours.
#include <functional>

#include "tests/platform/pmgpi/screen.h"

namespace {

using pmtest::ScreenTest;

// Colours are 0xRRGGBB values, so an XOR mix can be written as a constant expression: kRed ^ kBlue
// is 0xFF00FF, and kBlue ^ kWhite, the complement of blue, is 0xFFFF00.
constexpr ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The cast lets the answer be compared with a pel. A failed query's -1 turns into the largest
// ULONG, which no 24-bit pel equals, so a failure cannot pass for a colour.
ULONG SysColour(LONG index) { return ULONG(WinQuerySysColor(HWND_DESKTOP, index, 0)); }

// Shared by the rectangle, border and bitmap tests. hps_ takes RGB values as colours, which is why
// the tests can hand kGreen or kRed straight to the calls.
class Drawing : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The first pair of colours is what DB_AREAATTRS draws with, white border and black
        // interior; the second pair is what DBM_IMAGEATTRS uses for 1 and 0 pels.
        RgbColours(hps_, kWhite, 0, kWhite, 0);
    }

    // The pels of rect (exclusive) all hold rgb.
    static void ExpectRect(const RECTL& r, ULONG rgb, const char* what) {
        // ASSERT_EQ leaves this helper at the first differing pel, so a bad rectangle reports one
        // place instead of hundreds. The calling test still runs on.
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x)
                ASSERT_EQ(Pel(x, y), rgb) << what << " at " << x << "," << y;
    }
};

TEST_F(Drawing, FillRectPaintsInsideItsLeftAndBottomEdgesOnly) {
    // The right and top edges are exclusive: columns 4 to 9 and rows 6 to 8 are filled, 18 pels.
    RECTL rect{4, 6, 10, 9};
    ASSERT_TRUE(WinFillRect(hps_, &rect, LONG(kGreen)));
    ExpectRect(rect, kGreen, "inside");
    // Column 10 and row 9 are the rectangle's own xRight and yTop, so a fill that included them
    // would show here. The window starts out black, hence 0.
    EXPECT_EQ(Pel(10, 6), 0u) << "right edge";
    EXPECT_EQ(Pel(4, 9), 0u) << "top edge";
    // One pel left of and one below the filled corner, which catches a fill that is shifted as a
    // whole.
    EXPECT_EQ(Pel(3, 6), 0u);
    EXPECT_EQ(Pel(4, 5), 0u);
}

TEST_F(Drawing, RectanglesAreInWorldCoordinates) {
    // MAKEFIXED(2, 0) is 2.0 in 16.16 fixed point, the scale for x and y; the last element is a
    // plain 1.
    MATRIXLF twice{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &twice, TRANSFORM_REPLACE));
    RECTL rect{1, 1, 3, 2};
    ASSERT_TRUE(WinFillRect(hps_, &rect, LONG(kGreen)));
    // Each world coordinate is doubled before filling, so {1, 1, 3, 2} covers columns 2 to 5 and
    // rows 2 to 3 of the window.
    ExpectRect(RECTL{2, 2, 6, 4}, kGreen, "twice the size");
    EXPECT_EQ(Pel(6, 2), 0u);
    EXPECT_EQ(Pel(2, 4), 0u);
    EXPECT_EQ(Pel(1, 2), 0u);
}

TEST_F(Drawing, FillRectTakesSystemColoursAndColourTableIndexes) {
    RECTL rect{0, 0, 2, 2};
    // The SYSCLR_ indexes are negative, so they cannot be taken for RGB values even in a space
    // whose colours are RGB.
    ASSERT_TRUE(WinFillRect(hps_, &rect, SYSCLR_WINDOW));
    EXPECT_EQ(Pel(0, 0), SysColour(SYSCLR_WINDOW));
    ASSERT_TRUE(WinFillRect(hps_, &rect, SYSCLR_ACTIVEBORDER));
    EXPECT_EQ(Pel(1, 1), SysColour(SYSCLR_ACTIVEBORDER));
    // A second space on the same window, left without an RGB table, so that colours given to it
    // are indexes.
    HPS indexed = WinGetPS(hwnd_);  // the default colour table
    // The table is asked what CLR_RED stands for, so the test does not depend on it being exactly
    // kRed.
    const ULONG red = ULONG(GpiQueryRGBColor(indexed, 0, CLR_RED));
    ASSERT_TRUE(WinFillRect(indexed, &rect, CLR_RED));
    EXPECT_EQ(Pel(0, 0), red);
    // Empties the stored error first, so that the code read below can only come from the refused
    // fill.
    WinGetLastError(hab_);
    // The same number is a valid colour in hps_; here it is looked up as an index and lies outside
    // the table.
    EXPECT_FALSE(WinFillRect(indexed, &rect, 0x123456)) << "no such index";
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_COLOR_ATTR));
    // The refused fill must leave the earlier red in place.
    EXPECT_EQ(Pel(0, 0), red);
    EXPECT_TRUE(WinReleasePS(indexed));
}

TEST_F(Drawing, InvertRectInvertsExactlyAndTwiceRestores) {
    Paint(RECTL{0, 0, 8, 8}, 0x123456);
    RECTL rect{2, 2, 6, 6};
    ASSERT_TRUE(WinInvertRect(hps_, &rect));
    // Every bit of the 24 is flipped: 0x12, 0x34, 0x56 become 0xED, 0xCB, 0xA9.
    ExpectRect(rect, 0xEDCBA9, "inverted");
    EXPECT_EQ(Pel(6, 2), 0x123456u);
    ASSERT_TRUE(WinInvertRect(hps_, &rect));
    // Checks the whole painted square, not just rect, so pels changed around the rectangle by
    // either call are found as well.
    ExpectRect(RECTL{0, 0, 8, 8}, 0x123456, "restored");
}

// A border 2 pels wide and 1 high in a 10 x 8 rectangle at (2, 2).
TEST_F(Drawing, BorderSidesAndInterior) {
    // Outer edges of the border. The interior below is 2 pels in from left and right and 1 pel in
    // from bottom and top, which leaves 80 - 36 = 44 border pels.
    const RECTL rect{2, 2, 12, 10};
    const RECTL inside{4, 3, 10, 9};
    // A border pel lies in rect but not in inside. Both tests are half-open, like the rectangles
    // themselves, so (4, 3) is already interior while (3, 3) is border.
    auto isBorder = [&](LONG x, LONG y) {
        return x >= rect.xLeft && x < rect.xRight && y >= rect.yBottom && y < rect.yTop &&
               !(x >= inside.xLeft && x < inside.xRight && y >= inside.yBottom && y < inside.yTop);
    };
    // One drawing mode with the colours it must leave. kRed is passed for the border and kGreen
    // for the interior; without DB_INTERIOR the interior keeps the blue, and the destination
    // invert and area attribute cases use neither argument.
    struct Case {
        const char* what;
        ULONG flags;
        ULONG border, interior;  // expected over a blue background
    } cases[] = {
        {"pattern copy", DB_PATCOPY, kRed, kBlue},
        {"with the interior", DB_PATCOPY | DB_INTERIOR, kRed, kGreen},
        {"pattern invert", DB_PATINVERT, kRed ^ kBlue, kBlue},
        {"destination invert", DB_DESTINVERT, kBlue ^ kWhite, kBlue},
        {"inverting the interior too", DB_DESTINVERT | DB_INTERIOR, kBlue ^ kWhite, kBlue ^ kWhite},
        {"area attributes", DB_AREAATTRS | DB_INTERIOR, kWhite, 0x000000},
    };
    for (const Case& c : cases) {
        // The inverting modes depend on what is already there, so every case starts from the same
        // blue.
        Paint(RECTL{0, 0, 16, 16}, kBlue);
        // The call takes a pointer to a RECTL it may write to; the copy keeps rect fixed for
        // isBorder and the loops.
        RECTL r = rect;
        ASSERT_TRUE(WinDrawBorder(hps_, &r, 2, 1, LONG(kRed), LONG(kGreen), c.flags)) << c.what;
        // The scan runs 2 pels past the rectangle on all sides, so drawing outside it fails too.
        for (LONG y = 0; y < 12; ++y)
            for (LONG x = 0; x < 14; ++x) {
                const bool within =
                    x >= rect.xLeft && x < rect.xRight && y >= rect.yBottom && y < rect.yTop;
                // The order matters: the border is tested first, because a border pel is also
                // within the rectangle.
                const ULONG expected = isBorder(x, y) ? c.border : within ? c.interior : kBlue;
                ASSERT_EQ(Pel(x, y), expected) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(Drawing, BorderModesAndSizes) {
    // The area mix: XOR of clrFore.
    Paint(RECTL{0, 0, 16, 16}, kBlue);
    // Only the mix mode is set, as the ABB_MIX_MODE mask says; the other members of the bundle are
    // not looked at. FM_XOR stays in force for the rest of the test.
    AREABUNDLE xor_{};
    xor_.usMixMode = FM_XOR;
    ASSERT_TRUE(GpiSetAttrs(hps_, PRIM_AREA, ABB_MIX_MODE, 0, &xor_));
    RECTL r{0, 0, 4, 4};
    ASSERT_TRUE(WinDrawBorder(hps_, &r, 1, 1, LONG(kRed), 0, DB_AREAMIXMODE));
    // The border is red mixed into blue, 0xFF00FF; the pel one step inwards is interior and stays
    // blue.
    EXPECT_EQ(Pel(0, 0), kRed ^ kBlue);
    EXPECT_EQ(Pel(1, 1), kBlue);
    // Standard: the thin border's size, one pel here.
    RECTL standard{6, 0, 12, 6};
    // The area mix is still XOR, yet the expected colour is plain kRed: a standard border does not
    // use it.
    ASSERT_TRUE(WinDrawBorder(hps_, &standard, 1, 1, LONG(kRed), 0, DB_STANDARD));
    EXPECT_EQ(Pel(6, 3), kRed);
    EXPECT_EQ(Pel(7, 3), kBlue);
    // Sides wider than the rectangle fill it, each pel once.
    RECTL narrow{0, 8, 3, 11};
    // Sides of 5 in a 3 x 3 rectangle overlap. If they were drawn one after another, a pel covered
    // twice would be inverted back to blue.
    ASSERT_TRUE(WinDrawBorder(hps_, &narrow, 5, 5, 0, 0, DB_DESTINVERT));
    ExpectRect(narrow, kBlue ^ kWhite, "inverted once");
    // The dialog border: the active border colour, or the inactive one.
    RECTL dialog{4, 8, 14, 16};
    // The red and green passed here must not appear, since the dialog border picks its own colour.
    // Its sides cover columns 4 to 6 and rows 8 to 10, so (6, 10) is the last border pel of that
    // corner and (7, 11) the first of the interior.
    ASSERT_TRUE(WinDrawBorder(hps_, &dialog, 3, 3, LONG(kRed), LONG(kGreen), DB_DLGBORDER));
    EXPECT_EQ(Pel(4, 8), SysColour(SYSCLR_ACTIVEBORDER));
    EXPECT_EQ(Pel(6, 10), SysColour(SYSCLR_ACTIVEBORDER));
    EXPECT_EQ(Pel(7, 11), kBlue);
    // With DB_DLGBORDER, DB_PATINVERT selects the inactive colour and does not invert: the result
    // is that colour itself, over the active border drawn before.
    ASSERT_TRUE(WinDrawBorder(hps_, &dialog, 3, 3, 0, 0, DB_DLGBORDER | DB_PATINVERT));
    EXPECT_EQ(Pel(4, 8), SysColour(SYSCLR_INACTIVEBORDER));
    WinGetLastError(hab_);
    EXPECT_FALSE(WinDrawBorder(hps_, &dialog, 1, 1, 0, 0, 0x4000));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_DRAW_BORDER_OPTION));
    EXPECT_FALSE(WinDrawBorder(hps_, &dialog, 1, 1, 0, 0, 5));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_DRAW_BORDER_OPTION));
}

// Adds two small bitmaps to the fixture, one with a different colour for each pel so that a
// swapped row or column shows, and a monochrome one whose colours come from the call or the space.
class DrawBitmap : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        // 2 x 2: red, green on the bottom row, blue, white above.
        const BYTE colour[16] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,
                                 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};
        // Rows are padded to 4 bytes: 2 pels of 24 bits are 6 bytes, stored as 8, so the two rows
        // take 16.
        colour_ = Bitmap(2, 2, 24, colour);
        // 2 x 1 monochrome: 1 0.
        const BYTE mono[4] = {0x80, 0, 0, 0};
        // One byte would hold both pels, but the row is padded to 4 bytes as well.
        mono_ = Bitmap(2, 1, 1, mono, {0x000000, 0xFFFFFF});
        // Grey is neither a colour of the bitmaps nor the inverse of one, so a pel that still
        // holds it was not drawn on.
        Paint(RECTL{0, 0, 16, 16}, 0x808080);
    }
    void TearDown() override {
        // The bitmaps go before the base class takes down what they were made with.
        GpiDeleteBitmap(colour_);
        GpiDeleteBitmap(mono_);
        Drawing::TearDown();
    }
    HBITMAP colour_ = 0, mono_ = 0;
};

TEST_F(DrawBitmap, AtAPointOnePelForEach) {
    POINTL at{3, 4};
    // The point is where the bitmap's bottom left pel goes, so the first bitmap row lands on y = 4
    // and the second on y = 5.
    ASSERT_TRUE(WinDrawBitmap(hps_, colour_, nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(Pel(3, 4), kRed);
    EXPECT_EQ(Pel(4, 4), kGreen);
    EXPECT_EQ(Pel(3, 5), kBlue);
    EXPECT_EQ(Pel(4, 5), kWhite);
    EXPECT_EQ(Pel(5, 4), 0x808080u);
    // The source rectangle is exclusive at right and top: column 1 only, rows 0 and 1, giving
    // green with white above it.
    RECTL part{1, 0, 2, 2};  // the right column
    POINTL other{8, 8};
    ASSERT_TRUE(WinDrawBitmap(hps_, colour_, &part, &other, 0, 0, DBM_NORMAL));
    EXPECT_EQ(Pel(8, 8), kGreen);
    EXPECT_EQ(Pel(8, 9), kWhite);
    EXPECT_EQ(Pel(9, 8), 0x808080u);
}

TEST_F(DrawBitmap, StretchedIntoARectangleWithBothCornersIncluded) {
    // Unlike the rectangles of WinFillRect, the target includes its right and top edges: 2 to 5 is
    // 4 pels, twice the bitmap's size.
    RECTL into{2, 2, 5, 5};  // 4 x 4 pels
    // The parameter is declared as a point; with DBM_STRETCH it is read as a whole RECTL, hence
    // the cast.
    ASSERT_TRUE(
        WinDrawBitmap(hps_, colour_, nullptr, reinterpret_cast<PPOINTL>(&into), 0, 0, DBM_STRETCH));
    const ULONG colours[4] = {kRed, kGreen, kBlue, kWhite};
    // Each source pel becomes a 2 x 2 block. For x = 3, y = 1 the index is 0 * 2 + 1, green; for x
    // = 1, y = 2 it is 1 * 2 + 0, blue.
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(Pel(2 + x, 2 + y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;
    EXPECT_EQ(Pel(6, 2), 0x808080u);
    EXPECT_EQ(Pel(2, 6), 0x808080u);
}

TEST_F(DrawBitmap, InvertedAndHalftoned) {
    POINTL at{0, 0};
    // The bitmap's own colours are inverted and then copied. The grey underneath plays no part, so
    // white gives exactly 0.
    ASSERT_TRUE(WinDrawBitmap(hps_, colour_, nullptr, &at, 0, 0, DBM_INVERT));
    EXPECT_EQ(Pel(0, 0), kRed ^ kWhite);
    EXPECT_EQ(Pel(1, 1), 0u);
    RECTL into{4, 4, 7, 7};
    ASSERT_TRUE(WinDrawBitmap(hps_, colour_, nullptr, reinterpret_cast<PPOINTL>(&into), 0, 0,
                              DBM_STRETCH | DBM_HALFTONE));
    int drawn = 0, left = 0;
    for (LONG y = 4; y < 8; ++y)
        for (LONG x = 4; x < 8; ++x) {
            // Halftone leaves out every second pel, which then still shows the grey.
            const bool untouched = Pel(x, y) == 0x808080;
            (untouched ? left : drawn) += 1;
            // Each pel is compared with its left neighbour, so the first column has nothing to be
            // compared with.
            if (x > 4) {
                EXPECT_NE(untouched, Pel(x - 1, y) == 0x808080) << "alternate at " << x << "," << y;
            }
        }
    // Half of the 4 x 4 target: 8 pels drawn and 8 left alone.
    EXPECT_EQ(drawn, 8);
    EXPECT_EQ(left, 8);
}

TEST_F(DrawBitmap, MonochromeTakesTheColoursGivenOrTheImageColours) {
    POINTL at{0, 0};
    // The first colour argument goes to the 1 pels and the second to the 0 pels.
    ASSERT_TRUE(WinDrawBitmap(hps_, mono_, nullptr, &at, LONG(kRed), LONG(kBlue), DBM_NORMAL));
    EXPECT_EQ(Pel(0, 0), kRed) << "1 pel";
    EXPECT_EQ(Pel(1, 0), kBlue) << "0 pel";
    RgbColours(hps_, kWhite, 0, kGreen, 0x123456);
    // The same red and blue are passed again but must give way to the image colours just set in
    // the space.
    ASSERT_TRUE(WinDrawBitmap(hps_, mono_, nullptr, &at, LONG(kRed), LONG(kBlue), DBM_IMAGEATTRS));
    EXPECT_EQ(Pel(0, 0), kGreen);
    EXPECT_EQ(Pel(1, 0), 0x123456u);
    // Without DBM_IMAGEATTRS the arguments count again, each inverted: red becomes 0x00FFFF and
    // blue 0xFFFF00, whatever the previous draw left there.
    ASSERT_TRUE(WinDrawBitmap(hps_, mono_, nullptr, &at, LONG(kRed), LONG(kBlue), DBM_INVERT));
    EXPECT_EQ(Pel(0, 0), kRed ^ kWhite);
    EXPECT_EQ(Pel(1, 0), kBlue ^ kWhite);
}

TEST_F(DrawBitmap, RefusesBadArguments) {
    POINTL at{0, 0};
    struct Case {
        const char* what;
        // Held as a function so that the call is made inside the loop, after the old error has
        // been cleared, and not while the table is built.
        std::function<BOOL()> call;
        ULONG error;
    } cases[] = {
        {"bad bitmap", [&] { return WinDrawBitmap(hps_, 0x5555, nullptr, &at, 0, 0, 0); },
         PMERR_INV_HBITMAP},
        {"bad space", [&] { return WinDrawBitmap(0x5555, colour_, nullptr, &at, 0, 0, 0); },
         PMERR_INV_HPS},
        {"no point", [&] { return WinDrawBitmap(hps_, colour_, nullptr, nullptr, 0, 0, 0); },
         PMERR_INVALID_PARAMETERS},
        {"unknown flag", [&] { return WinDrawBitmap(hps_, colour_, nullptr, &at, 0, 0, 0x100); },
         PMERR_INV_OR_INCOMPAT_OPTIONS},
        {"bad colour", [&] { return WinDrawBitmap(hps_, mono_, nullptr, &at, -0x1000, 0, 0); },
         PMERR_INV_COLOR_ATTR},
    };
    for (const Case& c : cases) {
        WinGetLastError(hab_);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    // None of the refused calls may have drawn at the point they were given.
    EXPECT_EQ(Pel(0, 0), 0x808080u);
}

TEST_F(Drawing, ChangingSystemColoursRepaintsEveryWindow) {
    // The window must start with nothing to repaint, or the update rectangle below would prove
    // nothing.
    EXPECT_FALSE(WinQueryUpdateRect(hwnd_, nullptr));
    LONG pair[] = {SYSCLR_WINDOW, 0x336699};
    // The count is the number of LONGs in the table, not of pairs: one index and one value make 2.
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2, pair));
    RECTL update{};
    // EXPECT is used for these checks so that a failure still reaches the reset at the end.
    EXPECT_TRUE(WinQueryUpdateRect(hwnd_, &update));
    EXPECT_EQ(update.xRight, ScreenTest::kCx);
    EXPECT_EQ(update.yTop, ScreenTest::kCy);
    // The colours belong to the desktop and not to this window, so they are put back.
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
}

// These tests only set and query colours and read no pels, so a message queue is enough.
class SysColors : public pmtest::QueueTest {};

TEST_F(SysColors, SetQueryAndReset) {
    // Remembered before any change, because the reset at the end is judged against them.
    const ULONG window = SysColour(SYSCLR_WINDOW), frame = SysColour(SYSCLR_WINDOWFRAME);
    LONG pairs[] = {SYSCLR_WINDOW, 0x102030, SYSCLR_WINDOWFRAME, 0x405060};
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 4, pairs));
    EXPECT_EQ(SysColour(SYSCLR_WINDOW), 0x102030u);
    EXPECT_EQ(SysColour(SYSCLR_WINDOWFRAME), 0x405060u);
    LONG consecutive[] = {0x010101, 0x020202};
    // In this format the table holds values only. They go to consecutive indexes from
    // SYSCLR_WINDOW up, and SYSCLR_WINDOWFRAME is the next one.
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, SYSCLR_WINDOW, 2, consecutive));
    EXPECT_EQ(SysColour(SYSCLR_WINDOW), 0x010101u);
    EXPECT_EQ(SysColour(SYSCLR_WINDOWFRAME), 0x020202u) << "the next index up";
    ASSERT_TRUE(WinSetSysColors(HWND_DESKTOP, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    EXPECT_EQ(SysColour(SYSCLR_WINDOW), window);
    EXPECT_EQ(SysColour(SYSCLR_WINDOWFRAME), frame);
}

TEST_F(SysColors, ABadEntryChangesNothing) {
    const ULONG window = SysColour(SYSCLR_WINDOW);
    struct Case {
        const char* what;
        ULONG format;
        LONG first;
        // Where the table holds a pair with a fault, a good pair for SYSCLR_WINDOW comes first. A
        // call that stored entries while checking them would already have changed that colour when
        // it met the bad one.
        std::vector<LONG> table;
        ULONG error;
    } cases[] = {
        {"index",
         LCOLF_INDRGB,
         0,
         {SYSCLR_WINDOW, 1, SYSCLR_HELPHILITE + 1, 2},
         PMERR_INV_COLOR_INDEX},
        {"below the first",
         LCOLF_INDRGB,
         0,
         {SYSCLR_WINDOW, 1, SYSCLR_SHADOWHILITEBGND - 1, 2},
         PMERR_INV_COLOR_INDEX},
        {"value",
         LCOLF_INDRGB,
         0,
         {SYSCLR_WINDOW, 1, SYSCLR_MENU, 0x1000000},
         PMERR_INV_COLOR_DATA},
        {"past the last", LCOLF_CONSECRGB, SYSCLR_HELPHILITE, {1, 2}, PMERR_INV_COLOR_INDEX},
        {"odd pairs", LCOLF_INDRGB, 0, {SYSCLR_WINDOW}, PMERR_INV_LENGTH_OR_COUNT},
        {"format", LCOLF_RGB, 0, {}, PMERR_INV_COLOR_FORMAT},
    };
    // Not const, since the call takes a pointer to writable LONGs.
    for (Case& c : cases) {
        WinGetLastError(hab_);
        EXPECT_FALSE(WinSetSysColors(HWND_DESKTOP, 0, c.format, c.first, ULONG(c.table.size()),
                                     c.table.data()))
            << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
        // The good first entry must not have been applied either.
        EXPECT_EQ(SysColour(SYSCLR_WINDOW), window) << c.what;
    }
    // Compares the LONG directly, because -1 is how the query reports failure.
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HELPHILITE + 1, 0), -1);
    EXPECT_EQ(LastCode(), ULONG(PMERR_PARAMETER_OUT_OF_RANGE));
    EXPECT_EQ(WinQuerySysColor(0x5555, SYSCLR_WINDOW, 0), -1);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
}

}  // namespace
