// Message queues: order, filters, peeking, WM_QUIT, limits, threads.
#include <atomic>
#include <vector>

#include "support.h"

using pmtest::QueueTest;
using pmtest::QueueThread;
using pmtest::TestThread;
using tsr::win::FindQueue;

namespace {

// These tests drive message queues through the Win calls and, where those cannot express a case,
// through the Queue object that FindQueue returns for a handle. Fixture tests post to hmq_ and
// read it back on the same thread, where Drain yields the ids still queued, in order. Thread tests
// run a QueueThread whose body reads its own queue while the test posts to it, with promises and
// status waits fixing the order of events. The last tests plug a callback into the paint slot,
// which a read consults when the queue itself has no match.
MPARAM Mp(uintptr_t value) { return reinterpret_cast<MPARAM>(value); }

}  // namespace

using MsgQueue = QueueTest;

TEST_F(MsgQueue, PostedMessagesComeBackInOrderWithTheirParameters) {
    ULONG before = tsr::win::CurrentTime();
    // The first parameter sets bits above the low 32, for example 0x10000000001 for i = 1, so a
    // queue that kept only a ULONG would fail the comparison below.
    for (uintptr_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_USER + ULONG(i), Mp(i << 40 | i), Mp(~i)));
    ULONG after = tsr::win::CurrentTime();
    QMSG m;
    for (uintptr_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(WinGetMsg(hab_, &m, 0, 0, 0));
        EXPECT_EQ(m.hwnd, 0u);
        EXPECT_EQ(m.msg, WM_USER + ULONG(i));
        EXPECT_EQ(m.mp1, Mp(i << 40 | i)) << "parameters keep the whole pointer width";
        EXPECT_EQ(m.mp2, Mp(~i));
        // Comparing unsigned differences keeps the check right when the clock wraps: before
        // 0xFFFFFFFE, time 1 and after 3 give 3 <= 5, where a plain comparison of the times would
        // fail.
        EXPECT_LE(ULONG(m.time - before), ULONG(after - before));
    }
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_NOREMOVE));
}

// FALSE from WinGetMsg ends a message loop, yet the record must be filled, since the quit's
// parameters travel in it. The WM_NULL posted behind it shows that the queue goes on working after
// a quit.
TEST_F(MsgQueue, GetMsgAnswersFalseForQuitAndFillsIt) {
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_QUIT, Mp(7), 0));
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_NULL, 0, 0));
    QMSG m;
    EXPECT_FALSE(WinGetMsg(hab_, &m, 0, 0, 0));
    EXPECT_EQ(m.msg, ULONG{WM_QUIT});
    EXPECT_EQ(m.mp1, Mp(7));
    EXPECT_EQ(LastCode(), 0u) << "WM_QUIT is no error";
    EXPECT_TRUE(WinGetMsg(hab_, &m, 0, 0, 0));
    EXPECT_EQ(m.msg, ULONG{WM_NULL});
}

// Each case posts 0x01, 0x05, 0x10 and 0x30, takes one message through the filter and compares
// what is left. A range of 0 to 0 filters nothing. With first above last the range is inverted:
// 0x05 to 0x01 refuses only 0x02 to 0x04, so 0x01 is taken, and 0x31 to 0x10 refuses 0x11 to 0x30.
TEST_F(MsgQueue, RangeFiltersTakeTheFirstMatchAndKeepTheRestInOrder) {
    struct Case {
        ULONG first, last;
        ULONG taken;  // 0: none
        std::vector<ULONG> rest;
    };
    const Case cases[] = {
        {0, 0, 0x01, {0x05, 0x10, 0x30}},
        {0x05, 0x05, 0x05, {0x01, 0x10, 0x30}},
        {0x04, 0x10, 0x05, {0x01, 0x10, 0x30}},
        {0x10, 0x40, 0x10, {0x01, 0x05, 0x30}},
        {0x06, 0x0F, 0, {0x01, 0x05, 0x10, 0x30}},
        // first > last: everything but last + 1 .. first - 1.
        {0x10, 0x00, 0x10, {0x01, 0x05, 0x30}},
        {0x05, 0x01, 0x01, {0x05, 0x10, 0x30}},
        {0x31, 0x10, 0x01, {0x05, 0x10, 0x30}},
    };
    for (const Case& c : cases) {
        for (ULONG id : {0x01u, 0x05u, 0x10u, 0x30u}) ASSERT_TRUE(WinPostQueueMsg(hmq_, id, 0, 0));
        QMSG m;
        BOOL found = WinPeekMsg(hab_, &m, 0, c.first, c.last, PM_REMOVE);
        EXPECT_EQ(found != 0, c.taken != 0) << c.first << ".." << c.last;
        if (found) {
            EXPECT_EQ(m.msg, c.taken) << c.first << ".." << c.last;
        }
        // Draining also empties the queue, so the next case starts with just its own four
        // messages.
        EXPECT_EQ(Drain(), c.rest) << c.first << ".." << c.last;
    }
}

