// Message queues: creating and destroying them, posting, getting, peeking,
// dispatching, and running calls sent from other threads.
#include <algorithm>
#include <atomic>
#include <new>
#include <time.h>

#include "common/handletable.h"
#include "common/immortal.h"
#include "doscalls/internal.h"
#include "internal.h"

namespace tsr::win {
namespace {

// Threads that still run while the process exits may post: the table stays.
constinit Immortal<HandleTable<Queue>> queues;

constinit std::atomic<MessageSource> sources[kSourceSlots] = {};

// Takes the first message of list that the filter accepts.
bool TakeFrom(std::deque<QMSG>& list, const MsgFilter& filter, bool remove, QMSG& message) {
    auto found = filter.TakesAll() ? list.begin()
                                   : std::find_if(list.begin(), list.end(),
                                                  [&](const QMSG& m) { return filter.Accepts(m); });
    if (found == list.end()) return false;
    message = *found;
    if (!remove) return true;
    if (found == list.begin())
        list.pop_front();
    else
        list.erase(found);
    return true;
}

// Hands a sent call's answer to its sender.  The sender may return (and its
// record vanish) as soon as the lock is released; its wake-up stays.
void Answer(SentCall& call, bool served) {
    Wakeup& replyTo = *call.replyTo;
    bool wake;
    {
        std::lock_guard<std::mutex> hold(replyTo.lock);
        call.served = served;
        call.answered = true;
        wake = replyTo.Advance();
    }
    if (wake) replyTo.WakeOwner();
}

// The sent calls the calling thread runs now, newest first.  A call whose
// procedure does not return (a fault handler resumed the thread's message
// loop further up its stack) stays here, and is answered as not run the
// next time the thread comes back to its queue.
constinit __attribute__((tls_model("initial-exec"))) thread_local SentCall* running = nullptr;

// Whether the run of call was left: here, an address on the thread's stack,
// lies above it, where the run's frames would be if it were still going.
// An address off the thread's stack (a signal stack) tells nothing.
bool RunLeft(const SentCall& call, const void* here) {
    const TIB& tib = tsr::dos::CurrentThread()->tib;
    auto onStack = [&](const void* at) { return at >= tib.tib_pstack && at < tib.tib_pstacklimit; };
    return onStack(here) && onStack(call.runAt) && here > call.runAt;
}

// Answers the newest running call as not run: its run was left.
void AnswerNewestAsLeft() {
    SentCall& left = *running;
    running = left.outer;
    Answer(left, false);
}

// Answers the calls whose runs were left without returning; here is the
// caller's own frame.
void AnswerLeftRuns(const void* here) {
    while (running && RunLeft(*running, here)) AnswerNewestAsLeft();
}

// Answers a sent call when the serving thread leaves it, also when the
// thread is killed inside it: its sender must not wait for ever.
class AnswerOnLeave {
public:
    explicit AnswerOnLeave(SentCall& call) : call_(call) {}
    AnswerOnLeave(const AnswerOnLeave&) = delete;
    AnswerOnLeave& operator=(const AnswerOnLeave&) = delete;
    // Calls begun inside this one and still listed were left.
    ~AnswerOnLeave() {
        while (running && running != &call_) AnswerNewestAsLeft();
        if (running) running = call_.outer;
        Answer(call_, served_);
    }
    void Served() { served_ = true; }

private:
    SentCall& call_;
    bool served_ = false;
};

// Holds off a kill for its lifetime, as a must-complete level does, around
// work that must finish: its waits are no safe points.  A thread that a kill
// is ending uses it to finish what others wait for; a kill that comes
// meanwhile ends the thread at its next safe point.
class KillHeldOff {
public:
    KillHeldOff()
        : tib2_(tsr::dos::CurrentThread()->tib2), added_(tib2_.tib2_usMCCount != UINT16_MAX) {
        if (added_) ++tib2_.tib2_usMCCount;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    KillHeldOff(const KillHeldOff&) = delete;
    KillHeldOff& operator=(const KillHeldOff&) = delete;
    ~KillHeldOff() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (added_) --tib2_.tib2_usMCCount;
    }

private:
    TIB2& tib2_;
    bool added_;
};

// The wake-up of a sending thread that has no queue.
Wakeup& ThreadWakeup() {
    thread_local Wakeup wakeup;
    return wakeup;
}

}  // namespace

// ---- Wakeup --------------------------------------------------------------------

void Wakeup::WakeOwner() { tsr::dos::FutexWakeOne(generation); }

// The generation is read under the lock, so a change made after it was read
// makes the futex wait return at once: no wake-up is lost.
template <typename Ready>
void Wakeup::Wait(std::unique_lock<std::mutex>& hold, Ready ready) {
    while (!ready()) {
        uint32_t seen = generation.load(std::memory_order_relaxed);
        waiting = true;
        hold.unlock();
        tsr::dos::FutexWait(generation, seen, -1);
        hold.lock();
        waiting = false;
    }
}

// The coarse clock is read without a system call or counter read, and is
// precise to a few milliseconds, finer than a time stamp needs.
ULONG CurrentTime() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<ULONG>(ms);
}

