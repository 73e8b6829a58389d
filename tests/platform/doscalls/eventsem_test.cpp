/*
 * Checks event semaphores within one process and between several: counting posts, waiting,
 * resetting, closing, and finding them by name or by handle. The tests on one private semaphore
 * share a fixture that creates and closes it. Those on names and shared handles start child
 * processes, which open the semaphore, act on it and report through their exit code. A semaphore
 * lives until its last open is closed or the process holding that open ends. Mutexes appear where
 * both kinds follow the same rules for names and opens.
 */
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "support.h"

namespace {

// Gives each test a private, unposted event. A test that closes ev itself must set it to 0, or
// TearDown would close a handle that is no longer valid.
class EventSem : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DosCreateEventSem(nullptr, &ev, 0, FALSE), NO_ERROR); }
    void TearDown() override {
        if (ev) DosCloseEventSem(ev);
    }
    ULONG Posts() {
        // Starts at a count no test expects, so a query that writes nothing is noticed.
        ULONG count = 99;
        EXPECT_EQ(DosQueryEventSem(ev, &count), NO_ERROR);
        return count;
    }
    HEV ev = 0;
};

TEST_F(EventSem, PostsCountAndResetAnswersTheCount) {
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(DosPostEventSem(ev), NO_ERROR);
    // Despite the error code the post is counted: three posts give a count of 3.
    EXPECT_EQ(DosPostEventSem(ev), static_cast<APIRET>(ERROR_ALREADY_POSTED));
    EXPECT_EQ(DosPostEventSem(ev), static_cast<APIRET>(ERROR_ALREADY_POSTED));
    EXPECT_EQ(Posts(), 3u);
    // A wait does not use up the post. Both waits return at once and the count is still 3 at the
    // reset.
    EXPECT_EQ(DosWaitEventSem(ev, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosWaitEventSem(ev, SEM_INDEFINITE_WAIT), NO_ERROR);
    ULONG count = 0;
    EXPECT_EQ(DosResetEventSem(ev, &count), NO_ERROR);
    EXPECT_EQ(count, 3u);
    // The second reset finds nothing posted. It returns an error and still writes the count, now
    // 0.
    EXPECT_EQ(DosResetEventSem(ev, &count), static_cast<APIRET>(ERROR_ALREADY_RESET));
    EXPECT_EQ(count, 0u);
}

TEST_F(EventSem, WaitOnAResetEventTimesOut) {
    EXPECT_EQ(DosWaitEventSem(ev, SEM_IMMEDIATE_RETURN), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DosWaitEventSem(ev, 40), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    // Only the lower bound is checked; how late a thread wakes depends on the load of the machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(EventSem, CreatedPostedCountsOnePost) {
    HEV posted = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &posted, 0, TRUE), NO_ERROR);
    ULONG count = 0;
    EXPECT_EQ(DosQueryEventSem(posted, &count), NO_ERROR);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(DosWaitEventSem(posted, 0), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(posted), NO_ERROR);
}

