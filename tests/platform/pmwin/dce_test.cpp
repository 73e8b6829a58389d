// Window device contexts: every top-level window draws on its own surface,
// which the screen shows in z-order; a child draws at its origin there,
// within its visible region as its styles and a running paint say.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <atomic>
#include <cairo.h>

#include "platform/pmgpi/pmgpi.h"
#include "recorder.h"

using pmtest::WindowTest;

namespace {

// The colour of a screen pel that no window covers; tests expect it where a window has left or has
// drawn nothing.
constexpr ULONG kDesktop = tsr::display::kDesktopColour;
// Colours are 0xRRGGBB, the layout that FillAll takes apart and that Pel's results are compared
// in.
constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// A drawing callback for DrawOn; context points to the ULONG colour. cairo_paint covers the whole
// current clip, so the pels that change show just how far the space let drawing reach.
void FillAll(cairo_t* cr, void* context) {
    const ULONG rgb = *static_cast<const ULONG*>(context);
    // Cairo takes channels from 0.0 to 1.0. For 0xFF0000 the shift by 16 gives 255, so red is 1.0
    // and the masked green and blue are 0.0.
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
}

// Fills all that hps may draw on with rgb.
void FillSpace(HPS hps, ULONG rgb) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(hps, 0u);
    EXPECT_TRUE(tsr::gpi::DrawOn(hps, FillAll, &rgb));
}

// The same through a presentation space of hwnd's own.
void Fill(HWND hwnd, ULONG rgb) {
    HPS hps = WinGetPS(hwnd);
    FillSpace(hps, rgb);
    EXPECT_TRUE(WinReleasePS(hps));
}

ULONG Pel(LONG x, LONG y) {
    // Preset to a value that is none of the test colours, so a query that stores nothing cannot
    // pass for a match.
    ULONG rgb = 0xDEADBEEF;
    EXPECT_TRUE(TsrQueryPel(x, y, &rgb)) << x << "," << y;
    return rgb;
}

tsr::gpi::DrawTarget TargetOf(HPS hps) {
    tsr::gpi::DrawTarget target;
    EXPECT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
    return target;
}

// The tests read 0 as "no surface of its own", which they expect for a child and for a window
// under HWND_OBJECT.
tsr::display::SurfaceId SurfaceOf(HWND hwnd) {
    return tsr::win::WithWindow(hwnd, tsr::display::SurfaceId{0},
                                [](tsr::win::Window& window) { return window.surface; });
}

class Dce : public WindowTest {
protected:
    // Adds WS_VISIBLE to the given style, so a test that needs a hidden window calls Make
    // directly. The position is relative to the parent.
    HWND Shown(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = 0) {
        return Make(parent, 0, style | WS_VISIBLE, x, y, cx, cy);
    }
};

