// Mouse pointers and icons: images with a hot spot, loaded from POINTER
// resources, made from bitmaps, or drawn for the system pointers; drawing
// them into presentation spaces; the pointer shown and its visibility.
//
// A pointer keeps its pels as the platform's files give them: an AND and
// an XOR bit and a colour per pel (see pointerfile.h), and perhaps a mini
// image of half the size.  It is drawn as the platform draws it: the AND
// mask with ROP_SRCAND, then the colours (white where the screen is to be
// inverted, black where it shows through) with ROP_SRCINVERT.
//
// A POINTER resource is a pointer or icon file, an array of them, or a
// PNG file.  A PNG's hot spot is given by a text chunk (tEXt) with the
// keyword "hotspot" and the text "X,Y": pels from the image's upper-left
// corner.  Without one the hot spot is the image's centre.  Its pels of
// more than half opacity are opaque, the others transparent.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "display/display.h"
#include "input.h"
#include "pmgpi/pmgpi.h"
#include "pointerfile.h"

namespace tsr::win {
namespace {

constexpr int kSystemSide = 32;  // system pointers are 32x32 pels
constexpr ULONG kWhite = 0xFFFFFF, kBlack = 0x000000;

using Look = PointerFileImage;

// What a pointer shows: its look and its mini look, if it has one.
struct Shape {
    Look look;
    std::shared_ptr<const Look> mini;
};

struct PointerRecord {
    std::shared_ptr<const Shape> shape;
    bool system = false;  // the system's own: never destroyed
};

struct PointerState {
    PointerState();
    std::mutex lock;  // guards every record's fields and what follows
    std::array<HPOINTER, SPTR_DISPLAY_PTRS + 1> system{};
    HPOINTER current = 0;
    LONG showCount = 0;
};

constinit Immortal<HandleTable<PointerRecord>> pointerTable;

PointerState& State() {
    static PointerState* state = new PointerState();  // outlives every thread
    return *state;
}

// A new handle for shape, or 0 with the error recorded.  Under the state's
// lock.
HPOINTER Publish(std::shared_ptr<const Shape> shape, bool system) {
    PointerRecord* record = nullptr;
    HPOINTER hptr = pointerTable->Allocate(&record);
    if (hptr == 0) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    record->shape = std::move(shape);
    record->system = system;
    return hptr;
}

// A new handle for a look; 0 with the error recorded.
HPOINTER PublishLook(Look look, std::shared_ptr<const Look> mini) {
    try {
        auto shape = std::make_shared<Shape>(Shape{std::move(look), std::move(mini)});
        std::lock_guard<std::mutex> hold(State().lock);
        return Publish(std::move(shape), false);
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
}

// The shape of a live pointer, or null with PMERR_INVALID_HPTR recorded.
std::shared_ptr<const Shape> ShapeOf(HPOINTER hptr) {
    std::lock_guard<std::mutex> hold(State().lock);
    const PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record) {
        pm::RecordError(PMERR_INVALID_HPTR);
        return nullptr;
    }
    return record->shape;
}

// ---- Pels of a look ---------------------------------------------------------------

bool Opaque(const Look& look, size_t i) { return look.andMask[i] == 0; }
bool Inverting(const Look& look, size_t i) { return look.andMask[i] && look.xorMask[i]; }

// The colour of a pel in the XOR step: an opaque pel's colour (black or
// white by its XOR bit in a monochrome look), white where the pel inverts
// the screen, black where the screen shows through.
ULONG XorColour(const Look& look, size_t i) {
    if (look.colour && Opaque(look, i)) return look.colours[i];
    return look.xorMask[i] ? kWhite : kBlack;
}

// A look of ARGB32 pels (premultiplied, rows from the top): pels of more
// than half opacity are opaque in their colour, the others transparent.
Look FromArgb(cairo_surface_t* image, POINTL hot) {
    cairo_surface_flush(image);
    Look look;
    look.colour = true;
    look.cx = ULONG(cairo_image_surface_get_width(image));
    look.cy = ULONG(cairo_image_surface_get_height(image));
    SetHotSpot(hot.x, hot.y, look);
    const size_t pels = size_t{look.cx} * look.cy;
    look.andMask.assign(pels, 1);
    look.xorMask.assign(pels, 0);
    look.colours.assign(pels, 0);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (size_t y = 0; y < look.cy; ++y) {
        const unsigned char* row = data + (look.cy - 1 - y) * size_t(stride);
        for (size_t x = 0; x < look.cx; ++x) {
            uint32_t argb = 0;
            memcpy(&argb, row + x * 4, sizeof argb);
            const uint32_t alpha = argb >> 24;
            if (alpha < 128) continue;
            auto channel = [&](int shift) {
                return ((argb >> shift & 0xFF) * 255 + alpha / 2) / alpha;
            };
            const size_t i = y * look.cx + x;
            look.andMask[i] = 0;
            look.colours[i] = ULONG(channel(16) << 16 | channel(8) << 8 | channel(0));
            look.xorMask[i] = (channel(16) + channel(8) + channel(0)) >= 384;
        }
    }
    return look;
}

// The look scaled to cx x cy, each pel the nearest of the original.
Look Scaled(const Look& look, ULONG cx, ULONG cy) {
    Look scaled = look;
    scaled.cx = cx;
    scaled.cy = cy;
    scaled.xHot = LONG(uint64_t(look.xHot) * cx / look.cx);
    scaled.yHot = LONG(uint64_t(look.yHot) * cy / look.cy);
    const size_t pels = size_t{cx} * cy;
    scaled.andMask.resize(pels);
    scaled.xorMask.resize(pels);
    if (look.colour) scaled.colours.resize(pels);
    for (size_t y = 0; y < cy; ++y)
        for (size_t x = 0; x < cx; ++x) {
            const size_t from = (y * look.cy / cy) * look.cx + x * look.cx / cx;
            const size_t to = y * cx + x;
            scaled.andMask[to] = look.andMask[from];
            scaled.xorMask[to] = look.xorMask[from];
            if (look.colour) scaled.colours[to] = look.colours[from];
        }
    return scaled;
}

// ---- System pointers ----------------------------------------------------------

struct Pel {
    double x, y;  // in a 32x32 grid, y downwards
};

constexpr int kOutlinePoints = 24;

// What a system pointer draws over its outline.
enum class Mark : uint8_t {
    None,
    Information,
    Question,
    Warning,
    Error,
    Illegal,
    File,
    MultFile,
    Program
};

// A system pointer's look: a closed outline filled with one colour and
// edged with another, or a disc (no outline points), and a mark on it.
struct SystemLook {
    LONG id;
    Pel hot;
    uint32_t fill;
    uint32_t edge;
    std::array<Pel, kOutlinePoints> outline;
    int points;
    Mark mark = Mark::None;
};

// Arrows to the four sides: the look of both SPTR_SIZE and SPTR_MOVE.
constexpr std::array<Pel, kOutlinePoints> kFourArrows = {
    {{16, 1},  {21, 7},  {18, 7},  {18, 14}, {25, 14}, {25, 11}, {31, 16}, {25, 21},
     {25, 18}, {18, 18}, {18, 25}, {21, 25}, {16, 31}, {11, 25}, {14, 25}, {14, 18},
     {7, 18},  {7, 21},  {1, 16},  {7, 11},  {7, 14},  {14, 14}, {14, 7},  {11, 7}}};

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
     {{{10, 2},
       {22, 2},
       {22, 5},
       {18, 5},
       {18, 27},
       {22, 27},
       {22, 30},
       {10, 30},
       {10, 27},
       {14, 27},
       {14, 5},
       {10, 5}}},
     12},
    {SPTR_WAIT,
     {16, 16},
     kWhite,
     kBlack,
     {{{7, 2}, {25, 2}, {25, 5}, {18, 16}, {25, 27}, {25, 30}, {7, 30}, {7, 27}, {14, 16}, {7, 5}}},
     10},
    {SPTR_SIZE, {16, 16}, kWhite, kBlack, kFourArrows, kOutlinePoints},
    {SPTR_MOVE, {16, 16}, kWhite, kBlack, kFourArrows, kOutlinePoints},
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
    {SPTR_ICONINFORMATION, {16, 16}, 0x2060E0, kWhite, {}, 0, Mark::Information},
    {SPTR_ICONQUESTION, {16, 16}, 0x20A040, kWhite, {}, 0, Mark::Question},
    {SPTR_ICONERROR, {16, 16}, 0xD02020, kWhite, {}, 0, Mark::Error},
    {SPTR_ICONWARNING,
     {16, 16},
     0xFFD800,
     kBlack,
     {{{16, 2}, {30, 29}, {2, 29}}},
     3,
     Mark::Warning},
    {SPTR_ILLEGAL, {16, 16}, kWhite, kBlack, {}, 0, Mark::Illegal},
    {SPTR_FILE,
     {16, 16},
     kWhite,
     kBlack,
     {{{7, 2}, {20, 2}, {26, 8}, {26, 30}, {7, 30}}},
     5,
     Mark::File},
    {SPTR_FOLDER,
     {16, 16},
     0xE8C048,
     kBlack,
     {{{2, 7}, {12, 7}, {15, 10}, {30, 10}, {30, 27}, {2, 27}}},
     6},
    {SPTR_MULTFILE,
     {16, 16},
     kWhite,
     kBlack,
     {{{10, 2}, {28, 2}, {28, 24}, {10, 24}}},
     4,
     Mark::MultFile},
    {SPTR_PROGRAM,
     {16, 16},
     kWhite,
     kBlack,
     {{{3, 5}, {29, 5}, {29, 27}, {3, 27}}},
     4,
     Mark::Program},
};

