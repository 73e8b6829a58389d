// WinDrawText on a window of the headless screen: alignment, extents,
// word breaks, mnemonics, erasing, the space's own colours, clipping,
// halftone, line breaks and refusals; pels read back from the screen.
#include <cstring>
#include <string>

#include "tests/platform/pmgpi/screen.h"

namespace {

// Text is drawn black on white unless a test says otherwise; the other colours are for telling
// apart what a call used, erased or left alone.
constexpr ULONG kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF,
                kGreen = 0x00FF00;
// The window's place and size on the screen. Tests work in window coordinates from (0, 0) to (239,
// 59), with y counted upwards.
constexpr LONG kX = 20, kY = 200, kCx = 240, kCy = 60;

// The box of the pels that are not the background, inclusive.
struct Ink {
    // The box starts inside out, with left and bottom past the window and right and top below 0,
    // so that the first pel found sets all four sides. Until then they mean nothing; ask Empty
    // first.
    LONG left = kCx, bottom = kCy, right = -1, top = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

// Opens one small window with an RGB space. Each test draws through hps_ and then judges the
// result by the screen's pels, mostly through InkOf.
class DrawText : public pmtest::QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("DrawTextTest"), pmtest::ValidatingProc, 0, 0));
        hwnd_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("DrawTextTest"), tsr::Psz(""), WS_VISIBLE,
                                kX, kY, kCx, kCy, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(hwnd_, 0u);
        // Clears the update region the new visible window has, so no paint is left pending when
        // the tests draw.
        ASSERT_TRUE(WinValidateRect(hwnd_, nullptr, FALSE));
        hps_ = WinGetPS(hwnd_);
        ASSERT_NE(hps_, 0u);
        // Makes colours in hps_ RGB values, so that kRed and the others can be passed as they are.
        ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr));
        Clear(kWhite);
    }
    // Runs even when an assertion ended SetUp early, hence the two checks. The space is released
    // before its window is destroyed.
    void TearDown() override {
        if (hps_) WinReleasePS(hps_);
        if (hwnd_) WinDestroyWindow(hwnd_);
        QueueTest::TearDown();
    }

    void Clear(ULONG rgb) { pmtest::PaintPels(hps_, RECTL{0, 0, kCx, kCy}, rgb); }
    // Reads the screen itself at the window's offset, not the space, so only what really arrived
    // there counts.
    static ULONG Pel(LONG x, LONG y) { return pmtest::ScreenPel(kX + x, kY + y); }
    // The pels of the window that differ from background.
    static Ink InkOf(ULONG background = kWhite) {
        // Collects the smallest and largest coordinates of every differing pel; both ends are
        // inclusive, so the width is right - left + 1.
        Ink ink;
        for (LONG y = 0; y < kCy; ++y)
            for (LONG x = 0; x < kCx; ++x) {
                if (Pel(x, y) == background) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
                ++ink.count;
            }
        return ink;
    }
    // The rectangle comes by value, so kAll can be passed and whatever the call writes back is
    // lost. Tests that need the measured rectangle call WinDrawText themselves. A cch of -1 means
    // the text ends at its zero byte.
    LONG Draw(const char* text, RECTL rect, ULONG flags, LONG cch = -1) {
        return WinDrawText(hps_, cch, reinterpret_cast<PCCH>(text), &rect, LONG(kBlack),
                           LONG(kWhite), flags);
    }
    FONTMETRICS Metrics() {
        FONTMETRICS fm{};
        EXPECT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
        return fm;
    }

    HWND hwnd_ = 0;
    HPS hps_ = 0;
};

constexpr RECTL kAll{0, 0, kCx, kCy};

TEST_F(DrawText, TextIsPlacedAsTheFlagsSay) {
    struct Case {
        ULONG flags;
        double x;  // where the ink's centre is, as a part of the width
        double y;  // ... and of the height
    };
    // The values -1 and 2 lie outside 0 to 1 and only select a check: -1 the ink at the left edge,
    // 2 the ink at the right edge. For y, 1 is the top and 0 the bottom.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, -1, 1},          {DT_CENTER | DT_TOP, 0.5, 1},
        {DT_RIGHT | DT_TOP, 2, 1},          {DT_LEFT | DT_VCENTER, -1, 0.5},
        {DT_CENTER | DT_VCENTER, 0.5, 0.5}, {DT_RIGHT | DT_BOTTOM, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Without this the ink of the previous placement would be measured together with the new
        // one.
        Clear(kWhite);
        EXPECT_EQ(Draw("Hello world", kAll, c.flags), 11);
        const Ink ink = InkOf();
        ASSERT_FALSE(ink.Empty());
        if (c.x < 0) {
            // Glyphs have a little blank space beside their strokes, so the ink need not start in
            // column 0.
            EXPECT_LE(ink.left, 2);
        }
        if (c.x > 1) {
            EXPECT_GE(ink.right, kCx - 3);
        }
        if (c.x == 0.5) {
            // The middle of 240 columns is 120, so the ink's centre must lie from 117 to 123.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, kCx / 2.0, 3);
        }
        if (c.y == 1) {
            // Space above the letters belongs to the line, so the highest ink may stay a few rows
            // below the edge.
            EXPECT_GE(ink.top, kCy - 6);
        }
        if (c.y == 0) {
            EXPECT_LE(ink.bottom, 5);
        }
        if (c.y == 0.5) {
            // More tolerance than across: the line's height is centred, not the ink, and this text
            // has no strokes that reach down into the descender part.
            EXPECT_NEAR((ink.bottom + ink.top) / 2.0, kCy / 2.0, 4);
        }
    }
}

