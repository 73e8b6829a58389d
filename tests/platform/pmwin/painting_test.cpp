// Update regions and painting: invalidation, WM_PAINT from the queue,
// WinUpdateWindow and the paint bracket.
#include <os2/tsrstr.h>

#include <future>

#include "platform/pmgpi/pmgpi.h"
#include "recorder.h"
#include "tests/platform/pmgpi/screen.h"
#include "windowpels.h"

using pmtest::QueueThread;
using pmtest::Recorder;
using pmtest::Seen;
using pmtest::WindowTest;

namespace {

// Checks what makes parts of a window invalid, what makes them valid again, and when and in which
// order WM_PAINT follows. Most tests start from Shown, which leaves a window with an empty update
// region, then change one thing and read the region back before any message is pumped. Pump and
// Painted run the queue and so use up the waiting paints, while Taken only collects what was
// already recorded, which is how paints sent directly are told from queued ones. The tests of the
// paint bracket also look at the clip region and at real pels on the screen.
ULONG Sizes(LONG cx, LONG cy) { return LONGFROMMP(MPFROM2SHORT(cx, cy)); }

// A procedure that takes WM_PAINT and paints nothing, leaving the region.
MRESULT EXPENTRY IgnorePaint(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        // Under its own number the recorder would hand WM_PAINT to the default procedure, which
        // validates the window; WM_USER + 1 leaves a note of the paint without that effect.
        Recorder::Proc(hwnd, WM_USER + 1, mp1, mp2);  // noted, not defaulted
        return 0;
    }
    return Recorder::Proc(hwnd, msg, mp1, mp2);
}

// Adds windows that start out valid and a short way to read the bounding box of an update region.
class Painting : public pmtest::PelsTest {
protected:
    // A visible window with nothing left to paint.
    HWND Shown(HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG style = 0) {
        HWND hwnd = Make(parent, 0, style | WS_VISIBLE, x, y, cx, cy);
        // Validates the children as well. EXPECT is used because the fatal ASSERT macros can't
        // stand in a function that returns a value.
        EXPECT_TRUE(WinValidateRect(hwnd, nullptr, TRUE));
        return hwnd;
    }

    static RECTL UpdateRect(HWND hwnd) {
        // The start values can't be a real update box here, so a query that stores nothing shows
        // up in the comparison.
        RECTL rect{-1, -1, -1, -1};
        WinQueryUpdateRect(hwnd, &rect);
        return rect;
    }
};

// RECTL has no comparison of its own, so the sides are compared one by one; what tells apart the
// callers, since failures are reported from these lines.
void ExpectRect(const RECTL& got, const RECTL& want, const char* what = "") {
    EXPECT_EQ(got.xLeft, want.xLeft) << what;
    EXPECT_EQ(got.yBottom, want.yBottom) << what;
    EXPECT_EQ(got.xRight, want.xRight) << what;
    EXPECT_EQ(got.yTop, want.yTop) << what;
}

TEST_F(Painting, AWindowCreatedVisiblePaintsAfterItsCreation) {
    // Created directly because Shown would validate the window and so take away the paint this
    // test waits for.
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                WS_VISIBLE, 10, 20, 100, 50, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    const std::vector<Seen> expected = {
        {hwnd, WM_CREATE, 0, 0},
        {hwnd, WM_SIZE, Sizes(0, 0), Sizes(100, 50)},
        {hwnd, WM_SHOW, TRUE, 0},
        {hwnd, WM_PAINT, 0, 0},
    };
    EXPECT_EQ(Pump(), expected);
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));  // the default procedure validated it
    // A second pump finds nothing, so the paint came once and left no region behind.
    EXPECT_TRUE(Pump().empty());
}

TEST_F(Painting, PaintComesAfterPostedMessages) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 50);
    // Invalidated before the two posts, so the expected order can't come from the order of the
    // calls: WM_PAINT waits until no posted message is left.
    ASSERT_TRUE(WinInvalidateRect(hwnd, nullptr, FALSE));
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER, MPFROMLONG(1), 0));
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER, MPFROMLONG(2), 0));
    QMSG m;
    // The filter lets the paint be seen although two posted messages stand before it.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));  // there, and left there
    EXPECT_EQ(m.hwnd, hwnd);
    const std::vector<Seen> expected = {
        {hwnd, WM_USER, 1, 0},
        {hwnd, WM_USER, 2, 0},
        {hwnd, WM_PAINT, 0, 0},
    };
    EXPECT_EQ(Pump(), expected);
}

