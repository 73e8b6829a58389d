// The standard scroll bar control class: two arrows, a shaft and a thumb
// along the bar's axis.  It tells its owner what the user asks for
// (WM_HSCROLL or WM_VSCROLL) and moves its thumb only when told.
#include <algorithm>
#include <cstdint>
#include <new>

#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

// The scroll bar's state, behind the pointer word after the program's
// QWL_USER word.
constexpr LONG kStateWord = 4;
// The thumb is never shorter than this along the axis.
constexpr LONG kMinThumb = 8;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct State {
    SHORT first = 0;
    SHORT last = 0;
    SHORT pos = 0;
    SHORT visible = 0;  // with total: the thumb's share of the shaft
    SHORT total = 0;
    // A press of mouse button 1 until its release.
    Part pressed = Part::None;
    LONG at = 0;         // the pointer's last axis coordinate while pressed
    LONG grab = 0;       // the pointer's distance from the thumb's start
    SHORT trackPos = 0;  // where the thumb is dragged to
    USHORT heldKey = 0;  // the virtual key whose release ends the scroll
};

State* StateOf(HWND hwnd) { return static_cast<State*>(WinQueryWindowPtr(hwnd, kStateWord)); }

bool IsVertical(HWND hwnd) { return (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_VERT) != 0; }

SHORT Clamp(const State& state, LONG pos) {
    return SHORT(std::clamp<LONG>(pos, state.first, state.last));
}

// The bar measured along its axis: 0 at the up (or left) end.
struct Layout {
    bool vertical = false;
    LONG cx = 0, cy = 0;
    LONG length = 0;  // along the axis
    LONG arrow = 0;   // each arrow's length
    LONG thumb = 0;   // 0: no thumb
    LONG thumbAt = 0;

    LONG ShaftStart() const { return arrow; }
    LONG ShaftEnd() const { return length - arrow; }
    LONG Travel() const { return ShaftEnd() - ShaftStart() - thumb; }

    // The rectangle of the axis span [from, to) across the whole bar.
    RECTL Span(LONG from, LONG to) const {
        return vertical ? RECTL{0, cy - to, cx, cy - from} : RECTL{from, 0, to, cy};
    }
    LONG AxisOf(POINTL pt) const { return vertical ? cy - 1 - pt.y : pt.x; }
};

bool IsEmpty(const State& state) { return state.first >= state.last; }

LONG ThumbLength(const State& state, LONG shaft, bool vertical) {
    LONG size = SystemValue(vertical ? SV_CYVSLIDER : SV_CXHSLIDER);
    if (state.visible > 0 && state.total > 0)
        size = std::max(kMinThumb, shaft * std::min(state.visible, state.total) / state.total);
    return std::min(size, shaft);
}

// Where the thumb starts for a position, on a layout with its thumb sized.
LONG ThumbStart(const Layout& layout, const State& state, SHORT pos) {
    const LONG range = LONG(state.last) - state.first;
    if (range <= 0) return layout.ShaftStart();
    return layout.ShaftStart() + LONG(int64_t(layout.Travel()) * (pos - state.first) / range);
}

// The position whose thumb starts nearest to start.
SHORT PosAt(const Layout& layout, const State& state, LONG start) {
    const LONG travel = layout.Travel();
    if (travel <= 0) return state.pos;
    const LONG range = LONG(state.last) - state.first;
    const LONG offset = std::clamp<LONG>(start - layout.ShaftStart(), 0, travel);
    return Clamp(state, state.first + LONG((int64_t(offset) * range + travel / 2) / travel));
}

Layout LayoutOf(HWND hwnd, const State& state, SHORT pos) {
    Layout layout;
    RECTL rect{};
    WinQueryWindowRect(hwnd, &rect);
    layout.vertical = IsVertical(hwnd);
    layout.cx = rect.xRight;
    layout.cy = rect.yTop;
    layout.length = layout.vertical ? layout.cy : layout.cx;
    layout.arrow = std::min(SystemValue(layout.vertical ? SV_CYVSCROLLARROW : SV_CXHSCROLLARROW),
                            layout.length / 2);
    const LONG shaft = layout.ShaftEnd() - layout.ShaftStart();
    if (!IsEmpty(state) && shaft >= kMinThumb) {
        layout.thumb = ThumbLength(state, shaft, layout.vertical);
        layout.thumbAt = ThumbStart(layout, state, pos);
    }
    return layout;
}

