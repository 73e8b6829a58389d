// Readers-writer lock on one atomic state word.  An uncontended request or
// release is a single compare-and-swap; only a request that must wait
// counts itself as a waiter in the word and sleeps on the wake-up event,
// which a release posts when the word says that a waiter may now enter.
//
// Entry rules: a read request enters when no writer holds the lock and,
// in writers-first mode, no writer waits; a write request enters when
// nobody holds the lock and, in readers-first mode, no reader waits.  So in
// writers-first mode a waiting writer holds new readers back and gets in
// once the readers inside have left.
//
// A waiter resets the event before it tests the word again: a release that
// the test does not see posts after the reset, so the wait ends at once; a
// post that the reset took from another waiter is made again when the test
// finds that one free to enter.
//
// Mode changes count as waiting writers and wait only for the holders to
// leave, never for waiting readers or other changes, so a change never
// waits on a thread that waits on it.  The mode lives in the word, so the
// change is made in the same step that finds the lock idle.
#include "semcalls.h"

namespace {

// The state word: shared holders, the exclusive holder, the mode, the
// exclusive waiters (with pending mode changes) and the shared waiters.
constexpr uint64_t kReaderBits = 20, kWaiterBits = 21;
constexpr uint64_t kReader = 1;
constexpr uint64_t kReadersMask = (uint64_t{1} << kReaderBits) - 1;
constexpr uint64_t kWriter = uint64_t{1} << kReaderBits;
constexpr uint64_t kWritersFirst = kWriter << 1;
constexpr unsigned kWriterWaitersShift = kReaderBits + 2;
constexpr unsigned kReaderWaitersShift = kWriterWaitersShift + kWaiterBits;
constexpr uint64_t kWaiterMask = (uint64_t{1} << kWaiterBits) - 1;
constexpr uint64_t kWriterWaiter = uint64_t{1} << kWriterWaitersShift;
constexpr uint64_t kReaderWaiter = uint64_t{1} << kReaderWaitersShift;

uint32_t Readers(uint64_t s) { return static_cast<uint32_t>(s & kReadersMask); }
bool WriterHolds(uint64_t s) { return (s & kWriter) != 0; }
bool WritersFirst(uint64_t s) { return (s & kWritersFirst) != 0; }
uint32_t WriterWaiters(uint64_t s) {
    return static_cast<uint32_t>((s >> kWriterWaitersShift) & kWaiterMask);
}
uint32_t ReaderWaiters(uint64_t s) {
    return static_cast<uint32_t>((s >> kReaderWaitersShift) & kWaiterMask);
}
bool Idle(uint64_t s) { return Readers(s) == 0 && !WriterHolds(s); }

bool ReaderMayEnter(uint64_t s) {
    return !WriterHolds(s) && Readers(s) != kReadersMask &&
           (!WritersFirst(s) || WriterWaiters(s) == 0);
}

bool WriterMayEnter(uint64_t s) { return Idle(s) && (WritersFirst(s) || ReaderWaiters(s) == 0); }

bool MayEnter(bool exclusive, uint64_t s) {
    return exclusive ? WriterMayEnter(s) : ReaderMayEnter(s);
}

uint64_t Holder(bool exclusive) { return exclusive ? kWriter : kReader; }
uint64_t Waiter(bool exclusive) { return exclusive ? kWriterWaiter : kReaderWaiter; }
uint64_t ModeBit(bRWSemaphore::lockingMode mode) {
    return mode == bRWSemaphore::writersFirst ? kWritersFirst : 0;
}

}  // namespace

bRWSemaphore::bRWSemaphore(lockingMode mode) : state(ModeBit(mode)) {
    DosCreateEventSem(nullptr, &wakeUp, 0, FALSE);
}

bRWSemaphore::~bRWSemaphore() { DosCloseEventSem(wakeUp); }

