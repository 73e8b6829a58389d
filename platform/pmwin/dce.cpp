// Window device contexts: where a window's presentation space draws on the
// surface of its top-level window (the desktop's own surface for the
// desktop), with the window's origin on it and its visible region as the
// clip; the surfaces of top-level windows; WinGetPS, WinGetScreenPS and
// WinReleasePS; WinOpenWindowDC, WinQueryWindowDC and WinWindowFromDC.
#include <memory>
#include <new>

#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

// Whether window clips away what style (WS_CLIPCHILDREN, WS_CLIPSIBLINGS)
// names, by its own style or its class's (the bits are the same).
bool Clips(const Window& window, ULONG style) {
    return ((window.style | window.classStyle) & style) != 0;
}

// The window whose surface window draws on: its top-level window, the
// desktop for the desktop, null for a window outside the desktop's tree.
// origin becomes window's lower-left corner on that surface.  Under
// WindowLock.
const Window* SurfaceWindow(const Window& window, POINTL& origin) {
    const Window* desktop = SystemWindow(HWND_DESKTOP);
    int64_t x = 0, y = 0;
    const Window* w = &window;
    for (; w != desktop && w->parent != desktop; w = w->parent) {
        if (!w->parent) return nullptr;
        x += w->x;
        y += w->y;
    }
    origin = POINTL{ClampLong(x), ClampLong(y)};
    return w;
}

// The rectangle of other, dx and dy from window's origin, in window's
// coordinates.
Region Offset(const Window& other, int64_t dx, int64_t dy) {
    return Region(Placed(ClampLong(int64_t{other.x} - dx), ClampLong(int64_t{other.y} - dy),
                         other.cx, other.cy));
}

// Whether the windows that style (WS_CLIPSIBLINGS or WS_CLIPCHILDREN)
// names take pels away from window under covering.
bool Covers(const Window& window, ULONG style, Covering covering) {
    if (covering == Covering::All) return true;
    if (covering == Covering::Siblings && style == WS_CLIPCHILDREN) return false;
    return Clips(window, style);
}

// The pels of window, in its own coordinates, that lie within every
// ancestor below top and are not covered by its visible children or the
// visible siblings above it (and above each ancestor), as covering says.
// Under WindowLock; throws std::bad_alloc.
Region Pels(const Window& window, const Window& top, Covering covering) {
    Region visible(Placed(0, 0, window.cx, window.cy));
    if (Covers(window, WS_CLIPCHILDREN, covering))
        for (const Window* child = window.top; child; child = child->below)
            if (child->style & WS_VISIBLE) visible.Subtract(Offset(*child, 0, 0));
    int64_t dx = 0, dy = 0;  // window's origin in the parent of w
    for (const Window* w = &window; w != &top; w = w->parent) {
        dx += w->x;
        dy += w->y;
        if (Covers(*w, WS_CLIPSIBLINGS, covering))
            for (const Window* sibling = w->above; sibling; sibling = sibling->above)
                if (sibling->style & WS_VISIBLE) visible.Subtract(Offset(*sibling, dx, dy));
        const Window& parent = *w->parent;
        visible.Intersect(Region(Placed(ClampLong(-dx), ClampLong(-dy), parent.cx, parent.cy)));
    }
    return visible;
}

// The pels window draws on: those its styles leave it, none when it does
// not show (it, or one of its ancestors, is hidden or update-locked).
// Under WindowLock; throws std::bad_alloc.
Region VisibleRegion(const Window& window, const Window& top) {
    return Showing(window) ? Pels(window, top, Covering::Styles) : Region();
}

// Whether a top-level window shows on the screen: visible, or locked by
// WinEnableWindowUpdate (its pels stay on the screen).
bool SurfaceShown(const Window& window) {
    return (window.style & WS_VISIBLE) || window.updateLocked;
}

// Part of the window shows when, beyond what lies over it inside its
// top-level window, the visible top-level windows above that one leave
// some of it uncovered.  Under WindowLock; throws std::bad_alloc.
bool ShowsOnScreen(const Window& window) {
    if (!Showing(window)) return false;
    POINTL origin{0, 0};
    const Window* top = SurfaceWindow(window, origin);
    if (!top) return false;
    Region pels = Pels(window, *top, Covering::All);
    if (top != SystemWindow(HWND_DESKTOP)) {
        pels.Offset(ClampLong(int64_t{origin.x} + top->x), ClampLong(int64_t{origin.y} + top->y));
        for (const Window* above = top->above; above; above = above->above)
            if (SurfaceShown(*above)) pels.Subtract(Offset(*above, 0, 0));
    }
    return !pels.Empty();
}

