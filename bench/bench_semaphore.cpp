// Semaphores against the standard primitives: an uncontended recursive
// mutex, an event ping-pong between two threads and an uncontended read lock
// (with a second thread alive).
#include <tessera/semaphores.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "ratio.h"

namespace {

void MutexTessera(benchmark::State& state) {
    bMutexSemaphore mutex;
    for (auto _ : state) {
        mutex.Request(-1);
        mutex.Release();
    }
}

void MutexStd(benchmark::State& state) {
    std::recursive_mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}

// A posted/reset event made of a mutex and a condition variable, used the
// way the ping-pong uses a bEventSemaphore.
class StdEvent {
public:
    void Post() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            posted = true;
        }
        changed.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [this] { return posted; });
    }
    void Reset() {
        std::lock_guard<std::mutex> hold(mutex);
        posted = false;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool posted = false;
};

struct TesseraEvent {
    bEventSemaphore event;
    void Post() { event.Post(); }
    void Wait() { event.Wait(-1); }
    void Reset() { event.Reset(); }
};

// One iteration: ping the partner thread and wait for its answer.
template <typename Event>
void PingPong(benchmark::State& state) {
    Event ping, pong;
    std::atomic<bool> done{false};
    std::thread partner([&] {
        for (;;) {
            ping.Wait();
            ping.Reset();
            if (done) return;
            pong.Post();
        }
    });
    for (auto _ : state) {
        ping.Post();
        pong.Wait();
        pong.Reset();
    }
    done = true;
    ping.Post();
    partner.join();
}

void ReadLockTessera(benchmark::State& state) {
    bRWSemaphore lock(bRWSemaphore::readersFirst);
    for (auto _ : state) {
        lock.Request(0, -1);
        lock.Release();
    }
}

void ReadLockStd(benchmark::State& state) {
    std::shared_mutex lock;
    for (auto _ : state) {
        lock.lock_shared();
        lock.unlock_shared();
    }
}

}  // namespace

TSR_BENCH_PAIR("mutex request+release (uncontended)", MutexTessera, MutexStd);
TSR_BENCH_PAIR("event ping-pong (two threads)", PingPong<TesseraEvent>, PingPong<StdEvent>);
TSR_BENCH_PAIR("read lock request+release (uncontended, second thread alive)", ReadLockTessera,
               ReadLockStd);
