// The headless driver: the desktop's surface and one surface per top-level
// window as images in memory, composed into the screen's image in z-order
// whenever a surface is presented, placed or ended.  It has no input of its
// own: tests and demonstrations inject it (TsrInjectMouse, TsrInjectKey).
#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <mutex>
#include <new>
#include <string.h>
#include <vector>

#include "display.h"

namespace tsr::display {
namespace {

constexpr SurfaceId kDesktopId = 1;

struct TopSurface {
    SurfaceId id = 0;
    cairo_surface_t* image = nullptr;  // of the placement's size, owned
    Placement place;
};

// One lock guards everything, and is held from BeginDrawing to EndDrawing.
struct Screen {
    std::mutex lock;
    bool made = false;
    LONG cx = 0, cy = 0;
    cairo_surface_t* desktop = nullptr;   // the desktop's surface
    cairo_surface_t* composed = nullptr;  // what the screen shows
    std::vector<TopSurface> stack;        // topmost first
    SurfaceId next = kDesktopId + 1;
};

Screen& TheScreen() {
    static Screen* screen = new Screen();  // outlives every thread
    return *screen;
}

// An image of cx by cy pels, transparent; null when it cannot be made.
cairo_surface_t* NewImage(LONG cx, LONG cy) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_destroy(image);
    return nullptr;
}

void FillDesktop(cairo_surface_t* image) {
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, ((kDesktopColour >> 16) & 0xFF) / 255.0,
                         ((kDesktopColour >> 8) & 0xFF) / 255.0, (kDesktopColour & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// Makes the desktop and the screen at the first use.  Under the lock.
bool Made(Screen& screen) {
    if (screen.made) return screen.desktop != nullptr;
    screen.made = true;
    ScreenSizeSetting(screen.cx, screen.cy);
    screen.desktop = NewImage(screen.cx, screen.cy);
    screen.composed = NewImage(screen.cx, screen.cy);
    if (!screen.desktop || !screen.composed) {
        cairo_surface_destroy(screen.desktop);
        cairo_surface_destroy(screen.composed);
        screen.desktop = screen.composed = nullptr;
        return false;
    }
    FillDesktop(screen.desktop);
    FillDesktop(screen.composed);
    return true;
}

// Draws image with its lower-left corner at (x, y) of the screen.
void PaintAt(cairo_t* cr, const Screen& screen, cairo_surface_t* image, LONG x, LONG y, LONG cy) {
    cairo_set_source_surface(cr, image, x, static_cast<double>(screen.cy) - y - cy);
    cairo_paint(cr);
}

// Composes the screen again within rect (screen coordinates): the desktop,
// then the shown surfaces from the bottom up.  Under the lock.
void Compose(Screen& screen, const RECTL& rect) {
    if (!screen.composed || rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
    cairo_t* cr = cairo_create(screen.composed);
    cairo_rectangle(cr, rect.xLeft, static_cast<double>(screen.cy) - rect.yTop,
                    static_cast<double>(rect.xRight) - rect.xLeft,
                    static_cast<double>(rect.yTop) - rect.yBottom);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    PaintAt(cr, screen, screen.desktop, 0, 0, screen.cy);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (auto each = screen.stack.rbegin(); each != screen.stack.rend(); ++each)
        if (each->place.shown && each->image)
            PaintAt(cr, screen, each->image, each->place.x, each->place.y, each->place.cy);
    cairo_destroy(cr);
    cairo_surface_flush(screen.composed);
}

// a + b, kept within the range of a LONG.
LONG Sum(LONG a, LONG b) {
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// The screen's rectangle of a placement.
RECTL OnScreen(const Placement& place) {
    return RECTL{place.x, place.y, Sum(place.x, place.cx), Sum(place.y, place.cy)};
}

std::vector<TopSurface>::iterator Find(Screen& screen, SurfaceId id) {
    return std::find_if(screen.stack.begin(), screen.stack.end(),
                        [id](const TopSurface& s) { return s.id == id; });
}

// The image of a live surface, or null.  Under the lock.
cairo_surface_t* ImageOf(Screen& screen, SurfaceId id) {
    if (id == kDesktopId) return screen.desktop;
    auto found = Find(screen, id);
    return found == screen.stack.end() ? nullptr : found->image;
}

// A copy of image at a new size, its lower-left pels kept; null when it
// cannot be made.
cairo_surface_t* Resized(cairo_surface_t* image, LONG cx, LONG cy) {
    cairo_surface_t* resized = NewImage(cx, cy);
    if (!resized || !image) return resized;
    cairo_t* cr = cairo_create(resized);
    cairo_set_source_surface(cr, image, 0,
                             static_cast<double>(cy) - cairo_image_surface_get_height(image));
    cairo_paint(cr);
    cairo_destroy(cr);
    return resized;
}

void ScreenSize(LONG& cx, LONG& cy) {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    Made(screen);
    cx = screen.cx;
    cy = screen.cy;
}

SurfaceId DesktopSurface() {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    return Made(screen) ? kDesktopId : 0;
}

SurfaceId CreateSurface(HWND) {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    if (!Made(screen) || screen.next == 0) return 0;  // no ids left
    cairo_surface_t* image = NewImage(0, 0);
    if (!image) return 0;
    try {
        screen.stack.insert(screen.stack.begin(), TopSurface{screen.next, image, Placement{}});
    } catch (const std::bad_alloc&) {
        cairo_surface_destroy(image);
        return 0;
    }
    return screen.next++;
}

void DestroySurface(SurfaceId id) {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    auto found = Find(screen, id);
    if (found == screen.stack.end()) return;
    const Placement place = found->place;
    cairo_surface_destroy(found->image);
    screen.stack.erase(found);
    if (place.shown) Compose(screen, OnScreen(place));
}

bool PlaceSurface(SurfaceId id, const Placement& placement) {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    auto found = Find(screen, id);
    if (found == screen.stack.end() || placement.above == id) return false;
    if (placement.above != 0 && Find(screen, placement.above) == screen.stack.end()) return false;
    if (placement.cx != found->place.cx || placement.cy != found->place.cy) {
        cairo_surface_t* image = Resized(found->image, placement.cx, placement.cy);
        if (!image) return false;
        cairo_surface_destroy(found->image);
        found->image = image;
    }
    TopSurface moved = *found;
    const Placement old = moved.place;
    moved.place = placement;
    screen.stack.erase(found);
    auto above = Find(screen, placement.above);
    // The vector had room for the surface taken out: no allocation here.
    screen.stack.insert(placement.above == 0 ? screen.stack.begin() : above + 1, moved);
    if (old.shown) Compose(screen, OnScreen(old));
    if (placement.shown) Compose(screen, OnScreen(placement));
    return true;
}

cairo_surface_t* BeginDrawing(SurfaceId id) {
    Screen& screen = TheScreen();
    screen.lock.lock();
    cairo_surface_t* image = ImageOf(screen, id);
    if (!image) screen.lock.unlock();
    return image;
}

void EndDrawing(SurfaceId) {
    Screen& screen = TheScreen();
    screen.lock.unlock();
}

void Present(SurfaceId id, const RECTL& rect) {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    if (id == kDesktopId) {
        Compose(screen, rect);
        return;
    }
    auto found = Find(screen, id);
    if (found == screen.stack.end() || !found->place.shown) return;
    const Placement& place = found->place;
    RECTL within{std::max<LONG>(rect.xLeft, 0), std::max<LONG>(rect.yBottom, 0),
                 std::min(rect.xRight, place.cx), std::min(rect.yTop, place.cy)};
    Compose(screen, RECTL{Sum(place.x, within.xLeft), Sum(place.y, within.yBottom),
                          Sum(place.x, within.xRight), Sum(place.y, within.yTop)});
}

// A pel of the screen at (x, y) with the pointer over it: inverted where
// the pointer inverts, else its image over the screen.
uint32_t UnderPointer(const PointerSprite& sprite, LONG x, LONG y, uint32_t pel) {
    const int64_t px = int64_t{x} - sprite.position.x + sprite.hotSpot.x;
    const int64_t py = int64_t{y} - sprite.position.y + sprite.hotSpot.y;
    if (px < 0 || py < 0 || px >= sprite.cx || py >= sprite.cy) return pel;
    const size_t i = size_t(py) * size_t(sprite.cx) + size_t(px);
    if (sprite.invert[i]) return pel ^ 0x00FFFFFF;  // the screen is opaque
    const uint32_t image = sprite.argb[i], keep = 255 - (image >> 24);
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8)
        mixed |= ((image >> shift & 0xFF) + ((pel >> shift & 0xFF) * keep + 127) / 255) << shift;
    return mixed;
}

// Composes the pointer over a copy of the screen.
void ComposePointer(const PointerSprite& sprite, cairo_surface_t* copy, LONG cy) {
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    const LONG cx = cairo_image_surface_get_width(copy);
    const LONG left = sprite.position.x - sprite.hotSpot.x;
    const LONG bottom = sprite.position.y - sprite.hotSpot.y;
    for (LONG y = std::max<LONG>(bottom, 0); y < std::min<LONG>(Sum(bottom, sprite.cy), cy); ++y)
        for (LONG x = std::max<LONG>(left, 0); x < std::min<LONG>(Sum(left, sprite.cx), cx); ++x) {
            unsigned char* at = data + size_t(cy - 1 - y) * size_t(stride) + size_t(x) * 4;
            uint32_t pel = 0;
            memcpy(&pel, at, sizeof pel);
            pel = UnderPointer(sprite, x, y, pel);
            memcpy(at, &pel, sizeof pel);
        }
    cairo_surface_mark_dirty(copy);
}

cairo_surface_t* Snapshot() {
    PointerSprite sprite;
    const bool pointer = SnapshotPointer(sprite);
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    if (!Made(screen)) return nullptr;
    cairo_surface_t* copy = NewImage(screen.cx, screen.cy);
    if (!copy) return nullptr;
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, screen.composed, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    if (pointer) ComposePointer(sprite, copy, screen.cy);
    return copy;
}

bool ReadPel(LONG x, LONG y, uint32_t& argb) {
    PointerSprite sprite;
    const bool pointer = SnapshotPointer(sprite);
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    if (!Made(screen) || x < 0 || y < 0 || x >= screen.cx || y >= screen.cy) return false;
    const unsigned char* row =
        cairo_image_surface_get_data(screen.composed) +
        static_cast<size_t>(screen.cy - 1 - y) * cairo_image_surface_get_stride(screen.composed);
    memcpy(&argb, row + static_cast<size_t>(x) * 4, sizeof argb);
    if (pointer) argb = UnderPointer(sprite, x, y, argb);
    return true;
}

constexpr Driver kHeadless = {
    .name = "headless",
    .screenSize = ScreenSize,
    .desktopSurface = DesktopSurface,
    .createSurface = CreateSurface,
    .destroySurface = DestroySurface,
    .placeSurface = PlaceSurface,
    .beginDrawing = BeginDrawing,
    .endDrawing = EndDrawing,
    .present = Present,
    .snapshot = Snapshot,
    .readPel = ReadPel,
};

}  // namespace

const Driver& HeadlessDriver() { return kHeadless; }

}  // namespace tsr::display
