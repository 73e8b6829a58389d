// Messages to windows: sending on the same thread and across threads,
// posting, dispatching, subclassing and the default procedure.
#include <os2/tsrstr.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "recorder.h"

using pmtest::QueueThread;
using pmtest::Recorder;
using pmtest::Seen;
using pmtest::TestThread;
using pmtest::WindowTest;

namespace {

using WindowMessages = WindowTest;

// A thread's message loop: every message to its window procedure.
void LoopUntilQuit() {
    QMSG m;
    // The anchor block of the calling thread, so this must run on a thread that has a queue, such
    // as the body of a QueueThread.
    HAB hab = tsr::win::threadState.hab;
    while (WinGetMsg(hab, &m, 0, 0, 0)) WinDispatchMsg(hab, &m);
}

// Makes a recording window on whichever thread calls it. That thread owns the window, and its loop
// has to run for the window to get messages from elsewhere.
HWND MakeOn(HWND parent) {
    return WinCreateWindow(parent, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0, 0, 0,
                           HWND_TOP, 0, nullptr, nullptr);
}

TEST_F(WindowMessages, SendOnTheSameThreadCallsTheProcedureAndAnswersItsReply) {
    HWND hwnd = Make(HWND_OBJECT);
    Recorder::Get().Reply(WM_USER, 0x1234);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, MPFROMLONG(1), MPFROMLONG(2))), 0x1234u);
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, WM_USER, 1, 2}}));
    WinDestroyWindow(hwnd);
}

TEST_F(WindowMessages, PostedMessagesReachTheProcedureThroughDispatch) {
    HWND hwnd = Make(HWND_OBJECT);
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER + 1, MPFROMLONG(3), MPFROMLONG(4)));
    EXPECT_TRUE(Taken().empty()) << "a posted message waits in the queue";
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hwnd);
    // Setting the reply this late is soon enough: taking the message off the queue does not call
    // the procedure, only dispatching does.
    Recorder::Get().Reply(WM_USER + 1, 9);
    EXPECT_EQ(LONGFROMMR(WinDispatchMsg(hab_, &m)), 9u);
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, WM_USER + 1, 3, 4}}));
    WinDestroyWindow(hwnd);
}

TEST_F(WindowMessages, PostToNoWindowGoesToTheCallersQueue) {
    ASSERT_TRUE(WinPostMsg(0, WM_USER, 0, 0));
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    // With no window to go to, the message carries a zero handle and a loop has to handle it
    // itself.
    EXPECT_EQ(m.hwnd, 0u);
    EXPECT_EQ(m.msg, ULONG{WM_USER});
}

