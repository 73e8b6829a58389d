// The bitmap file reader on files of each kind built here from bytes, on
// every truncation and on corrupt fields; GpiLoadBitmap from resources.
#include "platform/pmgpi/bitmapfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/pmgpi/bitmapsupport.h"

namespace {

using bmtest::Bytes;
using bmtest::LastCode;
using bmtest::MakeBits;
using bmtest::PelOf;
using tsr::gpi::BitmapImage;
using tsr::gpi::ReadBitmapFile;

// Builds bitmap files byte by byte, low byte first, and gives them to ReadBitmapFile, which
// answers null on success and a fault text otherwise. BuildFile turns a FileLayout into one bitmap
// with its headers, table and bits, and BuildArray chains several of these by file offsets.
// MustRead and Fault wrap the reader for files that must be accepted and files that must be
// refused. The last group goes through GpiLoadBitmap instead, with resources bound to the program,
// and looks at the bitmaps that result.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The low half goes first, so 0x11223344 is stored as 44 33 22 11.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The header forms of a file.
enum class Form { First, Second, Common };

// What a bitmap file holds.
struct FileLayout {
    Form form = Form::Second;
    ULONG cbFix = 64;        // of the second form
    int32_t cx = 3, cy = 2;  // a negative height: the common form's rows from the top
    uint16_t bitCount = 8;
    uint32_t compression = BCA_UNCOMP;
    std::vector<ULONG> colours;
    Bytes bits;  // as stored
};

// A bitmap file ('BM') for layout, starting base bytes into the whole file
// (its bits' offset counts from the start of the whole file).
Bytes BuildFile(const FileLayout& layout, size_t base = 0) {
    const bool first = layout.form == Form::First;
    // Only the second form takes its header size from the layout; for the other two forms cbFix in
    // the layout is ignored.
    const uint32_t cbFix = first ? 12 : layout.form == Form::Common ? 40 : layout.cbFix;
    const size_t entry = first ? 3 : 4;
    Bytes info;
    Put32(info, cbFix);
    if (first) {
        // The first form has 16-bit sizes, so only the low 16 bits of the width and height reach
        // the file.
        Put16(info, layout.cx);
        Put16(info, layout.cy);
        Put16(info, 1);
        Put16(info, layout.bitCount);
    } else {
        Put32(info, layout.cx);
        // A negative height is stored as its two's complement: -4 becomes 0xFFFFFFFC, which a
        // reader must take as signed.
        Put32(info, uint32_t(layout.cy));
        Put16(info, 1);
        Put16(info, layout.bitCount);
        Put32(info, layout.compression);
        Put32(info, uint32_t(layout.bits.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, uint32_t(layout.colours.size()));
        while (info.size() < cbFix) info.push_back(0);
        // The fields above come to 36 bytes. A header of 40 or 64 has been padded with zeros by
        // now; one of 16 is cut here and ends with the bit count, losing compression, sizes and
        // colour count.
        info.resize(cbFix);
    }
    for (ULONG c : layout.colours) {
        // Colours are stored blue, green, red, with a fourth byte of 0 except in the first form.
        info.push_back(uint8_t(c));
        info.push_back(uint8_t(c >> 8));
        info.push_back(uint8_t(c >> 16));
        if (entry == 4) info.push_back(0);
    }
    Bytes file{'B', 'M'};
    // The 14 bytes are the file header written here. For the first form at 4 bits the info part is
    // 12 + 16 * 3 = 60 bytes, so with base 0 the bits start at 74.
    const uint32_t offBits = uint32_t(base + 14 + info.size());
    Put32(file, uint32_t(14 + info.size() + layout.bits.size()));
    Put32(file, 0);  // hot spot
    Put32(file, offBits);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), layout.bits.begin(), layout.bits.end());
    return file;
}

