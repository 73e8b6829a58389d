// Helpers of the doscalls tests.
#ifndef TESSERA_TEST_DOSCALLS_SUPPORT_H
#define TESSERA_TEST_DOSCALLS_SUPPORT_H

#include <os2/os2.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace dostest {

// A semaphore name unique to this test process.
inline std::string UniqueName(const std::string& stem) {
    return "\\SEM32\\TSRTEST\\" + stem + "." + std::to_string(getpid());
}

// Waits (bounded) until pred holds.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

constexpr ULONG kStack = 256 * 1024;
constexpr ULONG kBound = 10000;  // ms

// An event semaphore for the length of a test.
class Event {
public:
    Event() { DosCreateEventSem(nullptr, &hev_, 0, FALSE); }
    ~Event() { DosCloseEventSem(hev_); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Post() { DosPostEventSem(hev_); }
    APIRET Wait(ULONG ms = kBound) { return DosWaitEventSem(hev_, ms); }

private:
    HEV hev_ = 0;
};

}  // namespace dostest

#endif
