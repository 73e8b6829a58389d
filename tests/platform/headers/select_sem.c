/* A program that asks for semaphores and return codes only: those groups
 * are declared, the others are not, and their names stay free for the
 * program's own use. */
#define INCL_DOSSEMAPHORES
#define INCL_DOSERRORS
#include <os2.h>

#if !defined(ERROR_SEM_TIMEOUT) || !defined(DCMW_WAIT_ALL) || !defined(SEM_INDEFINITE_WAIT)
#error a group asked for is missing
#endif
#if defined(PAG_COMMIT) || defined(OPEN_ACCESS_READONLY) || defined(PMERR_INVALID_HWND) || \
    defined(HINI_PROFILE) || defined(RT_STRING) || defined(XCPT_ACCESS_VIOLATION)
#error a group not asked for is declared
#endif

static int DosOpen(void) { return 1; }
static int DosSleep(void) { return 2; }
static int WinCreateWindow(void) { return 3; }
static int PrfOpenProfile(void) { return 4; }

int SelectSemaphores(void);
int SelectSemaphores(void) {
    HEV hev = NULLHANDLE;
    APIRET rc = DosCreateEventSem(NULL, &hev, 0, FALSE);
    if (rc == NO_ERROR) rc = DosCloseEventSem(hev);
    return (int)rc + DosOpen() + DosSleep() + WinCreateWindow() + PrfOpenProfile();
}
