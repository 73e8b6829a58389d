// What mutex and event semaphores have in common: their objects, handles,
// names, the shared segment, and creating, opening and closing them.
//
// Private semaphores sit in a handle table of the process.  Shared and named
// ones sit in one POSIX shared memory segment per user with a fixed number of
// slots; the segment's header lock guards slot allocation and open counts.
// Each slot records the processes that have it open, so a slot whose openers
// all ended without closing it is reclaimed at the next create or open.
#include <os2/tsrstr.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/handletable.h"
#include "common/immortal.h"
#include "internal.h"

namespace tsr::dos {

// A process that has a slot open: how often, and how many of its threads
// wait on it now (so that the waits of a process that ended can be taken
// back from the semaphore's counts).
struct Opener {
    int32_t pid;
    uint32_t count;
    std::atomic<uint32_t> waiting;
};

namespace {

// ---- Objects -----------------------------------------------------------------

struct PrivateSem {
    SemObject object;
    uint32_t opens = 0;  // under bookLock
    PrivateSem() { InitSemObject(object, false); }
};

// Looked up on every call of a private semaphore: constant-initialised, so
// reaching it costs no guard, and never destroyed.
constinit Immortal<HandleTable<PrivateSem, 16>> privateTable;
HandleTable<PrivateSem, 16>& PrivateTable() { return *privateTable; }

// Guards the open counts of private semaphores and this process's counts of
// shared ones.
pthread_mutex_t bookLock = PTHREAD_MUTEX_INITIALIZER;

// ---- Shared segment ----------------------------------------------------------

constexpr uint32_t kSharedSlots = 256;
constexpr uint32_t kSlotBits = 10;  // index 1..kSharedSlots below the generation
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kGenerationMask = (kSharedHandleBit >> kSlotBits) - 1;
constexpr uint32_t kMaxOpeners = 32;
constexpr uint32_t kSegmentMagic = 0x54534D31;  // "TSM1"
constexpr unsigned kLayoutVersion = 4;

void ClearOpener(Opener& opener) {
    opener.pid = 0;
    opener.count = 0;
    opener.waiting.store(0, std::memory_order_relaxed);
}

struct SharedSlot {
    SemObject object;
    uint32_t initialised;
    uint32_t used;
    uint32_t generation;
    uint32_t opens;  // over all processes
    Opener openers[kMaxOpeners];
    char name[CCHMAXSEMNAME + 1];  // upper case, empty when unnamed
};

struct Segment {
    std::atomic<uint32_t> ready;
    pthread_mutex_t lock;
    SharedSlot slots[kSharedSlots];
};

// This process's opens of each shared slot: valid while handle matches.
struct LocalOpen {
    std::atomic<uint32_t> handle{0};
    uint32_t count = 0;
    std::atomic<Opener*> opener{nullptr};  // this process's entry in the slot
};
LocalOpen localOpens[kSharedSlots];

// Maps the segment, making and initialising it when this process is the
// first.  Null when shared memory is unavailable.
Segment* MapSegment() {
    char name[64];
    // The layout is part of the name: builds with another layout never meet.
    std::snprintf(name, sizeof name, "/tessera-sem-%u-v%u-%zu", static_cast<unsigned>(getuid()),
                  kLayoutVersion, sizeof(Segment));
    bool creator = true;
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        creator = false;
        fd = shm_open(name, O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd < 0) return nullptr;
    if (creator && ftruncate(fd, sizeof(Segment)) != 0) {
        close(fd);
        return nullptr;
    }
    // A second process may arrive between the creator's open and its resize.
    struct stat info {};
    for (int tries = 0; tries < 100000; ++tries) {
        if (fstat(fd, &info) != 0 || info.st_size >= static_cast<off_t>(sizeof(Segment))) break;
        sched_yield();
    }
    if (info.st_size < static_cast<off_t>(sizeof(Segment))) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (memory == MAP_FAILED) return nullptr;
    auto* segment = static_cast<Segment*>(memory);
    if (creator) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&segment->lock, &attr);
        pthread_mutexattr_destroy(&attr);
        segment->ready.store(kSegmentMagic, std::memory_order_release);
    }
    for (int tries = 0; tries < 100000; ++tries) {
        if (segment->ready.load(std::memory_order_acquire) == kSegmentMagic) return segment;
        sched_yield();
    }
    munmap(memory, sizeof(Segment));
    return nullptr;
}

