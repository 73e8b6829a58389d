// Bitmaps: making them from bits of every format, reading and writing
// their bits in every format, their headers, the refusals of bad and huge
// ones, deletion of a selected one, local identifiers and dimensions.
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cairo.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/bitmapsupport.h"
#include "tests/platform/pmwin/support.h"

namespace {

using bmtest::Bytes;
using bmtest::Info;
using bmtest::LastCode;
using bmtest::MakeBits;
using bmtest::MakeInfo;
using bmtest::MemoryContext;
using bmtest::Row;

// count distinct colours.
std::vector<ULONG> Distinct(size_t count) {
    // Entry i has red i, green 255 - i and blue i * 7 modulo 256, so red alone keeps up to 256
    // entries apart. Entry 31 is 0x1FE0D9.
    std::vector<ULONG> colours;
    for (size_t i = 0; i < count; ++i)
        colours.push_back(ULONG(i << 16 | (255 - i) << 8 | (i * 7 & 0xFF)));
    return colours;
}

// Each channel wraps to eight bits by itself. Pel (7, 5) gives red 264 & 0xFF = 0x08, green 274 &
// 0xFF = 0x12 and blue 2 * 11 = 0x16, so 0x081216.
ULONG RgbAt(ULONG x, ULONG y) {
    return ((x * 37 + 5) & 0xFF) << 16 | ((y * 53 + 9) & 0xFF) << 8 | ((x ^ y) * 11 & 0xFF);
}

// Ties a presentation space to a memory context whose bitmap field names the selected bitmap. The
// calls on bits work on that bitmap, so a test makes one, passes it to Select and then queries.
// Handles put into made_ are deleted at the end.
class Bitmaps : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_shared<MemoryContext>();
        hps_ = tsr::gpi::CreatePresSpace(context_);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override {
        // A selected bitmap refuses deletion, so the one the context still names is deselected
        // first. A test that deselects by itself must also set context_->bitmap to 0.
        for (HBITMAP hbm : made_) {
            if (hbm == context_->bitmap) tsr::gpi::MarkBitmapSelected(hbm, false);
            GpiDeleteBitmap(hbm);
        }
        tsr::gpi::DestroyPresSpace(hps_);
    }

    // A bitmap made with CBM_INIT from bits in the format of info.
    HBITMAP Make(Info header, Info info, const Bytes& bits) {
        // The two descriptions have separate parts: header gives the size and format of the new
        // bitmap, info the format and colour table of the bits handed in. A refused creation gives
        // 0 and is not recorded for deletion.
        HBITMAP hbm = GpiCreateBitmap(hps_, header.Header(), CBM_INIT,
                                      const_cast<PBYTE>(bits.data()), info.Table());
        if (hbm) made_.push_back(hbm);
        return hbm;
    }
    HBITMAP MakeEmpty(ULONG cx, ULONG cy, USHORT bitCount) {
        Info header = MakeInfo(cx, cy, bitCount);
        HBITMAP hbm = GpiCreateBitmap(hps_, header.Header(), 0, nullptr, nullptr);
        if (hbm) made_.push_back(hbm);
        return hbm;
    }
    // Selects hbm into the space's context.
    void Select(HBITMAP hbm) {
        // The mark on the bitmap and the handle in the context must change together: the mark is
        // what blocks deletion, the context is where the space finds its bitmap. A failed
        // assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(tsr::gpi::MarkBitmapSelected(hbm, true));
        context_->bitmap = hbm;
    }
    // Rows start to start + scans - 1 in the format of info (its colour
    // table filled by the query); answers what the query answers.
    LONG Query(LONG start, LONG scans, Info& info, Bytes& bits) {
        // The buffer holds the rows asked for and eight bytes more, all 0xEE, so a test can tell
        // untouched bytes from written ones. A negative count is taken as 0 for the size alone;
        // the call below still gets it as it is.
        bits.assign(Row(info.header.cx, info.header.cBitCount) * std::max<LONG>(scans, 0) + 8,
                    0xEE);
        return GpiQueryBitmapBits(hps_, start, scans, bits.data(), info.Table());
    }

    std::shared_ptr<MemoryContext> context_;
    HPS hps_ = 0;
    std::vector<HBITMAP> made_;
};

// At 1, 4, 8 and 24 bits a row of 13 pels needs 2, 7, 13 and 39 bytes, which padding to four bytes
// makes 4, 8, 16 and 40. At 32 bits its 52 bytes need none.
constexpr ULONG kCx = 13, kCy = 5;  // an odd width: rows are padded

