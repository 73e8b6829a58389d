/* Basic types, handles and return codes of the platform layer.
 *
 * Widths follow the platform's 32-bit model: ULONG and LONG are 32 bits on
 * every target, while pointers, message parameters and replies keep the
 * machine's pointer width.  Strings are arrays of unsigned characters: PSZ
 * and PCH point to UCHAR, PCSZ and PCCH are their read-only forms; PCHAR
 * and CHAR stay plain char.
 *
 * The return codes are the INCL_DOSERRORS group of os2.h. */
#ifndef OS2_OS2DEF_H
#define OS2_OS2DEF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define OS2_EXTERN_C_BEGIN extern "C" {
#define OS2_EXTERN_C_END }
#else
#define OS2_EXTERN_C_BEGIN
#define OS2_EXTERN_C_END
#endif

#define APIENTRY
#define EXPENTRY

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
typedef uint32_t BOOL;
typedef uint32_t APIRET;
typedef int32_t INT;
typedef uint32_t UINT;
typedef void VOID;
/* An unsigned value wide enough to carry an address. */
typedef uintptr_t ULONG_PTR;

typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef USHORT* PUSHORT;
typedef SHORT* PSHORT;
typedef UCHAR* PUCHAR;
typedef BYTE* PBYTE;
typedef CHAR* PCHAR;
typedef BOOL* PBOOL;
typedef void* PVOID;
typedef PVOID* PPVOID;
typedef UCHAR* PSZ;
typedef const UCHAR* PCSZ;
typedef UCHAR* PCH;
typedef const UCHAR* PCCH;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULLHANDLE
#define NULLHANDLE ((ULONG)0)
#endif

/* Handles are 32-bit values that index the platform's handle tables and
 * carry a generation: a stale or forged handle is refused, never followed. */
typedef ULONG LHANDLE;
typedef LHANDLE HMTX, *PHMTX;
typedef LHANDLE HEV, *PHEV;
typedef LHANDLE HMUX, *PHMUX;
typedef LHANDLE HSEM, *PHSEM;
typedef LHANDLE HMODULE, *PHMODULE;
typedef LHANDLE HFILE, *PHFILE;
typedef LHANDLE PID, *PPID;
typedef LHANDLE TID, *PTID;
typedef LHANDLE HAB, *PHAB;
typedef LHANDLE HINI, *PHINI;
typedef LHANDLE HPS, *PHPS;
typedef LHANDLE HDC, *PHDC;
typedef LHANDLE HRGN, *PHRGN;
typedef LHANDLE HBITMAP, *PHBITMAP;
typedef LHANDLE HMF, *PHMF;
typedef LHANDLE HPOINTER, *PHPOINTER;

#define NO_ERROR 0

/* Geometry records shared with the window layer. */
typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _SIZEL {
    LONG cx;
    LONG cy;
} SIZEL, *PSIZEL;

typedef struct _RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL, *PRECTL;

typedef LONG FIXED, *PFIXED;

#endif

/* Return codes of the base services. */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DOSERRORS)) && !defined(OS2_DOSERRORS_DECLARED)
#define OS2_DOSERRORS_DECLARED
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_ACCESS 12
#define ERROR_INVALID_DATA 13
#define ERROR_SHARING_VIOLATION 32
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_TOO_MANY_SEMAPHORES 100
#define ERROR_EXCL_SEM_ALREADY_OWNED 101
#define ERROR_SEM_IS_SET 102
#define ERROR_TOO_MANY_SEM_REQUESTS 103
#define ERROR_INVALID_AT_INTERRUPT_TIME 104
#define ERROR_SEM_OWNER_DIED 105
#define ERROR_SEM_USER_LIMIT 106
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_SEM_TIMEOUT 121
#define ERROR_INVALID_NAME 123
#define ERROR_SEM_NOT_FOUND 187
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_DUPLICATE_NAME 285
#define ERROR_EMPTY_MUXWAIT 286
#define ERROR_MUTEX_OWNED 287
#define ERROR_NOT_OWNER 288
#define ERROR_PARAM_TOO_SMALL 289
#define ERROR_TOO_MANY_HANDLES 290
#define ERROR_TOO_MANY_OPENS 291
#define ERROR_WRONG_TYPE 292
#define ERROR_DUPLICATE_HANDLE 284
#define ERROR_TOO_MANY_POSTS 298
#define ERROR_ALREADY_POSTED 299
#define ERROR_ALREADY_RESET 300
#define ERROR_SEM_BUSY 301
#define ERROR_NLS_NO_COUNTRY_FILE 378
#define ERROR_NLS_OPEN_FAILED 379
#define ERROR_NLS_NO_CTRY_CODE 380
#define ERROR_NLS_TABLE_TRUNCATED 381
#define ERROR_NLS_BAD_TYPE 382
#define ERROR_NLS_TYPE_NOT_FOUND 383
#define ERROR_INVALID_CODE_PAGE 470
#define ERROR_CPLIST_TOO_SMALL 473
#define ERROR_CP_NOT_MOVED 474
#define ERROR_CRITSEC_OVERFLOW 307
#define ERROR_CRITSEC_UNDERFLOW 308
#define ERROR_NOT_FROZEN 90
#define ERROR_THREAD_NOT_TERMINATED 405
#define ERROR_BAD_ENVIRONMENT 10
#define ERROR_WAIT_NO_CHILDREN 128
#define ERROR_CHILD_NOT_COMPLETE 129
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_PDELTA 304
#define ERROR_INVALID_PCLASS 305
#define ERROR_INVALID_SCOPE 306
#define ERROR_INVALID_THREADID 309
#define ERROR_INVALID_FREQUENCY 395
#define ERROR_BAD_LENGTH 24
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_INVALID_ADDRESS 487
#define ERROR_RESOURCE_NOT_FOUND 1814
#define ERROR_MR_MSG_TOO_LONG 316
#define ERROR_MR_MID_NOT_FOUND 317
#define ERROR_MR_UN_ACC_MSGF 318
#define ERROR_MR_INV_MSGF_FORMAT 319
#define ERROR_MR_INV_IVCOUNT 320
#define ERROR_SEEK 25
#define ERROR_GEN_FAILURE 31
#define ERROR_OPEN_FAILED 110
#define ERROR_DISK_FULL 112
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_SEEK_ON_DEVICE 132
#endif
