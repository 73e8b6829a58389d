// Messages to windows: sending, posting, dispatching, and replacing a
// window's procedure.
#include "internal.h"

namespace tsr::win {
namespace {

// A message sent to a window of another thread, run there.
struct SentMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    bool delivered = false;
};

MRESULT DeliverSent(void* context) {
    auto& sent = *static_cast<SentMessage*>(context);
    Window* window = FindWindow(sent.hwnd);  // it may have gone while the call waited
    if (!window) return 0;
    sent.delivered = true;
    return window->proc.load(std::memory_order_acquire)(sent.hwnd, sent.msg, sent.mp1, sent.mp2);
}

// Runs the procedure of a window of the calling thread, or of the desktop or
// object window, at once; runs that of another thread's window there.
[[gnu::noinline]] MRESULT SendAnyWhere(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* window = FindWindow(hwnd);
    if (!window) {
        pm::RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    HMQ hmq = window->hmq.load(std::memory_order_relaxed);
    if (hmq == 0 || hmq == threadState.hmq)
        return window->proc.load(std::memory_order_acquire)(hwnd, msg, mp1, mp2);
    SentMessage sent{hwnd, msg, mp1, mp2};
    MRESULT result = 0;
    if (!SendQueueCall(hmq, DeliverSent, &sent, &result) || !sent.delivered) {
        pm::RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    return result;
}

}  // namespace

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// A message to a window of the calling thread goes straight to its
// procedure, without a lock or a stack frame; everything else takes the
// longer road.
extern "C" MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* window = TableWindow(hwnd);
    if (window && window->hmq.load(std::memory_order_relaxed) == threadState.hmq)
        return window->proc.load(std::memory_order_acquire)(hwnd, msg, mp1, mp2);
    return SendAnyWhere(hwnd, msg, mp1, mp2);
}

extern "C" BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HMQ hmq = threadState.hmq;
    if (hwnd != 0) {
        Window* window = FindWindowOrError(hwnd);
        if (!window) return FALSE;
        HMQ owner = window->hmq.load(std::memory_order_relaxed);
        if (owner != 0) hmq = owner;
    }
    Queue* queue = FindQueue(hmq);
    ULONG error = PMERR_NO_MSG_QUEUE;
    if (queue) error = queue->Post(hmq, QMSG{hwnd, msg, mp1, mp2, CurrentTime(), {0, 0}, 0});
    if (error == 0) return TRUE;
    RecordError(error == PMERR_INVALID_HMQ ? PMERR_INVALID_HWND : error);
    return FALSE;
}

extern "C" PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    if (!pfnwp) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return nullptr;
    }
    return WithWindow(hwnd, PFNWP{nullptr}, [&](Window& window) {
        return window.proc.exchange(pfnwp, std::memory_order_acq_rel);
    });
}
