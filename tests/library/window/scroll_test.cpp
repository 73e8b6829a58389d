// Scrolling and update locking of window objects, read back on the pels of
// the headless display.
#include <os2/pmgpi.h>
#include <os2/tsrdisplay.h>

#include <string>
#include <vector>

#include "winsupport.h"

using namespace wintest;

namespace {

constexpr ULONG kRed = 0xFF0000;
constexpr ULONG kWhite = 0xFFFFFF;

// A 100 x 50 window at (10, 20), white with a red square (20, 5, 30, 15),
// nothing invalid.
class ScrollTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        hwnd = Make(window);
        ASSERT_NE(hwnd, 0u);
        Fill({0, 0, 100, 50}, CLR_WHITE);
        Fill({20, 5, 30, 15}, CLR_RED);
        WinValidateRect(hwnd, nullptr, TRUE);
    }
    void TearDown() override {
        window.DestroyWindow();
        WindowTest::TearDown();
    }

    void Fill(RECTL area, LONG colour) {
        HPS hps = WinGetPS(hwnd);
        WinFillRect(hps, &area, colour);
        WinReleasePS(hps);
    }
    // The pel at (x, y) of the window.
    static ULONG Pel(LONG x, LONG y) {
        ULONG rgb = 0;
        TsrQueryPel(10 + x, 20 + y, &rgb);
        return rgb;
    }
    static bool in(const RECTL& r, LONG x, LONG y) {
        return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
    }
    static bool skipped(const std::vector<RECTL>& skips, LONG x, LONG y) {
        for (const RECTL& r : skips)
            if (in(r, x, y)) return true;
        return false;
    }
    // The first pel of the window that is not red inside red and white
    // elsewhere (outside the skipped areas), as text; "" when none.
    static std::string Square(RECTL red, std::vector<RECTL> skips) {
        for (LONG y = 0; y < 50; ++y)
            for (LONG x = 0; x < 100; ++x)
                if (!skipped(skips, x, y) && Pel(x, y) != (in(red, x, y) ? kRed : kWhite))
                    return "pel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }

    RecordingWindow window;
    HWND hwnd = 0;
};

TEST_F(ScrollTest, ScrollMovesThePelsAndInvalidatesTheUncoveredStrip) {
    ASSERT_EQ(Square({20, 5, 30, 15}, {}), "");
    EXPECT_EQ(window.Scroll(wDimension(0, 10)), RGN_RECT);
    EXPECT_EQ(Square({20, 15, 30, 25}, {{0, 0, 100, 10}}), "");
    RECTL due{};
    ASSERT_TRUE(WinQueryUpdateRect(hwnd, &due));
    EXPECT_EQ(wRectl(due.xLeft, due.yBottom, due.xRight, due.yTop), wRectl(0, 0, 100, 10));

    // The size's low 16 bits, signed: a move down and to the left.
    WinValidateRect(hwnd, nullptr, TRUE);
    EXPECT_EQ(window.Scroll(wDimension(0x10000 - 5, 0x30000 - 10)), RGN_COMPLEX);
    EXPECT_EQ(Square({15, 5, 25, 15}, {{0, 40, 100, 50}, {95, 0, 100, 50}}), "");
    ASSERT_TRUE(WinQueryUpdateRect(hwnd, &due));
    EXPECT_EQ(wRectl(due.xLeft, due.yBottom, due.xRight, due.yTop), wRectl(0, 0, 100, 50));
}

TEST_F(ScrollTest, ScrollOfAnAreaReportsTheUncoveredPartWithoutInvalidating) {
    wPresSpace ps(&window, wPelUnits, 0);
    wRegion uncovered(&ps, nullptr, 0);
    wRectl box(1, 2, 3, 4);
    wRectl clip(0, 0, 100, 50);
    EXPECT_EQ(window.Scroll(wDimension(-20, 0), wRectl(10, 0, 100, 50), &clip, &uncovered, &box, 0),
              RGN_RECT);
    EXPECT_EQ(box, wRectl(80, 0, 100, 50));
    EXPECT_EQ(uncovered.RegionBox(), wRectl(80, 0, 100, 50));
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    // The square moved 20 pels to the left, out of the scrolled area.
    EXPECT_EQ(Square({0, 5, 10, 15}, {{80, 0, 100, 50}}), "");
}

TEST_F(ScrollTest, ScrollWithInvalidationAndNoOutputs) {
    EXPECT_EQ(window.Scroll(wDimension(30, 0), wRectl(0, 0, 100, 50), nullptr, nullptr, nullptr,
                            SW_INVALIDATERGN),
              RGN_RECT);
    RECTL due{};
    ASSERT_TRUE(WinQueryUpdateRect(hwnd, &due));
    EXPECT_EQ(wRectl(due.xLeft, due.yBottom, due.xRight, due.yTop), wRectl(0, 0, 30, 50));
    EXPECT_EQ(Square({50, 5, 60, 15}, {{0, 0, 30, 50}}), "");
}

TEST_F(ScrollTest, DrawingWhileUpdateIsDisabledDoesNotReachTheScreen) {
    EXPECT_TRUE(window.DisableUpdate());
    Fill({0, 0, 100, 50}, CLR_RED);
    EXPECT_EQ(Pel(50, 40), kWhite);
    EXPECT_TRUE(window.EnableUpdate(1));
    Fill({0, 0, 100, 50}, CLR_RED);
    EXPECT_EQ(Pel(50, 40), kRed);
}

}  // namespace
