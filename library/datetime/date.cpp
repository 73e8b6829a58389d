// bDate: calendar arithmetic and the date directives of the mask language.
#include <os2/doscalls.h>

#include "floordiv.h"
#include "maskformat.h"
#include "maskparse.h"
#include "names.h"
#include "separators.h"
#include "stampparts.h"

namespace tsr::datetime {

namespace {

// Does calendar arithmetic on dates whose day, month and year fields count from zero, so that 1
// January of the year 1 is 0, 0, 0; a month of 12 stands for no month. DateOrdinal turns the
// fields into a day count, which bDate::Ordinal reverses and the weekday and week calculations
// build on. Text conversions take their mask and separators from a DateConversion and pass each
// directive to DateParse, DateFormat or DateTemplate.
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
long YearLength(long yearField) { return IsLeap(yearField) ? 366 : 365; }

bDate Today() {
    DATETIME now{};
    DosGetDateTime(&now);
    bDate today;
    TakeDate(today, now);
    return today;
}

// The first month whose name or abbreviation begins with the count letters;
// 12 (no month) when none does.
unsigned char MonthOfName(const char* letters, long count) {
    for (int m = 0; m < 12; ++m) {
        // The order of the months settles ambiguous beginnings: with English names, "Ju" gives
        // June and never July.
        if (BeginsName(letters, count, MonthName(m)) ||
            BeginsName(letters, count, MonthAbbreviation(m)))
            return static_cast<unsigned char>(m);
    }
    return 12;
}

class DateFormat {
public:
    DateFormat(const bDate& date, char* set) : date_(date), set_(set) {}
    Step Emit(const Directive& d, writer& out);

private:
    const bDate& date_;
    char* set_;
};

class DateTemplate {
public:
    explicit DateTemplate(char* set) : set_(set) {}
    Step Emit(const Directive& d, writer& out);

private:
    char* set_;
};

Step DateFormat::Emit(const Directive& d, writer& out) {
    switch (d.letter) {
        case 'd':
            out.Number(date_.day + 1, d, 2);
            break;
        case 'm':
            out.Number(date_.month + 1, d, 2);
            break;
        case 'y':
            // Rounding down keeps the two digits nonnegative even for a year below zero: -4 gives
            // 96.
            out.Number(FloorMod(date_.year + 1, 100), d, 2);
            break;
        case 'Y':
            out.Number(date_.year + 1, d, 4);
            break;
        case 'j':
            out.Number(date_.DayOfYear(), d, 3);
            break;
        case 'U':
            out.Number(date_.WeekOfYear(0), d, 2);
            break;
        case 'W':
            out.Number(date_.WeekOfYear(1), d, 2);
            break;
        case 'w':
            out.Number(date_.DayOfWeek(0), d, 2);
            break;
        case 'a':
            out.Name(DayAbbreviation(date_.DayOfWeek(0)), d);
            break;
        case 'A':
            out.Name(DayName(date_.DayOfWeek(0)), d);
            break;
        case 'b':
            out.Name(MonthAbbreviation(date_.month), d);
            break;
        case 'B':
            out.Name(MonthName(date_.month), d);
            break;
        case 'c':
            // The nested mask runs with this same object and separator set, so a separator chosen
            // earlier by %r holds inside it too.
            return EmitNested(out, DefaultDateMask(Settings()).text, set_, *this);
        case 'r':
            // Writes no output; it changes the first separator in the caller's array, which
            // affects what follows in this conversion.
            set_[0] = d.argument;
            break;
        default:
            return Step::unknown;
    }
    return Step::done;
}

Step DateTemplate::Emit(const Directive& d, writer& out) {
    switch (d.letter) {
        case 'd':
        case 'm':
        case 'y':
        case 'U':
        case 'W':
            out.Run('9', d, 2);
            break;
        case 'Y':
            out.Run('9', d, 4);
            break;
        case 'j':
            out.Run('9', d, 3);
            break;
        case 'w':
            out.Run('9', d, 1);
            break;
        case 'a':
            // The run is as long as the longest name, so the template has room for whichever day
            // is entered.
            out.Run('X', d, LongestDayName(true));
            break;
        case 'A':
            out.Run('X', d, LongestDayName(false));
            break;
        case 'b':
            out.Run('X', d, LongestMonthName(true));
            break;
        case 'B':
            out.Run('X', d, LongestMonthName(false));
            break;
        case 'c':
            return EmitNested(out, DefaultDateMask(Settings()).text, set_, *this);
        case 'r':
            set_[0] = d.argument;
            break;
        default:
            return Step::unknown;
    }
    return Step::done;
}

}  // namespace

void TakeDate(bDate& date, const DATETIME& now) {
    date.day = static_cast<unsigned char>(now.day - 1);
    date.month = static_cast<unsigned char>(now.month - 1);
    date.year = static_cast<short>(now.year - 1);
}

// Each directive reads and stores in one case: one dispatch per directive.
Step DateParse::Parse(const Directive& d, reader& in) {
    long value = 0;
    switch (d.letter) {
        case 'd':
        case 'm':
        case 'y':
        case 'Y':
            return in.Number(d, value) ? Number(d.letter, d.flag, value) : Step::failed;
        case 'j':
        case 'U':
        case 'W':
        case 'w':  // read and ignored
            return in.Number(d, value) ? Step::done : Step::failed;
        case 'a':
        case 'A': {  // passed over
            const char* letters = nullptr;
            // The result is not examined, so a missing or misspelt day name does not fail the
            // parse.
            in.Letters(d, letters, value);
            return Step::done;
        }
        case 'b':
        case 'B': {
            const char* letters = nullptr;
            in.Letters(d, letters, value);
            // An unrecognised name still answers done. The month becomes 12, which leaves the
            // rejection to the validity check after the loop, unless a later directive sets the
            // month again.
            date_.month = MonthOfName(letters, value);
            return Step::done;
        }
        case 'c':
            return ParseNested(in, DefaultDateMask(Settings()).text, *this);
        case '%':
            return Percent(in);
        case 'r':
            set_[0] = d.argument;
            return Step::done;
        default:
            return Step::unknown;
    }
}

// The century rule of %y: the value within today's century, then moved by
// a hundred years as the flag says.
void DateParse::ApplyCentury(long value, char flag) {
    bDate today = Today();
    // The year field is one less than the calendar year, hence the 1 added here and taken off
    // again below. In 2024 the base is 2000.
    long base = (today.year + 1) / 100 * 100;
    date_.year = static_cast<short>(base + value - 1);
    int direction = 0;
    if (flag == '+') {
        // Compare also looks at the month and day that date_ holds at this moment, so a date in
        // the current year can fall on either side of today.
        direction = date_.Compare(today) < 0 ? 1 : 0;
    } else if (flag == '-') {
        direction = date_.Compare(today) > 0 ? -1 : 0;
    } else {
        // Without a flag the year nearest to today wins, within fifty years either way. In 2024
        // the value 80 first gives 2080; fifty years back from that is 2030, still later than
        // today, so the result is 1980.
        bDate shifted = date_;
        shifted.year = static_cast<short>(date_.year + 50);
        bDate back = date_;
        back.year = static_cast<short>(date_.year - 50);
        if (shifted.Compare(today) < 0) {
            direction = 1;
        } else if (back.Compare(today) > 0) {
            direction = -1;
        }
    }
    date_.year = static_cast<short>(date_.year + 100 * direction);
}

long DateOrdinal(long yearField, long month, long day) {
    yearField += FloorDiv(month, 12);
    month = FloorMod(month, 12);
    long y = yearField;
    long before = kDaysBefore[month] + (month >= 2 && IsLeap(y) ? 1 : 0);
    // The year field equals the number of whole years gone by, so the divisions count the leap
    // days in them. For 1 March 2000 the field is 1999: 729635 + 499 - 19 + 4 + 60 + 0 = 730179.
    return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) + before + day;
}

}  // namespace tsr::datetime

