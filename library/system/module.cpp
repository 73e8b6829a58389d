// Module objects: the running program, modules found loaded by name, and
// modules this object loaded (and unloads).
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

namespace {

uint32_t ProgramModule() {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    return DosGetInfoBlocks(&tib, &pib) == NO_ERROR && pib ? pib->pib_hmte : 0;
}

}  // namespace

bModule::bModule(const char* name) {
    if (!name) {
        handle = ProgramModule();
        ownership = program;
        return;
    }
    HMODULE found = 0;
    if (DosQueryModuleHandle(tsr::Psz(name), &found) == NO_ERROR) {
        handle = found;
        ownership = alreadyLoaded;
        return;
    }
    char failure[20] = {};
    HMODULE loadedModule = 0;
    handle =
        DosLoadModule(tsr::Psz(failure), sizeof failure, tsr::Psz(name), &loadedModule) == NO_ERROR
            ? loadedModule
            : 0;
}

bModule::bModule(unsigned long moduleHandle)
    : handle(moduleHandle ? static_cast<uint32_t>(moduleHandle) : ProgramModule()) {
    if (handle == ProgramModule()) ownership = program;
}

bModule::~bModule() {
    if (ownership == loaded && handle != 0) DosFreeModule(handle);
}
