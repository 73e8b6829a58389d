// The dispatch of a window object: its handler table, the routing of control
// messages to the objects of their controls, the virtual handler of each
// message (the drag conversation's go through the drag code), the paint path
// and the platform's default processing.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <new>

#include "windowchain.h"

using tsr::window::FromReply;

namespace {

// Bit 15 of a WM_SYSCOMMAND's command: one of the platform's system commands.
constexpr uintptr_t kSystemCommand = 0x8000;

bool isButtonMessage(uint32_t msg) {
    return (msg >= WM_BUTTON1DOWN && msg <= WM_BUTTON3DBLCLK) || msg == WM_BUTTON1CLICK ||
           msg == WM_BUTTON2CLICK || msg == WM_BUTTON3CLICK;
}

}  // namespace

long wWindow::Dispatch(wMessage m) {
    if (!(m.flags & wMsgReflected)) {
        unsigned short id = m.GetId();
        if (table)
            if (DispatchVector* entry = table->Lookup(m.msg, id)) return entry->Call(m);
        // A control message (commands only from a push button or source 0)
        // goes first to the object of its control.
        HWND hwnd = GetWindowHandle();
        if (m.IsControl() && hwnd) {
            HWND child = WinWindowFromID(hwnd, static_cast<ULONG>(static_cast<int16_t>(id)));
            auto* object =
                child ? static_cast<wWindow*>(WinQueryWindowPtr(child, QWL_USER)) : nullptr;
            if (object) {
                m.window = object;
                m.flags |= wMsgReflected;
                return object->Dispatch(m);
            }
        }
    }
    return dispatchById(m);
}

long wWindow::dispatchById(wMessage& m) {
    switch (m.msg) {
        case WM_CREATE:
            return Create(wCreateMsg(m));
        case WM_DESTROY:
            return Destroy(m);
        case WM_MOVE:
            return Move(m);
        case WM_SIZE:
            return Size(wSizeMsg(m));
        case WM_ACTIVATE:
            return Activate(wActivateMsg(m));
        case WM_SETFOCUS:
            return FocusChange(wFocusChangeMsg(m));
        case WM_COMMAND:
            return commandMessage(m);
        case WM_SYSCOMMAND:
            if (reinterpret_cast<uintptr_t>(m.mp1) & kSystemCommand) return Default(m);
            return commandMessage(m);
        case WM_PAINT:
            return paintMessage(m);
        case WM_TIMER:
            return TimeOut(wTimerMsg(m));
        case WM_SEM1:
        case WM_SEM2:
        case WM_SEM3:
        case WM_SEM4:
            return SemSignal(wSemaphoreMsg(m.msg, m.mp1, m.mp2, m.window));
        case WM_CLOSE:
            if (!Close(m)) return 0;
            WinPostMsg(GetWindowHandle(), WM_QUIT, nullptr, nullptr);
            return 1;
        case WM_CONTROL:
            return Control(wControlMsg(m));
        case WM_VSCROLL:
        case WM_HSCROLL:
            return ScrollBarChange(wScrollBarMsg(m));
        case WM_INITDLG:
            return InitDlg(wInitDlgMsg(m));
        case WM_SAVEAPPLICATION:
            return SaveApplication(m);
        case WM_MOUSEMOVE:
            return MouseMove(wMouseMoveMsg(m));
        case WM_CHAR:
            return KeyStroke(wKeyStrokeMsg(m));
        case WM_BEGINDRAG:
            return BeginDrag(wBeginDragMsg(m));
        default:
            break;
    }
    if (isButtonMessage(m.msg)) return ButtonClick(wButtonClickMsg(m.msg, m.mp1, m.mp2, m.window));
    long reply = 0;
    if (DispatchDragMessage(*this, m.msg, m.mp1, m.mp2, reply)) return reply;
    return Default(m);
}

long wWindow::commandMessage(wMessage& m) {
    switch (wMessage::Low(m.mp2)) {
        case CMDSRC_MENU:
        case CMDSRC_ACCELERATOR:
            return MenuCommand(wCommandMsg(m));
        case CMDSRC_PUSHBUTTON:
            return PushButtonCommand(wCommandMsg(m));
        default:
            return Control(wControlMsg(m));
    }
}

// A window that paints through its presentation space (a temporary one
// when it has none) paints after the default processing has validated it,
// clipped to what was invalid; a control paints itself; every other window
// paints inside the paint bracket.
long wWindow::paintMessage(wMessage& m) {
    if (kind & kindPaintPS) {
        if (!presSpace) {
            presSpace = new (std::nothrow) wPresSpace(this, wPelUnits, 0);
            if (!presSpace) return Default(m);
            presSpace->MarkTemporary();
        }
        long result;
        {
            wRectl rectangles[4];
            wRegion update(presSpace, rectangles, 1);
            WinQueryUpdateRegion(GetWindowHandle(), update.GetHandle());
            result = Default(m);
            paintHandle = static_cast<uint32_t>(presSpace->GetHandle());
            update.SetAsClipRegion();
            Paint();
        }
        if (presSpace->IsTemporary()) {
            delete presSpace;
            presSpace = nullptr;
            paintHandle = 0;
        }
        return result;
    }
    if (kind & kindControl) return Default(m);
    BeginPaint();
    Paint();
    EndPaint();
    return 0;
}

long wWindow::Default(wMessage m) {
    HWND hwnd = m.window ? m.window->GetWindowHandle() : GetWindowHandle();
    if (m.flags & wMsgSubclassed) {
        auto* object = static_cast<wWindow*>(WinQueryWindowPtr(GetWindowHandle(), QWL_USER));
        if (object && object->savedProc)
            return FromReply(object->savedProc(hwnd, m.msg, m.mp1, m.mp2));
    }
    return FromReply(WinDefWindowProc(hwnd, m.msg, m.mp1, m.mp2));
}