// Splits 0xRRGGBB into the fractions cairo takes: 0x4080C0 gives about 0.25, 0.50 and 0.75.
void SetColour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Only sets the current path; DrawLook fills and strokes it.
void Trace(cairo_t* cr, const SystemLook& look) {
    if (look.points == 0) {
        // A full circle about (16, 16) with radius 14. The 1.5 pel edge reaches to 14.75, so it
        // stays inside the image.
        cairo_arc(cr, kSystemSide / 2.0, kSystemSide / 2.0, kSystemSide / 2.0 - 2, 0, 6.283185307);
        return;
    }
    cairo_move_to(cr, look.outline[0].x, look.outline[0].y);
    for (int i = 1; i < look.points; ++i) cairo_line_to(cr, look.outline[i].x, look.outline[i].y);
    cairo_close_path(cr);
}

void Dot(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 6.283185307);
    cairo_fill(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// A filled rectangle edged in black.
void Page(cairo_t* cr, double x, double y, double cx, double cy, uint32_t fill) {
    cairo_rectangle(cr, x, y, cx, cy);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kBlack);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The mark of a look, in its edge colour where it has one of its own.
void DrawMark(cairo_t* cr, const SystemLook& look) {
    SetColour(cr, look.edge);
    switch (look.mark) {
        case Mark::None:
            return;
        case Mark::Information:  // "i"
            Dot(cr, 16, 9, 2.5);
            cairo_rectangle(cr, 14, 13, 4, 12);
            cairo_fill(cr);
            return;
        case Mark::Question:  // "?"
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, 16, 11, 5, 3.14159265, 3.14159265 * 2.5);
            cairo_line_to(cr, 16, 20);
            cairo_stroke(cr);
            Dot(cr, 16, 25, 2);
            return;
        case Mark::Warning:  // "!"
            cairo_rectangle(cr, 14.5, 10, 3, 11);
            cairo_fill(cr);
            Dot(cr, 16, 25, 2);
            return;
        case Mark::Error:  // "X"
            Line(cr, 10, 10, 22, 22, 3.5);
            Line(cr, 22, 10, 10, 22, 3.5);
            return;
        case Mark::Illegal:  // a red ring with a slash
            SetColour(cr, 0xE02020);
            cairo_set_line_width(cr, 4);
            cairo_arc(cr, 16, 16, 11, 0, 6.283185307);
            cairo_stroke(cr);
            Line(cr, 8, 8, 24, 24, 4);
            return;
        case Mark::File:  // the folded corner
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, 20, 2);
            cairo_line_to(cr, 20, 8);
            cairo_line_to(cr, 26, 8);
            cairo_stroke(cr);
            return;
        case Mark::MultFile:
            Page(cr, 4, 8, 18, 22, kWhite);
            return;
        case Mark::Program:
            Page(cr, 3, 5, 26, 5, 0x000080);
            return;
    }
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
    DrawMark(cr, look);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    return image;
}

