// Window messages against their plainest equivalents: a message sent on the
// window's own thread against a direct call of its procedure; a message
// posted, got and dispatched against a locked deque of the same records; a
// message sent to another thread's window against a futex ping-pong between
// two threads; a window object's dispatch through a table of 100 handlers
// against a std::map lookup and the same member call.  Then timers: starting
// and stopping n timers (the cost of one should not grow with n) and a look
// into an empty queue while n timers run (the same with 10 as with 10,000).
#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ratio.h"
#include "windowthread.h"

namespace {

std::atomic<ULONG> total{0};

MRESULT EXPENTRY CountingProc(HWND, ULONG msg, MPARAM mp1, MPARAM) {
    if (msg != WM_USER) return 0;
    ULONG now = total.load(std::memory_order_relaxed) + LONGFROMMP(mp1);
    total.store(now, std::memory_order_relaxed);
    return MRFROMLONG(now);
}

// The procedure called the way a message loop of our own would call it.
PFNWP volatile directProc = CountingProc;

constexpr const char* kClass = "BenchCounting";

// The calling thread's window manager and one window of a counting class.
class OneWindow {
public:
    OneWindow() {
        WinRegisterClass(thread_.Hab(), tsr::Psz(kClass), CountingProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_OBJECT, tsr::Psz(kClass), tsr::Psz(""), 0, 0, 0, 0, 0, 0,
                                HWND_TOP, 0, nullptr, nullptr);
    }
    ~OneWindow() { WinDestroyWindow(hwnd_); }
    OneWindow(const OneWindow&) = delete;
    OneWindow& operator=(const OneWindow&) = delete;

    HAB Hab() const { return thread_.Hab(); }
    HMQ Hmq() const { return thread_.Hmq(); }
    HWND Hwnd() const { return hwnd_; }

private:
    WindowThread thread_;
    HWND hwnd_ = 0;
};

// ---- Sent on the same thread ---------------------------------------------------

void SendTessera(benchmark::State& state) {
    OneWindow window;
    if (!window.Hwnd()) state.SkipWithError("no window");
    ULONG i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(WinSendMsg(window.Hwnd(), WM_USER, MPFROMLONG(++i), 0));
}

void SendDirect(benchmark::State& state) {
    OneWindow window;
    ULONG i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(directProc(window.Hwnd(), WM_USER, MPFROMLONG(++i), 0));
}

// ---- Posted, got and dispatched ------------------------------------------------

void PostTessera(benchmark::State& state) {
    OneWindow window;
    if (!window.Hwnd()) state.SkipWithError("no window");
    ULONG i = 0;
    QMSG m;
    for (auto _ : state) {
        WinPostMsg(window.Hwnd(), WM_USER, MPFROMLONG(++i), 0);
        WinGetMsg(window.Hab(), &m, 0, 0, 0);
        benchmark::DoNotOptimize(WinDispatchMsg(window.Hab(), &m));
    }
}

// The same records through a mutex-guarded deque: pushed, popped, and the
// procedure called.
void PostDeque(benchmark::State& state) {
    OneWindow window;
    std::mutex lock;
    std::deque<QMSG> queue;
    ULONG i = 0;
    QMSG m;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(QMSG{window.Hwnd(), WM_USER, MPFROMLONG(++i), nullptr, 0, {0, 0}, 0});
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            m = queue.front();
            queue.pop_front();
        }
        benchmark::DoNotOptimize(directProc(m.hwnd, m.msg, m.mp1, m.mp2));
    }
}

// ---- Sent to another thread -------------------------------------------------------

// A thread with a queue and a counting window, running its message loop
// until WM_QUIT.
class PartnerThread {
public:
    PartnerThread() {
        std::promise<std::pair<HWND, HMQ>> made;
        thread_ = std::thread([&made] {
            OneWindow window;
            made.set_value({window.Hwnd(), window.Hmq()});
            QMSG m;
            while (WinGetMsg(window.Hab(), &m, 0, 0, 0)) WinDispatchMsg(window.Hab(), &m);
        });
        std::tie(hwnd_, hmq_) = made.get_future().get();
    }
    ~PartnerThread() {
        WinPostQueueMsg(hmq_, WM_QUIT, 0, 0);
        thread_.join();
    }
    PartnerThread(const PartnerThread&) = delete;
    PartnerThread& operator=(const PartnerThread&) = delete;

    HWND Hwnd() const { return hwnd_; }

private:
    std::thread thread_;
    HWND hwnd_ = 0;
    HMQ hmq_ = 0;
};

void CrossSendTessera(benchmark::State& state) {
    OneWindow own;  // the sender has a queue too, as a window thread does
    PartnerThread partner;
    if (!partner.Hwnd()) state.SkipWithError("no window");
    ULONG i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(WinSendMsg(partner.Hwnd(), WM_USER, MPFROMLONG(++i), 0));
}

