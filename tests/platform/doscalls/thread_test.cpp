/*
 * Takes threads through creation, waiting, ending, killing and suspension, and checks what the
 * calls return and how far the threads get. A test keeps a Probe, Victim or Counter on its own
 * stack and passes its address to a thread body, which reports back through atomics and events.
 * The record must outlive the thread, so tests wait for the end with DosWaitThread before they
 * return. Kill tests share ExpectEnded, which checks that the victim unwound, did not get past its
 * wait and left its mutex owned. Exit codes are checked in child processes, because those calls
 * end the process.
 */
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <signal.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "support.h"
#include "tsan.h"

namespace {

using Clock = std::chrono::steady_clock;

using dostest::WaitFor;

using dostest::Event;
using dostest::kBound;
using dostest::kStack;

// What a test thread reports about itself.
struct Probe {
    // Report and ReportAndWait post it after Describe has filled the fields below, so a test that
    // has waited for it reads complete values.
    Event started;
    Event release;  // posted by the test to let the thread finish
    std::atomic<TID> tid{0};
    std::atomic<uintptr_t> stackBytes{0};
    std::atomic<void*> stackLow{nullptr};
    std::atomic<bool> finished{false};
};

TID OwnTid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ordinal;
}

void Describe(Probe& probe) {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    probe.tid = tib->tib_ordinal;
    // tib_pstack is the low end of the stack and tib_pstacklimit the high end, so their difference
    // is the size in bytes.
    probe.stackLow = tib->tib_pstack;
    probe.stackBytes = static_cast<uintptr_t>(static_cast<char*>(tib->tib_pstacklimit) -
                                              static_cast<char*>(tib->tib_pstack));
}

// Reports itself and ends.
void APIENTRY Report(PVOID param) {
    auto& probe = *static_cast<Probe*>(param);
    Describe(probe);
    probe.started.Post();
}

// Reports itself, then waits to be released.
void APIENTRY ReportAndWait(PVOID param) {
    auto& probe = *static_cast<Probe*>(param);
    Describe(probe);
    probe.started.Post();
    probe.release.Wait();
    probe.finished = true;
}

// Posts its start, then ends itself before it could mark itself finished.
void APIENTRY ExitEarly(PVOID param) {
    auto& probe = *static_cast<Probe*>(param);
    probe.started.Post();
    DosExit(EXIT_THREAD, 5);
    probe.finished = true;
}

// Given flags replace CREATE_READY instead of adding to it; with STACK_COMMITTED alone the thread
// still starts at once, as only CREATE_SUSPENDED holds it back.
APIRET Start(TID& tid, PFNTHREAD body, Probe& probe, ULONG flags = CREATE_READY,
             ULONG stack = kStack) {
    return DosCreateThread(&tid, body, &probe, flags, stack);
}

// Forgets the endings of earlier threads, so that a wait for any thread sees
// only this test's.
void ForgetEndedThreads() {
    // Id 0 asks for any thread, and the call stores the id of the one that ended there. It must go
    // back to 0 each time: asked for by its id, an ended thread is found ended again, and the loop
    // would not stop.
    TID any = 0;
    while (DosWaitThread(&any, DCWW_NOWAIT) == NO_ERROR) any = 0;
}

