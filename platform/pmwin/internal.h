// Internals shared by the files of the pmwin module.
#ifndef TESSERA_PLATFORM_PMWIN_INTERNAL_H
#define TESSERA_PLATFORM_PMWIN_INTERNAL_H

#include <os2/pmwin.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "common/region.h"
#include "display/display.h"

namespace tsr::win {

class Queue;

// ---- The calling thread ------------------------------------------------------

// What the window manager keeps for the calling thread: its anchor block and
// its queue.  Both end with WinTerminate, WinDestroyMsgQueue or the thread.
struct ThreadState {
    HAB hab = 0;
    HMQ hmq = 0;
    Queue* queue = nullptr;  // the object of hmq
};
// In static TLS: read on every call of the message loop.
extern constinit __attribute__((tls_model("initial-exec"))) thread_local ThreadState threadState;

// Whether hab is the calling thread's anchor block; records
// PMERR_INVALID_HAB if not.
inline bool IsCallerHab(HAB hab) {
    if (hab != 0 && hab == threadState.hab) return true;
    pm::RecordError(PMERR_INVALID_HAB);
    return false;
}

// The calling thread's queue when hab is its anchor block; otherwise records
// PMERR_INVALID_HAB or PMERR_NO_MSG_QUEUE and answers null.
inline Queue* CallerQueue(HAB hab) {
    if (!IsCallerHab(hab)) return nullptr;
    Queue* queue = threadState.queue;
    if (!queue) pm::RecordError(PMERR_NO_MSG_QUEUE);
    return queue;
}

// Destroys the calling thread's queue (it must have one).
void DestroyCallerQueue();

// ---- Messages ------------------------------------------------------------------

// Milliseconds of the system's monotonic clock, wrapping at 32 bits: the
// time stamp of queued messages.
ULONG CurrentTime();

// The system value of an SV_ index below SV_CSYSVALUES (sysvalue.cpp).
LONG SystemValue(LONG index);

// Which messages a WinGetMsg or WinPeekMsg takes (see pmwin.h).
struct MsgFilter {
    HWND hwnd = 0;
    ULONG first = 0;
    ULONG last = 0;

    bool TakesAll() const { return hwnd == 0 && first == 0 && last == 0; }
    bool Accepts(const QMSG& message) const {
        if (hwnd != 0 && message.hwnd != hwnd) return false;
        if (first == 0 && last == 0) return true;
        if (first <= last) return message.msg >= first && message.msg <= last;
        return message.msg >= first || message.msg <= last;
    }
};

// A thread's means of being woken: a queue's, or that of a thread without a
// queue that waits for the answer of a sent call.  Only its owner thread
// waits on it.  The generation is a futex word: a waker changes the guarded
// state and advances it under the lock, then wakes the owner when Advance
// says it waits; the owner sleeps on the word with the lock released, so a
// killed owner can end inside the wait without leaving the lock held.
struct Wakeup {
    std::mutex lock;
    std::atomic<uint32_t> generation{0};
    bool waiting = false;  // under lock