TEST_F(Bitmaps, EachFormatReadsBackExactlyInItsOwnFormat) {
    for (USHORT bitCount : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bitCount);
        // The table has 2, 16 or 256 entries. Formats of 24 and 32 bits have no table, and the 0
        // here switches the helpers below from indexes to direct colours.
        const size_t entries = bitCount <= 8 ? size_t{1} << bitCount : 0;
        std::vector<ULONG> colours = Distinct(entries);
        Info info = MakeInfo(kCx, kCy, bitCount, colours);
        // The remainder keeps an index inside the table: at 4 bits pel (3, 2) has (21 + 6) % 16 =
        // 11.
        auto value = [&](ULONG x, ULONG y) {
            return entries ? ULONG((x * 7 + y * 3) % entries) : RgbAt(x, y);
        };
        Bytes bits = MakeBits(kCx, kCy, bitCount, value);
        HBITMAP hbm = Make(info, info, bits);
        ASSERT_NE(hbm, 0u);
        Select(hbm);

        // No colours are given here, so those compared further down must have been written by the
        // query.
        Info back = MakeInfo(kCx, kCy, bitCount);
        Bytes read;
        ASSERT_EQ(Query(0, kCy, back, read), LONG(kCy));
        // Indexes are compared as raw bytes, so a bitmap that kept only its colours and searched
        // for indexes afresh could fail wherever the search chose differently.
        EXPECT_EQ(Bytes(read.begin(), read.begin() + bits.size()), bits);
        EXPECT_EQ(read[bits.size()], 0xEE) << "nothing is written past the rows";
        for (size_t i = 0; i < entries; ++i)
            EXPECT_EQ(
                back.colours[i].bRed << 16 | back.colours[i].bGreen << 8 | back.colours[i].bBlue,
                int(colours[i]))
                << i;

        // In 24 bits: the colour of every pel.
        Info rgb = MakeInfo(kCx, kCy, 24);
        // Query refills the buffer with 0xEE before the call, so nothing left from the first
        // reading can satisfy this one.
        ASSERT_EQ(Query(0, kCy, rgb, read), LONG(kCy));
        auto colour = [&](ULONG x, ULONG y) {
            return entries ? colours[value(x, y)] : RgbAt(x, y);
        };
        Bytes expected = MakeBits(kCx, kCy, 24, colour);
        EXPECT_EQ(Bytes(read.begin(), read.begin() + expected.size()), expected);
        // The next round selects another bitmap into the same context. This one is released first,
        // and the cleared field stops TearDown from deselecting it a second time.
        tsr::gpi::MarkBitmapSelected(hbm, false);
        context_->bitmap = 0;
    }
}

// Bits of another format: pels to the nearest colour of the standard
// table, which the query gives.
TEST_F(Bitmaps, OtherFormatsTakeTheNearestColourOfTheStandardTable) {
    // The last colour is a blue just short of full, so it must be matched by distance and not by
    // equality: the 4-bit and 8-bit tables are both expected to give index 12.
    const ULONG pels[4] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000F0};
    Info info = MakeInfo(4, 1, 24);
    Bytes bits = MakeBits(4, 1, 24, [&](ULONG x, ULONG) { return pels[x]; });
    HBITMAP hbm = Make(info, info, bits);
    ASSERT_NE(hbm, 0u);
    Select(hbm);
    struct Case {
        USHORT bitCount;
        std::vector<ULONG> indexes;
    };
    // In the 1-bit case red differs from black in one channel but from white in two, so it becomes
    // 0; the same holds for the blue.
    for (const Case& c : std::vector<Case>{{1, {0, 1, 0, 0}},  // red and blue are nearer black
                                           {4, {0, 15, 9, 12}},
                                           {8, {0, 15, 9, 12}}}) {
        Info back = MakeInfo(4, 1, c.bitCount);
        Bytes read;
        ASSERT_EQ(Query(0, 1, back, read), 1);
        // Four pels fill one row of four bytes in each of the three formats, padding included. At
        // 1 bit the row starts with 0x40, at 4 bits with 0x0F 0x9C.
        Bytes expected = MakeBits(4, 1, c.bitCount, [&](ULONG x, ULONG) { return c.indexes[x]; });
        EXPECT_EQ(Bytes(read.begin(), read.begin() + 4), expected) << c.bitCount;
        EXPECT_EQ(back.colours[c.indexes[1]].bRed, 0xFF) << c.bitCount;  // white
        EXPECT_EQ(back.colours[0].bRed + back.colours[0].bGreen + back.colours[0].bBlue, 0);
    }
}