TEST_F(Painting, OnePaintPerWindowParentsFirstSiblingsFromTheBottom) {
    HWND parent = Shown(HWND_DESKTOP, 0, 0, 200, 200);
    HWND lower = Shown(parent, 0, 0, 50, 50);
    HWND upper = Shown(parent, 20, 20, 50, 50);  // created later: on top
    for (int i = 0; i < 3; ++i) {
        // The rectangles run from (0, 0, 5, 5) to (2, 2, 7, 7); they gather in one region per
        // window and so must give one paint each, not three.
        RECTL rect{i, i, i + 5, i + 5};
        // Invalidated from top to bottom, the reverse of the expected order, to show that painting
        // follows the window tree and not the calls.
        ASSERT_TRUE(WinInvalidateRect(upper, &rect, FALSE));
        ASSERT_TRUE(WinInvalidateRect(lower, &rect, FALSE));
        ASSERT_TRUE(WinInvalidateRect(parent, &rect, FALSE));
    }
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, upper, 0, 0, PM_NOREMOVE));  // a window filter picks its own
    EXPECT_EQ(m.hwnd, upper);
    EXPECT_EQ(m.msg, ULONG{WM_PAINT});
    // A filter that leaves out WM_PAINT must not turn up a paint, though three windows are
    // waiting.
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, lower, upper}));
    EXPECT_TRUE(Painted().empty());
}

TEST_F(Painting, HiddenWindowsDoNotPaintUntilShown) {
    HWND hidden = Make(HWND_DESKTOP, 0, 0, 0, 0, 100, 50);
    HWND parent = Make(HWND_DESKTOP, 0, 0, 0, 0, 100, 50);
    // Has WS_VISIBLE itself but a hidden parent, so it can't be seen and must not paint either.
    HWND inHidden = Make(parent, 0, WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_TRUE(WinInvalidateRect(hidden, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(inHidden, nullptr, FALSE));
    // The region is kept while the window is hidden; only the message is held back.
    EXPECT_TRUE(WinQueryUpdateRect(hidden, nullptr));
    EXPECT_TRUE(Painted().empty());
    ASSERT_TRUE(WinShowWindow(parent, TRUE));
    // Showing the parent releases the child's paint as well, with the parent first.
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent, inHidden}));
    ASSERT_TRUE(WinShowWindow(hidden, TRUE));
    EXPECT_EQ(Painted(), (std::vector<HWND>{hidden}));
}

TEST_F(Painting, ValidationTakesThePaintAway) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 50);
    RECTL rect{0, 0, 10, 10}, left{0, 0, 5, 10};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &rect, FALSE));
    ASSERT_TRUE(WinValidateRect(hwnd, &left, FALSE));
    // Taking the left half (0 to 5) from the square of 10 leaves 5 to 10.
    ExpectRect(UpdateRect(hwnd), RECTL{5, 0, 10, 10});
    // Null stands for the whole window, so the rest goes and no paint is left to send.
    ASSERT_TRUE(WinValidateRect(hwnd, nullptr, FALSE));
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    EXPECT_TRUE(Painted().empty());
}

TEST_F(Painting, AProcedureThatDoesNotPaintGetsOnePaint) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestIgnorePaint"), IgnorePaint, 0, 0));
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestIgnorePaint"), tsr::Psz(""), WS_VISIBLE,
                                0, 0, 30, 30, 0, HWND_TOP, 0, nullptr, nullptr);
    // Pumps the queue and counts the notes IgnorePaint left in place of WM_PAINT.
    auto notPainted = [&] {
        int count = 0;
        for (const Seen& seen : Pump()) count += seen.msg == WM_USER + 1;
        return count;
    };
    EXPECT_EQ(notPainted(), 1);
    EXPECT_TRUE(WinQueryUpdateRect(hwnd, nullptr));  // still invalid
    // The window is still invalid but has had its paint; sending it again would keep a loop busy
    // for ever with a procedure that never validates.
    EXPECT_EQ(notPainted(), 0);
    RECTL more{0, 0, 1, 1};
    // This pel is already in the update region, yet the new invalidation alone earns another
    // paint.
    ASSERT_TRUE(WinInvalidateRect(hwnd, &more, FALSE));
    EXPECT_EQ(notPainted(), 1);
}

