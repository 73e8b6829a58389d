// Input: the keyboard state table, the pointer's position, hit testing, and
// the routing of mouse and key input into the queues' input lists.
//
// Mouse input goes to the capture window, else to the deepest visible
// window under the pointer.  A change of position makes WM_MOUSEMOVE; a
// change of a button makes WM_BUTTONnDOWN (WM_BUTTONnDBLCLK for a second
// press on the same window within SV_DBLCLKTIME and SV_CXDBLCLK) or
// WM_BUTTONnUP, followed by WM_BUTTONnCLICK when the pointer did not move
// since the press.  Moving SV_CXMOTIONSTART or more with button 2 held makes
// WM_BEGINDRAG for the window the button was pressed on, once per press.
// Pressing a button activates the window's top-level window and gives the
// window the focus (unless the focus lies inside it already).
//
// Mouse messages carry the position in the receiver's coordinates in mp1
// (x low, y high, signed 16 bits); mp2 holds the hit-test code 0 in its low
// half and the KC_SHIFT, KC_CTRL and KC_ALT flags of the keys held in its
// high half (WM_BEGINDRAG: mp1 TRUE for the mouse, mp2 the position).  Keys
// go as WM_CHAR to the focus window (the active window is the top-level
// window that holds it).  Each
// queued message's ptl is the pointer's desktop position and its time the
// moment of the input.
#include "input.h"

