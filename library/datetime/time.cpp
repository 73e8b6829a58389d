// bTime: times of day, the time directives of the mask language with the
// day-half logic, and the process's time zone.
#include <os2/doscalls.h>

#include <cstdlib>
#include <cstring>

#include "characters.h"
#include "floordiv.h"
#include "maskformat.h"
#include "maskparse.h"
#include "names.h"
#include "separators.h"
#include "stampparts.h"

namespace tsr::datetime {

namespace {

// 60 minutes of 60 seconds of 100 hundredths.
constexpr long kHundredthsPerHour = 360'000;
constexpr long kMaxZoneHours = 24;

// The state byte of the day-half logic.
constexpr unsigned char kSeen = 0x80;       // %I or %p parsed before
constexpr unsigned char kText = 0x40;       // a day-half text was recognised
constexpr unsigned char kAfternoon = 0x20;  // ... and it was the afternoon one
constexpr unsigned char kWindow = 0x0F;     // the window start of %pN

// Hundredths of a second since midnight: 1:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 =
// 372304. Signed arguments let bDeltaTime use it too, with a negative result where its fields are
// negative.
long TimeOrdinal(long hours, long minutes, long seconds, long hundredths) {
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// A day-half text may go on after its letters ("a.m.", "P%M"): without a
// width, the rest of it is taken where the text goes on with it, so that
// such a text reads back as it was written.
void TakeRest(const Directive& d, reader& in, const char* rest) {
    // rest points into the setting's own text, just past the letters already matched; it is empty
    // when they were the whole name.
    long length = static_cast<long>(std::strlen(rest));
    if (d.hasWidth || length == 0 || !BeginsName(in.Position(), length, rest)) return;
    in.SetPosition(in.Position() + length);
}

class TimeFormat {
public:
    TimeFormat(const bTime& time, char* separators) : time_(time), set_(TimeSet(separators)) {}
    Step Emit(const Directive& d, writer& out);

private:
    const bTime& time_;
    char* set_;
};

// Takes the same directives as TimeFormat but writes placeholders, so it needs no time.
class TimeTemplate {
public:
    explicit TimeTemplate(char* separators) : set_(TimeSet(separators)) {}
    Step Emit(const Directive& d, writer& out);

private:
    char* set_;
};

Step TimeFormat::Emit(const Directive& d, writer& out) {
    long hours = time_.hours;
    switch (d.letter) {
        case 'H':
            out.Number(hours, d, 2);
            break;
        case 'I':
            // Hours 13 to 23 become 1 to 11, and midnight, hour 0, becomes 12.
            out.Number(hours > 12 ? hours - 12 : hours == 0 ? 12 : hours, d, 2);
            break;
        case 'M':
            out.Number(time_.minutes, d, 2);
            break;
        case 'S':
            out.Number(time_.seconds, d, 2);
            break;
        case 'h': {
            // The value is a fraction, so extra width adds zeros on the right: 25 hundredths at
            // width 3 give "250", not "025".
            Directive digits = d;
            if (digits.width > 2) digits.width = 2;
            out.Number(time_.hundredths, digits, 2);
            if (d.width > 2) out.Repeat('0', d.width - 2);
            break;
        }
        case 'p': {
            if (d.window != 0 && d.window <= hours && hours < d.window + 12) break;
            Settings settings;
            out.Name(hours >= 12 ? settings.Afternoon() : settings.Morning(), d);
            break;
        }
        case 'C':
            // The default time mask contains no %C, so the nesting goes one level deep. The
            // temporary mask lives until this statement ends.
            return EmitNested(out, DefaultTimeMask(Settings()).text, set_, *this);
        case 'R':
            // Replaces the first entry of the set for the rest of the conversion; the country's
            // separator stays in the second entry.
            set_[0] = d.argument;
            break;
        default:
            return Step::unknown;
    }
    return Step::done;
}

Step TimeTemplate::Emit(const Directive& d, writer& out) {
    switch (d.letter) {
        case 'H':
        case 'I':
        case 'M':
        case 'S':
        case 'h':
            out.Run('9', d, 2);
            break;
        case 'p':
            out.Run('X', d, 2);
            break;
        case 'C':
            return EmitNested(out, DefaultTimeMask(Settings()).text, set_, *this);
        case 'R':
            set_[0] = d.argument;
            break;
        default:
            return Step::unknown;
    }
    return Step::done;
}

// The hours of a time zone text such as "EST5EDT": the number after its
// first three characters; false when there is none or it is not a zone.
bool ZoneHours(const char* tz, long& hours) {
    // Ensures that tz + 3 is still inside the text, at worst on its terminating zero.
    if (std::strlen(tz) < 3) return false;
    const char* s = tz + 3;
    bool negative = *s == '-';
    if (*s == '+' || *s == '-') ++s;
    if (!IsDigit(*s)) return false;
    // The bound is tested before each digit is added, so hours cannot pass 249 however many digits
    // follow. "EST5EDT" gives 5 and "CET-1" gives -1; what follows the digits is not examined.
    hours = 0;
    while (IsDigit(*s) && hours <= kMaxZoneHours) hours = hours * 10 + (*s++ - '0');
    if (hours > kMaxZoneHours) return false;
    if (negative) hours = -hours;
    return true;
}

}  // namespace

// Each directive reads and stores in one case: one dispatch per directive.
Step TimeParse::Parse(const Directive& d, reader& in) {
    long value = 0;
    switch (d.letter) {
        case 'H':
        case 'M':
        case 'S':
        case 'I':
            return in.Number(d, value) ? Number(d.letter, value) : Step::failed;
        case 'h':
            if (!in.Fraction(d, value)) return Step::failed;
            time_.hundredths = static_cast<unsigned char>(value);
            return Step::done;
        case 'p':
            return DayHalf(d, in);
        case 'C':
            return ParseNested(in, DefaultTimeMask(Settings()).text, *this);
        case '%':
            return Percent(in);
        case 'R':
            set_[0] = d.argument;
            return Step::done;
        default:
            return Step::unknown;
    }
}

Step TimeParse::DayHalf(const Directive& d, reader& in) {
    unsigned char state = static_cast<unsigned char>(state_);
    state =
        static_cast<unsigned char>((state & ~kWindow) | (d.window > kWindow ? kWindow : d.window));
    const char* letters = nullptr;
    long count = 0;
    in.Letters(d, letters, count);
    Settings settings;
    // BeginsName is false for a count of 0, so a text without letters falls through to the window.
    // Letters that begin both names count as morning.
    if (BeginsName(letters, count, settings.Morning())) {
        state |= kText;
        TakeRest(d, in, settings.Morning() + count);
    } else if (BeginsName(letters, count, settings.Afternoon())) {
        state |= kText | kAfternoon;
        TakeRest(d, in, settings.Afternoon() + count);
    } else if ((state & kWindow) == 0) {
        // Neither name was recognised and there is no window to decide by.
        return Step::failed;
    }
    state_ = static_cast<char>(state);
    ApplyDayHalf();
    return Step::done;
}

void TimeParse::ApplyDayHalf() {
    unsigned char state = static_cast<unsigned char>(state_);
    if (!(state & kSeen)) {
        state_ = static_cast<char>(state | kSeen);
        return;
    }
    bool afternoon = (state & kText) ? (state & kAfternoon) != 0 : time_.hours < (state & kWindow);
    if (afternoon) time_.hours = static_cast<unsigned char>(time_.hours + 12);
}

void TakeTime(bTime& time, const DATETIME& now) {
    time.hours = now.hours;
    time.minutes = now.minutes;
    time.seconds = now.seconds;
    time.hundredths = now.hundredths;
}

}  // namespace tsr::datetime

using namespace tsr::datetime;

long bDeltaTime::Ordinal() const { return TimeOrdinal(hours, minutes, seconds, hundredths); }

// Zeroes the fields first, since parsing stores just those the mask names; a mask of hours alone
// leaves the rest 0.
bTime::bTime(const char* text, const char* mask) : hundredths(0), seconds(0), minutes(0), hours(0) {
    SetTime(text, mask);
}

int bTime::SetTime(const char* text, const char* mask) {
    // A null text means the current clock reading; the mask is then ignored.
    if (!text) {
        DATETIME now{};
        DosGetDateTime(&now);
        TakeTime(*this, now);
        return 1;
    }
    TimeConversion conversion(mask);
    const char* m = conversion.mask;
    if (parse(text, m, conversion.set) != 0) {
        // Hour 24 makes IsValid false and so marks the failure; the other fields may already hold
        // parsed values.
        hours = 24;
        return 0;
    }
    return 1;
}

bString bTime::Format(const char* mask) const {
    if (!IsValid()) return bString();
    TimeConversion conversion(mask);
    return FormatText(conversion.mask, [&](const char*& m, char*& out, const char* end) {
        return format(m, out, conversion.set, end);
    });
}

bString bTime::BuildMask(const char* mask) {
    TimeConversion conversion(mask);
    return FormatText(conversion.mask, [&](const char*& m, char*& out, const char* end) {
        // A positive result, at which bTimeStamp lets its other part go on, is a failure here,
        // where there is no other part.
        return build(out, m, conversion.set, end) == 0 ? 0 : -1;
    });
}

int bTime::IsValid() const { return Valid(*this); }

long bTime::Ordinal() const { return TimeOrdinal(hours, minutes, seconds, hundredths); }

// Reverses TimeOrdinal by peeling off the largest unit first: 372304 leaves 12304 after 1 hour,
// 304 after 2 minutes, then 3 seconds and 4 hundredths.
void bTime::Ordinal(long n) {
    if (n < 0 || n >= kHundredthsPerDay) {
        *this = bTime();
        return;
    }
    hours = static_cast<unsigned char>(n / kHundredthsPerHour);
    n %= kHundredthsPerHour;
    minutes = static_cast<unsigned char>(n / 6000);
    n %= 6000;
    seconds = static_cast<unsigned char>(n / 100);
    hundredths = static_cast<unsigned char>(n % 100);
}

long bTime::Normalize(long n) {
    long days = FloorDiv(n, kHundredthsPerDay);
    Ordinal(n - days * kHundredthsPerDay);
    return days;
}

int bTime::Compare(const bTime& o) const {
    if (hours != o.hours) return hours - o.hours;
    if (minutes != o.minutes) return minutes - o.minutes;
    if (seconds != o.seconds) return seconds - o.seconds;
    return hundredths - o.hundredths;
}

// The day carry from Normalize is dropped, so the time wraps at midnight: 23:30 plus one hour is
// 0:30.
bTime& bTime::operator+=(const bDeltaTime& d) {
    Normalize(Ordinal() + d.Ordinal());
    return *this;
}

bTime& bTime::operator-=(const bDeltaTime& d) {
    Normalize(Ordinal() - d.Ordinal());
    return *this;
}

bTime& bTime::operator+=(long n) {
    Normalize(Ordinal() + n);
    return *this;
}

// DosSetDateTime sets the whole clock, so the current reading is fetched first and just its zone
// is changed.
void bTime::SetTimeZone(int minutes) {
    DATETIME now{};
    DosGetDateTime(&now);
    now.timezone = static_cast<SHORT>(minutes);
    DosSetDateTime(&now);
}

int bTime::GetTimeZone() {
    DATETIME now{};
    DosGetDateTime(&now);
    // -1 is the system's mark for an undefined zone. TZ is then consulted, and a usable value is
    // stored in the system clock, so later calls find it there: "EST5EDT" gives 300 minutes.
    if (now.timezone != -1) return now.timezone;
    const char* tz = std::getenv("TZ");
    long hours = 0;
    if (!tz || !ZoneHours(tz, hours)) return -1;
    SetTimeZone(static_cast<int>(hours * 60));
    return static_cast<int>(hours * 60);
}

int bTime::parse(const char*& text, const char*& mask, char* separators) {
    TimeParse steps(*this, separators);
    return Parse(text, mask, steps);
}

int bTime::format(const char*& mask, char*& out, char* separators, const char* end) const {
    TimeFormat steps(*this, separators);
    // Emit and steps share one set, so a separator changed by %R is seen by both.
    return EmitInto(out, end, [&](writer& w) { return Emit(mask, w, TimeSet(separators), steps); });
}

int bTime::build(char*& out, const char*& mask, char* separators, const char* end) {
    TimeTemplate steps(separators);
    return EmitInto(out, end, [&](writer& w) { return Emit(mask, w, TimeSet(separators), steps); });
}

bTime operator+(const bTime& time, const bDeltaTime& d) {
    bTime result = time;
    return result += d;
}

bTime operator-(const bTime& time, const bDeltaTime& d) {
    bTime result = time;
    return result -= d;
}

bDeltaTime operator-(const bTime& a, const bTime& b) {
    // Subtracts field by field without borrowing: 10:15 less 9:45 is 1 hour and -30 minutes, whose
    // Ordinal is still half an hour. Differences of valid times lie within -99 to 99 and fit a
    // signed char.
    return bDeltaTime(static_cast<signed char>(a.hours - b.hours),
                      static_cast<signed char>(a.minutes - b.minutes),
                      static_cast<signed char>(a.seconds - b.seconds),
                      static_cast<signed char>(a.hundredths - b.hundredths));
}

extern "C" int cmp_BTIME(const bTime* a, const bTime* b) { return a->Compare(*b); }
