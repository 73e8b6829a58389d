#include <os2/os2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdio.h>
#include <string>
#include <time.h>

#include "child.h"
#include "support.h"

namespace {

using dostest::SecondsShown;
using dostest::UseZone;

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

// The tests run two hours east of UTC, without daylight saving.
constexpr const char* kZone = "UTC-2";
constexpr int kEastSeconds = 7200;

// Hundredths since the epoch that a record shows in that zone.
long long Stamp(const DATETIME& dt) { return SecondsShown(dt, kEastSeconds) * 100 + dt.hundredths; }

long long MachineNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // One hundredth is 10,000,000 ns; the remainder is dropped, as in the records.
    return static_cast<long long>(now.tv_sec) * 100 + now.tv_nsec / 10'000'000;
}

// Every test runs in kZone and leaves the process on the machine's clock,
// following the system's time zone, and TZ as it was.
class DosSetDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) tz_ = tz;
        UseZone(kZone);
    }
    void TearDown() override {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        DATETIME back = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000),
                           static_cast<int>(-local.tm_gmtoff / 60));
        DosSetDateTime(&back);
        if (hadTz_)
            setenv("TZ", tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string tz_;
};

// A process of its own reads the machine's clock and the system's zone.
TSR_CHILD(readmachineclock) {
    UseZone(kZone);
    long long before = MachineNow();
    DATETIME dt{};
    DosGetDateTime(&dt);
    long long after = MachineNow();
    long long shown = Stamp(dt);
    return shown >= before && shown <= after && dt.timezone == -120 ? 0 : 1;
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
    // 1995-06-15 10:20:30.40 two hours east of UTC.
    EXPECT_EQ(Stamp(set), 80320443040LL);
    long long elapsed = Stamp(read) - Stamp(set);
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 500);
    // Another process, and the machine, keep the real clock.
    EXPECT_GT(MachineNow(), 946'684'800LL * 100);  // after 2000
    pid_t child = tsrtest::SpawnChild("readmachineclock");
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
        // The zone differs from round to round, 0 to 119 and over again, while date and time go
        // back as read.
        dt.timezone = static_cast<SHORT>(i % 120);
        ASSERT_EQ(DosSetDateTime(&dt), NO_ERROR);
    }
    DATETIME now{};
    DosGetDateTime(&now);
    // Stamp leaves the zone out, so the zones written in the loop do not affect this comparison.
    EXPECT_GE(Stamp(now), Stamp(before));
}

// args: the month (1 or 7) of 1995 at noon in TZ EST5EDT, the zone to set,
// and what a read shows then and once TZ has become UTC: the zone and the
// hour.  Prints what differs.
TSR_CHILD(setineastern) {
    UseZone("EST5EDT");
    DATETIME set = At(1995, std::stoi(args[0]), 15, 12, 0, 0, 0, std::stoi(args[1]));
    if (DosSetDateTime(&set) != NO_ERROR) return 2;
    int failures = 0;
    for (int i = 0; i < 2; ++i) {
        if (i == 1) UseZone("UTC0");
        DATETIME read{};
        DosGetDateTime(&read);
        int zone = std::stoi(args[2 + 2 * i]), hour = std::stoi(args[3 + 2 * i]);
        if (read.timezone != zone || read.hours != hour || read.day != 15) {
            fprintf(stderr, "read %d: zone %d hour %d day %d\n", i, read.timezone, read.hours,
                    read.day);
            ++failures;
        }
    }
    return failures;
}

TEST_F(DosSetDateTimeTest, TheSystemsZoneIncludesDaylightSavingAndIsFollowed) {
    struct Case {
        const char* month;
        const char* zone;  // set
        const char* easternZone;
        const char* easternHour;
        const char* utcZone;
        const char* utcHour;
    } cases[] = {
        {"7", "240", "240", "12", "0", "16"},    // summer: the system's zone is followed
        {"1", "300", "300", "12", "0", "17"},    // winter
        {"7", "60", "60", "12", "60", "16"},     // another zone stays
        {"1", "-1", "-1", "12", "-1", "17"},     // as does none
        {"7", "300", "300", "12", "300", "16"},  // winter's zone in summer is another
    };
    for (const Case& c : cases) {
        pid_t child = tsrtest::SpawnChild(
            "setineastern", {c.month, c.zone, c.easternZone, c.easternHour, c.utcZone, c.utcHour});
        ASSERT_GT(child, 0);
        EXPECT_EQ(tsrtest::WaitChild(child), 0) << c.month << " " << c.zone;
    }
}

}  // namespace
