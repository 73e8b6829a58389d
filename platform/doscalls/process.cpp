// Child processes: starting programs from argument and environment blocks,
// waiting for them, ending and signalling them; priorities; the speaker.
//
// Children started with results (EXEC_ASYNCRESULT) are kept in a registry
// with a process descriptor each, so that a wait for any child watches only
// the children this layer started, without polling.  Children whose results
// are discarded (EXEC_ASYNC, EXEC_BACKGROUND) are collected by a small
// detached thread each, so that none is left behind as a zombie.
//
// Signals: DosKillProcess sends SIGTERM (the child may clean up, as with the
// platform's kill-process exception); XCPT_SIGNAL_INTR is SIGINT and
// XCPT_SIGNAL_BREAK is SIGQUIT.  How a child ended: an exit gives TC_EXIT and
// its exit code; a processor fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL) TC_TRAP;
// SIGTERM, SIGKILL, SIGINT, SIGQUIT and SIGHUP TC_KILLPROCESS; any other
// signal TC_EXCEPTION; a signal's number is the result code then.
#include <os2/tsrstr.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "internal.h"
#include "oserror.h"

extern char** environ;

namespace tsr::dos {
namespace {

using Words = std::vector<std::string>;

// ---- Argument and environment blocks ---------------------------------------

// The strings of "text NUL text NUL ... NUL": every string up to the empty one.
Words SplitBlock(const char* block) {
    Words strings;
    for (const char* at = block; *at; at += std::strlen(at) + 1) strings.emplace_back(at);
    return strings;
}

// Splits a command tail into arguments as the platform's programs read their
// command line: blanks and tabs separate arguments, double quotes group text
// with blanks, a backslash before a quote makes it literal, and 2n
// backslashes before a quote stand for n backslashes.
Words SplitCommandTail(const char* tail) {
    Words words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* at = tail; *at; ++at) {
        if (*at == '\\') {
            size_t run = std::strspn(at, "\\");
            if (at[run] == '"') {
                word.append(run / 2, '\\');
                if (run % 2)
                    word.push_back('"');
                else
                    quoted = !quoted;
                at += run;
            } else {
                word.append(run, '\\');
                at += run - 1;
            }
            inWord = true;
        } else if (*at == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((*at == ' ' || *at == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(*at);
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// argv of the child: the first string of the argument block (the program's
// name when it is empty or there is no block), then the words of its second
// string.
Words ArgumentsOf(const char* block, const char* program) {
    if (!block) return {program};
    Words argv{*block ? block : program};
    Words tail = SplitCommandTail(block + std::strlen(block) + 1);
    argv.insert(argv.end(), tail.begin(), tail.end());
    return argv;
}

std::vector<char*> Pointers(Words& words) {
    std::vector<char*> list;
    for (auto& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

// ---- Finding and starting the program --------------------------------------

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The program's path: a name with a slash is taken as it is, any other is
// searched on the PATH of this process (an empty element is the current
// directory).
APIRET Resolve(const char* name, std::string& path) {
    if (!*name) return ERROR_FILE_NOT_FOUND;
    if (std::strchr(name, '/')) {
        path = name;
        return NO_ERROR;
    }
    const char* search = std::getenv("PATH");
    std::string dirs = search ? search : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = std::min(dirs.find(':', at), dirs.size());
        std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        std::string candidate = dir + "/" + name;
        if (IsExecutableFile(candidate)) {
            path = candidate;
            return NO_ERROR;
        }
        at = end + 1;
    }
    return ERROR_FILE_NOT_FOUND;
}

// Starts the program with default signal handling and nothing blocked; in a
// session of its own when detached.
APIRET Spawn(const std::string& path, Words& argv, Words* env, bool detached, pid_t& pid) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detached) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attr, flags);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> vars;
    if (env) vars = Pointers(*env);
    int error =
        posix_spawn(&pid, path.c_str(), nullptr, &attr, args.data(), env ? vars.data() : environ);
    posix_spawnattr_destroy(&attr);
    return FromErrno(error);
}

void NameFailure(PCHAR buffer, LONG size, const char* name) {
    if (!buffer || size <= 0 || !name) return;
    size_t length = std::min(std::strlen(name), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
}

// ---- Collecting children -----------------------------------------------------

pid_t WaitFor(pid_t pid, int& status, int options) {
    pid_t got;
    do {
        got = waitpid(pid, &status, options);
    } while (got < 0 && errno == EINTR);
    return got;
}

RESULTCODES ResultsOf(int status) {
    if (WIFEXITED(status)) return {TC_EXIT, static_cast<ULONG>(WEXITSTATUS(status))};
    int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ULONG how = TC_EXCEPTION;
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
            how = TC_TRAP;
            break;
        case SIGTERM:
        case SIGKILL:
        case SIGINT:
        case SIGQUIT:
        case SIGHUP:
            how = TC_KILLPROCESS;
            break;
        default:
            break;
    }
    return {how, static_cast<ULONG>(signal)};
}

// A child that cannot be followed is not left running.
void Abandon(pid_t pid) {
    int status = 0;
    kill(pid, SIGKILL);
    WaitFor(pid, status, 0);
}

void* CollectDetached(void* arg) {
    int status = 0;
    WaitFor(static_cast<pid_t>(reinterpret_cast<intptr_t>(arg)), status, 0);
    return nullptr;
}

bool StartCollector(pid_t pid) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    bool started = pthread_create(&thread, &attr, CollectDetached,
                                  reinterpret_cast<void*>(static_cast<intptr_t>(pid))) == 0;
    pthread_attr_destroy(&attr);
    return started;
}

// Children whose results this layer keeps, and the threads waiting for any
// of them (each with an event descriptor that a new child signals).
struct Child {
    pid_t pid;
    int descriptor;
};

struct Children {
    std::mutex lock;
    std::vector<Child> list;
    std::vector<int> waiters;
};

// Never destroyed: a thread may still wait in it while the process exits.
Children& Registry() {
    static Children& children = *new Children;
    return children;
}

bool Adopt(pid_t pid) {
    int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0) return false;
    Children& children = Registry();
    std::lock_guard<std::mutex> hold(children.lock);
    children.list.push_back({pid, descriptor});
    const uint64_t one = 1;
    for (int waiter : children.waiters) (void)!write(waiter, &one, sizeof one);
    return true;
}

bool IsAdopted(pid_t pid) {
    Children& children = Registry();
    std::lock_guard<std::mutex> hold(children.lock);
    return std::any_of(children.list.begin(), children.list.end(),
                       [pid](const Child& c) { return c.pid == pid; });
}

void Forget(pid_t pid) {
    Children& children = Registry();
    std::lock_guard<std::mutex> hold(children.lock);
    auto found = std::find_if(children.list.begin(), children.list.end(),
                              [pid](const Child& c) { return c.pid == pid; });
    if (found == children.list.end()) return;
    close(found->descriptor);
    children.list.erase(found);
}

// Collects the child when it has ended: true with its results then.
bool Collect(pid_t pid, bool block, RESULTCODES& results) {
    int status = 0;
    pid_t got = WaitFor(pid, status, block ? 0 : WNOHANG);
    if (got == 0) return false;
    Forget(pid);
    if (got != pid) return false;
    results = ResultsOf(status);
    return true;
}

APIRET WaitOne(pid_t pid, bool block, RESULTCODES& results, PID& ended) {
    if (!IsAdopted(pid)) return ERROR_INVALID_PROCID;
    if (!Collect(pid, block, results))
        return IsAdopted(pid) ? ERROR_CHILD_NOT_COMPLETE : ERROR_INVALID_PROCID;
    ended = static_cast<PID>(pid);
    return NO_ERROR;
}

// What a thread waiting for any child watches: a copy of each child's
// descriptor, and its own event descriptor last.
struct Watch {
    std::vector<pid_t> pids;
    std::vector<pollfd> fds;
    ~Watch() {
        for (size_t i = 0; i + 1 < fds.size(); ++i) close(fds[i].fd);
    }
};

// Fills the watch from the registry.
APIRET Snapshot(Watch& watch, int event) {
    Children& children = Registry();
    std::lock_guard<std::mutex> hold(children.lock);
    if (children.list.empty()) return ERROR_WAIT_NO_CHILDREN;
    for (const Child& child : children.list) {
        int copy = fcntl(child.descriptor, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) break;
        watch.pids.push_back(child.pid);
        watch.fds.push_back({copy, POLLIN, 0});
    }
    watch.fds.push_back({event, POLLIN, 0});
    return watch.pids.size() == children.list.size() ? NO_ERROR : ERROR_TOO_MANY_OPEN_FILES;
}

void SetWaiting(int event, bool waiting) {
    Children& children = Registry();
    std::lock_guard<std::mutex> hold(children.lock);
    auto& list = children.waiters;
    if (waiting)
        list.push_back(event);
    else
        list.erase(std::remove(list.begin(), list.end(), event), list.end());
}

APIRET WaitAnyBlocking(RESULTCODES& results, PID& ended) {
    int event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event < 0) return FromErrno(errno);
    SetWaiting(event, true);
    APIRET rc = ERROR_CHILD_NOT_COMPLETE;
    while (rc == ERROR_CHILD_NOT_COMPLETE) {
        Watch watch;
        APIRET watched = Snapshot(watch, event);
        if (watched != NO_ERROR) {
            rc = watched;
            break;
        }
        if (poll(watch.fds.data(), watch.fds.size(), -1) < 0) {
            if (errno != EINTR) rc = FromErrno(errno);
            continue;
        }
        uint64_t count = 0;
        (void)!read(event, &count, sizeof count);
        for (size_t i = 0; i < watch.pids.size() && rc != NO_ERROR; ++i) {
            if (!(watch.fds[i].revents & POLLIN) || !Collect(watch.pids[i], false, results))
                continue;
            ended = static_cast<PID>(watch.pids[i]);
            rc = NO_ERROR;
        }
    }
    SetWaiting(event, false);
    close(event);
    return rc;
}

APIRET WaitAnyNow(RESULTCODES& results, PID& ended) {
    std::vector<pid_t> pids;
    {
        Children& children = Registry();
        std::lock_guard<std::mutex> hold(children.lock);
        for (const Child& child : children.list) pids.push_back(child.pid);
    }
    if (pids.empty()) return ERROR_WAIT_NO_CHILDREN;
    for (pid_t pid : pids) {
        if (!Collect(pid, false, results)) continue;
        ended = static_cast<PID>(pid);
        return NO_ERROR;
    }
    return ERROR_CHILD_NOT_COMPLETE;
}

// ---- Processes by id ---------------------------------------------------------

bool ToPid(PID id, pid_t& pid) {
    if (id == 0 || id > static_cast<PID>(INT_MAX)) return false;
    pid = static_cast<pid_t>(id);
    return true;
}

// The parent's id from /proc/<pid>/stat, -1 when unreadable.
pid_t ParentOf(const char* pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[1024];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* afterName = std::strrchr(text, ')');
    int parent = -1;
    if (!afterName || std::sscanf(afterName + 1, " %*c %d", &parent) != 1) return -1;
    return parent;
}

// The process and all its descendants, the process first.
std::vector<pid_t> TreeOf(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> links;  // (process, parent)
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
            pid_t parent = ParentOf(entry->d_name);
            if (parent > 0)
                links.emplace_back(static_cast<pid_t>(std::atoi(entry->d_name)), parent);
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [process, parent] : links)
            if (parent == tree[i]) tree.push_back(process);
    return tree;
}

