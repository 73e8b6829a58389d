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
struct StampSets {
    StampSets() {
        Settings settings;
        DateSeparators(settings, date);
        TimeSeparators(settings, time);
    }
    char date[kDateSeparatorSize];
    char time[kTimeSeparatorSize];
};

// The steps of a time stamp: those of its date and of its time, each part
// taking over at the directives of the other (their letters differ, so a
// directive is one part's or the other's).  The part that took the last
// directive, at first the date, is the active one: its separator set
// matches the literals.  The parts are held apart: only their addresses
// reach the steps that are not inlined, and the state here stays in
// registers rather than being reloaded after every store into the stamp.
class StampParse {
public:
    StampParse(DateParse& date, TimeParse& time) : date_(date), time_(time) {}
    const char* Separators() const { return timeActive_ ? time_.Separators() : date_.Separators(); }
    // No letter of Plain is both parts': the date's are tried first.
    Step Plain(char letter, reader& in) {
        Step step = date_.Plain(letter, in);
        if (step != Step::unknown) return Mark(false, step);
        step = time_.Plain(letter, in);
        return step != Step::unknown ? Mark(true, step) : step;
    }
    // The active part's step, else the other part's ("%%" is both parts').
    Step Parse(const Directive& d, reader& in) {
        Step step = timeActive_ ? time_.Parse(d, in) : date_.Parse(d, in);
        if (step != Step::unknown) return Mark(timeActive_, step);
        step = timeActive_ ? date_.Parse(d, in) : time_.Parse(d, in);
        return step != Step::unknown ? Mark(!timeActive_, step) : step;
    }
    // The active part is checked as a parse that ends in it checks it, and
    // so is each part that took a directive (a part that merely hands over
    // does not check itself).
    bool Valid() const {
        bool checkDate = dateTaken_ || !timeActive_;
        bool checkTime = timeTaken_ || timeActive_;
        return (!checkDate || date_.Valid()) && (!checkTime || time_.Valid());
    }

private:
    // The part whose step it was becomes the active one; it took a
    // directive when the step is done.
    Step Mark(bool time, Step step) {
        timeActive_ = time;
        if (step == Step::done) (time ? timeTaken_ : dateTaken_) = true;
        return step;
    }

    DateParse& date_;
    TimeParse& time_;
    bool timeActive_ = false;
    bool dateTaken_ = false;
    bool timeTaken_ = false;
};

// Parses text with mask in one pass over both parts; 0 when both were used
// up and the parts are valid.
int ParseStamp(bTimeStamp& stamp, const char* text, const char* mask) {
    StampSets sets;
    DateParse date(stamp, sets.date);
    TimeParse time(stamp, sets.time);
    StampParse steps(date, time);
    return Parse(text, mask, steps);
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
    StampSets sets;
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
    StampSets sets;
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