TEST_F(DrawText, QueryExtentMeasuresAndDrawsNothing) {
    RECTL rect = kAll;
    // Called directly because the answer is written into rect. The return value is still the
    // number of characters taken.
    EXPECT_EQ(WinDrawText(hps_, -1, reinterpret_cast<PCCH>("Hello"), &rect, LONG(kBlack),
                          LONG(kWhite), DT_QUERYEXTENT | DT_CENTER | DT_VCENTER),
              5);
    EXPECT_TRUE(InkOf().Empty());
    POINTL box[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(hps_, 5, reinterpret_cast<PCH>(const_cast<char*>("Hello")),
                                TXTBOX_COUNT, box));
    // TXTBOX_CONCAT is the point where a following string would start, so its x is the advance
    // width of the text and not the width of its ink.
    EXPECT_EQ(rect.xRight - rect.xLeft, box[TXTBOX_CONCAT].x);
    EXPECT_EQ(rect.yTop - rect.yBottom, Metrics().lMaxBaselineExt);
    // Drawn, the ink lies in the extent.
    Draw("Hello", kAll, DT_CENTER | DT_VCENTER);
    // Drawn with the same flags, so the measured rectangle is also the place. One pel of overhang
    // is allowed at each side, but none above or below.
    const Ink ink = InkOf();
    EXPECT_GE(ink.left, rect.xLeft - 1);
    EXPECT_LT(ink.right, rect.xRight + 1);
    EXPECT_GE(ink.bottom, rect.yBottom);
    EXPECT_LT(ink.top, rect.yTop);
}

TEST_F(DrawText, WordBreakDrawsTheWordsThatFitAndAnswersWhatItTook) {
    const char* text = "The quick brown fox jumps";
    const LONG length = LONG(std::strlen(text));
    RECTL measure = kAll;
    // Measures the first 9 characters only; the width that comes back sets up the narrow line.
    ASSERT_EQ(WinDrawText(hps_, 9, reinterpret_cast<PCCH>(text), &measure, 0, 0, DT_QUERYEXTENT),
              9);
    const LONG width = measure.xRight - measure.xLeft;  // "The quick"
    // 3 pels more than "The quick" needs, too few for another word, so the break must come after
    // it.
    const RECTL narrow{0, 0, width + 3, kCy};
    // The first line takes "The quick " and draws "The quick".
    EXPECT_EQ(Draw(text, narrow, DT_WORDBREAK), 10);
    // The space after "quick" counts as taken but leaves no ink; the ink ends where the measured
    // text does.
    const Ink first = InkOf();
    EXPECT_LE(first.right, width);
    EXPECT_GE(first.right, width - 4);
    // A caller's loop: every character is taken, line by line.
    LONG done = 0, lines = 0;
    // The limit of 10 lines, with the assertion that each call takes something, keeps a failing
    // call from looping for ever.
    while (done < length && lines < 10) {
        // DT_QUERYEXTENT gives the same count without drawing. The calls take 10, 10 and 5
        // characters, so done goes 10, 20, 25.
        const LONG taken = Draw(text + done, narrow, DT_WORDBREAK | DT_QUERYEXTENT, length - done);
        ASSERT_GT(taken, 0);
        done += taken;
        ++lines;
    }
    EXPECT_EQ(done, length);
    EXPECT_EQ(lines, 3);  // "The quick", "brown fox", "jumps"
    // A word wider than the line is drawn alone, clipped.
    Clear(kWhite);
    // The word has 15 letters and the space after it is taken too. Taking the whole word, although
    // it does not fit, is what lets a caller's loop move on.
    EXPECT_EQ(Draw("Extraordinarily long", RECTL{0, 0, 20, kCy}, DT_WORDBREAK), 16);
    EXPECT_LT(InkOf().right, 20);
}

