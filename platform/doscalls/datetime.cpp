// Date and time of the process's clock: the system clock plus the process's
// own offset, in local time, and the system's time zone unless the process
// set another.
#include <time.h>

#include "internal.h"

namespace tsr::dos {

ClockState& Clock() {
    static ClockState state;
    return state;
}

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000LL;
constexpr int64_t kNsPerHundredth = 10'000'000LL;
// A time given within this much behind the process's clock is the clock
// itself, read a moment ago at its resolution: setting it (to change only the
// time zone) leaves the offset alone instead of drifting the clock back.
constexpr int64_t kSameTimeNs = 2 * kNsPerHundredth;
constexpr int kMaxZoneMinutes = 24 * 60;

int64_t SystemNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * kNsPerSecond + now.tv_nsec;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDateTime(const DATETIME& dt) {
    if (dt.month < 1 || dt.month > 12 || dt.year < 1 || dt.year > 9999) return false;
    if (dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month)) return false;
    if (dt.hours > 23 || dt.minutes > 59 || dt.seconds > 59 || dt.hundredths > 99) return false;
    return dt.timezone >= -kMaxZoneMinutes && dt.timezone <= kMaxZoneMinutes;
}

// The system's zone at a local time from the C library, in minutes west of
// UTC, daylight saving included.
int SystemZone(const tm& local) { return static_cast<int>(-local.tm_gmtoff / 60); }

// The local time of dt as nanoseconds since the epoch and the system's zone
// then; false when the C library cannot represent it.
bool LocalNs(const DATETIME& dt, int64_t* ns, int* zone) {
    tm local{};
    local.tm_year = dt.year - 1900;
    local.tm_mon = dt.month - 1;
    local.tm_mday = dt.day;
    local.tm_hour = dt.hours;
    local.tm_min = dt.minutes;
    local.tm_sec = dt.seconds;
    local.tm_isdst = -1;
    time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1) && local.tm_year != 69) return false;
    *ns = static_cast<int64_t>(seconds) * kNsPerSecond + dt.hundredths * kNsPerHundredth;
    *zone = SystemZone(local);
    return true;
}

}  // namespace

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosSetDateTime(PDATETIME pdt) {
    if (!pdt || !IsValidDateTime(*pdt)) return ERROR_INVALID_PARAMETER;
    int64_t given = 0;
    int systemZone = 0;
    if (!LocalNs(*pdt, &given, &systemZone)) return ERROR_INVALID_PARAMETER;
    int64_t system = SystemNs();
    int64_t behind = system + Clock().offsetNs.load() - given;
    if (behind < 0 || behind >= kSameTimeNs) Clock().offsetNs.store(given - system);
    // The system's own zone, written back, goes on following the system.
    Clock().timezone.store(pdt->timezone == systemZone ? kSystemZone : pdt->timezone);
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosGetDateTime(PDATETIME pdt) {
    if (!pdt) return ERROR_INVALID_PARAMETER;
    int64_t ns = SystemNs() + Clock().offsetNs.load();
    time_t seconds = static_cast<time_t>(ns / kNsPerSecond);
    int64_t fraction = ns % kNsPerSecond;
    if (fraction < 0) {
        fraction += kNsPerSecond;
        seconds -= 1;
    }
    tm local{};
    tzset();  // the zone of TZ as it is now, as DosSetDateTime's mktime reads it
    if (!localtime_r(&seconds, &local)) return ERROR_INVALID_DATA;
    pdt->hours = static_cast<UCHAR>(local.tm_hour);
    pdt->minutes = static_cast<UCHAR>(local.tm_min);
    pdt->seconds = static_cast<UCHAR>(local.tm_sec);
    pdt->hundredths = static_cast<UCHAR>(fraction / kNsPerHundredth);
    pdt->day = static_cast<UCHAR>(local.tm_mday);
    pdt->month = static_cast<UCHAR>(local.tm_mon + 1);
    pdt->year = static_cast<USHORT>(local.tm_year + 1900);
    int32_t zone = Clock().timezone.load();
    pdt->timezone = static_cast<SHORT>(zone == kSystemZone ? SystemZone(local) : zone);
    pdt->weekday = static_cast<UCHAR>(local.tm_wday);
    return NO_ERROR;
}