// The threads of a process, from /proc/<pid>/task.
std::vector<pid_t> ThreadsOf(pid_t pid) {
    std::vector<pid_t> tasks;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    if (DIR* dir = opendir(path)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
                tasks.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        closedir(dir);
    }
    return tasks;
}

APIRET Signal(pid_t pid, int signal) {
    return kill(pid, signal) == 0 ? NO_ERROR : FromErrno(errno);
}

// ---- Priorities ----------------------------------------------------------------
//
// A priority is a class and a level 0..31.  Each class owns a band of nice
// values, and one level is one nice step from the band's lowest priority;
// levels past the end of the band stay at its end.  Regular level 0 is nice
// 0, the default.  Time-critical is the highest band of nice values, not a
// real-time policy: a runaway time-critical thread cannot starve the machine.

struct Band {
    ULONG priorityClass;
    int lowest;   // nice of level 0
    int highest;  // nice of the band's top
};

constexpr Band kBands[] = {
    {PRTYC_IDLETIME, 19, 1},
    {PRTYC_REGULAR, 0, -7},
    {PRTYC_FOREGROUNDSERVER, -8, -13},
    {PRTYC_TIMECRITICAL, -14, -20},
};

const Band& BandOfClass(ULONG priorityClass) {
    for (const Band& band : kBands)
        if (band.priorityClass == priorityClass) return band;
    return kBands[1];
}