TEST_F(DrawText, TheMnemonicIsUnderlinedAndItsTildeNotDrawn) {
    Draw("File", kAll, DT_LEFT | DT_TOP);
    // A copy of the window row by row from the bottom, so pel (x, y) is at y * kCx + x.
    std::vector<ULONG> plain;
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) plain.push_back(Pel(x, y));
    Clear(kWhite);
    // The tilde counts among the characters taken, though it is not drawn.
    EXPECT_EQ(Draw("~File", kAll, DT_LEFT | DT_TOP | DT_MNEMONIC), 5);
    LONG widthF[1];
    ASSERT_TRUE(GpiQueryWidthTable(hps_, 'F', 1, widthF));
    // DT_TOP puts the top of the line at kCy, so the baseline lies lMaxAscender below it.
    const LONG baseline = kCy - Metrics().lMaxAscender;
    int changed = 0;
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) {
            // Any difference from the plain text must be the underline: below the baseline and no
            // wider than the F. A drawn tilde would shift the letters and fail here.
            if (Pel(x, y) == plain[y * kCx + x]) continue;
            ++changed;
            EXPECT_LT(y, baseline) << x << "," << y;
            EXPECT_LE(x, widthF[0]) << x << "," << y;
        }
    // A line nearly as wide as the F must be there, so a text without underline does not pass.
    EXPECT_GE(changed, widthF[0] - 2);
    // "~~" is a tilde.
    RECTL rect = kAll;
    // All 4 characters are taken, but the width is that of the 3 characters "a~b", measured below
    // without DT_MNEMONIC, where a tilde is an ordinary character.
    EXPECT_EQ(WinDrawText(hps_, -1, reinterpret_cast<PCCH>("a~~b"), &rect, 0, 0,
                          DT_MNEMONIC | DT_QUERYEXTENT),
              4);
    RECTL three = kAll;
    WinDrawText(hps_, -1, reinterpret_cast<PCCH>("a~b"), &three, 0, 0, DT_QUERYEXTENT);
    EXPECT_EQ(rect.xRight - rect.xLeft, three.xRight - three.xLeft);
}

TEST_F(DrawText, EraseRectFillsTheRectangleWithTheBackground) {
    // Blue differs from both the text and the erase colour, so the limits of the erased area can
    // be seen.
    Clear(kBlue);
    RECTL rect{10, 10, 100, 50};
    EXPECT_EQ(WinDrawText(hps_, 2, reinterpret_cast<PCCH>("Hi"), &rect, LONG(kBlack), LONG(kRed),
                          DT_ERASERECT | DT_CENTER | DT_VCENTER),
              2);
    // The bottom left and top right pels inside the rectangle. Column 100 and row 50 are its
    // exclusive edges and must stay blue.
    EXPECT_EQ(Pel(10, 10), kRed);
    EXPECT_EQ(Pel(99, 49), kRed);
    EXPECT_EQ(Pel(100, 10), kBlue);
    EXPECT_EQ(Pel(10, 50), kBlue);
    int text = 0;
    for (LONG y = 10; y < 50; ++y)
        for (LONG x = 10; x < 100; ++x) text += Pel(x, y) != kRed;
    // The text has to be drawn after the erasing, or nothing but red would be left.
    EXPECT_GT(text, 10);
}

TEST_F(DrawText, TextAttrsTakeTheSpacesColoursAndTheStateIsKept) {
    ASSERT_TRUE(GpiSetColor(hps_, LONG(kGreen)));
    // An arbitrary position that the drawing would move if it did not put it back; it is looked at
    // after both draws.
    POINTL at{7, 9};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &at));
    RECTL rect = kAll;
    // Red is passed only to show that it is ignored: with DT_TEXTATTRS the space's green must be
    // used.
    EXPECT_EQ(WinDrawText(hps_, -1, reinterpret_cast<PCCH>("Green"), &rect, LONG(kRed),
                          LONG(kWhite), DT_TEXTATTRS),
              5);
    int green = 0, red = 0;
    for (LONG y = 0; y < kCy; ++y)
        for (LONG x = 0; x < kCx; ++x) {
            green += Pel(x, y) == kGreen;
            red += Pel(x, y) == kRed;
        }
    EXPECT_GT(green, 10);
    EXPECT_EQ(red, 0);
    // Without it the given colour; the space's colour and position stay.
    Clear(kWhite);
    EXPECT_EQ(
        WinDrawText(hps_, -1, reinterpret_cast<PCCH>("Red"), &rect, LONG(kRed), LONG(kWhite), 0),
        3);
    EXPECT_GT(InkOf().count, 10);
    // The second draw used red, so the green must have been kept or restored by the call.
    EXPECT_EQ(GpiQueryColor(hps_), LONG(kGreen));
    POINTL now;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    EXPECT_EQ(now.x, 7);
    EXPECT_EQ(now.y, 9);
}

