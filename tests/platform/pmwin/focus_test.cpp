// Focus, activation and capture: the messages a change sends and their
// order, windows that cannot take the focus, destroyed windows, bad handles.
#include <os2/tsrstr.h>

#include "recorder.h"

using pmtest::Seen;

namespace {

// Each test starts with two visible top-level windows and a child inside the first, enough to tell
// a move within one top-level window from a move between two. A test brings about a state, drops
// the messages it caused with Taken(), makes one change and compares the messages of that change
// alone, in order, then asks for the focus and the active window.
class Focus : public pmtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        first_ = Make(HWND_DESKTOP, 1, WS_VISIBLE, 0, 0, 100, 100);
        inner_ = Make(first_, 2, WS_VISIBLE, 10, 10, 20, 20);
        second_ = Make(HWND_DESKTOP, 3, WS_VISIBLE, 200, 0, 100, 100);
    }

    HWND first_ = 0, inner_ = 0, second_ = 0;
};

// The window is named twice because WM_ACTIVATE carries in mp2 the same window that receives it;
// mp1 tells whether it becomes active.
Seen Activate(HWND hwnd, bool on) { return Seen{hwnd, WM_ACTIVATE, on ? 1u : 0u, hwnd}; }
// other is the far end of the move: for a loss the window that gains the focus, for a gain the one
// that lost it, and 0 when there is none. Here on travels in mp2, not in mp1 as with WM_ACTIVATE.
Seen SetFocus(HWND hwnd, HWND other, bool on) {
    return Seen{hwnd, WM_SETFOCUS, other, on ? 1u : 0u};
}

// Creating visible windows gives none of them the focus, so there is no deactivation first and the
// gaining window is told 0 as the previous holder.
TEST_F(Focus, FirstFocusActivatesItsTopLevelWindowThenGivesTheFocus) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    EXPECT_EQ(Taken(), (std::vector<Seen>{Activate(first_, true), SetFocus(inner_, 0, true)}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner_);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), first_);
}

// Both activation messages come before either focus message, and the loser hears before the winner
// in each pair. Activation goes to the top-level windows, while the focus messages go to inner_
// itself.
TEST_F(Focus, MovingToAnotherTopLevelWindowDeactivatesActivatesThenMovesTheFocus) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, second_));
    EXPECT_EQ(Taken(), (std::vector<Seen>{Activate(first_, false), Activate(second_, true),
                                          SetFocus(inner_, second_, false),
                                          SetFocus(second_, inner_, true)}));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), second_);
}

TEST_F(Focus, MovingInsideOneTopLevelWindowOnlyMovesTheFocus) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, first_));
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{SetFocus(inner_, first_, false), SetFocus(first_, inner_, true)}));
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, first_));
    EXPECT_TRUE(Taken().empty());  // no change, no message
}

// The desktop is accepted as a target but never becomes the focus: the query answers 0 rather than
// the desktop, and inner_ is told 0 as its successor.
TEST_F(Focus, TheDesktopAsFocusLeavesNoFocusAndNoActiveWindow) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, HWND_DESKTOP));
    EXPECT_EQ(Taken(), (std::vector<Seen>{Activate(first_, false), SetFocus(inner_, 0, false)}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(Focus, HiddenDisabledAndObjectWindowsCannotTakeTheFocus) {
    HWND hidden = Make(HWND_DESKTOP, 0, 0, 0, 0, 10, 10);
    HWND disabled = Make(HWND_DESKTOP, 0, WS_VISIBLE | WS_DISABLED, 0, 0, 10, 10);
    // These two children are visible and enabled in their own style, so refusing them shows that
    // the parents count as well.
    HWND inDisabled = Make(disabled, 0, WS_VISIBLE, 0, 0, 5, 5);
    HWND inHidden = Make(hidden, 0, WS_VISIBLE, 0, 0, 5, 5);
    // WS_VISIBLE does not help a window whose parent is the object window.
    HWND object = Make(HWND_OBJECT, 0, WS_VISIBLE, 0, 0, 5, 5);
    // A known focus is set first so that each refusal can be shown to leave it where it was.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    for (HWND refused : {hidden, disabled, inDisabled, inHidden, object}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, refused));
        EXPECT_EQ(LastCode(), ULONG{PMERR_NOT_FOCUSABLE});
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner_);
    }
    EXPECT_FALSE(WinSetActiveWindow(HWND_DESKTOP, inDisabled));
    EXPECT_EQ(LastCode(), ULONG{PMERR_NOT_FOCUSABLE});
    EXPECT_TRUE(Taken().empty());
}

TEST_F(Focus, BadHandlesAreRefused) {
    EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, 0x7123));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    // first_ is a real window but not the desktop, so a valid handle in the first argument is
    // refused too.
    EXPECT_FALSE(WinSetFocus(first_, inner_));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_EQ(WinQueryFocus(0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinSetActiveWindow(HWND_DESKTOP, 0x7123));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, 0x7123));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_EQ(WinQueryCapture(HWND_OBJECT), 0u);
    EXPECT_TRUE(Taken().empty());
}

