/*
 * Tests bTime against tables of texts, masks and expected fields: reading text, writing it,
 * building entry templates, arithmetic in hundredths of a second, ordering and the process's time
 * zone. A null mask takes its form from the profile keys that the base fixture resets before a
 * test, so a test that wants other country settings writes them first and calls bTime afterwards.
 * The zone tests also change TZ and the zone kept for the process, which outlive a test, so they
 * use a second fixture that puts TZ back and clears the zone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdlib.h>
#include <string>

#include "national.h"

namespace {

class bTimeTest : public NationalTest {};

// Restores the process's time zone and TZ after a test that changes them.
class bTimeZoneTest : public bTimeTest {
protected:
    void SetUp() override {
        bTimeTest::SetUp();
        const char* tz = getenv("TZ");
        hadTz_ = tz != nullptr;
        // Copied into a string because the text getenv points to may change or vanish at the next
        // setenv or unsetenv.
        if (tz) tz_ = tz;
        // -1 stands for no known zone; GetTimeZone then works one out from TZ, so a test does not
        // start with the zone an earlier one stored.
        bTime::SetTimeZone(-1);
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", tz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Cleared after TZ is back, so that the next lookup derives its zone from the restored
        // variable.
        bTime::SetTimeZone(-1);
    }

private:
    // Kept apart from tz_ because an unset TZ and one set to empty text both leave tz_ empty but
    // are restored differently.
    bool hadTz_ = false;
    std::string tz_;
};

void ExpectTime(const bTime& time, int hours, int minutes, int seconds, int hundredths) {
    EXPECT_EQ(time.hours, hours);
    EXPECT_EQ(time.minutes, minutes);
    EXPECT_EQ(time.seconds, seconds);
    EXPECT_EQ(time.hundredths, hundredths);
}

// ---- Parsing --------------------------------------------------------------------

TEST_F(bTimeTest, ParsesTextByMask) {
    // With %p7 an hour without day-half text counts as afternoon below 7: "3:00" reads as 15:00
    // and "6:59" as 18:59, while "7:00" and "12:00" stay as they are. Written text wins, so "AM
    // 3:00" is 3:00. Digits for %h are a decimal fraction: "5" gives 50 hundredths, "05" gives 5,
    // and "123" is cut to 12.
    struct Case {
        const char* text;
        const char* mask;
        int hours, minutes, seconds, hundredths;  // hours -1: the parse fails
    } cases[] = {
        {"08:30:00 PM", nullptr, 20, 30, 0, 0},
        {"08:30:00 AM", nullptr, 8, 30, 0, 0},
        {"12:00:00 AM", nullptr, 0, 0, 0, 0},
        {"12:15:00 PM", nullptr, 12, 15, 0, 0},
        {"08:30:00 pm", nullptr, 20, 30, 0, 0},
        {"08:30:00 p", nullptr, 20, 30, 0, 0},
        {"08.30.00 PM", nullptr, 20, 30, 0, 0},
        {"13:00:00 PM", nullptr, -1, 0, 0, 0},
        {"00:30:00 AM", nullptr, -1, 0, 0, 0},
        {"8:30:00 PM", nullptr, -1, 0, 0, 0},
        {"08:30:00 XM", nullptr, -1, 0, 0, 0},
        {"08:30:00", nullptr, -1, 0, 0, 0},
        {"PM 08:30", "%p %I:%M", 20, 30, 0, 0},
        {"P 08:30", "%2p %I:%M", -1, 0, 0, 0},
        {"PM 08:30", "%2p %I:%M", 20, 30, 0, 0},
        {"23:59:59.99", "%H:%M:%S.%h", 23, 59, 59, 99},
        {"24:00:00.00", "%H:%M:%S.%h", -1, 0, 0, 0},
        {"12:60", "%H:%M", -1, 0, 0, 0},
        {"999999999999:00", "%H:%M", -1, 0, 0, 0},
        {"12.5", "%S.%h", 0, 0, 12, 50},
        {"12.123", "%S.%h", 0, 0, 12, 12},
        {"12.05", "%S.%h", 0, 0, 12, 5},
        {"12.1234", "%S.%4h", 0, 0, 12, 12},
        {"12.12", "%S.%4h", -1, 0, 0, 0},
        {"3:00", "%p7%I:%M", 15, 0, 0, 0},
        {"6:59", "%p7%I:%M", 18, 59, 0, 0},
        {"7:00", "%p7%I:%M", 7, 0, 0, 0},
        {"12:00", "%p7%I:%M", 12, 0, 0, 0},
        {"AM 3:00", "%p7 %I:%M", 3, 0, 0, 0},
        {"3:00", "%p%I:%M", -1, 0, 0, 0},
        {"10.30", "%R.%H?%M", 10, 30, 0, 0},
        {"10-30", "%H?%M", -1, 0, 0, 0},
        {"10:30 x", "%C x", -1, 0, 0, 0},
        {"10:30:00 PM x", "%C x", 22, 30, 0, 0},
        {"10 %", "%H %%", 10, 0, 0, 0},
        {"10:30", "%H:%M %d", -1, 0, 0, 0},
        {"10 05", "%H %d", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bTime time;
        // Starts from a valid midnight, so an invalid time after a refused text is the work of
        // SetTime and not left over from the default constructor.
        time.hours = time.minutes = time.seconds = time.hundredths = 0;
        int result = time.SetTime(c.text, c.mask);
        const char* mask = c.mask ? c.mask : "(default)";
        if (c.hours < 0) {
            EXPECT_EQ(result, 0) << c.text << " | " << mask;
            EXPECT_FALSE(time.IsValid()) << c.text;
        } else {
            EXPECT_EQ(result, 1) << c.text << " | " << mask;
            ExpectTime(time, c.hours, c.minutes, c.seconds, c.hundredths);
        }
    }
}

// Leading zeros of any number are read exactly, and a run too long for any
// field stops growing rather than wrapping round to a small number.
TEST_F(bTimeTest, LongDigitRunsAreExactOrTooLarge) {
    // In 64-bit arithmetic that wraps, the third text would come out as 12, a valid hour, and be
    // accepted.
    struct Case {
        const char* text;
        int result;
    } cases[] = {
        {"000000000012:30", 1},
        {"0000000000000000000000000012:30", 1},
        {"18446744073709551628:30", 0},  // 2 to the 64th and 12
        {"99999999999:30", 0},
    };
    for (const Case& c : cases) {
        bTime time;
        EXPECT_EQ(time.SetTime(c.text, "%H:%M"), c.result) << c.text;
        if (c.result) {
            EXPECT_EQ(time.hours, 12) << c.text;
        }
    }
}

TEST_F(bTimeTest, TheConstructorStartsFromMidnight) {
    ExpectTime(bTime("10:30", "%H:%M"), 10, 30, 0, 0);
    // A default bTime holds hour 24 and minute 60, both out of range, so an unset time cannot pass
    // for midnight.
    ExpectTime(bTime(), 24, 60, 0, 0);
    EXPECT_FALSE(bTime().IsValid());
    bTime now(nullptr);
    EXPECT_TRUE(now.IsValid());
}

TEST_F(bTimeTest, TheDefaultMaskFollowsTheCountry) {
    Set("iTime", "1");
    Set("sTime", ".");
    ExpectTime(bTime("20.30.05"), 20, 30, 5, 0);
    EXPECT_EQ(Time(20, 30, 5, 0).Format(nullptr), "20.30.05");
    EXPECT_EQ(bTime::BuildMask(nullptr), "99.99.99");
    // The separator stays "." from above, since a written key holds until it is written again;
    // that is why the texts below still have points.
    Set("iTime", "0");
    Set("s1159", "vorm");
    Set("s2359", "nachm");
    ExpectTime(bTime("08.30.00 nachm"), 20, 30, 0, 0);
    ExpectTime(bTime("08.30.00 VORM"), 8, 30, 0, 0);
    EXPECT_EQ(Time(20, 30, 5, 0).Format(nullptr), "08.30.05 nachm");
    Set("s1159", "");  // a missing day-half text reads as AM and PM
    Set("s2359", "");
    EXPECT_EQ(Time(9, 0, 0, 0).Format(nullptr), "09.00.00 AM");
}

// Day-half texts with characters beyond letters and a '%' separator: what
// the default mask writes reads back.
TEST_F(bTimeTest, UnusualSettingsReadBack) {
    // '%' also starts a directive, so a separator pasted unchanged into a mask would be taken for
    // one.
    Set("sTime", "%");
    Set("s1159", "a.m.");
    Set("s2359", "P%M");
    // The day half takes two X places here although "a.m." has four characters and "P%M" three.
    EXPECT_EQ(bTime::BuildMask(nullptr), "99%99%99 XX");
    struct Case {
        bTime time;
        const char* text;
    } cases[] = {{Time(8, 30, 5, 0), "08%30%05 a.m."}, {Time(20, 30, 5, 0), "08%30%05 P%M"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.time.Format(nullptr), c.text);
        bTime back;
        EXPECT_EQ(back.SetTime(c.text, nullptr), 1) << c.text;
        EXPECT_EQ(back.Compare(c.time), 0) << c.text;
    }
    bTime cut;
    EXPECT_EQ(cut.SetTime("08:30 a.m.", "%H:%M %1p"), 0);  // a width takes letters only
}

// ---- Formatting and templates ---------------------------------------------------

TEST_F(bTimeTest, FormatsByMask) {
    // %p7 writes nothing at 13 and 18 hours, which reading takes for afternoon without a mark, but
    // writes AM at 3, which would otherwise read back as 15. '?' writes the separator in force and
    // %R replaces it, so "%R-%H?%M" gives "00-05". A width pads or cuts the day half: %3p gives
    // "AM " and %1p gives "A".
    struct Case {
        int hours;
        const char* mask;
        const char* text;
    } cases[] = {
        {0, "%I:%M:%S %p", "12:05:09 AM"},
        {0, "%H:%M:%S.%h", "00:05:09.07"},
        {0, "%4h", "0700"},
        {0, "%1h", "7"},
        {0, "%02H", " 0"},
        {13, "%I %p", "01 PM"},
        {12, "%I %p", "12 PM"},
        {11, "%I %p", "11 AM"},
        {13, "%p7", ""},
        {18, "%p7", ""},
        {19, "%p7", "PM"},
        {3, "%p7", "AM"},
        {0, "%3p|%1p", "AM |A"},
        {0, "%H?%M", "00:05"},
        {0, "%R-%H?%M", "00-05"},
        {0, "%H%%", "00%"},
        {0, "%d %H", "d 00"},
        {0, nullptr, "12:05:09 AM"},
    };
    for (const Case& c : cases) {
        // Single-digit minutes, seconds and hundredths make the padding visible in the expected
        // texts.
        bTime time = Time(c.hours, 5, 9, 7);
        EXPECT_EQ(time.Format(c.mask), c.text) << (c.mask ? c.mask : "(default)");
    }
    EXPECT_EQ(bTime().Format("%H"), "");
}

TEST_F(bTimeTest, BuildsEntryTemplates) {
    // A 9 stands for a digit and an X for a character of the day half, as many as the width asks
    // for. In "?%R.?" the first '?' is the country's ':' and the second the '.' that %R has just
    // set. The unknown %d empties the template, whereas Format writes its letter.
    struct Case {
        const char* mask;
        const char* pattern;
    } cases[] = {
        {"%H:%M:%S %p", "99:99:99 XX"}, {"%3p", "XXX"},  {"%C", "99:99:99 XX"},    {"%d", ""},
        {"%4h.%I", "9999.99"},          {"?%R.?", ":."}, {nullptr, "99:99:99 XX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bTime::BuildMask(c.mask), c.pattern) << (c.mask ? c.mask : "(default)");
}

// ---- Arithmetic -----------------------------------------------------------------

TEST_F(bTimeTest, OrdinalAndNormalize) {
    // The last hundredth of a day: 86,400 seconds make 8,640,000 hundredths, counted from 0.
    EXPECT_EQ(Time(23, 59, 59, 99).Ordinal(), 8'639'999);
    EXPECT_EQ(Time(1, 0, 0, 0).Ordinal(), 360'000);
    // Days are rounded down, not towards zero, so the time left over is never negative: -8,640,001
    // is -2 days plus 8,639,999 hundredths, which is 23:59:59.99.
    struct Case {
        long n, days;
        int hours, minutes, seconds, hundredths;
    } cases[] = {
        {-1, -1, 23, 59, 59, 99},
        {8'640'000, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {-8'640'001, -2, 23, 59, 59, 99},
        {3 * 8'640'000L + 360'012, 3, 1, 0, 0, 12},
    };
    for (const Case& c : cases) {
        bTime time;
        EXPECT_EQ(time.Normalize(c.n), c.days) << c.n;
        ExpectTime(time, c.hours, c.minutes, c.seconds, c.hundredths);
    }
    bTime time = Time(1, 2, 3, 4);
    // Unlike Normalize, setting an ordinal has no day to carry into, so a number outside 0 to
    // 8,639,999 makes the time invalid.
    time.Ordinal(8'640'000);
    EXPECT_FALSE(time.IsValid());
    time.Ordinal(-1);
    EXPECT_FALSE(time.IsValid());
}

TEST_F(bTimeTest, DeltaArithmeticDropsTheDayCarry) {
    bTime time = Time(23, 30, 0, 0);
    // 24:30 wraps to 0:30; a bTime has no date to receive the extra day.
    time += bDeltaTime(1, 0, 0, 0);
    ExpectTime(time, 0, 30, 0, 0);
    time -= bDeltaTime(1, 0, 0, 0);
    ExpectTime(time, 23, 30, 0, 0);
    ExpectTime(Time(0, 0, 0, 0) - bDeltaTime(0, 0, 0, 1), 23, 59, 59, 99);
    // The fields of a delta are summed with their signs: -120 and 90 minutes make -30, so 10:00
    // becomes 9:30.
    ExpectTime(Time(10, 0, 0, 0) + bDeltaTime(-2, 90, 0, 0), 9, 30, 0, 0);
    // A plain number counts hundredths, so 150 adds 1.50 seconds.
    time += 150L;
    ExpectTime(time, 23, 30, 1, 50);
    // Subtraction works field by field without borrowing, so signs can be mixed: 1-2, 2-0, 3-5 and
    // 4-0 hours, minutes, seconds and hundredths.
    bDeltaTime difference = Time(1, 2, 3, 4) - Time(2, 0, 5, 0);
    EXPECT_EQ(difference.hours, -1);
    EXPECT_EQ(difference.minutes, 2);
    EXPECT_EQ(difference.seconds, -2);
    EXPECT_EQ(difference.hundredths, 4);
    EXPECT_TRUE(bDeltaTime().IsZero());
}

TEST_F(bTimeTest, CompareOrdersFieldByField) {
    bTime a = Time(10, 20, 30, 40);
    EXPECT_EQ(a.Compare(Time(10, 20, 30, 40)), 0);
    EXPECT_LT(a.Compare(Time(11, 0, 0, 0)), 0);
    // The minutes decide, although the seconds and hundredths of the other time are larger.
    EXPECT_GT(a.Compare(Time(10, 19, 59, 99)), 0);
    EXPECT_LT(a.Compare(Time(10, 20, 30, 41)), 0);
    bTime b = Time(9, 59, 59, 99);
    EXPECT_GT(cmp_BTIME(&a, &b), 0);
    EXPECT_LT(cmp_BTIME(&b, &a), 0);
}

// ---- Time zone --------------------------------------------------------------------

TEST_F(bTimeZoneTest, SetAndGetTheProcessTimeZone) {
    bTime::SetTimeZone(60);
    EXPECT_EQ(bTime::GetTimeZone(), 60);
    bTime::SetTimeZone(-1);
    // Minutes count west of Greenwich, as in TZ: EST5EDT is 5 hours west, 300, and CET-1CEST is
    // -60. The daylight name adds nothing. Names without an offset, and an offset too large to be
    // one, answer -1.
    struct Case {
        const char* tz;
        int minutes;
    } cases[] = {{"EST5EDT", 300},     {"CET-1CEST", -60},        {"XYZ+10", 600}, {"UTC", -1},
                 {"Europe/Paris", -1}, {"ABC99999999999999", -1}, {"AB", -1}};
    for (const Case& c : cases) {
        // Drops the zone stored by the case before; otherwise GetTimeZone could answer that one
        // without looking at TZ.
        bTime::SetTimeZone(-1);
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(bTime::GetTimeZone(), c.minutes) << c.tz;
        DATETIME now{};
        DosGetDateTime(&now);
        EXPECT_EQ(now.timezone, c.minutes) << c.tz;  // stored when found
    }
    unsetenv("TZ");
    bTime::SetTimeZone(-1);
    EXPECT_EQ(bTime::GetTimeZone(), -1);
}

// Setting the time zone rewrites the date and time just read: the process's
// clock must not fall back by the resolution of each round trip.
TEST_F(bTimeZoneTest, SettingTheZoneLeavesTheClockAlone) {
    bTimeStamp before(nullptr);
    // The zone alternates so that each call changes it, and 200 calls add up a loss of a hundredth
    // apiece to about two seconds, enough to show.
    for (int i = 0; i < 200; ++i) bTime::SetTimeZone(i % 2 ? 120 : 60);
    // Whole timestamps are compared because the time alone would drop if midnight passed during
    // the loop.
    bTimeStamp after(nullptr);
    EXPECT_GE(after.Compare(before), 0);
}

// ---- Hostile input --------------------------------------------------------------

TEST_F(bTimeTest, HostileTextAndMasksAnswerTheirResults) {
    const std::string longDigits(10000, '9');
    std::string manyDirectives;
    // %C stands for the full default mask, so these 5,000 directives ask for far more text than
    // their 10,000 characters.
    for (int i = 0; i < 2500; ++i) manyDirectives += "%p%C";
    struct Case {
        std::string text;
        std::string mask;
    } cases[] = {
        {"10:30", "%"},
        {"10:30", "%H:%"},
        {"10:30", "%H:%9"},
        {"10:30", "%R"},
        {"10:30", "%H:%99999999999999999999M"},
        {longDigits, "%H:%M"},
        {"10:30." + longDigits, "%H:%M.%h"},  // valid: extra fraction digits are dropped
        {longDigits, "%p" + longDigits + "%I"},
        {"10:30", manyDirectives},
        {"\xe9\xe9:30", "%H:%M"},
        {"10:30 \xc3\xa9", "%H:%M %p"},
        {"", "%H:%M"},
        {"10:30", std::string(10000, ':')},
    };
    for (const Case& c : cases) {
        bTime time;
        int result = time.SetTime(c.text.c_str(), c.mask.c_str());
        // This mask marks the one case that must succeed: the hundredths come from the first two
        // digits, 99, and the rest are dropped.
        if (c.mask == "%H:%M.%h") {
            EXPECT_EQ(result, 1);
            ExpectTime(time, 10, 30, 0, 99);
        } else {
            EXPECT_EQ(result, 0) << c.mask.substr(0, 40);
            EXPECT_FALSE(time.IsValid());
        }
        // Uses a valid time, since an unset one formats to empty text and would meet the limit
        // without the mask being tried.
        EXPECT_LE(Time(10, 30, 0, 0).Format(c.mask.c_str()).Length(), 255u);
        EXPECT_LE(bTime::BuildMask(c.mask.c_str()).Length(), 255u);
    }
    // A width of 255 fills the longest result; one more gives empty text rather than a shortened
    // one.
    EXPECT_EQ(Time(1, 2, 3, 4).Format("%256H"), "");
    EXPECT_EQ(Time(1, 2, 3, 4).Format("%255H").Length(), 255u);
    EXPECT_EQ(Time(1, 2, 3, 4).Format("%300p"), "");
}

}  // namespace
