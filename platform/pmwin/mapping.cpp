// Coordinates: where windows lie on the desktop, and mapping points between
// windows.
#include "internal.h"

namespace tsr::win {

// The desktop and object windows lie at (0, 0); every other window's
// position is its parent's origin plus its own place in the parent.
// Computed with wrapping 32-bit sums, as the points are mapped.
POINTL DesktopOrigin(const Window& window) {
    uint32_t x = 0, y = 0;
    for (const Window* w = &window; w && w->parent; w = w->parent) {
        x += static_cast<uint32_t>(w->x);
        y += static_cast<uint32_t>(w->y);
    }
    return POINTL{static_cast<LONG>(x), static_cast<LONG>(y)};
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    if (cwpt < 0) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    if (cwpt > 0 && !prgptl) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    std::lock_guard<std::mutex> hold(WindowLock());
    Window* from = FindWindowOrError(hwndFrom);
    Window* to = from ? FindWindowOrError(hwndTo) : nullptr;
    if (!to) return FALSE;
    POINTL origin = DesktopOrigin(*from);
    POINTL target = DesktopOrigin(*to);
    uint32_t dx = static_cast<uint32_t>(origin.x) - static_cast<uint32_t>(target.x);
    uint32_t dy = static_cast<uint32_t>(origin.y) - static_cast<uint32_t>(target.y);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x = static_cast<LONG>(static_cast<uint32_t>(prgptl[i].x) + dx);
        prgptl[i].y = static_cast<LONG>(static_cast<uint32_t>(prgptl[i].y) + dy);
    }
    return TRUE;
}
