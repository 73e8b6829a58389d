// Scroll bars: their notifications, thumb and range, and the position a
// scroll command leads to.
#include <os2/pmwin.h>
#include <tessera/controls.h>

#include <algorithm>

#include "controlmsgs.h"

using tsr::controls::Pair;

// Wraps a scroll bar window and computes where a scroll command leads. Reflected scroll messages
// are handed to the owner's ScrollBarChange; nothing here moves the thumb in response.
// CalcPosition answers the new position from the current thumb, the increments and the stored
// range, and SetThumbPosition is the separate call that applies a position.
wScrollBar::wScrollBar(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                       wScrollBarType type, unsigned long style)
    : wControlWindow(parent) {
    if (type != wHorzScrollBar) style |= SBS_VERT;
    CreateControl(reinterpret_cast<const char*>(WC_SCROLLBAR), id, pos, size, style, nullptr);
}

wScrollBar::wScrollBar(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wScrollBar::~wScrollBar() = default;

long wScrollBar::Dispatch(wMessage m) {
    bool scroll = m.msg == WM_VSCROLL || m.msg == WM_HSCROLL;
    if (!(m.flags & wMsgReflected) || !scroll) return wControlWindow::Dispatch(m);
    return ScrollBarChange(wScrollBarMsg(m));
}

long wScrollBar::ScrollBarChange(wScrollBarMsg m) {
    if (!owner) return 0;
    m.window = owner;
    return owner->ScrollBarChange(m);
}

long wScrollBar::SetThumbPosition(unsigned short position) { return Send(SBM_SETPOS, position); }

unsigned short wScrollBar::GetThumbPosition() {
    return static_cast<unsigned short>(Send(SBM_QUERYPOS));
}

long wScrollBar::SetThumbSize(short visible, short total) {
    return Send(SBM_SETTHUMBSIZE,
                Pair(static_cast<uint16_t>(visible), static_cast<uint16_t>(total)));
}

long wScrollBar::SetRange(wRange r) {
    range = r;
    // The message carries position and range together, so the current thumb position is read and
    // sent back with the new range.
    return Send(SBM_SETSCROLLBAR, GetThumbPosition(),
                Pair(static_cast<uint32_t>(r.lower), static_cast<uint32_t>(r.upper)));
}

long wScrollBar::SetVisible(unsigned short n) {
    visibleItems = n;
    return updateThumbSize();
}

long wScrollBar::SetTotalItems(unsigned short n) {
    totalItems = n;
    return updateThumbSize();
}

long wScrollBar::updateThumbSize() {
    // Nothing is sent until both counts are nonzero, so SetVisible and SetTotalItems may be called
    // in either order.
    if (!visibleItems || !totalItems) return 0;
    return Send(SBM_SETTHUMBSIZE, Pair(visibleItems, totalItems));
}

unsigned short wScrollBar::CalcPosition(unsigned short command, unsigned short slider,
                                        short* delta) {
    long current = GetThumbPosition();
    long step = 0;
    switch (command) {
        case SB_LINEUP:
            step = -lineIncrement;
            break;
        case SB_LINEDOWN:
            step = lineIncrement;
            break;
        case SB_PAGEUP:
            step = -(pageIncrement > 1 ? pageIncrement : 1);
            break;
        case SB_PAGEDOWN: {
            auto page = static_cast<uint16_t>(pageIncrement);
            step = page > 1 ? page : 1;
            break;
        }
        case SB_SLIDERTRACK:
            step = slider - current;
            break;
        // Other commands leave the step at 0, yet the limits below still apply and pull a position
        // outside the range back to its nearest end.
        default:
            break;
    }
    long hi = range.upper - current;
    long lo = range.lower - current;
    // Limits the step, not the position, so that delta reports the movement really made: at 95 in
    // a range of 0 to 100, a page of 10 gives a step of 5 and the result 100.
    step = std::max(std::min(step, hi), lo);
    if (delta) *delta = static_cast<short>(step);
    return static_cast<unsigned short>(current + step);
}
