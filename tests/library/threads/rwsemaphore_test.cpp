/*
 * Checks a readers-writer lock in both of its modes: who gets in, who has to wait, what the
 * counters show afterwards, and how a mode change waits for an idle lock. The fixture builds one
 * lock per test in the mode given by the test parameter. Tests with a competitor start it through
 * std::async and usually poll GetCounts until it is counted as waiting, and only then release;
 * without that poll the release could come before the competitor had asked. Grants won on other
 * threads stay in force until someone releases them, often the test's own thread.
 */
#include <tessera/semaphores.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <ostream>
#include <thread>
#include <vector>

#include "waits.h"

// Readable counts in failure messages.
static void PrintTo(const bRWSemaphore::Counts& c, std::ostream* out) {
    *out << "{holders x" << c.exclusiveHolders << " s" << c.sharedHolders << ", waiters x"
         << c.exclusiveWaiters << " s" << c.sharedWaiters << "}";
}

namespace {

using tsrtest::boundMs;
using tsrtest::RequireReady;
using tsrtest::WaitUntil;
using Mode = bRWSemaphore::lockingMode;

class RWLock : public testing::TestWithParam<Mode> {
protected:
    bRWSemaphore lock{GetParam()};

    // Takes a pointer to the counter to watch, so one helper serves holders and waiters alike. It
    // compares for equality, so a value that is passed between two polls is not noticed.
    bool WaitFor(uint32_t bRWSemaphore::Counts::*field, uint32_t value) {
        return WaitUntil([&] { return lock.GetCounts().*field == value; });
    }

    // Runs a request on another thread; the future answers whether it was granted.
    std::future<unsigned long> RequestOnThread(unsigned long exclusive, long timeout = boundMs) {
        // The future from std::async waits for its thread when destroyed. As a local of the test
        // it goes before the fixture, so the lock outlives the request that uses it through this.
        return std::async(std::launch::async,
                          [this, exclusive, timeout] { return lock.Request(exclusive, timeout); });
    }
};

INSTANTIATE_TEST_SUITE_P(bRWSemaphore, RWLock,
                         testing::Values(bRWSemaphore::readersFirst, bRWSemaphore::writersFirst),
                         [](const auto& info) {
                             return info.param == bRWSemaphore::readersFirst ? "ReadersFirst"
                                                                             : "WritersFirst";
                         });

TEST_P(RWLock, ReadersShareAndWritersExclude) {
    ASSERT_TRUE(lock.Request(0, 0));
    ASSERT_TRUE(lock.Request(0, 0));
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 2, 0, 0}));
    // Two readers are inside, so a writer with time-out 0 is refused at once and must leave no
    // trace in the counters; both readers have to leave before the next request succeeds.
    EXPECT_FALSE(lock.Request(1, 0));
    lock.Release();
    lock.Release();
    ASSERT_TRUE(lock.Request(1, 0));
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{1, 0, 0, 0}));
    lock.Release();
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

TEST_P(RWLock, ReleaseOnAnIdleLockChangesNothing) {
    EXPECT_EQ(lock.Release(), 0u);
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
    // An extra Release must not drive a holder count below zero or leave a spare permit behind; a
    // writer getting in straight away shows that the lock still works.
    EXPECT_TRUE(lock.Request(1, 0));
    lock.Release();
}

TEST_P(RWLock, RefusedRequestsRestoreTheCounters) {
    // The writer's thread ends without releasing, and the lock stays held. That gives this thread
    // a foreign holder to be refused by.
    auto holder = std::async(std::launch::async, [this] { return lock.Request(1, boundMs); });
    RequireReady(holder, "writer");
    ASSERT_TRUE(holder.get());
    const bRWSemaphore::Counts before = lock.GetCounts();
    for (unsigned long exclusive : {0ul, 1ul})
        for (long timeout : {0l, 15l}) {
            // Time-out 0 takes the path that never waits, and 15 the path that is counted as a
            // waiter first and gives up later. Both must end with the same counters as before, for
            // readers and for writers.
            EXPECT_FALSE(lock.Request(exclusive, timeout))
                << "exclusive " << exclusive << " timeout " << timeout;
            EXPECT_EQ(lock.GetCounts(), before);
        }
    lock.Release();
    EXPECT_TRUE(lock.Request(0, 0));
    lock.Release();
}

TEST_P(RWLock, WaitingWriterBlocksNewReadersOnlyWhenWritersGoFirst) {
    ASSERT_TRUE(lock.Request(0, 0));
    auto writer = RequestOnThread(1);
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 1));
    // With time-out 0 the second reader never queues, so its answer shows directly whether the
    // waiting writer holds it back.
    auto reader = RequestOnThread(0, 0);
    RequireReady(reader, "second reader");
    const bool readerFirst = GetParam() == bRWSemaphore::readersFirst;
    EXPECT_EQ(reader.get() != 0, readerFirst);
    // In readers-first mode the second reader got in and its thread left without releasing, so two
    // shared holds must go before the writer can enter. In writers-first mode there is only the
    // first one.
    if (readerFirst) lock.Release();
    lock.Release();
    RequireReady(writer, "writer");
    EXPECT_TRUE(writer.get());
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{1, 0, 0, 0}));
    lock.Release();
}

