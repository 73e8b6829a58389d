// Window operations of window objects: size, position and placement,
// rectangles and hit testing, style bits, enabling, repainting, z-order,
// focus and capture, timers, parent and owner, ids and posting; and the
// window utilities on plain handles and rectangles.
#include <os2/tsrstr.h>

#include <string>

#include "winsupport.h"

using namespace wintest;

namespace {

// Upper limit for a pumped wait. It is passed to StartTimer as an unsigned short, so it must stay
// below 65536.
constexpr ULONG kBoundMs = 10000;

// Adds two helpers to the common fixture: creation at a chosen place, where the default one always
// takes the same position, and a message loop with a time limit for tests that depend on timers.
class WinOpsTest : public WindowTest {
protected:
    // A visible window of w, child of parent, at pos with size.
    static HWND MakeAt(wWindow& w, wWindow* parent, wPointl pos, wDimension size,
                       unsigned short id = 1, unsigned long style = WS_VISIBLE) {
        // CreateWindow returns a wider type than HWND, hence the cast; 0 still means failure.
        return static_cast<HWND>(w.CreateWindow(parent, id, pos, size, style));
    }

    // Dispatches the queue's messages until done() holds or the guard timer
    // of kBoundMs on guard expires; whether done() held.
    template <class Done>
    bool PumpUntil(wWindow& guard, Done done) {
        // The guard's id must differ from the timer ids a test uses on the same window.
        constexpr unsigned short kGuardId = 0x7FFF;
        guard.StartTimer(static_cast<unsigned short>(kBoundMs), kGuardId);
        QMSG q{};
        bool timedOut = false;
        // The condition is tested before WinGetMsg, which blocks on an empty queue; the guard
        // timer makes sure that a message comes in the end. WinGetMsg also ends the loop by itself
        // when it takes a WM_QUIT.
        while (!done() && !timedOut && WinGetMsg(hab, &q, 0, 0, 0)) {
            // Message, window and id must all match, so the expiry of a timer under test does not
            // count as a time-out. The guard's message is still dispatched and reaches the
            // window's TimeOut.
            timedOut = q.msg == WM_TIMER && q.hwnd == guard.GetWindowHandle() &&
                       SHORT1FROMMP(q.mp1) == kGuardId;
            WinDispatchMsg(hab, &q);
        }
        guard.StopTimer(kGuardId);
        // Asked again, because the last message dispatched may have met the condition in the same
        // round in which the time ran out.
        return done();
    }
};

// WindowRectangle(0) gives the window in its own coordinates, from (0, 0), and with 1 in those of
// its parent. HitTest takes a point of the parent and counts the right and top edges as inside: 10
// + 100 = 110 hits, 111 does not.
TEST_F(WinOpsTest, RectanglesAndHitTestOfAWindowInItsParent) {
    RecordingWindow parent, w;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(300, 200)), 0u);
    ASSERT_NE(MakeAt(w, &parent, wPointl(10, 20), wDimension(100, 50)), 0u);

    EXPECT_EQ(w.GetSize(), wDimension(100, 50));
    EXPECT_EQ(w.GetPosition(), wPointl(10, 20));
    EXPECT_EQ(w.WindowRectangle(0), wRectl(0, 0, 100, 50));
    EXPECT_EQ(w.WindowRectangle(1), wRectl(10, 20, 110, 70));
    struct Case {
        wPointl pt;
        long hit;
    };
    for (Case c : {Case{{110, 70}, 1}, Case{{10, 20}, 1}, Case{{111, 70}, 0}, Case{{110, 71}, 0},
                   Case{{9, 20}, 0}, Case{{50, 40}, 1}}) {
        SCOPED_TRACE(std::to_string(c.pt.x) + ", " + std::to_string(c.pt.y));
        EXPECT_EQ(w.HitTest(c.pt), c.hit);
    }
}

