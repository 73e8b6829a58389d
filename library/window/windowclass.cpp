// Window classes whose windows are implemented by objects, the thread's
// class list, and class names.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <cstdlib>
#include <cstring>

namespace {

// Registers window classes served by WindowClassWinProc and keeps their records in a linked list
// on the calling thread's bThread. Construction appends a record, destruction unlinks it, and
// WPCONTROLREGISTERED searches by name, while IsWindowClass only compares names. The 20 bytes of
// window words cover the offsets 12 and 16 where WindowClassWinProc stores its object and record.
constexpr ULONG kClassWindowWords = 20;

wWindowClass** classList() {
    bThread* thread = bThread::WorkingThread();
    return thread ? &thread->windowClasses : nullptr;
}

bool isAtom(const char* cls) { return (reinterpret_cast<uintptr_t>(cls) >> 16) == 0xFFFF; }

}  // namespace

wWindowClass::wWindowClass(const char* className, unsigned long style) : name{} {
    // Copying one byte less than the zeroed array holds keeps the name terminated.
    if (className) std::strncpy(name, className, sizeof name - 1);
    bThread* thread = bThread::WorkingThread();
    if (!thread) return;
    wWindowClass** link = &thread->windowClasses;
    while (*link) link = &(*link)->next;
    *link = this;
    WinRegisterClass(thread->AnchorBlock(), tsr::Psz(className), WindowClassWinProc,
                     static_cast<ULONG>(style), kClassWindowWords);
}

wWindowClass::~wWindowClass() {
    wWindowClass** link = classList();
    while (link && *link && *link != this) link = &(*link)->next;
    if (link && *link) *link = next;
}

// A null object makes WindowClassWinProc refuse WM_CREATE with reply 1.
wWindow* wWindowClass::Create(unsigned long) { return nullptr; }

void wWindowClass::Destroy(wWindow*) {}

extern "C" unsigned long WPCONTROLREGISTERED(const char* name) {
    wWindowClass** list = classList();
    for (wWindowClass* c = (list && name) ? *list : nullptr; c; c = c->Next())
        if (std::strcmp(c->Name(), name) == 0) return 1;
    return 0;
}

extern "C" unsigned long IsWindowClass(const char* cls, const char* name) {
    if (!cls || !name) return 0;
    // A "#n" name is compared by number: cls 0xFFFF0003 matches "#3".
    if (name[0] == '#')
        return std::strtol(name + 1, nullptr, 10) ==
               static_cast<int16_t>(reinterpret_cast<uintptr_t>(cls));
    // An atom is no string address, so strcmp must not see it.
    if (isAtom(cls)) return 0;
    return std::strcmp(cls, name) == 0;
}
