// Region handles: the process's table of regions and the Gpi calls on them.
#include <algorithm>
#include <mutex>
#include <new>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

struct RegionSlot {
    Region pels;
    bool clip = false;       // the clip region of a presentation space
    bool spaceOwns = false;  // made by the space it clips, freed with its use
};

// Every region call holds the lock from finding its handles to its end, so
// a region is never changed or freed under another call.
struct RegionTable {
    std::mutex lock;
    HandleTable<RegionSlot> handles;
};
constinit Immortal<RegionTable> regions;

// The region of a live handle, or null with PMERR_INV_HRGN recorded.
// Under the table's lock.
RegionSlot* Find(HRGN hrgn) {
    RegionSlot* slot = regions->handles.Lookup(hrgn);
    if (!slot) pm::RecordError(PMERR_INV_HRGN);
    return slot;
}

// A region that a call may change: not in use as a clip region.
RegionSlot* FindChangeable(HRGN hrgn) {
    RegionSlot* slot = Find(hrgn);
    if (slot && slot->clip) {
        pm::RecordError(PMERR_REGION_IS_CLIP_REGION);
        return nullptr;
    }
    return slot;
}

// The set operation of a combination mode other than CRGN_COPY.
Region::SetOp SetOpOf(LONG lMode) {
    switch (lMode) {
        case CRGN_XOR:
            return Region::SetOp::Xor;
        case CRGN_AND:
            return Region::SetOp::Intersect;
        case CRGN_DIFF:
            return Region::SetOp::Subtract;
        default:
            return Region::SetOp::Unite;
    }
}

// hps is 0 or a live presentation space.
bool CheckPs(HPS hps) { return hps == 0 || LivePresSpace(hps); }

bool Fail(ULONG error) {
    pm::RecordError(error);
    return false;
}

// The rectangles of a call: lCount of them, none inverted.
bool CheckRects(LONG lCount, const RECTL* rects) {
    if (lCount < 0) return Fail(PMERR_INV_LENGTH_OR_COUNT);
    if (lCount > 0 && !rects) return Fail(PMERR_INVALID_PARAMETERS);
    for (LONG i = 0; i < lCount; ++i)
        if (rects[i].xLeft > rects[i].xRight || rects[i].yBottom > rects[i].yTop)
            return Fail(PMERR_INV_RECT);
    return true;
}

bool CheckRect(const RECTL* rect) {
    if (!rect) return Fail(PMERR_INVALID_PARAMETERS);
    return CheckRects(1, rect);
}

// What a call does with its region: only reads it, or changes it (which a
// clip region refuses).
enum class Use { Read, Change };

// Runs access(slot) under the lock for a live handle and a valid hps and
// answers its result; answers fail when a check fails or memory runs out.
template <typename T, typename Access>
T WithRegion(HPS hps, HRGN hrgn, T fail, Access access, Use use = Use::Read) {
    if (!CheckPs(hps)) return fail;
    std::lock_guard<std::mutex> hold(regions->lock);
    RegionSlot* slot = use == Use::Change ? FindChangeable(hrgn) : Find(hrgn);
    if (!slot) return fail;
    try {
        return access(*slot);
    } catch (const std::bad_alloc&) {
        Fail(PMERR_HEAP_OUT_OF_MEMORY);
        return fail;
    }
}

// The rectangles of a region in the order a RECTDIR_ value names; false for
// an unknown order.
bool Ordered(const Region& region, ULONG direction, std::vector<RECTL>& out) {
    if (direction < RECTDIR_LFRT_TOPBOT || direction > RECTDIR_RTLF_BOTTOP) return false;
    const bool topDown = direction == RECTDIR_LFRT_TOPBOT || direction == RECTDIR_RTLF_TOPBOT;
    const bool rightToLeft = direction == RECTDIR_RTLF_TOPBOT || direction == RECTDIR_RTLF_BOTTOP;
    out = region.Rects();                               // bottom to top, left to right
    if (topDown) std::reverse(out.begin(), out.end());  // top to bottom, right to left
    if (topDown == rightToLeft) return true;
    // Reverse each band in place.
    for (auto band = out.begin(); band != out.end();) {
        auto end = std::find_if(band, out.end(),
                                [&](const RECTL& r) { return r.yBottom != band->yBottom; });
        std::reverse(band, end);
        band = end;
    }
    return true;
}

}  // namespace

