// What time stamps take from the date and time parts: the date ordinal, the
// parsers with their reports and the clock reading put into the fields.
#ifndef TESSERA_DATETIME_STAMPPARTS_H
#define TESSERA_DATETIME_STAMPPARTS_H

#include <os2/doscalls.h>
#include <tessera/datetime.h>

#include "maskparse.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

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

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
