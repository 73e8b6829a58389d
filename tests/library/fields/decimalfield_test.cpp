/*
 * Checks the parsing, validation, storage and formatting of decimal numbers, through the mask
 * parser and the double field. Tables hold texts with United States separators, and Local turns
 * them into those of the country the test runs for. Status 38 stands for text that is no number,
 * 37 for one out of range, 33 for a refused character or object class, and -3 for output that did
 * not fit. Refused text must leave both the value and the nil state as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "national.h"

namespace {

using namespace fieldtest;

class fDecimalType : public NationalFieldTest {};

// Decimals of -1 mean that the mask gave no number, which keeps "%d" apart from "%d0". Larger
// requests are capped, so "%d999" gives 100. Unknown codes and a trailing percent are passed over.
TEST_P(fDecimalType, ParseFmtReadsOptionsAndDecimals) {
    struct Case {
        const char* mask;
        unsigned short options;
        short decimals;
    } const cases[] = {
        {nullptr, 0, -1}, {"", 0, -1},   {"%(%,%+%$%z%e", 0x3F, -1}, {"%d2", 0, 2},
        {"%d", 0, -1},    {"%d0", 0, 0}, {"%d999", 0, 100},          {"x%d3y%q%", 0, 3},
    };
    for (const auto& c : cases) {
        // Both results start with values that no case expects, so a result left unwritten would
        // fail.
        unsigned short options = 0xFFFF;
        short decimals = 77;
        ::fDecimalType::ParseFmt(c.mask, &options, &decimals);
        EXPECT_EQ(options, c.options) << (c.mask ? c.mask : "null");
        EXPECT_EQ(decimals, c.decimals) << (c.mask ? c.mask : "null");
    }
}

// The exponent letter needs %e and parentheses need %(. Both e and E answer -1, which is negative
// but not the refusal 33.
TEST_P(fDecimalType, ValidateCharAllowsNumberCharacters) {
    struct Case {
        char ch;
        const char* mask;
        short status;
    } const cases[] = {
        {'7', nullptr, 0}, {'+', nullptr, 0},  {'-', nullptr, 0},  {'e', nullptr, 33},
        {'E', "%e", -1},   {'e', "%e", -1},    {'(', nullptr, 33}, {')', "%(", 0},
        {'x', "%e", 33},   {'$', nullptr, 33},
    };
    fDouble d;
    for (const auto& c : cases)
        EXPECT_EQ(d.ValidateChar(bUChar(static_cast<unsigned char>(c.ch)), c.mask), c.status)
            << c.ch;
    EXPECT_EQ(d.ValidateChar(bUChar(static_cast<unsigned char>(GetParam()->thousands)), nullptr),
              0);
    EXPECT_EQ(d.ValidateChar(bUChar(static_cast<unsigned char>(GetParam()->decimal)), nullptr), 0);
    EXPECT_EQ(d.ValidateChar(bUChar(0xE9), nullptr), 33);
}

// The forms nan, inf and 0x10, which strtod would take, are refused here. Too large is an error,
// but too small is not: 1e-400 becomes 0 with status 0. Blanks may stand around the number, not
// inside it.
TEST_P(fDecimalType, TextIsReadAsADecimalNumber) {
    struct Case {
        const char* text;  // United States separators
        short status;
        double value;
    } const cases[] = {
        {"1234.5", 0, 1234.5}, {" 1,234.5 ", 0, 1234.5}, {"-2.5e3", 0, -2500}, {"+.25", 0, 0.25},
        {"12abc", 38, 0},      {"nan", 38, 0},           {"inf", 38, 0},       {"0x10", 38, 0},
        {"(5)", 38, 0},        {"1e999", 37, 0},         {"-1e999", 37, 0},    {"+", 38, 0},
        {"1 2", 38, 0},        {"\xE9", 38, 0},          {"1e-400", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string text = Local(c.text);
        fDouble d(9.0);
        EXPECT_EQ(d.Validate(text.c_str(), nullptr), c.status) << c.text;
        EXPECT_EQ(d.SetFromString(text.c_str(), nullptr), c.status) << c.text;
        // The field starts at 9, so a refused text has to leave 9 behind.
        EXPECT_DOUBLE_EQ(d.Value(), c.status == 0 ? c.value : 9.0) << c.text;
        EXPECT_FALSE(d.IsNil()) << c.text;
    }
}

TEST_P(fDecimalType, RefusedTextKeepsValueAndNil) {
    fDouble d;
    EXPECT_EQ(d.SetFromString("12abc", nullptr), 38);
    EXPECT_TRUE(d.IsNil());
    // Ten thousand ones form a valid number that is beyond a double, hence 37 and not 38.
    EXPECT_EQ(d.SetFromString(std::string(10000, '1').c_str(), nullptr), 37);
    EXPECT_EQ(d.SetFromString((std::string(5000, ' ') + "x").c_str(), nullptr), 38);
    EXPECT_TRUE(d.IsNil());
    // The text is 203 characters long, yet padding of zeros and blanks does not count against it.
    EXPECT_EQ(d.SetFromString(
                  (std::string(100, '0') + Local("2.5") + std::string(100, ' ')).c_str(), nullptr),
              0);
    EXPECT_DOUBLE_EQ(d.Value(), 2.5);
    // Blank text is accepted and makes the field nil; a nil field is then written as empty text,
    // whatever decimals the mask asks for.
    EXPECT_EQ(d.SetFromString("\t ", nullptr), 0);
    EXPECT_TRUE(d.IsNil());
    EXPECT_EQ(Write(d, "%d2", 16).text, "");
    EXPECT_EQ(Write(d, "%d2", 16).status, 0);
}

// Separators are expected for positive values only: -1234.5 stays without one. With %e they are
// dropped as well, and 1234.5 becomes 1.23E+03. %z keeps the point when there are no decimals, as
// in "5.", and without a mask six decimals are written.
TEST_P(fDecimalType, ValueIsWrittenByTheMask) {
    struct Case {
        double value;
        const char* mask;
        const char* written;  // United States separators
    } const cases[] = {
        {1234.5, "%d2", "1234.50"},
        {1234.5, "%d2%,", "1,234.50"},
        {1234567.0, "%,%+%d0", "+1,234,567"},
        {-1234.5, "%,%d1", "-1234.5"},
        {999.0, "%,%d0", "999"},
        {5.0, "%d0%z", "5."},
        {2.0, "%+%d1", "+2.0"},
        {1234.5, "%e%d2", "1.23E+03"},
        {0.5, nullptr, "0.500000"},
        {1234.5, "%e%,%d2", "1.23E+03"},
        {-0.25, "%d2", "-0.25"},
        {1000.0, "%,%d0", "1,000"},
    };
    for (const auto& c : cases) {
        fDouble d(c.value);
        EXPECT_EQ(Text(d, c.mask), Local(c.written)) << c.value << " " << (c.mask ? c.mask : "");
    }
}

TEST_P(fDecimalType, LongTextsAreCutWithoutOverrun) {
    fDouble d(1e300);
    // 48 bytes leave room for 47 characters and the closing zero, and the cut text keeps its front
    // part.
    const Written w = Write(d, "%,%d100", 48);
    EXPECT_EQ(w.status, -3);
    EXPECT_EQ(w.text.size(), 47u);
    EXPECT_EQ(w.text.substr(0, 5), Local("1,000"));
    EXPECT_FALSE(w.overran);
    const Written whole = Write(d, "%,%d100", 32767);
    EXPECT_EQ(whole.status, 0);
    // 1e300 has 301 digits, which take (301 - 1) / 3 = 100 separators.
    EXPECT_EQ(whole.text.size(), 301u + 100u + 100u + 1u);  // digits, separators, point, decimals
    fDouble small(1.5);
    // "1.5" needs three characters and the closing zero, so 4 is the smallest size that fits.
    EXPECT_EQ(Write(small, "%d1", 4).status, 0);
    EXPECT_EQ(Write(small, "%d1", 3).status, -3);
    EXPECT_EQ(Write(small, "%d1", 0).status, -3);
    fDouble infinite(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(Write(infinite, "%,%d2", 8).overran);
    std::string mask;
    for (int i = 0; i < 2500; ++i) mask += "%d%\xE9%z";
    // %d without a number leaves the default of six decimals, however often it is repeated.
    EXPECT_EQ(Text(small, mask.c_str()), Local("1.500000"));
}

TEST_P(fDecimalType, NativeValuesNilAndComparisons) {
    fDouble d;
    const double zero = 0;
    // The second argument decides what a zero means: 1 turns it into nil, 0 stores it as a value.
    d.SetFromNativeType(&zero, 1);
    EXPECT_TRUE(d.IsNil());
    d.SetFromNativeType(&zero, 0);
    EXPECT_FALSE(d.IsNil());
    EXPECT_EQ(d = 3.5, 3.5);
    double out = 0;
    d.CopyToNativeType(&out);
    EXPECT_EQ(out, 3.5);

    fDouble one(1.0), two(2.0), nilOne;
    EXPECT_TRUE(one.IsLessThan(&two));
    EXPECT_FALSE(one.IsGreaterThan(&two));
    EXPECT_TRUE(two.IsGreaterThan(&one));
    EXPECT_FALSE(one.IsEqual(&two));
    const double oneValue = 1.0;
    // The field was made nil, so equality with one shows that storing a value also clears the nil
    // state.
    nilOne.SetFromNativeType(&oneValue, 0);
    EXPECT_TRUE(one.IsEqual(&nilOne));
    fDouble zeroNil;
    fDouble zeroHeld(0.0);
    EXPECT_FALSE(zeroNil.IsEqual(&zeroHeld));  // the nil state counts

    std::unique_ptr<fDataType> copy(two.Copy());
    ASSERT_NE(dynamic_cast<fDouble*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(&two));
    fDouble target;
    EXPECT_EQ(two.CopyToObject(&target), 0);
    EXPECT_TRUE(target.IsEqual(&two));
    fLong other(2L);
    EXPECT_EQ(two.CopyToObject(&other), 33);
    EXPECT_FALSE(two.IsEqual(&other));
}

INSTANTIATE_TEST_SUITE_P(Countries, fDecimalType, testing::Values(&kUnitedStates, &kGermany),
                         CountryName);

}  // namespace
