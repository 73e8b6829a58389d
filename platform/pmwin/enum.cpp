// Enumerating the children of a window.
#include <new>

#include "common/handletable.h"
#include "common/immortal.h"
#include "internal.h"

namespace tsr::win {
namespace {

// The children a window had when the enumeration began, topmost first.
struct Enumeration {
    // Held while the list is filled, stepped through or dropped, so two threads sharing one handle
    // each take a different position.
    std::mutex lock;  // guards the rest
    std::vector<HWND> children;
    // Index of the first child not yet looked at; it only moves forward until the slot is set up
    // again.
    size_t next = 0;
};

constinit Immortal<HandleTable<Enumeration>> enumerations;

Enumeration* FindEnumeration(HENUM henum) {
    Enumeration* found = enumerations->Lookup(henum);
    if (!found) pm::RecordError(PMERR_INVALID_HENUM);
    return found;
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// Copies the child handles while WithWindow has the window, then stores them under a new handle.
// Windows created later are not in the copy.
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
    enumeration->children = std::move(children);
    enumeration->next = 0;
    return henum;
}

// Handles whose window has since gone are passed over: with children A, B, C and B destroyed,
// successive calls answer A, C, 0. An invalid handle also answers 0, but records an error.
extern "C" HWND APIENTRY WinGetNextWindow(HENUM henum) {
    Enumeration* enumeration = FindEnumeration(henum);
    if (!enumeration) return 0;
    std::lock_guard<std::mutex> hold(enumeration->lock);
    while (enumeration->next < enumeration->children.size()) {
        HWND child = enumeration->children[enumeration->next++];
        if (FindWindow(child)) return child;
    }
    return 0;
}

extern "C" BOOL APIENTRY WinEndEnumWindows(HENUM henum) {
    Enumeration* enumeration = FindEnumeration(henum);
    if (!enumeration) return FALSE;
    std::lock_guard<std::mutex> hold(enumeration->lock);
    // Freed under the enumeration's lock, so no step through the list is halfway.
    if (!enumerations->Free(henum)) {  // ended by another call meanwhile
        RecordError(PMERR_INVALID_HENUM);
        return FALSE;
    }
    // Assigning a fresh vector gives back the storage, which clear() would keep.
    enumeration->children = std::vector<HWND>();
    return TRUE;
}
