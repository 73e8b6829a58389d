// Window operations of the paint bracket, showing and hiding, and point
// conversion between windows.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <type_traits>

static_assert(sizeof(wPointl) == sizeof(POINTL) && std::is_standard_layout_v<wPointl>,
              "wPointl has the layout of POINTL");

// The window has no presentation space of its own here: the platform makes
// one for the paint, which EndPaint releases again.
long wWindow::BeginPaint() {
    RECTL area = {};
    paintHandle = WinBeginPaint(GetWindowHandle(), 0, &area);
    updateRect.xLeft = area.xLeft;
    updateRect.yBottom = area.yBottom;
    updateRect.xRight = area.xRight;
    updateRect.yTop = area.yTop;
    return paintHandle;
}

long wWindow::EndPaint() {
    BOOL ended = WinEndPaint(paintHandle);
    paintHandle = 0;
    return ended;
}

long wWindow::Show() {
    HWND hwnd = GetWindowHandle();
    return WinIsWindowVisible(hwnd) ? WinUpdateWindow(hwnd) : WinShowWindow(hwnd, TRUE);
}

long wWindow::Hide() { return WinShowWindow(GetWindowHandle(), FALSE); }

long wWindow::ConvertWindowPoint(wPointl* points, wWindow* to, short count) {
    if (!to) return 0;
    return WinMapWindowPoints(GetWindowHandle(), to->GetWindowHandle(),
                              reinterpret_cast<PPOINTL>(points), count);
}
