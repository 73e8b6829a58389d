/* Profiles: files of applications, each holding keys with text or binary
 * values.
 *
 * Three handles are always there: HINI_USERPROFILE and HINI_SYSTEMPROFILE
 * (user.ini and system.ini in TESSERA_PROFILE_DIR, by default
 * $XDG_CONFIG_HOME/tessera or ~/.config/tessera), and HINI_PROFILE, both of
 * them together: reads look in the user profile first, then in the system
 * profile; writes go to the user profile.  PrfOpenProfile opens any other
 * file as a profile.
 *
 * A null application name asks for the list of application names, a null
 * key for the list of keys of the application: each name ended by a NUL, the
 * last one followed by a second NUL (an empty list is empty).  Writing with a
 * null key deletes the application, with a null value the key.  Application
 * and key names are case-sensitive and never empty.
 *
 * Failing calls answer FALSE or 0 and record one of the PMERR_ codes below
 * as the calling thread's last error.
 *
 * The calls are os2.h's INCL_WINSHELLDATA group, the error codes its
 * INCL_SHLERRORS group (or INCL_WINERRORS); included on its own, this header
 * declares both. */
#include "os2def.h"

/* ---- Error codes (INCL_SHLERRORS or INCL_WINERRORS) ---------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_SHLERRORS) || defined(INCL_WINERRORS)) && \
    !defined(OS2_SHLERRORS_DECLARED)
#define OS2_SHLERRORS_DECLARED
OS2_EXTERN_C_BEGIN

/* Error codes of the profile calls. */
#define PMERR_INVALID_PARM 0x1201     /* null pointer, empty name, no buffer */
#define PMERR_INVALID_HINI 0x1203     /* not an open profile handle */
#define PMERR_NOT_IN_IDX 0x1204       /* no such application or key */
#define PMERR_BUFFER_TOO_SMALL 0x1205 /* binary data longer than the buffer */
#define PMERR_INI_OPEN_FAIL 0x1206    /* the file cannot be opened or created */
#define PMERR_INI_READ_FAIL 0x1207    /* the file exists but cannot be read */
#define PMERR_INI_WRITE_FAIL 0x1208   /* the file cannot be written */
#define PMERR_MEMORY_ALLOC 0x1209     /* out of memory */

OS2_EXTERN_C_END
#endif

/* ---- Profiles (INCL_WINSHELLDATA) ---------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINSHELLDATA)) && !defined(OS2_WINSHELLDATA_DECLARED)
#define OS2_WINSHELLDATA_DECLARED
OS2_EXTERN_C_BEGIN

#define HINI_PROFILE ((HINI)0)
#define HINI_USERPROFILE ((HINI)0xFFFFFFFFu)
#define HINI_SYSTEMPROFILE ((HINI)0xFFFFFFFEu)

HINI APIENTRY PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL APIENTRY PrfCloseProfile(HINI hini);

/* Copies the text value (or the default when there is none, or a name list)
 * into the buffer, cut to cchBufferMax - 1 bytes and always NUL-ended (a cut
 * list keeps whole names and its final NUL).  Answers the bytes written with
 * the final NUL, 0 when nothing was found and there is no default. */
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG cchBufferMax);
/* Stores the text with its NUL. */
BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData);

/* The value's leading signed decimal number (blanks before it skipped), or
 * the default when there is no value, no number or one beyond 32 bits. */
LONG APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault);

/* The size in bytes of the value or name list. */
BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

/* Copies the value's bytes; *pulBufferLength gives the buffer's size and
 * receives the count copied.  A value longer than the buffer is copied as
 * far as it fits and answers FALSE (PMERR_BUFFER_TOO_SMALL). */
BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                                  PULONG pulBufferLength);
/* Stores cchDataLen bytes; null data deletes the key. */
BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                  ULONG cchDataLen);

OS2_EXTERN_C_END
#endif