TEST_F(Painting, InvalidationIsClippedToTheWindow) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 50);
    // In a window 100 by 50 the first covers everything and more, and is cut to the window; the
    // second starts at x = 200 and leaves nothing.
    RECTL beyond{-5, -5, 500, 500}, outside{200, 0, 300, 10};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &outside, FALSE));
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    ASSERT_TRUE(WinInvalidateRect(hwnd, &beyond, FALSE));
    ExpectRect(UpdateRect(hwnd), RECTL{0, 0, 100, 50});
}

TEST_F(Painting, ChildrenShareTheInvalidationWhenAskedOrUnclipped) {
    struct Case {
        const char* what;
        ULONG parentStyle;
        BOOL includeChildren;
        bool childInvalid;
    };
    // A parent that clips its children leaves them out unless told to include them; one that
    // doesn't clip paints over them, so they become invalid even with FALSE.
    const Case cases[] = {
        {"clipping parent, children included", WS_CLIPCHILDREN, TRUE, true},
        {"clipping parent, children left", WS_CLIPCHILDREN, FALSE, false},
        {"parent painting over its children", 0, FALSE, true},
    };
    for (const Case& c : cases) {
        HWND parent = Shown(HWND_DESKTOP, 0, 0, 100, 100, c.parentStyle);
        HWND child = Shown(parent, 10, 10, 20, 20);
        RECTL rect{0, 0, 15, 15};
        ASSERT_TRUE(WinInvalidateRect(parent, &rect, c.includeChildren)) << c.what;
        // The parent's own region keeps the whole rectangle in every case, including the corner
        // the child covers.
        ExpectRect(UpdateRect(parent), rect, c.what);
        EXPECT_EQ(WinQueryUpdateRect(child, nullptr) != FALSE, c.childInvalid) << c.what;
        // The child starts at (10, 10), so 10 to 15 of the parent's rectangle is 0 to 5 in the
        // child.
        if (c.childInvalid) ExpectRect(UpdateRect(child), RECTL{0, 0, 5, 5}, c.what);
        // Takes the child along, so the next case starts without either window.
        WinDestroyWindow(parent);
    }
}

TEST_F(Painting, RegionsInvalidateAndValidate) {
    HWND parent = Shown(HWND_DESKTOP, 0, 0, 100, 100, WS_CLIPCHILDREN);
    HWND child = Shown(parent, 50, 0, 50, 50);
    // The first lies outside the child. The second lies inside it, and since the child starts at x
    // = 50, 60 to 70 becomes 10 to 20 there.
    RECTL rects[] = {{0, 0, 10, 10}, {60, 20, 70, 30}};
    HRGN hrgn = GpiCreateRegion(0, 2, rects);
    ASSERT_NE(hrgn, 0u);
    ASSERT_TRUE(WinInvalidateRegion(parent, hrgn, TRUE));
    // An empty region to copy into; each query replaces what the one before left in it.
    HRGN copy = GpiCreateRegion(0, 0, nullptr);
    EXPECT_EQ(WinQueryUpdateRegion(parent, copy), RGN_COMPLEX);
    // The region must match exactly; comparing bounding boxes would miss it if the gap between the
    // rectangles were filled.
    EXPECT_EQ(GpiEqualRegion(0, copy, hrgn), EQRGN_EQUAL);
    EXPECT_EQ(WinQueryUpdateRegion(child, copy), RGN_RECT);
    ExpectRect(UpdateRect(child), RECTL{10, 20, 20, 30});
    ASSERT_TRUE(WinValidateRegion(parent, hrgn, TRUE));
    EXPECT_EQ(WinQueryUpdateRegion(parent, copy), RGN_NULL);
    EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
    // Region 0 is the whole window.
    ASSERT_TRUE(WinInvalidateRegion(child, 0, FALSE));
    ExpectRect(UpdateRect(child), RECTL{0, 0, 50, 50});
    ASSERT_TRUE(WinValidateRegion(child, 0, FALSE));
    EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
    GpiDestroyRegion(0, hrgn);
    GpiDestroyRegion(0, copy);
}

