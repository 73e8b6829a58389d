// Window objects: construction and the thread's window chain, creating and
// destroying the platform window, enumeration, the handler table and the
// default virtual handlers.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

#include <bit>
#include <new>

#include "windowchain.h"

namespace tsr::window {

// Ties window objects to platform windows through the calling thread's thread object, which holds
// a linked chain of wWindow objects and one pending window. The constructor appends to the chain
// and the destructor unlinks; CreateWindow leaves the object pending while the platform creates
// its window. Searches by handle and the child enumeration walk the same chain. Nothing here
// locks, and the chain is reached through the calling thread, so an object has to be destroyed on
// the thread that constructed it.
wWindow* ChainWindow(uint32_t hwnd) {
    bThread* thread = bThread::WorkingThread();
    for (wWindow* w = thread ? thread->firstWindow : nullptr; w; w = w->NextWindow())
        if (w->GetWindowHandle() == hwnd) return w;
    return nullptr;
}

// Clears the slot as it reads it, so a second call gets null until another window is set.
wWindow* TakePendingWindow() {
    bThread* thread = bThread::WorkingThread();
    if (!thread) return nullptr;
    wWindow* window = thread->createWindow;
    thread->createWindow = nullptr;
    return window;
}

void SetPendingWindow(wWindow* window) {
    if (bThread* thread = bThread::WorkingThread()) thread->createWindow = window;
}

}  // namespace tsr::window

namespace {

// With this bit in the mask, NextChildWindow returns every object in the chain, whatever its
// parent or kind.
constexpr uint32_t kEveryObject = 0x40000000;

const CREATESTRUCT* record(const wCreateMsg& m) { return static_cast<const CREATESTRUCT*>(m.mp2); }

// The low 16 bits of a coordinate, signed, as the platform's positioning
// calls take them.
LONG low16(long value) { return static_cast<int16_t>(value); }

}  // namespace

// Null also when the owner has no object in the calling thread's chain, for example a window of
// another thread.
wWindow* wCreateMsg::GetOwnerWindow() const {
    const CREATESTRUCT* r = record(*this);
    return r ? tsr::window::ChainWindow(r->hwndOwner) : nullptr;
}

wWindow* wCreateMsg::GetParentWindow() const {
    const CREATESTRUCT* r = record(*this);
    return r ? tsr::window::ChainWindow(r->hwndParent) : nullptr;
}

wPointl wCreateMsg::GetPosition() const {
    wPointl pos;
    if (const CREATESTRUCT* r = record(*this)) {
        pos.x = r->x;
        pos.y = r->y;
    }
    return pos;
}

wDimension wCreateMsg::GetSize() const {
    wDimension size;
    if (const CREATESTRUCT* r = record(*this)) {
        size.cx = r->cx;
        size.cy = r->cy;
    }
    return size;
}

// An unchained object never touches the thread. A chained one goes to the end, so the chain keeps
// construction order; without a thread object it stays out of the chain.
wWindow::wWindow(unsigned long chained) : wWorkplaceObject(1) {
    if (!chained) {
        kind = kindUnchained;
        return;
    }
    bThread* thread = bThread::WorkingThread();
    if (!thread) return;
    if (thread->lastWindow)
        thread->lastWindow->next = this;
    else
        thread->firstWindow = this;
    thread->lastWindow = this;
}

// Wrappers of the desktop and object windows, and unchained objects, leave their platform window
// alone.
wWindow::~wWindow() {
    // The window's WM_DESTROY still reaches this object, as a plain wWindow.
    if (!(kind & (kindDesktop | kindObject | kindUnchained)) && GetWindowHandle())
        WinDestroyWindow(GetWindowHandle());
    // Must follow WinDestroyWindow, so that ChainWindow can still find this object while
    // WM_DESTROY is handled.
    unchain();
    delete table;
    delete busyPointer;
}

// The chain is singly linked, so the walk remembers the object before this one. An object that is
// not in the calling thread's chain changes nothing.
void wWindow::unchain() {
    bThread* thread = bThread::WorkingThread();
    if (!thread) return;
    wWindow* before = nullptr;
    wWindow* w = thread->firstWindow;
    while (w && w != this) {
        before = w;
        w = w->next;
    }
    if (!w) return;
    if (before)
        before->next = next;
    else
        thread->firstWindow = next;
    // Removing C from A, B, C makes B the last; removing a sole object leaves both ends null.
    if (thread->lastWindow == this) thread->lastWindow = before;
    next = nullptr;
}

namespace {

// Holds the outcome of the thread's latest CreateWindow. If that returned 0 while this says
// wSetupComplete, WinCreateWindow itself failed.
thread_local wWindowSetup missingSetup = wSetupComplete;

// The set-up step missing for a client window of parent on the calling
// thread: without a thread object no window could be bound to its object.
wWindowSetup missingStep(const wWindow* parent) {
    if (!bThread::WorkingThread()) return wSetupNoThreadObject;
    // A null parent has two causes: the desktop wrapper does not exist yet, or it does and the
    // caller passed no parent.
    if (!parent) return pDesktopWindow ? wSetupNoParentWindow : wSetupNoDesktopWindow;
    return wSetupComplete;
}

}  // namespace

wWindowSetup MissingWindowSetup() { return missingSetup; }

