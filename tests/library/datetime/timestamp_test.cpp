/*
 * Tests bTimeStamp, which joins a bDate and a bTime and reads and writes both through one mask.
 * Values are built from calendar numbers by Stamp and checked by ExpectStamp, which convert to and
 * from date fields stored one lower than the calendar shows. The tests cover how a mask's
 * directives and literals are shared between the two parts, how time carries into the date, the
 * sign of differences, and ordering. Default masks follow the profile keys set before a test, and
 * the test of the present moment sets the process's clock first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "national.h"

namespace {

class bTimeStampTest : public NationalTest {
protected:
    // Does not check its numbers, so a test can build an impossible date such as 30 February.
    static bTimeStamp Stamp(int year, int month, int day, int hours, int minutes, int seconds = 0,
                            int hundredths = 0) {
        bTimeStamp stamp;
        // The casts are to references, so the assignments reach the two base parts of stamp
        // itself; a cast to a plain bDate would fill a temporary copy.
        static_cast<bDate&>(stamp) = Date(year, month, day);
        static_cast<bTime&>(stamp) = Time(hours, minutes, seconds, hundredths);
        return stamp;
    }
};

// Seconds and hundredths left out are still checked, against 0.
void ExpectStamp(const bTimeStamp& s, int year, int month, int day, int hours, int minutes,
                 int seconds = 0, int hundredths = 0) {
    EXPECT_EQ(s.year + 1, year);
    EXPECT_EQ(s.month + 1, month);
    EXPECT_EQ(s.day + 1, day);
    EXPECT_EQ(s.hours, hours);
    EXPECT_EQ(s.minutes, minutes);
    EXPECT_EQ(s.seconds, seconds);
    EXPECT_EQ(s.hundredths, hundredths);
}

// ---- Parsing --------------------------------------------------------------------

TEST_F(bTimeStampTest, ParsesDateAndTimeOverOneMask) {
    // Directives of the two parts may come in any order, even interleaved: "1996 10 03 30 05" is
    // read as year, hour, month, minute, day. A text fails when something is left over after the
    // mask, when the mask asks for more than the text holds, or when a directive such as %Q is
    // unknown.
    struct Case {
        const char* text;
        const char* mask;
        int year, month, day, hours, minutes;  // year 0: the parse fails
    } cases[] = {
        {"03/05/1996 08:30:00 PM", "%2m/%2d/%4Y %C", 1996, 3, 5, 20, 30},
        {"10:30 05.03.1996", "%H:%M %d.%m.%Y", 1996, 3, 5, 10, 30},
        {"1996 10 03 30 05", "%Y %H %m %M %d", 1996, 3, 5, 10, 30},
        {"05.03.1996 10:30 PM", "%d.%m.%Y %I:%M %p", 1996, 3, 5, 22, 30},
        {"March 5 1996, 8:00 PM", "%B %d %Y, %I:%M %p", 1996, 3, 5, 20, 0},
        {"31.02.1996 10:30", "%2d.%2m.%4Y %2H:%2M", 0, 0, 0, 0, 0},  // 31 February
        {"05.03.1996 25:30", "%2d.%2m.%4Y %2H:%2M", 0, 0, 0, 0, 0},
        {"05.03.1996 10", "%2d.%2m.%4Y", 0, 0, 0, 0, 0},
        {"05.03.1996", "%2d.%2m.%4Y %2H", 0, 0, 0, 0, 0},
        {"05.03.1996 10", "%d.%m.%Y %Q", 0, 0, 0, 0, 0},
        {"05.03.1996 10:30", "%d.%m.%Y %H:%M %Q", 0, 0, 0, 0, 0},
        {"05.03.1996 10", "%d.%m.%Y %H x", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bTimeStamp stamp;
        int result = stamp.SetTime(c.text, c.mask);
        if (c.year == 0) {
            EXPECT_EQ(result, 0) << c.text << " | " << c.mask;
            // Hour 24 marks an unset time. The text with 31 February holds a good 10:30, yet a
            // refused date must not leave that time behind.
            EXPECT_EQ(stamp.hours, 24) << c.text;
        } else {
            EXPECT_EQ(result, 1) << c.text << " | " << c.mask;
            ExpectStamp(stamp, c.year, c.month, c.day, c.hours, c.minutes);
        }
    }
}

// A literal matches by the separator set of the part that took the directive
// before it (the date's before any), "%%" belongs to that part too, and
// white space on either side is passed over, at the ends as well.
TEST_F(bTimeStampTest, EachLiteralMatchesByThePartBeforeIt) {
    // A mask may name one part alone, so "10:30" by "%H:%M" succeeds without a date. Once a
    // directive of a part appears that part must be complete: in "10.30 1996" the year has no
    // month or day, and the result is 0.
    struct Case {
        const char* text;
        const char* mask;
        int result;
    } cases[] = {
        {"1996-03-05 10.30", "%Y/%m/%d %H:%M", 1},
        {"1996/03/05 10-30", "%Y/%m/%d %H:%M", 0},  // '-' is no time separator
        {"1996:03:05 10:30", "%Y/%m/%d %H:%M", 0},  // ':' is no date separator
        {"10.30 1996-03-05", "%H:%M %Y/%m/%d", 1},
        {"10:30-1996/03/05", "%H:%M/%Y/%m/%d", 0},  // the literal before %Y is the time's
        {"1996-03-05 10:30", "%Y%r./%m/%d %H:%M", 1},
        {"10.30 1996", "%H%R.:%M %Y", 0},  // the date part is incomplete
        {"%10:30", "%%%H:%M", 0},          // %% is the date's, and no date was read
        {"10:30 %", "%H:%M %%", 1},
        {"10:30", "%H:%M  ", 1},
        {"10:30  ", "%H:%M", 1},
        {" 10 : 30 ", " %H : %M ", 1},
    };
    for (const Case& c : cases) {
        bTimeStamp stamp;
        EXPECT_EQ(stamp.SetTime(c.text, c.mask), c.result) << c.text << " | " << c.mask;
    }
}

TEST_F(bTimeStampTest, TheDefaultMaskIsTheDateMaskThenTheTimeMask) {
    // The default mask has a two-digit year, so the text uses the present year, whose century is
    // the expected one whenever the test runs. The 1 turns the stored year into the calendar's.
    int year = bDate(nullptr).year + 1;
    char text[64];
    snprintf(text, sizeof text, "03/05/%02d 08:30:15 PM", year % 100);
    bTimeStamp stamp(text);
    EXPECT_TRUE(stamp.IsValid());
    ExpectStamp(stamp, year, 3, 5, 20, 30, 15);
    EXPECT_EQ(Stamp(1996, 3, 5, 20, 30, 5).Format(nullptr), "03/05/96 08:30:05 PM");
    EXPECT_EQ(bTimeStamp::BuildMask(nullptr), "99/99/99 99:99:99 XX");
}

// A mask without a time part reads a date-only text; the time is left alone.
TEST_F(bTimeStampTest, DateOnlyMask) {
    bTimeStamp stamp;
    EXPECT_EQ(stamp.SetTime("03/05/1996", "%2m/%2d/%4Y"), 1);
    EXPECT_EQ(stamp.bDate::Compare(Date(1996, 3, 5)), 0);
    // The time still holds the default's 24:60, and the stamp as a whole then formats to empty
    // text although its date is good.
    EXPECT_FALSE(stamp.bTime::IsValid());
    EXPECT_EQ(stamp.Format(nullptr), "");
}

TEST_F(bTimeStampTest, NullTextIsNow) {
    // Must stand before the stamp that reads the clock; its destructor returns the process to the
    // machine's time, also when a check fails.
    FixedClock clock(1995, 6, 15, 10, 20, 30);
    bTimeStamp stamp(nullptr);
    EXPECT_TRUE(stamp.IsValid());
    EXPECT_EQ(stamp.year + 1, 1995);
    EXPECT_EQ(stamp.month + 1, 6);
    EXPECT_EQ(stamp.day + 1, 15);
    EXPECT_EQ(stamp.hours, 10);
    EXPECT_EQ(stamp.minutes, 20);
    EXPECT_EQ(stamp.seconds, 30);
    // Equality is allowed because both readings may fall within the same hundredth.
    EXPECT_LE(stamp.Compare(bTimeStamp(nullptr)), 0);
}

// ---- Formatting and templates ---------------------------------------------------

TEST_F(bTimeStampTest, FormatsDateAndTimeOverOneMask) {
    // '?' takes the separator of the part whose directive came before it, which gives '/' and ':'
    // within one text. An unknown %Q is written as its letter here, though parsing refuses it.
    struct Case {
        const char* mask;
        const char* text;
    } cases[] = {
        {"%A %H:%M", "Tuesday 20:30"},
        {"%Y-%m-%d %H:%M:%S.%h", "1996-03-05 20:30:05.07"},
        {"%H %d %M %m", "20 05 30 03"},
        {"%d?%m %H?%M", "05/03 20:30"},
        {"%Q", "Q"},
        {"%H %Q %d", "20 Q 05"},
        {"%%", "%"},
    };
    bTimeStamp stamp = Stamp(1996, 3, 5, 20, 30, 5, 7);
    for (const Case& c : cases) EXPECT_EQ(stamp.Format(c.mask), c.text) << c.mask;
    EXPECT_EQ(bTimeStamp().Format("%d"), "");
    // The whole stamp must be valid, even for a mask that asks just for the day.
    EXPECT_EQ(Stamp(1996, 2, 30, 1, 0).Format("%d"), "");
}

TEST_F(bTimeStampTest, TemplatesUseEachPartsSeparator) {
    // Two different separators show which part supplied each '?'; the masks below swap the parts
    // to prove that their position does not matter.
    Set("sDate", "-");
    Set("sTime", ".");
    EXPECT_EQ(bTimeStamp::BuildMask("%d?%m %H?%M"), "99-99 99.99");
    EXPECT_EQ(bTimeStamp::BuildMask("%H?%M %d?%m"), "99.99 99-99");
    EXPECT_EQ(bTimeStamp::BuildMask("%c %C"), "99-99-99 99.99.99 XX");
    // An unknown directive empties the template, and so does a width over 255.
    EXPECT_EQ(bTimeStamp::BuildMask("%d %Q"), "");
    EXPECT_EQ(bTimeStamp::BuildMask("%256d"), "");
}

// ---- Arithmetic -----------------------------------------------------------------

TEST_F(bTimeStampTest, TimeDeltasCarryIntoTheDate) {
    bTimeStamp stamp = Stamp(1995, 12, 31, 23, 30);
    // The time delta comes first, then the date delta as days, months, years. 23:30 plus an hour
    // is 24:30, so a day carries and takes month and year with it.
    stamp += bDeltaTimeStamp(bDeltaTime(1, 0, 0, 0), bDeltaDate());
    ExpectStamp(stamp, 1996, 1, 1, 0, 30);
    ExpectStamp(Stamp(1996, 3, 1, 0, 30) - bDeltaTimeStamp(bDeltaTime(1, 0, 0, 0), bDeltaDate()),
                1996, 2, 29, 23, 30);
    // 127 hours are 5 days and 7 hours, so noon on 1 March becomes 19:00 on 6 March.
    ExpectStamp(Stamp(1996, 3, 1, 12, 0) + bDeltaTimeStamp(bDeltaTime(127, 0, 0, 0), bDeltaDate()),
                1996, 3, 6, 19, 0);
    // A month after 31 January is 31 February, which runs over into March: 1995 has 28 days in
    // February, so 3 days remain.
    ExpectStamp(Stamp(1995, 1, 31, 12, 0) + bDeltaTimeStamp(bDeltaTime(), bDeltaDate(0, 1, 0)),
                1995, 3, 3, 12, 0);
    // The year leads back to 1 January 1995 and the hundredth then crosses into 1994.
    ExpectStamp(
        Stamp(1996, 1, 1, 0, 0) - bDeltaTimeStamp(bDeltaTime(0, 0, 0, 1), bDeltaDate(0, 0, 1)),
        1994, 12, 31, 23, 59, 59, 99);
}

TEST_F(bTimeStampTest, DifferencesAndTheirSign) {
    bDeltaTimeStamp later = Stamp(1996, 3, 5, 11, 0) - Stamp(1996, 3, 5, 10, 0);
    EXPECT_TRUE(later.IsPositive());
    EXPECT_FALSE(later.IsNegative());
    bDeltaTimeStamp earlier = Stamp(1996, 3, 4, 11, 0) - Stamp(1996, 3, 5, 10, 0);
    // The fields keep their own signs: -1 day and +1 hour are 23 hours back, so the sum is
    // negative.
    EXPECT_EQ(earlier.days, -1);
    EXPECT_EQ(earlier.hours, 1);
    EXPECT_TRUE(earlier.IsNegative());
    bDeltaTimeStamp none = Stamp(1996, 3, 5, 10, 0) - Stamp(1996, 3, 5, 10, 0);
    EXPECT_TRUE(none.IsZero());
    EXPECT_FALSE(none.IsPositive());
    EXPECT_FALSE(none.IsNegative());
    EXPECT_TRUE(bDeltaTimeStamp(bDeltaTime(0, 0, 0, -1), bDeltaDate()).IsNegative());
    // The sign is that of the total, not of one field: a day less 23 hours is one hour forward.
    // Likewise a year less one month is 11 months, and a year less 13 months is -1.
    EXPECT_TRUE(bDeltaTimeStamp(bDeltaTime(-23, 0, 0, 0), bDeltaDate(1, 0, 0)).IsPositive());
    EXPECT_TRUE(bDeltaTimeStamp(bDeltaTime(), bDeltaDate(0, -1, 1)).IsPositive());
    EXPECT_TRUE(bDeltaTimeStamp(bDeltaTime(), bDeltaDate(0, -13, 1)).IsNegative());
}

TEST_F(bTimeStampTest, OrdinalAndCompare) {
    bTimeStamp stamp = Stamp(1996, 3, 5, 20, 30, 5, 7);
    // Hundredths since the first day pass the 32-bit range after 248 days, so the ordinal needs a
    // 64-bit long.
    long n = stamp.Ordinal();
    EXPECT_EQ(n,
              Date(1996, 3, 5).Ordinal() * bTime::kHundredthsPerDay + Time(20, 30, 5, 7).Ordinal());
    bTimeStamp back;
    back.Ordinal(n);
    EXPECT_EQ(back.Compare(stamp), 0);
    // Midnight has the smaller time, so this holds just because the date is compared first.
    bTimeStamp nextDay = Stamp(1996, 3, 6, 0, 0);
    EXPECT_LT(stamp.Compare(nextDay), 0);
    EXPECT_GT(cmp_BTIMESTAMP(&nextDay, &stamp), 0);
    bTimeStamp sameDayLater = Stamp(1996, 3, 5, 20, 30, 5, 8);
    EXPECT_LT(cmp_BTIMESTAMP(&stamp, &sameDayLater), 0);
}

// ---- Hostile input --------------------------------------------------------------

TEST_F(bTimeStampTest, HostileTextAndMasksAnswerTheirResults) {
    std::string alternating;
    // Switches between the date and the time at each of 5,000 directives.
    for (int i = 0; i < 2500; ++i) alternating += "%d%H";
    const std::string longText(10000, '1');
    struct Case {
        std::string text;
        std::string mask;
    } cases[] = {
        {"05.03.1996 10:30", "%"},
        {"05.03.1996 10:30", "%c %"},
        {"05.03.1996 10:30", "%d.%m.%Y %R"},
        {longText, alternating},
        {longText, "%c %C"},
        {"05.03.1996 10:30", alternating},
        {"\xe9\xe9.03.1996 10:30", "%d.%m.%Y %H:%M"},
        {"05.03.1996 10:30", "%d.%m.%Y %H:%M%999999999999999999p"},
        {"", "%c %C"},
    };
    for (const Case& c : cases) {
        bTimeStamp stamp;
        EXPECT_EQ(stamp.SetTime(c.text.c_str(), c.mask.c_str()), 0) << c.mask.substr(0, 40);
        // A valid stamp is needed here: an unset one would give empty text whatever the mask.
        EXPECT_LE(Stamp(1996, 3, 5, 10, 30).Format(c.mask.c_str()).Length(), 255u);
        EXPECT_LE(bTimeStamp::BuildMask(c.mask.c_str()).Length(), 255u);
    }
}

}  // namespace
