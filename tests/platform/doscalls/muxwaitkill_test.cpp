// Killing a thread blocked on a mux-wait semaphore: it ends, and the list and
// its members are left as if it had never waited.
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "support.h"

namespace {

using dostest::Event;
using dostest::kBound;
using dostest::kStack;

struct Victim {
    HMUX hmux = 0;
    Event started;
    Event ended;  // posted as the thread unwinds
    std::atomic<bool> returned{false};
};

// Posts ended when destroyed, so an unwinding thread says that it ends.
struct Farewell {
    Event& ended;
    ~Farewell() { ended.Post(); }
};

void APIENTRY WaitOnList(PVOID param) {
    auto& victim = *static_cast<Victim*>(param);
    Farewell farewell{victim.ended};
    victim.started.Post();
    ULONG user = 0;
    DosWaitMuxWaitSem(victim.hmux, SEM_INDEFINITE_WAIT, &user);
    victim.returned = true;
}

// Waits at most kBound for DosWaitThread to report the end of tid; a thread
// that does not end fails the test program instead of hanging it.
APIRET WaitThreadBounded(TID tid) {
    auto ended =
        std::async(std::launch::async, [tid]() mutable { return DosWaitThread(&tid, DCWW_WAIT); });
    if (ended.wait_for(std::chrono::milliseconds(kBound)) != std::future_status::ready) {
        std::fprintf(stderr, "timed out: waiting for a killed thread\n");
        std::_Exit(1);
    }
    return ended.get();
}

// A member of the list that the test makes ready after the kill: an event
// to post, or a mutex the test owns and releases.
struct Member {
    const char* what;
    bool mutex;
};

}  // namespace

TEST(MuxWaitKill, EndsAThreadBlockedOnTheList) {
    for (Member kind : {Member{"event", false}, Member{"mutex", true}}) {
        SCOPED_TRACE(kind.what);
        HSEM member = 0;
        if (kind.mutex) {
            ASSERT_EQ(DosCreateMutexSem(nullptr, reinterpret_cast<PHMTX>(&member), 0, TRUE),
                      NO_ERROR);
        } else {
            ASSERT_EQ(DosCreateEventSem(nullptr, reinterpret_cast<PHEV>(&member), 0, FALSE),
                      NO_ERROR);
        }
        SEMRECORD record{member, 7};
        Victim victim;
        ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &victim.hmux, 1, &record, DCMW_WAIT_ANY), NO_ERROR);
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, WaitOnList, &victim, 0, kStack), NO_ERROR);
        ASSERT_EQ(victim.started.Wait(), NO_ERROR);
        EXPECT_EQ(DosKillThread(tid), NO_ERROR);
        EXPECT_EQ(WaitThreadBounded(tid), NO_ERROR);
        EXPECT_EQ(victim.ended.Wait(0), NO_ERROR) << "the thread unwound";
        EXPECT_FALSE(victim.returned.load());

        // The list still works, and nothing counts the ended thread as waiting.
        EXPECT_EQ(kind.mutex ? DosReleaseMutexSem(reinterpret_cast<HMTX>(member))
                             : DosPostEventSem(reinterpret_cast<HEV>(member)),
                  NO_ERROR);
        ULONG user = 0;
        EXPECT_EQ(DosWaitMuxWaitSem(victim.hmux, kBound, &user), NO_ERROR);
        EXPECT_EQ(user, 7u);
        if (kind.mutex) {
            EXPECT_EQ(DosReleaseMutexSem(reinterpret_cast<HMTX>(member)), NO_ERROR);
        }
        EXPECT_EQ(DosCloseMuxWaitSem(victim.hmux), NO_ERROR);
        EXPECT_EQ(kind.mutex ? DosCloseMutexSem(reinterpret_cast<HMTX>(member))
                             : DosCloseEventSem(reinterpret_cast<HEV>(member)),
                  NO_ERROR);
    }
}
