// The month and day names of the library's string table, and the
// comparison of typed letters with a name.
#ifndef TESSERA_DATETIME_NAMES_H
#define TESSERA_DATETIME_NAMES_H

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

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
