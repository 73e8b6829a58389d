/*
 * Runs real child processes through the calls that start, await, kill, signal and prioritise them,
 * and checks the codes they report. Start launches a program with its result kept and gives its
 * process id; Collect then waits on a pidfd, which reaps nothing, and fetches the result with
 * DosWaitChild. The TSR_CHILD bodies run in a new copy of this test program, started by StartSelf,
 * and answer through their exit code. All tests share one set of children, and a wait with id 0
 * accepts any of them, so a test has to collect what it starts or it disturbs later ones.
 */
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"

namespace {

// "program NUL tail NUL NUL", as the library builds it.
std::string ArgBlock(const std::string& program, const std::string& tail) {
    return program + '\0' + tail + '\0' + '\0';
}

// Each variable ends in a NUL and one more NUL ends the block: A=1 and B=2 give "A=1 NUL B=2 NUL
// NUL". The string's length covers the embedded NULs.
std::string EnvBlock(const std::vector<std::string>& vars) {
    std::string block;
    for (const auto& v : vars) block += v + '\0';
    return block + '\0';
}

std::string SelfPath() {
    char path[4096];
    // readlink writes no terminating NUL, so the length has to come from its result. On failure
    // the result is -1 and the path is empty.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? static_cast<size_t>(n) : 0);
}

// Waits at most timeoutMs for the process to end (it stays to be collected).
bool Ended(PID pid, int timeoutMs = 10000) {
    // A pidfd becomes readable when its process ends, and polling it does not reap the process, so
    // DosWaitChild can still fetch the result. Opening it fails when the id no longer exists,
    // which gives false.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (fd < 0) return false;
    pollfd entry{fd, POLLIN, 0};
    // poll answers 1 when the descriptor is ready, 0 on a timeout and -1 on an error, so both of
    // the latter count as not ended.
    bool ended = poll(&entry, 1, timeoutMs) == 1;
    close(fd);
    return ended;
}

// Starts a program whose results are kept; answers its id (0 on failure).
PID Start(const std::string& program, const std::string& tail, const char* env = nullptr) {
    RESULTCODES res{};
    std::string args = ArgBlock(program, tail);
    char failure[80] = "";
    if (DosExecPgm(failure, sizeof failure, EXEC_ASYNCRESULT, tsr::Psz(args.c_str()), tsr::Psz(env),
                   &res, tsr::Psz(program.c_str())) != NO_ERROR)
        return 0;
    // After an asynchronous start this field holds the id of the new process, not a termination
    // code.
    return res.codeTerminate;
}

// Collects a child that has ended or is made to end; bounded.
RESULTCODES Collect(PID pid) {
    // The 99s are no result expected here, so a field the call fails to fill shows up in the
    // caller's checks.
    RESULTCODES res{99, 99};
    PID ended = 0;
    EXPECT_TRUE(Ended(pid));
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, pid), NO_ERROR);
    EXPECT_EQ(ended, pid);
    return res;
}

// A child of this test program run through DosExecPgm: the argument block
// names the child body after the program.
PID StartSelf(const std::string& body, const std::string& tail, const char* env = nullptr) {
    // For body "argcheck" and tail "a b" the child sees --tsr-child argcheck a b. An empty tail
    // adds no trailing blank.
    return Start(SelfPath(), "--tsr-child " + body + (tail.empty() ? "" : " " + tail), env);
}

// Succeeds when its arguments are the words of TSR_EXPECT, separated by '|'.
TSR_CHILD(argcheck) {
    const char* expected = std::getenv("TSR_EXPECT");
    if (!expected) return 2;
    std::vector<std::string> words;
    std::string text = expected;
    // The bound includes text.size() so that an empty last word counts: "a|" gives "a" and "". For
    // "|x" the first separator is at 0 and gives "", then "x" ends at 2 and the next start, 3,
    // ends the loop. An empty text gives no words at all.
    for (size_t at = 0; !text.empty() && at <= text.size();) {
        size_t end = text.find('|', at);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return args == words ? 0 : 1;
}

// Succeeds when only the given environment reached it.
TSR_CHILD(envcheck) {
    // The exit code tells the failures apart: 1 when the given variable is missing or altered, 3
    // when a variable of the parent came through as well.
    const char* value = std::getenv("TSR_VALUE");
    if (!value || std::strcmp(value, "hello world") != 0) return 1;
    return std::getenv("TSR_PARENT_ONLY") ? 3 : 0;
}

// Succeeds when the parent's environment reached it.
TSR_CHILD(inherits) {
    const char* value = std::getenv("TSR_PARENT_ONLY");
    return value && std::strcmp(value, "yes") == 0 ? 0 : 1;
}

// Starts a grandchild that sleeps, writes its id to the descriptor given,
// then waits for it.
TSR_CHILD(grandparent) {
    if (args.size() != 1) return 2;
    PID grandchild = Start("sleep", "30");
    if (!grandchild) return 3;
    int fd = std::atoi(args[0].c_str());
    // The id goes out before the wait, since the parent test needs it while both processes are
    // still running.
    if (write(fd, &grandchild, sizeof grandchild) != sizeof grandchild) return 4;
    RESULTCODES res{};
    PID ended = 0;
    // Waiting keeps this process alive as the parent of the sleeper. If it exited here, the
    // sleeper would be handed to another parent and a kill of the tree could no longer find it
    // from this process.
    DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, grandchild);
    return 0;
}