unsigned long wWindow::CreateWindow(wWindow* parentWindow, unsigned short id, wPointl pos,
                                    wDimension size, unsigned long style) {
    missingSetup = missingStep(parentWindow);
    if (missingSetup != wSetupComplete) return 0;
    // NextChildWindow matches children by this field, not by asking the platform.
    parent = owner = parentWindow;
    HWND parentHandle = parentWindow->GetWindowHandle();
    // Has to come before WinCreateWindow, which sends WM_CREATE before it returns.
    SetCreateWindowPointer(this, szTesseraClass);
    // Positions and sizes wrap at 16 bits: 40000 arrives as -25536.
    HWND hwnd =
        WinCreateWindow(parentHandle, tsr::Psz(szTesseraClass), tsr::Psz("wWindow"),
                        static_cast<ULONG>(style), low16(pos.x), low16(pos.y), low16(size.cx),
                        low16(size.cy), parentHandle, HWND_TOP, id, nullptr, nullptr);
    // Never bound to a later window, whether or not WM_CREATE took it.
    tsr::window::SetPendingWindow(nullptr);
    return hwnd;
}

// Destroys the platform window without deleting this object.
long wWindow::DestroyWindow() { return WinDestroyWindow(GetWindowHandle()); }

void wWindow::EnumChildWindows(unsigned long mask) {
    cursor = nullptr;
    // A mask of 0 sets all bits, kEveryObject among them, so the walk then covers the whole chain
    // and not just children.
    enumMask = mask ? static_cast<uint32_t>(mask) : 0xFFFFFFFFu;
}

// Resumes after the object returned last, which must therefore still be in the chain. After the
// closing null the cursor is empty, and a further call starts again from the first window.
wWindow* wWindow::NextChildWindow() {
    wWindow* w = cursor;
    if (w) {
        w = w->next;
    } else {
        bThread* thread = bThread::WorkingThread();
        w = thread ? thread->firstWindow : nullptr;
    }
    while (w && !((enumMask & kEveryObject) || (w->parent == this && (w->kind & enumMask))))
        w = w->next;
    cursor = w;
    return w;
}

namespace {

// The handler was cast to the argument type by the caller: cast back.
wMsgHandler handlerOf(wMsgHandlerArg handler) { return std::bit_cast<wMsgHandler>(handler); }

}  // namespace

unsigned long wWindow::AddMessageHandler(bEventListener* listener, wMsgHandlerArg handler, long msg,
                                         unsigned short id) {
    return AddMessageHandler(listener, handlerOf(handler), msg, id);
}

unsigned long wWindow::AddMessageHandler(bEventListener* listener, wMsgHandler handler, long msg,
                                         unsigned short id) {
    // The table is made with the first handler, so windows without handlers carry none.
    if (!table) table = new (std::nothrow) wDispatchTable();
    if (!table) return 0;
    return table->Enable(listener, handler, static_cast<unsigned long>(msg), id);
}

unsigned long wWindow::AddMessageHandler(bEventListener* listener, wMsgHandlerArg handler, long msg,
                                         unsigned short firstId, unsigned short lastId) {
    return AddMessageHandler(listener, handlerOf(handler), msg, firstId, lastId);
}

unsigned long wWindow::AddMessageHandler(bEventListener* listener, wMsgHandler handler, long msg,
                                         unsigned short firstId, unsigned short lastId) {
    // The counter is wider than 16 bits so that the loop ends when lastId is 65535. A failure at
    // id 11 of 10 to 12 leaves id 10 registered; a firstId above lastId adds nothing and returns
    // 1.
    for (unsigned id = firstId; id <= lastId; ++id)
        if (!AddMessageHandler(listener, handler, msg, static_cast<unsigned short>(id))) return 0;
    return 1;
}

unsigned long wWindow::RemoveMessageHandler(long msg, unsigned short id) {
    return table ? table->Disable(static_cast<unsigned long>(msg), id) : 0;
}

// Sets or clears just the bits in mask and keeps the others.
void wWindow::ChangeKindFlags(unsigned long mask, unsigned long on) {
    if (on)
        kind |= static_cast<uint32_t>(mask);
    else
        kind &= ~static_cast<uint32_t>(mask);
}

// The virtual handlers: the platform's default processing unless stated.
long wWindow::Create(wCreateMsg m) { return Default(m); }
long wWindow::Destroy(wMessage m) { return Default(m); }
long wWindow::InitDlg(wInitDlgMsg m) { return Default(m); }
// Draws nothing and does not call Default; drawing is left to an override.
void wWindow::Paint() {}
long wWindow::MenuCommand(wCommandMsg m) { return Default(m); }
long wWindow::PushButtonCommand(wCommandMsg m) { return Default(m); }
long wWindow::Control(wControlMsg m) { return Default(m); }
long wWindow::Size(wSizeMsg m) { return Default(m); }
long wWindow::Move(wMessage m) { return Default(m); }
long wWindow::TimeOut(wTimerMsg m) { return Default(m); }
long wWindow::ButtonClick(wButtonClickMsg m) { return Default(m); }
long wWindow::Activate(wActivateMsg m) { return Default(m); }
// Skips Default, because the platform's own handling of WM_CLOSE posts WM_QUIT.
long wWindow::Close(wMessage) { return 1; }
long wWindow::MouseMove(wMouseMoveMsg m) { return Default(m); }
long wWindow::ScrollBarChange(wScrollBarMsg m) { return Default(m); }
long wWindow::SaveApplication(wMessage m) { return Default(m); }
long wWindow::KeyStroke(wKeyStrokeMsg m) { return Default(m); }
long wWindow::FocusChange(wFocusChangeMsg m) { return Default(m); }
long wWindow::SemSignal(wSemaphoreMsg m) { return Default(m); }
long wWindow::Help(wIPFHelpMsg m) { return Default(m); }
