// Exceptions: every thread's chain of registration records, the reports that
// processor faults, signals and DosRaiseException hand to it, must-complete
// sections and the reporting flags.
//
// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) are taken on the faulting thread,
// on an alternate signal stack so that a stack overflow is reported too.
// Signals (SIGINT, SIGQUIT, SIGTERM) become XCPT_SIGNAL reports on the
// primary thread; after one is delivered, that signal is held until the
// process acknowledges it, and while the primary thread is inside a
// must-complete section every signal is held.  An exception that no handler
// continues is reported on stderr (faults and raised exceptions, unless
// DosError turned that off) and goes to the handler that was installed
// before the platform's, or ends the process with the signal's default action.
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "internal.h"

namespace tsr::dos {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// The signals that become signal exceptions, with their numbers.
struct SignalException {
    int signal;
    ULONG number;
};
constexpr SignalException kSignalExceptions[] = {
    {SIGINT, XCPT_SIGNAL_INTR}, {SIGQUIT, XCPT_SIGNAL_BREAK}, {SIGTERM, XCPT_SIGNAL_KILLPROC}};
constexpr size_t kSignalCount = sizeof kSignalExceptions / sizeof kSignalExceptions[0];

// Delivered and not acknowledged yet (0 armed, 1 taken), and waiting to be
// delivered: per signal exception.
std::atomic<uint32_t> taken[kSignalCount];
std::atomic<uint32_t> held[kSignalCount];

std::atomic<ThreadRecord*> primaryThread{nullptr};
std::atomic<ULONG> errorFlags{FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION};

// The actions that were in place before the platform's, for the signals it takes.
struct sigaction previous[NSIG];

constexpr size_t kSignalStackBytes = 256 * 1024;

// ---- The chain -----------------------------------------------------------------

PEXCEPTIONREGISTRATIONRECORD& ChainHead(ThreadRecord& self) {
    return reinterpret_cast<PEXCEPTIONREGISTRATIONRECORD&>(self.tib.tib_pexchain);
}

bool InChain(PEXCEPTIONREGISTRATIONRECORD head, PEXCEPTIONREGISTRATIONRECORD wanted) {
    for (auto r = head; r && r != END_OF_CHAIN; r = r->prev_structure)
        if (r == wanted) return true;
    return false;
}

// Hands the report to the chain from the newest record; true when a handler
// continues execution.  A report raised while another is being handled on
// the thread is marked nested and points to it.
bool Dispatch(ThreadRecord& self, EXCEPTIONREPORTRECORD& report, CONTEXTRECORD& context) {
    EXCEPTIONREPORTRECORD* outer = self.activeReport;
    if (outer) {
        report.fHandlerFlags |= EH_NESTED_CALL;
        report.NestedExceptionReportRecord = outer;
    }
    self.activeReport = &report;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    bool continued = false;
    for (auto r = ChainHead(self); r && r != END_OF_CHAIN; r = r->prev_structure) {
        if (!r->ExceptionHandler) continue;
        ULONG answer = r->ExceptionHandler(&report, r, &context, nullptr);
        if (answer == XCPT_CONTINUE_EXECUTION && !(report.fHandlerFlags & EH_NONCONTINUABLE)) {
            continued = true;
            break;
        }
        if (answer == XCPT_CONTINUE_STOP) break;
    }
    self.activeReport = outer;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return continued;
}

// ---- Reports -------------------------------------------------------------------

ULONG FpeNumber(int code) {
    switch (code) {
        case FPE_INTDIV:
            return XCPT_INTEGER_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return XCPT_INTEGER_OVERFLOW;
        case FPE_FLTDIV:
            return XCPT_FLOAT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return XCPT_FLOAT_OVERFLOW;
        case FPE_FLTUND:
            return XCPT_FLOAT_UNDERFLOW;
        case FPE_FLTRES:
            return XCPT_FLOAT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return XCPT_ARRAY_BOUNDS_EXCEEDED;
        default:
            return XCPT_FLOAT_INVALID_OPERATION;
    }
}

EXCEPTIONREPORTRECORD FaultReport(int signal, const siginfo_t& info, const ucontext_t& machine) {
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionAddress = FaultAddress(machine);
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
            report.ExceptionNum = XCPT_ACCESS_VIOLATION;
            report.cParameters = 2;
            report.ExceptionInfo[0] = AccessKind(machine);
            report.ExceptionInfo[1] = reinterpret_cast<ULONG_PTR>(info.si_addr);
            break;
        case SIGFPE:
            report.ExceptionNum = FpeNumber(info.si_code);
            break;
        default:
            report.ExceptionNum = info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG
                                      ? XCPT_PRIVILEGED_INSTRUCTION
                                      : XCPT_ILLEGAL_INSTRUCTION;
            break;
    }
    return report;
}

// The signal whose default action ends a process after an unhandled raised
// exception.
int SignalOf(ULONG number) {
    switch (number) {
        case XCPT_ACCESS_VIOLATION:
            return SIGSEGV;
        case XCPT_ILLEGAL_INSTRUCTION:
        case XCPT_PRIVILEGED_INSTRUCTION:
            return SIGILL;
        case XCPT_INTEGER_DIVIDE_BY_ZERO:
        case XCPT_INTEGER_OVERFLOW:
            return SIGFPE;
        default:
            return SIGABRT;
    }
}