// A bitmap array of entries, each for a display of the size given.
struct Entry {
    uint16_t cxDisplay, cyDisplay;
    FileLayout layout;
};
Bytes BuildArray(const std::vector<Entry>& entries) {
    Bytes file;
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = file.size();
        // The body follows its entry's 14-byte header, and its offset to the bits counts from the
        // start of the whole array, hence at + 14 as the base.
        Bytes body = BuildFile(entries[i].layout, at + 14);
        const bool last = i + 1 == entries.size();
        Bytes header{'B', 'A'};
        Put32(header, 14);
        // The link is the offset in the whole file of the next entry's header, and 0 ends the
        // chain.
        Put32(header, last ? 0 : uint32_t(at + 14 + body.size()));
        Put16(header, entries[i].cxDisplay);
        Put16(header, entries[i].cyDisplay);
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

// count distinct colours.
std::vector<ULONG> Colours(size_t count) {
    // Entry i has red i, green 3 * i modulo 256 and blue 255 - i, so up to 256 entries differ in
    // red.
    std::vector<ULONG> colours;
    for (size_t i = 0; i < count; ++i)
        colours.push_back(ULONG(i << 16 | (i * 3 & 0xFF) << 8 | (255 - i)));
    return colours;
}

// A layout of cx x cy pels of bitCount, pel values a pattern of x and y.
FileLayout Pattern(Form form, uint16_t bitCount, int32_t cx = 5, int32_t cy = 3) {
    FileLayout layout;
    layout.form = form;
    layout.cx = cx;
    layout.cy = cy;
    layout.bitCount = bitCount;
    // With 24 or 32 bits there is no table, and the pel values below are colours in place of
    // indexes.
    const ULONG entries = bitCount <= 8 ? 1u << bitCount : 0;
    layout.colours = Colours(entries);
    // The rows are generated for the absolute height, so a negative cy changes the header but not
    // the order of the rows; the caller has to reverse them. In the default size pel (2, 1) of a
    // 24-bit layout is 0x504603.
    layout.bits = MakeBits(cx, cy < 0 ? -cy : cy, bitCount, [&](ULONG x, ULONG y) {
        return entries ? (x + 2 * y) % entries : ULONG(x * 40 << 16 | y * 70 << 8 | (x + y));
    });
    return layout;
}

BitmapImage MustRead(const Bytes& file, ULONG cxDisplay = 0, ULONG cyDisplay = 0) {
    BitmapImage image;
    // The two display sizes matter only for a file that is an array. A fault is reported without
    // stopping, so the caller goes on with whatever image holds.
    const char* fault = ReadBitmapFile(file.data(), file.size(), cxDisplay, cyDisplay, image);
    EXPECT_EQ(fault, nullptr) << fault;
    return image;
}

const char* Fault(const Bytes& file) {
    BitmapImage image;
    // A marker that the reader must not touch when it fails: output may be written only once the
    // whole file has been accepted.
    image.cx = 77;
    const char* fault = ReadBitmapFile(file.data(), file.size(), 0, 0, image);
    EXPECT_EQ(image.cx, 77u) << "a failed read leaves its output";
    return fault;
}

TEST(BitmapFile, EachFormReadsItsSizeColoursAndBits) {
    std::vector<FileLayout> specs;
    // The first form is tried without 32 bits, which the two later forms include.
    for (uint16_t bitCount : {1, 4, 8, 24}) specs.push_back(Pattern(Form::First, bitCount));
    for (uint16_t bitCount : {1, 4, 8, 24, 32}) specs.push_back(Pattern(Form::Second, bitCount));
    for (uint16_t bitCount : {1, 4, 8, 24, 32}) specs.push_back(Pattern(Form::Common, bitCount));
    FileLayout shortHeader = Pattern(Form::Second, 4);
    shortHeader.cbFix = 16;  // no colours-used field: the full table
    specs.push_back(shortHeader);
    for (const FileLayout& layout : specs) {
        SCOPED_TRACE(testing::Message() << int(layout.form) << " " << layout.bitCount);
        BitmapImage image = MustRead(BuildFile(layout));
        EXPECT_EQ(image.cx, ULONG(layout.cx));
        EXPECT_EQ(image.cy, ULONG(layout.cy));
        EXPECT_EQ(image.bitCount, layout.bitCount);
        EXPECT_EQ(image.colours, layout.colours);
        EXPECT_EQ(image.bits, layout.bits);
    }
}

TEST(BitmapFile, RowsFromTheTopAreTurnedOver) {
    FileLayout topDown = Pattern(Form::Common, 8, 3, -4);
    FileLayout bottomUp = Pattern(Form::Common, 8, 3, 4);
    // The same rows stored in the other order.
    const size_t row = bmtest::Row(3, 8);
    // Stored row y of the top-down file is row 3 - y of the other, so both files show the same
    // picture.
    for (size_t y = 0; y < 4; ++y)
        std::copy_n(bottomUp.bits.begin() + (3 - y) * row, row, topDown.bits.begin() + y * row);
    BitmapImage image = MustRead(BuildFile(topDown));
    // The image has a positive height with its rows from the bottom up, whichever order the file
    // used.
    EXPECT_EQ(image.cy, 4u);
    EXPECT_EQ(image.bits, bottomUp.bits);
}

TEST(BitmapFile, RunLengthEncodedBitsAreDecoded) {
    FileLayout rle8;
    rle8.form = Form::Common;
    rle8.cx = 6;
    rle8.cy = 3;
    rle8.bitCount = 8;
    rle8.compression = BCA_RLE8;
    rle8.colours = Colours(256);
    rle8.bits = {3, 7,              // three pels of 7
                 0, 3, 1, 2, 3, 0,  // three pels as they are, padded
                 0, 0,              // end of the row
                 0, 2, 2, 1,        // move 2 right, 1 up
                 2, 9,              // two pels of 9
                 0, 1};             // end of the bitmap
    // Pels that the codes skip stay 0. After the first row ends, the move from (0, 1) goes to (2,
    // 2), so row 1 is empty and the two 9s start at x = 2.
    BitmapImage image = MustRead(BuildFile(rle8));
    const Bytes expected8{7, 7, 7, 1, 2, 3, 0, 0,   // row 0 (padded to 8 bytes)
                          0, 0, 0, 0, 0, 0, 0, 0,   // row 1
                          0, 0, 9, 9, 0, 0, 0, 0};  // row 2
    EXPECT_EQ(image.bits, expected8);

    FileLayout rle4 = rle8;
    rle4.bitCount = 4;
    rle4.compression = BCA_RLE4;
    rle4.colours = Colours(16);
    // A 4-bit run alternates the two halves of its byte, so five pels of 0x12 give 1, 2, 1, 2, 1.
    // The three literal pels take two bytes, already an even count, so no pad byte follows.
    rle4.bits = {5, 0x12,              // 1 2 1 2 1
                 0, 0,                 // end of the row
                 0, 3,    0xAB, 0xC0,  // three pels as they are
                 0, 1};
    image = MustRead(BuildFile(rle4));
    const Bytes expected4{0x12, 0x12, 0x10, 0,   // row 0
                          0xAB, 0xC0, 0,    0,   // row 1
                          0,    0,    0,    0};  // row 2
    EXPECT_EQ(image.bits, expected4);
}

TEST(BitmapFile, ArraysGiveTheEntryForTheDisplay) {
    // The four bitmaps are 2, 3, 4 and 5 pels wide, so the width read back tells which entry was
    // chosen.
    FileLayout vga = Pattern(Form::Second, 4, 2, 2);
    FileLayout any = Pattern(Form::Second, 8, 3, 3);
    FileLayout big = Pattern(Form::First, 1, 4, 4);
    FileLayout anyDeep = Pattern(Form::Common, 24, 5, 5);
    const Bytes file =
        BuildArray({{640, 480, vga}, {0, 0, any}, {1024, 768, big}, {0, 0, anyDeep}});
    struct Case {
        ULONG cx, cy, want;
    };
    // The first two sizes match an entry exactly. 800 x 600 matches none, so an entry marked 0 x 0
    // is used, and of the two the 24-bit one is expected, not the 8-bit one that comes first.
    for (const Case& c : {Case{1024, 768, 4}, Case{640, 480, 2}, Case{800, 600, 5}}) {
        BitmapImage image = MustRead(file, c.cx, c.cy);
        EXPECT_EQ(image.cx, c.want) << c.cx;
    }
    // Without an entry for any display: the nearest size.
    const Bytes sized = BuildArray({{640, 480, vga}, {1024, 768, big}});
    // 700 x 500 is 60 and 20 away from 640 x 480 but 324 and 268 from 1024 x 768. The second size
    // is beyond both entries and nearer to the larger.
    EXPECT_EQ(MustRead(sized, 700, 500).cx, 2u);
    EXPECT_EQ(MustRead(sized, 1280, 1024).cx, 4u);
    // One entry alone.
    EXPECT_EQ(MustRead(BuildArray({{0, 0, big}})).bits, big.bits);
}

// No prefix of a file is read as a bitmap.
TEST(BitmapFile, EveryTruncationIsRefused) {
    std::vector<Bytes> files{
        BuildFile(Pattern(Form::First, 4)), BuildFile(Pattern(Form::Second, 8)),
        BuildFile(Pattern(Form::Common, 24)), BuildFile(Pattern(Form::Common, 1)),
        BuildArray({{640, 480, Pattern(Form::Second, 4)}, {0, 0, Pattern(Form::First, 8)}})};
    // In the array a cut behind the first entry leaves that bitmap whole while its link leads past
    // the end, and this must be refused as well. The full length is not tried.
    for (const Bytes& file : files)
        for (size_t size = 0; size < file.size(); ++size) {
            Bytes cut(file.begin(), file.begin() + size);
            EXPECT_NE(Fault(cut), nullptr) << size << " of " << file.size();
        }
    BitmapImage image;
    EXPECT_NE(ReadBitmapFile(nullptr, 100, 0, 0, image), nullptr);
}

TEST(BitmapFile, CorruptFieldsAreRefused) {
    // In this file the type is at 0, the offset of the bits at 10, the header size at 14, width
    // and height at 18 and 22, planes and bit count at 26 and 28, and the number of colours used
    // at 46.
    const Bytes good = BuildFile(Pattern(Form::Common, 8));
    // Works on a fresh copy, so each case has one damaged field and the others stay good.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        Bytes file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + at);
        return file;
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    FileLayout huge = Pattern(Form::Common, 8);
    huge.cx = 40000;
    // Each side of 20000 is acceptable alone; together they make 400 million pels.
    FileLayout tooMany = Pattern(Form::Common, 24);
    tooMany.cx = 20000;
    tooMany.cy = 20000;
    FileLayout rle24 = Pattern(Form::Common, 24);
    rle24.compression = BCA_RLE8;
    FileLayout fields = Pattern(Form::Common, 32);
    fields.compression = 3;
    FileLayout runPastRow = Pattern(Form::Common, 8, 4, 2);
    runPastRow.compression = BCA_RLE8;
    // A run of five pels in a row of four.
    runPastRow.bits = {5, 1, 0, 1};
    FileLayout movePast = runPastRow;
    // The move goes five rows up in a bitmap of two.
    movePast.bits = {0, 2, 0, 5, 1, 1, 0, 1};
    FileLayout shortRun = runPastRow;
    // Announces four literal pels but the file ends after two.
    shortRun.bits = {0, 4, 1, 2};
    FileLayout topDownRle = runPastRow;
    // Run-length codes build rows from the bottom up, so they are refused together with a negative
    // height.
    topDownRle.cy = -2;
    topDownRle.bits = {0, 1};
    Bytes loop = BuildArray({{0, 0, Pattern(Form::First, 1)}, {1, 1, Pattern(Form::First, 1)}});
    Bytes loopBack = loop;
    Bytes linkPastEnd = BuildArray({{0, 0, Pattern(Form::First, 1)}});
    // The link of the first entry starts at byte 6, after the type and the header size. Its low
    // byte turns the 0 that ends the chain into 240, past the end of this 58-byte file.
    linkPastEnd[6] = 0xF0;
    Bytes arrayOfIcons = BuildArray({{0, 0, Pattern(Form::First, 1)}});
    // Bytes 14 and 15 are the type of the file inside the entry, which now says icon in place of
    // bitmap.
    arrayOfIcons[14] = 'I';
    arrayOfIcons[15] = 'C';
    // The first entry takes 14 + 44 = 58 bytes, so the second entry's link is at 64. Following
    // links without a check on their direction could go round without end.
    const size_t secondLink = 14 + BuildFile(Pattern(Form::First, 1), 14).size() + 6;
    loopBack[secondLink] = 1;  // the second entry's link leads back
    for (const Case& c : std::vector<Case>{
             {"type", with(0, {'X', 'Y'})},
             {"pointer type", with(0, {'P', 'T'})},
             {"header size 0", with(14, {0, 0, 0, 0})},
             {"header size 13", with(14, {13, 0, 0, 0})},
             {"header size 200", with(14, {200, 0, 0, 0})},
             {"header of 124 bytes over the table", with(14, {0x7C, 0, 0, 0})},
             {"no width", with(18, {0, 0, 0, 0})},
             {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
             {"no height", with(22, {0, 0, 0, 0})},
             {"height INT32_MIN", with(22, {0, 0, 0, 0x80})},
             {"no planes", with(26, {0, 0})},
             {"two planes", with(26, {2, 0})},
             {"2 bits", with(28, {2, 0})},
             {"16 bits", with(28, {16, 0})},
             {"bits past the end", with(10, {0xFF, 0xFF, 0, 0})},
             {"bits at 4 GB", with(10, {0xFF, 0xFF, 0xFF, 0xFF})},
             {"too wide", BuildFile(huge)},
             {"too many pels", BuildFile(tooMany)},
             {"RLE of 24 bits", BuildFile(rle24)},
             {"bit fields", BuildFile(fields)},
             {"run past the row", BuildFile(runPastRow)},
             {"move past the bitmap", BuildFile(movePast)},
             {"absolute run cut short", BuildFile(shortRun)},
             {"compressed rows from the top", BuildFile(topDownRle)},
             {"array loop", loopBack},
             {"array link past the end", linkPastEnd},
             {"array of icons", arrayOfIcons},
         }) {
        EXPECT_NE(Fault(c.file), nullptr) << c.what;
    }
    // A colours-used count larger than the table is cut to the table.
    Bytes manyColours = with(46, {0, 2, 0, 0});
    // The bytes 0, 2, 0, 0 mean 512, twice what 8 bits can index, and the file is still accepted.
    EXPECT_EQ(MustRead(manyColours).colours.size(), 256u);
}

// ---- GpiLoadBitmap ---------------------------------------------------------------------

class LoadBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_shared<bmtest::MemoryContext>();
        hps_ = tsr::gpi::CreatePresSpace(context_);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // Nothing is deselected here, so a test that selects a bitmap has to release it before it
        // ends, or its deletion is refused.
        for (HBITMAP hbm : made_) GpiDeleteBitmap(hbm);
        tsr::gpi::DestroyPresSpace(hps_);
    }
    HBITMAP Load(ULONG id, LONG cx = 0, LONG cy = 0) {
        // The module 0 stands for the program's own resources, and a side of 0 keeps the size that
        // the bitmap has in its file.
        HBITMAP hbm = GpiLoadBitmap(hps_, 0, id, cx, cy);
        if (hbm) made_.push_back(hbm);
        return hbm;
    }
    std::shared_ptr<bmtest::MemoryContext> context_;
    HPS hps_ = 0;
    std::vector<HBITMAP> made_;
};

