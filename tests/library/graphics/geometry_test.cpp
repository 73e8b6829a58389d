// Points, sizes, rectangles and fixed-point numbers.
#include <tessera/graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace {

// Checks the arithmetic of the plain value types: rectangles, points, sizes, fixed-point numbers,
// colours and ranges. No window or presentation space is needed. Most tests walk a table of cases
// and print the failing input through the stream operators below. The two limits here mark the
// edges of 32 bits, where some operations are expected to wrap and others to stop at the limit.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

}  // namespace

// Printed by failing expectations.
std::ostream& operator<<(std::ostream& out, const wRectl& r) {
    // The edges are printed in constructor order. The operators stand outside the unnamed
    // namespace because the expectation macros find them by the global namespace of their argument
    // types.
    return out << "(" << r.xLeft << ", " << r.yBottom << ", " << r.xRight << ", " << r.yTop << ")";
}
std::ostream& operator<<(std::ostream& out, const wPointl& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Each axis is put in order by itself. In the last case -3 and -8 change places, and so do 7 and
// 2.
TEST(Rectl, NormalizeOrdersTheEdges) {
    struct Case {
        wRectl given, expected;
    };
    const Case cases[] = {
        {{10, 20, 5, 1}, {5, 1, 10, 20}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}},
        {{-3, 7, -8, 2}, {-8, 2, -3, 7}},
    };
    for (const Case& c : cases) {
        wRectl r = c.given;
        // Comparing addresses shows that the rectangle itself is changed and returned, not a copy.
        EXPECT_EQ(&r.Normalize(), &r);
        EXPECT_EQ(r, c.expected) << c.given;
    }
}

// The right and top edges count as inside, so (10, 10) is in a rectangle from 0 to 10. Drawing
// treats them differently and leaves those edges out.
TEST(Rectl, PtInRectangleIncludesEveryBorderEvenUnnormalized) {
    struct Case {
        wPointl pt;
        int inside;
    };
    const Case cases[] = {
        {{0, 0}, 1},  {{10, 10}, 1}, {{10, 0}, 1}, {{0, 10}, 1}, {{5, 5}, 1},
        {{11, 5}, 0}, {{-1, 5}, 0},  {{5, 11}, 0}, {{5, -1}, 0},
    };
    const wRectl normal(0, 0, 10, 10);
    const wRectl reversed(10, 10, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(normal.PtInRectangle(c.pt), c.inside) << c.pt;
        EXPECT_EQ(reversed.PtInRectangle(c.pt), c.inside) << c.pt;
    }
    EXPECT_EQ(reversed, wRectl(10, 10, 0, 0));  // the rectangle itself is left as it was
}

TEST(Rectl, IntersectionIsEmptyUnlessAreasOverlap) {
    struct Case {
        wRectl a, b, expected;
    };
    // The result takes the larger left and bottom and the smaller right and top. The last case
    // gives max(-10, -5) = -5, max(-10, -20) = -10, min(-2, 5) = -2 and min(-2, -4) = -4. An
    // overlap without area becomes all zeros, not a line such as (10, 0, 10, 10).
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching edges
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},      // inside
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},  // apart
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}},   // touching top
        {{-10, -10, -2, -2}, {-5, -20, 5, -4}, {-5, -10, -2, -4}},
    };
    for (const Case& c : cases) {
        wRectl r = c.a;
        EXPECT_EQ(&(r &= c.b), &r);
        EXPECT_EQ(r, c.expected) << c.a << " & " << c.b;
    }
}

// The smaller left and bottom and the larger right and top are taken, with no test for emptiness.
// The last case gives -4, -6, 3 and 8.
TEST(Rectl, UnionIsTheBoundingRectangleWithoutAnEmptyCase) {
    struct Case {
        wRectl a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {5, 5, 10, 10}, {0, 0, 10, 10}},  // the empty one counts as the origin
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}},
        {{-4, 3, -1, 8}, {2, -6, 3, 1}, {-4, -6, 3, 8}},
    };
    for (const Case& c : cases) {
        wRectl r = c.a;
        EXPECT_EQ(&(r |= c.b), &r);
        EXPECT_EQ(r, c.expected) << c.a << " | " << c.b;
    }
}

TEST(Rectl, FromOriginAndSize) {
    EXPECT_EQ(wRectl(wPointl(3, 4), wDimension(10, 20)), wRectl(3, 4, 13, 24));
    // A negative size is added as it is: -3 + -10 = -13 leaves the right edge below the left one,
    // so the result is not normalized.
    EXPECT_EQ(wRectl(wPointl(-3, 4), wDimension(-10, 0)), wRectl(-3, 4, -13, 4));
    // 32-bit arithmetic wraps rather than overflowing.
    EXPECT_EQ(wRectl(wPointl(kMax, 0), wDimension(1, 0)).xRight, kMin);
}