// Coordinates are cut to 16 bits and read as signed: 0x10000 - 5 is 0xFFFB in the low half, which
// is -5, and 0x20007 gives 7. Changing the size leaves the position alone, and the other way
// round.
TEST_F(WinOpsTest, ChangeSizeAndPositionTakeTheLow16BitsSigned) {
    RecordingWindow parent, w;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(300, 200)), 0u);
    ASSERT_NE(MakeAt(w, &parent, wPointl(10, 20), wDimension(100, 50)), 0u);

    EXPECT_TRUE(w.ChangeSize(wDimension(60, 30)));
    EXPECT_EQ(w.GetSize(), wDimension(60, 30));
    EXPECT_EQ(w.GetPosition(), wPointl(10, 20));
    EXPECT_TRUE(w.ChangePosition(wPointl(0x10000 - 5, 0x20007)));
    EXPECT_EQ(w.GetPosition(), wPointl(-5, 7));
    EXPECT_EQ(w.GetSize(), wDimension(60, 30));
}

// The window leaves 300 - 100 = 200 across and 200 - 50 = 150 up in the reference. Kind 0 centres
// and ignores the offset; kinds 1 to 4 are top left, top right, bottom left and bottom right,
// moved inwards by (10, 20). Kind 2, for example, gives (200 - 10, 150 - 20) = (190, 130). Kind 7
// is none of these and lands at the origin.
TEST_F(WinOpsTest, PlacementInsideAReference) {
    RecordingWindow parent, reference, w;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(600, 400)), 0u);
    ASSERT_NE(MakeAt(reference, &parent, wPointl(40, 30), wDimension(300, 200)), 0u);
    ASSERT_NE(MakeAt(w, &parent, wPointl(1, 1), wDimension(100, 50)), 0u);

    wDimension offset(10, 20);
    struct Case {
        unsigned short kind;
        wPointl inReference;
    };
    for (Case c : {Case{0, {100, 75}}, Case{1, {10, 130}}, Case{2, {190, 130}}, Case{3, {10, 20}},
                   Case{4, {190, 20}}, Case{7, {0, 0}}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(w.ChangePosition(c.kind, &reference, &offset));
        // The reference is a sibling: the corner lands in the common parent.
        EXPECT_EQ(w.GetPosition(), wPointl(c.inReference.x + 40, c.inReference.y + 30));
        EXPECT_EQ(w.GetSize(), wDimension(100, 50));
    }
}

// With a null reference the parent's area is used, and a null offset counts as (0, 0): bottom
// right is (300 - 100, 0), top left (0, 200 - 50).
TEST_F(WinOpsTest, PlacementWithoutReferenceUsesTheParentAndNoOffset) {
    RecordingWindow parent, w;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(300, 200)), 0u);
    ASSERT_NE(MakeAt(w, &parent, wPointl(1, 1), wDimension(100, 50)), 0u);

    EXPECT_TRUE(w.ChangePosition(4, nullptr, nullptr));
    EXPECT_EQ(w.GetPosition(), wPointl(200, 0));
    EXPECT_TRUE(w.ChangePosition(1, nullptr, nullptr));
    EXPECT_EQ(w.GetPosition(), wPointl(0, 150));
}

// Across, (100 - 151) / 2 is -25.5 and must become -25; rounding down, as a right shift does,
// would give -26. Up, (100 - 51) / 2 = 24.5 becomes 24.
TEST_F(WinOpsTest, CentringAWiderWindowTruncatesTowardZero) {
    RecordingWindow parent, w;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(100, 100)), 0u);
    ASSERT_NE(MakeAt(w, &parent, wPointl(0, 0), wDimension(151, 51)), 0u);

    EXPECT_TRUE(w.ChangePosition(0, nullptr, nullptr));
    EXPECT_EQ(w.GetPosition(), wPointl(-25, 24));
}