// Formats without the C library: the report is written from signal handlers.
class Line {
public:
    Line& Text(const char* text) {
        while (*text && used_ < sizeof text_) text_[used_++] = *text++;
        return *this;
    }
    Line& Hex(uint64_t value, int digits) {
        char digitsText[17] = {};
        for (int i = digits - 1; i >= 0; --i, value >>= 4)
            digitsText[i] = "0123456789ABCDEF"[value & 0xF];
        return Text("0x").Text(digitsText);
    }
    Line& Decimal(uint64_t value) {
        char reversed[21] = {};
        int n = 0;
        do reversed[n++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
        char digitsText[21] = {};
        for (int i = 0; i < n; ++i) digitsText[i] = reversed[n - 1 - i];
        return Text(digitsText);
    }
    void Write() const {
        ssize_t written = write(STDERR_FILENO, text_, used_);
        (void)written;
    }

private:
    char text_[160];
    size_t used_ = 0;
};

void ReportUnhandled(const EXCEPTIONREPORTRECORD& report, const ThreadRecord* self) {
    if (errorFlags.load(std::memory_order_relaxed) & FERR_DISABLEEXCEPTION) return;
    Line line;
    line.Text("Tessera: unhandled exception ").Hex(report.ExceptionNum, 8);
    line.Text(" at ").Hex(reinterpret_cast<uintptr_t>(report.ExceptionAddress), 16);
    if (report.ExceptionNum == XCPT_ACCESS_VIOLATION && report.cParameters >= 2)
        line.Text(" accessing ").Hex(report.ExceptionInfo[1], 16);
    line.Text(" in thread ").Decimal(self ? self->tid : 0);
    line.Text(" of process ").Decimal(static_cast<uint64_t>(getpid())).Text("\n");
    line.Write();
}

// Ends the process as signal would have without the platform.
[[noreturn]] void EndWithDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Gives the signal to the handler that was in place before the platform's;
// without one, the signal's default action ends the process.
void PassOn(int signal, siginfo_t* info, void* machine) {
    const struct sigaction& before = previous[signal];
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) return before.sa_sigaction(signal, info, machine);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        return before.sa_handler(signal);
    }
    EndWithDefault(signal);
}

// ---- Handlers ------------------------------------------------------------------

void OnFault(int signal, siginfo_t* info, void* raw) {
    auto& machine = *static_cast<ucontext_t*>(raw);
    ThreadRecord* self = currentThread;
    EXCEPTIONREPORTRECORD report = FaultReport(signal, *info, machine);
    if (self) {
        CONTEXTRECORD context;
        ReadContext(machine, context);
        if (Dispatch(*self, report, context)) {
            WriteContext(context, machine);
            return;
        }
    }
    ReportUnhandled(report, self);
    PassOn(signal, info, raw);
}

size_t SignalIndex(int signal) {
    size_t i = 0;
    while (i < kSignalCount && kSignalExceptions[i].signal != signal) ++i;
    return i;
}

bool InMustComplete(const ThreadRecord& record) { return record.tib2.tib2_usMCCount != 0; }

void OnSignal(int signal, siginfo_t* info, void* raw) {
    ThreadRecord* primary = primaryThread.load(std::memory_order_acquire);
    ThreadRecord* self = currentThread;
    if (!primary) return PassOn(signal, info, raw);
    if (self != primary) {
        pthread_kill(primary->thread, signal);
        return;
    }
    size_t index = SignalIndex(signal);
    if (InMustComplete(*self) || taken[index].exchange(1, std::memory_order_acq_rel) != 0) {
        held[index].store(1, std::memory_order_release);
        return;
    }
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionNum = XCPT_SIGNAL;
    report.ExceptionAddress = FaultAddress(*static_cast<ucontext_t*>(raw));
    report.cParameters = 1;
    report.ExceptionInfo[0] = kSignalExceptions[index].number;
    CONTEXTRECORD context;
    ReadContext(*static_cast<ucontext_t*>(raw), context);
    if (Dispatch(*self, report, context)) {
        WriteContext(context, *static_cast<ucontext_t*>(raw));
        return;
    }
    PassOn(signal, info, raw);
}

// Sends the held signals that may be delivered now to the primary thread.
void DeliverHeld() {
    ThreadRecord* primary = primaryThread.load(std::memory_order_acquire);
    if (!primary || InMustComplete(*primary)) return;
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (taken[i].load(std::memory_order_acquire) != 0) continue;
        if (held[i].exchange(0, std::memory_order_acq_rel) != 0)
            pthread_kill(primary->thread, kSignalExceptions[i].signal);
    }
}

void Install(int signal, void (*handler)(int, siginfo_t*, void*), int flags) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous[signal]);
}

