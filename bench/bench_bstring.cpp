// bString against std::string, the same code on both: copying and assigning
// a 64-byte text, building a text by appends, comparing two equal texts.
#include <tessera/text.h>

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