Segment* TheSegment() {
    static Segment* const segment = MapSegment();
    return segment;
}

// Holds the segment's header lock for a scope.
class SegmentLock {
public:
    explicit SegmentLock(Segment& segment) : segment_(segment) {
        if (pthread_mutex_lock(&segment_.lock) == EOWNERDEAD)
            pthread_mutex_consistent(&segment_.lock);
    }
    ~SegmentLock() { pthread_mutex_unlock(&segment_.lock); }
    SegmentLock(const SegmentLock&) = delete;
    SegmentLock& operator=(const SegmentLock&) = delete;

private:
    Segment& segment_;
};

uint32_t SharedHandle(uint32_t index, uint32_t generation) {
    return kSharedHandleBit | (generation << kSlotBits) | (index + 1);
}

// Slot index of a shared handle, or -1.
int SlotOf(uint32_t handle) {
    if (!(handle & kSharedHandleBit)) return -1;
    uint32_t index = handle & kSlotMask;
    if (index == 0 || index > kSharedSlots) return -1;
    return static_cast<int>(index - 1);
}

bool ProcessEnded(int32_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Makes a free slot's lock consistent again (its last holder may have ended
// while holding it); false while a live thread still holds it, as the owner
// of a mutex that its process closed while owning it.
bool RecoverLock(SemObject& object) {
    int rc = pthread_mutex_trylock(&object.lock);
    if (rc == EOWNERDEAD) {
        pthread_mutex_consistent(&object.lock);
        rc = 0;
    }
    if (rc != 0) return false;
    pthread_mutex_unlock(&object.lock);
    return true;
}

// Ends the slot's semaphore.  Calls still under way see the cleared handle
// when they recheck it.
void FreeSlot(SharedSlot& slot) {
    slot.object.handle.store(0, std::memory_order_release);
    slot.object.kind.store(0, std::memory_order_release);
    NotifyChanged(slot.object);
    slot.used = 0;
    slot.opens = 0;
    slot.name[0] = '\0';
    for (Opener& opener : slot.openers) ClearOpener(opener);
}

// Takes back the waits that an ended process left counted on a semaphore.
void TakeBackWaits(SemObject& object, uint32_t waits) {
    if (waits == 0) return;
    bool mutex =
        object.kind.load(std::memory_order_relaxed) == static_cast<uint32_t>(SemKind::Mutex);
    (mutex ? object.waiters : object.listeners).fetch_sub(waits, std::memory_order_acq_rel);
}

// Drops the opens of processes that ended without closing; frees the slots
// nobody has open any more.  Header lock held.
void Sweep(Segment& segment) {
    for (SharedSlot& slot : segment.slots) {
        if (!slot.used) continue;
        for (Opener& opener : slot.openers) {
            if (opener.count == 0 || opener.pid == ProcessId() || !ProcessEnded(opener.pid))
                continue;
            slot.opens -= opener.count;
            TakeBackWaits(slot.object, opener.waiting.load(std::memory_order_relaxed));
            ClearOpener(opener);
        }
        if (slot.opens == 0) FreeSlot(slot);
    }
}

// Counts one more open of the slot by this process.  Header lock held.
APIRET AddOpener(SharedSlot& slot, uint32_t index) {
    Opener* mine = nullptr;
    Opener* empty = nullptr;
    for (Opener& opener : slot.openers) {
        if (opener.count != 0 && opener.pid == ProcessId()) mine = &opener;
        if (opener.count == 0 && !empty) empty = &opener;
    }
    if (!mine) {
        if (!empty) return ERROR_TOO_MANY_OPENS;
        mine = empty;
        ClearOpener(*mine);
        mine->pid = ProcessId();
    }
    if (mine->count == 0xFFFF) return ERROR_TOO_MANY_OPENS;
    mine->count++;
    slot.opens++;
    pthread_mutex_lock(&bookLock);
    LocalOpen& local = localOpens[index];
    uint32_t handle = slot.object.handle.load(std::memory_order_relaxed);
    if (local.handle.load(std::memory_order_relaxed) != handle) local.count = 0;
    local.count++;
    local.opener.store(mine, std::memory_order_relaxed);
    local.handle.store(handle, std::memory_order_release);
    pthread_mutex_unlock(&bookLock);
    return NO_ERROR;
}

// ---- Names -------------------------------------------------------------------

constexpr char kNamePrefix[] = "\\SEM32\\";
constexpr size_t kPrefixLength = sizeof kNamePrefix - 1;

// Checks a semaphore name and gives its upper-case form.
APIRET NormaliseName(PCSZ pszName, char (&out)[CCHMAXSEMNAME + 1]) {
    const char* name = tsr::Chars(pszName);
    size_t length = strnlen(name, CCHMAXSEMNAME + 1);
    if (length > CCHMAXSEMNAME) return ERROR_FILENAME_EXCED_RANGE;
    if (length <= kPrefixLength || strncasecmp(name, kNamePrefix, kPrefixLength) != 0)
        return ERROR_INVALID_NAME;
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[length] = '\0';
    return NO_ERROR;
}

SharedSlot* FindByName(Segment& segment, const char* name) {
    for (SharedSlot& slot : segment.slots)
        if (slot.used && std::strcmp(slot.name, name) == 0) return &slot;
    return nullptr;
}

// ---- Create, open, close -----------------------------------------------------

APIRET CreatePrivate(SemKind kind, BOOL initialState, HSEM* handle, SemSetup setup) {
    PrivateSem* sem = nullptr;
    uint32_t made = PrivateTable().Allocate(&sem);
    if (made == 0) return ERROR_TOO_MANY_HANDLES;
    pthread_mutex_lock(&bookLock);
    sem->opens = 1;
    pthread_mutex_unlock(&bookLock);
    setup(sem->object, initialState);
    sem->object.kind.store(static_cast<uint32_t>(kind), std::memory_order_release);
    sem->object.handle.store(made, std::memory_order_release);
    *handle = made;
    return NO_ERROR;
}

APIRET CreateShared(SemKind kind, const char* name, BOOL initialState, HSEM* handle,
                    SemSetup setup) {
    Segment* segment = TheSegment();
    if (!segment) return ERROR_NOT_ENOUGH_MEMORY;
    SegmentLock hold(*segment);
    Sweep(*segment);
    if (name[0] && FindByName(*segment, name)) return ERROR_DUPLICATE_NAME;
    for (uint32_t index = 0; index < kSharedSlots; ++index) {
        SharedSlot& slot = segment->slots[index];
        if (slot.used) continue;
        if (!slot.initialised) {
            InitSemObject(slot.object, true);
            slot.initialised = 1;
        } else if (!RecoverLock(slot.object)) {
            continue;
        }
        slot.generation = slot.generation % kGenerationMask + 1;
        slot.used = 1;
        slot.opens = 0;
        for (Opener& opener : slot.openers) ClearOpener(opener);
        std::strcpy(slot.name, name);
        uint32_t made = SharedHandle(index, slot.generation);
        setup(slot.object, initialState);
        slot.object.kind.store(static_cast<uint32_t>(kind), std::memory_order_release);
        slot.object.handle.store(made, std::memory_order_release);
        AddOpener(slot, index);
        *handle = made;
        return NO_ERROR;
    }
    return ERROR_TOO_MANY_SEMAPHORES;
}

APIRET OpenPrivate(SemKind kind, HSEM handle) {
    PrivateSem* sem = PrivateTable().Lookup(handle);
    if (!sem || sem->object.kind.load(std::memory_order_acquire) != static_cast<uint32_t>(kind))
        return ERROR_INVALID_HANDLE;
    pthread_mutex_lock(&bookLock);
    APIRET rc = ERROR_INVALID_HANDLE;
    if (sem->object.handle.load(std::memory_order_acquire) == handle) {
        rc = sem->opens < 0xFFFF ? NO_ERROR : ERROR_TOO_MANY_OPENS;
        if (rc == NO_ERROR) sem->opens++;
    }
    pthread_mutex_unlock(&bookLock);
    return rc;
}

// The open slot of a shared handle or a name, header lock held.
SharedSlot* FindShared(Segment& segment, SemKind kind, const char* name, HSEM handle) {
    SharedSlot* slot = nullptr;
    if (name[0]) {
        slot = FindByName(segment, name);
    } else if (int index = SlotOf(handle); index >= 0) {
        slot = &segment.slots[index];
    }
    if (!slot || !slot->used) return nullptr;
    if (slot->object.kind.load(std::memory_order_relaxed) != static_cast<uint32_t>(kind))
        return nullptr;
    if (!name[0] && slot->object.handle.load(std::memory_order_relaxed) != handle) return nullptr;
    return slot;
}

APIRET OpenShared(SemKind kind, const char* name, HSEM* handle) {
    Segment* segment = TheSegment();
    if (!segment) return ERROR_SEM_NOT_FOUND;
    SegmentLock hold(*segment);
    Sweep(*segment);
    SharedSlot* slot = FindShared(*segment, kind, name, *handle);
    if (!slot) return ERROR_SEM_NOT_FOUND;
    uint32_t index = static_cast<uint32_t>(slot - segment->slots);
    APIRET rc = AddOpener(*slot, index);
    if (rc == NO_ERROR) *handle = slot->object.handle.load(std::memory_order_relaxed);
    return rc;
}

APIRET ClosePrivate(HSEM handle, SemRetire retire) {
    PrivateSem* sem = PrivateTable().Lookup(handle);
    if (!sem) return ERROR_INVALID_HANDLE;
    pthread_mutex_lock(&bookLock);
    APIRET rc = NO_ERROR;
    if (sem->object.handle.load(std::memory_order_acquire) != handle) {
        rc = ERROR_INVALID_HANDLE;
    } else if (sem->opens > 1) {
        sem->opens--;
    } else {
        rc = retire(sem->object);
        if (rc == NO_ERROR) {
            sem->opens = 0;
            PrivateTable().Free(handle);
        }
    }
    pthread_mutex_unlock(&bookLock);
    if (rc == NO_ERROR) NotifyChanged(sem->object);
    return rc;
}

APIRET CloseShared(HSEM handle, SemRetire retire) {
    Segment* segment = TheSegment();
    SegmentLock hold(*segment);
    Sweep(*segment);  // openers that ended do not keep it alive
    uint32_t index = static_cast<uint32_t>(SlotOf(handle));
    SharedSlot& slot = segment->slots[index];
    LocalOpen& local = localOpens[index];
    pthread_mutex_lock(&bookLock);
    APIRET rc = NO_ERROR;
    Opener* mine = local.opener.load(std::memory_order_relaxed);
    if (local.handle.load(std::memory_order_relaxed) != handle ||
        slot.object.handle.load() != handle) {
        rc = ERROR_INVALID_HANDLE;
    } else if (slot.opens == 1) {
        rc = retire(slot.object);
    } else if (local.count == 1 && mine->waiting.load(std::memory_order_acquire) != 0) {
        rc = ERROR_SEM_BUSY;  // this process's last open, and its threads wait on it
    }
    if (rc == NO_ERROR) {
        if (--local.count == 0) local.handle.store(0, std::memory_order_release);
        if (--mine->count == 0) ClearOpener(*mine);
        if (--slot.opens == 0) FreeSlot(slot);
    }
    pthread_mutex_unlock(&bookLock);
    return rc;
}

}  // namespace

