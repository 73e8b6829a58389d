// Presentation spaces of the screen and of windows: handles, their errors,
// clip regions and the paint clip; spaces made with GpiCreatePS on memory,
// window and no contexts: association, page units and size, saving,
// restoring and resetting their state, erasing; window device contexts.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <atomic>
#include <cairo.h>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/screen.h"

namespace {

using bmtest::BitmapPel;

using pmtest::PlainProc;

constexpr const char* kClass = "PsTestWindow";

// The test's thread with a queue and one window of its own.
class PresSpace : public pmtest::QueueTest {
protected:
    // The base class comes first, since registering the class needs its hab_ and the window needs
    // the registered class.
    void SetUp() override {
        pmtest::QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz(kClass), PlainProc, 0, 0));
        hwnd_ = NewWindow();
        ASSERT_NE(hwnd_, 0u);
    }
    void TearDown() override {
        // A test that destroys the window itself sets hwnd_ to 0, so that it is not destroyed a
        // second time here.
        if (hwnd_) WinDestroyWindow(hwnd_);
        pmtest::QueueTest::TearDown();
    }

    // The window is visible, 50 by 40 pels, with its corner at the desktop's origin. Tests depend
    // on this: they expect the clip {0, 0, 50, 40} and read window pels at the same coordinates on
    // the screen.
    HWND NewWindow() {
        return WinCreateWindow(HWND_DESKTOP, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE, 0, 0, 50,
                               40, 0, HWND_TOP, 1, nullptr, nullptr);
    }

    // A region of the given rectangles (region calls accept hps 0).
    static HRGN NewRegion(std::vector<RECTL> rects) {
        // An empty list passes a count of 0 and no array, which makes the null region that the
        // clip tests need.
        return GpiCreateRegion(0, static_cast<LONG>(rects.size()),
                               rects.empty() ? nullptr : rects.data());
    }

    HWND hwnd_ = 0;
};

// Two spaces of the same window get different handles. After its release each handle is dead, and
// asking about it records PMERR_INV_HPS.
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
    // Covers no handle, one that was valid until its release, and values that were never handed
    // out, some with the top bit set. The other arguments are valid, so the handle alone can cause
    // the failure.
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
    // The screen call takes HWND_DESKTOP and refuses even the live window hwnd_, for which
    // WinGetPS works.
    for (HWND hwnd : {HWND{0}, HWND_OBJECT, hwnd_}) {
        EXPECT_EQ(WinGetScreenPS(hwnd), 0u) << hwnd;
        EXPECT_EQ(LastCode(), PMERR_INVALID_HWND) << hwnd;
    }
}

// Destroying the window makes its space unusable, yet the handle stays taken until WinReleasePS.
// The first release therefore succeeds and only the second is refused.
TEST_F(PresSpace, ASpaceOfADestroyedWindowIsRefusedButCanBeReleased) {
    HPS hps = WinGetPS(hwnd_);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(WinDestroyWindow(hwnd_));
    // Keeps TearDown from destroying the window again.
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
    // Several spaces are released before as many are made, so that freed places are likely to be
    // taken again. An old handle must neither become live nor equal a new one.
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
    // The kind follows from the rectangles: none gives the null region, one a rectangle, and two
    // that lie apart a complex region.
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
        // A value that is no region handle shows that the call wrote here, even in the first
        // round, where the previous region is 0.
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
    // Without a clip region the answer is RGN_RECT, not RGN_NULL: nothing restricts the space,
    // whereas the null region clips everything away. The last region comes back through old and
    // can then be destroyed.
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
    // Selecting the region again into the very space that holds it is refused too, and that space
    // keeps it.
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
        // A refused call must not write here, so the marker has to survive.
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
    // Reads the clip that drawing on a space would use. An EXPECT serves here because ASSERT
    // cannot be used in a lambda that returns a value.
    auto drawClip = [](HPS hps) {
        tsr::gpi::DrawTarget target;
        EXPECT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
        return target.clip;
    };
    const tsr::Region whole(RECTL{0, 0, 50, 40});
    HPS hps = WinGetPS(hwnd_);
    HPS other = WinGetPS(hwnd_);
    RECTL rect{1, 2, 3, 4};
    // The update region is emptied first, so that the invalidated rectangle is all of it and the
    // paint clip can be compared with exactly {1, 2, 3, 4}.
    ASSERT_TRUE(WinValidateRect(hwnd_, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(hwnd_, &rect, FALSE));
    ASSERT_EQ(WinBeginPaint(hwnd_, hps, nullptr), hps);
    EXPECT_EQ(drawClip(hps), tsr::Region(rect));
    EXPECT_EQ(drawClip(other), whole);
    // Ending the paint gives the space back its whole window; the space itself lives on until it
    // is released.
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
    // A copy, so that the threads capture the handle by value and do not read the fixture.
    HWND hwnd = hwnd_;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(std::make_unique<pmtest::TestThread>([&failures, hwnd, t] {
            FONTMETRICS metrics;
            for (int i = 0; i < kRounds; ++i) {
                // Adding t puts neighbouring threads out of step, so that window and screen spaces
                // are made and released at the same time.
                HPS hps = (i + t) % 2 ? WinGetPS(hwnd) : WinGetScreenPS(HWND_DESKTOP);
                // The second release in this chain must fail. If another thread had been given the
                // same handle in between, it would succeed and take that thread's space away.
                bool ok = hps != 0 && GpiQueryFontMetrics(hps, sizeof metrics, &metrics) &&
                          GpiQueryClipRegion(hps) == 0 && WinReleasePS(hps) && !WinReleasePS(hps);
                if (!ok) failures.fetch_add(1);
            }
        }));
    }
    // All threads are joined before the count is read, and before TearDown destroys the window
    // they use.
    for (auto& thread : threads) thread->Join();
    EXPECT_EQ(failures.load(), 0);
}

