// Dialog units and MulDiv.
#include "library/graphics/units.h"

#include <os2/os2.h>
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"

namespace {

using tsr::graphics::DialogUnitFactors;

// The 32-bit limits are held as long because they serve both as operands and as the values that
// MulDiv returns when a quotient does not fit.
constexpr long kMax = std::numeric_limits<int32_t>::max();
constexpr long kMin = std::numeric_limits<int32_t>::min();

TEST(MulDiv, ExactProductTruncatedQuotient) {
    struct Case {
        long a, b, c, expected;
    };
    // Odd products show the direction of rounding: -7 * 3 / 2 is -10.5 and must give -10, where
    // rounding down would give -11. The rows with limits need the whole product, as one cut to 32
    // bits would give a wrong quotient.
    const Case cases[] = {
        {7, 3, 2, 10},
        {-7, 3, 2, -10},
        {7, -3, 2, -10},
        {-7, -3, -2, -10},
        {-7, -3, 2, 10},
        {65536, 65536, 65536, 65536},  // the product needs 33 bits
        {kMax, kMax, kMax, kMax},
        {kMin, kMin, kMin, kMin},
        {1, 1, 3, 0},
        {-1, 1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(MulDiv, ZeroDivisorAndOverflowGiveClearValues) {
    struct Case {
        long a, b, c, expected;
    };
    // A zero divisor gives 0, and a quotient out of range stops at the limit on its own side. For
    // kMin / -1 the exact result is 2147483648, one more than kMax.
    const Case cases[] = {
        {1, 1, 0, 0},          {kMax, kMax, 0, 0},    {kMax, 2, 1, kMax},
        {kMin, 2, 1, kMin},    {kMin, 1, -1, kMax},  // the one 32-bit quotient that does not fit
        {kMax, kMax, 1, kMax}, {kMax, kMin, 1, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(DialogUnits, FactorsAreQuarterWidthAndEighthExtentInThousandths) {
    struct Case {
        int32_t width, extent;
        int32_t x, y;
    };
    // A width of 7 gives 7 * 1000 / 4 = 1750, and an extent of 17 gives 17 * 1000 / 8 = 2125.
    // Thousandths keep the fraction that whole pels would lose. Zero metrics give zero factors.
    const Case cases[] = {
        {7, 16, 1750, 2000}, {7, 17, 1750, 2125}, {5, 3, 1250, 375}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        DialogUnitFactors f = tsr::graphics::FactorsFromMetrics(c.width, c.extent);
        EXPECT_EQ(f.x, c.x) << c.width;
        EXPECT_EQ(f.y, c.y) << c.extent;
    }
}

TEST(DialogUnits, ConversionTruncatesTowardZero) {
    const DialogUnitFactors factors = tsr::graphics::FactorsFromMetrics(7, 16);
    struct Case {
        POINTL given, expected;
    };
    // The factors are 1750 and 2000, so x = 1 becomes 1.75 and is cut to 1, and x = 3 becomes 5.25
    // and is cut to 5. Negative values mirror the positive ones instead of rounding down.
    const Case cases[] = {
        {{4, 8}, {7, 16}},    {{-4, -8}, {-7, -16}}, {{1, 1}, {1, 2}},
        {{-1, -1}, {-1, -2}}, {{3, 0}, {5, 0}},      {{0, 0}, {0, 0}},
    };
    std::vector<POINTL> points;
    for (const Case& c : cases) points.push_back(c.given);
    // Points are converted in place, so the test works on a copy and the table stays intact for
    // the comparison.
    tsr::graphics::ConvertDialogPoints(points.data(), points.size(), factors);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, cases[i].expected.x) << i;
        EXPECT_EQ(points[i].y, cases[i].expected.y) << i;
    }
    // Count 0 touches nothing.
    POINTL untouched{4, 8};
    tsr::graphics::ConvertDialogPoints(&untouched, 0, factors);
    EXPECT_EQ(untouched.x, 4);
}

// The system font's metrics as the platform reports them.
class DialogUnitsOfTheSystemFont : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected values come from the running system's font, so the tests hold whatever font
        // is installed. The screen space is only borrowed and is given back once the metrics are
        // copied.
        HPS hps = WinGetScreenPS(HWND_DESKTOP);
        ASSERT_NE(hps, 0u);
        ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof metrics_, &metrics_));
        WinReleasePS(hps);
        // Zero metrics would make every expected value 0, and conversions that do nothing useful
        // could then pass.
        ASSERT_GT(metrics_.lAveCharWidth, 0);
        ASSERT_GT(metrics_.lMaxBaselineExt, 0);
    }
    // Four horizontal units are one average character, eight vertical ones
    // one baseline extent.
    LONG Width() const { return metrics_.lAveCharWidth; }
    LONG Height() const { return metrics_.lMaxBaselineExt; }
    FONTMETRICS metrics_{};
};

TEST_F(DialogUnitsOfTheSystemFont, ConvertArraysOfEitherLayout) {
    // A null array is accepted when the count is 0.
    WinxConvertDialogUnits(nullptr, 0);
    // The coordinates are multiples of 4 and 8, so the results are whole multiples of the metrics
    // and no truncation blurs the comparison: -8 across is exactly -2 widths.
    std::array<POINTL, 3> platform{{{4, 8}, {-8, -16}, {0, 0}}};
    WinxConvertDialogUnits(platform.data(), platform.size());
    EXPECT_EQ(platform[0].x, Width());
    EXPECT_EQ(platform[0].y, Height());
    EXPECT_EQ(platform[1].x, -2 * Width());
    EXPECT_EQ(platform[1].y, -2 * Height());
    EXPECT_EQ(platform[2].x, 0);
    std::array<wPointl, 2> library{wPointl(4, 8), wPointl(40, 80)};
    WinxConvertDialogUnits(library.data(), library.size());
    EXPECT_EQ(library[0], wPointl(Width(), Height()));
    EXPECT_EQ(library[1], wPointl(10 * Width(), 10 * Height()));
}

TEST_F(DialogUnitsOfTheSystemFont, ConstructorsAndSettersConvert) {
    EXPECT_EQ(wPointl(4, 8, wDlgUnits), wPointl(Width(), Height()));
    EXPECT_EQ(wDimension(8, 16, wDlgUnits), wDimension(2 * Width(), 2 * Height()));
    EXPECT_EQ(wRectl(4, 8, 12, 24, wDlgUnits),
              wRectl(Width(), Height(), 3 * Width(), 3 * Height()));
    wPointl p;
    // The setters return the converted value, not the one passed in.
    EXPECT_EQ(p.xSet(4, wDlgUnits), Width());
    EXPECT_EQ(p.ySet(8, wDlgUnits), Height());
    wDimension d;
    EXPECT_EQ(d.SetxWidth(-4, wDlgUnits), -Width());
    EXPECT_EQ(d.SetyHeight(-8, wDlgUnits), -Height());
    wRectl r;
    EXPECT_EQ(r.SetxLeft(4, wDlgUnits), Width());
    EXPECT_EQ(r.SetyBottom(8, wDlgUnits), Height());
    EXPECT_EQ(r.SetxRight(8, wDlgUnits), 2 * Width());
    EXPECT_EQ(r.SetyTop(16, wDlgUnits), 2 * Height());
    // The return values alone would not show that the sides were stored, so the whole rectangle is
    // compared as well.
    EXPECT_EQ(r, wRectl(Width(), Height(), 2 * Width(), 2 * Height()));
}

// Threads of a fresh process converting at once all get the same factors.
TSR_CHILD(units_first_use) {
    constexpr int kThreads = 8;
    std::array<wPointl, kThreads> seen{};
    // The latch holds each thread until all eight have arrived, so that their first conversions
    // overlap as closely as possible.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, &start, i] {
            start.arrive_and_wait();
            // Each thread writes only its own element, and the elements are read after the joins,
            // so no lock is needed.
            seen[i] = wPointl(4, 8, wDlgUnits);
        });
    for (auto& thread : threads) thread.join();
    for (const wPointl& p : seen)
        if (p != seen[0]) return 1;
    // The exit code tells the failures apart: 1 when threads disagree, 2 when they agree on a
    // value that is not positive.
    return seen[0].x > 0 && seen[0].y > 0 ? 0 : 2;
}