TEST_F(Dce, TopLevelWindowsShowInZOrder) {
    // The squares cover 100..199 and 150..249 both ways: (120,120) lies in lower only, (170,170)
    // in both and (230,230) in upper only.
    HWND lower = Shown(HWND_DESKTOP, 100, 100, 100, 100);
    HWND upper = Shown(HWND_DESKTOP, 150, 150, 100, 100);
    Fill(lower, kRed);
    Fill(upper, kBlue);
    EXPECT_EQ(Pel(120, 120), kRed);
    EXPECT_EQ(Pel(170, 170), kBlue) << "the later window lies on top";
    EXPECT_EQ(Pel(99, 99), kDesktop);
    // With SWP_ZORDER alone the zero position and size are ignored. Nothing is filled again from
    // here on, so each colour below must come from what a surface has kept.
    ASSERT_TRUE(WinSetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(Pel(170, 170), kRed) << "raised, with the pels it drew";
    EXPECT_EQ(Pel(230, 230), kBlue);
    ASSERT_TRUE(WinSetWindowPos(lower, upper, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(Pel(170, 170), kBlue) << "put behind again";
    ASSERT_TRUE(WinShowWindow(upper, FALSE));
    EXPECT_EQ(Pel(170, 170), kRed);
    EXPECT_EQ(Pel(230, 230), kDesktop);
    // SWP_MOVE alone keeps the size, so the window now covers 400..499 and the pel at (420,420) is
    // the one 20 in from its corner, still red.
    ASSERT_TRUE(WinSetWindowPos(lower, 0, 400, 400, 0, 0, SWP_MOVE));
    EXPECT_EQ(Pel(120, 120), kDesktop);
    EXPECT_EQ(Pel(420, 420), kRed);
    ASSERT_TRUE(WinDestroyWindow(lower));
    EXPECT_EQ(Pel(420, 420), kDesktop) << "a destroyed window leaves the screen";
    ASSERT_TRUE(WinDestroyWindow(upper));
}

TEST_F(Dce, AChildDrawsAtItsOriginWithinItsAncestors) {
    HWND top = Shown(HWND_DESKTOP, 100, 100, 100, 100);
    HWND middle = Shown(top, 10, 20, 60, 60);
    HWND child = Shown(middle, 40, 40, 50, 50);  // sticks out of middle
    Fill(top, kGreen);
    HPS hps = WinGetPS(child);
    tsr::gpi::DrawTarget target = TargetOf(hps);
    EXPECT_EQ(target.surface, SurfaceOf(top));
    // The target's size is that of the top-level window's surface, not the child's 50 by 50.
    EXPECT_EQ(target.size.cx, 100);
    EXPECT_EQ(target.size.cy, 100);
    // Origins add up through the parents, relative to top: 10 + 40 = 50 across and 20 + 40 = 60
    // up.
    EXPECT_EQ(target.origin.x, 50);
    EXPECT_EQ(target.origin.y, 60);
    // Unclipped, the child would span 50..100 by 60..110 on the surface. Middle ends at 10 + 60 =
    // 70 and 20 + 60 = 80, which cuts it there; the right and top edges are exclusive.
    EXPECT_EQ(target.clip, tsr::Region(RECTL{50, 60, 70, 80})) << "within middle";
    FillSpace(hps, kRed);
    EXPECT_TRUE(WinReleasePS(hps));
    // Top's own 100 is added for screen positions, so (150,160) and (169,179) are opposite corners
    // of the red area, and x = 170 is the first column past it.
    EXPECT_EQ(Pel(150, 160), kRed);
    EXPECT_EQ(Pel(169, 179), kRed);
    EXPECT_EQ(Pel(170, 170), kGreen) << "outside middle";
    EXPECT_EQ(Pel(149, 165), kGreen) << "left of the child";
}

// Two overlapping children, the lower drawn red and the upper blue; then
// the lower child or the parent draws green over all it may: what stays of
// the others depends on the style that clips them.
TEST_F(Dce, StylesClipSiblingsAndChildren) {
    struct Case {
        const char* what;
        ULONG style;
        bool sibling;  // the lower child draws last (else the parent)
        ULONG overlap, lowerOnly, upperOnly, parentOnly;
    } cases[] = {
        {"siblings clipped", WS_CLIPSIBLINGS, true, kBlue, kGreen, kBlue, kDesktop},
        {"siblings drawn over", 0, true, kGreen, kGreen, kBlue, kDesktop},
        {"children clipped", WS_CLIPCHILDREN, false, kBlue, kRed, kBlue, kGreen},
        {"children drawn over", 0, false, kGreen, kGreen, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The style under test goes to the window that draws last: the parent here, or lower in
        // the sibling cases. The other window gets 0, so only one clipping style acts in a case.
        HWND parent = Shown(HWND_DESKTOP, 100, 100, 100, 100, c.sibling ? 0 : c.style);
        HWND lower = Shown(parent, 0, 0, 60, 60, c.sibling ? c.style : 0);
        // On the screen lower covers 100..159 and upper 130..189, so (140,140) is in both,
        // (110,110) in lower only, (180,180) in upper only and (195,195) in the parent only.
        HWND upper = Shown(parent, 30, 30, 60, 60);
        Fill(lower, kRed);
        Fill(upper, kBlue);
        // In the sibling cases the parent is never filled, which is why its bare pel is expected
        // in the desktop colour.
        Fill(c.sibling ? lower : parent, kGreen);
        EXPECT_EQ(Pel(140, 140), c.overlap);
        EXPECT_EQ(Pel(110, 110), c.lowerOnly);
        EXPECT_EQ(Pel(180, 180), c.upperOnly);
        EXPECT_EQ(Pel(195, 195), c.parentOnly);
        // Takes the children along, so the next case starts on an empty screen.
        ASSERT_TRUE(WinDestroyWindow(parent));
    }
}

TEST_F(Dce, APaintDrawsOnlyOnTheUpdateRegion) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 100, 100, 100);
    Fill(hwnd, kGreen);
    // Empties the update region first; otherwise what showing the window made invalid could let
    // the paint draw outside the small rectangle.
    ASSERT_TRUE(WinValidateRect(hwnd, nullptr, FALSE));
    RECTL rect{10, 10, 20, 20};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &rect, FALSE));
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    // Tries to fill the whole window, but only 10..19 in window coordinates may turn red, which is
    // 110..119 on the screen; (120,120) is just past the exclusive edge.
    FillSpace(hps, kRed);
    ASSERT_TRUE(WinEndPaint(hps));
    EXPECT_EQ(Pel(110, 110), kRed);
    EXPECT_EQ(Pel(119, 119), kRed);
    EXPECT_EQ(Pel(120, 120), kGreen);
    EXPECT_EQ(Pel(109, 115), kGreen);
}