// With neither a reference nor a parent object there is nothing to place the window in, so the
// call answers 0 and does not move it.
TEST_F(WinOpsTest, PlacementOfAWindowWithoutParentObjectNeedsAReference) {
    RecordingWindow w;
    ASSERT_NE(Make(w), 0u);
    wWindow unbound(0);  // no parent object, as a wrapped foreign window has
    unbound.SetWindowHandle(w.GetWindowHandle());
    EXPECT_EQ(unbound.ChangePosition(0, nullptr, nullptr), 0);
    EXPECT_EQ(w.GetPosition(), wPointl(10, 20));
    // Gives the borrowed handle back; the window still belongs to w.
    unbound.SetWindowHandle(0);
}

// The mask selects the bits, and the second argument tells whether to set or clear them: 0x31
// without 0x10 is 0x21, and 0x31 with 0x06 is 0x37. WS_VISIBLE has to survive each change, and
// GetStyle must agree with the platform's own style word.
TEST_F(WinOpsTest, ChangeStyleSetsOrClearsOnlyTheMaskedBits) {
    RecordingWindow w;
    HWND hwnd = static_cast<HWND>(
        w.CreateWindow(pDesktopWindow, 1, wPointl(0, 0), wDimension(10, 10), WS_VISIBLE | 0x31));
    ASSERT_NE(hwnd, 0u);
    ASSERT_EQ(w.GetStyle() & 0xFFFF, 0x31u);

    EXPECT_TRUE(w.ChangeStyle(0x10, 0));
    EXPECT_EQ(w.GetStyle(), (WS_VISIBLE | 0x21));
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), (WS_VISIBLE | 0x21));
    EXPECT_TRUE(w.ChangeStyle(0x10, 1));
    EXPECT_EQ(w.GetStyle(), (WS_VISIBLE | 0x31));
    EXPECT_TRUE(w.ChangeStyle(0x06, 5));  // any non-zero sets
    EXPECT_EQ(w.GetStyle(), (WS_VISIBLE | 0x37));
}

// Any non-zero argument enables, as Enable(2) shows. After DestroyWindow the object lives on
// without a handle, and its methods must still be callable: they answer false or an empty size.
TEST_F(WinOpsTest, EnableDisableShowHideAndDestroyed) {
    RecordingWindow w;
    ASSERT_NE(Make(w), 0u);
    EXPECT_TRUE(w.IsEnabled());
    EXPECT_TRUE(w.Disable());
    EXPECT_FALSE(w.IsEnabled());
    EXPECT_TRUE(w.Enable(2));
    EXPECT_TRUE(w.IsEnabled());
    EXPECT_TRUE(w.Hide());
    EXPECT_FALSE(w.IsVisible());
    WinxDisplayWindow(w.GetWindowHandle());
    EXPECT_TRUE(w.IsVisible());
    // A null handle must be accepted without harm.
    WinxDisplayWindow(0);

    EXPECT_EQ(w.IsDestroyed(), 0);
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.IsDestroyed(), 1);
    // Without a window the platform's failure comes back unchanged.
    EXPECT_FALSE(w.IsEnabled());
    EXPECT_FALSE(w.Enable(1));
    EXPECT_EQ(w.GetSize(), wDimension(0, 0));
}

// The second argument decides between marking and painting. With 0 the area only becomes invalid
// and no handler runs; with 1 Paint runs before the call returns.
TEST_F(WinOpsTest, RePaintAnAreaPaintsItAtOnceOrLeavesItInvalid) {
    RecordingWindow w;
    HWND hwnd = Make(w);
    ASSERT_NE(hwnd, 0u);
    // The new window is still invalid as a whole, which would hide the small areas used below.
    WinValidateRect(hwnd, nullptr, TRUE);
    w.Forget();

    EXPECT_TRUE(w.RePaint(wRectl(5, 6, 25, 16), 0));
    EXPECT_TRUE(w.Handlers().empty());
    RECTL due{};
    ASSERT_TRUE(WinQueryUpdateRect(hwnd, &due));
    EXPECT_EQ(due.xLeft, 5);
    EXPECT_EQ(due.yTop, 16);

    EXPECT_TRUE(w.RePaint(wRectl(30, 10, 40, 20), 1));
    EXPECT_EQ(w.Handlers(), std::vector<std::string>{"Paint"});
    // The area left over from the first call is painted too: (5, 6, 25, 16) joined with (30, 10,
    // 40, 20) gives the bounding rectangle (5, 6, 40, 20).
    EXPECT_EQ(w.paintArea, wRectl(5, 6, 40, 20));
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
}

