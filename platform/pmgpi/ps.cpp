// Presentation spaces: the screen's and windows' (WinGetScreenPS, WinGetPS,
// WinReleasePS), their clip regions and the window manager's paint clip.
#include <new>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"
#include "pmwin/internal.h"

namespace tsr::gpi {
namespace {

constinit Immortal<HandleTable<PresSpace>> presSpaceTable;

// A window's presentation space lives while its window does.
bool WindowAlive(const PresSpace& ps) {
    return ps.kind != PsKind::Window || win::FindWindow(ps.window);
}

HPS NewPresSpace(PsKind kind, HWND window) {
    PresSpace* ps = nullptr;
    HPS hps = presSpaceTable->Allocate(&ps);
    if (hps == 0) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    std::lock_guard<std::mutex> hold(ps->lock);
    ps->kind = kind;
    ps->window = window;
    ps->clipRegion = 0;
    ps->paintClip.Clear();
    ps->handle = hps;
    return hps;
}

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
        if (ps->handle == hps && WindowAlive(*ps)) return ps;
        hold.unlock();
    }
    pm::RecordError(PMERR_INVALID_HPS);
    return nullptr;
}

bool LivePresSpace(HPS hps) {
    return WithPresSpace(hps, false, [](PresSpace&) { return true; });
}

HWND PresSpaceWindow(HPS hps) {
    return WithPresSpace(hps, HWND{0}, [](PresSpace& ps) { return ps.window; });
}

bool SetPaintClip(HPS hps, const Region& clip) {
    return WithPresSpace(hps, false, [&clip](PresSpace& ps) {
        try {
            ps.paintClip = clip;
        } catch (const std::bad_alloc&) {
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return false;
        }
        return true;
    });
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::PresSpace;

HPS APIENTRY WinGetPS(HWND hwnd) {
    if (!win::FindWindowOrError(hwnd)) return 0;
    return gpi::NewPresSpace(gpi::PsKind::Window, hwnd);
}

HPS APIENTRY WinGetScreenPS(HWND hwndDesktop) {
    if (hwndDesktop != HWND_DESKTOP) {
        pm::RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    return gpi::NewPresSpace(gpi::PsKind::Screen, HWND_DESKTOP);
}

// Gives back a presentation space even when its window has gone; its clip
// region becomes free again.
BOOL APIENTRY WinReleasePS(HPS hps) {
    PresSpace* ps = gpi::presSpaceTable->SlotObject(hps);
    HRGN clip = 0;
    {
        std::unique_lock<std::mutex> hold;
        if (ps) hold = std::unique_lock<std::mutex>(ps->lock);
        if (!ps || ps->handle != hps) {
            pm::RecordError(PMERR_INVALID_HPS);
            return FALSE;
        }
        ps->handle = 0;
        clip = ps->clipRegion;
        ps->clipRegion = 0;
        ps->paintClip.Clear();
    }
    if (clip) gpi::MarkClipRegion(clip, false);
    gpi::presSpaceTable->Free(hps);
    return TRUE;
}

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
