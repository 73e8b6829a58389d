/* Base services: semaphores, threads and processes, date and time,
 * national language support, memory, exceptions, modules and resources,
 * messages, files.
 *
 * Each group below is one of os2.h's INCL_DOS switches; included on its
 * own, this header declares every group.  Each group is declared once,
 * whatever the order in which os2.h and this header are included. */
#include "os2def.h"

/* ---- Semaphores (INCL_DOSSEMAPHORES) ------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSSEMAPHORES)) && !defined(OS2_DOSSEMAPHORES_DECLARED)
#define OS2_DOSSEMAPHORES_DECLARED
OS2_EXTERN_C_BEGIN

#define DC_SEM_SHARED 0x01
#define SEM_INDEFINITE_WAIT ((ULONG)-1)
#define SEM_IMMEDIATE_RETURN ((ULONG)0)

/* Longest full semaphore name, "\SEM32\" included, without the NUL. */
#define CCHMAXSEMNAME 255

/* Semaphores are private to the process, shared (DC_SEM_SHARED: the handle
 * is valid in every process once it opens it with DosOpen...Sem(NULL,
 * &handle)), or named ("\SEM32\..." in any case, always shared).  Each open
 * is closed once; the last close anywhere ends the semaphore, and that close
 * answers ERROR_SEM_BUSY while a mutex is owned or any thread waits on the
 * semaphore.  A named or shared semaphore whose openers all ended without
 * closing it is reclaimed.  A mutex whose owner thread or process ended
 * answers ERROR_SEM_OWNER_DIED to its next requester, which then owns it, and
 * to DosQueryMutexSem until then.  DosPostEventSem on a posted event counts
 * the post and answers ERROR_ALREADY_POSTED; one post releases every thread
 * waiting at that moment, even when the event is reset before they run. */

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

/* Mux-wait semaphores: a list of records (member handle, user value), all
 * event or all mutex semaphores, waited on for any one member
 * (DCMW_WAIT_ANY) or for all of them at once (DCMW_WAIT_ALL).  A wait
 * answers the user value of the member that ended it; a wait for all mutexes
 * takes every one of them or none.  Private, shared or named like the other
 * semaphores; a shared one holds only shared members, and opening it opens
 * its members in the process until it is closed again. */
#define DCMW_WAIT_ANY 0x02
#define DCMW_WAIT_ALL 0x04

typedef struct _SEMRECORD {
    HSEM hsemCur;
    ULONG ulUser;
} SEMRECORD, *PSEMRECORD;

APIRET APIENTRY DosCreateMuxWaitSem(PCSZ pszName, PHMUX phmux, ULONG cSemRec, PSEMRECORD pSemRec,
                                    ULONG flAttr);
APIRET APIENTRY DosOpenMuxWaitSem(PCSZ pszName, PHMUX phmux);
APIRET APIENTRY DosCloseMuxWaitSem(HMUX hmux);
APIRET APIENTRY DosWaitMuxWaitSem(HMUX hmux, ULONG ulTimeout, PULONG pulUser);
APIRET APIENTRY DosAddMuxWaitSem(HMUX hmux, PSEMRECORD pSemRec);
APIRET APIENTRY DosDeleteMuxWaitSem(HMUX hmux, HSEM hSem);
APIRET APIENTRY DosQueryMuxWaitSem(HMUX hmux, PULONG pcSemRec, PSEMRECORD pSemRec, PULONG pflAttr);

OS2_EXTERN_C_END
#endif

/* ---- Threads and processes (INCL_DOSPROCESS) ----------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSPROCESS)) && !defined(OS2_DOSPROCESS_DECLARED)
#define OS2_DOSPROCESS_DECLARED
OS2_EXTERN_C_BEGIN

/* While a thread holds the critical section (nesting up to 65535), every
 * other thread of the process that has made a platform call is stopped. */
APIRET APIENTRY DosEnterCritSec(void);
APIRET APIENTRY DosExitCritSec(void);

typedef struct _TIB2 {
    ULONG tib2_ultid; /* thread id, 1 for the primary thread */
    ULONG tib2_ulpri; /* priority class in the high byte, level in the low */
    ULONG tib2_version;
    USHORT tib2_usMCCount; /* must-complete nesting */
    USHORT tib2_fMCForceFlag;
} TIB2, *PTIB2;