// WinPostQueueMsg has no window argument and its messages arrive with hwnd 0, so messages for
// windows 5 and 9 are put in through Queue::Post, which reports success as 0. The id repeats the
// window, as WM_USER + 5 or WM_USER + 9.
TEST_F(MsgQueue, WindowFilterTakesOnlyThatWindowsMessages) {
    tsr::win::Queue* queue = FindQueue(hmq_);
    ASSERT_NE(queue, nullptr);
    for (HWND hwnd : {5u, 9u, 5u})
        ASSERT_EQ(queue->Post(hmq_, QMSG{hwnd, WM_USER + hwnd, 0, 0, 0, {0, 0}, 0}), 0u);
    QMSG m;
    ASSERT_TRUE(WinGetMsg(hab_, &m, 9, 0, 0));
    EXPECT_EQ(m.hwnd, 9u);
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 9, 0, 0, PM_REMOVE));
    // Window 5 still has messages, but their id is WM_USER + 5 and the range stops at WM_USER, so
    // the id filter has to refuse them.
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 5, 0, WM_USER, PM_REMOVE)) << "both filters apply";
    EXPECT_TRUE(WinPeekMsg(hab_, &m, 5, WM_USER, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(m.hwnd, 5u);
    // Two messages for window 5 were posted and one was removed, so exactly one is left.
    EXPECT_EQ(Drain(), std::vector<ULONG>{WM_USER + 5});
}

TEST_F(MsgQueue, PeekWithoutRemoveLeavesTheMessage) {
    QMSG m;
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_NOREMOVE)) << "an empty queue answers at once";
    EXPECT_EQ(LastCode(), 0u);
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_USER, 0, 0));
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_QUIT, 0, 0));
    // Peeking twice shows that the first peek did not take the message or move on to the next one.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(m.msg, ULONG{WM_USER});
    }
    // Unlike WinGetMsg, a peek answers only whether a message was found, so a loop built on it has
    // to look at m.msg to notice a quit.
    EXPECT_TRUE(WinPeekMsg(hab_, &m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        << "peek answers TRUE for WM_QUIT";
    EXPECT_EQ(Drain(), (std::vector<ULONG>{WM_USER, WM_QUIT}));
    // An option of 2 is refused with an error even though the queue is empty, which tells it apart
    // from the plain FALSE of a peek that finds nothing.
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, 0, 0, 2));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_FLAG});
}

// The two input messages are queued before the posted one, yet the drain yields WM_USER first.
// Among themselves, input messages keep their order.
TEST_F(MsgQueue, InputComesAfterPostedMessages) {
    tsr::win::Queue* queue = FindQueue(hmq_);
    ASSERT_EQ(queue->PostInput(hmq_, QMSG{0, WM_MOUSEMOVE, 0, 0, 0, {3, 4}, 0}), 0u);
    ASSERT_EQ(queue->PostInput(hmq_, QMSG{0, WM_CHAR, 0, 0, 0, {0, 0}, 0}), 0u);
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_USER, 0, 0));
    QMSG m;
    // The filter reaches the mouse message past the posted one, and the pointer position given to
    // PostInput must come back in ptl.
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    EXPECT_EQ(m.ptl.x, 3);
    EXPECT_EQ(m.ptl.y, 4);
    EXPECT_EQ(Drain(), (std::vector<ULONG>{WM_USER, WM_MOUSEMOVE, WM_CHAR}));
}

TEST(MsgQueueLimit, PostsBeyondTheLimitAreRefused) {
    HAB hab = WinInitialize(0);
    // A limit of 2 makes the third post fail. Taking one message leaves room for exactly one more.
    HMQ hmq = WinCreateMsgQueue(hab, 2);
    ASSERT_NE(hmq, 0u);
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    EXPECT_EQ(WinGetLastError(hab), MAKEERRORID(SEVERITY_ERROR, PMERR_QUEUE_FULL));
    QMSG m;
    ASSERT_TRUE(WinGetMsg(hab, &m, 0, 0, 0));
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0)) << "room again once a message is taken";
    EXPECT_TRUE(WinTerminate(hab));
}

