// Focus, activation and capture: the desktop's one focus window, its active
// top-level window (the one that holds the focus) and the mouse capture.
//
// The state is changed under WindowLock and the messages that announce a
// change are sent afterwards, without the lock.  A window procedure that
// changes the focus again while a change is announced makes the rest of
// the older announcement stale: the windows that were to gain the focus or
// the activation are then not told they have it.
#include "input.h"

namespace tsr::win {
namespace {

struct DesktopFocus {
    HWND focus = 0;
    HWND active = 0;  // the top-level window that holds the focus
    HWND capture = 0;
};

// Under WindowLock.
constinit DesktopFocus desktopFocus;

// The child of the desktop that holds window, or null (the desktop, the
// object window and the windows under it).
Window* TopLevel(Window& window) {
    Window* desktop = SystemWindow(HWND_DESKTOP);
    Window* top = &window;
    while (top->parent && top->parent != desktop) top = top->parent;
    return top->parent == desktop ? top : nullptr;
}

// Whether the window, and everything it lies in, is visible (or only
// update-locked) and enabled and not being destroyed.
bool CanTakeFocus(Window& window) {
    if (!TopLevel(window)) return false;
    for (Window* w = &window; w && w->parent; w = w->parent) {
        const bool visible = (w->style & WS_VISIBLE) || w->updateLocked;
        if (w->destroying || !visible || (w->style & WS_DISABLED)) return false;
    }
    return true;
}

// The nearest ancestor of window that can take the focus, or 0.
HWND Heir(Window& window) {
    Window* ancestor = window.parent;
    while (ancestor && !CanTakeFocus(*ancestor)) ancestor = ancestor->parent;
    return HandleOf(ancestor);
}

// Whether hwnd is container or lies inside it.  Under WindowLock, as are
// the two below.
bool Inside(HWND hwnd, const Window& container) {
    for (Window* w = FindWindow(hwnd); w; w = w->parent)
        if (w == &container) return true;
    return false;
}

// hwnd while it names a window, else 0.
HWND Live(HWND hwnd) { return TableWindow(hwnd) ? hwnd : 0; }

// Whether the focus still is (or again is) hwnd.
bool FocusIs(HWND hwnd) {
    std::lock_guard<std::mutex> hold(WindowLock());
    return desktopFocus.focus == hwnd;
}

struct Change {
    HWND oldFocus, newFocus, oldActive, newActive;
};

// Sends the messages of a change, in this order: WM_ACTIVATE to the window
// losing and to the one gaining activation (when they differ), WM_SETFOCUS
// to the window losing the focus and to the one gaining it.
void Announce(const Change& change) {
    if (change.oldActive != change.newActive) {
        if (change.oldActive)
            WinSendMsg(change.oldActive, WM_ACTIVATE, MPFROMLONG(FALSE),
                       MPFROMHWND(change.oldActive));
        if (change.newActive && FocusIs(change.newFocus))
            WinSendMsg(change.newActive, WM_ACTIVATE, MPFROMLONG(TRUE),
                       MPFROMHWND(change.newActive));
    }
    if (change.oldFocus)
        WinSendMsg(change.oldFocus, WM_SETFOCUS, MPFROMHWND(change.newFocus), MPFROMLONG(FALSE));
    if (change.newFocus && FocusIs(change.newFocus))
        WinSendMsg(change.newFocus, WM_SETFOCUS, MPFROMHWND(change.oldFocus), MPFROMLONG(TRUE));
}

// Gives the focus to hwnd (0: to no window, and no window is active);
// false with the error recorded when it cannot take it.
bool MoveFocus(HWND hwnd) {
    Change change{};
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = nullptr;
        if (hwnd != 0) {
            window = FindWindowOrError(hwnd);
            if (!window) return false;
            if (!CanTakeFocus(*window)) {
                pm::RecordError(PMERR_NOT_FOCUSABLE);
                return false;
            }
        }
        change.oldFocus = Live(desktopFocus.focus);
        change.oldActive = Live(desktopFocus.active);
        change.newFocus = hwnd;
        change.newActive = window ? HandleOf(TopLevel(*window)) : 0;
        desktopFocus.focus = change.newFocus;
        desktopFocus.active = change.newActive;
        if (change.oldFocus == change.newFocus && change.oldActive == change.newActive) return true;
    }
    Announce(change);
    return true;
}

// The state's window of the member, when it still lives.
HWND Query(HWND hwndDesktop, HWND DesktopFocus::*member) {
    if (!IsDesktop(hwndDesktop)) return 0;
    std::lock_guard<std::mutex> hold(WindowLock());
    return Live(desktopFocus.*member);
}

}  // namespace

bool IsDesktop(HWND hwndDesktop) {
    if (hwndDesktop == HWND_DESKTOP) return true;
    pm::RecordError(PMERR_INVALID_HWND);
    return false;
}

HWND CaptureWindow() { return Query(HWND_DESKTOP, &DesktopFocus::capture); }

HWND FocusWindow() { return Query(HWND_DESKTOP, &DesktopFocus::focus); }

void FocusOnPress(HWND hwnd) {
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindow(hwnd);
        if (!window || !CanTakeFocus(*window) || Inside(desktopFocus.focus, *window)) return;
    }
    MoveFocus(hwnd);
}

void WindowLeaving(HWND hwnd) {
    HWND heir = 0;
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindow(hwnd);
        if (!window) return;
        if (Inside(desktopFocus.capture, *window)) desktopFocus.capture = 0;
        if (!Inside(desktopFocus.focus, *window)) return;
        heir = Heir(*window);
    }
    MoveFocus(heir);
}

void FocusUnfit(HWND hwnd) {
    HWND heir = 0;
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindow(hwnd);
        Window* focus = FindWindow(desktopFocus.focus);
        if (!window || !focus || !Inside(desktopFocus.focus, *window) || CanTakeFocus(*focus))
            return;
        heir = Heir(*window);
    }
    MoveFocus(heir);
}

}  // namespace tsr::win

using namespace tsr::win;

extern "C" BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    return MoveFocus(hwndNewFocus == HWND_DESKTOP ? 0 : hwndNewFocus);
}

extern "C" HWND APIENTRY WinQueryFocus(HWND hwndDesktop) {
    return Query(hwndDesktop, &DesktopFocus::focus);
}

// The focus goes to the top-level window of hwnd unless it already lies
// inside it.  hwnd 0 (or HWND_DESKTOP) leaves no window active.
extern "C" BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    if (hwnd == 0 || hwnd == HWND_DESKTOP) return MoveFocus(0);
    HWND top = 0;
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindowOrError(hwnd);
        if (!window) return FALSE;
        Window* topLevel = TopLevel(*window);
        if (!topLevel || !CanTakeFocus(*topLevel)) {
            tsr::pm::RecordError(PMERR_NOT_FOCUSABLE);
            return FALSE;
        }
        if (Inside(desktopFocus.focus, *topLevel)) return TRUE;
        top = HandleOf(topLevel);
    }
    return MoveFocus(top);
}

extern "C" HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop) {
    return Query(hwndDesktop, &DesktopFocus::active);
}

extern "C" BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    std::lock_guard<std::mutex> hold(WindowLock());
    if (hwnd != 0 && !TableWindow(hwnd)) {
        tsr::pm::RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    desktopFocus.capture = hwnd;
    return TRUE;
}

extern "C" HWND APIENTRY WinQueryCapture(HWND hwndDesktop) {
    return Query(hwndDesktop, &DesktopFocus::capture);
}
