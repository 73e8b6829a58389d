/*
 * Checks what DosGetInfoBlocks reports about the calling thread and its process, and how long
 * DosSleep waits. Two helpers fetch one block each, passing null for the other, and the tests
 * compare the fields with what Linux says through getpid, /proc/self/exe and environ. Thread
 * checks also run inside a std::thread, because the block belongs to the caller.
 */
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

PTIB Tib() {
    PTIB tib = nullptr;
    EXPECT_EQ(DosGetInfoBlocks(&tib, nullptr), NO_ERROR);
    return tib;
}

PPIB Pib() {
    PPIB pib = nullptr;
    EXPECT_EQ(DosGetInfoBlocks(nullptr, &pib), NO_ERROR);
    return pib;
}

TEST(InfoBlocks, PrimaryThreadIsOneAndOthersDiffer) {
    // On Linux the two ids are equal on a process's first thread alone, which is what makes the
    // expected id 1 below valid.
    ASSERT_EQ(gettid(), getpid()) << "gtest runs tests on the primary thread";
    PTIB tib = Tib();
    EXPECT_EQ(tib->tib_ptib2->tib2_ultid, 1u);
    EXPECT_EQ(Tib(), tib);
    TID first = 0, second = 0;
    // Each thread is joined before the next starts, so the ids must differ even though the two
    // never live together.
    std::thread([&] { first = Tib()->tib_ptib2->tib2_ultid; }).join();
    std::thread([&] { second = Tib()->tib_ptib2->tib2_ultid; }).join();
    EXPECT_GT(first, 1u);
    EXPECT_GT(second, 1u);
    EXPECT_NE(first, second);
}

TEST(InfoBlocks, StackBoundsHoldTheCallersFrame) {
    auto check = [] {
        PTIB tib = Tib();
        int local = 0;
        EXPECT_LE(tib->tib_pstack, static_cast<void*>(&local));
        EXPECT_GT(tib->tib_pstacklimit, static_cast<void*>(&local));
        EXPECT_EQ(tib->tib_ptib2->tib2_ulpri, 0x0200u);
    };
    check();
    std::thread(check).join();
}

TEST(InfoBlocks, ProcessBlockDescribesThisProcess) {
    PPIB pib = Pib();
    EXPECT_EQ(pib->pib_ulpid, static_cast<ULONG>(getpid()));
    EXPECT_EQ(pib->pib_ulppid, static_cast<ULONG>(getppid()));
    EXPECT_NE(pib->pib_hmte, 0u);
    char exe[4096];
    // readlink adds no terminator, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    EXPECT_STREQ(pib->pib_pchcmd, exe);
    // Program path, arguments, then an empty string.
    const char* args = pib->pib_pchcmd + std::strlen(pib->pib_pchcmd) + 1;
    // Steps past the argument string and its terminator; the byte found there must be the block's
    // closing zero.
    const char* end = args + std::strlen(args) + 1;
    EXPECT_EQ(*end, '\0');
}

TEST(InfoBlocks, EnvironmentBlockListsTheVariables) {
    PPIB pib = Pib();
    int entries = 0;
    bool foundFirst = false;
    for (const char* at = pib->pib_pchenv; *at; at += std::strlen(at) + 1) {
        ++entries;
        if (environ[0] && std::strcmp(at, environ[0]) == 0) foundFirst = true;
        EXPECT_NE(std::strchr(at, '='), nullptr) << at;
    }
    EXPECT_TRUE(foundFirst || !environ[0]);
    EXPECT_GT(entries, 0);
}

TEST(InfoBlocks, NullArgumentsAreSkipped) {
    EXPECT_EQ(DosGetInfoBlocks(nullptr, nullptr), NO_ERROR);
}

TEST(Sleep, ZeroYieldsAndOtherValuesWaitAtLeastThatLong) {
    EXPECT_EQ(DosSleep(0), NO_ERROR);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DosSleep(30), NO_ERROR);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
