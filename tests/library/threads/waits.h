// Bounded waits for the thread tests: nothing here sleeps, every wait ends
// at its deadline.
#ifndef TESSERA_TESTS_THREADS_WAITS_H
#define TESSERA_TESTS_THREADS_WAITS_H

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

namespace tsrtest {

constexpr int boundMs = 10000;

// Polls pred, yielding between tries, until it holds or timeoutMs passed.
template <typename Pred>
bool WaitUntil(Pred pred, int timeoutMs = boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// True when the future becomes ready within timeoutMs.
template <typename T>
bool Ready(std::future<T>& future, int timeoutMs = boundMs) {
    return future.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

// Ends the test program when a thread under test is stuck, so that a
// deadlock fails the test at once instead of hanging it.
template <typename T>
void RequireReady(std::future<T>& future, const char* what, int timeoutMs = boundMs) {
    if (Ready(future, timeoutMs)) return;
    std::fprintf(stderr, "stuck: %s did not finish within %d ms\n", what, timeoutMs);
    std::fflush(stderr);
    std::_Exit(1);
}

// A semaphore name unique to this test process.
inline std::string UniqueName(const char* stem) {
    return std::string(stem) + std::to_string(getpid());
}

}  // namespace tsrtest

#endif