// The first form: a 12-byte header and a table of 3-byte entries.
TEST_F(Bitmaps, FirstFormHeadersAndTables) {
    // The table must follow the 12-byte header without a gap, in entries of three bytes. The cbFix
    // at the front is what tells the callee that the pointer, cast to the newer type, leads to
    // this older layout.
    struct Old {
        BITMAPINFOHEADER header;
        RGB colours[16];
    } old{};
    old.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 4};
    for (int i = 0; i < 16; ++i) old.colours[i] = RGB{BYTE(i * 16), BYTE(i * 8), BYTE(255 - i)};
    // The indexes run 2, 3, 4 in row 0 and 5, 6, 7 in row 1, all within the 16 entries of the
    // table.
    Bytes bits = MakeBits(3, 2, 4, [](ULONG x, ULONG y) { return ULONG(x + 3 * y + 2); });
    HBITMAP hbm = GpiCreateBitmap(hps_, reinterpret_cast<PBITMAPINFOHEADER2>(&old.header), CBM_INIT,
                                  bits.data(), reinterpret_cast<PBITMAPINFO2>(&old));
    ASSERT_NE(hbm, 0u);
    made_.push_back(hbm);
    Select(hbm);
    Old back{};
    // The caller states the format it wants even for a query; only the colours are left for the
    // call to fill in.
    back.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 4};
    Bytes read(bits.size() + 4, 0xEE);
    ASSERT_EQ(GpiQueryBitmapBits(hps_, 0, 2, read.data(), reinterpret_cast<PBITMAPINFO2>(&back)),
              2);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + bits.size()), bits);
    // RGB is three bytes without padding, so the sixteen entries can be compared as one block of
    // 48 bytes.
    EXPECT_EQ(std::memcmp(back.colours, old.colours, sizeof old.colours), 0);

    BITMAPINFOHEADER parameters{};
    ASSERT_TRUE(GpiQueryBitmapParameters(hbm, &parameters));
    EXPECT_EQ(parameters.cbFix, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(parameters.cx, 3);
    EXPECT_EQ(parameters.cy, 2);
    EXPECT_EQ(parameters.cPlanes, 1);
    EXPECT_EQ(parameters.cBitCount, 4);
}

// cclrUsed limits a table to its first entries.
TEST_F(Bitmaps, UsedColoursLimitTheTable) {
    Info info = MakeInfo(4, 1, 8, {0xFF0000, 0x00FF00, 0x0000FF});
    // Only three colours are supplied for a format that could index 256, and the bits below use no
    // index above 2.
    info.header.cclrUsed = 3;
    Bytes bits{0, 1, 2, 1};
    HBITMAP hbm = Make(info, info, bits);
    ASSERT_NE(hbm, 0u);
    Select(hbm);
    Info back = MakeInfo(4, 1, 8);
    back.header.cclrUsed = 3;
    // This entry lies just past the three declared ones and serves as a marker: its blue value of
    // 1 must survive the query.
    back.colours[3] = RGB2{1, 2, 3, 4};
    Bytes read;
    ASSERT_EQ(Query(0, 1, back, read), 1);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 4), bits);
    EXPECT_EQ(back.colours[2].bBlue, 0xFF);
    EXPECT_EQ(back.colours[3].bBlue, 1) << "no entry past cclrUsed is written";
}

TEST_F(Bitmaps, ScansAreClippedToTheBitmap) {
    Info info = MakeInfo(2, kCy, 8, Distinct(256));
    // Each value names its own place: 30 is the start of row 3 and 41 the second pel of row 4.
    Bytes bits = MakeBits(2, kCy, 8, [](ULONG x, ULONG y) { return ULONG(10 * y + x); });
    HBITMAP hbm = Make(info, info, bits);
    ASSERT_NE(hbm, 0u);
    Select(hbm);
    Info back = MakeInfo(2, kCy, 8);
    Bytes read;
    // Rows 3 to 12 are asked for, but the bitmap ends at row 4, so the answer is 2. Two 8-bit pels
    // pad to four bytes, which puts row 4 at read[4] and the first untouched byte at read[8].
    ASSERT_EQ(Query(3, 10, back, read), 2);
    EXPECT_EQ(read[0], 30);
    EXPECT_EQ(read[4], 40);
    EXPECT_EQ(read[8], 0xEE);
    // A start at the height or a count of 0 is an empty request and answers 0 without failing;
    // only negative values are errors, each with its own code.
    EXPECT_EQ(Query(kCy, 1, back, read), 0);
    EXPECT_EQ(Query(0, 0, back, read), 0);
    EXPECT_EQ(Query(-1, 1, back, read), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_SCAN_START});
    EXPECT_EQ(Query(0, -1, back, read), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});

    // Setting rows 1 and 2 from a 1-bit table leaves the others.
    Info mono = MakeInfo(2, 2, 1, {0x0000FF, 0x00FF00});
    // The value is x itself, so the left column takes entry 0, blue, and the right column entry 1,
    // green.
    Bytes monoBits = MakeBits(2, 2, 1, [](ULONG x, ULONG) { return x; });
    EXPECT_EQ(GpiSetBitmapBits(hps_, 1, 2, monoBits.data(), mono.Table()), 2);
    Info rgb = MakeInfo(2, kCy, 24);
    ASSERT_EQ(Query(0, kCy, rgb, read), LONG(kCy));
    // Stored pels have blue first, so the bytes are put together in reverse. The buffer is
    // captured by reference and must still hold the 24-bit reading when this is called.
    auto pel = [&](int x, int y) {
        const uint8_t* p = read.data() + y * Row(2, 24) + 3 * x;
        return ULONG(p[2] << 16 | p[1] << 8 | p[0]);
    };
    // The bitmap's own 256 colours do not include 0x0000FF, yet it is expected back exactly: bits
    // set from another table keep their full colour when read in 24 bits.
    EXPECT_EQ(pel(0, 1), 0x0000FFu);
    EXPECT_EQ(pel(1, 2), 0x00FF00u);
    EXPECT_EQ(pel(0, 0), Distinct(256)[0]);
    // Row 3 was not set, so its second pel still has index 10 * 3 + 1 = 31.
    EXPECT_EQ(pel(1, 3), Distinct(256)[31]);
    // Nine rows from row 4 are cut to the one row left, which is less than the two rows monoBits
    // holds.
    EXPECT_EQ(GpiSetBitmapBits(hps_, 4, 9, monoBits.data(), mono.Table()), 1);
}

