// The fixture of the drawing tests: a window on the headless screen, its
// presentation space cleared to white, the pels read back from the screen.
#ifndef TESSERA_TEST_PMGPI_DRAWING_H
#define TESSERA_TEST_PMGPI_DRAWING_H

#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/screen.h"

namespace gpitest {

constexpr ULONG kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF,
                kGreen = 0x00FF00;

class Drawing : public pmtest::WindowPsTest {
protected:
    static constexpr LONG kX = 40, kY = 30;      // where the window is on the screen
    static constexpr LONG kCx = 240, kCy = 200;  // its size

    void SetUp() override {
        pmtest::QueueTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open("GpiDrawingTest", pmtest::PlainProc, kX, kY, kCx, kCy));
        Clear();
        // Lines black, areas red: one can tell them apart.
        LINEBUNDLE line{};
        line.lColor = CLR_BLACK;
        ASSERT_TRUE(GpiSetAttrs(hps_, PRIM_LINE, LBB_COLOR, 0, &line));
        AREABUNDLE area{};
        area.lColor = CLR_RED;
        ASSERT_TRUE(GpiSetAttrs(hps_, PRIM_AREA, ABB_COLOR, 0, &area));
        WinGetLastError(hab_);
    }
    // Everything the space may draw on, white.
    void Clear() {
        ASSERT_TRUE(tsr::gpi::DrawOn(
            hps_,
            [](cairo_t* cr, void*) {
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_paint(cr);
            },
            nullptr));
    }

    // Changes the attributes of the space directly.
    template <typename F>
    void Attrs(F f) {
        tsr::gpi::WithPresSpace(hps_, false, [&](tsr::gpi::PresSpace& ps) {
            f(ps.attrs);
            return true;
        });
    }

    POINTL Position() {
        POINTL at{-1, -1};
        EXPECT_TRUE(GpiQueryCurrentPosition(hps_, &at));
        return at;
    }

    // The pel at (x, y) of the window.
    ULONG Pel(LONG x, LONG y) { return pmtest::ScreenPel(kX + x, kY + y); }

    void Move(LONG x, LONG y) {
        POINTL p{x, y};
        ASSERT_TRUE(GpiMove(hps_, &p));
    }
};

}  // namespace gpitest

#endif
