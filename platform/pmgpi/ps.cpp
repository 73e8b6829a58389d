// Presentation spaces: the table of HPS handles, the spaces the window
// manager hands out (WinGetPS) and those of GpiCreatePS, their association
// with device contexts, page units and size, saving and resetting their
// state, erasing; and their clip regions.
#include <cairo.h>
#include <new>
#include <utility>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

constinit Immortal<HandleTable<PresSpace>> presSpaceTable;

// The state of a new space on dc (hdc its handle), whatever the slot's
// previous occupant left.
void Prepare(PresSpace& ps, std::shared_ptr<DeviceContext> dc, HDC hdc, bool cached,
             ULONG options) {
    ps.dc = std::move(dc);
    ps.hdc = hdc;
    ps.cached = cached;
    ps.options = options;
    ps.pageSize = SIZEL{0, 0};
    ps.clipRegion = 0;
    ps.clipPels = Region();
    ps.attrs = Attributes();
    ps.saved.clear();
    ps.path = OpenFigure{};
    ps.closedPath.Clear();
    ps.closedPathSet = false;
    ps.area = OpenFigure{};
    ps.setIds.clear();
    ps.codePage = kFontCodePage;
    ResetPage(ps);
}

// A new space's handle and record, not yet published (handle 0); 0 with
// PMERR_HEAP_OUT_OF_MEMORY recorded when the table is full.
HPS AllocateSpace(PresSpace*& ps) {
    HPS hps = presSpaceTable->Allocate(&ps);
    if (hps == 0) pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    return hps;
}

// The bits GpiCreatePS and GpiSetPS take.
constexpr ULONG kUnitsMask = 0x1C;
constexpr ULONG kCreateOptions =
    kUnitsMask | GPIF_SHORT | GPIF_LONG | GPIT_MICRO | GPIA_ASSOC | GPIM_AREAEXCL;
constexpr ULONG kSetOptions = kUnitsMask | GPIM_AREAEXCL;
// The largest page of GPIF_SHORT coordinates, and of the others.
constexpr LONG kShortPageLimit = 32767;
constexpr LONG kLongPageLimit = 0x7FFFFFF;

// Whether options name page units and no bit beyond allowed.
bool ValidOptions(ULONG options, ULONG allowed) {
    return (options & ~allowed) == 0 && (options & kUnitsMask) != 0 &&
           (options & (GPIF_SHORT | GPIF_LONG)) != (GPIF_SHORT | GPIF_LONG);
}

// Whether size is a page size for options (each 0: the device's).
bool ValidPageSize(const SIZEL* size, ULONG options) {
    const LONG limit = options & GPIF_SHORT ? kShortPageLimit : kLongPageLimit;
    return size && size->cx >= 0 && size->cy >= 0 && size->cx <= limit && size->cy <= limit;
}

// Sets the page units, size (0: the device's in the units) and area mode
// of ps, and resets its page.
void SetPage(PresSpace& ps, SIZEL size, ULONG options) {
    ps.options = (ps.options & ~kSetOptions) | (options & kSetOptions);
    const SIZEL device = DeviceSizeInUnits(ps);
    ps.pageSize = SIZEL{size.cx ? size.cx : device.cx, size.cy ? size.cy : device.cy};
    ResetPage(ps);
}

// The options word a creation answers through GpiQueryPS.
ULONG CreatedOptions(ULONG options) { return options & ~GPIA_ASSOC; }

// Whether a GpiRestorePS id names a saved state; depth becomes its depth
// (the number of states left below it).
bool SavedDepth(const PresSpace& ps, LONG id, size_t& depth) {
    const auto saved = static_cast<LONG>(ps.saved.size());
    if (id > 0 && id <= saved)
        depth = static_cast<size_t>(id - 1);
    else if (id < 0 && id >= -saved)
        depth = static_cast<size_t>(saved + id);
    else
        return false;
    return true;
}

// Removes the clip region of ps; the caller gives the region back
// (MarkClipRegion) once the space's lock is released.
HRGN TakeClipRegion(PresSpace& ps) {
    HRGN clip = ps.clipRegion;
    ps.clipRegion = 0;
    ps.clipPels = Region();
    return clip;
}

}  // namespace

PresSpace* LockPresSpace(HPS hps, std::unique_lock<std::mutex>& hold) {
    PresSpace* ps = presSpaceTable->SlotObject(hps);
    if (ps) {
        hold = std::unique_lock<std::mutex>(ps->lock);
        if (ps->handle == hps && (!ps->dc || ps->dc->Window() != 0)) return ps;
        hold.unlock();
    }
    pm::RecordError(PMERR_INV_HPS);
    return nullptr;
}

