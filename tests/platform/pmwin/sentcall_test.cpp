// Calls sent to the thread of another queue: the road of WinSendMsg across
// threads.
#include <atomic>
#include <csetjmp>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

using pmtest::QueueThread;
using pmtest::TestThread;
using tsr::win::SendQueueCall;

namespace {

// A call that notes the thread it ran on and answers a fixed result.
struct Probe {
    // Written on the thread that serves the call. The tests read it after a join, or on the thread
    // that ran the call itself, so it needs no atomic.
    std::thread::id ranOn;
    int runs = 0;
    static MRESULT Run(void* context) {
        auto* probe = static_cast<Probe*>(context);
        probe->ranOn = std::this_thread::get_id();
        ++probe->runs;
        return MRFROMLONG(42);
    }
};

// The messages a queue thread got until WM_QUIT.
void GetUntilQuit(std::vector<ULONG>& got) {
    // Must run on the thread that owns the queue, since the anchor block comes from that thread's
    // state. WinGetMsg returns FALSE for WM_QUIT, so WM_QUIT ends the loop and is not noted in
    // got.
    QMSG m;
    while (WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0)) got.push_back(m.msg);
}

}  // namespace

TEST(SentCall, RunsOnTheTargetThreadInsideItsGetMsg) {
    std::vector<ULONG> got;
    std::thread::id targetThread;
    // The constructor returns once the queue exists, so target.Hmq() can be used right after it.
    // The captured variables are declared before the thread so that they outlive it.
    QueueThread target([&](HMQ) {
        targetThread = std::this_thread::get_id();
        GetUntilQuit(got);
    });
    Probe probe;
    MRESULT result = nullptr;
    BOOL sent = FALSE;
    {
        // The sender has no queue of its own.
        TestThread sender([&] { sent = SendQueueCall(target.Hmq(), Probe::Run, &probe, &result); });
    }
    // The end of the scope above joined the sender, so the call was already answered. Posting
    // WM_QUIT earlier could end the loop before the call arrived.
    ASSERT_TRUE(WinPostQueueMsg(target.Hmq(), WM_QUIT, 0, 0));
    target.Join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(LONGFROMMR(result), 42u);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.ranOn, targetThread);
    EXPECT_TRUE(got.empty()) << "a sent call is no message";
}

TEST(SentCall, IsServedBeforePostedMessages) {
    // What the target thread did, in order; only it writes.
    std::vector<std::string> log;
    // Holds the target back from its first WinGetMsg until both the posted message and the sent
    // call are in its queue.
    std::promise<void> go;
    std::future<void> started = go.get_future();
    QueueThread target([&](HMQ) {
        pmtest::GetBounded(started, "waiting for the test");
        QMSG m;
        while (WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0)) log.push_back("posted");
    });
    // Posted before the call is sent, so serving in order of arrival would log "posted" first.
    ASSERT_TRUE(WinPostQueueMsg(target.Hmq(), WM_USER, 0, 0));
    MRESULT result;
    TestThread sender([&] {
        // Captures nothing, so that it converts to a plain function pointer; the log travels
        // through the context argument.
        auto noteSent = [](void* l) -> MRESULT {
            static_cast<std::vector<std::string>*>(l)->push_back("sent");
            return 0;
        };
        SendQueueCall(target.Hmq(), noteSent, &log, &result);
    });
    // Both bits must be seen before the target is let go. Otherwise it could take the posted
    // message before the sender thread had sent anything, and the order would prove nothing.
    ASSERT_TRUE(pmtest::WaitForStatus(target.Hmq(), tsr::win::kHasSent | tsr::win::kHasPosted));
    ASSERT_TRUE(WinPostQueueMsg(target.Hmq(), WM_QUIT, 0, 0));
    go.set_value();
    sender.Join();
    target.Join();
    EXPECT_EQ(log, (std::vector<std::string>{"sent", "posted"}));
}