TEST_F(Painting, ShowingGrowingAndMovingExpose) {
    HWND parent = Shown(HWND_DESKTOP, 0, 0, 300, 300, WS_CLIPCHILDREN);
    HWND child = Shown(parent, 10, 10, 100, 50);
    // Growing exposes the gained part only.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 0, 0, 120, 60, SWP_SIZE));
    HRGN exposed = GpiCreateRegion(0, 0, nullptr);
    // Growing from 100 by 50 to 120 by 60 gains a strip on the right and one on top, an L that no
    // single rectangle covers.
    EXPECT_EQ(WinQueryUpdateRegion(child, exposed), RGN_COMPLEX);
    RECTL old{0, 0, 100, 50}, gained{100, 0, 120, 60};
    EXPECT_EQ(GpiRectInRegion(0, exposed, &old), RRGN_OUTSIDE);
    EXPECT_EQ(GpiRectInRegion(0, exposed, &gained), RRGN_INSIDE);
    EXPECT_FALSE(WinQueryUpdateRect(parent, nullptr));  // a growing window uncovers nothing
    // Each step ends by validating what it exposed, so that the next one shows its own effect
    // alone.
    ASSERT_TRUE(WinValidateRect(child, nullptr, FALSE));
    // Shrinking uncovers the parent.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 0, 0, 100, 60, SWP_SIZE));
    EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
    // The child starts at (10, 10) and loses 100 to 120 of its width, which is 110 to 130 in the
    // parent; its height of 60 gives 10 to 70.
    ExpectRect(UpdateRect(parent), RECTL{110, 10, 130, 70});
    ASSERT_TRUE(WinValidateRect(parent, nullptr, FALSE));
    // Moving a child repaints it where it lands and its parent where it was.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 200, 10, 0, 0, SWP_MOVE));
    ExpectRect(UpdateRect(child), RECTL{0, 0, 100, 60});
    // The place it left, 100 by 60 from (10, 10), in the parent's coordinates.
    ExpectRect(UpdateRect(parent), RECTL{10, 10, 110, 70});
    // TRUE validates the child as well, which the move made wholly invalid.
    ASSERT_TRUE(WinValidateRect(parent, nullptr, TRUE));
    // Hiding uncovers the parent; showing again repaints the child.
    ASSERT_TRUE(WinShowWindow(child, FALSE));
    ExpectRect(UpdateRect(parent), RECTL{200, 10, 300, 70});
    ASSERT_TRUE(WinValidateRect(parent, nullptr, TRUE));
    ASSERT_TRUE(WinShowWindow(child, TRUE));
    ExpectRect(UpdateRect(child), RECTL{0, 0, 100, 60});
    // Showing covers part of the parent and uncovers none of it.
    EXPECT_FALSE(WinQueryUpdateRect(parent, nullptr));
    ASSERT_TRUE(WinValidateRect(child, nullptr, FALSE));
    // Without redrawing nothing is exposed.
    ASSERT_TRUE(WinSetWindowPos(child, 0, 0, 0, 150, 150, SWP_SIZE | SWP_NOREDRAW));
    // The window grew in both directions, and without SWP_NOREDRAW the gained part would be
    // invalid.
    EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
    GpiDestroyRegion(0, exposed);
}

TEST_F(Painting, ReparentingExposesWithRedrawOnly) {
    HWND from = Shown(HWND_DESKTOP, 0, 0, 100, 100, WS_CLIPCHILDREN);
    HWND to = Shown(HWND_DESKTOP, 200, 0, 100, 100, WS_CLIPCHILDREN);
    HWND child = Shown(from, 10, 10, 20, 20);
    // With FALSE neither the moved child nor the parent it left becomes invalid.
    ASSERT_TRUE(WinSetParent(child, to, FALSE));
    EXPECT_FALSE(WinQueryUpdateRect(child, nullptr));
    EXPECT_FALSE(WinQueryUpdateRect(from, nullptr));
    ASSERT_TRUE(WinSetParent(child, from, TRUE));
    ExpectRect(UpdateRect(child), RECTL{0, 0, 20, 20});
    // The child keeps its position (10, 10) under each parent, so 20 by 20 from there is uncovered
    // in the one it left.
    ExpectRect(UpdateRect(to), RECTL{10, 10, 30, 30});  // where it was
    // The child now stands below the first window, which is under the second, so painting from the
    // bottom reaches it first.
    EXPECT_EQ(Painted(), (std::vector<HWND>{child, to}));
    ASSERT_TRUE(WinSetParent(child, to, TRUE));
    ExpectRect(UpdateRect(from), RECTL{10, 10, 30, 30});
    EXPECT_TRUE(WinQueryUpdateRect(child, nullptr));
}