HPS CreatePresSpace(std::shared_ptr<DeviceContext> dc, HDC hdc) {
    PresSpace* ps = nullptr;
    if (!dc) return Refuse(PMERR_HEAP_OUT_OF_MEMORY, HPS{0});
    RefreshDisplaySize();
    const HPS hps = AllocateSpace(ps);
    if (hps == 0) return 0;
    std::lock_guard<std::mutex> hold(ps->lock);
    Prepare(*ps, std::move(dc), hdc, true, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ps->pageSize = DeviceSize(*ps);
    ps->handle = hps;
    return hps;
}

void DropDevice(HPS hps, HDC hdc) {
    PresSpace* ps = presSpaceTable->SlotObject(hps);
    if (!ps) return;
    std::shared_ptr<DeviceContext> dc;
    std::lock_guard<std::mutex> hold(ps->lock);
    if (ps->handle != hps || ps->hdc != hdc || ps->cached) return;
    dc = std::move(ps->dc);
    ps->hdc = 0;
    ps->canvasCache.Release();
}

// The device context and clip region are given up after the space's lock
// is released.
bool DestroyPresSpace(HPS hps) {
    PresSpace* ps = presSpaceTable->SlotObject(hps);
    HRGN clip = 0;
    HDC hdc = 0;
    std::shared_ptr<DeviceContext> dc;
    {
        std::unique_lock<std::mutex> hold;
        if (ps) hold = std::unique_lock<std::mutex>(ps->lock);
        if (!ps || ps->handle != hps) {
            pm::RecordError(PMERR_INV_HPS);
            return false;
        }
        ps->handle = 0;
        clip = TakeClipRegion(*ps);
        dc = std::move(ps->dc);
        hdc = ps->cached ? 0 : ps->hdc;
        ps->hdc = 0;
        ps->saved.clear();
        ps->setIds.clear();
        ps->canvasCache.Release();
    }
    if (hdc) ReleaseDc(hdc, hps);
    if (clip) MarkClipRegion(clip, false);
    presSpaceTable->Free(hps);
    return true;
}

bool LivePresSpace(HPS hps) {
    return WithPresSpace(hps, false, [](PresSpace&) { return true; });
}

HWND PresSpaceWindow(HPS hps) {
    return WithPresSpace(hps, HWND{0},
                         [](PresSpace& ps) { return ps.dc ? ps.dc->Window() : HWND{0}; });
}

bool QueryDrawTarget(HPS hps, DrawTarget& out) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) { return TargetOf(ps, out); });
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::PresSpace;

// A micro space must be associated at once.  The context is claimed before
// the space is published, and the slot given back if it cannot be.
HPS APIENTRY GpiCreatePS(HAB, HDC hdc, PSIZEL psizlSize, ULONG flOptions) {
    if (!gpi::ValidOptions(flOptions, gpi::kCreateOptions) ||
        ((flOptions & GPIT_MICRO) && !(flOptions & GPIA_ASSOC)))
        return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, HPS{0});
    if (!gpi::ValidPageSize(psizlSize, flOptions)) return gpi::Refuse(PMERR_INV_PS_SIZE, HPS{0});
    const bool associate = (flOptions & GPIA_ASSOC) != 0;
    if (!associate && hdc != 0 && !gpi::LiveDc(hdc)) return 0;
    gpi::RefreshDisplaySize();
    PresSpace* ps = nullptr;
    const HPS hps = gpi::AllocateSpace(ps);
    if (hps == 0) return 0;
    std::shared_ptr<gpi::DeviceContext> dc;
    if (associate && !gpi::ClaimDc(hdc, hps, dc)) {
        gpi::presSpaceTable->Free(hps);
        return 0;
    }
    std::lock_guard<std::mutex> hold(ps->lock);
    gpi::Prepare(*ps, std::move(dc), associate ? hdc : 0, false, gpi::CreatedOptions(flOptions));
    gpi::SetPage(*ps, *psizlSize, flOptions);
    ps->handle = hps;
    return hps;
}

BOOL APIENTRY GpiDestroyPS(HPS hps) { return gpi::DestroyPresSpace(hps); }

