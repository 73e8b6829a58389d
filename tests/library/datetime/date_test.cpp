/*
 * Checks bDate against known days, the C++ standard calendar and tables of text and mask pairs.
 * The fixtures build on NationalTest, whose Set changes the country settings behind the default
 * mask, so a test can switch date order and separator between two calls. The fields of a bDate
 * count from zero and its year is stored one less than written, so expectations add one to each
 * field. Rules that depend on today either start from ThisYear or run under a clock fixed in June
 * 1995. The application object's country is tested in a child process.
 */
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include "child.h"
#include "national.h"

namespace {

namespace chr = std::chrono;

class bDateTest : public NationalTest {
protected:
    // The two digits of a year, as %2y reads them.
    static std::string TwoDigits(int year) {
        char text[8];
        // A C++ remainder keeps the sign of its left side, so 100 is added before the second one:
        // -1 gives -1, then 99, and no minus sign reaches the text.
        snprintf(text, sizeof text, "%02d", ((year % 100) + 100) % 100);
        return text;
    }
    // A null text gives today's date, and the stored year is one less than the calendar year.
    static int ThisYear() { return bDate(nullptr).year + 1; }
};

// The process's clock set to a fixed day for the rules that depend on today.
class bDateAt1995 : public bDateTest {
private:
    // As a member, the clock is in place before the test body starts and lasts as long as the
    // fixture, so every bDate made in the body sees the same noon.
    FixedClock clock_{1995, 6, 15, 12, 0, 0};
};

void ExpectDate(const bDate& date, int year, int month, int day) {
    EXPECT_EQ(date.year + 1, year);
    EXPECT_EQ(date.month + 1, month);
    EXPECT_EQ(date.day + 1, day);
}

// ---- Calendar -------------------------------------------------------------------

TEST_F(bDateTest, OrdinalsOfKnownDays) {
    // Ordinals count days from 1 January of year 1, which is day 0. That year has 365 days, so its
    // last day is 364 and year 2 opens at 365.
    EXPECT_EQ(Date(1, 1, 1).Ordinal(), 0);
    EXPECT_EQ(Date(1, 12, 31).Ordinal(), 364);
    EXPECT_EQ(Date(2, 1, 1).Ordinal(), 365);
    // DayOfYear also counts from zero, so 365 is the last day of a leap year. Below, 5 March 1996
    // is 31 + 29 + 4 = 64.
    EXPECT_EQ(Date(1600, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(Date(1995, 1, 1).DayOfYear(), 0);
    EXPECT_EQ(Date(1996, 3, 5).DayOfYear(), 64);
}

// The ordinal of every day of a few centuries agrees with the C++ calendar,
// Ordinal(n) gives the date back, and the weekdays agree too.
TEST_F(bDateTest, CalendarAgreesWithTheStandardCalendar) {
    const chr::sys_days epoch = chr::sys_days(chr::year(1) / 1 / 1);
    // Each start covers about five years. -400 gives ordinals below zero, the runs from 1896 and
    // 2096 pass through 1900 and 2100, which have no leap day, 1600 is a century year that has
    // one, and 9996 runs on into five-digit years.
    for (int startYear : {-400, 1, 1600, 1896, 1995, 2096, 9996}) {
        chr::sys_days first = chr::sys_days(chr::year(startYear) / 1 / 1);
        for (int offset = 0; offset < 5 * 366; ++offset) {
            chr::sys_days day = first + chr::days(offset);
            chr::year_month_day ymd(day);
            bDate date = Date(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
            long expected = (day - epoch).count();
            ASSERT_TRUE(date.IsValid());
            ASSERT_EQ(date.Ordinal(), expected) << int(ymd.year()) << "-" << unsigned(ymd.month());
            // The way back starts from a new date, so each field that Compare looks at must have
            // come from the ordinal.
            bDate back;
            back.Ordinal(expected);
            ASSERT_EQ(back.Compare(date), 0) << expected;
            // Both sides number the weekdays from Sunday as 0; the argument of DayOfWeek names the
            // day that counts as the first.
            ASSERT_EQ(date.DayOfWeek(0), int(chr::weekday(day).c_encoding()));
        }
    }
}

TEST_F(bDateTest, DaysInMonthCountsLeapYears) {
    struct Case {
        int year, month, days;
    } cases[] = {{1900, 2, 28}, {2000, 2, 29}, {1996, 2, 29}, {1995, 2, 28},
                 {2100, 2, 28}, {1995, 1, 31}, {1995, 4, 30}, {1995, 12, 31}};
    // A year divisible by 100 has a leap day only if 400 divides it too: 2000 has 29 days in
    // February, 1900 and 2100 have 28.
    for (const Case& c : cases) EXPECT_EQ(Date(c.year, c.month, 1).DaysInMonth(), c.days) << c.year;
    bDate invalid;
    EXPECT_EQ(invalid.DaysInMonth(), 0);
    EXPECT_FALSE(invalid.IsValid());
    // Date stores 29 February 1995 as given, without moving it into March; IsValid is what tells
    // that the day does not exist.
    EXPECT_FALSE(Date(1995, 2, 29).IsValid());
}

TEST_F(bDateTest, WeeksOf1995) {
    bDate first = Date(1995, 1, 1);  // a Sunday
    EXPECT_EQ(first.FirstDayOfYear(0), 0);
    // Counted from Monday, a Sunday is the seventh day, hence 6. The expected weeks below equal
    // (day of year + this value) / 7: 1 January gives 6 / 7 = 0 and 2 January gives 7 / 7 = 1.
    EXPECT_EQ(first.FirstDayOfYear(1), 6);
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(Date(1995, 1, day).WeekOfYear(0), 0) << day;
    EXPECT_EQ(Date(1995, 1, 8).WeekOfYear(0), 1);
    EXPECT_EQ(Date(1995, 1, 2).WeekOfYear(1), 1);  // the first Monday opens week 1
    EXPECT_EQ(Date(1995, 1, 3).DayOfWeek(1), 1);   // Tuesday, counted from Monday
}

TEST_F(bDateTest, OrdinalOutsideTheYearRangeGivesTheInvalidDate) {
    bDate date = Date(1995, 1, 1);
    // The last day a date can hold is 31 December 32768, and one day more must give the invalid
    // date, not a year that has wrapped.
    date.Ordinal(Date(32768, 12, 31).Ordinal() + 1);
    EXPECT_FALSE(date.IsValid());
    date = Date(1995, 1, 1);
    date.Ordinal(-2'000'000'000'000L);
    EXPECT_FALSE(date.IsValid());
    // The limit itself is accepted, and an invalid date becomes usable again once it gets a good
    // ordinal.
    date.Ordinal(Date(32768, 12, 31).Ordinal());
    ExpectDate(date, 32768, 12, 31);
}

// ---- Arithmetic -----------------------------------------------------------------

TEST_F(bDateTest, AddDaysMovesAcrossMonthsAndYears) {
    bDate starts[] = {Date(1996, 3, 1), Date(1995, 12, 31), Date(2000, 2, 28), Date(1, 1, 1)};
    for (const bDate& start : starts) {
        // AddDays takes a signed char, so the steps reach both ends of its range. From 1 January
        // of year 1 the negative steps lead to ordinals below zero, which are still valid dates.
        for (int n : {-128, -31, -1, 0, 1, 29, 127}) {
            bDate moved = start;
            moved.AddDays(static_cast<signed char>(n));
            EXPECT_TRUE(moved.IsValid());
            EXPECT_EQ(moved.Ordinal(), start.Ordinal() + n) << start.year << " " << n;
        }
    }
    bDate march = Date(1996, 3, 1);
    march.AddDays(-1);
    ExpectDate(march, 1996, 2, 29);
}

TEST_F(bDateTest, AddMonthsCarriesIntoTheYearAndKeepsTheDay) {
    bDate date = Date(1995, 1, 31);
    date.AddMonths(1);
    // The fields count from zero, so month 1 is February and day 30 is the 31st. AddMonths leaves
    // the day alone even where the month is too short, and the caller has to check IsValid.
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 30);
    EXPECT_FALSE(date.IsValid());  // 31 February
    date = Date(1996, 1, 15);
    date.AddMonths(-13);
    ExpectDate(date, 1994, 12, 15);
    // 127 months are 10 years and 7 months, so December 1994 becomes July 2005.
    date.AddMonths(127);
    ExpectDate(date, 2005, 7, 15);
}

TEST_F(bDateTest, DeltaArithmetic) {
    bDate date = Date(1995, 1, 31);
    // The arguments of bDeltaDate are days, months and years, in that order. Unlike AddMonths, the
    // operator repairs the result: February 1995 has 28 days, so its 31st becomes 3 March.
    date += bDeltaDate(0, 1, 0);  // 31 February repaired into March
    ExpectDate(date, 1995, 3, 3);
    ExpectDate(Date(1995, 3, 3) - bDeltaDate(2, 1, 1), 1994, 2, 1);
    // Negative parts may be mixed with positive ones: a year on gives 3 March 1996, and three days
    // back from there is the leap day.
    ExpectDate(Date(1995, 3, 3) + bDeltaDate(-3, 0, 1), 1996, 2, 29);
    bDate later = Date(1996, 2, 29);
    later += 366L;
    ExpectDate(later, 1997, 3, 1);
    // The difference is taken field by field with no borrowing: 1 - 20 = -19 days, 3 - 5 = -2
    // months and 1996 - 1995 = 1 year.
    bDeltaDate difference = Date(1996, 3, 1) - Date(1995, 5, 20);
    EXPECT_EQ(difference.days, -19);
    EXPECT_EQ(difference.months, -2);
    EXPECT_EQ(difference.years, 1);
    EXPECT_TRUE(bDeltaDate().IsZero());
    EXPECT_FALSE(difference.IsZero());
}

TEST_F(bDateTest, CompareOrdersYearsThenMonthsThenDays) {
    bDate a = Date(1995, 6, 15);
    EXPECT_EQ(a.Compare(Date(1995, 6, 15)), 0);
    // The later year must win although its month and day are smaller. Tests look at the sign
    // alone, not at the size of the result.
    EXPECT_LT(a.Compare(Date(1996, 1, 1)), 0);
    EXPECT_GT(a.Compare(Date(1995, 5, 31)), 0);
    EXPECT_LT(a.Compare(Date(1995, 6, 16)), 0);
    bDate b = Date(1994, 12, 31);
    EXPECT_GT(cmp_BDATE(&a, &b), 0);
    EXPECT_LT(cmp_BDATE(&b, &a), 0);
}

// ---- Parsing --------------------------------------------------------------------

TEST_F(bDateTest, ParsesTextByMask) {
    // A width such as %2m asks for that many digits, while %m takes one or two. A separator in the
    // mask accepts any of the usual ones in the text, and blanks around the parts are skipped.
    // Names may be shortened, and the first month that fits is taken: "Ma" is March and "Ju" is
    // June. %3B asks for three letters. Week and weekday numbers are read, but the date comes from
    // month, day and year. %y takes a year of three digits as it stands, so 101 stays 101.
    struct Case {
        const char* text;
        const char* mask;
        int year, month, day;  // year 0: the parse fails
    } cases[] = {
        {"02/29/1996", "%2m/%2d/%4Y", 1996, 2, 29},
        {"02/29/1995", "%2m/%2d/%4Y", 0, 0, 0},
        {"2/9/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"2/9/1996", "%m/%d/%Y", 1996, 2, 9},
        {"02-29-1996", "%2m/%2d/%4Y", 1996, 2, 29},
        {"02.29.1996", "%2m/%2d/%4Y", 1996, 2, 29},
        {"02?29?1996", "%2m-%2d-%4Y", 1996, 2, 29},
        {"  02 / 29 /1996 ", "%2m/%2d/%4Y", 1996, 2, 29},
        {"02x29/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"March 5 1996", "%B %d %Y", 1996, 3, 5},
        {"mar 5 1996", "%B %d %Y", 1996, 3, 5},
        {"MARCH 5 1996", "%B %d %Y", 1996, 3, 5},
        {"Ma 5 1996", "%B %d %Y", 1996, 3, 5},
        {"Ma 5 1996", "%3B %d %Y", 0, 0, 0},
        {"Mar 5 1996", "%3B %d %Y", 1996, 3, 5},
        {"Ju 5 1996", "%b %d %Y", 1996, 6, 5},
        {"Sept 5 1996", "%B %d %Y", 1996, 9, 5},
        {"Septx 5 1996", "%B %d %Y", 0, 0, 0},
        {"Xyz 5 1996", "%B %d %Y", 0, 0, 0},
        {"Tuesday, March 05, 1996", "%A, %B %d, %Y", 1996, 3, 5},
        {"Tue 05.03.1996", "%a %d.%m.%Y", 1996, 3, 5},
        {"064 03 05 1996 09 09 2", "%j %m %d %Y %U %W %w", 1996, 3, 5},
        {"13/01/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"00/01/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"04/31/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"01/00/1996", "%2m/%2d/%4Y", 0, 0, 0},
        {"01/02/1996x", "%2m/%2d/%4Y", 0, 0, 0},
        {"01/02", "%2m/%2d/%4Y", 0, 0, 0},
        {"100% 01/02/1996", "100%% %2m/%2d/%4Y", 1996, 1, 2},
        {"100 01/02/1996", "100%% %2m/%2d/%4Y", 0, 0, 0},
        {"01-02-1996", "%r-%2m?%2d?%4Y", 1996, 1, 2},
        {"01/02/101", "%m/%d/%y", 101, 1, 2},
        {"01/02/32767", "%m/%d/%Y", 32767, 1, 2},
        {"01/02/32768", "%m/%d/%Y", 0, 0, 0},
        {"01/02/40000", "%m/%d/%y", 0, 0, 0},
        {"01/02/1996", "%m/%d/%Y %H", 0, 0, 0},
    };
    for (const Case& c : cases) {
        bDate date;
        int result = date.SetDate(c.text, c.mask);
        // Year 0 stands for a refused text, where SetDate must answer 0 and leave the date
        // invalid.
        if (c.year == 0) {
            EXPECT_EQ(result, 0) << c.text << " | " << c.mask;
            EXPECT_FALSE(date.IsValid()) << c.text;
        } else {
            EXPECT_EQ(result, 1) << c.text << " | " << c.mask;
            ExpectDate(date, c.year, c.month, c.day);
        }
    }
}

TEST_F(bDateAt1995, NullTextIsToday) {
    bDate date(nullptr);
    ExpectDate(date, 1995, 6, 15);
    EXPECT_EQ(date.SetDate(nullptr), 1);
}

TEST_F(bDateTest, TheDefaultMaskFollowsTheCountry) {
    // The text carries this year's two digits, so the century rule resolves it to this year
    // whenever the test runs.
    std::string yy = TwoDigits(ThisYear());
    EXPECT_EQ(bDate(("03/05/" + yy).c_str()).Compare(Date(ThisYear(), 3, 5)), 0);
    EXPECT_FALSE(bDate("3/5/96").IsValid());  // each number needs two digits
    EXPECT_EQ(bDate(("03/05/" + yy).c_str(), "%c").Compare(Date(ThisYear(), 3, 5)), 0);

    // The settings take effect at the next call. With iDate "1" the day comes first, with "2"
    // further down the year does, and the fixture's starting order is month first.
    Set("iDate", "1");
    Set("sDate", ".");
    EXPECT_EQ(bDate(("05.03." + yy).c_str()).Compare(Date(ThisYear(), 3, 5)), 0);
    EXPECT_EQ(Date(1996, 3, 5).Format(nullptr), "05.03.96");
    Set("iDate", "2");
    Set("sDate", "-");
    EXPECT_EQ(bDate((yy + "-03-05").c_str()).Compare(Date(ThisYear(), 3, 5)), 0);
    EXPECT_EQ(Date(1996, 3, 5).Format(nullptr), "96-03-05");
    EXPECT_EQ(bDate::BuildMask(nullptr), "99-99-99");
    Set("sDate", "");  // a missing separator reads as '/'
    EXPECT_EQ(Date(1996, 3, 5).Format("%d?%m"), "05/03");
}

// A '%' separator would begin a directive inside the default mask: dates
// still format, build and read back by it.
TEST_F(bDateTest, PercentSeparatorInTheDefaultMask) {
    std::string yy = TwoDigits(ThisYear());
    // Put raw into a mask like "%2m/%2d", the separator would give "%2m%%2d", where "%%" is a
    // literal percent sign and "2d" plain text.
    Set("sDate", "%");
    EXPECT_EQ(Date(1996, 3, 5).Format(nullptr), "03%05%96");
    EXPECT_EQ(bDate::BuildMask(nullptr), "99%99%99");
    EXPECT_EQ(bDate(("03%05%" + yy).c_str()).Compare(Date(ThisYear(), 3, 5)), 0);
    EXPECT_EQ(bDate(("03%05%" + yy).c_str(), "%c").Compare(Date(ThisYear(), 3, 5)), 0);
}

// With an application object the country settings are the ones it holds,
// not the profile as it is now.
TSR_CHILD(appcountry) {
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("iDate"),
                          tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sDate"),
                          tsr::Psz("."));
    // The object must be built after the first two writes and before the next one: it takes the
    // country settings now, and dates in this process use those from here on.
    bApp app;
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("iDate"),
                          tsr::Psz("2"));
    bDate date;
    // These are the stored fields of 5 March 1996. If the changed profile were read, the year
    // would come first in the text.
    date.year = 1995;
    date.month = 2;
    date.day = 4;
    // The value returned is the child's result: 0 tells the parent that the text was right.
    return date.Format(nullptr) == "05.03.96" ? 0 : 1;
}

TEST_F(bDateTest, ReadsTheApplicationObjectsCountry) {
    // The name selects the TSR_CHILD body above. Running it as its own process keeps the
    // application object out of the other tests here, which read the profile directly.
    pid_t child = tsrtest::SpawnChild("appcountry");
    ASSERT_GT(child, 0);
    EXPECT_EQ(tsrtest::WaitChild(child, 30000), 0);
}

// A nested default mask must be used up: a shorter text does not pass.
TEST_F(bDateTest, NestedDefaultMaskMustBeComplete) {
    bDate date;
    // The text ends before the year of the nested mask. In the next lines the nested mask is used
    // up and parsing goes on with the " x" that follows %c.
    EXPECT_EQ(date.SetDate("03/05", "%c"), 0);
    EXPECT_EQ(date.SetDate("03/05/96 x", "%c x"), 1);
    EXPECT_EQ(date.SetDate("03/05/96 y", "%c x"), 0);
}

// The century rule against today's date: a two-digit year lands within 50
// years of today, or never in the past (+) or never in the future (-).
TEST_F(bDateTest, CenturyRuleAgainstToday) {
    const int y = ThisYear();
    struct Case {
        // The offsets stay one year clear of 50, where the day of the year would decide. Two
        // digits 51 years ahead land 49 years back, and with %+2y last year's digits move on by a
        // century to 99 years ahead. Offset 0 is tried without a sign, since 1 January of this
        // year is usually past.
        const char* mask;
        int offset;    // the two digits of today's year plus this
        int expected;  // offset of the resulting year from today's
    } cases[] = {
        {"%2m/%2d/%2y", 49, 49},  {"%2m/%2d/%2y", 51, -49}, {"%2m/%2d/%2y", -49, -49},
        {"%2m/%2d/%2y", -51, 49}, {"%2m/%2d/%2y", 0, 0},    {"%2m/%2d/%+2y", -1, 99},
        {"%2m/%2d/%+2y", 1, 1},   {"%2m/%2d/%-2y", 1, -99}, {"%2m/%2d/%-2y", -1, -1},
    };
    for (const Case& c : cases) {
        std::string text = "01/01/" + TwoDigits(y + c.offset);
        bDate date;
        ASSERT_EQ(date.SetDate(text.c_str(), c.mask), 1) << text;
        EXPECT_EQ(date.year + 1, y + c.expected) << c.mask << " " << text;
    }
}

TEST_F(bDateAt1995, CenturyRuleAroundTheFifteenthOfJune1995) {
    // Fifty years before the fixed day is 15 June 1945, which still counts as near enough. The day
    // before it is too far back, so "06/14/45" goes to 2045. With %+2y January 1994 is past and
    // becomes 2094; with %-2y January 1996 is still to come and becomes 1896.
    struct Case {
        const char* text;
        const char* mask;
        int year;
    } cases[] = {
        {"01/01/45", nullptr, 2045},        {"12/31/45", nullptr, 1945},
        {"01/01/46", nullptr, 1946},        {"02/29/96", nullptr, 1996},
        {"01/01/94", "%2m/%2d/%+2y", 2094}, {"01/01/96", "%2m/%2d/%-2y", 1896},
        {"06/15/45", nullptr, 1945},        {"06/14/45", nullptr, 2045},
    };
    for (const Case& c : cases) {
        bDate date(c.text, c.mask);
        EXPECT_TRUE(date.IsValid()) << c.text;
        EXPECT_EQ(date.year + 1, c.year) << c.text;
    }
    // The century rule gives 1995, which has no 29 February.
    EXPECT_FALSE(bDate("02/29/95").IsValid());
}

// ---- Formatting and templates ---------------------------------------------------

TEST_F(bDateTest, FormatsByMask) {
    // Numbers have a default width filled with zeros, and a width starting with 0 fills with
    // blanks instead, so %02d gives " 5". Names are cut or filled on the right to their width. %r
    // sets the separator that a later '?' writes, and a lone '%' at the end writes nothing.
    struct Case {
        const char* mask;
        const char* text;
    } cases[] = {
        {"%A, %B %d, %Y", "Tuesday, March 05, 1996"},
        {"%3b", "Mar"},
        {"%b %a", "Mar Tue"},
        {"%j", "064"},
        {"%d", "05"},
        {"%1d", "5"},
        {"%02d", " 5"},
        {"%2B", "Ma"},
        {"%7B", "March  "},
        {"%y %4y %Y %6Y", "96 0096 1996 001996"},
        {"%w %U %W", "02 09 09"},
        {"%m?%d?%Y", "03/05/1996"},
        {"%r-%m?%d", "03-05"},
        {"100%%", "100%"},
        {"%c", "03/05/96"},
        {"%H:%M", "H:M"},  // not date directives: written as text
        {"%Q%", "Q"},
        {"", ""},
    };
    bDate date = Date(1996, 3, 5);
    for (const Case& c : cases) EXPECT_EQ(date.Format(c.mask), c.text) << c.mask;
    EXPECT_EQ(date.Format(nullptr), "03/05/96");
    // An invalid date formats as an empty text, not as its raw fields.
    EXPECT_EQ(bDate().Format("%d"), "");
    EXPECT_EQ(Date(1995, 6, 15).Format("%j"), "165");
}

TEST_F(bDateTest, MonthAndDayNamesComeFromTheStringTable) {
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
    for (int m = 0; m < 12; ++m) {
        bDate date = Date(1995, m + 1, 1);
        EXPECT_EQ(date.Format("%B"), months[m]);
        // The short name is the first three letters of the long one.
        EXPECT_EQ(std::string(date.Format("%b")), std::string(months[m], 3));
    }
    for (int d = 0; d < 7; ++d) {
        bDate date = Date(1995, 1, d + 1);  // 1 January 1995 was a Sunday
        EXPECT_EQ(date.Format("%A"), days[d]);
        EXPECT_EQ(std::string(date.Format("%a")), std::string(days[d], 3));
    }
}

TEST_F(bDateTest, BuildsEntryTemplates) {
    struct Case {
        const char* mask;
        // 9 stands for a digit and X for a character of a name. Names without a width get nine
        // places, enough for "September" and "Wednesday".
        const char* pattern;
    } cases[] = {
        {"%2m/%2d/%4Y", "99/99/9999"},
        {"%B %d", "XXXXXXXXX 99"},
        {"%H", ""},
        {"%c", "99/99/99"},
        {"%a %A %b", "XXX XXXXXXXXX XXX"},
        {"%w %j %Y %y %U %W", "9 999 9999 99 99 99"},
        {"%5d %1B", "99999 X"},
        {"?%r.?", "/."},
        {"%%", "%"},
        {"%", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bDate::BuildMask(c.mask), c.pattern) << c.mask;
    EXPECT_EQ(bDate::BuildMask(nullptr), "99/99/99");
}

TEST_F(bDateTest, OutputFillsTheBufferToItsLastCharacter) {
    bDate date = Date(1996, 3, 5);
    EXPECT_EQ(date.Format("%255d").Length(), 255u);
    // An output of more than 255 characters gives an empty text, not one that is cut off. The same
    // limit holds for widths, templates and literal text.
    EXPECT_EQ(date.Format("%256d"), "");
    EXPECT_EQ(bDate::BuildMask("%255d").Length(), 255u);
    EXPECT_EQ(bDate::BuildMask("%256d"), "");
    EXPECT_EQ(date.Format(std::string(255, 'x').c_str()).Length(), 255u);
    EXPECT_EQ(date.Format(std::string(256, 'x').c_str()), "");
}

// The low-level formatter never writes past the end it is given.
TEST_F(bDateTest, FormatStopsAtTheEndOfTheBuffer) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    char set[kDateSeparatorSize] = {'/', '/', '-', '/', '.', '?', 0};
    const char* mask = "%B %d";
    char* out = buffer;
    bDate date = Date(1996, 9, 5);
    // The end lies five bytes in, which leaves room for "Sept" and its closing zero. The name does
    // not fit, so the result is -1, and the '#' at the end position must survive.
    EXPECT_EQ(date.format(mask, out, set, buffer + 5), -1);
    EXPECT_STREQ(buffer, "Sept");
    EXPECT_EQ(buffer[5], '#');
}

// ---- Hostile input --------------------------------------------------------------

TEST_F(bDateTest, HostileTextAndMasksAnswerTheirResults) {
    const std::string longDigits(10000, '7');
    // The literals come before the directive, so the mask is far longer than the text or the
    // output buffer.
    const std::string longMask = std::string(5000, '?') + "%d";
    std::string manyDirectives;
    for (int i = 0; i < 2500; ++i) manyDirectives += "%A%c";
    struct Case {
        std::string text;
        std::string mask;
    } cases[] = {
        {"01/02/1996", "%"},
        {"01/02/1996", "%2"},
        {"01/02/1996", "%-"},
        {"01/02/1996", "%r"},
        {"01/02/1996", "%Q/%d/%Y"},
        {"01/02/1996", "%99999999999999999999d/%d/%Y"},
        {"01/02/1996", "%2m/%2d/%99999999999Y"},
        {longDigits, "%m/%d/%Y"},
        {"01/02/" + longDigits, "%m/%d/%Y"},
        {"01/02/1996", longMask},
        {longMask, "%m"},
        {"01/02/1996", manyDirectives},
        {"\xe9\xe9/01/1996", "%m/%d/%Y"},
        {"\xc3\xa9t\xc3\xa9 1 1996", "%B %d %Y"},
        {"", "%m/%d/%Y"},
        {"", ""},
        {"x", ""},
        {"01/02/1996", "%2m/%2d/%4Y/%2m/%2d"},
    };
    for (const Case& c : cases) {
        bDate date;
        // Only the start of the mask goes into the message, since some masks run to thousands of
        // characters.
        EXPECT_EQ(date.SetDate(c.text.c_str(), c.mask.c_str()), 0) << c.mask.substr(0, 40);
        EXPECT_FALSE(date.IsValid());
        // The same masks are also used for output, where they may give an empty text but must keep
        // to the 255 characters.
        bDate valid = Date(1996, 1, 2);
        EXPECT_LE(valid.Format(c.mask.c_str()).Length(), 255u);
        EXPECT_LE(bDate::BuildMask(c.mask.c_str()).Length(), 255u);
    }
    // Stray bytes above 127 are copied like any other literal.
    EXPECT_EQ(Date(1996, 1, 2)
                  .SetDate("01\xff"
                           "02\xff"
                           "1996",
                           "%m\xff%d\xff%Y"),
              1);
    EXPECT_EQ(Date(1996, 1, 2).Format("%d\xe9"), "02\xe9");
}

}  // namespace
