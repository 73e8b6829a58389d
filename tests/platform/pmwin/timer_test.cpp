// Timers: WM_TIMER from window and queue timers, stopping, restarting, at
// most one pending, filters, other threads, windows that end.
#include <os2/tsrstr.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "recorder.h"

using pmtest::QueueThread;
using pmtest::WindowTest;

namespace {

using Clock = std::chrono::steady_clock;

// Posts WM_QUIT to a queue, or to its window hwnd for a WinGetMsg that
// takes one window's messages, when it is not dismissed within the bound, so
// that a WinGetMsg waiting for a timer that never comes returns FALSE.
class Watchdog {
public:
    // The thread starts inside the constructor and waits on the members below, so a Watchdog
    // guards from its construction to the end of its scope.
    explicit Watchdog(HMQ hmq, HWND hwnd = 0)
        : thread_([this, hmq, hwnd] {
              std::unique_lock<std::mutex> hold(lock_);
              // The predicate form looks at dismissed_ before it sleeps and after each wakeup. A
              // dismissal that comes before the thread gets here is therefore noticed, and a
              // spurious wakeup does not end the wait early.
              if (done_.wait_for(hold, std::chrono::milliseconds(pmtest::kBoundMs),
                                 [&] { return dismissed_; }))
                  return;
              if (hwnd)
                  WinPostMsg(hwnd, WM_QUIT, 0, 0);
              else
                  WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
          }) {}
    // Dismisses the wait and joins the thread, so no WM_QUIT can be posted by it once the scope
    // has ended.
    ~Watchdog() {
        {
            // The flag changes under the lock, so the change cannot fall between the waiter's test
            // and its sleep. The lock is given up before the join because the waiter must take it
            // again to leave wait_for; holding it would deadlock.
            std::lock_guard<std::mutex> hold(lock_);
            dismissed_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex lock_;
    std::condition_variable done_;
    bool dismissed_ = false;
    // Declared last because members are built in order of declaration: the lock, the condition and
    // the flag must exist before the thread that uses them runs.
    std::thread thread_;
};

// Lets time pass on the clock, for deadlines to go by unseen: nothing else
// is awaited.
void LetPass(std::chrono::milliseconds span) {
    Clock::time_point end = Clock::now() + span;
    while (Clock::now() < end) std::this_thread::yield();
}

// WM_TIMER carries the id of its timer in mp1.
ULONG Id(const QMSG& m) { return LONGFROMMP(m.mp1); }

class Timers : public WindowTest {
protected:
    // The next message of the queue; fails the test when none comes within
    // the bound.
    QMSG Next() {
        // When the bound passes, the watchdog's WM_QUIT makes WinGetMsg answer FALSE. The
        // expectation then fails without throwing, and the caller still gets a message back, so
        // callers check msg or HasFailure.
        QMSG m{};
        Watchdog watchdog(hmq_);
        EXPECT_TRUE(WinGetMsg(hab_, &m, 0, 0, 0)) << "no message within the bound";
        return m;
    }
    // Takes messages until `count` WM_TIMER of (hwnd, id) came; answers how
    // many WM_TIMER of each other (hwnd, id) came meanwhile.
    std::map<std::pair<HWND, ULONG>, int> Until(HWND hwnd, ULONG id, int count) {
        std::map<std::pair<HWND, ULONG>, int> others;
        // HasFailure ends the loop after a Next that ran out of time. Without it a missing timer
        // would cost one whole bound after another and the loop might not end.
        while (count > 0 && !HasFailure()) {
            QMSG m = Next();
            // Other messages are dropped here without being dispatched.
            if (m.msg != WM_TIMER) continue;
            if (m.hwnd == hwnd && Id(m) == id)
                --count;
            else
                ++others[{m.hwnd, Id(m)}];
        }
        return others;
    }
};

TEST_F(Timers, WindowTimerArrivesRepeatedlyWithItsId) {
    HWND hwnd = Make(HWND_DESKTOP);
    // A window's timer keeps the id the caller gave, and the answer is plain TRUE; a queue timer
    // answers with its new id instead.
    ASSERT_EQ(WinStartTimer(hab_, hwnd, 7, 5), ULONG{TRUE});
    for (int i = 0; i < 3; ++i) {
        QMSG m = Next();
        ASSERT_EQ(m.msg, ULONG{WM_TIMER});
        EXPECT_EQ(m.hwnd, hwnd);
        EXPECT_EQ(Id(m), 7u);
        EXPECT_EQ(m.mp2, nullptr);
    }
    EXPECT_TRUE(WinStopTimer(hab_, hwnd, 7));
}

TEST_F(Timers, AStoppedTimerSendsNoMore) {
    HWND hwnd = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 1, 5));
    // Two ticks prove that the timer runs before it is stopped, so the silence afterwards means
    // something.
    Until(hwnd, 1, 2);
    ASSERT_TRUE(WinStopTimer(hab_, hwnd, 1));
    // A slower timer marks time: three of its periods hold no message of
    // the stopped one.
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 2, 30));
    auto others = Until(hwnd, 2, 3);
    EXPECT_TRUE(others.empty());
    // Stopping it again finds no such timer. The window is still valid, so the error is about the
    // id and not about the handle.
    EXPECT_FALSE(WinStopTimer(hab_, hwnd, 1));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
}