void SetMessageSource(SourceSlot slot, MessageSource source) {
    sources[static_cast<unsigned>(slot)].store(source, std::memory_order_release);
}

Queue* FindQueue(HMQ hmq) { return queues->Lookup(hmq); }

// ---- Queue ---------------------------------------------------------------------

void Queue::Open(HMQ handle, size_t limit) {
    std::lock_guard<std::mutex> hold(wakeup_.lock);
    handle_ = handle;
    limit_ = limit;
    wakeup_.waiting = false;  // an owner killed in its wait left it set
}

void Queue::Close() {
    SentCall* pending;
    {
        std::lock_guard<std::mutex> hold(wakeup_.lock);
        handle_ = 0;
        pending = sentHead_;
        sentHead_ = sentTail_ = nullptr;
        posted_.clear();
        posted_.shrink_to_fit();
        input_.clear();
        input_.shrink_to_fit();
        wakeup_.Advance();
    }
    while (pending) {
        SentCall* next = pending->next;
        Answer(*pending, false);
        pending = next;
    }
}

ULONG Queue::Append(std::deque<QMSG>& list, HMQ handle, const QMSG& message) {
    bool wake;
    {
        std::lock_guard<std::mutex> hold(wakeup_.lock);
        if (handle == 0 || handle != handle_) return PMERR_INVALID_HMQ;
        if (posted_.size() + input_.size() >= limit_) return PMERR_QUEUE_FULL;
        try {
            list.push_back(message);
        } catch (const std::bad_alloc&) {
            return PMERR_HEAP_OUT_OF_MEMORY;
        }
        wake = Changed();
    }
    if (wake) wakeup_.WakeOwner();
    return 0;
}

ULONG Queue::Post(HMQ handle, const QMSG& message) { return Append(posted_, handle, message); }

ULONG Queue::PostInput(HMQ handle, const QMSG& message) { return Append(input_, handle, message); }

void Queue::Wake() {
    bool wake;
    {
        std::lock_guard<std::mutex> hold(wakeup_.lock);
        wake = Changed();
    }
    if (wake) wakeup_.WakeOwner();
}

ULONG Queue::Status() {
    std::lock_guard<std::mutex> hold(wakeup_.lock);
    return (sentHead_ ? kHasSent : 0u) | (posted_.empty() ? 0u : kHasPosted) |
           (input_.empty() ? 0u : kHasInput) | (wakeup_.waiting ? kOwnerWaiting : 0u);
}

bool Queue::Enqueue(HMQ handle, SentCall& call) {
    bool wake;
    {
        std::lock_guard<std::mutex> hold(wakeup_.lock);
        if (handle == 0 || handle != handle_) return false;
        call.next = nullptr;
        if (sentTail_)
            sentTail_->next = &call;
        else
            sentHead_ = &call;
        sentTail_ = &call;
        wake = Changed();
    }
    if (wake) wakeup_.WakeOwner();
    return true;
}

