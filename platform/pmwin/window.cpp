// Windows: the desktop and object windows, creating and destroying windows,
// the tree of parents, children and siblings, and window text.
#include <os2/doscalls.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <algorithm>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "display/display.h"
#include "input.h"
#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

// Keeps the tree of windows and takes windows through creation and destruction. The tree lives in
// the parent, top, bottom, above and below links of the Window records. It changes under
// WindowLock(), which is let go before a message is sent, so code that sends looks its window up
// again by handle. WinCreateWindow allocates a slot, lets Build fill and link it, sends WM_CREATE
// and then gives the window its size. WinDestroyWindow hands the work to the window's queue, where
// DestroyHere sends WM_DESTROY downwards before it unlinks and frees the tree.
MRESULT EXPENTRY SystemWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The window manager's entry for what the display reports: an exposed part
// of a top-level window becomes invalid, a window the screen moves, closes
// or activates is treated as if the program had asked, and input takes the
// road of injected input.
bool DisplayEvent(const display::Event& event) {
    const RECTL& rect = event.rect;
    switch (event.kind) {
        case display::EventKind::Expose: {
            RECTL exposed = rect;
            return WinInvalidateRect(event.hwnd, &exposed, TRUE);
        }
        case display::EventKind::Configure:
            return WinSetWindowPos(event.hwnd, 0, rect.xLeft, rect.yBottom,
                                   ClampLong(int64_t{rect.xRight} - rect.xLeft),
                                   ClampLong(int64_t{rect.yTop} - rect.yBottom),
                                   SWP_MOVE | SWP_SIZE);
        case display::EventKind::Close:
            return WinPostMsg(event.hwnd, WM_CLOSE, nullptr, nullptr);
        case display::EventKind::Activate:
            return WinSetActiveWindow(HWND_DESKTOP, event.hwnd);
        case display::EventKind::Mouse:
            return TsrInjectMouse(event.pt.x, event.pt.y, event.buttons);
        case display::EventKind::Key:
            return TsrInjectKey(event.flags, event.ch, event.vkey);
    }
    return false;
}

// The two windows that no thread owns; their procedures run on the caller's
// thread.  The desktop has the display's size and its surface, and the
// display's events come in once it exists.
struct SystemWindows {
    Window desktop;
    Window object;
    SystemWindows() {
        const display::Driver& driver = display::TheDriver();
        Set(desktop, HWND_DESKTOP, WS_VISIBLE);
        driver.screenSize(desktop.cx, desktop.cy);
        desktop.surface = driver.desktopSurface();
        Set(object, HWND_OBJECT, 0);
        display::SetEventSink(DisplayEvent);
    }
    static void Set(Window& window, HWND handle, ULONG style) {
        window.handle.store(handle, std::memory_order_relaxed);
        window.proc.store(SystemWindowProc, std::memory_order_relaxed);
        window.style = style;
    }
};

// Built on the first call. The language makes concurrent first callers wait for that one
// construction, which is why Set can do with relaxed stores.
SystemWindows& System() {
    static SystemWindows* system = new SystemWindows();  // outlives every thread
    return *system;
}

// Sets up a slot's record for a new window of the calling thread, as the
// creation record asks but hidden and of size 0; its handle is published
// last.  Under the lock.
void Prepare(Window& window, HWND handle, const ClassRecord* record, const ClassRecord& cls,
             const CREATESTRUCT& create) {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    DosGetInfoBlocks(&tib, &pib);
    window.hab = threadState.hab;
    window.tid = tib ? tib->tib_ptib2->tib2_ultid : 0;
    window.cls = record;
    window.classStyle = cls.style;
    window.parent = window.top = window.bottom = window.above = window.below = nullptr;
    window.owner = create.hwndOwner;
    window.style = create.flStyle & ~WS_VISIBLE;
    window.id = static_cast<USHORT>(create.id);
    window.x = create.x;
    window.y = create.y;
    window.cx = window.cy = 0;
    window.destroying = false;
    window.text.assign(create.pszText ? tsr::Chars(create.pszText) : "");
    window.words.assign(cls.cbWindowData / 4, 0);
    window.proc.store(cls.proc, std::memory_order_relaxed);
    window.hmq.store(threadState.hmq, std::memory_order_relaxed);
    window.handle.store(handle, std::memory_order_release);
}

// Gives up a window's handle, its timers and the memory of its text, words
// and presentation parameters.
void Release(Window& window, HWND handle) {
    DropWindowTimers(handle, window.hmq.load(std::memory_order_relaxed));
    window.handle.store(0, std::memory_order_relaxed);
    window.hmq.store(0, std::memory_order_relaxed);
    window.text = std::string();
    window.words = std::vector<uintptr_t>();
    DropUpdate(window);
    window.presParams = {};
    DropSurface(window);
    gpi::CloseWindowDc(handle);
    window.parent = window.top = window.bottom = window.above = window.below = nullptr;
    windowTable->Free(handle);
}

