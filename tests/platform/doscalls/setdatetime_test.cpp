#include <os2/os2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <time.h>

#include "child.h"

namespace {

DATETIME At(int year, int month, int day, int hours, int minutes, int seconds, int hundredths,
            int zone) {
    DATETIME dt{};
    dt.year = static_cast<USHORT>(year);
    dt.month = static_cast<UCHAR>(month);
    dt.day = static_cast<UCHAR>(day);
    dt.hours = static_cast<UCHAR>(hours);
    dt.minutes = static_cast<UCHAR>(minutes);
    dt.seconds = static_cast<UCHAR>(seconds);
    dt.hundredths = static_cast<UCHAR>(hundredths);
    dt.timezone = static_cast<SHORT>(zone);
    return dt;
}

// Hundredths since the epoch of a record read as local time.
long long Stamp(const DATETIME& dt) {
    tm local{};
    local.tm_year = dt.year - 1900;
    local.tm_mon = dt.month - 1;
    local.tm_mday = dt.day;
    local.tm_hour = dt.hours;
    local.tm_min = dt.minutes;
    local.tm_sec = dt.seconds;
    local.tm_isdst = -1;
    return static_cast<long long>(mktime(&local)) * 100 + dt.hundredths;
}

long long MachineNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 100 + now.tv_nsec / 10'000'000;
}

// Every test leaves the process on the machine's clock with no time zone.
class DosSetDateTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        DATETIME back =
            At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
               local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000), -1);
        DosSetDateTime(&back);
    }
};

TSR_CHILD(readyear) {
    DATETIME dt{};
    DosGetDateTime(&dt);
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return dt.year == local.tm_year + 1900 && dt.timezone == -1 ? 0 : 1;
}

TEST_F(DosSetDateTimeTest, SetsTheProcessClockOnly) {
    DATETIME set = At(1995, 6, 15, 10, 20, 30, 40, 60);
    ASSERT_EQ(DosSetDateTime(&set), NO_ERROR);
    DATETIME read{};
    ASSERT_EQ(DosGetDateTime(&read), NO_ERROR);
    EXPECT_EQ(read.year, 1995);
    EXPECT_EQ(read.month, 6);
    EXPECT_EQ(read.day, 15);
    EXPECT_EQ(read.weekday, 4);  // a Thursday
    EXPECT_EQ(read.timezone, 60);
    long long elapsed = Stamp(read) - Stamp(set);
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 500);
    // Another process, and the machine, keep the real clock.
    EXPECT_GT(MachineNow(), 946'684'800LL * 100);  // after 2000
    pid_t child = tsrtest::SpawnChild("readyear");
    ASSERT_GT(child, 0);
    EXPECT_EQ(tsrtest::WaitChild(child, 30000), 0);
}

TEST_F(DosSetDateTimeTest, RefusesRecordsThatAreNoDateAndTime) {
    DATETIME before{};
    DosGetDateTime(&before);
    const DATETIME bad[] = {
        At(1995, 13, 1, 0, 0, 0, 0, -1),  At(1995, 0, 1, 0, 0, 0, 0, -1),
        At(1995, 4, 31, 0, 0, 0, 0, -1),  At(1995, 2, 29, 0, 0, 0, 0, -1),
        At(1995, 1, 0, 0, 0, 0, 0, -1),   At(1995, 1, 1, 24, 0, 0, 0, -1),
        At(1995, 1, 1, 0, 60, 0, 0, -1),  At(1995, 1, 1, 0, 0, 60, 0, -1),
        At(1995, 1, 1, 0, 0, 0, 100, -1), At(0, 1, 1, 0, 0, 0, 0, -1),
        At(1995, 1, 1, 0, 0, 0, 0, 5000), At(1995, 1, 1, 0, 0, 0, 0, -1441),
    };
    for (DATETIME dt : bad)
        EXPECT_EQ(DosSetDateTime(&dt), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosSetDateTime(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    DATETIME after{};
    DosGetDateTime(&after);
    EXPECT_EQ(after.year, before.year);
    EXPECT_EQ(after.timezone, before.timezone);
    EXPECT_LT(std::llabs(Stamp(after) - MachineNow()), 200);
    DATETIME leap = At(1996, 2, 29, 23, 59, 59, 99, -1);
    EXPECT_EQ(DosSetDateTime(&leap), NO_ERROR);
}

// Writing back the date and time just read (to change the time zone) does
// not move the clock back by the part of a hundredth that the record drops.
TEST_F(DosSetDateTimeTest, WritingBackTheCurrentTimeKeepsTheClock) {
    DATETIME before{};
    DosGetDateTime(&before);
    for (int i = 0; i < 500; ++i) {
        DATETIME dt{};
        DosGetDateTime(&dt);
        dt.timezone = static_cast<SHORT>(i % 120);
        ASSERT_EQ(DosSetDateTime(&dt), NO_ERROR);
    }
    DATETIME now{};
    DosGetDateTime(&now);
    EXPECT_GE(Stamp(now), Stamp(before));
}

}  // namespace
