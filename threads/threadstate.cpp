// The load-time objects of the thread objects, in the order they are needed:
// the chains of every thread object and of every process object, the
// start-up guard and the start-up event, then the window layer's hook table
// (constant: null until the window layer sets it).
#include <tessera/app.h>
#include <tessera/thread.h>

bNameList bThread::chain;
bNameList bProcess::chain;
bMutexSemaphore bThread::semOwner;
bEventSemaphore bThread::threadSync;

constinit bWindowLayerHooks bWindowHooks = {nullptr, nullptr, nullptr};
