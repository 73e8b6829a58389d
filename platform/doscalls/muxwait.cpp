// Mux-wait semaphores: a list of event or mutex semaphores waited on for any
// one member or for all of them.
//
// A mux-wait is a semaphore object of its own kind, private, shared or named
// like the others, whose records sit under its lock.  A waiter counts itself
// among the listeners of the list and of every member, so that each change
// reported by NotifyChanged wakes it, and sleeps on all their change counters
// at once (futex_waitv): it never polls.  A shared mutex member is also
// watched on its lock word, which the system changes and wakes when the
// owner process ends while holding it.
//
// Waiting for all mutexes takes each with an immediate request and gives all
// back when one is busy, so a waiter never holds some members while blocked
// on others: no deadlock, and no thread sees it holding only part of the list.
#include <algorithm>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "internal.h"

namespace tsr::dos {
namespace {

// ---- Records -------------------------------------------------------------------

struct Member {
    SEMRECORD record;
    SemObject* object;
    // The member's words as they were before the last try.
    uint32_t seenChanges = 0;
    uint32_t seenLock = 0;
    bool lockWatched = false;
};

// Kind of a member handle as this process sees it; None when it is no open
// event or mutex.
SemKind KindOf(HSEM handle, SemObject** object) {
    for (SemKind kind : {SemKind::Event, SemKind::Mutex, SemKind::MuxWait}) {
        if ((*object = ResolveSem(handle, kind))) return kind;
    }
    return SemKind::None;
}

// Checks that a record may join a list of muxShared sharing whose members are
// of kind listKind (None for an empty list).
APIRET CheckMember(const SEMRECORD& record, bool muxShared, SemKind listKind) {
    SemObject* object = nullptr;
    SemKind kind = KindOf(record.hsemCur, &object);
    if (kind == SemKind::None) return ERROR_INVALID_HANDLE;
    if (kind == SemKind::MuxWait) return ERROR_WRONG_TYPE;
    // Another process cannot reach a private member of a shared list.
    if (muxShared && !object->shared) return ERROR_WRONG_TYPE;
    if (listKind != SemKind::None && kind != listKind) return ERROR_WRONG_TYPE;
    return NO_ERROR;
}

SemKind ListKind(const SemObject& mux) {
    if (mux.muxCount == 0) return SemKind::None;
    SemObject* object = nullptr;
    return KindOf(mux.muxRecords[0].hsemCur, &object);
}

bool Contains(const SemObject& mux, HSEM handle) {
    for (uint32_t i = 0; i < mux.muxCount; ++i)
        if (mux.muxRecords[i].hsemCur == handle) return true;
    return false;
}

// Appends a record to the list; lock held.
APIRET AddRecord(SemObject& mux, const SEMRECORD& record) {
    if (Contains(mux, record.hsemCur)) return ERROR_DUPLICATE_HANDLE;
    if (mux.muxCount >= kMaxMuxRecords) return ERROR_TOO_MANY_SEMAPHORES;
    APIRET rc = CheckMember(record, mux.shared, ListKind(mux));
    if (rc != NO_ERROR) return rc;
    mux.muxRecords[mux.muxCount++] = record;
    return NO_ERROR;
}

APIRET DeleteRecord(SemObject& mux, HSEM handle) {
    for (uint32_t i = 0; i < mux.muxCount; ++i) {
        if (mux.muxRecords[i].hsemCur != handle) continue;
        for (uint32_t j = i + 1; j < mux.muxCount; ++j) mux.muxRecords[j - 1] = mux.muxRecords[j];
        mux.muxCount--;
        return NO_ERROR;
    }
    return ERROR_INVALID_HANDLE;
}

// Runs step on the mux-wait of a handle with its lock held; a change it
// reports wakes the waiters.
template <typename Step>
APIRET WithMux(HMUX hmux, Step&& step) {
    SemObject* mux = ResolveSem(hmux, SemKind::MuxWait);
    if (!mux) return ERROR_INVALID_HANDLE;
    LockObject(*mux);
    APIRET rc =
        mux->handle.load(std::memory_order_relaxed) == hmux ? step(*mux) : ERROR_INVALID_HANDLE;
    pthread_mutex_unlock(&mux->lock);
    if (rc == NO_ERROR) NotifyChanged(*mux);
    return rc;
}

void SetupMux(SemObject& mux, BOOL flags) {
    LockObject(mux);
    mux.listeners.store(0, std::memory_order_relaxed);
    mux.muxFlags = flags;
    mux.muxCount = 0;
    pthread_mutex_unlock(&mux.lock);
}

// ---- Members opened with a shared list -----------------------------------------

// Opening a shared list opens its members in the process (so that their
// handles work here); closing that open closes them again.
class MemberOpens {
public:
    void Opened(HMUX hmux, std::vector<SEMRECORD> members) {
        std::lock_guard<std::mutex> hold(lock_);
        opens_[hmux].push_back(std::move(members));
    }
    void Closed(HMUX hmux) {
        std::vector<SEMRECORD> members;
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = opens_.find(hmux);
            if (found == opens_.end()) return;
            members = std::move(found->second.back());
            found->second.pop_back();
            if (found->second.empty()) opens_.erase(found);
        }
        for (const SEMRECORD& member : members) CloseMember(member.hsemCur);
    }
    static void CloseMember(HSEM handle) {
        if (DosCloseEventSem(handle) == ERROR_INVALID_HANDLE) DosCloseMutexSem(handle);
    }

private:
    std::mutex lock_;
    std::map<HMUX, std::vector<std::vector<SEMRECORD>>> opens_;
};

MemberOpens& TheMemberOpens() {
    static auto* opens = new MemberOpens;  // lives to the end of the process
    return *opens;
}

// Opens the members of a list this process just opened; the records are
// copied under the list's lock.
void OpenMembers(HMUX hmux, SemObject& mux) {
    LockObject(mux);
    std::vector<SEMRECORD> records(mux.muxRecords, mux.muxRecords + mux.muxCount);
    pthread_mutex_unlock(&mux.lock);
    std::vector<SEMRECORD> opened;
    for (const SEMRECORD& record : records) {
        HSEM handle = record.hsemCur;
        if (DosOpenEventSem(nullptr, &handle) == NO_ERROR ||
            DosOpenMutexSem(nullptr, &handle) == NO_ERROR)
            opened.push_back(record);
    }
    TheMemberOpens().Opened(hmux, std::move(opened));
}

// ---- Waiting -------------------------------------------------------------------

// Futex words a waiter sleeps on; the kernel takes at most this many.
constexpr size_t kMaxWords = 128;

class WordSet {
public:
    void Add(std::atomic<uint32_t>& word, uint32_t seen, bool shared) {
        if (size_ == kMaxWords) return;
        futex_waitv& entry = words_[size_++];
        entry.val = seen;
        entry.uaddr = reinterpret_cast<uintptr_t>(&word);
        entry.flags = FUTEX_32 | (shared ? 0 : FUTEX_PRIVATE_FLAG);
        entry.__reserved = 0;
    }
    // Sleeps until one word changes or is woken, at most until deadline (null:
    // no limit).  A platform wait, called without locks held: a thread killed
    // meanwhile ends here.
    void Wait(const timespec* deadline) {
        AtSafePoint([&] {
            syscall(SYS_futex_waitv, words_, static_cast<unsigned>(size_), 0u, deadline,
                    CLOCK_MONOTONIC);
        });
    }

private:
    futex_waitv words_[kMaxWords];
    size_t size_ = 0;
};

// The futex word inside a process-shared robust mutex: the owner's thread id,
// FUTEX_WAITERS while someone sleeps on it, FUTEX_OWNER_DIED once the system
// handed it on.
std::atomic<uint32_t>& LockWord(SemObject& object) {
    return *reinterpret_cast<std::atomic<uint32_t>*>(&object.lock.__data.__lock);
}

// Watches the lock word of a held shared mutex: marking it waited for makes
// its release, and the end of its owner, wake the word.  False when it is
// free: nothing to watch.
bool WatchLock(SemObject& object, uint32_t& seen) {
    std::atomic<uint32_t>& word = LockWord(object);
    seen = word.load(std::memory_order_acquire);
    while ((seen & FUTEX_TID_MASK) != 0) {
        if ((seen & FUTEX_WAITERS) || word.compare_exchange_weak(seen, seen | FUTEX_WAITERS)) {
            seen |= FUTEX_WAITERS;
            return true;
        }
    }
    return false;
}

// A wake that the lock word of a free mutex gave this waiter goes on to the
// next sleeper, which may be a thread blocked requesting the mutex: both try
// for it, and the one that loses marks the word waited for again.
void PassOnLockWake(SemObject& object) {
    std::atomic<uint32_t>& word = LockWord(object);
    if ((word.load(std::memory_order_acquire) & FUTEX_TID_MASK) != 0) return;
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

// The post generation of an event member when the wait first saw it: the
// member counts as posted when it is posted now or was posted since (a post
// releases every waiter even when the event is reset at once).
struct EventStart {
    HSEM handle;
    uint32_t generation;
};

class Waiter {
public:
    Waiter(HMUX hmux, SemObject& mux) : hmux_(hmux), mux_(mux), onList_(hmux, mux.listeners) {}

    APIRET Run(ULONG timeout, ULONG* user) {
        timespec deadline = DeadlineAfter(timeout == SEM_INDEFINITE_WAIT ? 0 : timeout);
        for (;;) {
            uint32_t seenMux = mux_.changes.load(std::memory_order_acquire);
            APIRET rc = Snapshot();
            if (rc != NO_ERROR) return rc;
            Listen();
            blocker_ = kAll;
            if ((rc = Try(user)) != ERROR_SEM_TIMEOUT || timeout == SEM_IMMEDIATE_RETURN) return rc;
            if (timeout != SEM_INDEFINITE_WAIT && NsUntil(deadline) <= 0) return ERROR_SEM_TIMEOUT;
            WordSet words;
            words.Add(mux_.changes, seenMux, mux_.shared);
            for (size_t i = 0; i < memberCount_; ++i)
                if (blocker_ == kAll || blocker_ == i) AddWords(members_[i], words);
            words.Wait(timeout == SEM_INDEFINITE_WAIT ? nullptr : &deadline);
            for (const Member& member : *this)
                if (member.lockWatched) PassOnLockWake(*member.object);
        }
    }

private:
    // Copies the records and resolves the members.
    APIRET Snapshot() {
        SEMRECORD records[kMaxMuxRecords];
        LockObject(mux_);
        bool live = mux_.handle.load(std::memory_order_relaxed) == hmux_;
        size_t count = live ? mux_.muxCount : 0;
        std::copy(mux_.muxRecords, mux_.muxRecords + count, records);
        waitAll_ = (mux_.muxFlags & DCMW_WAIT_ALL) != 0;
        pthread_mutex_unlock(&mux_.lock);
        if (!live) return ERROR_INVALID_HANDLE;
        if (count == 0) return ERROR_EMPTY_MUXWAIT;
        memberCount_ = 0;
        for (size_t i = 0; i < count; ++i) {
            SemObject* object = nullptr;
            SemKind kind = KindOf(records[i].hsemCur, &object);
            if (kind != SemKind::Event && kind != SemKind::Mutex) return ERROR_INVALID_HANDLE;
            members_[memberCount_++] = {records[i], object};
            kind_ = kind;
        }
        return NO_ERROR;
    }

    const Member* begin() const { return members_; }
    const Member* end() const { return members_ + memberCount_; }

    // Counts this thread among the listeners of every member and notes the
    // words to sleep on.
    void Listen() {
        for (auto& count : counts_) count.reset();
        for (size_t i = 0; i < memberCount_; ++i) {
            Member& member = members_[i];
            counts_[i].emplace(member.record.hsemCur, member.object->listeners);
            member.seenChanges = member.object->changes.load(std::memory_order_acquire);
            member.lockWatched = kind_ == SemKind::Mutex && member.object->shared &&
                                 WatchLock(*member.object, member.seenLock);
        }
    }

    static void AddWords(Member& member, WordSet& words) {
        words.Add(member.object->changes, member.seenChanges, member.object->shared);
        if (member.lockWatched) words.Add(LockWord(*member.object), member.seenLock, true);
    }

    APIRET Try(ULONG* user) {
        if (kind_ == SemKind::Event) return waitAll_ ? AllEvents(user) : AnyEvent(user);
        return waitAll_ ? AllMutexes(user) : AnyMutex(user);
    }

    bool Posted(const Member& member) {
        SemObject& object = *member.object;
        LockObject(object);
        bool live = object.handle.load(std::memory_order_relaxed) == member.record.hsemCur;
        uint32_t generation = object.postGeneration;
        bool posted = object.postCount != 0 ||
                      generation != StartGeneration(member.record.hsemCur, generation);
        pthread_mutex_unlock(&object.lock);
        return live && posted;
    }

    uint32_t StartGeneration(HSEM handle, uint32_t now) {
        for (size_t i = 0; i < startCount_; ++i)
            if (starts_[i].handle == handle) return starts_[i].generation;
        if (startCount_ < kMaxMuxRecords) starts_[startCount_++] = {handle, now};
        return now;
    }

    APIRET AnyEvent(ULONG* user) {
        for (const Member& member : *this) {
            if (!Posted(member)) continue;
            *user = member.record.ulUser;
            return NO_ERROR;
        }
        return ERROR_SEM_TIMEOUT;
    }

    APIRET AllEvents(ULONG* user) {
        for (const Member& member : *this)
            if (!Posted(member)) return ERROR_SEM_TIMEOUT;
        *user = members_[memberCount_ - 1].record.ulUser;
        return NO_ERROR;
    }

    APIRET AnyMutex(ULONG* user) {
        for (const Member& member : *this) {
            APIRET rc = DosRequestMutexSem(member.record.hsemCur, SEM_IMMEDIATE_RETURN);
            if (rc == ERROR_SEM_TIMEOUT) continue;
            if (rc == NO_ERROR || rc == ERROR_SEM_OWNER_DIED) *user = member.record.ulUser;
            return rc;
        }
        return ERROR_SEM_TIMEOUT;
    }

    // Takes every mutex or, when one is busy, gives back the ones it took.  A
    // member found abandoned and given back stays marked for its next taker.
    APIRET AllMutexes(ULONG* user) {
        bool abandoned[kMaxMuxRecords] = {};
        size_t firstAbandoned = memberCount_;
        for (size_t i = 0; i < memberCount_; ++i) {
            APIRET rc = DosRequestMutexSem(members_[i].record.hsemCur, SEM_IMMEDIATE_RETURN);
            if (rc == ERROR_SEM_OWNER_DIED) {
                abandoned[i] = true;
                if (firstAbandoned == memberCount_) firstAbandoned = i;
            } else if (rc != NO_ERROR) {
                // Only the busy member is waited on: giving back the others
                // changes them, and must not wake this waiter again.
                blocker_ = i;
                GiveBack(i, abandoned);
                return rc;
            }
        }
        bool died = firstAbandoned != memberCount_;
        *user = members_[died ? firstAbandoned : memberCount_ - 1].record.ulUser;
        return died ? ERROR_SEM_OWNER_DIED : NO_ERROR;
    }

    void GiveBack(size_t taken, const bool* abandoned) {
        while (taken-- > 0) {
            if (abandoned[taken])
                members_[taken].object->ownerDied.store(1, std::memory_order_release);
            DosReleaseMutexSem(members_[taken].record.hsemCur);
        }
    }

    HMUX hmux_;
    SemObject& mux_;
    WaitCount onList_;
    Member members_[kMaxMuxRecords];
    size_t memberCount_ = 0;
    // Event members seen so far; a full table treats later ones as new.
    EventStart starts_[kMaxMuxRecords];
    size_t startCount_ = 0;
    std::optional<WaitCount> counts_[kMaxMuxRecords];
    SemKind kind_ = SemKind::None;
    bool waitAll_ = false;
    // The member a wait for all mutexes found busy; kAll: wait on every one.
    static constexpr size_t kAll = kMaxMuxRecords;
    size_t blocker_ = kAll;
};

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosCreateMuxWaitSem(PCSZ pszName, PHMUX phmux, ULONG cSemRec,
                                               PSEMRECORD pSemRec, ULONG flAttr) {
    ULONG wait = flAttr & (DCMW_WAIT_ANY | DCMW_WAIT_ALL);
    if (!phmux || (flAttr & ~(wait | DC_SEM_SHARED)) != 0 || (cSemRec != 0 && !pSemRec) ||
        (wait != DCMW_WAIT_ANY && wait != DCMW_WAIT_ALL))
        return ERROR_INVALID_PARAMETER;
    if (cSemRec > kMaxMuxRecords) return ERROR_TOO_MANY_SEMAPHORES;
    // The records are checked before the list exists: a failed create leaves nothing.
    SemObject scratch;
    scratch.shared = pszName != nullptr || (flAttr & DC_SEM_SHARED) != 0;
    for (ULONG i = 0; i < cSemRec; ++i) {
        APIRET rc = AddRecord(scratch, pSemRec[i]);
        if (rc != NO_ERROR) return rc;
    }
    HMUX made = 0;
    APIRET rc = CreateSem(SemKind::MuxWait, pszName, flAttr & DC_SEM_SHARED, wait, &made, SetupMux);
    if (rc != NO_ERROR) return rc;
    SemObject* mux = ResolveSem(made, SemKind::MuxWait);
    LockObject(*mux);
    std::copy(scratch.muxRecords, scratch.muxRecords + scratch.muxCount, mux->muxRecords);
    mux->muxCount = scratch.muxCount;
    pthread_mutex_unlock(&mux->lock);
    *phmux = made;
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosOpenMuxWaitSem(PCSZ pszName, PHMUX phmux) {
    APIRET rc = OpenSem(SemKind::MuxWait, pszName, phmux);
    if (rc != NO_ERROR) return rc;
    SemObject* mux = ResolveSem(*phmux, SemKind::MuxWait);
    if (mux && mux->shared) OpenMembers(*phmux, *mux);
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosCloseMuxWaitSem(HMUX hmux) {
    APIRET rc = CloseSem(SemKind::MuxWait, hmux, RetireUnlessWaited);
    if (rc == NO_ERROR) TheMemberOpens().Closed(hmux);
    return rc;
}

extern "C" APIRET APIENTRY DosAddMuxWaitSem(HMUX hmux, PSEMRECORD pSemRec) {
    if (!pSemRec) return ERROR_INVALID_PARAMETER;
    return WithMux(hmux, [pSemRec](SemObject& mux) { return AddRecord(mux, *pSemRec); });
}

extern "C" APIRET APIENTRY DosDeleteMuxWaitSem(HMUX hmux, HSEM hSem) {
    return WithMux(hmux, [hSem](SemObject& mux) { return DeleteRecord(mux, hSem); });
}

// With *pcSemRec too small for the records, answers ERROR_PARAM_TOO_SMALL and
// the number needed.
extern "C" APIRET APIENTRY DosQueryMuxWaitSem(HMUX hmux, PULONG pcSemRec, PSEMRECORD pSemRec,
                                              PULONG pflAttr) {
    if (!pcSemRec || !pflAttr || (*pcSemRec != 0 && !pSemRec)) return ERROR_INVALID_PARAMETER;
    SemObject* mux = ResolveSem(hmux, SemKind::MuxWait);
    if (!mux) return ERROR_INVALID_HANDLE;
    LockObject(*mux);
    APIRET rc = NO_ERROR;
    if (mux->handle.load(std::memory_order_relaxed) != hmux) {
        rc = ERROR_INVALID_HANDLE;
    } else {
        if (*pcSemRec < mux->muxCount)
            rc = ERROR_PARAM_TOO_SMALL;
        else
            std::copy(mux->muxRecords, mux->muxRecords + mux->muxCount, pSemRec);
        *pcSemRec = mux->muxCount;
        *pflAttr = mux->muxFlags | (mux->shared ? DC_SEM_SHARED : 0);
    }
    pthread_mutex_unlock(&mux->lock);
    return rc;
}

extern "C" APIRET APIENTRY DosWaitMuxWaitSem(HMUX hmux, ULONG ulTimeout, PULONG pulUser) {
    if (!pulUser) return ERROR_INVALID_PARAMETER;
    SemObject* mux = ResolveSem(hmux, SemKind::MuxWait);
    if (!mux) return ERROR_INVALID_HANDLE;
    Waiter waiter(hmux, *mux);
    return waiter.Run(ulTimeout, pulUser);
}