// Turns a spot measured downwards from the top into one measured upwards from the bottom row,
// dropping fractions: (1, 1) in a height of 32 becomes (1, 30).
POINTL FromTop(double x, double y, int height) {
    return POINTL{static_cast<LONG>(x), static_cast<LONG>(height - 1 - static_cast<LONG>(y))};
}

// The look of an ARGB image that the caller releases, or an empty look
// with the error recorded.
Look TakeArgb(cairo_surface_t* image, POINTL hot) {
    Look look;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        try {
            look = FromArgb(image, hot);
        } catch (const std::bad_alloc&) {
        }
    }
    cairo_surface_destroy(image);
    if (look.cx == 0) pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    return look;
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
        Look drawn = TakeArgb(DrawLook(*look), FromTop(look->hot.x, look->hot.y, kSystemSide));
        if (drawn.cx == 0) return 0;
        drawn.pointer = id < SPTR_APPICON || id == SPTR_ILLEGAL;  // the others are icons
        try {
            slot = Publish(std::make_shared<Shape>(Shape{std::move(drawn), nullptr}), true);
        } catch (const std::bad_alloc&) {
            pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        }
    }
    return slot;
}

// ---- PNG files --------------------------------------------------------------------

struct ByteReader {
    const BYTE* data;
    ULONG size;
    ULONG offset;
};

