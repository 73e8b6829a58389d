// Text translated between code pages, for the window manager's call.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>

#include <string.h>

#include "common/pmerror.h"
#include "nls.h"

// Translates a NUL-terminated string into the caller's buffer through TranslateText, ends it with
// a NUL, and reports failure as FALSE plus a recorded error.
extern "C" BOOL APIENTRY WinCpTranslateString(HAB, ULONG ulCpSrc, PCSZ pszSrc, ULONG ulCpDst,
                                              ULONG cchDestMax, PSZ pchDest) {
    if (!pszSrc || !pchDest) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    const char* source = tsr::Chars(pszSrc);
    char* target = tsr::Chars(pchDest);
    // One byte is held back for the NUL, so a size of 10 offers 9; size 0 fails here because 0 - 1
    // would wrap to a huge unsigned length.
    long written = cchDestMax == 0 ? -1
                                   : tsr::dos::TranslateText(ulCpSrc, ulCpDst, source, strlen(source),
                                                             target, cchDestMax - 1);
    if (written < 0) {
        // A failed call leaves an empty string, except at size 0, where not even the NUL fits.
        if (cchDestMax > 0) target[0] = '\0';
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    target[written] = '\0';
    return TRUE;
}
