// Mutex semaphores.  The owner holds the semaphore's lock for as long as it
// owns it; nested requests of the owner only count.
//
// A private mutex locks a futex word; when a thread ends, the private mutexes
// it still owns are found by their owner and handed on.  A shared one holds a robust,
// process-shared pthread mutex, which the system hands on when the owner
// thread or process ends.  Either way the next taker answers
// ERROR_SEM_OWNER_DIED and owns the semaphore, so its state stays consistent.
#include <errno.h>

#include "internal.h"

namespace tsr::dos {
namespace {

constexpr uint32_t kMaxRequests = 0xFFFF;
constexpr uint32_t kFree = 0, kHeld = 1, kWaitedFor = 2;

// ---- The lock: 0, EBUSY, ETIMEDOUT or EOWNERDEAD (shared only) ----------------

int TryLock(SemObject& object) {
    if (object.shared) return pthread_mutex_trylock(&object.lock);
    uint32_t expected = kFree;
    return object.word.compare_exchange_strong(expected, kHeld, std::memory_order_acquire) ? 0
                                                                                           : EBUSY;
}

int LockPrivate(SemObject& object, ULONG timeout) {
    timespec deadline = DeadlineAfter(timeout == SEM_INDEFINITE_WAIT ? 0 : timeout);
    while (object.word.exchange(kWaitedFor, std::memory_order_acquire) != kFree) {
        int64_t left = -1;
        if (timeout != SEM_INDEFINITE_WAIT && (left = NsUntil(deadline)) <= 0) return ETIMEDOUT;
        FutexWait(object.word, kWaitedFor, left);
    }
    return 0;
}

int Lock(HMTX hmtx, SemObject& object, ULONG timeout) {
    WaitCount counted(hmtx, object.waiters);
    if (!object.shared) return LockPrivate(object, timeout);
    if (timeout == SEM_INDEFINITE_WAIT) return pthread_mutex_lock(&object.lock);
    timespec deadline = DeadlineAfter(timeout);
    return pthread_mutex_clocklock(&object.lock, CLOCK_MONOTONIC, &deadline);
}

void Unlock(SemObject& object) {
    if (object.shared)
        pthread_mutex_unlock(&object.lock);
    else if (object.word.exchange(kFree, std::memory_order_release) == kWaitedFor)
        FutexWakeOne(object.word);
}

// ---- Ownership ---------------------------------------------------------------

void Own(SemObject& object, const ThreadRecord& me) {
    object.requests.store(1, std::memory_order_relaxed);
    object.owner.store(me.ownerKey, std::memory_order_release);
}

void SetupMutex(SemObject& object, BOOL owned) {
    object.owner.store(0, std::memory_order_relaxed);
    object.requests.store(0, std::memory_order_relaxed);
    object.waiters.store(0, std::memory_order_relaxed);
    object.listeners.store(0, std::memory_order_relaxed);
    object.ownerDied.store(0, std::memory_order_relaxed);
    if (!owned) return;
    if (TryLock(object) == EOWNERDEAD) pthread_mutex_consistent(&object.lock);
    Own(object, *CurrentThread());
}

// Busy while owned or waited on (for the lock or for changes).  Holding the lock for the check
// keeps any request out until the handle is cleared.
APIRET RetireMutex(SemObject& object) {
    int rc = TryLock(object);
    if (rc == EOWNERDEAD) {
        pthread_mutex_consistent(&object.lock);
        rc = 0;
    }
    if (rc != 0) return ERROR_SEM_BUSY;
    bool busy = object.waiters.load(std::memory_order_acquire) != 0 ||
                object.listeners.load(std::memory_order_acquire) != 0;
    if (!busy) {
        object.owner.store(0, std::memory_order_relaxed);
        object.handle.store(0, std::memory_order_release);
    }
    Unlock(object);
    return busy ? ERROR_SEM_BUSY : NO_ERROR;
}

APIRET Request(HMTX hmtx, SemObject& object, ULONG timeout) {
    ThreadRecord* me = CurrentThread();
    if (object.owner.load(std::memory_order_acquire) == me->ownerKey) {
        uint32_t requests = object.requests.load(std::memory_order_relaxed);
        if (requests >= kMaxRequests) return ERROR_TOO_MANY_SEM_REQUESTS;
        object.requests.store(requests + 1, std::memory_order_relaxed);
        return NO_ERROR;
    }
    int rc = TryLock(object);
    if (rc == EBUSY) {
        if (timeout == SEM_IMMEDIATE_RETURN) return ERROR_SEM_TIMEOUT;
        rc = Lock(hmtx, object, timeout);
    }
    if (rc == ETIMEDOUT) return ERROR_SEM_TIMEOUT;
    bool died = rc == EOWNERDEAD;
    if (died)
        pthread_mutex_consistent(&object.lock);
    else if (rc != 0)
        return ERROR_INVALID_HANDLE;
    if (object.handle.load(std::memory_order_acquire) != hmtx) {
        // Closed while this thread waited for it.
        Unlock(object);
        return ERROR_INVALID_HANDLE;
    }
    if (object.ownerDied.load(std::memory_order_acquire) != 0) {
        object.ownerDied.store(0, std::memory_order_relaxed);
        died = true;
    }
    Own(object, *me);
    // The system handed on a mutex whose owner ended: listeners re-check it.
    if (rc == EOWNERDEAD) NotifyChanged(object);
    return died ? ERROR_SEM_OWNER_DIED : NO_ERROR;
}

void Report(uint64_t owner, uint32_t requests, PPID ppid, PTID ptid, PULONG pulCount) {
    *ppid = static_cast<PID>(owner >> 32);
    *ptid = static_cast<TID>(owner & 0xFFFFFFFFu);
    *pulCount = owner ? requests : 0;
}

// Whether the owner of a shared mutex ended: taking the lock for a moment
// tells.  The finding stays in ownerDied until a thread requests it.
bool SharedOwnerEnded(SemObject& object) {
    int rc = pthread_mutex_trylock(&object.lock);
    if (rc == EBUSY) return false;
    if (rc == EOWNERDEAD) {
        pthread_mutex_consistent(&object.lock);
        object.ownerDied.store(1, std::memory_order_release);
    }
    bool died = object.ownerDied.load(std::memory_order_acquire) != 0;
    if (rc == 0 || rc == EOWNERDEAD) {
        if (!died) object.owner.store(0, std::memory_order_release);
        pthread_mutex_unlock(&object.lock);
    }
    return died;
}

}  // namespace

void AbandonMutexes(const ThreadRecord& record) {
    ForEachPrivateSem(
        [](SemObject& object, const void* context) {
            const auto& ended = *static_cast<const ThreadRecord*>(context);
            if (object.kind.load(std::memory_order_acquire) !=
                    static_cast<uint32_t>(SemKind::Mutex) ||
                object.owner.load(std::memory_order_acquire) != ended.ownerKey ||
                object.handle.load() == 0)
                return;
            // The owner key stays, so that a query names the thread that ended.
            object.ownerDied.store(1, std::memory_order_release);
            Unlock(object);
            NotifyChanged(object);
        },
        &record);
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState) {
    return CreateSem(SemKind::Mutex, pszName, flAttr, fState, phmtx, SetupMutex);
}

extern "C" APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx) {
    return OpenSem(SemKind::Mutex, pszName, phmtx);
}