// The form without a rectangle also invalidates the children, so the child paints as well. The
// form with a rectangle does not, even though the child at (0, 0) lies fully within it.
TEST_F(WinOpsTest, RePaintTheWholeWindowIncludesItsChildren) {
    RecordingWindow w, child;
    // Clipping its children, the window keeps an area without them apart.
    HWND hwnd = MakeAt(w, pDesktopWindow, wPointl(10, 20), wDimension(100, 50), 1,
                       WS_VISIBLE | WS_CLIPCHILDREN);
    ASSERT_NE(hwnd, 0u);
    ASSERT_NE(MakeAt(child, &w, wPointl(0, 0), wDimension(20, 20)), 0u);
    WinValidateRect(hwnd, nullptr, TRUE);
    w.Forget();
    child.Forget();

    EXPECT_TRUE(w.RePaint(1));
    EXPECT_EQ(w.Handlers(), std::vector<std::string>{"Paint"});
    EXPECT_EQ(w.paintArea, wRectl(0, 0, 100, 50));
    EXPECT_EQ(child.Handlers(), std::vector<std::string>{"Paint"});

    child.Forget();
    EXPECT_TRUE(w.RePaint(wRectl(0, 0, 100, 50), 1));
    EXPECT_TRUE(child.Handlers().empty());
}

// A new window goes on top of its siblings, so creating a, b, c gives c, b, a from top to bottom.
TEST_F(WinOpsTest, ZOrderBehindAndInFrontOf) {
    RecordingWindow parent, a, b, c;
    ASSERT_NE(MakeAt(parent, pDesktopWindow, wPointl(0, 0), wDimension(300, 200)), 0u);
    for (RecordingWindow* w : {&a, &b, &c})
        ASSERT_NE(MakeAt(*w, &parent, wPointl(0, 0), wDimension(10, 10)), 0u);
    HWND ha = a.GetWindowHandle(), hb = b.GetWindowHandle(), hc = c.GetWindowHandle();
    // Writes the siblings as letters from the top down; a question mark would reveal a child the
    // test did not make.
    auto order = [&] {
        std::string names;
        for (HWND h = WinQueryWindow(parent.GetWindowHandle(), QW_TOP); h;
             h = WinQueryWindow(h, QW_NEXT))
            names += h == ha ? "a" : h == hb ? "b" : h == hc ? "c" : "?";
        return names;
    };
    ASSERT_EQ(order(), "cba");

    // Moving c behind a turns cba into bac.
    EXPECT_TRUE(c.PositionBehind(&a));
    EXPECT_EQ(order(), "bac");
    // This moves the argument and not the object: b goes behind c, which turns bac into acb.
    // Moving c in front of b would have given cba.
    EXPECT_TRUE(c.PositionInFrontOf(&b));  // b directly behind c
    EXPECT_EQ(order(), "acb");
    // Null names no sibling, so both calls answer 0 and the order stays.
    EXPECT_EQ(a.PositionBehind(nullptr), 0);
    EXPECT_EQ(a.PositionInFrontOf(nullptr), 0);
    EXPECT_EQ(order(), "acb");
}