// A synchronous run returns only after the child has ended, so the result is complete at once and
// nothing is left to collect. The failure buffer is written only for a failed start and has to
// keep its text here.
TEST(DosExecPgm, SynchronousRunGivesExitCode) {
    RESULTCODES res{99, 99};
    std::string args = ArgBlock("sh", "-c \"exit 7\"");
    char failure[80] = "untouched";
    ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_SYNC, tsr::Psz(args.c_str()), nullptr, &res,
                         tsr::Psz("sh")),
              NO_ERROR);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_EXIT));
    EXPECT_EQ(res.codeResult, 7u);
    EXPECT_STREQ(failure, "untouched");
}

// A backslash is special only in front of a quote. Two of them inside back\\slash stay two, while
// four before a quote become two and the quote still opens a quoted part, giving \\q. A backslash
// and a quote give a plain quote that does not group. An empty pair of quotes is a word of its
// own.
TEST(DosExecPgm, CommandTailSplitsAsCommandLines) {
    struct Case {
        const char* tail;
        const char* expected;  // words joined by '|'
    } cases[] = {
        {"a b", "a|b"},
        {"  spaced\t out  ", "spaced|out"},
        {"\"two words\" one", "two words|one"},
        {"say\\\"hi\\\"", "say\"hi\""},
        {"back\\\\slash \\\\\\\\\"q\"", "back\\\\slash|\\\\q"},
        {"\"\" x", "|x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // The expected words travel in the environment, so the splitting under test cannot alter
        // them. The block holds nothing else, which is no obstacle because StartSelf names the
        // program by its full path.
        std::string env = EnvBlock({std::string("TSR_EXPECT=") + c.expected});
        PID pid = StartSelf("argcheck", c.tail, env.c_str());
        ASSERT_NE(pid, 0u);
        RESULTCODES res = Collect(pid);
        EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_EXIT));
        EXPECT_EQ(res.codeResult, 0u);
    }
}

TEST(DosExecPgm, EnvironmentBlockReplacesTheParents) {
    // The variable has to be set until both children are started: envcheck must not see it
    // although the parent has it, and inherits must. It is removed at the end so that later
    // children do not inherit it.
    setenv("TSR_PARENT_ONLY", "yes", 1);
    std::string env = EnvBlock({"TSR_VALUE=hello world"});
    PID given = StartSelf("envcheck", "", env.c_str());
    PID inherited = StartSelf("inherits", "");
    ASSERT_NE(given, 0u);
    ASSERT_NE(inherited, 0u);
    EXPECT_EQ(Collect(given).codeResult, 0u);
    EXPECT_EQ(Collect(inherited).codeResult, 0u);
    unsetenv("TSR_PARENT_ONLY");
}

TEST(DosExecPgm, MissingProgramNamesItself) {
    struct Case {
        const char* program;
        LONG bufferSize;
        const char* named;
    } cases[] = {
        {"tsr-no-such-program", 80, "tsr-no-such-program"},
        {"/tsr/no/such/dir/prog", 80, "/tsr/no/such/dir/prog"},
        {"tsr-no-such-program", 5, "tsr-"},
    };
    // The name is cut to the buffer and still ends in a NUL: a size of 5 leaves the four
    // characters "tsr-". Either error code is accepted, for a missing file or a missing directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        char failure[80] = "";
        RESULTCODES res{};
        std::string args = ArgBlock(c.program, "");
        APIRET rc = DosExecPgm(failure, c.bufferSize, EXEC_ASYNCRESULT, tsr::Psz(args.c_str()),
                               nullptr, &res, tsr::Psz(c.program));
        EXPECT_TRUE(rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND) << rc;
        EXPECT_STREQ(failure, c.named);
    }
    // A start that failed must leave no child behind, so a wait for any child finds none. This
    // holds only if earlier tests have collected theirs.
    RESULTCODES res{};
    PID ended = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &ended, 0), ERROR_WAIT_NO_CHILDREN);
}

