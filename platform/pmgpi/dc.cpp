// Device contexts: the table of HDC handles (window, memory, information
// and printer contexts), their capabilities, and the bitmap a memory
// context has selected.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

// The devices a context can stand for: the display, and for now one
// printer, an A4 page (210 x 297 mm) at 300 dots per inch, until the
// spooler gives real ones.
enum class Device : uint8_t { Display, Printer };
constexpr LONG kDisplayDpi = kScreenDpi;
constexpr LONG kPrinterDpi = 300;
constexpr SIZEL kPrinterPage{2480, 3508};
// The bitmap formats of the display, (planes, bit count), its own first.
constexpr LONG kBitmapFormats = 4;

enum class Kind : uint8_t { Window, Memory, Info, Printer };

struct DcRecord {
    HDC handle = 0;  // 0 while the slot is free
    Kind kind = Kind::Info;
    LONG type = OD_INFO;              // the DevOpenDC type; OD_DIRECT for a window's
    Device device = Device::Display;  // a memory context's: its compatible device
    HWND window = 0;                  // a window's context's
    std::shared_ptr<DeviceContext> object;
    HPS ps = 0;          // the space associated with it, 0 none
    HBITMAP bitmap = 0;  // a memory context's selected bitmap
    SIZEL bitmapSize{0, 0};
};

// Guards every record and windowDcs; a leaf lock (see internal.h).
constinit Immortal<std::mutex> dcLock;
constinit Immortal<HandleTable<DcRecord>> dcTable;
// The context of each window that has one.
Immortal<std::map<HWND, HDC>> windowDcs;

// The record of an open context, or null.  Under dcLock.
DcRecord* FindDc(HDC hdc) {
    DcRecord* record = dcTable->Lookup(hdc);
    return record && record->handle == hdc ? record : nullptr;
}

// The same, recording PMERR_INV_HDC when there is none.
DcRecord* FindDcOrError(HDC hdc) {
    DcRecord* record = FindDc(hdc);
    if (!record) pm::RecordError(PMERR_INV_HDC);
    return record;
}

// A new record for a context, published under dcLock; 0 when the table is
// full (PMERR_HEAP_OUT_OF_MEMORY recorded).
HDC Publish(DcRecord&& made) {
    DcRecord* record = nullptr;
    HDC hdc = dcTable->Allocate(&record);
    if (hdc == 0) return Refuse(PMERR_HEAP_OUT_OF_MEMORY, HDC{0});
    *record = std::move(made);
    record->handle = hdc;
    return hdc;
}

// Frees an open context's slot.  Under dcLock.
void Unpublish(DcRecord& record) {
    HDC hdc = record.handle;
    record = DcRecord{};
    dcTable->Free(hdc);
}

// The context of a memory device: it draws on the bitmap selected in it.
class MemoryDc final : public DeviceContext {
public:
    explicit MemoryDc(HDC hdc) : hdc_(hdc) {}
    HWND Window() const override { return HWND_DESKTOP; }
    bool Target(HPS, DrawTarget& out) const override {
        out = DrawTarget{};
        HBITMAP bitmap = 0;
        {
            std::lock_guard<std::mutex> hold(*dcLock);
            const DcRecord* record = FindDc(hdc_);
            if (!record || record->bitmap == 0) return true;
            bitmap = record->bitmap;
            out.size = record->bitmapSize;
        }
        try {
            out.clip = Region(RECTL{0, 0, out.size.cx, out.size.cy});
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
        }
        out.bitmap = bitmap;
        return true;
    }

private:
    HDC hdc_;
};

// The context of an information or printer device: it draws nowhere.
class NowhereDc final : public DeviceContext {
public:
    HWND Window() const override { return HWND_DESKTOP; }
    bool Target(HPS, DrawTarget& out) const override {
        out = DrawTarget{};
        return true;
    }
};

// ---- Capabilities ------------------------------------------------------------------

LONG DeviceDpiOf(Device device) { return device == Device::Display ? kDisplayDpi : kPrinterDpi; }

// Dots per inch as pels per metre, rounded.
LONG PelsPerMetre(LONG dpi) { return (dpi * 10000 + 127) / 254; }

// The display's size as last read from the driver.  A drawing call may ask
// for a device's size while its canvas holds the driver's drawing lock, so
// it reads this copy, which is read afresh where contexts and spaces are
// made and capabilities asked, never while drawing.
constinit std::atomic<uint64_t> displaySize{0};