void bRWSemaphore::wakeIfRoom(uint64_t s) {
    if ((ReaderWaiters(s) != 0 && ReaderMayEnter(s)) ||
        (WriterWaiters(s) != 0 && WriterMayEnter(s)))
        DosPostEventSem(wakeUp);
}

// The reset may take a post meant for another waiter that may enter now:
// the test after it posts again for that one.  A wait that times out still
// answers true when the state allows the entry by then.
template <typename Holds>
bool bRWSemaphore::awaitChange(Holds holds, uint32_t timeout) {
    ULONG posts = 0;
    DosResetEventSem(wakeUp, &posts);
    const uint64_t s = state.load();
    if (holds(s)) return true;
    wakeIfRoom(s);
    return DosWaitEventSem(wakeUp, timeout) == NO_ERROR || holds(state.load());
}

unsigned long bRWSemaphore::Request(unsigned long exclusive, long timeout) {
    const bool writer = exclusive != 0;
    uint64_t s = state.load(std::memory_order_relaxed);
    if ((writer ? (s & ~kWritersFirst) == 0 : ReaderMayEnter(s)) &&
        state.compare_exchange_weak(s, s + Holder(writer)))
        return 1;
    return requestWaiting(writer, tsr::sem::PlatformTimeout(timeout));
}

unsigned long bRWSemaphore::requestWaiting(bool exclusive, uint32_t timeout) {
    const uint64_t waiter = Waiter(exclusive);
    uint64_t s = state.fetch_add(waiter) + waiter;
    auto mayEnter = [exclusive](uint64_t word) { return MayEnter(exclusive, word); };
    for (;;) {
        if (MayEnter(exclusive, s)) {
            if (state.compare_exchange_weak(s, s - waiter + Holder(exclusive))) return 1;
            continue;
        }
        if (!awaitChange(mayEnter, timeout)) break;
        s = state.load();
    }
    // Refused: this request may have been all that kept others out.
    wakeIfRoom(state.fetch_sub(waiter) - waiter);
    return 0;
}

// A thread gives back its write lock before any read lock; waiters are
// woken only when the last holder leaves.
unsigned long bRWSemaphore::Release() {
    uint64_t s = state.load(std::memory_order_relaxed);
    uint64_t next;
    do {
        if (WriterHolds(s))
            next = s - kWriter;
        else if (Readers(s) != 0)
            next = s - kReader;
        else
            return NO_ERROR;
    } while (!state.compare_exchange_weak(s, next));
    if (Idle(next) && (next >> kWriterWaitersShift) != 0) DosPostEventSem(wakeUp);
    return NO_ERROR;
}

unsigned long bRWSemaphore::SetMode(lockingMode newMode) {
    const uint64_t bit = ModeBit(newMode);
    uint64_t s = state.load();
    if ((s & kWritersFirst) == bit) return NO_ERROR;
    s = state.fetch_add(kWriterWaiter) + kWriterWaiter;
    for (;;) {
        if ((s & kWritersFirst) == bit) {
            // Another change made it meanwhile.
            wakeIfRoom(state.fetch_sub(kWriterWaiter) - kWriterWaiter);
            return NO_ERROR;
        }
        if (Idle(s)) {
            const uint64_t changed = ((s - kWriterWaiter) & ~kWritersFirst) | bit;
            if (state.compare_exchange_weak(s, changed)) {
                wakeIfRoom(changed);
                return NO_ERROR;
            }
            continue;
        }
        awaitChange([bit](uint64_t word) { return Idle(word) || (word & kWritersFirst) == bit; },
                    SEM_INDEFINITE_WAIT);
        s = state.load();
    }
}

bRWSemaphore::lockingMode bRWSemaphore::Mode() const {
    return WritersFirst(state.load()) ? writersFirst : readersFirst;
}

bRWSemaphore::Counts bRWSemaphore::GetCounts() {
    const uint64_t s = state.load();
    return Counts{WriterHolds(s) ? 1u : 0u, Readers(s), WriterWaiters(s), ReaderWaiters(s)};
}
