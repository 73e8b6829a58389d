/* A program that asks for the whole of Presentation Manager (INCL_PM): the
 * window manager, code pages, graphics, profiles, drag and their error
 * codes, and no
 * base service. */
#define INCL_PM
#include <os2.h>

#if !defined(TID_USERMAX) || !defined(SPTR_ARROW) || !defined(PMERR_INVALID_HWND) ||     \
    !defined(PMERR_INV_HPS) || !defined(PMERR_INVALID_PARM) || !defined(RGN_RECT) || \
    !defined(HINI_USERPROFILE) || !defined(DO_COPY) || !defined(FACESIZE)
#error a group asked for is missing
#endif
#if defined(ERROR_FILE_NOT_FOUND) || defined(PAG_COMMIT) || defined(EXEC_SYNC)
#error a group not asked for is declared
#endif

static int DosOpen(void) { return 1; }
static int DosCreateMutexSem(void) { return 2; }

int SelectPm(void);
int SelectPm(void) {
    HAB hab = WinInitialize(0);
    ULONG timer = WinStartTimer(hab, NULLHANDLE, 1, 10);
    BOOL stopped = WinStopTimer(hab, NULLHANDLE, timer);
    HINI hini = PrfOpenProfile(hab, (PSZ) "sample.ini");
    HSTR hstr = DrgAddStrHandle((PSZ) "DRT_TEXT");
    CHAR translated[8];
    BOOL done =
        WinCpTranslateString(hab, 850, (PSZ) "text", 437, sizeof translated, (PSZ)translated);
    return (int)stopped + (int)hini + (int)hstr + (int)done + DosOpen() + DosCreateMutexSem();
}
