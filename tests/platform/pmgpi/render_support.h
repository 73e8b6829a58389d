// Helpers of the drawing tests: a shown window with a presentation space
// on the headless screen, white-box access to the space's record, and its
// pels read back from the screen.
#ifndef TESSERA_TEST_PMGPI_RENDER_SUPPORT_H
#define TESSERA_TEST_PMGPI_RENDER_SUPPORT_H

#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/screen.h"

namespace gpitest {

// The closed rectangle from (left, bottom) to (right, top) as a shape.
inline tsr::gpi::Shape Rectangle(double left, double bottom, double right, double top) {
    tsr::gpi::Shape shape;
    shape.MoveTo({left, bottom});
    shape.LineTo({right, bottom});
    shape.LineTo({right, top});
    shape.LineTo({left, top});
    shape.Close();
    return shape;
}

// A window of kCx x kCy pels at (kX, kY) on the screen and a presentation
// space of it, its pels filled with kBase at the start.
class WindowSpace : public pmtest::WindowPsTest {
public:
    // The pel of the window at (x, y).
    static ULONG Pel(LONG x, LONG y) { return pmtest::ScreenPel(kX + x, kY + y); }

protected:
    static constexpr LONG kX = 300, kY = 200, kCx = 64, kCy = 48;
    static constexpr ULONG kBase = 0x3366CC;

    void SetUp() override {
        pmtest::QueueTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open("GpiRenderTest", pmtest::PlainProc, kX, kY, kCx, kCy));
        Fill(kBase);
    }
    // The attributes the tests change go back to a new space's: a slot's
    // record may serve the next space.
    void TearDown() override {
        if (hps_)
            WithPs([](tsr::gpi::PresSpace& ps) {
                ps.attrs = tsr::gpi::Attributes{};
                ps.setIds.clear();
            });
        pmtest::WindowPsTest::TearDown();
    }

    // Runs f(ps) under the lock of the space.
    template <typename F>
    void WithPs(F f) {
        std::unique_lock<std::mutex> hold;
        tsr::gpi::PresSpace* ps = tsr::gpi::LockPresSpace(hps_, hold);
        ASSERT_NE(ps, nullptr);
        f(*ps);
    }

    static tsr::gpi::Ink Solid(ULONG rgb, LONG mix = FM_OVERPAINT) {
        tsr::gpi::Ink ink;
        ink.rgb = rgb;
        ink.mix = mix;
        return ink;
    }

    // Paints ink over the pels of rect (device coordinates, right and top
    // excluded).
    bool PaintRect(const tsr::gpi::Ink& ink, RECTL rect) {
        bool painted = false;
        WithPs([&](tsr::gpi::PresSpace& ps) {
            painted = tsr::gpi::PaintWith(ps, ink, [&](cairo_t* cr) {
                cairo_rectangle(cr, rect.xLeft, rect.yBottom, double(rect.xRight) - rect.xLeft,
                                double(rect.yTop) - rect.yBottom);
                cairo_fill(cr);
            });
        });
        return painted;
    }
    void Fill(ULONG rgb) { ASSERT_TRUE(PaintRect(Solid(rgb), RECTL{0, 0, kCx, kCy})); }

    // Every pel of the window, rows from the bottom.
    static std::vector<ULONG> Pels() {
        std::vector<ULONG> pels;
        for (LONG y = 0; y < kCy; ++y)
            for (LONG x = 0; x < kCx; ++x) pels.push_back(Pel(x, y));
        return pels;
    }
};

}  // namespace gpitest

#endif
