// Update regions and painting: invalidating and validating, the WM_PAINT
// message source, WinUpdateWindow, and the bracket of a paint.
//
// A window owes a WM_PAINT while its update region is not empty and no
// WM_PAINT for it has been taken from its queue since the region last grew:
// a procedure that leaves the region as it is gets no second WM_PAINT until
// the window is invalidated again, instead of an endless stream of them.
// A queue hands out WM_PAINT parents before children and, among siblings,
// from the bottom up, so that what lies on top is drawn last.
#include <algorithm>
#include <atomic>
#include <new>

#include "input.h"
#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

// How many windows owe a WM_PAINT; the source looks no further while it is 0.
std::atomic<size_t> dueWindows{0};

bool PaintSource(Queue&, const MsgFilter& filter, bool remove, QMSG& message);

// Under WindowLock.  The source is installed when a window first owes a
// WM_PAINT.
void SetDue(Window& window, bool due) {
    if (window.paintDue == due) return;
    window.paintDue = due;
    if (!due) {
        dueWindows.fetch_sub(1, std::memory_order_relaxed);
        return;
    }
    dueWindows.fetch_add(1, std::memory_order_relaxed);
    SetMessageSource(SourceSlot::Paint, PaintSource);
}

// Pels of a parent in the coordinates of its child.
Region InChild(const Region& pels, const Window& child) {
    Region moved = pels;
    moved.Offset(ClampLong(-int64_t{child.x}), ClampLong(-int64_t{child.y}));
    return moved;
}

RECTL WholeRect(const Window& window) { return Placed(0, 0, window.cx, window.cy); }

bool IsChild(const Window& window) {
    return window.parent &&
           window.parent->parent;  // its parent is not the desktop or object window
}

// Queues to wake once the update regions have changed.
class Wakes {
public:
    void Add(HMQ hmq) {
        if (std::find(queues_.begin(), queues_.end(), hmq) != queues_.end()) return;
        try {
            queues_.push_back(hmq);
        } catch (const std::bad_alloc&) {
            Wake(hmq);  // at once, then, under the caller's lock
        }
    }
    ~Wakes() {
        for (HMQ hmq : queues_) Wake(hmq);
    }

private:
    static void Wake(HMQ hmq) {
        if (Queue* queue = FindQueue(hmq)) queue->Wake();
    }
    std::vector<HMQ> queues_;
};

// Adds pels, in the window's coordinates, to its update region, clipped to
// the window.  The children's parts are added to theirs with children, or
// when the window does not clip its children (its painting covers theirs).
// Only windows of a queue keep a region.  Under WindowLock.
void Invalidate(Window& window, const Region& pels, bool children, Wakes& wakes) {
    Region part = pels;
    part.Intersect(Region(WholeRect(window)));
    if (part.Empty()) return;
    const HMQ hmq = window.hmq.load(std::memory_order_relaxed);
    if (hmq != 0) {
        window.update.Unite(part);
        SetDue(window, true);
        if (Showing(window)) wakes.Add(hmq);
    }
    if (!children && (hmq == 0 || (window.style & WS_CLIPCHILDREN))) return;
    for (Window* child = window.top; child; child = child->below)
        Invalidate(*child, InChild(part, *child), children, wakes);
}

// Takes pels out of the update region (and, with children, out of theirs).
// Under WindowLock.
void Validate(Window& window, const Region& pels, bool children) {
    window.update.Subtract(pels);
    if (window.update.Empty()) SetDue(window, false);
    if (!children) return;
    for (Window* child = window.top; child; child = child->below)
        Validate(*child, InChild(pels, *child), children);
}

// The pels a call names: a rectangle, or the whole window for none.
Region Named(const Window& window, const RECTL* rect) {
    return Region(rect ? *rect : WholeRect(window));
}

// Runs change under WindowLock for a live window; out of memory records
// PMERR_HEAP_OUT_OF_MEMORY.
template <typename Change>
BOOL Update(HWND hwnd, Change change) {
    try {
        Wakes wakes;
        return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
            change(window, wakes);
            return TRUE;
        });
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

BOOL InvalidatePels(HWND hwnd, const RECTL* rect, const Region* pels, bool children) {
    return Update(hwnd, [&](Window& window, Wakes& wakes) {
        Invalidate(window, pels ? *pels : Named(window, rect), children, wakes);
    });
}

