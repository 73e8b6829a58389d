// Window operations of size, position and placement, rectangles and hit
// testing, showing, enabling, update locking and style bits, painting and
// scrolling, and point conversion between windows.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <new>
#include <type_traits>

// Implements a window object's geometry, visibility, style, painting and scrolling, mostly by
// handing its window handle to one platform call and returning that call's result. Positions are
// lower-left corners in parent coordinates. BeginPaint and EndPaint bracket a paint and share
// presSpace and paintHandle, so they must be called in that order. The layout checks here are what
// permit the casts of wPointl and wRectl pointers to the platform's types.
static_assert(sizeof(wPointl) == sizeof(POINTL) && std::is_standard_layout_v<wPointl>,
              "wPointl has the layout of POINTL");
static_assert(sizeof(wRectl) == sizeof(RECTL) && std::is_standard_layout_v<wRectl>,
              "wRectl has the layout of RECTL");

namespace {

// The platform's positioning calls take coordinates as 16-bit values.
LONG low16(long value) { return static_cast<int16_t>(value); }

// Null stays null, which lets callers omit a rectangle.
PRECTL asRectl(wRectl* rect) { return reinterpret_cast<PRECTL>(rect); }

SWP windowPos(HWND hwnd) {
    // Starts from zeros, so a query that fills in nothing yields position and size 0.
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

long display(HWND hwnd) {
    // A window that is already visible gets its invalid area painted at once instead of being
    // shown again.
    return WinIsWindowVisible(hwnd) ? WinUpdateWindow(hwnd) : WinShowWindow(hwnd, TRUE);
}

// The area is invalidated first so that the update paints it. The update runs even if invalidation
// failed, but the answer is then still 0.
long invalidate(HWND hwnd, wRectl* area, BOOL children, unsigned long update) {
    BOOL invalidated = WinInvalidateRect(hwnd, asRectl(area), children);
    if (!update) return invalidated;
    return WinUpdateWindow(hwnd) && invalidated;
}

// The lower-left corner of a w x h window placed by kind inside a refW x
// refH reference, inset by (ox, oy).
wPointl placement(unsigned short kind, wDimension size, wDimension ref, wDimension offset) {
    long w = size.xWidth(), h = size.yHeight();
    long refW = ref.xWidth(), refH = ref.yHeight();
    long ox = offset.xWidth(), oy = offset.yHeight();
    // The origin is at the bottom, so placements at the top subtract the height. For a 100 x 40
    // window in a 400 x 300 reference with inset (10, 5), kind 1 gives (10, 255) and kind 2 gives
    // (290, 255). Kind 0 centres at (150, 130) and ignores the inset, as does an unknown kind,
    // which gives (0, 0).
    switch (kind) {
        case 0:
            return wPointl((refW - w) / 2, (refH - h) / 2);
        case 1:
            return wPointl(ox, refH - oy - h);
        case 2:
            return wPointl(refW - ox - w, refH - oy - h);
        case 3:
            return wPointl(ox, oy);
        case 4:
            return wPointl(refW - ox - w, oy);
        default:
            return wPointl(0, 0);
    }
}

}  // namespace

// A window without a presentation space paints through a temporary one,
// which EndPaint deletes; one the application attached stays.
long wWindow::BeginPaint() {
    if (!presSpace) {
        presSpace = new (std::nothrow) wPresSpace(this, wPelUnits, 0);
        if (presSpace) presSpace->MarkTemporary();
    }
    // Handle 0 asks WinBeginPaint for a space of the platform's own, returned in made.
    paintHandle = presSpace ? static_cast<uint32_t>(presSpace->GetHandle()) : 0;
    RECTL area = {};
    HPS made = WinBeginPaint(GetWindowHandle(), paintHandle, &area);
    // Short of memory the platform's own space serves the paint.
    if (!presSpace) paintHandle = made;
    // Keeps the bounds of the invalid area in the object, where they outlast this call.
    updateRect.xLeft = area.xLeft;
    updateRect.yBottom = area.yBottom;
    updateRect.xRight = area.xRight;
    updateRect.yTop = area.yTop;
    return paintHandle;
}

long wWindow::EndPaint() {
    // The paint must end before the space is deleted, because the platform still uses its handle
    // here. An attached space also keeps paintHandle set afterwards.
    BOOL ended = WinEndPaint(paintHandle);
    if (!presSpace || presSpace->IsTemporary()) {
        delete presSpace;
        presSpace = nullptr;
        paintHandle = 0;
    }
    return ended;
}

long wWindow::Show() { return display(GetWindowHandle()); }

long wWindow::Hide() { return WinShowWindow(GetWindowHandle(), FALSE); }

extern "C" void WinxDisplayWindow(unsigned long hwnd) {
    if (hwnd) display(static_cast<HWND>(hwnd));
}

// Rewrites the points in place, from this window's coordinates to those of the target; a null
// target leaves them unchanged and answers 0.
long wWindow::ConvertWindowPoint(wPointl* points, wWindow* to, short count) {
    if (!to) return 0;
    return WinMapWindowPoints(GetWindowHandle(), to->GetWindowHandle(),
                              reinterpret_cast<PPOINTL>(points), count);
}

long wWindow::ChangeSize(wDimension size) {
    // SWP_SIZE alone makes the platform ignore the zero position and z-order arguments. The size
    // is cut to 16 bits, so a width of 70000 goes out as 4464.
    return WinSetWindowPos(GetWindowHandle(), 0, 0, 0, low16(size.xWidth()), low16(size.yHeight()),
                           SWP_SIZE);
}

wDimension wWindow::GetSize() {
    SWP swp = windowPos(GetWindowHandle());
    return wDimension(swp.cx, swp.cy);
}

long wWindow::ChangePosition(wPointl pos) {
    return WinSetWindowPos(GetWindowHandle(), 0, low16(pos.x), low16(pos.y), 0, 0, SWP_MOVE);
}

wPointl wWindow::GetPosition() {
    SWP swp = windowPos(GetWindowHandle());
    return wPointl(swp.x, swp.y);
}

long wWindow::ChangePosition(unsigned short kind, wWindow* reference, wDimension* offset) {
    // A null reference falls back to the parent; with neither, nothing moves.
    if (!reference) reference = parent;
    if (!reference) return 0;
    wPointl pos =
        placement(kind, GetSize(), reference->GetSize(), offset ? *offset : wDimension(0, 0));
    HWND hwnd = GetWindowHandle();
    // The corner is relative to the reference, but a move takes parent coordinates. For a sibling
    // reference at (50, 20), (10, 255) becomes (60, 275).
    WinMapWindowPoints(reference->GetWindowHandle(), WinQueryWindow(hwnd, QW_PARENT),
                       reinterpret_cast<PPOINTL>(&pos), 1);
    return ChangePosition(pos);
}

wRectl wWindow::WindowRectangle(short inParent) {
    return wRectl(inParent ? GetPosition() : wPointl(0, 0), GetSize());
}

// The point is in the parent's coordinates, as the rectangle is.
long wWindow::HitTest(wPointl pt) { return WindowRectangle(1).PtInRectangle(pt); }

long wWindow::Enable(unsigned long enable) {
    return WinEnableWindow(GetWindowHandle(), enable != 0);
}

long wWindow::Disable() { return Enable(FALSE); }

long wWindow::EnableUpdate(unsigned long enable) {
    return WinEnableWindowUpdate(GetWindowHandle(), enable != 0);
}

long wWindow::DisableUpdate() { return EnableUpdate(FALSE); }

unsigned long wWindow::GetStyle() { return WinQueryWindowULong(GetWindowHandle(), QWL_STYLE); }

long wWindow::ChangeStyle(unsigned long mask, unsigned long set) {
    ULONG bits = static_cast<ULONG>(mask);
    // Only bits in mask change. For mask 0x6, the value 0x6 sets both bits and ~0x6 clears both.
    return WinSetWindowBits(GetWindowHandle(), QWL_STYLE, set ? bits : ~bits, bits);
}

long wWindow::IsEnabled() { return WinIsWindowEnabled(GetWindowHandle()); }

long wWindow::IsVisible() { return WinIsWindowVisible(GetWindowHandle()); }

long wWindow::RePaint(unsigned long update) {
    return invalidate(GetWindowHandle(), nullptr, TRUE, update);
}

long wWindow::RePaint(wRectl area, unsigned long update) {
    return invalidate(GetWindowHandle(), &area, FALSE, update);
}

long wWindow::Scroll(wDimension by) {
    // The window's own rectangle serves as the clip, and the area uncovered by the scroll becomes
    // invalid, to be repainted later.
    wRectl clip = WindowRectangle(0);
    return WinScrollWindow(GetWindowHandle(), low16(by.xWidth()), low16(by.yHeight()), nullptr,
                           asRectl(&clip), 0, nullptr, SW_INVALIDATERGN);
}

long wWindow::Scroll(wDimension by, wRectl area, wRectl* clip, wRegion* update, wRectl* updateRect,
                     unsigned short flags) {
    // Without a region object the platform gets handle 0 and reports no update region;
    // invalidation depends on the caller's flags.
    HRGN region = update ? static_cast<HRGN>(update->GetHandle()) : 0;
    return WinScrollWindow(GetWindowHandle(), low16(by.xWidth()), low16(by.yHeight()),
                           asRectl(&area), asRectl(clip), region, asRectl(updateRect), flags);
}