LONG KindOfPels(const Region& pels) {
    if (pels.Empty()) return RGN_NULL;
    return pels.Rects().size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

bool ReadRegion(HRGN hrgn, Region& out) {
    return WithRegion(0, hrgn, false, [&out](RegionSlot& slot) {
        out = slot.pels;
        return true;
    });
}

bool WriteRegion(HRGN hrgn, const Region& pels) {
    return WithRegion(
        0, hrgn, false,
        [&pels](RegionSlot& slot) {
            slot.pels = pels;
            return true;
        },
        Use::Change);
}

bool MarkClipRegion(HRGN hrgn, bool inUse) {
    return WithRegion(
        0, hrgn, false,
        [inUse, hrgn](RegionSlot& slot) {
            slot.clip = inUse;
            if (!inUse && slot.spaceOwns) {
                slot = RegionSlot{};
                regions->handles.Free(hrgn);
            }
            return true;
        },
        inUse ? Use::Change : Use::Read);
}

HRGN CreateClipRegion(const Region& pels) {
    try {
        std::lock_guard<std::mutex> hold(regions->lock);
        RegionSlot* slot = nullptr;
        HRGN hrgn = regions->handles.Allocate(&slot);
        if (!hrgn) {
            Fail(PMERR_HEAP_OUT_OF_MEMORY);
            return 0;
        }
        slot->pels = pels;
        slot->clip = true;
        slot->spaceOwns = true;
        return hrgn;
    } catch (const std::bad_alloc&) {
        Fail(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
}

bool WriteClipRegion(HRGN hrgn, const Region& pels) {
    return WithRegion(0, hrgn, false, [&pels](RegionSlot& slot) {
        slot.pels = pels;
        return true;
    });
}

bool DisownClipRegion(HRGN hrgn) {
    return WithRegion(0, hrgn, false, [](RegionSlot& slot) {
        slot.spaceOwns = false;
        return true;
    });
}

}  // namespace tsr::gpi

using namespace tsr::gpi;
using tsr::Region;

extern "C" HRGN APIENTRY GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles) {
    if (!CheckPs(hps) || !CheckRects(lCount, arclRectangles)) return 0;
    try {
        Region pels(arclRectangles, static_cast<size_t>(lCount));
        std::lock_guard<std::mutex> hold(regions->lock);
        RegionSlot* slot = nullptr;
        HRGN hrgn = regions->handles.Allocate(&slot);
        if (!hrgn) {
            Fail(PMERR_HEAP_OUT_OF_MEMORY);
            return 0;
        }
        slot->pels = std::move(pels);
        slot->clip = false;
        slot->spaceOwns = false;
        return hrgn;
    } catch (const std::bad_alloc&) {
        Fail(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
}

extern "C" BOOL APIENTRY GpiDestroyRegion(HPS hps, HRGN hrgn) {
    return WithRegion(
        hps, hrgn, BOOL{FALSE},
        [hrgn](RegionSlot& slot) -> BOOL {
            slot.pels = Region();
            regions->handles.Free(hrgn);
            return TRUE;
        },
        Use::Change);
}

extern "C" BOOL APIENTRY GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, PRECTL arclRectangles) {
    if (!CheckPs(hps) || !CheckRects(lCount, arclRectangles)) return FALSE;
    try {
        Region pels(arclRectangles, static_cast<size_t>(lCount));
        std::lock_guard<std::mutex> hold(regions->lock);
        RegionSlot* slot = FindChangeable(hrgn);
        if (!slot) return FALSE;
        slot->pels = std::move(pels);
        return TRUE;
    } catch (const std::bad_alloc&) {
        return Fail(PMERR_HEAP_OUT_OF_MEMORY);
    }
}

extern "C" LONG APIENTRY GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2,
                                          LONG lMode) {
    if (lMode != CRGN_OR && lMode != CRGN_COPY && lMode != CRGN_XOR && lMode != CRGN_AND &&
        lMode != CRGN_DIFF) {
        Fail(PMERR_INV_REGION_MIX_MODE);
        return RGN_ERROR;
    }
    return WithRegion(
        hps, hrgnDest, LONG{RGN_ERROR},
        [&](RegionSlot& dest) -> LONG {
            RegionSlot* first = Find(hrgnSrc1);
            RegionSlot* second = first && lMode != CRGN_COPY ? Find(hrgnSrc2) : first;
            if (!second) return RGN_ERROR;
            if (lMode == CRGN_COPY) {
                if (&dest != first) dest.pels = first->pels;
            } else {
                dest.pels.Assign(SetOpOf(lMode), first->pels, second->pels);
            }
            return KindOfPels(dest.pels);
        },
        Use::Change);
}

extern "C" LONG APIENTRY GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound) {
    if (!prclBound) {
        Fail(PMERR_INVALID_PARAMETERS);
        return RGN_ERROR;
    }
    return WithRegion(hps, hrgn, LONG{RGN_ERROR}, [&](RegionSlot& slot) {
        *prclBound = slot.pels.Box();
        return KindOfPels(slot.pels);
    });
}

