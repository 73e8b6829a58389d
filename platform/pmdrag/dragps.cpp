// Presentation spaces for drawing in a window during a drag (the emphasis
// a target shows under the pointer).  The drag draws no image of its own
// on the screen, so nothing is hidden while a window draws: the space is
// the window's own, as WinGetPS gives it, and DrgReleasePS gives back only
// the spaces DrgGetPS handed out.
#include <os2/pmgpi.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::drg {
namespace {

struct DragSpaces {
    std::mutex lock;
    std::vector<HPS> handed;  // by DrgGetPS, not yet released
};
constinit Immortal<DragSpaces> dragSpaces;

bool Remember(HPS hps) {
    std::lock_guard<std::mutex> hold(dragSpaces->lock);
    try {
        dragSpaces->handed.push_back(hps);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool Forget(HPS hps) {
    std::lock_guard<std::mutex> hold(dragSpaces->lock);
    auto& handed = dragSpaces->handed;
    auto found = std::find(handed.begin(), handed.end(), hps);
    if (found == handed.end()) return false;
    handed.erase(found);
    return true;
}

}  // namespace
}  // namespace tsr::drg

using namespace tsr::drg;
using tsr::pm::RecordError;

extern "C" HPS APIENTRY DrgGetPS(HWND hwnd) {
    const HPS hps = WinGetPS(hwnd);
    if (hps == 0 || Remember(hps)) return hps;
    WinReleasePS(hps);
    RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    return 0;
}

extern "C" BOOL APIENTRY DrgReleasePS(HPS hps) {
    if (!Forget(hps)) {
        RecordError(PMERR_INV_HPS);
        return FALSE;
    }
    return WinReleasePS(hps);
}
