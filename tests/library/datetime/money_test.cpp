/*
 * Checks how bMoney reads, writes, calculates and compares amounts, which it holds as a signed
 * 32-bit count of the smallest unit, so $1.00 is 100. Each test starts from the dollar settings
 * made in SetUp and may replace them through Currency, German or Set before it parses or formats.
 * Two table helpers carry most of the cases: ExpectParses also checks that a refused text leaves
 * the amount alone, and ExpectFormats compares whole texts. Round trips join the two directions
 * under each symbol placement and under settings that cannot work as given. A child process covers
 * the settings held by an application object.
 */
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "child.h"
#include "national.h"

namespace {

constexpr unsigned long kBad = bMoney::kNotAnAmount;
constexpr unsigned long kRange = bMoney::kOutOfRange;

class bMoneyTest : public NationalTest {
protected:
    void SetUp() override {
        // The base class goes first, so that the dollar settings are made on top of its own
        // preparation.
        NationalTest::SetUp();
        Currency("$", "0", ",", ".", "2");
    }

    // The settings are texts, numbers included, so that a test can also give values out of range
    // such as "-3" or "12".
    static void Currency(const char* symbol, const char* format, const char* thousands,
                         const char* decimal, const char* places) {
        Set("sCurrency", symbol);
        Set("iCurrency", format);
        Set("sThousand", thousands);
        Set("sDecimal", decimal);
        Set("iDigits", places);
    }
    static void German() { Currency("EUR", "3", ".", ",", "2"); }

    static bMoney Amount(int32_t n) {
        bMoney m;
        // The field is set directly, so a format or arithmetic test does not depend on parsing.
        m.amount = n;
        return m;
    }
    static std::string Text(int32_t n, unsigned short flags) {
        // The text is copied into a std::string while the temporary result of Format still exists.
        return static_cast<const char*>(Amount(n).Format(flags));
    }
};

struct ParseCase {
    const char* text;
    unsigned long result;
    int32_t amount;  // when the result is 0
};

// Each text parsed into an amount that a refused text must leave alone.
void ExpectParses(const std::vector<ParseCase>& cases) {
    // No case expects this value, so finding it again shows that a refused text stored nothing.
    constexpr int32_t untouched = 777;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        bMoney m;
        m.amount = untouched;
        // The second argument 1 asks Parse to store the amount.
        EXPECT_EQ(m.Parse(c.text, 1), c.result);
        EXPECT_EQ(m.amount, c.result == 0 ? c.amount : untouched);
    }
}

TEST_F(bMoneyTest, ParsesUnitedStatesTexts) {
    // A number without a decimal mark counts whole dollars, so "+12" is 1200. A mark needs at
    // least one digit after it and no more than the two decimal places, which refuses "12." and
    // "1.234". Empty and blank texts are zero, but a sign or symbol alone is no amount. Blanks may
    // stand around the parts, not between digits.
    ExpectParses({
        {"$1,234.56", 0, 123456},
        {"(1.00)", 0, -100},
        {"-$1.00", 0, -100},
        {"$-1.00", 0, -100},
        {"+12", 0, 1200},
        {".5", 0, 50},
        {".05", 0, 5},
        {"  $ 12.30  ", 0, 1230},
        {"( 7.5 )", 0, -750},
        {"- 3", 0, -300},
        {"-0", 0, 0},
        {"", 0, 0},
        {"   \t ", 0, 0},
        {"12.", kBad, 0},
        {"1.234", kBad, 0},
        {"1.2.3", kBad, 0},
        {".", kBad, 0},
        {"$", kBad, 0},
        {"-", kBad, 0},
        {"()", kBad, 0},
        {"(1.00", kBad, 0},
        {"1.00)", kBad, 0},
        {"1 000", kBad, 0},
        {"12x", kBad, 0},
        {"1.2x", kBad, 0},
        {"1e3", kBad, 0},
        {"0x10", kBad, 0},
        {"1234567890123456789012345", kBad, 0},  // 25 characters
    });
}

TEST_F(bMoneyTest, ParsesGermanTexts) {
    German();
    // The comma is now the decimal mark, so "1,234" has three decimals and is refused, while dots
    // are dropped as thousands separators. The dollar sign is no longer the symbol.
    ExpectParses({
        {"1.234,56 EUR", 0, 123456},
        {"EUR 1.234,56", 0, 123456},
        {"-0,5", 0, -50},
        {"(12,00) EUR", 0, -1200},
        {"1,234", kBad, 0},
        {"1.234.567,89", 0, 123456789},
        {"1,2,3", kBad, 0},
        {"$1,00", kBad, 0},
    });
}

