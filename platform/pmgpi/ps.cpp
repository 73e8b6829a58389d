// Presentation spaces: made on the device contexts the window manager
// gives, given back, and their clip regions.
#include <new>
#include <utility>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

constinit Immortal<HandleTable<PresSpace>> presSpaceTable;

}  // namespace

PresSpace* LockPresSpace(HPS hps, std::unique_lock<std::mutex>& hold) {
    PresSpace* ps = presSpaceTable->SlotObject(hps);
    if (ps) {
        hold = std::unique_lock<std::mutex>(ps->lock);
        if (ps->handle == hps && ps->dc->Window() != 0) return ps;
        hold.unlock();
    }
    pm::RecordError(PMERR_INV_HPS);
    return nullptr;
}

HPS CreatePresSpace(std::shared_ptr<DeviceContext> dc) {
    PresSpace* ps = nullptr;
    HPS hps = dc ? presSpaceTable->Allocate(&ps) : 0;
    if (hps == 0) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    std::lock_guard<std::mutex> hold(ps->lock);
    ps->dc = std::move(dc);
    ps->clipRegion = 0;
    ps->handle = hps;
    return hps;
}

// The device context is destroyed after the space's lock is released.
bool DestroyPresSpace(HPS hps) {
    PresSpace* ps = presSpaceTable->SlotObject(hps);
    HRGN clip = 0;
    std::shared_ptr<DeviceContext> dc;
    {
        std::unique_lock<std::mutex> hold;
        if (ps) hold = std::unique_lock<std::mutex>(ps->lock);
        if (!ps || ps->handle != hps) {
            pm::RecordError(PMERR_INV_HPS);
            return false;
        }
        ps->handle = 0;
        clip = ps->clipRegion;
        ps->clipRegion = 0;
        dc = std::move(ps->dc);
    }
    if (clip) MarkClipRegion(clip, false);
    presSpaceTable->Free(hps);
    return true;
}

bool LivePresSpace(HPS hps) {
    return WithPresSpace(hps, false, [](PresSpace&) { return true; });
}

HWND PresSpaceWindow(HPS hps) {
    return WithPresSpace(hps, HWND{0}, [](PresSpace& ps) { return ps.dc->Window(); });
}

bool QueryDrawTarget(HPS hps, DrawTarget& out) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) { return ps.dc->Target(hps, out); });
}

}  // namespace tsr::gpi
