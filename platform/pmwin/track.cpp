// Tracking rectangles: WinTrackRect's loop, which moves or sizes a
// rectangle outlined by inversion as the mouse and the keyboard drive it,
// and WinShowTrackRect, which hides the outline for drawing under it.
//
// Each axis is tracked alone: the rectangle's two edges on it, which of
// them move, and the limits of the boundary and of the size.  The edges
// move by one offset, the pointer's movement since the start (in whole grid
// steps with TF_GRID) plus what the arrow keys added, kept within the
// limits.  A key moves the rectangle from where it shows, so a pointer held
// beyond a limit does not make the keys seem dead.
#include <os2/tsrstr.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "input.h"

namespace tsr::win {
namespace {

constexpr ULONG kTrackFlags = TF_MOVE | TF_SETPOINTERPOS | TF_GRID | TF_STANDARD |
                              TF_ALLINBOUNDARY | TF_VALIDATETRACKRECT | TF_PARTINBOUNDARY;

// ---- The geometry of one axis ---------------------------------------------------

// What keeps the rectangle in the boundary: all of it, a pel of it, or the
// point the pointer tracks.
enum class Bound { All, Part, Pointer };

Bound BoundOf(ULONG fs) {
    if (fs & TF_ALLINBOUNDARY) return Bound::All;
    return (fs & TF_PARTINBOUNDARY) ? Bound::Part : Bound::Pointer;
}

// Offsets from lo to hi; when a later limit empties it, the lower end wins.
struct Range {
    int64_t lo = std::numeric_limits<int32_t>::min() * int64_t{4};
    int64_t hi = std::numeric_limits<int32_t>::max() * int64_t{4};

    void Limit(int64_t low, int64_t high) {
        lo = std::max(lo, low);
        hi = std::min(hi, high);
    }
    int64_t Clamp(int64_t d) const { return std::max(lo, std::min(hi, d)); }
};

// The rectangle on one axis: its edges (low below high), which follow the
// pointer, the boundary, the sizes allowed and the pointer at the start.
struct Axis {
    int64_t low = 0, high = 0;
    bool lowMoves = false, highMoves = false;
    int64_t boundLow = 0, boundHigh = 0;
    int64_t minSize = 0, maxSize = 0;
    int64_t pointer = 0;

    bool Moves() const { return lowMoves || highMoves; }

    // The offsets that keep the rectangle (or the tracked point) in the
    // boundary.
    Range Boundary(Bound bound) const {
        Range range;
        if (bound == Bound::Pointer) {
            range.Limit(boundLow - pointer, boundHigh - 1 - pointer);
        } else if (bound == Bound::All) {
            if (lowMoves) range.Limit(boundLow - low, range.hi);
            if (highMoves) range.Limit(range.lo, boundHigh - high);
        } else {
            if (lowMoves) range.Limit(range.lo, boundHigh - 1 - low);
            if (highMoves) range.Limit(boundLow + 1 - high, range.hi);
        }
        return range;
    }

    // The offsets that keep the size within its limits when one edge moves.
    Range Size() const {
        Range range;
        if (lowMoves && !highMoves) range.Limit(high - maxSize - low, high - minSize - low);
        if (highMoves && !lowMoves) range.Limit(low + minSize - high, low + maxSize - high);
        return range;
    }

    // The offset d within the limits; the size wins over the boundary.
    int64_t Reach(int64_t d, Bound bound) const {
        if (!Moves()) return 0;
        return Size().Clamp(Boundary(bound).Clamp(d));
    }

    // The edges moved by an offset Reach answered.
    std::pair<LONG, LONG> Edges(int64_t d) const {
        return {ClampLong(low + (lowMoves ? d : 0)), ClampLong(high + (highMoves ? d : 0))};
    }

    // Where TF_SETPOINTERPOS puts the pointer: on the one edge that moves,
    // else in the middle.
    int64_t PointerTarget() const {
        if (lowMoves && !highMoves) return low;
        if (highMoves && !lowMoves) return std::max(low, high - 1);
        return low + (high - low) / 2;
    }

