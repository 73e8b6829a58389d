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

// The kind of a clip region's pels (RGN_ values).
LONG RegionKind(HRGN hrgn) {
    if (hrgn == 0) return RGN_RECT;  // no clip region: the whole space
    Region pels;
    return ReadRegion(hrgn, pels) ? KindOfPels(pels) : RGN_ERROR;
}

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

using namespace tsr;
using gpi::PresSpace;

// The new region is claimed before the presentation space is locked and
// the old one freed after, so no region call runs under a presentation
// space's lock.
LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld) {
    if (!gpi::LivePresSpace(hps)) return RGN_ERROR;
    if (hrgn != 0 && !gpi::MarkClipRegion(hrgn, true)) return RGN_ERROR;
    HRGN old = 0;
    bool set = gpi::WithPresSpace(hps, false, [&](PresSpace& ps) {
        old = ps.clipRegion;
        ps.clipRegion = hrgn;
        return true;
    });
    if (!set) {
        if (hrgn != 0) gpi::MarkClipRegion(hrgn, false);
        return RGN_ERROR;
    }
    if (old != 0) gpi::MarkClipRegion(old, false);
    if (phrgnOld) *phrgnOld = old;
    return gpi::RegionKind(hrgn);
}

HRGN APIENTRY GpiQueryClipRegion(HPS hps) {
    return gpi::WithPresSpace(hps, HRGN{0}, [](PresSpace& ps) { return ps.clipRegion; });
}
