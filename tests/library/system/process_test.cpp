// Process objects: the running process, records, real children with their
// results, the process chain, and the argument and environment blocks.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "child.h"

// Exits with the code given as its argument.
TSR_CHILD(exitWith) { return args.empty() ? 99 : std::atoi(args[0].c_str()); }

// Writes its arguments, one per line, and then the value of TSR_VALUE into
// the file named by TSR_OUT.
TSR_CHILD(report) {
    // The child bodies use 97, 98 and 99 for their own failures, so the exit code tells which one
    // went wrong.
    const char* out = std::getenv("TSR_OUT");
    if (!out) return 98;
    std::ofstream file(out);
    for (const std::string& arg : args) file << arg << '\n';
    const char* value = std::getenv("TSR_VALUE");
    // The text "(unset)" keeps a missing variable apart from an empty one.
    file << (value ? value : "(unset)") << '\n';
    return 0;
}

// Waits to be ended, at most 20 seconds.
TSR_CHILD(linger) {
    sleep(20);
    return 97;
}

namespace {

// The block up to and including its final empty string.
std::string BlockText(const char* block) {
    // Each step goes past one string and its null, until an empty string follows. For
    // "A=1\0B=two\0\0" the pointer moves to 4 and then 10, and the result has 11 bytes. The first
    // string is stepped over without a test, so the block must hold at least one.
    const char* end = block;
    do end += std::strlen(end) + 1;
    while (*end);
    return std::string(block, end + 1);
}

std::string ThisProgram() {
    char path[4096];
    // readlink does not terminate the text, so the string is built from the returned length. A
    // failure gives an empty string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Starts this program running the named child body through bProcess.
class Child {
public:
    // The pointers are collected only after all the words are in place, because inserting more
    // could move the strings they point to. The closing nullptr marks the end of the argument
    // list.
    explicit Child(const char* body, std::vector<std::string> extra = {},
                   const char** env = nullptr)
        : words{"--tsr-child", body} {
        words.insert(words.end(), extra.begin(), extra.end());
        for (const std::string& w : words) pointers.push_back(w.c_str());
        pointers.push_back(nullptr);
        process = std::make_unique<bProcess>(program.c_str(), pointers.data(), env);
    }
    // Ends and collects a child that is still running, so a case that fails half way leaves none
    // behind for WaitAnyChild to find later. After Wait or Result has collected the child its id
    // is 0, and nothing is done.
    ~Child() {
        if (process->ProcessId()) {
            process->Kill();
            process->Wait();
        }
    }
    bProcess& operator*() { return *process; }
    bProcess* operator->() { return process.get(); }

private:
    std::string program = ThisProgram();
    std::vector<std::string> words;
    // These point into words, so both stay members for as long as the process object. The
    // unique_ptr member prevents copies, whose pointers would refer to the strings of another
    // Child.
    std::vector<const char*> pointers;
    std::unique_ptr<bProcess> process;
};

TEST(flattenArgs, JoinsTheArgumentsBehindTheProgram) {
    const char* none[] = {nullptr};
    const char* two[] = {"a", "b", nullptr};
    struct Case {
        const char** args;
        std::string block;
    };
    // The blocks contain nulls, so their lengths are given explicitly. In the last one "prog" and
    // its null take 5 bytes, "a b" takes 3 and the two closing nulls 2, which makes 10. Without
    // arguments an empty string follows the program name.
    const Case cases[] = {
        {nullptr, std::string("prog\0\0", 6)},
        {none, std::string("prog\0\0", 6)},
        {two, std::string("prog\0a b\0\0", 10)},
    };
    for (const Case& c : cases) {
        char* block = flattenArgs("prog", c.args);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::string(block, c.block.size()), c.block);
        // The block belongs to the caller and is released with _cpp_free.
        _cpp_free(block);
    }
}

TEST(flattenEnv, ListsTheStringsOrNothing) {
    const char* none[] = {nullptr};
    // No array and an array without strings both give null instead of an empty block.
    EXPECT_EQ(flattenEnv(nullptr), nullptr);
    EXPECT_EQ(flattenEnv(none), nullptr);
    const char* two[] = {"A=1", "B=two", nullptr};
    char* block = flattenEnv(two);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockText(block), std::string("A=1\0B=two\0\0", 11));
    _cpp_free(block);
}

TEST(bProcess, DescribesTheRunningProcess) {
    bProcess self;
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    EXPECT_EQ(self.ProcessId(), static_cast<unsigned long>(getpid()));
    EXPECT_STREQ(self.Name(), pib->pib_pchcmd);
    // The chain answers with the object itself, not with a copy, and an object made without
    // arguments is in it too.
    EXPECT_EQ(bProcess::chain.Find(self.ProcessId()), &self);
    EXPECT_EQ(self.SetPriority(0, PRTYS_PROCESS), 0u);
}

TEST(bProcess, ARecordHasNothingToActOn) {
    const char* argv[] = {"recorded", "x", nullptr};
    // An object made from an argument list alone starts nothing: its id stays 0, Wait answers 5,
    // and the calls that need a process are refused with ERROR_INVALID_PROCID.
    bProcess record(argv);
    EXPECT_STREQ(record.Name(), "recorded");
    EXPECT_EQ(record.ProcessId(), 0u);
    EXPECT_EQ(record.Result(), 0u);
    EXPECT_EQ(record.Wait(), 5u);
    EXPECT_EQ(record.IsActive(), 0u);
    EXPECT_EQ(record.Kill(), static_cast<unsigned long>(ERROR_INVALID_PROCID));
    EXPECT_EQ(record.Signal(1), static_cast<unsigned long>(ERROR_INVALID_PROCID));
    EXPECT_EQ(record.SetPriority(1, PRTYS_PROCESS),
              static_cast<unsigned long>(ERROR_INVALID_PROCID));
}

