// Internals shared by the files of the doscalls module.
#ifndef TESSERA_PLATFORM_DOSCALLS_INTERNAL_H
#define TESSERA_PLATFORM_DOSCALLS_INTERNAL_H

#include <os2/doscalls.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <setjmp.h>
#include <sys/types.h>
#include <time.h>
#include <ucontext.h>

// Internals are not part of the library's interface: hidden, and called
// directly rather than through the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::dos {

// ---- Modules ---------------------------------------------------------------

// Module handle of the running program (pib_hmte).  Handles of loaded modules
// come from the module table and never take this value.
constexpr HMODULE kProgramModule = 1;

// ---- Threads ---------------------------------------------------------------

// Priority word of a thread that never changed it: regular class (2) in the
// high byte, level 0.
constexpr ULONG kDefaultPriority = 0x0200;

// A thread the platform knows: every thread that made a platform call.  The
// record lives from the thread's first call until it ends.
struct ThreadRecord {
    TID tid = 0;            // small id of the process, 1 = primary thread
    uint64_t ownerKey = 0;  // OwnerKey(pid, tid)
    pid_t kernelTid = 0;    // gettid()
    pthread_t thread{};
    TIB tib{};
    TIB2 tib2{};
    bool startedByPlatform = false;  // by DosCreateThread, on a stack it gave
    // Stopping (critical sections, suspension): the number of reasons this
    // thread must stay stopped, and 1 while its stop handler holds it.
    std::atomic<uint32_t> suspendCount{0};
    std::atomic<uint32_t> stopped{0};
    // Killing: set by DosKillThread; the thread ends at its next safe point,
    // a platform wait (inWait counts the waits it is blocked in), unless it
    // is inside a must-complete section (tib2_usMCCount).
    std::atomic<uint32_t> killPending{0};
    std::atomic<uint32_t> inWait{0};
    // The innermost wait's way out for a kill that comes while it blocks:
    // the signal handler jumps back to the wait, which ends the thread
    // outside the handler.
    sigjmp_buf* killExit = nullptr;
    // Exceptions: the report being dispatched on this thread (a report raised
    // meanwhile is nested), and the alternate signal stack the platform gave it.
    EXCEPTIONREPORTRECORD* activeReport = nullptr;
    void* signalStack = nullptr;
    size_t signalStackBytes = 0;
    ThreadRecord* next = nullptr;  // registry links
    ThreadRecord* prev = nullptr;
};

// The calling thread's record, made on its first call; never null.  The
// pointer is in static TLS: the stop signal handler reads it.
extern constinit
    __attribute__((tls_model("initial-exec"))) thread_local ThreadRecord* currentThread;
ThreadRecord* RegisterCurrentThread();
inline ThreadRecord* CurrentThread() {
    ThreadRecord* self = currentThread;
    return self ? self : RegisterCurrentThread();
}

// Process id, cached.
pid_t ProcessId();

// Stop machinery shared by critical sections and thread suspension.  A stopped
// thread waits inside a signal handler for as long as its suspendCount is not
// 0 or another thread holds the critical section.
//   StopThread: delivers the stop signal and waits (bounded) until the thread
//   stands in its handler; false when it could not be reached.
//   WakeStopped: lets every stopped thread re-check its reasons.
bool StopThread(ThreadRecord& record);
void WakeStopped();

// A kill is due once the thread is outside every must-complete section.
inline bool KillDue(const ThreadRecord& record) {
    return record.killPending.load(std::memory_order_acquire) != 0 &&
           record.tib2.tib2_usMCCount == 0;
}

// Ends the calling thread when a kill is due; the safe points call it.
void EndIfKilled(ThreadRecord& record);

// Ends the calling thread after a kill took it out of a wait.
[[noreturn]] void EndKilledInWait(ThreadRecord& record);

// Runs block, a blocking call made without holding locks, as a safe point: a
// kill that is due, or that comes while it blocks, ends the thread (its
// destructors run).  Every platform wait is one.  The kill's signal handler
// does nothing but jump back here: block must be async-signal-safe code
// without destructors (a system call and its retries).
template <typename Block>
void AtSafePoint(Block&& block) {
    ThreadRecord* self = currentThread;
    if (!self) {
        block();
        return;
    }
    sigjmp_buf exit;
    sigjmp_buf* const outer = self->killExit;
    if (sigsetjmp(exit, 0) != 0) EndKilledInWait(*self);
    self->killExit = &exit;
    self->inWait.fetch_add(1, std::memory_order_acq_rel);
    const bool due = KillDue(*self);
    if (!due) block();
    self->inWait.fetch_sub(1, std::memory_order_acq_rel);
    self->killExit = outer;
    if (due) pthread_exit(nullptr);
}

