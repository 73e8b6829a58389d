// What time stamps take from the date and time parts: the date ordinal, the
// parse steps of each part (for Parse), which the time stamp's parse
// combines, and the clock reading put into the fields.
#ifndef TESSERA_DATETIME_STAMPPARTS_H
#define TESSERA_DATETIME_STAMPPARTS_H

#include <os2/doscalls.h>
#include <tessera/datetime.h>

#include "maskparse.h"
#include "separators.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

// The ordinal of a date given by its fields (as bDate counts them); months
// outside 0 to 11 carry into the year.
long DateOrdinal(long yearField, long month, long day);

// Whether the year of a bDate's year field is a leap year.
inline bool IsLeap(long yearField) {
    long n = yearField + 1;
    return n % 4 == 0 && (n % 100 != 0 || n % 400 == 0);
}

inline constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days of a month of a year; 0 for no month.
inline int DaysOf(unsigned char month, long yearField) {
    if (month >= 12) return 0;
    return month == 1 && IsLeap(yearField) ? 29 : kDaysIn[month];
}

// The checks of bDate::IsValid and bTime::IsValid, inline here so that the
// parse steps make them without a call.
inline bool Valid(const bDate& date) {
    return date.month < 12 && date.day < DaysOf(date.month, date.year);
}

inline bool Valid(const bTime& time) {
    return time.hours < 24 && time.minutes < 60 && time.seconds < 60 && time.hundredths < 100;
}

// The years of a bDate.
constexpr long kMinYear = -32768;
constexpr long kMaxYear = 32767;

// The steps of a date; set is its separator set.
class DateParse {
public:
    DateParse(bDate& date, char* set) : date_(date), set_(set) {}
    const char* Separators() const { return set_; }
    Step Parse(const Directive& d, reader& in);
    Step Plain(char letter, reader& in) {
        switch (letter) {
            case 'd':
            case 'm':
            case 'y':
            case 'Y':
                return Number(letter, 0, in.Number());
            default:
                return Step::unknown;
        }
    }
    bool Valid() const { return datetime::Valid(date_); }

private:
    static unsigned char FieldFrom(long value, long count) {
        return static_cast<unsigned char>(value >= 1 && value <= count ? value - 1 : 255);
    }
    // Stores the value of a numeric directive: d, m, y or Y.
    Step Number(char letter, char flag, long value) {
        switch (letter) {
            case 'd':
                date_.day = FieldFrom(value, 31);
                return Step::done;
            case 'm':
                date_.month =
                    static_cast<unsigned char>(value >= 1 && value <= 12 ? value - 1 : 12);
                return Step::done;
            default:
                break;
        }
        if (value > kMaxYear) return Step::failed;
        if (letter == 'y' && value <= 100)
            ApplyCentury(value, flag);
        else
            date_.year = static_cast<short>(value - 1);
        return Step::done;
    }
    // The century rule of %y.
    void ApplyCentury(long value, char flag);

    bDate& date_;
    char* set_;
};

// The steps of a time; separators is its separator set with the state byte
// of the day-half logic before it.
class TimeParse {
public:
    TimeParse(bTime& time, char* separators)
        : time_(time), state_(separators[0]), set_(TimeSet(separators)) {}
    const char* Separators() const { return set_; }
    Step Parse(const Directive& d, reader& in);
    Step Plain(char letter, reader& in) {
        switch (letter) {
            case 'H':
            case 'M':
            case 'S':
            case 'I':
                return Number(letter, in.Number());
            default:
                return Step::unknown;
        }
    }
    bool Valid() const { return datetime::Valid(time_); }

private:
    static unsigned char ByteFrom(long value) {
        return static_cast<unsigned char>(value > 255 ? 255 : value);
    }
    // Stores the value of a numeric directive, H, M, S or I: an hour,
    // minute or second field takes the number, 255 at most.
    Step Number(char letter, long value) {
        switch (letter) {
            case 'H':
                time_.hours = ByteFrom(value);
                return Step::done;
            case 'M':
                time_.minutes = ByteFrom(value);
                return Step::done;
            case 'S':
                time_.seconds = ByteFrom(value);
                return Step::done;
            default:
                break;
        }
        if (value < 1 || value > 12) return Step::failed;
        time_.hours = static_cast<unsigned char>(value == 12 ? 0 : value);
        ApplyDayHalf();
        return Step::done;
    }
    Step DayHalf(const Directive& d, reader& in);
    // Both %I and %p end here: the second of them moves the hour into the
    // afternoon when the text or the window says so.
    void ApplyDayHalf();

    bTime& time_;
    char& state_;
    char* set_;
};

// The date, the time of day of a clock reading put into the fields.
void TakeDate(bDate& date, const DATETIME& now);
void TakeTime(bTime& time, const DATETIME& now);

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
