// One directive of the mask language read from a mask, the digit runs that
// widths and numbers are made of, and how a directive went.
#ifndef TESSERA_DATETIME_MASKDIRECTIVE_H
#define TESSERA_DATETIME_MASKDIRECTIVE_H

#include <climits>

#include "characters.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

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

// At most limit digits at s into value, s left after them; answers how many
// there were.  Nine digits stay below the saturation: no check for them.
// (Read into locals: a store through a character pointer could change
// anything in memory, which would keep the compiler reloading them.)
inline long TakeDigits(const char*& s, long limit, long& value) {
    const char* p = s;
    long count = 0;
    long number = 0;
    long plain = limit < 9 ? limit : 9;
    for (; count < plain && IsDigit(*p); ++count) number = number * 10 + (*p++ - '0');
    for (; count < limit && IsDigit(*p); ++count) number = AddDigit(number, *p++);
    s = p;
    value = number;
    return count;
}

// Every digit at s, as TakeDigits reads them: a run too long to be exact in
// ReadDigits' own loop, a rare one.
long ReadLongDigits(const char* s);

// Every digit at s (none reads 0), as TakeDigits reads them.  The run is
// read without a check per digit, wrapping in unsigned arithmetic, and read
// again by ReadLongDigits when it is too long for that to be exact.
inline long ReadDigits(const char*& s) {
    const char* start = s;
    const char* p = start;
    unsigned long number = 0;
    for (;;) {
        // Below '0' the difference wraps to a large value.
        unsigned long digit = static_cast<unsigned char>(*p) - static_cast<unsigned long>('0');
        if (digit > 9) break;
        number = number * 10 + digit;
        ++p;
    }
    s = p;
    return p - start <= 9 ? static_cast<long>(number) : ReadLongDigits(start);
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

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