// ---- Spaces of GpiCreatePS -----------------------------------------------------------

constexpr ULONG kMicro = GPIT_MICRO | GPIA_ASSOC;

// The caller closes the context with DevCloseDC, after destroying the spaces on it.
HDC OpenMemoryDc() { return DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 0, nullptr, 0); }

// Asks the display driver, so the expected page sizes hold on a screen of any size.
SIZEL ScreenSize() {
    SIZEL size{0, 0};
    tsr::display::TheDriver().screenSize(size.cx, size.cy);
    return size;
}

TEST_F(PresSpace, AMemorySpaceAnswersItsOptionsDeviceAndPageSize) {
    HDC hdc = OpenMemoryDc();
    ASSERT_NE(hdc, 0u);
    // A size of zero asks for the device's own size; the 300 by 200 given further down is kept as
    // it is.
    SIZEL size{0, 0};
    HPS hps = GpiCreatePS(hab_, hdc, &size, PU_PELS | kMicro);
    ASSERT_NE(hps, 0u);
    // Starts at values no page has, so the query must have filled them in.
    SIZEL page{-1, -1};
    EXPECT_EQ(GpiQueryPS(hps, &page), ULONG{PU_PELS | kMicro});
    EXPECT_EQ(page.cx, ScreenSize().cx);  // no bitmap yet: the display's size
    EXPECT_EQ(page.cy, ScreenSize().cy);
    EXPECT_EQ(GpiQueryDevice(hps), hdc);
    SIZEL given{300, 200};
    HPS normal = GpiCreatePS(hab_, 0, &given, PU_LOMETRIC | GPIF_LONG);
    ASSERT_NE(normal, 0u);
    EXPECT_EQ(GpiQueryPS(normal, &page), ULONG{PU_LOMETRIC | GPIF_LONG});
    EXPECT_EQ(page.cx, 300);
    EXPECT_EQ(page.cy, 200);
    EXPECT_EQ(GpiQueryDevice(normal), 0u);
    EXPECT_TRUE(GpiDestroyPS(normal));
    // Named without GPIA_ASSOC, a context is not taken.
    HPS apart = GpiCreatePS(hab_, hdc, &given, PU_PELS);
    ASSERT_NE(apart, 0u);
    EXPECT_EQ(GpiQueryDevice(apart), 0u);
    EXPECT_EQ(GpiQueryPS(apart, &page), ULONG{PU_PELS});
    EXPECT_TRUE(GpiDestroyPS(apart));
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_FALSE(GpiDestroyPS(hps));
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

TEST_F(PresSpace, CreationRefusesBadOptionsSizesAndContexts) {
    HDC hdc = OpenMemoryDc();
    HDC closed = OpenMemoryDc();
    ASSERT_EQ(DevCloseDC(closed), DEV_OK);
    // 40000 is above 32767, the largest value of a signed 16-bit coordinate, so it is refused
    // together with GPIF_SHORT.
    SIZEL zero{0, 0}, negative{-1, 5}, wide{40000, 5};
    struct Case {
        HDC hdc;
        SIZEL* size;
        ULONG options;
        ULONG error;
    } cases[] = {
        {hdc, &zero, 0 | kMicro, PMERR_INV_OR_INCOMPAT_OPTIONS},            // no units
        {hdc, &zero, PU_PELS | GPIT_MICRO, PMERR_INV_OR_INCOMPAT_OPTIONS},  // micro, no context
        {hdc, &zero, PU_PELS | GPIF_SHORT | GPIF_LONG | kMicro, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {hdc, &zero, PU_PELS | GPIT_INK | kMicro, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {hdc, &zero, PU_PELS | 0x10000 | kMicro, PMERR_INV_OR_INCOMPAT_OPTIONS},
        {hdc, nullptr, PU_PELS | kMicro, PMERR_INV_PS_SIZE},
        {hdc, &negative, PU_PELS | kMicro, PMERR_INV_PS_SIZE},
        {hdc, &wide, PU_PELS | GPIF_SHORT | kMicro, PMERR_INV_PS_SIZE},
        {0, &zero, PU_PELS | kMicro, PMERR_INV_HDC},
        {closed, &zero, PU_PELS | kMicro, PMERR_INV_HDC},
        {closed, &zero, PU_PELS, PMERR_INV_HDC},
        {0x7FFF1234, &zero, PU_PELS | GPIA_ASSOC, PMERR_INV_HDC},
    };
    // Each case spoils one thing. The closed context is refused even without GPIA_ASSOC, so a
    // context that is named is checked also when it would not be taken.
    for (const Case& c : cases) {
        EXPECT_EQ(GpiCreatePS(hab_, c.hdc, c.size, c.options), 0u) << std::hex << c.options;
        EXPECT_EQ(LastCode(), c.error) << std::hex << c.options;
    }
    // None of them kept the context.
    HPS hps = GpiCreatePS(hab_, hdc, &zero, PU_PELS | kMicro);
    // A refused creation that had associated the context would make this one fail, because a
    // context serves one space at a time.
    EXPECT_NE(hps, 0u);
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

// A context serves one space at a time; a space one context.
TEST_F(PresSpace, AssociationRules) {
    HDC first = OpenMemoryDc(), second = OpenMemoryDc();
    SIZEL zero{0, 0};
    HPS a = GpiCreatePS(hab_, first, &zero, PU_PELS | kMicro);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(GpiCreatePS(hab_, first, &zero, PU_PELS | kMicro), 0u);
    EXPECT_EQ(LastCode(), PMERR_DC_IS_ASSOCIATED);
    HPS b = GpiCreatePS(hab_, 0, &zero, PU_PELS);
    ASSERT_NE(b, 0u);
    // The two refusals differ in who is busy: here the space is free and the context taken, below
    // the context is free and the space already has one.
    EXPECT_FALSE(GpiAssociate(b, first));
    EXPECT_EQ(LastCode(), PMERR_DC_IS_ASSOCIATED);
    EXPECT_FALSE(GpiAssociate(a, second));
    EXPECT_EQ(LastCode(), PMERR_PS_IS_ASSOCIATED);
    EXPECT_TRUE(GpiAssociate(a, first));  // the one it has
    EXPECT_FALSE(GpiAssociate(b, 0x7FFF0001));
    EXPECT_EQ(LastCode(), PMERR_INV_HDC);
    // Dissociated, a's context is free for b.
    EXPECT_TRUE(GpiAssociate(a, 0));
    EXPECT_EQ(GpiQueryDevice(a), 0u);
    SIZEL page;
    EXPECT_EQ(GpiQueryPS(a, &page) & GPIA_ASSOC, 0u);
    EXPECT_TRUE(GpiAssociate(a, 0));  // none again
    EXPECT_TRUE(GpiAssociate(b, first));
    EXPECT_EQ(GpiQueryDevice(b), first);
    EXPECT_TRUE(GpiAssociate(a, second));
    // Destroying a space frees its context.
    EXPECT_TRUE(GpiDestroyPS(b));
    // Space a holds the second context at this point and must give it up before it may take the
    // first, which the end of b has freed.
    EXPECT_TRUE(GpiAssociate(a, 0));
    EXPECT_TRUE(GpiAssociate(a, first));
    EXPECT_TRUE(GpiDestroyPS(a));
    EXPECT_EQ(DevCloseDC(first), DEV_OK);
    EXPECT_EQ(DevCloseDC(second), DEV_OK);
}

// Closing the context of a space leaves the space associated with none.
TEST_F(PresSpace, ClosingTheContextOfASpaceDissociatesIt) {
    HDC hdc = OpenMemoryDc();
    SIZEL zero{0, 0};
    HPS hps = GpiCreatePS(hab_, hdc, &zero, PU_PELS | kMicro);
    ASSERT_NE(hps, 0u);
    HBITMAP hbm = bmtest::NewBitmap(hps, 4, 4);
    ASSERT_NE(hbm, 0u);
    // The answer is the bitmap selected before, and 0 means there was none.
    ASSERT_EQ(GpiSetBitmap(hps, hbm), 0u);
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    // 0 is the answer of a live space without a context, unlike HDC_ERROR, which marks a bad
    // handle.
    EXPECT_EQ(GpiQueryDevice(hps), 0u);
    EXPECT_TRUE(GpiErase(hps));  // draws nowhere
    // Without a memory context no bitmap can be selected or deselected. Closing the context has
    // already let go of hbm, which is why the deletion below succeeds.
    EXPECT_EQ(GpiSetBitmap(hps, 0), HBM_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INCORRECT_DC_TYPE);
    EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HDC);
    EXPECT_TRUE(GpiDeleteBitmap(hbm));  // no longer selected
    EXPECT_TRUE(GpiDestroyPS(hps));
}

TEST_F(PresSpace, AWindowHasOneContextUntilItGoes) {
    EXPECT_EQ(WinQueryWindowDC(hwnd_), 0u);
    HDC hdc = WinOpenWindowDC(hwnd_);
    ASSERT_NE(hdc, 0u);
    // Opening again answers the same context, so repeated calls need no count of their own.
    EXPECT_EQ(WinOpenWindowDC(hwnd_), hdc);
    EXPECT_EQ(WinQueryWindowDC(hwnd_), hdc);
    EXPECT_EQ(WinWindowFromDC(hdc), hwnd_);
    HDC memory = OpenMemoryDc();
    EXPECT_EQ(WinWindowFromDC(memory), 0u);
    EXPECT_EQ(DevCloseDC(memory), DEV_OK);
    // A window's context stays while the window does.
    EXPECT_EQ(DevCloseDC(hdc), DEV_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INCORRECT_DC_TYPE);
    SIZEL zero{0, 0};
    HPS hps = GpiCreatePS(hab_, hdc, &zero, PU_PELS | kMicro);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(GpiQueryDevice(hps), hdc);
    SIZEL page;
    EXPECT_EQ(GpiQueryPS(hps, &page), ULONG{PU_PELS | kMicro});
    // The page takes the size of the screen, not of the window. The window shows in the clip
    // instead, which is 50 by 40.
    EXPECT_EQ(page.cx, ScreenSize().cx);
    tsr::gpi::DrawTarget target;
    ASSERT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
    EXPECT_EQ(target.clip, tsr::Region(RECTL{0, 0, 50, 40}));
    EXPECT_EQ(tsr::gpi::PresSpaceWindow(hps), hwnd_);
    ASSERT_TRUE(WinDestroyWindow(hwnd_));
    // Kept so that the calls below can name the destroyed window after hwnd_ is cleared for
    // TearDown.
    const HWND gone = hwnd_;
    hwnd_ = 0;
    EXPECT_EQ(WinWindowFromDC(hdc), 0u);
    EXPECT_EQ(WinQueryWindowDC(gone), 0u);
    EXPECT_EQ(LastCode(), PMERR_INVALID_HWND);
    EXPECT_EQ(WinOpenWindowDC(gone), 0u);
    // The window took its context along and the space is refused, but its handle is still there to
    // be destroyed. The old context handle cannot serve a new space.
    EXPECT_EQ(GpiQueryDevice(hps), HDC_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(GpiCreatePS(hab_, hdc, &zero, PU_PELS | kMicro), 0u);
    EXPECT_EQ(LastCode(), PMERR_INV_HDC);
}

// WinGetPS's space is a micro space in pels on the window's context, which
// it shares without holding it.
TEST_F(PresSpace, ACachedSpaceDrawsOnTheWindowsContext) {
    HPS cached = WinGetPS(hwnd_);
    ASSERT_NE(cached, 0u);
    const HDC hdc = GpiQueryDevice(cached);
    EXPECT_NE(hdc, 0u);
    // WinGetPS has opened the window's context by itself: the query finds it although the test
    // never called WinOpenWindowDC.
    EXPECT_EQ(WinQueryWindowDC(hwnd_), hdc);
    SIZEL page;
    EXPECT_EQ(GpiQueryPS(cached, &page), ULONG{PU_PELS | kMicro});
    SIZEL zero{0, 0};
    HPS own = GpiCreatePS(hab_, hdc, &zero, PU_PELS | kMicro);
    // The cached space does not count as the context's one space, so this association is allowed.
    EXPECT_NE(own, 0u);
    // A cached space cannot be parted from its window's context, even though its units may be
    // changed.
    EXPECT_FALSE(GpiAssociate(cached, 0));
    EXPECT_EQ(LastCode(), PMERR_PS_IS_ASSOCIATED);
    // Units may change (the class library does so for a cached space).
    EXPECT_TRUE(GpiSetPS(cached, &page, PU_TWIPS | GPIM_AREAEXCL));
    SIZEL after;
    // The mask keeps the bits of the units and leaves out the others, such as GPIM_AREAEXCL.
    EXPECT_EQ(GpiQueryPS(cached, &after) & 0x1C, ULONG{PU_TWIPS});
    EXPECT_EQ(after.cx, page.cx);
    EXPECT_TRUE(GpiDestroyPS(own));
    EXPECT_TRUE(WinReleasePS(cached));
}

TEST_F(PresSpace, SetPsChangesUnitsAndSizeAndResetsThePage) {
    HDC hdc = OpenMemoryDc();
    SIZEL size{100, 100};
    HPS hps = GpiCreatePS(hab_, hdc, &size, PU_PELS | kMicro);
    ASSERT_NE(hps, 0u);
    // A viewport and a view shift other than the defaults are set first, so that the reset by
    // GpiSetPS can be seen.
    RECTL viewport{10, 10, 60, 60};
    ASSERT_TRUE(GpiSetPageViewport(hps, &viewport));
    MATRIXLF shift = tsr::gpi::IdentityMatrixLf();
    shift.lM31 = 7;
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps, 9, &shift, TRANSFORM_REPLACE));
    SIZEL zero{0, 0};
    ASSERT_TRUE(GpiSetPS(hps, &zero, PU_LOMETRIC | GPIM_AREAEXCL));
    SIZEL page;
    // GpiSetPS was given neither GPIT_MICRO nor GPIA_ASSOC; the space keeps these from its
    // creation.
    EXPECT_EQ(GpiQueryPS(hps, &page), ULONG{PU_LOMETRIC | GPIM_AREAEXCL | kMicro});
    const SIZEL screen = ScreenSize();
    // An inch is 254 tenths of a millimetre and is taken as 96 pels. Adding 48, half the divisor,
    // rounds to nearest: 1024 pels give 260144 / 96, which is 2709.
    EXPECT_EQ(page.cx, (screen.cx * 254 + 48) / 96);
    EXPECT_EQ(page.cy, (screen.cy * 254 + 48) / 96);
    MATRIXLF view;
    ASSERT_TRUE(GpiQueryDefaultViewMatrix(hps, 9, &view));
    EXPECT_EQ(view.lM31, 0);
    RECTL now;
    ASSERT_TRUE(GpiQueryPageViewport(hps, &now));
    EXPECT_EQ(now.xLeft, 0);
    EXPECT_EQ(now.xRight, screen.cx);
    // The type of a space is fixed when it is made, so GpiSetPS refuses type bits, and it needs
    // units just as creation does.
    EXPECT_FALSE(GpiSetPS(hps, &zero, PU_PELS | GPIT_MICRO));
    EXPECT_EQ(LastCode(), PMERR_INV_OR_INCOMPAT_OPTIONS);
    EXPECT_FALSE(GpiSetPS(hps, &zero, 0));
    EXPECT_EQ(LastCode(), PMERR_INV_OR_INCOMPAT_OPTIONS);
    SIZEL negative{-5, 5};
    EXPECT_FALSE(GpiSetPS(hps, &negative, PU_PELS));
    EXPECT_EQ(LastCode(), PMERR_INV_PS_SIZE);
    EXPECT_FALSE(GpiSetPS(hps, nullptr, PU_PELS));
    EXPECT_EQ(LastCode(), PMERR_INV_PS_SIZE);
    // The page size has to be asked for: without a place to put it the query fails, although the
    // handle is valid.
    EXPECT_EQ(GpiQueryPS(hps, nullptr), ULONG{GPI_ERROR});
    EXPECT_TRUE(GpiDestroyPS(hps));
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
}

// A space of its own on a memory context, in pels.
class OwnSpace : public PresSpace {
protected:
    void SetUp() override {
        PresSpace::SetUp();
        hdc_ = OpenMemoryDc();
        SIZEL zero{0, 0};
        hps_ = GpiCreatePS(hab_, hdc_, &zero, PU_PELS | kMicro);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // The order matters. A selected bitmap cannot be deleted, so it is deselected first, and
        // the space is destroyed before the context under it is closed. Each handle may still be 0
        // if SetUp stopped early.
        if (hps_) GpiSetBitmap(hps_, 0);
        if (hbm_) GpiDeleteBitmap(hbm_);
        if (hps_) GpiDestroyPS(hps_);
        if (hdc_) DevCloseDC(hdc_);
        PresSpace::TearDown();
    }
    // Meant for one call in a test: the fixture remembers one bitmap, and the check for 0 expects
    // none to be selected yet.
    void SelectBitmap(ULONG cx, ULONG cy) {
        hbm_ = bmtest::NewBitmap(hps_, cx, cy);
        ASSERT_NE(hbm_, 0u);
        ASSERT_EQ(GpiSetBitmap(hps_, hbm_), 0u);
    }

    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// Saves record the colour set before each; restores go to an absolute
// depth or back a number of saves.
TEST_F(OwnSpace, SaveAndRestoreByDepthAndRelatively) {
    const LONG colours[] = {CLR_RED, CLR_GREEN, CLR_BLUE};
    for (LONG i = 0; i < 3; ++i) {
        ASSERT_TRUE(GpiSetColor(hps_, colours[i]));
        // The answer is the new depth: 1 holds red, 2 green and 3 blue.
        EXPECT_EQ(GpiSavePS(hps_), i + 1);
    }
    ASSERT_TRUE(GpiSetColor(hps_, CLR_YELLOW));
    // With three saves the valid depths are 1 to 3 and -1 to -3. INT32_MIN has no positive
    // counterpart, so a plain negation would overflow. A refused restore leaves the yellow in
    // place.
    const LONG badIds[] = {0, 4, -4, INT32_MIN, INT32_MAX};
    for (LONG bad : badIds) {
        EXPECT_FALSE(GpiRestorePS(hps_, bad)) << bad;
        EXPECT_EQ(LastCode(), PMERR_INV_ID) << bad;
    }
    EXPECT_EQ(GpiQueryColor(hps_), CLR_YELLOW);
    // Going to depth 2 brings back the green and drops saves 2 and 3. One save is left, so the
    // next one is numbered 2 again.
    EXPECT_TRUE(GpiRestorePS(hps_, 2));
    EXPECT_EQ(GpiQueryColor(hps_), CLR_GREEN);
    EXPECT_FALSE(GpiRestorePS(hps_, 2));  // gone with the restore
    EXPECT_EQ(LastCode(), PMERR_INV_ID);
    EXPECT_EQ(GpiSavePS(hps_), 2);
    // Two saves back from depth 2 is the first one, red, and it leaves nothing to restore.
    EXPECT_TRUE(GpiRestorePS(hps_, -2));
    EXPECT_EQ(GpiQueryColor(hps_), CLR_RED);
    EXPECT_FALSE(GpiRestorePS(hps_, -1));
    EXPECT_EQ(LastCode(), PMERR_INV_ID);
}

TEST_F(OwnSpace, SaveKeepsTransformsPositionAndBundles) {
    MATRIXLF shift = tsr::gpi::IdentityMatrixLf();
    shift.lM32 = 9;
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &shift, TRANSFORM_REPLACE));
    POINTL at{3, 4};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &at));
    ASSERT_TRUE(GpiSetLineType(hps_, LINETYPE_DOT));
    ASSERT_EQ(GpiSavePS(hps_), 1);
    // Each value saved above is now overwritten with a different one, so that the checks after the
    // restore cannot pass on leftovers.
    MATRIXLF identity = tsr::gpi::IdentityMatrixLf();
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &identity, TRANSFORM_REPLACE));
    POINTL origin{0, 0};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &origin));
    ASSERT_TRUE(GpiSetLineType(hps_, LINETYPE_SOLID));
    ASSERT_TRUE(GpiRestorePS(hps_, -1));
    MATRIXLF m;
    ASSERT_TRUE(GpiQueryModelTransformMatrix(hps_, 9, &m));
    EXPECT_EQ(m.lM32, 9);
    POINTL now;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    EXPECT_EQ(now.x, 3);
    EXPECT_EQ(now.y, 4);
    EXPECT_EQ(GpiQueryLineType(hps_), LINETYPE_DOT);
}

