// Threads known to the platform: their registry, identity, the stop
// machinery of critical sections and suspension, and DosSleep.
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

// How long StopThread waits for a thread to reach its handler.
constexpr int64_t kStopReachNs = 2'000'000'000;

pthread_mutex_t registryLock = PTHREAD_MUTEX_INITIALIZER;
ThreadRecord* registryHead = nullptr;
TID nextTid = 2;

// Changes whenever a stopped thread may be free to go on.
std::atomic<uint32_t> stopEpoch{0};

bool ShouldStayStopped(const ThreadRecord& record) {
    return record.suspendCount.load(std::memory_order_acquire) != 0 || CritSecHeldByOther(record);
}

void OnStopSignal(int) {
    int savedErrno = errno;
    ThreadRecord* record = currentThread;
    if (record) {
        record->stopped.store(1, std::memory_order_release);
        FutexWakeAll(record->stopped);
        for (;;) {
            uint32_t epoch = stopEpoch.load(std::memory_order_acquire);
            if (!ShouldStayStopped(*record)) break;
            FutexWait(stopEpoch, epoch, -1);
        }
        record->stopped.store(0, std::memory_order_release);
    }
    errno = savedErrno;
}

void InstallStopHandler() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(StopSignal(), &action, nullptr);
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
    if (record->prev) record->prev->next = record->next;
    else registryHead = record->next;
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
    record->tib.tib_ptib2 = &record->tib2;
    record->tib.tib_version = 20;
    record->tib2.tib2_ulpri = kDefaultPriority;
    record->tib2.tib2_version = 20;

    static pthread_once_t handlerOnce = PTHREAD_ONCE_INIT;
    pthread_once(&handlerOnce, InstallStopHandler);

    pthread_mutex_lock(&registryLock);
    record->tid = record->kernelTid == ProcessId() ? 1 : nextTid++;
    record->tib.tib_ordinal = record->tid;
    record->ownerKey = OwnerKey(ProcessId(), record->tid);
    record->tib2.tib2_ultid = record->tid;
    Link(record);
    pthread_mutex_unlock(&registryLock);
    return record;
}

// Takes the thread out of the registry when it ends.  Its record stays in
// currentThread, so calls made later in its end still know who it is; they
// are no longer stopped by critical sections.
struct Departure {
    ~Departure() {
        ThreadRecord* record = currentThread;
        AbandonMutexes(*record);
        LeaveCritSecAtEnd(*record);
        pthread_mutex_lock(&registryLock);
        Unlink(record);
        pthread_mutex_unlock(&registryLock);
    }
};

}  // namespace

constinit __attribute__((tls_model("initial-exec"))) thread_local ThreadRecord* currentThread = nullptr;

ThreadRecord* RegisterCurrentThread() {
    static thread_local Departure departure;
    (void)departure;
    ThreadRecord* self = Register();
    currentThread = self;
    // A thread that joins while another holds the critical section stops at once.
    if (CritSecHeldByOther(*self)) pthread_kill(pthread_self(), StopSignal());
    return self;
}

pid_t ProcessId() {
    static const pid_t pid = getpid();
    return pid;
}

void LockRegistry() { pthread_mutex_lock(&registryLock); }
void UnlockRegistry() { pthread_mutex_unlock(&registryLock); }
ThreadRecord* RegistryFirst() { return registryHead; }

namespace {
int FutexOp(int op, bool shared) { return shared ? op : op | FUTEX_PRIVATE_FLAG; }
}  // namespace

void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs, bool shared) {
    timespec limit{};
    if (timeoutNs >= 0) {
        limit.tv_sec = static_cast<time_t>(timeoutNs / 1'000'000'000);
        limit.tv_nsec = static_cast<long>(timeoutNs % 1'000'000'000);
    }
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FutexOp(FUTEX_WAIT, shared), expected,
            timeoutNs >= 0 ? &limit : nullptr, nullptr, 0);
}

namespace {
void FutexWake(std::atomic<uint32_t>& word, int count, bool shared) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FutexOp(FUTEX_WAKE, shared), count, nullptr,
            nullptr, 0);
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
        FutexWait(record.stopped, 0, left);
    }
    return true;
}

void WakeStopped() {
    stopEpoch.fetch_add(1, std::memory_order_acq_rel);
    FutexWakeAll(stopEpoch);
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosSleep(ULONG msec) {
    CurrentThread();
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(msec / 1000);
    until.tv_nsec += static_cast<long>(msec % 1000) * 1'000'000L;
    if (until.tv_nsec >= 1'000'000'000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1'000'000'000L;
    }
    // A stop signal interrupts the sleep; the absolute deadline keeps it whole.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    return NO_ERROR;
}
