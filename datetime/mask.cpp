// Directives, the reader and the writer.
#include "mask.h"

#include <cstring>

namespace tsr::datetime {

bool InSet(char c, const char* set) {
    if (c == 0) return false;
    for (; *set; ++set) {
        if (*set == c) return true;
    }
    return false;
}

// Digits past the second are consumed but dropped, not rounded: "5" gives 50, "05" gives 5 and
// "129" gives 12. Without a width, no digits at all succeeds with 0.
bool reader::Fraction(const Directive& d, long& hundredths) {
    hundredths = 0;
    long count = 0;
    while (IsDigit(*pos_) && (!d.hasWidth || count < d.width)) {
        if (count == 0) hundredths = (*pos_ - '0') * 10;
        if (count == 1) hundredths += *pos_ - '0';
        ++pos_;
        ++count;
    }
    return !d.hasWidth || count == d.width;
}

void reader::Letters(const Directive& d, const char*& start, long& count) {
    // start points into the input text, so only count bounds the run; no terminator follows it.
    start = pos_;
    count = 0;
    while (IsLetter(*pos_) && (!d.hasWidth || count < d.width)) {
        ++pos_;
        ++count;
    }
    if (d.hasWidth && count < d.width) count = 0;
}

void writer::Append(const char* text, long count) {
    long fit = Fit(count);
    if (fit <= 0) return;
    for (long i = 0; i < fit; ++i) pos_[i] = text[i];
    Advance(fit);
}

void writer::Repeat(char c, long count) {
    // count can be negative: Number padding 1234 to a width of 2 passes 2 - 4 = -2.
    long fit = Fit(count);
    if (fit <= 0) return;
    for (long i = 0; i < fit; ++i) pos_[i] = c;
    Advance(fit);
}

void writer::Number(long value, const Directive& d, long digits) {
    char text[24];
    char* const end = text + sizeof text;
    char* first = end;
    bool negative = value < 0;
    unsigned long magnitude = static_cast<unsigned long>(value);
    // Negated as unsigned, because negating the smallest long as a signed value would overflow.
    if (negative) magnitude = 0UL - magnitude;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    long length = end - first;
    // The sign goes before the fill and isn't counted in the width: -5 with width 3 gives "-005",
    // or "-  5" with blank fill.
    if (negative) Put('-');
    Repeat(d.blankFill ? ' ' : '0', (d.hasWidth ? d.width : digits) - length);
    Append(first, length);
}

void writer::Name(const char* name, const Directive& d) {
    long length = static_cast<long>(std::strlen(name));
    if (!d.hasWidth) {
        Append(name, length);
        return;
    }
    // With width 3 "March" is cut to "Mar"; with width 5 "May" gets two blanks after it.
    Append(name, d.width < length ? d.width : length);
    Repeat(' ', d.width - length);
}

void writer::Run(char c, const Directive& d, long count) { Repeat(c, d.hasWidth ? d.width : count); }

}  // namespace tsr::datetime