TEST_F(Timers, AtMostOneIsPendingAfterManyPeriods) {
    HWND hwnd = Make(HWND_DESKTOP);
    constexpr auto kPeriod = std::chrono::milliseconds(60);
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 3, kPeriod.count()));
    // Four periods of 60 ms, 240 ms in all, go by with nobody taking messages. A queue that stored
    // each tick would now hold several.
    LetPass(4 * kPeriod);
    // Posted after the timer came due, yet it must be taken first.
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER, 0, 0));
    Clock::time_point start = Clock::now();
    std::vector<ULONG> ids = Drain();
    // A drain that lasts a period or longer may rightly meet another tick, so the exact list is
    // compared only when the drain took less than 60 ms.
    bool quick = Clock::now() - start < kPeriod;
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), ULONG{WM_USER}) << "posted messages come before timers";
    if (quick) {
        EXPECT_EQ(ids, (std::vector<ULONG>{WM_USER, WM_TIMER}));
    }
}

TEST_F(Timers, RestartingTakesTheNewInterval) {
    HWND hwnd = Make(HWND_DESKTOP);
    // Ten minutes, far too long to fire during the test; a tick that arrives must come from the
    // second start.
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 4, 600000));
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 4, 5));  // would never come within the bound otherwise
    QMSG m = Next();
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(Id(m), 4u);
    ASSERT_TRUE(WinStopTimer(hab_, hwnd, 4));
    // The first stop has removed the one timer with this id, so the second has nothing left to
    // find.
    EXPECT_FALSE(WinStopTimer(hab_, hwnd, 4)) << "a restart makes no second timer";
}

TEST_F(Timers, TwoTimersOfOneWindowKeepTheirIdsAndRates) {
    HWND hwnd = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 10, 5));
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 11, 40));
    // Three ticks at 40 ms take about 120 ms, in which a 5 ms timer could come due some 24 times.
    // Asking for just 3 leaves room for a slow machine and for ticks that merge while one is
    // pending.
    auto others = Until(hwnd, 11, 3);
    // The size is compared before the lookup below, as operator[] would add the key when it is
    // missing.
    EXPECT_EQ(others.size(), 1u);
    EXPECT_GE((others[{hwnd, 10}]), 3) << "the faster timer comes at least as often";
    WinStopTimer(hab_, hwnd, 10);
    WinStopTimer(hab_, hwnd, 11);
}