// The priority word (class in the high byte, level in the low) of a nice value.
ULONG WordOfNice(int nice) {
    for (const Band& band : kBands)
        if (nice <= band.lowest && nice >= band.highest)
            return band.priorityClass << 8 | static_cast<ULONG>(band.lowest - nice);
    return kDefaultPriority;
}

int NiceOfWord(ULONG word) {
    const Band& band = BandOfClass(word >> 8);
    return std::max(band.lowest - static_cast<int>(word & 0xFF), band.highest);
}

// A new class sets the level to the delta; no class change moves the level.
ULONG Changed(ULONG word, ULONG priorityClass, LONG delta) {
    LONG level = priorityClass == PRTYC_NOCHANGE ? static_cast<LONG>(word & 0xFF) + delta : delta;
    ULONG newClass = priorityClass == PRTYC_NOCHANGE ? word >> 8 : priorityClass;
    return newClass << 8 | static_cast<ULONG>(std::clamp<LONG>(level, 0, 31));
}

// Changes one thread: its priority word (the record's word for a thread of
// this process that the platform knows, while it still matches the thread's
// nice value; else the word of that nice value) is changed by the class and
// delta, and the nice value follows.
APIRET ChangeTask(pid_t task, ULONG* record, ULONG priorityClass, LONG delta) {
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(task));
    if (nice == -1 && errno != 0) return FromErrno(errno);
    ULONG word = record && NiceOfWord(*record) == nice ? *record : WordOfNice(nice);
    ULONG changed = Changed(word, priorityClass, delta);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(task), NiceOfWord(changed)) != 0)
        return FromErrno(errno);
    if (record) *record = changed;
    return NO_ERROR;
}