#include <os2/tsrdisplay.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace tsr::win {
namespace {

constexpr unsigned kButtons = 3;
constexpr ULONG kButtonFlags = TSR_BUTTON1 | TSR_BUTTON2 | TSR_BUTTON3;

struct KeyTable {
    std::mutex lock;
    std::array<BYTE, 256> state{};
};

constinit Immortal<KeyTable> keyTable;

KeyTable& Keys() { return *keyTable; }

// Under the table's lock: a key goes down or up.  Each press flips its
// toggle bit.
void SetKey(KeyTable& keys, USHORT vkey, bool down) {
    BYTE& state = keys.state[vkey & 0xFF];
    if (down && !(state & 0x80)) state ^= 0x01;
    state = static_cast<BYTE>(down ? state | 0x80 : state & ~0x80);
}

void PressKey(USHORT vkey, bool down) {
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> hold(keys.lock);
    SetKey(keys, vkey, down);
}

// KC_SHIFT, KC_CTRL and KC_ALT for the keys held.
USHORT ShiftFlags() {
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> hold(keys.lock);
    USHORT flags = 0;
    if (keys.state[VK_SHIFT] & 0x80) flags |= KC_SHIFT;
    if (keys.state[VK_CTRL] & 0x80) flags |= KC_CTRL;
    if (keys.state[VK_ALT] & 0x80) flags |= KC_ALT;
    return flags;
}

// ---- The mouse -------------------------------------------------------------------

struct ButtonState {
    bool down = false;
    bool moved = false;    // since the press
    bool dragged = false;  // WM_BEGINDRAG made for this press
    HWND window = 0;       // pressed on
    POINTL at{0, 0};       // where, on the desktop
    ULONG time = 0;
    bool wasDouble = false;  // the press was a double click
};

struct MouseState {
    std::mutex lock;
    POINTL position{0, 0};
    std::array<ButtonState, kButtons> buttons{};
};

MouseState& Mouse() {
    static MouseState* mouse = new MouseState();  // outlives every thread
    return *mouse;
}

constexpr ULONG kDownMsg[kButtons] = {WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
constexpr ULONG kUpMsg[kButtons] = {WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
constexpr ULONG kDoubleMsg[kButtons] = {WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
constexpr ULONG kClickMsg[kButtons] = {WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};
constexpr USHORT kButtonKey[kButtons] = {VK_BUTTON1, VK_BUTTON2, VK_BUTTON3};
constexpr unsigned kDragButton = 1;  // button 2 drags

bool Near(POINTL a, POINTL b, LONG distance) {
    return std::llabs(int64_t{a.x} - b.x) < distance && std::llabs(int64_t{a.y} - b.y) < distance;
}

// What one injection makes: messages to post, and the window a press
// gives the focus to.  Built under the mouse's lock, carried out after.
struct Delivery {
    std::vector<QMSG> messages;
    HWND pressed = 0;
};

// Under WindowLock: the screen's rectangle keeps the point.
POINTL ClampToScreen(POINTL pt) {
    const Window& desktop = *SystemWindow(HWND_DESKTOP);
    pt.x = pt.x < 0 ? 0 : (pt.x >= desktop.cx ? desktop.cx - 1 : pt.x);
    pt.y = pt.y < 0 ? 0 : (pt.y >= desktop.cy ? desktop.cy - 1 : pt.y);
    return pt;
}

// Whether the window or one of its ancestors is disabled.  Under WindowLock.
bool Disabled(const Window& window) {
    for (const Window* w = &window; w; w = w->parent)
        if (w->style & WS_DISABLED) return true;
    return false;
}

// The window that mouse input at pt goes to, or 0: a disabled window (one
// under a modal message box, say) takes none.  Under WindowLock.
HWND MouseTarget(POINTL pt, HWND capture) {
    if (capture) return capture;
    Window* window = WindowAt(*SystemWindow(HWND_DESKTOP), pt, true);
    if (!window || !window->hmq.load(std::memory_order_relaxed) || Disabled(*window)) return 0;
    return window->handle.load();
}

// The position of desktop point pt in hwnd's coordinates, packed as two
// signed 16-bit values.  Under WindowLock.
MPARAM WindowPosition(HWND hwnd, POINTL pt) {
    Window* window = FindWindow(hwnd);
    POINTL origin = window ? DesktopOrigin(*window) : POINTL{0, 0};
    return MPFROM2SHORT(static_cast<SHORT>(int64_t{pt.x} - origin.x),
                        static_cast<SHORT>(int64_t{pt.y} - origin.y));
}

void Add(Delivery& delivery, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, POINTL pt, ULONG time) {
    if (hwnd == 0) return;
    QMSG message{};
    message.hwnd = hwnd;
    message.msg = msg;
    message.mp1 = mp1;
    message.mp2 = mp2;
    message.time = time;
    message.ptl = pt;
    delivery.messages.push_back(message);
}

// Under both locks: the messages of a button that went down.
void Press(Delivery& delivery, ButtonState& button, unsigned index, HWND target, POINTL pt,
           ULONG time, MPARAM flags) {
    bool isDouble = !button.wasDouble && button.window == target && target != 0 &&
                    time - button.time <= static_cast<ULONG>(SystemValue(SV_DBLCLKTIME)) &&
                    Near(button.at, pt, SystemValue(SV_CXDBLCLK));
    button = ButtonState{true, false, false, target, pt, time, isDouble};
    ULONG msg = isDouble ? kDoubleMsg[index] : kDownMsg[index];
    Add(delivery, target, msg, WindowPosition(target, pt), flags, pt, time);
    if (!delivery.pressed) delivery.pressed = target;
}

// Under both locks: the messages of a button that went up.
void Release(Delivery& delivery, ButtonState& button, unsigned index, HWND target, POINTL pt,
             ULONG time, MPARAM flags) {
    button.down = false;
    Add(delivery, target, kUpMsg[index], WindowPosition(target, pt), flags, pt, time);
    if (!button.moved && target == button.window)
        Add(delivery, target, kClickMsg[index], WindowPosition(target, pt), flags, pt, time);
}

// Under both locks: the pointer moved to pt.
void Move(Delivery& delivery, MouseState& mouse, HWND target, POINTL pt, ULONG time, MPARAM flags) {
    Add(delivery, target, WM_MOUSEMOVE, WindowPosition(target, pt), flags, pt, time);
    for (ButtonState& button : mouse.buttons)
        if (button.down) button.moved = true;
    ButtonState& drag = mouse.buttons[kDragButton];
    if (drag.down && !drag.dragged && drag.window &&
        !Near(drag.at, pt, SystemValue(SV_CXMOTIONSTART))) {
        drag.dragged = true;
        Add(delivery, drag.window, WM_BEGINDRAG, MPFROMLONG(TRUE), WindowPosition(drag.window, pt),
            pt, time);
    }
}

Delivery Route(POINTL requested, ULONG flButtons, HWND capture) {
    Delivery delivery;
    ULONG time = CurrentTime();
    MPARAM flags = MPFROM2SHORT(0, ShiftFlags());
    MouseState& mouse = Mouse();
    std::lock_guard<std::mutex> holdMouse(mouse.lock);
    std::lock_guard<std::mutex> holdWindows(WindowLock());
    POINTL pt = ClampToScreen(requested);
    HWND target = MouseTarget(pt, capture);
    if (pt.x != mouse.position.x || pt.y != mouse.position.y) {
        mouse.position = pt;
        Move(delivery, mouse, target, pt, time, flags);
    }
    for (unsigned i = 0; i < kButtons; ++i) {
        bool down = (flButtons >> i) & 1;
        ButtonState& button = mouse.buttons[i];
        if (down == button.down) continue;
        if (down)
            Press(delivery, button, i, target, pt, time, flags);
        else
            Release(delivery, button, i, target, pt, time, flags);
        PressKey(kButtonKey[i], down);
    }
    return delivery;
}

void Deliver(const QMSG& message) {
    Window* window = TableWindow(message.hwnd);
    HMQ hmq = window ? window->hmq.load(std::memory_order_relaxed) : 0;
    Queue* queue = FindQueue(hmq);
    if (queue) queue->PostInput(hmq, message);
}

// Feeds the pointer's new state to the windows.
bool InjectMouse(POINTL pt, ULONG flButtons) {
    Delivery delivery;
    try {
        delivery = Route(pt, flButtons, CaptureWindow());
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return false;
    }
    if (delivery.pressed) FocusOnPress(delivery.pressed);
    for (const QMSG& message : delivery.messages) Deliver(message);
    return true;
}

ULONG HeldButtons() {
    MouseState& mouse = Mouse();
    std::lock_guard<std::mutex> hold(mouse.lock);
    ULONG held = 0;
    for (unsigned i = 0; i < kButtons; ++i)
        if (mouse.buttons[i].down) held |= 1u << i;
    return held;
}

// Whether pt (in the parent's coordinates) lies in the window.
bool Contains(const Window& window, POINTL pt) {
    return pt.x >= window.x && pt.y >= window.y && int64_t{pt.x} - window.x < window.cx &&
           int64_t{pt.y} - window.y < window.cy;
}

}  // namespace

Window* WindowAt(Window& parent, POINTL pt, bool children) {
    for (Window* child = parent.top; child; child = child->below) {
        if (!(child->style & WS_VISIBLE) || !Contains(*child, pt)) continue;
        if (!children) return child;
        return WindowAt(*child, POINTL{pt.x - child->x, pt.y - child->y}, true);
    }
    bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < parent.cx && pt.y < parent.cy;
    return inside ? &parent : nullptr;
}

}  // namespace tsr::win

using namespace tsr::win;

extern "C" {

LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey) {
    if (hwndDesktop != HWND_DESKTOP || vkey < 0 || vkey > 255) return 0;
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    BYTE b = keys.state[static_cast<size_t>(vkey)];
    return (b & 0x01) | ((b & 0x80) ? 0x8000 : 0);
}

BOOL APIENTRY WinSetKeyboardStateTable(HWND hwndDesktop, PBYTE pKeyStateTable, BOOL fSet) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    if (!pKeyStateTable) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    if (fSet)
        std::memcpy(keys.state.data(), pKeyStateTable, keys.state.size());
    else
        std::memcpy(pKeyStateTable, keys.state.data(), keys.state.size());
    return TRUE;
}

BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    if (!pptl) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    MouseState& mouse = Mouse();
    std::lock_guard<std::mutex> hold(mouse.lock);
    *pptl = mouse.position;
    return TRUE;
}