TEST_F(LoadBitmap, ResourceBitmapsHaveTheirPels) {
    HBITMAP hbm = Load(1);
    ASSERT_NE(hbm, 0u);
    BITMAPINFOHEADER parameters{};
    ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &parameters));
    EXPECT_EQ(parameters.cx, 3);
    EXPECT_EQ(parameters.cy, 2);
    EXPECT_EQ(parameters.cBitCount, 24);
    const ULONG expected[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PelOf(hbm, x, y), expected[y][x]) << x << "," << y;
}

TEST_F(LoadBitmap, ArraysGiveTheBitmapForAnyDisplay) {
    HBITMAP hbm = Load(2);  // the screen is not 640 x 480
    ASSERT_NE(hbm, 0u);
    BITMAPINFOHEADER parameters{};
    ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &parameters));
    EXPECT_EQ(parameters.cx, 4);
    EXPECT_EQ(parameters.cBitCount, 8);
    EXPECT_EQ(PelOf(hbm, 3, 1), 0x00FF00u);
    // Read in its own format: the file's table and indexes.
    context_->bitmap = hbm;
    ASSERT_TRUE(tsr::gpi::MarkBitmapSelected(hbm, true));
    bmtest::Info info = bmtest::MakeInfo(4, 2, 8);
    Bytes bits(8, 0xEE);
    // Two rows of four 8-bit pels are exactly 8 bytes without padding. Each pel has index 2, whose
    // colour in the file's table is green.
    EXPECT_EQ(GpiQueryBitmapBits(hps_, 0, 2, bits.data(), info.Table()), 2);
    EXPECT_EQ(bits, Bytes(8, 2));
    EXPECT_EQ(info.colours[2].bGreen, 0xFF);
    EXPECT_EQ(info.colours[2].bRed, 0);
    tsr::gpi::MarkBitmapSelected(hbm, false);
    context_->bitmap = 0;
}