TEST_F(Painting, MovingATopLevelWindowExposesNothing) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 100);
    // Changes both place and depth. A child moved like this would be invalid as a whole, while a
    // top-level window stays valid.
    ASSERT_TRUE(WinSetWindowPos(hwnd, HWND_BOTTOM, 50, 60, 0, 0, SWP_MOVE | SWP_ZORDER));
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
}

TEST_F(Painting, DestroyedWindowsDropTheirRegionAndUncoverTheirParent) {
    HWND parent = Shown(HWND_DESKTOP, 0, 0, 100, 100, WS_CLIPCHILDREN);
    HWND child = Shown(parent, 10, 20, 30, 40);
    HWND grandchild = Shown(child, 0, 0, 5, 5);
    // Leaves a paint waiting for a window that is destroyed with its parent; it must not be
    // delivered to a dead handle.
    ASSERT_TRUE(WinInvalidateRect(grandchild, nullptr, FALSE));
    ASSERT_TRUE(WinDestroyWindow(child));
    // The child's 30 by 40 from (10, 20) reaches to (40, 60).
    ExpectRect(UpdateRect(parent), RECTL{10, 20, 40, 60});
    EXPECT_EQ(Painted(), (std::vector<HWND>{parent}));
}

TEST_F(Painting, UpdateWindowPaintsAtOnceParentsFirst) {
    HWND parent = Shown(HWND_DESKTOP, 0, 0, 100, 100, WS_CLIPCHILDREN);
    HWND valid = Shown(parent, 0, 0, 10, 10);
    HWND child = Shown(parent, 50, 50, 10, 10);
    // The child is invalidated first, so its later place in the expected list comes from the tree.
    ASSERT_TRUE(WinInvalidateRect(child, nullptr, FALSE));
    ASSERT_TRUE(WinInvalidateRect(parent, nullptr, FALSE));
    ASSERT_TRUE(WinUpdateWindow(parent));
    // Read with Taken and without pumping: WinUpdateWindow sends the paints itself before it
    // returns.
    EXPECT_EQ(Taken(), (std::vector<Seen>{{parent, WM_PAINT, 0, 0}, {child, WM_PAINT, 0, 0}}));
    EXPECT_TRUE(Painted().empty());
    // A valid window gets no WM_PAINT at all, not one with an empty region.
    ASSERT_TRUE(WinUpdateWindow(valid));
    EXPECT_TRUE(Taken().empty());
}

TEST_F(Painting, BeginPaintAnswersTheBoxAndEndPaintValidates) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 50);
    RECTL a{10, 10, 20, 20}, b{30, 5, 40, 15};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &a, FALSE));
    ASSERT_TRUE(WinInvalidateRect(hwnd, &b, FALSE));
    RECTL box{};
    HPS hps = WinBeginPaint(hwnd, 0, &box);
    ASSERT_NE(hps, 0u);
    // The smallest box round both: left 10 and top 20 come from the first, bottom 5 and right 40
    // from the second.
    ExpectRect(box, RECTL{10, 5, 40, 20});
    // What is invalidated during the paint stays for the next one.
    RECTL during{90, 40, 100, 50};
    // WinBeginPaint has already taken the update region over, so this starts a new one, which
    // WinEndPaint must not validate.
    ASSERT_TRUE(WinInvalidateRect(hwnd, &during, FALSE));
    ASSERT_TRUE(WinEndPaint(hps));
    ExpectRect(UpdateRect(hwnd), during);
    EXPECT_FALSE(WinReleasePS(hps));  // the paint's own presentation space is gone
}

// The pels a presentation space may draw on, as its device context says.
tsr::Region DrawClip(HPS hps) {
    tsr::gpi::DrawTarget target;
    EXPECT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
    return target.clip;
}

