// The load-time objects of the library, all in this one unit so that they are
// built in this order when the library is loaded and destroyed in reverse
// when it is unloaded: the library's module handle and the running program's
// module object; the chains of every thread object and of every process
// object (each with its own mutex); the thread start-up guard and start-up
// event; the current message file and module; and the window layer's hook
// table.
#include "appstate.h"

#include <os2/tsrres.h>
#include <tessera/thread.h>
#include <tessera/window.h>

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

}  // namespace
}  // namespace tsr::app

bNameList bThread::chain;
bNameList bProcess::chain;
bMutexSemaphore bThread::semOwner;
bEventSemaphore bThread::threadSync;

namespace tsr::app {
namespace {

bString currentMsgFile;
bModule* currentModule = nullptr;

}  // namespace

bModule& ExecutableModule() { return executableModule; }
bString& CurrentMsgFile() { return currentMsgFile; }
bModule*& CurrentModule() { return currentModule; }

}  // namespace tsr::app

unsigned long LibraryModuleHandle() { return tsr::app::libraryModule; }

constinit bWindowLayerHooks bWindowHooks = {wmInitThread, wmUnInitThread, wmQuitThread};