SIZEL DisplaySize() {
    const uint64_t packed = displaySize.load(std::memory_order_relaxed);
    return SIZEL{static_cast<LONG>(packed >> 32), static_cast<LONG>(packed & 0xFFFFFFFF)};
}

// The size in pels of a context's device: a memory context's is its
// bitmap's while it has one.  Under dcLock.
SIZEL SizeOf(const DcRecord& record) {
    if (record.kind == Kind::Memory && record.bitmap != 0) return record.bitmapSize;
    return record.device == Device::Display ? DisplaySize() : kPrinterPage;
}

// A length in pels of the screen on a device of dpi.
LONG AtDpi(LONG pels, LONG dpi) { return static_cast<LONG>((int64_t{pels} * dpi + 48) / 96); }

// Every capability of a context, CAPS_FAMILY to CAPS_DEVICE_POLYSET_POINTS.
constexpr LONG kCapsCount = CAPS_DEVICE_POLYSET_POINTS + 1;
struct Caps {
    LONG value[kCapsCount] = {};
};

LONG IoCaps(const DcRecord& record) {
    switch (record.kind) {
        case Kind::Window:
            return CAPS_IO_SUPPORTS_IO;
        case Kind::Info:
            return CAPS_IO_DUMMY;
        default:
            return CAPS_IO_SUPPORTS_OP;
    }
}

// Reads the system font: not under dcLock.
Caps CapsOf(const DcRecord& record) {
    const bool display = record.device == Device::Display;
    const LONG dpi = DeviceDpiOf(record.device);
    const SIZEL size = SizeOf(record);
    const SystemFontInfo* font = SystemFont();
    const LONG charHeight = font ? AtDpi(font->metrics.lMaxBaselineExt, dpi) : 0;
    const LONG charWidth = font ? AtDpi(font->metrics.lAveCharWidth, dpi) : 0;
    Caps caps;
    LONG* v = caps.value;
    v[CAPS_FAMILY] = record.type;
    v[CAPS_IO_CAPS] = IoCaps(record);
    v[CAPS_TECHNOLOGY] = display ? CAPS_TECH_RASTER_DISPLAY : CAPS_TECH_RASTER_PRINTER;
    v[CAPS_DRIVER_VERSION] = 1;
    v[CAPS_HEIGHT] = size.cy;
    v[CAPS_WIDTH] = size.cx;
    v[CAPS_HEIGHT_IN_CHARS] = charHeight ? size.cy / charHeight : 0;
    v[CAPS_WIDTH_IN_CHARS] = charWidth ? size.cx / charWidth : 0;
    v[CAPS_VERTICAL_RESOLUTION] = PelsPerMetre(dpi);
    v[CAPS_HORIZONTAL_RESOLUTION] = PelsPerMetre(dpi);
    v[CAPS_CHAR_HEIGHT] = charHeight;
    v[CAPS_CHAR_WIDTH] = charWidth;
    v[CAPS_SMALL_CHAR_HEIGHT] = charHeight / 2;
    v[CAPS_SMALL_CHAR_WIDTH] = charWidth;
    v[CAPS_COLORS] = 1L << 24;
    v[CAPS_COLOR_PLANES] = 1;
    v[CAPS_COLOR_BITCOUNT] = 24;
    v[CAPS_COLOR_TABLE_SUPPORT] = CAPS_COLTABL_RGB_8 | CAPS_COLTABL_TRUE_MIX;
    v[CAPS_MOUSE_BUTTONS] = record.kind == Kind::Window ? 3 : 0;
    v[CAPS_FOREGROUND_MIX_SUPPORT] = CAPS_FM_OR | CAPS_FM_OVERPAINT | CAPS_FM_XOR |
                                     CAPS_FM_LEAVEALONE | CAPS_FM_AND | CAPS_FM_GENERAL_BOOLEAN;
    v[CAPS_BACKGROUND_MIX_SUPPORT] = CAPS_BM_OR | CAPS_BM_OVERPAINT | CAPS_BM_XOR |
                                     CAPS_BM_LEAVEALONE | CAPS_BM_AND | CAPS_BM_GENERAL_BOOLEAN |
                                     CAPS_BM_SRCTRANSPARENT | CAPS_BM_DESTTRANSPARENT;
    v[CAPS_VIO_LOADABLE_FONTS] = 0;
    v[CAPS_WINDOW_BYTE_ALIGNMENT] = CAPS_BYTE_ALIGN_NOT_REQUIRED;
    v[CAPS_BITMAP_FORMATS] = kBitmapFormats;
    v[CAPS_RASTER_CAPS] =
        CAPS_RASTER_BITBLT | CAPS_RASTER_BITBLT_SCALING | CAPS_RASTER_SET_PEL | CAPS_RASTER_FONTS;
    v[CAPS_MARKER_HEIGHT] = charHeight;
    v[CAPS_MARKER_WIDTH] = charHeight;
    v[CAPS_DEVICE_FONTS] = 0;
    v[CAPS_GRAPHICS_SUBSET] = 3;
    v[CAPS_GRAPHICS_VERSION] = 2;
    v[CAPS_GRAPHICS_VECTOR_SUBSET] = 2;
    v[CAPS_DEVICE_WINDOWING] = display ? CAPS_DEV_WINDOWING_SUPPORT : 0;
    v[CAPS_ADDITIONAL_GRAPHICS] = 0;
    v[CAPS_PHYS_COLORS] = 1L << 24;
    v[CAPS_COLOR_INDEX] = 255;
    v[CAPS_GRAPHICS_CHAR_WIDTH] = charWidth;
    v[CAPS_GRAPHICS_CHAR_HEIGHT] = charHeight;
    v[CAPS_HORIZONTAL_FONT_RES] = dpi;
    v[CAPS_VERTICAL_FONT_RES] = dpi;
    v[CAPS_DEVICE_FONT_SIM] = 0;
    v[CAPS_LINEWIDTH_THICK] = AtDpi(2, dpi);
    v[CAPS_DEVICE_POLYSET_POINTS] = 16384;
    return caps;
}

