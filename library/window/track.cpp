// Tracking a rectangle in a window with the mouse or the keyboard.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include "low16.h"

using namespace tsr::window;

namespace {

// Runs the platform's rectangle tracking with settings held in an object. The constructor starts
// from the window's own rectangle, DoTracking copies the fields into a TRACKINFO and reads the
// final rectangle back, and Show and Hide act on the same window.
RECTL ToRectl(const wRectl& r) { return RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop}; }

}  // namespace

// trackWindow must not be null. Members are initialised in declaration order, so trackRect has to
// be declared before boundary and maxTrackSize.
wTrackRectangle::wTrackRectangle(wWindow* trackWindow, wPresSpace* ps)
    : window(trackWindow),
      presSpace(ps),
      trackRect(trackWindow->WindowRectangle(0)),
      boundary(trackRect),
      maxTrackSize(trackRect.xRight, trackRect.yTop) {}

long wTrackRectangle::DoTracking() {
    TRACKINFO info{};
    // Zero-extended, so -1 becomes 65535.
    info.cxBorder = UnsignedLow16(border.cx);
    info.cyBorder = UnsignedLow16(border.cy);
    info.cxGrid = UnsignedLow16(grid.cx);
    info.cyGrid = UnsignedLow16(grid.cy);
    info.cxKeyboard = UnsignedLow16(keyboardIncrement.cx);
    info.cyKeyboard = UnsignedLow16(keyboardIncrement.cy);
    info.rclTrack = ToRectl(trackRect);
    info.rclBoundary = ToRectl(boundary);
    info.ptlMinTrackSize = POINTL{minTrackSize.x, minTrackSize.y};
    info.ptlMaxTrackSize = POINTL{maxTrackSize.x, maxTrackSize.y};
    info.fs = trackFlags;
    HPS hps = presSpace ? static_cast<HPS>(presSpace->GetHandle()) : 0;
    long result = WinTrackRect(static_cast<HWND>(window->GetWindowHandle()), hps, &info);
    // Copied back whatever the result, so the next DoTracking starts from this rectangle.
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
