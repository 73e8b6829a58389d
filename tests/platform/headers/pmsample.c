/* A program in the platform's own style: it asks os2.h for the window
 * manager, the graphics, semaphores and return codes, registers a class,
 * creates a window, sets and reads its text, runs the message loop until
 * its procedure ends it, and uses a region, a profile default, a drag string
 * handle and an event semaphore.  It answers 0 when every call answered as
 * the platform documents, else the number of the first step that did not. */
#define INCL_WIN
#define INCL_GPI
#define INCL_DOSSEMAPHORES
#define INCL_DOSERRORS
#include <os2.h>
#include <string.h>

#define WM_SAMPLE (WM_USER + 1)

static ULONG received = 0;

static MRESULT EXPENTRY SampleWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_SAMPLE:
            received = SHORT1FROMMP(mp1) + SHORT2FROMMP(mp1);
            WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
            return MRFROMSHORT(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

static int WindowSteps(HAB hab) {
    UCHAR text[32];
    QMSG qmsg;
    HWND hwnd;
    if (!WinRegisterClass(hab, (PSZ) "SampleClass", SampleWndProc, CS_SIZEREDRAW, 0)) return 1;
    hwnd = WinCreateWindow(HWND_OBJECT, (PSZ) "SampleClass", (PSZ) "Sample", 0, 0, 0, 0, 0,
                           NULLHANDLE, HWND_TOP, 1, NULL, NULL);
    if (hwnd == NULLHANDLE) return 2;
    if (!WinSetWindowText(hwnd, (PSZ) "Hello")) return 3;
    if (WinQueryWindowText(hwnd, sizeof text, text) != 5 || strcmp((char*)text, "Hello") != 0)
        return 4;
    if (WinQueryClassName(hwnd, sizeof text, text) != 11) return 5;
    if (!WinPostMsg(hwnd, WM_SAMPLE, MPFROM2SHORT(3, 4), MPVOID)) return 6;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    if (received != 7) return 7;
    if (!WinDestroyWindow(hwnd)) return 8;
    if (WinIsWindow(hab, hwnd)) return 9;
    if (WinSetWindowText(hwnd, (PSZ) "gone") ||
        ERRORIDERROR(WinGetLastError(hab)) != PMERR_INVALID_HWND)
        return 10;
    return 0;
}

static int ServiceSteps(void) {
    RECTL rcl = {0, 0, 10, 20};
    RECTL box;
    UCHAR text[32];
    HRGN hrgn;
    HSTR hstr;
    HEV hev = NULLHANDLE;
    ULONG posts = 0;
    hrgn = GpiCreateRegion(NULLHANDLE, 1, &rcl);
    if (hrgn == NULLHANDLE) return 11;
    if (GpiQueryRegionBox(NULLHANDLE, hrgn, &box) != RGN_RECT || box.yTop != 20) return 12;
    if (!GpiDestroyRegion(NULLHANDLE, hrgn)) return 13;
    if (PrfQueryProfileString(HINI_USERPROFILE, (PSZ) "SampleApp", (PSZ) "NoKey", (PSZ) "none",
                              text, sizeof text) != 5)
        return 14;
    hstr = DrgAddStrHandle((PSZ) "DRT_TEXT");
    if (hstr == NULLHANDLE || DrgQueryStrName(hstr, sizeof text, text) != 8) return 15;
    if (!DrgDeleteStrHandle(hstr)) return 16;
    if (DosCreateEventSem(NULL, &hev, 0, FALSE) != NO_ERROR) return 17;
    if (DosWaitEventSem(hev, SEM_IMMEDIATE_RETURN) != ERROR_SEM_TIMEOUT) return 18;
    if (DosPostEventSem(hev) != NO_ERROR || DosResetEventSem(hev, &posts) != NO_ERROR || posts != 1)
        return 19;
    if (DosCloseEventSem(hev) != NO_ERROR) return 20;
    return 0;
}

int main(void) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    int failed;
    if (hab == NULLHANDLE || hmq == NULLHANDLE) return 100;
    failed = WindowSteps(hab);
    if (!failed) failed = ServiceSteps();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return failed;
}
