// Internals shared by the files of the pmwin module.
#ifndef TESSERA_PLATFORM_PMWIN_INTERNAL_H
#define TESSERA_PLATFORM_PMWIN_INTERNAL_H

#include <os2/pmwin.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "../common/pmerror.h"

namespace tsr::win {

class Queue;

// ---- The calling thread ------------------------------------------------------

// What the window manager keeps for the calling thread: its anchor block and
// its queue.  Both end with WinTerminate, WinDestroyMsgQueue or the thread.
struct ThreadState {
    HAB hab = 0;
    HMQ hmq = 0;
    Queue* queue = nullptr;  // the object of hmq
};
// In static TLS: read on every call of the message loop.
extern constinit __attribute__((tls_model("initial-exec"))) thread_local ThreadState threadState;

// The calling thread's queue when hab is its anchor block; otherwise records
// PMERR_INVALID_HAB or PMERR_NO_MSG_QUEUE and answers null.
inline Queue* CallerQueue(HAB hab) {
    const ThreadState& self = threadState;
    if (hab == 0 || hab != self.hab) {
        pm::RecordError(PMERR_INVALID_HAB);
        return nullptr;
    }
    if (!self.queue) pm::RecordError(PMERR_NO_MSG_QUEUE);
    return self.queue;
}

// Destroys the calling thread's queue (it must have one).
void DestroyCallerQueue();

// ---- Messages ------------------------------------------------------------------

// Milliseconds of the system's monotonic clock, wrapping at 32 bits: the
// time stamp of queued messages.
ULONG CurrentTime();

// Which messages a WinGetMsg or WinPeekMsg takes (see pmwin.h).
struct MsgFilter {
    HWND hwnd = 0;
    ULONG first = 0;
    ULONG last = 0;

    bool TakesAll() const { return hwnd == 0 && first == 0 && last == 0; }
    bool Accepts(const QMSG& message) const {
        if (hwnd != 0 && message.hwnd != hwnd) return false;
        if (first == 0 && last == 0) return true;
        if (first <= last) return message.msg >= first && message.msg <= last;
        return message.msg >= first || message.msg <= last;
    }
};

// A thread's means of being woken: a queue's, or that of a thread without a
// queue that waits for the answer of a sent call.
struct Wakeup {
    std::mutex lock;
    std::condition_variable changed;
};

// A call that one thread has run on the thread of another's queue: the way
// a message sent across threads reaches its window procedure.  It lives on
// the sender's stack until answered.
struct SentCall {
    MRESULT (*call)(void* context) = nullptr;
    void* context = nullptr;
    MRESULT result = nullptr;
    Wakeup* replyTo = nullptr;  // the sender's
    SentCall* next = nullptr;   // in the target's list of sent calls
    bool answered = false;      // under replyTo->lock
    bool served = false;        // the call ran (false: its queue ended first)
};

// Runs call(context) on the thread that owns queue hmq and answers its
// result through *result.  The owner runs it inside its WinGetMsg or
// WinPeekMsg, or while it waits for a call of its own; the sender waits
// meanwhile and, when it has a queue, runs the calls sent to it.  On the
// owner's own thread the call runs at once.  Answers false, with
// PMERR_INVALID_HMQ recorded, when the queue does not exist or ends before
// running the call.
bool SendQueueCall(HMQ hmq, MRESULT (*call)(void* context), void* context, MRESULT* result);

// ---- Message sources -------------------------------------------------------------

// Sources that make a message when asked instead of keeping it in a list:
// update regions make WM_PAINT, timers WM_TIMER.  After the posted and input
// lists, WinGetMsg and WinPeekMsg ask the sources in slot order for a
// message of the filter; a source answers whether it made one (and, with
// remove, consumed what it stood for).  A source runs on the queue's thread
// without the queue's lock.  When a source gains a message for a queue it
// calls Queue::Wake, so that a waiting WinGetMsg asks again.
enum class SourceSlot : unsigned { Paint = 0, Timer = 1 };
constexpr unsigned kSourceSlots = 2;
using MessageSource = bool (*)(Queue& queue, const MsgFilter& filter, bool remove, QMSG& message);
void SetMessageSource(SourceSlot slot, MessageSource source);

// ---- Queues --------------------------------------------------------------------------

// Most messages a queue holds when its creator gives no limit.
constexpr size_t kDefaultQueueLimit = 1u << 20;

// What a queue holds at the moment (Queue::Status).
enum QueueStatusBits : ULONG {
    kHasSent = 0x1,
    kHasPosted = 0x2,
    kHasInput = 0x4,
    kOwnerWaiting = 0x8,  // the owner waits for a message or an answer
};

// A thread's message queue.  It holds three lists: calls sent by other
// threads (run first, never returned as messages), posted messages, and
// input messages from the display.  Every change of them, and every Wake,
// advances the generation and wakes the owner when it waits (only the owner
// ever waits on a queue).
//
// The object of a queue handle's slot is reused by later queues: calls that
// take the handle they were given check it against the queue's own under
// the lock and refuse a queue that has ended.
class Queue {
public:
    Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Starts a queue under handle, holding at most limit messages.
    void Open(HMQ handle, size_t limit);
    // Ends it: later calls with its handle are refused, its messages are
    // dropped and the calls sent to it are answered as not run.
    void Close();

