/*
 * Checks a date field's way from text to a stored date and back, under the default masks of two
 * countries and under given ones. Each test runs once for the United States and once for Germany,
 * and Pick chooses the text that belongs to the country. Refused text answers 34 and leaves the
 * date alone, while an object of another class or a null native value answers 33.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "national.h"

namespace {

using namespace fieldtest;

// Inside this namespace the plain name is the test fixture, so the field class has to be written
// ::fDate.
class fDate : public NationalFieldTest {};

::fDate Make(int year, int month, int day) {
    ::fDate date;
    // The stored parts count from zero: 25 December 1995 is held as year 1994, month 11, day 24.
    date.year = static_cast<short>(year - 1);
    date.month = static_cast<unsigned char>(month - 1);
    date.day = static_cast<unsigned char>(day - 1);
    return date;
}

TEST_P(fDate, TextIsReadByTheDefaultAndGivenMasks) {
    struct Case {
        const char* us;
        const char* de;
        const char* mask;
        short status;
    } const cases[] = {
        {"12/25/1995", "25.12.1995", "%c", 34},  // two-digit years only
        {"12/25/95", "25.12.95", nullptr, 0},
        {"02/30/95", "30.02.95", nullptr, 34},
        {"1995-12-25", "1995-12-25", "%Y-%2m-%2d", 0},
        {"25 Dec 1995", "25 Dec 1995", "%d %b %Y", 0},
        {"", "", nullptr, 34},
        {"garbage", "garbage", nullptr, 34},
        {"12/25/95 extra", "25.12.95 extra", nullptr, 34},
        {"10:30", "10:30", "%H:%M", 34},  // not a date directive
    };
    for (const auto& c : cases) {
        const char* text = Pick(c.us, c.de);
        ::fDate date = Make(2000, 1, 1);
        // Validate and SetFromString must agree on the status. The date starts as 1 January 2000,
        // so the comparison below can tell a stored date from an untouched one.
        EXPECT_EQ(date.Validate(text, c.mask), c.status) << text;
        EXPECT_EQ(date.SetFromString(text, c.mask), c.status) << text;
        if (c.status == 0) {
            EXPECT_EQ(date.Compare(Make(1995, 12, 25)), 0) << text;
        } else {
            EXPECT_EQ(date.Compare(Make(2000, 1, 1)), 0) << text;
        }
    }
}

TEST_P(fDate, NullAndHostileTextsAreRefused) {
    ::fDate date = Make(2000, 1, 1);
    EXPECT_EQ(date.Validate(nullptr, nullptr), 34);
    EXPECT_EQ(date.SetFromString(nullptr, nullptr), 34);
    EXPECT_EQ(date.SetFromString(std::string(10000, '9').c_str(), nullptr), 34);
    EXPECT_EQ(date.SetFromString("\xE9\xFF/\x80", "%B/%d"), 34);
    EXPECT_EQ(date.SetFromString("1", std::string(10000, '%').c_str()), 34);
    EXPECT_EQ(date.Compare(Make(2000, 1, 1)), 0);
    // None of these bytes is refused, not even zero or a letter; bad text is caught when it is
    // judged as a whole.
    for (unsigned char c : {0x00, 0x61, 0x2F, 0x25, 0xE9, 0xFF})
        EXPECT_EQ(date.ValidateChar(bUChar(c), nullptr), 0) << c;
}

TEST_P(fDate, WrittenTextIsCutWithStatusZero) {
    ::fDate date = Make(1995, 12, 25);
    EXPECT_EQ(Text(date), Pick("12/25/95", "25.12.95"));
    EXPECT_EQ(Text(date, "%Y-%2m-%2d"), "1995-12-25");
    // Five bytes hold four characters and the closing zero. A date cut short still reports 0,
    // where the number fields answer -3.
    const Written cut = Write(date, "%Y-%2m-%2d", 5);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.text, "1995");
    EXPECT_FALSE(cut.overran);
    EXPECT_EQ(Write(date, nullptr, 0).status, 0);
    std::string longMask;
    for (int i = 0; i < 2000; ++i) longMask += "%Y";
    // The full text would be 2000 years of four digits, 8000 characters for a buffer of 100.
    EXPECT_FALSE(Write(date, longMask.c_str(), 100).overran);

    ::fDate nil;
    EXPECT_TRUE(nil.IsNil());
    const Written empty = Write(nil, nullptr, 16);
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.text, "");
}

TEST_P(fDate, ObjectsNativeValuesComparisonsAndMasks) {
    ::fDate early = Make(1995, 12, 25), late = Make(1996, 1, 1);
    EXPECT_TRUE(early.IsLessThan(&late));
    EXPECT_FALSE(early.IsGreaterThan(&late));
    EXPECT_TRUE(late.IsGreaterThan(&early));
    EXPECT_FALSE(early.IsEqual(&late));
    ::fTime time;
    // Between different classes each comparison answers false, so a false here does not mean that
    // the opposite holds.
    EXPECT_FALSE(early.IsLessThan(&time));
    EXPECT_FALSE(early.IsEqual(&time));
    EXPECT_EQ(early.SetFromObject(&time), 33);

    ::fDate target;
    EXPECT_EQ(late.CopyToObject(&target), 0);
    EXPECT_TRUE(target.IsEqual(&late));
    EXPECT_EQ(target.TypeId(), 5);
    std::unique_ptr<fDataType> copy(late.Copy());
    ASSERT_NE(dynamic_cast<::fDate*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(&late));

    bDate plain;
    EXPECT_EQ(early.CopyToNativeType(&plain), 0);
    EXPECT_EQ(plain.Compare(early), 0);
    EXPECT_EQ(target.SetFromNativeType(&plain, 0), 0);
    EXPECT_TRUE(target.IsEqual(&early));
    EXPECT_EQ(target.SetFromNativeType(nullptr, 0), 33);

    // The length 3 does not shorten the eight-character pattern. A mask with a time code such as
    // %H gives an empty one.
    EXPECT_STREQ(static_cast<const char*>(early.DefaultMask(nullptr, 3)),
                 Pick("99/99/99", "99.99.99"));
    EXPECT_STREQ(static_cast<const char*>(early.DefaultMask("%Y-%H", 3)), "");
}

INSTANTIATE_TEST_SUITE_P(Countries, fDate, testing::Values(&kUnitedStates, &kGermany), CountryName);

}  // namespace