// Sets up the record of a new window and links it into the tree; answers 0
// or the error (the handle is then given up).
ULONG Build(Window& window, HWND handle, const ClassRecord* record, const ClassRecord& cls,
            const CREATESTRUCT& create) {
    std::lock_guard<std::mutex> hold(WindowLock());
    Window* parent = FindWindow(create.hwndParent);
    Window* above = nullptr;
    ULONG error = 0;
    if (!parent || parent->destroying || !InsertPlace(*parent, create.hwndInsertBehind, above)) {
        error = PMERR_INVALID_HWND;
    } else {
        try {
            error = AdoptPresParams(window, create.pPresParams);
            if (!error) Prepare(window, handle, record, cls, create);
        } catch (const std::bad_alloc&) {
            error = PMERR_HEAP_OUT_OF_MEMORY;
        }
    }
    if (error) {
        Release(window, handle);
        return error;
    }
    window.parent = parent;
    LinkBelow(window, above);
    SyncSurface(window);
    return 0;
}

// Sends WM_DESTROY to window and then to its children, topmost first, and
// marks them all as being destroyed.
void SendDestroy(HWND hwnd) {
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindow(hwnd);
        if (!window) return;
        // Set before the message goes out: a handler that calls WinDestroyWindow on its own window
        // again then gets TRUE from DestroyHere, with no second round.
        window->destroying = true;
    }
    // Sent with the lock released. The window procedure may call functions that take it, and a
    // std::mutex cannot be locked twice by one thread.
    WinSendMsg(hwnd, WM_DESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        // The old pointer is not reused: a handler may have destroyed an ancestor, which releases
        // this window as well.
        Window* window = FindWindow(hwnd);
        if (!window) return;
        try {
            // Taken after WM_DESTROY, so children that the handler destroyed itself are not in the
            // list. Handles are kept, not pointers, because the tree can change while the messages
            // below are sent.
            children = ChildHandles(*window);
        } catch (const std::bad_alloc&) {
            // out of memory: the children go without WM_DESTROY
        }
    }
    for (HWND child : children) SendDestroy(child);
}

// Ends the handles of window and of everything inside it.  Under the lock.
void ReleaseTree(Window& window) {
    // Unlink moves the next child up to top, so the loop reads it afresh and ends when no child is
    // left. Children go before their parent because Unlink writes to the parent's record.
    while (window.top) {
        Window* child = window.top;
        Unlink(*child);
        ReleaseTree(*child);
    }
    Release(window, window.handle.load(std::memory_order_relaxed));
}

// Destroys a window of the calling thread.
BOOL DestroyHere(HWND hwnd) {
    {
        std::lock_guard<std::mutex> hold(WindowLock());
        Window* window = FindWindow(hwnd);
        if (!window) return FALSE;
        if (window->destroying) return TRUE;  // already under way, further up
    }
    // Called without the lock, while the window and everything in it are still in the tree and not
    // yet marked as being destroyed.
    WindowLeaving(hwnd);
    SendDestroy(hwnd);
    std::lock_guard<std::mutex> hold(WindowLock());
    Window* window = FindWindow(hwnd);
    // A handler may have brought the window down together with an ancestor; it is gone as asked,
    // so this counts as success.
    if (!window) return TRUE;
    // Must come before the next two calls: Unlink clears the window's place among its siblings,
    // and ReleaseTree its parent.
    ExposeUnder(*window);
    Unlink(*window);
    ReleaseTree(*window);
    return TRUE;
}

// The form of DestroyHere that SendQueueCall takes. The handle travels as the value of the context
// pointer, which is not dereferenced, and the BOOL comes back as the message result.
MRESULT DestroyCall(void* context) {
    return MRFROMLONG(DestroyHere(static_cast<HWND>(reinterpret_cast<ULONG_PTR>(context))));
}

// The window that lCode names from window, or null.  Under the lock.
Window* Related(Window& window, LONG lCode) {
    switch (lCode) {
        case QW_NEXT:
            return window.below;
        case QW_PREV:
            return window.above;
        case QW_TOP:
            return window.top;
        case QW_BOTTOM:
            return window.bottom;
        case QW_OWNER:
            return FindWindow(window.owner);
        case QW_PARENT:
            return window.parent;
        default:
            return nullptr;
    }
}

}  // namespace

// Guards the tree links and the plain fields of the records. It is not recursive: functions marked
// "Under the lock" expect it to be held and must not take it.
std::mutex& WindowLock() {
    static std::mutex* lock = new std::mutex();  // outlives every thread
    return *lock;
}

// constinit demands initialization at compile time, so the table can be used from constructors of
// static objects in other source files.
constinit Immortal<HandleTable<Window>> windowTable;

