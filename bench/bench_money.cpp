// bMoney against plain C conversions of the same amounts under the United
// States currency settings: parsing "$1,234.56" against a strtol-based parse,
// formatting 123456 against snprintf into a std::string.  bMoney reads the
// application's country settings at every conversion; the plain side copies
// the same settings out of a record of its own at every conversion too, and
// uses them instead of fixed characters.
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

// The currency settings of the plain side, with the values the application
// object reads from its profile.
struct PlainSettings {
    std::string symbol = "$";
    char thousands = ',';
    char decimal = '.';
    int places = 2;
};
PlainSettings settingsRecord;
const PlainSettings* volatile plainSettings = &settingsRecord;

// The settings of one conversion, copied from the record as bMoney copies its
// country's.
struct Currency {
    char symbol[8];
    char thousands;
    char decimal;
    int places;
    long scale;
};

Currency CurrentCurrency() {
    const PlainSettings& settings = *plainSettings;
    Currency c{};
    std::strncpy(c.symbol, settings.symbol.c_str(), sizeof c.symbol - 1);
    c.thousands = settings.thousands;
    c.decimal = settings.decimal;
    c.places = settings.places;
    c.scale = 1;
    for (int i = 0; i < c.places; ++i) c.scale *= 10;
    return c;
}

// Drops the symbol and the thousands separators, then reads the whole units
// and the places after the decimal mark with strtol.
long ParsePlain(const char* s, bool& ok) {
    const Currency c = CurrentCurrency();
    const size_t symbolLength = std::strlen(c.symbol);
    char digits[32];
    size_t length = 0;
    while (*s && length + 1 < sizeof digits) {
        if (symbolLength && std::strncmp(s, c.symbol, symbolLength) == 0) {
            s += symbolLength;
            continue;
        }
        if (*s != c.thousands) digits[length++] = *s;
        ++s;
    }
    digits[length] = 0;
    char* end = nullptr;
    long whole = std::strtol(digits, &end, 10);
    long fraction = 0;
    if (*end == c.decimal) {
        const char* first = end + 1;
        fraction = std::strtol(first, &end, 10);
        if (end - first != c.places) ok = false;
    }
    ok = ok && *end == 0;
    return whole * c.scale + fraction;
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
        const Currency c = CurrentCurrency();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s%ld%c%0*ld", c.symbol, value / c.scale, c.decimal,
                      c.places, value % c.scale);
        std::string formatted(buffer);
        benchmark::DoNotOptimize(formatted);
    }
}

}  // namespace

TSR_BENCH_PAIR("bMoney parse ($1,234.56)", ParseMoney, ParseStrtol);
TSR_BENCH_PAIR("bMoney format ($1234.56)", FormatMoney, FormatSnprintf);
