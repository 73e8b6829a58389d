// Killing threads that wait in their message queue or for the answer of a
// call sent across threads: they end, and nothing is left waiting for them.
#include <atomic>
#include <future>

#include "support.h"
#include "tests/platform/doscalls/support.h"

using dostest::Event;
using dostest::kStack;
using pmtest::kBoundMs;
using tsr::win::FindQueue;
using tsr::win::SendQueueCall;

namespace {

// Runs last in a killed thread's frame, as it unwinds: notes whether the
// call it sent had finished by then, and says that the thread ends.
struct Farewell {
    Event& ended;
    const std::atomic<bool>& callDone;
    std::atomic<bool>& callDoneAtEnd;
    ~Farewell() {
        callDoneAtEnd = callDone.load();
        ended.Post();
    }
};

// A thread that waits to be killed and what it reports.
struct Victim {
    Event started;
    Event ended;
    std::atomic<HMQ> hmq{0};            // its own queue, if it makes one
    std::atomic<bool> returned{false};  // its wait came back
    // A sender's call and where it goes.
    HMQ target = 0;
    bool withQueue = false;
    MRESULT (*call)(void* context) = nullptr;
    void* context = nullptr;
    std::atomic<bool> callDone{false};
    std::atomic<bool> callDoneAtEnd{false};
};

HAB JoinWithQueue(Victim& victim) {
    HAB hab = WinInitialize(0);
    victim.hmq = WinCreateMsgQueue(hab, 0);
    return hab;
}

void APIENTRY GetForever(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended, victim.callDone, victim.callDoneAtEnd};
    HAB hab = JoinWithQueue(victim);
    victim.started.Post();
    QMSG m;
    WinGetMsg(hab, &m, 0, 0, 0);
    victim.returned = true;
}

void APIENTRY SendAndWait(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended, victim.callDone, victim.callDoneAtEnd};
    if (victim.withQueue) JoinWithQueue(victim);
    victim.started.Post();
    MRESULT result = nullptr;
    SendQueueCall(victim.target, victim.call, victim.context, &result);
    victim.returned = true;
}

TID Start(PFNTHREAD body, Victim& victim) {
    TID tid = 0;
    EXPECT_EQ(DosCreateThread(&tid, body, &victim, 0, kStack), NO_ERROR);
    EXPECT_EQ(victim.started.Wait(), NO_ERROR);
    return tid;
}

// Waits, bounded, for DosWaitThread to report the end of tid.
void ExpectEnds(TID tid) {
    auto ended =
        std::async(std::launch::async, [tid]() mutable { return DosWaitThread(&tid, DCWW_WAIT); });
    EXPECT_EQ(pmtest::GetBounded(ended, "waiting for a killed thread"), NO_ERROR);
}

void KillAndExpectEnd(TID tid) {
    EXPECT_EQ(DosKillThread(tid), NO_ERROR);
    ExpectEnds(tid);
}

// Waits, bounded, until a queue refuses posts: it has ended.
bool WaitUntilRefused(HMQ hmq) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (WinPostQueueMsg(hmq, WM_USER, 0, 0)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// A sent call that counts its runs.
MRESULT CountRun(void* runs) {
    ++*static_cast<std::atomic<int>*>(runs);
    return 0;
}

// A sent call that says it runs, then waits (bounded) for release and notes
// that it finished.
struct Held {
    Event running;
    Event release;
    std::atomic<bool>* done = nullptr;
    static MRESULT Run(void* context) {
        auto& held = *static_cast<Held*>(context);
        held.running.Post();
        held.release.Wait();
        if (held.done) *held.done = true;
        return 0;
    }
};

}  // namespace

TEST(QueueKill, EndsAThreadBlockedInGetMsg) {
    Victim victim;
    TID tid = Start(GetForever, victim);
    ASSERT_TRUE(pmtest::WaitForStatus(victim.hmq, tsr::win::kOwnerWaiting));
    KillAndExpectEnd(tid);
    EXPECT_EQ(victim.ended.Wait(0), NO_ERROR) << "the thread unwound";
    EXPECT_FALSE(victim.returned.load());
    EXPECT_FALSE(WinPostQueueMsg(victim.hmq, WM_USER, 0, 0)) << "its queue ended with it";
}

