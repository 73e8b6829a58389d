// Event semaphores.  The post count says whether the event is posted; the
// post generation changes at every post, and a waiter leaves when it sees a
// new generation, so one post releases every thread waiting at that moment
// even if the event is reset again before they run.
#include <errno.h>

#include "internal.h"

namespace tsr::dos {
namespace {

constexpr uint32_t kMaxPosts = 0xFFFF;

void SetupEvent(SemObject& object, BOOL posted) {
    LockObject(object);
    object.listeners.store(0, std::memory_order_relaxed);
    object.postCount = posted ? 1 : 0;
    pthread_mutex_unlock(&object.lock);
}

// Runs step on the event of a handle with its lock held.
template <typename Step>
APIRET WithEvent(HEV hev, Step&& step) {
    SemObject* object = ResolveSem(hev, SemKind::Event);
    if (!object) return ERROR_INVALID_HANDLE;
    LockObject(*object);
    APIRET rc = object->handle.load(std::memory_order_relaxed) == hev ? step(*object)
                                                                      : ERROR_INVALID_HANDLE;
    pthread_mutex_unlock(&object->lock);
    return rc;
}

// Called and returns with the lock held; lets it go while it waits.
APIRET Wait(HEV hev, SemObject& object, ULONG timeout) {
    if (object.postCount != 0) return NO_ERROR;
    if (timeout == SEM_IMMEDIATE_RETURN) return ERROR_SEM_TIMEOUT;
    timespec deadline = DeadlineAfter(timeout);
    uint32_t generation = object.postGeneration;
    WaitCount counted(hev, object.listeners);
    while (object.postGeneration == generation) {
        int64_t left = -1;
        if (timeout != SEM_INDEFINITE_WAIT && (left = NsUntil(deadline)) <= 0)
            return ERROR_SEM_TIMEOUT;
        // A post changes the word under the lock, after this read: the futex
        // wait either sees the new value or is woken.
        uint32_t seen = object.changes.load(std::memory_order_acquire);
        pthread_mutex_unlock(&object.lock);
        FutexWait(object.changes, seen, left, object.shared);
        LockObject(object);
    }
    return NO_ERROR;
}

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState) {
    return CreateSem(SemKind::Event, pszName, flAttr, fState, phev, SetupEvent);
}

extern "C" APIRET APIENTRY DosOpenEventSem(PCSZ pszName, PHEV phev) {
    return OpenSem(SemKind::Event, pszName, phev);
}

extern "C" APIRET APIENTRY DosCloseEventSem(HEV hev) {
    return CloseSem(SemKind::Event, hev, RetireUnlessWaited);
}

extern "C" APIRET APIENTRY DosResetEventSem(HEV hev, PULONG pulPostCt) {
    if (!pulPostCt) return ERROR_INVALID_PARAMETER;
    return WithEvent(hev, [pulPostCt](SemObject& object) -> APIRET {
        *pulPostCt = object.postCount;
        if (object.postCount == 0) return ERROR_ALREADY_RESET;
        object.postCount = 0;
        return NO_ERROR;
    });
}

// The count still rises on a posted event, which answers ERROR_ALREADY_POSTED.
extern "C" APIRET APIENTRY DosPostEventSem(HEV hev) {
    return WithEvent(hev, [](SemObject& object) -> APIRET {
        if (object.postCount >= kMaxPosts) return ERROR_TOO_MANY_POSTS;
        APIRET rc = object.postCount != 0 ? ERROR_ALREADY_POSTED : NO_ERROR;
        object.postCount++;
        object.postGeneration++;
        NotifyChanged(object);
        return rc;
    });
}

extern "C" APIRET APIENTRY DosWaitEventSem(HEV hev, ULONG ulTimeout) {
    return WithEvent(hev,
                     [hev, ulTimeout](SemObject& object) { return Wait(hev, object, ulTimeout); });
}

extern "C" APIRET APIENTRY DosQueryEventSem(HEV hev, PULONG pulPostCt) {
    if (!pulPostCt) return ERROR_INVALID_PARAMETER;
    return WithEvent(hev, [pulPostCt](SemObject& object) -> APIRET {
        *pulPostCt = object.postCount;
        return NO_ERROR;
    });
}
