// The choice of the display driver, the window manager's event sink, and
// the display's extensions that every driver serves alike: its name, the
// snapshot of the screen and its pels.
#include <os2/pmwin.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <atomic>
#include <cairo.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "common/pmerror.h"
#include "display.h"

namespace tsr::display {
namespace {

constexpr LONG kDefaultWidth = 1024;
constexpr LONG kDefaultHeight = 768;
// The largest screen: 16384 pels in each direction and 64 Mi pels in all
// (256 MiB of image).
constexpr LONG kMaxSide = 16384;
constexpr long long kMaxPels = 16384LL * 4096;

// The drivers built in, by the name TESSERA_DISPLAY gives; the first is
// the default, and stands in for a name that is not built in (x11).
struct BuiltIn {
    const char* name;
    const Driver& (*driver)();
};
constexpr BuiltIn kDrivers[] = {{"headless", HeadlessDriver}};

const Driver& ChooseDriver() {
    const char* setting = getenv("TESSERA_DISPLAY");
    for (const BuiltIn& each : kDrivers)
        if (setting && strcmp(setting, each.name) == 0) return each.driver();
    return kDrivers[0].driver();
}

constinit std::atomic<EventSink> sink{nullptr};

// One side of TESSERA_SCREEN: decimal digits giving at least 1.  Answers
// where the digits end, or null when they do not read so.
const char* ReadSide(const char* text, long& side) {
    if (*text < '0' || *text > '9') return nullptr;
    char* end = nullptr;
    errno = 0;
    side = strtol(text, &end, 10);
    return errno == 0 && side >= 1 ? end : nullptr;
}

// Whether a screen of width by height pels is within the limits; says why
// not on stderr.
bool FitsLimits(const char* setting, long width, long height) {
    if (width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPels) return true;
    fprintf(stderr,
            "tessera: TESSERA_SCREEN=%s is too large (at most %ld pels in each direction and "
            "%lld in all); using %ldx%ld\n",
            setting, static_cast<long>(kMaxSide), kMaxPels, static_cast<long>(kDefaultWidth),
            static_cast<long>(kDefaultHeight));
    return false;
}

// One colour channel of a premultiplied pel, without the alpha.
ULONG Unpremultiply(uint32_t pel, int shift) {
    uint32_t alpha = pel >> 24;
    uint32_t value = (pel >> shift) & 0xFF;
    if (alpha == 0) return 0;
    return static_cast<ULONG>(alpha == 0xFF ? value : (value * 255 + alpha / 2) / alpha);
}

}  // namespace

const Driver& TheDriver() {
    static const Driver& driver = ChooseDriver();
    return driver;
}

void SetEventSink(EventSink newSink) { sink.store(newSink, std::memory_order_release); }

namespace {
std::atomic<PointerSource> pointerSource{nullptr};
std::atomic<bool> snapshotPointer{false};
}  // namespace

void SetPointerSource(PointerSource source) {
    pointerSource.store(source, std::memory_order_release);
}

bool SnapshotPointer(PointerSprite& sprite) {
    const PointerSource source = pointerSource.load(std::memory_order_acquire);
    return snapshotPointer.load(std::memory_order_acquire) && source && source(sprite);
}

bool DeliverEvent(const Event& event) {
    EventSink current = sink.load(std::memory_order_acquire);
    return current && current(event);
}

void ScreenSizeSetting(LONG& cx, LONG& cy) {
    cx = kDefaultWidth;
    cy = kDefaultHeight;
    const char* setting = getenv("TESSERA_SCREEN");
    if (!setting) return;
    long width = 0, height = 0;
    const char* rest = ReadSide(setting, width);
    if (!rest || *rest != 'x') return;
    rest = ReadSide(rest + 1, height);
    if (!rest || *rest != '\0' || !FitsLimits(setting, width, height)) return;
    cx = static_cast<LONG>(width);
    cy = static_cast<LONG>(height);
}

}  // namespace tsr::display

using namespace tsr::display;

extern "C" ULONG APIENTRY TsrQueryDisplay(PSZ pszName, ULONG cchName) {
    const char* name = TheDriver().name;
    const size_t size = strlen(name) + 1;
    if (!pszName || cchName < size) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    memcpy(pszName, name, size);
    return static_cast<ULONG>(size - 1);
}

extern "C" BOOL APIENTRY TsrSnapshot(PCSZ pszPngFile) {
    if (!pszPngFile) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    cairo_surface_t* image = TheDriver().snapshot();
    if (!image) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    const cairo_status_t status = cairo_surface_write_to_png(image, tsr::Chars(pszPngFile));
    cairo_surface_destroy(image);
    if (status == CAIRO_STATUS_SUCCESS) return TRUE;
    tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return FALSE;
}

extern "C" BOOL APIENTRY TsrSnapshotPointer(BOOL fShow) {
    tsr::display::snapshotPointer.store(fShow != FALSE, std::memory_order_release);
    return TRUE;
}

extern "C" BOOL APIENTRY TsrQueryPel(LONG x, LONG y, PULONG pulRgb) {
    if (!pulRgb) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    uint32_t pel = 0;
    if (!TheDriver().readPel(x, y, pel)) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    *pulRgb = (Unpremultiply(pel, 16) << 16) | (Unpremultiply(pel, 8) << 8) | Unpremultiply(pel, 0);
    return TRUE;
}