TEST_F(bMoneyTest, SeveralSignsAreNoAmount) {
    // One sign in front or one pair of parentheses is the limit; mixing them, nesting them or
    // putting the sign last is refused.
    ExpectParses({
        {"--1", kBad, 0},
        {"+-1", kBad, 0},
        {"-+1", kBad, 0},
        {"++1", kBad, 0},
        {"-(1)", kBad, 0},
        {"(-1)", kBad, 0},
        {"((1))", kBad, 0},
        {"1-", kBad, 0},
        {"1+", kBad, 0},
        {"- -1", kBad, 0},
    });
}

// Thousands separators are removed wherever they stand, the symbol wherever
// it first appears; a second symbol is not removed.
TEST_F(bMoneyTest, SeparatorsAndSymbolAnywhereAreRemoved) {
    // With the comma gone "1.2,5" is 1.25, and with the symbol gone "12$34" is 1234 dollars. The
    // removed separators do not count towards the length limit, as the last row shows.
    ExpectParses({
        {"1,2,3", 0, 12300},
        {",1", 0, 100},
        {"1.2,5", 0, 125},
        {"12$34", 0, 123400},
        {"$$1", kBad, 0},
        {"1,,,,,,,,,,,,,,,,,,,,,,2", 0, 1200},
    });
}

TEST_F(bMoneyTest, AmountsBeyondThirtyTwoBitsAreOutOfRange) {
    // INT32_MAX is 21,474,836.47. The limit applies to the size without its sign, so -21474836.48
    // is refused although INT32_MIN could hold it. Leading zeros do not count against the range.
    ExpectParses({
        {"21,474,836.47", 0, INT32_MAX},
        {"-21474836.47", 0, -INT32_MAX},
        {"21,474,836.48", kRange, 0},
        {"-21474836.48", kRange, 0},
        {"30,000,000.00", kRange, 0},
        {"999999999999999999999999", kRange, 0},
        {"0000000000000000001.00", 0, 100},
        {"99999999999999999999.x", kBad, 0},  // syntax is judged before range
    });
}

TEST_F(bMoneyTest, HostileTextsAnswerWithoutTouchingTheAmount) {
    // The table holds plain pointers, so these strings must live until ExpectParses returns.
    std::string longDigits(10000, '9');
    std::string longBlank(10000, ' ');
    std::string high =
        "\xC2\xA3"
        "12.00";
    std::string allHigh(20, '\xFF');
    // The literal is split so that the 2 is not taken as one more digit of the hex escape.
    std::string tab =
        "1\x01"
        "2";
    ExpectParses({
        {longDigits.c_str(), kBad, 0},
        {longBlank.c_str(), 0, 0},
        {high.c_str(), kBad, 0},
        {allHigh.c_str(), kBad, 0},
        {tab.c_str(), kBad, 0},
        {"1..2", kBad, 0},
        {"..", kBad, 0},
        {"$.", kBad, 0},
        {"(", kBad, 0},
        {")", kBad, 0},
    });
    bMoney m = Amount(5);
    // A null text reads like an empty one: it is accepted and stores zero over the 5.
    EXPECT_EQ(m.Parse(nullptr, 1), 0u);
    EXPECT_EQ(m.amount, 0);
}

TEST_F(bMoneyTest, StoreZeroAndIsStringValidOnlyCheck) {
    bMoney m = Amount(42);
    // With 0 as the second argument the text is judged but not stored, so the 42 must last through
    // all these calls.
    EXPECT_EQ(m.Parse("$9.99", 0), 0u);
    EXPECT_EQ(m.IsStringValid("$9.99"), 0u);
    EXPECT_EQ(m.IsStringValid(""), 0u);
    EXPECT_EQ(m.IsStringValid("1.2.3"), kBad);
    EXPECT_EQ(m.IsStringValid("30,000,000.00"), kRange);
    EXPECT_EQ(m.amount, 42);
}