TEST(DosExecPgm, BadArgumentsAndNullBlocks) {
    RESULTCODES res{};
    std::string args = ArgBlock("sh", "-c true");
    char failure[80] = "";
    EXPECT_EQ(DosExecPgm(failure, 80, EXEC_SYNC, tsr::Psz(args.c_str()), nullptr, nullptr,
                         tsr::Psz("sh")),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosExecPgm(failure, 80, EXEC_SYNC, tsr::Psz(args.c_str()), nullptr, &res, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosExecPgm(failure, 80, 9, tsr::Psz(args.c_str()), nullptr, &res, tsr::Psz("sh")),
              ERROR_INVALID_PARAMETER);
    // EXEC_LOAD is a defined mode that is not offered, so it gets a different error from the
    // unknown mode 9.
    EXPECT_EQ(
        DosExecPgm(failure, 80, EXEC_LOAD, tsr::Psz(args.c_str()), nullptr, &res, tsr::Psz("sh")),
        ERROR_INVALID_FUNCTION);
    // Null blocks: the program's name alone, the parent's environment.
    EXPECT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, nullptr, nullptr, &res, tsr::Psz("true")),
              NO_ERROR);
    EXPECT_EQ(res.codeResult, 0u);
    // An empty first string stands for the program; the arguments still count.
    std::string unnamed = ArgBlock("", "-c \"exit 9\"");
    EXPECT_EQ(
        DosExecPgm(nullptr, 0, EXEC_SYNC, tsr::Psz(unnamed.c_str()), nullptr, &res, tsr::Psz("sh")),
        NO_ERROR);
    EXPECT_EQ(res.codeResult, 9u);
}

TEST(DosExecPgm, DiscardedResultsLeaveNoZombie) {
    RESULTCODES res{};
    std::string args = ArgBlock("sh", "-c \"exit 0\"");
    ASSERT_EQ(
        DosExecPgm(nullptr, 0, EXEC_ASYNC, tsr::Psz(args.c_str()), nullptr, &res, tsr::Psz("sh")),
        NO_ERROR);
    // The id is reported even though the result is discarded, but the process cannot be waited
    // for: the call below refuses the id whether or not the child has ended yet.
    PID pid = res.codeTerminate;
    ASSERT_NE(pid, 0u);
    PID ended = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &ended, pid), ERROR_INVALID_PROCID);
    // The collector reaps it: its id disappears, checked for at most 10 s.
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        // Signal 0 sends nothing and only asks whether the id exists. A zombie still has its id,
        // so the call starts to fail only once the process has been reaped. The empty poll is a 10
        // ms pause.
        gone = kill(static_cast<pid_t>(pid), 0) != 0;
        if (!gone) poll(nullptr, 0, 10);
    }
    EXPECT_TRUE(gone);
}

TEST(DosWaitChild, CollectsTheChildNamed) {
    PID pid = Start("sh", "-c \"exit 42\"");
    ASSERT_NE(pid, 0u);
    RESULTCODES res = Collect(pid);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_EXIT));
    EXPECT_EQ(res.codeResult, 42u);
    PID ended = 0;
    // A result can be fetched once; after that the id is no longer a child, and even a blocking
    // wait returns at once.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, pid), ERROR_INVALID_PROCID);
}

TEST(DosWaitChild, AnyChildGivesEachOnce) {
    PID first = Start("sh", "-c \"exit 3\"");
    PID second = Start("sh", "-c \"exit 4\"");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Both children have ended before the first wait, so neither wait depends on timing. Which of
    // them is reported first is left open, hence the sort by exit code, 3 before 4.
    ASSERT_TRUE(Ended(first));
    ASSERT_TRUE(Ended(second));
    std::vector<std::pair<PID, ULONG>> seen;
    for (int i = 0; i < 2; ++i) {
        RESULTCODES res{};
        PID ended = 0;
        ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, 0), NO_ERROR);
        seen.emplace_back(ended, res.codeResult);
    }
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(seen[0], std::make_pair(first, 3u));
    EXPECT_EQ(seen[1], std::make_pair(second, 4u));
    RESULTCODES res{};
    PID ended = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, 0), ERROR_WAIT_NO_CHILDREN);
}

