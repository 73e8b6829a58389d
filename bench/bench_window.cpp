// Window operations.  WinScrollWindow of a visible 1024 x 768 window up by a
// line of 16 pels (the uncovered strip invalidated) against the same copy of
// a 1024 x 768 cairo image surface onto itself.  Then a message box created,
// painted, answered and destroyed: a message posted before WinMessageBox is
// dispatched by the box's own loop, paints the box and presses Enter on its
// default button; the time of one box is printed (no counterpart).
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "ratio.h"

namespace {

constexpr LONG kWidth = 1024;
constexpr LONG kHeight = 768;
constexpr LONG kLine = 16;
constexpr ULONG kAnswer = WM_USER + 1;

MRESULT EXPENTRY AnswerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != kAnswer) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    WinUpdateWindow(WinQueryActiveWindow(HWND_DESKTOP));
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_NEWLINE);
    TsrInjectKey(KC_VIRTUALKEY | KC_KEYUP, 0, VK_NEWLINE);
    return 0;
}

constexpr const char* kClass = "BenchWindowOps";

// The calling thread's window manager and one window of a class that
// answers kAnswer: a visible top-level window of the screen's size, or an
// object window.
class OneWindow {
public:
    explicit OneWindow(bool onScreen) {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, tsr::Psz(kClass), AnswerProc, 0, 0);
        hwnd_ = onScreen ? WinCreateWindow(HWND_DESKTOP, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE,
                                           0, 0, kWidth, kHeight, 0, HWND_TOP, 0, nullptr, nullptr)
                         : WinCreateWindow(HWND_OBJECT, tsr::Psz(kClass), tsr::Psz(""), 0, 0, 0, 0,
                                           0, 0, HWND_TOP, 0, nullptr, nullptr);
        if (onScreen) WinUpdateWindow(hwnd_);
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

// ---- Scrolling ---------------------------------------------------------------------

void ScrollTessera(benchmark::State& state) {
    OneWindow window(true);
    if (!window.Hwnd()) state.SkipWithError("no window");
    for (auto _ : state)
        benchmark::DoNotOptimize(WinScrollWindow(window.Hwnd(), 0, kLine, nullptr, nullptr, 0,
                                                 nullptr, SW_INVALIDATERGN));
}

// The pels move up a line: cairo's rows run top down, so the source lies a
// line lower.
void ScrollCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        cairo_set_source_surface(cr, surface, 0, -kLine);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight - kLine);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// ---- A message box -----------------------------------------------------------------

void MessageBoxTessera(benchmark::State& state) {
    OneWindow window(false);
    if (!window.Hwnd()) state.SkipWithError("no window");
    for (auto _ : state) {
        WinPostMsg(window.Hwnd(), kAnswer, nullptr, nullptr);
        ULONG answer = WinMessageBox(HWND_DESKTOP, 0, tsr::Psz("Replace the file?"),
                                     tsr::Psz("Bench"), 1, MB_YESNO | MB_ICONQUESTION);
        if (answer != MBID_YES) return state.SkipWithError("the box was not answered Yes");
    }
}

}  // namespace

TSR_BENCH_PAIR("WinScrollWindow 1024x768 by a line", ScrollTessera, ScrollCairo);
BENCHMARK(MessageBoxTessera)
    ->Name("message box created, answered, destroyed")
    ->Unit(benchmark::kMillisecond);
