/*
 * Checks the OS/2 mux-wait semaphores: lists of event or mutex semaphores on which a thread waits
 * for any or all members. The fixture makes the members, numbers them from 1 and closes the list
 * before them, so a wait's user value tells which member answered. Waiter runs a wait on its own
 * thread, and BlockedInMuxWait confirms through /proc that it sleeps in the kernel before the test
 * posts, closes or edits the list. Holder keeps a mutex owned by another thread until told to
 * release it or to end owning it. The last tests repeat the waits with spawned children that open
 * the semaphores by name.
 */
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "support.h"

namespace {

// Upper limit for the waits that are expected to succeed, so a failure shows up as a timeout and
// not as a hang. The timeouts that tests expect to run out use much smaller values.
constexpr ULONG kBoundMs = 10000;

// True once the kernel thread tid sleeps in the multiple-futex wait.
bool BlockedInMuxWait(pid_t tid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // For a blocked thread this Linux file starts with the number of the system call it sleeps
        // in. For a running thread it holds a word instead, so the extraction fails and the loop
        // tries again.
        std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
        long number = -1;
        // This is a snapshot: the thread was asleep in the call when the file was read. It stays
        // there only if nothing wakes it and its timeout has not run out.
        if (in >> number && number == SYS_futex_waitv) return true;
        std::this_thread::yield();
    }
    return false;
}

// A wait on another thread; its kernel id tells when it is blocked.
struct WaitResult {
    APIRET rc;
    ULONG user;
};

class Waiter {
public:
    Waiter(HMUX mux, ULONG timeout) {
        // Started in the constructor body, after all members exist, because the new thread uses
        // tid_ and done_ right away.
        thread_ = std::thread([this, mux, timeout] {
            // Published before the wait starts, so that Blocked can look up the right /proc entry.
            // The kernel id is needed here, not the OS/2 thread id that MyTid returns.
            tid_.store(static_cast<pid_t>(syscall(SYS_gettid)));
            WaitResult result{0, 0};
            result.rc = DosWaitMuxWaitSem(mux, timeout, &result.user);
            done_.set_value(result);
        });
        future_ = done_.get_future();
    }
    // The join lasts until the wait returns. A test that stops early on a failed assertion is thus
    // held up for no longer than the timeout it gave the wait.
    ~Waiter() { thread_.join(); }
    bool Blocked() {
        while (tid_.load() == 0) std::this_thread::yield();
        return BlockedInMuxWait(tid_.load());
    }
    // May be called once per Waiter, since get empties the future.
    WaitResult Result() {
        if (future_.wait_for(std::chrono::milliseconds(kBoundMs)) != std::future_status::ready) {
            ADD_FAILURE() << "the waiter did not return";
            std::_Exit(1);  // a stuck waiter must not hang the run
        }
        return future_.get();
    }

private:
    // 0 means that the thread has not yet stored its id.
    std::atomic<pid_t> tid_{0};
    std::promise<WaitResult> done_;
    std::future<WaitResult> future_;
    std::thread thread_;
};

// Returns the OS/2 thread id, the one DosQueryMutexSem reports as owner. It is not the kernel id
// that BlockedInMuxWait expects.
TID MyTid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ultid;
}

// Private events and mutexes with user values 1, 2, 3..., closed at the end.
class MuxWait : public testing::Test {
protected:
    void TearDown() override {
        // The list goes first, while its members are still open. A test that never called Make
        // leaves mux at 0 and skips this.
        if (mux) {
            EXPECT_EQ(DosCloseMuxWaitSem(mux), NO_ERROR);
        }
        for (HEV h : events) DosCloseEventSem(h);
        for (HMTX h : mutexes) DosCloseMutexSem(h);
    }
    // Numbering starts again at 1 on each call, so records from two calls share user values:
    // Events(2) followed by Events(1) gives 1, 2 and then 1. The handles are also stored in the
    // fixture for TearDown.
    std::vector<SEMRECORD> Events(int n, ULONG attr = 0) {
        std::vector<SEMRECORD> records;
        for (int i = 0; i < n; ++i) {
            HEV h = 0;
            EXPECT_EQ(DosCreateEventSem(nullptr, &h, attr, FALSE), NO_ERROR);
            events.push_back(h);
            records.push_back({h, static_cast<ULONG>(i + 1)});
        }
        return records;
    }
    std::vector<SEMRECORD> Mutexes(int n) {
        std::vector<SEMRECORD> records;
        for (int i = 0; i < n; ++i) {
            HMTX h = 0;
            EXPECT_EQ(DosCreateMutexSem(nullptr, &h, 0, FALSE), NO_ERROR);
            mutexes.push_back(h);
            records.push_back({h, static_cast<ULONG>(i + 1)});
        }
        return records;
    }
    // A failed assertion returns from this helper only; the calling test goes on with mux still
    // unset.
    void Make(std::vector<SEMRECORD> records, ULONG flags) {
        ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &mux, static_cast<ULONG>(records.size()),
                                      records.data(), flags),
                  NO_ERROR);
    }
    HMUX mux = 0;
    std::vector<HEV> events;
    std::vector<HMTX> mutexes;
};