// With wPels no conversion may take place, up to the limits of 32 bits. The setters have to answer
// the value they stored.
TEST(Geometry, PelsAreStoredUnchanged) {
    const long values[] = {0, 1, -1, 123457, -98765, kMax, kMin};
    for (long v : values) {
        EXPECT_EQ(wPointl(v, -v, wPels), wPointl(v, -v)) << v;
        wPointl p;
        EXPECT_EQ(p.xSet(v, wPels), v);
        EXPECT_EQ(p.ySet(v, wPels), v);
        EXPECT_EQ(p, wPointl(v, v));
        wDimension d(v, v, wPels);
        EXPECT_EQ(d.xWidth(), v);
        EXPECT_EQ(d.yHeight(), v);
        EXPECT_EQ(d.SetxWidth(v + 0, wPels), v);
        EXPECT_EQ(d.SetyHeight(v + 0, wPels), v);
        wRectl r(v, v, v, v, wPels);
        EXPECT_EQ(r, wRectl(v, v, v, v));
        EXPECT_EQ(r.SetxLeft(v), v);
        EXPECT_EQ(r.SetyBottom(v), v);
        EXPECT_EQ(r.SetxRight(v), v);
        EXPECT_EQ(r.SetyTop(v), v);
    }
}

TEST(Fixed, FromDoubleTruncatesTowardZero) {
    struct Case {
        double value;
        int32_t raw;
    };
    // The raw value is the number times 65536 with the fraction cut off: 1.5 gives 98304, and
    // -0.00001 gives -0.655, cut to 0. 70000 gives 4587520000, which keeps its low 32 bits,
    // 292552704. NaN and values far out of range become 0.
    const Case cases[] = {
        {1.5, 98304},
        {-1.5, -98304},
        {-0.00001, 0},  // not -1, as flooring would give
        {0.00001, 0},
        {1.0 / 65536 * 1.9, 1},
        {-1.0 / 65536 * 1.9, -1},
        {kMax / 65536.0, kMax},
        {70000.0, static_cast<int32_t>(70000LL * 65536 - (1LL << 32))},  // the low 32 bits are kept
        {std::nan(""), 0},
        {1e300, 0},
        {-1e300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wFixed(c.value).raw, c.raw) << c.value;
        wFixed assigned;
        // Assignment goes through its own operator, so it is held to the same table as the
        // constructor.
        assigned = c.value;
        EXPECT_EQ(assigned.raw, c.raw) << c.value;
    }
}

// A double has 53 bits of precision, so every 32-bit raw value divided by 65536 is represented
// exactly and can be compared without a tolerance.
TEST(Fixed, ToDoubleIsExact) {
    EXPECT_EQ(double(wFixed(2.25)), 2.25);
    EXPECT_EQ(double(wFixed::FromRaw(1)), 0.0000152587890625);
    EXPECT_EQ(double(wFixed::FromRaw(kMin)), -32768.0);
}

// Sums, differences and negation wrap at 32 bits, while products and quotients stop at the limits.
// 1 / 3 is 65536 / 3 = 21845.33, cut to 21845 and, for -1, to -21845. 30000 times 30000 is far
// above the largest value, just under 32768, so it is held there. Division by zero answers 0.
TEST(Fixed, Arithmetic) {
    struct Case {
        const char* what;
        wFixed result;
        int32_t raw;
    };
    const wFixed one(1.0), half(0.5), three(3.0), two(2.0);
    const Case cases[] = {
        {"1 * 0.5", one * half, 32768},
        {"-3 * 0.5", -three * half, -98304},
        {"3 / 2", three / two, 98304},
        {"-3 / 2", -three / two, -98304},
        {"1 / 3 truncates", one / three, 21845},
        {"-1 / 3 truncates", -one / three, -21845},
        {"1 + 0.5", one + half, 98304},
        {"0.5 - 3", half - three, -163840},
        {"sum wraps", wFixed::FromRaw(kMax) + wFixed::FromRaw(1), kMin},
        {"difference wraps", wFixed::FromRaw(kMin) - wFixed::FromRaw(1), kMax},
        {"negating the least wraps", -wFixed::FromRaw(kMin), kMin},
        {"product held to the range", wFixed(30000.0) * wFixed(30000.0), kMax},
        {"negative product held", wFixed(-30000.0) * wFixed(30000.0), kMin},
        {"quotient held to the range", wFixed(30000.0) / wFixed::FromRaw(1), kMax},
        {"quotient by zero is 0", three / wFixed(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.raw, c.raw) << c.what;
}

TEST(Values, ColorAndRangeHoldTheirValues) {
    // Some colour indexes, CLR_WHITE among them, are negative, so the sign has to survive the way
    // back to long.
    wColor index(-2);
    EXPECT_EQ(long(index), -2);
    EXPECT_EQ(long(wColor(0xFF8000)), 0xFF8000);
    wRange range(3, 9);
    EXPECT_EQ(range.lower, 3);
    EXPECT_EQ(range.upper, 9);
}

}  // namespace