TEST_F(MsgQueue, DispatchOfAMessageForNoWindowAnswersZero) {
    // All three calls answer null, so only the error code separates them: hwnd 0 is a legal
    // message without a window, 77 names no window, and a null record is a bad parameter.
    QMSG m{0, WM_USER, Mp(1), Mp(2), 0, {0, 0}, 0};
    EXPECT_EQ(WinDispatchMsg(hab_, &m), nullptr);
    EXPECT_EQ(LastCode(), 0u);
    m.hwnd = 77;
    EXPECT_EQ(WinDispatchMsg(hab_, &m), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_EQ(WinDispatchMsg(hab_, nullptr), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

TEST_F(MsgQueue, BadHandlesAndMissingRecordsAreRefused) {
    QMSG m;
    // One flipped bit in the upper half gives a handle that differs from the live one only there,
    // so a lookup that compared just the low half would wrongly accept it.
    HAB forged = hab_ ^ 0x00010000u;
    struct Case {
        const char* what;
        // The calls are stored as lambdas so that each runs inside the loop, directly before its
        // error is read.
        std::function<BOOL()> call;
        ULONG error;
    };
    const Case cases[] = {
        {"get, no anchor block", [&] { return WinGetMsg(0, &m, 0, 0, 0); }, PMERR_INVALID_HAB},
        {"get, forged anchor block", [&] { return WinGetMsg(forged, &m, 0, 0, 0); },
         PMERR_INVALID_HAB},
        {"get, no record", [&] { return WinGetMsg(hab_, nullptr, 0, 0, 0); },
         PMERR_INVALID_PARAMETERS},
        {"peek, forged anchor block", [&] { return WinPeekMsg(forged, &m, 0, 0, 0, 0); },
         PMERR_INVALID_HAB},
        {"peek, no record", [&] { return WinPeekMsg(hab_, nullptr, 0, 0, 0, 0); },
         PMERR_INVALID_PARAMETERS},
        {"dispatch, forged anchor block", [&] { return WinDispatchMsg(forged, &m) != nullptr; },
         PMERR_INVALID_HAB},
        {"post, no queue", [&] { return WinPostQueueMsg(0, WM_USER, 0, 0); }, PMERR_INVALID_HMQ},
        {"post, forged queue", [&] { return WinPostQueueMsg(hmq_ + 1, WM_USER, 0, 0); },
         PMERR_INVALID_HMQ},
        {"post, forged generation",
         [&] { return WinPostQueueMsg(hmq_ ^ 0x00010000u, WM_USER, 0, 0); }, PMERR_INVALID_HMQ},
        {"post, marked handle", [&] { return WinPostQueueMsg(hmq_ | 0x80000000u, WM_USER, 0, 0); },
         PMERR_INVALID_HMQ},
        {"destroy, no queue", [&] { return WinDestroyMsgQueue(0); }, PMERR_INVALID_HMQ},
        {"destroy, forged queue", [&] { return WinDestroyMsgQueue(hmq_ + 1); }, PMERR_INVALID_HMQ},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(WinGetLastError(hab_), MAKEERRORID(SEVERITY_ERROR, c.error)) << c.what;
    }
    // The forged queue handles differ from hmq_ by little, so this checks that none of those posts
    // reached the live queue.
    EXPECT_TRUE(Drain().empty()) << "nothing was posted";
}

TEST_F(MsgQueue, ADestroyedQueueRefusesPostsAndItsThreadMayMakeANewOne) {
    HMQ old = hmq_;
    ASSERT_TRUE(WinPostQueueMsg(old, WM_USER, 0, 0));
    ASSERT_TRUE(WinDestroyMsgQueue(old));
    // The fixture must not keep the destroyed handle, in case an assertion ends the test before a
    // new queue is stored here.
    hmq_ = 0;
    EXPECT_FALSE(WinPostQueueMsg(old, WM_USER, 0, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HMQ});
    QMSG m;
    // A peek names no queue but reads that of the calling thread, hence PMERR_NO_MSG_QUEUE here
    // and not the invalid handle code of the post.
    EXPECT_FALSE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_NO_MSG_QUEUE});
    EXPECT_FALSE(WinDestroyMsgQueue(old));
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    EXPECT_NE(hmq_, old) << "a reused slot gets a new handle";
    // The old handle has to stay dead even now that the thread has a queue again, or a late post
    // would land in the wrong one.
    EXPECT_FALSE(WinPostQueueMsg(old, WM_USER, 0, 0));
    EXPECT_TRUE(Drain().empty()) << "the new queue starts empty";
}

TEST(MsgQueueThreads, TheQueueOfAnEndedThreadRefusesPosts) {
    HMQ hmq;
    {
        QueueThread ended([](HMQ) {}, pmtest::Leave::AsIs);
        // The handle is copied out because the thread object ends with this block, while the post
        // below needs the value.
        hmq = ended.Hmq();
        ASSERT_NE(hmq, 0u);
    }
    EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_HMQ});
}