typedef struct _TIB {
    PVOID tib_pexchain;    /* head of the exception handler chain */
    PVOID tib_pstack;      /* lowest address of the stack */
    PVOID tib_pstacklimit; /* one past the highest address of the stack */
    PTIB2 tib_ptib2;
    ULONG tib_version;
    ULONG tib_ordinal;
} TIB, *PTIB;

typedef struct _PIB {
    ULONG pib_ulpid;
    ULONG pib_ulppid;
    HMODULE pib_hmte; /* module handle of the program */
    PCHAR pib_pchcmd; /* program path, NUL, arguments, NUL, NUL */
    PCHAR pib_pchenv; /* NAME=value strings, each ended by NUL, then NUL */
    ULONG pib_flstatus;
    ULONG pib_ultype;
} PIB, *PPIB;

APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
APIRET APIENTRY DosSleep(ULONG msec);

OS2_EXTERN_C_END
#endif

/* ---- Date and time (INCL_DOSDATETIME) ------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSDATETIME)) && !defined(OS2_DOSDATETIME_DECLARED)
#define OS2_DOSDATETIME_DECLARED
OS2_EXTERN_C_BEGIN

typedef struct _DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year;
    SHORT timezone; /* minutes west of UTC, -1 when undefined */
    UCHAR weekday;  /* 0 = Sunday */
} DATETIME, *PDATETIME;

/* The time zone is the system's (daylight saving included) until the process
 * sets another. */
APIRET APIENTRY DosGetDateTime(PDATETIME pdt);
/* Sets the process's clock (never the machine's: the process keeps its own
 * offset from the system clock) and its time zone (-1: none).  The system's
 * zone at the given time, given back, goes on following the system. */
APIRET APIENTRY DosSetDateTime(PDATETIME pdt);

OS2_EXTERN_C_END
#endif

/* ---- National language support (INCL_DOSNLS) ----------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSNLS)) && !defined(OS2_DOSNLS_DECLARED)
#define OS2_DOSNLS_DECLARED
OS2_EXTERN_C_BEGIN

typedef struct _COUNTRYCODE {
    ULONG country;  /* 0 = the process's current country */
    ULONG codepage; /* 0 = the process's current code page */
} COUNTRYCODE, *PCOUNTRYCODE;

APIRET APIENTRY DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP);
APIRET APIENTRY DosQueryCollate(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch, PULONG pcch);
APIRET APIENTRY DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCHAR pBuf);
APIRET APIENTRY DosMapCase(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch);

/* The conventions of a country: 44 bytes in this layout.  fsDateFmt: 0
 * month-day-year, 1 day-month-year, 2 year-month-day.  fsCurrencyFmt: bit 0
 * the symbol follows the amount, bit 1 a space separates them, bit 2 the
 * symbol replaces the decimal separator.  fsTimeFmt bit 0: 24-hour clock.
 * Texts are in the code page asked for and end with a NUL. */
typedef struct _COUNTRYINFO {
    ULONG country;
    ULONG codepage;
    ULONG fsDateFmt;
    CHAR szCurrency[5];
    CHAR szThousandsSeparator[2];
    CHAR szDecimal[2];
    CHAR szDateSeparator[2];
    CHAR szTimeSeparator[2];
    UCHAR fsCurrencyFmt;
    UCHAR cDecimalPlace;
    UCHAR fsTimeFmt;
    USHORT abReserved1[2];
    CHAR szDataSeparator[2]; /* list separator */
    USHORT abReserved2[5];
} COUNTRYINFO, *PCOUNTRYINFO;

/* Fills as much of the record as cb bytes hold; *pcbActual receives the
 * bytes written.  A short buffer answers ERROR_NLS_TABLE_TRUNCATED. */
APIRET APIENTRY DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE pcc, PCOUNTRYINFO pci, PULONG pcbActual);
/* Switches the process to one of its prepared code pages (DosQueryCp lists
 * them); any other answers ERROR_INVALID_CODE_PAGE. */
APIRET APIENTRY DosSetProcessCp(ULONG cp);

OS2_EXTERN_C_END
#endif