// One word that a thread waits on until another changes it: a futex with
// no spinning, as a queue's wake-up is.
class FutexFlag {
public:
    void Raise() {
        word_.store(1, std::memory_order_release);
        syscall(SYS_futex, &word_, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
    // Waits until raised, and lowers it again.
    void Take() {
        while (word_.exchange(0, std::memory_order_acquire) == 0)
            syscall(SYS_futex, &word_, FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
    }

private:
    std::atomic<uint32_t> word_{0};
};

// The partner waits for a ping, calls the procedure and answers with a pong.
void CrossSendFutex(benchmark::State& state) {
    FutexFlag ping, pong;
    std::atomic<bool> done{false};
    std::atomic<ULONG> argument{0};
    std::atomic<MRESULT> result{nullptr};
    std::thread partner([&] {
        for (;;) {
            ping.Take();
            if (done.load()) return;
            result.store(directProc(0, WM_USER, MPFROMLONG(argument.load()), 0));
            pong.Raise();
        }
    });
    ULONG i = 0;
    for (auto _ : state) {
        argument.store(++i);
        ping.Raise();
        pong.Take();
        benchmark::DoNotOptimize(result.load());
    }
    done.store(true);
    ping.Raise();
    partner.join();
}

// ---- A window object's dispatch table -------------------------------------------

constexpr int kHandlers = 100;

// Handlers for WM_USER + 0 .. WM_USER + 99; each adds its message's first
// parameter.
class Handlers : public bEventListener {
public:
    long Add(wMessage m) {
        sum += static_cast<long>(reinterpret_cast<uintptr_t>(m.mp1));
        return sum;
    }
    long sum = 0;
};

// The message in the middle of the table's keys.
constexpr ULONG kMiddleMessage = WM_USER + kHandlers / 2;

void DispatchTessera(benchmark::State& state) {
    Handlers handlers;
    wWindow window(0);
    for (int k = 0; k < kHandlers; ++k) {
        if (!window.AddMessageHandler(&handlers, static_cast<wMsgHandler>(&Handlers::Add),
                                      WM_USER + k, 0))
            state.SkipWithError("handler refused");
    }
    uintptr_t i = 0;
    for (auto _ : state) {
        wMessage m(kMiddleMessage, reinterpret_cast<void*>(++i), nullptr, &window);
        benchmark::DoNotOptimize(window.Dispatch(m));
    }
}

// The same handlers in a std::map keyed by (message, id), looked up and
// called on their listener.
void DispatchMap(benchmark::State& state) {
    Handlers handlers;
    wWindow window(0);
    std::map<std::pair<ULONG, USHORT>, std::pair<bEventListener*, wMsgHandler>> table;
    for (int k = 0; k < kHandlers; ++k)
        table[{WM_USER + k, 0}] = {&handlers, static_cast<wMsgHandler>(&Handlers::Add)};
    uintptr_t i = 0;
    for (auto _ : state) {
        wMessage m(kMiddleMessage, reinterpret_cast<void*>(++i), nullptr, &window);
        auto found = table.find({m.msg, 0});
        benchmark::DoNotOptimize((found->second.first->*found->second.second)(m));
    }
}

// ---- Timers ---------------------------------------------------------------------

constexpr ULONG kHourMs = 3600 * 1000;  // an interval that does not end within a run

// Timers per iteration: one start and one stop each.
void CountTimers(benchmark::State& state, int64_t timers) {
    state.counters["per timer"] = benchmark::Counter(
        static_cast<double>(timers),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Starts n timers of the window (hwnd 0: of the queue, with the ids the
// system gives), then stops them.
template <bool ofQueue>
void StartStopTimers(benchmark::State& state) {
    OneWindow window;
    const HWND hwnd = ofQueue ? 0 : window.Hwnd();
    std::vector<ULONG> ids(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (size_t i = 0; i < ids.size(); ++i) {
            ULONG answer = WinStartTimer(window.Hab(), hwnd, static_cast<ULONG>(i + 1), kHourMs);
            if (answer == 0) return state.SkipWithError("a timer did not start");
            ids[i] = ofQueue ? answer : static_cast<ULONG>(i + 1);
        }
        for (ULONG id : ids)
            if (!WinStopTimer(window.Hab(), hwnd, id)) return state.SkipWithError("no timer");
    }
    CountTimers(state, state.range(0));
}

// A look into an empty queue (it asks every message source) while n timers
// of its window run.
void PeekAmongTimers(benchmark::State& state) {
    OneWindow window;
    const auto timers = static_cast<ULONG>(state.range(0));
    for (ULONG id = 1; id <= timers; ++id)
        if (!WinStartTimer(window.Hab(), window.Hwnd(), id, kHourMs))
            return state.SkipWithError("a timer did not start");
    QMSG m;
    for (auto _ : state) benchmark::DoNotOptimize(WinPeekMsg(window.Hab(), &m, 0, 0, 0, PM_REMOVE));
    for (ULONG id = 1; id <= timers; ++id) WinStopTimer(window.Hab(), window.Hwnd(), id);
}

}  // namespace

TSR_BENCH_PAIR("send to a window of the same thread", SendTessera, SendDirect);
TSR_BENCH_PAIR("post+get+dispatch on one thread", PostTessera, PostDeque);
TSR_BENCH_PAIR("send to a window of another thread", CrossSendTessera, CrossSendFutex);
TSR_BENCH_PAIR("dispatch through a table of 100 handlers", DispatchTessera, DispatchMap);
BENCHMARK(StartStopTimers<false>)
    ->Name("window timers start+stop")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK(StartStopTimers<true>)->Name("queue timers start+stop")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(PeekAmongTimers)->Name("peek into an empty queue among timers")->Arg(10)->Arg(10000);
