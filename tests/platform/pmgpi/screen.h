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
#include "tests/platform/pmwin/support.h"

namespace pmtest {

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
    explicit MemorySpace(HBITMAP hbm) {
        PSZ data[4] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY")), nullptr, nullptr};
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 4, data, 0);
        SIZEL size{0, 0};
        hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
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

// The colour of pel (x, y) of a bitmap.
inline ULONG BitmapPel(HBITMAP hbm, LONG x, LONG y) {
    tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm);
    EXPECT_NE(access.image, nullptr);
    if (!access.image) return 0xDEADBEEF;
    cairo_surface_flush(access.image);
    const int height = cairo_image_surface_get_height(access.image);
    const unsigned char* row =
        cairo_image_surface_get_data(access.image) +
        size_t(height - 1 - y) * size_t(cairo_image_surface_get_stride(access.image));
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

class ScreenTest : public QueueTest {
protected:
    static constexpr LONG kX = 200, kY = 100, kCx = 64, kCy = 48;

    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("ScreenTest"), ValidatingProc, 0, 0));
        hwnd_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("ScreenTest"), tsr::Psz(""), WS_VISIBLE, kX,
                                kY, kCx, kCy, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(hwnd_, 0u);
        ASSERT_TRUE(WinValidateRect(hwnd_, nullptr, FALSE));
        hps_ = WinGetPS(hwnd_);
        ASSERT_NE(hps_, 0u);
        Paint(RECTL{0, 0, kCx, kCy}, 0x000000);
    }
    void TearDown() override {
        if (hps_) WinReleasePS(hps_);
        if (hwnd_) WinDestroyWindow(hwnd_);
        QueueTest::TearDown();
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
                   std::vector<ULONG> colours = {}) {
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER2) + colours.size() * sizeof(RGB2));
        auto* header = reinterpret_cast<BITMAPINFO2*>(info.data());
        header->cbFix = sizeof(BITMAPINFOHEADER2);
        header->cx = cx;
        header->cy = cy;
        header->cPlanes = 1;
        header->cBitCount = bitCount;
        auto* table = reinterpret_cast<RGB2*>(info.data() + sizeof(BITMAPINFOHEADER2));
        for (size_t i = 0; i < colours.size(); ++i)
            table[i] = RGB2{BYTE(colours[i]), BYTE(colours[i] >> 8), BYTE(colours[i] >> 16), 0};
        HBITMAP hbm = GpiCreateBitmap(hps_, reinterpret_cast<PBITMAPINFOHEADER2>(header), CBM_INIT,
                                      static_cast<PBYTE>(const_cast<void*>(bits)), header);
        EXPECT_NE(hbm, 0u);
        return hbm;
    }

    HWND hwnd_ = 0;
    HPS hps_ = 0;
};

}  // namespace pmtest

#endif
