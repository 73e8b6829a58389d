// Timers: WM_TIMER made by the queues' timer source.
//
// Each queue keeps its timers in a record of its own: a min-heap of their
// deadlines, a map from (window, id) to the timer, and a bitmap of the ids
// the window manager gives to timers of the queue (hwnd 0).  The deadline at
// the top of the heap is published in an atomic word, so a message fetch
// that finds nothing due costs two loads and a clock reading, however many
// timers run.  A timer is due once its deadline has passed; its queue then
// makes one WM_TIMER for it when asked, and taking that message moves the
// deadline on by one interval, or to one interval after the present when the
// queue fell behind, so a slow queue never holds more than one WM_TIMER of a
// timer.
//
// One thread of the process sleeps until the next deadline that some queue
// has not been told of and wakes that queue, so a waiting WinGetMsg sees the
// message without polling.  It keeps one alert per queue record: the
// earliest deadline it knows of there.  A new deadline earlier than that
// (a start, or a taken WM_TIMER) adds an alert; a removed one needs none,
// since at each alert the thread looks at the record and arms the next.
//
// A system timer (StartSystemTimer) runs a function of the window manager
// on the queue's thread when it is due, instead of making a WM_TIMER.
//
// The timers of a window go with it (DropWindowTimers).  Those of a queue
// that ended are dropped when they are next met: by the source, or by the
// thread at their deadline.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <queue>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "internal.h"

namespace tsr::win {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNever = Clock::time_point::max();

// Ids that the window manager gives to timers of a queue (hwnd 0).
constexpr ULONG kFirstQueueTimerId = TID_USERMAX + 1;
constexpr ULONG kLastQueueTimerId = 0xFFFF;

struct Timer {
    HWND hwnd = 0;  // 0: a timer of the queue
    ULONG id = 0;
    Clock::duration interval{};
    Clock::time_point due{};
    size_t at = 0;                      // its place in the heap
    void (*fire)(HWND hwnd) = nullptr;  // a system timer's
};

// Whether the timer's window has gone from queue hmq, or the queue itself.
// A window's queue is fixed while its handle lives; no lock is needed.
bool Gone(HMQ hmq, const Timer& timer) {
    if (!FindQueue(hmq)) return true;
    if (timer.hwnd == 0) return false;
    Window* window = FindWindow(timer.hwnd);
    return !window || window->hmq.load(std::memory_order_relaxed) != hmq;
}

// The ids of a queue's timers without window that are taken: one bit each,
// found lowest first.
class IdBitmap {
public:
    // The lowest free id, now taken; 0 when all are taken or out of memory.
    ULONG Take() {
        if (words_.empty()) {
            try {
                words_.assign(kWords, 0);
            } catch (const std::bad_alloc&) {
                return 0;
            }
        }
        for (; firstFree_ < kWords; ++firstFree_) {
            uint64_t& word = words_[firstFree_];
            if (word == ~uint64_t{0}) continue;
            int bit = std::countr_zero(~word);
            word |= uint64_t{1} << bit;
            return kFirstQueueTimerId + static_cast<ULONG>(firstFree_ * 64 + bit);
        }
        return 0;
    }
    void Give(ULONG id) {
        if (id < kFirstQueueTimerId || id > kLastQueueTimerId || words_.empty()) return;
        size_t index = id - kFirstQueueTimerId;
        words_[index / 64] &= ~(uint64_t{1} << (index % 64));
        firstFree_ = std::min(firstFree_, index / 64);
    }
    void Clear() {
        words_.clear();
        firstFree_ = 0;
    }

private:
    static constexpr size_t kWords = (kLastQueueTimerId - kFirstQueueTimerId + 1 + 63) / 64;
    std::vector<uint64_t> words_;
    size_t firstFree_ = 0;  // no word before it has a free bit
};

// The timers of one queue.  A record serves the queues of one handle slot
// in turn and is never freed; it names the queue its timers belong to and
// is emptied when a later queue of the slot first uses it.
class QueueTimers {
public:
    // The earliest deadline of the record's timers, read without the lock.
    Clock::time_point Earliest() const {
        return Clock::time_point(Clock::duration(earliest_.load(std::memory_order_acquire)));
    }

