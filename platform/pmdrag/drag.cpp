// The modal drag: follows the pointer on the source's thread and holds the
// conversation with the windows it passes over.
#include <atomic>
#include <new>
#include <vector>

#include "common/pmerror.h"
#include "internal.h"
#include "pmwin/internal.h"

namespace tsr::drg {
namespace {

// One drag at a time: the mouse capture is the desktop's.
constinit std::atomic<bool> dragRunning{false};

// Runs a clean-up when the scope ends, on every road out of it.
template <typename Action>
class OnLeave {
public:
    explicit OnLeave(Action action) : action_(action) {}
    OnLeave(const OnLeave&) = delete;
    OnLeave& operator=(const OnLeave&) = delete;
    ~OnLeave() { action_(); }

private:
    Action action_;
};

bool IsMouseMessage(ULONG msg) { return msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK; }

// WM_BUTTON1UP, WM_BUTTON2UP or WM_BUTTON3UP for VK_BUTTON1 to VK_BUTTON3.
ULONG ReleaseMessage(LONG vkTerminate) {
    return WM_BUTTON1UP + 3 * static_cast<ULONG>(vkTerminate - VK_BUTTON1);
}

bool IsEscape(const QMSG& message) {
    USHORT flags = SHORT1FROMMP(message.mp1);
    return (flags & KC_VIRTUALKEY) && !(flags & KC_KEYUP) && SHORT2FROMMP(message.mp2) == VK_ESC;
}

// A mouse message holds the pointer in its window's coordinates (x low,
// y high, signed); a message for no window holds desktop coordinates.
POINTL DesktopPoint(const QMSG& message) {
    POINTL point{static_cast<SHORT>(SHORT1FROMMP(message.mp1)),
                 static_cast<SHORT>(SHORT2FROMMP(message.mp1))};
    if (message.hwnd != 0) WinMapWindowPoints(message.hwnd, HWND_DESKTOP, &point, 1);
    return point;
}

// Puts WM_QUIT back at the end of the caller's queue, so that the loop the
// drag ran inside ends too.
void PutBackQuit(const QMSG& quit) {
    HMQ hmq = win::threadState.hmq;
    if (win::Queue* queue = win::FindQueue(hmq)) queue->Post(hmq, quit);
}

// The loop of one drag on the source's thread.
class Drag {
public:
    Drag(HWND source, PDRAGINFO info, ULONG release)
        : source_(source), info_(info), release_(release) {}

    // Runs until the drop or the cancel; answers the window dropped on or 0.
    HWND Run() {
        HAB hab = win::threadState.hab;
        for (;;) {
            QMSG message{};
            if (!WinGetMsg(hab, &message, 0, 0, 0)) {
                if (message.msg == WM_QUIT) PutBackQuit(message);
                return Finish(false);
            }
            if (IsMouseMessage(message.msg)) {
                if (message.msg == WM_MOUSEMOVE || message.msg == release_)
                    Track(DesktopPoint(message));
                if (message.msg == release_) return Finish(true);
            } else if (message.msg == WM_CHAR) {
                if (IsEscape(message)) return Finish(false);
            } else {
                WinDispatchMsg(hab, &message);
            }
            if (!WinIsWindow(hab, source_)) return Finish(false);
        }
    }

private:
    // The pointer is at point: DM_DRAGLEAVE to the window it left, DM_DRAGOVER
    // to the one under it.  A release where the last move was needs no
    // second DM_DRAGOVER.
    void Track(POINTL point) {
        if (tracked_ && point.x == last_.x && point.y == last_.y) return;
        tracked_ = true;
        last_ = point;
        info_->hwndSource = source_;
        info_->xDrop = static_cast<SHORT>(point.x);
        info_->yDrop = static_cast<SHORT>(point.y);
        POINTL probe = point;
        HWND under = WinWindowFromPoint(HWND_DESKTOP, &probe, TRUE);
        if (under == HWND_DESKTOP) under = 0;
        if (under != over_) {
            Leave();
            over_ = under;
        }
        if (over_)
            reply_ = WinSendMsg(over_, DM_DRAGOVER, MPFROMP(info_), MPFROM2SHORT(point.x, point.y));
    }

    void Leave() {
        if (over_ && WinIsWindow(0, over_)) WinSendMsg(over_, DM_DRAGLEAVE, MPFROMP(info_), 0);
        over_ = 0;
        reply_ = 0;
    }

    // A drop goes to the window under the pointer when its last reply
    // allowed one; anything else leaves it.
    HWND Finish(bool drop) {
        if (drop && over_ && SHORT1FROMMR(reply_) == DOR_DROP && WinIsWindow(0, over_)) {
            HWND target = over_;
            WinSendMsg(target, DM_DROP, MPFROMP(info_), 0);
            return target;
        }
        Leave();
        return 0;
    }

    HWND source_;
    PDRAGINFO info_;
    ULONG release_;
    HWND over_ = 0;      // the window under the pointer, 0 for none
    MRESULT reply_ = 0;  // its last DM_DRAGOVER reply
    POINTL last_{0, 0};
    bool tracked_ = false;
};

// Why the caller cannot drag hwndSource (an error to record), or 0.
ULONG SourceError(HWND hwndSource) {
    HMQ hmq = win::threadState.hmq;
    if (hmq == 0) return PMERR_NO_MSG_QUEUE;
    win::Window* window = win::TableWindow(hwndSource);
    if (!window) return PMERR_INVALID_HWND;
    return window->hmq.load(std::memory_order_relaxed) == hmq ? 0 : PMERR_NOT_SOURCE_THREAD;
}

// Runs the drag once every argument has been checked; the drag holds a use
// of the DRAGINFO, the capture and the images for its duration.
HWND RunDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate) {
    OnLeave release([pdinfo] { DrgFreeDraginfo(pdinfo); });
    if (pdinfo->cditem == 0) {
        pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    std::vector<DRAGIMAGE> images;
    try {
        images.assign(pdimg, pdimg + cdimg);
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    if (dragRunning.exchange(true, std::memory_order_acq_rel)) {
        pm::RecordError(PMERR_DRAG_IN_PROGRESS);
        return 0;
    }
    OnLeave running([] { dragRunning.store(false, std::memory_order_release); });
    if (!WinSetCapture(HWND_DESKTOP, hwndSource)) return 0;
    OnLeave capture([hwndSource] {
        if (WinQueryCapture(HWND_DESKTOP) == hwndSource) WinSetCapture(HWND_DESKTOP, 0);
    });
    return Drag(hwndSource, pdinfo, ReleaseMessage(vkTerminate)).Run();
}

}  // namespace
}  // namespace tsr::drg

using namespace tsr::drg;
using tsr::pm::RecordError;

extern "C" HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg,
                                 LONG vkTerminate, PVOID) {
    if (ULONG error = SourceError(hwndSource)) {
        RecordError(error);
        return 0;
    }
    if (vkTerminate < VK_BUTTON1 || vkTerminate > VK_BUTTON3) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    if (cdimg > 0 && !pdimg) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    if (!DrgAccessDraginfo(pdinfo)) return 0;
    return RunDrag(hwndSource, pdinfo, pdimg, cdimg, vkTerminate);
}
