// Flashing windows: WinFlashWindow inverts a window's rectangle on the
// screen at the cursor rate until it is stopped.  A system timer of the
// window's queue does the inverting on the window's own thread, and goes
// with the window when it is destroyed; stopping inverts the pels back
// when they are inverted.
#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "common/immortal.h"
#include "internal.h"

namespace tsr::win {
namespace {

struct Flash {
    HWND hwnd = 0;
    bool inverted = false;  // the window's pels are inverted now
};

// The windows that flash.  Its lock is taken before the window manager's
// and the graphics' locks, and never under them.
struct Flashes {
    std::mutex lock;
    std::vector<Flash> list;
};
constinit Immortal<Flashes> flashes;

// Inverts the window's rectangle where it shows.
void Invert(HWND hwnd) {
    RECTL rect{0, 0, 0, 0};
    const HPS hps = WinGetPS(hwnd);
    if (hps == 0) return;
    if (WinQueryWindowRect(hwnd, &rect)) WinInvertRect(hps, &rect);
    WinReleasePS(hps);
}

// The flash of hwnd in the list, or null.  Under the lock; the flashes of
// windows that are gone leave the list first.
Flash* Find(std::vector<Flash>& list, HWND hwnd) {
    std::erase_if(list, [](const Flash& flash) { return !FindWindow(flash.hwnd); });
    auto found = std::find_if(list.begin(), list.end(),
                              [hwnd](const Flash& flash) { return flash.hwnd == hwnd; });
    return found == list.end() ? nullptr : &*found;
}

// The system timer's function, on the window's thread.
void Toggle(HWND hwnd) {
    std::lock_guard<std::mutex> hold(flashes->lock);
    Flash* found = Find(flashes->list, hwnd);
    if (!found) return;
    Invert(hwnd);
    found->inverted = !found->inverted;
}

BOOL Start(HWND hwnd) {
    std::lock_guard<std::mutex> hold(flashes->lock);
    auto& list = flashes->list;
    if (Find(list, hwnd)) return TRUE;  // flashing already
    try {
        list.push_back(Flash{hwnd, false});
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    if (!StartSystemTimer(hwnd, kFlashTimerId, ULONG(SystemValue(SV_CURSORRATE)), Toggle)) {
        list.pop_back();
        return FALSE;
    }
    Invert(hwnd);
    list.back().inverted = true;
    WinAlarm(HWND_DESKTOP, WA_WARNING);  // sounds only with SV_ALARM on
    return TRUE;
}

BOOL Stop(HWND hwnd) {
    std::lock_guard<std::mutex> hold(flashes->lock);
    auto& list = flashes->list;
    Flash* found = Find(list, hwnd);
    if (!found) return TRUE;  // not flashing
    StopSystemTimer(hwnd, kFlashTimerId);
    if (found->inverted) Invert(hwnd);
    list.erase(list.begin() + (found - list.data()));
    return TRUE;
}

}  // namespace
}  // namespace tsr::win

// Starting a window that flashes, or stopping one that does not, changes
// nothing.
extern "C" BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL fFlash) {
    if (!tsr::win::FindWindowOrError(hwnd)) return FALSE;
    return fFlash ? tsr::win::Start(hwnd) : tsr::win::Stop(hwnd);
}
