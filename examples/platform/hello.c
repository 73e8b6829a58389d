/* The smallest window program on the platform's calls alone, in C: an anchor
 * block, a message queue, a window class, a window that paints its greeting,
 * and the message loop.  A timer closes the window once it has painted, so
 * the program ends by itself on the headless display. */
#include <os2/os2.h>

#include <stdio.h>

#define ID_CLOSE_TIMER 1
#define CLOSE_AFTER_MS 20

static HAB hab;
static BOOL painted;

static MRESULT EXPENTRY HelloWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            WinStartTimer(hab, hwnd, ID_CLOSE_TIMER, CLOSE_AFTER_MS);
            return 0;
        case WM_PAINT: {
            RECTL update, window;
            HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &update);
            WinQueryWindowRect(hwnd, &window);
            WinFillRect(hps, &window, SYSCLR_WINDOW);
            WinDrawText(hps, -1, (PCCH) "Hello, world", &window, CLR_BLUE, CLR_BACKGROUND,
                        DT_CENTER | DT_VCENTER);
            printf("hello (C): painted %ld x %ld pels\n", (long)(update.xRight - update.xLeft),
                   (long)(update.yTop - update.yBottom));
            WinEndPaint(hps);
            painted = TRUE;
            return 0;
        }
        case WM_TIMER:
            if (painted) {
                WinStopTimer(hab, hwnd, ID_CLOSE_TIMER);
                WinPostMsg(hwnd, WM_CLOSE, NULL, NULL);
            }
            return 0;
        case WM_CLOSE:
            printf("hello (C): closed\n");
            break; /* the default procedure posts WM_QUIT */
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

int main(void) {
    HMQ hmq;
    HWND hwnd;
    QMSG qmsg;
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    if (hmq == NULLHANDLE) return 1;
    if (!WinRegisterClass(hab, (PSZ) "Hello", HelloWndProc, CS_SIZEREDRAW, 0)) return 2;
    hwnd = WinCreateWindow(HWND_DESKTOP, (PSZ) "Hello", (PSZ) "Hello", WS_VISIBLE, 100, 100, 320,
                           200, NULLHANDLE, HWND_TOP, 1, NULL, NULL);
    if (hwnd == NULLHANDLE) return 3;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    printf("hello (C): ended\n");
    return 0;
}