// Exceptions, set up for a thread when it joins and taken down when it ends:
// the fault and signal handlers (installed once) and its signal stack.
void JoinExceptions(ThreadRecord& record);
void LeaveExceptions(ThreadRecord& record);

// ---- Memory ------------------------------------------------------------------

// Makes every page of [low, low + bytes) present (written to when writable,
// else read), so that no later access waits for the system to provide it.
void TouchPages(void* low, size_t bytes, bool writable);

// ---- Exceptions ----------------------------------------------------------------

// The processor state of a signal (or of getcontext) as a context record with
// every group the processor has, and the way back: a handler that changed
// the record resumes with the changed state.
void ReadContext(const ucontext_t& machine, CONTEXTRECORD& context);
void WriteContext(const CONTEXTRECORD& context, ucontext_t& machine);
// The faulting instruction, and the kind of access (XCPT_READ_ACCESS, ...)
// of an access violation.
void* FaultAddress(const ucontext_t& machine);
ULONG AccessKind(const ucontext_t& machine);

// The registry of known threads.  While it is locked no thread joins or
// leaves, so records reached from RegistryFirst stay valid.
void LockRegistry();
void UnlockRegistry();
ThreadRecord* RegistryFirst();

// Calls visit(record) for every known thread except the caller, with the
// registry locked.
template <typename Visit>
void ForEachOtherThread(Visit&& visit) {
    ThreadRecord* self = CurrentThread();
    LockRegistry();
    for (ThreadRecord* r = RegistryFirst(); r; r = r->next)
        if (r != self) visit(*r);
    UnlockRegistry();
}

// ---- Futex words -------------------------------------------------------------

// Waits while *word == expected, at most timeoutNs (negative: no limit);
// returns early on a wake or a signal.  A shared word lives in memory mapped
// by several processes.  Every platform wait goes through here, which makes
// it the safe point where a killed thread ends: call it without holding
// locks, with the state to undo in destructors.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs,
               bool shared = false);
void FutexWakeAll(std::atomic<uint32_t>& word, bool shared = false);
void FutexWakeOne(std::atomic<uint32_t>& word, bool shared = false);

// ---- Critical section ------------------------------------------------------

// True while a thread other than record holds the process's critical section.
bool CritSecHeldByOther(const ThreadRecord& record);

// Leaves the critical section when the ending thread still holds it, so the
// others do not stay stopped for ever.
void LeaveCritSecAtEnd(const ThreadRecord& record);

// ---- Date and time ---------------------------------------------------------

// The process's own clock state: an offset added to the system clock and the
// time zone (minutes west of UTC, -1 undefined, kSystemZone: the system's
// zone of the moment).  DosSetDateTime changes these, never the machine's
// clock.
constexpr int32_t kSystemZone = INT32_MIN;
struct ClockState {
    std::atomic<int64_t> offsetNs{0};
    std::atomic<int32_t> timezone{kSystemZone};
};
ClockState& Clock();

// ---- Semaphores ------------------------------------------------------------

enum class SemKind : uint32_t { None = 0, Mutex = 1, Event = 2, MuxWait = 3 };

// Most records a mux-wait semaphore holds.
constexpr uint32_t kMaxMuxRecords = 64;

// Handles of shared semaphores carry this bit; the rest is the slot's
// generation and index in the shared segment, so the same value is valid in
// every process.  Handles of private semaphores come from a handle table and
// never carry it.
constexpr uint32_t kSharedHandleBit = 0x80000000u;