extern "C" APIRET APIENTRY DosCloseMutexSem(HMTX hmtx) {
    return CloseSem(SemKind::Mutex, hmtx, RetireMutex);
}

extern "C" APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout) {
    SemObject* object = ResolveSem(hmtx, SemKind::Mutex);
    if (!object) return ERROR_INVALID_HANDLE;
    return Request(hmtx, *object, ulTimeout);
}

extern "C" APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx) {
    SemObject* object = ResolveSem(hmtx, SemKind::Mutex);
    if (!object) return ERROR_INVALID_HANDLE;
    ThreadRecord* me = CurrentThread();
    if (object->owner.load(std::memory_order_acquire) != me->ownerKey) return ERROR_NOT_OWNER;
    uint32_t requests = object->requests.load(std::memory_order_relaxed) - 1;
    object->requests.store(requests, std::memory_order_relaxed);
    if (requests != 0) return NO_ERROR;
    object->owner.store(0, std::memory_order_release);
    Unlock(*object);
    NotifyChanged(*object);
    return NO_ERROR;
}

// The owner and its nesting count; zeros when unowned.  An owner that ended
// makes the query answer ERROR_SEM_OWNER_DIED, naming it, until a thread
// requests the semaphore.
extern "C" APIRET APIENTRY DosQueryMutexSem(HMTX hmtx, PPID ppid, PTID ptid, PULONG pulCount) {
    if (!ppid || !ptid || !pulCount) return ERROR_INVALID_PARAMETER;
    SemObject* object = ResolveSem(hmtx, SemKind::Mutex);
    if (!object) return ERROR_INVALID_HANDLE;
    ThreadRecord* me = CurrentThread();
    uint64_t owner = object->owner.load(std::memory_order_acquire);
    uint32_t requests = object->requests.load(std::memory_order_relaxed);
    bool died = false;
    if (owner != 0 && owner != me->ownerKey) {
        died = object->shared ? SharedOwnerEnded(*object)
                              : object->ownerDied.load(std::memory_order_acquire) != 0;
        if (object->shared && !died) owner = object->owner.load(std::memory_order_acquire);
    }
    Report(owner, requests, ppid, ptid, pulCount);
    return died ? ERROR_SEM_OWNER_DIED : NO_ERROR;
}
