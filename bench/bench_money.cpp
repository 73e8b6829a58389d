// bMoney against plain C conversions of the same amounts under the United
// States currency settings: parsing "$1,234.56" against a strtol-based
// parse, formatting 123456 against snprintf.
#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/datetime.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

#include "ratio.h"

namespace {

constexpr char text[] = "$1,234.56";
constexpr int32_t amount = 123456;

// An application object whose country settings are the United States
// conventions, from a profile folder of this run.
class Application {
public:
    Application() {
        char pattern[] = "/tmp/tsr-bench-money-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        setenv("TESSERA_PROFILE_DIR", pattern, 1);
        const char* keys[][2] = {{"sCurrency", "$"},
                                 {"iCurrency", "0"},
                                 {"sThousand", ","},
                                 {"sDecimal", "."},
                                 {"iDigits", "2"}};
        for (const auto& key : keys)
            PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz(key[0]),
                                  tsr::Psz(key[1]));
        app = std::make_unique<bApp>();
    }
    ~Application() {
        app.reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

private:
    std::string folder;
    std::unique_ptr<bApp> app;
};

void UseUnitedStates() { static const Application application; }

void ParseMoney(benchmark::State& state) {
    UseUnitedStates();
    bMoney money;
    for (auto _ : state) {
        unsigned long result = money.Parse(text, 1);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(money.amount);
    }
}

// Drops the symbol and the separators, then reads the whole units and the
// two places with strtol.
long ParsePlain(const char* s, bool& ok) {
    char digits[32];
    size_t length = 0;
    for (; *s && length + 1 < sizeof digits; ++s)
        if (*s != '$' && *s != ',') digits[length++] = *s;
    digits[length] = 0;
    char* end = nullptr;
    long whole = std::strtol(digits, &end, 10);
    long cents = 0;
    if (*end == '.') {
        const char* fraction = end + 1;
        cents = std::strtol(fraction, &end, 10);
        if (end - fraction != 2) ok = false;
    }
    ok = ok && *end == 0;
    return whole * 100 + cents;
}

void ParseStrtol(benchmark::State& state) {
    for (auto _ : state) {
        bool ok = true;
        long value = ParsePlain(text, ok);
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(ok);
    }
}

void FormatMoney(benchmark::State& state) {
    UseUnitedStates();
    bMoney money;
    money.amount = amount;
    for (auto _ : state) {
        bString formatted = money.Format(bMoney::kSymbol);
        benchmark::DoNotOptimize(formatted);
    }
}

void FormatSnprintf(benchmark::State& state) {
    int32_t value = amount;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "$%d.%02d", value / 100, value % 100);
        benchmark::DoNotOptimize(buffer);
    }
}

}  // namespace

TSR_BENCH_PAIR("bMoney parse ($1,234.56)", ParseMoney, ParseStrtol);
TSR_BENCH_PAIR("bMoney format ($1234.56)", FormatMoney, FormatSnprintf);
