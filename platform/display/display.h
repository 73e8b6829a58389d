// The display drivers: the table of entry points through which the window
// manager and the graphics reach the screen.  A driver keeps one surface
// per top-level window (a child of the desktop) and the desktop's own
// surface below them all, composes them into the screen in z-order, and
// delivers expose and input events to the window manager through the sink
// that the window manager registers.  TESSERA_DISPLAY chooses the driver;
// this build has the headless one only (the screen is an image in memory).
#ifndef TESSERA_PLATFORM_DISPLAY_DISPLAY_H
#define TESSERA_PLATFORM_DISPLAY_DISPLAY_H

#include <os2/pmwin.h>

#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;  // as cairo.h declares it

namespace tsr::display {

// The colour of the empty desktop (0xRRGGBB).
constexpr ULONG kDesktopColour = 0x3A6EA5;

// A surface of the driver; 0 is none.  A destroyed surface's id is never
// given out again, so a stale id is refused rather than reaching another
// window's pels.
using SurfaceId = uint32_t;

// Where a top-level surface shows: its lower-left corner on the screen
// (screen coordinates grow upwards), its size, whether it shows, and the
// surface directly above it (0: it is the topmost).
struct Placement {
    LONG x = 0, y = 0, cx = 0, cy = 0;
    bool shown = false;
    SurfaceId above = 0;
};

// An event the driver delivers to the window manager.  Expose: the pels
// of hwnd's surface in rect (surface coordinates) must be painted again.
// Configure: the screen has moved or sized hwnd to rect (screen
// coordinates).  Close: the screen asks hwnd to close.  Activate: the
// screen made hwnd the active window.  Mouse: the pointer is at pt on the
// screen with buttons (TSR_BUTTONn) held.  Key: a key with KC_ flags,
// character and virtual key.
enum class EventKind : uint8_t { Expose, Configure, Close, Activate, Mouse, Key };
struct Event {
    EventKind kind = EventKind::Expose;
    HWND hwnd = 0;
    RECTL rect{0, 0, 0, 0};
    POINTL pt{0, 0};
    ULONG buttons = 0;
    USHORT flags = 0, ch = 0, vkey = 0;
};
// The window manager's entry for events; answers whether it took the
// event (a mouse or key event with bad values is refused).
using EventSink = bool (*)(const Event& event);

// The entry points of a display driver.  Every entry may be called from
// any thread.  Pels of a surface are ARGB32 premultiplied, drawn only
// between BeginDrawing and EndDrawing.
struct Driver {
    const char* name;
    // The screen's size in pels.
    void (*screenSize)(LONG& cx, LONG& cy);
    // The desktop's surface: the screen's size, below every other surface,
    // made at the first call; 0 when it cannot be made.
    SurfaceId (*desktopSurface)();
    // A new, hidden surface of size 0 for the top-level window hwnd,
    // topmost; 0 out of memory.
    SurfaceId (*createSurface)(HWND hwnd);
    // Ends a surface; its pels leave the screen.  A stale id is ignored.
    void (*destroySurface)(SurfaceId surface);
    // Places a top-level surface; a change of size keeps the pels that
    // remain inside (the rest is transparent).  False for a stale id, an
    // above that is no other live surface, or out of memory.
    bool (*placeSurface)(SurfaceId surface, const Placement& placement);
    // The image to draw on, its rows from the top; null for a stale id.
    // When it answers an image, the caller draws and then calls EndDrawing
    // on the same thread; no other entry of the driver may be called
    // meanwhile.
    cairo_surface_t* (*beginDrawing)(SurfaceId surface);
    void (*endDrawing)(SurfaceId surface);
    // The pels of a surface in rect (surface coordinates from the lower
    // left) have changed: the screen shows them from now on.
    void (*present)(SurfaceId surface, const RECTL& rect);
    // A new image of the composed screen (the caller destroys it), rows
    // from the top; null out of memory.
    cairo_surface_t* (*snapshot)();
    // One pel of the composed screen, ARGB32 premultiplied, (0, 0) the
    // lower-left corner; false outside the screen or without a screen.
    bool (*readPel)(LONG x, LONG y, uint32_t& argb);
};

// The driver TESSERA_DISPLAY chooses, picked at the first call.
const Driver& TheDriver();

// The headless driver: the screen and its surfaces in memory.
const Driver& HeadlessDriver();

// Registers the window manager's sink (null: none).  Events delivered
// before a sink is registered, or refused by it, answer false.
void SetEventSink(EventSink sink);
// Delivers an event to the sink, on the calling thread; a driver calls it
// for what its screen reports.
bool DeliverEvent(const Event& event);

// The pointer as the screen shows it: its hot spot at position on the
// screen, its pels in rows from the bottom up (ARGB32 premultiplied), and
// the pels where it inverts the screen instead.
struct PointerSprite {
    POINTL position{0, 0};
    LONG cx = 0, cy = 0;
    POINTL hotSpot{0, 0};  // from the image's lower-left corner
    std::vector<uint32_t> argb;
    std::vector<uint8_t> invert;  // 1: the screen's pel inverted
};
// The window manager's entry that answers the pointer shown (false: none
// shows).  Called without any lock of the driver held.
using PointerSource = bool (*)(PointerSprite& sprite);
// Registers the window manager's pointer source (null: none).
void SetPointerSource(PointerSource source);
// The pointer a snapshot of the screen shows: false while snapshots show
// none (the default; TsrSnapshotPointer), without a source, or while no
// pointer shows.
bool SnapshotPointer(PointerSprite& sprite);

// The screen's size setting: TESSERA_SCREEN ("WIDTHxHEIGHT", each side 1
// to 16384, 16384 x 4096 pels at most) when it reads so and fits, else
// 1024x768.
void ScreenSizeSetting(LONG& cx, LONG& cy);

// Draws on a surface for the life of the object: the image is null when
// the surface is gone.
class Drawing {
public:
    explicit Drawing(SurfaceId surface)
        : surface_(surface), image_(surface ? TheDriver().beginDrawing(surface) : nullptr) {}
    ~Drawing() {
        if (image_) TheDriver().endDrawing(surface_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    cairo_surface_t* Image() const { return image_; }

private:
    SurfaceId surface_;
    cairo_surface_t* image_;
};

}  // namespace tsr::display

#endif
