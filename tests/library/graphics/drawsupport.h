// Drawing-tool tests: a fixture that gives the test's thread an anchor
// block, a queue and a thread object that joined the window layer, and a
// white canvas (a memory bitmap in RGB mode) whose pels the tests read.
#ifndef TESSERA_TEST_DRAWSUPPORT_H
#define TESSERA_TEST_DRAWSUPPORT_H

#include <os2/os2.h>
#include <tessera/graphics.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <memory>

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
    ps->Erase(wRectl(0, 0, side, side), wColor(kWhite));
    return canvas;
}

// The RGB value of a pel of ps (device coordinates = world coordinates).
inline long Pel(wPresSpace* ps, long x, long y) {
    POINTL point{static_cast<LONG>(x), static_cast<LONG>(y)};
    return GpiQueryPel(static_cast<HPS>(ps->GetHandle()), &point);
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        thread = new bRegisterThread(hab);
        ASSERT_EQ(bThread::WorkingThread(), thread);
        canvas = WhiteCanvas();
        ps = canvas->MemoryPS();
        ASSERT_NE(ps->GetHandle(), 0u);
    }
    void TearDown() override {
        canvas.reset();
        wmUnInitThread();
        if (thread) wmQuitThread(thread, &thread->firstWindow, 2, 0);
        delete thread;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    long Pel(long x, long y) { return drawtest::Pel(ps, x, y); }
    HPS hps() const { return static_cast<HPS>(ps->GetHandle()); }

    HAB hab = 0;
    HMQ hmq = 0;
    bThread* thread = nullptr;
    std::unique_ptr<wMemoryBitmap> canvas;
    wPresSpace* ps = nullptr;
};

}  // namespace drawtest

#endif