TEST(bProcess, ObjectsLeaveTheChainWhenDestroyed) {
    const char* argv[] = {"gone", nullptr};
    auto record = std::make_unique<bProcess>(argv);
    EXPECT_EQ(bProcess::chain.Find("gone"), record.get());
    // Destroying the object has to take it out of the chain, which would otherwise keep a pointer
    // to a dead object.
    record.reset();
    EXPECT_EQ(bProcess::chain.Find("gone"), nullptr);
}

TEST(bProcess, ChildExitCodeIsCollected) {
    Child child("exitWith", {"7"});
    ASSERT_NE(child->ProcessId(), 0u);
    // The search by id has to come before Wait, which sets the id to 0.
    EXPECT_EQ(bProcess::chain.Find(child->ProcessId()), &*child);
    EXPECT_EQ(child->Wait(), 7u);
    EXPECT_EQ(child->ProcessId(), 0u);
    EXPECT_EQ(child->Result(), static_cast<unsigned long>(TC_EXIT));
    EXPECT_EQ(child->Wait(), 7u);  // collected once, kept
}

TEST(bProcess, ResultWaitsForTheChild) {
    Child child("exitWith", {"3"});
    // Nothing has waited for the child yet, so Result has to do so itself before it can answer;
    // the exit code is then there as well.
    EXPECT_EQ(child->Result(), static_cast<unsigned long>(TC_EXIT));
    EXPECT_EQ(child->ResultCode(), 3u);
    EXPECT_EQ(child->IsActive(), 0u);
}

TEST(bProcess, MissingProgramGivesNoProcess) {
    const char* args[] = {nullptr};
    bProcess missing("/nonexistent/tessera-program", args, nullptr);
    // A failed start leaves the object usable: it keeps the name it was given, and its Wait
    // answers 5 as for a record.
    EXPECT_EQ(missing.ProcessId(), 0u);
    EXPECT_STREQ(missing.Name(), "/nonexistent/tessera-program");
    EXPECT_EQ(missing.Wait(), 5u);
}

TEST(bProcess, KilledAndSignalledChildrenEnd) {
    struct Case {
        const char* how;
        unsigned long (*end)(bProcess&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. Both
    // ways of ending a child must give the same result code.
    const Case cases[] = {
        {"kill", [](bProcess& p) { return p.Kill(); }},
        {"interrupt", [](bProcess& p) { return p.Signal(1); }},
    };
    for (const Case& c : cases) {
        Child child("linger");
        ASSERT_NE(child->ProcessId(), 0u) << c.how;
        EXPECT_EQ(child->IsActive(), 1u) << c.how;
        EXPECT_EQ(c.end(*child), 0u) << c.how;
        EXPECT_EQ(child->Result(), static_cast<unsigned long>(TC_KILLPROCESS)) << c.how;
        EXPECT_EQ(child->ProcessId(), 0u) << c.how;
    }
}

TEST(bProcess, ArgumentsAndEnvironmentReachTheChild) {
    // The process id in the name keeps test programs that run at the same time from writing to the
    // same file.
    std::string out = testing::TempDir() + "tsr_report_" + std::to_string(getpid()) + ".txt";
    std::string outVar = "TSR_OUT=" + out;
    const char* env[] = {outVar.c_str(), "TSR_VALUE=forty two", nullptr};
    {
        // The arguments are joined with blanks into one text, so "two words" needs its quotes to
        // stay one argument; the child gets it without them. The value "forty two" needs none,
        // since environment strings are separate. Waiting for exit code 0 ensures that the report
        // is complete before it is read.
        Child child("report", {"one", "\"two words\"", "three"}, env);
        ASSERT_NE(child->ProcessId(), 0u);
        ASSERT_EQ(child->Wait(), 0u);
    }
    std::ifstream file(out);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "one\ntwo words\nthree\nforty two\n");
    std::remove(out.c_str());
}

TEST(bProcess, WaitAnyChildAnswersTheObjectsOfEndedChildren) {
    // A child without an object is collected and passed over.
    std::string program = ThisProgram();
    // The 25 bytes are the null that ends the program name, 22 characters of arguments, the null
    // written after them and the one the literal ends with. The last two nulls close the argument
    // block.
    std::string args = program + std::string("\0--tsr-child exitWith 9\0", 25);
    char failure[80] = {};
    RESULTCODES started = {0, 0};
    // Started directly, so no bProcess knows this child. EXEC_ASYNCRESULT keeps its result until
    // somebody waits for it.
    ASSERT_EQ(DosExecPgm(failure, sizeof failure, EXEC_ASYNCRESULT, tsr::Psz(args.c_str()), nullptr,
                         &started, tsr::Psz(program.c_str())),
              NO_ERROR);

    Child first("exitWith", {"3"});
    Child second("exitWith", {"4"});
    // The children may end in any order, so the objects are gathered in a set. Each is already
    // collected when it is returned, which is why its id is 0.
    std::set<bProcess*> ended;
    for (int i = 0; i < 2; ++i) {
        bProcess* found = bProcess::WaitAnyChild();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ProcessId(), 0u);
        ended.insert(found);
    }
    EXPECT_EQ(ended, (std::set<bProcess*>{&*first, &*second}));
    EXPECT_EQ(first->ResultCode(), 3u);
    EXPECT_EQ(second->ResultCode(), 4u);
    // With all three children collected there is nothing left to wait for, and the answer is null.
    EXPECT_EQ(bProcess::WaitAnyChild(), nullptr);
}

}  // namespace
