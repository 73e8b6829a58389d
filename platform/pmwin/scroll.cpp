// Scrolling: WinScrollWindow moves the pels of a window on the surface of
// its top-level window by rows of memory, moves the window's update region
// (and, when asked, its children) with them, and reports what the move
// left invalid.
//
// Everything is in the window's coordinates.  The source is the scroll
// rectangle's part of the window's pels (as its styles clip them; with
// SW_SCROLLCHILDREN the children's pels move too); the target is the
// scroll rectangle moved by dx, dy, within the clip rectangle and the
// window's pels.  A target pel whose source pel was there takes it; every
// other target pel, and every pel of the scroll rectangle within the clip
// that took nothing, is left invalid.
#include <algorithm>
#include <cairo.h>
#include <new>
#include <string.h>
#include <vector>

#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

// What a scroll did under WindowLock, for what follows it.
struct Scroll {
    Region invalid;
    std::vector<HWND> movedChildren;  // that want WM_MOVE
};

Region Shifted(const Region& pels, LONG dx, LONG dy) {
    Region moved = pels;
    moved.Offset(dx, dy);
    return moved;
}

// The pels a call names within the window: a rectangle, or the whole
// window for none.
Region Within(const Window& window, const RECTL* rect) {
    const RECTL whole = Placed(0, 0, window.cx, window.cy);
    Region pels(rect ? *rect : whole);
    pels.Intersect(Region(whole));
    return pels;
}

// Copies the pels of rect, dx, dy away from it, into it on an ARGB32
// image, rect in the image's coordinates from the lower left.  Rows are
// taken in the order that reads each before it is written.
void MoveRows(unsigned char* data, int stride, int height, const RECTL& rect, LONG dx, LONG dy) {
    const size_t bytes = size_t(rect.xRight - rect.xLeft) * 4;
    const LONG first = dy > 0 ? rect.yTop - 1 : rect.yBottom;
    const LONG step = dy > 0 ? -1 : 1;
    for (LONG y = first; y >= rect.yBottom && y < rect.yTop; y += step) {
        unsigned char* to = data + ptrdiff_t(height - 1 - y) * stride + ptrdiff_t(rect.xLeft) * 4;
        const unsigned char* from =
            data + ptrdiff_t(height - 1 - (y - dy)) * stride + ptrdiff_t(rect.xLeft - dx) * 4;
        memmove(to, from, bytes);
    }
}

// Moves the pels of a surface into the target pels of received (surface
// coordinates) from dx, dy away.  The rectangles are taken in the order in
// which none overwrites the source of one still to come: bands against
// the direction of the move, and within a band the same way.  Answers the
// box of the pels changed.  Throws std::bad_alloc.
RECTL MovePels(cairo_surface_t* image, const Region& received, LONG dx, LONG dy) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    Region inside(RECTL{0, 0, width, height});
    inside.Intersect(Shifted(Region(RECTL{0, 0, width, height}), dx, dy));
    inside.Intersect(received);
    std::vector<RECTL> rects = inside.Rects();
    std::sort(rects.begin(), rects.end(), [dx, dy](const RECTL& a, const RECTL& b) {
        if (a.yBottom != b.yBottom) return dy > 0 ? a.yBottom > b.yBottom : a.yBottom < b.yBottom;
        return dx > 0 ? a.xLeft > b.xLeft : a.xLeft < b.xLeft;
    });
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (const RECTL& rect : rects) MoveRows(data, stride, height, rect, dx, dy);
    cairo_surface_mark_dirty(image);
    return inside.Box();
}

// Moves the pels of received (window coordinates) on the window's surface.
void MoveOnSurface(const SurfacePlace& place, Region received, LONG dx, LONG dy) {
    received.Offset(place.origin.x, place.origin.y);
    RECTL changed{0, 0, 0, 0};
    {
        display::Drawing drawing(place.surface);
        if (!drawing.Image()) return;
        changed = MovePels(drawing.Image(), received, dx, dy);
    }
    if (changed.xRight > changed.xLeft) display::TheDriver().present(place.surface, changed);
}

// Moves the children whose origin lies in scroll by dx, dy.
void MoveChildren(Window& window, const Region& scroll, LONG dx, LONG dy, Scroll& done) {
    for (Window* child = window.top; child; child = child->below) {
        if (!scroll.Contains(child->x, child->y)) continue;
        child->x = ClampLong(int64_t{child->x} + dx);
        child->y = ClampLong(int64_t{child->y} + dy);
        if (child->classStyle & CS_MOVENOTIFY) done.movedChildren.push_back(HandleOf(child));
    }
}

// The scroll itself, under WindowLock.  Throws std::bad_alloc.
void ScrollWindow(Window& window, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip,
                  ULONG rgfsw, Scroll& done) {
    const Region scroll = Within(window, prclScroll);
    const Region clip = Within(window, prclClip);
    SurfacePlace place;
    const Covering covering = (rgfsw & SW_SCROLLCHILDREN) ? Covering::Siblings : Covering::Styles;
    const Region pels = WindowPels(window, covering, place);
    Region source = scroll;
    source.Intersect(pels);
    Region target = Shifted(scroll, dx, dy);
    target.Intersect(clip);
    target.Intersect(pels);
    Region received = Shifted(source, dx, dy);
    received.Intersect(target);
    done.invalid = scroll;
    done.invalid.Intersect(clip);
    done.invalid.Intersect(pels);
    done.invalid.Unite(target);
    done.invalid.Subtract(received);
    if (Showing(window) && place.surface != 0) MoveOnSurface(place, received, dx, dy);
    MoveUpdate(window, scroll, clip, received, dx, dy);
    if (rgfsw & SW_SCROLLCHILDREN) MoveChildren(window, scroll, dx, dy, done);
    if (rgfsw & SW_INVALIDATERGN) InvalidateWindow(window, done.invalid);
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::Region;

// hrgnUpdate takes the pels left invalid (its former pels are replaced).
// A window that does not show (hidden, or locked by WinEnableWindowUpdate)
// moves no pels on the screen, but its update region and children move and
// the result is the same.
extern "C" LONG APIENTRY WinScrollWindow(HWND hwnd, LONG dx, LONG dy, PRECTL prclScroll,
                                         PRECTL prclClip, HRGN hrgnUpdate, PRECTL prclUpdate,
                                         ULONG rgfsw) {
    try {
        Region former;
        if (hrgnUpdate && !tsr::gpi::ReadRegion(hrgnUpdate, former)) return RGN_ERROR;
        Scroll done;
        const CursorsHidden hidden(hwnd);  // off the pels while they move
        if (!WithWindow(hwnd, false, [&](Window& window) {
                ScrollWindow(window, dx, dy, prclScroll, prclClip, rgfsw, done);
                return true;
            }))
            return RGN_ERROR;
        for (HWND child : done.movedChildren) WinSendMsg(child, WM_MOVE, nullptr, nullptr);
        if (hrgnUpdate && !tsr::gpi::WriteRegion(hrgnUpdate, done.invalid)) return RGN_ERROR;
        if (prclUpdate) *prclUpdate = done.invalid.Box();
        return tsr::gpi::KindOfPels(done.invalid);
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return RGN_ERROR;
    }
}
