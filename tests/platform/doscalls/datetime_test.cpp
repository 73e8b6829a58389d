#include <os2/os2.h>

#include <gtest/gtest.h>

#include <time.h>

namespace {

// The system clock's seconds (time() may read a coarser clock).
time_t Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

bool Matches(const DATETIME& dt, time_t when) {
    tm local{};
    localtime_r(&when, &local);
    return dt.hours == local.tm_hour && dt.minutes == local.tm_min && dt.seconds == local.tm_sec &&
           dt.day == local.tm_mday && dt.month == local.tm_mon + 1 &&
           dt.year == local.tm_year + 1900 && dt.weekday == local.tm_wday;
}

TEST(DateTime, MatchesTheSystemClockInLocalTime) {
    DATETIME dt{};
    time_t before = Now();
    ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
    time_t after = Now();
    bool matched = false;
    for (time_t t = before; t <= after; ++t) matched = matched || Matches(dt, t);
    EXPECT_TRUE(matched);
    EXPECT_LT(dt.hundredths, 100);
}

TEST(DateTime, TimeZoneStartsUndefined) {
    DATETIME dt{};
    ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
    EXPECT_EQ(dt.timezone, -1);
}

TEST(DateTime, NullRecordIsRefused) {
    EXPECT_EQ(DosGetDateTime(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

}  // namespace
