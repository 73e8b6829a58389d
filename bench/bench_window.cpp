// Window operations.  WinScrollWindow of a visible 1024 x 768 top-level
// window on the headless screen by one line (its pels move on the window's
// surface, which the screen then shows), without and with the uncovered line
// invalidated, against the same copy of a 1024 x 768 ARGB32 image onto
// itself one line up, made with cairo directly through one context.  (The
// message box is measured in bench_msgbox.)
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "ratio.h"
#include "windowthread.h"

namespace {

constexpr LONG kWidth = 1024;
constexpr LONG kHeight = 768;
constexpr const char* kClass = "BenchWindowOps";

// The calling thread's window manager and one visible, painted top-level
// window of the benchmark's size.
class OneWindow {
public:
    OneWindow() {
        WinRegisterClass(thread_.Hab(), tsr::Psz(kClass), WinDefWindowProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE, 0, 0,
                                kWidth, kHeight, 0, HWND_TOP, 0, nullptr, nullptr);
        WinUpdateWindow(hwnd_);
    }
    ~OneWindow() { WinDestroyWindow(hwnd_); }
    OneWindow(const OneWindow&) = delete;
    OneWindow& operator=(const OneWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }

private:
    WindowThread thread_;
    HWND hwnd_ = 0;
};

template <ULONG flags>
void ScrollTessera(benchmark::State& state) {
    OneWindow window;
    if (!window.Hwnd()) state.SkipWithError("no window");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WinScrollWindow(window.Hwnd(), 0, 1, nullptr, nullptr, 0, nullptr, flags));
}

// Row r of the image takes row r + 1: the pels move one line up.  The
// image is painted first (cairo skips work on an image never drawn on).
void ScrollCairo(benchmark::State& state) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight - 1);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image, 0, -1);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(image));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

}  // namespace

TSR_BENCH_PAIR("WinScrollWindow 1024x768 by 1 line", ScrollTessera<0>, ScrollCairo);
TSR_BENCH_PAIR("WinScrollWindow 1024x768 by 1 line, invalidating", ScrollTessera<SW_INVALIDATERGN>,
               ScrollCairo);