TEST_F(OwnSpace, ResetPsAttributesOrAll) {
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    ASSERT_TRUE(GpiSetMix(hps_, FM_XOR));
    // Made so that the end of the test can tell whether GRES_ALL also drops the saves.
    ASSERT_EQ(GpiSavePS(hps_), 1);
    RECTL viewport{0, 0, 20, 20};
    ASSERT_TRUE(GpiSetPageViewport(hps_, &viewport));
    RECTL rect{0, 0, 5, 5};
    HRGN hrgn = GpiCreateRegion(0, 1, &rect);
    ASSERT_EQ(GpiSetClipRegion(hps_, hrgn, nullptr), RGN_RECT);
    EXPECT_FALSE(GpiResetPS(hps_, 3));
    EXPECT_EQ(LastCode(), PMERR_INV_RESET_OPTIONS);
    // Resetting the attributes restores colour and mix only; the clip region and the viewport stay
    // as they were set.
    ASSERT_TRUE(GpiResetPS(hps_, GRES_ATTRS));
    EXPECT_EQ(GpiQueryColor(hps_), CLR_NEUTRAL);
    EXPECT_EQ(GpiQueryMix(hps_), FM_OVERPAINT);
    EXPECT_EQ(GpiQueryClipRegion(hps_), hrgn);  // kept
    RECTL now;
    ASSERT_TRUE(GpiQueryPageViewport(hps_, &now));
    EXPECT_EQ(now.xRight, 20);
    // This goes further: it lets go of the clip region without destroying it, forgets the saves
    // and returns the viewport to the whole page.
    ASSERT_TRUE(GpiResetPS(hps_, GRES_ALL));
    EXPECT_EQ(GpiQueryClipRegion(hps_), 0u);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));  // no longer a clip region
    EXPECT_FALSE(GpiRestorePS(hps_, -1));    // nothing saved
    ASSERT_TRUE(GpiQueryPageViewport(hps_, &now));
    EXPECT_EQ(now.xRight, ScreenSize().cx);
}

