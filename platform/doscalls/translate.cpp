// Text translated between code pages, for the window manager's call.
#include <os2/pmwin.h>

#include "common/pmerror.h"
#include "nls.h"

extern "C" BOOL APIENTRY WinCpTranslateString(HAB, ULONG ulCpSrc, ULONG ulCpDst, ULONG cchSrc,
                                              PCSZ pchSrc, ULONG cchDst, PCHAR pchDst) {
    if (!pchDst || (!pchSrc && cchSrc > 0)) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    long written =
        cchDst == 0 ? -1
                    : tsr::dos::TranslateText(ulCpSrc, ulCpDst, pchSrc, cchSrc, pchDst, cchDst - 1);
    if (written < 0) {
        if (cchDst > 0) pchDst[0] = '\0';
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    pchDst[written] = '\0';
    return TRUE;
}
