// The text cursor: one per message queue, a rectangle of a window of the
// queue inverted on the window's pels while it shows, blinking at
// SV_CURSORRATE with CURSOR_FLASH, and taken off the pels while the window
// manager draws in its top-level window (a paint), which would spoil the
// inversion.
//
// Drawing inverts the pels of the rectangle (every other one with
// CURSOR_HALFTONE, its outline with CURSOR_FRAME) within the window's
// visible region and the clip rectangle.  A cursor keeps where it drew: the
// surface, the window's origin on it and the pels inverted.  Taking it off
// inverts exactly those pels again, so they come back as they were whatever
// has moved or changed since.
//
// Blinking: a system timer of the cursor's window (the platform's
// TID_CURSOR) toggles it on the queue's thread while WinGetMsg or
// WinPeekMsg runs there, and makes no WM_TIMER, so no window procedure sees
// anything of it.  The timer runs only while a flashing cursor is shown.
//
// A cursor whose window or queue has gone is dropped when it is next met:
// its pels went with the window, or its parent paints them again.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "internal.h"
#include "pmgpi/pmgpi.h"

namespace tsr::win {
namespace {

// The id of the system timer that blinks a cursor: the platform's TID_CURSOR.
constexpr ULONG kCursorTimerId = 0xFFFF;

constexpr ULONG kCursorFlags = CURSOR_HALFTONE | CURSOR_FRAME | CURSOR_FLASH | CURSOR_SETPOS;
constexpr uint8_t kDstInvert = 0x55, kPatInvert = 0x5A;

// A cursor's values as WinCreateCursor gave them, with a size of 0 made the
// thin border's.
struct Shape {
    HWND hwnd = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG fs = 0;
    bool clipped = false;  // a clip rectangle was given
    RECTL clip{0, 0, 0, 0};
};

// The cursor of one queue.  The record outlives a cursor while brackets
// that took it off are open, so that a cursor made meanwhile waits for them.
struct Cursor {
    HMQ hmq = 0;
    bool exists = false;
    Shape shape;
    ULONG hides = 1;        // WinShowCursor's count: it shows at 0
    ULONG brackets = 0;     // open brackets of drawing that took it off
    bool blinkOff = false;  // in the dark half of a blink
    bool drawn = false;
    gpi::DrawTarget at;  // where it is drawn: the clip holds the pels inverted
};

struct Cursors {
    std::mutex lock;  // guards the rest; taken before WindowLock, never under it
    std::vector<Cursor> list;
    std::vector<std::pair<uint64_t, HMQ>> hidden;  // (bracket key, queue) of each open bracket
    std::atomic<bool> any{false};                  // list or hidden is not empty
};
// Outlives every thread.
Cursors& All() {
    static Cursors* all = new Cursors();
    return *all;
}

// ---- Drawing ------------------------------------------------------------------------

// The context of a space that draws on what a cursor names: its surface,
// origin and pels.
class CursorDc final : public gpi::DeviceContext {
public:
    explicit CursorDc(const gpi::DrawTarget& target) : target_(target) {}

