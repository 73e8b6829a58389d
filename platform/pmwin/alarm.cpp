// Alarms: the speaker, in a tone for each alarm style.
#include <os2/doscalls.h>

#include "input.h"

namespace {

struct Tone {
    ULONG frequency;  // hertz
    ULONG duration;   // milliseconds
};

constexpr Tone kTones[] = {
    {880, 100},  // WA_WARNING
    {1320, 60},  // WA_NOTE
    {440, 200},  // WA_ERROR
};

}  // namespace

extern "C" BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType) {
    if (!tsr::win::IsDesktop(hwndDesktop)) return FALSE;
    if (rgfType > WA_ERROR) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    APIRET rc = DosBeep(kTones[rgfType].frequency, kTones[rgfType].duration);
    if (rc != NO_ERROR) {
        tsr::pm::RecordBaseError(rc);
        return FALSE;
    }
    return TRUE;
}