TEST_F(MuxWait, CreateRefusesBadRecordsAndFlags) {
    std::vector<SEMRECORD> ev = Events(2);
    std::vector<SEMRECORD> mx = Mutexes(1);
    std::vector<SEMRECORD> shared = Events(1, DC_SEM_SHARED);
    HMUX inner = 0;
    // A valid list of its own, which the cases below offer as a member to show that lists cannot
    // be nested. It is not stored in the fixture, so the test closes it itself.
    ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &inner, 1, ev.data(), DCMW_WAIT_ANY), NO_ERROR);
    struct Case {
        const char* what;
        std::vector<SEMRECORD> records;
        ULONG flags;
        APIRET rc;
    } cases[] = {
        {"no wait flag", ev, 0, ERROR_INVALID_PARAMETER},
        {"both wait flags", ev, DCMW_WAIT_ANY | DCMW_WAIT_ALL, ERROR_INVALID_PARAMETER},
        {"unknown flag", ev, DCMW_WAIT_ANY | 0x100, ERROR_INVALID_PARAMETER},
        {"events and mutexes", {ev[0], mx[0]}, DCMW_WAIT_ANY, ERROR_WRONG_TYPE},
        {"a mux-wait member", {{inner, 9}}, DCMW_WAIT_ANY, ERROR_WRONG_TYPE},
        {"a member twice", {ev[0], ev[1], ev[0]}, DCMW_WAIT_ALL, ERROR_DUPLICATE_HANDLE},
        {"a forged member", {{0x1234567, 1}}, DCMW_WAIT_ANY, ERROR_INVALID_HANDLE},
        {"a private member of a shared list",
         {shared[0], ev[0]},
         DCMW_WAIT_ANY | DC_SEM_SHARED,
         ERROR_WRONG_TYPE},
        {"too many", std::vector<SEMRECORD>(65, ev[0]), DCMW_WAIT_ANY, ERROR_TOO_MANY_SEMAPHORES},
    };
    // A refused create must also leave the handle at 0. The last case holds the same event 65
    // times, so it also fixes the order of checks: the count is refused before the duplicates are
    // noticed.
    for (Case& c : cases) {
        HMUX h = 0;
        EXPECT_EQ(DosCreateMuxWaitSem(nullptr, &h, static_cast<ULONG>(c.records.size()),
                                      c.records.data(), c.flags),
                  c.rc)
            << c.what;
        EXPECT_EQ(h, 0u) << c.what;
    }
    EXPECT_EQ(DosCreateMuxWaitSem(nullptr, nullptr, 1, ev.data(), DCMW_WAIT_ANY),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosCloseMuxWaitSem(inner), NO_ERROR);
    EXPECT_EQ(DosCloseMuxWaitSem(inner), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

TEST_F(MuxWait, WaitAnyAnswersThePostedMemberAndTimesOut) {
    std::vector<SEMRECORD> ev = Events(3);
    Make(ev, DCMW_WAIT_ANY);
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(mux, SEM_IMMEDIATE_RETURN, &user),
              static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 30, &user), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    ASSERT_EQ(DosPostEventSem(ev[1].hsemCur), NO_ERROR);
    // The event was posted before this wait began, so even an immediate return finds it. ev[1]
    // carries the user value 2.
    EXPECT_EQ(DosWaitMuxWaitSem(mux, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(user, 2u);
    EXPECT_EQ(DosWaitMuxWaitSem(mux, SEM_IMMEDIATE_RETURN, nullptr),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosWaitMuxWaitSem(0, SEM_IMMEDIATE_RETURN, &user),
              static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

TEST_F(MuxWait, EmptyListAnswersEmpty) {
    std::vector<SEMRECORD> ev = Events(1);
    Make(ev, DCMW_WAIT_ANY);
    ASSERT_EQ(DosDeleteMuxWaitSem(mux, ev[0].hsemCur), NO_ERROR);
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 0, &user), static_cast<APIRET>(ERROR_EMPTY_MUXWAIT));
    // Removing a member that has already left the list answers ERROR_INVALID_HANDLE, although the
    // event itself is still open.
    EXPECT_EQ(DosDeleteMuxWaitSem(mux, ev[0].hsemCur), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

TEST_F(MuxWait, PostWakesABlockedWaiterEvenWhenResetAtOnce) {
    std::vector<SEMRECORD> ev = Events(3);
    Make(ev, DCMW_WAIT_ANY);
    Waiter waiter(mux, kBoundMs);
    // Without this check the post and reset could both be over before the wait began, and the
    // waiter would rightly see nothing.
    ASSERT_TRUE(waiter.Blocked());
    ULONG posts = 0;
    ASSERT_EQ(DosPostEventSem(ev[2].hsemCur), NO_ERROR);
    // The event is likely reset again before the woken thread runs. The wait must still answer
    // with user value 3, so it cannot depend only on the event's state after waking.
    ASSERT_EQ(DosResetEventSem(ev[2].hsemCur, &posts), NO_ERROR);
    WaitResult result = waiter.Result();
    EXPECT_EQ(result.rc, NO_ERROR);
    EXPECT_EQ(result.user, 3u);
}

TEST_F(MuxWait, WaitAllEventsNeedsEveryPost) {
    std::vector<SEMRECORD> ev = Events(2);
    Make(ev, DCMW_WAIT_ALL);
    ULONG user = 0;
    ASSERT_EQ(DosPostEventSem(ev[0].hsemCur), NO_ERROR);
    // One of two members is posted, which is not enough. The timed-out wait leaves ev[0] posted,
    // so the next wait lacks only ev[1].
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 20, &user), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    Waiter waiter(mux, kBoundMs);
    ASSERT_TRUE(waiter.Blocked());
    ASSERT_EQ(DosPostEventSem(ev[1].hsemCur), NO_ERROR);
    EXPECT_EQ(waiter.Result().rc, NO_ERROR);
}

// Holds a mutex on its own thread until told to let it go (or to end owning it).
class Holder {
public:
    explicit Holder(HMTX h) {
        // Created before the thread starts, because the thread waits on it.
        EXPECT_EQ(DosCreateEventSem(nullptr, &go_, 0, FALSE), NO_ERROR);
        thread_ = std::thread([this, h] {
            APIRET rc = DosRequestMutexSem(h, kBoundMs);
            held_.set_value(rc);
            // This wait is bounded too: if Let is not called within kBoundMs, the thread goes on
            // by itself and acts on the default of release_.
            DosWaitEventSem(go_, kBoundMs);
            if (release_) DosReleaseMutexSem(h);
        });
        // Blocks until the thread has reported its request, so the mutex is already owned when the
        // constructor returns.
        EXPECT_EQ(held_.get_future().get(), NO_ERROR);
    }
    void Let(bool release) {
        // Makes a second call harmless. The destructor always calls Let, also after a test has
        // done so, and the first choice stands.
        if (!thread_.joinable()) return;
        // Written before the post and read by the thread after its wait, so the event orders the
        // two accesses. After the join the thread has either released the mutex or ended owning
        // it.
        release_ = release;
        DosPostEventSem(go_);
        thread_.join();
    }
    ~Holder() {
        Let(true);
        DosCloseEventSem(go_);
    }

private:
    HEV go_ = 0;
    bool release_ = true;
    std::promise<APIRET> held_;
    std::thread thread_;
};

TEST_F(MuxWait, WaitAllMutexesTakesAllOrNone) {
    std::vector<SEMRECORD> mx = Mutexes(2);
    Make(mx, DCMW_WAIT_ALL);
    Holder holder(mx[1].hsemCur);
    std::atomic<TID> waiterTid{0};
    std::atomic<pid_t> kernelTid{0};
    std::promise<APIRET> waited;
    // Keeps the waiter alive and owning both mutexes while the main thread queries them. Without
    // it the waiter would release them at once and the owner checks would fail.
    HEV done = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &done, 0, FALSE), NO_ERROR);
    std::thread waiter([&] {
        waiterTid = MyTid();
        kernelTid = static_cast<pid_t>(syscall(SYS_gettid));
        ULONG user = 0;
        waited.set_value(DosWaitMuxWaitSem(mux, kBoundMs, &user));
        DosWaitEventSem(done, kBoundMs);
        for (const SEMRECORD& r : mx) DosReleaseMutexSem(r.hsemCur);
    });
    while (kernelTid.load() == 0) std::this_thread::yield();
    ASSERT_TRUE(BlockedInMuxWait(kernelTid));
    // The free member is not held by the blocked waiter.
    PID pid = 1;
    TID tid = 1;
    ULONG count = 1;
    EXPECT_EQ(DosQueryMutexSem(mx[0].hsemCur, &pid, &tid, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);
    // Succeeds at once only if the blocked waiter holds nothing: a wait for all must not keep
    // mx[0] while mx[1] is taken.
    EXPECT_EQ(DosRequestMutexSem(mx[0].hsemCur, 0), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mx[0].hsemCur), NO_ERROR);
    // Frees the last missing member; the waiter then gets both mutexes in one step, each with a
    // count of 1.
    holder.Let(true);
    auto result = waited.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::milliseconds(kBoundMs)), std::future_status::ready);
    EXPECT_EQ(result.get(), NO_ERROR);
    for (const SEMRECORD& r : mx) {
        EXPECT_EQ(DosQueryMutexSem(r.hsemCur, &pid, &tid, &count), NO_ERROR);
        EXPECT_EQ(tid, waiterTid.load());
        EXPECT_EQ(count, 1u);
    }
    DosPostEventSem(done);
    waiter.join();
    DosCloseEventSem(done);
}

