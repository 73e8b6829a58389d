// Compare functions: the sign (and where fixed, the value) of each.
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Checks comparison functions with the const void* signature that qsort expects. The Compare
// helper passes the addresses of two values, and its explicit T must have the width the function
// reads; the string and pointer functions get their pointers directly. Results are often plain
// differences, so some checks fix the value and others, through Sign, just the order.
template <typename T>
int Compare(int (*compare)(const void*, const void*), T a, T b) {
    return compare(&a, &b);
}

struct StringCase {
    int (*compare)(const void*, const void*);
    const char* a;
    const char* b;
    int sign;
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareFunctions, Strings) {
    // The cmpn functions compare as many characters as the first string has, so "ab" matches "abc"
    // but not the other way round, and an empty first string matches "x".
    const StringCase cases[] = {
        {cmp_STRING, "abc", "abd", -1},  {cmp_STRING, "abc", "abc", 0},
        {cmp_STRING, "\xE9", "e", 1},    {cmp_STRING, "ab", "abc", -1},
        {cmpi_STRING, "ABC", "abd", -1}, {cmpi_STRING, "aBc", "AbC", 0},
        {cmpn_STRING, "ab", "abc", 0},   {cmpn_STRING, "abc", "ab", 1},
        {cmpn_STRING, "", "x", 0},       {cmpni_STRING, "AB", "abc", 0},
        {cmpni_STRING, "ABD", "abc", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sign, Sign(c.compare(c.a, c.b))) << c.a << " / " << c.b;
    // cmp_STRING answers exactly -1, 0 or +1.
    EXPECT_EQ(-1, cmp_STRING("a", "z"));
    EXPECT_EQ(1, cmp_STRING("\xFF", "a"));
}

TEST(CompareFunctions, Integers) {
    EXPECT_EQ(-3, Compare<int16_t>(cmp_SHORT, -1, 2));
    EXPECT_EQ(65535, Compare<uint16_t>(cmp_USHORT, 65535, 0));
    EXPECT_EQ(-7, Compare<int32_t>(cmp_LONG, 3, 10));
    EXPECT_EQ(-7, Compare<int32_t>(cmp_INT, 3, 10));
    // 32-bit wrapping: INT32_MAX - (-1) wraps to INT32_MIN.
    EXPECT_EQ(INT32_MIN, Compare<int32_t>(cmp_LONG, INT32_MAX, -1));
    // The unsigned difference wraps in 32 bits: 0 - 0xFFFFFFFF is 1.
    EXPECT_EQ(1, Compare<uint32_t>(cmp_ULONG, 0, 0xFFFFFFFFu));
    EXPECT_EQ(5, Compare<uint32_t>(cmp_UINT, 10, 5));
}

TEST(CompareFunctions, Characters) {
    // As a signed char, 200 is -56 and sorts below 'A' (65); as unsigned it sorts above.
    EXPECT_LT(Compare<char>(cmp_CHAR, static_cast<char>(200), 'A'), 0);   // signed
    EXPECT_GT(Compare<char>(cmp_UCHAR, static_cast<char>(200), 'A'), 0);  // unsigned
    EXPECT_EQ(0, Compare<char>(cmpi_CHAR, 'a', 'A'));
    EXPECT_EQ(-1, Compare<char>(cmpi_CHAR, 'a', 'b'));
    EXPECT_LT(Compare<char>(cmpi_CHAR, static_cast<char>(255), 0), 0);  // 255 counts as -1
    EXPECT_GT(Compare<char>(cmpi_CHAR, static_cast<char>(254), 'z'), 0);
}

TEST(CompareFunctions, TruthValuesAndPointers) {
    EXPECT_EQ(-1, Compare<uint32_t>(cmp_BOOL, 0, 7));
    // Any two nonzero values count as the same truth value, so 5 and 7 are equal.
    EXPECT_EQ(0, Compare<uint32_t>(cmp_BOOL, 5, 7));
    EXPECT_EQ(1, Compare<uint32_t>(cmp_BOOL, 7, 0));

    char block[2];
    EXPECT_LT(cmp_PTR(&block[0], &block[1]), 0);
    EXPECT_EQ(0, cmp_PTR(&block[0], &block[0]));
    // Addresses far apart still order correctly (their difference exceeds an int).
    auto* low = reinterpret_cast<const void*>(uintptr_t{0x1000});
    // The addresses differ by exactly 2^32, whose low 32 bits are zero; a difference cut to an int
    // would call them equal. They are never dereferenced.
    auto* high = reinterpret_cast<const void*>(uintptr_t{0x1000} + (uintptr_t{1} << 32));
    EXPECT_LT(cmp_PTR(low, high), 0);
    EXPECT_GT(cmp_PTR(high, low), 0);
}

TEST(CompareFunctions, FloatingValuesTruncate) {
    // The difference is cut toward zero: 0.9 gives 0, so values less than 1 apart count as equal,
    // and -2.5 gives -2.
    EXPECT_EQ(0, Compare<double>(cmp_DOUBLE, 2.9, 2.0));
    EXPECT_EQ(1, Compare<double>(cmp_DOUBLE, 3.0, 1.5));
    EXPECT_EQ(0, Compare<float>(cmp_FLOAT, 1.5f, 1.2f));
    EXPECT_EQ(-2, Compare<float>(cmp_FLOAT, 1.0f, 3.5f));
    // Differences beyond the int range hold its ends instead of overflowing.
    EXPECT_EQ(INT32_MAX, Compare<double>(cmp_DOUBLE, 1e300, -1e300));
    EXPECT_EQ(INT32_MIN, Compare<double>(cmp_DOUBLE, -1e300, 1e300));
    // A NaN difference has no int value, so the result is fixed at 0.
    EXPECT_EQ(0, Compare<double>(cmp_DOUBLE, std::nan(""), 1.0));
}

}  // namespace
