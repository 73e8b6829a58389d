// The separator sets of dates and times, and what one conversion takes from
// the country: its set and its mask.
#ifndef TESSERA_DATETIME_SEPARATORS_H
#define TESSERA_DATETIME_SEPARATORS_H

#include <tessera/datetime.h>

#include <cstddef>

#include "masksettings.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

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

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