// The state of one mutex or event semaphore.  Private ones live in the
// process's handle table, shared and named ones in the shared segment; the
// same code serves both, except for the lock of a mutex (below).  An object
// is initialised once and reused by every semaphore that later takes its slot.
struct SemObject {
    std::atomic<uint32_t> kind{0};    // SemKind
    std::atomic<uint32_t> handle{0};  // handle of the current semaphore, 0 once closed
    // Mutex semaphore: the semaphore itself, held by the owner (robust, so an
    // owner that ends hands it on with EOWNERDEAD).  Event: guards its state.
    pthread_mutex_t lock;
    // Changes whenever NotifyChanged reports something to listeners; they
    // wait on it as a futex word (a futex keeps no state that a process
    // ending in the middle of a wait could leave inconsistent).
    std::atomic<uint32_t> changes{0};
    bool shared = false;  // in the shared segment
    // Mutex state.  A private mutex is locked through word (0 free, 1 held,
    // 2 held and waited for) and abandoned when its owner thread ends; a
    // shared one holds lock, which the system hands on when the owner ends.
    std::atomic<uint32_t> word{0};
    std::atomic<uint64_t> owner{0};  // OwnerKey of the owner, 0 = unowned
    std::atomic<uint32_t> requests{0};
    std::atomic<uint32_t> waiters{0};    // threads blocked on the mutex's lock
    std::atomic<uint32_t> listeners{0};  // threads waiting on changes
    std::atomic<uint32_t> ownerDied{0};  // owner ended and nobody took it since
    // Event state (under lock).
    uint32_t postCount = 0;
    uint32_t postGeneration = 0;  // changes at every post
    // Mux-wait state (under lock): DCMW_WAIT_ANY or DCMW_WAIT_ALL, and the
    // members in the order they were added.
    uint32_t muxFlags = 0;
    uint32_t muxCount = 0;
    SEMRECORD muxRecords[kMaxMuxRecords] = {};
};

void InitSemObject(SemObject& object, bool shared);

// Hands on every private mutex the ending thread still owns.
void AbandonMutexes(const ThreadRecord& record);

// Calls visit(object) for every live private semaphore.
void ForEachPrivateSem(void (*visit)(SemObject& object, const void* context), const void* context);

// Owner identity of a thread: process id and small thread id.
inline uint64_t OwnerKey(pid_t pid, TID tid) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pid)) << 32) | tid;
}

// Takes the object's lock; an earlier holder that ended is forgiven.
void LockObject(SemObject& object);

// The one place every post, release and close reports a change of state:
// the listeners waiting on changes (event waiters, and mux-wait lists that
// count themselves in) re-check it.  Free when nobody listens.
inline void NotifyChanged(SemObject& object) {
    if (object.listeners.load(std::memory_order_seq_cst) == 0) return;
    object.changes.fetch_add(1, std::memory_order_seq_cst);
    FutexWakeAll(object.changes, object.shared);
}

struct Opener;  // a process's entry in a shared slot

// Counts the calling thread as waiting on a semaphore (in count: the mutex's
// waiters or the event's listeners) for its lifetime.  For a shared
// semaphore the wait is also counted for this process, so that the counts
// of a process that ends while waiting are taken back.
class WaitCount {
public:
    WaitCount(HSEM handle, std::atomic<uint32_t>& count);
    ~WaitCount();
    WaitCount(const WaitCount&) = delete;
    WaitCount& operator=(const WaitCount&) = delete;

private:
    std::atomic<uint32_t>& count_;
    Opener* opener_ = nullptr;
};

// Absolute CLOCK_MONOTONIC time for a time-out in milliseconds, and the
// nanoseconds left until such a time.
timespec DeadlineAfter(ULONG timeoutMs);
int64_t NsUntil(const timespec& deadline);

// The semaphore of a handle of the given kind that this process has open;
// null when the handle is 0, closed, forged or of another kind.
SemObject* ResolveSem(HSEM handle, SemKind kind);

// Kind-specific steps of the common create and close paths.
//   setup: gives a new semaphore its initial state (owned, posted); runs
//   before the handle can be seen by any other thread or process.
//   retire: answers ERROR_SEM_BUSY while the semaphore is owned or waited
//   on; otherwise clears its handle under its lock so that every later call
//   refuses it.  Only the close that ends the semaphore everywhere retires
//   it: a process closing a shared semaphore that others keep open is never
//   refused for what their threads do.
using SemSetup = void (*)(SemObject& object, BOOL initialState);
using SemRetire = APIRET (*)(SemObject& object);

APIRET CreateSem(SemKind kind, PCSZ name, ULONG attributes, BOOL initialState, HSEM* handle,
                 SemSetup setup);
APIRET OpenSem(SemKind kind, PCSZ name, HSEM* handle);
APIRET CloseSem(SemKind kind, HSEM handle, SemRetire retire);

// The retire step of a semaphore that is busy only while threads wait on it.
APIRET RetireUnlessWaited(SemObject& object);

}  // namespace tsr::dos

#pragma GCC visibility pop

#endif
