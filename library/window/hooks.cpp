// The window layer's process-wide data, the pending window, and the hooks
// through which thread objects join and leave the window layer.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/imagebutton.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <new>

#include "windowchain.h"

namespace {

char tesseraClassName[] = "TesseraClient";

constexpr ULONG kClientWindowWords = 4;

// A wrapper of a system window: in the chain, never destroying its window.
wWindow* newWrapper(HWND hwnd, unsigned long kind) {
    auto* wrapper = new (std::nothrow) wWindow(1);
    if (wrapper) {
        wrapper->SetWindowHandle(hwnd);
        wrapper->ChangeKindFlags(kind, 1);
    }
    return wrapper;
}

}  // namespace

extern "C" {

wWindow* pDesktopWindow = nullptr;
wWindow* pObjectWindow = nullptr;
char* clName = nullptr;
char* szTesseraClass = tesseraClassName;

char* SetCreateWindowPointer(wWindow* window, char* className) {
    tsr::window::SetPendingWindow(window);
    clName = className;
    return className;
}

void wmInitThread(unsigned long hab, unsigned long withWrappers) {
    WinRegisterClass(static_cast<HAB>(hab), tsr::Psz(szTesseraClass), TesseraWndProc,
                     CS_SIZEREDRAW | CS_MOVENOTIFY, kClientWindowWords);
    WinxConvertDialogUnits(nullptr, 0);
    // The thread's class list owns the record and frees it with the thread.
    if (bThread::WorkingThread() && !WPCONTROLREGISTERED("IMAGEBUTTON"))
        static_cast<void>(new (std::nothrow) wImgBtnClass());
    if (!withWrappers) return;
    pDesktopWindow = newWrapper(HWND_DESKTOP, wWindow::kindDesktop);
    pObjectWindow = newWrapper(HWND_OBJECT, wWindow::kindObject);
}

void wmUnInitThread() {
    delete pDesktopWindow;
    pDesktopWindow = nullptr;
    delete pObjectWindow;
    pObjectWindow = nullptr;
}

// WM_QUIT goes only to a real window of the thread: HWND_DESKTOP and
// HWND_OBJECT (the wrappers) or a handle of 0 would reach the caller's own
// queue instead.
void wmQuitThread(bThread* thread, wWindow** chainHead, short what, unsigned long skipTwo) {
    if (what == 1) {
        wWindow* target = chainHead ? *chainHead : nullptr;
        for (int skip = skipTwo ? 2 : 0; target && skip > 0; --skip) target = target->NextWindow();
        if (target && target->GetWindowHandle() > HWND_OBJECT)
            WinPostMsg(target->GetWindowHandle(), WM_QUIT, nullptr, nullptr);
        return;
    }
    if (!thread) return;
    wWindowClass* record = thread->windowClasses;
    thread->windowClasses = nullptr;
    while (record) {
        wWindowClass* next = record->Next();
        delete record;
        record = next;
    }
}

void* wpInitTessera(unsigned long hab) {
    if (bApp* app = AppPointer()) return app;
    // The application object finds itself through AppPointer from now on.
    if (!new (std::nothrow) bApp()) return nullptr;
    return new (std::nothrow) bRegisterThread(hab);
}

}  // extern "C"

wWindow*& GetDesktopWindow() { return pDesktopWindow; }

wWindow*& GetObjectWindow() { return pObjectWindow; }
