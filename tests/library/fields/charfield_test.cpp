/*
 * Checks the single-character field fChar and the two-valued fBool, which stores one of a pair of
 * characters for false and true. Text goes in through a mask, which may restrict the character,
 * change its case or, for fBool, choose the pair. The status tells what happened: 0 for taken, -1
 * for taken in upper case, -2 for taken in lower case and 33 for refused, in which case the old
 * value stays. A pair chosen by one mask remains in the fBool for later calls, so the order of
 * calls on one object matters.
 */
#include <cstring>
#include <memory>
#include <typeinfo>

#include "fieldfixture.h"

class fCharTest : public FieldTest {};

struct CharSetCase {
    const char* text;
    const char* mask;
    short status;
    char value;  // after starting from 'o'
};

// An empty text is refused unless the mask is "%X", which stores a zero character. "%X" also
// admits the byte 0xB0, refused without a mask.
TEST_F(fCharTest, SetFromStringTakesTheFirstCharacter) {
    const CharSetCase cases[] = {
        {"a", nullptr, 0, 'a'},      {"abc", nullptr, 0, 'a'},  {"", nullptr, 33, 'o'},
        {nullptr, nullptr, 33, 'o'}, {"", "%X", 0, '\0'},       {"a", "%!", -1, 'A'},
        {"Q", "%~", -2, 'q'},        {"1", "%A", 33, 'o'},      {"1x", "%9", 0, '1'},
        {"\xB0", nullptr, 33, 'o'},  {"\xB0", "%X", 0, '\xB0'},
    };
    for (const auto& c : cases) {
        fChar field;
        // A known start value makes a refused text, which leaves 'o', distinguishable from a
        // stored one.
        field.SetFromString("o", nullptr);
        EXPECT_EQ(field.SetFromString(c.text, c.mask), c.status)
            << (c.text ? c.text : "(null)") << " / " << c.mask;
        EXPECT_EQ(field.Value(), c.value) << (c.text ? c.text : "(null)") << " / " << c.mask;
    }
}

TEST_F(fCharTest, CopyToStringWritesTheZeroOnlyWhenThereIsRoom) {
    fChar field;
    field.SetFromString("k", nullptr);
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(field.CopyToString(buffer, 0, nullptr), 0);
    EXPECT_EQ(buffer[0], '#');
    // With room for one character the zero is left out, so the result is not a terminated string.
    // The mask changes only what is written: the stored 'k' comes out unchanged in the next copy.
    EXPECT_EQ(field.CopyToString(buffer, 1, "%!"), 0);
    EXPECT_EQ(buffer[0], 'K');
    EXPECT_EQ(buffer[1], '#');
    EXPECT_EQ(field.CopyToString(buffer, 4, nullptr), 0);
    EXPECT_STREQ(buffer, "k");
    EXPECT_EQ(buffer[2], '#');
    EXPECT_EQ(field.CopyToString(nullptr, 4, nullptr), 0);
}

TEST_F(fCharTest, NativeObjectAndCopy) {
    fChar field;
    const char in = 'z';
    EXPECT_EQ(field.SetFromNativeType(&in, 0), 0);
    char out = 0;
    EXPECT_EQ(field.CopyToNativeType(&out), 0);
    EXPECT_EQ(out, 'z');
    EXPECT_EQ(field.SetFromNativeType(nullptr, 0), 33);
    EXPECT_EQ(field.CopyToNativeType(nullptr), 33);

    fBool flag;
    flag.SetFromString("T", nullptr);
    // An fChar takes the value of an fBool but not of an fString.
    EXPECT_EQ(field.SetFromObject(&flag), 0) << "a bool is a character field";
    EXPECT_EQ(field.TypeId(), 4);
    EXPECT_EQ(field.Value(), 'T');
    fString text;
    EXPECT_EQ(field.SetFromObject(&text), 33);
    EXPECT_EQ(field.CopyToObject(&text), 33);

    std::unique_ptr<fDataType> copy(field.Copy());
    const fDataType& copied = *copy;
    // Compares the exact class, because type ID 4 alone would not tell an fChar from an fBool.
    EXPECT_TRUE(typeid(copied) == typeid(fChar));
    EXPECT_EQ(copy->TypeId(), 4);
    EXPECT_TRUE(copy->IsEqual(&field));
}

