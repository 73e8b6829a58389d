// Dates and times: calendar dates, times of day, time stamps and their
// differences, converted from and to text by one mask language.
//
// A mask is a sequence of directives (%[+|-][width]letter), white space and
// other characters; '?' stands for the current separator.  The low-level
// parse, format and build procedures work on a separator set:
//   dates: the current separator, the country's date separator, '-', '/',
//          '.', '?' and a zero (kDateSeparatorSize bytes);
//   times: a state byte of the a.m./p.m. logic, then the current separator,
//          the country's time separator, '.', '?' and a zero
//          (kTimeSeparatorSize bytes).
// format and build write at most up to end (one past the last byte of the
// output buffer), always leaving the output terminated.
#ifndef TESSERA_DATETIME_H
#define TESSERA_DATETIME_H

#include <tessera/text.h>

#include <compare>
#include <cstdint>

constexpr int kDateSeparatorSize = 7;
constexpr int kTimeSeparatorSize = 6;

// ---- Dates ------------------------------------------------------------------

// The difference of two dates, field by field.
class bDeltaDate {
public:
    bDeltaDate(signed char d = 0, signed char m = 0, short y = 0) : days(d), months(m), years(y) {}
    int IsZero() const { return days == 0 && months == 0 && years == 0; }

    signed char days;
    signed char months;
    short years;
};

// A date of the proleptic Gregorian calendar.  Every field counts from 0:
// day 0 is the 1st, month 0 January (12 marks an invalid date), year 0 the
// year 1.
class bDate {
public:
    // The invalid date: day 31, month 12, year 0.
    bDate() : day(31), month(12), year(0) {}
    // Today's date when text is null; otherwise text parsed with mask (the
    // country's default date mask when null).
    explicit bDate(const char* text, const char* mask = nullptr);
    bDate(const bDate&) = default;
    bDate& operator=(const bDate&) = default;

    // 1 when text (today for null) was read whole by the whole mask and gave
    // a valid date; otherwise the date becomes invalid and the result is 0.
    int SetDate(const char* text, const char* mask = nullptr);
    // The empty string for an invalid date or a text longer than 255.
    bString Format(const char* mask = nullptr) const;
    // The entry template of mask; empty when it holds a non-date directive.
    static bString BuildMask(const char* mask = nullptr);

    int IsValid() const;
    int DaysInMonth() const;
    int DayOfYear() const;
    // Days since 1 January of the year 1.
    long Ordinal() const;
    // Sets the date of ordinal n; the invalid date when its year does not fit.
    void Ordinal(long n);
    int FirstDayOfYear(unsigned char firstDay) const;
    int DayOfWeek(unsigned char firstDay) const;
    int WeekOfYear(unsigned char firstDay) const;

    void AddMonths(signed char n);
    void AddDays(signed char n);
    bDate& operator+=(const bDeltaDate& d);
    bDate& operator-=(const bDeltaDate& d);
    bDate& operator+=(long days);
    int Compare(const bDate& o) const;

    // Parses text from mask: -1 on a mismatch or an invalid date, 0 when
    // text and mask are used up, 1 when stopped at a directive that is not a
    // date directive (mask on it) or when only one of the two has ended.
    int parse(const char*& text, const char*& mask, char* separators);
    // 0 when the mask ends, 1 at a non-date directive (mask on it), -1 when
    // the output does not fit before end.
    int format(const char*& mask, char*& out, char* separators, const char* end) const;
    static int build(char*& out, const char*& mask, char* separators, const char* end);

    unsigned char day;
    unsigned char month;
    short year;
};

bDate operator+(const bDate& date, const bDeltaDate& d);
bDate operator-(const bDate& date, const bDeltaDate& d);
bDeltaDate operator-(const bDate& a, const bDate& b);

extern "C" int cmp_BDATE(const bDate* a, const bDate* b);

// ---- Times ------------------------------------------------------------------

// The difference of two times, field by field.
class bDeltaTime {
public:
    bDeltaTime(signed char h = 0, signed char m = 0, signed char s = 0, signed char hs = 0)
        : hundredths(hs), seconds(s), minutes(m), hours(h) {}
    int IsZero() const { return hundredths == 0 && seconds == 0 && minutes == 0 && hours == 0; }
    // Hundredths of a second of the four fields together.
    long Ordinal() const;

    signed char hundredths;
    signed char seconds;
    signed char minutes;
    signed char hours;
};

// A time of day to the hundredth of a second.
class bTime {
public:
    static constexpr long kHundredthsPerDay = 8'640'000;

    // The invalid time: hours 24, minutes 60.
    bTime() : hundredths(0), seconds(0), minutes(60), hours(24) {}
    // The current time when text is null; otherwise all fields 0 and text
    // parsed with mask (the country's default time mask when null).
    explicit bTime(const char* text, const char* mask = nullptr);
    bTime(const bTime&) = default;
    bTime& operator=(const bTime&) = default;

    // 1 on success; otherwise hours become 24 and the result is 0.
    int SetTime(const char* text, const char* mask = nullptr);
    bString Format(const char* mask = nullptr) const;
    static bString BuildMask(const char* mask = nullptr);

    int IsValid() const;
    // Hundredths since midnight.
    long Ordinal() const;
    // Sets the time of n hundredths since midnight; the invalid time when n
    // lies outside one day.
    void Ordinal(long n);
    // Sets the time to n modulo one day; answers the whole days, rounded down.
    long Normalize(long n);
    int Compare(const bTime& o) const;

    bTime& operator+=(const bDeltaTime& d);
    bTime& operator-=(const bDeltaTime& d);
    bTime& operator+=(long n);

