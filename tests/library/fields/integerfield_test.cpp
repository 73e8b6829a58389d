/*
 * Checks the short and long integer fields, signed and unsigned, from mask parsing through text
 * preparation and range checks to formatting and copying. A text is first normalised, then
 * converted in the base the mask gives, then held against the range of the field. Status 33 stands
 * for a wrong character, sign or class, 37 for a number out of range, and -3 for a buffer that is
 * too small. Each test runs for both countries, with Local changing the separators of the tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "national.h"

namespace {

using namespace fieldtest;

// The fixture hides the library class of the same name in this namespace, which is why the field
// class appears as ::fIntegerType below.
class fIntegerType : public NationalFieldTest {};

// Bit 0x01 allows a sign, and signed fields have it from the start. A base above 36 is capped at
// 36, while 1 or a missing number falls back to 10. A width stops at 65535, the largest value its
// type holds, and 0 means no width.
TEST_P(fIntegerType, ParseFmtReadsOptionsWidthAndBase) {
    struct Case {
        const char* mask;
        unsigned short options, width, base;
    } const cases[] = {
        {nullptr, 0x01, 0, 10},        {"", 0x01, 0, 10},          {"%,%+", 0x07, 0, 10},
        {"%b16", 0x01, 0, 16},         {"%b99", 0x01, 0, 36},      {"%b1", 0x01, 0, 10},
        {"%b", 0x01, 0, 10},           {"%w5", 0x01, 5, 10},       {"%w", 0x01, 0, 10},
        {"%w999999", 0x01, 65535, 10}, {"99%w3x%b8%", 0x01, 3, 8}, {"%q%%z", 0x01, 0, 10},
    };
    fShort signedField;
    fUShort unsignedField;
    for (const auto& c : cases) {
        unsigned short options = 0xFFFF, width = 0xFFFF, base = 0xFFFF;
        signedField.ParseFmt(c.mask, &options, &width, &base);
        EXPECT_EQ(options, c.options) << (c.mask ? c.mask : "null");
        EXPECT_EQ(width, c.width) << (c.mask ? c.mask : "null");
        EXPECT_EQ(base, c.base) << (c.mask ? c.mask : "null");
        // The caller may pass null for results it does not want. None of the table's masks holds
        // %-, so an unsigned field differs only in the sign bit.
        unsignedField.ParseFmt(c.mask, &options, nullptr, nullptr);
        EXPECT_EQ(options, c.options & ~0x01) << (c.mask ? c.mask : "null");
    }
    unsigned short options = 0;
    // %- gives an unsigned field the sign bit that a signed one has by default.
    unsignedField.ParseFmt("%-", &options, nullptr, nullptr);
    EXPECT_EQ(options, 0x01);
}

// The base decides which characters count as digits: 9 is refused in base 8, and g in base 16.
// Letters that are digits answer -1 in either case, so a caller must not take every nonzero status
// as a refusal.
TEST_P(fIntegerType, ValidateCharUnderMaskAndSign) {
    struct Case {
        bool isUnsigned;
        unsigned char ch;
        const char* mask;
        short status;
    } const cases[] = {
        {false, '5', nullptr, 0},  {false, '-', nullptr, 0},   {false, '+', nullptr, 0},
        {true, '-', nullptr, 33},  {true, '-', "%-", 0},       {false, 'a', nullptr, 33},
        {false, 'f', "%b16", -1},  {false, 'F', "%b16", -1},   {false, 'g', "%b16", 33},
        {false, '9', "%b8", 33},   {false, '7', "%b8", 0},     {false, 'z', "%b36", -1},
        {false, '#', nullptr, 33}, {false, 0xE9, nullptr, 33}, {false, 0, nullptr, 33},
    };
    fShort s;
    fUShort u;
    for (const auto& c : cases) {
        ::fIntegerType* field = c.isUnsigned ? static_cast<::fIntegerType*>(&u) : &s;
        EXPECT_EQ(field->ValidateChar(bUChar(c.ch), c.mask), c.status)
            << c.ch << " " << (c.mask ? c.mask : "");
    }
    EXPECT_EQ(s.ValidateChar(bUChar(static_cast<unsigned char>(GetParam()->thousands)), nullptr),
              0);
    // A thousands separator may be typed, but a decimal one has no place in a whole number.
    EXPECT_EQ(u.ValidateChar(bUChar(static_cast<unsigned char>(GetParam()->decimal)), nullptr), 33);
}

// Blanks, separators and a plus sign are removed and letters are raised: "  1,234  " becomes
// "1234" and "ff" becomes "FF". A minus stays, because the conversion still needs it. Without
// option 0x01 a sign is refused. The odd bases 0 and 200 still give an answer.
TEST_P(fIntegerType, PrepStringNormalisesOrRefuses) {
    struct Case {
        const char* text;
        unsigned short options, base;
        short status;
        const char* prepared;
    } const cases[] = {
        {"  1,234  ", 0, 10, 0, "1234"}, {"+42", 1, 10, 0, "42"}, {"-42", 1, 10, 0, "-42"},
        {"-42", 0, 10, 33, nullptr},     {"ff", 0, 16, 0, "FF"},  {"fg", 0, 16, 33, nullptr},
        {"1-2", 1, 10, 33, nullptr},     {"12", 0, 0, 0, "12"},   {"zz", 0, 200, 0, "ZZ"},
    };
    for (const auto& c : cases) {
        std::string text = Local(c.text);
        // The text is rewritten in place, so it has to be a writable copy and not the literal of
        // the table.
        EXPECT_EQ(::fIntegerType::PrepString(text.data(), c.options, c.base), c.status) << c.text;
        if (c.prepared) {
            EXPECT_STREQ(text.c_str(), c.prepared);
        }
    }
    EXPECT_EQ(::fIntegerType::PrepString(nullptr, 0, 10), 0);
}

// A short accepts up to 65535, so 40000 passes although it is above 32767, but a long stops at
// 2147483647. For unsigned fields the sign is judged before the range: -40000 answers 33, not 37.
// Blank text passes, while a lone sign or separator does not.
TEST_P(fIntegerType, ValidateChecksRangeOfEachWidth) {
    struct Case {
        const char* text;
        short shortStatus, ushortStatus, longStatus, ulongStatus;
    } const cases[] = {
        {"32767", 0, 0, 0, 0},
        {"40000", 0, 0, 0, 0},
        {"65535", 0, 0, 0, 0},
        {"65536", 37, 37, 0, 0},
        {"70000", 37, 37, 0, 0},
        {"-32768", 0, 33, 0, 33},
        {"-40000", 37, 33, 0, 33},
        {"2147483647", 37, 37, 0, 0},
        {"2147483648", 37, 37, 37, 0},
        {"-2147483648", 37, 33, 0, 33},
        {"-2147483649", 37, 33, 37, 33},
        {"4294967295", 37, 37, 37, 0},
        {"4294967296", 37, 37, 37, 37},
        {"99999999999999999999999999", 37, 37, 37, 37},
        {"", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
        {" 1,234 ", 0, 0, 0, 0},
        {"+5", 0, 33, 0, 33},
        {"-", 33, 33, 33, 33},
        {",", 33, 33, 33, 33},
        {"12a", 33, 33, 33, 33},
        {"++5", 33, 33, 33, 33},
        {"1 2", 33, 33, 33, 33},
        {"\xE9", 33, 33, 33, 33},
    };
    fShort s;
    fUShort us;
    fLong l;
    fULong ul;
    for (const auto& c : cases) {
        const std::string text = Local(c.text);
        EXPECT_EQ(s.Validate(text.c_str(), nullptr), c.shortStatus) << c.text;
        EXPECT_EQ(us.Validate(text.c_str(), nullptr), c.ushortStatus) << c.text;
        EXPECT_EQ(l.Validate(text.c_str(), nullptr), c.longStatus) << c.text;
        EXPECT_EQ(ul.Validate(text.c_str(), nullptr), c.ulongStatus) << c.text;
    }
}

// Text set under a mask, written back under another.
struct RoundTrip {
    const char* kind;
    const char* text;
    const char* readMask;
    const char* writeMask;
    const char* written;  // United States separators
};

// Any name other than the first three gives an unsigned long field.
std::unique_ptr<fDataType> Make(const std::string& kind) {
    if (kind == "short") return std::make_unique<fShort>();
    if (kind == "ushort") return std::make_unique<fUShort>();
    if (kind == "long") return std::make_unique<fLong>();
    return std::make_unique<fULong>();
}

// The width counts digits and a minus, but not a plus or separators: -42 in width 5 is "-0042", 7
// with %+%w4 is "+0007", and 1234 with %,%w8 is "00,001,234". It never shortens a number. 40000 in
// a short is stored as 40000 - 65536 = -25536. Zero gets no plus, and negative numbers get no
// separators.
TEST_P(fIntegerType, TextIsReadAndWrittenByTheMasks) {
    const RoundTrip cases[] = {
        {"short", "42", nullptr, "%w5", "00042"},
        {"short", "-42", nullptr, "%w5", "-0042"},
        {"short", "-42", nullptr, "%w2", "-42"},
        {"short", "7", nullptr, "%+%w4", "+0007"},
        {"short", "0", nullptr, "%+", "0"},
        {"long", "1234567", nullptr, "%,", "1,234,567"},
        {"long", "-1234567", nullptr, "%,", "-1234567"},
        {"long", "999", nullptr, "%,", "999"},
        {"long", "1234", nullptr, "%,%w8", "00,001,234"},
        {"short", "ff", "%b16", "%b16", "FF"},
        {"short", "ff", "%b16", nullptr, "255"},
        {"short", "40000", nullptr, nullptr, "-25536"},
        {"ushort", "40000", nullptr, "%,", "40,000"},
        {"ushort", "65535", nullptr, "%+", "+65535"},
        {"ulong", "4000000000", nullptr, "%,", "4,000,000,000"},
        // Unsigned values that would read as negative keep their separators
        // and plus signs.
        {"ushort", "32768", nullptr, "%,", "32,768"},
        {"ulong", "2147483648", nullptr, "%,", "2,147,483,648"},
        {"ulong", "3000000000", nullptr, "%+%,", "+3,000,000,000"},
        {"ulong", "4294967295", nullptr, "%b2", "11111111111111111111111111111111"},
        {"ulong", "-1", "%-", "%-", "-1"},
        {"ulong", "-1", "%-", nullptr, "4294967295"},
        {"long", "-2147483648", nullptr, "%b16", "-80000000"},
        {"long", "zz", "%b36", "%b36", "ZZ"},
        {"long", " 1,000 ", nullptr, "%b10%,", "1,000"},
    };
    for (const auto& c : cases) {
        auto field = Make(c.kind);
        // Letter digits may answer a negative status although the text is stored, so anything up
        // to 0 counts as accepted.
        EXPECT_LE(field->SetFromString(Local(c.text).c_str(), c.readMask), 0)
            << c.kind << " " << c.text;
        EXPECT_FALSE(field->IsNil());
        EXPECT_EQ(Text(*field, c.writeMask), Local(c.written)) << c.kind << " " << c.text;
    }
}

// Each field starts at 5, and every refusal has to leave that 5 in place, whether the cause is a
// character, the sign or the range.
TEST_P(fIntegerType, RefusedTextLeavesTheValue) {
    struct Case {
        const char* kind;
        const char* text;
        const char* mask;
        short status;
    } const cases[] = {
        {"short", "70000", nullptr, 37},     {"short", "12a", nullptr, 33},
        {"short", "FG", "%b16", 33},         {"ushort", "-1", nullptr, 33},
        {"long", "2147483648", nullptr, 37}, {"ulong", "99999999999", nullptr, 37},
        {"long", "-", nullptr, 33},
    };
    for (const auto& c : cases) {
        auto field = Make(c.kind);
        // An assertion that stops the test, because the checks after it mean nothing unless the 5
        // was stored.
        ASSERT_EQ(field->SetFromString("5", nullptr), 0);
        EXPECT_EQ(field->SetFromString(c.text, c.mask), c.status) << c.kind << " " << c.text;
        EXPECT_EQ(Text(*field), "5") << c.kind << " " << c.text;
        EXPECT_FALSE(field->IsNil());
    }
}

// Blank text makes a field nil without an error. A native zero does so only when the second
// argument is 1; with 0 it is a real value and is written as "0".
TEST_P(fIntegerType, BlankTextAndZeroMakeNil) {
    fLong l(17);
    EXPECT_FALSE(l.IsNil());
    EXPECT_EQ(l.SetFromString(" \t", nullptr), 0);
    EXPECT_TRUE(l.IsNil());
    EXPECT_EQ(Write(l, "%w5%+", 8).status, 0);
    EXPECT_EQ(Text(l, "%w5"), "");
    // Starts at 99 to show that a nil field does write its native value, as 0.
    int32_t native = 99;
    l.CopyToNativeType(&native);
    EXPECT_EQ(native, 0);

    fShort s;
    EXPECT_TRUE(s.IsNil());
    const int16_t zero = 0;
    EXPECT_EQ(s.SetFromNativeType(&zero, 1), 0);
    EXPECT_TRUE(s.IsNil());
    EXPECT_EQ(s.SetFromNativeType(&zero, 0), 0);
    EXPECT_FALSE(s.IsNil());
    EXPECT_EQ(Text(s), "0");
    EXPECT_EQ(s = static_cast<short>(-3), -3);
    EXPECT_FALSE(s.IsNil());
    EXPECT_EQ(s.SetFromNativeType(nullptr, 0), 33);

    fULong u;
    const uint32_t big = 4000000000u;
    // The argument 1 concerns zero alone, so any other value is stored as it is.
    u.SetFromNativeType(&big, 1);
    uint32_t out = 0;
    u.CopyToNativeType(&out);
    EXPECT_EQ(out, big);
}

// The size includes the closing zero: "12345" fits in 6 bytes, and 5 bytes keep "1234". Sizes of
// zero or less must leave the buffer alone and answer -3.
TEST_P(fIntegerType, WrittenTextIsCutToTheBuffer) {
    fLong l(12345);
    struct Case {
        short size;
        short status;
        const char* text;
    } const cases[] = {{6, 0, "12345"}, {5, -3, "1234"}, {2, -3, "1"},
                       {1, -3, ""},     {0, -3, ""},     {-4, -3, ""}};
    for (const auto& c : cases) {
        const Written w = Write(l, nullptr, c.size);
        EXPECT_EQ(w.status, c.status) << c.size;
        EXPECT_EQ(w.text, c.text) << c.size;
        EXPECT_FALSE(w.overran) << c.size;
    }
    // The padding comes first, so the cut text is 63 zeros and none of the digits of 12345.
    const Written wide = Write(l, "%w60000", 64);
    EXPECT_EQ(wide.status, -3);
    EXPECT_EQ(wide.text, std::string(63, '0'));
    EXPECT_FALSE(wide.overran);
    EXPECT_EQ(l.CopyToString(nullptr, 10, nullptr), -3);
}

// Length alone is no error: ten thousand nines are out of range, but as many leading zeros before
// a 7 give 7, and long runs of blanks are dropped.
TEST_P(fIntegerType, HostileTextAndMasksAnswerAStatus) {
    fLong l(1);
    EXPECT_EQ(l.SetFromString(std::string(10000, '9').c_str(), nullptr), 37);
    EXPECT_EQ(l.SetFromString(std::string(10000, 'x').c_str(), nullptr), 33);
    EXPECT_EQ(l.SetFromString((std::string(10000, '0') + "7").c_str(), nullptr), 0);
    EXPECT_EQ(l.Value(), 7);
    EXPECT_EQ(
        l.SetFromString((std::string(10000, ' ') + "8" + std::string(100, ' ')).c_str(), nullptr),
        0);
    EXPECT_EQ(l.Value(), 8);
    EXPECT_EQ(l.SetFromString("\x80\xFF", nullptr), 33);
    EXPECT_EQ(l.Value(), 8);

    std::string mask;
    // %w and %b without numbers fall back to no width and base 10, so the 9 is read and written
    // unchanged.
    for (int i = 0; i < 2500; ++i) mask += "%w%b%?";
    EXPECT_EQ(l.SetFromString("9", mask.c_str()), 0);
    EXPECT_EQ(Write(l, mask.c_str(), 16).text, "9");
    EXPECT_EQ(l.ValidateChar(bUChar(0xFF), mask.c_str()), 33);
    // Numbers too long for their type are capped instead of wrapping round; the huge width then
    // overfills the 32 bytes, hence -3.
    EXPECT_EQ(Write(l, "%b99999999999999999999%w99999999999999999999", 32).status, -3);
    EXPECT_EQ(l.Validate(nullptr, nullptr), 0);
    EXPECT_EQ(l.ValidateChar(bUChar('5'), "%\xE9\xFF%"), 0);
    EXPECT_EQ(Write(l, "%\x80%w\xFF", 16).text, "9");
}

TEST_P(fIntegerType, ComparesSignedOrUnsigned) {
    fShort minus(static_cast<short>(-1)), one(static_cast<short>(1));
    EXPECT_TRUE(minus.IsLessThan(&one));
    EXPECT_FALSE(minus.IsGreaterThan(&one));
    EXPECT_FALSE(minus.IsEqual(&one));
    // 65535 has the same 16 bits as -1, so a signed comparison would put it below 1. The unsigned
    // long pair below checks the same for 32 bits.
    fUShort top(static_cast<unsigned short>(65535)), low(static_cast<unsigned short>(1));
    EXPECT_TRUE(top.IsGreaterThan(&low));
    EXPECT_FALSE(top.IsLessThan(&low));
    fLong lminus(-1L), lone(1L);
    EXPECT_TRUE(lminus.IsLessThan(&lone));
    fULong utop(4294967295UL), ulow(1UL);
    EXPECT_TRUE(utop.IsGreaterThan(&ulow));
    EXPECT_TRUE(utop.IsEqual(&utop));

    // Another class is refused.
    EXPECT_FALSE(one.IsLessThan(&lone));
    // A null object is answered with false, like an object of another class.
    EXPECT_FALSE(one.IsEqual(nullptr));
    EXPECT_EQ(one.SetFromObject(&lone), 33);
    EXPECT_EQ(lone.CopyToObject(&one), 33);
}

TEST_P(fIntegerType, CopiesKeepClassValueAndNil) {
    fUShort u(static_cast<unsigned short>(40000));
    std::unique_ptr<fDataType> copy(u.Copy());
    // Copy returns a base pointer to a new object that the caller owns, and the cast shows that
    // the object has the full class of its source.
    ASSERT_NE(dynamic_cast<fUShort*>(copy.get()), nullptr);
    EXPECT_EQ(copy->TypeId(), 9);
    EXPECT_EQ(Text(*copy), "40000");

    fULong nilField;
    std::unique_ptr<fDataType> nilCopy(nilField.Copy());
    ASSERT_NE(dynamic_cast<fULong*>(nilCopy.get()), nullptr);
    // The copy carries the nil state and does not turn it into a plain zero.
    EXPECT_TRUE(nilCopy->IsNil());

    fLong source(-7L), target;
    EXPECT_EQ(source.CopyToObject(&target), 0);
    EXPECT_EQ(target.Value(), -7);
    EXPECT_FALSE(target.IsNil());
    fShort copied(fShort(static_cast<short>(12)));
    EXPECT_EQ(copied.Value(), 12);
    EXPECT_EQ(copied.TypeId(), 7);
}

INSTANTIATE_TEST_SUITE_P(Countries, fIntegerType, testing::Values(&kUnitedStates, &kGermany),
                         CountryName);

}  // namespace
