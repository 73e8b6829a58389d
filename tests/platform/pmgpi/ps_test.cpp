// Presentation spaces of the screen and of windows: handles, their errors,
// clip regions and the paint clip.
#include <os2/tsrstr.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmwin/support.h"

namespace {

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

constexpr const char* kClass = "PsTestWindow";

// The test's thread with a queue and one window of its own.
class PresSpace : public pmtest::QueueTest {
protected:
    void SetUp() override {
        pmtest::QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz(kClass), PlainProc, 0, 0));
        hwnd_ = NewWindow();
        ASSERT_NE(hwnd_, 0u);
    }
    void TearDown() override {
        if (hwnd_) WinDestroyWindow(hwnd_);
        pmtest::QueueTest::TearDown();
    }

    HWND NewWindow() {
        return WinCreateWindow(HWND_DESKTOP, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE, 0, 0, 50,
                               40, 0, HWND_TOP, 1, nullptr, nullptr);
    }

    // A region of the given rectangles (region calls accept hps 0).
    static HRGN NewRegion(std::vector<RECTL> rects) {
        return GpiCreateRegion(0, static_cast<LONG>(rects.size()),
                               rects.empty() ? nullptr : rects.data());
    }

    HWND hwnd_ = 0;
};

TEST_F(PresSpace, ScreenAndWindowSpacesAreDistinctAndKnowTheirWindow) {
    HPS screen = WinGetScreenPS(HWND_DESKTOP);
    HPS window = WinGetPS(hwnd_);
    HPS second = WinGetPS(hwnd_);
    ASSERT_NE(screen, 0u);
    ASSERT_NE(window, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(screen, window);
    EXPECT_NE(window, second);
    EXPECT_EQ(tsr::gpi::PresSpaceWindow(screen), HWND_DESKTOP);
    EXPECT_EQ(tsr::gpi::PresSpaceWindow(window), hwnd_);
    EXPECT_TRUE(tsr::gpi::LivePresSpace(second));
    for (HPS hps : {screen, window, second}) EXPECT_TRUE(WinReleasePS(hps));
    for (HPS hps : {screen, window, second}) {
        EXPECT_FALSE(tsr::gpi::LivePresSpace(hps));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    }
}

TEST_F(PresSpace, BadHandlesAreRefusedByEveryCall) {
    HPS released = WinGetScreenPS(HWND_DESKTOP);
    ASSERT_TRUE(WinReleasePS(released));
    FONTMETRICS metrics;
    HRGN old = 0;
    for (HPS hps : {HPS{0}, released, HPS{0x7FFF1234}, HPS{0x80000001}, HPS{0xFFFFFFFF}}) {
        EXPECT_FALSE(WinReleasePS(hps)) << hps;
        EXPECT_EQ(LastCode(), PMERR_INV_HPS) << hps;
        EXPECT_FALSE(GpiQueryFontMetrics(hps, sizeof metrics, &metrics)) << hps;
        EXPECT_EQ(LastCode(), PMERR_INV_HPS) << hps;
        EXPECT_EQ(GpiSetClipRegion(hps, 0, &old), RGN_ERROR) << hps;
        EXPECT_EQ(LastCode(), PMERR_INV_HPS) << hps;
        EXPECT_EQ(GpiQueryClipRegion(hps), 0u) << hps;
        EXPECT_EQ(LastCode(), PMERR_INV_HPS) << hps;
        tsr::gpi::DrawTarget target;
        EXPECT_FALSE(tsr::gpi::QueryDrawTarget(hps, target));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS) << hps;
        EXPECT_EQ(tsr::gpi::PresSpaceWindow(hps), 0u);
    }
}

TEST_F(PresSpace, OnlyExistingWindowsAndTheDesktopGetOne) {
    HWND gone = NewWindow();
    ASSERT_TRUE(WinDestroyWindow(gone));
    for (HWND hwnd : {HWND{0}, gone, HWND{0x7FFF4321}}) {
        EXPECT_EQ(WinGetPS(hwnd), 0u) << hwnd;
        EXPECT_EQ(LastCode(), PMERR_INVALID_HWND) << hwnd;
    }
    for (HWND hwnd : {HWND{0}, HWND_OBJECT, hwnd_}) {
        EXPECT_EQ(WinGetScreenPS(hwnd), 0u) << hwnd;
        EXPECT_EQ(LastCode(), PMERR_INVALID_HWND) << hwnd;
    }
}

TEST_F(PresSpace, ASpaceOfADestroyedWindowIsRefusedButCanBeReleased) {
    HPS hps = WinGetPS(hwnd_);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(WinDestroyWindow(hwnd_));
    hwnd_ = 0;
    FONTMETRICS metrics;
    EXPECT_FALSE(GpiQueryFontMetrics(hps, sizeof metrics, &metrics));
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    EXPECT_EQ(tsr::gpi::PresSpaceWindow(hps), 0u);
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_FALSE(WinReleasePS(hps));
}

TEST_F(PresSpace, AReusedSlotDoesNotReviveTheOldHandle) {
    std::vector<HPS> old;
    for (int i = 0; i < 4; ++i) old.push_back(WinGetScreenPS(HWND_DESKTOP));
    for (HPS hps : old) ASSERT_TRUE(WinReleasePS(hps));
    std::vector<HPS> fresh;
    for (int i = 0; i < 4; ++i) fresh.push_back(WinGetPS(hwnd_));
    for (HPS hps : old) {
        EXPECT_FALSE(tsr::gpi::LivePresSpace(hps)) << hps;
        for (HPS now : fresh) EXPECT_NE(hps, now);
    }
    for (HPS hps : fresh) EXPECT_TRUE(WinReleasePS(hps));
}

