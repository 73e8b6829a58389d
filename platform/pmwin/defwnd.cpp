// The default window procedure: the answers a window gives to the messages
// its own procedure leaves alone.
#include "internal.h"

using namespace tsr::win;

extern "C" MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
    if (!FindWindowOrError(hwnd)) return 0;
    // Closing a window ends its thread's message loop.
    if (msg == WM_CLOSE) WinPostMsg(hwnd, WM_QUIT, 0, 0);
    // A window that does not paint is taken as painted.
    if (msg == WM_PAINT) WinValidateRect(hwnd, nullptr, FALSE);
    // The pointer over a window that sets none of its own is the arrow.
    if (msg == WM_MOUSEMOVE)
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    return 0;
}