TEST(DialogUnits, ConcurrentFirstUseAgrees) {
    // A child process is needed because earlier tests in this one may already have converted
    // units, and then there would be no first use left to race for.
    pid_t pid = tsrtest::SpawnChild("units_first_use");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

// Without a system font the factors stay 0: every point becomes the origin,
// and nothing crashes.
TSR_CHILD(units_no_font) {
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    std::string config = "/tmp/tsr-units-nofonts-" + std::to_string(getpid()) + ".conf";
    {
        // The inner block closes the stream, so the configuration is completely written before a
        // conversion can lead to its being read.
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    // The variable has to be set before the first conversion, since fontconfig looks at it when it
    // loads its configuration.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    wPointl first(4, 8, wDlgUnits);
    wRectl second(4, 8, 12, 16, wDlgUnits);
    // The file is removed only after both conversions, as the font lookup may need it until then.
    std::remove(config.c_str());
    return first == wPointl(0, 0) && second == wRectl(0, 0, 0, 0) ? 0 : 1;
}

TEST(DialogUnits, WithoutAFontEveryPointIsTheOrigin) {
    // The changed environment and the zero factors stay in the child, so other tests still see the
    // real system font.
    pid_t pid = tsrtest::SpawnChild("units_no_font");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

}  // namespace