    // Under lock: notes a change; true when the owner must be woken (call
    // WakeOwner once the lock is released).  Every change is made under the
    // lock, so a load and a store advance it without a locked instruction.
    bool Advance() {
        generation.store(generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return waiting;
    }
    void WakeOwner();
    // The owner's wait, called and returning with hold on lock, until
    // ready() (checked under lock) answers true.
    template <typename Ready>
    void Wait(std::unique_lock<std::mutex>& hold, Ready ready);
};

// A call that one thread has run on the thread of another's queue: the way
// a message sent across threads reaches its window procedure.  It lives on
// the sender's stack until answered.
struct SentCall {
    MRESULT (*call)(void* context) = nullptr;
    void* context = nullptr;
    MRESULT result = nullptr;
    Wakeup* replyTo = nullptr;  // the sender's
    SentCall* next = nullptr;   // in the target's list of sent calls
    bool answered = false;      // under replyTo->lock
    bool served = false;        // the call ran (false: its queue ended first)
    // While the target runs it: the call it was running before (calls nest
    // when a running one waits for a call of its own), and a stack address
    // inside the run.
    SentCall* outer = nullptr;
    const void* runAt = nullptr;
};

// Runs call(context) on the thread that owns queue hmq and answers its
// result through *result.  The owner runs it inside its WinGetMsg or
// WinPeekMsg, or while it waits for a call of its own; the sender waits
// meanwhile and, when it has a queue, runs the calls sent to it.  On the
// owner's own thread the call runs at once.  Answers false, with
// PMERR_INVALID_HMQ recorded, when the queue does not exist or ends before
// running the call.
bool SendQueueCall(HMQ hmq, MRESULT (*call)(void* context), void* context, MRESULT* result);

// ---- Message sources -------------------------------------------------------------

// Sources that make a message when asked instead of keeping it in a list:
// update regions make WM_PAINT, timers WM_TIMER.  After the posted and input
// lists, WinGetMsg and WinPeekMsg ask the sources in slot order for a
// message of the filter; a source answers whether it made one (and, with
// remove, consumed what it stood for).  A source runs on the queue's thread
// without the queue's lock.  When a source gains a message for a queue it
// calls Queue::Wake, so that a waiting WinGetMsg asks again.
enum class SourceSlot : unsigned { Paint = 0, Timer = 1 };
constexpr unsigned kSourceSlots = 2;
using MessageSource = bool (*)(Queue& queue, const MsgFilter& filter, bool remove, QMSG& message);
void SetMessageSource(SourceSlot slot, MessageSource source);

// ---- Queues --------------------------------------------------------------------------

// Most messages a queue holds when its creator gives no limit.
constexpr size_t kDefaultQueueLimit = 1u << 20;

// What a queue holds at the moment (Queue::Status).
enum QueueStatusBits : ULONG {
    kHasSent = 0x1,
    kHasPosted = 0x2,
    kHasInput = 0x4,
    kOwnerWaiting = 0x8,  // the owner waits for a message or an answer
};

// A thread's message queue.  It holds three lists: calls sent by other
// threads (run first, never returned as messages), posted messages, and
// input messages from the display.  Every change of them, and every Wake,
// advances the generation and wakes the owner when it waits (only the owner
// ever waits on a queue).
//
// The object of a queue handle's slot is reused by later queues: calls that
// take the handle they were given check it against the queue's own under
// the lock and refuse a queue that has ended.
class Queue {
public:
    Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Starts a queue under handle, holding at most limit messages.
    void Open(HMQ handle, size_t limit);
    // Ends it: later calls with its handle are refused, its messages are
    // dropped and the calls sent to it are answered as not run.
    void Close();

    // Appends a posted or an input message; answers 0, PMERR_INVALID_HMQ
    // when handle is not this queue's, PMERR_QUEUE_FULL or
    // PMERR_HEAP_OUT_OF_MEMORY.
    ULONG Post(HMQ handle, const QMSG& message);
    ULONG PostInput(HMQ handle, const QMSG& message);

    // The owner's next message for the filter, after running the sent calls:
    // posted, then input, then the sources'.  With wait, blocks until there
    // is one; otherwise answers false at once when there is none.  Answers
    // false as well when a sent call destroyed the queue.
    bool Next(const MsgFilter& filter, bool remove, bool wait, QMSG& message);

    // Lets a waiting owner look again (a source has a new message).
    void Wake();

    // QueueStatusBits of what the lists hold and whether the owner waits.
    ULONG Status();

    // Sender's side of SendQueueCall.  Enqueue adds a call for the owner
    // (false when handle is not this queue's).  AwaitReply is the owner's
    // wait for the answer of a call it sent elsewhere, running the calls
    // sent to it meanwhile.
    bool Enqueue(HMQ handle, SentCall& call);
    void AwaitReply(SentCall& call);
    // Takes back a call that the owner has not started; false when it has
    // (or the queue ended and answered it).
    bool Withdraw(SentCall& call);
    // Where the answers to the owner's own sent calls arrive.
    Wakeup& OwnerWakeup() { return wakeup_; }

private:
    ULONG Append(std::deque<QMSG>& list, HMQ handle, const QMSG& message);
    void ServeOne(std::unique_lock<std::mutex>& hold);
    // Under the lock: advances the generation; true when the owner must be woken.
    bool Changed() { return wakeup_.Advance(); }
    bool AskSources(const MsgFilter& filter, bool remove, QMSG& message,
                    std::unique_lock<std::mutex>& hold);