// With prclBound, only the parts of the region inside it are listed.  crc 0
// asks for the count alone, answered in crcReturned.
extern "C" BOOL APIENTRY GpiQueryRegionRects(HPS hps, HRGN hrgn, PRECTL prclBound,
                                             PRGNRECT prgnrcControl, PRECTL prclRect) {
    if (!prgnrcControl || (prgnrcControl->crc > 0 && !prclRect))
        return Fail(PMERR_INVALID_PARAMETERS);
    if (prgnrcControl->ircStart == 0) return Fail(PMERR_PARAMETER_OUT_OF_RANGE);
    if (prclBound && !CheckRect(prclBound)) return FALSE;
    return WithRegion(hps, hrgn, BOOL{FALSE}, [&](RegionSlot& slot) -> BOOL {
        Region part = slot.pels;
        if (prclBound) part.Intersect(Region(*prclBound));
        std::vector<RECTL> ordered;
        if (!Ordered(part, prgnrcControl->ulDirection, ordered))
            return Fail(PMERR_PARAMETER_OUT_OF_RANGE);
        if (prgnrcControl->crc == 0) {
            prgnrcControl->crcReturned = static_cast<ULONG>(ordered.size());
            return TRUE;
        }
        size_t first = std::min<size_t>(prgnrcControl->ircStart - 1, ordered.size());
        size_t count = std::min<size_t>(prgnrcControl->crc, ordered.size() - first);
        std::copy_n(ordered.begin() + static_cast<ptrdiff_t>(first), count, prclRect);
        prgnrcControl->crcReturned = static_cast<ULONG>(count);
        return TRUE;
    });
}

extern "C" LONG APIENTRY GpiPtInRegion(HPS hps, HRGN hrgn, PPOINTL pptlPoint) {
    if (!pptlPoint) {
        Fail(PMERR_INVALID_PARAMETERS);
        return PRGN_ERROR;
    }
    return WithRegion(hps, hrgn, LONG{PRGN_ERROR}, [&](RegionSlot& slot) {
        return slot.pels.Contains(pptlPoint->x, pptlPoint->y) ? PRGN_INSIDE : PRGN_OUTSIDE;
    });
}

extern "C" LONG APIENTRY GpiRectInRegion(HPS hps, HRGN hrgn, PRECTL prclRect) {
    if (!CheckRect(prclRect)) return RRGN_ERROR;
    return WithRegion(hps, hrgn, LONG{RRGN_ERROR}, [&](RegionSlot& slot) -> LONG {
        switch (slot.pels.Overlap(*prclRect)) {
            case 0:
                return RRGN_OUTSIDE;
            case 1:
                return RRGN_PARTIAL;
            default:
                return RRGN_INSIDE;
        }
    });
}

extern "C" LONG APIENTRY GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2) {
    return WithRegion(hps, hrgnSrc1, LONG{EQRGN_ERROR}, [&](RegionSlot& first) -> LONG {
        RegionSlot* second = Find(hrgnSrc2);
        if (!second) return EQRGN_ERROR;
        return first.pels == second->pels ? EQRGN_EQUAL : EQRGN_NOTEQUAL;
    });
}

extern "C" BOOL APIENTRY GpiOffsetRegion(HPS hps, HRGN hrgn, PPOINTL pptlOffset) {
    if (!pptlOffset) return Fail(PMERR_INVALID_PARAMETERS);
    return WithRegion(
        hps, hrgn, BOOL{FALSE},
        [pptlOffset](RegionSlot& slot) -> BOOL {
            slot.pels.Offset(pptlOffset->x, pptlOffset->y);
            return TRUE;
        },
        Use::Change);
}
