// The machinery of the mask language shared by dates, times and time stamps:
// directives, the reader of input text, the writer of output text, the
// parse and emit loops, the country's default masks and separator sets, and
// the month and day names.
#ifndef TESSERA_DATETIME_MASK_H
#define TESSERA_DATETIME_MASK_H

#include <tessera/app.h>
#include <tessera/datetime.h>

#include <cstddef>
#include <optional>

namespace tsr::datetime {

constexpr size_t kFormatSize = 256;  // format and template buffers

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline void SkipWhite(const char*& s) {
    while (IsWhite(*s)) ++s;
}
// Division and remainder rounded down, also for negative numerators.
inline long FloorDiv(long n, long d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }
inline long FloorMod(long n, long d) { return n - FloorDiv(n, d) * d; }

// One directive: %, then a flag, width digits, the letter and, for r and R,
// an argument character, for p window digits.
struct Directive {
    char flag = 0;            // '+', '-' or 0
    bool hasWidth = false;
    bool blankFill = false;   // the width began with 0
    long width = 0;
    char letter = 0;
    char argument = 0;        // of %r and %R
    long window = 0;          // digits after %p
};

// Reads the directive on whose '%' mask stands and moves mask past it;
// false (mask unchanged) when the mask ends inside it.
bool ReadDirective(const char*& mask, Directive& d);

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
    bool Number(const Directive& d, long& value);
    // The digits of a decimal fraction as hundredths.
    bool Fraction(const Directive& d, long& hundredths);
    // A run of letters, at most width of them.  With a width, fewer letters
    // are no match: count is then 0 (the letters are still passed over).
    void Letters(const Directive& d, const char*& start, long& count);

private:
    const char* pos_;
};

// The output side of formatting and building.  It never writes at or past
// end less one, where the terminator goes; what does not fit marks it full.
class writer {
public:
    writer(char* out, const char* end) : pos_(out), end_(end) { Terminate(); }
    char* Position() const { return pos_; }
    bool Full() const { return full_; }
    void Put(char c);
    void Repeat(char c, long count);
    // At least the width's digits (digits without a width), filled with 0 or
    // with blanks when the width began with 0.
    void Number(long value, const Directive& d, long digits);
    // Exactly width characters (cut, or blanks after), or the whole name.
    void Name(const char* name, const Directive& d);
    // A template run: the width or count characters c.
    void Run(char c, const Directive& d, long count);
    void Terminate();

private:
    char* pos_;
    const char* end_;
    bool full_ = false;
};

// The directives of one kind of value.
class ParseSteps {
public:
    virtual Step Parse(const Directive& d, reader& in) = 0;
    virtual bool Valid() const = 0;

protected:
    ~ParseSteps() = default;
};

class EmitSteps {
public:
    virtual Step Emit(const Directive& d, writer& out) = 0;

protected:
    ~EmitSteps() = default;
};

// What a parse did beyond its result: where the mask scan ended when it ran
// to the end of the text or the mask (null when it stopped at a directive it
// does not know), and whether it took any directive.
struct ParseReport {
    const char* stop = nullptr;
    bool took = false;
};

// The parse loop.  set is the separator set.
int Parse(const char*& text, const char*& mask, const char* set, ParseSteps& steps,
          ParseReport* report = nullptr);
// A nested default mask parsed in place: done only when the whole of it was
// used.
Step ParseNested(reader& in, const char* mask, const char* set, ParseSteps& steps);
// The format and build loop: 0 at the end of the mask, 1 at an unknown
// directive (mask on it), -1 when the output is full.
int Emit(const char*& mask, writer& out, const char* set, EmitSteps& steps);
// The nested default mask written in place.
Step EmitNested(writer& out, const char* mask, const char* set, EmitSteps& steps);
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
    return bString(buffer);
}

// ---- Country settings -------------------------------------------------------

// The five values of the country settings that dates and times read.
struct Formats {
    int32_t dateFormat = 0;
    char dateSeparator = '/';
    int32_t timeFormat = 0;
    char timeSeparator = ':';
    bString morning;
    bString afternoon;
};
Formats CurrentFormats();
// The country settings every conversion reads: the application object's,
// or without one the window system's, built into spare.
const bCountry& CurrentCountry(std::optional<bCountry>& spare);

struct DefaultMask {
    char text[16];
};
DefaultMask DefaultDateMask(const Formats& f);
DefaultMask DefaultTimeMask(const Formats& f);
void DateSeparators(const Formats& f, char* set);
void TimeSeparators(const Formats& f, char* set);
inline char* TimeSet(char* separators) { return separators + 1; }

bool InSet(char c, const char* set);

// The ordinal of a date given by its fields (as bDate counts them); months
// outside 0 to 11 carry into the year.
long DateOrdinal(long yearField, long month, long day);

// The date and time parsers with their reports (null for none).
int ParseDate(bDate& date, const char*& text, const char*& mask, char* separators, ParseReport* report);
int ParseTime(bTime& time, const char*& text, const char*& mask, char* separators, ParseReport* report);

// ---- Names --------------------------------------------------------------------

const char* MonthName(int month);        // 0 = January
const char* MonthAbbreviation(int month);
const char* DayName(int weekday);        // 0 = Sunday
const char* DayAbbreviation(int weekday);
long LongestMonthName(bool abbreviated);
long LongestDayName(bool abbreviated);
// True when the count letters at start (one at least) begin name, letters
// compared without regard to case.
bool BeginsName(const char* start, long count, const char* name);

}  // namespace tsr::datetime

#endif