// Feeds cairo from memory. The offset never passes size, so the subtraction cannot wrap; a request
// for more than is left fails as a whole, which makes a PNG that is cut short fail to load.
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
    // sizeof kKey is 8, as it counts the terminating zero. That zero is also what separates
    // keyword from text in a tEXt chunk, so one comparison checks both.
    static const char kKey[] = "hotspot";
    ULONG offset = 8;  // after the signature
    // A chunk takes 12 bytes besides its body: length, type and checksum. Testing size first keeps
    // size - 12 from wrapping.
    while (size >= 12 && offset <= size - 12) {
        uint32_t length = BigEndian32(data + offset);
        const BYTE* type = data + offset + 4;
        const BYTE* body = data + offset + 8;
        // Compared by subtraction because offset + length could overflow; the loop condition
        // ensures that the right side is not negative.
        if (length > size - offset - 12) return false;
        // Longer than the key means at least one byte of text: "5,7" makes a length of 11, of
        // which 3 are text.
        if (memcmp(type, "tEXt", 4) == 0 && length > sizeof kKey &&
            memcmp(body, kKey, sizeof kKey) == 0) {
            char text[32] = {};
            size_t count = length - sizeof kKey;
            // Copies at most 31 bytes, so the zeroed buffer stays terminated for sscanf; the
            // chunk's text has no terminator of its own.
            memcpy(text, body + sizeof kKey, count < sizeof text - 1 ? count : sizeof text - 1);
            char rest = 0;
            // The extra %c catches anything after the second number: "5,7" converts 2 items and is
            // accepted, "5,7x" converts 3 and is not. The first chunk with this keyword decides. x
            // and y may have been written even when the result is false.
            return sscanf(text, "%d,%d%c", &x, &y, &rest) == 2;
        }
        if (memcmp(type, "IEND", 4) == 0) return false;
        // From 8, a first chunk with a 13-byte body leads to offset 33.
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

bool IsPng(const BYTE* data, ULONG size) {
    static const BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && memcmp(data, kSignature, sizeof kSignature) == 0;
}

// The look of a PNG resource, or an empty one.
Look LookOfPng(const BYTE* data, ULONG size) {
    cairo_surface_t* image = DecodePng(data, size);
    if (!image) return Look{};
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int x = width / 2, y = height / 2;
    if (!HotSpotChunk(data, size, x, y) || x < 0 || y < 0 || x >= width || y >= height) {
        x = width / 2;
        y = height / 2;
    }
    if (width > LONG(kMaxPointerSide) || height > LONG(kMaxPointerSide)) {
        cairo_surface_destroy(image);
        return Look{};
    }
    return TakeArgb(image, FromTop(x, y, height));
}

// A pointer of a resource's bytes: a pointer file or a PNG; 0 with
// PMERR_RESOURCE_NOT_FOUND recorded when it is neither.
HPOINTER LoadFromData(const BYTE* data, ULONG size) {
    Look look;
    if (IsPng(data, size)) {
        look = LookOfPng(data, size);
    } else {
        const ULONG side = ULONG(SystemValue(SV_CXPOINTER));
        if (ReadPointerFile(data, size, side, side, look)) look = Look{};
    }
    if (look.cx == 0) {
        pm::RecordError(PMERR_RESOURCE_NOT_FOUND);
        return 0;
    }
    return PublishLook(std::move(look), nullptr);
}

// ---- Bitmaps ----------------------------------------------------------------------

size_t RowBytes(ULONG cx, ULONG bitCount) { return (size_t{cx} * bitCount + 31) / 32 * 4; }

// A bitmap header and room for a monochrome table.
struct BitmapInfo {
    BITMAPINFOHEADER2 header{};
    RGB2 colours[2]{};

    BitmapInfo(ULONG cx, ULONG cy, USHORT bitCount) {
        header.cbFix = sizeof header;
        header.cx = cx;
        header.cy = cy;
        header.cPlanes = 1;
        header.cBitCount = bitCount;
        colours[1] = RGB2{0xFF, 0xFF, 0xFF, 0};
    }
    PBITMAPINFO2 Table() { return reinterpret_cast<PBITMAPINFO2>(this); }
};

// A new bitmap of bits (1 or 24 bits per pel; a monochrome one black for
// 0, white for 1) made on hps; 0 with the error recorded.
HBITMAP NewBitmap(HPS hps, ULONG cx, ULONG cy, USHORT bitCount, std::vector<uint8_t>& bits) {
    BitmapInfo info(cx, cy, bitCount);
    return GpiCreateBitmap(hps, &info.header, CBM_INIT, bits.data(), info.Table());
}

// The bits of a 24-bit bitmap of cx x cy whose pel i is colour(i).
template <typename Colour>
std::vector<uint8_t> ColourBits(ULONG cx, ULONG cy, Colour colour) {
    const size_t row = RowBytes(cx, 24);
    std::vector<uint8_t> bits(row * cy);
    for (size_t y = 0; y < cy; ++y)
        for (size_t x = 0; x < cx; ++x) {
            const ULONG rgb = colour(y * cx + x);
            uint8_t* pel = bits.data() + y * row + x * 3;
            pel[0] = uint8_t(rgb);
            pel[1] = uint8_t(rgb >> 8);
            pel[2] = uint8_t(rgb >> 16);
        }
    return bits;
}

// The bits of the look's monochrome bitmap: the AND mask below the XOR
// mask.
std::vector<uint8_t> MaskBits(const Look& look) {
    const size_t row = RowBytes(look.cx, 1);
    std::vector<uint8_t> bits(row * look.cy * 2);
    for (size_t y = 0; y < look.cy; ++y)
        for (size_t x = 0; x < look.cx; ++x) {
            const size_t i = y * look.cx + x;
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            if (look.andMask[i]) bits[y * row + x / 8] |= bit;
            if (look.xorMask[i]) bits[(y + look.cy) * row + x / 8] |= bit;
        }
    return bits;
}

// A memory presentation space for reading bitmaps, for the object's life.
class MemorySpace {
public:
    MemorySpace() {
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 0, nullptr, 0);
        SIZEL size{0, 0};
        if (hdc_ != DEV_ERROR) hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIA_ASSOC);
    }
    ~MemorySpace() {
        if (hps_) {
            GpiSetBitmap(hps_, 0);
            GpiDestroyPS(hps_);
        }
        if (hdc_ != DEV_ERROR) DevCloseDC(hdc_);
    }
    MemorySpace(const MemorySpace&) = delete;
    MemorySpace& operator=(const MemorySpace&) = delete;

    HPS Space() const { return hps_; }