TEST_F(PresSpace, ClipRegionAnswersItsKindAndHandsBackThePrevious) {
    HPS hps = WinGetPS(hwnd_);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(GpiQueryClipRegion(hps), 0u);
    struct Case {
        std::vector<RECTL> rects;
        LONG kind;
    };
    const Case cases[] = {
        {{}, RGN_NULL},
        {{{0, 0, 10, 10}}, RGN_RECT},
        {{{0, 0, 10, 10}, {20, 20, 30, 30}}, RGN_COMPLEX},
    };
    HRGN previous = 0;
    for (const Case& c : cases) {
        HRGN hrgn = NewRegion(c.rects);
        ASSERT_NE(hrgn, 0u);
        HRGN old = 0xDEAD;
        EXPECT_EQ(GpiSetClipRegion(hps, hrgn, &old), c.kind) << c.rects.size();
        EXPECT_EQ(old, previous);
        EXPECT_EQ(GpiQueryClipRegion(hps), hrgn);
        // In use: it cannot be destroyed; the previous one is free again.
        EXPECT_FALSE(GpiDestroyRegion(0, hrgn));
        EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
        if (previous) {
            EXPECT_TRUE(GpiDestroyRegion(0, previous));
        }
        previous = hrgn;
    }
    HRGN old = 0;
    EXPECT_EQ(GpiSetClipRegion(hps, 0, &old), RGN_RECT);
    EXPECT_EQ(old, previous);
    EXPECT_EQ(GpiQueryClipRegion(hps), 0u);
    EXPECT_TRUE(GpiDestroyRegion(0, previous));
    EXPECT_TRUE(WinReleasePS(hps));
}

TEST_F(PresSpace, ARegionClipsOneSpaceAtATime) {
    HPS first = WinGetPS(hwnd_);
    HPS second = WinGetScreenPS(HWND_DESKTOP);
    HRGN hrgn = NewRegion({{0, 0, 5, 5}});
    ASSERT_NE(hrgn, 0u);
    ASSERT_EQ(GpiSetClipRegion(first, hrgn, nullptr), RGN_RECT);
    EXPECT_EQ(GpiSetClipRegion(second, hrgn, nullptr), RGN_ERROR);
    EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
    EXPECT_EQ(GpiSetClipRegion(first, hrgn, nullptr), RGN_ERROR);
    EXPECT_EQ(GpiQueryClipRegion(first), hrgn);
    EXPECT_EQ(GpiQueryClipRegion(second), 0u);
    // Releasing the space frees its clip region.
    EXPECT_TRUE(WinReleasePS(first));
    EXPECT_EQ(GpiSetClipRegion(second, hrgn, nullptr), RGN_RECT);
    EXPECT_TRUE(WinReleasePS(second));
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

TEST_F(PresSpace, ABadRegionLeavesTheClipRegionAlone) {
    HPS hps = WinGetPS(hwnd_);
    HRGN hrgn = NewRegion({{0, 0, 5, 5}});
    ASSERT_EQ(GpiSetClipRegion(hps, hrgn, nullptr), RGN_RECT);
    HRGN gone = NewRegion({{1, 1, 2, 2}});
    ASSERT_TRUE(GpiDestroyRegion(0, gone));
    for (HRGN bad : {gone, HRGN{0x7FFF0042}}) {
        HRGN old = 0xBEEF;
        EXPECT_EQ(GpiSetClipRegion(hps, bad, &old), RGN_ERROR) << bad;
        EXPECT_EQ(LastCode(), PMERR_INV_HRGN) << bad;
        EXPECT_EQ(old, 0xBEEFu);
        EXPECT_EQ(GpiQueryClipRegion(hps), hrgn);
    }
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

// The window manager limits a paint's space to the update region; other
// spaces of the window keep the whole window.
TEST_F(PresSpace, PaintClipIsKeptPerSpace) {
    auto drawClip = [](HPS hps) {
        tsr::gpi::DrawTarget target;
        EXPECT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
        return target.clip;
    };
    const tsr::Region whole(RECTL{0, 0, 50, 40});
    HPS hps = WinGetPS(hwnd_);
    HPS other = WinGetPS(hwnd_);
    RECTL rect{1, 2, 3, 4};
    ASSERT_TRUE(WinValidateRect(hwnd_, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(hwnd_, &rect, FALSE));
    ASSERT_EQ(WinBeginPaint(hwnd_, hps, nullptr), hps);
    EXPECT_EQ(drawClip(hps), tsr::Region(rect));
    EXPECT_EQ(drawClip(other), whole);
    ASSERT_TRUE(WinEndPaint(hps));
    EXPECT_EQ(drawClip(hps), whole);
    EXPECT_TRUE(WinReleasePS(other));
    EXPECT_TRUE(WinReleasePS(hps));
    tsr::gpi::DrawTarget target;
    EXPECT_FALSE(tsr::gpi::QueryDrawTarget(hps, target));
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
}

// Threads getting, using and releasing spaces at once never share a live
// handle and never see another's refused.
TEST_F(PresSpace, ManyThreadsGetAndReleaseAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<pmtest::TestThread>> threads;
    HWND hwnd = hwnd_;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(std::make_unique<pmtest::TestThread>([&failures, hwnd, t] {
            FONTMETRICS metrics;
            for (int i = 0; i < kRounds; ++i) {
                HPS hps = (i + t) % 2 ? WinGetPS(hwnd) : WinGetScreenPS(HWND_DESKTOP);
                bool ok = hps != 0 && GpiQueryFontMetrics(hps, sizeof metrics, &metrics) &&
                          GpiQueryClipRegion(hps) == 0 && WinReleasePS(hps) && !WinReleasePS(hps);
                if (!ok) failures.fetch_add(1);
            }
        }));
    }
    for (auto& thread : threads) thread->Join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