/* ---- Threads (INCL_DOSPROCESS) ------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSPROCESS)) && !defined(OS2_DOSTHREADS_DECLARED)
#define OS2_DOSTHREADS_DECLARED
OS2_EXTERN_C_BEGIN

typedef void(APIENTRY* PFNTHREAD)(PVOID param);

#define CREATE_READY 0
#define CREATE_SUSPENDED 1
#define STACK_SPARSE 0
#define STACK_COMMITTED 2

#define EXIT_THREAD 0
#define EXIT_PROCESS 1

/* Starts a thread running pfn(param) with a stack of at least cbStack bytes
 * (never less than the system's minimum); *ptid receives its id before it
 * runs.  CREATE_SUSPENDED: it runs after DosResumeThread.  STACK_COMMITTED:
 * its whole stack is present from the start. */
APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, PVOID param, ULONG flag, ULONG cbStack);
/* Ends the calling thread (EXIT_THREAD) or the process (EXIT_PROCESS).  The
 * end of the primary thread ends the process; the process's exit code is
 * then result. */
void APIENTRY DosExit(ULONG action, ULONG result);
/* Ends another thread (not the primary one): it unwinds at a safe point,
 * that is inside the platform wait where it is blocked or at the start of
 * its next one, and after it left its must-complete sections.  Mutex
 * semaphores it owned answer ERROR_SEM_OWNER_DIED to their next requester. */
APIRET APIENTRY DosKillThread(TID tid);
/* Suspensions are counted: as many DosResumeThread let the thread go on. */
APIRET APIENTRY DosSuspendThread(TID tid);
APIRET APIENTRY DosResumeThread(TID tid);
/* Waits for thread *ptid (0: any thread of the process, whose id is stored);
 * the end of a thread is reported to one wait for any thread.  Waiting for
 * oneself, or for any thread when no other exists, is ERROR_INVALID_THREADID. */
APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option);

OS2_EXTERN_C_END
#endif

/* ---- Memory (INCL_DOSMEMMGR) --------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSMEMMGR)) && !defined(OS2_DOSMEMMGR_DECLARED)
#define OS2_DOSMEMMGR_DECLARED
OS2_EXTERN_C_BEGIN

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define PAG_DECOMMIT 0x0020
#define PAG_DEFAULT 0x0400
#define PAG_SHARED 0x2000
#define PAG_FREE 0x4000
#define PAG_BASE 0x10000
#define OBJ_TILE 0x0040

/* DosAllocMem reserves a memory object of cb bytes (whole pages) with the
 * access of flag (PAG_READ, PAG_WRITE, PAG_EXECUTE: at least one), committed
 * at once with PAG_COMMIT; OBJ_TILE is accepted and changes nothing.
 * DosFreeMem gives back the object that starts at pb. */
APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
APIRET APIENTRY DosFreeMem(PVOID pb);

/* Size (*pcb, in: the most to report) and attributes of the run of pages
 * starting at the page of pb that share the same attributes.  A committed
 * page may be accessed; reserved pages report no attribute, unmapped ones
 * PAG_FREE.  DosSetMem commits (PAG_COMMIT with access or PAG_DEFAULT, the
 * object's own access), decommits (PAG_DECOMMIT: contents dropped) or changes
 * the access of committed pages, inside one object of DosAllocMem or the
 * stack of the calling thread when DosCreateThread started it; other
 * addresses answer ERROR_INVALID_ADDRESS. */
APIRET APIENTRY DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag);
APIRET APIENTRY DosSetMem(PVOID pb, ULONG cb, ULONG flag);

OS2_EXTERN_C_END
#endif