// ---- Opening --------------------------------------------------------------------

// The driver name of DevOpenDC's open data (its second item), or null.
const char* DriverName(LONG count, PDEVOPENDATA data) {
    return count >= 2 ? reinterpret_cast<const char*>(data[1]) : nullptr;
}

bool IsDisplayDriver(const char* name) { return name && std::strcmp(name, "DISPLAY") == 0; }

// The record of a new context of type, compatible with hdcComp for a memory
// one; false with the error recorded.
bool Describe(LONG type, LONG count, PDEVOPENDATA data, HDC hdcComp, DcRecord& out) {
    out.type = type;
    switch (type) {
        case OD_MEMORY:
            out.kind = Kind::Memory;
            if (hdcComp != 0) {
                std::lock_guard<std::mutex> hold(*dcLock);
                const DcRecord* comp = FindDcOrError(hdcComp);
                if (!comp) return false;
                out.device = comp->device;
            }
            return true;
        case OD_INFO:
            out.kind = Kind::Info;
            out.device =
                IsDisplayDriver(DriverName(count, data)) ? Device::Display : Device::Printer;
            return true;
        case OD_QUEUED:
        case OD_DIRECT:
            out.kind = Kind::Printer;
            out.device = Device::Printer;
            return true;
        default:
            return Refuse(PMERR_INV_DC_TYPE, false);
    }
}