TEST_F(MuxWait, WaitAnyMutexTakesAFreeOne) {
    std::vector<SEMRECORD> mx = Mutexes(2);
    Make(mx, DCMW_WAIT_ANY);
    // With mx[0] owned elsewhere, only the second record can answer, hence the user value 2.
    Holder holder(mx[0].hsemCur);
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 0, &user), NO_ERROR);
    EXPECT_EQ(user, 2u);
    PID pid;
    TID tid;
    ULONG count;
    EXPECT_EQ(DosQueryMutexSem(mx[1].hsemCur, &pid, &tid, &count), NO_ERROR);
    // A wait that answers for a mutex also takes it, so the caller owns mx[1] and has to release
    // it.
    EXPECT_EQ(tid, MyTid());
    EXPECT_EQ(DosReleaseMutexSem(mx[1].hsemCur), NO_ERROR);
}

TEST_F(MuxWait, MutexOfAnEndedThreadAnswersOwnerDied) {
    std::vector<SEMRECORD> mx = Mutexes(2);
    Make(mx, DCMW_WAIT_ANY);
    // Both members are owned, so the wait can end only through the thread that ends. first keeps
    // its mutex until its destructor runs, which leaves user value 2 as the answer.
    Holder first(mx[0].hsemCur);
    Holder second(mx[1].hsemCur);
    std::thread ender([&] {
        second.Let(false);  // its thread ends owning the mutex
    });
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(mux, kBoundMs, &user), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(user, 2u);
    // ERROR_SEM_OWNER_DIED still passes ownership to the waiting thread, so this release must
    // succeed.
    EXPECT_EQ(DosReleaseMutexSem(mx[1].hsemCur), NO_ERROR);
    ender.join();
}