private:
    HDC hdc_ = DEV_ERROR;
    HPS hps_ = 0;
};

// The pels of a bitmap in bitCount bits (1 or 24) and its size; false
// with the error recorded (a bad handle, a bitmap selected elsewhere, or
// one larger than a pointer may be).
struct Bits {
    ULONG cx = 0, cy = 0;
    std::vector<uint8_t> bits;
};
bool ReadBitmap(HBITMAP hbm, USHORT bitCount, ULONG cyLimit, Bits& out) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (!GpiQueryBitmapInfoHeader(hbm, &header)) return false;
    if (header.cx > kMaxPointerSide || header.cy > cyLimit) {
        pm::RecordError(PMERR_INV_HBITMAP);
        return false;
    }
    MemorySpace memory;
    if (!memory.Space()) return false;
    if (GpiSetBitmap(memory.Space(), hbm) == HBM_ERROR) return false;
    out.cx = header.cx;
    out.cy = header.cy;
    out.bits.assign(RowBytes(out.cx, bitCount) * out.cy, 0);
    BitmapInfo info(out.cx, out.cy, bitCount);
    return GpiQueryBitmapBits(memory.Space(), 0, LONG(out.cy), out.bits.data(), info.Table()) ==
           LONG(out.cy);
}

// The look of a monochrome pointer bitmap (twice as high as the look) and
// a colour bitmap (0: none) of the look's size; an empty look with the
// error recorded.
Look LookOfBitmaps(HBITMAP hbmPointer, HBITMAP hbmColor, POINTL hot, bool pointer) {
    Bits mask;
    if (!ReadBitmap(hbmPointer, 1, 2 * kMaxPointerSide, mask)) return Look{};
    if (mask.cy % 2 || mask.cx == 0 || mask.cy == 0) {
        pm::RecordError(PMERR_INV_HBITMAP);
        return Look{};
    }
    Look look;
    look.pointer = pointer;
    SetMasks(mask.bits.data(), mask.cx, mask.cy / 2, look);
    SetHotSpot(hot.x, hot.y, look);
    const size_t pels = size_t{look.cx} * look.cy;
    if (hbmColor == 0) return look;
    Bits colour;
    if (!ReadBitmap(hbmColor, 24, kMaxPointerSide, colour)) return Look{};
    if (colour.cx != look.cx || colour.cy != look.cy) {
        pm::RecordError(PMERR_INV_HBITMAP);
        return Look{};
    }
    look.colour = true;
    look.colours.resize(pels);
    const size_t colourRow = RowBytes(look.cx, 24);
    for (size_t y = 0; y < look.cy; ++y)
        for (size_t x = 0; x < look.cx; ++x) {
            const uint8_t* pel = colour.bits.data() + y * colourRow + x * 3;
            look.colours[y * look.cx + x] =
                ULONG{pel[0]} | ULONG{pel[1]} << 8 | ULONG{pel[2]} << 16;
        }
    return look;
}