// The focus is on child throughout. With 0 only the focus window itself qualifies; with 1 a window
// also qualifies when the focus is on a window below it, so w answers differently for the two
// arguments and other never qualifies.
TEST_F(WinOpsTest, FocusOfTheWindowOrOfADescendant) {
    RecordingWindow w, child, other;
    ASSERT_NE(Make(w), 0u);
    ASSERT_NE(MakeAt(child, &w, wPointl(0, 0), wDimension(20, 20)), 0u);
    ASSERT_NE(Make(other), 0u);

    EXPECT_TRUE(child.SetFocus());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), child.GetWindowHandle());
    struct Case {
        RecordingWindow* window;
        unsigned long orDescendant;
        long expected;
    };
    for (Case c : {Case{&child, 0, 1}, Case{&child, 1, 1}, Case{&w, 0, 0}, Case{&w, 1, 1},
                   Case{&other, 0, 0}, Case{&other, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.window == &child) + std::to_string(c.window == &w) +
                     std::to_string(c.orDescendant));
        // Only zero or non-zero is compared, so the exact true value stays open.
        EXPECT_EQ(c.window->IsFocusWindow(c.orDescendant) != 0, c.expected != 0);
    }
}

// The object's handle and the focus are both 0 here. A bare comparison of the two would find them
// equal and report a focus that nobody has.
TEST_F(WinOpsTest, AnObjectWithoutWindowNeverHasTheFocus) {
    RecordingWindow w;
    ASSERT_NE(Make(w), 0u);
    ASSERT_TRUE(w.DestroyWindow());
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(w.IsFocusWindow(0), 0);
    EXPECT_EQ(w.IsFocusWindow(1), 0);
}

// Each window is raised in turn, so at least one of the two calls has to change the active window.
TEST_F(WinOpsTest, ToTopActivatesTheWindow) {
    RecordingWindow a, b;
    ASSERT_NE(Make(a), 0u);
    ASSERT_NE(Make(b), 0u);
    EXPECT_TRUE(a.ToTop());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a.GetWindowHandle());
    EXPECT_TRUE(b.ToTop());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), b.GetWindowHandle());
}

// With 0 the question is whether a window holds the mouse at all, so b answers 1 while a has it;
// with 1 it is whether this very window does.
TEST_F(WinOpsTest, MouseCaptureOfAnyWindowOrOfThisOne) {
    RecordingWindow a, b;
    ASSERT_NE(Make(a), 0u);
    ASSERT_NE(Make(b), 0u);
    struct Expect {
        long a0, a1, b0, b1;
    };
    auto check = [&](Expect e) {
        EXPECT_EQ(a.IsMouseCaptured(0), e.a0);
        EXPECT_EQ(a.IsMouseCaptured(1), e.a1);
        EXPECT_EQ(b.IsMouseCaptured(0), e.b0);
        EXPECT_EQ(b.IsMouseCaptured(1), e.b1);
    };
    check({0, 0, 0, 0});
    EXPECT_TRUE(a.CaptureMouse());
    check({1, 1, 1, 0});
    // Releasing through another object releases whoever holds it.
    EXPECT_TRUE(b.ReleaseMouseCapture());
    check({0, 0, 0, 0});
}

// The guard timer runs on w as well, so ticks counts only TimeOut messages with id 7. Two expiries
// are awaited to show that the timer repeats. The second StopTimer fails because the timer is
// already gone.
TEST_F(WinOpsTest, TimerExpiriesReachTimeOutUntilStopped) {
    RecordingWindow w;
    ASSERT_NE(Make(w), 0u);
    auto ticks = [&] {
        int n = 0;
        for (const Seen& s : w.seen) n += s.handler == "TimeOut" && s.mp1 == 7;
        return n;
    };
    ASSERT_NE(w.StartTimer(20, 7), 0);
    EXPECT_TRUE(PumpUntil(w, [&] { return ticks() >= 2; }));
    EXPECT_TRUE(w.StopTimer(7));
    EXPECT_FALSE(w.StopTimer(7));
}

TEST_F(WinOpsTest, AlarmAndFlashReachThePlatform) {
    EXPECT_TRUE(wWindow::Alarm(alarmNote));
    RecordingWindow w;
    ASSERT_NE(Make(w), 0u);
    EXPECT_TRUE(w.Flash(1));
    EXPECT_TRUE(w.Flash(0));
}