TEST_F(MuxWait, MembersAddedAndRemovedWhileAThreadWaits) {
    std::vector<SEMRECORD> ev = Events(3);
    // ev[1] comes first on purpose, so that deleting it removes the entry in front of one that
    // remains.
    Make({ev[1], ev[0]}, DCMW_WAIT_ANY);
    Waiter waiter(mux, kBoundMs);
    ASSERT_TRUE(waiter.Blocked());
    ASSERT_EQ(DosDeleteMuxWaitSem(mux, ev[1].hsemCur), NO_ERROR);
    ASSERT_EQ(DosAddMuxWaitSem(mux, &ev[2]), NO_ERROR);
    ASSERT_EQ(DosPostEventSem(ev[1].hsemCur), NO_ERROR);  // no longer a member
    // The post to the removed event must leave the thread asleep in the kernel wait; the later
    // post to the added ev[2] has to be the one that ends it, with user value 3.
    ASSERT_TRUE(waiter.Blocked());
    ASSERT_EQ(DosPostEventSem(ev[2].hsemCur), NO_ERROR);
    WaitResult result = waiter.Result();
    EXPECT_EQ(result.rc, NO_ERROR);
    EXPECT_EQ(result.user, 3u);
}

TEST_F(MuxWait, AddAndQueryKeepTheRecords) {
    std::vector<SEMRECORD> ev = Events(3);
    std::vector<SEMRECORD> mx = Mutexes(1);
    Make({ev[0]}, DCMW_WAIT_ALL);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &ev[2]), NO_ERROR);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &ev[0]), static_cast<APIRET>(ERROR_DUPLICATE_HANDLE));
    EXPECT_EQ(DosAddMuxWaitSem(mux, &mx[0]), static_cast<APIRET>(ERROR_WRONG_TYPE));
    EXPECT_EQ(DosAddMuxWaitSem(mux, nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    // Room for one record is too little for two, so the call fails but reports the needed count of
    // 2. The repeat with room for four sets the count to the 2 records present, which also shows
    // that the refused adds changed nothing.
    ULONG count = 1;
    ULONG flags = 0;
    SEMRECORD records[4] = {};
    EXPECT_EQ(DosQueryMuxWaitSem(mux, &count, records, &flags),
              static_cast<APIRET>(ERROR_PARAM_TOO_SMALL));
    EXPECT_EQ(count, 2u);
    count = 4;
    ASSERT_EQ(DosQueryMuxWaitSem(mux, &count, records, &flags), NO_ERROR);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(flags, static_cast<ULONG>(DCMW_WAIT_ALL));
    EXPECT_EQ(records[0].hsemCur, ev[0].hsemCur);
    EXPECT_EQ(records[1].hsemCur, ev[2].hsemCur);
    EXPECT_EQ(records[1].ulUser, 3u);
}

TEST_F(MuxWait, ClosingWhileWaitedOnIsBusyAndAClosedMemberIsRefused) {
    std::vector<SEMRECORD> ev = Events(2);
    Make(ev, DCMW_WAIT_ANY);
    {
        // The inner block joins the waiter before the next close, so that ev[1] is no longer being
        // waited on and can be closed.
        Waiter waiter(mux, kBoundMs);
        ASSERT_TRUE(waiter.Blocked());
        EXPECT_EQ(DosCloseEventSem(ev[0].hsemCur), static_cast<APIRET>(ERROR_SEM_BUSY));
        EXPECT_EQ(DosCloseMuxWaitSem(mux), static_cast<APIRET>(ERROR_SEM_BUSY));
        ASSERT_EQ(DosPostEventSem(ev[0].hsemCur), NO_ERROR);
        EXPECT_EQ(waiter.Result().rc, NO_ERROR);
    }
    ASSERT_EQ(DosCloseEventSem(ev[1].hsemCur), NO_ERROR);
    // Removes the closed ev[1], the last handle stored, so that TearDown does not close it again.
    events.pop_back();
    ULONG user = 0;
    // ev[0] has been posted and is not reset here, yet the closed member decides the answer.
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 0, &user), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

// ---- Between processes -------------------------------------------------------

TSR_CHILD(wait_named_muxwait) {
    HMUX mux = 0;
    // The codes for failed steps start at 100 to stay clear of the user values 11 and 12, one of
    // which is returned on success.
    if (DosOpenMuxWaitSem(tsr::Psz(args.at(0).c_str()), &mux) != NO_ERROR) return 100;
    SEMRECORD records[2];
    ULONG count = 2, flags = 0;
    if (DosQueryMuxWaitSem(mux, &count, records, &flags) != NO_ERROR || count != 2) return 101;
    ULONG posts = 0;
    // The child never opened this event itself, so the query works only because opening the list
    // opened its members. After the list is closed the same handle must be refused.
    if (DosQueryEventSem(records[0].hsemCur, &posts) != NO_ERROR)
        return 102;  // opened with the list
    ULONG user = 0;
    if (DosWaitMuxWaitSem(mux, kBoundMs, &user) != NO_ERROR) return 103;
    if (DosCloseMuxWaitSem(mux) != NO_ERROR) return 104;
    if (DosQueryEventSem(records[0].hsemCur, &posts) != static_cast<APIRET>(ERROR_INVALID_HANDLE))
        return 105;
    return static_cast<int>(user);
}

TEST(NamedMuxWait, ChildOpensByNameAndWaits) {
    std::string name = dostest::UniqueName("MUXOPEN");
    HEV ev[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::string evName = dostest::UniqueName("MUXEV" + std::to_string(i));
        ASSERT_EQ(DosCreateEventSem(tsr::Psz(evName.c_str()), &ev[i], 0, FALSE), NO_ERROR);
    }
    SEMRECORD records[2] = {{ev[0], 11}, {ev[1], 12}};
    HMUX mux = 0;
    ASSERT_EQ(DosCreateMuxWaitSem(tsr::Psz(name.c_str()), &mux, 2, records, DCMW_WAIT_ANY),
              NO_ERROR);
    pid_t child = tsrtest::SpawnChild("wait_named_muxwait", {name});
    ASSERT_GT(child, 0);
    // The child may start waiting before or after this post, as the event stays posted. Only ev[1]
    // is posted, so the exit code must be 12.
    ASSERT_EQ(DosPostEventSem(ev[1]), NO_ERROR);
    EXPECT_EQ(tsrtest::WaitChild(child), 12);
    EXPECT_EQ(DosCloseMuxWaitSem(mux), NO_ERROR);
    for (HEV h : ev) EXPECT_EQ(DosCloseEventSem(h), NO_ERROR);
}

TSR_CHILD(own_then_end) {
    HMTX mtx = 0;
    HEV owned = 0, go = 0;
    if (DosOpenMutexSem(tsr::Psz(args.at(0).c_str()), &mtx) != NO_ERROR) return 10;
    if (DosOpenEventSem(tsr::Psz(args.at(1).c_str()), &owned) != NO_ERROR) return 11;
    if (DosOpenEventSem(tsr::Psz(args.at(2).c_str()), &go) != NO_ERROR) return 12;
    if (DosRequestMutexSem(mtx, kBoundMs) != NO_ERROR) return 13;
    // Posted once the mutex is taken, which lets the parent rely on finding it owned. The wait for
    // "go" then keeps this process alive until the parent has seen its own wait time out.
    if (DosPostEventSem(owned) != NO_ERROR) return 14;
    if (DosWaitEventSem(go, kBoundMs) != NO_ERROR) return 15;
    return 0;  // ends owning the mutex
}

TEST(NamedMuxWait, SharedMutexOfAnEndedProcessWakesTheWaiter) {
    std::string names[3] = {dostest::UniqueName("MUXMTX"), dostest::UniqueName("MUXOWNED"),
                            dostest::UniqueName("MUXGO")};
    HMTX mtx = 0;
    HEV owned = 0, go = 0;
    ASSERT_EQ(DosCreateMutexSem(tsr::Psz(names[0].c_str()), &mtx, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(names[1].c_str()), &owned, 0, FALSE), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(names[2].c_str()), &go, 0, FALSE), NO_ERROR);
    SEMRECORD record{mtx, 5};
    HMUX mux = 0;
    // The list is shared, so its member must be shared as well; the mutex qualifies through its
    // name.
    ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &mux, 1, &record, DCMW_WAIT_ALL | DC_SEM_SHARED),
              NO_ERROR);
    pid_t child = tsrtest::SpawnChild("own_then_end", {names[0], names[1], names[2]});
    ASSERT_GT(child, 0);
    ASSERT_EQ(DosWaitEventSem(owned, kBoundMs), NO_ERROR);
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(mux, 0, &user), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    ASSERT_EQ(DosPostEventSem(go), NO_ERROR);
    // The child ends without a release, so the wait answers ERROR_SEM_OWNER_DIED with user value 5
    // and makes this process the owner, as the query below confirms.
    EXPECT_EQ(DosWaitMuxWaitSem(mux, kBoundMs, &user), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(user, 5u);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
    PID pid;
    TID tid;
    ULONG count;
    EXPECT_EQ(DosQueryMutexSem(mtx, &pid, &tid, &count), NO_ERROR);
    EXPECT_EQ(pid, static_cast<PID>(getpid()));
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMuxWaitSem(mux), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(owned), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(go), NO_ERROR);
}

}  // namespace