WaitCount::WaitCount(HSEM handle, std::atomic<uint32_t>& count) : count_(count) {
    count_.fetch_add(1, std::memory_order_acq_rel);
    if (int index = SlotOf(handle); index >= 0)
        opener_ = localOpens[index].opener.load(std::memory_order_relaxed);
    if (opener_) opener_->waiting.fetch_add(1, std::memory_order_acq_rel);
}

WaitCount::~WaitCount() {
    if (opener_) opener_->waiting.fetch_sub(1, std::memory_order_acq_rel);
    count_.fetch_sub(1, std::memory_order_acq_rel);
}

void ForEachPrivateSem(void (*visit)(SemObject& object, const void* context), const void* context) {
    PrivateTable().ForEachLive(
        [visit, context](uint32_t, PrivateSem& sem) { visit(sem.object, context); });
}

void InitSemObject(SemObject& object, bool shared) {
    object.shared = shared;
    int share = shared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE;
    pthread_mutexattr_t mutexAttr;
    pthread_mutexattr_init(&mutexAttr);
    pthread_mutexattr_setpshared(&mutexAttr, share);
    pthread_mutexattr_setrobust(&mutexAttr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&object.lock, &mutexAttr);
    pthread_mutexattr_destroy(&mutexAttr);
}

void LockObject(SemObject& object) {
    if (pthread_mutex_lock(&object.lock) == EOWNERDEAD) pthread_mutex_consistent(&object.lock);
}

