// Dates and time stamps against the C library: bDate::SetDate and
// bDate::Format against strptime and strftime with the same format, for a
// numeric date and one with a month name, and the same for bTimeStamp::SetTime
// and bTimeStamp::Format. Both sides produce a string object from a format.
// The conversions read the application object's country settings, so one is
// made first, over a temporary profile folder. Both sides run with a second
// thread alive: the C library skips its atomic operations and locks in a
// process of one thread, which would favour whichever side relies on them.
#include <tessera/app.h>
#include <tessera/datetime.h>

#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdlib.h>
#include <string>
#include <thread>

#include "ratio.h"

namespace {

// The application object with the United States settings, from a profile
// folder of its own.
constexpr const char* national[][2] = {{"iCountry", "1"}, {"iDate", "0"}, {"sDate", "/"},
                                       {"iTime", "0"},    {"sTime", ":"}, {"s1159", "AM"},
                                       {"s2359", "PM"}};

// A thread that only waits, from construction to destruction.
class SecondThread {
public:
    SecondThread() : thread([this] { Park(); }) {}
    ~SecondThread() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        wake.notify_one();
        thread.join();
    }

private:
    void Park() {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [this] { return done; });
    }

    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

class Setting {
public:
    Setting() {
        char pattern[] = "/tmp/tsr-bench-datetime-XXXXXX";
        if (mkdtemp(pattern)) root = pattern;
        setenv("TESSERA_PROFILE_DIR", root.c_str(), 1);
        bProfile user(0UL);
        for (const auto& [key, value] : national) user.SetKeyValue("PM_National", key, value);
        app = new bApp;
    }
    ~Setting() {
        delete app;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    SecondThread second;
    std::string root;
    bApp* app = nullptr;
};

// Every benchmark of both sides begins here, so each runs in the same process state.
void Prepare() { static Setting setting; }

struct Case {
    const char* text;
    const char* mask;  // the same format for both sides
};

constexpr Case numericDate{"03/05/1996", "%m/%d/%Y"};
constexpr Case namedDate{"March 05, 1996", "%B %d, %Y"};
constexpr Case timeStamp{"03/05/1996 14:25:36", "%m/%d/%Y %H:%M:%S"};

// ---- bDate and bTimeStamp ---------------------------------------------------------

template <typename Value>
int SetValue(Value& value, const Case& c);

template <>
int SetValue(bDate& value, const Case& c) {
    return value.SetDate(c.text, c.mask);
}

template <>
int SetValue(bTimeStamp& value, const Case& c) {
    return value.SetTime(c.text, c.mask);
}

template <typename Value, const Case& c>
void ParseTessera(benchmark::State& state) {
    Prepare();
    Value value;
    for (auto _ : state) {
        int done = SetValue(value, c);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(value);
    }
    if (!SetValue(value, c)) state.SkipWithError("the text did not parse");
    state.SetItemsProcessed(state.iterations());
}

template <typename Value, const Case& c>
void FormatTessera(benchmark::State& state) {
    Prepare();
    Value value;
    if (!SetValue(value, c)) return state.SkipWithError("the text did not parse");
    for (auto _ : state) {
        bString text = value.Format(c.mask);
        benchmark::DoNotOptimize(text);
    }
    if (std::strcmp(value.Format(c.mask), c.text) != 0) state.SkipWithError("wrong text");
    state.SetItemsProcessed(state.iterations());
}

// ---- The C library ---------------------------------------------------------------

template <const Case& c>
void ParseStd(benchmark::State& state) {
    Prepare();
    tm value{};
    for (auto _ : state) {
        const char* end = strptime(c.text, c.mask, &value);
        benchmark::DoNotOptimize(end);
        benchmark::DoNotOptimize(value);
    }
    const char* end = strptime(c.text, c.mask, &value);
    if (!end || *end != 0) state.SkipWithError("the text did not parse");
    state.SetItemsProcessed(state.iterations());
}

template <const Case& c>
void FormatStd(benchmark::State& state) {
    Prepare();
    tm value{};
    if (!strptime(c.text, c.mask, &value)) return state.SkipWithError("the text did not parse");
    for (auto _ : state) {
        char buffer[256];
        std::strftime(buffer, sizeof buffer, c.mask, &value);
        std::string text(buffer);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

TSR_BENCH_PAIR("date parse %m/%d/%Y", (ParseTessera<bDate, numericDate>), ParseStd<numericDate>);
TSR_BENCH_PAIR("date format %m/%d/%Y", (FormatTessera<bDate, numericDate>), FormatStd<numericDate>);
TSR_BENCH_PAIR("date parse %B %d, %Y", (ParseTessera<bDate, namedDate>), ParseStd<namedDate>);
TSR_BENCH_PAIR("date format %B %d, %Y", (FormatTessera<bDate, namedDate>), FormatStd<namedDate>);
TSR_BENCH_PAIR("time stamp parse %m/%d/%Y %H:%M:%S", (ParseTessera<bTimeStamp, timeStamp>),
               ParseStd<timeStamp>);
TSR_BENCH_PAIR("time stamp format %m/%d/%Y %H:%M:%S", (FormatTessera<bTimeStamp, timeStamp>),
               FormatStd<timeStamp>);