TEST_F(Timers, QueueTimersGetIdsOfTheirOwnAndNoWindow) {
    // Without a window the id passed in is not used: both calls pass 5 and each gets an id of its
    // own above TID_USERMAX.
    ULONG first = WinStartTimer(hab_, 0, 5, 5);
    ULONG second = WinStartTimer(hab_, 0, 5, 5);
    EXPECT_GT(first, ULONG{TID_USERMAX});
    EXPECT_GT(second, ULONG{TID_USERMAX});
    EXPECT_NE(first, second);
    auto others = Until(0, first, 2);
    for (const auto& [timer, count] : others) {
        // The second timer may or may not have fired meanwhile, but nothing else may have; the
        // window part of the key is 0 for a queue timer.
        EXPECT_EQ(timer, (std::pair<HWND, ULONG>{0, second}));
    }
    EXPECT_TRUE(WinStopTimer(hab_, 0, first));
    EXPECT_TRUE(WinStopTimer(hab_, 0, second));
    EXPECT_FALSE(WinStopTimer(hab_, 0, first));
}

TEST_F(Timers, FiltersAndPeekingLeaveTheTimerPending) {
    HWND hwnd = Make(HWND_DESKTOP);
    HWND other = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 6, 5));
    QMSG m = Next();  // it is due now, and stays due until taken
    ASSERT_EQ(m.msg, ULONG{WM_TIMER});
    // 20 ms cover several 5 ms periods, so another tick is due before the peeks begin.
    LetPass(std::chrono::milliseconds(20));
    // Neither a message filter that leaves out WM_TIMER nor a filter for another window may use up
    // the tick, although both calls ask for removal.
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_FALSE(WinPeekMsg(hab_, &m, other, 0, 0, PM_REMOVE));
    // PM_NOREMOVE shows the tick and leaves it, so the unfiltered peek that follows still finds
    // one.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(m.hwnd, hwnd);
    WinStopTimer(hab_, hwnd, 6);
}

TEST_F(Timers, ADestroyedWindowsTimersEnd) {
    HWND doomed = Make(HWND_DESKTOP);
    HWND kept = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinStartTimer(hab_, doomed, 1, 5));
    ASSERT_TRUE(WinStartTimer(hab_, kept, 1, 30));
    // Long enough for the 5 ms timer to come due, so the window is destroyed with a tick waiting;
    // that tick must vanish together with the timer.
    LetPass(std::chrono::milliseconds(10));
    ASSERT_TRUE(WinDestroyWindow(doomed));
    auto others = Until(kept, 1, 3);
    EXPECT_TRUE(others.empty());
    // The handle is refused before the id is looked at, hence the window error and not the range
    // error.
    EXPECT_FALSE(WinStopTimer(hab_, doomed, 1));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    WinStopTimer(hab_, kept, 1);
}

// A window handle comes back once the generations of its slot have come
// round: the window that then takes it has no timer of the one before.
TEST_F(Timers, AWindowTakingTheHandleOfADestroyedOneHasNoneOfItsTimers) {
    HWND doomed = Make(HWND_DESKTOP);
    // With an hour's interval the timer cannot fire while handles are being tried, so a timer left
    // behind would show up only through the stop below.
    ASSERT_TRUE(WinStartTimer(hab_, doomed, 7, 3600 * 1000));
    ASSERT_TRUE(WinDestroyWindow(doomed));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
    HWND again = 0;
    // Windows are made and destroyed one at a time until the old handle value returns. The time
    // limit keeps the loop finite, and the assertion after it fails if the handle did not come
    // back.
    while (again == 0 && std::chrono::steady_clock::now() < end) {
        HWND made = Make(HWND_DESKTOP);
        ASSERT_NE(made, 0u);
        if (made == doomed)
            again = made;
        else
            ASSERT_TRUE(WinDestroyWindow(made));
    }
    ASSERT_EQ(again, doomed);
    EXPECT_FALSE(WinStopTimer(hab_, again, 7));
    // The range error and not the window error: the handle is good again, but timer 7 of its
    // former owner is gone.
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    ASSERT_TRUE(WinDestroyWindow(again));
}

