#include <os2/os2.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <time.h>

#include "child.h"
#include "support.h"

namespace {

using dostest::SecondsShown;
using dostest::UseZone;

// The system clock's seconds (time() may read a coarser clock).
long long Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

// In a zone two hours east of UTC without daylight saving, the record shows
// the system clock moved on by two hours.  Exit codes: what did not match.
TSR_CHILD(clockineast2) {
    UseZone("UTC-2");
    DATETIME dt{};
    long long before = Now();
    if (DosGetDateTime(&dt) != NO_ERROR) return 1;
    long long after = Now();
    long long shown = SecondsShown(dt, 7200);
    if (shown < before || shown > after) return 2;
    if (dt.weekday != dostest::Weekday(dt) || dt.hundredths > 99) return 3;
    return dt.timezone == -120 ? 0 : 4;
}

TEST(DateTime, ShowsTheSystemClockInTheLocalZone) {
    pid_t child = tsrtest::SpawnChild("clockineast2");
    ASSERT_GT(child, 0);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
}

// args: TZ, the time zone expected; prints the one read when it differs.
TSR_CHILD(zoneof) {
    UseZone(args[0].c_str());
    DATETIME dt{};
    if (DosGetDateTime(&dt) != NO_ERROR) return 2;
    if (dt.timezone == std::stoi(args[1])) return 0;
    fprintf(stderr, "%s: %d\n", args[0].c_str(), dt.timezone);
    return 1;
}

TEST(DateTime, TheTimeZoneIsTheSystemsUntilTheProcessSetsOne) {
    struct Case {
        const char* tz;
        int minutes;  // west of UTC
    } cases[] = {{"UTC0", 0}, {"UTC-2", -120}, {"XYZ+10", 600}, {"ABC-5:30", -330}};
    for (const Case& c : cases) {
        pid_t child = tsrtest::SpawnChild("zoneof", {c.tz, std::to_string(c.minutes)});
        ASSERT_GT(child, 0);
        EXPECT_EQ(tsrtest::WaitChild(child), 0) << c.tz;
    }
}

TEST(DateTime, NullRecordIsRefused) {
    EXPECT_EQ(DosGetDateTime(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

}  // namespace
