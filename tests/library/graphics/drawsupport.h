// Drawing-tool tests: the window test fixture (the test's thread with an
// anchor block, a queue and a thread object that joined the window layer)
// with a white canvas (a memory bitmap in RGB mode) whose pels the tests read.
#ifndef TESSERA_TEST_DRAWSUPPORT_H
#define TESSERA_TEST_DRAWSUPPORT_H

#include <os2/os2.h>
#include <tessera/graphics.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/library/window/winsupport.h"

namespace drawtest {

constexpr long kWhite = 0xFFFFFF;
constexpr long kRed = 0xFF0000;
constexpr long kGreen = 0x00FF00;
constexpr long kBlue = 0x0000FF;
constexpr long kSide = 64;

// A white memory bitmap of side x side pels whose space takes RGB colours.
inline std::unique_ptr<wMemoryBitmap> WhiteCanvas(long side = kSide) {
    auto canvas = std::make_unique<wMemoryBitmap>(wDimension(side, side));
    wPresSpace* ps = canvas->MemoryPS();
    ps->SetColorTable(wColorTabRGB);
    HPS hps = static_cast<HPS>(ps->GetHandle());
    long state = ps->PushState();
    GpiSetColor(hps, kWhite);
    POINTL corner{0, 0};
    GpiMove(hps, &corner);
    corner = POINTL{static_cast<LONG>(side - 1), static_cast<LONG>(side - 1)};
    GpiBox(hps, DRO_FILL, &corner, 0, 0);
    ps->RestoreState(state);
    return canvas;
}

// The RGB value of a pel of the bitmap selected in the memory space ps,
// read from its bits (device coordinates).
inline long PelOf(wPresSpace* ps, long x, long y) {
    HPS hps = static_cast<HPS>(ps->GetHandle());
    HBITMAP hbm = GpiSetBitmap(hps, 0);
    GpiSetBitmap(hps, hbm);
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (hbm == 0 || hbm == HBM_ERROR || !GpiQueryBitmapInfoHeader(hbm, &header)) return -1;
    if (x < 0 || y < 0 || x >= static_cast<long>(header.cx) || y >= static_cast<long>(header.cy))
        return -1;
    BITMAPINFO2 info{};
    info.cbFix = sizeof(BITMAPINFOHEADER2);
    info.cx = header.cx;
    info.cy = header.cy;
    info.cPlanes = 1;
    info.cBitCount = 24;
    std::vector<unsigned char> row((header.cx * 24 + 31) / 32 * 4);
    if (GpiQueryBitmapBits(hps, static_cast<LONG>(y), 1, row.data(), &info) != 1) return -1;
    const unsigned char* pel = &row[static_cast<size_t>(x) * 3];
    return (long{pel[2]} << 16) | (long{pel[1]} << 8) | pel[0];
}

class DrawingTest : public wintest::WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        canvas = WhiteCanvas();
        ps = canvas->MemoryPS();
        ASSERT_NE(ps->GetHandle(), 0u);
    }
    void TearDown() override {
        canvas.reset();
        WindowTest::TearDown();
    }

    long Pel(long x, long y) { return PelOf(ps, x, y); }
    HPS hps() const { return static_cast<HPS>(ps->GetHandle()); }

    std::unique_ptr<wMemoryBitmap> canvas;
    wPresSpace* ps = nullptr;
};

}  // namespace drawtest

#endif