// The surface of the nearest sibling above window that has one, or 0.
display::SurfaceId SurfaceAbove(const Window& window) {
    for (const Window* sibling = window.above; sibling; sibling = sibling->above)
        if (sibling->surface) return sibling->surface;
    return 0;
}

// The device context of a window's presentation space; the desktop's
// serves the screen's too.
class WindowDc final : public gpi::DeviceContext {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd) {}

    HWND Window() const override { return FindWindow(hwnd_) ? hwnd_ : 0; }

    // The update region of a paint on hps is read before WindowLock is
    // taken: the two locks are never held together.
    bool Target(HPS hps, gpi::DrawTarget& out) const override {
        try {
            Region paint;
            const bool painting = PaintRegion(hps, paint);
            out = gpi::DrawTarget{};
            std::lock_guard<std::mutex> hold(WindowLock());
            const win::Window* window = FindWindow(hwnd_);
            const win::Window* top = window ? SurfaceWindow(*window, out.origin) : nullptr;
            if (!top || top->surface == 0) return true;
            out.surface = top->surface;
            out.size = SIZEL{top->cx, top->cy};
            out.clip = VisibleRegion(*window, *top);
            if (painting) out.clip.Intersect(paint);
            out.clip.Offset(out.origin.x, out.origin.y);
            return true;
        } catch (const std::bad_alloc&) {
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return false;
        }
    }

private:
    HWND hwnd_;
};

std::shared_ptr<gpi::DeviceContext> NewWindowDc(HWND hwnd) {
    try {
        return std::make_shared<WindowDc>(hwnd);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The window's context, opened at the first call.
HDC OpenDc(HWND hwnd) {
    HDC hdc = gpi::WindowDcOf(hwnd);
    return hdc ? hdc : gpi::OpenWindowDc(NewWindowDc(hwnd));
}

// A cached space draws on the window's context.
HPS NewPresSpace(HWND hwnd) {
    const HDC hdc = OpenDc(hwnd);
    return hdc ? gpi::CreatePresSpace(NewWindowDc(hwnd), hdc) : 0;
}

}  // namespace

Region WindowPels(const Window& window, Covering covering, SurfacePlace& place) {
    place = SurfacePlace{};
    const Window* top = SurfaceWindow(window, place.origin);
    if (!top) return Region(Placed(0, 0, window.cx, window.cy));
    place.surface = top->surface;
    return Pels(window, *top, covering);
}

void DropSurface(Window& window) {
    if (window.surface) display::TheDriver().destroySurface(window.surface);
    window.surface = 0;
}

void SyncSurface(Window& window) {
    if (window.parent != SystemWindow(HWND_DESKTOP)) {
        DropSurface(window);
        return;
    }
    const display::Driver& driver = display::TheDriver();
    if (window.surface == 0) window.surface = driver.createSurface(HandleOf(&window));
    if (window.surface == 0) return;
    const display::Placement place{
        window.x, window.y, window.cx, window.cy, SurfaceShown(window), SurfaceAbove(window)};
    driver.placeSurface(window.surface, place);
}

}  // namespace tsr::win

using namespace tsr::win;

extern "C" HPS APIENTRY WinGetPS(HWND hwnd) {
    if (!FindWindowOrError(hwnd)) return 0;
    return NewPresSpace(hwnd);
}

extern "C" HPS APIENTRY WinGetScreenPS(HWND hwndDesktop) {
    if (hwndDesktop != HWND_DESKTOP) {
        tsr::pm::RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    return NewPresSpace(HWND_DESKTOP);
}

// Gives back a presentation space even when its window has gone.
extern "C" BOOL APIENTRY WinReleasePS(HPS hps) { return tsr::gpi::DestroyPresSpace(hps); }

// One context per window, closed when the window is destroyed.
extern "C" HDC APIENTRY WinOpenWindowDC(HWND hwnd) {
    if (!FindWindowOrError(hwnd)) return 0;
    return OpenDc(hwnd);
}

extern "C" HDC APIENTRY WinQueryWindowDC(HWND hwnd) {
    if (!FindWindowOrError(hwnd)) return 0;
    return tsr::gpi::WindowDcOf(hwnd);
}

extern "C" BOOL APIENTRY WinIsWindowShowing(HWND hwnd) {
    try {
        return WithWindow(hwnd, BOOL{FALSE},
                          [](Window& window) -> BOOL { return ShowsOnScreen(window); });
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

// NULLHANDLE for a context of no window.
extern "C" HWND APIENTRY WinWindowFromDC(HDC hdc) { return tsr::gpi::WindowOfDc(hdc); }
