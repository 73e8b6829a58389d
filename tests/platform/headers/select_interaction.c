/* A program that asks for message boxes, the text cursor, tracking
 * rectangles and flashing: those groups are declared, the timers and the
 * pointers are not. */
#define INCL_WINDIALOGS
#define INCL_WINCURSORS
#define INCL_WINTRACKRECT
#define INCL_WINFRAMEMGR
#include <os2.h>

#if !defined(MB_OKCANCEL) || !defined(MBID_ERROR) || !defined(CURSOR_SETPOS) || \
    !defined(TF_MOVE) || !defined(WM_CREATE)
#error a group asked for is missing
#endif
#if defined(TID_USERMAX) || defined(SPTR_ARROW) || defined(SV_CXSCREEN) || defined(DP_NORMAL)
#error a group not asked for is declared
#endif

int SelectInteraction(HWND hwnd);
int SelectInteraction(HWND hwnd) {
    TRACKINFO track = {1, 1, 1, 1, 1, 1, {0, 0, 10, 10}, {0, 0, 100, 100}, {0, 0}, {100, 100},
                       TF_MOVE};
    CURSORINFO cursor;
    ULONG answer = WinMessageBox(HWND_DESKTOP, hwnd, (PCSZ) "Text", (PCSZ) "Title", 1,
                                 MB_OKCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
    BOOL made = WinCreateCursor(hwnd, 0, 0, 0, 0, CURSOR_SOLID | CURSOR_FLASH, NULL);
    BOOL known = WinQueryCursorInfo(HWND_DESKTOP, &cursor);
    BOOL tracked = WinTrackRect(hwnd, NULLHANDLE, &track);
    BOOL flashed = WinFlashWindow(hwnd, TRUE);
    return (int)answer + (int)made + (int)known + (int)tracked + (int)flashed;
}
