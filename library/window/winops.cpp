// Window operations of the paint bracket, showing and hiding, and point
// conversion between windows.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <new>
#include <type_traits>

static_assert(sizeof(wPointl) == sizeof(POINTL) && std::is_standard_layout_v<wPointl>,
              "wPointl has the layout of POINTL");

// A window without a presentation space paints through a temporary one,
// which EndPaint deletes; one the application attached stays.
long wWindow::BeginPaint() {
    if (!presSpace) {
        presSpace = new (std::nothrow) wPresSpace(this, wPelUnits, 0);
        if (presSpace) presSpace->MarkTemporary();
    }
    paintHandle = presSpace ? static_cast<uint32_t>(presSpace->GetHandle()) : 0;
    RECTL area = {};
    HPS made = WinBeginPaint(GetWindowHandle(), paintHandle, &area);
    // Short of memory the platform's own space serves the paint.
    if (!presSpace) paintHandle = made;
    updateRect.xLeft = area.xLeft;
    updateRect.yBottom = area.yBottom;
    updateRect.xRight = area.xRight;
    updateRect.yTop = area.yTop;
    return paintHandle;
}

long wWindow::EndPaint() {
    BOOL ended = WinEndPaint(paintHandle);
    if (!presSpace || presSpace->IsTemporary()) {
        delete presSpace;
        presSpace = nullptr;
        paintHandle = 0;
    }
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
