/*
 * Starts the running test program a second time so that one registered function runs in a process
 * of its own. Registrars fill a name table during static initialization; SpawnChild puts a flag, a
 * body name and arguments on the command line, and RunChildIfAsked in the new process reads them
 * back and calls the body. WaitChild turns the way that process ended into one int.
 */
#include "child.h"

#include <cstring>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tsrtest {
namespace {

constexpr const char* childFlag = "--tsr-child";

std::map<std::string, ChildBody>& registry() {
    // A local static is built on first use, so registrars in other source files may run in any
    // order before main.
    static std::map<std::string, ChildBody> bodies;
    return bodies;
}

}  // namespace

ChildRegistrar::ChildRegistrar(const char* name, ChildBody body) { registry()[name] = body; }

bool RunChildIfAsked(int argc, char** argv, int& exitCode) {
    if (argc < 3 || std::strcmp(argv[1], childFlag) != 0) return false;
    auto found = registry().find(argv[2]);
    if (found == registry().end()) {
        exitCode = 127;
        return true;
    }
    // Words 0 to 2 are the program, the flag and the name; the body gets the rest.
    exitCode = found->second(std::vector<std::string>(argv + 3, argv + argc));
    return true;
}

pid_t SpawnChild(const char* name, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"/proc/self/exe", childFlag, name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    // readlink writes no NUL, hence the byte kept free above.
    exe[n] = 0;
    pid_t pid = -1;
    if (posix_spawn(&pid, exe, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int WaitChild(pid_t pid, int timeoutMs) {
    // A process descriptor becomes readable when the child ends, so the wait
    // is bounded by poll's time-out instead of repeated checks.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd entry{fd, POLLIN, 0};
        int ready = poll(&entry, 1, timeoutMs);
        close(fd);
        if (ready <= 0) kill(pid, SIGKILL);
    }
    int status = 0;
    // Also needed after the kill, to reap the child.
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace tsrtest
