// Benchmarks come in pairs named "<case>/tessera" and "<case>/std"; the
// shared main runs them and prints, for every case, ours divided by theirs.
#ifndef TESSERA_BENCH_RATIO_H
#define TESSERA_BENCH_RATIO_H

#include <benchmark/benchmark.h>

// Registers the pair for one case.
#define TSR_BENCH_PAIR(caseName, ours, theirs)  \
    BENCHMARK(ours)->Name(caseName "/tessera"); \
    BENCHMARK(theirs)->Name(caseName "/std")

#endif