// hdc 0 ends the association (a space of none stays so).  A window
// manager's cached space keeps its window's context.
BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc) {
    std::shared_ptr<gpi::DeviceContext> old;
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (ps.cached) return gpi::Refuse(PMERR_PS_IS_ASSOCIATED, FALSE);
        if (hdc == 0) {
            if (ps.dc) gpi::ReleaseDc(ps.hdc, hps);
            old = std::move(ps.dc);
            ps.hdc = 0;
            ps.canvasCache.Release();
            return TRUE;
        }
        if (ps.dc) return ps.hdc == hdc ? TRUE : gpi::Refuse(PMERR_PS_IS_ASSOCIATED, FALSE);
        std::shared_ptr<gpi::DeviceContext> dc;
        if (!gpi::ClaimDc(hdc, hps, dc)) return FALSE;
        ps.dc = std::move(dc);
        ps.hdc = hdc;
        return TRUE;
    });
}

HDC APIENTRY GpiQueryDevice(HPS hps) {
    return gpi::WithPresSpace(hps, HDC_ERROR, [](PresSpace& ps) { return ps.dc ? ps.hdc : 0; });
}

ULONG APIENTRY GpiQueryPS(HPS hps, PSIZEL psizlSize) {
    return gpi::WithPresSpace(hps, ULONG{GPI_ERROR}, [&](PresSpace& ps) -> ULONG {
        if (!psizlSize) return gpi::Refuse(PMERR_INVALID_PARAMETERS, ULONG{GPI_ERROR});
        *psizlSize = ps.pageSize;
        return ps.options | (ps.dc ? GPIA_ASSOC : 0);
    });
}

BOOL APIENTRY GpiSetPS(HPS hps, PSIZEL psizlSize, ULONG flOptions) {
    if (!gpi::ValidOptions(flOptions, gpi::kSetOptions))
        return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, FALSE);
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        if (!gpi::ValidPageSize(psizlSize, ps.options))
            return gpi::Refuse(PMERR_INV_PS_SIZE, FALSE);
        gpi::SetPage(ps, *psizlSize, flOptions);
        return TRUE;
    });
}

// GRES_ATTRS: the attributes of a new space; GRES_SEGMENTS as well (there
// are no segments); GRES_ALL besides ends an open path or area, drops the
// path, the saved states, the clip path and region, and resets the page.
BOOL APIENTRY GpiResetPS(HPS hps, ULONG flOptions) {
    if (flOptions != GRES_ATTRS && flOptions != GRES_SEGMENTS && flOptions != GRES_ALL)
        return gpi::Refuse(PMERR_INV_RESET_OPTIONS, FALSE);
    HRGN clip = 0;
    const BOOL done = gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        ps.attrs = gpi::Attributes();
        if (flOptions != GRES_ALL) return TRUE;
        ps.saved.clear();
        ps.path = gpi::OpenFigure{};
        ps.area = gpi::OpenFigure{};
        ps.closedPath.Clear();
        ps.closedPathSet = false;
        clip = gpi::TakeClipRegion(ps);
        gpi::ResetPage(ps);
        return TRUE;
    });
    if (clip) gpi::MarkClipRegion(clip, false);
    return done;
}

LONG APIENTRY GpiSavePS(HPS hps) {
    return gpi::WithPresSpace(hps, GPI_ALTERROR, [](PresSpace& ps) -> LONG {
        try {
            ps.saved.push_back(ps.attrs);
        } catch (const std::bad_alloc&) {
            return gpi::Refuse(PMERR_HEAP_OUT_OF_MEMORY, GPI_ALTERROR);
        }
        return static_cast<LONG>(ps.saved.size());
    });
}

// lPSid > 0: the state saved when GpiSavePS answered it; lPSid < 0: the
// state -lPSid saves back.  The states saved after it are dropped.
BOOL APIENTRY GpiRestorePS(HPS hps, LONG lPSid) {
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        size_t depth = 0;
        if (!gpi::SavedDepth(ps, lPSid, depth)) return gpi::Refuse(PMERR_INV_ID, FALSE);
        ps.attrs = std::move(ps.saved[depth]);
        ps.saved.resize(depth);
        return TRUE;
    });
}

// Index 0 of the space's colour table over all it may draw on (nowhere
// for a space of no context).
BOOL APIENTRY GpiErase(HPS hps) {
    return gpi::WithPresSpace(hps, FALSE, [](PresSpace& ps) -> BOOL {
        gpi::Ink ink;
        if (!gpi::ResolveColour(ps.attrs.colours, CLR_BACKGROUND, false, ink.rgb))
            ink.rgb = gpi::DefaultColour(CLR_BACKGROUND);
        return gpi::PaintWith(ps, ink, [](cairo_t* cr) { cairo_paint(cr); });
    });
}
