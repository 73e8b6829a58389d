// Threads known to the platform: their registry and identity, the stop
// machinery of critical sections and suspension, killing at safe points,
// the futex waits, and DosSleep.
//
// Killing: DosKillThread marks the thread and sends it the kill signal.  The
// thread ends (pthread_exit, so destructors and thread-end clean-up run) at
// a safe point: inside a platform wait, which the signal's handler makes end
// it at once (the handler only jumps back to the wait, which then ends the
// thread outside the handler), or at the start of its next one.  A thread that is inside a
// must-complete section ends when it leaves the section.  Ending a thread
// at an arbitrary instruction could leave runtime locks held for ever, so a
// thread that never waits again is not ended.
#include <algorithm>
#include <errno.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace tsr::dos {
namespace {

// A stopped thread waits in the handler of this signal.
int StopSignal() { return SIGRTMIN + 3; }
// Ends a killed thread that is blocked in a platform wait.
int KillSignal() { return SIGRTMIN + 4; }

// How long StopThread waits for a thread to reach its handler.
constexpr int64_t kStopReachNs = 2'000'000'000;

pthread_mutex_t registryLock = PTHREAD_MUTEX_INITIALIZER;
ThreadRecord* registryHead = nullptr;
TID nextTid = 2;

// The process id, read once and again in the child of every fork: owner
// keys made from a stale one would make a child's semaphores its parent's.
std::atomic<pid_t> processId{0};

// Changes whenever a stopped thread may be free to go on.
std::atomic<uint32_t> stopEpoch{0};

int FutexOp(int op, bool shared) { return shared ? op : op | FUTEX_PRIVATE_FLAG; }

// The futex wait itself, never a kill point.  Async-signal-safe.
void RawFutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs,
                  bool shared = false) {
    timespec limit{};
    if (timeoutNs >= 0) {
        limit.tv_sec = static_cast<time_t>(timeoutNs / 1'000'000'000);
        limit.tv_nsec = static_cast<long>(timeoutNs % 1'000'000'000);
    }
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FutexOp(FUTEX_WAIT, shared), expected,
            timeoutNs >= 0 ? &limit : nullptr, nullptr, 0);
}

// A kill lifts a suspension (the thread must run to its end) but not a
// critical section held by another thread.
bool ShouldStayStopped(const ThreadRecord& record) {
    bool suspended = record.suspendCount.load(std::memory_order_acquire) != 0 &&
                     record.killPending.load(std::memory_order_acquire) == 0;
    return suspended || CritSecHeldByOther(record);
}

// Holds the calling thread for as long as it has a reason to stay stopped.
void HoldWhileStopped(ThreadRecord& record) {
    record.stopped.store(1, std::memory_order_release);
    FutexWakeAll(record.stopped);
    for (;;) {
        uint32_t epoch = stopEpoch.load(std::memory_order_acquire);
        if (!ShouldStayStopped(record)) break;
        RawFutexWait(stopEpoch, epoch, -1);
    }
    record.stopped.store(0, std::memory_order_release);
}

// Takes a killed thread that a signal interrupted in a platform wait out of
// the handler, back to its wait, which ends it.  Not while another thread
// holds the critical section: the thread stands still until it is left, and
// its stop handler takes it out then.  Async-signal-safe.
void LeaveKilledWait(ThreadRecord& record) {
    if (record.inWait.load(std::memory_order_acquire) == 0 || !KillDue(record) ||
        CritSecHeldByOther(record) || !record.killExit)
        return;
    siglongjmp(*record.killExit, 1);
}

void OnStopSignal(int) {
    int savedErrno = errno;
    if (ThreadRecord* record = currentThread) {
        HoldWhileStopped(*record);
        LeaveKilledWait(*record);
    }
    errno = savedErrno;
}

// A thread that is not in a platform wait goes on to its next safe point.
void OnKillSignal(int) {
    if (ThreadRecord* record = currentThread) LeaveKilledWait(*record);
}

void InstallHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void InstallThreadSignals() {
    InstallHandler(StopSignal(), OnStopSignal, SA_RESTART);
    InstallHandler(KillSignal(), OnKillSignal, 0);
}

// A fork copies only the thread that made it: the child reads its own
// process id, re-keys that thread's record with it, and forgets the others.
// The registry is held across the fork so that the child's copy is whole.
void BeforeFork() { pthread_mutex_lock(&registryLock); }
void AfterForkInParent() { pthread_mutex_unlock(&registryLock); }
void AfterForkInChild() {
    pthread_mutex_init(&registryLock, nullptr);
    processId.store(getpid(), std::memory_order_relaxed);
    registryHead = currentThread;
    if (ThreadRecord* self = currentThread) {
        self->kernelTid = static_cast<pid_t>(syscall(SYS_gettid));
        self->thread = pthread_self();
        self->ownerKey = OwnerKey(ProcessId(), self->tid);
        self->next = self->prev = nullptr;
    }
}

void InstallProcessHooks() {
    InstallThreadSignals();
    pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
}

void FillStack(ThreadRecord& record) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
        record.tib.tib_pstack = low;
        record.tib.tib_pstacklimit = static_cast<char*>(low) + size;
    }
    pthread_attr_destroy(&attr);
}

