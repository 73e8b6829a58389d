// The headless display: the screen as an image in memory, its snapshot and
// its pels.  TESSERA_DISPLAY may ask for "x11", but no X11 display is built
// in: every setting gives the headless display, and TsrQueryDisplay says so.
#include <os2/pmwin.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "common/pmerror.h"
#include "display.h"

namespace tsr::display {
namespace {

constexpr LONG kDefaultWidth = 1024;
constexpr LONG kDefaultHeight = 768;
constexpr LONG kMaxSide = 32767;
constexpr char kDisplayName[] = "headless";

struct Screen {
    std::mutex lock;
    cairo_surface_t* surface = nullptr;
    bool made = false;
};

Screen& TheScreen() {
    static Screen* screen = new Screen();  // outlives every thread
    return *screen;
}

cairo_surface_t* MakeSurface() {
    LONG cx = 0, cy = 0;
    ScreenSize(cx, cy);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((kDesktopColour >> 16) & 0xFF) / 255.0,
                         ((kDesktopColour >> 8) & 0xFF) / 255.0, (kDesktopColour & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// One colour channel of a premultiplied pel, without the alpha.
ULONG Unpremultiply(uint32_t pel, int shift) {
    uint32_t alpha = pel >> 24;
    uint32_t value = (pel >> shift) & 0xFF;
    if (alpha == 0) return 0;
    return static_cast<ULONG>(alpha == 0xFF ? value : (value * 255 + alpha / 2) / alpha);
}

// The screen for a call that writes to out; null, with the error recorded,
// when out is null or the screen cannot be made.
cairo_surface_t* ScreenFor(const void* out) {
    if (!out) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return nullptr;
    }
    cairo_surface_t* surface = ScreenSurface();
    if (!surface) tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    return surface;
}

// One side of TESSERA_SCREEN: decimal digits giving 1 to kMaxSide.  Answers
// where the digits end, or null when they do not read so.
const char* ReadSide(const char* text, LONG& side) {
    if (*text < '0' || *text > '9') return nullptr;
    char* end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || value < 1 || value > kMaxSide) return nullptr;
    side = static_cast<LONG>(value);
    return end;
}

}  // namespace

void ScreenSize(LONG& cx, LONG& cy) {
    cx = kDefaultWidth;
    cy = kDefaultHeight;
    const char* setting = getenv("TESSERA_SCREEN");
    if (!setting) return;
    LONG width = 0, height = 0;
    const char* rest = ReadSide(setting, width);
    if (!rest || *rest != 'x') return;
    rest = ReadSide(rest + 1, height);
    if (!rest || *rest != '\0') return;
    cx = width;
    cy = height;
}

std::mutex& ScreenLock() { return TheScreen().lock; }

cairo_surface_t* ScreenSurface() {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> hold(screen.lock);
    if (!screen.made) {
        screen.surface = MakeSurface();
        screen.made = true;
    }
    return screen.surface;
}

}  // namespace tsr::display

using namespace tsr::display;

extern "C" ULONG APIENTRY TsrQueryDisplay(PSZ pszName, ULONG cchName) {
    if (!pszName || cchName < sizeof kDisplayName) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    memcpy(pszName, kDisplayName, sizeof kDisplayName);
    return sizeof kDisplayName - 1;
}

extern "C" BOOL APIENTRY TsrSnapshot(PCSZ pszPngFile) {
    cairo_surface_t* surface = ScreenFor(pszPngFile);
    if (!surface) return FALSE;
    std::lock_guard<std::mutex> hold(ScreenLock());
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, tsr::Chars(pszPngFile)) == CAIRO_STATUS_SUCCESS)
        return TRUE;
    tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
}

extern "C" BOOL APIENTRY TsrQueryPel(LONG x, LONG y, PULONG pulRgb) {
    cairo_surface_t* surface = ScreenFor(pulRgb);
    if (!surface) return FALSE;
    std::lock_guard<std::mutex> hold(ScreenLock());
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) +
        static_cast<size_t>(height - 1 - y) * cairo_image_surface_get_stride(surface);
    uint32_t pel = 0;
    memcpy(&pel, row + static_cast<size_t>(x) * 4, sizeof pel);
    *pulRgb = (Unpremultiply(pel, 16) << 16) | (Unpremultiply(pel, 8) << 8) | Unpremultiply(pel, 0);
    return TRUE;
}