TEST_P(RWLock, ReaderWaitingBehindAWriterEntersAfterIt) {
    std::atomic<int> order{0};
    std::atomic<int> writerTurn{0}, readerTurn{0};
    ASSERT_TRUE(lock.Request(0, 0));
    auto writer = std::async(std::launch::async, [&] {
        const unsigned long granted = lock.Request(1, boundMs);
        // The number is drawn while the lock is still held. Drawn after Release, the reader could
        // slip in and take the lower number although it entered later.
        writerTurn = ++order;
        if (granted) lock.Release();
        return granted;
    });
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 1));
    auto reader = std::async(std::launch::async, [&] {
        const unsigned long granted = lock.Request(0, boundMs);
        readerTurn = ++order;
        if (granted) lock.Release();
        return granted;
    });
    if (GetParam() == bRWSemaphore::writersFirst) {
        // Seeing the reader counted as waiting proves that it queued behind the writer, and did
        // not just arrive after the writer had gone. The turns are then 1 for the writer and 2 for
        // the reader.
        ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::sharedWaiters, 1));
        lock.Release();
        RequireReady(writer, "writer");
        RequireReady(reader, "reader");
        EXPECT_LT(writerTurn, readerTurn);
    } else {
        // Here the reader has to finish while this thread still reads and the writer still waits,
        // so it is checked before the release.
        RequireReady(reader, "reader");
        lock.Release();
        RequireReady(writer, "writer");
    }
    EXPECT_TRUE(writer.get());
    EXPECT_TRUE(reader.get());
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

TEST_P(RWLock, WriterWaitsForTheLastReader) {
    ASSERT_TRUE(lock.Request(0, 0));
    ASSERT_TRUE(lock.Request(0, 0));
    auto writer = RequestOnThread(1);
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 1));
    lock.Release();
    // One of the two readers is still inside, so the first release must not let the writer in.
    EXPECT_EQ(lock.GetCounts().exclusiveHolders, 0u);
    lock.Release();
    RequireReady(writer, "writer");
    EXPECT_TRUE(writer.get());
    lock.Release();
}

TEST_P(RWLock, TimedOutWriterLetsAReaderWhoAlreadyReadsIn) {
    // A thread that reads asks to read again while a writer with a time-out
    // waits behind it: once the writer gives up, the second read is granted.
    ASSERT_TRUE(lock.Request(0, 0));
    auto writer = RequestOnThread(1, 30);
    // The writer waits only 30 milliseconds and may have given up before a poll sees it counted,
    // so a finished request is accepted as well. Watching the counter alone could miss it.
    ASSERT_TRUE(WaitUntil([&] {
        return writer.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
               lock.GetCounts().exclusiveWaiters == 1;
    }));
    // In writers-first mode this request has to wait for the writer to give up, and it must be
    // woken by that, since no Release happens meanwhile. With readers first it is granted at once.
    EXPECT_TRUE(lock.Request(0, boundMs));
    RequireReady(writer, "timed writer");
    EXPECT_FALSE(writer.get());
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 2, 0, 0}));
    lock.Release();
    lock.Release();
}

