// The machinery of the mask language shared by dates, times and time stamps:
// directives, the reader of input text, the writer of output text, the
// parse and emit loops, the country's default masks and separator sets, and
// the month and day names.
#ifndef TESSERA_DATETIME_MASK_H
#define TESSERA_DATETIME_MASK_H

#include <os2/doscalls.h>
#include <tessera/app.h>
#include <tessera/datetime.h>

#include <climits>
#include <cstddef>
#include <optional>

// Internals are not part of the library's interface: hidden, and called
// directly rather than through the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

constexpr size_t kFormatSize = 256;  // format and template buffers

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Tested first against the blank, above which every character is printing:
// one comparison for most characters.
inline bool IsWhite(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
}
inline void SkipWhite(const char*& s) {
    const char* p = s;
    while (IsWhite(*p)) ++p;
    s = p;
}
// Division and remainder rounded down, also for negative numerators.
inline long FloorDiv(long n, long d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }
inline long FloorMod(long n, long d) { return n - FloorDiv(n, d) * d; }

// One directive: %, then a flag, width digits, the letter and, for r and R,
// an argument character, for p window digits.
struct Directive {
    char flag = 0;  // '+', '-' or 0
    bool hasWidth = false;
    bool blankFill = false;  // the width began with 0
    char letter = 0;
    char argument = 0;  // of %r and %R
    long width = 0;
    long window = 0;  // digits after %p
};

// Numbers and widths stop growing here: far beyond any field and any buffer.
constexpr long kSaturation = 1'000'000'000L;

inline long AddDigit(long value, char digit) {
    return value >= kSaturation ? kSaturation : value * 10 + (digit - '0');
}

inline long ReadDigits(const char*& s) {
    long value = 0;
    while (IsDigit(*s)) value = AddDigit(value, *s++);
    return value;
}

// Reads the directive on whose '%' mask stands; answers where it ends, null
// when the mask ends inside it.  (The mask pointer is not passed by
// reference: the loops that call this keep theirs in a register.)
inline const char* ReadDirective(const char* mask, Directive& d) {
    const char* s = mask + 1;
    d = Directive{};
    if (*s == '+' || *s == '-') d.flag = *s++;
    if (IsDigit(*s)) {
        d.hasWidth = true;
        d.blankFill = *s == '0';
        d.width = ReadDigits(s);
    }
    d.letter = *s;
    if (d.letter == 0) return nullptr;
    ++s;
    if (d.letter == 'r' || d.letter == 'R') {
        if (*s == 0) return nullptr;
        d.argument = *s++;
    } else if (d.letter == 'p') {
        d.window = ReadDigits(s);
    }
    return s;
}

// How a directive went: taken, failed, or not one of the caller's.
enum class Step { done, failed, unknown };

// The input side of parsing.
class reader {
public:
    explicit reader(const char* text) : pos_(text) {}
    const char* Position() const { return pos_; }
    void SetPosition(const char* pos) { pos_ = pos; }
    char Peek() const { return *pos_; }
    bool AtEnd() const { return *pos_ == 0; }
    void Advance() { ++pos_; }
    void SkipWhite() { datetime::SkipWhite(pos_); }
    // With a width exactly that many digits (false when fewer follow),
    // otherwise every digit there (none reads 0).  Large values saturate.
    bool Number(const Directive& d, long& value) {
        long count = Digits(d.hasWidth ? d.width : LONG_MAX, value);
        return !d.hasWidth || count == d.width;
    }
    // Every digit there, as Number reads them without a width.
    long Number() {
        const char* p = pos_;
        long value = ReadDigits(p);
        pos_ = p;
        return value;
    }
    // The digits of a decimal fraction as hundredths.
    bool Fraction(const Directive& d, long& hundredths) {
        const char* p = pos_;
        long limit = d.hasWidth ? d.width : LONG_MAX;
        long count = 0;
        long number = 0;
        for (; count < limit && IsDigit(*p); ++count, ++p) {
            if (count < 2) number = number * 10 + (*p - '0');
        }
        pos_ = p;
        hundredths = count == 1 ? number * 10 : number;
        return !d.hasWidth || count == d.width;
    }
    // A run of letters, at most width of them.  With a width, fewer letters
    // are no match: count is then 0 (the letters are still passed over).
    void Letters(const Directive& d, const char*& start, long& count) {
        const char* p = pos_;
        long limit = d.hasWidth ? d.width : LONG_MAX;
        long n = 0;
        for (; n < limit && IsLetter(*p); ++n) ++p;
        start = pos_;
        pos_ = p;
        count = d.hasWidth && n < d.width ? 0 : n;
    }

private:
    // At most limit digits into value; answers how many there were.
    // (Read into locals: a store through a character pointer could change
    // anything in memory, which would keep the compiler reloading them.)
    long Digits(long limit, long& value) {
        const char* p = pos_;
        long count = 0;
        long number = 0;
        // Nine digits stay below the saturation: no check for them.
        long plain = limit < 9 ? limit : 9;
        for (; count < plain && IsDigit(*p); ++count) number = number * 10 + (*p++ - '0');
        for (; count < limit && IsDigit(*p); ++count) number = AddDigit(number, *p++);
        pos_ = p;
        value = number;
        return count;
    }