    // The deadline of the teller's live alert for the record (kNever: none),
    // under the teller's lock.
    Clock::time_point armed = kNever;
    std::mutex lock;  // guards the rest, but for the published deadline

    // Empties the record for queue hmq unless it serves that queue already.
    void Serve(HMQ hmq) {
        if (hmq_ == hmq) return;
        hmq_ = hmq;
        timers_.clear();
        heap_.clear();
        ids_.Clear();
        Publish();
    }
    HMQ Served() const { return hmq_; }

    // Starts or restarts a window's timer id, or starts a timer of the queue
    // (hwnd 0) and sets id to the one it took; answers its new deadline, or
    // kNever when out of memory or out of ids.
    Clock::time_point Start(HWND hwnd, ULONG& id, Clock::duration interval,
                            void (*fire)(HWND) = nullptr) {
        if (hwnd == 0 && (id = ids_.Take()) == 0) return kNever;
        Timer* timer = Find(hwnd, id);
        if (!timer) {
            try {
                heap_.push_back(nullptr);  // its place first: then the map entry needs no undoing
                timer = &timers_[Key(hwnd, id)];
            } catch (const std::bad_alloc&) {
                if (!heap_.empty() && !heap_.back()) heap_.pop_back();
                if (hwnd == 0) ids_.Give(id);
                return kNever;
            }
            *timer = Timer{hwnd, id, {}, {}, heap_.size() - 1};
            heap_.back() = timer;
        }
        timer->fire = fire;
        timer->interval = interval;
        timer->due = Clock::now() + interval;
        Reorder(*timer);
        return timer->due;
    }

    bool Stop(HWND hwnd, ULONG id) {
        Timer* timer = Find(hwnd, id);
        if (!timer) return false;
        Erase(*timer);
        return true;
    }

    // Removes every timer of a window (an erase reorders the heap: the
    // search starts again after each).
    void StopAll(HWND hwnd) {
        for (size_t at = 0; at < heap_.size();) {
            if (heap_[at]->hwnd != hwnd) {
                ++at;
                continue;
            }
            Erase(*heap_[at]);
            at = 0;
        }
    }

    // The earliest due timer that the filter accepts, dropping the gone ones
    // met on the way; null when none.
    Timer* EarliestDue(const MsgFilter& filter, Clock::time_point now) {
        const QMSG probe{filter.hwnd, WM_TIMER, nullptr, nullptr, 0, {0, 0}, 0};
        if (!filter.Accepts(probe)) return nullptr;  // no WM_TIMER at all
        for (;;) {
            Timer* best = nullptr;
            if (filter.hwnd == 0) {
                if (!heap_.empty() && heap_[0]->due <= now) best = heap_[0];
            } else {
                best = EarliestOf(0, filter.hwnd, now);
            }
            if (!best || !Gone(hmq_, *best)) return best;
            Erase(*best);
        }
    }

    // Moves a timer whose WM_TIMER was taken on to its next deadline, which
    // it answers.  A queue that fell a period behind starts counting again
    // from now.
    Clock::time_point Rearm(Timer& timer, Clock::time_point now) {
        timer.due += timer.interval;
        if (timer.due <= now) timer.due = now + timer.interval;
        Reorder(timer);
        return timer.due;
    }

    // For the thread that tells the queues: drops the gone timers that are
    // due, answers whether others are due and the first deadline after now.
    bool LookAt(Clock::time_point now, Clock::time_point& next) {
        std::vector<Timer*> due;
        next = kNever;
        try {
            Due(0, now, due, next);
        } catch (const std::bad_alloc&) {
            // Out of memory the gone timers stay until they are next met.
            due.clear();
            return !heap_.empty() && heap_[0]->due <= now;
        }
        bool any = false;
        for (Timer* timer : due) {
            if (Gone(hmq_, *timer))
                Erase(*timer);
            else
                any = true;
        }
        return any;
    }

private:
    static uint64_t Key(HWND hwnd, ULONG id) { return (uint64_t{hwnd} << 32) | id; }

