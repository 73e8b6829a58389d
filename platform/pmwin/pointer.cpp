// Mouse pointers: images with a hot spot, loaded from POINTER resources or
// drawn for the system pointers; the pointer shown and its visibility.
//
// A POINTER resource is a PNG file.  Its hot spot is given by a text chunk
// (tEXt) with the keyword "hotspot" and the text "X,Y": pels from the
// image's upper-left corner.  Without one the hot spot is the image's
// centre.
#include <os2/doscalls.h>

#include <array>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "input.h"

namespace tsr::win {
namespace {

constexpr int kSystemSide = 32;  // system pointers are 32x32 pels

struct PointerRecord {
    cairo_surface_t* image = nullptr;  // ARGB32, owned
    POINTL hot{0, 0};                  // from the lower-left corner
    bool system = false;               // the system's own: never destroyed
};

struct PointerState {
    std::mutex lock;  // guards every record's fields and what follows
    std::array<HPOINTER, SPTR_ILLEGAL + 1> system{};
    HPOINTER current = 0;
    LONG showCount = 0;
};

constinit Immortal<HandleTable<PointerRecord>> pointerTable;

PointerState& State() {
    static PointerState* state = new PointerState();  // outlives every thread
    return *state;
}

// A new handle for image (whose reference it takes over), or 0 with the
// error recorded.  Under the state's lock.
HPOINTER Publish(cairo_surface_t* image, POINTL hot, bool system) {
    PointerRecord* record = nullptr;
    HPOINTER hptr = pointerTable->Allocate(&record);
    if (hptr == 0) {
        cairo_surface_destroy(image);
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    record->image = image;
    record->hot = hot;
    record->system = system;
    return hptr;
}

// ---- System pointers ----------------------------------------------------------

struct Pel {
    double x, y;  // in a 32x32 grid, y downwards
};

// A system pointer's look: a closed outline filled with one colour and
// edged with another, or a disc (no outline points).
struct SystemLook {
    LONG id;
    Pel hot;
    uint32_t fill;
    uint32_t edge;
    std::array<Pel, 16> outline;
    int points;
};

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Arrows to the four sides: the look of both SPTR_SIZE and SPTR_MOVE.
constexpr std::array<Pel, 16> kFourArrows = {{{16, 1},
                                              {21, 7},
                                              {18, 7},
                                              {18, 14},
                                              {25, 14},
                                              {25, 11},
                                              {31, 16},
                                              {25, 21},
                                              {25, 18},
                                              {18, 18},
                                              {18, 25},
                                              {21, 25},
                                              {16, 31},
                                              {11, 25},
                                              {14, 25},
                                              {14, 18}}};

constexpr SystemLook kLooks[] = {
    {SPTR_ARROW,
     {1, 1},
     kWhite,
     kBlack,
     {{{1, 1}, {1, 24}, {7, 18}, {11, 27}, {15, 25}, {11, 17}, {19, 17}}},
     7},
    {SPTR_TEXT,
     {16, 16},
     kBlack,
     kWhite,
     {{{11, 3},
       {21, 3},
       {21, 5},
       {17, 5},
       {17, 27},
       {21, 27},
       {21, 29},
       {11, 29},
       {11, 27},
       {15, 27},
       {15, 5},
       {11, 5}}},
     12},
    {SPTR_WAIT,
     {16, 16},
     kWhite,
     kBlack,
     {{{7, 2}, {25, 2}, {25, 5}, {18, 16}, {25, 27}, {25, 30}, {7, 30}, {7, 27}, {14, 16}, {7, 5}}},
     10},
    {SPTR_SIZE, {16, 16}, kWhite, kBlack, kFourArrows, 16},
    {SPTR_MOVE, {16, 16}, kWhite, kBlack, kFourArrows, 16},
    {SPTR_SIZENWSE,
     {16, 16},
     kWhite,
     kBlack,
     {{{3, 3}, {12, 3}, {9, 6}, {26, 23}, {29, 20}, {29, 29}, {20, 29}, {23, 26}, {6, 9}, {3, 12}}},
     10},
    {SPTR_SIZENESW,
     {16, 16},
     kWhite,
     kBlack,
     {{{29, 3}, {29, 12}, {26, 9}, {9, 26}, {12, 29}, {3, 29}, {3, 20}, {6, 23}, {23, 6}, {20, 3}}},
     10},
    {SPTR_SIZEWE,
     {16, 16},
     kWhite,
     kBlack,
     {{{1, 16},
       {8, 9},
       {8, 14},
       {24, 14},
       {24, 9},
       {31, 16},
       {24, 23},
       {24, 18},
       {8, 18},
       {8, 23}}},
     10},
    {SPTR_SIZENS,
     {16, 16},
     kWhite,
     kBlack,
     {{{16, 1},
       {23, 8},
       {18, 8},
       {18, 24},
       {23, 24},
       {16, 31},
       {9, 24},
       {14, 24},
       {14, 8},
       {9, 8}}},
     10},
    {SPTR_APPICON, {16, 16}, 0x4080C0, kBlack, {{{3, 3}, {29, 3}, {29, 29}, {3, 29}}}, 4},
    {SPTR_ICONINFORMATION, {16, 16}, 0x2060E0, kWhite, {}, 0},
    {SPTR_ICONQUESTION, {16, 16}, 0x20A040, kWhite, {}, 0},
    {SPTR_ICONERROR, {16, 16}, 0xD02020, kWhite, {}, 0},
    {SPTR_ICONWARNING, {16, 16}, kWhite, kBlack, {{{16, 2}, {30, 29}, {2, 29}}}, 3},
    {SPTR_ILLEGAL, {16, 16}, 0xE02020, kBlack, {}, 0},
};

void SetColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

void Trace(cairo_t* cr, const SystemLook& look) {
    if (look.points == 0) {
        cairo_arc(cr, kSystemSide / 2.0, kSystemSide / 2.0, kSystemSide / 2.0 - 2, 0, 6.283185307);
        return;
    }
    cairo_move_to(cr, look.outline[0].x, look.outline[0].y);
    for (int i = 1; i < look.points; ++i) cairo_line_to(cr, look.outline[i].x, look.outline[i].y);
    cairo_close_path(cr);
}

const SystemLook* FindLook(LONG id) {
    for (const SystemLook& look : kLooks)
        if (look.id == id) return &look;
    return nullptr;
}

cairo_surface_t* DrawLook(const SystemLook& look) {
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSystemSide, kSystemSide);
    cairo_t* cr = cairo_create(image);
    Trace(cr, look);
    SetColour(cr, look.fill);
    cairo_fill_preserve(cr);
    SetColour(cr, look.edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    return image;
}

POINTL FromTop(double x, double y, int height) {
    return POINTL{static_cast<LONG>(x), static_cast<LONG>(height - 1 - static_cast<LONG>(y))};
}

// The system pointer id, made when first asked for, or 0.  Under the lock.
HPOINTER SystemPointer(PointerState& state, LONG id) {
    const SystemLook* look = FindLook(id);
    if (!look) {
        pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    HPOINTER& slot = state.system[static_cast<size_t>(id)];
    if (slot == 0) {
        cairo_surface_t* image = DrawLook(*look);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return 0;
        }
        slot = Publish(image, FromTop(look->hot.x, look->hot.y, kSystemSide), true);
    }
    return slot;
}

// ---- Pointer files --------------------------------------------------------------

struct ByteReader {
    const BYTE* data;
    ULONG size;
    ULONG offset;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length) {
    ByteReader& reader = *static_cast<ByteReader*>(closure);
    if (length > reader.size - reader.offset) return CAIRO_STATUS_READ_ERROR;
    memcpy(out, reader.data + reader.offset, length);
    reader.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t BigEndian32(const BYTE* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The "hotspot" text chunk of a PNG as X and Y from the upper-left corner;
// false when there is none (or it does not read as two numbers).
bool HotSpotChunk(const BYTE* data, ULONG size, int& x, int& y) {
    static const char kKey[] = "hotspot";
    ULONG offset = 8;  // after the signature
    while (size >= 12 && offset <= size - 12) {
        uint32_t length = BigEndian32(data + offset);
        const BYTE* type = data + offset + 4;
        const BYTE* body = data + offset + 8;
        if (length > size - offset - 12) return false;
        if (memcmp(type, "tEXt", 4) == 0 && length > sizeof kKey &&
            memcmp(body, kKey, sizeof kKey) == 0) {
            char text[32] = {};
            size_t count = length - sizeof kKey;
            memcpy(text, body + sizeof kKey, count < sizeof text - 1 ? count : sizeof text - 1);
            char rest = 0;
            return sscanf(text, "%d,%d%c", &x, &y, &rest) == 2;
        }
        if (memcmp(type, "IEND", 4) == 0) return false;
        offset += 12 + length;
    }
    return false;
}

// The image of a PNG in ARGB32, or null.
cairo_surface_t* DecodePng(const BYTE* data, ULONG size) {
    ByteReader reader{data, size, 0};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    if (cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32) return png;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                   cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    cairo_surface_flush(image);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_destroy(image);
    return nullptr;
}

HPOINTER LoadFromData(const BYTE* data, ULONG size) {
    cairo_surface_t* image = DecodePng(data, size);
    if (!image) {
        pm::RecordError(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int x = width / 2, y = height / 2;
    if (!HotSpotChunk(data, size, x, y) || x < 0 || y < 0 || x >= width || y >= height) {
        x = width / 2;
        y = height / 2;
    }
    std::lock_guard<std::mutex> hold(State().lock);
    return Publish(image, FromTop(x, y, height), false);
}

// The record of a live pointer, or null with PMERR_INVALID_HPTR.  Under the
// lock.
PointerRecord* FindPointer(HPOINTER hptr) {
    PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record) pm::RecordError(PMERR_INVALID_HPTR);
    return record;
}

}  // namespace

cairo_surface_t* PointerImage(HPOINTER hptr, POINTL* hotSpot) {
    std::lock_guard<std::mutex> hold(State().lock);
    PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record) return nullptr;
    if (hotSpot) *hotSpot = record->hot;
    return cairo_surface_reference(record->image);
}

bool QueryPointerShape(HPOINTER hptr, PointerShape& shape) {
    std::lock_guard<std::mutex> hold(State().lock);
    PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record) return false;
    shape.size = SIZEL{cairo_image_surface_get_width(record->image),
                       cairo_image_surface_get_height(record->image)};
    shape.hotSpot = record->hot;
    return true;
}

bool PointerShown() {
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.showCount >= 0;
}

}  // namespace tsr::win

using namespace tsr::win;

extern "C" HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idPointer) {
    if (!IsDesktop(hwndDesktop)) return 0;
    PVOID data = nullptr;
    ULONG size = 0;
    if (DosQueryResourceSize(hmod, RT_POINTER, idPointer, &size) != NO_ERROR ||
        DosGetResource(hmod, RT_POINTER, idPointer, &data) != NO_ERROR) {
        tsr::pm::RecordError(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    HPOINTER hptr = LoadFromData(static_cast<const BYTE*>(data), size);
    DosFreeResource(data);
    return hptr;
}

extern "C" BOOL APIENTRY WinDestroyPointer(HPOINTER hptr) {
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    PointerRecord* record = FindPointer(hptr);
    if (!record) return FALSE;
    if (record->system) {
        tsr::pm::RecordError(PMERR_INVALID_HPTR);
        return FALSE;
    }
    cairo_surface_destroy(record->image);
    record->image = nullptr;
    pointerTable->Free(hptr);
    if (state.current == hptr) state.current = 0;
    return TRUE;
}

extern "C" HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy) {
    if (!IsDesktop(hwndDesktop)) return 0;
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    HPOINTER system = SystemPointer(state, iptr);
    if (system == 0 || !fCopy) return system;
    const PointerRecord* record = pointerTable->Lookup(system);
    return Publish(cairo_surface_reference(record->image), record->hot, false);
}

extern "C" HPOINTER APIENTRY WinQueryPointer(HWND hwndDesktop) {
    if (!IsDesktop(hwndDesktop)) return 0;
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.current;
}

extern "C" BOOL APIENTRY WinSetPointer(HWND hwndDesktop, HPOINTER hptr) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (hptr != 0 && !FindPointer(hptr)) return FALSE;
    state.current = hptr;
    return TRUE;
}

extern "C" BOOL APIENTRY WinShowPointer(HWND hwndDesktop, BOOL fShow) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.showCount += fShow ? 1 : -1;
    return TRUE;
}