bool IsActive(HWND hwnd, const State& state) { return !IsEmpty(state) && WinIsWindowEnabled(hwnd); }

Part PartAt(const Layout& layout, LONG at) {
    if (at < layout.ShaftStart()) return Part::LineUp;
    if (at >= layout.ShaftEnd()) return Part::LineDown;
    if (layout.thumb == 0) return Part::None;
    if (at < layout.thumbAt) return Part::PageUp;
    if (at >= layout.thumbAt + layout.thumb) return Part::PageDown;
    return Part::Thumb;
}

USHORT CommandOf(Part part) {
    switch (part) {
        case Part::LineUp:
            return SB_LINEUP;
        case Part::LineDown:
            return SB_LINEDOWN;
        case Part::PageUp:
            return SB_PAGEUP;
        case Part::PageDown:
            return SB_PAGEDOWN;
        default:
            return SB_ENDSCROLL;
    }
}

// Tells the owner; answers whether the bar outlived the call (the owner
// may destroy it; a window destroyed inside its own procedure keeps its
// handle until the procedure returns, without its state).
bool Notify(HWND hwnd, SHORT pos, USHORT command) {
    const ULONG msg = IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), msg, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
               MPFROM2SHORT(pos, command));
    return FindWindow(hwnd) != nullptr && StateOf(hwnd) != nullptr;
}

