/*
 * Checks how string fields read their masks and judge characters and texts, and how an application
 * keeps its registry of field types. A mask is first turned into flags, and the validation tests
 * then see the same codes at work: 33 refuses, 0 accepts, and -1 or -2 report a letter case the
 * mask does not want. The registry tests use the application made by the fixture, or one of their
 * own where its destruction is part of the check.
 */
#include <string>
#include <typeinfo>

#include "fieldfixture.h"

class fStringTypeTest : public FieldTest {};

struct MaskFlagsCase {
    const char* mask;
    unsigned short flags;
};

// Class codes replace the default 0x4F, while %X, %! and %~ add one bit to the class in force:
// %9%A gives 0x02 | 0x0D = 0x0F, %! alone gives 0x404F, but %9%! gives 0x4002. In "%%9" the second
// percent is used up as an unknown code, so the 9 is plain text.
TEST_F(fStringTypeTest, ParseFmtReadsOnlyPercentCodes) {
    const MaskFlagsCase cases[] = {
        {nullptr, 0x4F},  {"", 0x4F},           {"%9", 0x02},   {"%A", 0x0D},
        {"%9%A", 0x0F},   {"%X", 0x104F},       {"%!", 0x404F}, {"%~", 0x204F},
        {"abc", 0x4F},    {"XXXX%9%!", 0x4002}, {"%", 0x4F},    {"%9%", 0x02},
        {"%q%z%-", 0x4F}, {"%%9", 0x4F},        {"9A!~", 0x4F}, {"\xE4%\xFF%9", 0x02},
    };
    for (const auto& c : cases) {
        // All bits start set, so a result that was merely OR-ed in would show.
        unsigned short flags = 0xFFFF;
        fStringType::ParseFmt(c.mask, &flags);
        EXPECT_EQ(flags, c.flags) << (c.mask ? c.mask : "(null)");
    }
    fStringType::ParseFmt("%9", nullptr);  // no place for the flags: nothing written
}

struct CharCase {
    char ch;
    const char* mask;
    short status;
};

TEST_F(fStringTypeTest, ValidateCharChecksClassAndCase) {
    const CharCase cases[] = {
        {'5', "%9", 0},        {'a', "%9", 33},   {' ', "%A", 0},      {'a', "%A%!", -1},
        {'A', "%~", -2},       {'A', "%!", 0},    {'#', nullptr, 0},   {'#', "%9%A", 33},
        {'\x80', nullptr, 33}, {'\x80', "%X", 0}, {'\0', nullptr, 33}, {'\x7F', "%X%9", 0},
    };
    fString field;
    for (const auto& c : cases)
        EXPECT_EQ(field.ValidateChar(bUChar(static_cast<unsigned char>(c.ch)), c.mask), c.status)
            << int(static_cast<unsigned char>(c.ch)) << " " << (c.mask ? c.mask : "(null)");
}

struct TextCase {
    const char* text;
    const char* mask;
    short status;
};

// An empty or null text needs %X to pass; without it the answer is 33. Under %X%! the byte 0x80 is
// let through, and the -1 comes from the lower-case a.
TEST_F(fStringTypeTest, ValidateChecksEveryByteAndAnswersTheCaseRule) {
    const TextCase cases[] = {
        {"", "%9", 33},         {"", "%X", 0},         {nullptr, "%X", 0},
        {nullptr, nullptr, 33}, {"123", "%9", 0},      {"12a", "%9", 33},
        {"abc", "%A%!", -1},    {"ABC", "%~", -2},     {"Hello, world!", nullptr, 0},
        {"a\x80", nullptr, 33}, {"a\x80", "%X%!", -1}, {"ab 12", "%9%A", 0},
    };
    fString field;
    for (const auto& c : cases)
        EXPECT_EQ(field.Validate(c.text, c.mask), c.status)
            << (c.text ? c.text : "(null)") << " / " << (c.mask ? c.mask : "(null)");
}

TEST_F(fStringTypeTest, DefaultMaskIsARunOfX) {
    fString field;
    EXPECT_STREQ(field.DefaultMask("%9", 4), "XXXX");
    EXPECT_STREQ(field.DefaultMask(nullptr, 0), "");
    fBool flag;
    // 300 does not fit in a byte, so a length cut to eight bits would show here.
    EXPECT_EQ(flag.DefaultMask(nullptr, 300).Length(), 300u);
}

