// A window on the headless screen for drawing tests: its pels are read
// back from the screen, set through DrawOn (cairo, independent of the
// calls under test), and its presentation space's attributes set in RGB
// mode.
#ifndef TESSERA_TEST_PMGPI_SCREEN_H
#define TESSERA_TEST_PMGPI_SCREEN_H

#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/bitmapsupport.h"
#include "tests/platform/pmwin/support.h"

namespace pmtest {

// Leaves every message to the default.
inline MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Takes every paint as done, so that nothing but the test draws.
inline MRESULT EXPENTRY ValidatingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        WinValidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The pel (x, y) of the screen.
inline ULONG ScreenPel(LONG x, LONG y) {
    ULONG rgb = 0xDEADBEEF;
    EXPECT_TRUE(TsrQueryPel(x, y, &rgb)) << x << "," << y;
    return rgb;
}

// Registers the class name with proc and makes a visible window of it of
// cx x cy pels at (x, y) of the desktop (0 on failure).
inline HWND ShownWindow(HAB hab, const char* name, PFNWP proc, LONG x, LONG y, LONG cx, LONG cy) {
    if (!WinRegisterClass(hab, tsr::Psz(name), proc, 0, 0)) {
        ADD_FAILURE() << "cannot register " << name;
        return 0;
    }
    return WinCreateWindow(HWND_DESKTOP, tsr::Psz(name), tsr::Psz(""), WS_VISIBLE, x, y, cx, cy, 0,
                           HWND_TOP, 1, nullptr, nullptr);
}

// Sets the pels of rect (hps's coordinates, exclusive) to rgb.
inline void PaintPels(HPS hps, const RECTL& rect, ULONG rgb) {
    struct Fill {
        RECTL rect;
        ULONG rgb;
    } fill{rect, rgb};
    auto draw = [](cairo_t* cr, void* context) {
        const Fill& f = *static_cast<const Fill*>(context);
        cairo_set_source_rgb(cr, (f.rgb >> 16) / 255.0, ((f.rgb >> 8) & 0xFF) / 255.0,
                             (f.rgb & 0xFF) / 255.0);
        cairo_rectangle(cr, f.rect.xLeft, f.rect.yBottom, f.rect.xRight - f.rect.xLeft,
                        f.rect.yTop - f.rect.yBottom);
        cairo_fill(cr);
    };
    ASSERT_TRUE(tsr::gpi::DrawOn(hps, draw, &fill));
}

// A memory device context and a micro space in pels on it with hbm
// selected.
class MemorySpace {
public:
    explicit MemorySpace(HBITMAP hbm) : hdc_(bmtest::OpenMemoryDc()), hps_(bmtest::MemoryPs(hdc_)) {
        EXPECT_NE(hps_, 0u);
        EXPECT_NE(GpiSetBitmap(hps_, hbm), HBM_ERROR);
    }
    ~MemorySpace() {
        GpiSetBitmap(hps_, 0);
        GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }
    MemorySpace(const MemorySpace&) = delete;
    MemorySpace& operator=(const MemorySpace&) = delete;

    HPS Hps() const { return hps_; }

private:
    HDC hdc_ = 0;
    HPS hps_ = 0;
};

// The test's thread with a queue, a shown window of a class of its own and
// a presentation space of the window, made by Open.
class WindowPsTest : public QueueTest {
protected:
    void Open(const char* name, PFNWP proc, LONG x, LONG y, LONG cx, LONG cy) {
        hwnd_ = ShownWindow(hab_, name, proc, x, y, cx, cy);
        ASSERT_NE(hwnd_, 0u);
        hps_ = WinGetPS(hwnd_);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        if (hps_) WinReleasePS(hps_);
        if (hwnd_) WinDestroyWindow(hwnd_);
        QueueTest::TearDown();
    }

    HWND hwnd_ = 0;
    HPS hps_ = 0;
};

class ScreenTest : public WindowPsTest {
protected:
    static constexpr LONG kX = 200, kY = 100, kCx = 64, kCy = 48;

    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open("ScreenTest", ValidatingProc, kX, kY, kCx, kCy));
        ASSERT_TRUE(WinValidateRect(hwnd_, nullptr, FALSE));
        Paint(RECTL{0, 0, kCx, kCy}, 0x000000);
    }

    // The pel (x, y) of the window.
    static ULONG Pel(LONG x, LONG y) { return ScreenPel(kX + x, kY + y); }

    // Sets the pels of rect (window coordinates, exclusive) to rgb.
    void Paint(const RECTL& rect, ULONG rgb) { PaintPels(hps_, rect, rgb); }

    // RGB mode, with the area and image colours given.
    static void RgbColours(HPS hps, ULONG area, ULONG areaBack, ULONG image, ULONG imageBack) {
        ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
        AREABUNDLE areaBundle{};
        areaBundle.lColor = LONG(area);
        areaBundle.lBackColor = LONG(areaBack);
        ASSERT_TRUE(GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &areaBundle));
        IMAGEBUNDLE imageBundle{};
        imageBundle.lColor = LONG(image);
        imageBundle.lBackColor = LONG(imageBack);
        ASSERT_TRUE(GpiSetAttrs(hps, PRIM_IMAGE, IBB_COLOR | IBB_BACK_COLOR, 0, &imageBundle));
    }

    // A bitmap of cx x cy pels from bits (rows from the bottom, each padded
    // to 32 bits) and, up to 8 bits per pel, a colour table.
    HBITMAP Bitmap(ULONG cx, ULONG cy, USHORT bitCount, const void* bits,
                   const std::vector<ULONG>& colours = {}) {
        bmtest::Info info = bmtest::MakeInfo(cx, cy, bitCount, colours);
        HBITMAP hbm = GpiCreateBitmap(hps_, info.Header(), CBM_INIT,
                                      static_cast<PBYTE>(const_cast<void*>(bits)), info.Table());
        EXPECT_NE(hbm, 0u);
        return hbm;
    }
};

}  // namespace pmtest

#endif