// GpiErase paints the colour of index 0 within the clipping.
TEST_F(OwnSpace, EraseFillsWithIndexZeroWithinTheClip) {
    SelectBitmap(8, 6);
    ASSERT_TRUE(GpiErase(hps_));
    // (0, 0) and (7, 5) are opposite corners of the 8 by 6 bitmap, so the erase reached all the
    // way across.
    EXPECT_EQ(BitmapPel(hbm_, 0, 0), tsr::gpi::DefaultColour(0));
    EXPECT_EQ(BitmapPel(hbm_, 7, 5), tsr::gpi::DefaultColour(0));
    LONG table[] = {0x123456};
    // Index 0 gets a new colour, which tells the second erase from the first.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_CONSECRGB, 0, 1, table));
    // Right and top are exclusive, so the clip holds just the pels (2, 2) and (3, 2). (4, 2) and
    // (2, 3) lie directly outside and keep the first colour.
    RECTL rect{2, 2, 4, 3};
    HRGN hrgn = GpiCreateRegion(0, 1, &rect);
    ASSERT_EQ(GpiSetClipRegion(hps_, hrgn, nullptr), RGN_RECT);
    ASSERT_TRUE(GpiErase(hps_));
    EXPECT_EQ(BitmapPel(hbm_, 2, 2), 0x123456u);
    EXPECT_EQ(BitmapPel(hbm_, 3, 2), 0x123456u);
    EXPECT_EQ(BitmapPel(hbm_, 4, 2), tsr::gpi::DefaultColour(0));
    EXPECT_EQ(BitmapPel(hbm_, 2, 3), tsr::gpi::DefaultColour(0));
    // Deselected first, because a region in use as a clip region cannot be destroyed.
    ASSERT_EQ(GpiSetClipRegion(hps_, 0, nullptr), RGN_RECT);
    EXPECT_TRUE(GpiDestroyRegion(0, hrgn));
}

