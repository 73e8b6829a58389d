// Tracking a rectangle in a window with the mouse or the keyboard.
#include <os2/pmwin.h>
#include <tessera/window.h>

namespace {

// The window's own rectangle: (0, 0, width, height).
wRectl OwnRectangle(wWindow* window) {
    SWP swp{};
    WinQueryWindowPos(static_cast<HWND>(window->GetWindowHandle()), &swp);
    return wRectl(0, 0, swp.cx, swp.cy);
}

LONG Low16(long value) { return static_cast<uint16_t>(value); }

RECTL ToRectl(const wRectl& r) { return RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop}; }

}  // namespace

wTrackRectangle::wTrackRectangle(wWindow* trackWindow, wPresSpace* ps)
    : window(trackWindow),
      presSpace(ps),
      trackRect(OwnRectangle(trackWindow)),
      boundary(trackRect),
      maxTrackSize(trackRect.xRight, trackRect.yTop) {}

long wTrackRectangle::DoTracking() {
    TRACKINFO info{};
    info.cxBorder = Low16(border.cx);
    info.cyBorder = Low16(border.cy);
    info.cxGrid = Low16(grid.cx);
    info.cyGrid = Low16(grid.cy);
    info.cxKeyboard = Low16(keyboardIncrement.cx);
    info.cyKeyboard = Low16(keyboardIncrement.cy);
    info.rclTrack = ToRectl(trackRect);
    info.rclBoundary = ToRectl(boundary);
    info.ptlMinTrackSize = POINTL{minTrackSize.x, minTrackSize.y};
    info.ptlMaxTrackSize = POINTL{maxTrackSize.x, maxTrackSize.y};
    info.fs = trackFlags;
    HPS hps = presSpace ? static_cast<HPS>(presSpace->GetHandle()) : 0;
    long result = WinTrackRect(static_cast<HWND>(window->GetWindowHandle()), hps, &info);
    trackRect = wRectl(info.rclTrack.xLeft, info.rclTrack.yBottom, info.rclTrack.xRight,
                       info.rclTrack.yTop);
    return result;
}

long wTrackRectangle::Show() {
    return WinShowTrackRect(static_cast<HWND>(window->GetWindowHandle()), TRUE);
}

long wTrackRectangle::Hide() {
    return WinShowTrackRect(static_cast<HWND>(window->GetWindowHandle()), FALSE);
}