    Timer* Find(HWND hwnd, ULONG id) {
        auto found = timers_.find(Key(hwnd, id));
        return found == timers_.end() ? nullptr : &found->second;
    }

    void Erase(Timer& timer) {
        size_t at = timer.at;
        Timer* last = heap_.back();
        heap_.pop_back();
        if (last != &timer) {
            heap_[at] = last;
            last->at = at;
            Reorder(*last);
        }
        if (timer.hwnd == 0) ids_.Give(timer.id);
        timers_.erase(Key(timer.hwnd, timer.id));
        Publish();
    }

    // Restores the heap order around a timer whose deadline changed.
    void Reorder(Timer& timer) {
        size_t at = timer.at;
        while (at > 0 && heap_[(at - 1) / 2]->due > timer.due) {
            Place(heap_[(at - 1) / 2], at);
            at = (at - 1) / 2;
        }
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= heap_.size()) break;
            if (child + 1 < heap_.size() && heap_[child + 1]->due < heap_[child]->due) ++child;
            if (heap_[child]->due >= timer.due) break;
            Place(heap_[child], at);
            at = child;
        }
        Place(&timer, at);
        Publish();
    }

    void Place(Timer* timer, size_t at) {
        heap_[at] = timer;
        timer->at = at;
    }

    void Publish() {
        Clock::time_point top = heap_.empty() ? kNever : heap_[0]->due;
        earliest_.store(top.time_since_epoch().count(), std::memory_order_release);
    }

    // The earliest due timer of hwnd in the subheap at `at`: only due timers
    // are looked into, since a timer's children are due no sooner.
    Timer* EarliestOf(size_t at, HWND hwnd, Clock::time_point now) {
        if (at >= heap_.size() || heap_[at]->due > now) return nullptr;
        if (heap_[at]->hwnd == hwnd) return heap_[at];
        Timer* left = EarliestOf(2 * at + 1, hwnd, now);
        Timer* right = EarliestOf(2 * at + 2, hwnd, now);
        if (!left || (right && right->due < left->due)) return right;
        return left;
    }

    // Collects the due timers of the subheap at `at` and lowers next to the
    // earliest deadline after now in it.
    void Due(size_t at, Clock::time_point now, std::vector<Timer*>& due, Clock::time_point& next) {
        if (at >= heap_.size()) return;
        if (heap_[at]->due > now) {
            next = std::min(next, heap_[at]->due);
            return;
        }
        due.push_back(heap_[at]);
        Due(2 * at + 1, now, due, next);
        Due(2 * at + 2, now, due, next);
    }

    HMQ hmq_ = 0;
    std::unordered_map<uint64_t, Timer> timers_;  // by Key; the nodes stay put
    std::vector<Timer*> heap_;                    // by due, earliest first
    IdBitmap ids_;
    std::atomic<Clock::rep> earliest_{kNever.time_since_epoch().count()};
};

// Queue handles carry the index of their slot in their low bits, below the
// table's capacity (handletable.h): one record per slot.
constexpr uint32_t kSlotMask = HandleTable<Queue>::kCapacity;
constinit std::atomic<QueueTimers*> records[kSlotMask + 1] = {};

QueueTimers* RecordOf(HMQ hmq) { return records[hmq & kSlotMask].load(std::memory_order_acquire); }

// The record of hmq's slot, made when there is none; null out of memory.
QueueTimers* MakeRecord(HMQ hmq) {
    std::atomic<QueueTimers*>& slot = records[hmq & kSlotMask];
    QueueTimers* record = slot.load(std::memory_order_acquire);
    if (record) return record;
    auto* made = new (std::nothrow) QueueTimers();
    if (!made) return nullptr;
    if (slot.compare_exchange_strong(record, made, std::memory_order_acq_rel)) return made;
    delete made;  // another thread's came first
    return record;
}