// The target does not serve until told to; the sender, with or without a
// queue of its own, is killed meanwhile.  Its call is taken back, so it never
// runs on a frame that is gone.
TEST(QueueKill, EndsASenderWhoseCallWasNotStarted) {
    for (bool withQueue : {false, true}) {
        SCOPED_TRACE(withQueue ? "sender with a queue" : "sender without a queue");
        Event serve;
        std::atomic<int> runs{0};
        pmtest::QueueThread target([&](HMQ) {
            serve.Wait();
            QMSG m;
            while (WinPeekMsg(tsr::win::threadState.hab, &m, 0, 0, 0, PM_REMOVE)) {
            }
        });
        Victim victim;
        victim.target = target.Hmq();
        victim.withQueue = withQueue;
        victim.call = CountRun;
        victim.context = &runs;
        TID tid = Start(SendAndWait, victim);
        ASSERT_TRUE(pmtest::WaitForStatus(target.Hmq(), tsr::win::kHasSent));
        if (withQueue) {
            ASSERT_TRUE(pmtest::WaitForStatus(victim.hmq, tsr::win::kOwnerWaiting));
        }
        KillAndExpectEnd(tid);
        EXPECT_EQ(victim.ended.Wait(0), NO_ERROR);
        EXPECT_FALSE(victim.returned.load());
        EXPECT_EQ(FindQueue(target.Hmq())->Status() & tsr::win::kHasSent, 0u)
            << "the call was taken back";
        serve.Post();
        target.Join();
        EXPECT_EQ(runs.load(), 0);
    }
}

// The call already runs when its sender is killed: the sender's frame, which
// the call reads, stays until the call has finished.  A sender with a queue
// ends that queue first, so nothing sent to it waits for it.
TEST(QueueKill, ASenderWhoseCallRunsEndsAfterTheCall) {
    for (bool withQueue : {false, true}) {
        SCOPED_TRACE(withQueue ? "sender with a queue" : "sender without a queue");
        pmtest::QueueThread target([](HMQ) {
            QMSG m;
            while (WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0)) {
            }
        });
        Victim victim;
        Held held;
        held.done = &victim.callDone;
        victim.target = target.Hmq();
        victim.withQueue = withQueue;
        victim.call = Held::Run;
        victim.context = &held;
        TID tid = Start(SendAndWait, victim);
        ASSERT_EQ(held.running.Wait(), NO_ERROR);
        EXPECT_EQ(DosKillThread(tid), NO_ERROR);
        if (withQueue) {
            ASSERT_TRUE(WaitUntilRefused(victim.hmq));
            TID probe = tid;
            EXPECT_EQ(DosWaitThread(&probe, DCWW_NOWAIT),
                      static_cast<APIRET>(ERROR_THREAD_NOT_TERMINATED));
        }
        held.release.Post();
        ExpectEnds(tid);
        EXPECT_FALSE(victim.returned.load());
        EXPECT_TRUE(victim.callDoneAtEnd.load()) << "the sender ended before its call";
        ASSERT_TRUE(WinPostQueueMsg(target.Hmq(), WM_QUIT, 0, 0));
        target.Join();
    }
}

// The target is killed inside a sent call that blocks: the sender is
// answered that the call failed instead of waiting for ever, and the
// target's queue ends.
TEST(QueueKill, ATargetKilledInASentCallAnswersItsSender) {
    Victim victim;
    TID tid = Start(GetForever, victim);
    Held held;
    auto sent = std::async(std::launch::async, [&] {
        MRESULT result = nullptr;
        return SendQueueCall(victim.hmq, Held::Run, &held, &result);
    });
    ASSERT_EQ(held.running.Wait(), NO_ERROR);
    KillAndExpectEnd(tid);
    EXPECT_FALSE(pmtest::GetBounded(sent, "waiting for the sender"));
    EXPECT_FALSE(victim.returned.load());
    EXPECT_FALSE(WinPostQueueMsg(victim.hmq, WM_USER, 0, 0));
}