// The space's angle, direction and alignment do not turn or move the line.
TEST_F(DrawText, TheLineIsHorizontalWhateverTheSpacesCharacterAttributes) {
    // The reference picture, drawn while the character attributes still have their defaults.
    Draw("Hello world", kAll, DT_CENTER | DT_VCENTER);
    const Ink plain = InkOf();
    Clear(kWhite);
    // A vector pointing straight up, which would turn a baseline by 90 degrees if it were used.
    GRADIENTL up{0, 1};
    ASSERT_TRUE(GpiSetCharAngle(hps_, &up));
    ASSERT_TRUE(GpiSetCharDirection(hps_, CHDIRN_RIGHTLEFT));
    ASSERT_TRUE(GpiSetTextAlignment(hps_, TA_RIGHT, TA_TOP));
    // DT_TEXTATTRS asks for the space's attributes, and even so the ink must cover the same
    // columns and reach the same top row.
    Draw("Hello world", kAll, DT_CENTER | DT_VCENTER | DT_TEXTATTRS);
    const Ink ink = InkOf();
    EXPECT_EQ(ink.left, plain.left);
    EXPECT_EQ(ink.right, plain.right);
    EXPECT_EQ(ink.top, plain.top);
    // The attributes are set aside for the draw only; the space must still have them afterwards.
    EXPECT_EQ(GpiQueryCharDirection(hps_), CHDIRN_RIGHTLEFT);
}

TEST_F(DrawText, TextIsClippedToTheRectangle) {
    // All 26 characters count as taken although most of them fall outside. Clipping limits the
    // pels, not the count.
    EXPECT_EQ(Draw("A line far too long for it", RECTL{5, 5, 60, 40}, DT_LEFT | DT_TOP), 26);
    const Ink ink = InkOf();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 5);
    EXPECT_LT(ink.right, 60);
    EXPECT_LT(ink.top, 40);
}

TEST_F(DrawText, UnderscoreAndStrikeoutAddLines) {
    Draw("Hello world", kAll, DT_CENTER | DT_VCENTER);
    const Ink plain = InkOf();
    Clear(kWhite);
    // The same text in the same place, so that any extra pels come from the two lines.
    Draw("Hello world", kAll, DT_CENTER | DT_VCENTER | DT_UNDERSCORE | DT_STRIKEOUT);
    const Ink lined = InkOf();
    // Two lines along the text, where the strikeout crosses the strokes.
    EXPECT_GT(lined.count, plain.count + (plain.right - plain.left) * 5 / 4);
    // "Hello world" has no descenders, so its lowest ink is at the baseline and the underscore may
    // not lie above that.
    EXPECT_LE(lined.bottom, plain.bottom);
}

TEST_F(DrawText, HalftoneGreysTheText) {
    Draw("Halftone", kAll, DT_CENTER | DT_VCENTER);
    const int full = InkOf().count;
    Clear(kWhite);
    Draw("Halftone", kAll, DT_CENTER | DT_VCENTER | DT_HALFTONE);
    // About half of the pels should remain. How many exactly depends on where the strokes meet the
    // pattern, so anything between a quarter and three quarters passes.
    const int grey = InkOf().count;
    EXPECT_GT(grey, full / 4);
    EXPECT_LT(grey, full * 3 / 4);
}

TEST_F(DrawText, ALineEndsAtItsBreak) {
    // The count includes the break, so that a caller can go on right after it: 2 letters and 1 for
    // "\n", 2 for "\r\n", 1 for a lone "\r". An empty line takes just its break.
    EXPECT_EQ(Draw("ab\ncd", kAll, 0), 3);
    EXPECT_EQ(Draw("ab\r\ncd", kAll, 0), 4);
    EXPECT_EQ(Draw("ab\rcd", kAll, 0), 3);
    EXPECT_EQ(Draw("\ncd", kAll, DT_WORDBREAK), 1);
    EXPECT_EQ(Draw("", kAll, 0), 0);
}

TEST_F(DrawText, BadCallsAreRefused) {
    RECTL rect = kAll;
    // A refused call answers 0, as an empty text does, so the error code is what tells them apart.
    EXPECT_EQ(WinDrawText(hps_, -1, reinterpret_cast<PCCH>("x"), nullptr, 0, 0, 0), 0);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_PARAMETERS));
    EXPECT_EQ(WinDrawText(hps_, 3, nullptr, &rect, 0, 0, 0), 0);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_PARAMETERS));
    // -1 is the one negative length with a meaning; any other is refused.
    EXPECT_EQ(WinDrawText(hps_, -2, reinterpret_cast<PCCH>("x"), &rect, 0, 0, 0), 0);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_PARAMETERS));
    EXPECT_EQ(WinDrawText(0, -1, reinterpret_cast<PCCH>("x"), &rect, 0, 0, 0), 0);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_HPS));
    EXPECT_TRUE(InkOf().Empty());
}

}  // namespace
