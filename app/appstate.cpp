// The load-time objects of the application layer, in the order they are
// needed: the library's module handle, the running program's module object,
// and the current message file and module.  The process chain is made with
// the thread chain.
#include "appstate.h"

#include <os2/tsrres.h>

namespace tsr::app {
namespace {

// Any object of the library tells the platform which module holds it.
const char libraryMark = 0;

uint32_t RecordLibraryModule() {
    HMODULE module = 0;
    return TsrQueryModuleFromAddress(&libraryMark, &module) == NO_ERROR ? module : 0;
}

const uint32_t libraryModule = RecordLibraryModule();
bModule executableModule(0);
bString currentMsgFile;
bModule* currentModule = nullptr;

}  // namespace

uint32_t LibraryModuleHandle() { return libraryModule; }
bModule& ExecutableModule() { return executableModule; }
bString& CurrentMsgFile() { return currentMsgFile; }
bModule*& CurrentModule() { return currentModule; }

}  // namespace tsr::app