/* ---- Exceptions (INCL_DOSEXCEPTIONS) ------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSEXCEPTIONS)) && !defined(OS2_DOSEXCEPTIONS_DECLARED)
#define OS2_DOSEXCEPTIONS_DECLARED
OS2_EXTERN_C_BEGIN

#define XCPT_CONTINUE_SEARCH 0x00000000
#define XCPT_CONTINUE_EXECUTION 0xFFFFFFFF
#define XCPT_CONTINUE_STOP 0x00716668

#define EH_NONCONTINUABLE 0x01
#define EH_UNWINDING 0x02
#define EH_EXIT_UNWIND 0x04
#define EH_STACK_INVALID 0x08
#define EH_NESTED_CALL 0x10

#define XCPT_GUARD_PAGE_VIOLATION 0x80000001
#define XCPT_ACCESS_VIOLATION 0xC0000005
#define XCPT_ILLEGAL_INSTRUCTION 0xC000001C
#define XCPT_ARRAY_BOUNDS_EXCEEDED 0xC0000093
#define XCPT_FLOAT_DENORMAL_OPERAND 0xC0000094
#define XCPT_FLOAT_DIVIDE_BY_ZERO 0xC0000095
#define XCPT_FLOAT_INEXACT_RESULT 0xC0000096
#define XCPT_FLOAT_INVALID_OPERATION 0xC0000097
#define XCPT_FLOAT_OVERFLOW 0xC0000098
#define XCPT_FLOAT_STACK_CHECK 0xC0000099
#define XCPT_FLOAT_UNDERFLOW 0xC000009A
#define XCPT_INTEGER_DIVIDE_BY_ZERO 0xC000009B
#define XCPT_INTEGER_OVERFLOW 0xC000009C
#define XCPT_PRIVILEGED_INSTRUCTION 0xC000009D
#define XCPT_BREAKPOINT 0xC000009F
#define XCPT_SINGLE_STEP 0xC00000A0
#define XCPT_PROCESS_TERMINATE 0xC0010001
#define XCPT_ASYNC_PROCESS_TERMINATE 0xC0010002
#define XCPT_SIGNAL 0xC0010003

/* Signal numbers carried by XCPT_SIGNAL in ExceptionInfo[0]. */
#define XCPT_SIGNAL_INTR 1
#define XCPT_SIGNAL_KILLPROC 3
#define XCPT_SIGNAL_BREAK 4

#define EXCEPTION_MAXIMUM_PARAMETERS 4

/* Kinds of access of an access violation (ExceptionInfo[0]). */
#define XCPT_UNKNOWN_ACCESS 0x00000000
#define XCPT_READ_ACCESS 0x00000001
#define XCPT_WRITE_ACCESS 0x00000002
#define XCPT_EXECUTE_ACCESS 0x00000004

typedef struct _EXCEPTIONREPORTRECORD {
    ULONG ExceptionNum;
    ULONG fHandlerFlags;
    struct _EXCEPTIONREPORTRECORD* NestedExceptionReportRecord;
    PVOID ExceptionAddress;
    ULONG cParameters;
    /* For an access violation: [0] the kind of access, [1] the address. */
    ULONG_PTR ExceptionInfo[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTIONREPORTRECORD, *PEXCEPTIONREPORTRECORD;

#define CONTEXT_CONTROL 0x00000001
#define CONTEXT_INTEGER 0x00000002
#define CONTEXT_SEGMENTS 0x00000004
#define CONTEXT_FLOATING_POINT 0x00000008
#define CONTEXT_FULL 0x0000000F

/* The processor state at an exception. Each group begins with the value the
 * handlers read first; a group is valid when its ContextFlags bit is set. */
typedef struct _CONTEXT {
    ULONG ContextFlags;
    BYTE ctx_FloatSave[512];                          /* floating-point group */
    ULONG ctx_SegGs, ctx_SegFs, ctx_SegEs, ctx_SegDs; /* segment group */
    ULONG_PTR ctx_RegDi, ctx_RegSi, ctx_RegAx, ctx_RegBx, ctx_RegCx, ctx_RegDx; /* integer group */
    ULONG_PTR ctx_RegBp, ctx_RegIp, ctx_RegSp;                                  /* control group */
    ULONG ctx_SegCs, ctx_EFlags, ctx_SegSs;
} CONTEXTRECORD, *PCONTEXTRECORD;

struct _EXCEPTIONREGISTRATIONRECORD;
typedef ULONG APIENTRY ERR(PEXCEPTIONREPORTRECORD report,
                           struct _EXCEPTIONREGISTRATIONRECORD* registration,
                           PCONTEXTRECORD context, PVOID dispatcher);
typedef ERR* _ERR;

/* The caller's record, usually on its stack; handlers may embed it in a
 * larger structure of their own. */
typedef struct _EXCEPTIONREGISTRATIONRECORD {
    struct _EXCEPTIONREGISTRATIONRECORD* prev_structure;
    _ERR ExceptionHandler;
} EXCEPTIONREGISTRATIONRECORD, *PEXCEPTIONREGISTRATIONRECORD;

#define END_OF_CHAIN ((PEXCEPTIONREGISTRATIONRECORD)-1)

/* Each thread has its own chain, walked from the newest record.  Processor
 * faults, signal exceptions (SIGINT, SIGQUIT and SIGTERM, to the primary
 * thread) and raised reports go through it; a handler answering
 * XCPT_CONTINUE_EXECUTION resumes with the context as it left it.  When no
 * handler does, the process ends with a report on stderr. */
APIRET APIENTRY DosSetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration);
APIRET APIENTRY DosUnsetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration);
APIRET APIENTRY DosRaiseException(PEXCEPTIONREPORTRECORD report);
/* Inside a must-complete section (nesting up to 65535) the thread is not
 * killed and the signal exceptions sent to it are held until it leaves. */