// ---- Drawing ------------------------------------------------------------------------

constexpr ULONG kDrawOptions = DP_NORMAL | DP_HALFTONED | DP_INVERTED | DP_MINI;

// The raster operations of the steps, of source S, pattern P and
// destination D.  Halftoned, a step changes only the pels where the
// pattern (every other pel) is set.
constexpr uint8_t kAnd = 0x88;             // D & S
constexpr uint8_t kXor = 0x66;             // D ^ S
constexpr uint8_t kInvertOpaque = 0x99;    // D ^ ~S: the AND mask's 0 pels invert
constexpr uint8_t kAndHalftone = 0x8A;     // P ? D & S : D
constexpr uint8_t kXorHalftone = 0x6A;     // P ? D ^ S : D
constexpr uint8_t kInvertHalftone = 0x9A;  // P ? D ^ ~S : D

// Draws a bitmap of bits made on hps with rop, at a world point or
// stretched into a world rectangle.  False with the error recorded.
bool Step(HPS hps, const Look& look, std::vector<uint8_t> bits, uint8_t rop, bool halftone,
          const RECTL* into, POINTL at) {
    const HBITMAP hbm = NewBitmap(hps, look.cx, look.cy, 24, bits);
    if (!hbm) return false;
    gpi::BitmapDrawing drawing;
    drawing.bitmap = hbm;
    drawing.stretch = into != nullptr;
    if (into) drawing.into = *into;
    drawing.at = at;
    drawing.rop = rop;
    drawing.halftone = halftone;
    drawing.imageColours = true;
    const bool drawn = gpi::DrawBitmap(hps, drawing) == GPI_OK;
    GpiDeleteBitmap(hbm);
    return drawn;
}