TEST(SentCall, IsServedByAFilteredPeekThatTakesNothing) {
    std::promise<void> go;
    std::future<void> started = go.get_future();
    // Starts as true, so the false expected at the end can only come from the peek.
    std::atomic<bool> peekFound{true};
    QueueThread target([&](HMQ) {
        pmtest::GetBounded(started, "waiting for the test");
        QMSG m;
        // No WM_USER was posted, so the filter matches nothing. This one peek is the only time the
        // thread looks at its queue before destroying it, so a run of the probe must have happened
        // in here.
        peekFound = WinPeekMsg(tsr::win::threadState.hab, &m, 0, WM_USER, WM_USER, PM_REMOVE);
    });
    Probe probe;
    MRESULT result = nullptr;
    TestThread sender([&] { SendQueueCall(target.Hmq(), Probe::Run, &probe, &result); });
    ASSERT_TRUE(pmtest::WaitForStatus(target.Hmq(), tsr::win::kHasSent));
    go.set_value();
    sender.Join();
    target.Join();
    EXPECT_EQ(probe.runs, 1);
    EXPECT_FALSE(peekFound.load());
}

// Two threads that send to each other while each waits for its own answer.
TEST(SentCall, ASenderServesCallsSentToItWhileItWaits) {
    // The context shared by both threads. The first thread fills in its handle and id before it
    // sends, and the call on the second thread then reads the handle and writes the inner answer.
    struct Cross {
        HMQ first = 0;
        std::thread::id firstThread;
        Probe inner;
        MRESULT innerResult = nullptr;
        BOOL innerSent = FALSE;
    } cross;
    std::vector<ULONG> got;
    // Created before the first thread, whose body sends to this queue at once.
    QueueThread second([&](HMQ) { GetUntilQuit(got); });
    std::atomic<bool> outerSent{false};
    MRESULT outerResult = nullptr;
    QueueThread first([&](HMQ own) {
        // Taken from the parameter, because the constructor of first may not have stored the
        // handle yet when the body starts.
        cross.first = own;
        cross.firstThread = std::this_thread::get_id();
        // Runs on the second thread and sends back to the first, which is
        // blocked in this very send.
        auto onSecond = [](void* c) -> MRESULT {
            auto* x = static_cast<Cross*>(c);
            // Can only be answered if the first thread runs calls while it waits for its own
            // answer; otherwise the two threads would wait for each other.
            x->innerSent = SendQueueCall(x->first, Probe::Run, &x->inner, &x->innerResult);
            // Differs from the probe's 42, so mixed-up inner and outer answers would show.
            return MRFROMLONG(7);
        };
        outerSent = SendQueueCall(second.Hmq(), onSecond, &cross, &outerResult);
        // Posted only after the outer send has returned, so the second thread's loop is alive for
        // the whole exchange.
        WinPostQueueMsg(second.Hmq(), WM_QUIT, 0, 0);
    });
    first.Join();
    second.Join();
    EXPECT_TRUE(outerSent.load());
    EXPECT_EQ(LONGFROMMR(outerResult), 7u);
    EXPECT_TRUE(cross.innerSent);
    EXPECT_EQ(LONGFROMMR(cross.innerResult), 42u);
    EXPECT_EQ(cross.inner.ranOn, cross.firstThread);
}

TEST(SentCall, AQueueThatEndsAnswersItsPendingCallsAsNotRun) {
    std::promise<void> go;
    std::future<void> started = go.get_future();
    QueueThread target([&](HMQ hmq) {
        pmtest::GetBounded(started, "waiting for the test");
        // The thread has not looked at its queue up to here, so the call is still pending when the
        // queue goes.
        WinDestroyMsgQueue(hmq);
    });
    Probe probe;
    // The result and the flag start with values a served or unanswered call would not leave in
    // this pair: 99 must stay, and TRUE must turn to FALSE.
    MRESULT result = MRFROMLONG(99);
    BOOL sent = TRUE;
    ERRORID error = 0;
    TestThread sender([&] {
        sent = SendQueueCall(target.Hmq(), Probe::Run, &probe, &result);
        // The last error is kept per thread, so it has to be read on the sending thread.
        error = WinGetLastError(0);
    });
    // Without this wait the queue could be gone before the send begins. That would give the same
    // error code, but for an unknown handle instead of a pending call.
    ASSERT_TRUE(pmtest::WaitForStatus(target.Hmq(), tsr::win::kHasSent));
    go.set_value();
    sender.Join();
    target.Join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(ERRORIDERROR(error), ULONG{PMERR_INVALID_HMQ});
    EXPECT_EQ(probe.runs, 0);
    EXPECT_EQ(LONGFROMMR(result), 99u) << "no result is written";
}

