// A mux-wait wake-up against a single event wake-up of the same shape: a
// partner thread waits, is woken by one post, resets and answers.  On the
// mux-wait side it waits on a list of several events of which one is posted.
#include <os2/os2.h>

#include <atomic>
#include <thread>

#include "ratio.h"

namespace {

constexpr int kListEvents = 4;

struct Events {
    Events() {
        for (HEV& h : list) DosCreateEventSem(nullptr, &h, 0, FALSE);
        DosCreateEventSem(nullptr, &pong, 0, FALSE);
    }
    ~Events() {
        for (HEV h : list) DosCloseEventSem(h);
        DosCloseEventSem(pong);
    }
    HEV list[kListEvents] = {};
    HEV pong = 0;
};

// The list's waiter.
struct MuxWaiter {
    explicit MuxWaiter(const Events& events) {
        SEMRECORD records[kListEvents];
        for (int i = 0; i < kListEvents; ++i) records[i] = {events.list[i], static_cast<ULONG>(i)};
        DosCreateMuxWaitSem(nullptr, &mux, kListEvents, records, DCMW_WAIT_ANY);
    }
    ~MuxWaiter() { DosCloseMuxWaitSem(mux); }
    void Wait() {
        ULONG user = 0;
        DosWaitMuxWaitSem(mux, SEM_INDEFINITE_WAIT, &user);
    }
    HMUX mux = 0;
};

// The single event's waiter: the posted event of the list alone.
struct EventWaiter {
    explicit EventWaiter(const Events& events) : ping(events.list[kListEvents - 1]) {}
    void Wait() { DosWaitEventSem(ping, SEM_INDEFINITE_WAIT); }
    HEV ping;
};

template <typename Waiter>
void WakeUp(benchmark::State& state) {
    Events events;
    Waiter waiter(events);
    HEV ping = events.list[kListEvents - 1];
    std::atomic<bool> done{false};
    std::thread partner([&] {
        ULONG posts = 0;
        for (;;) {
            waiter.Wait();
            DosResetEventSem(ping, &posts);
            if (done) return;
            DosPostEventSem(events.pong);
        }
    });
    ULONG posts = 0;
    for (auto _ : state) {
        DosPostEventSem(ping);
        DosWaitEventSem(events.pong, SEM_INDEFINITE_WAIT);
        DosResetEventSem(events.pong, &posts);
    }
    done = true;
    DosPostEventSem(ping);
    partner.join();
}

void MuxWaitWakeUp(benchmark::State& state) { WakeUp<MuxWaiter>(state); }
void EventWakeUp(benchmark::State& state) { WakeUp<EventWaiter>(state); }

}  // namespace

TSR_BENCH_PAIR("muxwait_wakeup", MuxWaitWakeUp, EventWakeUp);
