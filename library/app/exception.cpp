// Process-level exception services: must-complete sections, raising,
// signal acknowledgement and the platform's pop-up reports.
#include <os2/doscalls.h>
#include <tessera/conditions.h>

namespace {

// A nesting count, or -1 when the platform call failed.
long nestingOrFailure(APIRET (*call)(PULONG)) {
    ULONG nesting = 0;
    return call(&nesting) == NO_ERROR ? static_cast<long>(nesting) : -1;
}

}  // namespace

long bException::Hold() { return nestingOrFailure(DosEnterMustComplete); }

long bException::Release() { return nestingOrFailure(DosExitMustComplete); }

unsigned long bException::Cause(ExceptionNum number) {
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionNum = number | 0xC0000000u;
    return DosRaiseException(&report);
}

unsigned long bException::SignalAcknowledge(unsigned long signal) {
    return DosAcknowledgeSignalException(static_cast<ULONG>(signal));
}

unsigned long bException::DisableReport() {
    return DosError(FERR_DISABLEHARDERR | FERR_DISABLEEXCEPTION);
}

unsigned long bException::EnableReport() {
    return DosError(FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION);
}
