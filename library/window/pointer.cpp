// The mouse pointer and owned pointer handles (icons).
#include <os2/pmwin.h>
#include <tessera/app.h>
#include <tessera/window.h>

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

LONG Low16(long value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace

wPointl wPointer::GetPosition() {
    POINTL point{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &point);
    return wPointl(point.x, point.y);
}

long wPointer::Move(wPointl pos) {
    return static_cast<long>(WinSetPointerPos(HWND_DESKTOP, Low16(pos.x), Low16(pos.y)));
}

long wPointer::Hide() { return static_cast<long>(WinShowPointer(HWND_DESKTOP, FALSE)); }

long wPointer::Show() { return static_cast<long>(WinShowPointer(HWND_DESKTOP, TRUE)); }

wIcon::wIcon(short id, unsigned short resourceId) {
    handle = id >= 0 ? WinQuerySysPointer(HWND_DESKTOP, id, TRUE) : LoadResourcePointer(resourceId);
}

wIcon::~wIcon() {
    if (handle != 0) WinDestroyPointer(handle);
}