    // TF_VALIDATETRACKRECT: edges in order, the size within its limits (and
    // within the boundary for Bound::All), then moved into the boundary.
    void Validate(Bound bound) {
        if (low > high) std::swap(low, high);
        int64_t size = std::max(minSize, std::min(maxSize, high - low));
        if (bound == Bound::All) size = std::min(size, std::max<int64_t>(boundHigh - boundLow, 0));
        high = low + size;
        if (bound == Bound::Pointer) return;
        Axis whole = *this;
        whole.lowMoves = whole.highMoves = true;
        const int64_t d = whole.Boundary(bound).Clamp(0);
        low += d;
        high += d;
    }
};

// d in whole steps of grid, rounded to the nearest (halves away from 0).
int64_t Snap(int64_t d, int64_t grid) {
    if (grid <= 1) return d;
    const int64_t half = grid / 2;
    return (d >= 0 ? (d + half) / grid : -((half - d) / grid)) * grid;
}

// ---- Outlines being tracked -------------------------------------------------------

// The outline of one tracking, drawn while no more hides than shows are
// pending.  Every outline lives in one list under one lock, so that
// WinShowTrackRect reaches it from any thread and a window tracks once.
class Outline {
public:
    Outline() = default;
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    ~Outline();

    // Registers the outline of hwnd, hidden; false when hwnd tracks already.
    bool Begin(HWND hwnd, HPS hps, LONG cx, LONG cy, const RECTL& rect);
    // Draws the rectangle at its new place (erasing the old outline).
    void Move(const RECTL& rect);
    // Counts a show or a hide.
    void Show(bool show);

    // WinShowTrackRect: false when hwnd tracks nothing.
    static bool ShowOf(HWND hwnd, bool show);

private:
    void ShowLocked(bool show);
    void Invert() {
        RECTL rect = rect_;
        WinDrawBorder(hps_, &rect, cx_, cy_, 0, 0, DB_DESTINVERT);
    }

