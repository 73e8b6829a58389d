/* Base services: semaphores, threads and processes, date and time,
 * national language support. */
#ifndef OS2_DOSCALLS_H
#define OS2_DOSCALLS_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

/* ---- Semaphores -------------------------------------------------------- */

#define DC_SEM_SHARED 0x01
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN ((ULONG)0)

/* Longest full semaphore name, "\SEM32\" included, without the NUL. */
#define CCHMAXSEMNAME 255

APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState);
APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
APIRET APIENTRY DosCloseMutexSem(HMTX hmtx);
APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx);
APIRET APIENTRY DosQueryMutexSem(HMTX hmtx, PPID ppid, PTID ptid, PULONG pulCount);

APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState);
APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev);
APIRET APIENTRY DosCloseEventSem(HEV hev);
APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt);
APIRET APIENTRY DosPostEventSem(HEV hev);
APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout);
APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt);

APIRET APIENTRY DosEnterCritSec(void);
APIRET APIENTRY DosExitCritSec(void);

/* ---- Threads and processes --------------------------------------------- */

typedef struct _TIB2 {
    ULONG tib2_ultid;       /* thread id, 1 for the primary thread */
    ULONG tib2_ulpri;       /* priority class in the high byte, level in the low */
    ULONG tib2_version;
    USHORT tib2_usMCCount;  /* must-complete nesting */
    USHORT tib2_fMCForceFlag;
} TIB2, *PTIB2;

typedef struct _TIB {
    PVOID tib_pexchain;     /* head of the exception handler chain */
    PVOID tib_pstack;       /* lowest address of the stack */
    PVOID tib_pstacklimit;  /* one past the highest address of the stack */
    PTIB2 tib_ptib2;
    ULONG tib_version;
    ULONG tib_ordinal;
} TIB, *PTIB;

typedef struct _PIB {
    ULONG pib_ulpid;
    ULONG pib_ulppid;
    HMODULE pib_hmte;       /* module handle of the program */
    PCHAR pib_pchcmd;       /* program path, NUL, arguments, NUL, NUL */
    PCHAR pib_pchenv;       /* NAME=value strings, each ended by NUL, then NUL */
    ULONG pib_flstatus;
    ULONG pib_ultype;
} PIB, *PPIB;

APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
APIRET APIENTRY DosSleep(ULONG msec);

/* ---- Date and time ----------------------------------------------------- */

typedef struct _DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year;
    SHORT timezone;         /* minutes from UTC, -1 when undefined */
    UCHAR weekday;          /* 0 = Sunday */
} DATETIME, *PDATETIME;

APIRET APIENTRY DosGetDateTime(PDATETIME pdt);

/* ---- National language support ----------------------------------------- */

typedef struct _COUNTRYCODE {
    ULONG country;          /* 0 = the process's current country */
    ULONG codepage;         /* 0 = the process's current code page */
} COUNTRYCODE, *PCOUNTRYCODE;

APIRET APIENTRY DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);
APIRET APIENTRY DosQueryCollate(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch, PULONG pcch);
APIRET APIENTRY DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCHAR pBuf);
APIRET APIENTRY DosMapCase(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch);

OS2_EXTERN_C_END

#endif