// The priority word of a known thread of this process; call with the
// registry locked.
ULONG* RecordWord(pid_t task) {
    for (ThreadRecord* r = RegistryFirst(); r; r = r->next)
        if (r->kernelTid == task) return &r->tib2.tib2_ulpri;
    return nullptr;
}

// Every thread of every process named; the first failure is the answer, and
// a process with no thread left is not found.
APIRET ChangeProcesses(const std::vector<pid_t>& pids, ULONG priorityClass, LONG delta) {
    APIRET rc = NO_ERROR;
    LockRegistry();
    for (pid_t pid : pids) {
        std::vector<pid_t> tasks = ThreadsOf(pid);
        if (tasks.empty() && rc == NO_ERROR) rc = ERROR_INVALID_PROCID;
        for (pid_t task : tasks) {
            ULONG* record = pid == ProcessId() ? RecordWord(task) : nullptr;
            APIRET taskRc = ChangeTask(task, record, priorityClass, delta);
            if (rc == NO_ERROR && taskRc != ERROR_INVALID_PROCID) rc = taskRc;
        }
    }
    UnlockRegistry();
    return rc;
}

APIRET ChangeThread(TID tid, ULONG priorityClass, LONG delta) {
    ThreadRecord* self = CurrentThread();
    if (tid == 0 && self) tid = self->tid;
    APIRET rc = ERROR_INVALID_THREADID;
    LockRegistry();
    for (ThreadRecord* r = RegistryFirst(); r; r = r->next) {
        if (r->tid != tid) continue;
        rc = ChangeTask(r->kernelTid, &r->tib2.tib2_ulpri, priorityClass, delta);
        break;
    }
    UnlockRegistry();
    return rc;
}

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg,
                                      PCSZ pEnv, PRESULTCODES pRes, PCSZ pName) {
    if (!pRes || !pName) return ERROR_INVALID_PARAMETER;
    if (execFlag > EXEC_ASYNCRESULTDB) return ERROR_INVALID_PARAMETER;
    if (execFlag == EXEC_TRACE || execFlag == EXEC_LOAD) return ERROR_INVALID_FUNCTION;
    return Guarded([&]() -> APIRET {
        std::string path;
        const char* name = tsr::Chars(pName);
        APIRET rc = Resolve(name, path);
        Words argv = ArgumentsOf(tsr::Chars(pArg), name);
        Words env;
        if (pEnv) env = SplitBlock(tsr::Chars(pEnv));
        pid_t pid = 0;
        if (rc == NO_ERROR)
            rc = Spawn(path, argv, pEnv ? &env : nullptr, execFlag == EXEC_BACKGROUND, pid);
        if (rc != NO_ERROR) {
            NameFailure(pObjname, cbObjname, name);
            return rc;
        }
        if (execFlag == EXEC_SYNC) {
            // Results are lost only when the process lets the system collect its children.
            int status = 0;
            if (WaitFor(pid, status, 0) != pid) return ERROR_WAIT_NO_CHILDREN;
            *pRes = ResultsOf(status);
            return NO_ERROR;
        }
        bool kept = execFlag == EXEC_ASYNCRESULT || execFlag == EXEC_ASYNCRESULTDB;
        if (kept ? !Adopt(pid) : !StartCollector(pid)) {
            Abandon(pid);
            NameFailure(pObjname, cbObjname, name);
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        *pRes = {static_cast<ULONG>(pid), 0};
        return NO_ERROR;
    });
}

// A process tree is waited for as its process: descendants that outlive it
// are not followed.
extern "C" APIRET APIENTRY DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres, PPID ppid,
                                        PID pid) {
    if (!pres || !ppid || action > DCWA_PROCESSTREE || option > DCWW_NOWAIT)
        return ERROR_INVALID_PARAMETER;
    bool block = option == DCWW_WAIT;
    return Guarded([&]() -> APIRET {
        if (pid == 0) return block ? WaitAnyBlocking(*pres, *ppid) : WaitAnyNow(*pres, *ppid);
        pid_t target = 0;
        if (!ToPid(pid, target)) return ERROR_INVALID_PROCID;
        return WaitOne(target, block, *pres, *ppid);
    });
}

