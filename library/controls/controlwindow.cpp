// The common base of the control objects: creating or wrapping a control,
// its QWL_USER word, reflected notifications, subclassing and the text.
#include <os2/pmwin.h>
#include <tessera/controls.h>

#include <memory>
#include <new>

namespace {

// Ties a C++ object to a control window, either one it creates and later destroys or an existing
// one it only attaches to. The window's QWL_USER word holds the object's address, which links the
// control back to its object. Reflected notifications are passed on to the owner; other messages
// go to the base window. A derived class that creates its control uses the constructor taking only
// a parent and then calls CreateControl.
constexpr uint32_t kControlKind = wWindow::kindUnchained | wWindow::kindControl;

HWND handleOf(const wWindow* window) {
    return window ? static_cast<HWND>(window->GetWindowHandle()) : 0;
}

// The low 16 bits of a coordinate or size, taken as signed.
LONG low16(long value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace

wControlWindow::wControlWindow() : wWindow(0) { kind = kControlKind; }

wControlWindow::wControlWindow(wWindow* parentWindow) : wWindow(0), ownsWindow(1) {
    kind = kControlKind;
    parent = owner = parentWindow;
}

wControlWindow::wControlWindow(wWindow* parentWindow, unsigned short id) : wWindow(0) {
    kind = kControlKind;
    parent = owner = parentWindow;
    HWND hwnd = WinWindowFromID(handleOf(parentWindow), id);
    SetWindowHandle(hwnd);
    // A word already in use is left alone, and the object is marked as sharing. The mark is also
    // set if no control with this id was found.
    if (hwnd && !WinQueryWindowPtr(hwnd, QWL_USER))
        WinSetWindowPtr(hwnd, QWL_USER, this);
    else
        kind |= kindSharedWord;
}

wControlWindow::~wControlWindow() {
    HWND hwnd = GetWindowHandle();
    if (ownsWindow) {
        WinDestroyWindow(hwnd);
        // The handle is cleared so that the base destructor does not meet a destroyed window.
        SetWindowHandle(0);
    } else if (hwnd && WinQueryWindowPtr(hwnd, QWL_USER) == this) {
        // Only a word this object wrote: the owner no longer routes to it.
        WinSetWindowPtr(hwnd, QWL_USER, nullptr);
    }
}

void wControlWindow::CreateControl(const char* cls, unsigned short id, wPointl pos, wDimension size,
                                   unsigned long style, const char* text) {
    char* className = const_cast<char*>(cls);
    // The object is announced before creation because the window may receive messages before
    // WinCreateWindow returns its handle.
    SetCreateWindowPointer(this, className);
    HWND parentHandle = handleOf(parent);
    HWND hwnd = WinCreateWindow(parentHandle, reinterpret_cast<PCSZ>(cls),
                                reinterpret_cast<PCSZ>(text ? text : ""), static_cast<ULONG>(style),
                                low16(pos.x), low16(pos.y), low16(size.cx), low16(size.cy),
                                parentHandle, HWND_TOP, id, nullptr, nullptr);
    // No client window consumed the pending object: never bind it later.
    SetCreateWindowPointer(nullptr, className);
    SetWindowHandle(hwnd);
    if (hwnd) WinSetWindowPtr(hwnd, QWL_USER, this);
}

long wControlWindow::Send(uint32_t msg, uintptr_t mp1, uintptr_t mp2) {
    void* reply = WinSendMsg(GetWindowHandle(), msg, reinterpret_cast<void*>(mp1),
                             reinterpret_cast<void*>(mp2));
    return static_cast<long>(reinterpret_cast<intptr_t>(reply));
}

long wControlWindow::Dispatch(wMessage m) {
    if (!(m.flags & wMsgReflected)) return wWindow::Dispatch(m);
    if (!owner) return 0;
    // The reflected flag stays set, so an owner that is itself a control and uses this version
    // passes the message on to its own owner.
    m.window = owner;
    return owner->Dispatch(m);
}

// Unlike Dispatch, this enters the owner at Control, with the message already unpacked.
long wControlWindow::ReturnToOwner(wControlMsg m) {
    if (!owner) return 0;
    m.window = owner;
    return owner->Control(m);
}

long wControlWindow::EnableSubclassedEvents() {
    HWND hwnd = GetWindowHandle();
    if (!hwnd) return 0;
    // Subclassing twice would save the library's own procedure as the previous one, and the
    // original would be lost.
    if (savedProc) return 1;
    // The word is set before the procedure is exchanged, so the new procedure never runs while the
    // word lacks this object.
    WinSetWindowPtr(hwnd, QWL_USER, this);
    // The word is this object's now, and the destructor clears it.
    kind &= ~kindSharedWord;
    savedProc = WinSubclassWindow(hwnd, TesseraControlWindowProc);
    return 1;
}

bString wControlWindow::GetText() {
    LONG length = WinQueryWindowTextLength(GetWindowHandle());
    if (length <= 0) return bString();
    // One byte is added for the terminator. A failed allocation gives an empty string, the same
    // result as a control without text.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
    if (!buffer) return bString();
    LONG copied =
        WinQueryWindowText(GetWindowHandle(), length + 1, reinterpret_cast<PCH>(buffer.get()));
    // The count actually copied is used, since the text may have become shorter after its length
    // was queried.
    return bString::FromText(buffer.get(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

unsigned short wControlWindow::GetText(char* buffer, unsigned short size) {
    // The count is limited by size, itself 16 bits wide, so the narrowing loses nothing.
    return static_cast<unsigned short>(
        WinQueryWindowText(GetWindowHandle(), size, reinterpret_cast<PCH>(buffer)));
}

long wControlWindow::TextLength() { return WinQueryWindowTextLength(GetWindowHandle()); }

long wControlWindow::SetText(const char* text) {
    return WinSetWindowText(GetWindowHandle(), reinterpret_cast<PCSZ>(text));
}