TEST_F(fStringTypeTest, HostileMasksAnswerAStatus) {
    const std::string percents(10000, '%');
    const std::string high(10000, '\xC8');
    std::string codes;
    for (int i = 0; i < 2500; ++i) codes += "%9%w";
    const std::string longCodes = codes;
    fString field;
    for (const std::string* mask : {&percents, &high, &longCodes}) {
        EXPECT_EQ(field.Validate("123", mask->c_str()), 0);
        // The addresses tell which mask is in use: longCodes alone holds %9, which refuses the z,
        // while the other two leave the default class in force.
        EXPECT_EQ(field.ValidateChar(bUChar('z'), mask->c_str()), mask == &longCodes ? 33 : 0);
    }
}

// A field of an id the library does not use, to register beside its types.
class ExtraField : public fString {
public:
    // The bool must outlive the object, because the destructor writes through the pointer. With
    // null the destruction goes unreported.
    explicit ExtraField(bool* destroyed = nullptr) : fString(2), destroyed_(destroyed) {}
    ~ExtraField() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_;
};

class FieldRegistryTest : public FieldTest {};

TEST_F(FieldRegistryTest, HoldsTheLibraryTypesWithTheLibraryModule) {
    struct Expected {
        unsigned short id;
        const std::type_info& type;
    };
    const Expected expected[] = {
        {1, typeid(fString)}, {5, typeid(fDate)},       {6, typeid(fTime)},   {7, typeid(fShort)},
        {9, typeid(fUShort)}, {8, typeid(fLong)},       {10, typeid(fULong)}, {11, typeid(fDouble)},
        {12, typeid(fMoney)}, {15, typeid(fCharArray)}, {3, typeid(fChar)},   {4, typeid(fBool)},
    };
    for (const auto& e : expected) {
        fDataType* type = app.GetFieldDataType(e.id);
        ASSERT_NE(type, nullptr) << e.id;
        EXPECT_EQ(type->TypeId(), e.id);
        // typeid on a reference to a polymorphic object gives its dynamic type, so the check sees
        // the real class behind the fDataType pointer.
        const fDataType& registered = *type;
        EXPECT_TRUE(typeid(registered) == e.type) << e.id;
        EXPECT_EQ(app.GetFieldModule(e.id), app.ResourceModule()) << e.id;
        EXPECT_EQ(app.GetFieldDataType(e.id), type) << "the registered object itself";
    }
    // Id 2 has to be free, because the tests below register ExtraField under it.
    for (unsigned short unused : {0, 2, 13, 14, 16, 0xFFFF}) {
        EXPECT_EQ(app.GetFieldDataType(unused), nullptr) << unused;
        EXPECT_EQ(app.GetFieldModule(unused), nullptr) << unused;
    }
}

TEST_F(FieldRegistryTest, RefusesASecondTypeWithTheSameId) {
    auto* second = new fString;
    EXPECT_EQ(app.AddFieldDataType(second, nullptr), 0u);
    EXPECT_NE(app.GetFieldDataType(1), second);
    delete second;  // refused: still the caller's
    EXPECT_EQ(app.AddFieldDataType(nullptr, nullptr), 0u);
}

TEST_F(FieldRegistryTest, AddsANewTypeAndDestroysItWithTheApplication) {
    // Declared outside the block, so that it still exists when own destroys the type at the
    // closing brace.
    bool destroyed = false;
    {
        bApp own;
        auto* extra = new ExtraField(&destroyed);
        EXPECT_EQ(own.AddFieldDataType(extra, nullptr), 1u);
        EXPECT_EQ(own.GetFieldDataType(2), extra);
        // A null module is replaced by the application's current one.
        EXPECT_EQ(own.GetFieldModule(2), own.GetCurrentModule());
        // An object on the stack can be offered only because its id is already taken: a registry
        // that accepted it would destroy it a second time.
        ExtraField sameId;
        EXPECT_EQ(own.AddFieldDataType(&sameId, nullptr), 0u);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(FieldRegistryTest, KeepsTheGivenModule) {
    bModule program(nullptr);
    auto* extra = new ExtraField;
    ASSERT_EQ(app.AddFieldDataType(extra, &program), 1u);
    EXPECT_EQ(app.GetFieldModule(2), &program);
}

TEST_F(FieldRegistryTest, InitFieldTypesKeepsAnExistingRegistry) {
    fDataType* before = app.GetFieldDataType(1);
    // The fixture's application already has its types, so this call must leave the registered
    // objects, and pointers to them, as they are.
    app.InitFieldTypes();
    EXPECT_EQ(app.GetFieldDataType(1), before);
}