    HWND hwnd_ = 0;
    HPS hps_ = 0;
    LONG cx_ = 0, cy_ = 0;
    RECTL rect_{0, 0, 0, 0};
    int hides_ = 1;  // Begin leaves it hidden
    bool listed_ = false;
};

struct Outlines {
    std::mutex lock;
    std::vector<Outline*> list;
};

Outlines& TheOutlines() {
    static Outlines* outlines = new Outlines();  // outlives every thread
    return *outlines;
}

bool Outline::Begin(HWND hwnd, HPS hps, LONG cx, LONG cy, const RECTL& rect) {
    Outlines& outlines = TheOutlines();
    std::lock_guard<std::mutex> hold(outlines.lock);
    for (const Outline* other : outlines.list)
        if (other->hwnd_ == hwnd) return false;
    outlines.list.push_back(this);
    listed_ = true;
    hwnd_ = hwnd;
    hps_ = hps;
    cx_ = cx;
    cy_ = cy;
    rect_ = rect;
    return true;
}

Outline::~Outline() {
    if (!listed_) return;
    Outlines& outlines = TheOutlines();
    std::lock_guard<std::mutex> hold(outlines.lock);
    if (hides_ == 0) Invert();
    std::erase(outlines.list, this);
}

void Outline::Move(const RECTL& rect) {
    std::lock_guard<std::mutex> hold(TheOutlines().lock);
    if (rect.xLeft == rect_.xLeft && rect.yBottom == rect_.yBottom && rect.xRight == rect_.xRight &&
        rect.yTop == rect_.yTop)
        return;
    if (hides_ == 0) Invert();
    rect_ = rect;
    if (hides_ == 0) Invert();
}

void Outline::Show(bool show) {
    std::lock_guard<std::mutex> hold(TheOutlines().lock);
    ShowLocked(show);
}

void Outline::ShowLocked(bool show) {
    if (show) {
        if (hides_ == 0) return;
        if (--hides_ == 0) Invert();
    } else {
        if (hides_++ == 0) Invert();
    }
}

bool Outline::ShowOf(HWND hwnd, bool show) {
    Outlines& outlines = TheOutlines();
    std::lock_guard<std::mutex> hold(outlines.lock);
    for (Outline* outline : outlines.list) {
        if (outline->hwnd_ != hwnd) continue;
        outline->ShowLocked(show);
        return true;
    }
    return false;
}

// ---- What a tracking holds while it runs ------------------------------------------

// A presentation space of hwnd's own (the screen's for the desktop) when the
// caller gives none, released at the end.
class TrackPs {
public:
    TrackPs(HWND hwnd, HPS given)
        : own_(given ? 0 : (hwnd == HWND_DESKTOP ? WinGetScreenPS(HWND_DESKTOP) : WinGetPS(hwnd))),
          hps_(given ? given : own_) {}
    TrackPs(const TrackPs&) = delete;
    TrackPs& operator=(const TrackPs&) = delete;
    ~TrackPs() {
        if (own_) WinReleasePS(own_);
    }
    HPS Handle() const { return hps_; }

private:
    HPS own_;
    HPS hps_;
};

constexpr char kCaptureClass[] = "TsrTrackCapture";

// The window holding the capture for the loop: hwnd when it belongs to the
// calling thread; else (the desktop, a window of another thread) a hidden
// window of the thread's own, so that the mouse input reaches the loop.
// The capture held before comes back at the end.
class TrackCapture {
public:
    explicit TrackCapture(HWND hwnd) : before_(WinQueryCapture(HWND_DESKTOP)) {
        if (OwnedByCaller(hwnd)) {
            WinSetCapture(HWND_DESKTOP, hwnd);
            return;
        }
        if (WinRegisterClass(threadState.hab, tsr::Psz(kCaptureClass), WinDefWindowProc, 0, 0))
            own_ = WinCreateWindow(HWND_OBJECT, tsr::Psz(kCaptureClass), tsr::Psz(""), 0, 0, 0, 0,
                                   0, 0, HWND_BOTTOM, 0, nullptr, nullptr);
        WinSetCapture(HWND_DESKTOP, own_);
    }
    TrackCapture(const TrackCapture&) = delete;
    TrackCapture& operator=(const TrackCapture&) = delete;
    ~TrackCapture() {
        WinSetCapture(HWND_DESKTOP, before_);
        if (own_) WinDestroyWindow(own_);
    }

private:
    static bool OwnedByCaller(HWND hwnd) {
        const Window* window = FindWindow(hwnd);
        return window && window->hmq.load(std::memory_order_relaxed) == threadState.hmq;
    }

    HWND before_;
    HWND own_ = 0;
};

// ---- The loop ---------------------------------------------------------------------------

bool IsMouseMessage(ULONG msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) ||
           (msg >= WM_BUTTON1CLICK && msg <= WM_BEGINDRAG);
}

// How a message leaves the tracking.
enum class Outcome { Going, Done, Cancelled };

class Tracker {
public:
    Tracker(HWND hwnd, const TRACKINFO& info, Outline& outline)
        : hwnd_(hwnd), info_(info), bound_(BoundOf(info.fs)), outline_(outline) {
        x_ = MakeAxis(info.rclTrack.xLeft, info.rclTrack.xRight, TF_LEFT, TF_RIGHT,
                      info.rclBoundary.xLeft, info.rclBoundary.xRight, info.ptlMinTrackSize.x,
                      info.ptlMaxTrackSize.x);
        y_ = MakeAxis(info.rclTrack.yBottom, info.rclTrack.yTop, TF_BOTTOM, TF_TOP,
                      info.rclBoundary.yBottom, info.rclBoundary.yTop, info.ptlMinTrackSize.y,
                      info.ptlMaxTrackSize.y);
        if (info.fs & TF_VALIDATETRACKRECT) {
            x_.Validate(bound_);
            y_.Validate(bound_);
        }
    }

