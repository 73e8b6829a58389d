// The pointer and icon file reader: the four kinds of file, arrays of
// them, and files cut short, of wrong sizes or too large.
#include "platform/pmwin/pointerfile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tsr::win::PointerFileImage;
using tsr::win::ReadPointerFile;

// One kind of pel per quarter of the rows from the bottom: AND 0 XOR 0,
// AND 0 XOR 1, AND 1 XOR 0, AND 1 XOR 1; colours red to the left, green to
// the right.
constexpr uint8_t kAnd[4] = {0, 0, 1, 1};
constexpr uint8_t kXor[4] = {0, 1, 0, 1};
// The halves split where x * 2 reaches cx: at cx 4, pels 0 and 1 are red, 2 and 3 green; at cx 5,
// pel 2 is still red. The value is 0xRRGGBB, the form ExpectDesign compares with.
ULONG ColourOf(ULONG x, ULONG cx) { return x * 2 < cx ? 0xFF0000 : 0x00FF00; }

// What a file to build says.
struct FileLayout {
    // The defaults make a valid 4 x 4 monochrome pointer with short headers. A test changes one
    // field to break one rule. The fields marked "0:" cannot ask for a real 0, since PointerFile
    // replaces it by the derived value.
    uint16_t type = BFT_POINTER;
    ULONG cx = 4, cy = 4;
    int16_t xHot = 1, yHot = 2;
    bool longHeaders = false;  // 40-byte headers and RGB2 tables, else 12 and RGB
    USHORT maskBits = 1;
    ULONG maskCy = 0;                  // 0: twice cy
    ULONG colourCx = 0, colourCy = 0;  // 0: cx, cy
    uint16_t colourType = 0;           // 0: type
};

// True for the types that get a second header and bitmap in PointerFile. BFT_BMAP gives false, so
// a file of that type is built as a monochrome one.
bool Colour(uint16_t type) { return type == BFT_COLORICON || type == BFT_COLORPOINTER; }
// Rows are padded to whole 32-bit units: 4 pels of 1 bit take 4 bytes, 5 pels of 24 bits are 120
// bits and take 16 bytes.
size_t RowBytes(ULONG cx, ULONG bits) { return (size_t{cx} * bits + 31) / 32 * 4; }

// The low byte goes first and bits above 16 are dropped, which lets Put32 pass its whole value for
// the low half.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// The leading size field tells the two header forms apart. The short one is 4 + 2 + 2 + 2 + 2 = 12
// bytes, so its cx and cy must fit 16 bits.
void PutInfo(Bytes& out, bool longHeader, ULONG cx, ULONG cy, USHORT bits) {
    Put32(out, longHeader ? 40 : 12);
    if (longHeader) {
        Put32(out, cx);
        Put32(out, cy);
    } else {
        Put16(out, cx);
        Put16(out, cy);
    }
    Put16(out, 1);
    Put16(out, bits);
    // 16 bytes are written by now; 24 zeros fill the header to the 40 it announces. The zero
    // compression field among them means plain, uncompressed rows.
    if (longHeader) out.resize(out.size() + 24, 0);
}

