// Messages to a window against calling its procedure directly: a message
// sent on the window's own thread.
#include <os2/os2.h>

#include "ratio.h"

namespace {

ULONG total = 0;

MRESULT EXPENTRY CountingProc(HWND, ULONG msg, MPARAM mp1, MPARAM) {
    if (msg != WM_USER) return 0;
    total += LONGFROMMP(mp1);
    return MRFROMLONG(total);
}

// The calling thread's window manager and one window of a counting class.
class OneWindow {
public:
    OneWindow() {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchCounting", CountingProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_OBJECT, "BenchCounting", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr,
                                nullptr);
    }
    ~OneWindow() {
        WinDestroyWindow(hwnd_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    OneWindow(const OneWindow&) = delete;
    OneWindow& operator=(const OneWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }

private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND hwnd_ = 0;
};

void SendTessera(benchmark::State& state) {
    OneWindow window;
    if (!window.Hwnd()) state.SkipWithError("no window");
    ULONG i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(WinSendMsg(window.Hwnd(), WM_USER, MPFROMLONG(++i), 0));
}

void SendDirect(benchmark::State& state) {
    OneWindow window;
    PFNWP volatile proc = CountingProc;
    ULONG i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(proc(window.Hwnd(), WM_USER, MPFROMLONG(++i), 0));
}

}  // namespace

TSR_BENCH_PAIR("send to a window of the same thread", SendTessera, SendDirect);
