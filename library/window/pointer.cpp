// The mouse pointer and owned pointer handles (icons).
#include <os2/pmwin.h>
#include <tessera/app.h>
#include <tessera/window.h>

#include <new>

#include "low16.h"

using namespace tsr::window;

namespace {

// Pointer resource id of the current resource module, else of the library.
HPOINTER LoadResourcePointer(unsigned short resourceId) {
    bModule* module = GetResourceModule();
    HMODULE hmod = module ? static_cast<HMODULE>(module->Handle()) : 0;
    HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, hmod, resourceId);
    HMODULE library = LibraryModuleHandle();
    if (pointer == 0 && library != 0) pointer = WinLoadPointer(HWND_DESKTOP, library, resourceId);
    return pointer;
}

}  // namespace

wPointl wPointer::GetPosition() {
    POINTL point{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &point);
    return wPointl(point.x, point.y);
}

long wPointer::Move(wPointl pos) {
    return static_cast<long>(
        WinSetPointerPos(HWND_DESKTOP, SignedLow16(pos.x), SignedLow16(pos.y)));
}

long wPointer::Hide() { return static_cast<long>(WinShowPointer(HWND_DESKTOP, FALSE)); }

long wPointer::Show() { return static_cast<long>(WinShowPointer(HWND_DESKTOP, TRUE)); }

wIcon::wIcon(short id, unsigned short resourceId) {
    handle = id >= 0 ? WinQuerySysPointer(HWND_DESKTOP, id, TRUE) : LoadResourcePointer(resourceId);
}

wIcon::~wIcon() {
    if (handle != 0) WinDestroyPointer(handle);
}

long wIcon::Draw(wPresSpace* ps, wPointl pos, unsigned short flags) {
    return WinDrawPointer(static_cast<HPS>(ps->GetHandle()), pos.x, pos.y, handle, flags);
}

long wIcon::Draw(wPresSpace* ps, wRectl area) {
    return WinStretchPointer(static_cast<HPS>(ps->GetHandle()), area.xLeft, area.yBottom,
                             area.xRight - area.xLeft, area.yTop - area.yBottom, handle, DP_NORMAL);
}

// The new handle is read before the saved field changes: pointer may be that
// field, handed back to put the old pointer back.
wPointer* wWindow::ChangePointer(wPointer* pointer) {
    HPOINTER next = static_cast<HPOINTER>(pointer->GetHandle());
    savedPointer = wPointer(WinQueryPointer(HWND_DESKTOP));
    WinSetPointer(HWND_DESKTOP, next);
    return &savedPointer;
}

// The wait pointer is a copy of the system's, owned by the window while it
// shows; switching it off lets the default window procedure set the
// window's own pointer again.
long wWindow::HourGlass() {
    if (!busyPointer) {
        busyPointer = new (std::nothrow) wIcon(SPTR_WAIT, 0);
        if (!busyPointer) return 0;
        restorePointer = ChangePointer(busyPointer);
        return 1;
    }
    delete busyPointer;
    busyPointer = nullptr;
    WinDefWindowProc(GetWindowHandle(), WM_MOUSEMOVE, nullptr, nullptr);
    return 0;
}

// Window coordinates are converted as the desktop wrapper converts them, from
// the desktop window to this one.
wPointl wWindow::GetPointerPosition(short desktop) {
    wPointl point = wPointer().GetPosition();
    if (!desktop)
        WinMapWindowPoints(HWND_DESKTOP, GetWindowHandle(), reinterpret_cast<PPOINTL>(&point), 1);
    return point;
}