TEST_F(OwnSpace, ControlCallsRefuseBadAndStaleHandles) {
    SIZEL zero{0, 0};
    HPS gone = GpiCreatePS(hab_, 0, &zero, PU_PELS);
    ASSERT_TRUE(GpiDestroyPS(gone));
    // The failure value differs by call: FALSE, HDC_ERROR, HBM_ERROR, GPI_ERROR, and GPI_ALTERROR
    // for GpiSavePS. The recorded code is PMERR_INV_HPS for each.
    for (HPS bad : {HPS{0}, gone, HPS{0x7FFF1234}}) {
        SIZEL page;
        EXPECT_FALSE(GpiDestroyPS(bad));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_FALSE(GpiAssociate(bad, hdc_));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_EQ(GpiQueryDevice(bad), HDC_ERROR);
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_EQ(GpiQueryPS(bad, &page), ULONG{GPI_ERROR});
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_FALSE(GpiSetPS(bad, &zero, PU_PELS));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_FALSE(GpiResetPS(bad, GRES_ALL));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_EQ(GpiSavePS(bad), GPI_ALTERROR);
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_FALSE(GpiRestorePS(bad, -1));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_FALSE(GpiErase(bad));
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
        EXPECT_EQ(GpiSetBitmap(bad, 0), HBM_ERROR);
        EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    }
}

