/* A program that asks os2.h for semaphores only and then includes module
 * headers itself: each of them declares its whole module. */
#define INCL_DOSSEMAPHORES
#include <os2/doscalls.h>
#include <os2/pmwin.h>

#include <os2.h>

#if !defined(ERROR_FILE_NOT_FOUND) || !defined(PAG_COMMIT) || !defined(TID_USERMAX) || \
    !defined(PMERR_INVALID_HWND)
#error a module header included on its own must declare the whole module
#endif

int SelectThenModule(void);
int SelectThenModule(void) {
    HAB hab = WinInitialize(0);
    ULONG timer = WinStartTimer(hab, NULLHANDLE, 1, 10);
    return (int)WinStopTimer(hab, NULLHANDLE, timer) + (int)DosSleep(0);
}