    // The rectangle as it starts.
    RECTL Start() const { return Place(0, 0); }

    // Puts the pointer where TF_SETPOINTERPOS wants it, then notes where it
    // is and whether button 1 is down.
    void Begin() {
        if (info_.fs & TF_SETPOINTERPOS) {
            POINTL target{ClampLong(x_.PointerTarget()), ClampLong(y_.PointerTarget())};
            WinMapWindowPoints(hwnd_, HWND_DESKTOP, &target, 1);
            WinSetPointerPos(HWND_DESKTOP, target.x, target.y);
        }
        POINTL at{0, 0};
        WinQueryPointerPos(HWND_DESKTOP, &at);
        start_ = pointer_ = at;
        x_.pointer = Local(at).x;
        y_.pointer = Local(at).y;
        pressed_ = (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000) != 0 || ReleaseWaiting();
    }

    Outcome Take(QMSG& message) {
        if (IsMouseMessage(message.msg)) return Mouse(message);
        if (message.msg == WM_CHAR) return Key(message.mp1, message.mp2);
        outline_.Show(false);
        WinDispatchMsg(threadState.hab, &message);
        outline_.Show(true);
        return FindWindow(hwnd_) ? Outcome::Going : Outcome::Cancelled;
    }

    RECTL Current() const { return Place(dx_, dy_); }

private:
    Axis MakeAxis(LONG low, LONG high, ULONG lowFlag, ULONG highFlag, LONG boundLow, LONG boundHigh,
                  LONG minSize, LONG maxSize) const {
        Axis axis;
        axis.low = low;
        axis.high = high;
        axis.lowMoves = (info_.fs & lowFlag) != 0;
        axis.highMoves = (info_.fs & highFlag) != 0;
        axis.boundLow = boundLow;
        axis.boundHigh = boundHigh;
        axis.minSize = minSize;
        axis.maxSize = maxSize;
        return axis;
    }

    // A release of button 1 waits in the queue: for the caller the button
    // is still down (it may be handling the press of a quick click).
    static bool ReleaseWaiting() {
        QMSG message{};
        return WinPeekMsg(threadState.hab, &message, 0, WM_BUTTON1UP, WM_BUTTON1UP, 0);
    }

    POINTL Local(POINTL desktop) const {
        WinMapWindowPoints(HWND_DESKTOP, hwnd_, &desktop, 1);
        return desktop;
    }

    RECTL Place(int64_t dx, int64_t dy) const {
        const auto [left, right] = x_.Edges(dx);
        const auto [bottom, top] = y_.Edges(dy);
        return RECTL{left, bottom, right, top};
    }

    // The pointer's movement since the start, in grid steps with TF_GRID.
    POINTL Moved() const {
        const bool grid = info_.fs & TF_GRID;
        return POINTL{ClampLong(Snap(int64_t{pointer_.x} - start_.x, grid ? info_.cxGrid : 1)),
                      ClampLong(Snap(int64_t{pointer_.y} - start_.y, grid ? info_.cyGrid : 1))};
    }

    // Places the rectangle for the pointer and the keys' offset.
    void Update() {
        const POINTL moved = Moved();
        dx_ = x_.Reach(int64_t{moved.x} + keyX_, bound_);
        dy_ = y_.Reach(int64_t{moved.y} + keyY_, bound_);
        outline_.Move(Current());
    }

    Outcome Mouse(const QMSG& message) {
        pointer_ = message.ptl;
        Update();
        if (message.msg == WM_BUTTON1DOWN || message.msg == WM_BUTTON1DBLCLK) pressed_ = true;
        return message.msg == WM_BUTTON1UP && pressed_ ? Outcome::Done : Outcome::Going;
    }

    // An arrow moves the rectangle from where it shows.
    void Step(int64_t sx, int64_t sy) {
        const POINTL moved = Moved();
        keyX_ = dx_ + sx - moved.x;
        keyY_ = dy_ + sy - moved.y;
        Update();
    }