    // Minutes west of UTC in the process's clock (-1 undefined).
    static void SetTimeZone(int minutes);
    static int GetTimeZone();

    int parse(const char*& text, const char*& mask, char* separators);
    int format(const char*& mask, char*& out, char* separators, const char* end) const;
    static int build(char*& out, const char*& mask, char* separators, const char* end);

    unsigned char hundredths;
    unsigned char seconds;
    unsigned char minutes;
    unsigned char hours;
};

bTime operator+(const bTime& time, const bDeltaTime& d);
bTime operator-(const bTime& time, const bDeltaTime& d);
bDeltaTime operator-(const bTime& a, const bTime& b);

extern "C" int cmp_BTIME(const bTime* a, const bTime* b);

// ---- Time stamps --------------------------------------------------------------

// The difference of two time stamps, field by field.
class bDeltaTimeStamp : public bDeltaTime, public bDeltaDate {
public:
    bDeltaTimeStamp() = default;
    bDeltaTimeStamp(const bDeltaTime& t, const bDeltaDate& d) : bDeltaTime(t), bDeltaDate(d) {}
    int IsZero() const { return bDeltaTime::IsZero() && bDeltaDate::IsZero(); }
    int IsPositive() const;
    int IsNegative() const;

private:
    // The sign of the whole difference: -1, 0 or 1.
    int sign() const;
};

// A time followed by a date.
class bTimeStamp : public bTime, public bDate {
public:
    // Invalid time and date.
    bTimeStamp() = default;
    // The current date and time when text is null; otherwise text parsed
    // with mask ("%c %C" when null).
    explicit bTimeStamp(const char* text, const char* mask = nullptr);
    bTimeStamp(const bTimeStamp&) = default;
    bTimeStamp& operator=(const bTimeStamp&) = default;

    // 1 when text and mask were used up and every part the mask sets (the
    // date, the time or both) is valid; a part the mask does not set stays
    // invalid, and the stamp then formats empty. Otherwise hours become 24
    // and the result is 0.
    int SetTime(const char* text, const char* mask = nullptr);
    bString Format(const char* mask = nullptr) const;
    static bString BuildMask(const char* mask = nullptr);

    int IsValid() const { return bTime::IsValid() && bDate::IsValid(); }
    int Compare(const bTimeStamp& o) const;
    // Hundredths since the start of 1 January of the year 1.
    long Ordinal() const;
    void Ordinal(long n);

    bTimeStamp& operator+=(const bDeltaTimeStamp& d);
    bTimeStamp& operator-=(const bDeltaTimeStamp& d);
};

bTimeStamp operator+(const bTimeStamp& stamp, const bDeltaTimeStamp& d);
bTimeStamp operator-(const bTimeStamp& stamp, const bDeltaTimeStamp& d);
bDeltaTimeStamp operator-(const bTimeStamp& a, const bTimeStamp& b);

extern "C" int cmp_BTIMESTAMP(const bTimeStamp* a, const bTimeStamp* b);

// ---- Money --------------------------------------------------------------------

// A currency amount: a signed 32-bit count of the currency's smallest unit
// (hundredths with two decimal places), converted from and to text by the
// country's currency settings at every call.  Arithmetic wraps on overflow.
class bMoney {
public:
    // Parse and SetValue results.
    static constexpr unsigned long kNotAnAmount = 39;
    static constexpr unsigned long kOutOfRange = 37;

    // Format flags.
    static constexpr unsigned short kParentheses = 0x0001;  // a negative amount in ( )
    static constexpr unsigned short kThousands = 0x0002;    // thousands separators
    static constexpr unsigned short kPlus = 0x0004;         // + before a positive or zero amount
    static constexpr unsigned short kSymbol = 0x0008;       // the currency symbol

    bMoney() = default;
    // Amount 0, then the text parsed and stored.
    bMoney(const char* text);
    bMoney(const bMoney&) = default;
    bMoney& operator=(const bMoney&) = default;
    bMoney& operator=(const char* text);

    // Amount 0, then Parse(text, 1).
    unsigned long SetValue(const char* text);
    // Parse(text, 0): checks the text and leaves the amount alone.
    unsigned long IsStringValid(const char* text) const;
    // 0 for an amount (stored when store is non-zero), kNotAnAmount for a
    // text that is not one, kOutOfRange for one that does not fit.  An empty
    // or blank text (or null) is the amount 0.
    unsigned long Parse(const char* text, unsigned long store);

    // At most 27 characters.  Without decimal places no decimal mark is
    // written, so that the text parses back.
    bString Format(unsigned short flags) const;
    operator bString() const { return Format(kThousands | kSymbol); }

    // The whole units, truncated toward zero, and the smallest units beyond
    // them, with the sign of the amount.
    long Dollars() const;
    long Cents() const;

    // Sums and differences wrap in 32 bits; a long is in the smallest unit.
    bMoney operator+(const bMoney& o) const;
    bMoney operator-(const bMoney& o) const;
    bMoney operator+(long n) const;
    bMoney operator-(long n) const;

    // A long compares by its whole value.
    bool operator==(const bMoney& o) const { return amount == o.amount; }
    std::strong_ordering operator<=>(const bMoney& o) const { return amount <=> o.amount; }
    bool operator==(long n) const { return amount == n; }
    std::strong_ordering operator<=>(long n) const { return long{amount} <=> n; }

    int32_t amount = 0;
};

// The wrapping 32-bit difference of two bMoney amounts.
extern "C" int cmp_BMONEY(const void* a, const void* b);

#endif
