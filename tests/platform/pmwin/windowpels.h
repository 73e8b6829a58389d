// Recording windows on the headless screen whose pels a test sets and reads
// back: for scrolling, update locking and flashing.
#ifndef TESSERA_TEST_PMWIN_WINDOWPELS_H
#define TESSERA_TEST_PMWIN_WINDOWPELS_H

#include "common/region.h"
#include "platform/pmgpi/pmgpi.h"
#include "recorder.h"
#include "tests/platform/pmgpi/screen.h"

namespace pmtest {

inline constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class PelsTest : public WindowTest {
protected:
    // A visible recording window at (x, y) of parent with nothing left to
    // paint.
    HWND Shown(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = 0) {
        HWND hwnd = Make(parent, 0, style | WS_VISIBLE, x, y, cx, cy);
        EXPECT_NE(hwnd, 0u);
        Pump();
        return hwnd;
    }

    // Sets the pels of rect (the window's coordinates) to rgb, on the screen.
    static void Paint(HWND hwnd, const RECTL& rect, ULONG rgb) {
        const HPS hps = WinGetPS(hwnd);
        ASSERT_NE(hps, 0u);
        PaintPels(hps, rect, rgb);
        WinReleasePS(hps);
    }

    // The screen's pel at (x, y) of the window.
    static ULONG Pel(HWND hwnd, LONG x, LONG y) {
        POINTL pt{x, y};
        EXPECT_TRUE(WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1));
        return ScreenPel(pt.x, pt.y);
    }

    // Dispatches what the queue holds (at most a bound of messages) and
    // answers what the windows saw.
    std::vector<Seen> Pump() {
        QMSG m;
        for (int i = 0; i < 200 && WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE); ++i)
            WinDispatchMsg(hab_, &m);
        return Taken();
    }

    // The windows that got WM_PAINT, in order.
    std::vector<HWND> Painted() {
        std::vector<HWND> painted;
        for (const Seen& seen : Pump())
            if (seen.msg == WM_PAINT) painted.push_back(seen.hwnd);
        return painted;
    }

    static tsr::Region UpdateOf(HWND hwnd) {
        tsr::Region pels;
        const HPS hps = WinGetPS(hwnd);
        const HRGN hrgn = GpiCreateRegion(hps, 0, nullptr);
        EXPECT_NE(WinQueryUpdateRegion(hwnd, hrgn), RGN_ERROR);
        EXPECT_TRUE(tsr::gpi::ReadRegion(hrgn, pels));
        GpiDestroyRegion(hps, hrgn);
        WinReleasePS(hps);
        return pels;
    }

    static tsr::Region Pels(std::initializer_list<RECTL> rects) {
        tsr::Region pels;
        for (const RECTL& rect : rects) pels.Unite(tsr::Region(rect));
        return pels;
    }
};

}  // namespace pmtest

#endif