TEST_F(Bitmaps, NewBitmapsAreBlackOrIndexZero) {
    for (USHORT bitCount : {1, 4, 8, 24}) {
        HBITMAP hbm = MakeEmpty(3, 3, bitCount);
        ASSERT_NE(hbm, 0u);
        Select(hbm);
        Info back = MakeInfo(3, 3, bitCount);
        Bytes read;
        ASSERT_EQ(Query(0, 3, back, read), 3);
        // In an indexed format zero bytes mean index 0 in each pel, at 24 bits they mean black.
        // The length includes the padding: three 24-bit pels take 12 bytes a row, not 9.
        EXPECT_EQ(Bytes(read.begin(), read.begin() + 3 * Row(3, bitCount)),
                  Bytes(3 * Row(3, bitCount), 0))
            << bitCount;
        // The result carries a lock in hold along with the image. The surface is looked at under
        // that lock, and it is given up before the bitmap is deselected.
        tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm);
        ASSERT_NE(access.image, nullptr);
        EXPECT_EQ(access.bitCount, bitCount);
        uint32_t pel;
        std::memcpy(&pel, cairo_image_surface_get_data(access.image), 4);
        // Only the low three bytes of cairo's 32-bit pel are colour, so the top byte is masked off
        // and may have any value.
        EXPECT_EQ(pel & 0xFFFFFF, 0u);
        access.hold.unlock();
        tsr::gpi::MarkBitmapSelected(hbm, false);
        context_->bitmap = 0;
    }
}

// Sizes no bitmap can have are refused before anything is allocated.
TEST_F(Bitmaps, HugeBitmapsAreRefusedAtOnce) {
    auto start = std::chrono::steady_clock::now();
    struct Case {
        ULONG cx, cy;
    };
    // A side of 32768 is refused alone. 16385 x 16385 has sides within the limit, so its
    // 268,468,225 pels must be refused by their total. The product of the last pair wraps to 1 in
    // 32 bits, so it must be judged before such a multiplication can hide its size.
    for (const Case& c : {Case{100000, 100000}, Case{32768, 1}, Case{1, 32768}, Case{16385, 16385},
                          Case{0xFFFFFFFF, 0xFFFFFFFF}}) {
        EXPECT_EQ(MakeEmpty(c.cx, c.cy, 24), 0u) << c.cx << " x " << c.cy;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INSUFFICIENT_MEMORY});
    }
    // Clearing or filling storage of these sizes would take noticeable time; the bound on all five
    // calls together checks that they fail early.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // 32767 is the longest side accepted, one less than the refused 32768 above.
    EXPECT_NE(MakeEmpty(32767, 1, 24), 0u);
}

