// The calling thread's last error of the Presentation Manager calls, shared
// by every PM module (pmwin, pmgpi, pmshapi, ...).
//
// A failing call records its error; a successful one leaves the slot alone.
// WinGetLastError answers the error once; its details stay until the next
// error or until WinGetErrorInfo takes them.
#ifndef TESSERA_PLATFORM_PMERROR_H
#define TESSERA_PLATFORM_PMERROR_H

#include <os2/pmwin.h>

namespace tsr::pm {

// One recorded error.
struct ErrorRecord {
    ULONG code = 0;       // PMERR_ code, 0 = none
    USHORT severity = 0;  // SEVERITY_ value
    USHORT baseRc = 0;    // the base service's return code for PMERR_BASE_ERROR
};

// Records an error; RecordError(0) clears the slot.
void RecordError(ULONG error, USHORT severity = SEVERITY_ERROR);
// Records PMERR_BASE_ERROR for a failed base service call.
void RecordBaseError(APIRET rc);

// The code of the last error not yet answered by WinGetLastError, or 0.
ULONG LastError();
// The last error as an ERRORID, or 0; afterwards LastError() is 0.
ERRORID TakeLastError();
// The details of the last error (code 0 when none); afterwards the slot is
// clear.
ErrorRecord TakeErrorRecord();

}  // namespace tsr::pm

#endif
