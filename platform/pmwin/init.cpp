// Anchor blocks: a thread joins the window manager with WinInitialize and
// leaves it with WinTerminate or by ending.
#include "common/handletable.h"
#include "common/immortal.h"
#include "internal.h"

namespace tsr::win {

constinit __attribute__((tls_model("initial-exec"))) thread_local ThreadState threadState;

namespace {

// Nothing is kept per anchor block beyond its handle: the thread's state
// holds the rest.
struct AnchorBlock {};

constinit Immortal<HandleTable<AnchorBlock>> anchors;

// Gives up the calling thread's queue and anchor block.
void ReleaseThread() {
    ThreadState& self = threadState;
    if (self.queue) DestroyCallerQueue();
    if (self.hab) anchors->Free(self.hab);
    self.hab = 0;
}

// Releases the thread's queue and anchor block when a thread ends without
// doing so itself, so that posts to its queue are refused from then on.
struct ThreadEnd {
    bool armed = false;
    ~ThreadEnd() {
        if (armed) ReleaseThread();
    }
};

thread_local ThreadEnd threadEnd;

}  // namespace

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" HAB APIENTRY WinInitialize(ULONG flOptions) {
    ThreadState& self = threadState;
    if (flOptions != 0) {
        RecordError(PMERR_INVALID_FLAG);
        return 0;
    }
    if (self.hab) {
        RecordError(PMERR_ALREADY_INITIALIZED);
        return 0;
    }
    AnchorBlock* anchor = nullptr;
    HAB hab = anchors->Allocate(&anchor);
    if (!hab) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    threadEnd.armed = true;
    self.hab = hab;
    return hab;
}

// Also destroys the thread's queue when it still has one.
extern "C" BOOL APIENTRY WinTerminate(HAB hab) {
    if (!IsCallerHab(hab)) return FALSE;
    ReleaseThread();
    return TRUE;
}
