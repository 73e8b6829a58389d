// The default window procedure: the answers a window gives to the messages
// its own procedure leaves alone.
#include "internal.h"

using namespace tsr::win;

namespace {

// A window that does not paint is erased in the window colour and so
// painted (on the platform a frame window erases its client when the
// client answers WM_ERASEBACKGROUND with TRUE; without frame windows the
// default procedure erases).  A paint whose region is already empty draws
// nothing.  When no paint can begin, the window is still taken as painted.
void Erase(HWND hwnd) {
    RECTL box{0, 0, 0, 0};
    const HPS hps = WinBeginPaint(hwnd, 0, &box);
    if (hps == 0) {
        WinValidateRect(hwnd, nullptr, FALSE);
        return;
    }
    WinFillRect(hps, &box, SYSCLR_WINDOW);
    WinEndPaint(hps);
}

}  // namespace

extern "C" MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM mp2) {
    if (!FindWindowOrError(hwnd)) return 0;
    // Closing a window ends its thread's message loop.
    if (msg == WM_CLOSE) WinPostMsg(hwnd, WM_QUIT, 0, 0);
    if (msg == WM_PAINT) Erase(hwnd);
    // The pointer over a window that sets none of its own is the arrow; the
    // message is then processed.  A control asks its owner which pointer to
    // show over it with WM_CONTROLPOINTER: by default the one it proposes.
    if (msg == WM_MOUSEMOVE) {
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        return MRFROMSHORT(TRUE);
    }
    if (msg == WM_CONTROLPOINTER) return MRFROMP(mp2);
    return 0;
}