TEST_F(Bitmaps, BadHeadersAreRefused) {
    struct Case {
        const char* what;
        // Changes one field of an otherwise good 4 x 4 header of 8 bits, so the error code can be
        // put down to that field.
        void (*spoil)(BITMAPINFOHEADER2&);
        ULONG error;
    };
    // The odd header sizes sit around the accepted ones: 13 and 15 lie between the 12-byte first
    // form and the 16-byte start of the second, and 65 is one past the full 64. A bad format and a
    // bad size have different error codes.
    for (const Case& c : std::vector<Case>{
             {"cbFix 0", [](BITMAPINFOHEADER2& h) { h.cbFix = 0; }, PMERR_INV_INFO_TABLE},
             {"cbFix 13", [](BITMAPINFOHEADER2& h) { h.cbFix = 13; }, PMERR_INV_INFO_TABLE},
             {"cbFix 15", [](BITMAPINFOHEADER2& h) { h.cbFix = 15; }, PMERR_INV_INFO_TABLE},
             {"cbFix 65", [](BITMAPINFOHEADER2& h) { h.cbFix = 65; }, PMERR_INV_INFO_TABLE},
             {"2 planes", [](BITMAPINFOHEADER2& h) { h.cPlanes = 2; }, PMERR_INV_INFO_TABLE},
             {"0 bits", [](BITMAPINFOHEADER2& h) { h.cBitCount = 0; }, PMERR_INV_INFO_TABLE},
             {"2 bits", [](BITMAPINFOHEADER2& h) { h.cBitCount = 2; }, PMERR_INV_INFO_TABLE},
             {"16 bits", [](BITMAPINFOHEADER2& h) { h.cBitCount = 16; }, PMERR_INV_INFO_TABLE},
             {"compressed", [](BITMAPINFOHEADER2& h) { h.ulCompression = BCA_RLE8; },
              PMERR_INV_INFO_TABLE},
             {"no width", [](BITMAPINFOHEADER2& h) { h.cx = 0; }, PMERR_INV_BITMAP_DIMENSION},
             {"no height", [](BITMAPINFOHEADER2& h) { h.cy = 0; }, PMERR_INV_BITMAP_DIMENSION},
         }) {
        Info header = MakeInfo(4, 4, 8);
        c.spoil(header.header);
        EXPECT_EQ(GpiCreateBitmap(hps_, header.Header(), 0, nullptr, nullptr), 0u) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
        // The same spoilt table describing the bits of a good bitmap.
        Info good = MakeInfo(4, 4, 8);
        Bytes bits(64, 0);
        // The two cases with a zero side are left out here; only faults of the format are tried in
        // the table that describes the bits.
        if (c.error == PMERR_INV_INFO_TABLE) {
            EXPECT_EQ(GpiCreateBitmap(hps_, good.Header(), CBM_INIT, bits.data(), header.Table()),
                      0u)
                << c.what;
            EXPECT_EQ(LastCode(), c.error) << c.what;
        }
    }
    Info good = MakeInfo(4, 4, 8);
    // With CBM_INIT both the bits and their table are required, so leaving out either one fails,
    // as does a missing header or space.
    EXPECT_EQ(GpiCreateBitmap(hps_, nullptr, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(GpiCreateBitmap(hps_, good.Header(), CBM_INIT, nullptr, good.Table()), 0u);
    Bytes bits(64, 0);
    EXPECT_EQ(GpiCreateBitmap(hps_, good.Header(), CBM_INIT, bits.data(), nullptr), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_INFO_TABLE});
    EXPECT_EQ(GpiCreateBitmap(0, good.Header(), 0, nullptr, nullptr), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
}

TEST_F(Bitmaps, SelectedBitmapsCannotBeDeletedOrSelectedTwice) {
    HBITMAP hbm = MakeEmpty(2, 2, 24);
    ASSERT_NE(hbm, 0u);
    // The mark is set directly, without Select, so the context never names this bitmap and
    // TearDown has nothing to deselect.
    ASSERT_TRUE(tsr::gpi::MarkBitmapSelected(hbm, true));
    EXPECT_FALSE(tsr::gpi::MarkBitmapSelected(hbm, true));
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_IS_SELECTED});
    EXPECT_FALSE(GpiDeleteBitmap(hbm));
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_IS_SELECTED});
    SIZEL size{};
    // Selection blocks a second selection and deletion, but not reading the size.
    EXPECT_TRUE(tsr::gpi::BitmapSize(hbm, size));
    EXPECT_EQ(size.cx, 2);
    ASSERT_TRUE(tsr::gpi::MarkBitmapSelected(hbm, false));
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    // The handle has just been deleted, so it is taken out of TearDown's list.
    made_.clear();
    // Tried in turn are a handle that was valid until its deletion, the null handle and two
    // numbers that were not handed out here. All must fail alike, and AccessBitmap shows it by a
    // null image.
    for (HBITMAP bad : {hbm, HBITMAP{0}, HBITMAP{0x7FFF0001}, HBITMAP{0xFFFFFFFF}}) {
        EXPECT_FALSE(GpiDeleteBitmap(bad));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP});
        EXPECT_FALSE(tsr::gpi::MarkBitmapSelected(bad, true));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP});
        EXPECT_FALSE(tsr::gpi::BitmapSize(bad, size));
        EXPECT_EQ(tsr::gpi::AccessBitmap(bad).image, nullptr);
        BITMAPINFOHEADER parameters{};
        EXPECT_FALSE(GpiQueryBitmapParameters(bad, &parameters));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP});
    }
}