BOOL ValidatePels(HWND hwnd, const RECTL* rect, const Region* pels, bool children) {
    return Update(hwnd, [&](Window& window, Wakes&) {
        Validate(window, pels ? *pels : Named(window, rect), children);
    });
}

// A copy of the window's update region; false for a bad handle or out of
// memory (recorded).
bool CopyUpdate(HWND hwnd, Region& out) {
    try {
        return WithWindow(hwnd, false, [&out](Window& window) {
            out = window.update;
            return true;
        });
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return false;
    }
}

// The pels of a region handle; hrgn 0 stands for the whole window (read
// is then false).
bool ReadPels(HRGN hrgn, Region& pels, bool& read) {
    read = hrgn != 0;
    return !read || gpi::ReadRegion(hrgn, pels);
}

// Applies change (InvalidatePels or ValidatePels) to the pels of hrgn, or to
// the whole window for hrgn 0.
BOOL ChangeByRegion(HWND hwnd, HRGN hrgn, BOOL children,
                    BOOL (*change)(HWND, const RECTL*, const Region*, bool)) {
    try {
        Region pels;
        bool read = false;
        if (!ReadPels(hrgn, pels, read)) return FALSE;
        return change(hwnd, nullptr, read ? &pels : nullptr, children);
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

// ---- The WM_PAINT source -----------------------------------------------------------------

// The first window below parent, parents first and siblings bottom up, that
// is visible, belongs to hmq, owes a WM_PAINT and passes the filter.  Under
// WindowLock.
Window* FindDue(Window& parent, HMQ hmq, const MsgFilter& filter, QMSG& message) {
    for (Window* child = parent.bottom; child; child = child->above) {
        if (!(child->style & WS_VISIBLE)) continue;
        if (child->paintDue && child->hmq.load(std::memory_order_relaxed) == hmq) {
            message.hwnd = child->handle.load(std::memory_order_relaxed);
            if (filter.Accepts(message)) return child;
        }
        if (Window* inner = FindDue(*child, hmq, filter, message)) return inner;
    }
    return nullptr;
}

// Runs on the queue's own thread, so the queue is the caller's.
bool PaintSource(Queue&, const MsgFilter& filter, bool remove, QMSG& message) {
    if (dueWindows.load(std::memory_order_relaxed) == 0) return false;
    const HMQ hmq = threadState.hmq;
    QMSG made{0, WM_PAINT, nullptr, nullptr, CurrentTime(), {0, 0}, 0};
    std::lock_guard<std::mutex> hold(WindowLock());
    Window& desktop = *SystemWindow(HWND_DESKTOP);
    if (!(desktop.style & WS_VISIBLE)) return false;  // update-locked
    Window* window = FindDue(desktop, hmq, filter, made);
    if (!window) return false;
    if (remove) SetDue(*window, false);
    message = made;
    return true;
}

// ---- Paints in progress ---------------------------------------------------------------

// What WinBeginPaint handed out, until WinEndPaint.
struct Paint {
    HPS hps = 0;
    HWND hwnd = 0;
    Region pels;        // the update region when the paint began
    bool made = false;  // the presentation space is WinBeginPaint's
};

struct Paints {
    std::mutex lock;
    std::vector<Paint> list;
};
constinit Immortal<Paints> paints;

// Records a paint (replacing an earlier one of the same presentation space).
bool Remember(Paint&& paint) {
    std::lock_guard<std::mutex> hold(paints->lock);
    auto& list = paints->list;
    auto found =
        std::find_if(list.begin(), list.end(), [&](const Paint& p) { return p.hps == paint.hps; });
    if (found != list.end()) {
        paint.made = paint.made || found->made;
        *found = std::move(paint);
        return true;
    }
    try {
        list.push_back(std::move(paint));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Takes back the paint of hps; false when none runs.
bool Forget(HPS hps, Paint& paint) {
    std::lock_guard<std::mutex> hold(paints->lock);
    auto& list = paints->list;
    auto found =
        std::find_if(list.begin(), list.end(), [&](const Paint& p) { return p.hps == hps; });
    if (found == list.end()) return false;
    paint = std::move(*found);
    list.erase(found);
    return true;
}

// ---- Update locking ---------------------------------------------------------------------

// Locking takes WS_VISIBLE away without hiding the window on the screen:
// nothing drawn on it or inside it reaches the screen and no WM_PAINT is
// made for it, while invalidations collect.  Unlocking sets WS_VISIBLE
// (it shows a hidden window too) and invalidates the window with what it
// contains, so that what was drawn meanwhile is painted again.  Under
// WindowLock; throws std::bad_alloc.
void EnableUpdate(Window& window, bool enable) {
    if (!enable) {
        if (!(window.style & WS_VISIBLE)) return;
        window.style &= ~WS_VISIBLE;
        window.updateLocked = true;
        return;
    }
    window.style |= WS_VISIBLE;
    window.updateLocked = false;
    if (window.parent) SyncSurface(window);  // the desktop keeps its own surface
    InvalidateWindow(window, Region(WholeRect(window)));
}

// The window WinLockWindowUpdate locked, or 0.  Under WindowLock.
constinit HWND lockedByDesktop = 0;

// Ends a paint that could not start.
HPS Abandon(HPS hps, bool made, ULONG error) {
    if (made) WinReleasePS(hps);
    pm::RecordError(error);
    return 0;
}

}  // namespace

// ---- Hooks of the window manager ------------------------------------------------------

bool Showing(const Window& window) {
    const Window* w = &window;
    for (; w->parent; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return w == SystemWindow(HWND_DESKTOP) && (w->style & WS_VISIBLE);
}

bool PaintRegion(HPS hps, Region& out) {
    std::lock_guard<std::mutex> hold(paints->lock);
    for (const Paint& paint : paints->list) {
        if (paint.hps != hps) continue;
        out = paint.pels;
        return true;
    }
    return false;
}

void DropUpdate(Window& window) {
    SetDue(window, false);
    window.update = Region();
    window.updateLocked = false;
}

void InvalidateWindow(Window& window, const Region& pels) {
    Wakes wakes;
    Invalidate(window, pels, true, wakes);
}

// A region that stays due keeps its WM_PAINT owed; one that empties owes
// none.
void MoveUpdate(Window& window, const Region& from, const Region& into, const Region& received,
                LONG dx, LONG dy) {
    if (window.update.Empty()) return;
    Region moved = window.update;
    moved.Intersect(from);
    moved.Offset(dx, dy);
    moved.Intersect(into);
    window.update.Subtract(received);
    window.update.Unite(moved);
    if (window.update.Empty()) SetDue(window, false);
}

void ExposeUnder(Window& window) {
    if (!IsChild(window) || !Showing(window)) return;
    try {
        Wakes wakes;
        Invalidate(*window.parent, Region(Placed(window.x, window.y, window.cx, window.cy)), true,
                   wakes);
    } catch (const std::bad_alloc&) {
        // Out of memory the parent stays as it was.
    }
}

PaintExposure::PaintExposure(Window& window, ULONG fl)
    : window_(window),
      fl_(fl),
      x_(window.x),
      y_(window.y),
      cx_(window.cx),
      cy_(window.cy),
      showing_(Showing(window)),
      parent_(window.parent),
      above_(window.above) {}

// A window that appears or changes parent, or a child that moves or changes
// its place among its siblings, is invalid as a whole (with what it
// contains); a window that grows, in the part it gained (as a whole with
// CS_SIZEREDRAW).  A child that was showing leaves its parent invalid where
// it no longer covers it.
PaintExposure::~PaintExposure() {
    if (fl_ & SWP_NOREDRAW) return;
    Window& window = window_;
    const bool showing = Showing(window);
    const bool reparented = window.parent != parent_;
    const bool moved = reparented || window.x != x_ || window.y != y_;
    const bool sized = window.cx != cx_ || window.cy != cy_;
    try {
        Wakes wakes;
        if (showing) {
            Region exposed(WholeRect(window));
            bool whole = !showing_ || reparented ||
                         (IsChild(window) && (moved || window.above != above_)) ||
                         (sized && (window.classStyle & CS_SIZEREDRAW));
            if (!whole) exposed.Subtract(Region(Placed(0, 0, cx_, cy_)));
            Invalidate(window, exposed, true, wakes);
        }
        const bool wasChild = parent_ && parent_->parent;
        if (showing_ && wasChild && (!showing || moved || sized)) {
            Region uncovered(Placed(x_, y_, cx_, cy_));
            if (showing && !reparented)
                uncovered.Subtract(Region(Placed(window.x, window.y, window.cx, window.cy)));
            Invalidate(*parent_, uncovered, true, wakes);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory the exposed pels stay as they were.
    }
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::Region;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
    return Update(hwnd, [&](Window& window, Wakes&) { EnableUpdate(window, fEnable != FALSE); });
}

// Locking another window unlocks the one locked before.
extern "C" BOOL APIENTRY WinLockWindowUpdate(HWND hwndDesktop, HWND hwndLockUpdate) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    try {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* locking = hwndLockUpdate ? FindWindowOrError(hwndLockUpdate) : nullptr;
        if (hwndLockUpdate && !locking) return FALSE;
        if (lockedByDesktop == hwndLockUpdate) return TRUE;
        Window* locked = FindWindow(lockedByDesktop);
        if (locked && locked->updateLocked) EnableUpdate(*locked, true);
        lockedByDesktop = hwndLockUpdate;
        if (locking) EnableUpdate(*locking, false);
        return TRUE;
    } catch (const std::bad_alloc&) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

extern "C" BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    return InvalidatePels(hwnd, prcl, nullptr, fIncludeChildren);
}

// hrgn 0 invalidates the whole window.
extern "C" BOOL APIENTRY WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren) {
    return ChangeByRegion(hwnd, hrgn, fIncludeChildren, InvalidatePels);
}

extern "C" BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
    return ValidatePels(hwnd, prcl, nullptr, fIncludeChildren);
}

// hrgn 0 validates the whole window.
extern "C" BOOL APIENTRY WinValidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren) {
    return ChangeByRegion(hwnd, hrgn, fIncludeChildren, ValidatePels);
}

// prcl may be null to ask only whether the region is empty.
extern "C" BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        if (prcl) *prcl = window.update.Box();
        return !window.update.Empty();
    });
}