APIRET APIENTRY DosEnterMustComplete(PULONG pulNesting);
APIRET APIENTRY DosExitMustComplete(PULONG pulNesting);
/* After a signal exception is delivered, that signal is held until it is
 * acknowledged (XCPT_SIGNAL_INTR, XCPT_SIGNAL_BREAK, XCPT_SIGNAL_KILLPROC). */
APIRET APIENTRY DosAcknowledgeSignalException(ULONG signal);

/* Sends a signal exception (XCPT_SIGNAL_INTR or XCPT_SIGNAL_BREAK) to
 * another process. */
APIRET APIENTRY DosSendSignalException(PID pid, ULONG exception);

OS2_EXTERN_C_END
#endif

/* ---- Hard errors (INCL_DOSMISC) ------------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSMISC)) && !defined(OS2_DOSMISC_DECLARED)
#define OS2_DOSMISC_DECLARED
OS2_EXTERN_C_BEGIN

#define FERR_DISABLEHARDERR 0x00
#define FERR_ENABLEHARDERR 0x01
#define FERR_ENABLEEXCEPTION 0x00
#define FERR_DISABLEEXCEPTION 0x02
APIRET APIENTRY DosError(ULONG error);

OS2_EXTERN_C_END
#endif

/* ---- Processes (INCL_DOSPROCESS) ----------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSPROCESS)) && !defined(OS2_DOSPROCESSES_DECLARED)
#define OS2_DOSPROCESSES_DECLARED
OS2_EXTERN_C_BEGIN

/* How DosExecPgm runs the program. */
#define EXEC_SYNC 0        /* wait for it; RESULTCODES hold how it ended */
#define EXEC_ASYNC 1       /* do not wait; its results are discarded */
#define EXEC_ASYNCRESULT 2 /* do not wait; DosWaitChild collects the results */
#define EXEC_TRACE 3
#define EXEC_BACKGROUND 4 /* detached: a new session, results discarded */
#define EXEC_LOAD 5
#define EXEC_ASYNCRESULTDB 6

typedef struct _RESULTCODES {
    ULONG codeTerminate; /* how it ended (TC_...); the child's id for an asynchronous start */
    ULONG codeResult;    /* its exit code */
} RESULTCODES, *PRESULTCODES;

/* Termination codes. */
#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
#define TC_EXCEPTION 4

#define DCWA_PROCESS 0
#define DCWA_PROCESSTREE 1
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1

/* Priority scopes, classes and the range of a level change. */
#define PRTYS_PROCESS 0
#define PRTYS_PROCESSTREE 1
#define PRTYS_THREAD 2
#define PRTYC_NOCHANGE 0
#define PRTYC_IDLETIME 1
#define PRTYC_REGULAR 2
#define PRTYC_TIMECRITICAL 3
#define PRTYC_FOREGROUNDSERVER 4
#define PRTYD_MINIMUM (-31)
#define PRTYD_MAXIMUM 31

APIRET APIENTRY DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv,
                           PRESULTCODES pRes, PCSZ pName);
APIRET APIENTRY DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid, PID pid);
APIRET APIENTRY DosKillProcess(ULONG action, PID pid);
APIRET APIENTRY DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG PorTid);
APIRET APIENTRY DosBeep(ULONG freq, ULONG dur);