TEST_F(Bitmaps, InfoHeaderAnswersTheFirstCbFixBytes) {
    Info info = MakeInfo(7, 3, 4);
    info.header.cxResolution = 2835;
    HBITMAP hbm = GpiCreateBitmap(hps_, info.Header(), 0, nullptr, nullptr);
    ASSERT_NE(hbm, 0u);
    made_.push_back(hbm);
    for (ULONG cbFix : {16u, 28u, 40u, 64u}) {
        struct {
            BITMAPINFOHEADER2 header;
            uint8_t guard[4];
        } out;
        // The fill makes untouched bytes visible. It has to come before cbFix is set, since cbFix
        // tells the call how many bytes the caller can take.
        std::memset(&out, 0xAB, sizeof out);
        out.header.cbFix = cbFix;
        ASSERT_TRUE(GpiQueryBitmapInfoHeader(hbm, &out.header)) << cbFix;
        EXPECT_EQ(out.header.cbFix, cbFix);
        EXPECT_EQ(out.header.cx, 7u);
        EXPECT_EQ(out.header.cy, 3u);
        EXPECT_EQ(out.header.cBitCount, 4);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&out.header);
        // Everything from cbFix to the end of the guard must still be 0xAB. For a cbFix of 16 that
        // is bytes 16 to 67, for 64 just the four guard bytes.
        for (size_t i = cbFix; i < sizeof out; ++i) ASSERT_EQ(bytes[i], 0xAB) << cbFix << " " << i;
        // cxResolution occupies bytes 24 to 27, so a header of 28 bytes is the shortest that
        // includes it.
        if (cbFix >= 28) {
            EXPECT_EQ(out.header.cxResolution, 2835u);
        }
    }
    BITMAPINFOHEADER2 bad{};
    bad.cbFix = 66;
    EXPECT_FALSE(GpiQueryBitmapInfoHeader(hbm, &bad));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_INFO_TABLE});
}

TEST_F(Bitmaps, BitsCallsNeedASelectedBitmap) {
    Info info = MakeInfo(1, 1, 24);
    Bytes bits(4, 0);
    EXPECT_EQ(GpiQueryBitmapBits(hps_, 0, 1, bits.data(), info.Table()), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_NOT_SELECTED});
    EXPECT_EQ(GpiSetBitmapBits(hps_, 0, 1, bits.data(), info.Table()), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_NOT_SELECTED});
    EXPECT_EQ(GpiQueryBitmapBits(0, 0, 1, bits.data(), info.Table()), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    // No bitmap is selected here either, but the missing table is what gets reported: the
    // arguments are checked before the selection.
    EXPECT_EQ(GpiQueryBitmapBits(hps_, 0, 1, bits.data(), nullptr), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_INFO_TABLE});
}

TEST_F(Bitmaps, LocalIdentifiersTagBitmaps) {
    HBITMAP hbm = MakeEmpty(8, 8, 1);
    ASSERT_NE(hbm, 0u);
    // 0 and 255 lie just outside the accepted identifiers, of which 254 is the highest. A query
    // with a bad one answers 0, as it does for a good one that is not in use.
    for (LONG bad : {0L, 255L, -1L}) {
        EXPECT_FALSE(GpiSetBitmapId(hps_, hbm, bad));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INV_SETID});
        EXPECT_EQ(GpiQueryBitmapHandle(hps_, bad), 0u);
    }
    EXPECT_TRUE(GpiSetBitmapId(hps_, hbm, 254));
    EXPECT_EQ(GpiQueryBitmapHandle(hps_, 254), hbm);
    // An identifier in use is refused even for the same bitmap, so setting it again is not a
    // harmless repeat.
    EXPECT_FALSE(GpiSetBitmapId(hps_, hbm, 254));
    EXPECT_EQ(LastCode(), ULONG{PMERR_SETID_IN_USE});
    EXPECT_EQ(GpiQueryBitmapHandle(hps_, 1), 0u);
    EXPECT_FALSE(GpiSetBitmapId(hps_, 0x7FFF0001, 3));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HBITMAP});
    EXPECT_FALSE(GpiSetBitmapId(0, hbm, 3));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
}

TEST_F(Bitmaps, DimensionsAndDeviceFormats) {
    HBITMAP hbm = MakeEmpty(8, 8, 24);
    ASSERT_NE(hbm, 0u);
    // Starts at nonzero values so that the zeros checked below must have been written by the
    // query.
    SIZEL size{1, 1};
    ASSERT_TRUE(GpiQueryBitmapDimension(hbm, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    // The dimension is a value kept beside the bitmap: 120 x 340 is accepted although the bitmap
    // has 8 x 8 pels.
    SIZEL set{120, 340};
    ASSERT_TRUE(GpiSetBitmapDimension(hbm, &set));
    ASSERT_TRUE(GpiQueryBitmapDimension(hbm, &size));
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 340);
    EXPECT_FALSE(GpiQueryBitmapDimension(hbm, nullptr));

    LONG formats[10] = {};
    // The count of 8 is in LONGs, four pairs of planes and bit count. This ninth element is a
    // marker that must stay 99.
    formats[8] = 99;
    ASSERT_TRUE(GpiQueryDeviceBitmapFormats(hps_, 8, formats));
    EXPECT_EQ(std::vector<LONG>(formats, formats + 9),
              (std::vector<LONG>{1, 24, 1, 1, 1, 4, 1, 8, 99}));
    LONG first[2] = {};
    ASSERT_TRUE(GpiQueryDeviceBitmapFormats(hps_, 2, first));
    EXPECT_EQ(first[1], 24);
    EXPECT_FALSE(GpiQueryDeviceBitmapFormats(hps_, -1, formats));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_LENGTH_OR_COUNT});
}

