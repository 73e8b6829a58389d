/* A program that asks for windows and message queues only: the message ids
 * and parameter macros come with them, the timers, input, pointers,
 * presentation parameters, code pages, error information, graphics and base
 * services do not. */
#define INCL_WINWINDOWMGR
#define INCL_WINMESSAGEMGR
#include <os2.h>

#if !defined(WM_CREATE) || !defined(DM_DROP) || !defined(KC_CHAR) || !defined(WS_VISIBLE) || \
    !defined(PM_REMOVE) || !defined(MPFROM2SHORT)
#error a group asked for is missing
#endif
#if defined(TID_USERMAX) || defined(SPTR_ARROW) || defined(PP_FOREGROUNDCOLOR) ||        \
    defined(PMERR_INVALID_HWND) || defined(RGN_RECT) || defined(ERROR_INVALID_HANDLE) || \
    defined(DO_COPY) || defined(WA_ERROR) || defined(MB_OK) || defined(CURSOR_FLASH) ||   \
    defined(TF_MOVE) || defined(SV_CXSCREEN) || defined(DP_NORMAL)
#error a group not asked for is declared
#endif

static int WinStartTimer(void) { return 1; }
static int WinSetFocus(void) { return 2; }
static int WinGetLastError(void) { return 3; }
static int GpiCreateRegion(void) { return 4; }
static int DosCreateEventSem(void) { return 5; }
static int DrgAddStrHandle(void) { return 6; }
static int WinCpTranslateString(void) { return 7; }
static int WinMessageBox(void) { return 8; }
static int WinCreateCursor(void) { return 9; }
static int WinTrackRect(void) { return 10; }
static int WinFlashWindow(void) { return 11; }
static int WinQuerySysValue(void) { return 12; }

int SelectWindows(void);
int SelectWindows(void) {
    QMSG qmsg;
    HAB hab = WinInitialize(0);
    HWND hwnd = WinCreateWindow(HWND_OBJECT, (PSZ) "NoClass", NULL, 0, 0, 0, 0, 0, NULLHANDLE,
                                HWND_TOP, 0, NULL, NULL);
    BOOL got = WinPeekMsg(hab, &qmsg, hwnd, 0, 0, PM_REMOVE);
    return (int)got + WinStartTimer() + WinSetFocus() + WinGetLastError() + GpiCreateRegion() +
           DosCreateEventSem() + DrgAddStrHandle() + WinCpTranslateString() + WinMessageBox() +
           WinCreateCursor() + WinTrackRect() + WinFlashWindow() + WinQuerySysValue();
}