void Link(ThreadRecord* record) {
    record->next = registryHead;
    if (registryHead) registryHead->prev = record;
    registryHead = record;
}

void Unlink(ThreadRecord* record) {
    if (record->prev)
        record->prev->next = record->next;
    else
        registryHead = record->next;
    if (record->next) record->next->prev = record->prev;
}

// Fills the calling thread's record and enters it in the registry.
ThreadRecord* Register() {
    // In the thread's own storage: valid until the thread is gone, also for
    // calls made by other thread-local destructors after Departure.
    static thread_local ThreadRecord storage;
    ThreadRecord* record = &storage;
    record->kernelTid = static_cast<pid_t>(syscall(SYS_gettid));
    record->thread = pthread_self();
    FillStack(*record);
    record->tib.tib_pexchain = END_OF_CHAIN;
    record->tib.tib_ptib2 = &record->tib2;
    record->tib.tib_version = 20;
    record->tib2.tib2_ulpri = kDefaultPriority;
    record->tib2.tib2_version = 20;

    static pthread_once_t handlerOnce = PTHREAD_ONCE_INIT;
    pthread_once(&handlerOnce, InstallProcessHooks);

    pthread_mutex_lock(&registryLock);
    record->tid = record->kernelTid == ProcessId() ? 1 : nextTid++;
    record->tib.tib_ordinal = record->tid;
    record->ownerKey = OwnerKey(ProcessId(), record->tid);
    record->tib2.tib2_ultid = record->tid;
    Link(record);
    pthread_mutex_unlock(&registryLock);
    JoinExceptions(*record);
    return record;
}

// Threads that ended and were not yet reported to a waiter, oldest first;
// the oldest are forgotten when more end unseen.  Under registryLock.
constexpr size_t kEndedKept = 256;
TID ended[kEndedKept];
size_t endedCount = 0;
bool primaryEnded = false;
// Changes whenever a thread ends.
std::atomic<uint32_t> endings{0};

void NoteEnded(TID tid) {
    if (endedCount == kEndedKept) {
        std::copy(ended + 1, ended + kEndedKept, ended);
        --endedCount;
    }
    ended[endedCount++] = tid;
    if (tid == 1) primaryEnded = true;
}

// Takes tid out of the unreported endings; false when it is not there.
bool TakeEnded(TID tid) {
    TID* end = ended + endedCount;
    TID* found = std::find(ended, end, tid);
    if (found == end) return false;
    std::copy(found + 1, end, found);
    --endedCount;
    return true;
}

// Takes the thread out of the registry when it ends.  Its record stays in
// currentThread, so calls made later in its end still know who it is; they
// are no longer stopped by critical sections.
struct Departure {
    ~Departure() {
        ThreadRecord* record = currentThread;
        AbandonMutexes(*record);
        LeaveCritSecAtEnd(*record);
        LeaveExceptions(*record);
        pthread_mutex_lock(&registryLock);
        Unlink(record);
        NoteEnded(record->tid);
        pthread_mutex_unlock(&registryLock);
        endings.fetch_add(1, std::memory_order_acq_rel);
        FutexWakeAll(endings);
    }
};

// The known thread with the small id tid, or null.  Registry locked.
ThreadRecord* FindThread(TID tid) {
    for (ThreadRecord* r = registryHead; r; r = r->next)
        if (r->tid == tid) return r;
    return nullptr;
}

// What a wait for threads finds, with the registry locked.
enum class Found { Running, Ended, Unknown };

Found LookForOne(TID tid) {
    if (FindThread(tid)) return Found::Running;
    if (TakeEnded(tid)) return Found::Ended;
    bool known = tid == 1 ? primaryEnded : tid >= 2 && tid < nextTid;
    return known ? Found::Ended : Found::Unknown;
}

Found LookForAny(const ThreadRecord& self, TID& tid) {
    if (endedCount != 0) {
        tid = ended[0];
        TakeEnded(tid);
        return Found::Ended;
    }
    bool others = registryHead != &self || self.next != nullptr;
    return others ? Found::Running : Found::Unknown;
}

}  // namespace

