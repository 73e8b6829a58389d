// The pointer file reader.  The bitmaps are read by the graphics' bitmap
// file reader, which checks every size and offset against the bytes there
// are; this reader checks its own header fields the same way.
#include "pointerfile.h"

#include <algorithm>
#include <new>

#include "pmgpi/bitmapfile.h"

namespace tsr::win {
namespace {

constexpr size_t kFileHeaderBytes = 14;  // type, size, hot spot, offset of the bits

// The file's bytes, read little-endian where they exist.
struct Bytes {
    const uint8_t* data;
    size_t size;

    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size && count <= size - offset;
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data[at] | data[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
};

bool PointerType(uint16_t type) {
    return type == BFT_ICON || type == BFT_POINTER || type == BFT_COLORICON ||
           type == BFT_COLORPOINTER;
}

// The colour (0xRRGGBB) of pel (x, y) of a bitmap as the reader gives it.
ULONG PelColour(const gpi::BitmapImage& image, size_t x, size_t y) {
    const uint8_t* row = image.bits.data() + y * gpi::RowBytes(image.cx, image.bitCount);
    if (image.bitCount >= 24) {
        const uint8_t* pel = row + x * (image.bitCount / 8u);
        return ULONG{pel[0]} | ULONG{pel[1]} << 8 | ULONG{pel[2]} << 16;
    }
    const size_t bit = x * image.bitCount;
    const unsigned shift = 8u - image.bitCount - bit % 8;
    const size_t index = (row[bit / 8] >> shift) & ((1u << image.bitCount) - 1);
    return index < image.colours.size() ? image.colours[index] : 0;
}

// Whether the information header at infoAt gives a bitmap of at most
// cxMax x cyMax pels (true where it is too short to tell: the bitmap
// reader refuses it).  Checked before the bitmap reader makes room for
// the pels, so a small file cannot ask for a large image.
bool SizeFits(const Bytes& file, size_t infoAt, uint64_t cxMax, uint64_t cyMax) {
    if (!file.Has(infoAt, 12)) return true;
    const bool oldHeader = file.U32(infoAt) == 12;
    const uint64_t cx = oldHeader ? file.U16(infoAt + 4) : file.U32(infoAt + 4);
    const int64_t cy =
        oldHeader ? file.U16(infoAt + 6) : static_cast<int32_t>(file.U32(infoAt + 8));
    return cx <= cxMax && static_cast<uint64_t>(cy < 0 ? -cy : cy) <= cyMax;
}

// The colour bitmap of a colour file: its file header follows the mask's
// information header and colour table.
const char* ReadColour(const Bytes& file, size_t at, const gpi::BitmapImage& mask,
                       PointerFileImage& image) {
    const uint32_t cbFix = file.U32(at + kFileHeaderBytes);  // checked by the bitmap reader
    const uint64_t entryBytes = cbFix == 12 ? 3 : 4;
    const uint64_t second =
        uint64_t{at} + kFileHeaderBytes + cbFix + mask.colours.size() * entryBytes;
    if (!file.Has(second, kFileHeaderBytes)) return "truncated colour header";
    if (file.U16(static_cast<size_t>(second)) != file.U16(at)) return "bad colour header type";
    if (!SizeFits(file, static_cast<size_t>(second) + kFileHeaderBytes, image.cx, image.cy))
        return "colour bitmap of another size";
    gpi::BitmapImage colour;
    if (const char* fault =
            gpi::ReadBitmapEntry(file.data, file.size, static_cast<size_t>(second), colour))
        return fault;
    if (colour.cx != image.cx || colour.cy != image.cy) return "colour bitmap of another size";
    image.colours.resize(size_t{image.cx} * image.cy);
    for (size_t y = 0; y < image.cy; ++y)
        for (size_t x = 0; x < image.cx; ++x)
            image.colours[y * image.cx + x] = PelColour(colour, x, y);
    return nullptr;
}

// The pointer or icon file at at.
const char* ReadEntry(const Bytes& file, size_t at, PointerFileImage& image) {
    if (!file.Has(at, kFileHeaderBytes)) return "truncated file header";
    const uint16_t type = file.U16(at);
    if (!PointerType(type)) return "not a pointer or icon";
    if (!SizeFits(file, at + kFileHeaderBytes, kMaxPointerSide, 2 * kMaxPointerSide))
        return "image too large";
    gpi::BitmapImage mask;
    if (const char* fault = gpi::ReadBitmapEntry(file.data, file.size, at, mask)) return fault;
    if (mask.bitCount != 1) return "mask not monochrome";
    if (mask.cy % 2 != 0) return "mask of an odd height";
    image.pointer = type == BFT_POINTER || type == BFT_COLORPOINTER;
    image.colour = type == BFT_COLORICON || type == BFT_COLORPOINTER;
    SetMasks(mask.bits.data(), mask.cx, mask.cy / 2, image);
    SetHotSpot(static_cast<int16_t>(file.U16(at + 6)), static_cast<int16_t>(file.U16(at + 8)),
               image);
    return image.colour ? ReadColour(file, at, mask, image) : nullptr;
}

// How far an image of cx x cy is from the size wanted: 0 for that size.
uint64_t Distance(ULONG cx, ULONG cy, ULONG cxWant, ULONG cyWant) {
    auto distance = [](ULONG a, ULONG b) { return uint64_t(a > b ? a - b : b - a); };
    return distance(cx, cxWant) + distance(cy, cyWant);
}

struct ArrayWalk {
    Bytes file;
    ULONG cxWant, cyWant;
    PointerFileImage best;
    uint64_t bestDistance = UINT64_MAX;
};

const char* TakeEntry(size_t at, ULONG, ULONG, void* context) {
    ArrayWalk& walk = *static_cast<ArrayWalk*>(context);
    PointerFileImage entry;
    if (const char* fault = ReadEntry(walk.file, at, entry)) return fault;
    const uint64_t distance = Distance(entry.cx, entry.cy, walk.cxWant, walk.cyWant);
    if (distance < walk.bestDistance ||
        (distance == walk.bestDistance && entry.colour && !walk.best.colour)) {
        walk.bestDistance = distance;
        walk.best = std::move(entry);
    }
    return nullptr;
}

}  // namespace

void SetMasks(const uint8_t* bits, ULONG cx, ULONG cy, PointerFileImage& image) {
    const size_t row = gpi::RowBytes(cx, 1), pels = size_t{cx} * cy;
    image.cx = cx;
    image.cy = cy;
    image.andMask.resize(pels);
    image.xorMask.resize(pels);
    for (size_t y = 0; y < cy; ++y)
        for (size_t x = 0; x < cx; ++x) {
            auto bit = [&](size_t r) { return uint8_t(bits[r * row + x / 8] >> (7 - x % 8) & 1); };
            image.andMask[y * cx + x] = bit(y);
            image.xorMask[y * cx + x] = bit(y + cy);
        }
}

void SetHotSpot(LONG x, LONG y, PointerFileImage& image) {
    image.xHot = std::clamp<LONG>(x, 0, LONG(image.cx) - 1);
    image.yHot = std::clamp<LONG>(y, 0, LONG(image.cy) - 1);
}

const char* ReadPointerFile(const uint8_t* data, size_t size, ULONG cxWant, ULONG cyWant,
                            PointerFileImage& out) {
    const Bytes file{data, data ? size : 0};
    if (!file.Has(0, 2)) return "truncated file header";
    try {
        if (file.U16(0) == BFT_BITMAPARRAY) {
            ArrayWalk walk{file, cxWant, cyWant, {}};
            const char* fault = gpi::WalkBitmapArray(file.data, file.size, TakeEntry, &walk);
            if (!fault) out = std::move(walk.best);
            return fault;
        }
        PointerFileImage image;
        const char* fault = ReadEntry(file, 0, image);
        if (!fault) out = std::move(image);
        return fault;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
}

}  // namespace tsr::win