TEST_F(bMoneyTest, ConstructorsAndSetValueStartFromZero) {
    EXPECT_EQ(bMoney("$2.50").amount, 250);
    EXPECT_EQ(bMoney("junk").amount, 0);
    bMoney m = Amount(42);
    // SetValue clears the amount before it reads the text, so a refused text leaves 0 here where
    // Parse would leave 42. Assigning a text does the same.
    EXPECT_EQ(m.SetValue("bad"), kBad);
    EXPECT_EQ(m.amount, 0);
    m = Amount(42);
    m = "1.25";
    EXPECT_EQ(m.amount, 125);
    m = "bad";
    EXPECT_EQ(m.amount, 0);
}

struct FormatCase {
    int32_t amount;
    // The flags add up: 0x0001 puts negative amounts in parentheses, 0x0002 writes thousands
    // separators, 0x0004 a plus sign and 0x0008 the symbol. 0x000A is therefore symbol and
    // separators.
    unsigned short flags;
    const char* text;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        bMoney m;
        m.amount = c.amount;
        EXPECT_EQ(std::string(static_cast<const char*>(m.Format(c.flags))), c.text)
            << c.amount << " with flags " << c.flags;
    }
}

TEST_F(bMoneyTest, FormatsUnitedStatesAmounts) {
    ExpectFormats({
        {123456, 0x000A, "$1,234.56"},
        {-123456, 0x000B, "$(1,234.56)"},
        {-5, 0, "-0.05"},
        {0, 0x0004, "+0.00"},
        {7, 0x0004, "+0.07"},
        {-7, 0x0004, "-0.07"},
        {-7, 0x0001, "(0.07)"},
        {123456789, 0x0002, "1,234,567.89"},
        {123456789, 0, "1234567.89"},
        {100000, 0x0002, "1,000.00"},
        {99999, 0x0002, "999.99"},
        {INT32_MAX, 0x000F, "$+21,474,836.47"},
        {INT32_MIN, 0x000B, "$(21,474,836.48)"},
        {INT32_MIN, 0, "-21474836.48"},
    });
    // Conversion to bString writes the symbol, and a minus sign instead of parentheses.
    EXPECT_EQ(std::string(static_cast<const char*>(bString(Amount(-250)))), "$-2.50");
}

TEST_F(bMoneyTest, FormatsGermanAmounts) {
    German();
    ExpectFormats({
        {123456, 0x000A, "1.234,56 EUR"},
        {-123456, 0x000B, "(1.234,56) EUR"},
        {-5, 0, "-0,05"},
        {50, 0x0008, "0,50 EUR"},
    });
}

// Every currency format value: where the symbol goes, with or without a
// blank, and that each text parses back to its amount.
TEST_F(bMoneyTest, EveryPlacementFormatsAndParsesBack) {
    struct Placement {
        const char* format;
        const char* text;  // of -123456 with flags 0x000B
    };
    // Values 0 and 1 put the symbol before or after the number, 2 and 3 do the same with a blank
    // between, and 4 to 7 write it in place of the decimal separator.
    const Placement placements[] = {
        {"0", "$(1,234.56)"}, {"1", "(1,234.56)$"}, {"2", "$ (1,234.56)"}, {"3", "(1,234.56) $"},
        {"4", "(1,234$56)"},  {"6", "(1,234$56)"},  {"5", "(1,234$56)"},   {"7", "(1,234$56)"},
    };
    // The list stops at INT32_MIN + 1 because Parse refuses the size of INT32_MIN, so its text
    // could not be read back.
    const int32_t amounts[] = {0,      1,       -1,        99,        -100,
                               123456, -123456, 100000000, INT32_MAX, INT32_MIN + 1};
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.format);
        Set("iCurrency", p.format);
        EXPECT_EQ(Text(-123456, 0x000B), p.text);
        // Flags 0 to 15 are all the combinations of the four format flags.
        for (int32_t amount : amounts)
            for (unsigned short flags = 0; flags < 16; ++flags) {
                std::string text = Text(amount, flags);
                bMoney back;
                EXPECT_EQ(back.Parse(text.c_str(), 1), 0u) << text;
                EXPECT_EQ(back.amount, amount) << text;
            }
    }
}

TEST_F(bMoneyTest, SymbolInPlaceOfTheDecimalSeparator) {
    Currency("Esc", "4", ".", ",", "2");
    bMoney m;
    EXPECT_EQ(m.Parse("12Esc50", 1), 0u);
    EXPECT_EQ(m.amount, 1250);
    // Here the symbol is the decimal mark, so it is written even when flag 0x0008 is not given;
    // leaving it out would turn 12.50 into 1250.
    EXPECT_EQ(Text(1250, 0), "12Esc50");
    EXPECT_EQ(Text(1250, 0x0008), "12Esc50");
    EXPECT_EQ(Text(123456, 0x0002), "1.234Esc56");
    EXPECT_EQ(m.Parse("12,50", 1), kBad) << "the decimal separator is not the mark";
    EXPECT_EQ(m.Parse("12", 1), 0u);
    EXPECT_EQ(m.amount, 1200);
}

