// Timers: WM_TIMER made by the queues' timer source.
//
// The process keeps one list of timers.  A timer is due once its deadline
// has passed; its queue then makes one WM_TIMER for it when asked, and taking
// that message moves the deadline on by one interval, or to one interval
// after the present when the queue fell behind, so a slow queue never holds
// more than one WM_TIMER of a timer.  One thread of the process sleeps until
// the earliest deadline that no queue has been told of yet and wakes that
// queue, so a waiting WinGetMsg sees the message without polling.  Timers of
// a window that is gone or of a queue that ended are dropped when they are
// next met: by the source, by the thread at their deadline, or by the next
// WinStartTimer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "internal.h"

namespace tsr::win {
namespace {

using Clock = std::chrono::steady_clock;

// Ids that the window manager gives to timers of a queue (hwnd 0).
constexpr ULONG kFirstQueueTimerId = TID_USERMAX + 1;
constexpr ULONG kLastQueueTimerId = 0xFFFF;

struct Timer {
    HMQ hmq = 0;
    HWND hwnd = 0;  // 0: a timer of the queue
    ULONG id = 0;
    Clock::duration interval{};
    Clock::time_point due{};
    bool told = false;  // its queue was woken for this deadline
};

// Whether the timer's window or queue has gone.  A window's queue is fixed
// while its handle lives; no lock is needed to look.
bool Gone(const Timer& timer) {
    if (!FindQueue(timer.hmq)) return true;
    if (timer.hwnd == 0) return false;
    Window* window = FindWindow(timer.hwnd);
    return !window || window->hmq.load(std::memory_order_relaxed) != timer.hmq;
}

class TimerService {
public:
    // Adds or restarts a window's timer id, or adds a timer of the queue
    // (hwnd 0) and sets id to the one it chose.  False when out of memory,
    // when the queue has no id left, or when the thread that tells the queues
    // cannot start.
    bool Start(HMQ hmq, HWND hwnd, ULONG& id, ULONG ms) {
        std::lock_guard<std::mutex> hold(lock_);
        if (!EnsureThread()) return false;
        Purge();
        if (hwnd == 0 && (id = FreeQueueId(hmq)) == 0) return false;
        Timer* timer = Find(hmq, hwnd, id);
        if (!timer) {
            try {
                timers_.push_back(Timer{hmq, hwnd, id, {}, {}, false});
            } catch (const std::bad_alloc&) {
                return false;
            }
            timer = &timers_.back();
            count_.store(timers_.size(), std::memory_order_relaxed);
        }
        // An interval of 0 is taken as the shortest, 1 ms.
        timer->interval = std::chrono::milliseconds(std::max<ULONG>(ms, 1));
        timer->due = Clock::now() + timer->interval;
        timer->told = false;
        changed_.notify_one();
        return true;
    }

    bool Stop(HMQ hmq, HWND hwnd, ULONG id) {
        std::lock_guard<std::mutex> hold(lock_);
        Timer* timer = Find(hmq, hwnd, id);
        if (!timer) return false;
        Erase(*timer);
        return true;
    }

    // The message source: the earliest due timer of the calling thread's
    // queue that the filter accepts.
    bool Make(const MsgFilter& filter, bool remove, QMSG& message) {
        if (count_.load(std::memory_order_relaxed) == 0) return false;
        const HMQ hmq = threadState.hmq;
        std::lock_guard<std::mutex> hold(lock_);
        const Clock::time_point now = Clock::now();
        Timer* best;
        for (;;) {
            best = EarliestDue(hmq, filter, now);
            if (!best) return false;
            if (!Gone(*best)) break;
            Erase(*best);
        }
        message =
            QMSG{best->hwnd, WM_TIMER, MPFROMLONG(best->id), nullptr, CurrentTime(), {0, 0}, 0};
        if (remove) {
            // A queue that fell a period behind starts counting again from now.
            best->due += best->interval;
            if (best->due <= now) best->due = now + best->interval;
            best->told = false;
            changed_.notify_one();
        }
        return true;
    }

private:
    Timer* EarliestDue(HMQ hmq, const MsgFilter& filter, Clock::time_point now) {
        Timer* best = nullptr;
        for (Timer& timer : timers_) {
            if (timer.hmq != hmq || timer.due > now || (best && best->due <= timer.due)) continue;
            if (filter.Accepts(QMSG{timer.hwnd, WM_TIMER, nullptr, nullptr, 0, {0, 0}, 0}))
                best = &timer;
        }
        return best;
    }

