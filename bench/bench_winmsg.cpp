// Window messages against their plainest equivalents: a message sent on the
// window's own thread against a direct call of its procedure; a message
// posted, got and dispatched against a locked deque of the same records; a
// message sent to another thread's window against an event ping-pong between
// two threads; a window object's dispatch through a table of 100 handlers
// against a std::map lookup and the same member call.
#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/semaphores.h>
#include <tessera/window.h>

#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "ratio.h"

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
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, tsr::Psz(kClass), CountingProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_OBJECT, tsr::Psz(kClass), tsr::Psz(""), 0, 0, 0, 0, 0, 0,
                                HWND_TOP, 0, nullptr, nullptr);
    }
    ~OneWindow() {
        WinDestroyWindow(hwnd_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    OneWindow(const OneWindow&) = delete;
    OneWindow& operator=(const OneWindow&) = delete;

    HAB Hab() const { return hab_; }
    HMQ Hmq() const { return hmq_; }
    HWND Hwnd() const { return hwnd_; }

private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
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

// The partner waits for a ping, calls the procedure and answers with a pong.
void CrossSendEvents(benchmark::State& state) {
    bEventSemaphore ping, pong;
    std::atomic<bool> done{false};
    std::atomic<ULONG> argument{0};
    std::atomic<MRESULT> result{nullptr};
    std::thread partner([&] {
        for (;;) {
            ping.Wait(-1);
            ping.Reset();
            if (done.load()) return;
            result.store(directProc(0, WM_USER, MPFROMLONG(argument.load()), 0));
            pong.Post();
        }
    });
    ULONG i = 0;
    for (auto _ : state) {
        argument.store(++i);
        ping.Post();
        pong.Wait(-1);
        pong.Reset();
        benchmark::DoNotOptimize(result.load());
    }
    done.store(true);
    ping.Post();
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

}  // namespace

TSR_BENCH_PAIR("send to a window of the same thread", SendTessera, SendDirect);
TSR_BENCH_PAIR("post+get+dispatch on one thread", PostTessera, PostDeque);
TSR_BENCH_PAIR("send to a window of another thread", CrossSendTessera, CrossSendEvents);
TSR_BENCH_PAIR("dispatch through a table of 100 handlers", DispatchTessera, DispatchMap);
