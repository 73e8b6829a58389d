// The calling thread's last error of the PM calls.
#include "pmerror.h"

namespace tsr::pm {
namespace {

struct ErrorSlot {
    ErrorRecord record;
    bool unanswered = false;  // not yet answered by WinGetLastError
};

constinit thread_local ErrorSlot slot;

}  // namespace

void RecordError(ULONG error, USHORT severity) {
    slot.record = error ? ErrorRecord{error, severity, 0} : ErrorRecord{};
    slot.unanswered = error != 0;
}

void RecordBaseError(APIRET rc) {
    RecordError(PMERR_BASE_ERROR);
    slot.record.baseRc = static_cast<USHORT>(rc);
}

ULONG LastError() { return slot.unanswered ? slot.record.code : 0; }

ERRORID TakeLastError() {
    if (!slot.unanswered) return 0;
    slot.unanswered = false;
    return MAKEERRORID(slot.record.severity, slot.record.code);
}

ErrorRecord TakeErrorRecord() {
    ErrorRecord record = slot.record;
    slot = ErrorSlot{};
    return record;
}

}  // namespace tsr::pm
