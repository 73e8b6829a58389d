// Enumerating the children of a window.
#include <mutex>
#include <new>

#include "common/handletable.h"
#include "common/immortal.h"
#include "internal.h"

namespace tsr::win {
namespace {

// The children a window had when the enumeration began, topmost first.  A
// slot is used again for a later enumeration: its handle, checked under
// the lock, tells a call that looked up a handle just ended from the new one.
struct Enumeration {
    std::mutex lock;  // guards the rest
    HENUM handle = 0;
    std::vector<HWND> children;
    // Index of the first child not yet looked at; it only moves forward until the slot is set up
    // again.
    size_t next = 0;
};

constinit Immortal<HandleTable<Enumeration>> enumerations;

// The enumeration of a live handle, locked in hold; null (recorded) for
// another handle.
Enumeration* LockEnumeration(HENUM henum, std::unique_lock<std::mutex>& hold) {
    Enumeration* found = enumerations->Lookup(henum);
    if (found) {
        hold = std::unique_lock<std::mutex>(found->lock);
        if (found->handle == henum) return found;
        hold.unlock();
    }
    pm::RecordError(PMERR_INVALID_HENUM);
    return nullptr;
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" HENUM APIENTRY WinBeginEnumWindows(HWND hwnd) {
    std::vector<HWND> children;
    try {
        bool found = WithWindow(hwnd, false, [&](Window& window) {
            children = ChildHandles(window);
            return true;
        });
        if (!found) return 0;
    } catch (const std::bad_alloc&) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    Enumeration* enumeration = nullptr;
    HENUM henum = enumerations->Allocate(&enumeration);
    if (!henum) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    std::lock_guard<std::mutex> hold(enumeration->lock);
    enumeration->handle = henum;
    enumeration->children = std::move(children);
    enumeration->next = 0;
    return henum;
}

extern "C" HWND APIENTRY WinGetNextWindow(HENUM henum) {
    std::unique_lock<std::mutex> hold;
    Enumeration* enumeration = LockEnumeration(henum, hold);
    if (!enumeration) return 0;
    while (enumeration->next < enumeration->children.size()) {
        HWND child = enumeration->children[enumeration->next++];
        if (FindWindow(child)) return child;
    }
    return 0;
}

extern "C" BOOL APIENTRY WinEndEnumWindows(HENUM henum) {
    std::unique_lock<std::mutex> hold;
    Enumeration* enumeration = LockEnumeration(henum, hold);
    if (!enumeration) return FALSE;
    enumeration->handle = 0;
    enumeration->children = std::vector<HWND>();
    enumerations->Free(henum);
    return TRUE;
}