// One thread draws on a space and selects bitmaps into its context while
// another closes the context and associates new ones: no call fails but
// those that find no memory context, and the bitmaps end free.
TEST_F(OwnSpace, ContextsCloseWhileTheirSpaceIsInUse) {
    constexpr int kRounds = 300;
    HBITMAP bitmaps[2] = {bmtest::NewBitmap(hps_, 4, 4), bmtest::NewBitmap(hps_, 4, 4)};
    ASSERT_NE(bitmaps[0], 0u);
    ASSERT_NE(bitmaps[1], 0u);
    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    const HPS hps = hps_;
    pmtest::TestThread user([&] {
        for (int i = 0; !done.load(); ++i) {
            const HBITMAP previous = GpiSetBitmap(hps, bitmaps[i % 2]);
            // The context may vanish before or during the selection, so these three codes are
            // expected outcomes; any other counts as a failure.
            if (previous == HBM_ERROR && tsr::pm::LastError() != PMERR_INCORRECT_DC_TYPE &&
                tsr::pm::LastError() != PMERR_BITMAP_IS_SELECTED &&
                tsr::pm::LastError() != PMERR_INV_HDC)
                failures.fetch_add(1);
            // Erasing and asking for the device must succeed at every moment, also while the space
            // has no context.
            if (!GpiErase(hps)) failures.fetch_add(1);
            if (GpiQueryDevice(hps) == HDC_ERROR) failures.fetch_add(1);
            // Clears the recorded error, so a code seen in the next round was recorded in that
            // round.
            tsr::pm::RecordError(0);
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        // Only this thread touches hdc_. The last context opened stays in it, for TearDown to
        // close.
        if (DevCloseDC(hdc_) != DEV_OK) failures.fetch_add(1);
        hdc_ = OpenMemoryDc();
        if (hdc_ == 0 || !GpiAssociate(hps_, hdc_)) failures.fetch_add(1);
    }
    // The other thread loops until this is set. It is joined before the count is read and before
    // the bitmaps are deleted, since it might otherwise select one again.
    done.store(true);
    user.Join();
    EXPECT_EQ(failures.load(), 0);
    // Either bitmap may still be selected, depending on where the other thread stopped, and a
    // selected one could not be deleted.
    GpiSetBitmap(hps_, 0);
    EXPECT_TRUE(GpiDeleteBitmap(bitmaps[0]));
    EXPECT_TRUE(GpiDeleteBitmap(bitmaps[1]));
}

// Arbitrary units map the page by the device's size, which drawing asks
// for while its canvas holds the display: a box of page (1, 1) to (2, 2)
// on a page half the screen's size fills window pels 2 to 5.
TEST_F(PresSpace, DrawingInArbitraryUnitsOnAWindow) {
    const HDC hdc = WinOpenWindowDC(hwnd_);
    const SIZEL screen = ScreenSize();
    // Half the screen's size makes a page unit two pels wide and high. An odd screen size would
    // not halve exactly, hence the two checks below.
    SIZEL half{screen.cx / 2, screen.cy / 2};
    ASSERT_EQ(screen.cx % 2, 0);
    ASSERT_EQ(screen.cy % 2, 0);
    HPS hps = GpiCreatePS(hab_, hdc, &half, PU_ARBITRARY | kMicro);
    ASSERT_NE(hps, 0u);
    ASSERT_TRUE(GpiSetColor(hps, CLR_RED));
    POINTL from{1, 1}, to{2, 2};
    ASSERT_TRUE(GpiMove(hps, &from));
    EXPECT_EQ(GpiBox(hps, DRO_FILL, &to, 0, 0), GPI_OK);
    ULONG rgb = 0;
    // The window's corner is at the screen's origin, so window pel (3, 3) is screen pel (3, 3),
    // inside the box. (8, 8) is beyond it and must not be red.
    ASSERT_TRUE(TsrQueryPel(3, 3, &rgb));
    EXPECT_EQ(rgb, tsr::gpi::DefaultColour(CLR_RED));
    ASSERT_TRUE(TsrQueryPel(8, 8, &rgb));
    EXPECT_NE(rgb, tsr::gpi::DefaultColour(CLR_RED));
    EXPECT_TRUE(GpiDestroyPS(hps));
}

// A window destroyed while another thread opens its context leaves no
// context behind: every handle answered is closed with the window.
TEST_F(PresSpace, AContextOpenedAsItsWindowGoesIsClosed) {
    // Repeated because the outcome depends on where the destruction falls among the opens of the
    // other thread.
    for (int round = 0; round < 20; ++round) {
        const HWND hwnd = NewWindow();
        ASSERT_NE(hwnd, 0u);
        std::vector<HDC> opened;
        std::atomic<bool> started{false};
        pmtest::TestThread opener([&] {
            for (;;) {
                const HDC hdc = WinOpenWindowDC(hwnd);
                // Set before the test for 0, so that the waiting loop below ends even if the first
                // open fails.
                started.store(true);
                if (hdc == 0) return;
                opened.push_back(hdc);
            }
        });
        while (!started.load()) std::this_thread::yield();
        ASSERT_TRUE(WinDestroyWindow(hwnd));
        // The thread stops by itself once the destroyed window is refused a context. Only after
        // the join may the list it filled be read.
        opener.Join();
        for (HDC hdc : opened) EXPECT_EQ(WinWindowFromDC(hdc), 0u) << round;
        EXPECT_EQ(WinQueryWindowDC(hwnd), 0u);
    }
}

}  // namespace
