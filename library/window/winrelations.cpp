// Window operations of activation, z-order, focus and mouse capture, timers,
// the alarm and flashing, parent and owner, the window id and posting.
#include <os2/pmwin.h>
#include <tessera/window.h>

namespace {

// Manages a window's standing among others: activation, z-order, focus, capture, timers, parent
// and owner. A null object becomes handle 0, which ChangeParent and ChangeOwner refuse. Those two
// record the new relation in the object only after the platform accepts it, so a refused change
// leaves the field as it was.
HWND handleOf(const wWindow* window) {
    return window ? static_cast<HWND>(window->GetWindowHandle()) : 0;
}

// hwnd directly behind before.
long behind(HWND hwnd, HWND before) {
    return WinSetWindowPos(hwnd, before, 0, 0, 0, 0, SWP_ZORDER);
}

}  // namespace

long wWindow::ToTop() { return WinSetActiveWindow(HWND_DESKTOP, GetWindowHandle()); }

long wWindow::PositionBehind(wWindow* other) {
    return other ? behind(GetWindowHandle(), handleOf(other)) : 0;
}

long wWindow::PositionInFrontOf(wWindow* other) {
    // The roles are swapped: the other window is the one moved, to directly behind this one.
    return other ? behind(handleOf(other), GetWindowHandle()) : 0;
}

long wWindow::SetFocus() { return WinSetFocus(HWND_DESKTOP, GetWindowHandle()); }

long wWindow::IsFocusWindow(unsigned long orDescendant) {
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (orDescendant) return WinIsChild(focus, GetWindowHandle());
    // The zero test keeps an object without a window from matching when no window has the focus.
    return focus != 0 && focus == GetWindowHandle();
}

long wWindow::CaptureMouse() { return WinSetCapture(HWND_DESKTOP, GetWindowHandle()); }

// Handle 0 releases the capture.
long wWindow::ReleaseMouseCapture() { return WinSetCapture(HWND_DESKTOP, 0); }

long wWindow::IsMouseCaptured(unsigned long mine) {
    HWND capture = WinQueryCapture(HWND_DESKTOP);
    if (!capture) return 0;
    // With mine zero, a capture by any window counts.
    return !mine || capture == GetWindowHandle();
}

long wWindow::StartTimer(unsigned short timeout, unsigned short id) {
    HWND hwnd = GetWindowHandle();
    // Ticks arrive as WM_TIMER, which dispatchById hands to TimeOut. StopTimer needs the same id.
    return WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, id, timeout);
}

long wWindow::StopTimer(unsigned short id) {
    HWND hwnd = GetWindowHandle();
    return WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, id);
}

long wWindow::Alarm(AlarmType type) { return bApp::Alarm(type); }

long wWindow::Flash(unsigned long on) { return WinFlashWindow(GetWindowHandle(), on != 0); }

long wWindow::ChangeParent(wWindow* newParent, unsigned long redraw, unsigned long) {
    HWND to = handleOf(newParent);
    if (!to || !WinSetParent(GetWindowHandle(), to, redraw != 0)) return 0;
    parent = newParent;
    return 1;
}

long wWindow::ChangeOwner(wWindow* newOwner, unsigned long) {
    HWND to = handleOf(newOwner);
    if (!to || !WinSetOwner(GetWindowHandle(), to)) return 0;
    owner = newOwner;
    return 1;
}

// Dispatch in the parent finds a control by this id, so changing it affects message routing.
long wWindow::SetID(unsigned short id) { return WinSetWindowUShort(GetWindowHandle(), QWS_ID, id); }

unsigned short wWindow::GetID() { return WinQueryWindowUShort(GetWindowHandle(), QWS_ID); }

// Only the message number and its two parameters are queued; the flags and window of m are not
// passed on.
long wWindow::PostMessage(wMessage m) { return WinPostMsg(GetWindowHandle(), m.msg, m.mp1, m.mp2); }
