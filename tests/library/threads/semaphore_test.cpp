/*
 * Exercises mutex and event semaphores, private and named, together with the name builder and the
 * critical-section guard. The semaphore objects keep the platform handle, an open count and the
 * last return code in rc, and most tests compare a method's answer with the state it leaves there.
 * Contention within the process comes from std::async threads. Contention between processes comes
 * from the TSR_CHILD bodies, which SpawnChild runs with the semaphore names as arguments and which
 * report through their exit codes.
 */
#include <os2/doscalls.h>
#include <tessera/semaphores.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <unistd.h>

#include "child.h"
#include "waits.h"

namespace {

using tsrtest::RequireReady;
using tsrtest::UniqueName;

// Gives the platform's number for the calling thread, to be compared with OwnedThread. It answers
// 0 when there is no thread block, which is also what OwnedThread gives for a free mutex.
TID ThisThread() {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    DosGetInfoBlocks(&tib, &pib);
    return tib ? tib->tib_ptib2->tib2_ultid : 0;
}

// ---- Names -----------------------------------------------------------------

struct NameCase {
    const char* given;
    const char* full;
};

// The prefix takes 7 characters and at most 16 of the name follow, so "twentycharacterslong" is
// cut to "twentycharacters". A name that already carries the prefix, in any case, keeps its own
// spelling and gets no second one. Null counts as an empty name.
TEST(bBuildSemaphoreName, BuildsTheFullPlatformName) {
    const NameCase cases[] = {
        {"lock", "\\sem32\\lock"},
        {"", "\\sem32\\"},
        {nullptr, "\\sem32\\"},
        {"exactly16chars..", "\\sem32\\exactly16chars.."},
        {"twentycharacterslong", "\\sem32\\twentycharacters"},
        {"\\sem32\\mine", "\\sem32\\mine"},
        {"\\SEM32\\a-name-that-runs-past-the-end", "\\SEM32\\a-name-that-runs"},
    };
    for (const NameCase& c : cases) {
        char full[bSemNameSize];
        // Filling with 'x' makes a missing terminator visible; in a zeroed buffer it would go
        // unnoticed.
        std::memset(full, 'x', sizeof full);
        bBuildSemaphoreName(full, c.given);
        EXPECT_STREQ(full, c.full) << (c.given ? c.given : "(null)");
        // The last byte must be zero for short names too, although their text ends long before it.
        EXPECT_EQ(full[bSemNameSize - 1], '\0');
    }
}

// ---- Mutex semaphores ------------------------------------------------------

TEST(bMutexSemaphore, ConstructionCreatesAnOpenSemaphore) {
    bMutexSemaphore mutex(7);
    EXPECT_EQ(mutex.rc, 0u);
    EXPECT_EQ(mutex.open, 1u);
    EXPECT_NE(mutex.handle, 0u);
    EXPECT_EQ(mutex.kind, bSemMutex);
    EXPECT_EQ(mutex.user, 7u);
    EXPECT_EQ(mutex.OwnedProcess(), 0u);
    EXPECT_EQ(mutex.GetRequestCount(), 0u);
}

TEST(bMutexSemaphore, NestsAndReportsItsOwner) {
    bMutexSemaphore mutex;
    ASSERT_TRUE(mutex.Request());
    // The owner's second request is granted even with time-out 0 and only raises the count to 2.
    // The mutex becomes free with the second release, not the first.
    ASSERT_TRUE(mutex.Request(0));
    EXPECT_EQ(mutex.OwnedProcess(), static_cast<unsigned long>(getpid()));
    EXPECT_EQ(mutex.OwnedThread(), ThisThread());
    EXPECT_EQ(mutex.GetRequestCount(), 2u);
    EXPECT_EQ(mutex.Release(), 0u);
    EXPECT_EQ(mutex.GetRequestCount(), 1u);
    EXPECT_EQ(mutex.Release(), 0u);
    EXPECT_EQ(mutex.OwnedThread(), 0u);
    EXPECT_NE(mutex.Release(), 0u) << "a release without ownership must fail";
    EXPECT_EQ(mutex.rc, static_cast<uint32_t>(ERROR_NOT_OWNER));
}

TEST(bMutexSemaphore, OwnedAtCreationBelongsToTheCreator) {
    bMutexSemaphore mutex(0, 0, 1);
    EXPECT_EQ(mutex.OwnedThread(), ThisThread());
    EXPECT_EQ(mutex.GetRequestCount(), 1u);
    EXPECT_EQ(mutex.Release(), 0u);
}

TEST(bMutexSemaphore, TimedRequestAgainstAnotherOwnerTimesOut) {
    bMutexSemaphore mutex(0, 0, 1);
    // The request must come from another thread, because the owner's own request would nest and
    // succeed.
    auto other = std::async(std::launch::async, [&] {
        const unsigned long granted = mutex.Request(20);
        return std::make_pair(granted, mutex.RequestTimeOut());
    });
    RequireReady(other, "timed mutex request");
    const auto [granted, timedOut] = other.get();
    EXPECT_FALSE(granted);
    EXPECT_TRUE(timedOut);
    // Both objects of comparison live in the one shared mutex, so rc is read only after the other
    // thread has finished.
    EXPECT_EQ(mutex.rc, static_cast<uint32_t>(ERROR_SEM_TIMEOUT));
    // A granted request replaces the stored time-out code, so RequestTimeOut turns false again.
    // Two releases follow, one for the ownership from creation and one for this request.
    EXPECT_TRUE(mutex.Request(0));
    EXPECT_FALSE(mutex.RequestTimeOut());
    mutex.Release();
    mutex.Release();
}

TEST(bMutexSemaphore, WaiterGetsTheSemaphoreWhenReleased) {
    bMutexSemaphore mutex(0, 0, 1);
    std::atomic<bool> started{false};
    auto waiter = std::async(std::launch::async, [&] {
        // Shows only that the thread runs, not that it already waits. Either order is fine: the
        // request succeeds at once after the release, or is woken by it.
        started = true;
        const unsigned long granted = mutex.Request(tsrtest::boundMs);
        // Ownership is asked on the waiter's own thread and before its Release, since afterwards
        // there is no owner to compare.
        const unsigned long mine = mutex.OwnedThread() == ThisThread();
        mutex.Release();
        return granted && mine;
    });
    ASSERT_TRUE(tsrtest::WaitUntil([&] { return started.load(); }));
    EXPECT_EQ(mutex.Release(), 0u);
    RequireReady(waiter, "mutex waiter");
    EXPECT_TRUE(waiter.get());
}

TEST(bMutexSemaphore, CloseTwiceAnswers187AndKeepsTheLastCode) {
    bMutexSemaphore mutex;
    EXPECT_EQ(mutex.Close(), 0u);
    EXPECT_EQ(mutex.handle, 0u);
    EXPECT_EQ(mutex.Close(), static_cast<unsigned long>(ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(mutex.rc, 0u) << "the second Close makes no call and stores nothing";
}

TEST(bMutexSemaphore, CloseOfAnOwnedMutexKeepsItUsable) {
    bMutexSemaphore mutex(0, 0, 1);
    // The handle is kept for comparison: had a refused Close cleared it, the owner could no longer
    // release the mutex, and the later Close would find nothing to close.
    const uint32_t handle = mutex.handle;
    EXPECT_EQ(mutex.Close(), static_cast<unsigned long>(ERROR_SEM_BUSY));
    EXPECT_EQ(mutex.handle, handle) << "a refused close must not lose the semaphore";
    EXPECT_EQ(mutex.Release(), 0u);
    EXPECT_EQ(mutex.Close(), 0u);
    EXPECT_EQ(mutex.handle, 0u);
}

TEST(bMutexSemaphore, OperationsWithoutHandleReportErrors) {
    // A named semaphore has no handle until Create or Open succeeds, so every operation here must
    // fail or answer 0 without one.
    bNamedMutexSemaphore mutex;
    EXPECT_EQ(mutex.handle, 0u);
    EXPECT_EQ(mutex.open, 0u);
    EXPECT_FALSE(mutex.Request(0));
    EXPECT_NE(mutex.rc, 0u);
    EXPECT_EQ(mutex.OwnedProcess(), 0u);
    EXPECT_FALSE(mutex.IsOwnerDead());
    EXPECT_EQ(mutex.Close(), static_cast<unsigned long>(ERROR_SEM_NOT_FOUND));
}

// The child takes the mutex and ends without releasing it (no destructors run).
TSR_CHILD(dieOwningMutex) {
    bNamedMutexSemaphore mutex;
    // Exit codes 2 and 3 tell the parent which step failed. The mutex is taken before the event is
    // posted, so the post means that the child owns it.
    if (mutex.Open(args.at(0).c_str()) != 0 || !mutex.Request(tsrtest::boundMs)) return 2;
    bNamedEventSemaphore owned;
    if (owned.Open(args.at(1).c_str()) != 0 || owned.Post() != 0) return 3;
    _exit(0);
}

TEST(bMutexSemaphore, OwnerThatDiedIsReported) {
    const std::string mutexName = UniqueName("dead");
    const std::string eventName = UniqueName("deadev");
    bNamedMutexSemaphore mutex;
    bNamedEventSemaphore owned;
    ASSERT_EQ(mutex.Create(mutexName.c_str()), 0u);
    ASSERT_EQ(owned.Create(eventName.c_str()), 0u);
    const pid_t child = tsrtest::SpawnChild("dieOwningMutex", {mutexName, eventName});
    ASSERT_GT(child, 0);
    // The event proves ownership and the exit code proves the end of the child; only with both is
    // the owner certain to be dead when it is queried.
    ASSERT_EQ(owned.Wait(tsrtest::boundMs), 0u);
    ASSERT_EQ(tsrtest::WaitChild(child), 0);
    EXPECT_TRUE(mutex.IsOwnerDead()) << "found by a fresh query";
    EXPECT_EQ(mutex.rc, 0u) << "the query's code is not kept";
    // The request reports failure and yet passes ownership to this thread, with
    // ERROR_SEM_OWNER_DIED as the sign. Callers must therefore look at rc after a refusal and
    // still release, as the end of this test does.
    EXPECT_FALSE(mutex.Request(tsrtest::boundMs));
    EXPECT_EQ(mutex.rc, static_cast<uint32_t>(ERROR_SEM_OWNER_DIED));
    EXPECT_TRUE(mutex.IsOwnerDead());
    EXPECT_EQ(mutex.OwnedThread(), ThisThread()) << "the requester owns it now";
    EXPECT_EQ(mutex.Release(), 0u);
}

// ---- Event semaphores ------------------------------------------------------

TEST(bEventSemaphore, PostResetAndCounts) {
    bEventSemaphore event(3);
    EXPECT_EQ(event.open, 1u);
    EXPECT_EQ(event.kind, bSemEvent);
    EXPECT_EQ(event.Wait(0), static_cast<unsigned long>(ERROR_SEM_TIMEOUT));
    EXPECT_TRUE(event.RequestTimeOut());
    EXPECT_EQ(event.Post(), 0u);
    // A post to an event already posted answers an error code but is counted all the same. That is
    // why the count is 2 and Reset, which answers the posts it clears, gives 2 and then 0.
    EXPECT_EQ(event.Post(), static_cast<unsigned long>(ERROR_ALREADY_POSTED));
    EXPECT_EQ(event.GetPostingsCount(), 2u);
    EXPECT_EQ(event.Wait(0), 0u);
    EXPECT_FALSE(event.RequestTimeOut());
    EXPECT_EQ(event.Reset(), 2u);
    EXPECT_EQ(event.Reset(), 0u) << "a reset event has no posts to report";
    EXPECT_EQ(event.GetPostingsCount(), 0u);
}

TEST(bEventSemaphore, CreatedPostedLetsWaitersThrough) {
    bEventSemaphore event(0, 0, 1);
    EXPECT_EQ(event.Wait(0), 0u);
}

TEST(bEventSemaphore, PostWakesAWaitingThread) {
    bEventSemaphore event;
    // The post may come before or after the wait begins. An event stays posted until it is reset,
    // so the waiter gets through either way.
    auto waiter = std::async(std::launch::async, [&] { return event.Wait(tsrtest::boundMs); });
    EXPECT_EQ(event.Post(), 0u);
    RequireReady(waiter, "event waiter");
    EXPECT_EQ(waiter.get(), 0u);
}

TEST(bEventSemaphore, CloseTwiceAnswers187) {
    bEventSemaphore event;
    EXPECT_EQ(event.Close(), 0u);
    EXPECT_EQ(event.Close(), static_cast<unsigned long>(ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(event.rc, 0u);
    // The answer is kept first because Post also stores it in rc, and the two have to agree.
    const unsigned long posted = event.Post();
    EXPECT_NE(posted, 0u) << "no semaphore to post";
    EXPECT_EQ(posted, static_cast<unsigned long>(event.rc));
}

// ---- Named semaphores ------------------------------------------------------

TEST(bNamedSemaphore, OpenReachesTheCreatedSemaphore) {
    const std::string name = UniqueName("ev");
    bNamedEventSemaphore creator(1), opener(2);
    ASSERT_EQ(creator.Create(name.c_str()), 0u);
    EXPECT_EQ(creator.open, 1u);
    EXPECT_EQ(std::string(creator.Name()), "\\sem32\\" + name);
    ASSERT_EQ(opener.Open(name.c_str()), 0u);
    EXPECT_EQ(opener.open, 1u);
    EXPECT_EQ(creator.Post(), 0u);
    // The post went through one object and the wait through the other, so both must reach the same
    // platform semaphore and not two with equal names.
    EXPECT_EQ(opener.Wait(0), 0u);
}

TEST(bNamedSemaphore, NamesAreCaseInsensitiveAndUnique) {
    const std::string name = UniqueName("MtX");
    bNamedMutexSemaphore first, second, third;
    ASSERT_EQ(first.Create(name.c_str()), 0u);
    // A failed Create leaves the object as if never used, with neither an open count nor a handle.
    EXPECT_NE(second.Create(name.c_str()), 0u) << "a name exists once";
    EXPECT_EQ(second.open, 0u);
    EXPECT_EQ(second.handle, 0u);
    std::string upper = "\\SEM32\\" + name;
    // The whole name goes to upper case, prefix included, while the semaphore was created with
    // mixed case. Ownership taken through first and seen through third proves that they are one.
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_EQ(third.Open(upper.c_str()), 0u);
    ASSERT_TRUE(first.Request(0));
    EXPECT_EQ(third.OwnedThread(), ThisThread());
    first.Release();
}

TEST(bNamedSemaphore, OpenOfAnUnknownNameFails) {
    bNamedMutexSemaphore mutex;
    EXPECT_NE(mutex.Open(UniqueName("nobody").c_str()), 0u);
    EXPECT_EQ(mutex.open, 0u);
    EXPECT_EQ(mutex.handle, 0u);
}

TEST(bNamedSemaphore, CreatingAgainClosesTheFormerSemaphore) {
    const std::string first = UniqueName("one");
    const std::string second = UniqueName("two");
    bNamedEventSemaphore event;
    ASSERT_EQ(event.Create(first.c_str()), 0u);
    // Creating under a new name gives up the old semaphore. Nobody else had it open, so its name
    // disappears with it, which the probe checks.
    ASSERT_EQ(event.Create(second.c_str()), 0u);
    bNamedEventSemaphore probe;
    EXPECT_NE(probe.Open(first.c_str()), 0u) << "the first semaphore is gone";
    EXPECT_EQ(probe.Open(second.c_str()), 0u);
}

TSR_CHILD(postNamedEvent) {
    bNamedEventSemaphore event;
    // The exit code 2 stands for a failed Open and 3 for a failed Post, so the parent's check for
    // 0 covers both steps.
    if (event.Open(args.at(0).c_str()) != 0) return 2;
    return event.Post() == 0 ? 0 : 3;
}

TEST(bNamedSemaphore, EventIsSharedWithAnotherProcess) {
    const std::string name = UniqueName("xproc");
    bNamedEventSemaphore event;
    ASSERT_EQ(event.Create(name.c_str()), 0u);
    const pid_t child = tsrtest::SpawnChild("postNamedEvent", {name});
    ASSERT_GT(child, 0);
    EXPECT_EQ(event.Wait(tsrtest::boundMs), 0u);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
}

// ---- Critical sections -----------------------------------------------------

TEST(bCriticalGuardian, OtherThreadsStopWhileHeld) {
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> counter{0};
    auto spinner = std::async(std::launch::async, [&] {
        ThisThread();  // makes the thread known to the platform
        while (!stop) ++counter;
    });
    ASSERT_TRUE(tsrtest::WaitUntil([&] { return counter.load() > 0; }));
    uint64_t before = 0, after = 0;
    {
        bCriticalGuardian outer;
        { bCriticalGuardian inner; }
        before = counter.load();
        // The loop keeps this thread busy for 20 milliseconds, time in which a spinner that was
        // not stopped would raise the counter.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        while (std::chrono::steady_clock::now() < end) {
        }
        after = counter.load();
    }
    EXPECT_EQ(before, after) << "the spinning thread ran inside the critical section";
    // Once the outer guard is gone the counter has to move again, which shows that the thread was
    // only held and not ended.
    EXPECT_TRUE(tsrtest::WaitUntil([&] { return counter.load() > after; }));
    stop = true;
    RequireReady(spinner, "spinning thread");
}

}  // namespace