// Without decimal places no decimal mark is written, so the text reads back.
TEST_F(bMoneyTest, ZeroDecimalPlaces) {
    Currency("Yen", "3", ",", ".", "0");
    // With no decimal places the amount counts whole units, so nothing is divided and 1234567 is
    // written as it stands.
    EXPECT_EQ(Text(1234567, 0x000A), "1,234,567 Yen");
    EXPECT_EQ(Text(-5, 0x0001), "(5)");
    bMoney m;
    EXPECT_EQ(m.Parse("1,234,567 Yen", 1), 0u);
    EXPECT_EQ(m.amount, 1234567);
    EXPECT_EQ(m.Parse("12.0", 1), kBad);
    // This is INT32_MAX + 1, too large even without scaling.
    EXPECT_EQ(m.Parse("2147483648", 1), kRange);
    EXPECT_EQ(Amount(-150).Dollars(), -150);
    EXPECT_EQ(Amount(-150).Cents(), 0);
}

TEST_F(bMoneyTest, DollarsAndCentsKeepTheSign) {
    // Division goes towards zero and both parts keep the sign: -150 is -1 dollar and -50 cents,
    // not -2 and 50.
    EXPECT_EQ(Amount(-150).Dollars(), -1);
    EXPECT_EQ(Amount(-150).Cents(), -50);
    EXPECT_EQ(Amount(150).Dollars(), 1);
    EXPECT_EQ(Amount(150).Cents(), 50);
    EXPECT_EQ(Amount(INT32_MIN).Dollars(), -21474836);
    EXPECT_EQ(Amount(INT32_MIN).Cents(), -48);
    Set("iDigits", "3");
    // The divisor follows the decimal places: with three it is 1000, so -1500 splits into -1 and
    // -500.
    EXPECT_EQ(Amount(-1500).Dollars(), -1);
    EXPECT_EQ(Amount(-1500).Cents(), -500);
}

// Settings that cannot work as given: more places than 32 bits can scale
// (held at 9), negative places (0), a missing decimal separator ('.'), a
// thousands separator equal to the decimal separator (none), a symbol longer
// than 7 characters (cut).
TEST_F(bMoneyTest, UnworkableSettingsStillRoundTrip) {
    struct Settings {
        const char* symbol;
        const char* thousands;
        const char* decimal;
        const char* places;
        const char* text;  // of -123456789 with flags 0x000B
    };
    // Nine places put all nine digits of 123456789 behind the mark. A digit is no use as a
    // thousands separator either: removing each 5 while parsing would change the number, so "5" is
    // treated as none.
    const Settings settings[] = {
        {"$", ",", ".", "12", "$(0.123456789)"},
        {"$", ",", ".", "-3", "$(123,456,789)"},
        {"$", ",", "", "2", "$(1,234,567.89)"},
        {"$", ".", ".", "2", "$(1234567.89)"},
        {"$", "5", ".", "2", "$(1234567.89)"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", ",", ".", "2", "ABCDEFG(1,234,567.89)"},
    };
    for (const Settings& s : settings) {
        SCOPED_TRACE(s.text);
        Currency(s.symbol, "0", s.thousands, s.decimal, s.places);
        std::string text = Text(-123456789, 0x000B);
        EXPECT_EQ(text, s.text);
        bMoney back;
        EXPECT_EQ(back.Parse(text.c_str(), 1), 0u);
        EXPECT_EQ(back.amount, -123456789);
    }
}

TEST_F(bMoneyTest, FormattedTextsStayWithin27Characters) {
    Currency("ABCDEFGHIJ", "2", ",", ".", "0");
    // The ten-letter symbol is cut to seven. The plus flag has no effect on a negative amount.
    EXPECT_EQ(Text(INT32_MIN, 0x000F), "ABCDEFG (2,147,483,648)");
    Set("iCurrency", "4");
    // Format 4 writes the symbol as the decimal mark, and without decimal places there is no mark,
    // so the symbol is absent.
    EXPECT_EQ(Text(INT32_MIN, 0x000F), "(2,147,483,648)");
    Set("iDigits", "1");
    EXPECT_EQ(Text(INT32_MIN, 0x000F), "(214,748,364ABCDEFG8)");
    for (const char* format : {"0", "1", "2", "3", "4"})
        for (const char* places : {"0", "1", "2", "5", "9"}) {
            Set("iCurrency", format);
            Set("iDigits", places);
            for (int32_t amount : {INT32_MIN, INT32_MAX, 0})
                EXPECT_LE(Text(amount, 0x000F).size(), 27u) << format << " " << places;
        }
}

// With an application object the currency settings are the ones it holds,
// not the profile as it is now.
TSR_CHILD(moneyappcountry) {
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sDecimal"),
                          tsr::Psz(","));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sThousand"),
                          tsr::Psz("."));
    // The object has to be built between the writes: it keeps comma and dot from before, and the
    // decimal separator written next must not reach the amounts.
    bApp app;
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sDecimal"),
                          tsr::Psz("."));
    bMoney m;
    m.amount = 123456;
    // Both directions are checked, and 0 reports success to the parent.
    return m.Format(0x0002) == "1.234,56" && bMoney("1.234,56").amount == 123456 ? 0 : 1;
}

