// A fixture that gives dates and times known country settings: the
// "PM_National" keys of a user profile in a folder of this test process,
// set to the United States conventions before every test.
#ifndef TESSERA_TEST_DATETIME_NATIONAL_H
#define TESSERA_TEST_DATETIME_NATIONAL_H

#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/datetime.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdlib.h>
#include <string>
#include <time.h>

// Failures show strings as their text.
inline void PrintTo(const bString& s, std::ostream* os) {
    *os << '"' << static_cast<const char*>(s) << '"';
}

// The process's clock at a fixed local time while it lives; then back on
// the machine's clock, following the system's time zone.
class FixedClock {
public:
    FixedClock(int year, int month, int day, int hours, int minutes, int seconds) {
        DATETIME at{};
        at.year = static_cast<USHORT>(year);
        at.month = static_cast<UCHAR>(month);
        at.day = static_cast<UCHAR>(day);
        at.hours = static_cast<UCHAR>(hours);
        at.minutes = static_cast<UCHAR>(minutes);
        at.seconds = static_cast<UCHAR>(seconds);
        at.timezone = -1;
        EXPECT_EQ(DosSetDateTime(&at), 0u);
    }
    ~FixedClock() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm local{};
        localtime_r(&now.tv_sec, &local);
        DATETIME back{};
        back.year = static_cast<USHORT>(local.tm_year + 1900);
        back.month = static_cast<UCHAR>(local.tm_mon + 1);
        back.day = static_cast<UCHAR>(local.tm_mday);
        back.hours = static_cast<UCHAR>(local.tm_hour);
        back.minutes = static_cast<UCHAR>(local.tm_min);
        back.seconds = static_cast<UCHAR>(local.tm_sec);
        back.hundredths = static_cast<UCHAR>(now.tv_nsec / 10'000'000);
        back.timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
        DosSetDateTime(&back);
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

class NationalTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const Folder folder;
        ASSERT_FALSE(folder.path.empty());
        Set("iDate", "0");
        Set("sDate", "/");
        Set("iTime", "0");
        Set("sTime", ":");
        Set("s1159", "AM");
        Set("s2359", "PM");
    }

    static void Set(const char* key, const char* value) {
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz(key),
                                          tsr::Psz(value)));
    }

    static bDate Date(int year, int month, int day) {
        bDate date;
        date.year = static_cast<short>(year - 1);
        date.month = static_cast<unsigned char>(month - 1);
        date.day = static_cast<unsigned char>(day - 1);
        return date;
    }

    static bTime Time(int hours, int minutes, int seconds, int hundredths) {
        bTime time;
        time.hours = static_cast<unsigned char>(hours);
        time.minutes = static_cast<unsigned char>(minutes);
        time.seconds = static_cast<unsigned char>(seconds);
        time.hundredths = static_cast<unsigned char>(hundredths);
        return time;
    }

private:
    // The profile folder is read at the first profile call, so it is made
    // once for the process and removed when the process ends.
    struct Folder {
        Folder() {
            char pattern[] = "/tmp/tsr-datetime-XXXXXX";
            if (!mkdtemp(pattern)) return;
            path = pattern;
            setenv("TESSERA_PROFILE_DIR", pattern, 1);
        }
        ~Folder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
};

#endif