TEST_F(Painting, BeginPaintKeepsAGivenPresentationSpaceAndClipsIt) {
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 100, 50);
    RECTL rects[] = {{0, 0, 10, 10}, {50, 20, 60, 50}};
    for (RECTL& rect : rects) ASSERT_TRUE(WinInvalidateRect(hwnd, &rect, FALSE));
    // This space covers the whole window, so any narrower clip seen during the paint comes from
    // WinBeginPaint.
    HPS own = WinGetPS(hwnd);
    ASSERT_NE(own, 0u);
    RECTL box{};
    EXPECT_EQ(WinBeginPaint(hwnd, own, &box), own);
    ExpectRect(box, RECTL{0, 0, 60, 50});
    // The clip is the exact region of two rectangles; the box above also spans the gap between
    // them, where nothing may be drawn.
    EXPECT_TRUE(DrawClip(own) == tsr::Region(rects, 2));
    ASSERT_TRUE(WinEndPaint(own));
    EXPECT_TRUE(DrawClip(own) == tsr::Region(RECTL{0, 0, 100, 50})) << "the whole window again";
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    EXPECT_TRUE(Painted().empty());
    // The caller's space outlives the bracket and remains the caller's to release.
    EXPECT_TRUE(WinReleasePS(own));
}

// A window on the screen at (300, 200), all red, with nothing to paint.
HWND RedWindow(HWND hwnd) {
    // WinGetPS and not the paint bracket, because the window is valid and a bracket would clip all
    // drawing away.
    HPS hps = WinGetPS(hwnd);
    pmtest::PaintPels(hps, RECTL{0, 0, 40, 30}, 0xFF0000);
    EXPECT_TRUE(WinReleasePS(hps));
    return hwnd;
}

TEST_F(Painting, TheDefaultProcedureErasesWhatIsInvalidInTheWindowColour) {
    HWND hwnd = RedWindow(Shown(HWND_DESKTOP, 300, 200, 40, 30));
    RECTL invalid{5, 5, 15, 10};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &invalid, FALSE));
    EXPECT_EQ(Painted(), std::vector<HWND>{hwnd});
    const ULONG window = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
    // With the window at (300, 200) the invalid part covers 305 to 314 across and 205 to 209 up.
    // The right and top sides are outside it, so the pels at 315 and 210 must still be red.
    EXPECT_EQ(pmtest::ScreenPel(305, 205), window);
    EXPECT_EQ(pmtest::ScreenPel(314, 209), window);
    EXPECT_EQ(pmtest::ScreenPel(315, 209), 0xFF0000u);
    EXPECT_EQ(pmtest::ScreenPel(305, 210), 0xFF0000u);
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr)) << "and validated";
}

TEST_F(Painting, APaintWithNothingInvalidDrawsNothing) {
    HWND hwnd = RedWindow(Shown(HWND_DESKTOP, 300, 200, 40, 30));
    // Preset to -1 so that the zeros expected below must have been written by the call.
    RECTL box{-1, -1, -1, -1};
    HPS hps = WinBeginPaint(hwnd, 0, &box);
    ASSERT_NE(hps, 0u);
    ExpectRect(box, RECTL{0, 0, 0, 0}, "the empty box");
    EXPECT_TRUE(DrawClip(hps).Empty());
    RECTL all{0, 0, 40, 30};
    // Drawing succeeds although the clip is empty; only the pels read afterwards show that nothing
    // arrived.
    EXPECT_TRUE(WinFillRect(hps, &all, SYSCLR_WINDOW));
    pmtest::PaintPels(hps, all, 0x00FF00);
    EXPECT_TRUE(WinEndPaint(hps));
    EXPECT_EQ(pmtest::ScreenPel(300, 200), 0xFF0000u);
    EXPECT_EQ(pmtest::ScreenPel(339, 229), 0xFF0000u);
    // The default procedure's paint of a window already valid draws nothing either.
    WinSendMsg(hwnd, WM_PAINT, nullptr, nullptr);
    EXPECT_EQ(pmtest::ScreenPel(320, 215), 0xFF0000u);
}