using namespace tsr::datetime;

bDate::bDate(const char* text, const char* mask) : bDate() { SetDate(text, mask); }

int bDate::SetDate(const char* text, const char* mask) {
    if (!text) {
        *this = Today();
        return 1;
    }
    DateConversion conversion(mask);
    const char* m = conversion.mask;
    // Anything but 0 is a failure, including text or mask left over. The month of 12 then marks
    // the date, while the other fields may keep what was parsed.
    if (parse(text, m, conversion.set) != 0) {
        month = 12;
        return 0;
    }
    return 1;
}

bString bDate::Format(const char* mask) const {
    if (!IsValid()) return bString();
    DateConversion conversion(mask);
    return FormatText(conversion.mask, [&](const char*& m, char*& out, const char* end) {
        // An unknown directive answers 1, on which FormatText skips its '%' and goes on, so the
        // letter after it is written as ordinary text.
        return format(m, out, conversion.set, end);
    });
}

bString bDate::BuildMask(const char* mask) {
    DateConversion conversion(mask);
    return FormatText(conversion.mask, [&](const char*& m, char*& out, const char* end) {
        // Stricter than Format: an unknown directive is turned into -1 as well, so the whole
        // template comes back empty.
        return build(out, m, conversion.set, end) == 0 ? 0 : -1;
    });
}

int bDate::IsValid() const { return Valid(*this); }

int bDate::DaysInMonth() const { return DaysOf(month, year); }

int bDate::DayOfYear() const {
    // The table has no entry for a month of 12, so only the day is answered.
    if (month >= 12) return day;
    // Counts from 0, like the fields: 1 March of a leap year gives 59 + 1 + 0 = 60.
    return kDaysBefore[month] + (month >= 2 && IsLeap(year) ? 1 : 0) + day;
}

long bDate::Ordinal() const { return DateOrdinal(year, month, day); }