APIRET RetireUnlessWaited(SemObject& object) {
    LockObject(object);
    bool busy = object.listeners.load(std::memory_order_relaxed) != 0;
    if (!busy) object.handle.store(0, std::memory_order_release);
    pthread_mutex_unlock(&object.lock);
    return busy ? ERROR_SEM_BUSY : NO_ERROR;
}

timespec DeadlineAfter(ULONG timeoutMs) {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    at.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1'000'000L;
    if (at.tv_nsec >= 1'000'000'000L) {
        at.tv_sec += 1;
        at.tv_nsec -= 1'000'000'000L;
    }
    return at;
}

int64_t NsUntil(const timespec& deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (deadline.tv_sec - now.tv_sec) * 1'000'000'000LL + (deadline.tv_nsec - now.tv_nsec);
}

SemObject* ResolveSem(HSEM handle, SemKind kind) {
    SemObject* object = nullptr;
    if (int index = SlotOf(handle); index >= 0) {
        if (localOpens[index].handle.load(std::memory_order_acquire) != handle) return nullptr;
        Segment* segment = TheSegment();
        if (!segment) return nullptr;
        object = &segment->slots[index].object;
    } else {
        // The object's own handle field decides whether the handle is live.
        PrivateSem* sem = PrivateTable().SlotObject(handle);
        if (!sem) return nullptr;
        object = &sem->object;
    }
    if (object->kind.load(std::memory_order_acquire) != static_cast<uint32_t>(kind)) return nullptr;
    if (object->handle.load(std::memory_order_acquire) != handle) return nullptr;
    return object;
}

