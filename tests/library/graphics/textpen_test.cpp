// Text pens: the attributes a pen applies, the baseline angle, the format
// buffer, measuring and writing.
#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include <string>

#include "drawsupport.h"

namespace {

using namespace drawtest;

// The same mask serves for setting and querying, so exactly the fields that a test compares are
// filled in. The baseline angle is not among them and is checked by other calls.
constexpr ULONG kCharMask =
    CBB_COLOR | CBB_BACK_COLOR | CBB_MIX_MODE | CBB_BACK_MIX_MODE | CBB_MODE | CBB_DIRECTION;

using TextPenTest = DrawingTest;

TEST_F(TextPenTest, PenDownAppliesTheCharacterAttributes) {
    // Each attribute starts with a value different from the one expected later, so the checks pass
    // only if the pen really sets it and not because the space already had it.
    CHARBUNDLE other{};
    other.lColor = 3;
    other.lBackColor = 4;
    other.usMixMode = FM_XOR;
    other.usBackMixMode = BM_OVERPAINT;
    other.usPrecision = CM_MODE1;
    other.usDirection = CHDIRN_RIGHTLEFT;
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_CHAR, kCharMask, 0, &other));

    // Constructing the pen on a space already puts it down; no separate PenDown call is needed.
    wTextPen pen(ps);
    CHARBUNDLE chars{};
    ASSERT_NE(GpiQueryAttrs(hps(), PRIM_CHAR, kCharMask, &chars), GPI_ALTERROR);
    EXPECT_EQ(chars.lColor, 7);
    EXPECT_EQ(chars.lBackColor, 0);
    EXPECT_EQ(chars.usMixMode, FM_OVERPAINT);
    EXPECT_EQ(chars.usBackMixMode, BM_LEAVEALONE);
    EXPECT_EQ(chars.usPrecision, CM_MODE2);
    EXPECT_EQ(chars.usDirection, CHDIRN_LEFTRIGHT);
    EXPECT_EQ(ps->GetCurrentTextPen(), &pen);

    FONTMETRICS metrics{};
    // The pen's metrics must be those of the font that is current in the space, so they are
    // compared with the platform's answer and not with fixed numbers.
    ASSERT_TRUE(GpiQueryFontMetrics(hps(), sizeof metrics, &metrics));
    EXPECT_EQ(pen.AveCharWidth(), metrics.lAveCharWidth);
    EXPECT_EQ(pen.MaxCharHeight(), metrics.lMaxBaselineExt);
    EXPECT_EQ(pen.EmWidth(), metrics.lEmInc);
    EXPECT_EQ(pen.MaxDescender(), metrics.lMaxDescender);
}

TEST_F(TextPenTest, PenDownWithAFontConnectsItAndTakesItsMetrics) {
    // The font starts without a space, and PenDown gives it one. It is declared before the pen, so
    // the pen is destroyed first while the font still exists.
    wFont font(wSystemMonospaced12, 0, nullptr);
    ASSERT_EQ(font.GetPresSpace(), nullptr);
    wTextPen pen(ps);
    pen.PenDown(&font);
    EXPECT_EQ(font.GetPresSpace(), ps);
    EXPECT_EQ(pen.Font(), &font);
    EXPECT_EQ(GpiQueryCharSet(hps()), font.GetLCID());
    EXPECT_EQ(pen.AveCharWidth(), font.AveCharWidth());
    EXPECT_EQ(pen.MaxCharHeight(), font.MaxCharHeight());
    EXPECT_EQ(pen.EmWidth(), font.EmWidth());
    EXPECT_EQ(pen.MaxDescender(), font.MaxDescender());
    // Put down again, the connected font is made current again.
    GpiSetCharSet(hps(), LCID_DEFAULT);
    pen.PenDown(&font);
    EXPECT_EQ(GpiQueryCharSet(hps()), font.GetLCID());
}

TEST_F(TextPenTest, BaselineAngleOfADisconnectedPenIsAppliedAtPenDown) {
    wTextPen pen;
    // Without a space there is nothing to apply the angle to, so the pen only remembers it.
    // ConnectTo then passes it on, which is checked in the platform and in the space's own record.
    EXPECT_EQ(pen.SetBaselineAngle(wPointl(1, 1)), 0);
    EXPECT_EQ(pen.BaselineAngle(), wPointl(1, 1));
    pen.ConnectTo(ps);
    GRADIENTL angle{0, 0};
    ASSERT_TRUE(GpiQueryCharAngle(hps(), &angle));
    EXPECT_EQ(angle.x, 1);
    EXPECT_EQ(angle.y, 1);
    EXPECT_EQ(ps->GetCharAngle(), wPointl(1, 1));
}