    HWND Window() const override { return HWND_DESKTOP; }
    bool Target(HPS, gpi::DrawTarget& out) const override {
        try {
            out = target_;
            return true;
        } catch (const std::bad_alloc&) {
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return false;
        }
    }

private:
    const gpi::DrawTarget& target_;
};

RECTL Box(const Shape& shape) { return Placed(shape.x, shape.y, shape.cx, shape.cy); }

// Inverts the cursor's pels at cursor.at; false when nothing could be drawn.
bool Invert(const Cursor& cursor) {
    std::shared_ptr<gpi::DeviceContext> dc;
    try {
        dc = std::make_shared<CursorDc>(cursor.at);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const HPS hps = gpi::CreatePresSpace(dc);
    if (hps == 0) return false;
    const bool halftone = cursor.shape.fs & CURSOR_HALFTONE;
    gpi::RectangleFill fill;
    fill.rop = halftone ? kPatInvert : kDstInvert;
    fill.pattern = halftone ? gpi::PatternFill::Halftone : gpi::PatternFill::Colour;
    const bool drawn = gpi::FillRectangle(hps, Box(cursor.shape), fill) == GPI_OK;
    gpi::DestroyPresSpace(hps);
    return drawn;
}

// Where the window hwnd draws now: its surface, origin and visible pels
// (surface coordinates); false when it draws nowhere.  Throws
// std::bad_alloc.
bool TargetOf(HWND hwnd, gpi::DrawTarget& out) {
    if (!FindWindow(hwnd)) return false;
    const HPS hps = WinGetPS(hwnd);
    if (hps == 0) return false;
    const bool known = gpi::QueryDrawTarget(hps, out);
    WinReleasePS(hps);
    return known && out.surface != 0;
}

// The pels of the shape in its window's coordinates: the rectangle, or its
// outline a thin border wide, within the clip rectangle.  Throws
// std::bad_alloc.
Region ShapePels(const Shape& shape) {
    const RECTL box = Box(shape);
    Region pels(box);
    if (shape.fs & CURSOR_FRAME) {
        const RECTL inside{ClampLong(int64_t{box.xLeft} + SystemValue(SV_CXBORDER)),
                           ClampLong(int64_t{box.yBottom} + SystemValue(SV_CYBORDER)),
                           ClampLong(int64_t{box.xRight} - SystemValue(SV_CXBORDER)),
                           ClampLong(int64_t{box.yTop} - SystemValue(SV_CYBORDER))};
        pels.Subtract(Region(inside));
    }
    if (shape.clipped) pels.Intersect(Region(shape.clip));
    return pels;
}

// Where the cursor would be drawn now; false when nowhere.  Throws
// std::bad_alloc.
bool Where(const Cursor& cursor, gpi::DrawTarget& out) {
    if (!TargetOf(cursor.shape.hwnd, out)) return false;
    Region pels = ShapePels(cursor.shape);
    pels.Offset(out.origin.x, out.origin.y);
    out.clip.Intersect(pels);
    return !out.clip.Empty();
}

bool Wanted(const Cursor& cursor) {
    return cursor.exists && cursor.hides == 0 && cursor.brackets == 0 && !cursor.blinkOff;
}

// Gives the pels under the cursor back.
void TakeOff(Cursor& cursor) {
    if (cursor.drawn) Invert(cursor);
    cursor.drawn = false;
    cursor.at = gpi::DrawTarget{};
}

// Draws the cursor when it is wanted and not drawn.
void PutOn(Cursor& cursor) {
    if (cursor.drawn || !Wanted(cursor)) return;
    try {
        cursor.drawn = Where(cursor, cursor.at) && Invert(cursor);
    } catch (const std::bad_alloc&) {
        cursor.drawn = false;  // out of memory it stays off
    }
    if (!cursor.drawn) cursor.at = gpi::DrawTarget{};
}

// ---- The records --------------------------------------------------------------------

Cursor* Find(HMQ hmq) {
    auto& list = All().list;
    auto found =
        std::find_if(list.begin(), list.end(), [hmq](const Cursor& c) { return c.hmq == hmq; });
    return found == list.end() ? nullptr : &*found;
}

// Whether the cursor's queue lives and its window is still one of it.
bool Alive(const Cursor& cursor) {
    if (!FindQueue(cursor.hmq)) return false;
    const Window* window = FindWindow(cursor.shape.hwnd);
    return window && window->hmq.load(std::memory_order_relaxed) == cursor.hmq;
}

// Drops the cursors whose window or queue has gone and the records that no
// longer serve; Cursor pointers do not survive it.
void Prune() {
    Cursors& all = All();
    for (Cursor& cursor : all.list)
        if (cursor.exists && !Alive(cursor)) cursor.exists = cursor.drawn = false;
    std::erase_if(all.list, [](const Cursor& c) {
        return (!c.exists && c.brackets == 0) || !FindQueue(c.hmq);
    });
    all.any.store(!all.list.empty() || !all.hidden.empty(), std::memory_order_relaxed);
}

// ---- Blinking -----------------------------------------------------------------------

void Blink(HWND hwnd);

// Starts the bright half of a blink now when the cursor flashes and shows,
// else stops its blinking.  Under the lock, for a live cursor.
void Pace(Cursor& cursor) {
    cursor.blinkOff = false;
    const LONG rate = SystemValue(SV_CURSORRATE);
    if (cursor.exists && (cursor.shape.fs & CURSOR_FLASH) && cursor.hides == 0 && rate > 0 &&
        StartSystemTimer(cursor.shape.hwnd, kCursorTimerId, ULONG(rate), Blink))
        return;
    StopSystemTimer(cursor.shape.hwnd, kCursorTimerId);
}

// The timer: toggles the calling queue's cursor, when it is hwnd's.
void Blink(HWND hwnd) {
    std::lock_guard<std::mutex> hold(All().lock);
    Prune();
    Cursor* cursor = Find(threadState.hmq);
    if (!cursor || !cursor->exists || cursor->shape.hwnd != hwnd) {
        StopSystemTimer(hwnd, kCursorTimerId);
        return;
    }
    TakeOff(*cursor);
    cursor->blinkOff = !cursor->blinkOff;
    PutOn(*cursor);
}

// Whether hwnd is a window of the calling thread's queue; records
// PMERR_INVALID_HWND if not.
bool OwnWindow(HWND hwnd) {
    const Window* window = FindWindowOrError(hwnd);
    if (!window) return false;
    if (threadState.hmq != 0 && window->hmq.load(std::memory_order_relaxed) == threadState.hmq)
        return true;
    pm::RecordError(PMERR_INVALID_HWND);
    return false;
}

// Runs change on the calling queue's cursor when it is hwnd's; FALSE with
// PMERR_INVALID_HWND recorded when there is no such cursor.
template <typename Change>
BOOL WithCursor(HWND hwnd, Change change) {
    if (!FindWindowOrError(hwnd)) return FALSE;
    std::lock_guard<std::mutex> hold(All().lock);
    Prune();
    Cursor* cursor = Find(threadState.hmq);
    if (!cursor || !cursor->exists || cursor->shape.hwnd != hwnd) {
        pm::RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    change(*cursor);
    Prune();
    return TRUE;
}

BOOL Create(const Shape& shape) {
    std::lock_guard<std::mutex> hold(All().lock);
    Prune();
    Cursor* cursor = Find(threadState.hmq);
    if (!cursor) {
        try {
            cursor = &All().list.emplace_back();
        } catch (const std::bad_alloc&) {
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return FALSE;
        }
        cursor->hmq = threadState.hmq;
    }
    TakeOff(*cursor);  // the queue's earlier cursor ends
    if (cursor->exists) StopSystemTimer(cursor->shape.hwnd, kCursorTimerId);
    cursor->exists = true;
    cursor->shape = shape;
    cursor->hides = 1;
    cursor->blinkOff = false;
    Prune();
    return TRUE;
}

BOOL Move(HWND hwnd, LONG x, LONG y) {
    return WithCursor(hwnd, [&](Cursor& cursor) {
        TakeOff(cursor);
        cursor.shape.x = x;
        cursor.shape.y = y;
        Pace(cursor);
        PutOn(cursor);
    });
}

}  // namespace

void HideCursors(HWND hwnd, uint64_t key) {
    Cursors& all = All();
    if (!all.any.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> hold(all.lock);
    try {
        gpi::DrawTarget drawing, target;
        if (!TargetOf(hwnd, drawing)) return;
        Prune();
        for (Cursor& cursor : all.list) {
            const bool reached = (cursor.drawn && cursor.at.surface == drawing.surface) ||
                                 (cursor.exists && TargetOf(cursor.shape.hwnd, target) &&
                                  target.surface == drawing.surface);
            if (!reached) continue;
            all.hidden.emplace_back(key, cursor.hmq);
            TakeOff(cursor);
            ++cursor.brackets;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory the cursors not yet taken off stay on.
    }
    Prune();
}

void RestoreCursors(uint64_t key) {
    Cursors& all = All();
    if (!all.any.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> hold(all.lock);
    for (auto it = all.hidden.begin(); it != all.hidden.end();) {
        if (it->first != key) {
            ++it;
            continue;
        }
        if (Cursor* cursor = Find(it->second)) {
            --cursor->brackets;
            PutOn(*cursor);
        }
        it = all.hidden.erase(it);
    }
    Prune();
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs,
                                         PRECTL prclClip) {
    if (!OwnWindow(hwnd)) return FALSE;
    if (fs & ~kCursorFlags) {
        RecordError(PMERR_INVALID_FLAG);
        return FALSE;
    }
    if (fs & CURSOR_SETPOS) return Move(hwnd, x, y);
    if (cx < 0 || cy < 0) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    Shape shape{hwnd,
                x,
                y,
                cx ? cx : SystemValue(SV_CXBORDER),
                cy ? cy : SystemValue(SV_CYBORDER),
                fs,
                prclClip != nullptr,
                prclClip ? *prclClip : RECTL{0, 0, 0, 0}};
    return Create(shape);
}

extern "C" BOOL APIENTRY WinDestroyCursor(HWND hwnd) {
    return WithCursor(hwnd, [](Cursor& cursor) {
        TakeOff(cursor);
        cursor.exists = false;
        Pace(cursor);
    });
}

extern "C" BOOL APIENTRY WinShowCursor(HWND hwnd, BOOL fShow) {
    return WithCursor(hwnd, [fShow](Cursor& cursor) {
        if (!fShow) {
            TakeOff(cursor);
            if (cursor.hides++ == 0) Pace(cursor);
            return;
        }
        if (cursor.hides == 0 || --cursor.hides > 0) return;
        Pace(cursor);
        PutOn(cursor);
    });
}

extern "C" BOOL APIENTRY WinQueryCursorInfo(HWND hwndDesktop, PCURSORINFO pCursorInfo) {
    if (hwndDesktop != HWND_DESKTOP) {
        RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    if (!pCursorInfo) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    Shape shape;
    {
        std::lock_guard<std::mutex> hold(All().lock);
        Prune();
        const Cursor* cursor = Find(threadState.hmq);
        if (!cursor || !cursor->exists) return FALSE;
        shape = cursor->shape;
    }
    // Without a clip rectangle the cursor is clipped to its window.
    if (!shape.clipped && !WithWindow(shape.hwnd, false, [&shape](Window& window) {
            shape.clip = Placed(0, 0, window.cx, window.cy);
            return true;
        }))
        return FALSE;
    *pCursorInfo =
        CURSORINFO{shape.hwnd, shape.x, shape.y, shape.cx, shape.cy, shape.fs, shape.clip};
    return TRUE;
}
