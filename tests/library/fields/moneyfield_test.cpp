/*
 * Checks money fields, which hold their amount as a 32-bit count of hundredths: $1,234.56 is
 * 123456. Reading and writing follow the currency rules of the country, so the tables give a
 * separate text for each one. Text that is no amount answers 39 and one beyond the range answers
 * 37, and both leave the old amount in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "national.h"

namespace {

using namespace fieldtest;

class fMoney : public NationalFieldTest {};

// The fraction may have one or two digits, so ".5" is 50, but a bare point or three digits are
// refused. Parentheses make the amount negative even if the mask does not ask for them. Thirty
// million would be 3,000,000,000 hundredths, above the limit of 2,147,483,647.
TEST_P(fMoney, TextIsReadByTheCurrencyRules) {
    struct Case {
        const char* us;
        const char* de;
        short status;
        int32_t amount;
    } const cases[] = {
        {"$1,234.56", "1.234,56 EUR", 0, 123456},
        {"(1.00)", "(1,00)", 0, -100},
        {"+12", "+12", 0, 1200},
        {".5", ",5", 0, 50},
        {"12.", "12,", 39, 0},
        {"1.234", "1,234", 39, 0},
        {"abc", "abc", 39, 0},
        {"30,000,000.00", "30.000.000,00", 37, 0},
        {"1234567890123456789012345", "1234567890123456789012345", 39, 0},
    };
    for (const auto& c : cases) {
        const char* text = Pick(c.us, c.de);
        ::fMoney m(500L);
        EXPECT_EQ(m.Validate(text, nullptr), c.status) << text;
        // Validate only judges the text; the 500 must still be there before SetFromString runs.
        EXPECT_EQ(m.amount, 500) << text;
        EXPECT_EQ(m.SetFromString(text, "%$"), c.status) << text;
        EXPECT_EQ(m.amount, c.status == 0 ? c.amount : 500) << text;
        EXPECT_FALSE(m.IsNil()) << text;
    }
    ::fMoney m(500L);
    EXPECT_EQ(m.SetFromString(std::string(10000, '9').c_str(), nullptr), 39);
    EXPECT_EQ(m.SetFromString("\xE9\x80", nullptr), 39);
    EXPECT_EQ(m.amount, 500);
}

// The parentheses enclose the number but not the symbol, which stands in front for the United
// States and behind for Germany. A zero takes the plus sign, unlike in the integer fields.
TEST_P(fMoney, ValueIsWrittenWithTheMaskOptions) {
    struct Case {
        int32_t amount;
        const char* mask;
        const char* us;
        const char* de;
    } const cases[] = {
        {123456, "%$%,", "$1,234.56", "1.234,56 EUR"},
        {-123456, "%$%,%(", "$(1,234.56)", "(1.234,56) EUR"},
        {-5, nullptr, "-0.05", "-0,05"},
        {0, "%+", "+0.00", "+0,00"},
    };
    for (const auto& c : cases) {
        ::fMoney m(static_cast<long>(c.amount));
        EXPECT_EQ(Text(m, c.mask), Pick(c.us, c.de)) << c.amount;
    }
    ::fMoney m(123456L);
    // Four bytes hold three characters and the closing zero.
    const Written cut = Write(m, "%$%,", 4);
    EXPECT_EQ(cut.status, -3);
    EXPECT_EQ(cut.text, Pick("$1,", "1.2"));
    EXPECT_FALSE(cut.overran);
}

TEST_P(fMoney, ValidateCharTakesTheSymbolAndBlanks) {
    ::fMoney m;
    // Each letter of the symbol is accepted by itself, so E, U and R pass one by one in the German
    // run.
    for (char c : std::string(Pick("$", "EUR")))
        EXPECT_EQ(m.ValidateChar(bUChar(static_cast<unsigned char>(c)), nullptr), 0) << c;
    EXPECT_EQ(m.ValidateChar(bUChar(' '), nullptr), 0);
    EXPECT_EQ(m.ValidateChar(bUChar('5'), nullptr), 0);
    EXPECT_EQ(m.ValidateChar(bUChar('('), "%("), 0);
    EXPECT_EQ(m.ValidateChar(bUChar('x'), nullptr), 33);
    EXPECT_EQ(m.ValidateChar(bUChar(0), nullptr), 33);
}

TEST_P(fMoney, NilNativeValuesAndComparisons) {
    ::fMoney m(700L);
    EXPECT_EQ(m.SetFromString("  ", nullptr), 0);
    EXPECT_TRUE(m.IsNil());
    EXPECT_EQ(m.amount, 0);
    EXPECT_EQ(Write(m, "%$", 16).text, "");
    const int32_t zero = 0, cents = 250;
    // With 1 as second argument a zero means nil, while 250 below is stored as a normal amount.
    m.SetFromNativeType(&zero, 1);
    EXPECT_TRUE(m.IsNil());
    m.SetFromNativeType(&cents, 1);
    EXPECT_FALSE(m.IsNil());
    int32_t out = 0;
    m.CopyToNativeType(&out);
    EXPECT_EQ(out, 250);
    EXPECT_EQ(m = 300L, 300);

    ::fMoney one, two;
    ASSERT_EQ(one.SetFromString(Pick("1.00", "1,00"), nullptr), 0);
    ASSERT_EQ(two.SetFromString(Pick("2.00", "2,00"), nullptr), 0);
    EXPECT_TRUE(one.IsLessThan(&two));
    EXPECT_FALSE(one.IsGreaterThan(&two));
    EXPECT_FALSE(one.IsEqual(&two));
    EXPECT_TRUE(two.IsGreaterThan(&one));

    std::unique_ptr<fDataType> copy(two.Copy());
    ASSERT_NE(dynamic_cast<::fMoney*>(copy.get()), nullptr);
    EXPECT_EQ(copy->TypeId(), 12);
    EXPECT_TRUE(copy->IsEqual(&two));
    ::fMoney target;
    EXPECT_EQ(two.CopyToObject(&target), 0);
    EXPECT_FALSE(target.IsNil());
    EXPECT_EQ(target.amount, 200);
    fDouble other(2.0);
    // The value 2.0 would match, but an object of another class is refused before any value
    // counts.
    EXPECT_EQ(two.SetFromObject(&other), 33);
    EXPECT_FALSE(two.IsLessThan(&other));
}

INSTANTIATE_TEST_SUITE_P(Countries, fMoney, testing::Values(&kUnitedStates, &kGermany),
                         CountryName);

}  // namespace