Window* SystemWindow(HWND hwnd) {
    if (hwnd == HWND_DESKTOP) return &System().desktop;
    if (hwnd == HWND_OBJECT) return &System().object;
    return nullptr;
}

// Lists the direct children, topmost first. The caller holds the lock and must be ready for
// std::bad_alloc from the growing vector.
std::vector<HWND> ChildHandles(const Window& window) {
    std::vector<HWND> children;
    for (const Window* child = window.top; child; child = child->below)
        children.push_back(HandleOf(child));
    return children;
}

Window* FindWindowOrError(HWND hwnd) {
    Window* window = FindWindow(hwnd);
    if (!window) pm::RecordError(PMERR_INVALID_HWND);
    return window;
}

// Turns an insertion handle into the sibling to go below, where null means the top. With A over B
// over C, HWND_BOTTOM gives C and the handle of A gives A. A window that is no child of parent
// gives false and leaves above as it was. The answer can be the very window being moved, which
// Reorder checks for.
bool InsertPlace(Window& parent, HWND hwndInsertBehind, Window*& above) {
    if (hwndInsertBehind == HWND_TOP) {
        above = nullptr;
        return true;
    }
    if (hwndInsertBehind == HWND_BOTTOM) {
        above = parent.bottom;
        return true;
    }
    Window* sibling = FindWindow(hwndInsertBehind);
    if (!sibling || sibling->parent != &parent) return false;
    above = sibling;
    return true;
}

void Unlink(Window& window) {
    Window* parent = window.parent;
    if (window.above)
        window.above->below = window.below;
    else if (parent)
        parent->top = window.below;
    if (window.below)
        window.below->above = window.above;
    else if (parent)
        parent->bottom = window.above;
    window.above = window.below = nullptr;
}

void LinkBelow(Window& window, Window* above) {
    Window& parent = *window.parent;
    window.above = above;
    window.below = above ? above->below : parent.top;
    if (window.below)
        window.below->above = &window;
    else
        parent.bottom = &window;
    if (above)
        above->below = &window;
    else
        parent.top = &window;
}

// Destroys the outermost windows of the queue, each with what it contains.
// Out of memory, the windows stay, refusing every message from then on.
void DestroyQueueWindows(HMQ hmq) {
    std::vector<HWND> roots;
    try {
        std::lock_guard<std::mutex> hold(WindowLock());
        windowTable->ForEachLive([&](uint32_t handle, Window& window) {
            if (window.hmq.load(std::memory_order_relaxed) != hmq || !StillNames(window, handle))
                return;
            Window* root = &window;
            while (root->parent && root->parent->hmq.load(std::memory_order_relaxed) == hmq)
                root = root->parent;
            roots.push_back(HandleOf(root));
        });
    } catch (const std::bad_alloc&) {
        return;
    }
    for (HWND root : roots) DestroyHere(root);
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

namespace {

// Refuses a window that was created but failed: it has been sent WM_CREATE.
HWND Abandon(HWND hwnd, ULONG error) {
    // Comes before RecordError, so an error recorded while WM_DESTROY is handled does not replace
    // the reason for the refusal.
    DestroyHere(hwnd);
    RecordError(error);
    return 0;
}

}  // namespace

extern "C" HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName,
                                         ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                                         HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                                         PVOID pCtlData, PVOID pPresParams) {
    if (!threadState.queue) {
        RecordError(PMERR_NO_MSG_QUEUE);
        return 0;
    }
    if (!FindWindowOrError(hwndParent)) return 0;
    if (hwndOwner != 0 && !FindWindowOrError(hwndOwner)) return 0;
    if (cx < 0 || cy < 0) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    ClassRecord cls;
    const ClassRecord* record = FindClass(pszClass, cls);
    if (!record) return 0;
    Window* window = nullptr;
    HWND hwnd = windowTable->Allocate(&window);
    if (!hwnd) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    // The record hands the caller's texts on; procedures only read them.
    CREATESTRUCT create{.pPresParams = pPresParams,
                        .pCtlData = pCtlData,
                        .id = id,
                        .hwndInsertBehind = hwndInsertBehind,
                        .hwndOwner = hwndOwner,
                        .cy = cy,
                        .cx = cx,
                        .y = y,
                        .x = x,
                        .flStyle = flStyle,
                        .pszText = const_cast<PSZ>(pszName),
                        .pszClass = const_cast<PSZ>(pszClass),
                        .hwndParent = hwndParent};
    if (ULONG error = Build(*window, hwnd, record, cls, create)) {
        RecordError(error);
        return 0;
    }
    if (LONGFROMMR(WinSendMsg(hwnd, WM_CREATE, pCtlData, &create)) != 0)
        return Abandon(hwnd, PMERR_CREATE_REFUSED);
    if (!FindWindow(hwnd)) return Abandon(hwnd, PMERR_CREATE_REFUSED);  // destroyed by WM_CREATE
    ULONG fl = SWP_SIZE | (flStyle & WS_VISIBLE ? SWP_SHOW : 0);
    WinSetWindowPos(hwnd, 0, x, y, cx, cy, fl);
    return hwnd;
}

