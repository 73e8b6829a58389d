// Fill patterns: the area attributes a pattern applies, shade, font and
// bitmap patterns, and the report of a failed attribute call.
#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include "drawsupport.h"
#include "tests/library/window/msgboxspy.h"

namespace {

using namespace drawtest;

constexpr ULONG kAreaMask = ABB_COLOR | ABB_BACK_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE |
                            ABB_SET | ABB_SYMBOL | ABB_REF_POINT;

using FillPatternTest = DrawingTest;

AREABUNDLE Area(HPS hps) {
    AREABUNDLE bundle{};
    EXPECT_NE(GpiQueryAttrs(hps, PRIM_AREA, kAreaMask, &bundle), GPI_ALTERROR);
    return bundle;
}

TEST_F(FillPatternTest, NewPatternIsMadeCurrent) {
    AREABUNDLE other{};
    other.lColor = 2;
    other.lBackColor = 3;
    other.usMixMode = FM_XOR;
    other.usBackMixMode = BM_OVERPAINT;
    other.usSymbol = PATSYM_HATCH;
    other.ptlRefPoint = POINTL{5, 6};
    ASSERT_TRUE(GpiSetAttrs(hps(), PRIM_AREA, kAreaMask & ~ABB_SET, 0, &other));

    wFillPattern pattern(ps);
    AREABUNDLE area = Area(hps());
    EXPECT_EQ(area.lColor, 7);
    EXPECT_EQ(area.lBackColor, 0);
    EXPECT_EQ(area.usMixMode, FM_OVERPAINT);
    EXPECT_EQ(area.usBackMixMode, BM_LEAVEALONE);
    EXPECT_EQ(area.usSet, LCID_DEFAULT);
    EXPECT_EQ(area.usSymbol, PATSYM_SOLID);
    EXPECT_EQ(area.ptlRefPoint.x, 0);
    EXPECT_EQ(area.ptlRefPoint.y, 0);
    EXPECT_EQ(ps->GetCurrentFillPattern(), &pattern);
}

TEST_F(FillPatternTest, SettersWaitForTheConnection) {
    wFillPattern pattern;
    EXPECT_EQ(pattern.SetColor(kRed), 0);
    EXPECT_EQ(pattern.SetBackMix(wBmOverpaint), 0);
    EXPECT_EQ(pattern.SetPatternRefPoint(wPointl(3, 4)), 0);
    EXPECT_EQ(pattern.SetPattern(wPatHalftone), 0);
    pattern.ConnectTo(ps);
    AREABUNDLE area = Area(hps());
    EXPECT_EQ(area.lColor, kRed);
    EXPECT_EQ(area.usBackMixMode, BM_OVERPAINT);
    EXPECT_EQ(area.usSymbol, PATSYM_HALFTONE);
    EXPECT_EQ(area.ptlRefPoint.x, 3);
    EXPECT_EQ(pattern.SetPattern(wPatDense4), 1);
    EXPECT_EQ(GpiQueryPattern(hps()), PATSYM_DENSE4);
}

TEST_F(FillPatternTest, ShadePatternFillsPartOfABox) {
    wFillPattern pattern(ps);
    pattern.SetColor(kBlue);
    pattern.SetPattern(wPatHalftone);
    wPen pen(ps);
    ASSERT_EQ(pen.Box(wRectl(0, 0, 16, 16), wDrawFill, &pattern), GPI_OK);
    long blue = 0, white = 0;
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 16; ++x) (Pel(x, y) == kBlue ? blue : white) += 1;
    EXPECT_GT(blue, 0);
    EXPECT_GT(white, 0);
}

// Two pels of an 8 x 8 one-bit bitmap: a stripe of ones in its bottom row.
std::unique_ptr<wBitmap> StripeBitmap(wPresSpace* ps) {
    static unsigned char bits[8 * 4] = {0xFF};  // rows of 4 bytes, bottom row first
    return std::make_unique<wBitmap>(wDimension(8, 8), bits, nullptr, 1, ps);
}

TEST_F(FillPatternTest, BitmapPatternInASecondSpaceTakesThatSpacesIdentifier) {
    auto bitmap = StripeBitmap(ps);
    wFillPattern pattern(ps);
    ASSERT_EQ(pattern.SetPattern(bitmap.get()), 1);
    long first = bitmap->GetLCID();
    EXPECT_NE(first, 0);
    EXPECT_EQ(GpiQueryPatternSet(hps()), first);

    auto second = WhiteCanvas();
    wPresSpace* other = second->MemoryPS();
    HPS otherHps = static_cast<HPS>(other->GetHandle());
    other->SetLCID(&pattern);  // the second space's first identifier is taken
    pattern.SetLCID(0);
    pattern.ConnectTo(other);
    EXPECT_EQ(bitmap->GetPresSpace(), other);
    long id = bitmap->GetLCID();
    EXPECT_EQ(id, 2);
    EXPECT_EQ(GpiQueryPatternSet(otherHps), id);
    EXPECT_EQ(GpiQueryBitmapHandle(otherHps, id), bitmap->GetHandle());

    pattern.SetColor(kRed);
    wPen pen(other);
    ASSERT_EQ(pen.Box(wRectl(0, 0, 8, 8), wDrawFill, &pattern), GPI_OK);
    long coloured = 0;
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 8; ++x) coloured += PelOf(other, x, y) != kWhite;
    EXPECT_GT(coloured, 0);
    EXPECT_LT(coloured, 64);
}

TEST_F(FillPatternTest, FailedAttributeCallIsReportedInTheShortErrorBox) {
    wFillPattern pattern(ps);
    pattern.SetMix(static_cast<wForgroundMix>(99));  // no such mix
    msgboxspy::Reset(MBID_OK);
    EXPECT_EQ(pattern.SetAsCurrent(), 0);
    auto calls = msgboxspy::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text.rfind("    WinError: ", 0), 0u) << calls[0].text;
    EXPECT_EQ(calls[0].id, 100u);
    EXPECT_EQ(calls[0].style, MB_OK | MB_WARNING);
    EXPECT_EQ(ps->GetCurrentFillPattern(), &pattern);
}

TEST_F(FillPatternTest, SuccessfulAttributeCallShowsNoBox) {
    msgboxspy::Reset(MBID_OK);
    wFillPattern pattern(ps);
    EXPECT_EQ(pattern.SetAsCurrent(), 1);
    EXPECT_TRUE(msgboxspy::Calls().empty());
}

TEST_F(FillPatternTest, FontPatternNeedsTheFontsIdentifier) {
    wFont font(wSystemMonospaced10, 0, ps);
    wFillPattern pattern(ps);
    ASSERT_NE(font.GetLCID(), 0);
    EXPECT_EQ(pattern.SetPattern(&font, 'A'), 1);
    EXPECT_EQ(GpiQueryPatternSet(hps()), font.GetLCID());
    EXPECT_EQ(GpiQueryPattern(hps()), 'A');
    EXPECT_EQ(pattern.PatternSet(), font.GetLCID());
    EXPECT_EQ(pattern.PatternSymbol(), 'A');
    EXPECT_EQ(pattern.SetPattern(static_cast<wFont*>(nullptr), 'A'), 0);
}

TEST_F(FillPatternTest, DestroyedPatternIsNoLongerCurrent) {
    { wFillPattern pattern(ps); }
    EXPECT_EQ(ps->GetCurrentFillPattern(), nullptr);
}

}  // namespace