OS2_EXTERN_C_END
#endif

/* ---- Resources (INCL_DOSRESOURCES) --------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSRESOURCES)) && !defined(OS2_DOSRESOURCES_DECLARED)
#define OS2_DOSRESOURCES_DECLARED
OS2_EXTERN_C_BEGIN

/* Resource types. */
#define RT_POINTER 1 /* pointers and icons */
#define RT_BITMAP 2
#define RT_STRING 5 /* string-table bundles of sixteen ids */
#define RT_RCDATA 9
#define RT_MESSAGE 10

/* hmod 0 names the running program wherever a module handle is taken. */
APIRET APIENTRY DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PPVOID ppb);
APIRET APIENTRY DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pcb);
APIRET APIENTRY DosFreeResource(PVOID pb);
OS2_EXTERN_C_END
#endif

/* ---- Modules (INCL_DOSMODULEMGR) ----------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSMODULEMGR)) && !defined(OS2_DOSMODULEMGR_DECLARED)
#define OS2_DOSMODULEMGR_DECLARED
OS2_EXTERN_C_BEGIN

/* hmod 0 names the running program wherever a module handle is taken. */
APIRET APIENTRY DosQueryModuleHandle(PCSZ pszModName, PHMODULE phmod);
APIRET APIENTRY DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod);
APIRET APIENTRY DosFreeModule(HMODULE hmod);
APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);
OS2_EXTERN_C_END
#endif

/* ---- Message retrieval (INCL_DOSMISC) ------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSMISC)) && !defined(OS2_DOSMESSAGES_DECLARED)
#define OS2_DOSMESSAGES_DECLARED
OS2_EXTERN_C_BEGIN

/* A bound-message segment: message files bound into a module, each given by
 * its file name and its text in message source form.  A file named in a
 * request is looked for here first, then on disk.  Null or no files: empty. */
typedef struct _MSGSEGFILE {
    PCSZ pszFile;
    PCSZ pszSource;
} MSGSEGFILE;

typedef struct _MSGSEG {
    ULONG cFiles;
    const MSGSEGFILE* aFiles;
} MSGSEG, *PMSGSEG;

/* Message number msgnumber of the file, with %1..%9 replaced by the cTable
 * (at most 9) inserts, into pBuf (cbBuf bytes, NUL-terminated when there is
 * room); *pcbMsg receives the length written.  The text ends with CR LF. */
APIRET APIENTRY DosTrueGetMessage(const MSGSEG* pMsgSeg, PCHAR* pTable, ULONG cTable, PCHAR pBuf,
                                  ULONG cbBuf, ULONG msgnumber, PCSZ pszFile, PULONG pcbMsg);
/* Code pages of a message file: USHORT count, the code pages, then USHORT
 * language id and sub-id; *pcbBuf receives the bytes written. */
APIRET APIENTRY DosIQueryMessageCP(PCHAR pb, ULONG cb, PCSZ pszFile, PULONG pcbBuf,
                                   const MSGSEG* pMsgSeg);

OS2_EXTERN_C_END
#endif

/* ---- Files (INCL_DOSFILEMGR) --------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSFILEMGR)) && !defined(OS2_DOSFILEMGR_DECLARED)
#define OS2_DOSFILEMGR_DECLARED
OS2_EXTERN_C_BEGIN

/* Handle value of a file that is not open. */
#define NULLFILEHANDLE ((HFILE)0xFFFF)

/* Open actions: the low nibble when the file exists, the next when it does not. */
#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

/* Open mode: access, sharing and flags. */
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_NO_CACHE 0x1000
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000

/* Action taken. */
#define FILE_EXISTED 1
#define FILE_CREATED 2
#define FILE_TRUNCATED 3

/* Attributes of a new file. */
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_ARCHIVED 0x0020

/* Origins of DosSetFilePtr. */
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

typedef struct _EAOP2 EAOP2, *PEAOP2; /* extended attributes: not supported */

APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile,
                        ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2);
APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);
APIRET APIENTRY DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual);
APIRET APIENTRY DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual);
APIRET APIENTRY DosClose(HFILE hFile);

OS2_EXTERN_C_END
#endif
