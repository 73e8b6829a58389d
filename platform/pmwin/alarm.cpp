// Alarms: the speaker, in the tone the system values give each alarm
// style; nothing sounds while SV_ALARM is off.
#include <os2/doscalls.h>

#include "input.h"

namespace {

struct Tone {
    LONG frequency;  // hertz
    LONG duration;   // milliseconds
};

constexpr Tone kTones[] = {
    {SV_WARNINGFREQ, SV_WARNINGDURATION},  // WA_WARNING
    {SV_NOTEFREQ, SV_NOTEDURATION},        // WA_NOTE
    {SV_ERRORFREQ, SV_ERRORDURATION},      // WA_ERROR
};

}  // namespace

extern "C" BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType) {
    using tsr::win::SystemValue;
    if (!tsr::win::IsDesktop(hwndDesktop)) return FALSE;
    if (rgfType > WA_ERROR) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    if (!SystemValue(SV_ALARM)) return TRUE;
    const Tone& tone = kTones[rgfType];
    APIRET rc = DosBeep(static_cast<ULONG>(SystemValue(tone.frequency)),
                        static_cast<ULONG>(SystemValue(tone.duration)));
    if (rc != NO_ERROR) {
        tsr::pm::RecordBaseError(rc);
        return FALSE;
    }
    return TRUE;
}