TEST_F(Dce, HiddenWindowsAndWindowsOutsideTheDesktopDrawNowhere) {
    HWND hidden = Make(HWND_DESKTOP, 0, 0, 100, 100, 50, 50);
    // Visible by its own style, yet its parent is hidden, so it too must get an empty clip.
    HWND inHidden = Shown(hidden, 0, 0, 10, 10);
    HWND object = Shown(HWND_OBJECT, 0, 0, 10, 10);
    for (HWND hwnd : {hidden, inHidden, object}) {
        HPS hps = WinGetPS(hwnd);
        EXPECT_TRUE(TargetOf(hps).clip.Empty()) << hwnd;
        // Drawing with an empty clip must still succeed: FillSpace expects DrawOn to return true.
        FillSpace(hps, kRed);
        EXPECT_TRUE(WinReleasePS(hps));
    }
    EXPECT_EQ(SurfaceOf(object), 0u);
    EXPECT_EQ(Pel(110, 110), kDesktop);
    ASSERT_TRUE(WinShowWindow(hidden, TRUE));
    EXPECT_EQ(Pel(105, 105), kDesktop) << "nothing was kept from while hidden";
}

TEST_F(Dce, TheScreensSpaceDrawsOnTheDesktopBelowEveryWindow) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 100, 50, 50);
    Fill(hwnd, kBlue);
    HPS screen = WinGetScreenPS(HWND_DESKTOP);
    tsr::gpi::DrawTarget target = TargetOf(screen);
    SWP desktop;
    // The size is queried, so the expected clip holds for whatever screen the driver has.
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desktop));
    EXPECT_EQ(target.surface, tsr::display::TheDriver().desktopSurface());
    EXPECT_EQ(target.clip, tsr::Region(RECTL{0, 0, desktop.cx, desktop.cy}));
    FillSpace(screen, kGreen);
    EXPECT_EQ(Pel(50, 50), kGreen);
    EXPECT_EQ(Pel(120, 120), kBlue);
    // Green would stay on the desktop's surface after the release, and other tests expect kDesktop
    // wherever no window lies.
    FillSpace(screen, kDesktop);
    EXPECT_TRUE(WinReleasePS(screen));
}

TEST_F(Dce, OnlyTopLevelWindowsHaveSurfaces) {
    HWND first = Shown(HWND_DESKTOP, 0, 0, 10, 10);
    HWND second = Shown(HWND_DESKTOP, 0, 0, 10, 10);
    HWND child = Shown(first, 0, 0, 5, 5);
    EXPECT_NE(SurfaceOf(first), 0u);
    EXPECT_NE(SurfaceOf(second), 0u);
    EXPECT_NE(SurfaceOf(first), SurfaceOf(second));
    EXPECT_EQ(SurfaceOf(child), 0u);
    // Surfaces follow the parent: a child moved to the desktop gains one, while a top-level window
    // put under another loses its own and then draws on its new parent's.
    ASSERT_TRUE(WinSetParent(child, HWND_DESKTOP, FALSE));
    EXPECT_NE(SurfaceOf(child), 0u);
    ASSERT_TRUE(WinSetParent(second, first, FALSE));
    EXPECT_EQ(SurfaceOf(second), 0u);
    HPS hps = WinGetPS(second);
    EXPECT_EQ(TargetOf(hps).surface, SurfaceOf(first));
    EXPECT_TRUE(WinReleasePS(hps));
}