    // Appends a posted or an input message; answers 0, PMERR_INVALID_HMQ
    // when handle is not this queue's, PMERR_QUEUE_FULL or
    // PMERR_HEAP_OUT_OF_MEMORY.
    ULONG Post(HMQ handle, const QMSG& message);
    ULONG PostInput(HMQ handle, const QMSG& message);

    // The owner's next message for the filter, after running the sent calls:
    // posted, then input, then the sources'.  With wait, blocks until there
    // is one; otherwise answers false at once when there is none.  Answers
    // false as well when a sent call destroyed the queue.
    bool Next(const MsgFilter& filter, bool remove, bool wait, QMSG& message);

    // Lets a waiting owner look again (a source has a new message).
    void Wake();

    // QueueStatusBits of what the lists hold and whether the owner waits.
    ULONG Status();

    // Sender's side of SendQueueCall.  Enqueue adds a call for the owner
    // (false when handle is not this queue's).  AwaitReply is the owner's
    // wait for the answer of a call it sent elsewhere, running the calls
    // sent to it meanwhile.
    bool Enqueue(HMQ handle, SentCall& call);
    void AwaitReply(SentCall& call);
    // Where the answers to the owner's own sent calls arrive.
    Wakeup& OwnerWakeup() { return wakeup_; }

private:
    ULONG Append(std::deque<QMSG>& list, HMQ handle, const QMSG& message);
    void ServeOne(std::unique_lock<std::mutex>& hold);
    // The owner's wait on its queue, shown by Status while it lasts.
    template <typename Ready>
    void WaitWoken(std::unique_lock<std::mutex>& hold, Ready ready) {
        ownerWaiting_ = true;
        wakeup_.changed.wait(hold, ready);
        ownerWaiting_ = false;
    }
    bool AskSources(const MsgFilter& filter, bool remove, QMSG& message,
                    std::unique_lock<std::mutex>& hold);

    Wakeup wakeup_;  // its lock guards everything below
    HMQ handle_ = 0;
    size_t limit_ = 0;
    uint64_t generation_ = 0;
    bool ownerWaiting_ = false;
    SentCall* sentHead_ = nullptr;
    SentCall* sentTail_ = nullptr;
    std::deque<QMSG> posted_;
    std::deque<QMSG> input_;
};

// The queue of a live handle, or null.  The caller passes the handle on to
// the queue's calls, which check it again under the queue's lock.
Queue* FindQueue(HMQ hmq);

}  // namespace tsr::win

#endif