// A fault handler may fault again (a nested exception): the fault signals
// stay open inside it.  A signal that the process ignores stays ignored.
void InstallHandlers() {
    for (int signal : kFaultSignals) Install(signal, OnFault, SA_NODEFER);
    for (const SignalException& entry : kSignalExceptions) {
        struct sigaction now {};
        sigaction(entry.signal, nullptr, &now);
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
        Install(entry.signal, OnSignal, SA_RESTART);
    }
}

// A thread that has no signal stack yet (a sanitizer may have given it
// one) gets its own, with a guard page below it.
void GiveSignalStack(ThreadRecord& record) {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    size_t guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t bytes = kSignalStackBytes + guard;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (block == MAP_FAILED) return;
    mprotect(block, guard, PROT_NONE);
    stack_t mine{};
    mine.ss_sp = static_cast<char*>(block) + guard;
    mine.ss_size = kSignalStackBytes;
    if (sigaltstack(&mine, nullptr) != 0) {
        munmap(block, bytes);
        return;
    }
    record.signalStack = block;
    record.signalStackBytes = bytes;
}

ThreadRecord& Self() { return *CurrentThread(); }

// The caller's processor state (nothing resumes it: getcontext returns once).
__attribute__((noinline)) void CaptureContext(CONTEXTRECORD& context) {
    ucontext_t machine;
    getcontext(&machine);
    ReadContext(machine, context);
}

}  // namespace

void JoinExceptions(ThreadRecord& record) {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, InstallHandlers);
    GiveSignalStack(record);
    if (record.tid == 1) primaryThread.store(&record, std::memory_order_release);
}

void LeaveExceptions(ThreadRecord& record) {
    if (primaryThread.load(std::memory_order_acquire) == &record)
        primaryThread.store(nullptr, std::memory_order_release);
    if (!record.signalStack) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    if (sigaltstack(&off, nullptr) != 0) return;  // still running on it: left to the system
    munmap(record.signalStack, record.signalStackBytes);
    record.signalStack = nullptr;
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosSetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration) {
    if (!registration) return ERROR_INVALID_PARAMETER;
    PEXCEPTIONREGISTRATIONRECORD& head = ChainHead(Self());
    if (InChain(head, registration)) return ERROR_INVALID_PARAMETER;
    registration->prev_structure = head;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // linked before a fault can see it
    head = registration;
    return NO_ERROR;
}

// Takes the record out wherever it is in the chain; the newer ones stay.
extern "C" APIRET APIENTRY DosUnsetExceptionHandler(PEXCEPTIONREGISTRATIONRECORD registration) {
    if (!registration) return ERROR_INVALID_PARAMETER;
    PEXCEPTIONREGISTRATIONRECORD* link = &ChainHead(Self());
    while (*link && *link != END_OF_CHAIN && *link != registration) link = &(*link)->prev_structure;
    if (*link != registration) return ERROR_INVALID_PARAMETER;
    *link = registration->prev_structure;
    return NO_ERROR;
}

// A handler answers the raised report itself; continue-execution returns.
extern "C" APIRET APIENTRY DosRaiseException(PEXCEPTIONREPORTRECORD report) {
    if (!report || report->cParameters > EXCEPTION_MAXIMUM_PARAMETERS)
        return ERROR_INVALID_PARAMETER;
    ThreadRecord& self = Self();
    CONTEXTRECORD context;
    CaptureContext(context);
    if (Dispatch(self, *report, context)) return NO_ERROR;
    ReportUnhandled(*report, &self);
    EndWithDefault(SignalOf(report->ExceptionNum));
}

extern "C" APIRET APIENTRY DosEnterMustComplete(PULONG pulNesting) {
    if (!pulNesting) return ERROR_INVALID_PARAMETER;
    TIB2& tib2 = Self().tib2;
    if (tib2.tib2_usMCCount == UINT16_MAX) return ERROR_CRITSEC_OVERFLOW;
    ++tib2.tib2_usMCCount;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    *pulNesting = tib2.tib2_usMCCount;
    return NO_ERROR;
}

// Leaving the last level lets held signals in and ends a thread killed
// meanwhile.
extern "C" APIRET APIENTRY DosExitMustComplete(PULONG pulNesting) {
    if (!pulNesting) return ERROR_INVALID_PARAMETER;
    ThreadRecord& self = Self();
    if (self.tib2.tib2_usMCCount == 0) return ERROR_ALREADY_RESET;
    --self.tib2.tib2_usMCCount;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    *pulNesting = self.tib2.tib2_usMCCount;
    if (self.tib2.tib2_usMCCount == 0) {
        DeliverHeld();
        EndIfKilled(self);
    }
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosAcknowledgeSignalException(ULONG signal) {
    size_t i = 0;
    while (i < kSignalCount && kSignalExceptions[i].number != signal) ++i;
    if (i == kSignalCount) return ERROR_INVALID_PARAMETER;
    taken[i].store(0, std::memory_order_release);
    DeliverHeld();
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosError(ULONG error) {
    if (error & ~static_cast<ULONG>(FERR_ENABLEHARDERR | FERR_DISABLEEXCEPTION))
        return ERROR_INVALID_PARAMETER;
    errorFlags.store(error, std::memory_order_relaxed);
    return NO_ERROR;
}