// '\x80' counts as 128 and so comes after 'a', which is 97; as a signed char it would be -128 and
// come before it.
TEST_F(fCharTest, ComparesUnsignedBytes) {
    struct Case {
        char a, b;
        int sign;
    };
    const Case cases[] = {
        {'a', 'b', -1}, {'\x80', 'a', 1}, {'A', 'a', -1}, {'x', 'x', 0}, {'\0', '\x01', -1}};
    for (const auto& c : cases) {
        fChar a, b;
        // The native setter is used because SetFromString without a mask refuses characters such
        // as '\0'.
        a.SetFromNativeType(&c.a, 0);
        b.SetFromNativeType(&c.b, 0);
        EXPECT_EQ(a.IsLessThan(&b), c.sign < 0 ? 1u : 0u) << int(c.a) << " " << int(c.b);
        EXPECT_EQ(a.IsGreaterThan(&b), c.sign > 0 ? 1u : 0u) << int(c.a) << " " << int(c.b);
        EXPECT_EQ(a.IsEqual(&b), c.sign == 0 ? 1u : 0u) << int(c.a) << " " << int(c.b);
    }
    fChar a;
    fString other;
    // Against another type or null each comparison answers 0, so "neither less nor greater" does
    // not mean equal.
    EXPECT_EQ(
        a.IsLessThan(&other) | a.IsGreaterThan(&other) | a.IsEqual(&other) | a.IsLessThan(nullptr),
        0u);
    EXPECT_TRUE(a.IsNil());
}

class fBoolTest : public FieldTest {};

// "%r" takes the next two characters as false and true and stores them in upper case. With fewer
// than two left, as in "%rj", the pair stays, and of several complete ones the last counts. A null
// mask restores 'F' and 'T'. The flags report "%!" as 0x4000 and "%~" as 0x2000.
TEST_F(fBoolTest, ParseFmtReadsCaseAndCharacters) {
    struct Case {
        const char* mask;
        unsigned short flags;
        char falseChar, trueChar;  // starting from 'N' and 'Y'
    };
    const Case cases[] = {
        {nullptr, 0, 'F', 'T'},   {"%rny", 0, 'N', 'Y'},     {"%r01%!", 0x4000, '0', '1'},
        {"%~", 0x2000, 'N', 'Y'}, {"%9%A%X", 0, 'N', 'Y'},   {"%r", 0, 'N', 'Y'},
        {"%rj", 0, 'N', 'Y'},     {"%rjn%rsv", 0, 'S', 'V'}, {"%r!~", 0, '!', '~'},
    };
    for (const auto& c : cases) {
        fBool flag;
        flag.ParseFmt("%rNY", nullptr);
        // Starts with all bits set so that a result of 0 proves the flags were written.
        unsigned short flags = 0xFFFF;
        flag.ParseFmt(c.mask, &flags);
        EXPECT_EQ(flags, c.flags) << (c.mask ? c.mask : "(null)");
        EXPECT_EQ(flag.FalseChar(), c.falseChar) << (c.mask ? c.mask : "(null)");
        EXPECT_EQ(flag.TrueChar(), c.trueChar) << (c.mask ? c.mask : "(null)");
    }
}

// Letters match in either case, and -1 or -2 appears only when the mask really changes the letter:
// 'T' under "%~" gives -2, while '1' under "%~" gives 0.
TEST_F(fBoolTest, ValidateCharAcceptsOnlyTheFalseAndTrueCharacters) {
    const struct {
        char ch;
        const char* mask;
        short status;
    } cases[] = {
        {'t', nullptr, 0},  {'F', nullptr, 0},     {'T', "%~", -2},     {'f', "%!", -1},
        {'x', nullptr, 33}, {'\xFF', nullptr, 33}, {'\0', nullptr, 33}, {'y', "%rNY", 0},
        {'t', "%rNY", 33},  {'1', "%r01%~", 0},
    };
    fBool flag;
    for (const auto& c : cases)
        EXPECT_EQ(flag.ValidateChar(bUChar(static_cast<unsigned char>(c.ch)), c.mask), c.status)
            << c.ch << " / " << (c.mask ? c.mask : "(null)");
}