// The object of a new context; null out of memory.
std::shared_ptr<DeviceContext> NewObject(Kind kind, HDC hdc) {
    try {
        if (kind == Kind::Memory) return std::make_shared<MemoryDc>(hdc);
        return std::make_shared<NowhereDc>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void RefreshDisplaySize() {
    SIZEL size{0, 0};
    display::TheDriver().screenSize(size.cx, size.cy);
    displaySize.store(
        uint64_t{static_cast<uint32_t>(size.cx)} << 32 | static_cast<uint32_t>(size.cy),
        std::memory_order_relaxed);
}

bool TargetOf(const PresSpace& ps, DrawTarget& out) {
    if (!ps.dc) {
        out = DrawTarget{};
        return true;
    }
    return ps.dc->Target(ps.handle, out);
}

bool LiveDc(HDC hdc) {
    std::lock_guard<std::mutex> hold(*dcLock);
    return FindDcOrError(hdc) != nullptr;
}

bool ClaimDc(HDC hdc, HPS hps, std::shared_ptr<DeviceContext>& dc) {
    std::lock_guard<std::mutex> hold(*dcLock);
    DcRecord* record = FindDcOrError(hdc);
    if (!record) return false;
    if (record->ps != 0 && record->ps != hps) return Refuse(PMERR_DC_IS_ASSOCIATED, false);
    record->ps = hps;
    dc = record->object;
    return true;
}

void ReleaseDc(HDC hdc, HPS hps) {
    std::lock_guard<std::mutex> hold(*dcLock);
    DcRecord* record = FindDc(hdc);
    if (record && record->ps == hps) record->ps = 0;
}

// A space of no context is the display's.
SIZEL DeviceSize(const PresSpace& ps) {
    std::lock_guard<std::mutex> hold(*dcLock);
    const DcRecord* record = ps.dc ? FindDc(ps.hdc) : nullptr;
    return record ? SizeOf(*record) : DisplaySize();
}

LONG DeviceDpi(const PresSpace& ps) {
    std::lock_guard<std::mutex> hold(*dcLock);
    const DcRecord* record = ps.dc ? FindDc(ps.hdc) : nullptr;
    return DeviceDpiOf(record ? record->device : Device::Display);
}

LONG DevicePelsPerMetre(const PresSpace& ps) { return PelsPerMetre(DeviceDpi(ps)); }

// One context per window: a second call answers the first one's handle
// (dc is dropped).  A window that goes while its context is being made has
// the context closed here, or by the window manager's CloseWindowDc.
HDC OpenWindowDc(std::shared_ptr<DeviceContext> dc) {
    RefreshDisplaySize();
    const HWND hwnd = dc ? dc->Window() : 0;
    if (!dc) return Refuse(PMERR_HEAP_OUT_OF_MEMORY, HDC{0});
    if (hwnd == 0) return Refuse(PMERR_INVALID_HWND, HDC{0});
    HDC hdc = 0;
    {
        std::lock_guard<std::mutex> hold(*dcLock);
        try {
            auto [place, fresh] = windowDcs->try_emplace(hwnd, HDC{0});
            if (!fresh) return place->second;
            DcRecord made;
            made.kind = Kind::Window;
            made.type = OD_DIRECT;
            made.window = hwnd;
            made.object = dc;
            hdc = place->second = Publish(std::move(made));
            if (hdc == 0) {
                windowDcs->erase(place);
                return 0;
            }
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_HEAP_OUT_OF_MEMORY, HDC{0});
        }
    }
    if (dc->Window() != 0) return hdc;
    CloseWindowDc(hwnd);
    return Refuse(PMERR_INVALID_HWND, HDC{0});
}

// The context's object goes with the last space that holds it.
void CloseWindowDc(HWND hwnd) {
    std::shared_ptr<DeviceContext> object;
    std::lock_guard<std::mutex> hold(*dcLock);
    auto place = windowDcs->find(hwnd);
    if (place == windowDcs->end()) return;
    DcRecord* record = FindDc(place->second);
    windowDcs->erase(place);
    if (!record) return;
    object = std::move(record->object);
    Unpublish(*record);
}

HWND WindowOfDc(HDC hdc) {
    std::lock_guard<std::mutex> hold(*dcLock);
    const DcRecord* record = FindDc(hdc);
    return record && record->kind == Kind::Window ? record->window : 0;
}

HDC WindowDcOf(HWND hwnd) {
    std::lock_guard<std::mutex> hold(*dcLock);
    auto place = windowDcs->find(hwnd);
    return place == windowDcs->end() ? 0 : place->second;
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::PresSpace;

HDC APIENTRY DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp) {
    if (lCount < 0 || lCount > 9) return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, HDC{DEV_ERROR});
    if (lCount > 0 && !pdopData) return gpi::Refuse(PMERR_INV_DC_DATA, HDC{DEV_ERROR});
    gpi::DcRecord made;
    if (!gpi::Describe(lType, lCount, pdopData, hdcComp, made)) return DEV_ERROR;
    gpi::RefreshDisplaySize();
    std::lock_guard<std::mutex> hold(*gpi::dcLock);
    HDC hdc = gpi::Publish(std::move(made));
    if (hdc == 0) return DEV_ERROR;
    gpi::DcRecord& record = *gpi::FindDc(hdc);
    record.object = gpi::NewObject(record.kind, hdc);
    if (!record.object) {
        gpi::Unpublish(record);
        return gpi::Refuse(PMERR_HEAP_OUT_OF_MEMORY, HDC{DEV_ERROR});
    }
    return hdc;
}