TEST_F(bMoneyTest, ReadsTheApplicationObjectsCountry) {
    // A process of its own keeps the application object away from the tests that change settings
    // with Set.
    pid_t child = tsrtest::SpawnChild("moneyappcountry");
    ASSERT_GT(child, 0);
    EXPECT_EQ(tsrtest::WaitChild(child, 30000), 0);
}

TEST_F(bMoneyTest, ArithmeticWrapsInThirtyTwoBits) {
    EXPECT_EQ((Amount(150) + Amount(-200)).amount, -50);
    EXPECT_EQ((Amount(150) - 200L).amount, -50);
    EXPECT_EQ((Amount(INT32_MAX) + Amount(1)).amount, INT32_MIN);
    EXPECT_EQ((Amount(INT32_MIN) - Amount(1)).amount, INT32_MAX);
    EXPECT_EQ((Amount(INT32_MAX) + 1L).amount, INT32_MIN);
    EXPECT_EQ((Amount(INT32_MIN) - 1L).amount, INT32_MAX);
    EXPECT_EQ((Amount(0) - Amount(INT32_MIN)).amount, INT32_MIN);
    // Only the low 32 bits of a long take part: 2^32 + 3 adds 3. Those bits are zero in LONG_MIN,
    // and in LONG_MAX they are all ones, which adds -1.
    EXPECT_EQ((Amount(5) + ((1L << 32) + 3)).amount, 8) << "a long beyond 32 bits wraps too";
    EXPECT_EQ((Amount(5) - LONG_MIN).amount, 5);
    EXPECT_EQ((Amount(5) + LONG_MAX).amount, 4);
}

TEST_F(bMoneyTest, ComparisonsOrderSignedAmounts) {
    const bMoney low = Amount(INT32_MIN), zero = Amount(0), high = Amount(INT32_MAX);
    EXPECT_TRUE(low < zero && zero < high && low < high);
    EXPECT_TRUE(high > low && high >= high && low <= low);
    EXPECT_TRUE(zero == Amount(0) && zero != high);
    EXPECT_TRUE(zero == 0L && high == long{INT32_MAX} && low != 0L);
    EXPECT_TRUE(low < 0L && high > 0L && zero <= 0L && zero >= 0L);
    EXPECT_TRUE(high < (1L << 32)) << "a long compares by its whole value";
    // Cut to 32 bits, 2^32 would be 0 and equal to zero, so the comparison has to widen the amount
    // instead.
    EXPECT_FALSE(zero == (1L << 32));
}

TEST_F(bMoneyTest, CompareFunctionGivesTheWrappingDifference) {
    const bMoney a = Amount(500), b = Amount(300), low = Amount(INT32_MIN), one = Amount(1);
    EXPECT_EQ(cmp_BMONEY(&a, &b), 200);
    EXPECT_EQ(cmp_BMONEY(&b, &a), -200);
    EXPECT_EQ(cmp_BMONEY(&a, &a), 0);
    // INT32_MIN - 1 wraps to INT32_MAX, so the sign of the result gives the order only while the
    // true difference fits in 32 bits.
    EXPECT_EQ(cmp_BMONEY(&low, &one), INT32_MAX);
}

}  // namespace