extern "C" LONG APIENTRY WinQueryUpdateRegion(HWND hwnd, HRGN hrgn) {
    Region pels;
    if (!CopyUpdate(hwnd, pels) || !tsr::gpi::WriteRegion(hrgn, pels)) return RGN_ERROR;
    return tsr::gpi::KindOfPels(pels);
}

// The window first, then what it contains, parents before children.
extern "C" BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
    std::vector<HWND> invalid;
    try {
        auto collect = [&invalid](auto& self, Window& window) -> void {
            if (!(window.style & WS_VISIBLE)) return;
            if (!window.update.Empty())
                invalid.push_back(window.handle.load(std::memory_order_relaxed));
            for (Window* child = window.bottom; child; child = child->above) self(self, *child);
        };
        if (!WithWindow(hwnd, false, [&](Window& window) {
                if (Showing(window)) collect(collect, window);
                return true;
            }))
            return FALSE;
    } catch (const std::bad_alloc&) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    for (HWND each : invalid) {
        bool stillInvalid =
            WithWindow(each, false, [](Window& window) { return !window.update.Empty(); });
        if (stillInvalid) WinSendMsg(each, WM_PAINT, nullptr, nullptr);
    }
    return TRUE;
}

// The paint's presentation space is limited to the update region as it is
// now; WinEndPaint validates those pels, so whatever is invalidated during
// the paint stays for the next one.
extern "C" HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
    if (hps != 0 && !tsr::gpi::LivePresSpace(hps)) return 0;
    Paint paint{hps, hwnd, Region(), hps == 0};
    if (!CopyUpdate(hwnd, paint.pels)) return 0;
    if (paint.made) paint.hps = WinGetPS(hwnd);
    if (paint.hps == 0) return 0;
    const HPS result = paint.hps;
    const bool made = paint.made;
    const RECTL box = paint.pels.Box();
    if (!Remember(std::move(paint))) return Abandon(result, made, PMERR_HEAP_OUT_OF_MEMORY);
    HideCursors(hwnd, result);  // until WinEndPaint
    if (prclPaint) *prclPaint = box;
    return result;
}

extern "C" BOOL APIENTRY WinEndPaint(HPS hps) {
    Paint paint;
    if (!Forget(hps, paint)) return tsr::gpi::LivePresSpace(hps);  // no paint to end
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        if (Window* window = FindWindow(paint.hwnd)) Validate(*window, paint.pels, false);
    }
    RestoreCursors(hps);
    if (paint.made) WinReleasePS(hps);
    return TRUE;
}