extern "C" BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
    Window* window = FindWindowOrError(hwnd);
    if (!window) return FALSE;
    HMQ hmq = window->hmq.load(std::memory_order_relaxed);
    if (hmq == 0) {  // the desktop and object windows stay
        RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    MRESULT result = 0;
    void* context = reinterpret_cast<void*>(static_cast<ULONG_PTR>(hwnd));
    // Fails when the call cannot be delivered, and also when DestroyHere answers FALSE because the
    // window went away in the meantime.
    if (!SendQueueCall(hmq, DestroyCall, context, &result) || !result) {
        RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    return TRUE;
}

// The desktop and object windows keep their place.
extern "C" BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
    ULONG error = WithWindow(hwnd, ULONG{PMERR_INVALID_HWND}, [&](Window& window) -> ULONG {
        Window* parent = FindWindow(hwndNewParent);
        if (!parent || !window.parent || parent->destroying) return PMERR_INVALID_HWND;
        for (Window* w = parent; w; w = w->parent)
            if (w == &window) return PMERR_PARAMETER_OUT_OF_RANGE;  // would go inside itself
        PaintExposure exposure(window, fRedraw ? 0 : SWP_NOREDRAW);
        Unlink(window);
        window.parent = parent;
        LinkBelow(window, nullptr);
        SyncSurface(window);
        return 0;
    });
    if (error == 0) return TRUE;
    RecordError(error);
    return FALSE;
}

// Stores just the handle; the window's place in the tree does not change. 0 takes the owner away.
extern "C" BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        if (hwndNewOwner != 0 && !FindWindowOrError(hwndNewOwner)) return FALSE;
        window.owner = hwndNewOwner;
        return TRUE;
    });
}

extern "C" BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) { return FindWindow(hwnd) != nullptr; }

// The climb starts at the window itself, so a window counts as its own child. An unknown
// hwndParent records an error and skips the loop.
extern "C" BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        Window* parent = FindWindowOrError(hwndParent);
        for (Window* w = &window; w && parent; w = w->parent)
            if (w == parent) return TRUE;
        return FALSE;
    });
}

extern "C" HWND APIENTRY WinQueryWindow(HWND hwnd, LONG lCode) {
    if (lCode < QW_NEXT || lCode > QW_PARENT) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    return WithWindow(hwnd, HWND{0},
                      [&](Window& window) { return HandleOf(Related(window, lCode)); });
}

// Searches the direct children alone. Where two share an id, the upper one is found.
extern "C" HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
    return WithWindow(hwndParent, HWND{0}, [&](Window& parent) -> HWND {
        for (Window* child = parent.top; child; child = child->below)
            if (child->id == static_cast<USHORT>(id)) return HandleOf(child);
        return 0;
    });
}

extern "C" HAB APIENTRY WinQueryAnchorBlock(HWND hwnd) {
    return WithWindow(hwnd, HAB{0}, [](Window& window) {
        // The desktop and object windows have no queue and so no anchor block of their own; the
        // caller's is given.
        return window.hmq.load(std::memory_order_relaxed) ? window.hab : threadState.hab;
    });
}

// The desktop and object windows belong to no thread: their thread id is 0.
extern "C" BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        if (ppid) *ppid = static_cast<PID>(getpid());
        if (ptid) *ptid = window.tid;
        return TRUE;
    });
}

// ---- Text --------------------------------------------------------------------------

namespace tsr::win {

LONG CopyText(const char* text, size_t length, LONG cch, PCH buffer) {
    if (cch < 0 || !buffer) {
        RecordError(cch < 0 ? PMERR_PARAMETER_OUT_OF_RANGE : PMERR_INVALID_PARAMETERS);
        return 0;
    }
    if (cch == 0) return 0;
    size_t count = std::min(length, static_cast<size_t>(cch) - 1);
    memcpy(buffer, text, count);
    buffer[count] = '\0';
    return static_cast<LONG>(count);
}

}  // namespace tsr::win

extern "C" BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
    return WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        try {
            window.text.assign(pszText ? tsr::Chars(pszText) : "");
        } catch (const std::bad_alloc&) {
            RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return FALSE;
        }
        return TRUE;
    });
}

extern "C" LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    return WithWindow(hwnd, LONG{0}, [&](Window& window) {
        return CopyText(window.text.data(), window.text.size(), cchBufferMax, pchBuffer);
    });
}

extern "C" LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
    return WithWindow(hwnd, LONG{0},
                      [](Window& window) { return static_cast<LONG>(window.text.size()); });
}