TEST_F(EventSem, PostCountStopsAt65535) {
    for (int i = 0; i < 0xFFFF; ++i)
        ASSERT_LE(DosPostEventSem(ev), static_cast<APIRET>(ERROR_ALREADY_POSTED));
    // The loop has filled the count with 65535 posts. One more is refused and must not wrap the
    // count to 0.
    EXPECT_EQ(DosPostEventSem(ev), static_cast<APIRET>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(Posts(), 0xFFFFu);
}

TEST_F(EventSem, PostWakesAWaitingThread) {
    // Starts at a value other than NO_ERROR, so success can only come from the wait itself.
    APIRET got = 1;
    std::thread waiter([&] { got = DosWaitEventSem(ev, 10000); });
    // The post may come before the thread waits or after. Both end well, because the event stays
    // posted until it is reset.
    EXPECT_EQ(DosPostEventSem(ev), NO_ERROR);
    waiter.join();
    EXPECT_EQ(got, NO_ERROR);
}

// A post followed at once by a reset must still release every thread that was
// waiting at the post: with only a flag, woken waiters would see the event
// reset and wait again, and the loop would run into its deadline.
TEST_F(EventSem, OnePostReleasesEveryWaiterEvenIfResetAtOnce) {
    constexpr int kWaiters = 6;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.emplace_back([&] {
            // Only successful waits are counted, so a thread that gave up at its own time limit
            // can't make the test pass.
            if (DosWaitEventSem(ev, 20000) == NO_ERROR) released++;
        });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    ULONG count = 0;
    // The first post may come before some threads wait at all, and the reset hides it from them.
    // So the pair is repeated until all six are released, or for ten seconds at most.
    while (released.load() < kWaiters && std::chrono::steady_clock::now() < deadline) {
        DosPostEventSem(ev);
        DosResetEventSem(ev, &count);
        // Gives up the processor so that the threads get a chance to start waiting or to note
        // their release.
        DosSleep(0);
    }
    EXPECT_EQ(released.load(), kWaiters);
    DosPostEventSem(ev);  // frees any straggler so the joins never hang
    for (auto& waiter : waiters) waiter.join();
}

TEST_F(EventSem, CloseWithAWaiterIsRefusedAndNeverStrandsIt) {
    // The value 1 stands for a wait that has not returned yet; the loop below reads it from this
    // thread, hence the atomic.
    std::atomic<APIRET> waited{1};
    std::thread waiter([&] { waited = DosWaitEventSem(ev, 20000); });
    // Either the close comes first (the waiter is refused the handle) or it is
    // refused while the thread waits; in no case does the waiter stay blocked.
    APIRET closed = ERROR_SEM_BUSY;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waited.load() == 1 && std::chrono::steady_clock::now() < deadline) {
        closed = DosCloseEventSem(ev);
        if (closed != static_cast<APIRET>(ERROR_SEM_BUSY)) break;
        // The close was refused because the thread waits, so it is released by a post. The event
        // stays posted, and a later round can close it once the thread is out.
        DosPostEventSem(ev);
    }
    waiter.join();
    if (closed == NO_ERROR) {
        // Both results are possible after a successful close: it may have come before the wait
        // began, or after a post had already released the thread.
        EXPECT_TRUE(waited == NO_ERROR || waited == static_cast<APIRET>(ERROR_INVALID_HANDLE));
    } else {
        EXPECT_EQ(waited.load(), NO_ERROR);
        // The loop ended while the last close was still refused, so the semaphore is open and has
        // to be closed here.
        EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    }
    EXPECT_EQ(DosPostEventSem(ev), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    // Closed on both paths above; zero keeps TearDown from closing it again.
    ev = 0;
}

TEST_F(EventSem, BadHandlesAndPointersAreRefused) {
    // The mutex stays open during the loop, so its handle is refused for being of the wrong kind
    // and not for being stale. The closed event covers the stale handle.
    HMTX mtx = 0;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mtx, 0, FALSE), NO_ERROR);
    HEV closed = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &closed, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCloseEventSem(closed), NO_ERROR);
    ULONG count = 0;
    for (HEV bad : {HEV(0), HEV(0x4321), HEV(0x80000000), HEV(0x80000401), HEV(mtx), closed}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(DosPostEventSem(bad), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosWaitEventSem(bad, 0), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosResetEventSem(bad, &count), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosQueryEventSem(bad, &count), static_cast<APIRET>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(DosCloseEventSem(bad), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    }
    DosCloseMutexSem(mtx);
    EXPECT_EQ(DosCreateEventSem(nullptr, nullptr, 0, FALSE),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryEventSem(ev, nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosResetEventSem(ev, nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

// ---- Names, opens and other processes -----------------------------------------

TSR_CHILD(post_named_event) {
    // The exit codes 10, 11 and 12 tell the parent which of open, post and close failed.
    HEV h = 0;
    if (DosOpenEventSem(tsr::Psz(args.at(0).c_str()), &h) != NO_ERROR) return 10;
    if (DosPostEventSem(h) != NO_ERROR) return 11;
    return DosCloseEventSem(h) == NO_ERROR ? 0 : 12;
}

TSR_CHILD(post_shared_event_by_handle) {
    // The handle arrives as decimal text. With no name given, the open takes the semaphore from
    // the value already in h, so h must be set before the call.
    HEV h = static_cast<HEV>(std::stoul(args.at(0)));
    if (DosOpenEventSem(nullptr, &h) != NO_ERROR) return 10;
    if (DosPostEventSem(h) != NO_ERROR) return 11;
    return DosCloseEventSem(h) == NO_ERROR ? 0 : 12;
}

TSR_CHILD(create_named_event_and_exit) {
    HEV h = 0;
    // Ends without closing the handle on purpose, to leave the clean-up to the platform.
    return DosCreateEventSem(tsr::Psz(args.at(0).c_str()), &h, 0, FALSE) == NO_ERROR ? 0 : 10;
}

TSR_CHILD(wait_on_named_event) {
    HEV h = 0, ready = 0;
    if (DosOpenEventSem(tsr::Psz(args.at(0).c_str()), &h) != NO_ERROR) return 10;
    if (DosOpenEventSem(tsr::Psz(args.at(1).c_str()), &ready) != NO_ERROR) return 11;
    // Posted only after both opens succeeded, so the parent never kills a child that has not yet
    // opened the semaphore under test.
    DosPostEventSem(ready);
    DosWaitEventSem(h, SEM_INDEFINITE_WAIT);  // until killed
    return 12;
}

// A process killed while it waits leaves no wait counted: the last close of
// the survivor is not refused as busy.
TEST(NamedEventSem, WaiterKilledWhileWaitingDoesNotKeepItBusy) {
    std::string name = dostest::UniqueName("EVKILLED");
    std::string readyName = dostest::UniqueName("EVKREADY");
    HEV ev = 0, ready = 0;
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &ev, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(readyName.c_str()), &ready, 0, FALSE), NO_ERROR);
    pid_t child = tsrtest::SpawnChild("wait_on_named_event", {name, readyName});
    ASSERT_GT(child, 0);
    // Waits for the child's sign before killing it; without that the child might die before it had
    // opened anything.
    EXPECT_EQ(DosWaitEventSem(ready, 10000), NO_ERROR);
    kill(child, SIGKILL);
    // The child ended by a signal and has no exit code of its own, which WaitChild answers with
    // -1.
    EXPECT_EQ(tsrtest::WaitChild(child), -1);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ready), NO_ERROR);
    // The open of the killed child must be gone as well. If it still counted, the name would be
    // found after the parent's close.
    EXPECT_EQ(DosOpenEventSem(tsr::Psz(name.c_str()), &ev),
              static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
}

TEST(NamedEventSem, ChildOpensByNameInAnotherCaseAndPosts) {
    std::string name = dostest::UniqueName("EvCase");
    HEV ev = 0;
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &ev, 0, FALSE), NO_ERROR);
    std::string lower = name;
    // Passing a negative char to tolower is undefined, hence the cast to unsigned char first. The
    // whole name is lowered, so the child's spelling differs from the created one.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    pid_t child = tsrtest::SpawnChild("post_named_event", {lower});
    ASSERT_GT(child, 0);
    // The child may post, close and exit before this wait starts. The parent's own open keeps the
    // semaphore and its post alive until then.
    EXPECT_EQ(DosWaitEventSem(ev, 10000), NO_ERROR);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SharedEventSem, ChildOpensTheHandleAndPosts) {
    HEV ev = 0;
    // The semaphore has no name, so DC_SEM_SHARED is what lets another process open it by its
    // handle.
    ASSERT_EQ(DosCreateEventSem(nullptr, &ev, DC_SEM_SHARED, FALSE), NO_ERROR);
    pid_t child = tsrtest::SpawnChild("post_shared_event_by_handle", {std::to_string(ev)});
    ASSERT_GT(child, 0);
    EXPECT_EQ(DosWaitEventSem(ev, 10000), NO_ERROR);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(NamedEventSem, SlotOfAnEndedProcessIsReclaimed) {
    std::string name = dostest::UniqueName("EVLEFT");
    pid_t child = tsrtest::SpawnChild("create_named_event_and_exit", {name});
    ASSERT_GT(child, 0);
    ASSERT_EQ(tsrtest::WaitChild(child), 0);
    HEV ev = 0;
    // The creator has ended, so its name must no longer be found, and the create below must not be
    // refused as a duplicate.
    EXPECT_EQ(DosOpenEventSem(tsr::Psz(name.c_str()), &ev),
              static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &ev, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemaphoreNames, BadNamesAreRefused) {
    struct Case {
        std::string name;
        APIRET rc;
    };
    // The wrong names lack the prefix, stop within it, have nothing after it or use another one.
    // The last has a correct prefix but is 7 characters too long, since the prefix is added to
    // CCHMAXSEMNAME letters.
    const Case cases[] = {
        {"NOPREFIX", ERROR_INVALID_NAME},
        {"\\SEM32", ERROR_INVALID_NAME},
        {"\\SEM32\\", ERROR_INVALID_NAME},
        {"\\SEM\\X", ERROR_INVALID_NAME},
        {"", ERROR_INVALID_NAME},
        {"\\SEM32\\" + std::string(CCHMAXSEMNAME, 'X'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HEV ev = 0;
        HMTX mtx = 0;
        // Both kinds of semaphore and both calls must give the same code. An open reports a bad
        // name as such, not as a semaphore that was not found.
        EXPECT_EQ(DosCreateEventSem(tsr::Psz(c.name.c_str()), &ev, 0, FALSE), c.rc);
        EXPECT_EQ(DosOpenEventSem(tsr::Psz(c.name.c_str()), &ev), c.rc);
        EXPECT_EQ(DosCreateMutexSem(tsr::Psz(c.name.c_str()), &mtx, 0, FALSE), c.rc);
        EXPECT_EQ(DosOpenMutexSem(tsr::Psz(c.name.c_str()), &mtx), c.rc);
    }
}

TEST(SemaphoreNames, LongestNameIsAccepted) {
    std::string name = dostest::UniqueName("L");
    // Fills the name up to exactly CCHMAXSEMNAME characters, prefix included and the NUL not
    // counted, so one more letter would be too many.
    name += std::string(CCHMAXSEMNAME - name.size(), 'L');
    HEV ev = 0;
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &ev, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemaphoreOpens, DuplicatesMissingNamesAndOpenCounts) {
    std::string name = dostest::UniqueName("OPENS");
    HEV ev = 0, again = 0, other = 0;
    HMTX mtx = 0;
    EXPECT_EQ(DosOpenEventSem(tsr::Psz(name.c_str()), &ev),
              static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &ev, 0, FALSE), NO_ERROR);
    EXPECT_EQ(DosCreateEventSem(tsr::Psz(name.c_str()), &other, 0, FALSE),
              static_cast<APIRET>(ERROR_DUPLICATE_NAME));
    // Events and mutexes share one set of names for creating, so the event's name is taken for a
    // mutex too. Opening goes by kind: the call below finds no mutex of that name.
    EXPECT_EQ(DosCreateMutexSem(tsr::Psz(name.c_str()), &mtx, 0, FALSE),
              static_cast<APIRET>(ERROR_DUPLICATE_NAME));
    EXPECT_EQ(DosOpenMutexSem(tsr::Psz(name.c_str()), &mtx),
              static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
    ASSERT_EQ(DosOpenEventSem(tsr::Psz(name.c_str()), &again), NO_ERROR);
    // Opening again in the same process gives the same handle and adds one to its opens.
    EXPECT_EQ(again, ev);
    // Two opens: the first close keeps it, the second ends it.
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    // The post shows that the semaphore outlived the first close.
    EXPECT_EQ(DosPostEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(ev), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosOpenEventSem(tsr::Psz(name.c_str()), &again),
              static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
    // Opening by a handle that has ended answers that no semaphore was found, unlike the other
    // calls, which report an invalid handle.
    HEV gone = ev;
    EXPECT_EQ(DosOpenEventSem(nullptr, &gone), static_cast<APIRET>(ERROR_SEM_NOT_FOUND));
}

TEST(SemaphoreOpens, PrivateHandlesCountOpensToo) {
    HMTX mtx = 0;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mtx, 0, FALSE), NO_ERROR);
    // The handle goes in and comes out through the same variable; a copy keeps mtx for the
    // comparison.
    HMTX same = mtx;
    ASSERT_EQ(DosOpenMutexSem(nullptr, &same), NO_ERROR);
    EXPECT_EQ(same, mtx);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    // One of the two opens is closed and the mutex must still work. The second close ends it, and
    // a third finds an invalid handle.
    EXPECT_EQ(DosRequestMutexSem(mtx, 0), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

}  // namespace
