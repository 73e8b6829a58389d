// Threads and synchronisation: event listeners, semaphores, the
// readers-writer lock and the critical-section guard.
#ifndef TESSERA_SEMAPHORES_H
#define TESSERA_SEMAPHORES_H

#include <atomic>
#include <cstdint>

// Base of every object that receives events; handlers are member functions
// of a listener called on the listener.
class bEventListener {
public:
    virtual void trick();
    virtual ~bEventListener() = default;
};

// A 32-bit value that several threads may write and read at once, as a
// semaphore's last return code is: relaxed atomic accesses behind the
// reading and assigning of a plain integer.
class bSharedWord {
public:
    constexpr bSharedWord(uint32_t initial = 0) : value(initial) {}
    bSharedWord(const bSharedWord& other) : value(other) {}
    bSharedWord& operator=(const bSharedWord& other) { return *this = uint32_t{other}; }
    operator uint32_t() const { return value.load(std::memory_order_relaxed); }
    bSharedWord& operator=(uint32_t fresh) {
        value.store(fresh, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<uint32_t> value;
};

enum bSemType : uint32_t { bSemMutex = 0, bSemEvent = 1, bSemList = 2 };

class bSemaphore {
public:
    bSemaphore(bSemType kind, unsigned long user);
    bSemaphore(bSemType kind, unsigned long handle, unsigned long user);
    virtual ~bSemaphore();
    // A wrapper owns its platform handle: copies would close it twice.
    bSemaphore(const bSemaphore&) = delete;
    bSemaphore& operator=(const bSemaphore&) = delete;

    // True when the last operation timed out (return code 121).
    unsigned long RequestTimeOut() const;

    uint32_t open = 0;  // 1 once creating or opening succeeded
    bSemType kind;
    uint32_t handle = 0;  // platform handle, 0 for none
    uint32_t user;        // the creator's value, handed to semaphore lists
    bSharedWord rc = 0;   // return code of the last platform call kept
};

class bMutexSemaphore : public bSemaphore {
public:
    bMutexSemaphore(unsigned long user = 0, unsigned long shared = 0, unsigned long owned = 0);
    ~bMutexSemaphore() override;

    unsigned long Close();
    unsigned long Request(long timeout = -1);
    unsigned long Release();
    unsigned long OwnedProcess();
    unsigned long OwnedThread();
    unsigned long GetRequestCount();
    unsigned long IsOwnerDead();

protected:
    // A named semaphore gets its platform semaphore only from Create or Open.
    struct Deferred {};
    bMutexSemaphore(Deferred, unsigned long user);

private:
    struct Owner {
        uint32_t process, thread, count;
    };
    // Asks the platform who owns the semaphore; all 0 when the query fails.
    Owner queryOwner();
};

class bEventSemaphore : public bSemaphore {
public:
    bEventSemaphore(unsigned long user = 0, unsigned long shared = 0, unsigned long posted = 0);
    ~bEventSemaphore() override;

    unsigned long Close();
    unsigned long Post();
    unsigned long Reset();
    unsigned long Wait(long timeout = -1);
    unsigned long GetPostingsCount();

protected:
    struct Deferred {};
    bEventSemaphore(Deferred, unsigned long user);
};

// Size of the full-name buffer of a named semaphore: 23 characters and a NUL.
constexpr unsigned bSemNameSize = 24;

// Writes the platform name for a semaphore name into a bSemNameSize buffer:
// a name starting with a backslash is used as it stands (cut to 23
// characters), any other gets the "\sem32\" prefix and its first 16 characters.
void bBuildSemaphoreName(char* full, const char* name);

class bNamedMutexSemaphore : public bMutexSemaphore {
public:
    explicit bNamedMutexSemaphore(unsigned long user = 0);

    unsigned long Create(const char* name, unsigned long shared = 1, unsigned long owned = 0);
    unsigned long Open(const char* name);
    const char* Name() const { return fullName; }

private:
    char fullName[bSemNameSize] = {};
};

class bNamedEventSemaphore : public bEventSemaphore {
public:
    explicit bNamedEventSemaphore(unsigned long user = 0);

    unsigned long Create(const char* name, unsigned long shared = 1, unsigned long posted = 0);
    unsigned long Open(const char* name);
    const char* Name() const { return fullName; }

private:
    char fullName[bSemNameSize] = {};
};

// Holds the process's critical section for its lifetime.
class bCriticalGuardian {
public:
    bCriticalGuardian();
    ~bCriticalGuardian();
    bCriticalGuardian(const bCriticalGuardian&) = delete;
    bCriticalGuardian& operator=(const bCriticalGuardian&) = delete;
};

// Readers-writer lock with a reader-first (0) or writer-first (1) policy.
class bRWSemaphore {
public:
    enum lockingMode : uint32_t { readersFirst = 0, writersFirst = 1 };

    explicit bRWSemaphore(lockingMode mode);
    ~bRWSemaphore();
    bRWSemaphore(const bRWSemaphore&) = delete;
    bRWSemaphore& operator=(const bRWSemaphore&) = delete;

    unsigned long Request(unsigned long exclusive, long timeout = -1);
    unsigned long Release();
    unsigned long SetMode(lockingMode mode);
    lockingMode Mode() const;

    // Counter snapshot, read in one step (for callers that check the lock).
    struct Counts {
        uint32_t exclusiveHolders, sharedHolders, exclusiveWaiters, sharedWaiters;
        bool operator==(const Counts&) const = default;
    };
    Counts GetCounts();

private:
    // The requests that found the lock taken and wait for it to change.
    unsigned long requestWaiting(bool exclusive, uint32_t timeout);
    // Waits for the lock to change unless holds(state) is already true;
    // answers false when the wait failed.
    template <typename Holds>
    bool awaitChange(Holds holds, uint32_t timeout);
    // Posts the wake-up event when a waiter may enter in state.
    void wakeIfRoom(uint64_t state);

    // The whole lock in one word (the layout is in rwsemaphore.cpp): its
    // holders, its waiters and its mode, changed by compare-and-swap.
    std::atomic<uint64_t> state;
    uint32_t wakeUp = 0;  // event posted whenever a waiter may enter
};

#endif