MRESULT EXPENTRY PlainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Threads move and draw their own windows while the screen is read; each
// window ends showing its own colour.
TEST_F(Dce, ThreadsDrawOnTheirOwnWindowsAtOnce) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("DceThreadWindow"), PlainProc, 0, 0));
    constexpr int kRounds = 100;
    // Both window threads and the main thread count here; the total is checked once, after the
    // joins.
    std::atomic<int> failures{0};
    // Builds a thread's body. It holds failures by reference, which is valid because both threads
    // are joined before the test returns; rgb and x are copied, since mover's parameters are gone
    // by the time the body runs.
    auto mover = [&failures](ULONG rgb, LONG x) {
        return [&failures, rgb, x](HMQ) {
            HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz("DceThreadWindow"), tsr::Psz(""), 0,
                                        x, 100, 50, 50, 0, HWND_TOP, 0, nullptr, nullptr);
            for (int i = 0; i < kRounds; ++i) {
                // Each round moves the window up by one, raises it and changes its height between
                // 50 and 56, so drawing keeps meeting a surface that has just changed.
                const ULONG fl = SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW;
                bool ok = WinSetWindowPos(hwnd, HWND_TOP, x, 100 + i, 50, 50 + i % 7, fl);
                HPS hps = WinGetPS(hwnd);
                // The captured rgb is const inside the lambda, while the callback's context is a
                // plain void pointer, so a local copy is passed.
                ULONG colour = rgb;
                ok = ok && tsr::gpi::DrawOn(hps, FillAll, &colour) && WinReleasePS(hps);
                if (!ok) failures.fetch_add(1);
            }
            ULONG seen = 0;
            // The last round, i = 99, leaves y = 199 and height 50 + 99 % 7 = 51, so the window
            // spans 199..249 and y = 210 is inside. The two windows, at x = 100 and x = 200, are
            // 50 wide and never overlap.
            if (!TsrQueryPel(x + 10, 110 + kRounds, &seen) || seen != rgb) failures.fetch_add(1);
            // A PM window is destroyed by the thread that created it.
            WinDestroyWindow(hwnd);
        };
    };
    pmtest::QueueThread red(mover(kRed, 100));
    pmtest::QueueThread blue(mover(kBlue, 200));
    ULONG rgb = 0;
    // The colour read here depends on timing, as the red window climbs past y = 120 during its
    // rounds, so only the success of the query counts.
    for (int i = 0; i < kRounds; ++i)
        if (!TsrQueryPel(120, 120, &rgb)) failures.fetch_add(1);
    red.Join();
    blue.Join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(Dce, TheDisplaysEventsReachTheWindowManager) {
    HWND hwnd = Shown(HWND_DESKTOP, 100, 100, 50, 50);
    // Without this, the update rectangle queried below could be larger than the exposed one.
    ASSERT_TRUE(WinValidateRect(hwnd, nullptr, FALSE));
    tsr::display::Event expose;
    expose.kind = tsr::display::EventKind::Expose;
    expose.hwnd = hwnd;
    expose.rect = RECTL{5, 6, 7, 8};
    EXPECT_TRUE(tsr::display::DeliverEvent(expose));
    RECTL update{};
    ASSERT_TRUE(WinQueryUpdateRect(hwnd, &update));
    EXPECT_EQ(update.xLeft, 5);
    EXPECT_EQ(update.yBottom, 6);
    EXPECT_EQ(update.xRight, 7);
    EXPECT_EQ(update.yTop, 8);

    tsr::display::Event configure;
    configure.kind = tsr::display::EventKind::Configure;
    configure.hwnd = hwnd;
    // The rectangle holds edges, while SWP holds a position and a size: 260 - 200 = 60 wide and
    // 290 - 210 = 80 high.
    configure.rect = RECTL{200, 210, 260, 290};
    EXPECT_TRUE(tsr::display::DeliverEvent(configure));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 200);
    EXPECT_EQ(swp.y, 210);
    EXPECT_EQ(swp.cx, 60);
    EXPECT_EQ(swp.cy, 80);

    tsr::display::Event activate;
    activate.kind = tsr::display::EventKind::Activate;
    activate.hwnd = hwnd;
    EXPECT_TRUE(tsr::display::DeliverEvent(activate));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwnd);

    tsr::display::Event close;
    close.kind = tsr::display::EventKind::Close;
    close.hwnd = hwnd;
    EXPECT_TRUE(tsr::display::DeliverEvent(close));
    QMSG m{};
    // Close is expected as a WM_CLOSE message in the window's queue, so the window itself decides
    // what to do with it.
    EXPECT_TRUE(WinPeekMsg(hab_, &m, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    close.hwnd = 0x7FFF1234;
    EXPECT_FALSE(tsr::display::DeliverEvent(close)) << "no such window";

    tsr::display::Event mouse;
    mouse.kind = tsr::display::EventKind::Mouse;
    mouse.pt = POINTL{120, 130};
    EXPECT_TRUE(tsr::display::DeliverEvent(mouse));
    POINTL pointer{};
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &pointer));
    EXPECT_EQ(pointer.x, 120);
    EXPECT_EQ(pointer.y, 130);
    // The point stays as it was accepted above, so only the button bits can cause the refusal.
    mouse.buttons = 0x80;
    EXPECT_FALSE(tsr::display::DeliverEvent(mouse));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_FLAG});

    tsr::display::Event key;
    key.kind = tsr::display::EventKind::Key;
    // One more than a byte can hold; it must be refused with a range error.
    key.vkey = 0x100;
    EXPECT_FALSE(tsr::display::DeliverEvent(key));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
}

}  // namespace