TEST(Thread, RunsWithItsParameterUnderANewId) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(Start(tid, Report, probe), NO_ERROR);
    ASSERT_EQ(probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(probe.tid.load(), tid);
    EXPECT_GT(tid, 1u);
    EXPECT_NE(tid, OwnTid());
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

// Stacks smaller than 512 KiB are raised to it; larger ones have the size asked.
TEST(Thread, StackHasTheRequestedSizeOrTheFloor) {
    const ULONG page = static_cast<ULONG>(sysconf(_SC_PAGESIZE));
    const ULONG floor = 512u * 1024;
    for (ULONG asked : {8u * 1024, 64u * 1024, 1000u * 1000, 3000u * 1000}) {
        Probe probe;
        TID tid = 0;
        ASSERT_EQ(Start(tid, Report, probe, CREATE_READY, asked), NO_ERROR);
        ASSERT_EQ(probe.started.Wait(), NO_ERROR);
        // With 4096-byte pages, 8 KiB is raised to 524288, already a multiple, and 1000000 becomes
        // 245 * 4096 = 1003520.
        ULONG rounded = (std::max(asked, floor) + page - 1) / page * page;
        // The system may hand over the stack of an ended thread, up to four times as large.
        EXPECT_GE(probe.stackBytes.load(), rounded) << asked;
        EXPECT_LE(probe.stackBytes.load(), 4 * rounded) << asked;
        EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    }
}

TEST(Thread, RefusesBadArguments) {
    Probe probe;
    TID tid = 0;
    // Each call has one wrong argument and is right in the others, so the error can come only from
    // that one.
    EXPECT_EQ(DosCreateThread(nullptr, Report, &probe, 0, kStack),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosCreateThread(&tid, nullptr, &probe, 0, kStack),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosCreateThread(&tid, Report, &probe, 0x100, kStack),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

TEST(Thread, SuspendedStartRunsOnlyOnResume) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(Start(tid, Report, probe, CREATE_SUSPENDED), NO_ERROR);
    // A short wait that must run out: the thread has not begun. The resume below then lets the
    // same event arrive.
    EXPECT_EQ(probe.started.Wait(50), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_EQ(probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(Thread, CommittedStackIsPresentFromTheStart) {
    Probe probe;
    TID tid = 0;
    // ReportAndWait keeps the thread alive while its stack is examined; after its end the range
    // could be unmapped or reused.
    ASSERT_EQ(Start(tid, ReportAndWait, probe, STACK_COMMITTED), NO_ERROR);
    ASSERT_EQ(probe.started.Wait(), NO_ERROR);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // mincore writes one byte per page, and only the lowest bit of each says whether the page is
    // in memory.
    std::vector<unsigned char> present(probe.stackBytes.load() / page);
    ASSERT_EQ(mincore(probe.stackLow.load(), probe.stackBytes.load(), present.data()), 0);
    for (unsigned char p : present) EXPECT_EQ(p & 1, 1);
    probe.release.Post();
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(Thread, WaitForOneThread) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(Start(tid, ReportAndWait, probe), NO_ERROR);
    ASSERT_EQ(probe.started.Wait(), NO_ERROR);
    TID wanted = tid;
    EXPECT_EQ(DosWaitThread(&wanted, DCWW_NOWAIT),
              static_cast<APIRET>(ERROR_THREAD_NOT_TERMINATED));
    probe.release.Post();
    EXPECT_EQ(DosWaitThread(&wanted, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(probe.finished.load());
    EXPECT_EQ(wanted, tid);
    // An ended thread is found ended again.
    EXPECT_EQ(DosWaitThread(&wanted, DCWW_NOWAIT), NO_ERROR);
}

TEST(Thread, WaitForAnyThreadNamesTheOneThatEnded) {
    ForgetEndedThreads();
    Probe waiting, ending;
    TID waitingTid = 0, endingTid = 0;
    ASSERT_EQ(Start(waitingTid, ReportAndWait, waiting), NO_ERROR);
    ASSERT_EQ(waiting.started.Wait(), NO_ERROR);
    ASSERT_EQ(Start(endingTid, Report, ending), NO_ERROR);
    TID any = 0;
    // The other thread still waits for its release, so the only ending that can arrive is that of
    // endingTid.
    EXPECT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(any, endingTid);
    // Each ending is reported once.
    any = 0;
    EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), static_cast<APIRET>(ERROR_THREAD_NOT_TERMINATED));
    waiting.release.Post();
    any = 0;
    EXPECT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(any, waitingTid);
}

TEST(Thread, WaitRefusesSelfUnknownAndBadArguments) {
    TID self = OwnTid();
    TID unknown = 0x7FFFFFF0;
    // A thread waiting for its own end would block for good, so this must be refused even with
    // DCWW_WAIT.
    EXPECT_EQ(DosWaitThread(&self, DCWW_WAIT), static_cast<APIRET>(ERROR_INVALID_THREADID));
    EXPECT_EQ(DosWaitThread(&unknown, DCWW_WAIT), static_cast<APIRET>(ERROR_INVALID_THREADID));
    EXPECT_EQ(DosWaitThread(nullptr, DCWW_WAIT), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    TID any = 0;
    EXPECT_EQ(DosWaitThread(&any, 7), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

TEST(Thread, ExitThreadEndsOnlyTheCaller) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(Start(tid, ExitEarly, probe), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(probe.started.Wait(0), NO_ERROR);
    EXPECT_FALSE(probe.finished.load());
}

// ---- Exit codes of the process ------------------------------------------------

void APIENTRY EndProcess(PVOID) { DosExit(EXIT_PROCESS, 9); }

TSR_CHILD(exit_process) {
    // The return value 0 differs from the code passed here, so the parent notices if DosExit comes
    // back.
    DosExit(EXIT_PROCESS, 7);
    return 0;
}

TSR_CHILD(exit_process_from_thread) {
    TID tid = 0;
    DosCreateThread(&tid, EndProcess, nullptr, 0, kStack);
    // Keeps the primary thread from returning 0 before the other thread has ended the process with
    // 9.
    DosSleep(kBound);
    return 0;
}

TSR_CHILD(exit_primary_thread) {
    // Ending the primary thread ends the whole process, with the thread's code as its exit code.
    DosExit(EXIT_THREAD, 11);
    return 0;
}

TEST(Thread, ExitCodesEndTheProcess) {
    struct Case {
        const char* child;
        int code;
    } cases[] = {{"exit_process", 7}, {"exit_process_from_thread", 9}, {"exit_primary_thread", 11}};
    for (const Case& c : cases) {
        pid_t pid = tsrtest::SpawnChild(c.child);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(tsrtest::WaitChild(pid), c.code) << c.child;
    }
}

// ---- Killing --------------------------------------------------------------------

// Posts the probe's release event when destroyed, so an unwinding thread
// says that it ends.
struct Farewell {
    // The bodies bind this to Victim::ended, not to the release event, on which some of them
    // block.
    Event& ended;
    // Runs on a normal return as well as on unwinding, so the event alone does not prove a kill;
    // pastWait tells the two apart.
    ~Farewell() { ended.Post(); }
};

// A thread to kill, owning a mutex when it is killed.
struct Victim {
    Probe probe;
    Event ended;
    HMTX mutex = 0;
    // Set behind the point where a kill must take effect, so it has to stay false.
    std::atomic<bool> pastWait{false};
    Victim() { DosCreateMutexSem(nullptr, &mutex, 0, FALSE); }
    ~Victim() { DosCloseMutexSem(mutex); }
};

void APIENTRY BlockOnEvent(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended};
    // Taken before started is posted, so a test that has seen the start knows that the mutex is
    // owned when it kills.
    DosRequestMutexSem(victim.mutex, SEM_INDEFINITE_WAIT);
    victim.probe.started.Post();
    // The tests that use this body never post the event, so only the kill can end the wait.
    victim.probe.release.Wait(SEM_INDEFINITE_WAIT);
    victim.pastWait = true;
}

void APIENTRY BlockInSleep(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended};
    DosRequestMutexSem(victim.mutex, SEM_INDEFINITE_WAIT);
    victim.probe.started.Post();
    DosSleep(SEM_INDEFINITE_WAIT);
    victim.pastWait = true;
}

// The victim ended by unwinding and handed on the mutex it owned.
void ExpectEnded(Victim& victim, TID tid) {
    // The event is posted while the thread still unwinds, so DosWaitThread must follow before the
    // rest is checked.
    EXPECT_EQ(victim.ended.Wait(), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_FALSE(victim.pastWait.load());
    // This result means that the owner ended without releasing, so it also shows that the victim
    // really owned the mutex.
    EXPECT_EQ(DosRequestMutexSem(victim.mutex, kBound), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    DosReleaseMutexSem(victim.mutex);
}

// Under ThreadSanitizer a signal that reaches a thread blocked in a futex
// wait or a sleep is held back until the wait returns, so a kill that finds
// the victim already blocked never arrives: whether it does depends on
// timing alone.
constexpr const char* kBlockedKill =
    "ThreadSanitizer holds back a signal that comes during a blocking wait until the wait "
    "returns, so a blocked thread cannot be killed";

TEST(ThreadKill, EndsAThreadBlockedInAWait) {
    if (tsrtest::kUnderThreadSanitizer) GTEST_SKIP() << kBlockedKill;
    for (PFNTHREAD body : {BlockOnEvent, BlockInSleep}) {
        Victim victim;
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, body, &victim, 0, kStack), NO_ERROR);
        ASSERT_EQ(victim.probe.started.Wait(), NO_ERROR);
        // started is posted just before the body blocks, so the kill may arrive shortly before the
        // wait or during it; both must end the thread.
        EXPECT_EQ(DosKillThread(tid), NO_ERROR);
        ExpectEnded(victim, tid);
    }
}

TEST(ThreadKill, EndsASuspendedThread) {
    if (tsrtest::kUnderThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer holds back a signal that comes during a raw futex wait "
                        "until the wait returns, so the blocked thread cannot be suspended";
    Victim victim;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, BlockOnEvent, &victim, 0, kStack), NO_ERROR);
    ASSERT_EQ(victim.probe.started.Wait(), NO_ERROR);
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    // No resume follows: the kill itself has to get the frozen thread going so that it can unwind.
    EXPECT_EQ(DosKillThread(tid), NO_ERROR);
    ExpectEnded(victim, tid);
}

TEST(ThreadKill, AThreadStoppedByTheCriticalSectionEndsWhenItIsLeft) {
    if (tsrtest::kUnderThreadSanitizer) GTEST_SKIP() << kBlockedKill;
    Victim victim;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, BlockOnEvent, &victim, 0, kStack), NO_ERROR);
    ASSERT_EQ(victim.probe.started.Wait(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    // Results are kept and checked after DosExitCritSec, since an ASSERT failing here would return
    // with the other threads still stopped. The victim cannot unwind while stopped, so the 50 ms
    // wait must run out.
    APIRET killed = DosKillThread(tid);
    APIRET early = victim.ended.Wait(50);
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_EQ(killed, NO_ERROR);
    EXPECT_EQ(early, static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    ExpectEnded(victim, tid);
}

// Notes whether the thread's unwinding runs with the signal mask it had
// before it blocked: a thread ended from inside a signal handler unwinds
// with the handled signal blocked, and its clean-up (which allocates and
// takes locks) would run where only async-signal-safe work may.
struct MaskWitness {
    std::atomic<bool>& kept;
    sigset_t before;
    explicit MaskWitness(std::atomic<bool>& result) : kept(result) {
        // With a null new set the call changes nothing and only reads the current mask.
        pthread_sigmask(SIG_BLOCK, nullptr, &before);
    }
    ~MaskWitness() {
        sigset_t now;
        pthread_sigmask(SIG_BLOCK, nullptr, &now);
        bool same = true;
        // Compared signal by signal, as sigset_t has no comparison of its own and may hold unused
        // bits.
        for (int signal = 1; signal < NSIG; ++signal)
            same = same && sigismember(&now, signal) == sigismember(&before, signal);
        kept = same;
    }
};

struct WatchedVictim : Victim {
    std::atomic<bool> maskKept{false};
};

void APIENTRY BlockWatchingTheMask(PVOID param) {
    auto& victim = *static_cast<WatchedVictim*>(param);
    Farewell farewell{victim.ended};
    // Declared after farewell and so destroyed before it: maskKept is written by the time ended is
    // posted.
    MaskWitness witness{victim.maskKept};
    DosRequestMutexSem(victim.mutex, SEM_INDEFINITE_WAIT);
    victim.probe.started.Post();
    victim.probe.release.Wait(SEM_INDEFINITE_WAIT);
    victim.pastWait = true;
}

TEST(ThreadKill, TheKilledThreadUnwindsOutsideTheSignalHandler) {
    if (tsrtest::kUnderThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer runs signal handlers late, from its own frames and "
                        "with its own signal mask, so the mask tells nothing there";
    // Killed in its wait, and killed while the critical section stops it.
    for (bool inCritSec : {false, true}) {
        WatchedVictim victim;
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, BlockWatchingTheMask, &victim, 0, kStack), NO_ERROR);
        ASSERT_EQ(victim.probe.started.Wait(), NO_ERROR);
        if (inCritSec) {
            ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
        }
        EXPECT_EQ(DosKillThread(tid), NO_ERROR);
        if (inCritSec) {
            ASSERT_EQ(DosExitCritSec(), NO_ERROR);
        }
        ExpectEnded(victim, tid);
        EXPECT_TRUE(victim.maskKept.load()) << (inCritSec ? "in critical section" : "in wait");
    }
}

void APIENTRY WaitInsideMustComplete(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended};
    DosRequestMutexSem(victim.mutex, SEM_INDEFINITE_WAIT);
    ULONG nesting = 0;
    DosEnterMustComplete(&nesting);
    victim.probe.started.Post();
    // The kill arrives during this wait but must not end it; only the post does, or the bound
    // running out.
    victim.probe.release.Wait();
    victim.probe.finished = true;  // ran on although killed
    // Leaving the section is where the pending kill takes effect, so the last line of the body
    // must not run.
    DosExitMustComplete(&nesting);
    victim.pastWait = true;
}

TEST(ThreadKill, WaitsForTheEndOfAMustCompleteSection) {
    Victim victim;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, WaitInsideMustComplete, &victim, 0, kStack), NO_ERROR);
    ASSERT_EQ(victim.probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(DosKillThread(tid), NO_ERROR);
    EXPECT_EQ(victim.ended.Wait(50), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    victim.probe.release.Post();
    ExpectEnded(victim, tid);
    EXPECT_TRUE(victim.probe.finished.load());
}

struct Spinner {
    Victim victim;
    std::atomic<bool> spin{true};
};

void APIENTRY SpinThenSleep(PVOID param) {
    auto& spinner = *static_cast<Spinner*>(param);
    Farewell farewell{spinner.victim.ended};
    DosRequestMutexSem(spinner.victim.mutex, SEM_INDEFINITE_WAIT);
    // From here the thread spins without any Dos wait, so the kill finds it running. It goes on to
    // set finished and ends only in DosSleep.
    spinner.victim.probe.started.Post();
    while (spinner.spin.load()) std::this_thread::yield();
    spinner.victim.probe.finished = true;
    DosSleep(SEM_INDEFINITE_WAIT);
    spinner.victim.pastWait = true;
}

TEST(ThreadKill, ARunningThreadEndsAtItsNextWait) {
    Spinner spinner;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, SpinThenSleep, &spinner, 0, kStack), NO_ERROR);
    ASSERT_EQ(spinner.victim.probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(DosKillThread(tid), NO_ERROR);
    // Cleared only after the kill, so the request is already pending when the thread reaches its
    // sleep.
    spinner.spin = false;
    ExpectEnded(spinner.victim, tid);
    EXPECT_TRUE(spinner.victim.probe.finished.load());
}

TEST(Thread, KillRefusesSelfPrimaryAndUnknown) {
    EXPECT_EQ(DosKillThread(OwnTid()), static_cast<APIRET>(ERROR_INVALID_THREADID));
    EXPECT_EQ(DosKillThread(1), static_cast<APIRET>(ERROR_INVALID_THREADID));
    EXPECT_EQ(DosKillThread(0x7FFFFFF0), static_cast<APIRET>(ERROR_INVALID_THREADID));
}

// ---- Suspension -------------------------------------------------------------------

struct Counter {
    std::atomic<bool> stop{false};
    std::atomic<long> count{0};
};

void APIENTRY Count(PVOID param) {
    auto& counter = *static_cast<Counter*>(param);
    while (!counter.stop.load()) counter.count++;
}

// True when the count stays where it is for a while.
bool StaysStill(const Counter& counter) {
    // One changed reading within 50 ms is enough to fail; the counting thread never pauses by
    // itself, so a still count means that it is frozen.
    long frozen = counter.count.load();
    auto until = Clock::now() + std::chrono::milliseconds(50);
    while (Clock::now() < until)
        if (counter.count.load() != frozen) return false;
    return true;
}

TEST(Thread, SuspendIsCountedAndResumeLetsItGoOn) {
    Counter counter;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, Count, &counter, 0, kStack), NO_ERROR);
    // Makes sure that the thread is counting before it is frozen; one not yet started would also
    // look still.
    ASSERT_TRUE(WaitFor([&] { return counter.count.load() > 1000; }));
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    // Two suspensions need two resumes: the first leaves one standing and the count still, the
    // second sets the thread going, and a third finds nothing to undo and gives ERROR_NOT_FROZEN.
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    EXPECT_TRUE(StaysStill(counter));
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(StaysStill(counter));
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    long resumedAt = counter.count.load();
    EXPECT_TRUE(WaitFor([&] { return counter.count.load() > resumedAt; }));
    EXPECT_EQ(DosResumeThread(tid), static_cast<APIRET>(ERROR_NOT_FROZEN));
    counter.stop = true;
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

void APIENTRY SuspendSelf(PVOID param) {
    auto& probe = *static_cast<Probe*>(param);
    // Returns only after another thread has resumed this one, so the post that follows proves the
    // resume.
    DosSuspendThread(OwnTid());
    probe.started.Post();
}

TEST(Thread, AThreadMaySuspendItself) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(Start(tid, SuspendSelf, probe), NO_ERROR);
    // Not frozen until it has suspended itself.
    EXPECT_TRUE(WaitFor([&] { return DosResumeThread(tid) == NO_ERROR; }));
    EXPECT_EQ(probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(Thread, ThreadStartedInsideTheCriticalSectionWaitsForItsEnd) {
    Probe probe;
    TID tid = 0;
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    // Creation succeeds at once, but the body does not run before DosExitCritSec. The results are
    // checked after leaving, so that no failed ASSERT returns inside the critical section.
    APIRET created = Start(tid, Report, probe);
    APIRET early = probe.started.Wait(50);
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    ASSERT_EQ(created, NO_ERROR);
    EXPECT_EQ(early, static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(probe.started.Wait(), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
}

TEST(Thread, SuspendAndResumeRefuseUnknownThreads) {
    EXPECT_EQ(DosSuspendThread(0x7FFFFFF0), static_cast<APIRET>(ERROR_INVALID_THREADID));
    EXPECT_EQ(DosResumeThread(0x7FFFFFF0), static_cast<APIRET>(ERROR_INVALID_THREADID));
}

}  // namespace
