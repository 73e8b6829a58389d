/*
 * Tests OS/2 exception handling on a host with POSIX signals: memory faults, bad instructions,
 * raised reports and signals must reach a registered record, and the tests check what its handler
 * was told and whether execution went on. A Catcher is both the record and the note of what
 * happened, and a Registered keeps it on the calling thread's chain for a scope. Handlers that
 * repair something do it through the fix pointer, often with target as their input. Cases that
 * should end the process run as TSR_CHILD bodies in a spawned child, whose stderr goes to a log
 * that the UnhandledException fixture reads once the child is gone.
 */
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "child.h"
#include "support.h"

namespace {

using dostest::WaitFor;

// Mapping, unmapping and opening a page take their size from here, so they cover the same range.
// The size is asked at run time because aarch64 kernels may use pages larger than 4096 bytes.
size_t PageBytes() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// A registration record with what its handler saw and how it answers.  The
// handler's fix runs before it answers continue-execution.
struct Catcher {
    EXCEPTIONREGISTRATIONRECORD record{};  // first: the handler finds its Catcher here
    // Continue-execution resumes at the context, including what the fix changed in it;
    // continue-search passes the report on to the next older record.
    ULONG answer = XCPT_CONTINUE_EXECUTION;
    void (*fix)(Catcher&, PEXCEPTIONREPORTRECORD, PCONTEXTRECORD) = nullptr;
    // Atomic because the handler may break into ordinary test code at a fault or a signal, and the
    // test must see the new count afterwards.
    std::atomic<int> calls{0};
    // The report of the latest call: a nested call overwrites what the outer one stored.
    EXCEPTIONREPORTRECORD seen{};
    ULONG contextFlags = 0;
    void* target = nullptr;  // for the fix

