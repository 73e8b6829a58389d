// Window words: the class's window data and the window's own values (id,
// style, procedure, queue) addressed by index.
#include "internal.h"

namespace tsr::win {
namespace {

// The slot of the window data that a word of size bytes at index lives in,
// or null with PMERR_PARAMETER_OUT_OF_RANGE recorded.  Under the lock.
uintptr_t* Slot(Window& window, LONG index, LONG size) {
    if (index < 0 || index % size != 0 ||
        static_cast<size_t>(index) + static_cast<size_t>(size) > window.words.size() * 4) {
        pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return nullptr;
    }
    return &window.words[static_cast<size_t>(index) / 4];
}

// The bit position of a USHORT word inside its slot.
unsigned HalfShift(LONG index) { return (index % 4) ? 16u : 0u; }

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;

extern "C" ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
    return WithWindow(hwnd, ULONG{0}, [&](Window& window) -> ULONG {
        if (index == QWL_STYLE) return window.style;
        if (index == QWL_HMQ) return window.hmq.load(std::memory_order_relaxed);
        uintptr_t* slot = Slot(window, index, 4);
        return slot ? static_cast<ULONG>(*slot) : 0;
    });
}

extern "C" BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    return WinSetWindowBits(hwnd, index, ul, 0xFFFFFFFFu);
}

// The style is set as it is: no message tells the window.
extern "C" BOOL APIENTRY WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        if (index == QWL_STYLE) {
            window.style = (window.style & ~flMask) | (flData & flMask);
            return TRUE;
        }
        uintptr_t* slot = Slot(window, index, 4);
        if (!slot) return FALSE;
        ULONG value = (static_cast<ULONG>(*slot) & ~flMask) | (flData & flMask);
        *slot = value;
        return TRUE;
    });
}

extern "C" USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
    return WithWindow(hwnd, USHORT{0}, [&](Window& window) -> USHORT {
        if (index == QWS_ID) return window.id;
        uintptr_t* slot = Slot(window, index, 2);
        return slot ? static_cast<USHORT>(*slot >> HalfShift(index)) : 0;
    });
}

extern "C" BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        if (index == QWS_ID) {
            window.id = us;
            return TRUE;
        }
        uintptr_t* slot = Slot(window, index, 2);
        if (!slot) return FALSE;
        unsigned shift = HalfShift(index);
        ULONG value = static_cast<ULONG>(*slot);
        value = (value & ~(0xFFFFu << shift)) | (static_cast<ULONG>(us) << shift);
        *slot = value;
        return TRUE;
    });
}

extern "C" PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
    return WithWindow(hwnd, PVOID{nullptr}, [&](Window& window) -> PVOID {
        if (index == QWP_PFNWP)
            return reinterpret_cast<PVOID>(window.proc.load(std::memory_order_acquire));
        uintptr_t* slot = Slot(window, index, 4);
        return slot ? reinterpret_cast<PVOID>(*slot) : nullptr;
    });
}

// The procedure is replaced with WinSubclassWindow, not here.
extern "C" BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        uintptr_t* slot = Slot(window, index, 4);
        if (!slot) return FALSE;
        *slot = reinterpret_cast<uintptr_t>(p);
        return TRUE;
    });
}
