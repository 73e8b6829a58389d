/* A program that asks for the base services (INCL_BASE): every INCL_DOS
 * group and the return codes, no window manager. */
#define INCL_BASE
#include <os2.h>

#if !defined(ERROR_FILE_NOT_FOUND) || !defined(PAG_COMMIT) || !defined(EXEC_SYNC) || \
    !defined(XCPT_ACCESS_VIOLATION) || !defined(RT_STRING) || !defined(OPEN_ACCESS_READONLY)
#error a group asked for is missing
#endif
#if defined(PMERR_INVALID_HWND) || defined(TID_USERMAX) || defined(HINI_PROFILE)
#error a group not asked for is declared
#endif

static int WinInitialize(void) { return 1; }
static int WinCreateMsgQueue(void) { return 2; }
static int PrfQueryProfileString(void) { return 3; }

int SelectBase(void);
int SelectBase(void) {
    DATETIME now;
    COUNTRYCODE country = {0, 0};
    ULONG pages[4];
    ULONG count = 0;
    HFILE file = NULLFILEHANDLE;
    ULONG action = 0;
    HMODULE module = NULLHANDLE;
    APIRET rc = DosGetDateTime(&now);
    rc |= DosQueryCp(sizeof pages, pages, &count);
    rc |= DosQueryDBCSEnv(0, &country, NULL);
    rc |= DosOpen((PSZ) "/nonexistent/sample", &file, &action, 0, FILE_NORMAL,
                  OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                  OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, NULL);
    rc |= DosQueryModuleHandle((PSZ) "sample", &module);
    rc |= DosError(FERR_DISABLEHARDERR);
    rc |= DosSleep(0);
    return (int)rc + WinInitialize() + WinCreateMsgQueue() + PrfQueryProfileString();
}
