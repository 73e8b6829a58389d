/*
 * Checks the critical section that stops the other threads of the process: how enters and exits
 * are counted, where the count ends, and what happens when a thread ends inside. The count lasts
 * from call to call, so each test has to leave as often as it entered, or the next one would start
 * inside.
 */
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support.h"

namespace {

using Clock = std::chrono::steady_clock;

using dostest::WaitFor;

TEST(CritSec, ExitWithoutEnterUnderflows) {
    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
}

TEST(CritSec, NestsAndCountsEveryExit) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
}

TEST(CritSec, NestingOverflowsPast65535) {
    // The bound of 65536 tries ends the loop even if no limit were kept; 65535 of them must
    // succeed.
    int entered = 0;
    while (entered < 0x10000 && DosEnterCritSec() == NO_ERROR) ++entered;
    EXPECT_EQ(entered, 0xFFFF);
    EXPECT_EQ(DosEnterCritSec(), static_cast<APIRET>(ERROR_CRITSEC_OVERFLOW));
    // The refused enters were not counted, so 65535 exits bring the count back to zero and one
    // more underflows.
    for (int i = 0; i < entered; ++i) ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
}

TEST(CritSec, OtherThreadsStandStillInside) {
    std::atomic<bool> stop{false};
    std::atomic<long> counter{0};
    std::thread worker([&] {
        DosGetInfoBlocks(nullptr, nullptr);
        PTIB tib = nullptr;
        DosGetInfoBlocks(&tib, nullptr);  // known to the platform from here on
        while (!stop.load()) counter++;
    });
    ASSERT_TRUE(WaitFor([&] { return counter.load() > 1000; }));
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    // Read once inside, when the worker already stands still, so any later change means that it
    // ran.
    long frozen = counter.load();
    auto until = Clock::now() + std::chrono::milliseconds(50);
    while (Clock::now() < until) ASSERT_EQ(counter.load(), frozen);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_TRUE(WaitFor([&] { return counter.load() > frozen; }));
    stop = true;
    worker.join();
}

TEST(CritSec, ThreadEndingInsideLeavesIt) {
    // The join returns only after the thread has ended without an exit of its own.
    std::thread([] { DosEnterCritSec(); }).join();
    // The primary thread was stopped while the other held it; it runs again.
    EXPECT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
}

TEST(CritSec, OnlyTheHolderMayExit) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    APIRET other = 0;
    std::thread([&] { other = DosExitCritSec(); }).join();
    EXPECT_EQ(other, static_cast<APIRET>(ERROR_CRITSEC_UNDERFLOW));
}

}  // namespace