// Handles of bitmaps deleted on one thread while another makes, reads and
// deletes its own: a stale handle never reaches a reused slot's bitmap.
TEST_F(Bitmaps, StaleHandlesStayStaleAcrossThreads) {
    constexpr int kRounds = 300;
    std::atomic<HBITMAP> last{0};
    // Failures are returned as false because a fatal assertion cannot be used in a lambda with a
    // result. Each thread runs this with a bit count of its own, which marks the bitmaps it makes.
    auto work = [&](USHORT bitCount) {
        for (int i = 0; i < kRounds; ++i) {
            Info header = MakeInfo(4, 4, bitCount);
            HBITMAP hbm = GpiCreateBitmap(hps_, header.Header(), 0, nullptr, nullptr);
            if (!hbm) return false;
            // The exchange publishes this round's handle and takes the last one published: the
            // other thread's, live or deleted, or this thread's own from an earlier round, deleted
            // by now. An answer with this thread's bit count can therefore only come through a
            // stale handle.
            HBITMAP other = last.exchange(hbm);
            BITMAPINFOHEADER parameters{};
            // The other thread's handle names its bitmap or none at all.
            if (other && GpiQueryBitmapParameters(other, &parameters) &&
                parameters.cBitCount == bitCount)
                return false;
            if (!GpiDeleteBitmap(hbm)) return false;
        }
        return true;
    };
    pmtest::TestThread other([&] { EXPECT_TRUE(work(8)); });
    EXPECT_TRUE(work(24));
    // The thread uses work and last by reference, so it must end before they go out of scope.
    other.Join();
}

// ---- On a memory device context --------------------------------------------------------

// A micro space in pels on a memory context with an 8 x 6 24-bit bitmap
// (all black) selected.
class MemorySpace : public bmtest::MemoryBitmapTest {
protected:
    void SetUp() override { Open(8, 6); }
};

TEST_F(MemorySpace, BitsOfTheSelectedBitmap) {
    Info info = MakeInfo(8, 6, 24);
    Bytes bits = MakeBits(8, 6, 24, RgbAt);
    ASSERT_EQ(GpiSetBitmapBits(hps_, 0, 6, bits.data(), info.Table()), 6);
    // Checks one corner against the formula, 0x081216, by a way that does not pass through
    // GpiQueryBitmapBits.
    EXPECT_EQ(bmtest::PelOf(hbm_, 7, 5), RgbAt(7, 5));
    Bytes back(bits.size(), 0);
    ASSERT_EQ(GpiQueryBitmapBits(hps_, 0, 6, back.data(), info.Table()), 6);
    EXPECT_EQ(back, bits);
    // Selected, it stays; deselected, it goes.
    EXPECT_FALSE(GpiDeleteBitmap(hbm_));
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_IS_SELECTED});
    // Selecting 0 takes the bitmap out and answers the handle that was selected. From here the
    // calls on bits fail, and deletion is allowed.
    EXPECT_EQ(GpiSetBitmap(hps_, 0), hbm_);
    EXPECT_EQ(GpiQueryBitmapBits(hps_, 0, 6, back.data(), info.Table()), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_BITMAP_NOT_SELECTED});
    EXPECT_TRUE(GpiDeleteBitmap(hbm_));
    // Clears the handle so that the fixture is not left with that of a deleted bitmap.
    hbm_ = 0;
}

TEST_F(MemorySpace, SetPelDrawsOnePelInTheLineColourAndMix) {
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    POINTL at{2, 3};
    ASSERT_EQ(GpiSetPel(hps_, &at), GPI_OK);
    // All 48 pels are looked at, so a point drawn too large or in a flipped row would show.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(bmtest::PelOf(hbm_, x, y), x == 2 && y == 3 ? 0xFF0000u : 0u)
                << x << "," << y;
    EXPECT_EQ(GpiQueryPel(hps_, &at), CLR_RED);
    POINTL black{0, 0};
    // Which index stands for black is left open; it only has to turn back into RGB 0.
    LONG index = GpiQueryPel(hps_, &black);
    ASSERT_NE(index, GPI_ALTERROR);
    EXPECT_EQ(GpiQueryRGBColor(hps_, 0, index), 0);

    // Exclusive-or twice gives the pel back.
    ASSERT_TRUE(GpiSetMix(hps_, FM_XOR));
    ASSERT_TRUE(GpiSetColor(hps_, CLR_BLUE));
    ASSERT_EQ(GpiSetPel(hps_, &at), GPI_OK);
    // Red 0xFF0000 combined with blue 0x0000FF gives 0xFF00FF; combining blue once more takes it
    // out again.
    EXPECT_EQ(bmtest::PelOf(hbm_, 2, 3), 0xFF00FFu);
    ASSERT_EQ(GpiSetPel(hps_, &at), GPI_OK);
    EXPECT_EQ(bmtest::PelOf(hbm_, 2, 3), 0xFF0000u);
}

