// The bitmap file reader.  Every size and offset the file gives is checked
// against the bytes there are before it is used.
#include "bitmapfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tsr::gpi {
namespace {

constexpr uint16_t kTypeBitmap = BFT_BMAP;
constexpr uint16_t kTypeArray = BFT_BITMAPARRAY;
constexpr size_t kFileHeaderBytes = 14;   // type, size, hot spot, offset of the bits
constexpr size_t kArrayHeaderBytes = 14;  // type, size, next, display size

// The file's bytes, read little-endian where they exist.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    uint8_t U8(size_t at) const { return data_[at]; }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8); }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
    const uint8_t* At(size_t at) const { return data_ + at; }
    size_t Size() const { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

// What an information header says.
struct Info {
    uint64_t cx = 0, cy = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = BCA_UNCOMP;
    uint32_t imageBytes = 0;  // of compressed bits; 0 unknown
    uint32_t colours = 0;     // entries in the table
    size_t entryBytes = 0;    // of each table entry
};

bool KnownHeaderSize(uint32_t cbFix) {
    return cbFix == 12 || (cbFix >= 16 && cbFix <= 64) || cbFix == 108 || cbFix == 124;
}

// The header at at; null or the fault.
const char* ReadInfo(const Bytes& file, size_t at, Info& info) {
    if (!file.Has(at, 4)) return "truncated header";
    uint32_t cbFix = file.U32(at);
    if (!KnownHeaderSize(cbFix)) return "unknown header size";
    if (!file.Has(at, cbFix)) return "truncated header";
    uint32_t planes = 0;
    if (cbFix == 12) {
        info.cx = file.U16(at + 4);
        info.cy = file.U16(at + 6);
        planes = file.U16(at + 8);
        info.bitCount = file.U16(at + 10);
        info.entryBytes = 3;
    } else {
        // The common format's width and height are signed; a negative
        // height means rows from the top.
        int32_t cx = static_cast<int32_t>(file.U32(at + 4));
        int32_t cy = static_cast<int32_t>(file.U32(at + 8));
        if (cx < 0 || cy == INT32_MIN) return "bad size";
        info.cx = static_cast<uint64_t>(cx);
        info.topDown = cy < 0;
        info.cy = static_cast<uint64_t>(std::abs(cy));
        planes = file.U16(at + 12);
        info.bitCount = file.U16(at + 14);
        if (cbFix >= 20) info.compression = file.U32(at + 16);
        if (cbFix >= 24) info.imageBytes = file.U32(at + 20);
        if (cbFix >= 36) info.colours = file.U32(at + 32);
        info.entryBytes = 4;
    }
    if (planes != 1) return "more than one plane";
    if (!ValidBitCount(info.bitCount)) return "unsupported bits per pel";
    if (info.cx == 0 || info.cy == 0) return "empty bitmap";
    if (!BitmapSizeAllowed(info.cx, info.cy)) return "bitmap too large";
    bool rle = (info.compression == BCA_RLE8 && info.bitCount == 8) ||
               (info.compression == BCA_RLE4 && info.bitCount == 4);
    if (info.compression != BCA_UNCOMP && !rle) return "unsupported compression";
    if (rle && info.topDown) return "compressed rows from the top";
    uint32_t full = info.bitCount <= 8 ? 1u << info.bitCount : 0;
    info.colours = info.colours == 0 ? full : std::min(info.colours, full);
    return nullptr;
}

// The pels an RLE stream gives, into rows of the image's bits.
class RunDecoder {
public:
    RunDecoder(BitmapImage& image) : image_(image), row_(RowBytes(image.cx, image.bitCount)) {}

    const char* Run(const Bytes& file, size_t at, size_t end) {
        const bool four = image_.bitCount == 4;
        while (at < end) {
            if (end - at < 2) return "truncated run";
            uint8_t count = file.U8(at), value = file.U8(at + 1);
            at += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i)
                    if (!Put(four ? (i % 2 ? value & 0xF : value >> 4) : value))
                        return "run outside the bitmap";
                continue;
            }
            if (value == 0) {  // end of a row
                x_ = 0;
                ++y_;
            } else if (value == 1) {  // end of the bitmap
                return nullptr;
            } else if (value == 2) {  // a move
                if (end - at < 2) return "truncated run";
                x_ += file.U8(at);
                y_ += file.U8(at + 1);
                at += 2;
            } else {  // value pels as they are, padded to 16 bits
                size_t bytes = four ? (value + 1u) / 2 : value;
                if (end - at < bytes) return "truncated run";
                for (unsigned i = 0; i < value; ++i) {
                    uint8_t byte = file.U8(at + (four ? i / 2 : i));
                    if (!Put(four ? (i % 2 ? byte & 0xF : byte >> 4) : byte))
                        return "run outside the bitmap";
                }
                at += bytes + (bytes & 1);
                at = std::min(at, end);
            }
        }
        return nullptr;
    }

private:
    bool Put(uint8_t index) {
        if (x_ >= image_.cx || y_ >= image_.cy) return false;
        uint8_t* pel = image_.bits.data() + y_ * row_;
        if (image_.bitCount == 8) {
            pel[x_] = index;
        } else {
            uint8_t& byte = pel[x_ / 2];
            byte =
                x_ % 2 ? (byte & 0xF0) | index : static_cast<uint8_t>((byte & 0x0F) | index << 4);
        }
        ++x_;
        return true;
    }

    BitmapImage& image_;
    size_t row_;
    uint64_t x_ = 0, y_ = 0;
};