// Activating a child activates its top-level window and gives the focus to that window, not to the
// child. Once inner_ has the focus, activating first_ again must not pull it up to first_, and
// sends nothing. Activating 0 clears both.
TEST_F(Focus, ActivatingAWindowFocusesItUnlessTheFocusIsInsideIt) {
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, inner_));  // activates its top-level window
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first_);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, first_));
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner_);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, 0));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

// The child is still alive when it loses the focus, so WM_DESTROY comes last. No WM_ACTIVATE
// appears because first_ stays the active window.
TEST_F(Focus, TheFocusLeavesADestroyedChildForItsParentBeforeDestroy) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinDestroyWindow(inner_));
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{SetFocus(inner_, first_, false), SetFocus(first_, inner_, true),
                                 Seen{inner_, WM_DESTROY, 0, 0}}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first_);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), first_);
}

TEST_F(Focus, ADestroyedTopLevelWindowTakesFocusAndActivationAway) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinDestroyWindow(first_));
    std::vector<Seen> seen = Taken();
    // Messages of the destruction itself may follow, so only the first two are compared; the check
    // keeps the indexing below within the vector. The focus goes to nobody, although second_ is
    // visible and could take it.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], Activate(first_, false));
    EXPECT_EQ(seen[1], SetFocus(inner_, 0, false));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

// A recording window that, when activated, hands the focus on once.
HWND handOnTo = 0;
// Recording comes first, so this activation stands in the record ahead of the messages which the
// nested WinSetFocus sends.
MRESULT EXPENTRY HandingOn(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT reply = pmtest::Recorder::Proc(hwnd, msg, mp1, mp2);
    if (msg == WM_ACTIVATE && LONGFROMMP(mp1) && handOnTo) {
        HWND next = handOnTo;
        // Cleared before the call, because WinSetFocus sends messages back into this procedure and
        // must not start another hand-over.
        handOnTo = 0;
        WinSetFocus(HWND_DESKTOP, next);
    }
    return reply;
}

// While hasty is being told of its activation it moves the focus to second_, and that inner change
// runs to its end first. The outer change then still tells inner_ that it lost the focus to hasty,
// but leaves out the gain for hasty, which is out of date by then. So hasty sees a loss without a
// gain, and second_ keeps both focus and activation.
TEST_F(Focus, AChangeMadeWhileOneIsAnnouncedMakesTheRestOfItStale) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestHandingOn"), HandingOn, 0, 0));
    HWND hasty = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestHandingOn"), tsr::Psz(""), WS_VISIBLE,
                                 0, 300, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    handOnTo = second_;
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, hasty));
    EXPECT_EQ(Taken(), (std::vector<Seen>{
                           Activate(first_, false), Activate(hasty, true), Activate(hasty, false),
                           Activate(second_, true), SetFocus(hasty, second_, false),
                           SetFocus(second_, hasty, true), SetFocus(inner_, hasty, false)}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), second_);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), second_);
}

TEST_F(Focus, CaptureIsSetReplacedReleasedAndEndsWithItsWindow) {
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, inner_));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), inner_);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, second_));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), second_);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // The capture sits on the child while its parent is destroyed, so it must end for windows that
    // go down with their parent too.
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, inner_));
    ASSERT_TRUE(WinDestroyWindow(first_));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(Focus, HidingOrDisablingTheFocusWindowMovesTheFocusToItsParent) {
    struct Case {
        const char* what;
        // WinShowWindow and WinEnableWindow share this signature, and FALSE makes the window unfit
        // for the focus in both.
        BOOL (*change)(HWND hwnd, BOOL on);
        ULONG message;  // what the change itself sends first
    };
    const Case cases[] = {
        {"hidden", WinShowWindow, WM_SHOW},
        {"disabled", WinEnableWindow, WM_ENABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
        Taken();
        ASSERT_TRUE(c.change(inner_, FALSE));
        EXPECT_EQ(Taken(), (std::vector<Seen>{{inner_, c.message, 0, 0},
                                              SetFocus(inner_, first_, false),
                                              SetFocus(first_, inner_, true)}));
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), first_);
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), first_);
        // The window is made fit again, or WinSetFocus would refuse it in the next round; the
        // messages of that are dropped.
        ASSERT_TRUE(c.change(inner_, TRUE));
        Taken();
    }
}

// Here the parent goes out of sight, so inner_ has no visible parent to pass the focus to. It is
// not offered to second_ either.
TEST_F(Focus, HidingTheTopLevelWindowOfTheFocusLeavesNoFocus) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinShowWindow(first_, FALSE));
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{
                  {first_, WM_SHOW, 0, 0}, Activate(first_, false), SetFocus(inner_, 0, false)}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(Focus, AChangeElsewhereLeavesTheFocus) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner_));
    Taken();
    ASSERT_TRUE(WinShowWindow(second_, FALSE));
    ASSERT_TRUE(WinEnableWindow(second_, FALSE));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner_);
    ASSERT_TRUE(WinEnableWindowUpdate(first_, FALSE));  // locked, not hidden
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner_);
    // A window with its updating turned off can still be given the focus.
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, first_));
    ASSERT_TRUE(WinEnableWindowUpdate(first_, TRUE));
}

}  // namespace
