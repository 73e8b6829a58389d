// Parsing by a mask: the reader of the input text and the parse loop that
// hands each directive to the steps of a date or a time.
#ifndef TESSERA_DATETIME_MASKPARSE_H
#define TESSERA_DATETIME_MASKPARSE_H

#include <climits>

#include "maskdirective.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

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

// What a parse did beyond its result: where the mask scan ended when it ran
// to the end of the text or the mask (null when it stopped at a directive it
// does not know), and whether it took any directive.
struct ParseReport {
    const char* stop = nullptr;
    bool took = false;
};

// True when c (not the zero character) is one of the set.
inline bool InSet(char c, const char* set) {
    if (c == 0) return false;
    for (; *set; ++set) {
        if (*set == c) return true;
    }
    return false;
}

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

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
