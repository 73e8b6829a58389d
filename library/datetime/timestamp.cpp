// bTimeStamp: a time and a date converted over one mask, the date and the
// time machinery taking turns; and the difference of two time stamps.
#include <os2/doscalls.h>

#include "floordiv.h"
#include "maskformat.h"
#include "separators.h"
#include "stampparts.h"

namespace tsr::datetime {

namespace {

constexpr const char* kDefaultStampMask = "%c %C";

// The two separator sets of one conversion.
struct Separators {
    Separators() {
        Settings settings;
        DateSeparators(settings, date);
        TimeSeparators(settings, time);
    }
    char date[kDateSeparatorSize];
    char time[kTimeSeparatorSize];
};

// Parses text with mask, each parser taking over at the directives of the
// other; 0 when both were used up and each part that the mask set is valid
// (a parser that hands over does not check its part).
int ParseStamp(bTimeStamp& stamp, const char* text, const char* mask) {
    Separators sets;
    bool dateTaken = false;
    bool timeTaken = false;
    int result = 1;
    for (;;) {
        const char* before = mask;
        ParseReport date;
        result = ParseDate(stamp, text, mask, sets.date, &date);
        dateTaken = dateTaken || date.took;
        if (result < 0 || date.stop) break;
        ParseReport time;
        result = ParseTime(stamp, text, mask, sets.time, &time);
        timeTaken = timeTaken || time.took;
        if (result < 0 || time.stop) break;
        if (mask == before) return 1;  // a directive neither knows
    }
    if (result != 0) return result;
    bool valid = (!dateTaken || stamp.bDate::IsValid()) && (!timeTaken || stamp.bTime::IsValid());
    return valid ? 0 : -1;
}

}  // namespace

}  // namespace tsr::datetime

using namespace tsr::datetime;

bTimeStamp::bTimeStamp(const char* text, const char* mask) { SetTime(text, mask); }

int bTimeStamp::SetTime(const char* text, const char* mask) {
    if (!text) {
        DATETIME now{};
        DosGetDateTime(&now);
        TakeDate(*this, now);
        TakeTime(*this, now);
        return 1;
    }
    if (ParseStamp(*this, text, mask ? mask : kDefaultStampMask) != 0) {
        hours = 24;
        return 0;
    }
    return 1;
}

bString bTimeStamp::Format(const char* mask) const {
    if (!IsValid()) return bString();
    Separators sets;
    return FormatText(mask ? mask : kDefaultStampMask,
                      [&](const char*& m, char*& out, const char* end) {
                          const char* before = m;
                          int result = bDate::format(m, out, sets.date, end);
                          if (result <= 0) return result;
                          result = bTime::format(m, out, sets.time, end);
                          if (result <= 0) return result;
                          return m == before ? 1 : 2;
                      });
}

bString bTimeStamp::BuildMask(const char* mask) {
    Separators sets;
    return FormatText(mask ? mask : kDefaultStampMask,
                      [&](const char*& m, char*& out, const char* end) {
                          const char* before = m;
                          int result = bDate::build(out, m, sets.date, end);
                          if (result <= 0) return result;
                          result = bTime::build(out, m, sets.time, end);
                          if (result <= 0) return result;
                          return m == before ? -1 : 2;
                      });
}

int bTimeStamp::Compare(const bTimeStamp& o) const {
    int result = bDate::Compare(o);
    return result != 0 ? result : bTime::Compare(o);
}

long bTimeStamp::Ordinal() const { return bDate::Ordinal() * kHundredthsPerDay + bTime::Ordinal(); }

void bTimeStamp::Ordinal(long n) { bDate::Ordinal(bTime::Normalize(n)); }

bTimeStamp& bTimeStamp::operator+=(const bDeltaTimeStamp& d) {
    bDate::operator+=(static_cast<const bDeltaDate&>(d));
    long carry = Normalize(bTime::Ordinal() + d.bDeltaTime::Ordinal());
    if (carry != 0) AddDays(static_cast<signed char>(carry));
    return *this;
}

bTimeStamp& bTimeStamp::operator-=(const bDeltaTimeStamp& d) {
    bDate::operator-=(static_cast<const bDeltaDate&>(d));
    long carry = Normalize(bTime::Ordinal() - d.bDeltaTime::Ordinal());
    if (carry != 0) AddDays(static_cast<signed char>(carry));
    return *this;
}

bTimeStamp operator+(const bTimeStamp& stamp, const bDeltaTimeStamp& d) {
    bTimeStamp result = stamp;
    return result += d;
}

bTimeStamp operator-(const bTimeStamp& stamp, const bDeltaTimeStamp& d) {
    bTimeStamp result = stamp;
    return result -= d;
}

bDeltaTimeStamp operator-(const bTimeStamp& a, const bTimeStamp& b) {
    return bDeltaTimeStamp(static_cast<const bTime&>(a) - static_cast<const bTime&>(b),
                           static_cast<const bDate&>(a) - static_cast<const bDate&>(b));
}

int bDeltaTimeStamp::sign() const {
    long t = bDeltaTime::Ordinal();
    long days = FloorDiv(t, bTime::kHundredthsPerDay) + DateOrdinal(years, months, this->days);
    if (days != 0) return days > 0 ? 1 : -1;
    return t - FloorDiv(t, bTime::kHundredthsPerDay) * bTime::kHundredthsPerDay > 0 ? 1 : 0;
}

int bDeltaTimeStamp::IsPositive() const { return sign() > 0; }

int bDeltaTimeStamp::IsNegative() const { return sign() < 0; }

extern "C" int cmp_BTIMESTAMP(const bTimeStamp* a, const bTimeStamp* b) { return a->Compare(*b); }
