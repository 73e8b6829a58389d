/*
 * Checks the OS/2 mutex semaphore calls, first between threads of one process and then between
 * processes. The fixture gives a test a private, unowned mutex, and Query reads its ownership back
 * as process, thread and nesting count. Helper threads are joined before their results are
 * checked, so plain locals can carry the return codes. The TSR_CHILD bodies run in spawned
 * processes, receive semaphore names or a handle value as arguments, and answer through their exit
 * code. ForkedOwner covers a child that gets the handle through fork instead of opening it.
 */
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "child.h"
#include "support.h"
#include "tsan.h"

namespace {

// Reads the calling thread's id from its thread information block. It must run on the thread whose
// id is wanted, since the result is compared with the owner that DosQueryMutexSem reports.
TID MyTid() {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    return tib->tib_ptib2->tib2_ultid;
}

// The return code is kept beside the owner fields because both can matter at once: with
// ERROR_SEM_OWNER_DIED the fields still name the thread that ended.
struct Owner {
    PID pid = 0;
    TID tid = 0;
    ULONG count = 0;
    APIRET rc = 0;
};

Owner Query(HMTX h) {
    Owner o;
    o.rc = DosQueryMutexSem(h, &o.pid, &o.tid, &o.count);
    return o;
}

// Every call on a handle that names no open mutex is refused.
void ExpectRefused(HMTX h) {
    // With a timeout of 0 the check cannot block, even if the handle were accepted by mistake.
    EXPECT_EQ(DosRequestMutexSem(h, 0), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosReleaseMutexSem(h), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(Query(h).rc, static_cast<APIRET>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosCloseMutexSem(h), static_cast<APIRET>(ERROR_INVALID_HANDLE));
}

// A private mutex, closed at the end when still open.
class MutexSem : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DosCreateMutexSem(nullptr, &mtx, 0, FALSE), NO_ERROR); }
    void TearDown() override {
        if (mtx) DosCloseMutexSem(mtx);
    }
    HMTX mtx = 0;
};

// Three requests by one thread give a count of 3 and need three releases. After the third the
// owner fields read 0, and a fourth release is refused with ERROR_NOT_OWNER.
TEST_F(MutexSem, NestedRequestsCountAndReleaseInTurn) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    Owner o = Query(mtx);
    EXPECT_EQ(o.rc, NO_ERROR);
    EXPECT_EQ(o.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(o.tid, MyTid());
    EXPECT_EQ(o.count, 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    o = Query(mtx);
    EXPECT_EQ(o.pid, 0u);
    EXPECT_EQ(o.tid, 0u);
    EXPECT_EQ(o.count, 0u);
    EXPECT_EQ(DosReleaseMutexSem(mtx), static_cast<APIRET>(ERROR_NOT_OWNER));
}

TEST_F(MutexSem, CreatedOwnedBelongsToTheCreator) {
    HMTX owned = 0;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &owned, 0, TRUE), NO_ERROR);
    Owner o = Query(owned);
    EXPECT_EQ(o.tid, MyTid());
    EXPECT_EQ(o.count, 1u);
    APIRET other = 0;
    // The request has to come from another thread, because the creator's own request would nest
    // and succeed. The join makes it proper to read the result on the next line.
    std::thread([&] { other = DosRequestMutexSem(owned, 0); }).join();
    EXPECT_EQ(other, static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(DosReleaseMutexSem(owned), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(owned), NO_ERROR);
}

