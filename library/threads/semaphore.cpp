/*
 * Wraps the platform's mutex and event semaphores in objects that hold one handle and the last
 * stored return code. Creating and opening go through a table of calls for the kind and end in one
 * shared step that takes over the new handle. Requests, posts, waits and queries then work on that
 * handle and leave their result in rc, which later questions about time-outs or a dead owner read
 * back. The derived destructors close what is still held, because the base class does not know
 * which close call fits.
 */
#include <os2/tsrstr.h>

#include "semcalls.h"

namespace tsr::sem {

namespace {

// On failure only rc changes: a semaphore held from before stays open and usable.
unsigned long Adopt(bSemaphore& sem, APIRET rc, ULONG fresh, CloseCall close) {
    sem.rc = rc;
    if (rc != NO_ERROR) return rc;
    // The old handle is given up only once the new one exists. The result of this close is
    // dropped, so rc still describes the create or open call.
    if (sem.handle != 0) close(sem.handle);
    sem.handle = fresh;
    sem.open = 1;
    return rc;
}

}  // namespace

unsigned long Create(bSemaphore& sem, const KindCalls& calls, const char* name,
                     unsigned long shared, unsigned long initial) {
    ULONG fresh = 0;
    // Any nonzero initial value becomes 1, so 5 also means owned for a mutex and posted for an
    // event.
    const APIRET rc = calls.create(tsr::Psz(name), &fresh, SharedAttribute(shared), initial != 0);
    return Adopt(sem, rc, fresh, calls.close);
}

unsigned long Open(bSemaphore& sem, const KindCalls& calls, const char* name) {
    ULONG fresh = 0;
    const APIRET rc = calls.open(tsr::Psz(name), &fresh);
    return Adopt(sem, rc, fresh, calls.close);
}

// A semaphore the platform refuses to close because it is in use keeps its
// handle, so that it can be released and closed again instead of leaking.
unsigned long Close(bSemaphore& sem, CloseCall close) {
    // This answer is not stored, so rc still tells the result of the last platform call.
    if (sem.handle == 0) return ERROR_SEM_NOT_FOUND;
    sem.rc = close(sem.handle);
    if (sem.rc == ERROR_SEM_BUSY) return sem.rc;
    // Reached after success and after errors other than busy, so a handle the platform rejects is
    // forgotten too.
    sem.handle = 0;
    sem.open = 0;
    return sem.rc;
}

// Leaves the handle field as it is, which suits only an object that is about to go away.
void Discard(bSemaphore& sem, CloseCall close) {
    if (sem.handle != 0) close(sem.handle);
}

}  // namespace tsr::sem

// ---- bSemaphore ----------------------------------------------------------

bSemaphore::bSemaphore(bSemType kind, unsigned long user)
    : kind(kind), user(static_cast<uint32_t>(user)) {}

// Takes a handle that exists already, without a platform call. An object of this base class never
// closes it.
bSemaphore::bSemaphore(bSemType kind, unsigned long handle, unsigned long user)
    : kind(kind), handle(static_cast<uint32_t>(handle)), user(static_cast<uint32_t>(user)) {}

bSemaphore::~bSemaphore() = default;

unsigned long bSemaphore::RequestTimeOut() const { return rc == ERROR_SEM_TIMEOUT; }

// ---- bMutexSemaphore -----------------------------------------------------

bMutexSemaphore::bMutexSemaphore(unsigned long user, unsigned long shared, unsigned long owned)
    : bSemaphore(bSemMutex, user) {
    // A constructor cannot answer the return code, so the caller has to look at rc, as the
    // semaphore list does with its temporary mutex.
    tsr::sem::Create(*this, tsr::sem::mutexCalls, nullptr, shared, owned);
}

bMutexSemaphore::bMutexSemaphore(Deferred, unsigned long user) : bSemaphore(bSemMutex, user) {}

bMutexSemaphore::~bMutexSemaphore() { tsr::sem::Discard(*this, DosCloseMutexSem); }

unsigned long bMutexSemaphore::Close() { return tsr::sem::Close(*this, DosCloseMutexSem); }

// Answers 1 for success, while Release and the event Wait answer the return code, where 0 is
// success. A time-out gives 0 here and leaves ERROR_SEM_TIMEOUT in rc for RequestTimeOut.
unsigned long bMutexSemaphore::Request(long timeout) {
    rc = DosRequestMutexSem(handle, tsr::sem::PlatformTimeout(timeout));
    return rc == NO_ERROR;
}

unsigned long bMutexSemaphore::Release() {
    rc = DosReleaseMutexSem(handle);
    return rc;
}

// Overwrites rc, so a time-out noted by an earlier Request is no longer visible after asking for
// the owner. A failed query answers zeros in all fields.
bMutexSemaphore::Owner bMutexSemaphore::queryOwner() {
    Owner owner{};
    rc = DosQueryMutexSem(handle, &owner.process, &owner.thread, &owner.count);
    if (rc != NO_ERROR) owner = Owner{};
    return owner;
}

unsigned long bMutexSemaphore::OwnedProcess() { return queryOwner().process; }

unsigned long bMutexSemaphore::OwnedThread() { return queryOwner().thread; }

unsigned long bMutexSemaphore::GetRequestCount() { return queryOwner().count; }

// A dead owner reported by the last stored call is enough. Otherwise the platform is asked afresh
// into locals, and rc is left alone.
unsigned long bMutexSemaphore::IsOwnerDead() {
    if (rc == ERROR_SEM_OWNER_DIED) return 1;
    PID process = 0;
    TID thread = 0;
    ULONG count = 0;
    return DosQueryMutexSem(handle, &process, &thread, &count) == ERROR_SEM_OWNER_DIED;
}

// ---- bEventSemaphore -----------------------------------------------------

bEventSemaphore::bEventSemaphore(unsigned long user, unsigned long shared, unsigned long posted)
    : bSemaphore(bSemEvent, user) {
    tsr::sem::Create(*this, tsr::sem::eventCalls, nullptr, shared, posted);
}

bEventSemaphore::bEventSemaphore(Deferred, unsigned long user) : bSemaphore(bSemEvent, user) {}

bEventSemaphore::~bEventSemaphore() { tsr::sem::Discard(*this, DosCloseEventSem); }

unsigned long bEventSemaphore::Close() { return tsr::sem::Close(*this, DosCloseEventSem); }

unsigned long bEventSemaphore::Post() {
    rc = DosPostEventSem(handle);
    return rc;
}

// Answers the posts counted up to the reset. A 0 may also mean failure, and rc tells the two
// apart.
unsigned long bEventSemaphore::Reset() {
    ULONG posts = 0;
    rc = DosResetEventSem(handle, &posts);
    return rc == NO_ERROR ? posts : 0;
}

unsigned long bEventSemaphore::Wait(long timeout) {
    rc = DosWaitEventSem(handle, tsr::sem::PlatformTimeout(timeout));
    return rc;
}

unsigned long bEventSemaphore::GetPostingsCount() {
    ULONG posts = 0;
    rc = DosQueryEventSem(handle, &posts);
    return rc == NO_ERROR ? posts : 0;
}