APIRET CreateSem(SemKind kind, PCSZ name, ULONG attributes, BOOL initialState, HSEM* handle,
                 SemSetup setup) {
    if (!handle || (attributes & ~static_cast<ULONG>(DC_SEM_SHARED)) != 0)
        return ERROR_INVALID_PARAMETER;
    CurrentThread();
    char full[CCHMAXSEMNAME + 1] = "";
    if (name) {
        APIRET rc = NormaliseName(name, full);
        if (rc != NO_ERROR) return rc;
    }
    if (!name && !(attributes & DC_SEM_SHARED))
        return CreatePrivate(kind, initialState, handle, setup);
    return CreateShared(kind, full, initialState, handle, setup);
}

APIRET OpenSem(SemKind kind, PCSZ name, HSEM* handle) {
    if (!handle) return ERROR_INVALID_PARAMETER;
    CurrentThread();
    char full[CCHMAXSEMNAME + 1] = "";
    if (name) {
        APIRET rc = NormaliseName(name, full);
        if (rc != NO_ERROR) return rc;
    } else if (*handle == 0) {
        return ERROR_INVALID_PARAMETER;
    } else if (!(*handle & kSharedHandleBit)) {
        return OpenPrivate(kind, *handle);
    }
    return OpenShared(kind, full, handle);
}

APIRET CloseSem(SemKind kind, HSEM handle, SemRetire retire) {
    if (!ResolveSem(handle, kind)) return ERROR_INVALID_HANDLE;
    if (handle & kSharedHandleBit) return CloseShared(handle, retire);
    return ClosePrivate(handle, retire);
}

}  // namespace tsr::dos
