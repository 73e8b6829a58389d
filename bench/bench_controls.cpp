// Standard controls.  1,000 clicks by injected mouse input on a push button
// (press and release through the queue and dispatch, the button repainting
// pressed and released and posting WM_COMMAND to its owner, which takes it),
// against the same 1,000 injected clicks dispatched to a plain child window
// of the same size and place that only answers them by default; reported
// per click.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include "ratio.h"
#include "windowthread.h"

namespace {

constexpr int kClicks = 1000;
constexpr LONG kX = 10, kY = 10, kCx = 80, kCy = 30;
constexpr const char* kOwnerClass = "BenchControlsOwner";
constexpr const char* kPlainClass = "BenchControlsPlain";

ULONG commands = 0;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND) ++commands;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's window manager and a visible owner window holding one
// child: a push button or a plain window.
class Clicked {
public:
    explicit Clicked(bool button) {
        WinRegisterClass(thread_.Hab(), tsr::Psz(kOwnerClass), OwnerProc, 0, 0);
        WinRegisterClass(thread_.Hab(), tsr::Psz(kPlainClass), WinDefWindowProc, 0, 0);
        owner_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz(kOwnerClass), tsr::Psz(""), WS_VISIBLE, 0,
                                 0, 200, 100, 0, HWND_TOP, 0, nullptr, nullptr);
        child_ = WinCreateWindow(owner_, button ? WC_BUTTON : tsr::Psz(kPlainClass),
                                 tsr::Psz("~Push"), WS_VISIBLE | BS_PUSHBUTTON, kX, kY, kCx, kCy,
                                 owner_, HWND_TOP, 1, nullptr, nullptr);
        WinUpdateWindow(owner_);
        Drain();
    }
    ~Clicked() { WinDestroyWindow(owner_); }
    Clicked(const Clicked&) = delete;
    Clicked& operator=(const Clicked&) = delete;

    bool Ok() const { return child_ != 0; }

    void Click() {
        TsrInjectMouse(kX + kCx / 2, kY + kCy / 2, TSR_BUTTON1);
        TsrInjectMouse(kX + kCx / 2, kY + kCy / 2, 0);
        Drain();
    }

private:
    void Drain() {
        QMSG m;
        while (WinPeekMsg(thread_.Hab(), &m, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(thread_.Hab(), &m);
    }

    WindowThread thread_;
    HWND owner_ = 0;
    HWND child_ = 0;
};

template <bool button>
void Clicks(benchmark::State& state) {
    Clicked clicked(button);
    if (!clicked.Ok()) state.SkipWithError("no window");
    commands = 0;
    for (auto _ : state)
        for (int i = 0; i < kClicks; ++i) clicked.Click();
    if (button && commands != state.iterations() * kClicks) state.SkipWithError("clicks lost");
    state.counters["per_click"] = benchmark::Counter(
        kClicks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

TSR_BENCH_PAIR("1000 injected clicks on a push button vs a plain window", Clicks<true>,
               Clicks<false>);
