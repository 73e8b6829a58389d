// Process objects: the running process, records, and children started from
// argument and environment blocks, all kept in the process chain.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

// The platform's result codes as GetResults takes them.
void Collect(bProcess& process, const RESULTCODES& results) {
    unsigned long codes[2] = {results.codeTerminate, results.codeResult};
    process.GetResults(codes);
}

// Chain walk of WaitAnyChild: collects the object of the ended child.
void* CollectEnded(void* data, void* arg) {
    auto* process = static_cast<bProcess*>(data);
    const auto* ended = static_cast<const std::pair<PID, RESULTCODES>*>(arg);
    if (process->ProcessId() != ended->first) return nullptr;
    Collect(*process, ended->second);
    return process;
}

// Starts program with the blocks made from args and env; the child's id or 0.
uint32_t Start(const char* program, const char** args, const char** env) {
    if (!program) return 0;
    char* argBlock = flattenArgs(program, args);
    char* envBlock = flattenEnv(env);
    char failure[80] = {};
    RESULTCODES results = {0, 0};
    APIRET rc = argBlock ? DosExecPgm(failure, sizeof failure, EXEC_ASYNCRESULT, tsr::Psz(argBlock),
                                      tsr::Psz(envBlock), &results, tsr::Psz(program))
                         : ERROR_NOT_ENOUGH_MEMORY;
    _cpp_free(argBlock);
    _cpp_free(envBlock);
    return rc == NO_ERROR ? results.codeTerminate : 0;
}

}  // namespace

// "program NUL arg arg ... NUL NUL", the arguments joined by single blanks.
char* flattenArgs(const char* program, const char** args) {
    if (!program) program = "";
    size_t programSize = std::strlen(program) + 1;
    size_t size = programSize + 1;
    for (const char** arg = args; arg && *arg; ++arg)
        size += std::strlen(*arg) + (arg != args ? 1 : 0);
    size += args && *args ? 1 : 0;
    char* block = new (std::nothrow) char[size];
    if (!block) return nullptr;
    std::memcpy(block, program, programSize);
    char* at = block + programSize;
    for (const char** arg = args; arg && *arg; ++arg) {
        if (arg != args) *at++ = ' ';
        size_t length = std::strlen(*arg);
        std::memcpy(at, *arg, length);
        at += length;
    }
    if (args && *args) *at++ = '\0';
    *at = '\0';
    return block;
}

// "NAME=value NUL ... NUL"; null (inherit the parent's) for no strings.
char* flattenEnv(const char** env) {
    if (!env || !*env) return nullptr;
    size_t size = 1;
    for (const char** s = env; *s; ++s) size += std::strlen(*s) + 1;
    char* block = new (std::nothrow) char[size];
    if (!block) return nullptr;
    char* at = block;
    for (const char** s = env; *s; ++s) {
        size_t length = std::strlen(*s) + 1;
        std::memcpy(at, *s, length);
        at += length;
    }
    *at = '\0';
    return block;
}

bProcess::bProcess() : bNameNode(this) {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    if (DosGetInfoBlocks(&tib, &pib) == NO_ERROR && pib) {
        id = pib->pib_ulpid;
        Name(pib->pib_pchcmd);
    }
    join();
}

bProcess::bProcess(const char** argv) : bNameNode(this, 0, argv ? argv[0] : nullptr) { join(); }

bProcess::bProcess(const char* program, const char** args, const char** env)
    : bNameNode(this, Start(program, args, env), program) {
    join();
}

bProcess::~bProcess() { chain.Remove(*this); }

void bProcess::join() { chain.Add(*this); }

unsigned long bProcess::Kill() {
    return id ? DosKillProcess(DKP_PROCESS, id) : ERROR_INVALID_PROCID;
}

unsigned long bProcess::Signal(unsigned long interrupt) {
    return id ? DosSendSignalException(id, interrupt ? XCPT_SIGNAL_INTR : XCPT_SIGNAL_BREAK)
              : ERROR_INVALID_PROCID;
}

// Without a process the platform would take id 0 as the caller itself.
unsigned long bProcess::SetPriority(int delta, unsigned long scope) {
    return id ? DosSetPriority(static_cast<ULONG>(scope), PRTYC_NOCHANGE, delta, id)
              : ERROR_INVALID_PROCID;
}

// A failed wait (a process that is no child of ours, or one collected
// elsewhere) leaves the object as it was.
unsigned long bProcess::Wait() {
    if (id) {
        RESULTCODES results = {0, 0};
        PID ended = 0;
        if (DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &results, &ended, id) == NO_ERROR)
            Collect(*this, results);
    }
    return resultCode;
}

unsigned long bProcess::IsActive() {
    if (!id) return 0;
    RESULTCODES results = {0, 0};
    PID ended = 0;
    if (DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &results, &ended, id) != NO_ERROR) return 1;
    Collect(*this, results);
    return 0;
}

unsigned long bProcess::Result() {
    if (id) Wait();
    return terminationCode;
}

void bProcess::GetResults(unsigned long* codes) {
    if (!codes) return;
    id = 0;
    terminationCode = static_cast<uint32_t>(codes[0]);
    resultCode = static_cast<uint32_t>(codes[1]);
}

// Children without a process object are collected and passed over.
bProcess* bProcess::WaitAnyChild() {
    for (;;) {
        std::pair<PID, RESULTCODES> ended{0, {0, 0}};
        if (DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &ended.second, &ended.first, 0) != NO_ERROR)
            return nullptr;
        if (void* found = chain.Iterate(CollectEnded, &ended)) return static_cast<bProcess*>(found);
    }
}