TEST_P(RWLock, KeepsReadersAndWritersApartUnderLoad) {
    constexpr int rounds = 2000;
    // These shadow counters tell who is inside according to the workers themselves, independent of
    // what the lock reports.
    std::atomic<int> readers{0}, writers{0};
    std::atomic<int> faults{0};
    auto worker = [&](bool writer) {
        for (int i = 0; i < rounds; ++i) {
            if (!lock.Request(writer, boundMs)) {
                // A refused request ends the worker without a Release, since it holds nothing;
                // releasing here would take away another thread's hold.
                ++faults;
                return;
            }
            if (writer) {
                // Each side announces itself before it looks at the other's counter. If a reader
                // and a writer are inside with both announcements standing, at least one of them
                // sees the other. A second writer shows up as a count of 2.
                if (++writers != 1 || readers != 0) ++faults;
                --writers;
            } else {
                ++readers;
                if (writers != 0) ++faults;
                --readers;
            }
            lock.Release();
        }
    };
    std::vector<std::future<void>> workers;
    for (bool writer : {false, false, false, false, true, true})
        workers.push_back(std::async(std::launch::async, worker, writer));
    for (auto& w : workers) RequireReady(w, "lock worker", 60000);
    // Four readers and two writers with 2,000 rounds each make 12,000 grants, none of which may
    // time out or overlap wrongly.
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

TEST(RWLockWritersFirst, AWriterGetsInWhileReadersKeepComing) {
    // Three readers hold the lock in overlapping turns, so that it is never
    // free of readers for long; a writer asking meanwhile is granted within
    // its time-out, and the readers carry on after it.
    bRWSemaphore lock(bRWSemaphore::writersFirst);
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    auto reader = [&] {
        while (!stop) {
            if (!lock.Request(0, boundMs)) return false;
            ++reads;
            std::this_thread::yield();
            lock.Release();
        }
        return true;
    };
    std::vector<std::future<bool>> readers;
    for (int i = 0; i < 3; ++i) readers.push_back(std::async(std::launch::async, reader));
    // The writer asks only once the readers are in full swing; otherwise it might find the lock
    // free and prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return reads > 100; }));
    const bool granted = lock.Request(1, 2000) != 0;
    // Taken while the writer holds the lock. Readers count only while they are inside, so the
    // number stands still here, and growth by more than 100 later shows that they came back.
    const long readsBefore = reads;
    if (granted) lock.Release();
    EXPECT_TRUE(granted);
    EXPECT_TRUE(WaitUntil([&] { return reads > readsBefore + 100; }));
    // The readers loop until this is set, so it has to come before waiting for their futures.
    stop = true;
    for (auto& r : readers) {
        RequireReady(r, "reader");
        EXPECT_TRUE(r.get());
    }
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

// ---- Mode changes ----------------------------------------------------------

Mode Other(Mode mode) {
    return mode == bRWSemaphore::readersFirst ? bRWSemaphore::writersFirst
                                              : bRWSemaphore::readersFirst;
}

TEST_P(RWLock, SetModeToTheCurrentModeReturnsAtOnceWhileHeld) {
    ASSERT_TRUE(lock.Request(1, 0));
    // This thread holds the lock itself, so a call that waited for the lock to fall idle would
    // never come back. The check for an unchanged mode must therefore come before any waiting.
    EXPECT_EQ(lock.SetMode(GetParam()), 0u);
    EXPECT_EQ(lock.Mode(), GetParam());
    lock.Release();
}

TEST_P(RWLock, SetModeWaitsUntilTheLockIsIdle) {
    ASSERT_TRUE(lock.Request(0, 0));
    auto change =
        std::async(std::launch::async, [this] { return lock.SetMode(Other(GetParam())); });
    // A pending mode change is counted as an exclusive waiter, which is how the test knows that it
    // has begun. The old mode stays in force until the lock is idle.
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 1));
    EXPECT_EQ(lock.Mode(), GetParam());
    lock.Release();
    RequireReady(change, "mode change");
    EXPECT_EQ(change.get(), 0u);
    EXPECT_EQ(lock.Mode(), Other(GetParam()));
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

TEST_P(RWLock, SetModeAndWaitingReadersDoNotWaitOnEachOther) {
    // In writers-first mode a pending change holds new readers back; the
    // change must not in turn wait for those readers.
    ASSERT_TRUE(lock.Request(0, 0));
    auto change =
        std::async(std::launch::async, [this] { return lock.SetMode(Other(GetParam())); });
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 1));
    auto reader = RequestOnThread(0, -1);
    if (GetParam() == bRWSemaphore::writersFirst) {
        ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::sharedWaiters, 1));
        lock.Release();
        RequireReady(change, "mode change");
        RequireReady(reader, "reader");
        EXPECT_TRUE(reader.get());
        // This gives back the reader's hold, as its thread ended without releasing.
        lock.Release();
    } else {
        // Readers first: the reader shares the lock at once.
        RequireReady(reader, "reader");
        EXPECT_TRUE(reader.get());
        // Two shared holds are open, the reader's and this thread's, and the change can go ahead
        // only after both are released.
        lock.Release();
        lock.Release();
        RequireReady(change, "mode change");
    }
    EXPECT_EQ(lock.Mode(), Other(GetParam()));
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

TEST_P(RWLock, ConcurrentModeChangesAllFinish) {
    ASSERT_TRUE(lock.Request(1, 0));
    std::vector<std::future<unsigned long>> changes;
    for (int i = 0; i < 3; ++i)
        changes.push_back(
            std::async(std::launch::async, [this] { return lock.SetMode(Other(GetParam())); }));
    // All three changes must be queued before the release, or a late one would find the new mode
    // already set and return without waiting. They ask for the same mode, so the result does not
    // depend on who goes first.
    ASSERT_TRUE(WaitFor(&bRWSemaphore::Counts::exclusiveWaiters, 3));
    lock.Release();
    for (auto& c : changes) RequireReady(c, "mode change");
    EXPECT_EQ(lock.Mode(), Other(GetParam()));
    EXPECT_EQ(lock.GetCounts(), (bRWSemaphore::Counts{0, 0, 0, 0}));
}

}  // namespace
