// The three window procedures that carry platform messages to window
// objects: the client class's, the subclass procedure of standard controls,
// and that of the classes registered through wWindowClass.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

#include <cstring>

#include "windowchain.h"

using tsr::window::ChainWindow;
using tsr::window::ToReply;

namespace {

// Window words of a class registered through wWindowClass: the object that
// implements the window and the class record (word 0 stays free for a
// control wrapper).
constexpr LONG kObjectWord = 12;
constexpr LONG kClassWord = 16;

void* dispatchFresh(wWindow* object, uint32_t msg, void* mp1, void* mp2) {
    return ToReply(object->Dispatch(wMessage(msg, mp1, mp2, nullptr)));
}

// The record of the calling thread's class list named like hwnd's class.
wWindowClass* classOf(HWND hwnd) {
    char name[20] = {};
    WinQueryClassName(hwnd, sizeof name, tsr::Psz(name));
    bThread* thread = bThread::WorkingThread();
    for (wWindowClass* c = thread ? thread->windowClasses : nullptr; c; c = c->Next())
        if (std::strcmp(c->Name(), name) == 0) return c;
    return nullptr;
}

// Whether record is still in the calling thread's class list (the list is
// freed when the thread ends, possibly before its windows).
bool isListed(const wWindowClass* record) {
    bThread* thread = bThread::WorkingThread();
    for (wWindowClass* c = thread ? thread->windowClasses : nullptr; c; c = c->Next())
        if (c == record) return true;
    return false;
}

void clearClassWords(HWND hwnd) {
    WinSetWindowPtr(hwnd, kObjectWord, nullptr);
    WinSetWindowPtr(hwnd, kClassWord, nullptr);
}

}  // namespace

extern "C" void* TesseraWndProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2) {
    if (msg == WM_CREATE) {
        // Taken before the dispatch, so that a window created by the Create
        // handler can never be bound to this object.
        if (wWindow* pending = tsr::window::TakePendingWindow()) {
            pending->SetWindowHandle(hwnd);
            WinSetWindowPtr(hwnd, QWL_USER, pending);
            return dispatchFresh(pending, msg, mp1, mp2);
        }
    }
    wWindow* object = ChainWindow(hwnd);
    if (!object) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    void* reply = dispatchFresh(object, msg, mp1, mp2);
    if (msg == WM_DESTROY) object->SetWindowHandle(0);
    return reply;
}

// A control whose wrapper is gone keeps this procedure: its messages then
// get the platform's default processing.
extern "C" void* TesseraControlWindowProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2) {
    auto* object = static_cast<wWindow*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (!object) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return ToReply(object->Dispatch(wMessage(msg, mp1, mp2, object, wMsgSubclassed)));
}

extern "C" void* WindowClassWinProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2) {
    if (msg == WM_CREATE) {
        wWindowClass* record = classOf(hwnd);
        wWindow* object = record ? record->Create(hwnd) : nullptr;
        if (!object) return ToReply(1);
        WinSetWindowPtr(hwnd, kObjectWord, object);
        WinSetWindowPtr(hwnd, kClassWord, record);
        object->SetWindowHandle(hwnd);
        const CREATESTRUCT* create = static_cast<const CREATESTRUCT*>(mp2);
        object->parent = create ? ChainWindow(create->hwndParent) : nullptr;
        if (!object->Dispatch(wMessage(msg, mp1, mp2, nullptr))) return ToReply(0);
        // Cleared first, so that no later message reaches the object.
        clearClassWords(hwnd);
        record->Destroy(object);
        return ToReply(1);
    }
    auto* object = static_cast<wWindow*>(WinQueryWindowPtr(hwnd, kObjectWord));
    if (msg == WM_DESTROY) {
        auto* record = static_cast<wWindowClass*>(WinQueryWindowPtr(hwnd, kClassWord));
        clearClassWords(hwnd);
        if (object && record && isListed(record)) record->Destroy(object);
        return ToReply(0);
    }
    if (!object) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return dispatchFresh(object, msg, mp1, mp2);
}