// A window's context stays until its window goes.  A space associated with
// the context becomes associated with none; a bitmap selected in a memory
// context is free again.  The space's lock is taken after the table's is
// released.
HMF APIENTRY DevCloseDC(HDC hdc) {
    HPS hps = 0;
    HBITMAP bitmap = 0;
    std::shared_ptr<gpi::DeviceContext> object;
    {
        std::lock_guard<std::mutex> hold(*gpi::dcLock);
        gpi::DcRecord* record = gpi::FindDcOrError(hdc);
        if (!record) return DEV_ERROR;
        if (record->kind == gpi::Kind::Window)
            return gpi::Refuse(PMERR_INCORRECT_DC_TYPE, HMF{DEV_ERROR});
        hps = record->ps;
        bitmap = record->bitmap;
        object = std::move(record->object);
        gpi::Unpublish(*record);
    }
    if (hps) gpi::DropDevice(hps, hdc);
    if (bitmap) gpi::MarkBitmapSelected(bitmap, false);
    return DEV_OK;
}

// The values are worked out outside the table's lock.
BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray) {
    gpi::RefreshDisplaySize();
    gpi::DcRecord record;
    {
        std::lock_guard<std::mutex> hold(*gpi::dcLock);
        const gpi::DcRecord* found = gpi::FindDcOrError(hdc);
        if (!found) return FALSE;
        record = *found;
    }
    if (lStart < 0 || lStart >= gpi::kCapsCount)
        return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    if (lCount < 0) return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    if (lCount > 0 && !alArray) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    const gpi::Caps caps = gpi::CapsOf(record);
    const LONG n = std::min(lCount, gpi::kCapsCount - lStart);
    std::copy(caps.value + lStart, caps.value + lStart + n, alArray);
    return TRUE;
}

// No device has escapes yet but DEVESC_QUERYESCSUPPORT itself.
LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG, PBYTE) {
    if (!gpi::LiveDc(hdc)) return DEVESC_ERROR;
    if (lCode != DEVESC_QUERYESCSUPPORT) return DEVESC_NOTIMPLEMENTED;
    if (lInCount < static_cast<LONG>(sizeof(LONG)) || !pbInData)
        return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, DEVESC_ERROR);
    LONG asked = 0;
    std::memcpy(&asked, pbInData, sizeof asked);
    return asked == DEVESC_QUERYESCSUPPORT ? DEV_OK : DEVESC_NOTIMPLEMENTED;
}

// Selects hbm into the memory context of hps (0: none) and answers the
// bitmap selected before; selecting the bitmap selected already changes
// nothing.
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm) {
    return gpi::WithPresSpace(hps, HBM_ERROR, [&](PresSpace& ps) -> HBITMAP {
        SIZEL size{0, 0};
        HBITMAP previous = 0;
        {
            std::lock_guard<std::mutex> hold(*gpi::dcLock);
            const gpi::DcRecord* record = ps.dc ? gpi::FindDc(ps.hdc) : nullptr;
            if (!record || record->kind != gpi::Kind::Memory)
                return gpi::Refuse(PMERR_INCORRECT_DC_TYPE, HBM_ERROR);
            previous = record->bitmap;
        }
        if (hbm == previous) return previous;
        if (hbm != 0 && (!gpi::BitmapSize(hbm, size) || !gpi::MarkBitmapSelected(hbm, true)))
            return HBM_ERROR;
        bool selected = false;
        {
            std::lock_guard<std::mutex> hold(*gpi::dcLock);
            gpi::DcRecord* record = gpi::FindDc(ps.hdc);
            if (record) {
                record->bitmap = hbm;
                record->bitmapSize = size;
                selected = true;
            }
        }
        // Closed meanwhile: DevCloseDC frees the previous bitmap.
        if (!selected) {
            if (hbm != 0) gpi::MarkBitmapSelected(hbm, false);
            return gpi::Refuse(PMERR_INV_HDC, HBM_ERROR);
        }
        ps.canvasCache.Release();
        if (previous != 0) gpi::MarkBitmapSelected(previous, false);
        return previous;
    });
}