    Outcome Key(MPARAM mp1, MPARAM mp2) {
        const USHORT fs = SHORT1FROMMP(mp1);
        if ((fs & KC_KEYUP) || !(fs & KC_VIRTUALKEY)) return Outcome::Going;
        switch (SHORT2FROMMP(mp2)) {
            case VK_LEFT:
                Step(-int64_t{info_.cxKeyboard}, 0);
                break;
            case VK_RIGHT:
                Step(info_.cxKeyboard, 0);
                break;
            case VK_DOWN:
                Step(0, -int64_t{info_.cyKeyboard});
                break;
            case VK_UP:
                Step(0, info_.cyKeyboard);
                break;
            case VK_NEWLINE:
            case VK_ENTER:
                return Outcome::Done;
            case VK_ESC:
                return Outcome::Cancelled;
            default:
                break;
        }
        return Outcome::Going;
    }

    HWND hwnd_;
    TRACKINFO info_;
    Bound bound_;
    Outline& outline_;
    Axis x_, y_;
    POINTL start_{0, 0}, pointer_{0, 0};  // on the desktop
    int64_t keyX_ = 0, keyY_ = 0;
    int64_t dx_ = 0, dy_ = 0;
    bool pressed_ = false;  // button 1 is or was down: its release ends
};

// Runs the loop until the tracking ends; true when it ended well.
bool Run(Tracker& tracker) {
    QMSG message{};
    for (;;) {
        if (!WinGetMsg(threadState.hab, &message, 0, 0, 0)) {
            if (message.msg == WM_QUIT)
                WinPostQueueMsg(threadState.hmq, WM_QUIT, message.mp1, message.mp2);
            return false;
        }
        const Outcome outcome = tracker.Take(message);
        if (outcome != Outcome::Going) return outcome == Outcome::Done;
    }
}

// The record with TF_STANDARD's units applied; false with the error
// recorded for values that cannot be tracked.
bool CheckInfo(const TRACKINFO& given, TRACKINFO& info) {
    info = given;
    if (info.fs & ~kTrackFlags) {
        pm::RecordError(PMERR_INVALID_FLAG);
        return false;
    }
    if (info.cxBorder < 0 || info.cyBorder < 0 ||
        ((info.fs & TF_GRID) && (info.cxGrid < 1 || info.cyGrid < 1))) {
        pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return false;
    }
    if (info.fs & TF_STANDARD) {
        const int64_t cx = SystemValue(SV_CXBORDER), cy = SystemValue(SV_CYBORDER);
        info.cxBorder = ClampLong(info.cxBorder * cx);
        info.cyBorder = ClampLong(info.cyBorder * cy);
        info.cxGrid = ClampLong(info.cxGrid * cx);
        info.cyGrid = ClampLong(info.cyGrid * cy);
    }
    return true;
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO pti) {
    if (!threadState.queue) {
        RecordError(PMERR_NO_MSG_QUEUE);
        return FALSE;
    }
    if (hwnd == HWND_OBJECT) {
        RecordError(PMERR_INVALID_HWND);
        return FALSE;
    }
    if (!FindWindowOrError(hwnd)) return FALSE;
    if (!pti) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    TRACKINFO info;
    if (!CheckInfo(*pti, info)) return FALSE;
    TrackPs ps(hwnd, hps);
    if (!ps.Handle()) return FALSE;
    Outline outline;
    Tracker tracker(hwnd, info, outline);
    if (!outline.Begin(hwnd, ps.Handle(), info.cxBorder, info.cyBorder, tracker.Start())) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    TrackCapture capture(hwnd);
    tracker.Begin();
    outline.Show(true);
    if (!Run(tracker)) return FALSE;
    pti->rclTrack = tracker.Current();
    return TRUE;
}

extern "C" BOOL APIENTRY WinShowTrackRect(HWND hwnd, BOOL fShow) {
    if (!FindWindowOrError(hwnd)) return FALSE;
    return Outline::ShowOf(hwnd, fShow != FALSE);
}