    const char* pos_;
};

// The output side of formatting and building.  It never writes at or past
// end less one, where the terminator goes, and the text written is always
// terminated; what does not fit marks it full.
class writer {
public:
    writer(char* out, const char* end) : pos_(out), end_(end) { Terminate(); }
    char* Position() const { return pos_; }
    bool Full() const { return full_; }
    void Put(char c) {
        if (Fit(1) == 0) return;
        *pos_ = c;
        Advance(1);
    }
    void Repeat(char c, long count) {
        long fit = Fit(count);
        if (fit <= 0) return;
        for (long i = 0; i < fit; ++i) pos_[i] = c;
        Advance(fit);
    }
    // At least the width's digits (digits without a width), filled with 0 or
    // with blanks when the width began with 0.
    void Number(long value, const Directive& d, long digits) {
        Digits(value, d.hasWidth ? d.width : digits, d.blankFill ? ' ' : '0');
    }
    // Exactly width characters (cut, or blanks after), or the whole name.
    void Name(const char* name, const Directive& d) { Text(name, d.hasWidth ? d.width : -1); }
    // A template run: the width or count characters c.
    void Run(char c, const Directive& d, long count) { Repeat(c, d.hasWidth ? d.width : count); }
    void Terminate() {
        if (pos_ < end_) *pos_ = 0;
    }

private:
    // Room for the characters that still fit before the terminator.
    long Room() const { return pos_ < end_ ? end_ - pos_ - 1 : 0; }
    // How many of count characters fit; fewer mark the writer full.
    long Fit(long count) {
        long room = Room();
        if (count <= room) return count;
        full_ = true;
        return room;
    }
    // Moves past count characters just written and terminates them.
    void Advance(long count) {
        pos_ += count;
        *pos_ = 0;
    }
    // The count characters at text, as many as fit.
    void Append(const char* text, long count) {
        long fit = Fit(count);
        if (fit <= 0) return;
        for (long i = 0; i < fit; ++i) pos_[i] = text[i];
        Advance(fit);
    }
    // value with at least count digits, fill before them.  (The directive's
    // parts come by value: a directive whose address escapes to a function
    // could not be kept in registers by the loops that read it.)
    void Digits(long value, long count, char fill);
    // Exactly width characters of text (cut, or blanks after); the whole of
    // it for a negative width.
    void Text(const char* text, long width);

    char* pos_;
    const char* end_;
    bool full_ = false;
};

// What a parse did beyond its result: where the mask scan ended when it ran
// to the end of the text or the mask (null when it stopped at a directive it
// does not know), and whether it took any directive.
struct ParseReport {
    const char* stop = nullptr;
    bool took = false;
};

bool InSet(char c, const char* set);

// A literal of the mask against a character of the text: the same
// character, or any separator against any separator.
inline bool Matches(char text, char mask, const char* set) {
    return text == mask || (InSet(text, set) && InSet(mask, set));
}