// Draws look with its lower-left corner at the world point at, or
// stretched into the world rectangle into (both corners included).
BOOL DrawLookOn(HPS hps, const Look& look, const RECTL* into, POINTL at, ULONG fs) {
    const bool halftone = fs & DP_HALFTONED;
    try {
        auto andBits = ColourBits(look.cx, look.cy,
                                  [&](size_t i) { return Opaque(look, i) ? kBlack : kWhite; });
        if (fs & DP_INVERTED)
            return Step(hps, look, std::move(andBits), halftone ? kInvertHalftone : kInvertOpaque,
                        halftone, into, at);
        auto xorBits = ColourBits(look.cx, look.cy, [&](size_t i) { return XorColour(look, i); });
        return Step(hps, look, std::move(andBits), halftone ? kAndHalftone : kAnd, halftone, into,
                    at) &&
               Step(hps, look, std::move(xorBits), halftone ? kXorHalftone : kXor, halftone, into,
                    at);
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

// What a pointer draws: with DP_MINI its mini look, else its look at half
// the size.
Look DrawnLook(const Shape& shape, ULONG fs) {
    if (!(fs & DP_MINI)) return shape.look;
    if (shape.mini) return *shape.mini;
    return Scaled(shape.look, std::max<ULONG>(1, shape.look.cx / 2),
                  std::max<ULONG>(1, shape.look.cy / 2));
}

BOOL DrawPointer(HPS hps, HPOINTER hptr, ULONG fs, const RECTL* into, POINTL at) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    if (fs & ~kDrawOptions) {
        pm::RecordError(PMERR_INVALID_FLAG);
        return FALSE;
    }
    const std::shared_ptr<const Shape> shape = ShapeOf(hptr);
    if (!shape) return FALSE;
    try {
        return DrawLookOn(hps, DrawnLook(*shape, fs), into, at, fs);
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
}

// ---- The pointer on the screen ---------------------------------------------------

// The pointer shown, for the display to compose: false when none shows.
bool ShownSprite(display::PointerSprite& sprite) {
    std::shared_ptr<const Shape> shape;
    {
        PointerState& state = State();
        std::lock_guard<std::mutex> hold(state.lock);
        const PointerRecord* record = pointerTable->Lookup(state.current);
        if (state.showCount < 0 || !record) return false;
        shape = record->shape;
    }
    WinQueryPointerPos(HWND_DESKTOP, &sprite.position);
    const Look& look = shape->look;
    sprite.cx = LONG(look.cx);
    sprite.cy = LONG(look.cy);
    sprite.hotSpot = POINTL{look.xHot, look.yHot};
    const size_t pels = size_t{look.cx} * look.cy;
    sprite.argb.resize(pels);
    sprite.invert.resize(pels);
    for (size_t i = 0; i < pels; ++i) {
        sprite.argb[i] = Opaque(look, i) ? 0xFF000000u | XorColour(look, i) : 0;
        sprite.invert[i] = Inverting(look, i);
    }
    return true;
}

PointerState::PointerState() { display::SetPointerSource(ShownSprite); }

}  // namespace

bool QueryPointerShape(HPOINTER hptr, PointerShape& shape) {
    std::lock_guard<std::mutex> hold(State().lock);
    PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record) return false;
    const Look& look = record->shape->look;
    shape.size = SIZEL{LONG(look.cx), LONG(look.cy)};
    shape.hotSpot = POINTL{look.xHot, look.yHot};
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
    // Released on success and failure alike; by now the pointer no longer needs the resource's
    // bytes.
    DosFreeResource(data);
    return hptr;
}

extern "C" BOOL APIENTRY WinDestroyPointer(HPOINTER hptr) {
    std::shared_ptr<const Shape> released;  // freed after the lock
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    PointerRecord* record = pointerTable->Lookup(hptr);
    if (!record || record->system) {
        tsr::pm::RecordError(PMERR_INVALID_HPTR);
        return FALSE;
    }
    released = std::move(record->shape);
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
    return Publish(pointerTable->Lookup(system)->shape, false);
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
    if (hptr != 0 && !pointerTable->Lookup(hptr)) {
        tsr::pm::RecordError(PMERR_INVALID_HPTR);
        return FALSE;
    }
    state.current = hptr;
    return TRUE;
}

extern "C" BOOL APIENTRY WinShowPointer(HWND hwndDesktop, BOOL fShow) {
    if (!IsDesktop(hwndDesktop)) return FALSE;
    PointerState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // Calls are counted, not just remembered: after two hides the count is -2 and two shows are
    // needed. Surplus shows count as well, so a show from 0 followed by one hide leaves the
    // pointer shown.
    state.showCount += fShow ? 1 : -1;
    return TRUE;
}

// The pointer's own size, its lower-left corner at the world point (x, y).
extern "C" BOOL APIENTRY WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs) {
    return DrawPointer(hps, hptr, fs, nullptr, POINTL{x, y});
}

