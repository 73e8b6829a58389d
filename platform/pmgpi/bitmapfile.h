// The platform's bitmap files and the common BMP format, read into the
// form GpiCreateBitmap takes.  Self-contained (no platform call), so the
// resource compiler builds the same reader to check the files it embeds.
//
// Read: a bitmap file ('BM') with the 12-byte header and a table of RGB
// entries, or a header of 16 to 64 bytes (or the common format's 108 and
// 124) and a table of RGB2 entries; a bitmap array ('BA') of such files,
// one per display.  1, 4, 8, 24 and 32 bits per pel, one plane,
// uncompressed or run-length encoded (8 bits: BCA_RLE8, 4 bits:
// BCA_RLE4); rows bottom-up, or top-down for a negative height.
#ifndef TESSERA_PLATFORM_PMGPI_BITMAPFILE_H
#define TESSERA_PLATFORM_PMGPI_BITMAPFILE_H

#include <os2/pmgpi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsr::gpi {

// The largest bitmap a call makes: a side fits the drawing library's
// images, and the pels are bounded so no size computation overflows and
// no request asks for more than a gigabyte.
constexpr uint64_t kMaxBitmapSide = 32767;
constexpr uint64_t kMaxBitmapPels = uint64_t{1} << 28;
inline bool BitmapSizeAllowed(uint64_t cx, uint64_t cy) {
    return cx <= kMaxBitmapSide && cy <= kMaxBitmapSide && cx * cy <= kMaxBitmapPels;
}
// The bit counts of bitmaps and of their data.
inline bool ValidBitCount(uint64_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}
// The bytes of a row of cx pels, padded to a multiple of 32 bits.
inline size_t RowBytes(uint64_t cx, uint64_t bitCount) {
    return static_cast<size_t>((cx * bitCount + 31) / 32 * 4);
}

// A bitmap as a file gives it.
struct BitmapImage {
    ULONG cx = 0;
    ULONG cy = 0;
    USHORT bitCount = 0;         // 1, 4, 8, 24 or 32
    std::vector<ULONG> colours;  // 0xRRGGBB of each index, up to 8 bits per pel
    std::vector<uint8_t> bits;   // uncompressed, bottom-up, RowBytes per row
};

// Reads the file of size bytes at data into out.  Of an array, every entry
// is read and the one for a display of cxDisplay x cyDisplay pels kept:
// the entry made for that size, else one for any display (size 0 x 0),
// else the nearest size; among equals the most bits per pel, then the
// first.  Answers null, or what is wrong with the file (out unchanged).
const char* ReadBitmapFile(const uint8_t* data, size_t size, ULONG cxDisplay, ULONG cyDisplay,
                           BitmapImage& out);

// Reads the file header at offset at (of any type: the pointer and icon
// files hold bitmaps under their own types) and the bitmap it describes,
// its offset of the bits counted from data; as ReadBitmapFile otherwise.
const char* ReadBitmapEntry(const uint8_t* data, size_t size, size_t at, BitmapImage& out);

// Walks the bitmap array at data: entry(at, cxDisplay, cyDisplay, context)
// for the offset of each entry's file header and the display it is made
// for, in order, until one answers a fault.  Answers null or the fault.
using ArrayEntry = const char* (*)(size_t at, ULONG cxDisplay, ULONG cyDisplay, void* context);
const char* WalkBitmapArray(const uint8_t* data, size_t size, ArrayEntry entry, void* context);

}  // namespace tsr::gpi

#endif