// The parse loop over the directives of Steps, which has
// Step Parse(const Directive&, reader&), Step Plain(char letter, reader&)
// and bool Valid().  Plain takes the numeric directives that are a letter
// alone, the most common ones, with direct tests of the letter rather than
// the directive record and the dispatch of Parse; it answers unknown for
// the others.  set is the separator set.
template <typename Steps>
int Parse(const char*& text, const char*& mask, const char* set, Steps& steps,
          ParseReport* report = nullptr) {
    reader in(text);
    const char* m = mask;
    const char* at = mask;  // the last directive met
    bool took = false;
    int result = 0;
    for (;;) {
        in.SkipWhite();
        SkipWhite(m);
        if (*m == 0 || in.AtEnd()) break;
        if (*m != '%') {
            if (!Matches(in.Peek(), *m, set)) {
                result = -1;
                break;
            }
            in.Advance();
            ++m;
            continue;
        }
        at = m;
        Step step = steps.Plain(m[1], in);
        if (step != Step::unknown) {
            m += 2;
        } else if (Directive d; const char* next = ReadDirective(m, d)) {
            m = next;
            if (d.letter != '%') {
                step = steps.Parse(d, in);
            } else if (in.Peek() == '%') {
                in.Advance();
                step = Step::done;
            } else {
                step = Step::failed;
            }
        }
        if (step != Step::done) {
            result = step == Step::unknown ? 1 : -1;
            break;
        }
        took = true;
    }
    text = in.Position();
    mask = at;
    if (report) {
        report->took = took;
        if (result == 0) report->stop = m;
    }
    if (result != 0) return result;
    if (!steps.Valid()) return -1;
    return *m == 0 && in.AtEnd() ? 0 : 1;
}

// A nested default mask parsed in place: done only when the whole of it was
// used.
template <typename Steps>
Step ParseNested(reader& in, const char* mask, const char* set, Steps& steps) {
    const char* text = in.Position();
    ParseReport report;
    int result = Parse(text, mask, set, steps, &report);
    in.SetPosition(text);
    return result >= 0 && report.stop && *report.stop == 0 ? Step::done : Step::failed;
}

// The format and build loop over the directives of Steps, which has
// Step Emit(const Directive&, writer&): 0 at the end of the mask, 1 at an
// unknown directive (mask on it), -1 when the output is full.
template <typename Steps>
int Emit(const char*& mask, writer& out, const char* set, Steps& steps) {
    const char* m = mask;
    while (*m && !out.Full()) {
        if (*m != '%') {
            out.Put(*m == '?' ? set[0] : *m);
            ++m;
            continue;
        }
        Directive d;
        const char* next = ReadDirective(m, d);
        Step step = Step::unknown;
        if (next) {
            if (d.letter == '%') {
                out.Put('%');
                step = Step::done;
            } else {
                step = steps.Emit(d, out);
            }
        }
        if (step != Step::done) {
            mask = m;
            return step == Step::unknown ? 1 : -1;
        }
        m = next;
    }
    mask = m;
    return out.Full() ? -1 : 0;
}

// The nested default mask written in place.
template <typename Steps>
Step EmitNested(writer& out, const char* mask, const char* set, Steps& steps) {
    return Emit(mask, out, set, steps) == 0 ? Step::done : Step::failed;
}

// Runs an emit procedure (format or build) over the public pointers.
template <typename Body>
int EmitInto(char*& out, const char* end, Body body) {
    writer w(out, end);
    int result = body(w);
    out = w.Position();
    return result;
}

// Fills a 256-byte buffer by pass: pass(mask, out, end) answers 0 when
// done, -1 on failure (empty result), 1 when stopped on a '%' that is to be
// skipped and 2 to go on.
template <typename Pass>
bString FormatText(const char* mask, Pass pass) {
    char buffer[kFormatSize];
    char* out = buffer;
    buffer[0] = 0;
    for (;;) {
        int result = pass(mask, out, buffer + sizeof buffer);
        if (result == 0) break;
        if (result < 0) return bString();
        if (result == 1) ++mask;
    }
    return bString::FromText(buffer, static_cast<size_t>(out - buffer));
}

// ---- Country settings -------------------------------------------------------

