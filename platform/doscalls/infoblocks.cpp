// Thread and process information blocks.
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "common/immortal.h"
#include "internal.h"

extern char** environ;

namespace tsr::dos {
namespace {

std::string ReadWhole(const char* path) {
    std::string text;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

// "program path NUL arguments NUL NUL": the path of the executable, then the
// arguments separated by blanks.
std::string CommandBlock() {
    std::string block;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) block.assign(exe, static_cast<size_t>(n));
    block.push_back('\0');
    std::string argv = ReadWhole("/proc/self/cmdline");
    size_t first = argv.find('\0');
    std::string args;
    for (size_t at = first == std::string::npos ? argv.size() : first + 1; at < argv.size();) {
        size_t end = argv.find('\0', at);
        if (end == std::string::npos) end = argv.size();
        if (!args.empty()) args.push_back(' ');
        args.append(argv, at, end - at);
        at = end + 1;
    }
    block += args;
    block.push_back('\0');
    block.push_back('\0');
    return block;
}

// "NAME=value NUL ... NUL", as the environment stood at the first call.
std::string EnvironmentBlock() {
    std::string block;
    for (char** entry = environ; entry && *entry; ++entry) {
        block += *entry;
        block.push_back('\0');
    }
    block.push_back('\0');
    return block;
}

struct ProcessBlock {
    std::string command = CommandBlock();
    std::string environment = EnvironmentBlock();
    PIB pib{};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    ProcessBlock() {
        pib.pib_ulpid = static_cast<ULONG>(ProcessId());
        pib.pib_hmte = kProgramModule;
        pib.pib_pchcmd = command.data();
        pib.pib_pchenv = environment.data();
    }
};

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib) {
    if (pptib) {
        *pptib = &CurrentThread()->tib;
    }
    if (pppib) {
        // Never destroyed: callers keep pointers into it.
        static tsr::Immortal<ProcessBlock> process;
        // The parent changes when it ends first: report the current one.
        pthread_mutex_lock(&process->lock);
        process->pib.pib_ulppid = static_cast<ULONG>(getppid());
        pthread_mutex_unlock(&process->lock);
        *pppib = &process->pib;
    }
    return NO_ERROR;
}