TEST_F(Timers, BadArgumentsAreRefused) {
    HWND hwnd = Make(HWND_DESKTOP);
    struct Case {
        HAB hab;
        HWND hwnd;
        ULONG error;
    };
    // The third row has both handles 0, which shows that the anchor block is checked even where no
    // window is named. The desktop and the object window are refused although their handles are
    // well known.
    const Case cases[] = {
        {0, hwnd, PMERR_INVALID_HAB},
        {hab_ + 1, hwnd, PMERR_INVALID_HAB},
        {0, 0, PMERR_INVALID_HAB},
        {hab_, 0x7FFF0000, PMERR_INVALID_HWND},
        {hab_, HWND_DESKTOP, PMERR_INVALID_HWND},
        {hab_, HWND_OBJECT, PMERR_INVALID_HWND},
    };
    for (const Case& c : cases) {
        // Start and stop must refuse the same arguments with the same error, so each row is run
        // through both.
        EXPECT_EQ(WinStartTimer(c.hab, c.hwnd, 1, 10), 0u) << c.hab << " " << c.hwnd;
        EXPECT_EQ(LastCode(), c.error) << c.hab << " " << c.hwnd;
        EXPECT_FALSE(WinStopTimer(c.hab, c.hwnd, 1));
        EXPECT_EQ(LastCode(), c.error) << c.hab << " " << c.hwnd;
    }
}

TEST_F(Timers, AThreadWithoutAQueueHasNoQueueTimers) {
    std::promise<std::pair<ULONG, ULONG>> result;
    pmtest::TestThread thread([&] {
        HAB hab = WinInitialize(0);
        ULONG id = WinStartTimer(hab, 0, 1, 10);
        // The error is read on the thread that made the call, and before WinTerminate ends that
        // thread's anchor block.
        result.set_value({id, ERRORIDERROR(WinGetLastError(hab))});
        WinTerminate(hab);
    });
    auto future = result.get_future();
    auto [id, error] = pmtest::GetBounded(future, "a thread without a queue");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(error, ULONG{PMERR_NO_MSG_QUEUE});
}

TEST_F(Timers, AWindowOfAnotherThreadGetsItsTimerThere) {
    std::promise<HWND> made;
    std::promise<HAB> anchor;
    std::promise<QMSG> got;
    // The window belongs to this second thread, which also takes its messages. The test's thread
    // starts the timer from outside with the anchor block handed over through the promise.
    QueueThread owner([&](HMQ hmq) {
        HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0,
                                    0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
        anchor.set_value(hab);
        made.set_value(hwnd);
        QMSG m{};
        Watchdog watchdog(hmq);
        // Other messages are passed over. If the watchdog ends the wait, m is still handed over
        // and the check for WM_TIMER on the test's thread fails.
        while (WinGetMsg(hab, &m, 0, 0, 0) && m.msg != WM_TIMER) {
        }
        got.set_value(m);
        WinDestroyWindow(hwnd);
    });
    auto madeFuture = made.get_future();
    auto anchorFuture = anchor.get_future();
    HWND hwnd = pmtest::GetBounded(madeFuture, "the other thread's window");
    HAB hab = pmtest::GetBounded(anchorFuture, "the other thread's anchor block");
    ASSERT_NE(hwnd, 0u);
    // Tried with the wrong anchor block first: the window exists, so the refusal must concern the
    // anchor block alone.
    EXPECT_EQ(WinStartTimer(hab_, hwnd, 9, 5), 0u)
        << "the anchor block must be the window's thread's";
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    ASSERT_EQ(WinStartTimer(hab, hwnd, 9, 5), ULONG{TRUE});
    auto gotFuture = got.get_future();
    QMSG m = pmtest::GetBounded(gotFuture, "the other thread's timer");
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(Id(m), 9u);
    owner.Join();
}