    // An id that none of the queue's own timers has; 0 when all are taken.
    ULONG FreeQueueId(HMQ hmq) {
        for (ULONG id = kFirstQueueTimerId; id <= kLastQueueTimerId; ++id)
            if (!Find(hmq, 0, id)) return id;
        return 0;
    }

    Timer* Find(HMQ hmq, HWND hwnd, ULONG id) {
        auto found = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
            return t.hmq == hmq && t.hwnd == hwnd && t.id == id;
        });
        return found == timers_.end() ? nullptr : &*found;
    }

    // Order does not matter: the last timer takes the place of the one erased.
    void Erase(Timer& timer) {
        timer = timers_.back();
        timers_.pop_back();
        count_.store(timers_.size(), std::memory_order_relaxed);
    }

    void Purge() {
        for (size_t i = 0; i < timers_.size();) {
            if (Gone(timers_[i]))
                Erase(timers_[i]);
            else
                ++i;
        }
    }

    bool EnsureThread() {
        if (started_) return true;
        try {
            std::thread(&TimerService::Run, this).detach();
        } catch (const std::system_error&) {
            return false;
        }
        started_ = true;
        return true;
    }

    // Tells each queue of its timers that fell due, then sleeps until the
    // next deadline or a change of the list.
    [[noreturn]] void Run() {
        std::vector<HMQ> wake;
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            wake.clear();
            for (size_t i = 0; i < timers_.size();) {
                Timer& timer = timers_[i];
                if (Gone(timer)) {
                    Erase(timer);
                    continue;
                }
                if (!timer.told && timer.due <= now) {
                    timer.told = true;
                    // Out of memory the queue is not woken now; it finds the
                    // message the next time it looks.
                    try {
                        wake.push_back(timer.hmq);
                    } catch (const std::bad_alloc&) {
                    }
                } else if (!timer.told) {
                    next = std::min(next, timer.due);
                }
                ++i;
            }
            if (!wake.empty()) {
                hold.unlock();
                for (HMQ hmq : wake)
                    if (Queue* queue = FindQueue(hmq)) queue->Wake();
                hold.lock();
                continue;  // the list may have changed meanwhile
            }
            if (next == Clock::time_point::max())
                changed_.wait(hold);
            else
                changed_.wait_until(hold, next);
        }
    }

    std::mutex lock_;  // guards everything below
    std::condition_variable changed_;
    std::vector<Timer> timers_;
    bool started_ = false;
    std::atomic<size_t> count_{0};  // timers_.size(), read without the lock
};

// The service and its thread outlive every other thread of the process.
TimerService& Service() {
    static TimerService* service = new TimerService();
    return *service;
}

bool TimerSource(Queue&, const MsgFilter& filter, bool remove, QMSG& message) {
    return Service().Make(filter, remove, message);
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

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// A window's timer answers TRUE, a queue's its id.
extern "C" ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    HMQ hmq = TimerQueue(hab, hwnd);
    if (!hmq) return 0;
    SetMessageSource(SourceSlot::Timer, TimerSource);
    ULONG id = idTimer;
    if (!Service().Start(hmq, hwnd, id, dtTimeout)) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    return hwnd ? TRUE : id;
}

extern "C" BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
    HMQ hmq = TimerQueue(hab, hwnd);
    if (!hmq) return FALSE;
    if (Service().Stop(hmq, hwnd, idTimer)) return TRUE;
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);  // no such timer
    return FALSE;
}