TEST_F(MutexSem, OtherThreadsCannotReleaseAndTimeOut) {
    ASSERT_EQ(DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    APIRET release = 0, immediate = 0, timed = 0;
    std::thread([&] {
        release = DosReleaseMutexSem(mtx);
        immediate = DosRequestMutexSem(mtx, SEM_IMMEDIATE_RETURN);
        timed = DosRequestMutexSem(mtx, 30);
    }).join();
    EXPECT_EQ(release, static_cast<APIRET>(ERROR_NOT_OWNER));
    EXPECT_EQ(immediate, static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    EXPECT_EQ(timed, static_cast<APIRET>(ERROR_SEM_TIMEOUT));
    // The refused release and the two timed-out requests must leave the owner's count at 1.
    EXPECT_EQ(Query(mtx).count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
}

TEST_F(MutexSem, WaiterGetsItWhenTheOwnerReleases) {
    ASSERT_EQ(DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT), NO_ERROR);
    // Starts at a value other than NO_ERROR, so the final check passes only if the thread stored a
    // success.
    APIRET got = 1;
    std::thread waiter([&] {
        got = DosRequestMutexSem(mtx, 10000);
        // The thread gives the mutex back before it ends; otherwise it would leave it in the
        // owner-died state.
        if (got == NO_ERROR) DosReleaseMutexSem(mtx);
    });
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    waiter.join();
    EXPECT_EQ(got, NO_ERROR);
}

// The dead thread held the mutex twice, yet the next owner starts with a count of 1, not 2. The
// request that answers ERROR_SEM_OWNER_DIED does grant ownership, so it needs a release. After
// that release the state is cleared and the next request answers a plain NO_ERROR.
TEST_F(MutexSem, ThreadEndingWhileOwningHandsOnOwnerDied) {
    TID deadTid = 0;
    std::thread([&] {
        DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT);
        DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT);
        deadTid = MyTid();
    }).join();
    Owner o = Query(mtx);
    EXPECT_EQ(o.rc, static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(o.tid, deadTid);
    EXPECT_EQ(DosRequestMutexSem(mtx, 1000), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    o = Query(mtx);
    EXPECT_EQ(o.rc, NO_ERROR);
    EXPECT_EQ(o.tid, MyTid());
    EXPECT_EQ(o.count, 1u);
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(mtx, 0), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
}

TEST_F(MutexSem, ThreadBlockedWhenOwnerEndsGetsOwnerDied) {
    APIRET waited = 0;
    HEV owning = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &owning, 0, FALSE), NO_ERROR);
    HEV leave = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &leave, 0, FALSE), NO_ERROR);
    // Two events fix the order: "owning" tells that the mutex is taken, and "leave" holds the
    // thread alive until the waiter has been started. The thread then returns without a release,
    // which is what leaves the mutex to a dead owner.
    std::thread owner([&] {
        DosRequestMutexSem(mtx, SEM_INDEFINITE_WAIT);
        DosPostEventSem(owning);
        DosWaitEventSem(leave, 10000);
    });
    ASSERT_EQ(DosWaitEventSem(owning, 10000), NO_ERROR);
    // The expected code is the same whether this request is already blocked when the owner ends or
    // arrives just after, so no further synchronisation is needed here.
    std::thread waiter([&] { waited = DosRequestMutexSem(mtx, 10000); });
    DosPostEventSem(leave);
    owner.join();
    waiter.join();
    EXPECT_EQ(waited, static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    DosCloseEventSem(owning);
    DosCloseEventSem(leave);
}

// A close while the mutex is owned answers ERROR_SEM_BUSY and leaves it usable, so the release and
// the second close that follow must still succeed.
TEST_F(MutexSem, CloseIsRefusedWhileOwnedThenHandleIsDead) {
    ASSERT_EQ(DosRequestMutexSem(mtx, 0), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), static_cast<APIRET>(ERROR_SEM_BUSY));
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    ASSERT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    ExpectRefused(mtx);
    // A new semaphore in the same slot does not revive the old handle.
    HMTX next = 0;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &next, 0, FALSE), NO_ERROR);
    EXPECT_NE(next, mtx);
    EXPECT_EQ(DosRequestMutexSem(mtx, 0), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(DosCloseMutexSem(next), NO_ERROR);
    // Tells TearDown that there is nothing left to close.
    mtx = 0;
}