    static ULONG APIENTRY Handle(PEXCEPTIONREPORTRECORD report,
                                 PEXCEPTIONREGISTRATIONRECORD registration, PCONTEXTRECORD context,
                                 PVOID) {
        // The record's address is also the Catcher's address because record is the first member. A
        // member placed before it, or a virtual function in Catcher, would break this cast.
        auto& self = *reinterpret_cast<Catcher*>(registration);
        self.calls++;
        // Copied before the fix runs, so that a fix can still amend the copy, as RaiseInside does
        // with the flags.
        self.seen = *report;
        self.contextFlags = context->ContextFlags;
        if (self.fix) self.fix(self, report, context);
        return self.answer;
    }
    // The atomic counter makes a Catcher noncopyable, so the record stays at the address that was
    // put on the chain.
    Catcher() { record.ExceptionHandler = Handle; }
};

// Sets a catcher for the length of a scope.
class Registered {
public:
    explicit Registered(Catcher& catcher) : catcher_(catcher) {
        // ASSERT cannot be used in a constructor, so a refused record is reported as a failure and
        // the test goes on.
        EXPECT_EQ(DosSetExceptionHandler(&catcher_.record), NO_ERROR);
    }
    // The result is ignored because a test may have unset the record itself, as the chain test
    // does with its newer one.
    ~Registered() { DosUnsetExceptionHandler(&catcher_.record); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    // Not owned. The Catcher must be declared before its Registered, so that destruction in
    // reverse order takes the record off the chain while it still exists.
    Catcher& catcher_;
};

// A page that may not be touched until a handler lets it be.
class LockedPage {
public:
    // Anonymous memory is zero-filled, so a read that is let through gives 0.
    LockedPage()
        : page_(mmap(nullptr, PageBytes(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~LockedPage() { munmap(page_, PageBytes()); }
    LockedPage(const LockedPage&) = delete;
    LockedPage& operator=(const LockedPage&) = delete;
    // Volatile makes the compiler perform the access where it stands, even if the value is
    // otherwise unused; the fault depends on it.
    volatile int* At() const { return static_cast<volatile int*>(page_); }

private:
    void* page_;
};

// Continue-execution repeats the faulting instruction, so the page must be open by the time the
// handler answers, or the same fault comes again.
void OpenPage(Catcher& catcher, PEXCEPTIONREPORTRECORD, PCONTEXTRECORD) {
    mprotect(catcher.target, PageBytes(), PROT_READ | PROT_WRITE);
}

TEST(Exception, AccessViolationReportsKindAndAddressAndContinues) {
    // The fix leaves the page open, so the write pass needs a new page, and a new Catcher whose
    // count starts at 0.
    for (bool write : {false, true}) {
        LockedPage page;
        Catcher catcher;
        catcher.fix = OpenPage;
        catcher.target = const_cast<int*>(page.At());
        Registered registered(catcher);
        int value = 0;
        if (write)
            *page.At() = 42;
        else
            value = *page.At();
        // One call means that the repeated access went through without a second fault.
        EXPECT_EQ(catcher.calls.load(), 1);
        EXPECT_EQ(catcher.seen.ExceptionNum, static_cast<ULONG>(XCPT_ACCESS_VIOLATION));
        EXPECT_EQ(catcher.seen.cParameters, 2u);
        EXPECT_EQ(catcher.seen.ExceptionInfo[0],
                  static_cast<ULONG_PTR>(write ? XCPT_WRITE_ACCESS : XCPT_READ_ACCESS));
        EXPECT_EQ(catcher.seen.ExceptionInfo[1], reinterpret_cast<ULONG_PTR>(page.At()));
        // Both parts must be present: other fixes here change the instruction pointer, which
        // belongs to the control part, and a general register, which belongs to the integer part.
        EXPECT_EQ(catcher.contextFlags & (CONTEXT_CONTROL | CONTEXT_INTEGER),
                  static_cast<ULONG>(CONTEXT_CONTROL | CONTEXT_INTEGER));
        // The write must have landed once the page was open; after the read the page still holds
        // its initial zero.
        EXPECT_EQ(*page.At(), write ? 42 : 0);
        EXPECT_EQ(value, 0);
    }
}

#if defined(__x86_64__)

// The divisor is in ecx; the handler makes it 1 and the division runs again.
__attribute__((noinline)) unsigned DivideBy(unsigned divisor) {
    unsigned quotient = 7;
    // The division takes edx:eax as its dividend, so edx is cleared to make it plain 7. The
    // quotient comes back in eax and the remainder overwrites edx, hence the clobber of rdx.
    asm volatile("xorl %%edx, %%edx\n\tdivl %%ecx" : "+a"(quotient) : "c"(divisor) : "rdx", "cc");
    return quotient;
}

// Changes the saved register, not a variable: the value takes effect when the context is loaded
// again for the second try.
void DivisorOne(Catcher&, PEXCEPTIONREPORTRECORD, PCONTEXTRECORD context) {
    context->ctx_RegCx = 1;
}

TEST(Exception, IntegerDivideByZeroContinuesWithTheFixedContext) {
    Catcher catcher;
    catcher.fix = DivisorOne;
    Registered registered(catcher);
    // 7 / 0 faults, and 7 / 1 gives 7. The result proves that the changed context was restored.
    EXPECT_EQ(DivideBy(0), 7u);
    EXPECT_EQ(catcher.calls.load(), 1);
    EXPECT_EQ(catcher.seen.ExceptionNum, static_cast<ULONG>(XCPT_INTEGER_DIVIDE_BY_ZERO));
}

__attribute__((noinline)) void IllegalInstruction() { asm volatile("ud2"); }
// The length of ud2 in bytes; a wrong value would resume in the middle of an instruction.
constexpr ULONG_PTR kIllegalLength = 2;

#elif defined(__aarch64__)

__attribute__((noinline)) void IllegalInstruction() { asm volatile(".inst 0x00000000"); }
// Instructions on aarch64 are four bytes long.
constexpr ULONG_PTR kIllegalLength = 4;

#endif

// Repeating this instruction could not succeed, so the handler moves the saved instruction pointer
// behind it instead of repairing something.
void SkipInstruction(Catcher&, PEXCEPTIONREPORTRECORD, PCONTEXTRECORD context) {
    context->ctx_RegIp += kIllegalLength;
}

TEST(Exception, IllegalInstructionReachesTheHandlerWithItsAddress) {
    Catcher catcher;
    catcher.fix = SkipInstruction;
    Registered registered(catcher);
    IllegalInstruction();
    EXPECT_EQ(catcher.calls.load(), 1);
    EXPECT_EQ(catcher.seen.ExceptionNum, static_cast<ULONG>(XCPT_ILLEGAL_INSTRUCTION));
    EXPECT_NE(catcher.seen.ExceptionAddress, nullptr);
}

TEST(Exception, ChainRunsFromTheNewestRecordUntilOneContinues) {
    Catcher older, newer;
    // The newer record is asked first and passes, so the older one must answer. Both counts become
    // 1, and the raise returns because the older one continues.
    newer.answer = XCPT_CONTINUE_SEARCH;
    Registered first(older);
    Registered second(newer);
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionNum = 0xC0000077;
    report.cParameters = 1;
    report.ExceptionInfo[0] = 99;
    EXPECT_EQ(DosRaiseException(&report), NO_ERROR);
    EXPECT_EQ(newer.calls.load(), 1);
    EXPECT_EQ(older.calls.load(), 1);
    EXPECT_EQ(older.seen.ExceptionNum, 0xC0000077u);
    EXPECT_EQ(older.seen.ExceptionInfo[0], 99u);
    // Taken out, the newer record is no longer asked.
    EXPECT_EQ(DosUnsetExceptionHandler(&newer.record), NO_ERROR);
    // The same report goes out again: the newer count stays at 1 and the older one rises to 2.
    EXPECT_EQ(DosRaiseException(&report), NO_ERROR);
    EXPECT_EQ(newer.calls.load(), 1);
    EXPECT_EQ(older.calls.load(), 2);
}

TEST(Exception, RecordsAreSetOnceAndUnsetOnlyWhenSet) {
    Catcher catcher;
    EXPECT_EQ(DosUnsetExceptionHandler(&catcher.record),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    ASSERT_EQ(DosSetExceptionHandler(&catcher.record), NO_ERROR);
    // The record holds the link to the next older one, so setting it twice in a row would make the
    // chain point to itself.
    EXPECT_EQ(DosSetExceptionHandler(&catcher.record),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosUnsetExceptionHandler(&catcher.record), NO_ERROR);
    EXPECT_EQ(DosSetExceptionHandler(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosUnsetExceptionHandler(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosRaiseException(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

TEST(Exception, ChainsBelongToTheirThread) {
    Catcher catcher;
    Registered registered(catcher);
    // Starts as NO_ERROR, so the check below passes only if the call on the other thread really
    // gave the error.
    APIRET other = 0;
    std::thread([&] { other = DosUnsetExceptionHandler(&catcher.record); }).join();
    EXPECT_EQ(other, static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

// Raises a second exception from inside the first one's handler.
void RaiseInside(Catcher& catcher, PEXCEPTIONREPORTRECORD report, PCONTEXTRECORD) {
    // The record is still on the chain while its handler runs, so the inner raise comes back to
    // this same Catcher. The flag tells the two calls apart and stops the recursion.
    if (report->fHandlerFlags & EH_NESTED_CALL) return;
    EXCEPTIONREPORTRECORD inner{};
    inner.ExceptionNum = 0xC0000078;
    DosRaiseException(&inner);
    // Read after the raise has returned, when the inner report has been filled in. Here target
    // serves as output and carries the link to the outer report to the test.
    catcher.target = inner.NestedExceptionReportRecord;
    catcher.seen.fHandlerFlags = inner.fHandlerFlags;
}

// Touches a locked page from inside the first exception's handler; the
// nested access violation opens it.
void FaultInside(Catcher& catcher, PEXCEPTIONREPORTRECORD report, PCONTEXTRECORD) {
    // The first call, without the flag, faults on the write at the end; the second call opens the
    // page, and the write is then repeated inside the first one.
    if (report->fHandlerFlags & EH_NESTED_CALL) {
        catcher.seen.fHandlerFlags = report->fHandlerFlags;
        mprotect(catcher.target, PageBytes(), PROT_READ | PROT_WRITE);
        return;
    }
    *static_cast<volatile int*>(catcher.target) = 5;
}

TEST(Exception, FaultInsideAHandlerIsNested) {
    LockedPage page;
    Catcher catcher;
    catcher.fix = FaultInside;
    catcher.target = const_cast<int*>(page.At());
    Registered registered(catcher);
    EXCEPTIONREPORTRECORD outer{};
    outer.ExceptionNum = 0xC0000077;
    EXPECT_EQ(DosRaiseException(&outer), NO_ERROR);
    EXPECT_EQ(catcher.calls.load(), 2);
    // The nested call came last, so the stored report is the access violation and no longer the
    // raised one.
    EXPECT_EQ(catcher.seen.ExceptionNum, static_cast<ULONG>(XCPT_ACCESS_VIOLATION));
    EXPECT_NE(catcher.seen.fHandlerFlags & EH_NESTED_CALL, 0u);
    EXPECT_EQ(*page.At(), 5);
}

TEST(Exception, ExceptionInsideAHandlerIsNested) {
    Catcher catcher;
    catcher.fix = RaiseInside;
    Registered registered(catcher);
    EXCEPTIONREPORTRECORD outer{};
    outer.ExceptionNum = 0xC0000077;
    EXPECT_EQ(DosRaiseException(&outer), NO_ERROR);
    EXPECT_EQ(catcher.calls.load(), 2);
    EXPECT_EQ(catcher.seen.ExceptionNum, 0xC0000078u);  // the inner report came second
    EXPECT_NE(catcher.seen.fHandlerFlags & EH_NESTED_CALL, 0u);
    // The link must lead to the very report passed to DosRaiseException, not to a copy of it.
    EXPECT_EQ(catcher.target, &outer);
    // The nested mark belongs to the inner report alone and must not leak into the outer one.
    EXPECT_EQ(outer.fHandlerFlags & EH_NESTED_CALL, 0u);
}

// ---- Unhandled exceptions end the process --------------------------------------

// The child's stderr goes to the file named by its first argument.
void StderrTo(const std::vector<std::string>& args) {
    // Truncation drops the text of an earlier run. After dup2 the stderr descriptor refers to the
    // file by itself, so the first descriptor can be closed.
    int fd = open(args.at(0).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

// The first argument names the log; a second one, whatever its text, turns the report off.
// Returning 0 would mean that the fault did not end the process, and the parent checks for that.
TSR_CHILD(unhandled_fault) {
    StderrTo(args);
    if (args.size() > 1) DosError(FERR_DISABLEEXCEPTION);
    Catcher passing;
    passing.answer = XCPT_CONTINUE_SEARCH;
    DosSetExceptionHandler(&passing.record);
    LockedPage page;
    *page.At() = 1;
    return 0;
}

TSR_CHILD(unhandled_raise) {
    StderrTo(args);
    Catcher catcher;  // answers continue-execution, which a noncontinuable report ignores
    DosSetExceptionHandler(&catcher.record);
    EXCEPTIONREPORTRECORD report{};
    report.ExceptionNum = XCPT_ACCESS_VIOLATION;
    report.fHandlerFlags = EH_NONCONTINUABLE;
    DosRaiseException(&report);
    return 0;
}

// Recursion that the compiler cannot turn into a loop; the limit is never
// reached on the small stack.
__attribute__((noinline)) int Recurse(int depth) {
    // The frame is volatile and is read after the inner call returns, so the call is not in tail
    // position. At 256 bytes or more a level, 64 KiB are used up within 256 levels.
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth == 1 << 30) return 0;
    return Recurse(depth + 1) + frame[0];
}

void APIENTRY Overflow(PVOID) { Recurse(0); }

// The report of a stack overflow is written from the thread's signal stack.
TSR_CHILD(stack_overflow) {
    StderrTo(args);
    TID tid = 0;
    DosCreateThread(&tid, Overflow, nullptr, 0, 64 * 1024);
    // Without the wait the child could return 0 before the new thread runs out of stack.
    DosWaitThread(&tid, DCWW_WAIT);
    return 0;
}

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UnhandledException : public ::testing::Test {
protected:
    void TearDown() override { unlink(log_.c_str()); }

    // Runs the child; answers its exit code and leaves its stderr in stderr_.
    int Run(const char* child, std::vector<std::string> more = {}) {
        // The log path goes in front because StderrTo takes the first argument; extra arguments
        // follow it.
        more.insert(more.begin(), log_);
        pid_t pid = tsrtest::SpawnChild(child, more);
        EXPECT_GT(pid, 0);
        int code = tsrtest::WaitChild(pid);
        // Read after the wait, when the child can write no more.
        stderr_ = ReadFile(log_);
        return code;
    }

    // The process id keeps test processes that run side by side from sharing a log.
    std::string log_ = "/tmp/tsr_except_" + std::to_string(getpid()) + ".log";
    std::string stderr_;
};

TEST_F(UnhandledException, FaultEndsTheProcessWithAReport) {
    int code = Run("unhandled_fault");
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    EXPECT_NE(stderr_.find("unhandled exception 0xC0000005"), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("in thread 1"), std::string::npos) << stderr_;
}

TEST_F(UnhandledException, StackOverflowIsReported) {
    int code = Run("stack_overflow");
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    EXPECT_NE(stderr_.find("unhandled exception 0xC0000005"), std::string::npos) << stderr_;
}

TEST_F(UnhandledException, DosErrorTurnsTheReportOff) {
    // The child looks only at the number of arguments, so the word itself has no meaning.
    int code = Run("unhandled_fault", {"quiet"});
    EXPECT_NE(code, 0);
    EXPECT_EQ(stderr_.find("unhandled exception"), std::string::npos) << stderr_;
}

TEST_F(UnhandledException, NoncontinuableRaiseEndsTheProcess) {
    int code = Run("unhandled_raise");
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    EXPECT_NE(stderr_.find("unhandled exception 0xC0000005"), std::string::npos) << stderr_;
}

TEST(Exception, DosErrorRefusesUnknownFlags) {
    EXPECT_EQ(DosError(0x10), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    // Besides checking accepted flags, this call leaves both kinds of report enabled in the test
    // process.
    EXPECT_EQ(DosError(FERR_ENABLEHARDERR | FERR_ENABLEEXCEPTION), NO_ERROR);
}

// ---- Signals and must-complete sections -------------------------------------------

// Counts the signal exceptions that reach the chain, and the thread they reach.
struct SignalCatcher : Catcher {
    std::atomic<ULONG> signal{0};
    std::atomic<TID> thread{0};
    SignalCatcher() { fix = Note; }
    static void Note(Catcher& base, PEXCEPTIONREPORTRECORD report, PCONTEXTRECORD) {
        // The downcast holds because the SignalCatcher constructor is what installs Note, so base
        // is part of a SignalCatcher.
        auto& self = static_cast<SignalCatcher&>(base);
        PTIB tib = nullptr;
        DosGetInfoBlocks(&tib, nullptr);
        self.thread = tib->tib_ordinal;
        if (report->ExceptionNum == XCPT_SIGNAL)
            self.signal = static_cast<ULONG>(report->ExceptionInfo[0]);
    }
};

TEST(ExceptionSignal, SignalsBecomeSignalExceptionsUntilAcknowledged) {
    struct Case {
        int signal;
        ULONG number;
    } cases[] = {
        {SIGINT, XCPT_SIGNAL_INTR}, {SIGQUIT, XCPT_SIGNAL_BREAK}, {SIGTERM, XCPT_SIGNAL_KILLPROC}};
    for (const Case& c : cases) {
        SignalCatcher catcher;
        Registered registered(catcher);
        // A signal raised by a thread for itself is handled before raise returns, so the count can
        // be checked without waiting.
        raise(c.signal);
        EXPECT_EQ(catcher.calls.load(), 1) << c.signal;
        EXPECT_EQ(catcher.signal.load(), c.number);
        // Held until acknowledged, then delivered.
        raise(c.signal);
        EXPECT_EQ(catcher.calls.load(), 1);
        EXPECT_EQ(DosAcknowledgeSignalException(c.number), NO_ERROR);
        EXPECT_EQ(catcher.calls.load(), 2);
        // Acknowledges the second delivery too; otherwise the signal would still be held back in
        // later tests of this process.
        EXPECT_EQ(DosAcknowledgeSignalException(c.number), NO_ERROR);
    }
}

TEST(ExceptionSignal, SignalsReachThePrimaryThread) {
    ASSERT_EQ(getpid(),
              static_cast<pid_t>(syscall(SYS_gettid)));  // the tests run on the primary thread
    SignalCatcher catcher;
    Registered registered(catcher);
    std::atomic<bool> stop{false};
    std::atomic<pthread_t> other{};
    std::atomic<bool> ready{false};
    std::thread worker([&] {
        DosGetInfoBlocks(nullptr, nullptr);
        PTIB tib = nullptr;
        DosGetInfoBlocks(&tib, nullptr);
        other = pthread_self();
        // Set after the thread id is stored, so whoever sees ready also sees a valid id.
        ready = true;
        while (!stop.load()) std::this_thread::yield();
    });
    ASSERT_TRUE(WaitFor([&] { return ready.load(); }));
    // Sent to the worker on purpose: the handler must still run on thread 1, where the record is
    // registered. That takes a hand-over between threads, so the test waits for the count.
    pthread_kill(other.load(), SIGINT);
    EXPECT_TRUE(WaitFor([&] { return catcher.calls.load() == 1; }));
    EXPECT_EQ(catcher.thread.load(), 1u);
    stop = true;
    worker.join();
    DosAcknowledgeSignalException(XCPT_SIGNAL_INTR);
}

TEST(ExceptionSignal, MustCompleteHoldsSignalsBack) {
    SignalCatcher catcher;
    Registered registered(catcher);
    ULONG nesting = 0;
    ASSERT_EQ(DosEnterMustComplete(&nesting), NO_ERROR);
    EXPECT_EQ(nesting, 1u);
    ASSERT_EQ(DosEnterMustComplete(&nesting), NO_ERROR);
    EXPECT_EQ(nesting, 2u);
    raise(SIGINT);
    // Leaving the inner section brings the nesting from 2 to 1, which still holds the signal back.
    // The exit that reaches 0 delivers it before returning.
    EXPECT_EQ(DosExitMustComplete(&nesting), NO_ERROR);
    EXPECT_EQ(nesting, 1u);
    EXPECT_EQ(catcher.calls.load(), 0);
    EXPECT_EQ(DosExitMustComplete(&nesting), NO_ERROR);
    EXPECT_EQ(nesting, 0u);
    EXPECT_EQ(catcher.calls.load(), 1);
    EXPECT_EQ(catcher.signal.load(), static_cast<ULONG>(XCPT_SIGNAL_INTR));
    EXPECT_EQ(DosAcknowledgeSignalException(XCPT_SIGNAL_INTR), NO_ERROR);
}

TEST(ExceptionSignal, MustCompleteNestingIsChecked) {
    ULONG nesting = 5;
    // No section is open, so there is nothing to leave; the start value of 5 plays no part in the
    // answer.
    EXPECT_EQ(DosExitMustComplete(&nesting), static_cast<APIRET>(ERROR_ALREADY_RESET));
    EXPECT_EQ(DosEnterMustComplete(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosExitMustComplete(nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosAcknowledgeSignalException(2), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

TSR_CHILD(unhandled_signal) {
    StderrTo(args);
    Catcher passing;
    passing.answer = XCPT_CONTINUE_SEARCH;
    DosSetExceptionHandler(&passing.record);
    raise(SIGTERM);
    return 0;
}

TEST_F(UnhandledException, SignalNobodyTakesHasItsDefaultAction) {
    // SIGTERM is 15, so the expected code is 143. A child that survived the signal would have
    // returned 0.
    EXPECT_EQ(Run("unhandled_signal"), 128 + SIGTERM);
}

}  // namespace