constinit __attribute__((tls_model("initial-exec"))) thread_local ThreadRecord* currentThread =
    nullptr;

namespace {

ThreadRecord* Join() {
    static thread_local Departure departure;
    (void)departure;
    ThreadRecord* self = Register();
    currentThread = self;
    return self;
}

// A thread that joins while another holds the critical section stops at once.
void StopInOthersCritSec(ThreadRecord& self) {
    if (CritSecHeldByOther(self)) pthread_kill(pthread_self(), StopSignal());
}

}  // namespace

ThreadRecord* RegisterCurrentThread() {
    ThreadRecord* self = Join();
    StopInOthersCritSec(*self);
    return self;
}

pid_t ProcessId() {
    pid_t pid = processId.load(std::memory_order_relaxed);
    if (pid != 0) return pid;
    pid = getpid();
    processId.store(pid, std::memory_order_relaxed);
    return pid;
}

void LockRegistry() { pthread_mutex_lock(&registryLock); }
void UnlockRegistry() { pthread_mutex_unlock(&registryLock); }
ThreadRecord* RegistryFirst() { return registryHead; }

void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs, bool shared) {
    AtSafePoint([&] { RawFutexWait(word, expected, timeoutNs, shared); });
}

namespace {
void FutexWake(std::atomic<uint32_t>& word, int count, bool shared) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FutexOp(FUTEX_WAKE, shared), count,
            nullptr, nullptr, 0);
}
}  // namespace

void FutexWakeAll(std::atomic<uint32_t>& word, bool shared) { FutexWake(word, INT32_MAX, shared); }
void FutexWakeOne(std::atomic<uint32_t>& word, bool shared) { FutexWake(word, 1, shared); }

bool StopThread(ThreadRecord& record) {
    if (pthread_kill(record.thread, StopSignal()) != 0) return false;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int64_t begin = start.tv_sec * 1'000'000'000LL + start.tv_nsec;
    while (record.stopped.load(std::memory_order_acquire) == 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        int64_t left = kStopReachNs - (now.tv_sec * 1'000'000'000LL + now.tv_nsec - begin);
        if (left <= 0) return false;
        RawFutexWait(record.stopped, 0, left);
    }
    return true;
}

void WakeStopped() {
    stopEpoch.fetch_add(1, std::memory_order_acq_rel);
    FutexWakeAll(stopEpoch);
}

void EndIfKilled(ThreadRecord& record) {
    if (KillDue(record)) pthread_exit(nullptr);
}

// The jump out of the handler left the handled signal blocked.
void EndKilledInWait(ThreadRecord& record) {
    record.inWait.store(0, std::memory_order_relaxed);
    record.killExit = nullptr;
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, StopSignal());
    sigaddset(&handled, KillSignal());
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
    pthread_exit(nullptr);
}

namespace {

// What a new thread needs from its creator, on the creator's stack until the
// new thread has taken it and published its id.
struct StartBlock {
    PFNTHREAD function;
    PVOID param;
    ULONG flags;
    std::atomic<uint32_t> tid{0};
};

void* ThreadStart(void* argument) {
    auto* start = static_cast<StartBlock*>(argument);
    PFNTHREAD function = start->function;
    PVOID param = start->param;
    ULONG flags = start->flags;
    // The id is published before anything can stop the thread: a creator
    // inside the critical section waits for it.
    ThreadRecord* self = Join();
    self->startedByPlatform = true;
    if (flags & CREATE_SUSPENDED) self->suspendCount.store(1, std::memory_order_release);
    start->tid.store(self->tid, std::memory_order_release);
    FutexWakeAll(start->tid);  // the block is gone once the creator wakes
    StopInOthersCritSec(*self);
    if (flags & STACK_COMMITTED)
        TouchPages(self->tib.tib_pstack,
                   static_cast<size_t>(static_cast<char*>(self->tib.tib_pstacklimit) -
                                       static_cast<char*>(self->tib.tib_pstack)),
                   true);
    if (flags & CREATE_SUSPENDED) HoldWhileStopped(*self);
    EndIfKilled(*self);
    function(param);
    return nullptr;
}

// Programs written for a 32-bit system ask for stacks of 8 to 64 KiB, which
// the C library, font code and sanitizer builds of a 64-bit system overrun;
// the pages are only committed when touched, so a larger floor costs address
// space only.
constexpr size_t kStackFloor = 512 * 1024;

// The requested size, at least the floor, in whole pages.
size_t StackBytes(ULONG requested) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t bytes =
        std::max<size_t>({requested, static_cast<size_t>(PTHREAD_STACK_MIN), kStackFloor});
    return (bytes + page - 1) / page * page;
}