void Redraw(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// ---- Painting ------------------------------------------------------------------

void Fill(HPS hps, RECTL rect, LONG colour) { WinFillRect(hps, &rect, colour); }

// A raised (or, pressed, sunken) three-dimensional box.
void Bevel(HPS hps, const RECTL& rect, bool pressed) {
    const LONG topLeft = pressed ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
    const LONG bottomRight = pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
    Fill(hps, rect, SYSCLR_BUTTONMIDDLE);
    Fill(hps, {rect.xLeft, rect.yTop - 1, rect.xRight, rect.yTop}, topLeft);
    Fill(hps, {rect.xLeft, rect.yBottom, rect.xLeft + 1, rect.yTop}, topLeft);
    Fill(hps, {rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + 1}, bottomRight);
    Fill(hps, {rect.xRight - 1, rect.yBottom, rect.xRight, rect.yTop}, bottomRight);
}

// A triangle in the middle of rect pointing up, down, left or right: rows
// (or columns) one pel apart, one pel wider on each side per step back.
void Triangle(HPS hps, const RECTL& rect, Part part, bool vertical, LONG colour, LONG shift) {
    const LONG cx = (rect.xLeft + rect.xRight) / 2 + shift;
    const LONG cy = (rect.yBottom + rect.yTop) / 2 - shift;
    const LONG steps =
        std::max<LONG>(1, std::min(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom) / 3);
    const bool towardsStart = part == Part::LineUp;
    for (LONG i = 0; i < steps; ++i) {
        const LONG apart = (towardsStart ? steps / 2 - i : i - steps / 2);
        if (vertical)
            Fill(hps, {cx - i, cy + apart, cx + i + 1, cy + apart + 1}, colour);
        else
            Fill(hps, {cx - apart, cy - i, cx - apart + 1, cy + i + 1}, colour);
    }
}

void PaintArrow(HPS hps, const Layout& layout, Part part, bool pressed, bool active) {
    const RECTL rect = part == Part::LineUp ? layout.Span(0, layout.arrow)
                                            : layout.Span(layout.ShaftEnd(), layout.length);
    if (rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
    Bevel(hps, rect, pressed);
    Triangle(hps, rect, part, layout.vertical, active ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK,
             pressed ? 1 : 0);
}

// An outline of the thumb where it is dragged to.
void Outline(HPS hps, const RECTL& rect) {
    Fill(hps, {rect.xLeft, rect.yTop - 1, rect.xRight, rect.yTop}, SYSCLR_WINDOWTEXT);
    Fill(hps, {rect.xLeft, rect.yBottom, rect.xLeft + 1, rect.yTop}, SYSCLR_WINDOWTEXT);
    Fill(hps, {rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + 1}, SYSCLR_WINDOWTEXT);
    Fill(hps, {rect.xRight - 1, rect.yBottom, rect.xRight, rect.yTop}, SYSCLR_WINDOWTEXT);
}

void Paint(HWND hwnd, const State& state) {
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (hps == 0) {
        WinValidateRect(hwnd, nullptr, FALSE);
        return;
    }
    const bool active = IsActive(hwnd, state);
    const bool dragging = state.pressed == Part::Thumb;
    const bool autoTrack = (WinQueryWindowULong(hwnd, QWL_STYLE) & SBS_AUTOTRACK) != 0;
    const Layout layout = LayoutOf(hwnd, state, dragging && autoTrack ? state.trackPos : state.pos);
    Fill(hps, layout.Span(layout.ShaftStart(), layout.ShaftEnd()), SYSCLR_SCROLLBAR);
    PaintArrow(hps, layout, Part::LineUp, state.pressed == Part::LineUp, active);
    PaintArrow(hps, layout, Part::LineDown, state.pressed == Part::LineDown, active);
    if (active && layout.thumb > 0) {
        Bevel(hps, layout.Span(layout.thumbAt, layout.thumbAt + layout.thumb), false);
        if (dragging && !autoTrack) {
            const LONG at = ThumbStart(layout, state, state.trackPos);
            Outline(hps, layout.Span(at, at + layout.thumb));
        }
    }
    WinEndPaint(hps);
}

// ---- Messages --------------------------------------------------------------------

MRESULT Create(HWND hwnd, const SBCDATA* data) {
    State* state = new (std::nothrow) State;
    if (!state) return MRFROMLONG(TRUE);
    if (data && data->cb >= sizeof(SBCDATA) && data->posFirst <= data->posLast) {
        state->first = data->posFirst;
        state->last = data->posLast;
        state->pos = Clamp(*state, data->posThumb);
        state->visible = data->cVisible;
        state->total = data->cTotal;
    }
    if (WinSetWindowPtr(hwnd, kStateWord, state)) return MRFROMLONG(FALSE);
    delete state;
    return MRFROMLONG(TRUE);
}

void Destroy(HWND hwnd) {
    State* state = StateOf(hwnd);
    if (!state) return;
    StopSystemTimer(hwnd, TID_SCROLL);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, 0);
    WinSetWindowPtr(hwnd, kStateWord, nullptr);
    delete state;
}

MRESULT SetScrollBar(HWND hwnd, State& state, SHORT pos, SHORT first, SHORT last) {
    if (first > last) return MRFROMLONG(FALSE);
    state.first = first;
    state.last = last;
    state.pos = Clamp(state, pos);
    Redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT SetPos(HWND hwnd, State& state, SHORT pos) {
    state.pos = Clamp(state, pos);
    Redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT SetThumbSize(HWND hwnd, State& state, SHORT visible, SHORT total) {
    state.visible = std::max<SHORT>(visible, 0);
    state.total = std::max<SHORT>(total, 0);
    Redraw(hwnd);
    return MRFROMLONG(TRUE);
}

bool Repeats(Part part) { return part != Part::None && part != Part::Thumb; }

// The repeat of a held arrow or shaft press: the command again while the
// pointer stays on the part pressed (for the shaft: until the thumb reaches
// the pointer).
void Repeat(HWND hwnd) {
    State* state = StateOf(hwnd);
    if (!state || !Repeats(state->pressed)) return;
    StartSystemTimer(hwnd, TID_SCROLL, ULONG(SystemValue(SV_SCROLLRATE)), Repeat);
    const Layout layout = LayoutOf(hwnd, *state, state->pos);
    if (PartAt(layout, state->at) == state->pressed)
        Notify(hwnd, state->pos, CommandOf(state->pressed));
}

void Press(HWND hwnd, State& state, POINTL pt) {
    if (!IsActive(hwnd, state) || state.pressed != Part::None) return;
    const Layout layout = LayoutOf(hwnd, state, state.pos);
    state.at = layout.AxisOf(pt);
    const Part part = PartAt(layout, state.at);
    if (part == Part::None) return;
    state.pressed = part;
    state.grab = state.at - layout.thumbAt;
    state.trackPos = state.pos;
    WinSetCapture(HWND_DESKTOP, hwnd);
    Redraw(hwnd);
    if (part == Part::Thumb) return;
    StartSystemTimer(hwnd, TID_SCROLL, ULONG(SystemValue(SV_FIRSTSCROLLRATE)), Repeat);
    Notify(hwnd, state.pos, CommandOf(part));
}

// Answers whether the bar outlived its notification.
bool Move(HWND hwnd, State& state, POINTL pt) {
    if (state.pressed == Part::None) return true;
    const Layout layout = LayoutOf(hwnd, state, state.pos);
    state.at = layout.AxisOf(pt);
    if (state.pressed != Part::Thumb) return true;
    const SHORT pos = PosAt(layout, state, state.at - state.grab);
    if (pos == state.trackPos) return true;
    state.trackPos = pos;
    Redraw(hwnd);
    return Notify(hwnd, pos, SB_SLIDERTRACK);
}

void Release(HWND hwnd, State& state) {
    const Part part = state.pressed;
    if (part == Part::None) return;
    state.pressed = Part::None;
    StopSystemTimer(hwnd, TID_SCROLL);
    if (WinQueryCapture(HWND_DESKTOP) == hwnd) WinSetCapture(HWND_DESKTOP, 0);
    Redraw(hwnd);
    if (part == Part::Thumb)
        Notify(hwnd, state.trackPos, SB_SLIDERPOSITION);
    else
        Notify(hwnd, state.pos, SB_ENDSCROLL);
}

// The command of a key for the bar's orientation; SB_SLIDERPOSITION for
// Home and End (to the first or last position); 0 for another key.
USHORT KeyCommand(USHORT vkey, bool vertical) {
    switch (vkey) {
        case VK_UP:
            return vertical ? SB_LINEUP : 0;
        case VK_DOWN:
            return vertical ? SB_LINEDOWN : 0;
        case VK_LEFT:
            return vertical ? 0 : SB_LINELEFT;
        case VK_RIGHT:
            return vertical ? 0 : SB_LINERIGHT;
        case VK_PAGEUP:
            return SB_PAGEUP;
        case VK_PAGEDOWN:
            return SB_PAGEDOWN;
        case VK_HOME:
        case VK_END:
            return SB_SLIDERPOSITION;
        default:
            return 0;
    }
}

// A key press sends its command, its release SB_ENDSCROLL; answers whether
// the key was the bar's.
bool Key(HWND hwnd, State& state, USHORT flags, USHORT vkey) {
    if (!(flags & KC_VIRTUALKEY) || !IsActive(hwnd, state)) return false;
    const USHORT command = KeyCommand(vkey, IsVertical(hwnd));
    if (command == 0) return false;
    if (flags & KC_KEYUP) {
        if (state.heldKey != vkey) return true;
        state.heldKey = 0;
        Notify(hwnd, state.pos, SB_ENDSCROLL);
        return true;
    }
    state.heldKey = vkey;
    const SHORT pos = vkey == VK_HOME ? state.first : vkey == VK_END ? state.last : state.pos;
    Notify(hwnd, pos, command);
    return true;
}

POINTL PointOf(MPARAM mp1) { return POINTL{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))}; }

MRESULT EXPENTRY ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return Create(hwnd, static_cast<const SBCDATA*>(mp1));
    State* state = StateOf(hwnd);
    if (!state) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_DESTROY:
            Destroy(hwnd);
            return nullptr;
        case WM_PAINT:
            Paint(hwnd, *state);
            return nullptr;
        case WM_SIZE:
        case WM_ENABLE:
            Redraw(hwnd);
            return nullptr;
        case SBM_SETSCROLLBAR:
            return SetScrollBar(hwnd, *state, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT1FROMMP(mp2)),
                                SHORT(SHORT2FROMMP(mp2)));
        case SBM_SETPOS:
            return SetPos(hwnd, *state, SHORT(SHORT1FROMMP(mp1)));
        case SBM_QUERYPOS:
            return MRFROMSHORT(state->pos);
        case SBM_QUERYRANGE:
            return MRFROM2SHORT(state->first, state->last);
        case SBM_SETTHUMBSIZE:
            return SetThumbSize(hwnd, *state, SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1)));
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            Press(hwnd, *state, PointOf(mp1));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1UP:
            Release(hwnd, *state);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            Move(hwnd, *state, PointOf(mp1));
            break;
        case WM_CHAR:
            if (Key(hwnd, *state, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2))) return MRFROMLONG(TRUE);
            break;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// Two pointer-wide words: the program's QWL_USER and the bar's state.
const StandardClass kScrollBarClass = {8, ScrollBarProc, CS_PARENTCLIP | CS_SYNCPAINT, 8};

}  // namespace tsr::win
