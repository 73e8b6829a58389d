// A message box created, answered by a real Enter key and destroyed, against
// the bare window work under it: a plain top-level window of the same size
// created, painted with one fill, given the focus, sent the same injected
// key through the same message loop and destroyed.  The difference is what
// the box adds (measuring and drawing its text, title, icon and buttons,
// disabling and enabling its owner); the box's own median is the figure
// to keep under 5 ms.  In both the key is injected by the owner's procedure
// when the loop dispatches a message posted before, so the window exists
// and has the focus when the key comes.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include "ratio.h"
#include "windowthread.h"

namespace {

constexpr const char* kOwnerClass = "BenchBoxOwner";
constexpr const char* kPlainClass = "BenchPlainBox";
constexpr LONG kBoxCx = 300, kBoxCy = 120;

void PressEnter() { TsrInjectKey(KC_VIRTUALKEY | KC_CHAR, '\r', VK_NEWLINE); }

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) PressEnter();
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

bool plainAnswered = false;

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) plainAnswered = true;
    if (msg == WM_PAINT) {
        RECTL box{};
        const HPS hps = WinBeginPaint(hwnd, 0, &box);
        WinFillRect(hps, &box, SYSCLR_DIALOGBACKGROUND);
        WinEndPaint(hps);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's queue and a visible owner window with the focus.
class Owner {
public:
    Owner() {
        WinRegisterClass(thread_.Hab(), tsr::Psz(kOwnerClass), OwnerProc, 0, 0);
        WinRegisterClass(thread_.Hab(), tsr::Psz(kPlainClass), PlainProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz(kOwnerClass), tsr::Psz(""), WS_VISIBLE, 0, 0,
                                800, 600, 0, HWND_TOP, 1, nullptr, nullptr);
        WinSetFocus(HWND_DESKTOP, hwnd_);
        WinUpdateWindow(hwnd_);
    }
    ~Owner() { WinDestroyWindow(hwnd_); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    HAB Hab() const { return thread_.Hab(); }
    HWND Hwnd() const { return hwnd_; }

private:
    WindowThread thread_;
    HWND hwnd_ = 0;
};

void MessageBoxTessera(benchmark::State& state) {
    Owner owner;
    for (auto _ : state) {
        WinPostMsg(owner.Hwnd(), WM_USER, 0, 0);
        const ULONG answer =
            WinMessageBox(HWND_DESKTOP, owner.Hwnd(), tsr::Psz("Save the changes?"),
                          tsr::Psz("Editor"), 1, MB_YESNO | MB_ICONQUESTION);
        if (answer != MBID_YES) state.SkipWithError("the box was not answered by Enter");
    }
}

void MessageBoxStd(benchmark::State& state) {
    Owner owner;
    QMSG qmsg{};
    for (auto _ : state) {
        const HWND hwnd =
            WinCreateWindow(HWND_DESKTOP, tsr::Psz(kPlainClass), tsr::Psz("Editor"), WS_VISIBLE,
                            362, 324, kBoxCx, kBoxCy, owner.Hwnd(), HWND_TOP, 1, nullptr, nullptr);
        WinUpdateWindow(hwnd);
        WinSetFocus(HWND_DESKTOP, hwnd);
        WinPostMsg(owner.Hwnd(), WM_USER, 0, 0);
        plainAnswered = false;
        while (!plainAnswered && WinGetMsg(owner.Hab(), &qmsg, 0, 0, 0))
            WinDispatchMsg(owner.Hab(), &qmsg);
        WinSetFocus(HWND_DESKTOP, owner.Hwnd());
        WinDestroyWindow(hwnd);
    }
}

}  // namespace

TSR_BENCH_PAIR("message box answered by Enter", MessageBoxTessera, MessageBoxStd);
