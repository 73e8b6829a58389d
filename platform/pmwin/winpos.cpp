// Position, size, z-order, visibility and enabling of windows.
#include "input.h"
#include "internal.h"

namespace tsr::win {
namespace {

// Changes and reports the state of single windows: place, size, sibling order, visibility and
// enabling. A change is checked first, then made inside WithWindow, where the window's fields may
// be touched. What it did is copied into plain locals, and the messages go out by handle once
// WithWindow has returned, so a window procedure can call back into these functions. Showing and
// hiding run through the same path as moving and sizing, while the queries read the fields in one
// step.
constexpr ULONG kKnownSwp =
    SWP_SIZE | SWP_MOVE | SWP_ZORDER | SWP_SHOW | SWP_HIDE | SWP_NOREDRAW | SWP_NOADJUST;

// What a change did, for the messages that report it.
struct Change {
    bool sized = false;
    bool moved = false;
    bool shown = false;
    bool hidden = false;
    // Copied from the class style along with the rest, because Report has just the handle and no
    // Window to look at.
    bool moveNotify = false;
    LONG oldCx = 0, oldCy = 0, cx = 0, cy = 0;
};

// Moves window directly below the sibling hwndInsertBehind (or to the top or
// bottom); false when that is no sibling.  Under the lock.
bool Reorder(Window& window, HWND hwndInsertBehind) {
    Window* above = nullptr;
    if (!window.parent || !InsertPlace(*window.parent, hwndInsertBehind, above)) return false;
    // The first test covers a window asked to go behind itself, the second one that already has
    // that neighbour; neither touches the links.
    if (above == &window || above == window.above) return true;  // already there
    // The window has to leave the sibling chain before it is linked in again at its new place.
    Unlink(window);
    LinkBelow(window, above);
    return true;
}

// Applies the position, size, order and visibility that fl asks for; answers
// 0 or the error.  Under the lock.
ULONG Apply(Window& window, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl,
            Change& change) {
    if (window.hmq.load(std::memory_order_relaxed) == 0) return PMERR_INVALID_HWND;
    // Reordering can fail, so it comes before the other changes: a bad sibling handle leaves size,
    // position and visibility as they were.
    if ((fl & SWP_ZORDER) && !Reorder(window, hwndInsertBehind)) return PMERR_INVALID_HWND;
    change.oldCx = window.cx;
    change.oldCy = window.cy;
    // An equal size does not count as a change. Going from 100x50 to 100x80 sets sized and reports
    // (100,50) and (100,80); asking for 100x50 again sends no WM_SIZE.
    if ((fl & SWP_SIZE) && (cx != window.cx || cy != window.cy)) {
        window.cx = cx;
        window.cy = cy;
        change.sized = true;
    }
    if ((fl & SWP_MOVE) && (x != window.x || y != window.y)) {
        window.x = x;
        window.y = y;
        change.moved = true;
    }
    // Read once before the branches, so shown and hidden cannot both be set by one call.
    bool visible = window.style & WS_VISIBLE;
    if ((fl & SWP_SHOW) && !visible) {
        window.style |= WS_VISIBLE;
        window.updateLocked = false;  // shown: no longer only locked
        change.shown = true;
    } else if ((fl & SWP_HIDE) && visible) {
        window.style &= ~WS_VISIBLE;
        change.hidden = true;
    }
    change.cx = window.cx;
    change.cy = window.cy;
    change.moveNotify = window.classStyle & CS_MOVENOTIFY;
    return 0;
}

// Sends size, then move, then show. It works from the copied Change because the window may be
// altered again, or be gone, by the time a message is handled.
void Report(HWND hwnd, const Change& change) {
    if (change.sized)
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(change.oldCx, change.oldCy),
                   MPFROM2SHORT(change.cx, change.cy));
    if (change.moved && change.moveNotify) WinSendMsg(hwnd, WM_MOVE, 0, 0);
    if (change.shown || change.hidden) WinSendMsg(hwnd, WM_SHOW, MPFROMLONG(change.shown), 0);
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx,
                                         LONG cy, ULONG fl) {
    if (fl & ~kKnownSwp) {
        RecordError(PMERR_INVALID_FLAG);
        return FALSE;
    }
    // Zero is a valid width or height. Without SWP_SIZE the two values are ignored, so they are
    // not checked.
    if ((fl & SWP_SIZE) && (cx < 0 || cy < 0)) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    Change change;
    ULONG error = WithWindow(hwnd, ULONG{PMERR_INVALID_HWND}, [&](Window& window) {
        // Has to be constructed before Apply alters the window, and stays in scope until the
        // lambda returns, after SyncSurface.
        PaintExposure exposure(window, fl);  // invalidates what the change exposes
        ULONG applied = Apply(window, hwndInsertBehind, x, y, cx, cy, fl, change);
        if (applied == 0) SyncSurface(window);
        return applied;
    });
    if (error) {
        RecordError(error);
        return FALSE;
    }
    Report(hwnd, change);
    // Comes after WM_SHOW has been sent, and just when this call really hid the window.
    if (change.hidden) FocusUnfit(hwnd);
    return TRUE;
}

extern "C" BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest) {
    if (!prclDest) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    // The rectangle is in the window's own coordinates: a 200x100 window placed at (30,40) answers
    // {0,0,200,100}.
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        *prclDest = RECTL{0, 0, window.cx, window.cy};
        return TRUE;
    });
}

extern "C" BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    if (!pswp) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        ULONG fl = (window.style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
        // A window with no sibling above it is the topmost one and reports HWND_TOP in place of a
        // handle.
        HWND above = window.above ? window.above->handle.load(std::memory_order_relaxed) : HWND_TOP;
        *pswp = SWP{.fl = fl,
                    .cy = window.cy,
                    .cx = window.cx,
                    .y = window.y,
                    .x = window.x,
                    .hwndInsertBehind = above,
                    .hwnd = hwnd,
                    .ulReserved1 = 0,
                    .ulReserved2 = 0};
        return TRUE;
    });
}

extern "C" BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
    // The zeros are ignored, since neither SWP_ZORDER, SWP_MOVE nor SWP_SIZE is set.
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

extern "C" BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
    return WithWindow(hwnd, BOOL{FALSE}, [](Window& window) -> BOOL {
        // One hidden ancestor is enough to make the window invisible, even if its own WS_VISIBLE
        // is set.
        for (Window* w = &window; w; w = w->parent)
            if (!(w->style & WS_VISIBLE)) return FALSE;
        return TRUE;
    });
}

extern "C" BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
    bool changed = false;
    BOOL found = WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        bool enabled = !(window.style & WS_DISABLED);
        // Stays false when the window is not found or already has the wanted state, so neither the
        // message nor the focus step follows.
        changed = enabled != (fEnable != FALSE);
        if (fEnable)
            window.style &= ~WS_DISABLED;
        else
            window.style |= WS_DISABLED;
        return TRUE;
    });
    if (changed) WinSendMsg(hwnd, WM_ENABLE, MPFROMLONG(fEnable != FALSE), 0);
    if (changed && !fEnable) FocusUnfit(hwnd);
    return found;
}

extern "C" BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
    return WithWindow(hwnd, BOOL{FALSE},
                      [](Window& window) -> BOOL { return !(window.style & WS_DISABLED); });
}
