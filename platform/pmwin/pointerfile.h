// The platform's pointer and icon files, read into masks and colours.
// Self-contained (no platform call), so the resource compiler builds the
// same reader to check the files it embeds.
//
// A file is a pointer ('PT') or an icon ('IC'), monochrome, or a colour
// pointer ('CP') or colour icon ('CI'); or a bitmap array ('BA') of such
// files.  Each is a bitmap file header (its hot spot from the lower-left
// corner) and a monochrome bitmap twice as high as the image: its lower
// rows (the first in the file, since rows run from the bottom up) the AND
// mask, its upper rows the XOR mask.  A colour file follows the mask's
// header and colour table with a second file header of the same type, the
// header of the colour bitmap (the image's size) and its table.
//
// A pel's look from its AND and XOR bits: 0 0 black (the colour pel in a
// colour file), 0 1 white (likewise), 1 0 transparent, 1 1 the screen
// inverted.
#ifndef TESSERA_PLATFORM_PMWIN_POINTERFILE_H
#define TESSERA_PLATFORM_PMWIN_POINTERFILE_H

#include <os2/pmgpi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsr::win {

// The largest side of a pointer or icon image.
constexpr ULONG kMaxPointerSide = 1024;

// A pointer or icon as a file gives it.  Pels in rows from the bottom up.
struct PointerFileImage {
    bool pointer = true;  // PT or CP; false for an icon
    bool colour = false;  // CP or CI
    ULONG cx = 0, cy = 0;
    LONG xHot = 0, yHot = 0;       // from the lower-left corner, inside the image
    std::vector<uint8_t> andMask;  // cx * cy bits, 0 or 1
    std::vector<uint8_t> xorMask;
    std::vector<ULONG> colours;  // cx * cy 0xRRGGBB; colour files only
};

// Reads the file of size bytes at data into out.  Of an array, every entry
// is read and the one whose image is cxWant x cyWant kept, else the
// nearest in size; among equals a colour one, then the first.  Hot spots
// outside the image are moved to its nearest pel.  Answers null, or what
// is wrong with the file (out unchanged).
const char* ReadPointerFile(const uint8_t* data, size_t size, ULONG cxWant, ULONG cyWant,
                            PointerFileImage& out);

// Sets the size and the masks of image from the bits of its monochrome
// bitmap of cx x 2 cy pels: rows from the bottom up, each padded to 32
// bits, the AND mask's rows first.
void SetMasks(const uint8_t* bits, ULONG cx, ULONG cy, PointerFileImage& image);

// Sets the hot spot of image (whose size is set) to (x, y), or to the
// image's pel nearest to it when it lies outside.
void SetHotSpot(LONG x, LONG y, PointerFileImage& image);

}  // namespace tsr::win

#endif