TEST_F(LoadBitmap, StretchedToTheSizeAsked) {
    HBITMAP hbm = Load(1, 6, 4);
    ASSERT_NE(hbm, 0u);
    // Each pel of the 3 x 2 original covers a block of 2 x 2, so pel (x, y) comes from (x / 2, y /
    // 2): (5, 3) from (2, 1), which is 0x808080.
    EXPECT_EQ(PelOf(hbm, 0, 0), 0xFF0000u);
    EXPECT_EQ(PelOf(hbm, 1, 1), 0xFF0000u);
    EXPECT_EQ(PelOf(hbm, 2, 0), 0x00FF00u);
    EXPECT_EQ(PelOf(hbm, 5, 1), 0x0000FFu);
    EXPECT_EQ(PelOf(hbm, 5, 3), 0x808080u);
    EXPECT_EQ(PelOf(hbm, 0, 2), 0xFFFFFFu);
    HBITMAP narrow = Load(1, 1, 0);  // one side given: the other stays
    ASSERT_NE(narrow, 0u);
    SIZEL size{};
    ASSERT_TRUE(tsr::gpi::BitmapSize(narrow, size));
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(size.cy, 2);
}

TEST_F(LoadBitmap, MissingOrCorruptResourcesAreRefused) {
    EXPECT_EQ(Load(3), 0u);  // cut short
    // A resource that exists but cannot be read as a bitmap gets the same code as one that does
    // not exist.
    EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
    EXPECT_EQ(Load(99), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
    EXPECT_EQ(GpiLoadBitmap(hps_, 0x12345, 1, 0, 0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
    // A negative side is a bad dimension, while one that is only too large fails below as a lack
    // of memory, as in GpiCreateBitmap.
    EXPECT_EQ(Load(1, -1, 2), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_BITMAP_DIMENSION});
    EXPECT_EQ(Load(1, 100000, 100000), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INSUFFICIENT_MEMORY});
    EXPECT_EQ(GpiLoadBitmap(0, 0, 1, 0, 0), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
}

}  // namespace