TEST(MsgQueueThreads, OnlyTheOwnerDestroysAQueue) {
    // The promise and future are declared before the thread so that they outlive it, as its body
    // uses them by reference. Holding the body until go is set keeps the queue alive, so the
    // refusal is about ownership and not about a dead queue.
    std::promise<void> go;
    std::future<void> started = go.get_future();
    QueueThread owner([&](HMQ) { pmtest::GetBounded(started, "waiting for the test"); });
    EXPECT_FALSE(WinDestroyMsgQueue(owner.Hmq()));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_NOT_QUEUE_OWNER});
    EXPECT_TRUE(WinPostQueueMsg(owner.Hmq(), WM_USER, 0, 0)) << "the queue lives on";
    go.set_value();
}

TEST(MsgQueueThreads, APostFromAnotherThreadWakesABlockedGetMsg) {
    std::promise<QMSG> got;
    std::future<QMSG> result = got.get_future();
    QueueThread waiter([&](HMQ) {
        QMSG m;
        WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0);
        got.set_value(m);
    });
    // Posting only once the owner is seen waiting makes this a test of the wake-up. An earlier
    // post could be found without blocking.
    ASSERT_TRUE(pmtest::WaitForStatus(waiter.Hmq(), tsr::win::kOwnerWaiting));
    ASSERT_TRUE(WinPostQueueMsg(waiter.Hmq(), WM_USER + 1, Mp(11), Mp(12)));
    QMSG m = pmtest::GetBounded(result, "the woken WinGetMsg");
    EXPECT_EQ(m.msg, ULONG{WM_USER + 1});
    EXPECT_EQ(m.mp1, Mp(11));
    EXPECT_EQ(m.mp2, Mp(12));
}

TEST(MsgQueueThreads, PostsWakeAWaitingGetMsg) {
    // Two threads pass a counter back and forth, each waiting in WinGetMsg.
    constexpr uintptr_t kRounds = 200;
    // The echo thread starts first but answers to the pinger's queue, which does not exist yet, so
    // the pinger hands its handle over through this promise.
    std::promise<HMQ> partner;
    std::shared_future<HMQ> partnerQueue = partner.get_future().share();
    std::atomic<uintptr_t> lastSeen{0};
    QueueThread echo([&](HMQ) {
        HAB hab = tsr::win::threadState.hab;
        HMQ back = partnerQueue.get();
        QMSG m;
        while (WinGetMsg(hab, &m, 0, 0, 0))
            WinPostQueueMsg(back, WM_USER, Mp(LONGFROMMP(m.mp1) + 1), 0);
    });
    QueueThread pinger([&](HMQ own) {
        partner.set_value(own);
        HAB hab = tsr::win::threadState.hab;
        QMSG m{};
        uintptr_t count = 0;
        // Each round sends count and gets count + 1 back: 0 returns as 1, 1 as 2, until 199
        // returns as 200 and the loop ends. A single lost wake-up would leave both threads
        // waiting.
        while (count < kRounds) {
            WinPostQueueMsg(echo.Hmq(), WM_USER, Mp(count), 0);
            if (!WinGetMsg(hab, &m, 0, 0, 0)) break;
            count = LONGFROMMP(m.mp1);
        }
        lastSeen = count;
        // The quit ends the echo thread's loop, without which joining it would never return.
        WinPostQueueMsg(echo.Hmq(), WM_QUIT, 0, 0);
    });
    pinger.Join();
    echo.Join();
    EXPECT_EQ(lastSeen.load(), kRounds);
}