extern "C" APIRET APIENTRY DosKillProcess(ULONG action, PID pid) {
    if (action > DKP_PROCESS) return ERROR_INVALID_PARAMETER;
    pid_t target = 0;
    if (!ToPid(pid, target)) return ERROR_INVALID_PROCID;
    if (action == DKP_PROCESS) return Signal(target, SIGTERM);
    return Guarded([&]() -> APIRET {
        std::vector<pid_t> tree = TreeOf(target);
        APIRET rc = Signal(target, SIGTERM);
        for (size_t i = 1; i < tree.size(); ++i) Signal(tree[i], SIGTERM);
        return rc;
    });
}

extern "C" APIRET APIENTRY DosSendSignalException(PID pid, ULONG exception) {
    int signal = exception == XCPT_SIGNAL_INTR    ? SIGINT
                 : exception == XCPT_SIGNAL_BREAK ? SIGQUIT
                                                  : 0;
    if (signal == 0) return ERROR_INVALID_PARAMETER;
    pid_t target = 0;
    if (!ToPid(pid, target)) return ERROR_INVALID_PROCID;
    return Signal(target, signal);
}

// Process scopes change every thread of the process (of each process of the
// tree); id 0 is this process, or the calling thread for the thread scope.
extern "C" APIRET APIENTRY DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG PorTid) {
    if (scope > PRTYS_THREAD) return ERROR_INVALID_SCOPE;
    if (ulClass > PRTYC_FOREGROUNDSERVER) return ERROR_INVALID_PCLASS;
    if (delta < PRTYD_MINIMUM || delta > PRTYD_MAXIMUM) return ERROR_INVALID_PDELTA;
    if (scope == PRTYS_THREAD) return ChangeThread(PorTid, ulClass, delta);
    pid_t target = ProcessId();
    if (PorTid != 0 && !ToPid(PorTid, target)) return ERROR_INVALID_PROCID;
    return Guarded([&]() -> APIRET {
        std::vector<pid_t> pids =
            scope == PRTYS_PROCESS ? std::vector<pid_t>{target} : TreeOf(target);
        return ChangeProcesses(pids, ulClass, delta);
    });
}

// The speaker: rings the terminal's bell (when the process has a terminal)
// and returns at once; the frequency and duration only have to be valid.
extern "C" APIRET APIENTRY DosBeep(ULONG freq, ULONG dur) {
    (void)dur;
    if (freq < 37 || freq > 32767) return ERROR_INVALID_FREQUENCY;
    int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (tty >= 0) {
        (void)!write(tty, "\a", 1);
        close(tty);
    }
    return NO_ERROR;
}
