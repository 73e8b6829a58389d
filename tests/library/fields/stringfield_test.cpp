#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "fieldfixture.h"

class fStringTest : public FieldTest {};

struct SetCase {
    const char* text;
    const char* mask;
    short status;
    const char* value;  // after starting from "old"
};

TEST_F(fStringTest, SetFromStringValidatesAndAppliesTheCaseRule) {
    const SetCase cases[] = {
        {"12a", "%9", 33, "old"},
        {"abc", "%A%!", -1, "ABC"},
        {"", "%9", 0, ""},
        {nullptr, "%9", 0, ""},
        {"Hello", "%~", -2, "hello"},
        {"a b", "%A", 0, "a b"},
        {"x\x80", nullptr, 33, "old"},
        {"x\x80", "%X", 0, "x\x80"},
        {"MiXeD 1!", "%X%!", -1, "MIXED 1!"},
        {"Abc", "%~%!", -2, "abc"},
        {"42", "XX%9", 0, "42"},
        {"4 2", "%9", 33, "old"},
    };
    for (const auto& c : cases) {
        fString field;
        field.SetFromString("old", nullptr);
        EXPECT_EQ(field.SetFromString(c.text, c.mask), c.status)
            << (c.text ? c.text : "(null)") << " / " << c.mask;
        EXPECT_STREQ(field.Value(), c.value) << (c.text ? c.text : "(null)") << " / " << c.mask;
    }
}

struct CopyCase {
    const char* value;
    short size;
    const char* mask;
    short status;
    const char* written;
};

TEST_F(fStringTest, CopyToStringCutsToTheBufferAndAppliesTheCaseRule) {
    const CopyCase cases[] = {
        {"abcde", 5, nullptr, -3, "abcd"}, {"abcde", 6, nullptr, 0, "abcde"},
        {"abcde", 1, nullptr, -3, ""},     {"", 1, nullptr, 0, ""},
        {"abcde", 4, "%!", -3, "ABC"},     {"AbC", 10, "%~", 0, "abc"},
        {"abc", 10, "%9", 0, "abc"},
    };
    for (const auto& c : cases) {
        fString field;
        field.SetFromString(c.value, "%X");
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(field.CopyToString(buffer, c.size, c.mask), c.status)
            << c.value << " into " << c.size;
        EXPECT_STREQ(buffer, c.written) << c.value << " into " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "nothing past the buffer";
    }
}