TEST_F(WindowMessages, ADestroyedWindowGetsNoMessage) {
    HWND hwnd = Make(HWND_OBJECT);
    ASSERT_TRUE(WinPostMsg(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(WinDestroyWindow(hwnd));
    // Throws away what was recorded up to and including the destruction, so that the final check
    // covers only the messages sent afterwards.
    Taken();
    EXPECT_EQ(WinSendMsg(hwnd, WM_USER, 0, 0), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinPostMsg(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    // The message posted before is still queued, but its window is gone.
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(WinDispatchMsg(hab_, &m), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_TRUE(Taken().empty());
}

TEST_F(WindowMessages, SendAcrossThreadsRunsOnTheWindowsThread) {
    std::atomic<HWND> theirs{0};
    std::thread::id theirThread;
    std::promise<void> made;
    QueueThread owner([&](HMQ) {
        theirThread = std::this_thread::get_id();
        theirs = MakeOn(HWND_OBJECT);
        made.set_value();
        LoopUntilQuit();
    });
    std::future<void> ready = made.get_future();
    // Both the handle and the thread id are written before the promise is set, so they may be read
    // once this returns.
    pmtest::GetBounded(ready, "the owner's window");
    Taken();
    // Static because the procedure below must be a lambda without captures to convert to a plain
    // function pointer.
    static std::thread::id ranOn;
    PFNWP previous = WinSubclassWindow(theirs, [](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        ranOn = std::this_thread::get_id();
        return MRFROMLONG(msg + 1);
    });
    ASSERT_EQ(previous, Recorder::Proc);
    // The answer is the message number plus one, which shows that the reply came from the new
    // procedure and not from the recorder.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER, 0, 0)), ULONG{WM_USER + 1});
    EXPECT_EQ(ranOn, theirThread);
    // A thread without a queue may send too.
    MRESULT fromPlain = nullptr;
    // The thread is joined within the statement, so its result is complete before it is checked.
    TestThread([&] { fromPlain = WinSendMsg(theirs, WM_USER + 5, 0, 0); }).Join();
    EXPECT_EQ(LONGFROMMR(fromPlain), ULONG{WM_USER + 6});
    // Destroying it from here destroys it on its thread.
    ASSERT_NE(WinSubclassWindow(theirs, Recorder::Proc), nullptr);
    // The recorder is back in place by now; the lambda would have answered WM_DESTROY without
    // recording it.
    ASSERT_TRUE(WinDestroyWindow(theirs));
    EXPECT_EQ(Taken(), (std::vector<Seen>{{theirs, WM_DESTROY, 0, 0}}));
    EXPECT_FALSE(WinIsWindow(hab_, theirs));
    // The window is gone, so the quit goes to the queue itself. It ends the loop, without which
    // Join would have nothing to wait for but the time limit.
    ASSERT_TRUE(WinPostQueueMsg(owner.Hmq(), WM_QUIT, 0, 0));
    owner.Join();
}

// Each of two threads sends to the other's window, whose procedure sends
// back to the sender's window before it answers: neither waits for ever.
TEST(WindowSendBothWays, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    constexpr int kRounds = 200;
    struct Side {
        std::atomic<HWND> window{0};
        std::atomic<HWND> peer{0};
        std::atomic<int> answered{0};
    };
    static Side sides[2];
    static std::atomic<int> callbacks;
    // The statics survive a run, so the counts are reset for when the test is repeated in one
    // process.
    for (Side& side : sides) side.answered = 0;
    callbacks = 0;
    static const char* kClass = "TestBothWays";
    auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_USER) {
            // Asks the caller back, through its window, while it waits for us.
            HWND back = HWNDFROMMP(mp1);
            // The nested call answers 41, so a complete round trip gives 42. If the call back
            // failed with 0, the sender would see 1.
            return MRFROMLONG(LONGFROMMR(WinSendMsg(back, WM_USER + 1, 0, 0)) + 1);
        }
        if (msg == WM_USER + 1) {
            ++callbacks;
            return MRFROMLONG(41);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    std::promise<void> bothMade[2];
    std::promise<void> go;
    std::shared_future<void> goFuture = go.get_future().share();
    // Builds one thread's body. The index is captured by value because the parameter is gone when
    // the thread runs; the rest is by reference and outlives both joins.
    auto body = [&](int me) {
        return [&, me](HMQ) {
            HAB hab = tsr::win::threadState.hab;
            WinRegisterClass(hab, tsr::Psz(kClass), proc, 0, 0);
            sides[me].window = WinCreateWindow(HWND_OBJECT, tsr::Psz(kClass), tsr::Psz(""), 0, 0, 0,
                                               0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
            bothMade[me].set_value();
            // Neither thread sends until both windows exist, so the peer's handle read below is
            // valid. The wait is bounded, so a failed start is reported and does not hang.
            if (goFuture.wait_for(std::chrono::milliseconds(pmtest::kBoundMs)) !=
                std::future_status::ready)
                pmtest::Overran("waiting to start");
            HWND peer = sides[1 - me].window;
            for (int i = 0; i < kRounds; ++i) {
                MRESULT r = WinSendMsg(peer, WM_USER, MPFROMHWND(sides[me].window.load()), 0);
                if (LONGFROMMR(r) == 42) ++sides[me].answered;
            }
        };
    };
    {
        QueueThread a(body(0));
        QueueThread b(body(1));
        for (auto& made : bothMade) {
            std::future<void> f = made.get_future();
            pmtest::GetBounded(f, "both windows");
        }
        go.set_value();
        a.Join();
        b.Join();
    }
    EXPECT_EQ(sides[0].answered, kRounds);
    EXPECT_EQ(sides[1].answered, kRounds);
    // Each of the 2 * 200 sends must have caused exactly one call back, 400 in all.
    EXPECT_EQ(callbacks, 2 * kRounds);
}

TEST_F(WindowMessages, PostGoesToTheQueueOfTheWindowsThread) {
    std::atomic<HWND> theirs{0};
    std::promise<void> made;
    QueueThread owner([&](HMQ) {
        // The window is created, served and destroyed on its own thread; the destruction comes
        // only after the loop has ended.
        theirs = MakeOn(HWND_OBJECT);
        made.set_value();
        LoopUntilQuit();
        WinDestroyWindow(theirs);
    });
    std::future<void> ready = made.get_future();
    pmtest::GetBounded(ready, "the owner's window");
    Taken();
    ASSERT_TRUE(WinPostMsg(theirs, WM_USER + 7, MPFROMLONG(1), 0));
    EXPECT_EQ(Drain(), std::vector<ULONG>{}) << "nothing in the poster's queue";
    // Posted after WM_USER + 7, so the loop dispatches that message before it meets the quit.
    ASSERT_TRUE(WinPostQueueMsg(owner.Hmq(), WM_QUIT, 0, 0));
    owner.Join();
    // Read after the join, when both the dispatch and the destruction are certain to have
    // happened.
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{{theirs, WM_USER + 7, 1, 0}, {theirs, WM_DESTROY, 0, 0}}));
}

TEST_F(WindowMessages, SubclassingPutsANewProcedureInFrontOfTheOldOne) {
    HWND hwnd = Make(HWND_OBJECT);
    // Static so that the captureless lambda can pass on to it what it does not answer itself.
    static PFNWP old;
    old = WinSubclassWindow(hwnd, [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_USER) return MRFROMLONG(5);
        return old(h, msg, mp1, mp2);
    });
    ASSERT_EQ(old, Recorder::Proc);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, 0, 0)), 5u);
    WinSendMsg(hwnd, WM_USER + 1, 0, 0);
    // WM_USER is missing from the record because the new procedure answered it without calling the
    // old one.
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, WM_USER + 1, 0, 0}}));
    // A null procedure is refused and the one in place stays.
    EXPECT_EQ(WinSubclassWindow(hwnd, nullptr), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    WinDestroyWindow(hwnd);
}

TEST_F(WindowMessages, TheDefaultAnswerToCloseEndsTheLoop) {
    HWND hwnd = Make(HWND_OBJECT);
    EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, 0, 0), nullptr);
    QMSG m;
    // The default procedure turned the close into a queued WM_QUIT, on which WinGetMsg answers
    // FALSE but still fills in the message. Its window handle tells which window was closed.
    EXPECT_FALSE(WinGetMsg(hab_, &m, 0, 0, 0));
    EXPECT_EQ(m.msg, ULONG{WM_QUIT});
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(WinDefWindowProc(hwnd, WM_USER, 0, 0), nullptr);
    WinDestroyWindow(hwnd);
}

}  // namespace