// The file of layout f, its file header at base bytes into the whole.
Bytes PointerFile(const FileLayout& f, size_t base = 0) {
    const bool colour = Colour(f.type);
    const ULONG maskCy = f.maskCy ? f.maskCy : f.cy * 2;
    const ULONG colourCx = f.colourCx ? f.colourCx : f.cx;
    const ULONG colourCy = f.colourCy ? f.colourCy : f.cy;
    const size_t info = f.longHeaders ? 40 : 12, entry = f.longHeaders ? 4 : 3;
    // Sizes are worked out before anything is written, because the headers carry offsets to bits
    // that come later. Only the mask has a table, of two entries; 24-bit colour needs none. By
    // default that is 14 + 12 + 6 = 32 bytes of headers, and a colour file adds 26 to make 58.
    const size_t headers = 14 + info + 2 * entry + (colour ? 14 + info : 0);
    const size_t maskRow = RowBytes(f.cx, f.maskBits), colourRow = RowBytes(colourCx, 24);
    const size_t total = headers + maskRow * maskCy + (colour ? colourRow * colourCy : 0);
    // Offsets to the bits count from the start of the whole file, so they include base; total does
    // not.
    const size_t maskAt = base + headers, colourAt = maskAt + maskRow * maskCy;
    Bytes out;
    auto fileHeader = [&](uint16_t type, size_t bitsAt) {
        Put16(out, type);
        Put32(out, uint32_t(total));
        Put16(out, uint16_t(f.xHot));
        Put16(out, uint16_t(f.yHot));
        Put32(out, uint32_t(bitsAt));
    };
    fileHeader(f.type, maskAt);
    PutInfo(out, f.longHeaders, f.cx, maskCy, f.maskBits);
    // Black, then white, so that a mask bit of 0 or 1 stands for itself. The long form's entries
    // have a fourth byte, 0.
    for (uint8_t grey : {0, 255}) {
        out.insert(out.end(), 3, grey);
        if (f.longHeaders) out.push_back(0);
    }
    if (colour) {
        fileHeader(f.colourType ? f.colourType : f.type, colourAt);
        PutInfo(out, f.longHeaders, colourCx, colourCy, 24);
    }
    // The first cy rows are the AND mask and the next cy the XOR mask, both from the bottom up.
    // Taking y % cy starts the quarters again for the second half: with cy 4, row 5 is quarter 1
    // of the XOR mask and is set.
    for (ULONG y = 0; y < maskCy; ++y) {
        Bytes row(maskRow, 0);
        const ULONG quarter = (y % f.cy) * 4 / f.cy;
        // The leftmost pel is the highest bit of its byte. Masks of other depths stay zero, as the
        // wrong depth in the header is what matters there.
        if (f.maskBits == 1 && (y < f.cy ? kAnd[quarter] : kXor[quarter]))
            for (ULONG x = 0; x < f.cx; ++x) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    for (ULONG y = 0; colour && y < colourCy; ++y) {
        Bytes row(colourRow, 0);
        for (ULONG x = 0; x < colourCx; ++x) {
            const ULONG rgb = ColourOf(x, colourCx);
            // Pels are stored blue, green, red, so 0xFF0000 becomes 0, 0, 0xFF. The bytes after
            // the last pel are the row's padding.
            row[x * 3] = uint8_t(rgb);
            row[x * 3 + 1] = uint8_t(rgb >> 8);
            row[x * 3 + 2] = uint8_t(rgb >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A bitmap array of the files of the layouts.
Bytes ArrayFile(const std::vector<FileLayout>& entries) {
    Bytes out;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = out.size();
        // The array header before the file takes 2 + 4 + 4 + 2 + 2 = 14 bytes, so the file's own
        // offsets must be built for at + 14.
        const Bytes file = PointerFile(entries[i], at + 14);
        Put16(out, BFT_BITMAPARRAY);
        Put32(out, uint32_t(14 + file.size()));
        // The link is the next array header's offset from the start of the whole, and 0 ends the
        // chain.
        Put32(out, i + 1 == entries.size() ? 0 : uint32_t(at + 14 + file.size()));
        Put16(out, 0);
        Put16(out, 0);
        out.insert(out.end(), file.begin(), file.end());
    }
    return out;
}

// Asks for the entry nearest 32 x 32. The result is nullptr on success, else the text of the
// fault.
const char* Read(const Bytes& file, PointerFileImage& image) {
    return ReadPointerFile(file.data(), file.size(), 32, 32, image);
}

// The image has the test design at its size.
void ExpectDesign(const PointerFileImage& image) {
    // Row 0 is the bottom one, as in the file. An ASSERT here leaves only this function, so
    // callers set a trace to show which case failed.
    for (ULONG y = 0; y < image.cy; ++y)
        for (ULONG x = 0; x < image.cx; ++x) {
            const size_t i = size_t{y} * image.cx + x;
            const ULONG quarter = y * 4 / image.cy;
            ASSERT_EQ(image.andMask[i], kAnd[quarter]) << x << "," << y;
            ASSERT_EQ(image.xorMask[i], kXor[quarter]) << x << "," << y;
            if (image.colour) {
                ASSERT_EQ(image.colours[i], ColourOf(x, image.cx)) << x << "," << y;
            }
        }
}

TEST(PointerFile, TheFourKindsReadWithTheirMasksColoursAndHotSpot) {
    struct Case {
        uint16_t type;
        bool longHeaders;
        bool pointer, colour;
    } cases[] = {
        {BFT_POINTER, false, true, false},     {BFT_ICON, true, false, false},
        {BFT_COLORPOINTER, false, true, true}, {BFT_COLORICON, true, false, true},
        {BFT_COLORICON, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FileLayout layout;
        layout.type = c.type;
        layout.longHeaders = c.longHeaders;
        // Width and height differ so that a swap of the two shows; 8 x 4 also gives the 32 colours
        // expected below.
        layout.cx = 8;
        PointerFileImage image;
        ASSERT_EQ(Read(PointerFile(layout), image), nullptr);
        EXPECT_EQ(image.pointer, c.pointer);
        EXPECT_EQ(image.colour, c.colour);
        EXPECT_EQ(image.cx, 8u);
        EXPECT_EQ(image.cy, 4u);
        EXPECT_EQ(image.xHot, 1);
        EXPECT_EQ(image.yHot, 2);
        EXPECT_EQ(image.colours.size(), c.colour ? 32u : 0u);
        ExpectDesign(image);
    }
}

TEST(PointerFile, AnArrayGivesTheEntryOfThePointerSizeElseTheNearest) {
    auto entry = [](uint16_t type, ULONG side) {
        FileLayout f;
        f.type = type;
        f.cx = f.cy = side;
        return f;
    };
    // Distances are from 32: 40 beats 16 by 8 to 16, while 20 and 44 are both 12 away and the
    // earlier entry stays. At equal size, colour beats an earlier monochrome entry.
    struct Case {
        const char* what;
        std::vector<FileLayout> entries;
        ULONG side;
        bool colour;
    } cases[] = {
        {"the size",
         {entry(BFT_ICON, 16), entry(BFT_COLORICON, 32), entry(BFT_ICON, 40)},
         32,
         true},
        {"the nearest", {entry(BFT_POINTER, 16), entry(BFT_POINTER, 40)}, 40, false},
        {"a colour one of two", {entry(BFT_ICON, 32), entry(BFT_COLORICON, 32)}, 32, true},
        {"the first of equals", {entry(BFT_ICON, 20), entry(BFT_ICON, 44)}, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointerFileImage image;
        ASSERT_EQ(Read(ArrayFile(c.entries), image), nullptr);
        EXPECT_EQ(image.cx, c.side);
        EXPECT_EQ(image.colour, c.colour);
        ExpectDesign(image);
    }
}

TEST(PointerFile, HotSpotsOutsideMoveToTheNearestPel) {
    FileLayout layout;
    layout.xHot = 100;
    // Stored as 0xFFFB, so it comes out as 0 only if the reader takes the field as signed; read as
    // unsigned it would move to the top row, 3.
    layout.yHot = -5;
    PointerFileImage image;
    ASSERT_EQ(Read(PointerFile(layout), image), nullptr);
    EXPECT_EQ(image.xHot, 3);
    EXPECT_EQ(image.yHot, 0);
}

TEST(PointerFile, EveryFileCutShortIsRefused) {
    FileLayout colour;
    colour.type = BFT_COLORPOINTER;
    for (const Bytes& whole :
         {PointerFile(FileLayout{}), PointerFile(colour), ArrayFile({FileLayout{}, colour})}) {
        for (size_t size = 0; size < whole.size(); ++size) {
            // A copy of exactly the cut bytes, not a shorter length on the whole, so that nothing
            // valid follows the end. In the array even a cut in the second entry, with the first
            // one complete, must be refused.
            const Bytes cut(whole.begin(), whole.begin() + long(size));
            PointerFileImage image;
            // No file built here is 77 wide, so the value shows whether a refused read wrote to
            // the image.
            image.cx = 77;
            ASSERT_NE(Read(cut, image), nullptr) << size << " of " << whole.size();
            EXPECT_EQ(image.cx, 77u) << "unchanged";
        }
    }
    PointerFileImage image;
    EXPECT_NE(ReadPointerFile(nullptr, 100, 32, 32, image), nullptr);
}

// A pointer whose mask claims 16000 x 16000 pels in 8-bit runs: the
// headers, a table of one colour, and the end of the runs.
constexpr std::array<uint8_t, 56> kLargeMask = {
    'P',  'T',  56, 0, 0,    0,    0, 0, 0, 0, 54, 0, 0, 0,  // file header, bits at 54
    36,   0,    0,  0,                                       // a 36-byte header
    0x80, 0x3E, 0,  0, 0x80, 0x3E, 0, 0,                     // 16000 x 16000
    1,    0,    8,  0,                                       // 1 plane, 8 bits
    1,    0,    0,  0,                                       // BCA_RLE8
    0,    0,    0,  0, 0,    0,    0, 0, 0, 0, 0,  0,        // size of the runs, resolution
    1,    0,    0,  0,                                       // one colour
    0,    0,    0,  0,                                       // the colour
    0,    1};                                                // the end of the runs

TEST(PointerFile, WrongSizesKindsAndHugeImagesAreRefused) {
    auto with = [](auto change) {
        FileLayout f;
        f.type = BFT_COLORICON;
        change(f);
        return PointerFile(f);
    };
    // An array whose second entry links back to itself.
    Bytes backwards = ArrayFile({FileLayout{}, FileLayout{}, FileLayout{}});
    // A default file is 32 bytes of headers and 8 mask rows of 4, 64 in all, which puts the second
    // array header at 14 + 64 = 78. Its link lies 6 bytes in, after the type and size. A reader
    // that followed it without a check would never end.
    const size_t second = 14 + PointerFile(FileLayout{}, 14).size();
    backwards[second + 6] = uint8_t(second);
    backwards[second + 7] = uint8_t(second >> 8);
    struct Case {
        const char* what;
        Bytes file;
        std::string fault;
    } cases[] = {
        {"odd mask", with([](FileLayout& f) { f.maskCy = 7; }), "mask of an odd height"},
        {"colour mask", with([](FileLayout& f) { f.maskBits = 4; }), "mask not monochrome"},
        {"colour too wide", with([](FileLayout& f) { f.colourCx = 5; }),
         "colour bitmap of another size"},
        {"colour too low", with([](FileLayout& f) { f.colourCy = 3; }),
         "colour bitmap of another size"},
        {"colour of another type", with([](FileLayout& f) { f.colourType = BFT_BMAP; }),
         "bad colour header type"},
        {"a bitmap", with([](FileLayout& f) { f.type = BFT_BMAP; }), "not a pointer or icon"},
        {"too large", with([](FileLayout& f) { f.cx = f.cy = 1100; }), "image too large"},
        {"huge", with([](FileLayout& f) { f.cx = 60000; }), "image too large"},
        {"a huge colour bitmap", with([](FileLayout& f) { f.colourCy = 30000; }),
         "colour bitmap of another size"},
        {"a large image in a few bytes", Bytes(kLargeMask.begin(), kLargeMask.end()),
         "image too large"},
        {"backwards link", backwards, "bad array link"},
    };
    for (const Case& c : cases) {
        PointerFileImage image;
        const char* fault = Read(c.file, image);
        ASSERT_NE(fault, nullptr) << c.what;
        // Compared as strings, since comparing the pointers would test addresses. The exact text
        // matters: it proves the file was refused for the intended reason and not for an earlier
        // one.
        EXPECT_EQ(std::string(fault), c.fault) << c.what;
        EXPECT_EQ(image.cx, 0u) << c.what;
    }
}

}  // namespace
