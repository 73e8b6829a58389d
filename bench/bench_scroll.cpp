// Scrolling a window: WinScrollWindow of a visible 1024 x 768 top-level
// window on the headless screen by one line (its pels move on the window's
// surface, which the screen then shows) against the same copy of a
// 1024 x 768 ARGB32 image onto itself one line up, made with cairo directly
// through one context.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>
#include <cstdio>

#include "ratio.h"

namespace {

constexpr LONG kCx = 1024, kCy = 768;

MRESULT EXPENTRY ValidatingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        WinValidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The calling thread's queue and a visible window of the screen's size.
class ScreenWindow {
public:
    ScreenWindow() {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, tsr::Psz("BenchScroll"), ValidatingProc, 0, 0);
        hwnd_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("BenchScroll"), tsr::Psz(""), WS_VISIBLE, 0,
                                0, kCx, kCy, 0, HWND_TOP, 1, nullptr, nullptr);
        if (!hwnd_) std::fprintf(stderr, "bench_scroll: no window\n");
        WinValidateRect(hwnd_, nullptr, TRUE);
    }
    ~ScreenWindow() {
        WinDestroyWindow(hwnd_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    HWND Hwnd() const { return hwnd_; }

private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND hwnd_ = 0;
};

void ScrollTessera(benchmark::State& state) {
    ScreenWindow window;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WinScrollWindow(window.Hwnd(), 0, 1, nullptr, nullptr, 0, nullptr, 0));
}

// Row r of the image takes row r + 1: the pels move one line up.  The
// image is painted first (cairo skips work on an image never drawn on).
void ScrollCairo(benchmark::State& state) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCx, kCy);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, kCx, kCy - 1);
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

TSR_BENCH_PAIR("WinScrollWindow 1024x768 by 1 line", ScrollTessera, ScrollCairo);
