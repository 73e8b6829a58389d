// Typing into an entry field, one character per iteration: the WM_CHAR is
// posted, dispatched, edits the text and the field repaints.  The other
// side posts the same WM_CHAR to a plain window of the same size that only
// invalidates itself and fills its update rectangle, through the same loop.
// The difference is the field's own work (editing, scrolling, measuring and
// drawing its text); the field's median per character is the figure to keep
// under 1 ms.  The field is emptied after every 10,000 characters.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include "ratio.h"
#include "windowthread.h"

namespace {

constexpr const char* kPlainClass = "BenchPlainField";
constexpr LONG kChars = 10000;
constexpr LONG kCx = 300, kCy = 24;

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) {
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    }
    if (msg == WM_PAINT) {
        RECTL box{};
        const HPS hps = WinBeginPaint(hwnd, 0, &box);
        WinFillRect(hps, &box, SYSCLR_ENTRYFIELD);
        WinEndPaint(hps);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's queue and a visible parent window.
class Desk {
public:
    Desk() {
        WinRegisterClass(thread_.Hab(), tsr::Psz(kPlainClass), PlainProc, 0, 0);
        parent_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz(kPlainClass), tsr::Psz(""), WS_VISIBLE, 0,
                                  0, 400, 100, 0, HWND_TOP, 1, nullptr, nullptr);
        Pump();
    }
    ~Desk() { WinDestroyWindow(parent_); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    HWND Child(PCSZ cls, PVOID data) const {
        const HWND hwnd = WinCreateWindow(parent_, cls, tsr::Psz(""), WS_VISIBLE, 10, 10, kCx, kCy,
                                          parent_, HWND_TOP, 2, data, nullptr);
        WinSetFocus(HWND_DESKTOP, hwnd);
        Pump();
        return hwnd;
    }
    // Dispatches until the queue is empty (the paint comes last).
    void Pump() const {
        QMSG qmsg{};
        while (WinPeekMsg(thread_.Hab(), &qmsg, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(thread_.Hab(), &qmsg);
    }

private:
    WindowThread thread_;
    HWND parent_ = 0;
};

// Empties the field for the next 10,000 characters.
void Restart(HWND hwnd) {
    WinSetWindowText(hwnd, tsr::Psz(""));
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(0, 0), nullptr);
    WinSendMsg(hwnd, EM_SETFIRSTCHAR, MPFROMLONG(0), nullptr);
}

// Types one character per iteration; a field keeps them (keeps is true).
void Type(benchmark::State& state, PCSZ cls, PVOID data, bool keeps) {
    Desk desk;
    const HWND hwnd = desk.Child(cls, data);
    LONG typed = 0;
    for (auto _ : state) {
        WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('a' + typed % 26, 0));
        desk.Pump();
        if (++typed % kChars == 0) {
            state.PauseTiming();
            Restart(hwnd);
            state.ResumeTiming();
        }
    }
    if (WinQueryWindowTextLength(hwnd) != (keeps ? typed % kChars : 0))
        state.SkipWithError("the characters were not typed");
    WinDestroyWindow(hwnd);
}

void TypeTessera(benchmark::State& state) {
    ENTRYFDATA data{sizeof(ENTRYFDATA), kChars, 0, 0};
    Type(state, WC_ENTRYFIELD, &data, true);
}

void TypeStd(benchmark::State& state) { Type(state, tsr::Psz(kPlainClass), nullptr, false); }

}  // namespace

TSR_BENCH_PAIR("typing a character with repaint (10,000 to a field)", TypeTessera, TypeStd);