    // Its lock guards everything below; its generation is the queue's, and
    // its waiting flag shows in Status.
    Wakeup wakeup_;
    HMQ handle_ = 0;
    size_t limit_ = 0;
    SentCall* sentHead_ = nullptr;
    SentCall* sentTail_ = nullptr;
    std::deque<QMSG> posted_;
    std::deque<QMSG> input_;
};

// The queue of a live handle, or null.  The caller passes the handle on to
// the queue's calls, which check it again under the queue's lock.
Queue* FindQueue(HMQ hmq);

// ---- Windows ---------------------------------------------------------------------

// A registered class.  Records live as long as the process; a class
// registered again changes its record for the windows created later.
struct ClassRecord {
    char name[MAXCLASSNAMEL + 1] = {};
    ULONG style = 0;
    PFNWP proc = nullptr;
    ULONG cbWindowData = 0;
};

// The class of a name or atom (see pmwin.h), copied into copy under the
// registry's lock; or null with PMERR_INVALID_CLASS, PMERR_NAME_TOO_LONG or
// PMERR_INVALID_PARAMETERS recorded.  Only the name of the record answered
// is fixed: read the rest from the copy.
const ClassRecord* FindClass(PCSZ name, ClassRecord& copy);
// The text form of a class name or atom into out; false when it is too long.
bool ClassKey(PCSZ name, char (&out)[MAXCLASSNAMEL + 1]);

// One window.  The handle, hmq and proc are read without the lock: hmq and
// the class are fixed while the handle lives, proc changes atomically.
// Everything else is guarded by WindowLock().  The record of a handle's slot
// is reused by later windows, so a caller holding the lock checks that
// handle still names it (Window::handle).
struct Window {
    std::atomic<HWND> handle{0};
    std::atomic<HMQ> hmq{0};  // the owner thread's queue; 0 for the desktop and object windows
    std::atomic<PFNWP> proc{nullptr};
    HAB hab = 0;
    TID tid = 0;
    const ClassRecord* cls = nullptr;  // for its name
    ULONG classStyle = 0;
    Window* parent = nullptr;
    Window* top = nullptr;     // topmost child
    Window* bottom = nullptr;  // bottommost child
    Window* above = nullptr;   // the sibling above
    Window* below = nullptr;   // the sibling below
    HWND owner = 0;            // checked when read: the owner may be gone
    ULONG style = 0;
    USHORT id = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    bool destroying = false;
    std::string text;
    std::vector<uintptr_t> words;  // one pointer-wide slot per 4 bytes of window words
    // Painting (painting.cpp): the update region, in the window's coordinates,
    // and whether it still owes a WM_PAINT since it last grew.
    Region update;
    bool paintDue = false;
    // WinEnableWindowUpdate(FALSE) took WS_VISIBLE away: the window still
    // shows on the screen, but nothing drawn on it reaches it.
    bool updateLocked = false;
    // Presentation parameters: each id with its bytes (presparam.cpp).
    std::vector<std::pair<ULONG, std::string>> presParams;
    // The display surface of a top-level window (a child of the desktop) and
    // of the desktop; 0 for every other window (dce.cpp).
    display::SurfaceId surface = 0;
};

// Guards the tree and the attributes of every window.  Never held while a
// window procedure runs.
std::mutex& WindowLock();

// The windows' handles; HWND_DESKTOP and HWND_OBJECT (1 and 2) are below
// every handle the table makes.
extern constinit Immortal<HandleTable<Window>> windowTable;

// The desktop or object window for 1 or 2, else null.
Window* SystemWindow(HWND hwnd);

// The window of a live handle (TableWindow: not HWND_DESKTOP or HWND_OBJECT),
// or null.  The record names its handle from its creation until its release.
// Inline: every message sent takes this road.
inline Window* TableWindow(HWND hwnd) {
    Window* window = windowTable->SlotObject(hwnd);
    return window && window->handle.load(std::memory_order_acquire) == hwnd ? window : nullptr;
}
inline Window* FindWindow(HWND hwnd) {
    return hwnd <= HWND_OBJECT ? SystemWindow(hwnd) : TableWindow(hwnd);
}
// The handle of window, or 0 for none.  Under WindowLock.
inline HWND HandleOf(const Window* window) {
    return window ? window->handle.load(std::memory_order_relaxed) : 0;
}
// FindWindow, recording PMERR_INVALID_HWND when there is no window.
Window* FindWindowOrError(HWND hwnd);
// The same under WindowLock: the record still belongs to hwnd.
inline bool StillNames(const Window& window, HWND hwnd) {
    return window.handle.load(std::memory_order_relaxed) == hwnd;
}

// The handles of window's children, topmost first.  Under WindowLock;
// throws std::bad_alloc.
std::vector<HWND> ChildHandles(const Window& window);

// Runs access(window) under WindowLock for the live window hwnd and answers
// its result; answers fail with PMERR_INVALID_HWND recorded when hwnd names
// no window.
template <typename T, typename Access>
T WithWindow(HWND hwnd, T fail, Access access) {
    std::lock_guard<std::mutex> hold(WindowLock());
    Window* window = FindWindowOrError(hwnd);
    return window ? access(*window) : fail;
}

// Copies at most cch - 1 characters of text and a NUL into buffer; answers
// the count copied.  A negative cch records PMERR_PARAMETER_OUT_OF_RANGE, a
// null buffer PMERR_INVALID_PARAMETERS, whatever cch is.
LONG CopyText(const char* text, size_t length, LONG cch, PCH buffer);

// Destroys every window of the calling thread's queue (before it ends).
void DestroyQueueWindows(HMQ hmq);

// Where hwndInsertBehind (HWND_TOP, HWND_BOTTOM or a child of parent) puts
// a window among parent's children: below *above (null: topmost).  False
// for a window that is no child of parent.  Under WindowLock.
bool InsertPlace(Window& parent, HWND hwndInsertBehind, Window*& above);

// The sibling links: unlinks window from its parent's children, or links it
// below `above` (null: as the topmost child).  Under WindowLock.
void Unlink(Window& window);
void LinkBelow(Window& window, Window* above);

// ---- Timers (timer.cpp) ------------------------------------------------------------

// A system timer's id: flashing a window.  The ids above TID_USERMAX are
// the window manager's.
constexpr ULONG kFlashTimerId = 0xFFFD;
// Runs fire(hwnd) on the thread of the window's queue every ms (when its
// WinGetMsg or WinPeekMsg asks for messages) instead of making WM_TIMER;
// restarts a running one.  False for a bad window (recorded), or out of
// memory.
bool StartSystemTimer(HWND hwnd, ULONG id, ULONG ms, void (*fire)(HWND hwnd));
// Stops it; false when it does not run.
bool StopSystemTimer(HWND hwnd, ULONG id);
// Removes the timers of a window whose handle ends (hmq: its queue).
void DropWindowTimers(HWND hwnd, HMQ hmq);

// ---- Presentation parameters (presparam.cpp) --------------------------------------

// Gives a new window the parameters of WinCreateWindow's PRESPARAMS record
// (null: none).  Answers 0, or PMERR_INVALID_PARAMETERS for a record whose
// entries overrun its size, leaving the window without parameters.  Under
// WindowLock; throws std::bad_alloc.
ULONG AdoptPresParams(Window& window, const void* presParams);

// ---- Coordinates (mapping.cpp) ----------------------------------------------------

// The desktop position of window's lower-left corner.  Under WindowLock.
POINTL DesktopOrigin(const Window& window);

// value, kept within the range of a LONG.
inline LONG ClampLong(int64_t value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}
// The rectangle of cx by cy pels at (x, y).
inline RECTL Placed(LONG x, LONG y, LONG cx, LONG cy) {
    return RECTL{x, y, ClampLong(int64_t{x} + cx), ClampLong(int64_t{y} + cy)};
}

// ---- Painting (painting.cpp) -------------------------------------------------------

// The window and its ancestors are visible, up to the desktop.  Under
// WindowLock.
bool Showing(const Window& window);
// The update region, in its window's coordinates, that a paint running on
// hps (WinBeginPaint to WinEndPaint) limits drawing to; false when no paint
// runs on hps.  Not under WindowLock; throws std::bad_alloc.
bool PaintRegion(HPS hps, Region& out);

// Drops the update region and the update lock of a window whose handle
// ends.  Under WindowLock.
void DropUpdate(Window& window);
// Adds pels, in the window's coordinates, to its update region and to its
// children's, as WinInvalidateRegion with children does, and wakes the
// queues that owe a WM_PAINT.  Under WindowLock; throws std::bad_alloc.
void InvalidateWindow(Window& window, const Region& pels);
// Moves the update region along with pels that a scroll moved by dx, dy:
// its part inside from moves, landing within into; the pels of received
// took valid pels and are no longer invalid.  Under WindowLock; throws
// std::bad_alloc.
void MoveUpdate(Window& window, const Region& from, const Region& into, const Region& received,
                LONG dx, LONG dy);
// A child window about to leave its parent exposes the parent's area under
// it.  Under WindowLock, before unlinking.
void ExposeUnder(Window& window);

// Invalidates what a change of a window's position, size, order, visibility
// or parent exposes: made under WindowLock before the change, it compares
// when it ends (still under the lock).  Nothing with SWP_NOREDRAW in fl.
class PaintExposure {
public:
    PaintExposure(Window& window, ULONG fl);
    PaintExposure(const PaintExposure&) = delete;
    PaintExposure& operator=(const PaintExposure&) = delete;
    ~PaintExposure();

private:
    Window& window_;
    ULONG fl_;
    LONG x_, y_, cx_, cy_;
    bool showing_;
    Window* parent_;
    const Window* above_;
};

// ---- The text cursor (cursor.cpp) -------------------------------------------------

// Takes the text cursors that drawing in hwnd could reach (those on the same
// top-level surface) off the pels until RestoreCursors with the same key,
// so that the drawing does not spoil their inversion.  key names the
// bracket: a paint's presentation space, or a CursorsHidden.  Neither is
// called under WindowLock.
void HideCursors(HWND hwnd, uint64_t key);
void RestoreCursors(uint64_t key);

// Hides the text cursors that drawing in a window could reach for its
// lifetime, on one thread (the window manager's own drawing).
class CursorsHidden {
public:
    explicit CursorsHidden(HWND hwnd) { HideCursors(hwnd, Key()); }
    CursorsHidden(const CursorsHidden&) = delete;
    CursorsHidden& operator=(const CursorsHidden&) = delete;
    ~CursorsHidden() { RestoreCursors(Key()); }

private:
    // The top bit keeps it apart from every presentation space handle.
    uint64_t Key() const { return reinterpret_cast<uintptr_t>(this) | (uint64_t{1} << 63); }
};

// ---- Window device contexts (dce.cpp) ------------------------------------------------

// Gives a top-level window a display surface placed where the window
// shows, above the surface of the nearest sibling above it that has one,
// and takes it from a window that is no longer top-level.  Called after
// every change of a window's parent, position, size, order or visibility;
// out of memory the window draws nowhere.  Under WindowLock.
void SyncSurface(Window& window);
// Ends the surface of a window whose handle ends.  Under WindowLock.
void DropSurface(Window& window);

// Where a window's pels lie on the surface of its top-level window.
struct SurfacePlace {
    display::SurfaceId surface = 0;  // 0: it draws nowhere
    POINTL origin{0, 0};             // its lower-left corner on the surface
};
// Which windows take pels away from a window's region.
enum class Covering {
    Styles,    // siblings and children as WS_CLIPSIBLINGS and WS_CLIPCHILDREN say
    Siblings,  // siblings as WS_CLIPSIBLINGS says, but no children
    All,       // every visible sibling and child
};
// The pels of window, in its own coordinates, within its ancestors and not
// covered as covering says; where it lies on its surface into place.  The
// region is computed as if the window and its ancestors showed (an
// update-locked or hidden window has pels it would draw).  Under
// WindowLock; throws std::bad_alloc.
Region WindowPels(const Window& window, Covering covering, SurfacePlace& place);

}  // namespace tsr::win

#endif