// The window system's settings, built into spare: what the application
// object would hold.
const bCountry& SystemCountry(std::optional<bCountry>& spare);

// The country settings every conversion reads: the application object's,
// or without one the window system's.
inline const bCountry& CurrentCountry(std::optional<bCountry>& spare) {
    bApp* app = AppPointer();
    if (app && app->Country()) return *app->Country();
    return SystemCountry(spare);
}

// The settings of one conversion, read when it begins so that new settings
// take effect at once.  The day-half texts are the country's own.
class Settings {
public:
    Settings() : country_(CurrentCountry(spare_)) {}
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int32_t DateFormat() const { return country_.DateFormat(); }
    int32_t TimeFormat() const { return country_.TimeFormat(); }
    // A missing separator (the zero character) would end the text it is
    // written into, and a missing day-half text would drop the day half
    // from a 12-hour time: the usual values stand in for them.
    char DateSeparator() const { return Or(country_.DateSeparator(), '/'); }
    char TimeSeparator() const { return Or(country_.TimeSeparator(), ':'); }
    const char* Morning() const { return Or(country_.MorningSuffix(), "AM"); }
    const char* Afternoon() const { return Or(country_.AfternoonSuffix(), "PM"); }

private:
    static char Or(char c, char fallback) { return c != 0 ? c : fallback; }
    static const char* Or(const bString& text, const char* fallback) {
        const char* s = text;
        return s[0] != 0 ? s : fallback;
    }

    std::optional<bCountry> spare_;
    const bCountry& country_;
};

// The longest: "%2I%%%2M%%%2S %p".
struct DefaultMask {
    char text[20];
};
DefaultMask DefaultDateMask(const Settings& s);
DefaultMask DefaultTimeMask(const Settings& s);
// The sets are written a character at a time: a copy of a list built on
// the stack would be read back in wider pieces than it was written.
inline void DateSeparators(const Settings& s, char* set) {
    set[0] = set[1] = s.DateSeparator();
    set[2] = '-';
    set[3] = '/';
    set[4] = '.';
    set[5] = '?';
    set[6] = 0;
}

inline void TimeSeparators(const Settings& s, char* set) {
    set[0] = 0;
    set[1] = set[2] = s.TimeSeparator();
    set[3] = '.';
    set[4] = '?';
    set[5] = 0;
}
inline char* TimeSet(char* separators) { return separators + 1; }

// What one conversion takes from the country: the separator set and the
// mask, the country's default one when none is given.
template <size_t Size, DefaultMask (*DefaultOf)(const Settings&),
          void (*SetOf)(const Settings&, char*)>
struct Conversion {
    explicit Conversion(const char* given) {
        Settings settings;
        SetOf(settings, set);
        mask = given ? given : (fallback = DefaultOf(settings)).text;
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    char set[Size];
    const char* mask;
    DefaultMask fallback;
};
using DateConversion = Conversion<kDateSeparatorSize, DefaultDateMask, DateSeparators>;
using TimeConversion = Conversion<kTimeSeparatorSize, DefaultTimeMask, TimeSeparators>;

// The ordinal of a date given by its fields (as bDate counts them); months
// outside 0 to 11 carry into the year.
long DateOrdinal(long yearField, long month, long day);

// The date and time parsers with their reports (null for none).
int ParseDate(bDate& date, const char*& text, const char*& mask, char* separators,
              ParseReport* report);
int ParseTime(bTime& time, const char*& text, const char*& mask, char* separators,
              ParseReport* report);

// The date, the time of day of a clock reading put into the fields.
void TakeDate(bDate& date, const DATETIME& now);
void TakeTime(bTime& time, const DATETIME& now);

// ---- Names --------------------------------------------------------------------

const char* MonthName(int month);  // 0 = January
const char* MonthAbbreviation(int month);
const char* DayName(int weekday);  // 0 = Sunday
const char* DayAbbreviation(int weekday);
long LongestMonthName(bool abbreviated);
long LongestDayName(bool abbreviated);
// True when the count letters at start (one at least) begin name, letters
// compared without regard to case.
bool BeginsName(const char* start, long count, const char* name);

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