// A call that never returns: it jumps back into its thread's message loop,
// as a fault handler that resumes the loop does.
struct Runaway {
    std::jmp_buf* loop = nullptr;
    // The jump skips the return, so no result ever comes back from here. The buffer must have been
    // filled by setjmp on this same thread, in a function that is still running.
    static MRESULT Run(void* context) { std::longjmp(*static_cast<Runaway*>(context)->loop, 1); }
};

TEST(SentCall, ThatNeverReturnsAnswersItsSenderAsNotRun) {
    Runaway runaway;
    std::atomic<int> resumed{0};
    QueueThread target([&](HMQ) {
        std::jmp_buf loop;
        runaway.loop = &loop;
        // setjmp returns 0 when it is first called and 1 after the jump. The second return counts
        // one resumption and goes on into a new message loop.
        if (setjmp(loop) != 0) ++resumed;
        std::vector<ULONG> got;
        GetUntilQuit(got);
    });
    MRESULT result = MRFROMLONG(99);
    BOOL sent = TRUE;
    ERRORID error = 0;
    {
        // The scope ends with a bounded join, so the test gets past it only if the sender was
        // answered although its call never returned.
        TestThread sender([&] {
            sent = SendQueueCall(target.Hmq(), Runaway::Run, &runaway, &result);
            error = WinGetLastError(0);
        });
    }
    EXPECT_FALSE(sent);
    EXPECT_EQ(ERRORIDERROR(error), ULONG{PMERR_INVALID_HMQ});
    EXPECT_EQ(LONGFROMMR(result), 99u);
    // The thread goes on serving.
    Probe probe;
    // Served by the loop that was entered after the jump; its 42 replaces the 99 left untouched so
    // far.
    EXPECT_TRUE(SendQueueCall(target.Hmq(), Probe::Run, &probe, &result));
    EXPECT_EQ(LONGFROMMR(result), 42u);
    ASSERT_TRUE(WinPostQueueMsg(target.Hmq(), WM_QUIT, 0, 0));
    target.Join();
    EXPECT_EQ(resumed, 1);
}

TEST(SentCall, ToTheCallersOwnQueueRunsAtOnce) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    Probe probe;
    MRESULT result = nullptr;
    // This thread runs no message loop, so a call that was merely queued would not be served by
    // one. The thread id below shows that it ran right here.
    EXPECT_TRUE(SendQueueCall(hmq, Probe::Run, &probe, &result));
    EXPECT_EQ(probe.ranOn, std::this_thread::get_id());
    EXPECT_EQ(LONGFROMMR(result), 42u);
    EXPECT_TRUE(WinTerminate(hab));
}

TEST(SentCall, ToNoQueueIsRefused) {
    Probe probe;
    MRESULT result = nullptr;
    // None of these handles belongs to a queue made here. The refusal must come before the call
    // runs, so the run count stays 0 over all three.
    for (HMQ hmq : {0u, 0x1234u, 0x80000001u}) {
        EXPECT_FALSE(SendQueueCall(hmq, Probe::Run, &probe, &result)) << hmq;
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_HMQ}) << hmq;
    }
    EXPECT_EQ(probe.runs, 0);
}

TEST(SentCall, ThatDestroysItsTargetsQueueEndsTheTargetsGetMsg) {
    std::atomic<BOOL> gotMessage{TRUE};
    std::atomic<ERRORID> error{0};
    QueueThread target([&](HMQ) {
        QMSG m;
        gotMessage = WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0);
        error = WinGetLastError(0);
    });
    // Ensures that the target is already blocked in WinGetMsg, so the queue vanishes during that
    // call and not before it.
    ASSERT_TRUE(pmtest::WaitForStatus(target.Hmq(), tsr::win::kOwnerWaiting));
    auto destroyQueue = [](void*) -> MRESULT {
        // Runs on the target thread, so the thread state names the target's queue and not the
        // sender's.
        return MRFROMLONG(WinDestroyMsgQueue(tsr::win::threadState.hmq));
    };
    MRESULT result = nullptr;
    BOOL sent = FALSE;
    {
        TestThread sender(
            [&] { sent = SendQueueCall(target.Hmq(), destroyQueue, nullptr, &result); });
    }
    target.Join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(LONGFROMMR(result), ULONG{TRUE});
    // FALSE is also what WM_QUIT gives; the error code checked next tells the two apart.
    EXPECT_FALSE(gotMessage.load());
    EXPECT_EQ(ERRORIDERROR(error.load()), ULONG{PMERR_INVALID_HMQ});
}
