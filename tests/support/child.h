// Child processes for tests that need a second process: a test program can
// start itself again running one registered child body.
#ifndef TESSERA_TEST_CHILD_H
#define TESSERA_TEST_CHILD_H

#include <string>
#include <sys/types.h>
#include <vector>

namespace tsrtest {

using ChildBody = int (*)(const std::vector<std::string>& args);

struct ChildRegistrar {
    ChildRegistrar(const char* name, ChildBody body);
};

// Runs the registered body when the program was started as a child; answers
// true and sets the exit code then.
bool RunChildIfAsked(int argc, char** argv, int& exitCode);

// Starts this test program again running the named child body with args;
// answers its process id, or -1 when it could not be started.
pid_t SpawnChild(const char* name, const std::vector<std::string>& args = {});

// Waits at most timeoutMs for the child to end; answers its exit code, 128 +
// the signal that ended it, or -1 when it was killed (also when the time ran out).
int WaitChild(pid_t pid, int timeoutMs = 30000);

}  // namespace tsrtest

// Defines a child body: TSR_CHILD(name) { ... return exit code; }
#define TSR_CHILD(name)                                                              \
    static int tsrChild_##name(const std::vector<std::string>& args);                \
    static const tsrtest::ChildRegistrar tsrChildReg_##name(#name, tsrChild_##name); \
    static int tsrChild_##name([[maybe_unused]] const std::vector<std::string>& args)

#endif
