// Graphics class tests: the window test fixture with one visible client
// window on the headless screen and reading its pels back.
#ifndef TESSERA_TEST_GFXSUPPORT_H
#define TESSERA_TEST_GFXSUPPORT_H

#include <os2/pmgpi.h>
#include <os2/tsrdisplay.h>
#include <tessera/graphics.h>

#include "tests/library/window/winsupport.h"

namespace gfxtest {

constexpr ULONG kRed = 0xFF0000;
constexpr ULONG kBlue = 0x0000FF;
constexpr ULONG kWhite = 0xFFFFFF;

// A visible 100 x 50 client window at (10, 20) of the desktop, painted
// white, with nothing left to paint.
class GraphicsTest : public wintest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = new wWindow(1);
        hwnd = Make(*window);
        ASSERT_NE(hwnd, 0u);
        Clear(CLR_WHITE);
    }
    void TearDown() override {
        delete window;
        WindowTest::TearDown();
    }

    // Fills the whole window with colour and validates it.
    void Clear(LONG colour) {
        HPS hps = WinGetPS(hwnd);
        RECTL all{0, 0, 100, 50};
        WinFillRect(hps, &all, colour);
        WinReleasePS(hps);
        WinValidateRect(hwnd, nullptr, TRUE);
    }

    // The colour of the window's pel (x, y); 0x1000000 when it cannot be read.
    static ULONG Pel(LONG x, LONG y) {
        ULONG rgb = 0x1000000;
        TsrQueryPel(10 + x, 20 + y, &rgb);
        return rgb;
    }

    // The pels of the window inside box have colour inside, the others
    // outside; answers the first pel that differs as text, or "".
    static std::string Painted(RECTL box, ULONG inside, ULONG outside) {
        for (LONG y = 0; y < 50; ++y)
            for (LONG x = 0; x < 100; ++x) {
                bool in = x >= box.xLeft && x < box.xRight && y >= box.yBottom && y < box.yTop;
                ULONG want = in ? inside : outside;
                if (Pel(x, y) != want)
                    return "pel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return "";
    }

    wWindow* window = nullptr;
    HWND hwnd = 0;
};

}  // namespace gfxtest

#endif
