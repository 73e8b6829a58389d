// The text cursor of a window.  The platform cannot change a cursor's size,
// style or clipping in place, so those changes re-create it.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include "low16.h"

using namespace tsr::window;

namespace {

// The calling queue's cursor; zeros when it has none.
CURSORINFO CurrentCursor() {
    CURSORINFO info{};
    WinQueryCursorInfo(HWND_DESKTOP, &info);
    return info;
}

// Destroys the cursor of window and creates it with the values of info
// (which hold the old position) and clip; shows the new cursor.
long Recreate(HWND window, const CURSORINFO& info, PRECTL clip) {
    WinDestroyCursor(window);
    if (!WinCreateCursor(window, info.x, info.y, info.cx, info.cy, info.fs, clip)) return 0;
    WinShowCursor(window, TRUE);
    return 1;
}

}  // namespace

wCursor::wCursor(wWindow* owner, wPointl pos, wDimension size, unsigned short style)
    : window(static_cast<uint32_t>(owner->GetWindowHandle())) {
    WinCreateCursor(window, SignedLow16(pos.x), SignedLow16(pos.y), SignedLow16(size.cx),
                    SignedLow16(size.cy), style, nullptr);
}

wCursor::~wCursor() { WinDestroyCursor(window); }

long wCursor::Hide() { return WinShowCursor(window, FALSE); }

long wCursor::Show() { return WinShowCursor(window, TRUE); }

long wCursor::ChangePosition(wPointl pos) {
    CURSORINFO info = CurrentCursor();
    return WinCreateCursor(window, SignedLow16(pos.x), SignedLow16(pos.y), 0, 0, CURSOR_SETPOS,
                           &info.rclClip);
}

long wCursor::ChangeSize(wDimension size) {
    CURSORINFO info = CurrentCursor();
    info.cx = size.cx;
    info.cy = size.cy;
    return Recreate(window, info, &info.rclClip);
}

long wCursor::ChangeStyle(unsigned short style) {
    if (style == CURSOR_SETPOS) return 1;
    CURSORINFO info = CurrentCursor();
    info.fs = style;
    return Recreate(window, info, &info.rclClip);
}

// A null clip lets the cursor show in the whole window.
long wCursor::SetClipRectangle(wRectl* clip) {
    CURSORINFO info = CurrentCursor();
    RECTL area = clip ? RECTL{clip->xLeft, clip->yBottom, clip->xRight, clip->yTop} : RECTL{};
    return Recreate(window, info, clip ? &area : nullptr);
}

wDimension wCursor::GetSize() {
    CURSORINFO info = CurrentCursor();
    return wDimension(info.cx, info.cy);
}

wPointl wCursor::GetPosition() {
    CURSORINFO info = CurrentCursor();
    return wPointl(info.x, info.y);
}

unsigned short wCursor::GetStyle() { return static_cast<unsigned short>(CurrentCursor().fs); }

wRectl wCursor::GetClipRectangle() {
    RECTL clip = CurrentCursor().rclClip;
    return wRectl(clip.xLeft, clip.yBottom, clip.xRight, clip.yTop);
}