TEST_F(fBoolTest, SetFromStringKeepsTheTypedCase) {
    fBool flag;
    EXPECT_EQ(flag.SetFromString("y", "%rNY"), 0);
    EXPECT_EQ(flag.Value(), 'y');
    EXPECT_EQ(flag.SetFromString("t", "%rNY"), 33);
    EXPECT_EQ(flag.Value(), 'y');
    EXPECT_EQ(flag.SetFromString("t", nullptr), 0);
    EXPECT_EQ(flag.Value(), 't');
    // Only the first character of "yes" is used. The next call has no "%r", so 'N' is still the
    // false character there.
    EXPECT_EQ(flag.SetFromString("yes", "%rNY%!"), -1);
    EXPECT_EQ(flag.Value(), 'Y');
    EXPECT_EQ(flag.SetFromString("N", "%~"), -2);
    EXPECT_EQ(flag.Value(), 'n');
    // Empty text makes an fBool nil with status 0, whereas fChar refuses it with 33.
    EXPECT_EQ(flag.SetFromString("", nullptr), 0);
    EXPECT_TRUE(flag.IsNil());
    EXPECT_EQ(flag.Validate("", "%rNY"), 0);
    EXPECT_EQ(flag.Validate(nullptr, nullptr), 0);
    EXPECT_EQ(flag.Validate("Zebra", nullptr), 33);
}

// The pair travels with the value; otherwise 'j' would arrive in a field that knows only 'F' and
// 'T'.
TEST_F(fBoolTest, CopiesCarryTheFalseAndTrueCharacters) {
    fBool flag;
    flag.SetFromString("j", "%rNJ");
    fBool target;
    EXPECT_EQ(flag.CopyToObject(&target), 0);
    EXPECT_EQ(target.FalseChar(), 'N');
    EXPECT_EQ(target.TrueChar(), 'J');
    EXPECT_EQ(target.Value(), 'j');

    fBool source;
    EXPECT_EQ(source.SetFromObject(&flag), 0);
    EXPECT_EQ(source.TrueChar(), 'J');

    std::unique_ptr<fDataType> copy(flag.Copy());
    auto* copied = dynamic_cast<fBool*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->FalseChar(), 'N');
    EXPECT_EQ(copied->TrueChar(), 'J');
    EXPECT_EQ(copied->Value(), 'j');
    EXPECT_EQ(copied->TypeId(), 4);

    fChar plain;
    EXPECT_EQ(flag.CopyToObject(&plain), 33)
        << "a plain character field has no false and true characters";
    EXPECT_EQ(flag.SetFromObject(&plain), 33);
}

// Long masks have to be read to the end without losing step. In the repeated "%r" each one takes
// the following "%r" as its two characters, leaving '%' and 'R' as the pair.
TEST_F(fBoolTest, HostileMasksAndTexts) {
    fBool flag;
    const std::string percents(10000, '%');
    std::string repeats;
    for (int i = 0; i < 3000; ++i) repeats += "%r";
    EXPECT_EQ(flag.SetFromString("t", percents.c_str()), 0);
    EXPECT_EQ(flag.SetFromString("%", repeats.c_str()), 0) << "the last %r took '%' and 'r'";
    EXPECT_EQ(flag.FalseChar(), '%');
    EXPECT_EQ(flag.TrueChar(), 'R');
    EXPECT_EQ(flag.SetFromString("t", "%r\xE4\xF6"), 33);
    char buffer[2];
    // The refused 't' left the value at '%', and a "%r" at the end of the mask changes nothing.
    // Two bytes hold the character and its zero.
    EXPECT_EQ(flag.CopyToString(buffer, 2, "%r"), 0);
    EXPECT_STREQ(buffer, "%");
}
