/* Every public platform header in a C program with nothing selected: the
 * whole platform is declared, and the headers are clean under the strictest
 * warnings a program turns on. */
#include <os2/tsrdisplay.h>
#include <os2/tsrres.h>

#include <os2.h>

#if !defined(ERROR_SEM_TIMEOUT) || !defined(PAG_COMMIT) || !defined(TID_USERMAX) ||     \
    !defined(PMERR_INVALID_HWND) || !defined(RGN_RECT) || !defined(HINI_USERPROFILE) || \
    !defined(DO_COPY) || !defined(SPTR_ARROW) || !defined(PP_FOREGROUNDCOLOR)
#error nothing selected must declare everything
#endif

int Everything(MPARAM mp, ERRORID id);
int Everything(MPARAM mp, ERRORID id) {
    USHORT low = SHORT1FROMMP(mp);
    USHORT high = SHORT2FROMMP(mp);
    UCHAR ch = CHAR1FROMMP(mp);
    MPARAM packed = MPFROM2SHORT(low, high);
    MRESULT reply = MRFROMSHORT(ch);
    USHORT code = ERRORIDERROR(id);
    USHORT severity = ERRORIDSEV(id);
    PCSZ atom = WC_ATOM(5);
    return (int)(LONGFROMMP(packed) + LONGFROMMR(reply) + code + severity) + (atom != NULL);
}
