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
        long count = TakeDigits(pos_, d.hasWidth ? d.width : LONG_MAX, value);
        return !d.hasWidth || count == d.width;
    }
    // Every digit there, as Number reads them without a width.
    long Number() { return ReadDigits(pos_); }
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
    const char* pos_;
};

// Where the mask scan of a parse ended when it ran to the end of the text or
// the mask; null when it stopped at a directive it does not know.
struct ParseReport {
    const char* stop = nullptr;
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

// A directive %% against the text: the character '%'.
inline Step Percent(reader& in) {
    if (in.Peek() != '%') return Step::failed;
    in.Advance();
    return Step::done;
}

// The parse loop over the directives of Steps, which has
// Step Parse(const Directive&, reader&), Step Plain(char letter, reader&),
// bool Valid() and const char* Separators().  Plain takes the numeric
// directives that are a letter alone, the most common ones, with direct
// tests of the letter rather than the directive record and the dispatch of
// Parse; it answers unknown for the others.  Literals of the mask match by
// the separator set that Separators answers at each of them.  The branches
// out of the common case, a text that matches, are marked unlikely: laid
// out to fall through, they cost the loop the least.
template <typename Steps>
int Parse(const char*& text, const char*& mask, Steps& steps, ParseReport* report = nullptr) {
    reader in(text);
    const char* m = mask;
    const char* at = mask;  // the last directive met
    int result = 0;
    for (;;) {
        // White space and the end are both at or below the blank: one test
        // of each side finds neither, the common case.
        if (AtOrBelowBlank(in.Peek()) || AtOrBelowBlank(*m)) [[unlikely]] {
            in.SkipWhite();
            SkipWhite(m);
            if (*m == 0 || in.AtEnd()) break;
        }
        if (*m != '%') {
            if (!Matches(in.Peek(), *m, steps.Separators())) [[unlikely]] {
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
            // On a reader of its own: the address of the loop's reader is
            // never taken, so that it stays in a register.
            reader own(in.Position());
            step = steps.Parse(d, own);
            in.SetPosition(own.Position());
        }
        if (step != Step::done) [[unlikely]] {
            result = step == Step::unknown ? 1 : -1;
            break;
        }
    }
    text = in.Position();
    mask = at;
    if (report && result == 0) report->stop = m;
    if (result != 0) return result;
    if (!steps.Valid()) return -1;
    return *m == 0 && in.AtEnd() ? 0 : 1;
}

// A nested default mask parsed in place: done only when the whole of it was
// used.
template <typename Steps>
Step ParseNested(reader& in, const char* mask, Steps& steps) {
    const char* text = in.Position();
    ParseReport report;
    int result = Parse(text, mask, steps, &report);
    in.SetPosition(text);
    return result >= 0 && report.stop && *report.stop == 0 ? Step::done : Step::failed;
}

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