// The bits of image at offBits.
const char* ReadBits(const Bytes& file, uint64_t offBits, const Info& info, BitmapImage& image) {
    size_t row = RowBytes(info.cx, info.bitCount);
    size_t total = row * static_cast<size_t>(info.cy);
    if (info.compression == BCA_UNCOMP) {
        if (!file.Has(offBits, total)) return "truncated bits";
        image.bits.resize(total);
        for (size_t y = 0; y < info.cy; ++y) {
            size_t from = info.topDown ? info.cy - 1 - y : y;
            std::memcpy(image.bits.data() + y * row, file.At(offBits + from * row), row);
        }
        return nullptr;
    }
    if (!file.Has(offBits, 0)) return "truncated bits";
    size_t end = file.Size();
    if (info.imageBytes != 0 && file.Has(offBits, info.imageBytes)) end = offBits + info.imageBytes;
    image.bits.assign(total, 0);
    return RunDecoder(image).Run(file, offBits, end);
}

// The file header of any type at at, and the bitmap it describes (offsets
// in it count from the start of data).
const char* ReadEntry(const Bytes& file, size_t at, BitmapImage& image) {
    if (!file.Has(at, kFileHeaderBytes)) return "truncated file header";
    uint32_t offBits = file.U32(at + 10);
    size_t infoAt = at + kFileHeaderBytes;
    Info info;
    if (const char* fault = ReadInfo(file, infoAt, info)) return fault;
    size_t tableAt = infoAt + file.U32(infoAt);
    if (!file.Has(tableAt, uint64_t{info.colours} * info.entryBytes))
        return "truncated colour table";
    image.cx = static_cast<ULONG>(info.cx);
    image.cy = static_cast<ULONG>(info.cy);
    image.bitCount = static_cast<USHORT>(info.bitCount);
    image.colours.resize(info.colours);
    for (uint32_t i = 0; i < info.colours; ++i) {
        size_t entry = tableAt + i * info.entryBytes;
        image.colours[i] = file.U8(entry) | file.U8(entry + 1) << 8 | file.U8(entry + 2) << 16;
    }
    return ReadBits(file, offBits, info, image);
}

// The bitmap file at at.
const char* ReadFile(const Bytes& file, size_t at, BitmapImage& image) {
    if (!file.Has(at, kFileHeaderBytes)) return "truncated file header";
    if (file.U16(at) != kTypeBitmap) return "not a bitmap";
    return ReadEntry(file, at, image);
}

// How well an array entry made for a display of cx x cy suits one of
// cxWant x cyWant: lower is better.
uint64_t Fit(ULONG cx, ULONG cy, ULONG cxWant, ULONG cyWant) {
    if (cx == cxWant && cy == cyWant) return 0;
    if (cx == 0 && cy == 0) return 1;
    auto distance = [](ULONG a, ULONG b) { return uint64_t(a > b ? a - b : b - a); };
    return 2 + distance(cx, cxWant) + distance(cy, cyWant);
}

// Calls entry(at, cxDisplay, cyDisplay) for the file at at of each entry
// of the array at the start of file, in order, until one answers a fault.
template <typename Entry>
const char* WalkArray(const Bytes& file, Entry entry) {
    size_t at = 0;
    while (true) {
        if (!file.Has(at, kArrayHeaderBytes)) return "truncated array header";
        if (file.U16(at) != kTypeArray) return "bad array entry";
        uint32_t next = file.U32(at + 6);
        if (const char* fault = entry(at + kArrayHeaderBytes, file.U16(at + 10), file.U16(at + 12)))
            return fault;
        if (next == 0) return nullptr;
        // Each entry follows the one before it, so the walk ends.
        if (next <= at) return "bad array link";
        at = next;
    }
}

const char* ReadArray(const Bytes& file, ULONG cxDisplay, ULONG cyDisplay, BitmapImage& out) {
    uint64_t bestFit = UINT64_MAX;
    return WalkArray(file, [&](size_t at, ULONG cx, ULONG cy) -> const char* {
        BitmapImage entry;
        if (const char* fault = ReadFile(file, at, entry)) return fault;
        uint64_t fit = Fit(cx, cy, cxDisplay, cyDisplay);
        if (fit < bestFit || (fit == bestFit && entry.bitCount > out.bitCount)) {
            bestFit = fit;
            out = std::move(entry);
        }
        return nullptr;
    });
}

}  // namespace

const char* ReadBitmapFile(const uint8_t* data, size_t size, ULONG cxDisplay, ULONG cyDisplay,
                           BitmapImage& out) {
    Bytes file(data, data ? size : 0);
    if (!file.Has(0, 2)) return "truncated file header";
    try {
        BitmapImage image;
        const char* fault = file.U16(0) == kTypeArray ? ReadArray(file, cxDisplay, cyDisplay, image)
                                                      : ReadFile(file, 0, image);
        if (!fault) out = std::move(image);
        return fault;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
}

const char* ReadBitmapEntry(const uint8_t* data, size_t size, size_t at, BitmapImage& out) {
    Bytes file(data, data ? size : 0);
    try {
        BitmapImage image;
        const char* fault = ReadEntry(file, at, image);
        if (!fault) out = std::move(image);
        return fault;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
}

const char* WalkBitmapArray(const uint8_t* data, size_t size, ArrayEntry entry, void* context) {
    Bytes file(data, data ? size : 0);
    return WalkArray(file,
                     [&](size_t at, ULONG cx, ULONG cy) { return entry(at, cx, cy, context); });
}

}  // namespace tsr::gpi