TEST_F(Timers, AShortTimerAmongManyLongOnesComesFirst) {
    HWND hwnd = Make(HWND_DESKTOP);
    constexpr ULONG kLong = 500;
    // 500 timers of ten minutes come first, so the short one is found only if timers are ordered
    // by deadline and not by when they were started.
    for (ULONG id = 1; id <= kLong; ++id) ASSERT_TRUE(WinStartTimer(hab_, hwnd, id, 600000));
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, kLong + 1, 5));
    QMSG m = Next();
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(Id(m), kLong + 1);
    // A long timer restarted short comes next, once the short one stopped.
    ASSERT_TRUE(WinStopTimer(hab_, hwnd, kLong + 1));
    ASSERT_TRUE(WinStartTimer(hab_, hwnd, 250, 5));
    // Passes over a tick of the stopped timer, should one still come, and stops at the first other
    // message.
    for (m = Next(); m.msg == WM_TIMER && Id(m) == kLong + 1; m = Next()) {
    }
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(Id(m), 250u);
    // Each id from 1 to 500 must stop exactly as started, including 250, whose restart replaced
    // its interval and added no timer.
    for (ULONG id = 1; id <= kLong; ++id) EXPECT_TRUE(WinStopTimer(hab_, hwnd, id)) << id;
    EXPECT_FALSE(WinStopTimer(hab_, hwnd, kLong + 1));
}

TEST_F(Timers, AStoppedQueueTimersIdIsGivenAgain) {
    std::vector<ULONG> ids;
    for (int i = 0; i < 200; ++i) {
        ULONG id = WinStartTimer(hab_, 0, 0, 600000);
        ASSERT_GT(id, ULONG{TID_USERMAX});
        ids.push_back(id);
    }
    std::vector<ULONG> sorted = ids;
    // std::unique finds only neighbours that are equal, so the ids are sorted first. The copy
    // leaves ids in the order of creation.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "every id once";
    ASSERT_TRUE(WinStopTimer(hab_, 0, ids[70]));
    ASSERT_TRUE(WinStopTimer(hab_, 0, ids[130]));
    // The order in which ids were handed out is not assumed, so the lower of the two freed ones is
    // worked out.
    const ULONG lower = std::min(ids[70], ids[130]);
    const ULONG again = WinStartTimer(hab_, 0, 0, 600000);
    EXPECT_EQ(again, lower) << "the lowest free id";
    // The lower id is in use again through the new timer and stays in the list; just the higher
    // one is free. That leaves 199 timers to stop.
    ids.erase(std::find(ids.begin(), ids.end(), std::max(ids[70], ids[130])));
    for (ULONG id : ids) EXPECT_TRUE(WinStopTimer(hab_, 0, id)) << id;
}

TEST_F(Timers, AWaitForOneWindowGetsItsTimerWhileAnothersIsPending) {
    HWND waiting = Make(HWND_DESKTOP);
    HWND pending = Make(HWND_DESKTOP);
    ASSERT_TRUE(WinStartTimer(hab_, pending, 1, 5));
    ASSERT_TRUE(WinStartTimer(hab_, waiting, 2, 40));
    LetPass(std::chrono::milliseconds(20));  // the first is due and stays untaken
    QMSG m{};
    {
        // The inner scope dismisses the watchdog as soon as the wait is over, before the remaining
        // checks.
        Watchdog watchdog(hmq_, waiting);
        ASSERT_TRUE(WinGetMsg(hab_, &m, waiting, 0, 0)) << "no WM_TIMER of the window in time";
    }
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    EXPECT_EQ(m.hwnd, waiting);
    EXPECT_EQ(Id(m), 2u);
    // The wait for one window must not have used up the other window's tick, which is taken here.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, pending, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.msg, ULONG{WM_TIMER});
    WinStopTimer(hab_, pending, 1);
    WinStopTimer(hab_, waiting, 2);
}

}  // namespace