APIRET StartThread(StartBlock& start, ULONG stackBytes) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int rc = pthread_attr_setstacksize(&attr, StackBytes(stackBytes));
    pthread_t thread;
    if (rc == 0) rc = pthread_create(&thread, &attr, ThreadStart, &start);
    pthread_attr_destroy(&attr);
    if (rc != 0) return rc == EINVAL ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY;
    while (start.tid.load(std::memory_order_acquire) == 0) RawFutexWait(start.tid, 0, -1);
    return NO_ERROR;
}

// Runs change on the known thread tid other than the caller, registry locked.
template <typename Change>
APIRET WithOtherThread(TID tid, Change&& change) {
    ThreadRecord* self = CurrentThread();
    if (tid == self->tid) return ERROR_INVALID_THREADID;
    LockRegistry();
    ThreadRecord* target = FindThread(tid);
    APIRET rc = target ? change(*target) : ERROR_INVALID_THREADID;
    UnlockRegistry();
    return rc;
}

}  // namespace

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosSleep(ULONG msec) {
    CurrentThread();
    if (msec == 0) {
        AtSafePoint([] { sched_yield(); });
        return NO_ERROR;
    }
    timespec until = DeadlineAfter(msec);
    // A stop signal interrupts the sleep; the absolute deadline keeps it whole.
    AtSafePoint([&] {
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    });
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, PVOID param, ULONG flag,
                                           ULONG cbStack) {
    if (!ptid || !pfn || (flag & ~static_cast<ULONG>(CREATE_SUSPENDED | STACK_COMMITTED)) != 0)
        return ERROR_INVALID_PARAMETER;
    CurrentThread();
    StartBlock start{pfn, param, flag};
    APIRET rc = StartThread(start, cbStack);
    if (rc == NO_ERROR) *ptid = start.tid.load(std::memory_order_acquire);
    return rc;
}

// The primary thread's end is the process's end.
extern "C" void APIENTRY DosExit(ULONG action, ULONG result) {
    if (action == EXIT_THREAD && CurrentThread()->tid != 1) pthread_exit(nullptr);
    exit(static_cast<int>(result));
}

// The primary thread is not killed: its end would be the process's.
extern "C" APIRET APIENTRY DosKillThread(TID tid) {
    if (tid == 1) return ERROR_INVALID_THREADID;
    APIRET rc = WithOtherThread(tid, [](ThreadRecord& target) -> APIRET {
        target.killPending.store(1, std::memory_order_release);
        pthread_kill(target.thread, KillSignal());
        return NO_ERROR;
    });
    if (rc == NO_ERROR) WakeStopped();
    return rc;
}

// Counted: as many resumes as suspends let the thread go on.
extern "C" APIRET APIENTRY DosSuspendThread(TID tid) {
    ThreadRecord* self = CurrentThread();
    if (tid == self->tid) {
        self->suspendCount.fetch_add(1, std::memory_order_acq_rel);
        HoldWhileStopped(*self);
        return NO_ERROR;
    }
    return WithOtherThread(tid, [](ThreadRecord& target) -> APIRET {
        target.suspendCount.fetch_add(1, std::memory_order_acq_rel);
        if (StopThread(target)) return NO_ERROR;
        target.suspendCount.fetch_sub(1, std::memory_order_acq_rel);
        WakeStopped();
        return ERROR_INVALID_THREADID;
    });
}

extern "C" APIRET APIENTRY DosResumeThread(TID tid) {
    APIRET rc = WithOtherThread(tid, [](ThreadRecord& target) -> APIRET {
        uint32_t count = target.suspendCount.load(std::memory_order_acquire);
        do {
            if (count == 0) return ERROR_NOT_FROZEN;
        } while (!target.suspendCount.compare_exchange_weak(count, count - 1,
                                                            std::memory_order_acq_rel));
        return NO_ERROR;
    });
    if (rc == NO_ERROR) WakeStopped();
    return rc;
}

extern "C" APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option) {
    if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT)) return ERROR_INVALID_PARAMETER;
    ThreadRecord* self = CurrentThread();
    TID wanted = *ptid;
    if (wanted == self->tid) return ERROR_INVALID_THREADID;
    for (;;) {
        LockRegistry();
        uint32_t seen = endings.load(std::memory_order_acquire);
        TID which = wanted;
        Found found = wanted != 0 ? LookForOne(wanted) : LookForAny(*self, which);
        UnlockRegistry();
        if (found == Found::Unknown) return ERROR_INVALID_THREADID;
        if (found == Found::Ended) {
            *ptid = which;
            return NO_ERROR;
        }
        if (option == DCWW_NOWAIT) return ERROR_THREAD_NOT_TERMINATED;
        FutexWait(endings, seen, -1);
    }
}