// Moves the pointer as the mouse would (the windows see WM_MOUSEMOVE).
BOOL APIENTRY WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    return InjectMouse(POINTL{x, y}, HeldButtons());
}

HWND APIENTRY WinWindowFromPoint(HWND hwndParent, PPOINTL pptl, BOOL fChildren) {
    if (!pptl) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    return WithWindow(hwndParent, HWND{0}, [&](Window& parent) -> HWND {
        return HandleOf(WindowAt(parent, *pptl, fChildren != FALSE));
    });
}

BOOL APIENTRY TsrInjectMouse(LONG x, LONG y, ULONG flButtons) {
    if (flButtons & ~kButtonFlags) {
        tsr::pm::RecordError(PMERR_INVALID_FLAG);
        return FALSE;
    }
    return InjectMouse(POINTL{x, y}, flButtons);
}

// Answers FALSE when no window has the focus (the key goes nowhere).
BOOL APIENTRY TsrInjectKey(USHORT fsFlags, USHORT usChar, USHORT usVKey) {
    if (usVKey > 0xFF) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    if ((fsFlags & KC_VIRTUALKEY) && usVKey != 0) PressKey(usVKey, !(fsFlags & KC_KEYUP));
    HWND target = FocusWindow();
    if (target == 0) return FALSE;
    QMSG message{};
    message.hwnd = target;
    message.msg = WM_CHAR;
    message.mp1 = MPFROMSH2CH(fsFlags | ShiftFlags(), 1, 0);
    message.mp2 = MPFROM2SHORT(usChar, usVKey);
    message.time = CurrentTime();
    WinQueryPointerPos(HWND_DESKTOP, &message.ptl);
    Deliver(message);
    return TRUE;
}

}  // extern "C"