TEST(DosWaitChild, WaitForAnySeesAChildStartedMeanwhile) {
    RESULTCODES res{};
    PID ended = 0;
    APIRET rc = 99;
    // The sleeping child gives the waiter something to wait for; without any child the call would
    // answer ERROR_WAIT_NO_CHILDREN at once. It sleeps for 30 s, longer than the 10 s allowed
    // below, so its own end cannot pass for the quick child's.
    PID running = Start("sleep", "30");
    ASSERT_NE(running, 0u);
    std::promise<void> returned;
    std::thread waiter([&] {
        rc = DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, 0);
        returned.set_value();
    });
    PID quick = Start("sh", "-c \"exit 5\"");
    bool inTime =
        returned.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Ending the sleeping child releases a waiter that missed the quick one.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, running), NO_ERROR);
    // The waiter writes rc, res and ended, so they may be read only after the join.
    waiter.join();
    EXPECT_TRUE(inTime);
    ASSERT_EQ(rc, NO_ERROR);
    EXPECT_EQ(ended, quick);
    EXPECT_EQ(res.codeResult, 5u);
    Collect(running);
}

TEST(DosWaitChild, NoWaitOnARunningChild) {
    PID pid = Start("sleep", "30");
    ASSERT_NE(pid, 0u);
    RESULTCODES res{};
    PID ended = 0;
    // The wait by id and the wait for any child must both tell a child that still runs from one
    // that does not exist.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &ended, pid), ERROR_CHILD_NOT_COMPLETE);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &res, &ended, 0), ERROR_CHILD_NOT_COMPLETE);
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, pid), NO_ERROR);
    res = Collect(pid);
    // For a killed child the result field holds the number of the signal that ended it, not an
    // exit code.
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_KILLPROCESS));
    EXPECT_EQ(res.codeResult, static_cast<ULONG>(SIGTERM));
}

TEST(DosWaitChild, BadArgumentsAreRefused) {
    RESULTCODES res{};
    PID ended = 0;
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, static_cast<PID>(getpid())),
              ERROR_INVALID_PROCID);
    // As a signed process id this value is -1, which waitpid takes as any child. It has to be
    // refused, not passed on with that meaning.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, &ended, 0xFFFFFFFFu),
              ERROR_INVALID_PROCID);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, nullptr, &ended, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &res, nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, 7, &res, &ended, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitChild(5, DCWW_WAIT, &res, &ended, 0), ERROR_INVALID_PARAMETER);
}

TEST(DosKillProcess, TreeEndsTheDescendants) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    PID parent = StartSelf("grandparent", std::to_string(pipeFds[1]));
    // Only the child may hold the write end now. If it exits before it starts the sleeper, the
    // pipe closes, poll wakes and read gives 0 bytes, so the test fails at once and does not sit
    // out the 10 s.
    close(pipeFds[1]);
    ASSERT_NE(parent, 0u);
    PID grandchild = 0;
    pollfd ready{pipeFds[0], POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 10000), 1);
    ASSERT_EQ(read(pipeFds[0], &grandchild, sizeof grandchild),
              static_cast<ssize_t>(sizeof grandchild));
    close(pipeFds[0]);
    // The grandchild is not a child of this process, so DosWaitChild cannot report its end; a
    // pidfd can. It is opened before the kill because the id may be gone, or belong to another
    // process, afterwards.
    int grandFd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(grandchild), 0));
    ASSERT_GE(grandFd, 0);

    ASSERT_EQ(DosKillProcess(DKP_PROCESSTREE, parent), NO_ERROR);
    EXPECT_EQ(Collect(parent).codeTerminate, static_cast<ULONG>(TC_KILLPROCESS));
    pollfd grandEnd{grandFd, POLLIN, 0};
    EXPECT_EQ(poll(&grandEnd, 1, 10000), 1);
    close(grandFd);
}

TEST(DosKillProcess, BadArgumentsAreRefused) {
    // For kill itself, 0 and negative ids address whole process groups. Both 0 and 0x80000000,
    // which is negative as a signed id, must therefore be refused. 0x7FFFFFF0 is positive but
    // larger than any id Linux gives out.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0x7FFFFFF0u), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0x80000000u), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESSTREE, 0x7FFFFFF0u), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(7, static_cast<PID>(getpid())), ERROR_INVALID_PARAMETER);
}