// The thread that wakes the queues at their deadlines.
class Teller {
public:
    // Starts the thread unless it runs; false when it cannot start.
    bool Ready() {
        std::lock_guard<std::mutex> hold(lock_);
        if (started_) return true;
        try {
            std::thread(&Teller::Run, this).detach();
        } catch (const std::system_error&) {
            return false;
        }
        started_ = true;
        return true;
    }

    // Makes sure the queue of the record of slot is woken by the deadline
    // due.  Out of memory it is not; the queue then finds its message the
    // next time it looks.
    void Alert(uint32_t slot, Clock::time_point due) {
        std::lock_guard<std::mutex> hold(lock_);
        if (due >= records[slot].load(std::memory_order_relaxed)->armed) return;
        Arm(slot, due);
        if (due < sleepingUntil_) changed_.notify_one();
    }

private:
    struct Deadline {
        Clock::time_point due;
        uint32_t slot;
        bool operator>(const Deadline& other) const { return due > other.due; }
    };

    // Under lock_: the alert of slot's record at due (kNever: none).
    void Arm(uint32_t slot, Clock::time_point due) {
        QueueTimers& record = *records[slot].load(std::memory_order_relaxed);
        record.armed = kNever;
        if (due == kNever) return;
        try {
            alerts_.push({due, slot});
            record.armed = due;
        } catch (const std::bad_alloc&) {
        }
    }

    [[noreturn]] void Run() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (alerts_.empty() || alerts_.top().due > now) {
                sleepingUntil_ = alerts_.empty() ? kNever : alerts_.top().due;
                if (sleepingUntil_ == kNever)
                    changed_.wait(hold);
                else
                    changed_.wait_until(hold, sleepingUntil_);
                sleepingUntil_ = Clock::time_point::min();
                continue;
            }
            const Deadline alert = alerts_.top();
            alerts_.pop();
            QueueTimers& record = *records[alert.slot].load(std::memory_order_relaxed);
            if (alert.due != record.armed) continue;  // an earlier alert took its place
            Clock::time_point next;
            bool due;
            HMQ hmq;
            {
                std::lock_guard<std::mutex> holdRecord(record.lock);
                due = record.LookAt(now, next);
                hmq = record.Served();
            }
            Arm(alert.slot, next);
            if (!due) continue;
            hold.unlock();
            if (Queue* queue = FindQueue(hmq)) queue->Wake();
            hold.lock();
        }
    }

    std::mutex lock_;  // guards everything below and the records' alerts
    std::condition_variable changed_;
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<Deadline>> alerts_;
    Clock::time_point sleepingUntil_ = Clock::time_point::min();  // min: awake
    bool started_ = false;
};

// The thread outlives every other thread of the process.
Teller& TheTeller() {
    static Teller* teller = new Teller();
    return *teller;
}

// The message source: the earliest due timer of the calling thread's queue
// that the filter accepts.  A system timer met on the way runs its function
// (without the record's lock) and the search goes on.  Nothing due: two
// loads and a clock reading.
bool TimerSource(Queue&, const MsgFilter& filter, bool remove, QMSG& message) {
    const HMQ hmq = threadState.hmq;
    QueueTimers* record = RecordOf(hmq);
    if (!record) return false;
    for (;;) {
        const Clock::time_point earliest = record->Earliest();
        if (earliest == kNever) return false;
        const Clock::time_point now = Clock::now();
        if (earliest > now) return false;
        Clock::time_point next;
        void (*fire)(HWND) = nullptr;
        HWND hwnd = 0;
        {
            std::lock_guard<std::mutex> hold(record->lock);
            record->Serve(hmq);
            Timer* timer = record->EarliestDue(filter, now);
            if (!timer) return false;
            fire = timer->fire;
            hwnd = timer->hwnd;
            if (!fire) {
                message =
                    QMSG{hwnd, WM_TIMER, MPFROMLONG(timer->id), nullptr, CurrentTime(), {0, 0}, 0};
                if (!remove) return true;
            }
            next = record->Rearm(*timer, now);
        }
        TheTeller().Alert(hmq & kSlotMask, next);
        if (!fire) return true;
        fire(hwnd);
    }
}

