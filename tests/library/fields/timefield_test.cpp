#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "national.h"

namespace {

using namespace fieldtest;

class fTime : public NationalFieldTest {};

::fTime MakeTime(int hours, int minutes, int seconds) {
    ::fTime time;
    time.hours = static_cast<unsigned char>(hours);
    time.minutes = static_cast<unsigned char>(minutes);
    time.seconds = static_cast<unsigned char>(seconds);
    time.hundredths = 0;
    return time;
}

TEST_P(fTime, TextIsReadByTheDefaultAndGivenMasks) {
    struct Case {
        const char* us;
        const char* de;
        const char* mask;
        short status;
    } const cases[] = {
        {"08:30:00 PM", "20:30:00", nullptr, 0}, {"13:00:00 PM", "24:00:00", nullptr, 34},
        {"20-30", "20-30", "%H-%M", 0},          {"", "", nullptr, 34},
        {"8:30", "8:30", "%H:%M:%S", 34},        {"12/25/95", "25.12.95", "%c", 34},
    };
    for (const auto& c : cases) {
        const char* text = Pick(c.us, c.de);
        ::fTime time = MakeTime(1, 2, 3);
        EXPECT_EQ(time.Validate(text, c.mask), c.status) << text;
        EXPECT_EQ(time.SetFromString(text, c.mask), c.status) << text;
        EXPECT_EQ(time.Compare(c.status == 0 ? MakeTime(20, 30, 0) : MakeTime(1, 2, 3)), 0) << text;
    }
    ::fTime time = MakeTime(1, 2, 3);
    EXPECT_EQ(time.SetFromString(nullptr, nullptr), 34);
    EXPECT_EQ(time.SetFromString(std::string(10000, '1').c_str(), nullptr), 34);
    EXPECT_EQ(time.Compare(MakeTime(1, 2, 3)), 0);
    EXPECT_EQ(time.ValidateChar(bUChar('q'), nullptr), 0);
}

TEST_P(fTime, WrittenObjectsAndMasks) {
    ::fTime time = MakeTime(20, 30, 5);
    EXPECT_EQ(Text(time), Pick("08:30:05 PM", "20:30:05"));
    const Written cut = Write(time, "%H:%M:%S", 3);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.text, "20");
    EXPECT_FALSE(cut.overran);
    ::fTime nil;
    EXPECT_TRUE(nil.IsNil());
    EXPECT_EQ(Text(nil), "");

    ::fTime early = MakeTime(8, 0, 0);
    EXPECT_TRUE(early.IsLessThan(&time));
    EXPECT_TRUE(time.IsGreaterThan(&early));
    EXPECT_FALSE(time.IsEqual(&early));
    std::unique_ptr<fDataType> copy(time.Copy());
    ASSERT_NE(dynamic_cast<::fTime*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsEqual(&time));
    EXPECT_EQ(copy->TypeId(), 6);
    bTime plain;
    time.CopyToNativeType(&plain);
    EXPECT_EQ(plain.Compare(time), 0);
    EXPECT_STREQ(static_cast<const char*>(time.DefaultMask(nullptr, 1)),
                 Pick("99:99:99 XX", "99:99:99"));
}

INSTANTIATE_TEST_SUITE_P(Countries, fTime, testing::Values(&kUnitedStates, &kGermany), CountryName);

}  // namespace