TEST_F(TextPenTest, PrintfMakesItsBufferOnceAndSetBufferSizeReplacesIt) {
    wTextPen pen(ps);
    // No buffer exists until the first Printf, which makes one of 80 characters. Later calls must
    // reuse it, so the pointer stays the same.
    EXPECT_EQ(pen.Buffer(), nullptr);
    pen.MoveTo(2, 40);
    EXPECT_EQ(pen.Printf("%d-%s", 42, "x"), 4);
    const char* first = pen.Buffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pen.BufferSize(), 80);
    EXPECT_STREQ(first, "42-x");
    EXPECT_EQ(pen.Printf(2, 20, "%s", "again"), 5);
    EXPECT_EQ(pen.Buffer(), first);

    // Text beyond the buffer is cut to it.
    std::string longText(100, 'a');
    // The 80 characters include the terminating null, so 79 of the 100 are left. With 200 all 100
    // fit.
    EXPECT_EQ(pen.Printf(wPointl(2, 2), "%s", longText.c_str()), 79);

    // The old buffer is replaced here, so the pointer kept in first must not be read from now on.
    char* replaced = pen.SetBufferSize(200);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(pen.BufferSize(), 200);
    EXPECT_EQ(pen.Printf(wPointl(2, 2), "%s", longText.c_str()), 100);
    // A negative size leaves the pen without a buffer, and the recorded size drops to 0 with it.
    EXPECT_EQ(pen.SetBufferSize(-1), nullptr);
    EXPECT_EQ(pen.BufferSize(), 0);
}

TEST_F(TextPenTest, TextSizeOnAFailingQueryIsEmpty) {
    wTextPen pen;  // no presentation space: the query fails
    // The measuring adds 1 to each extent, so a failed query must be caught first or it would come
    // out as (1, 1).
    EXPECT_EQ(pen.TextSize("", 0), wDimension(0, 0));
    EXPECT_EQ(pen.TextSize("abc", 1), wDimension(0, 0));
}

TEST_F(TextPenTest, TextSizeMeasuresTheTextBox) {
    wTextPen pen(ps);
    POINTL box[TXTBOX_COUNT] = {};
    ASSERT_TRUE(GpiQueryTextBox(hps(), 5, reinterpret_cast<PCH>(const_cast<char*>("Hello")),
                                TXTBOX_COUNT, box));
    wDimension size = pen.TextSize("Hello", 1);
    // With 1 as the second argument the width runs to the point where following text would start,
    // with 0 to the right edge of the box. The 1 is added because both end pels count.
    EXPECT_EQ(size.cx, box[TXTBOX_CONCAT].x + 1);
    EXPECT_EQ(size.cy, box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y + 1);
    EXPECT_EQ(pen.TextSize("Hello", 0).cx, box[TXTBOX_TOPRIGHT].x + 1);
    EXPECT_GT(size.cx, 0);
}

TEST_F(TextPenTest, DisplayWritesInThePenColour) {
    wTextPen pen(ps);
    pen.SetColor(kRed);
    ASSERT_EQ(pen.Display(wPointl(4, 20), "WWWW"), GPI_OK);
    long red = 0;
    for (long y = 18; y < 40; ++y)
        for (long x = 0; x < 40; ++x) red += Pel(x, y) == kRed;
    // Glyph shapes depend on the font, so the test asks only for a fair number of red pels near
    // the start point and none at a distant one.
    EXPECT_GT(red, 10);
    EXPECT_EQ(Pel(60, 60), kWhite);
}

TEST_F(TextPenTest, TextInARectangleTakesThePensColours) {
    wTextPen pen(ps);
    pen.SetColor(kBlue);
    wRectl area(0, 0, 40, 30);
    EXPECT_EQ(pen.Printf(area, DT_LEFT | DT_BOTTOM, "%s", "WW"), 2);
    // Text is smoothed when overpainted: the pels it touches are blue or
    // blend blue into the white.
    long inked = 0, blue = 0, outside = 0;
    for (long y = 0; y < kSide; ++y)
        for (long x = 0; x < kSide; ++x) {
            long pel = Pel(x, y);
            bool in = x < 40 && y < 30;
            if (pel != kWhite) (in ? inked : outside) += 1;
            // Blue blended into white keeps a full low byte while the other two fall, as in
            // 0x8080FF. A lower value there means that another colour got in.
            if (pel != kWhite && (pel & 0xFF) != 0xFF) ADD_FAILURE() << "not blue at " << x;
            blue += pel == kBlue;
        }
    EXPECT_GT(inked, 10);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextPenTest, AssignmentCopiesColoursMixesAndDirectionOnly) {
    wTextPen source;
    source.SetColor(kRed);
    source.SetBackColor(kBlue);
    source.SetMix(wFmXor);
    source.SetBackMix(wBmOverpaint);
    source.SetDirection(wRightToLeft);
    // The angle is set on the source only to show that assignment leaves it behind: the pen still
    // answers (0, 0) at the end.
    source.SetBaselineAngle(wPointl(0, 1));
    wTextPen pen(ps);
    pen = source;
    // The attributes are queried after putting the pen down again, so the test does not depend on
    // whether assignment alone reaches the space.
    pen.PenDown(nullptr);
    CHARBUNDLE chars{};
    ASSERT_NE(GpiQueryAttrs(hps(), PRIM_CHAR, kCharMask, &chars), GPI_ALTERROR);
    EXPECT_EQ(chars.lColor, kRed);
    EXPECT_EQ(chars.lBackColor, kBlue);
    EXPECT_EQ(chars.usMixMode, FM_XOR);
    EXPECT_EQ(chars.usBackMixMode, BM_OVERPAINT);
    EXPECT_EQ(chars.usDirection, CHDIRN_RIGHTLEFT);
    EXPECT_EQ(pen.BaselineAngle(), wPointl(0, 0));
}

}  // namespace