bool Queue::Withdraw(SentCall& call) {
    std::lock_guard<std::mutex> hold(wakeup_.lock);
    SentCall* before = nullptr;
    for (SentCall* at = sentHead_; at; before = at, at = at->next) {
        if (at != &call) continue;
        (before ? before->next : sentHead_) = at->next;
        if (sentTail_ == at) sentTail_ = before;
        return true;
    }
    return false;
}

// Runs the oldest sent call with the lock released.
void Queue::ServeOne(std::unique_lock<std::mutex>& hold) {
    SentCall* call = sentHead_;
    sentHead_ = call->next;
    if (!sentHead_) sentTail_ = nullptr;
    hold.unlock();
    {
        AnswerOnLeave answer(*call);
        call->outer = running;
        call->runAt = &answer;
        running = call;
        call->result = call->call(call->context);
        answer.Served();
    }
    hold.lock();
}

void Queue::AwaitReply(SentCall& call) {
    AnswerLeftRuns(__builtin_frame_address(0));
    std::unique_lock<std::mutex> hold(wakeup_.lock);
    while (!call.answered) {
        if (sentHead_)
            ServeOne(hold);
        else
            wakeup_.Wait(hold, [&] { return call.answered || sentHead_; });
    }
}

// Asks the sources with the lock released.
bool Queue::AskSources(const MsgFilter& filter, bool remove, QMSG& message,
                       std::unique_lock<std::mutex>& hold) {
    bool made = false;
    for (auto& slot : sources) {
        MessageSource source = slot.load(std::memory_order_acquire);
        if (!source) continue;
        if (hold.owns_lock()) hold.unlock();
        made = source(*this, filter, remove, message);
        if (made) break;
    }
    if (!hold.owns_lock()) hold.lock();
    return made;
}

bool Queue::Next(const MsgFilter& filter, bool remove, bool wait, QMSG& message) {
    AnswerLeftRuns(__builtin_frame_address(0));
    std::unique_lock<std::mutex> hold(wakeup_.lock);
    // A sent call may destroy the queue, and another thread may then open a
    // queue in the same object.
    const HMQ handle = handle_;
    for (;;) {
        if (handle_ != handle) return false;
        if (sentHead_) {
            ServeOne(hold);
            continue;
        }
        if (TakeFrom(posted_, filter, remove, message) || TakeFrom(input_, filter, remove, message))
            return true;
        uint32_t seen = wakeup_.generation.load(std::memory_order_relaxed);
        if (AskSources(filter, remove, message, hold)) return true;
        auto changed = [&] { return wakeup_.generation.load(std::memory_order_relaxed) != seen; };
        if (changed()) continue;
        if (!wait) return false;
        wakeup_.Wait(hold, changed);
    }
}

// ---- The calling thread's queue ----------------------------------------------

// Also runs when a killed thread ends: the window procedures it calls and
// the sends they make complete instead of ending it again.
void DestroyCallerQueue() {
    KillHeldOff holdOff;
    ThreadState& self = threadState;
    AnswerLeftRuns(__builtin_frame_address(0));
    DestroyQueueWindows(self.hmq);  // while the queue still answers their sends
    self.queue->Close();
    queues->Free(self.hmq);
    self.queue = nullptr;
    self.hmq = 0;
}

namespace {

// The wait of a sender without a queue for the answer of its call.
void AwaitAnswer(SentCall& call) {
    std::unique_lock<std::mutex> hold(call.replyTo->lock);
    call.replyTo->Wait(hold, [&] { return call.answered; });
}

// Keeps a sent call from outliving its sender.  A sender killed while it
// waits takes its call back when the owner has not started it.  Otherwise
// the call runs, reading the sender's stack, and the sender waits for its
// answer before it ends; it first ends its own queue, so that a call sent
// back to it is refused instead of waited for.
class CallInFlight {
public:
    CallInFlight(Queue& target, SentCall& call) : target_(target), call_(call) {}
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;
    ~CallInFlight() {
        if (answered_ || target_.Withdraw(call_)) return;
        if (Queue* own = threadState.queue) own->Close();
        KillHeldOff holdOff;
        AwaitAnswer(call_);
    }
    void Answered() { answered_ = true; }

private:
    Queue& target_;
    SentCall& call_;
    bool answered_ = false;
};

}  // namespace

