// bString against std::string, the same code on both: copying and assigning
// a 64-byte text, building a text by appends, comparing two equal texts.
// Then long runs of appends, 10,000 to 1,000,000, to a string of the plain
// form and to one of the buffer form: the time per append should stay the
// same as the runs grow.  The allocator keeps the memory of these long runs
// (fixed thresholds instead of glibc's moving ones), so that neither side's
// time hangs on whether its last blocks happen to cross the threshold at
// which freed memory goes back to the system and comes back as new pages.
#include <tessera/text.h>

#include <malloc.h>
#include <string>

#include "ratio.h"

namespace {

constexpr char text64[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.,";
static_assert(sizeof(text64) - 1 == 64);
constexpr char piece[] = "0123456789abcdef";
constexpr int pieces = 8;

template <typename String>
void Copy(benchmark::State& state) {
    const String source(text64);
    for (auto _ : state) {
        String copy(source);
        benchmark::DoNotOptimize(copy);
    }
}

// Alternates between two texts so that every assignment is a real change.
template <typename String>
void Assign(benchmark::State& state) {
    const String first(text64), second(text64 + 1);
    String target(first);
    for (auto _ : state) {
        target = second;
        benchmark::DoNotOptimize(target);
        target = first;
        benchmark::DoNotOptimize(target);
    }
}

template <typename String>
void Append(benchmark::State& state) {
    for (auto _ : state) {
        String text;
        for (int i = 0; i < pieces; ++i) text += piece;
        benchmark::DoNotOptimize(text);
    }
}

// A string of the buffer form, made by the sized constructor.
class BufferString : public bString {
public:
    BufferString() : bString(nullptr, 0) {}
};

// Blocks up to 32 MiB from the heap, which is trimmed only beyond 256 MiB.
bool KeepHeap() {
    static const bool kept =
        mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return kept;
}

// The piece as a pointer read at run time: std::string's inline append can
// no longer take the length of the literal at compile time, and both sides
// measure it as they append.
const char* volatile measuredPiece = piece;

template <typename String, int count, bool measured = false>
void Appends(benchmark::State& state) {
    if (!KeepHeap()) return state.SkipWithError("the allocator refused its thresholds");
    for (auto _ : state) {
        String text;
        const char* const source = measured ? measuredPiece : piece;
        for (int i = 0; i < count; ++i) text += source;
        benchmark::DoNotOptimize(text);
    }
    state.counters["per append"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename String>
void Compare(benchmark::State& state) {
    const String left(text64), right(text64);
    for (auto _ : state) {
        bool equal = left == right;
        benchmark::DoNotOptimize(equal);
    }
}

}  // namespace

TSR_BENCH_PAIR("bString copy (64 bytes)", Copy<bString>, Copy<std::string>);
TSR_BENCH_PAIR("bString assignment x2 (64 bytes)", Assign<bString>, Assign<std::string>);
TSR_BENCH_PAIR("bString append (8 x 16 bytes)", Append<bString>, Append<std::string>);
TSR_BENCH_PAIR("bString compare (64 bytes, equal)", Compare<bString>, Compare<std::string>);
TSR_BENCH_PAIR("bString 10k appends (16 bytes)", (Appends<bString, 10000>),
               (Appends<std::string, 10000>));
TSR_BENCH_PAIR("bString 100k appends (16 bytes)", (Appends<bString, 100000>),
               (Appends<std::string, 100000>));
TSR_BENCH_PAIR("bString 1M appends (16 bytes)", (Appends<bString, 1000000>),
               (Appends<std::string, 1000000>));
TSR_BENCH_PAIR("bString 100k appends (16 bytes, length at run time)",
               (Appends<bString, 100000, true>), (Appends<std::string, 100000, true>));
TSR_BENCH_PAIR("bString buffer form 100k appends (16 bytes)", (Appends<BufferString, 100000>),
               (Appends<std::string, 100000>));