void bDate::Ordinal(long n) {
    // The upper bound is the first day after the last permitted year. A count outside the bounds
    // resets the date to its default value.
    if (n < DateOrdinal(kMinYear, 0, 0) || n >= DateOrdinal(kMaxYear + 1, 0, 0)) {
        *this = bDate();
        return;
    }
    // Ignoring leap days makes this estimate a little too high for large counts, and the loop
    // corrects it. For 730179 it starts at 2000, finds a remainder of -306, steps back to 1999 and
    // stops with 60.
    long y = FloorDiv(n, 365);
    for (;;) {
        long rest = n - DateOrdinal(y, 0, 0);
        if (rest < 0) {
            --y;
        } else if (rest >= YearLength(y)) {
            ++y;
        } else {
            break;
        }
    }
    long rest = n - DateOrdinal(y, 0, 0);
    // Year and month must be stored before the loop, since DaysInMonth reads both. A remainder of
    // 60 in a leap year loses 31 and then 29, leaving month 2, day 0: 1 March.
    year = static_cast<short>(y);
    month = 0;
    while (rest >= DaysInMonth()) {
        rest -= DaysInMonth();
        ++month;
    }
    day = static_cast<unsigned char>(rest);
}

int bDate::FirstDayOfYear(unsigned char firstDay) const {
    // 1 January of the year 1 was a Monday.
    long weekday = FloorMod(DateOrdinal(year, 0, 0) + 1, 7);
    // Answers how many days 1 January lies after the weekday on which weeks begin, where firstDay
    // is 0 for Sunday and 1 for Monday.
    return static_cast<int>(FloorMod(weekday - firstDay, 7));
}

int bDate::DayOfWeek(unsigned char firstDay) const {
    return (FirstDayOfYear(firstDay) + DayOfYear()) % 7;
}

int bDate::WeekOfYear(unsigned char firstDay) const {
    // The number goes up on each firstDay. If 1 January is a Saturday and weeks begin on Sunday,
    // that day gives 6 / 7 = 0 and the next 7 / 7 = 1.
    return (FirstDayOfYear(firstDay) + DayOfYear()) / 7;
}

void bDate::AddMonths(signed char n) {
    long m = static_cast<long>(month) + n;
    // Carries whole years in both directions: November plus 3 is 10 + 3 = 13, which is February of
    // the next year. The day is left alone and may exceed the new month's length.
    year = static_cast<short>(year + FloorDiv(m, 12));
    month = static_cast<unsigned char>(FloorMod(m, 12));
}

void bDate::AddDays(signed char n) {
    long d = static_cast<long>(day) + n;
    // Without a month there is no length to carry by, so the day is merely stored.
    if (month < 12) {
        while (d < 0) {
            // Going back, the month changes first, because the days borrowed are those of the
            // earlier month; going forward, the current month's length is taken off before moving
            // on.
            AddMonths(-1);
            d += DaysInMonth();
        }
        while (d >= DaysInMonth()) {
            d -= DaysInMonth();
            AddMonths(1);
        }
    }
    day = static_cast<unsigned char>(d);
}

bDate& bDate::operator+=(const bDeltaDate& d) {
    year = static_cast<short>(year + d.years);
    // Months go before days so that AddDays can carry a day the new month lacks. 31 January 2023
    // plus one month holds day 30 in a February of 28 days, which becomes 3 March, even when
    // d.days is 0.
    AddMonths(d.months);
    AddDays(d.days);
    return *this;
}

bDate& bDate::operator-=(const bDeltaDate& d) {
    year = static_cast<short>(year - d.years);
    AddMonths(static_cast<signed char>(-d.months));
    AddDays(static_cast<signed char>(-d.days));
    return *this;
}

bDate& bDate::operator+=(long days) {
    // Goes through the day count, so a sum outside the supported years yields the default date.
    Ordinal(Ordinal() + days);
    return *this;
}

int bDate::Compare(const bDate& o) const {
    // Only the sign is meaningful; the size is the difference in the first field that differs, not
    // a number of days.
    if (year != o.year) return year - o.year;
    if (month != o.month) return month - o.month;
    return day - o.day;
}

int bDate::parse(const char*& text, const char*& mask, char* separators) {
    DateParse steps(*this, separators);
    return Parse(text, mask, steps);
}

int bDate::format(const char*& mask, char*& out, char* separators, const char* end) const {
    DateFormat steps(*this, separators);
    return EmitInto(out, end, [&](writer& w) { return Emit(mask, w, separators, steps); });
}

int bDate::build(char*& out, const char*& mask, char* separators, const char* end) {
    DateTemplate steps(separators);
    return EmitInto(out, end, [&](writer& w) { return Emit(mask, w, separators, steps); });
}

bDate operator+(const bDate& date, const bDeltaDate& d) {
    bDate result = date;
    return result += d;
}

bDate operator-(const bDate& date, const bDeltaDate& d) {
    bDate result = date;
    return result -= d;
}

bDeltaDate operator-(const bDate& a, const bDate& b) {
    // Subtracts field by field without borrowing, so parts may differ in sign: 1 March minus 31
    // January of the same year is 2 months and -30 days. Added to 31 January, that leads back to 1
    // March.
    return bDeltaDate(static_cast<signed char>(a.day - b.day),
                      static_cast<signed char>(a.month - b.month),
                      static_cast<short>(a.year - b.year));
}

extern "C" int cmp_BDATE(const bDate* a, const bDate* b) { return a->Compare(*b); }