TEST_F(MemorySpace, PelsAreInWorldCoordinates) {
    // 65536 is 1.0 in the fixed-point elements, and the 3 and 1 in the last row are the shift.
    // World point (0, 0) thus lands on pel (3, 1).
    MATRIXLF shift{65536, 0, 0, 0, 65536, 0, 3, 1, 1};
    ASSERT_TRUE(GpiSetDefaultViewMatrix(hps_, 9, &shift, TRANSFORM_REPLACE));
    ASSERT_TRUE(GpiSetColor(hps_, CLR_WHITE));
    POINTL origin{0, 0};
    ASSERT_EQ(GpiSetPel(hps_, &origin), GPI_OK);
    EXPECT_EQ(bmtest::PelOf(hbm_, 3, 1), 0xFFFFFFu);
    EXPECT_EQ(bmtest::PelOf(hbm_, 0, 0), 0u);
    // The query goes through the same transform, so the world origin finds the white pel at (3,
    // 1).
    EXPECT_EQ(GpiQueryRGBColor(hps_, 0, GpiQueryPel(hps_, &origin)), 0xFFFFFF);
}

TEST_F(MemorySpace, RgbModeAnswersRgbValues) {
    // In RGB mode a colour is its own value and not a table index, so 0x123456 must come back
    // unchanged.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr));
    ASSERT_TRUE(GpiSetColor(hps_, 0x123456));
    POINTL at{5, 5};
    ASSERT_EQ(GpiSetPel(hps_, &at), GPI_OK);
    EXPECT_EQ(GpiQueryPel(hps_, &at), 0x123456);
}

TEST_F(MemorySpace, PelsOutsideOrNowhereAreRefused) {
    // The bitmap covers x from 0 to 7 and y from 0 to 5, so the first two points are the nearest
    // ones outside. Reading there is an error, while drawing there succeeds without effect.
    for (POINTL at : {POINTL{8, 0}, POINTL{0, 6}, POINTL{-1, 2}, POINTL{100000, 100000}}) {
        EXPECT_EQ(GpiQueryPel(hps_, &at), GPI_ALTERROR) << at.x << "," << at.y;
        EXPECT_EQ(LastCode(), ULONG{PMERR_PEL_IS_CLIPPED});
        EXPECT_EQ(GpiSetPel(hps_, &at), GPI_OK) << "drawing outside draws nothing";
    }
    RECTL inside{0, 0, 4, 6};
    HRGN clip = GpiCreateRegion(hps_, 1, &inside);
    ASSERT_EQ(GpiSetClipRegion(hps_, clip, nullptr), RGN_RECT);
    // This point is inside the bitmap but right of the clip rectangle, which ends at x = 4, so the
    // clip region alone decides.
    POINTL clipped{5, 1};
    EXPECT_EQ(GpiQueryPel(hps_, &clipped), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PEL_IS_CLIPPED});
    ASSERT_TRUE(GpiSetColor(hps_, CLR_WHITE));
    EXPECT_EQ(GpiSetPel(hps_, &clipped), GPI_OK);
    EXPECT_EQ(bmtest::PelOf(hbm_, 5, 1), 0u);
    HRGN old = 0;
    // The region is taken out of the space before it is destroyed; the call hands its handle back
    // through old.
    GpiSetClipRegion(hps_, 0, &old);
    GpiDestroyRegion(hps_, old);

    // The clip region is gone now, so the same point could be drawn; it is the open area, and then
    // the open path, that makes the call fail.
    ASSERT_TRUE(GpiBeginArea(hps_, BA_NOBOUNDARY));
    EXPECT_EQ(GpiSetPel(hps_, &clipped), GPI_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_IN_AREA});
    EXPECT_EQ(GpiEndArea(hps_), GPI_OK);
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    EXPECT_EQ(GpiSetPel(hps_, &clipped), GPI_ERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_IN_PATH});
    EXPECT_TRUE(GpiEndPath(hps_));

    EXPECT_EQ(GpiSetPel(hps_, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiQueryPel(0, &clipped), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INV_HPS});
    // With no bitmap selected there is nothing to read, which has a code of its own, apart from
    // that for a clipped pel.
    ASSERT_EQ(GpiSetBitmap(hps_, 0), hbm_);
    EXPECT_EQ(GpiQueryPel(hps_, &clipped), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PEL_NOT_AVAILABLE});
}

}  // namespace