// The queue whose timer (hab, hwnd) names: for hwnd 0 the caller's, whose
// anchor block hab must be; for a window its thread's, whose anchor block
// hab must be.  0 with the error recorded otherwise.
HMQ TimerQueue(HAB hab, HWND hwnd) {
    if (hwnd == 0) return CallerQueue(hab) ? threadState.hmq : 0;
    ULONG error = 0;
    HMQ hmq = WithWindow(hwnd, HMQ{0}, [&](Window& window) -> HMQ {
        HMQ owner = window.hmq.load(std::memory_order_relaxed);
        if (owner == 0)
            error = PMERR_INVALID_HWND;  // the desktop and object windows
        else if (hab == 0 || hab != window.hab)
            error = PMERR_INVALID_HAB;
        return error ? 0 : owner;
    });
    if (error) pm::RecordError(error);
    return hmq;
}

// Adds or restarts a timer; false when out of memory, when the queue has no
// id left, or when the thread that tells the queues cannot start.
bool StartTimer(HMQ hmq, HWND hwnd, ULONG& id, ULONG ms, void (*fire)(HWND) = nullptr) {
    QueueTimers* record = MakeRecord(hmq);
    if (!record || !TheTeller().Ready()) return false;
    Clock::time_point due;
    {
        std::lock_guard<std::mutex> hold(record->lock);
        record->Serve(hmq);
        // An interval of 0 is taken as the shortest, 1 ms.
        due = record->Start(hwnd, id, std::chrono::milliseconds(std::max<ULONG>(ms, 1)), fire);
        if (due == kNever) return false;
    }
    TheTeller().Alert(hmq & kSlotMask, due);
    return true;
}

bool StopTimer(HMQ hmq, HWND hwnd, ULONG id) {
    QueueTimers* record = RecordOf(hmq);
    if (!record) return false;
    std::lock_guard<std::mutex> hold(record->lock);
    return record->Served() == hmq && record->Stop(hwnd, id);
}

// The queue of a window of a thread, or 0 (PMERR_INVALID_HWND recorded).
HMQ WindowQueue(HWND hwnd) {
    const HMQ hmq = WithWindow(
        hwnd, HMQ{0}, [](Window& window) { return window.hmq.load(std::memory_order_relaxed); });
    if (hmq == 0 && FindWindow(hwnd)) pm::RecordError(PMERR_INVALID_HWND);
    return hmq;
}

}  // namespace

bool StartSystemTimer(HWND hwnd, ULONG id, ULONG ms, void (*fire)(HWND hwnd)) {
    const HMQ hmq = WindowQueue(hwnd);
    if (hmq == 0) return false;
    SetMessageSource(SourceSlot::Timer, TimerSource);
    return StartTimer(hmq, hwnd, id, ms, fire);
}

bool StopSystemTimer(HWND hwnd, ULONG id) {
    const HMQ hmq = WindowQueue(hwnd);
    return hmq != 0 && StopTimer(hmq, hwnd, id);
}

void DropWindowTimers(HWND hwnd, HMQ hmq) {
    QueueTimers* record = hmq ? RecordOf(hmq) : nullptr;
    if (!record) return;
    std::lock_guard<std::mutex> hold(record->lock);
    if (record->Served() == hmq) record->StopAll(hwnd);
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// A window's timer answers TRUE, a queue's its id.
extern "C" ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    HMQ hmq = TimerQueue(hab, hwnd);
    if (!hmq) return 0;
    SetMessageSource(SourceSlot::Timer, TimerSource);
    ULONG id = idTimer;
    if (!StartTimer(hmq, hwnd, id, dtTimeout)) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    return hwnd ? TRUE : id;
}

extern "C" BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
    HMQ hmq = TimerQueue(hab, hwnd);
    if (!hmq) return FALSE;
    if (StopTimer(hmq, hwnd, idTimer)) return TRUE;
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);  // no such timer
    return FALSE;
}