TEST_F(Painting, InvalidatingWakesTheWindowsThread) {
    std::promise<HWND> made;
    std::promise<ULONG> got;
    QueueThread thread([&](HMQ) {
        HAB hab = tsr::win::threadState.hab;
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                    WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
        // Takes away the paint its creation caused; otherwise WinGetMsg would return at once
        // without waiting.
        WinValidateRect(hwnd, nullptr, FALSE);
        made.set_value(hwnd);
        QMSG m{};
        WinGetMsg(hab, &m, 0, 0, 0);  // waits: nothing to do until invalidated
        got.set_value(m.msg);
        // Done on this thread because a window has to be destroyed by the thread that created it.
        WinDestroyWindow(hwnd);
    });
    std::future<HWND> window = made.get_future();
    HWND hwnd = pmtest::GetBounded(window, "the window");
    // Makes sure the thread really sleeps in WinGetMsg, so that the invalidation has to wake it
    // and isn't merely found on arrival.
    ASSERT_TRUE(pmtest::WaitForStatus(thread.Hmq(), tsr::win::kOwnerWaiting));
    ASSERT_TRUE(WinInvalidateRect(hwnd, nullptr, FALSE));
    std::future<ULONG> message = got.get_future();
    // The bounded wait turns a thread that never wakes into a failure.
    EXPECT_EQ(pmtest::GetBounded(message, "WM_PAINT"), ULONG{WM_PAINT});
    thread.Join();
    Taken();
}

TEST_F(Painting, RefusesBadArguments) {
    HWND gone = Make(HWND_DESKTOP);
    // The handle was real once, so the calls must notice that its window is gone.
    ASSERT_TRUE(WinDestroyWindow(gone));
    HWND hwnd = Shown(HWND_DESKTOP, 0, 0, 10, 10);
    HRGN hrgn = GpiCreateRegion(0, 0, nullptr);
    HRGN stale = GpiCreateRegion(0, 0, nullptr);
    ASSERT_TRUE(GpiDestroyRegion(0, stale));
    // One refused call and its error code. The lambdas capture nothing, so they convert to plain
    // function pointers and get the handles as arguments.
    struct Call {
        const char* what;
        bool (*refused)(HWND gone, HWND hwnd, HRGN hrgn, HRGN stale);
        ULONG code;
    };
    const Call calls[] = {
        {"invalidate rect",
         [](HWND g, HWND, HRGN, HRGN) { return !WinInvalidateRect(g, nullptr, FALSE); },
         PMERR_INVALID_HWND},
        {"invalidate region",
         [](HWND g, HWND, HRGN r, HRGN) { return !WinInvalidateRegion(g, r, FALSE); },
         PMERR_INVALID_HWND},
        {"invalidate stale region",
         [](HWND, HWND w, HRGN, HRGN s) { return !WinInvalidateRegion(w, s, FALSE); },
         PMERR_INV_HRGN},
        {"validate rect",
         [](HWND g, HWND, HRGN, HRGN) { return !WinValidateRect(g, nullptr, FALSE); },
         PMERR_INVALID_HWND},
        {"validate stale region",
         [](HWND, HWND w, HRGN, HRGN s) { return !WinValidateRegion(w, s, FALSE); },
         PMERR_INV_HRGN},
        {"query rect", [](HWND g, HWND, HRGN, HRGN) { return !WinQueryUpdateRect(g, nullptr); },
         PMERR_INVALID_HWND},
        {"query region",
         [](HWND g, HWND, HRGN r, HRGN) { return WinQueryUpdateRegion(g, r) == RGN_ERROR; },
         PMERR_INVALID_HWND},
        {"query into stale region",
         [](HWND, HWND w, HRGN, HRGN s) { return WinQueryUpdateRegion(w, s) == RGN_ERROR; },
         PMERR_INV_HRGN},
        {"update", [](HWND g, HWND, HRGN, HRGN) { return !WinUpdateWindow(g); },
         PMERR_INVALID_HWND},
        {"begin paint", [](HWND g, HWND, HRGN, HRGN) { return WinBeginPaint(g, 0, nullptr) == 0; },
         PMERR_INVALID_HWND},
        {"begin paint, bad hps",
         [](HWND, HWND w, HRGN, HRGN) { return WinBeginPaint(w, 0x5555, nullptr) == 0; },
         PMERR_INV_HPS},
        {"end paint, bad hps", [](HWND, HWND, HRGN, HRGN) { return !WinEndPaint(0x5555); },
         PMERR_INV_HPS},
    };
    for (const Call& c : calls) {
        // Reading the last error also clears it, so the code checked below can only come from the
        // call under test.
        WinGetLastError(hab_);
        EXPECT_TRUE(c.refused(gone, hwnd, hrgn, stale)) << c.what;
        EXPECT_EQ(LastCode(), c.code) << c.what;
    }
    GpiDestroyRegion(0, hrgn);
}

}  // namespace