TEST_F(fStringTest, CopyToStringWithoutRoomWritesNothing) {
    fString field;
    field.SetFromString("abc", nullptr);
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(field.CopyToString(buffer, 0, nullptr), -3);
    EXPECT_EQ(field.CopyToString(buffer, -5, nullptr), -3);
    EXPECT_EQ(field.CopyToString(nullptr, 4, nullptr), -3);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(fStringTest, NativeValuesAreBStrings) {
    fString field;
    bString in("native");
    EXPECT_EQ(field.SetFromNativeType(&in, 12345), 0);
    bString out;
    EXPECT_EQ(field.CopyToNativeType(&out), 0);
    EXPECT_STREQ(out, "native");
    EXPECT_EQ(field.SetFromNativeType(nullptr, 0), 33);
    EXPECT_EQ(field.CopyToNativeType(nullptr), 33);
    EXPECT_STREQ(field.Value(), "native");
}

TEST_F(fStringTest, ObjectOperationsCopyTypeIdAndValue) {
    fCharArray array;
    array.SetFromString("from array", nullptr);
    fString field;
    EXPECT_EQ(field.SetFromObject(&array), 0);
    EXPECT_EQ(field.TypeId(), 15);
    EXPECT_STREQ(field.Value(), "from array");

    fString plain;
    plain.SetFromString("plain", nullptr);
    EXPECT_EQ(plain.CopyToObject(&array), 0);
    EXPECT_EQ(array.TypeId(), 1);
    EXPECT_STREQ(array.Value(), "plain");

    fChar other;
    EXPECT_EQ(field.SetFromObject(&other), 33);
    EXPECT_EQ(field.CopyToObject(&other), 33);
    EXPECT_EQ(field.SetFromObject(nullptr), 33);
    EXPECT_EQ(field.CopyToObject(nullptr), 33);
    EXPECT_STREQ(field.Value(), "from array");
}

struct OrderCase {
    const char* a;
    const char* b;
    int sign;
};

TEST_F(fStringTest, ComparesBytesUnsignedWithPrefixesFirst) {
    const OrderCase cases[] = {
        {"abc", "abd", -1}, {"ab", "abc", -1},   {"b", "a", 1}, {"\x80", "a", 1},
        {"A", "a", -1},     {"same", "same", 0}, {"", "", 0},   {"", "x", -1},
    };
    for (const auto& c : cases) {
        fString a, b;
        a.SetFromString(c.a, "%X");
        b.SetFromString(c.b, "%X");
        EXPECT_EQ(a.IsLessThan(&b), c.sign < 0 ? 1u : 0u) << c.a << " " << c.b;
        EXPECT_EQ(a.IsGreaterThan(&b), c.sign > 0 ? 1u : 0u) << c.a << " " << c.b;
        EXPECT_EQ(a.IsEqual(&b), c.sign == 0 ? 1u : 0u) << c.a << " " << c.b;
    }
    fString a;
    fChar other;
    EXPECT_EQ(
        a.IsLessThan(&other) | a.IsGreaterThan(&other) | a.IsEqual(&other) | a.IsEqual(nullptr),
        0u);
}

TEST_F(fStringTest, CopyIsAnIndependentFieldOfTheSameClass) {
    fCharArray array;
    array.SetFromString("value", nullptr);
    std::unique_ptr<fDataType> copy(array.Copy());
    auto* copied = dynamic_cast<fCharArray*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->TypeId(), 15);
    EXPECT_TRUE(copied->IsEqual(&array));
    copied->SetFromString("changed", nullptr);
    EXPECT_STREQ(array.Value(), "value");

    fString plain;
    std::unique_ptr<fDataType> plainCopy(plain.Copy());
    const fDataType& plainCopied = *plainCopy;
    EXPECT_TRUE(typeid(plainCopied) == typeid(fString));
    EXPECT_TRUE(plainCopy->IsNil());
}

TEST_F(fStringTest, IsNilOnlyForTheEmptyText) {
    fString field;
    EXPECT_TRUE(field.IsNil());
    field.SetFromString(" ", nullptr);
    EXPECT_FALSE(field.IsNil());
    field.SetFromString("", nullptr);
    EXPECT_TRUE(field.IsNil());
}

TEST_F(fStringTest, LongAndHighTextsAreCheckedWithoutOverrun) {
    const std::string digits(10000, '7');
    std::string high(10000, 'a');
    high[9999] = '\xE9';
    fString field;
    EXPECT_EQ(field.SetFromString(digits.c_str(), "%9%!"), -1);
    EXPECT_EQ(field.Value().Length(), 10000u);
    EXPECT_EQ(field.SetFromString(high.c_str(), "%A"), 33);
    EXPECT_EQ(field.Value().Length(), 10000u);
    EXPECT_STREQ(field.Value(), digits.c_str());
    char small[8];
    EXPECT_EQ(field.CopyToString(small, sizeof small, nullptr), -3);
    EXPECT_STREQ(small, "7777777");
    EXPECT_EQ(field.CopyToString(small, sizeof small, std::string(10000, '%').c_str()), -3);
}

class fCharArrayTest : public FieldTest {};

TEST_F(fCharArrayTest, NativeValuesAreZeroTerminatedArrays) {
    fCharArray field;
    EXPECT_EQ(field.TypeId(), 15);
    EXPECT_EQ(field.SetFromNativeType("array text", 3), 0);
    EXPECT_STREQ(field.Value(), "array text");
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(field.CopyToNativeType(out), 0);
    EXPECT_STREQ(out, "array text");
    EXPECT_EQ(out[11], '#');
    EXPECT_EQ(field.SetFromNativeType(nullptr, 0), 33);
    EXPECT_EQ(field.CopyToNativeType(nullptr), 33);
    EXPECT_STREQ(field.Value(), "array text");
}

TEST_F(fCharArrayTest, ValidatesAsAString) {
    fCharArray field;
    EXPECT_EQ(field.SetFromString("abc", "%9"), 33);
    EXPECT_TRUE(field.IsNil());
    EXPECT_EQ(field.SetFromString("abc", "%!"), -1);
    EXPECT_STREQ(field.Value(), "ABC");
}