TEST(DosSendSignalException, InterruptEndsAChild) {
    PID pid = Start("sleep", "30");
    ASSERT_NE(pid, 0u);
    // The call takes the XCPT_SIGNAL constants, not signal numbers: 2 is SIGINT on Linux and is
    // refused. XCPT_SIGNAL_INTR does arrive as SIGINT, as the child's result shows.
    EXPECT_EQ(DosSendSignalException(pid, 2), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosSendSignalException(pid, XCPT_SIGNAL_INTR), NO_ERROR);
    RESULTCODES res = Collect(pid);
    EXPECT_EQ(res.codeTerminate, static_cast<ULONG>(TC_KILLPROCESS));
    EXPECT_EQ(res.codeResult, static_cast<ULONG>(SIGINT));
    EXPECT_EQ(DosSendSignalException(0, XCPT_SIGNAL_INTR), ERROR_INVALID_PROCID);
}

// The word holds the class in its high byte and the level, 0 to 31, in its low byte. A delta with
// PRTYC_NOCHANGE is added to the present level: 31 - 20 is 11, or 0x0B, then 11 - 3 is 8, and 8 -
// 31 stops at 0. The steps build on each other, so their order matters. The nice value rises as
// the level falls.
TEST(DosSetPriority, ClassesAndLevelsOfAThread) {
    struct Step {
        ULONG priorityClass;
        LONG delta;
        ULONG word;  // class and level afterwards
        int nice;
    } steps[] = {
        {PRTYC_IDLETIME, 31, 0x011F, 1},  // past the band: its end
        {PRTYC_NOCHANGE, -20, 0x010B, 8},
        {PRTYC_NOCHANGE, -3, 0x0108, 11},
        {PRTYC_NOCHANGE, -31, 0x0100, 19},
    };
    // Every step lowers the priority, which needs no privilege.
    // On a thread of its own, so that the test process keeps its priority.
    std::thread([&] {
        // The block describes the calling thread, so it has to be fetched inside the new thread.
        PTIB tib = nullptr;
        DosGetInfoBlocks(&tib, nullptr);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.word);
            ASSERT_EQ(DosSetPriority(PRTYS_THREAD, s.priorityClass, s.delta, 0), NO_ERROR);
            EXPECT_EQ(tib->tib_ptib2->tib2_ulpri, s.word);
            // Linux keeps a nice value for each thread, and PRIO_PROCESS with a thread id reads
            // that thread's own.
            EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), s.nice);
        }
    }).join();
}

TEST(DosSetPriority, ProcessOfAChild) {
    PID pid = Start("sleep", "30");
    ASSERT_NE(pid, 0u);
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_IDLETIME, 2, pid), NO_ERROR);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 17);
    // Level 2 minus 4 stops at 0, the lowest idle level, which is nice 19 as in the last step of
    // the thread test.
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESSTREE, PRTYC_NOCHANGE, -4, pid), NO_ERROR);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, pid), NO_ERROR);
    Collect(pid);
}

TEST(DosSetPriority, BadArgumentsAreRefused) {
    EXPECT_EQ(DosSetPriority(3, PRTYC_NOCHANGE, 0, 0), ERROR_INVALID_SCOPE);
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, 5, 0, 0), ERROR_INVALID_PCLASS);
    // 32 and -32 lie one step outside the accepted range; 31 and -31 are used as valid deltas
    // above.
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, 32, 0), ERROR_INVALID_PDELTA);
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, -32, 0), ERROR_INVALID_PDELTA);
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, 0, 0x7FFFFFF0u), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_NOCHANGE, 0, 0xFFFFu), ERROR_INVALID_THREADID);
    // Here id 0 stands for the calling process, unlike in DosKillProcess, where it is refused.
    // With no class and no delta the call changes nothing, so the tests that follow keep their
    // priority.
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_NOCHANGE, 0, 0), NO_ERROR);
}

TEST(DosBeep, ReturnsAtOnceForValidFrequencies) {
    EXPECT_EQ(DosBeep(1000, 10), NO_ERROR);
    // 36 and 32768 lie just outside the valid frequencies, 37 to 32767.
    EXPECT_EQ(DosBeep(36, 10), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(32768, 10), ERROR_INVALID_FREQUENCY);
}

}  // namespace
