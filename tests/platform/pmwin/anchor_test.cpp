// Anchor blocks and the one queue of a thread.
#include "support.h"

using pmtest::QueueThread;

namespace {

// Checks that a thread holds at most one anchor block and one message queue, and that calls refuse
// a handle that is stale or belongs to another thread. LastCode takes the plain error code out of
// WinGetLastError, and tests read it straight after the failing call, before another call can
// record its own.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

}  // namespace

TEST(AnchorBlock, AThreadHasOneAnchorBlockAtATime) {
    HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    EXPECT_EQ(WinInitialize(0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_ALREADY_INITIALIZED});
    ASSERT_TRUE(WinTerminate(hab));
    EXPECT_FALSE(WinTerminate(hab));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    HAB again = WinInitialize(0);
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, hab) << "a new anchor block never takes an old one's handle";
    // hab stays stale although this thread has an anchor block again.
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u) << "the old handle is refused";
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    EXPECT_TRUE(WinTerminate(again));
}

TEST(AnchorBlock, OptionsAreRefused) {
    EXPECT_EQ(WinInitialize(1), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_FLAG});
}

TEST(AnchorBlock, AThreadHasOneQueue) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_MSG_QUEUE_ALREADY_EXISTS});
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0)) << "the first queue is untouched";
    // The queue was not destroyed by hand; ending the anchor block takes it along.
    EXPECT_TRUE(WinTerminate(hab));
}

TEST(AnchorBlock, AQueueNeedsTheCallersAnchorBlock) {
    EXPECT_EQ(WinCreateMsgQueue(0, 0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    std::promise<HAB> other;
    std::future<HAB> otherHab = other.get_future();
    std::promise<void> release;
    std::future<void> released = release.get_future();
    // Runs on a second thread that has its own queue. The function hands out that thread's anchor
    // block, then waits, so the handle is still in use while this thread is refused it.
    QueueThread owner([&](HMQ) {
        other.set_value(tsr::win::threadState.hab);
        pmtest::GetBounded(released, "waiting for the test");
    });
    HAB foreign = pmtest::GetBounded(otherHab, "the other thread's anchor block");
    EXPECT_EQ(WinCreateMsgQueue(foreign, 0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    QMSG m;
    EXPECT_FALSE(WinPeekMsg(foreign, &m, 0, 0, 0, PM_REMOVE))
        << "another thread's queue is not read";
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    EXPECT_FALSE(WinTerminate(foreign));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
    release.set_value();
}

TEST(AnchorBlock, TerminateDestroysTheThreadsQueue) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinTerminate(hab));
    EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HMQ});
    HAB next = WinInitialize(0);
    EXPECT_NE(WinCreateMsgQueue(next, 0), 0u) << "the thread may have a queue again";
    EXPECT_TRUE(WinTerminate(next));
}

TEST(AnchorBlock, GettingWithoutAQueueIsAnError) {
    HAB hab = WinInitialize(0);
    QMSG m;
    // WinGetMsg also answers FALSE for WM_QUIT, so the error code is what shows that there was no
    // queue to wait on.
    EXPECT_FALSE(WinGetMsg(hab, &m, 0, 0, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_NO_MSG_QUEUE});
    EXPECT_TRUE(WinTerminate(hab));
}
