// Helpers of the pmwin tests: threads with bounded joins, threads with a
// message queue, and a fixture giving the test's thread a queue.
#ifndef TESSERA_TEST_PMWIN_SUPPORT_H
#define TESSERA_TEST_PMWIN_SUPPORT_H

#include <os2/os2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/pmwin/internal.h"

namespace pmtest {

constexpr int kBoundMs = 10000;

// Ends the test program as failed: a thread that missed its bound cannot be
// stopped safely, and the test must not hang.
[[noreturn]] inline void Overran(const char* what) {
    std::fprintf(stderr, "timed out: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

// Waits at most kBoundMs for a future.
template <typename T>
T GetBounded(std::future<T>& future, const char* what) {
    if (future.wait_for(std::chrono::milliseconds(kBoundMs)) != std::future_status::ready)
        Overran(what);
    return future.get();
}

// A thread whose join is bounded.
class TestThread {
public:
    explicit TestThread(std::function<void()> body) {
        done_ = finished_.get_future();
        thread_ = std::thread([this, body = std::move(body)] {
            body();
            finished_.set_value();
        });
    }
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;
    ~TestThread() { Join(); }

    void Join() {
        if (!thread_.joinable()) return;
        GetBounded(done_, "joining a test thread");
        thread_.join();
    }

private:
    std::promise<void> finished_;
    std::future<void> done_;
    std::thread thread_;
};

// What a queue thread does with its queue after its body.
enum class Leave { Clean, AsIs };

// A thread with an anchor block and a queue that runs body(hmq).  The
// constructor returns once the queue exists.
class QueueThread {
public:
    explicit QueueThread(std::function<void(HMQ)> body, Leave leave = Leave::Clean)
        : thread_([this, body = std::move(body), leave] {
              HAB hab = WinInitialize(0);
              HMQ hmq = WinCreateMsgQueue(hab, 0);
              created_.set_value(hmq);
              if (hmq) body(hmq);
              if (leave == Leave::AsIs) return;
              WinDestroyMsgQueue(hmq);
              WinTerminate(hab);
          }) {
        std::future<HMQ> created = created_.get_future();
        hmq_ = GetBounded(created, "creating a queue thread");
    }

    HMQ Hmq() const { return hmq_; }
    void Join() { thread_.Join(); }

private:
    std::promise<HMQ> created_;
    HMQ hmq_ = 0;
    TestThread thread_;
};

// The test's own thread with an anchor block and a queue.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, 0u);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_NE(hmq_, 0u);
        WinGetLastError(hab_);
    }
    void TearDown() override {
        if (hmq_) WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    // The code of the last error (its low 16 bits).
    ULONG LastCode() { return ERRORIDERROR(WinGetLastError(hab_)); }

    // Takes every waiting message's id.
    std::vector<ULONG> Drain() {
        std::vector<ULONG> ids;
        QMSG m;
        while (WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE)) ids.push_back(m.msg);
        return ids;
    }

    HAB hab_ = 0;
    HMQ hmq_ = 0;
};

// Waits at most kBoundMs until the queue holds what bits names.
inline bool WaitForStatus(HMQ hmq, ULONG bits) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (std::chrono::steady_clock::now() < end) {
        tsr::win::Queue* queue = tsr::win::FindQueue(hmq);
        if (queue && (queue->Status() & bits) == bits) return true;
        std::this_thread::yield();
    }
    return false;
}

}  // namespace pmtest

#endif