TEST_F(MutexSem, BadHandlesAndPointersAreRefused) {
    // A live handle of another semaphore kind, used below to show that a mutex call also checks
    // the kind and not just whether the handle is open.
    HEV event = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &event, 0, FALSE), NO_ERROR);
    for (HMTX bad : {HMTX(0), HMTX(0x12345), HMTX(0x7FFFFFFF), HMTX(0x80000000), HMTX(0x80000401),
                     HMTX(event)}) {
        SCOPED_TRACE(bad);
        ExpectRefused(bad);
    }
    DosCloseEventSem(event);
    PID pid;
    TID tid;
    ULONG count;
    EXPECT_EQ(DosCreateMutexSem(nullptr, nullptr, 0, FALSE),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosCreateMutexSem(nullptr, &mtx, 0x10, FALSE),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosOpenMutexSem(nullptr, nullptr), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMutexSem(mtx, nullptr, &tid, &count),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMutexSem(mtx, &pid, nullptr, &count),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMutexSem(mtx, &pid, &tid, nullptr),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

// ---- Shared and named mutexes across processes --------------------------------

TSR_CHILD(request_named_mutex) {
    // Each failing step has its own exit code, so the value the parent gets from WaitChild names
    // the step.
    HMTX h = 0;
    if (DosOpenMutexSem(tsr::Psz(args.at(0).c_str()), &h) != NO_ERROR) return 10;
    if (DosRequestMutexSem(h, 10000) != NO_ERROR) return 11;
    HEV ev = 0;
    if (DosOpenEventSem(tsr::Psz(args.at(1).c_str()), &ev) != NO_ERROR) return 12;
    // The event is posted only after the mutex has been granted. The parent relies on this order:
    // as long as it owns the mutex, its wait on the event must time out.
    if (DosPostEventSem(ev) != NO_ERROR) return 13;
    if (DosReleaseMutexSem(h) != NO_ERROR) return 14;
    if (DosCloseMutexSem(h) != NO_ERROR) return 15;
    return DosCloseEventSem(ev) == NO_ERROR ? 0 : 16;
}

TSR_CHILD(own_mutex_and_exit) {
    HMTX h = 0;
    if (DosOpenMutexSem(tsr::Psz(args.at(0).c_str()), &h) != NO_ERROR) return 10;
    if (DosRequestMutexSem(h, 10000) != NO_ERROR) return 11;
    return 0;  // ends owning it
}

TSR_CHILD(request_shared_mutex_by_handle) {
    // The parent passes the handle as decimal text. The value alone gives no access: the first
    // request must fail until this process has opened the handle.
    HMTX h = static_cast<HMTX>(std::stoul(args.at(0)));
    if (DosRequestMutexSem(h, 0) != static_cast<APIRET>(ERROR_INVALID_HANDLE))
        return 9;  // not open yet
    // With no name given, the handle already in h selects the semaphore to open.
    if (DosOpenMutexSem(nullptr, &h) != NO_ERROR) return 10;
    APIRET rc = DosRequestMutexSem(h, 0);
    DosCloseMutexSem(h);
    // ERROR_SEM_TIMEOUT is the success case, because the parent created the mutex owned and holds
    // it until this child has ended.
    return rc == static_cast<APIRET>(ERROR_SEM_TIMEOUT) ? 0 : 11;
}

TEST(NamedMutexSem, ChildOpensByNameAndTakesItInTurn) {
    if (tsrtest::kUnderThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer does not see pthread_mutex_clocklock, the timed wait of "
                        "the child for the shared mutex, and reports its release as unpaired";
    std::string mutexName = dostest::UniqueName("MTXTURN");
    std::string eventName = dostest::UniqueName("EVTURN");
    HMTX mtx = 0;
    HEV ev = 0;
    ASSERT_EQ(DosCreateMutexSem(tsr::Psz(mutexName.c_str()), &mtx, 0, TRUE), NO_ERROR);
    ASSERT_EQ(DosCreateEventSem(tsr::Psz(eventName.c_str()), &ev, 0, FALSE), NO_ERROR);
    pid_t child = tsrtest::SpawnChild("request_named_mutex", {mutexName, eventName});
    ASSERT_GT(child, 0);
    EXPECT_EQ(DosWaitEventSem(ev, 200), static_cast<APIRET>(ERROR_SEM_TIMEOUT));  // we own it
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
    // Exactly one post proves that the child got past its request, and that the earlier timeout
    // consumed nothing.
    ULONG posts = 0;
    EXPECT_EQ(DosQueryEventSem(ev, &posts), NO_ERROR);
    EXPECT_EQ(posts, 1u);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(NamedMutexSem, ProcessEndingWhileOwningHandsOnOwnerDied) {
    std::string name = dostest::UniqueName("MTXDEAD");
    HMTX mtx = 0;
    ASSERT_EQ(DosCreateMutexSem(tsr::Psz(name.c_str()), &mtx, 0, FALSE), NO_ERROR);
    pid_t child = tsrtest::SpawnChild("own_mutex_and_exit", {name});
    ASSERT_GT(child, 0);
    // Waiting for the child first makes sure its end is complete before the owner is queried.
    ASSERT_EQ(tsrtest::WaitChild(child), 0);
    PID pid;
    TID tid;
    ULONG count;
    EXPECT_EQ(DosQueryMutexSem(mtx, &pid, &tid, &count), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(pid, static_cast<PID>(child));
    // Takes over the mutex despite the error code; the query after it therefore answers NO_ERROR
    // with this process as the owner.
    EXPECT_EQ(DosRequestMutexSem(mtx, 1000), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(DosQueryMutexSem(mtx, &pid, &tid, &count), NO_ERROR);
    EXPECT_EQ(pid, static_cast<PID>(getpid()));
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
}

// A child made with fork takes the named mutex, reports it through a pipe
// and, when told through a second pipe (or when it is closed), ends still
// owning it.
class ForkedOwner {
public:
    // Only the parent returns from here, as RunChild never does. The parent closes its copy of the
    // report pipe's write end, so that a child dying without a report gives end of file instead of
    // a full wait.
    explicit ForkedOwner(HMTX mtx) {
        if (pipe(taken) != 0 || pipe(finish) != 0) return;
        pid = fork();
        if (pid == 0) RunChild(mtx);
        close(taken[1]);
        close(finish[0]);
    }
    ~ForkedOwner() {
        if (pid > 0) End();
        close(taken[0]);
    }
    ForkedOwner(const ForkedOwner&) = delete;
    ForkedOwner& operator=(const ForkedOwner&) = delete;

    // The child's report: the return code of its request, or -1 when none
    // came in time.
    int RequestResult() {
        pollfd entry{taken[0], POLLIN, 0};
        unsigned char rc = 0;
        // End of file makes read return 0, which counts as no report just like a timeout.
        if (poll(&entry, 1, 10000) != 1 || read(taken[0], &rc, 1) != 1) return -1;
        return rc;
    }
    // Lets the child end; answers its exit code.
    int End() {
        // Closing the last write end is the signal: the child's read returns 0 and it exits. This
        // has to come before WaitChild, or both processes would wait for each other.
        close(finish[1]);
        const int code = tsrtest::WaitChild(pid);
        // Keeps the destructor from ending and waiting for the same child a second time.
        pid = -1;
        return code;
    }

    pid_t pid = -1;

private:
    [[noreturn]] void RunChild(HMTX mtx) {
        // The child must drop its inherited copy of this write end, or its own read below would
        // never see end of file.
        close(finish[1]);
        // The report is a single byte, so a return code above 255 would keep only its low eight
        // bits.
        const auto rc = static_cast<unsigned char>(DosRequestMutexSem(mtx, 0));
        char ignored = 0;
        const bool reported = write(taken[1], &rc, 1) == 1;
        while (reported && read(finish[0], &ignored, 1) > 0) {
        }
        // Ends at once without running exit handlers or flushing stdio buffers copied from the
        // test process, and without releasing the mutex.
        _exit(0);
    }

    int taken[2] = {-1, -1};
    int finish[2] = {-1, -1};
};

TEST(NamedMutexSem, ForkedChildOwnsWhatItTakesAndItsEndIsReported) {
    std::string name = dostest::UniqueName("MTXFORK");
    HMTX mtx = 0;
    ASSERT_EQ(DosCreateMutexSem(tsr::Psz(name.c_str()), &mtx, 0, FALSE), NO_ERROR);
    {
        // The child uses the inherited handle without opening it, yet ownership is recorded under
        // its own process id, so the parent can neither take nor release the mutex while the child
        // lives.
        ForkedOwner child(mtx);
        ASSERT_GT(child.pid, 0);
        ASSERT_EQ(child.RequestResult(), static_cast<int>(NO_ERROR));
        EXPECT_EQ(DosRequestMutexSem(mtx, 0), static_cast<APIRET>(ERROR_SEM_TIMEOUT));
        PID pid = 0;
        TID tid = 0;
        ULONG count = 0;
        EXPECT_EQ(DosQueryMutexSem(mtx, &pid, &tid, &count), NO_ERROR);
        EXPECT_EQ(pid, static_cast<PID>(child.pid));
        EXPECT_EQ(DosReleaseMutexSem(mtx), static_cast<APIRET>(ERROR_NOT_OWNER));
        ASSERT_EQ(child.End(), 0);
    }
    EXPECT_EQ(DosRequestMutexSem(mtx, 1000), static_cast<APIRET>(ERROR_SEM_OWNER_DIED));
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
}

TEST(SharedMutexSem, ChildOpensTheHandleItself) {
    HMTX mtx = 0;
    // Shared but unnamed, so the handle value is the only way for the child to reach it. Being
    // created owned, it makes the child's request time out.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &mtx, DC_SEM_SHARED, TRUE), NO_ERROR);
    pid_t child = tsrtest::SpawnChild("request_shared_mutex_by_handle", {std::to_string(mtx)});
    ASSERT_GT(child, 0);
    EXPECT_EQ(tsrtest::WaitChild(child), 0);
    EXPECT_EQ(DosReleaseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
}

}  // namespace