// Stretched into the world rectangle of cx x cy from (x, y).
extern "C" BOOL APIENTRY WinStretchPointer(HPS hps, LONG x, LONG y, LONG cx, LONG cy, HPOINTER hptr,
                                           ULONG fs) {
    if (cx <= 0 || cy <= 0) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    const RECTL into{x, y, LONG(int64_t{x} + cx - 1), LONG(int64_t{y} + cy - 1)};
    if (int64_t{x} + cx - 1 > INT32_MAX || int64_t{y} + cy - 1 > INT32_MAX) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    return DrawPointer(hps, hptr, fs, &into, POINTL{x, y});
}

extern "C" HPOINTER APIENTRY WinCreatePointer(HWND hwndDesktop, HBITMAP hbmPointer, BOOL fPointer,
                                              LONG xHotspot, LONG yHotspot) {
    POINTERINFO info{};
    info.fPointer = ULONG(fPointer);
    info.xHotspot = xHotspot;
    info.yHotspot = yHotspot;
    info.hbmPointer = hbmPointer;
    return WinCreatePointerIndirect(hwndDesktop, &info);
}

// The mini look is made of hbmMiniPointer and hbmMiniColor when the first
// is given; its hot spot is the look's, halved.
extern "C" HPOINTER APIENTRY WinCreatePointerIndirect(HWND hwndDesktop, PPOINTERINFO pptri) {
    if (!IsDesktop(hwndDesktop)) return 0;
    if (!pptri) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    try {
        const POINTL hot{pptri->xHotspot, pptri->yHotspot};
        Look look = LookOfBitmaps(pptri->hbmPointer, pptri->hbmColor, hot, pptri->fPointer);
        if (look.cx == 0) return 0;
        std::shared_ptr<const Look> mini;
        if (pptri->hbmMiniPointer) {
            Look made = LookOfBitmaps(pptri->hbmMiniPointer, pptri->hbmMiniColor,
                                      POINTL{hot.x / 2, hot.y / 2}, pptri->fPointer);
            if (made.cx == 0) return 0;
            mini = std::make_shared<const Look>(std::move(made));
        }
        return PublishLook(std::move(look), std::move(mini));
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
}

namespace {

// The bitmaps of a look: the monochrome one, and the colour one of a
// colour look; false with the error recorded (none left made).
bool LookBitmaps(HPS hps, const Look& look, HBITMAP& mask, HBITMAP& colour) {
    std::vector<uint8_t> maskBits = MaskBits(look);
    mask = NewBitmap(hps, look.cx, look.cy * 2, 1, maskBits);
    colour = 0;
    if (!mask) return false;
    if (!look.colour) return true;
    auto colourBits = ColourBits(look.cx, look.cy, [&](size_t i) { return look.colours[i]; });
    colour = NewBitmap(hps, look.cx, look.cy, 24, colourBits);
    if (colour) return true;
    GpiDeleteBitmap(mask);
    mask = 0;
    return false;
}

void DeleteBitmaps(const POINTERINFO& info) {
    for (HBITMAP hbm : {info.hbmPointer, info.hbmColor, info.hbmMiniPointer, info.hbmMiniColor})
        if (hbm) GpiDeleteBitmap(hbm);
}

// The screen's space for making bitmaps, for the object's life.
class ScreenSpace {
public:
    ScreenSpace() : hps_(WinGetScreenPS(HWND_DESKTOP)) {}
    ~ScreenSpace() {
        if (hps_) WinReleasePS(hps_);
    }
    ScreenSpace(const ScreenSpace&) = delete;
    ScreenSpace& operator=(const ScreenSpace&) = delete;
    HPS Space() const { return hps_; }

private:
    HPS hps_;
};

}  // namespace

extern "C" BOOL APIENTRY WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pPointerInfo) {
    if (!pPointerInfo) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    const std::shared_ptr<const Shape> shape = ShapeOf(hptr);
    if (!shape) return FALSE;
    ScreenSpace screen;
    if (!screen.Space()) return FALSE;
    POINTERINFO info{};
    info.fPointer = shape->look.pointer;
    info.xHotspot = shape->look.xHot;
    info.yHotspot = shape->look.yHot;
    try {
        if (!LookBitmaps(screen.Space(), shape->look, info.hbmPointer, info.hbmColor)) return FALSE;
        if (shape->mini &&
            !LookBitmaps(screen.Space(), *shape->mini, info.hbmMiniPointer, info.hbmMiniColor)) {
            DeleteBitmaps(info);
            return FALSE;
        }
    } catch (const std::bad_alloc&) {
        DeleteBitmaps(info);
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    *pPointerInfo = info;
    return TRUE;
}