TEST(MsgQueueThreads, PostsOfManyThreadsArriveWholeAndInEachPostersOrder) {
    constexpr uintptr_t kPosters = 4, kEach = 2000;
    std::atomic<bool> inOrder{true};
    std::atomic<uintptr_t> received{0};
    QueueThread consumer([&](HMQ) {
        HAB hab = tsr::win::threadState.hab;
        uintptr_t next[kPosters] = {};
        QMSG m;
        while (WinGetMsg(hab, &m, 0, 0, 0)) {
            uintptr_t poster = LONGFROMMP(m.mp1), seq = LONGFROMMP(m.mp2);
            // The range check comes first because poster indexes the array. next holds the number
            // expected from each poster, so if 1 were lost after 0, the arrival of 2 would not
            // match and inOrder would stay false.
            if (poster >= kPosters || seq != next[poster]++) inOrder = false;
            ++received;
        }
    });
    {
        // The posters live in this block so that they are gone before WM_QUIT is posted. A quit
        // ahead of remaining posts would end the consumer early, with fewer than 4 * 2000 = 8000
        // received.
        std::vector<std::unique_ptr<TestThread>> posters;
        for (uintptr_t p = 0; p < kPosters; ++p)
            posters.push_back(std::make_unique<TestThread>([&, p] {
                for (uintptr_t i = 0; i < kEach; ++i)
                    if (!WinPostQueueMsg(consumer.Hmq(), WM_USER, Mp(p), Mp(i))) inOrder = false;
            }));
    }
    ASSERT_TRUE(WinPostQueueMsg(consumer.Hmq(), WM_QUIT, 0, 0));
    consumer.Join();
    EXPECT_TRUE(inOrder.load());
    EXPECT_EQ(received.load(), kPosters * kEach);
}

// A message source standing in for painting: it makes WM_PAINT while it has
// paints left.
class MsgSources : public QueueTest {
protected:
    // The source is a plain function without an object, so its state is static. It is atomic
    // because a waiting thread runs the source while the test sets the count.
    static inline std::atomic<int> paintsLeft{0};
    static bool Paint(tsr::win::Queue&, const tsr::win::MsgFilter& filter, bool remove, QMSG& m) {
        // The message is built before the checks because the filter judges a whole message, so m
        // is overwritten even when the answer is false.
        m = QMSG{0, WM_PAINT, 0, 0, tsr::win::CurrentTime(), {0, 0}, 0};
        if (paintsLeft.load() == 0 || !filter.Accepts(m)) return false;
        if (remove) --paintsLeft;
        return true;
    }
    void SetUp() override {
        QueueTest::SetUp();
        tsr::win::SetMessageSource(tsr::win::SourceSlot::Paint, Paint);
    }
    void TearDown() override {
        // The slot is cleared so that later tests do not receive paints from this source.
        tsr::win::SetMessageSource(tsr::win::SourceSlot::Paint, nullptr);
        QueueTest::TearDown();
    }
};

TEST_F(MsgSources, AreAskedAfterPostedAndInputMessages) {
    paintsLeft = 1;
    ASSERT_EQ(FindQueue(hmq_)->PostInput(hmq_, QMSG{0, WM_CHAR, 0, 0, 0, {0, 0}, 0}), 0u);
    ASSERT_TRUE(WinPostQueueMsg(hmq_, WM_USER, 0, 0));
    QMSG m;
    EXPECT_TRUE(WinPeekMsg(hab_, &m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(paintsLeft.load(), 1) << "peeking does not consume";
    // Removing the WM_PAINT takes paintsLeft from 1 to 0, so the source answers false afterwards
    // and the message appears once.
    EXPECT_EQ(Drain(), (std::vector<ULONG>{WM_USER, WM_CHAR, WM_PAINT}));
    EXPECT_EQ(paintsLeft.load(), 0);
}

TEST_F(MsgSources, AWakeLetsAWaitingGetMsgAskAgain) {
    // With no paints left the first ask finds nothing, and the thread blocks as the test needs.
    paintsLeft = 0;
    std::promise<ULONG> got;
    std::future<ULONG> result = got.get_future();
    // The test's queue is not used here: the waiting thread has its own.
    QueueThread waiter([&](HMQ) {
        QMSG m;
        WinGetMsg(tsr::win::threadState.hab, &m, 0, 0, 0);
        got.set_value(m.msg);
    });
    ASSERT_TRUE(pmtest::WaitForStatus(waiter.Hmq(), tsr::win::kOwnerWaiting));
    // The count must be raised before the wake. In the other order the woken thread could ask,
    // find nothing and go back to waiting.
    paintsLeft = 1;
    FindQueue(waiter.Hmq())->Wake();
    EXPECT_EQ(pmtest::GetBounded(result, "the woken WinGetMsg"), ULONG{WM_PAINT});
}
