// Readers-writer lock: a guard mutex over four counters and one wake-up
// event that is posted whenever the lock may have become free. Waiters never
// hold the guard while they wait, and re-test their entry rule after each
// wake-up because the event wakes all of them at once.
//
// Mode changes: a pending change counts as a waiting writer, so in
// writers-first mode new readers wait behind it; but the change itself waits
// only for the holders to leave, not for waiting readers or other pending
// changes, so it never waits on a thread that waits on it. After the switch
// the waiters are woken to re-test under the new mode.
//
// A refused request (its wait timed out) may have been the only thing
// keeping others out, for instance a writer in writers-first mode that a
// thread already reading was waiting behind: its departure wakes the
// waiters when one of them may now enter.
#include "semcalls.h"

namespace {

void Take(HMTX guard) { DosRequestMutexSem(guard, SEM_INDEFINITE_WAIT); }

}  // namespace

bRWSemaphore::bRWSemaphore(lockingMode mode) : mode(mode) {
    DosCreateEventSem(nullptr, &wakeUp, 0, FALSE);
    DosCreateMutexSem(nullptr, &guard, 0, FALSE);
}

bRWSemaphore::~bRWSemaphore() {
    DosCloseMutexSem(guard);
    DosCloseEventSem(wakeUp);
}

bool bRWSemaphore::sharedMayEnter() const {
    return exclusiveHolders == 0 && (mode == readersFirst || exclusiveWaiters == 0);
}

bool bRWSemaphore::exclusiveMayEnter() const {
    return sharedHolders == 0 && exclusiveHolders == 0 &&
           (mode == writersFirst || sharedWaiters == 0);
}

void bRWSemaphore::wakeIfRoom() {
    if ((sharedWaiters != 0 && sharedMayEnter()) || (exclusiveWaiters != 0 && exclusiveMayEnter()))
        DosPostEventSem(wakeUp);
}

bool bRWSemaphore::waitOutside(ULONG timeout) {
    DosReleaseMutexSem(guard);
    const APIRET rc = DosWaitEventSem(wakeUp, timeout);
    Take(guard);
    return rc == NO_ERROR;
}

unsigned long bRWSemaphore::Request(unsigned long exclusive, long timeout) {
    const bool writer = exclusive != 0;
    uint32_t& waiters = writer ? exclusiveWaiters : sharedWaiters;
    const ULONG wait = tsr::sem::PlatformTimeout(timeout);
    Take(guard);
    ++waiters;
    bool granted = true;
    while (granted && !(writer ? exclusiveMayEnter() : sharedMayEnter()))
        granted = waitOutside(wait);
    --waiters;
    if (granted) {
        if (writer)
            exclusiveHolders = 1;
        else
            ++sharedHolders;
        ULONG posts = 0;
        DosResetEventSem(wakeUp, &posts);
    } else {
        wakeIfRoom();
    }
    DosReleaseMutexSem(guard);
    return granted;
}

unsigned long bRWSemaphore::Release() {
    Take(guard);
    uint32_t remainder = 0;
    if (exclusiveHolders != 0)
        remainder = --exclusiveHolders;
    else if (sharedHolders != 0)
        remainder = --sharedHolders;
    if (remainder == 0) DosPostEventSem(wakeUp);
    return DosReleaseMutexSem(guard);
}

unsigned long bRWSemaphore::SetMode(lockingMode newMode) {
    Take(guard);
    if (newMode != mode) {
        ++exclusiveWaiters;
        while (sharedHolders != 0 || exclusiveHolders != 0) waitOutside(SEM_INDEFINITE_WAIT);
        --exclusiveWaiters;
        mode = newMode;
        wakeIfRoom();
    }
    return DosReleaseMutexSem(guard);
}

bRWSemaphore::lockingMode bRWSemaphore::Mode() const {
    Take(guard);
    const lockingMode current = mode;
    DosReleaseMutexSem(guard);
    return current;
}

bRWSemaphore::Counts bRWSemaphore::GetCounts() {
    Take(guard);
    const Counts counts{exclusiveHolders, sharedHolders, exclusiveWaiters, sharedWaiters};
    DosReleaseMutexSem(guard);
    return counts;
}