// The object's field and the platform's window must change together. Destroying first does not
// touch w, which by then is a child of second.
TEST_F(WinOpsTest, ChangeParentAndOwnerFollowThePlatform) {
    RecordingWindow first, second, w;
    ASSERT_NE(Make(first), 0u);
    ASSERT_NE(Make(second), 0u);
    HWND hwnd = MakeAt(w, &first, wPointl(0, 0), wDimension(10, 10));
    ASSERT_NE(hwnd, 0u);

    EXPECT_EQ(w.ChangeParent(&second, 1, 0), 1);
    EXPECT_EQ(w.GetParentWindow(), &second);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), second.GetWindowHandle());
    EXPECT_EQ(w.ChangeOwner(&second, 0), 1);
    EXPECT_EQ(w.GetOwnerWindow(), &second);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), second.GetWindowHandle());

    ASSERT_TRUE(first.DestroyWindow());
    // A parent or owner object without a window, or a null one, is refused. Both the fields and
    // the platform then keep second.
    EXPECT_EQ(w.ChangeParent(&first, 1, 0), 0);
    EXPECT_EQ(w.GetParentWindow(), &second);
    EXPECT_EQ(w.ChangeOwner(&first, 0), 0);
    EXPECT_EQ(w.GetOwnerWindow(), &second);
    EXPECT_EQ(w.ChangeParent(nullptr, 1, 0), 0);
    EXPECT_EQ(w.ChangeOwner(nullptr, 0), 0);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), second.GetWindowHandle());
}

// The field may change only after the platform has agreed; otherwise the object would name a
// parent that its window does not have.
TEST_F(WinOpsTest, ChangeParentRefusedByThePlatformKeepsTheField) {
    RecordingWindow w, child;
    ASSERT_NE(Make(w), 0u);
    ASSERT_NE(MakeAt(child, &w, wPointl(0, 0), wDimension(10, 10)), 0u);
    // A window cannot become a child of its own descendant.
    EXPECT_EQ(w.ChangeParent(&child, 1, 0), 0);
    EXPECT_EQ(w.GetParentWindow(), pDesktopWindow);
}

// Ids use all 16 bits: 0xFFFE must come back as it was set, not as -2, and the platform must find
// the window under it.
TEST_F(WinOpsTest, IdAndPostedMessages) {
    RecordingWindow parent, w, other;
    ASSERT_NE(Make(parent), 0u);
    HWND hwnd = MakeAt(w, &parent, wPointl(0, 0), wDimension(10, 10), 3);
    ASSERT_NE(Make(other), 0u);

    EXPECT_EQ(w.GetID(), 3);
    EXPECT_TRUE(w.SetID(0xFFFE));
    EXPECT_EQ(w.GetID(), 0xFFFE);
    EXPECT_EQ(WinWindowFromID(parent.GetWindowHandle(), static_cast<USHORT>(0xFFFE)), hwnd);

    // The message's own window and flags play no part.
    wMessage m(WM_USER + 5, MP(11), MP(22), &other, wMsgReflected);
    EXPECT_TRUE(w.PostMessage(m));
    EXPECT_FALSE(TakePosted(other.GetWindowHandle(), WM_USER + 5));
    QMSG q{};
    // The null window accepts a message for any window of the thread, so the check of q.hwnd below
    // really tells where it was posted. First and last message are the same, which passes over
    // everything else in the queue.
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(q.hwnd, hwnd);
    EXPECT_EQ(Reply(q.mp1), 11u);
    EXPECT_EQ(Reply(q.mp2), 22u);
}

