// Division and remainder rounded down, also for negative numerators: the
// calendar and clock arithmetic of dates, times and their differences.
#ifndef TESSERA_DATETIME_FLOORDIV_H
#define TESSERA_DATETIME_FLOORDIV_H

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

inline long FloorDiv(long n, long d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }
inline long FloorMod(long n, long d) { return n - FloorDiv(n, d) * d; }

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
