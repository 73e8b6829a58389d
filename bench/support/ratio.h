// Benchmarks come in pairs named "<case>/tessera" and "<case>/std"; the
// shared main (ratio.cpp), linked into every benchmark program, runs them and
// prints, for every case, the median time of ours divided by the median time
// of theirs.  Before the first benchmark it starts a second thread that waits
// idle until the program ends, so that every benchmark runs in a process with
// two threads (glibc and libstdc++ skip their atomic instructions and locks
// while a process has one thread).  Each benchmark runs kRepetitions times
// unless the command line gives --benchmark_repetitions.
#ifndef TESSERA_BENCH_RATIO_H
#define TESSERA_BENCH_RATIO_H

#include <benchmark/benchmark.h>

namespace tsr::bench {

constexpr int kRepetitions = 5;

}  // namespace tsr::bench

// Registers the pair for one case.
#define TSR_BENCH_PAIR(caseName, ours, theirs)  \
    BENCHMARK(ours)->Name(caseName "/tessera"); \
    BENCHMARK(theirs)->Name(caseName "/std")

#endif
