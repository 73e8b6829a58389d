// Helpers of the doscalls tests.
#ifndef TESSERA_TEST_DOSCALLS_SUPPORT_H
#define TESSERA_TEST_DOSCALLS_SUPPORT_H

#include <os2/os2.h>

#include <chrono>
#include <stdlib.h>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace dostest {

// A semaphore name unique to this test process.
inline std::string UniqueName(const std::string& stem) {
    return "\\SEM32\\TSRTEST\\" + stem + "." + std::to_string(getpid());
}

// Waits (bounded) until pred holds.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Days from 1970-01-01 to a date, by the calendar's rules alone (not the C
// library's conversions, which the code under test uses).
constexpr long long DaysSinceEpoch(int year, int month, int day) {
    int y = month <= 2 ? year - 1 : year;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yearOfEra = y - era * 400;
    long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}
static_assert(DaysSinceEpoch(1970, 1, 1) == 0);
static_assert(DaysSinceEpoch(1995, 6, 15) == 9296);
static_assert(DaysSinceEpoch(1996, 2, 29) == 9555);

// The seconds since the epoch that dt shows in a zone eastSeconds east of UTC.
inline long long SecondsShown(const DATETIME& dt, int eastSeconds) {
    return DaysSinceEpoch(dt.year, dt.month, dt.day) * 86400 + dt.hours * 3600 + dt.minutes * 60 +
           dt.seconds - eastSeconds;
}

// The weekday (0 Sunday) of dt's date: 1970-01-01 was a Thursday.
inline int Weekday(const DATETIME& dt) {
    return static_cast<int>((DaysSinceEpoch(dt.year, dt.month, dt.day) % 7 + 11) % 7);
}

// Sets the process's time zone rule (TZ) and has the C library read it.
inline void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

constexpr ULONG kStack = 256 * 1024;
constexpr ULONG kBound = 10000;  // ms

// An event semaphore for the length of a test.
class Event {
public:
    Event() { DosCreateEventSem(nullptr, &hev_, 0, FALSE); }
    ~Event() { DosCloseEventSem(hev_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Post() { DosPostEventSem(hev_); }
    APIRET Wait(ULONG ms = kBound) { return DosWaitEventSem(hev_, ms); }

private:
    HEV hev_ = 0;
};

}  // namespace dostest

#endif