bool SendQueueCall(HMQ hmq, MRESULT (*call)(void* context), void* context, MRESULT* result) {
    Queue* target = queues->Lookup(hmq);
    Queue* own = threadState.queue;
    if (hmq != 0 && hmq == threadState.hmq) {
        *result = call(context);
        return true;
    }
    SentCall record;
    record.call = call;
    record.context = context;
    record.replyTo = own ? &own->OwnerWakeup() : &ThreadWakeup();
    if (!target || !target->Enqueue(hmq, record)) {
        pm::RecordError(PMERR_INVALID_HMQ);
        return false;
    }
    {
        CallInFlight inFlight(*target, record);
        if (own)
            own->AwaitReply(record);
        else
            AwaitAnswer(record);
        inFlight.Answered();
    }
    if (!record.served) {
        pm::RecordError(PMERR_INVALID_HMQ);
        return false;
    }
    *result = record.result;
    return true;
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

namespace {

// A get, peek or dispatch needs the caller's message record.
bool CheckMessageRecord(PQMSG pqmsg) {
    if (pqmsg) return true;
    RecordError(PMERR_INVALID_PARAMETERS);
    return false;
}

}  // namespace

extern "C" HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg) {
    if (!IsCallerHab(hab)) return 0;
    ThreadState& self = threadState;
    if (self.queue) {
        RecordError(PMERR_MSG_QUEUE_ALREADY_EXISTS);
        return 0;
    }
    Queue* queue = nullptr;
    HMQ hmq = queues->Allocate(&queue);
    if (!hmq) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    queue->Open(hmq, cmsg > 0 ? static_cast<size_t>(cmsg) : kDefaultQueueLimit);
    self.queue = queue;
    self.hmq = hmq;
    return hmq;
}

extern "C" BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq) {
    if (!queues->Lookup(hmq)) {
        RecordError(PMERR_INVALID_HMQ);
        return FALSE;
    }
    if (hmq != threadState.hmq) {
        RecordError(PMERR_NOT_QUEUE_OWNER);
        return FALSE;
    }
    DestroyCallerQueue();
    return TRUE;
}

extern "C" BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Queue* queue = queues->Lookup(hmq);
    ULONG error = PMERR_INVALID_HMQ;
    if (queue) error = queue->Post(hmq, QMSG{0, msg, mp1, mp2, CurrentTime(), {0, 0}, 0});
    if (error == 0) return TRUE;
    RecordError(error);
    return FALSE;
}

extern "C" BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                                   ULONG msgFilterLast) {
    Queue* queue = CallerQueue(hab);
    if (!queue || !CheckMessageRecord(pqmsg)) return FALSE;
    if (!queue->Next(MsgFilter{hwndFilter, msgFilterFirst, msgFilterLast}, true, true, *pqmsg)) {
        RecordError(PMERR_INVALID_HMQ);
        return FALSE;
    }
    return pqmsg->msg != WM_QUIT;
}

extern "C" BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                                    ULONG msgFilterLast, ULONG fl) {
    Queue* queue = CallerQueue(hab);
    if (!queue || !CheckMessageRecord(pqmsg)) return FALSE;
    if (fl & ~ULONG{PM_REMOVE}) {
        RecordError(PMERR_INVALID_FLAG);
        return FALSE;
    }
    return queue->Next(MsgFilter{hwndFilter, msgFilterFirst, msgFilterLast}, fl & PM_REMOVE, false,
                       *pqmsg);
}

// A message for no window answers 0.
extern "C" MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg) {
    if (!IsCallerHab(hab) || !CheckMessageRecord(pqmsg)) return 0;
    if (pqmsg->hwnd == 0) return 0;
    return WinSendMsg(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}