// All four edges count as inside. The plain function does not sort the corners, so the reversed
// rectangle (10, 10, 0, 0) contains no point, not even its own corners, while PtInRectangle finds
// (5, 5) in the same values.
TEST(WinxTest, PtInRectTakesTheRectangleAsItIs) {
    struct Case {
        wRectl rect;
        wPointl pt;
        unsigned long in;
    };
    for (Case c : {Case{{0, 0, 10, 10}, {10, 10}, 1}, Case{{0, 0, 10, 10}, {0, 0}, 1},
                   Case{{0, 0, 10, 10}, {10, 0}, 1}, Case{{0, 0, 10, 10}, {11, 5}, 0},
                   Case{{0, 0, 10, 10}, {5, -1}, 0}, Case{{10, 10, 0, 0}, {5, 5}, 0},
                   Case{{10, 10, 0, 0}, {10, 10}, 0}, Case{{10, 10, 0, 0}, {0, 0}, 0}}) {
        SCOPED_TRACE(std::to_string(c.rect.xLeft) + " " + std::to_string(c.pt.x) + "," +
                     std::to_string(c.pt.y));
        EXPECT_EQ(WinxPtInRect(&c.rect, &c.pt), c.in);
    }
    // The rectangle type normalizes first.
    EXPECT_EQ(wRectl(10, 10, 0, 0).PtInRectangle(wPointl(5, 5)), 1);
}

// Only the third point, (4, 4), lies inside, so the answer turns to 1 once the count reaches 3.
// With a count of 0 the array is not read and may be null.
TEST(WinxTest, PtsInRectAnswersForTheFirstPointInside) {
    wRectl rect(0, 0, 10, 10);
    wPointl points[] = {{20, 20}, {-1, 3}, {4, 4}, {30, 0}};
    struct Case {
        unsigned long count;
        unsigned long in;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 1}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(WinxPtsInRect(&rect, points, c.count), c.in);
    }
    EXPECT_EQ(WinxPtsInRect(&rect, nullptr, 0), 0u);
}

// A standard class is given as a number in the pointer itself and must never be read as a string.
// It matches the text of its low 16 bits, here #3, but not a readable name. Other class names are
// compared as strings.
TEST(WinxTest, IsWindowClassNamesAtomsByNumber) {
    const char* button = reinterpret_cast<const char*>(static_cast<uintptr_t>(_wcNames[3]));
    EXPECT_EQ(WinxIsWindowClass(button, "#3"), 1u);
    EXPECT_EQ(WinxIsWindowClass(button, "#6"), 0u);
    EXPECT_EQ(WinxIsWindowClass(button, "Button"), 0u);
    EXPECT_EQ(WinxIsWindowClass("Mine", "Mine"), 1u);
}

// The high half 0xFFFF marks the value as an atom in a pointer, and the low half is the number of
// the platform's class. The wCtl constants index this table, so its order must follow them.
TEST(WinxTest, ClassAtomsOfTheStandardControls) {
    EXPECT_EQ(_wcNames[wCtlEntryField], 0xFFFF0006u);
    EXPECT_EQ(_wcNames[wCtlComboBox], 0xFFFF0002u);
    EXPECT_EQ(_wcNames[wCtlStatic], 0xFFFF0005u);
    EXPECT_EQ(_wcNames[wCtlButton], 0xFFFF0003u);
    EXPECT_EQ(_wcNames[wCtlMultiLineEntry], 0xFFFF000Au);
    EXPECT_EQ(_wcNames[wCtlListBox], 0xFFFF0007u);
}

MRESULT EXPENTRY Counting(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Shared by Counting and the test below. A window procedure gets no extra argument, so the
// procedure to call next has to be kept outside; it must be set before the subclassed window
// receives a message.
PFNWP previous = nullptr;
int counted = 0;

// Counts one message and hands all of them on, so the window's object keeps working while it is
// subclassed.
MRESULT EXPENTRY Counting(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER + 9) ++counted;
    return previous(hwnd, msg, mp1, mp2);
}

// The call returns the procedure it replaces, which Counting needs to pass messages on. Putting
// that one back returns Counting, and w is then destroyed under its own procedure.
TEST_F(WinOpsTest, SubclassWindowAnswersThePreviousProcedure) {
    RecordingWindow w;
    HWND hwnd = Make(w);
    ASSERT_NE(hwnd, 0u);
    counted = 0;
    previous = WinxSubclassWindow(hwnd, Counting);
    ASSERT_NE(previous, nullptr);
    WinSendMsg(hwnd, WM_USER + 9, nullptr, nullptr);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(WinxSubclassWindow(hwnd, previous), Counting);
}

}  // namespace
