// The system font: where it comes from, its metrics, GpiQueryFontMetrics.
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "platform/pmgpi/fontcache.h"
#include "platform/pmgpi/internal.h"

namespace {

// WinGetLastError packs a severity above the 16-bit error code; ERRORIDERROR drops the severity so
// the result compares directly with a PMERR_ constant. Reading also clears the stored error, so
// call this once, straight after the call that was refused.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

// The metrics of the screen's presentation space; false when they cannot be read.
bool ScreenMetrics(FONTMETRICS& metrics) {
    // A failed WinGetScreenPS returns before metrics is touched, so callers must not read the
    // record after false.
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    if (hps == 0) return false;
    bool read = GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return read;
}

// A presentation space for the test's calls.
class Font : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which then
    // sees hps_ as 0.
    void SetUp() override {
        hps_ = WinGetScreenPS(HWND_DESKTOP);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override { WinReleasePS(hps_); }
    HPS hps_ = 0;
};

// Most checks here compare fields of one record with each other instead of with fixed numbers, so
// they hold for whichever face was loaded. The exact values cover what the 10-point size, the 96
// dpi screen and the default code page determine.
TEST_F(Font, SystemFontMetricsAreConsistent) {
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
    // 10 points at 96 dots per inch: 13.3 pels to the em.
    EXPECT_EQ(fm.lEmHeight, 13);
    // Point sizes are in tenths of a point, so 100 is 10 points and the em is 100 * 96 / 720 =
    // 13.33, rounded to 13.
    EXPECT_EQ(fm.sNominalPointSize, 100);
    EXPECT_EQ(fm.sXDeviceRes, 96);
    EXPECT_EQ(fm.sYDeviceRes, 96);
    // The extent must be the sum of the two rounded parts. Rounding it separately from the
    // unrounded height could leave it one pel off.
    EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
    EXPECT_EQ(fm.lInternalLeading, fm.lMaxBaselineExt - fm.lEmHeight);
    EXPECT_GT(fm.lMaxAscender, 0);
    EXPECT_GT(fm.lMaxDescender, 0);
    EXPECT_GE(fm.lExternalLeading, 0);
    EXPECT_GT(fm.lAveCharWidth, 0);
    EXPECT_LT(fm.lAveCharWidth, fm.lEmInc);
    EXPECT_GE(fm.lMaxCharInc, fm.lAveCharWidth);
    EXPECT_GT(fm.lXHeight, 0);
    EXPECT_LE(fm.lXHeight, fm.lLowerCaseAscent);
    EXPECT_LE(fm.lLowerCaseAscent, fm.lMaxAscender);
    EXPECT_GT(fm.lLowerCaseDescent, 0);  // g, j, p, q, y
    EXPECT_LE(fm.lLowerCaseDescent, fm.lMaxDescender);
    EXPECT_GE(fm.lUnderscoreSize, 1);
    EXPECT_GT(fm.lUnderscorePosition, 0);
    EXPECT_GT(fm.lStrikeoutPosition, 0);
    EXPECT_LT(fm.lStrikeoutPosition, fm.lMaxAscender);
    EXPECT_GT(fm.lSubscriptYSize, 0);
    EXPECT_GT(fm.lSuperscriptYOffset, 0);
    EXPECT_TRUE(fm.fsDefn & FM_DEFN_OUTLINE);
    EXPECT_FALSE(fm.fsType & FM_TYPE_FIXED);
    EXPECT_EQ(fm.fsSelection & (FM_SEL_ITALIC | FM_SEL_BOLD), 0);
    EXPECT_EQ(fm.usWeightClass, 5);
    EXPECT_EQ(fm.usWidthClass, 5);
    EXPECT_EQ(fm.usCodePage, 850);
    EXPECT_EQ(fm.lMatch, tsr::gpi::kSystemFontMatch);
    EXPECT_NE(fm.panose.bFamilyType, 0);
}

// The face is looked up a second time, directly, and both names in the metrics must equal that
// result. This ties the record to the file fontconfig chose, not to a name written into the code.
TEST_F(Font, NamesComeFromFontconfig) {
    tsr::gpi::FontFace face;
    ASSERT_TRUE(tsr::gpi::FindFontFace(tsr::gpi::kSystemFontFamily, face));
    EXPECT_EQ(access(face.file, R_OK), 0) << face.file;
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
    EXPECT_STREQ(fm.szFamilyname, face.family);
    EXPECT_STREQ(fm.szFacename, face.facename);
    // The build installs the family; the nearest face would do elsewhere.
    EXPECT_STREQ(fm.szFamilyname, "DejaVu Sans");
}

// A caller built with a smaller or larger record passes its own size, so the copy must stop at the
// smaller of that size and the real record.
TEST_F(Font, CopiesAtMostTheRecord) {
    FONTMETRICS whole;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof whole, &whole));
    constexpr unsigned char kFill = 0xAB;
    for (LONG cb : {LONG{1}, LONG{10}, LONG{sizeof(FONTMETRICS) - 1}, LONG{sizeof(FONTMETRICS)},
                    LONG{sizeof(FONTMETRICS) + 16}}) {
        // The buffer extends 32 bytes past the record and is prefilled, so any byte written beyond
        // the permitted length shows up as a lost fill value.
        std::vector<unsigned char> buffer(sizeof(FONTMETRICS) + 32, kFill);
        ASSERT_TRUE(GpiQueryFontMetrics(hps_, cb, reinterpret_cast<PFONTMETRICS>(buffer.data())))
            << cb;
        // For cb = 10 only 10 bytes may change. For cb = sizeof(FONTMETRICS) + 16 the copy stops
        // at the record, and the remaining 32 bytes must keep the fill.
        size_t copied = std::min<size_t>(cb, sizeof(FONTMETRICS));
        EXPECT_EQ(std::memcmp(buffer.data(), &whole, copied), 0) << cb;
        for (size_t i = copied; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kFill) << cb << " at " << i;
    }
}

TEST_F(Font, BadLengthsAndBuffersAreRefused) {
    // A length of 0 copies nothing, so a null buffer is accepted here, while the same null with
    // length 4 is refused below.
    EXPECT_TRUE(GpiQueryFontMetrics(hps_, 0, nullptr));
    FONTMETRICS fm;
    EXPECT_FALSE(GpiQueryFontMetrics(hps_, -1, &fm));
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_FALSE(GpiQueryFontMetrics(hps_, 4, nullptr));
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
}

TEST(FontFile, UnreadableFilesGiveNoMetrics) {
    tsr::gpi::FontFace face;
    ASSERT_TRUE(tsr::gpi::FindFontFace(tsr::gpi::kSystemFontFamily, face));
    FONTMETRICS fm;
    // Sizes of zero and below are refused even though the face itself is good.
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(face, 0, fm));
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(face, -10, fm));
    tsr::gpi::FontFace missing;
    std::strcpy(missing.file, "/nonexistent/font.ttf");
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(missing, 100, fm));
    tsr::gpi::FontFace notAFont;
    // This path opens and reads normally but holds the process's arguments, so the refusal has to
    // come from parsing the content, unlike the missing file above.
    std::strcpy(notAFont.file, "/proc/self/cmdline");
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(notAFont, 100, fm));
}

TEST(FontFile, LargerSizesScaleTheMetrics) {
    tsr::gpi::FontFace face;
    ASSERT_TRUE(tsr::gpi::FindFontFace(tsr::gpi::kSystemFontFamily, face));
    FONTMETRICS ten, twenty;
    ASSERT_TRUE(tsr::gpi::ReadFontMetrics(face, 100, ten));
    ASSERT_TRUE(tsr::gpi::ReadFontMetrics(face, 200, twenty));
    EXPECT_EQ(twenty.lEmHeight, 27);  // 26.7 pels
    EXPECT_EQ(twenty.sNominalPointSize, 200);
    // The 10-point width is already rounded, by up to half a pel, and doubling it doubles that
    // error, so exact equality cannot be expected. The extent below is a sum of two rounded values
    // and gets twice the tolerance.
    EXPECT_NEAR(twenty.lAveCharWidth, 2 * ten.lAveCharWidth, 1);
    EXPECT_NEAR(twenty.lMaxBaselineExt, 2 * ten.lMaxBaselineExt, 2);
    // The record was uninitialised, so ReadFontMetrics itself has to write this 0. The system
    // font's number, checked above through GpiQueryFontMetrics, is not set at this level.
    EXPECT_EQ(twenty.lMatch, 0);
}

// Threads of a fresh process asking for the metrics at once all get the
// same record.
TSR_CHILD(font_first_use) {
    constexpr int kThreads = 8;
    // Zeroing the records gives the later byte comparison a defined start, as it covers every byte
    // of the structure.
    std::array<FONTMETRICS, kThreads> seen{};
    // Each thread writes only its own element. A std::vector<bool> would not do, because its
    // neighbouring elements share a byte and the writes would race.
    std::array<bool, kThreads> read{};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, &read, i] { read[i] = ScreenMetrics(seen[i]); });
    // All threads must be joined before the arrays are read; the join is also what makes their
    // writes visible here.
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        if (!read[i]) return 1;
        if (std::memcmp(&seen[i], &seen[0], sizeof(FONTMETRICS)) != 0) return 2;
    }
    // The return values tell the failures apart: 1 is a failed query, 2 is records that differ, 3
    // is an empty width that all threads agree on.
    return seen[0].lAveCharWidth > 0 ? 0 : 3;
}

TEST(FontLoad, ConcurrentFirstUseAgrees) {
    // The race exists only in a process that has not loaded the font yet, and earlier tests have
    // already done so in this one. The name must match the TSR_CHILD above.
    pid_t pid = tsrtest::SpawnChild("font_first_use");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

// A process whose fontconfig knows no fonts: the metrics are refused, and
// nothing crashes.
TSR_CHILD(font_none) {
    // The process id in the name keeps test runs that overlap from writing or removing each
    // other's file.
    std::string config = "/tmp/tsr-nofonts-" + std::to_string(getpid()) + ".conf";
    {
        // The inner scope closes the stream, and so flushes it, before fontconfig is pointed at
        // the file.
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    // This must come before the first font call, since fontconfig reads the variable when it loads
    // its configuration.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    FONTMETRICS fm;
    bool read = ScreenMetrics(fm);
    // The code is saved before the second attempt, which records an error of its own.
    ULONG error = LastCode();
    // The second attempt checks that a failed load is reported again, and that no half-filled
    // state is served as if it had succeeded.
    bool again = ScreenMetrics(fm);
    ULONG errorAgain = LastCode();
    std::remove(config.c_str());
    if (read || again) return 1;
    return error == PMERR_FONT_NOT_FOUND && errorAgain == PMERR_FONT_NOT_FOUND ? 0 : 2;
}

TEST(FontLoad, NoFontIsReportedNotFound) {
    // The environment change and the failed font load would affect every later test in this
    // process, so both are confined to a child.
    pid_t pid = tsrtest::SpawnChild("font_none");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

}  // namespace

// ---- The catalog: GpiQueryFonts ------------------------------------------------------------

namespace {

// Every font of face (every font for null) through GpiQueryFonts.
std::vector<FONTMETRICS> QueryFonts(HPS hps, const char* face) {
    // Asking with a count of 0 returns how many fonts were left out, which is all of them. The
    // second call then has room for every one and must leave out 0. With 7 fonts, the first call
    // returns 7 and the second returns 0 with count still 7.
    LONG count = 0;
    PSZ name = face ? reinterpret_cast<PSZ>(const_cast<char*>(face)) : nullptr;
    LONG total =
        GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, name, &count, sizeof(FONTMETRICS), nullptr);
    EXPECT_GE(total, 0);
    // An error gives a negative total. Clamping it to 0 keeps the cast to size_t from asking for
    // an enormous vector.
    std::vector<FONTMETRICS> fonts(static_cast<size_t>(std::max<LONG>(total, 0)));
    count = total;
    EXPECT_EQ(
        GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, name, &count, sizeof(FONTMETRICS), fonts.data()),
        0);
    EXPECT_EQ(count, total);
    return fonts;
}

// Builds a request in which everything not passed stays zero, including the match number and the
// sizes. Tests fill those in afterwards when they want to search by them.
FATTRS Request(const char* face, USHORT selection = 0, USHORT use = 0) {
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    attrs.fsSelection = selection;
    // The copy leaves the last byte of the zeroed array alone, so even an overlong name ends in a
    // null.
    std::strncpy(attrs.szFacename, face, FACESIZE - 1);
    attrs.fsFontUse = use;
    return attrs;
}

// A fatal assertion returns only from this helper, so the calling test is marked failed but
// carries on. The same holds for SetBox.
void SelectCharSet(HPS hps, LONG lcid) { ASSERT_TRUE(GpiSetCharSet(hps, lcid)); }

void SetBox(HPS hps, LONG cx, LONG cy) {
    // Box sizes are 16.16 fixed point: a width of 32 is passed as 32 * 65536.
    SIZEF box{MAKEFIXED(cx, 0), MAKEFIXED(cy, 0)};
    ASSERT_TRUE(GpiSetCharBox(hps, &box));
}

FONTMETRICS Current(HPS hps) {
    // The record starts zeroed, so a failed query yields zeros and a reported failure, not stray
    // stack contents.
    FONTMETRICS fm{};
    EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
    return fm;
}

}  // namespace

TEST_F(Font, EveryFontHasSaneMetricsAndItsOwnMatchNumber) {
    std::vector<FONTMETRICS> fonts = QueryFonts(hps_, nullptr);
    ASSERT_GT(fonts.size(), 40u);
    // The system font must head the unfiltered list.
    EXPECT_EQ(fonts[0].lMatch, tsr::gpi::kSystemFontMatch);
    std::set<LONG> matches;
    for (const FONTMETRICS& fm : fonts) {
        SCOPED_TRACE(fm.szFacename);
        // Inserting a number already in the set gives false, so two fonts that share a match
        // number fail here.
        EXPECT_TRUE(matches.insert(fm.lMatch).second);
        EXPECT_EQ(fm.lMaxBaselineExt, fm.lMaxAscender + fm.lMaxDescender);
        // The em of the nominal size at 96 dots per inch.
        EXPECT_NEAR(fm.lEmHeight, fm.sNominalPointSize * 96 / 720.0, 1);
        EXPECT_EQ(fm.sXDeviceRes, 96);
        EXPECT_EQ(fm.sYDeviceRes, 96);
        EXPECT_GT(fm.lAveCharWidth, 0);
        EXPECT_GE(fm.lMaxCharInc, fm.lAveCharWidth);
        EXPECT_EQ(fm.usCodePage, 850);
        EXPECT_NE(fm.szFacename[0], '\0');
        // In a fixed-pitch font every character advances equally, so the widest and the average
        // advance must coincide.
        if (fm.fsType & FM_TYPE_FIXED) {
            EXPECT_EQ(fm.lMaxCharInc, fm.lAveCharWidth);
        }
        // A font that is not an outline exists at one size only, so its range of sizes collapses
        // to the nominal one.
        if (!(fm.fsDefn & FM_DEFN_OUTLINE)) {
            EXPECT_EQ(fm.sMinimumPointSize, fm.sNominalPointSize);
            EXPECT_EQ(fm.sMaximumPointSize, fm.sNominalPointSize);
        }
    }
}

// Applications may keep a match number from one query and use it in a later request, so neither
// the numbers nor the order of the list may change between calls.
TEST_F(Font, MatchNumbersAreStable) {
    std::vector<FONTMETRICS> first = QueryFonts(hps_, nullptr);
    std::vector<FONTMETRICS> again = QueryFonts(hps_, nullptr);
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].lMatch, again[i].lMatch);
        EXPECT_STREQ(first[i].szFacename, again[i].szFacename);
    }
}

// The classic face names: outline faces in their styles, and fixed sizes.
TEST_F(Font, EveryClassicFaceIsFound) {
    // outline and bitmaps say which kinds of font must be present under the name, and false means
    // that kind must be absent. fixed and selection must hold for every font returned.
    struct Case {
        const char* face;
        bool outline;
        bool bitmaps;
        bool fixed;
        USHORT selection;
    };
    // The lower-case entry checks that names are compared without regard to case. Since plain
    // "Helv" expects a selection of 0, its query must not bring in "Helv Bold" or the other styled
    // faces.
    const Case cases[] = {
        {"System Proportional", false, true, false, 0},
        {"System Monospaced", false, true, true, 0},
        {"System VIO", false, true, true, 0},
        {"Courier", true, true, true, 0},
        {"Courier Bold", true, false, true, FM_SEL_BOLD},
        {"Courier Bold Italic", true, false, true, FM_SEL_BOLD | FM_SEL_ITALIC},
        {"Courier New", true, false, true, 0},
        {"Helv", true, true, false, 0},
        {"Helv Italic", true, false, false, FM_SEL_ITALIC},
        {"Helv Bold", true, false, false, FM_SEL_BOLD},
        {"helv bold italic", true, false, false, FM_SEL_BOLD | FM_SEL_ITALIC},
        {"Helvetica", true, false, false, 0},
        {"Tms Rmn", true, true, false, 0},
        {"Tms Rmn Bold Italic", true, false, false, FM_SEL_BOLD | FM_SEL_ITALIC},
        {"Times New Roman", true, false, false, 0},
        {"Symbol Set", false, true, false, 0},
        {"Symbol", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        std::vector<FONTMETRICS> fonts = QueryFonts(hps_, c.face);
        ASSERT_FALSE(fonts.empty());
        // The flags gather over all fonts of the face and are compared after the loop, so both a
        // missing kind and an unexpected one are caught.
        bool outline = false, bitmaps = false;
        for (const FONTMETRICS& fm : fonts) {
            EXPECT_TRUE(tsr::gpi::SameName(fm.szFacename, c.face));
            EXPECT_EQ((fm.fsType & FM_TYPE_FIXED) != 0, c.fixed);
            EXPECT_EQ(fm.fsSelection & (FM_SEL_BOLD | FM_SEL_ITALIC), c.selection);
            if (fm.fsDefn & FM_DEFN_OUTLINE) {
                outline = true;
                // Outline faces are listed at a nominal 12 points.
                EXPECT_EQ(fm.sNominalPointSize, 120);
            } else {
                bitmaps = true;
            }
        }
        EXPECT_EQ(outline, c.outline);
        EXPECT_EQ(bitmaps, c.bitmaps);
    }
    // The sizes the class library's standard fonts name.
    for (const char* face : {"Courier", "Helv", "Tms Rmn"}) {
        std::set<SHORT> sizes;
        for (const FONTMETRICS& fm : QueryFonts(hps_, face))
            if (!(fm.fsDefn & FM_DEFN_OUTLINE)) sizes.insert(fm.sNominalPointSize);
        // The comparison is exact: a missing size fails, and so does an extra one. The values
        // stand for 8, 10, 12, 14, 18 and 24 points.
        EXPECT_EQ(sizes, (std::set<SHORT>{80, 100, 120, 140, 180, 240})) << face;
    }
}

TEST_F(Font, AShortArrayTakesTheFirstFontsAndTellsTheRest) {
    std::vector<FONTMETRICS> all = QueryFonts(hps_, "Helv");
    // More than three fonts are needed so that the three-record query below really leaves some
    // out.
    ASSERT_GT(all.size(), 3u);
    // Records of half the size, packed at that stride.
    constexpr LONG kHalf = sizeof(FONTMETRICS) / 2;
    std::vector<char> buffer(3 * kHalf + 8, '\x5A');
    LONG count = 3;
    // With 7 fonts and room for 3, the call returns 4. The caller's record length is the stride,
    // so record i starts at i * kHalf and holds the first half of the full record.
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, reinterpret_cast<PSZ>(const_cast<char*>("Helv")),
                            &count, kHalf, reinterpret_cast<PFONTMETRICS>(buffer.data())),
              static_cast<LONG>(all.size()) - 3);
    EXPECT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&buffer[i * kHalf], &all[i], kHalf), 0);
    // The byte just behind the third record must keep its fill value, which shows that the last
    // record was cut to length too.
    EXPECT_EQ(buffer[3 * kHalf], '\x5A');
    // Only private fonts: there are none.
    count = 3;
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PRIVATE, nullptr, &count, kHalf,
                            reinterpret_cast<PFONTMETRICS>(buffer.data())),
              0);
    // The count goes in as 3 and comes back as the number of records written, here 0.
    EXPECT_EQ(count, 0);
    // A face nobody has.
    count = 0;
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, reinterpret_cast<PSZ>(const_cast<char*>("No Such")),
                            &count, 0, nullptr),
              0);
}

// Each call has a single wrong argument, so the expected code does not depend on the order in
// which the arguments are checked.
TEST_F(Font, BadQueriesAreRefused) {
    FONTMETRICS fm;
    LONG count = 1;
    EXPECT_EQ(GpiQueryFonts(0, QF_PUBLIC, nullptr, &count, sizeof fm, &fm), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, nullptr, sizeof fm, &fm), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    count = -1;
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &count, sizeof fm, &fm), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    // The previous case left -1 here, which would cause a length error of its own in the calls
    // below.
    count = 1;
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &count, -4, &fm), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &count, sizeof fm, nullptr), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    EXPECT_EQ(GpiQueryFonts(hps_, 0x100, nullptr, &count, sizeof fm, &fm), GPI_ALTERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_OR_INCOMPAT_OPTIONS);
    // A refused query must leave the caller's count as it was.
    EXPECT_EQ(count, 1);
}

// ---- Logical fonts -------------------------------------------------------------------------

class LogFont : public Font {
protected:
    // The logical fonts and the character box belong to the presentation space, so they are
    // cleared while hps_ is still held; Font::TearDown releases it last.
    void TearDown() override {
        GpiDeleteSetId(hps_, LCID_ALL);
        SetBox(hps_, 0, 0);
        Font::TearDown();
    }
    // Creates lcid 1 from attrs, makes it current and answers its metrics.
    FONTMETRICS Realise(const FATTRS& attrs, LONG expected = FONT_MATCH) {
        // Creating a font under an id in use is refused, so the id is freed first. On the first
        // call there is nothing to delete, and that failure is deliberately ignored.
        GpiDeleteSetId(hps_, 1);
        // GpiCreateLogFont takes a pointer to non-const attributes; the copy leaves the caller's
        // request untouched.
        FATTRS copy = attrs;
        EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &copy), expected) << attrs.szFacename;
        SelectCharSet(hps_, 1);
        return Current(hps_);
    }
};

// Every font in the catalog is requested twice, once with its face name and once with the name
// blanked, so the match number alone must be enough to find it.
TEST_F(LogFont, EveryFontIsFoundByItsMatchNumber) {
    for (const FONTMETRICS& font : QueryFonts(hps_, nullptr)) {
        FATTRS attrs = Request(font.szFacename);
        attrs.lMatch = font.lMatch;
        EXPECT_EQ(Realise(attrs).lMatch, font.lMatch) << font.szFacename;
        attrs.szFacename[0] = '\0';
        EXPECT_EQ(Realise(attrs).lMatch, font.lMatch) << font.szFacename;
    }
}

TEST_F(LogFont, FacesAreFoundByNameAndAttributes) {
    // The base name with the bold attribute must lead to the separate bold face, not to the
    // regular face made heavier.
    FONTMETRICS bold = Realise(Request("Helv", FATTR_SEL_BOLD, FATTR_FONTUSE_OUTLINE));
    EXPECT_STREQ(bold.szFacename, "Helv Bold");
    EXPECT_TRUE(bold.fsDefn & FM_DEFN_OUTLINE);
    EXPECT_STREQ(Realise(Request("Tms Rmn", FATTR_SEL_ITALIC)).szFacename, "Tms Rmn Italic");
    // A fixed size by its baseline extent and width.
    for (const FONTMETRICS& font : QueryFonts(hps_, "Courier")) {
        if (font.fsDefn & FM_DEFN_OUTLINE) continue;
        FATTRS attrs = Request("Courier");
        // Courier has an outline face as well. Giving the extent and width of one fixed size,
        // without asking for an outline, must pick exactly that size.
        attrs.lMaxBaselineExt = font.lMaxBaselineExt;
        attrs.lAveCharWidth = font.lAveCharWidth;
        FONTMETRICS fm = Realise(attrs);
        EXPECT_EQ(fm.lMatch, font.lMatch) << font.sNominalPointSize;
        EXPECT_FALSE(fm.fsDefn & FM_DEFN_OUTLINE);
    }
    // Underscore and strikeout show in the metrics.
    FONTMETRICS lined = Realise(Request("Helv", FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT));
    // Comparing the masked value with both bits requires both; a plain truth test would pass with
    // just one of them set.
    EXPECT_EQ(lined.fsSelection & (FM_SEL_UNDERSCORE | FM_SEL_STRIKEOUT),
              FM_SEL_UNDERSCORE | FM_SEL_STRIKEOUT);
    // A style the face lacks is simulated.
    FONTMETRICS symbolBold = Realise(Request("Symbol", FATTR_SEL_BOLD));
    // The catalog lists Symbol without bold, so this bit can only come from the simulation.
    EXPECT_TRUE(symbolBold.fsSelection & FM_SEL_BOLD);
}

TEST_F(LogFont, MissingFacesGiveTheDefaultFont) {
    // No match is not an error: the call answers FONT_DEFAULT and the id is still usable, now
    // standing for the system font.
    const FATTRS cases[] = {
        Request("No Such Face"), Request(""),
        Request("System Proportional", 0, FATTR_FONTUSE_OUTLINE),  // fixed sizes only
    };
    for (const FATTRS& attrs : cases) {
        FONTMETRICS fm = Realise(attrs, FONT_DEFAULT);
        EXPECT_EQ(fm.lMatch, tsr::gpi::kSystemFontMatch) << attrs.szFacename;
    }
    // A match number of no font, with no face name.
    FATTRS attrs = Request("");
    attrs.lMatch = 100000;
    EXPECT_EQ(Realise(attrs, FONT_DEFAULT).lMatch, tsr::gpi::kSystemFontMatch);
}

TEST_F(LogFont, BadRequestsAreRefused) {
    FATTRS attrs = Request("Helv");
    // Usable ids run from 1 to 254, so 0 and 255 are the values just outside each end.
    for (LONG lcid : {LONG{0}, LONG{255}, LONG{-5}}) {
        EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, lcid, &attrs), GPI_ERROR);
        EXPECT_EQ(LastCode(), PMERR_INV_SETID);
    }
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_FONT_ATTRS);
    FATTRS shortRecord = attrs;
    shortRecord.usRecordLength = sizeof(FATTRS) - 4;
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &shortRecord), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_FONT_ATTRS);
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &attrs), FONT_MATCH);
    // Only the repeated id differs from the call before, which succeeded with the same attributes.
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &attrs), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_SETID_IN_USE);
    EXPECT_EQ(GpiCreateLogFont(0, nullptr, 2, &attrs), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    // One font was created successfully, so a count of 1 shows that none of the refused calls left
    // an id behind.
    EXPECT_EQ(GpiQueryNumberSetIds(hps_), 1);
}

TEST_F(LogFont, SetIdsAreListedAndDeleted) {
    FATTRS attrs = Request("Courier");
    // The name fills its 8 bytes with trailing zeros and need not end in a null, so it is compared
    // by length below.
    STR8 name = {{'M', 'o', 'n', 'o'}};
    // The ids are created as 7 and then 3 but must be listed in ascending order, so index 1 below
    // is id 7 with its name.
    ASSERT_EQ(GpiCreateLogFont(hps_, &name, 7, &attrs), FONT_MATCH);
    ASSERT_EQ(GpiCreateLogFont(hps_, nullptr, 3, &attrs), FONT_MATCH);
    EXPECT_EQ(GpiQueryNumberSetIds(hps_), 2);
    // The arrays have one entry more than there are ids, and the query must set that spare id to
    // 0.
    LONG types[3], lcids[3];
    STR8 names[3];
    ASSERT_TRUE(GpiQuerySetIds(hps_, 3, types, names, lcids));
    EXPECT_EQ(lcids[0], 3);
    EXPECT_EQ(lcids[1], 7);
    EXPECT_EQ(lcids[2], 0);
    EXPECT_EQ(types[0], LCIDT_FONT);
    EXPECT_EQ(types[1], LCIDT_FONT);
    EXPECT_EQ(std::memcmp(names[1].str8, "Mono", 4), 0);
    EXPECT_FALSE(GpiQuerySetIds(hps_, -1, types, names, lcids));
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_FALSE(GpiQuerySetIds(hps_, 1, nullptr, names, lcids));
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);

    // Deleting the current character set brings back the default font.
    SelectCharSet(hps_, 7);
    // Courier is fixed-pitch and the system font is not, which proves that id 7 was current before
    // its deletion.
    EXPECT_TRUE(Current(hps_).fsType & FM_TYPE_FIXED);
    EXPECT_TRUE(GpiDeleteSetId(hps_, 7));
    EXPECT_EQ(Current(hps_).lMatch, tsr::gpi::kSystemFontMatch);
    // An id that is valid but unused and an id out of range give different errors.
    EXPECT_FALSE(GpiDeleteSetId(hps_, 7));
    EXPECT_EQ(LastCode(), PMERR_SETID_NOT_FOUND);
    EXPECT_FALSE(GpiDeleteSetId(hps_, 300));
    EXPECT_EQ(LastCode(), PMERR_INV_SETID);
    // Id 3 is still there, so LCID_ALL has something to delete.
    EXPECT_TRUE(GpiDeleteSetId(hps_, LCID_ALL));
    EXPECT_EQ(GpiQueryNumberSetIds(hps_), 0);
}

TEST_F(LogFont, OutlineMetricsFollowTheCharacterBox) {
    // The nominal size is 12 points, an em of 120 * 96 / 720 = 16 pels, so a box of 32 by 32
    // should double the metrics, give or take rounding.
    FONTMETRICS nominal = Realise(Request("Helv", 0, FATTR_FONTUSE_OUTLINE));
    SetBox(hps_, 32, 32);
    FONTMETRICS square = Current(hps_);
    EXPECT_EQ(square.lEmHeight, 32);
    EXPECT_EQ(square.lEmInc, 32);
    EXPECT_EQ(square.lMaxBaselineExt, square.lMaxAscender + square.lMaxDescender);
    EXPECT_NEAR(square.lMaxBaselineExt, nominal.lMaxBaselineExt * 2, 2);
    EXPECT_NEAR(square.lAveCharWidth, nominal.lAveCharWidth * 2, 2);
    EXPECT_EQ(square.lMatch, nominal.lMatch);
    // Only the width of the box changes, so the horizontal metrics double again while the ascender
    // stays the same.
    SetBox(hps_, 64, 32);
    FONTMETRICS wide = Current(hps_);
    EXPECT_EQ(wide.lEmHeight, 32);
    EXPECT_NEAR(wide.lAveCharWidth, square.lAveCharWidth * 2, 1);
    EXPECT_EQ(wide.lMaxAscender, square.lMaxAscender);
    // A fixed size keeps its own.
    FATTRS attrs = Request("Helv");
    // This relies on the list ending with the largest fixed size of Helv: 240 * 96 / 720 = 32
    // pels.
    attrs.lMaxBaselineExt = QueryFonts(hps_, "Helv").back().lMaxBaselineExt;
    FONTMETRICS fixedSize = Realise(attrs);
    ASSERT_FALSE(fixedSize.fsDefn & FM_DEFN_OUTLINE);
    EXPECT_EQ(fixedSize.lEmHeight, 32);  // 24 points
}

TEST_F(Font, CodePages) {
    EXPECT_EQ(GpiQueryCp(hps_), 850);
    EXPECT_TRUE(GpiSetCp(hps_, 437));
    EXPECT_EQ(GpiQueryCp(hps_), 437);
    for (ULONG cp : {ULONG{1208}, ULONG{932}, ULONG{99999}}) {
        EXPECT_FALSE(GpiSetCp(hps_, cp)) << cp;
        EXPECT_EQ(LastCode(), PMERR_INV_CODEPAGE);
    }
    EXPECT_TRUE(GpiSetCp(hps_, 850));
    // The table is indexed by the code page's byte. Byte 0x81 giving U+00FC shows a real mapping,
    // since the two numbers differ.
    const char32_t* table = tsr::gpi::CodePageToUnicode(850);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0x41], U'A');
    EXPECT_EQ(table[0x81], U'\u00FC');  // u with diaeresis
    EXPECT_EQ(table[0xC9], U'\u2554');  // a box corner
}

// A fresh process's first query builds the catalog; later ones are served
// from it.
TSR_CHILD(font_query_times) {
    // Getting the space stays outside the timed part, so only the query is measured.
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    auto time = [hps] {
        auto start = std::chrono::steady_clock::now();
        // A count of 0 asks just for the number of fonts, so copying records does not blur the
        // timing. A failed or empty query is reported as -1.
        LONG count = 0;
        LONG total = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, 0, nullptr);
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        return total > 0 ? took.count() : -1.0;
    };
    double first = time();
    std::vector<double> later;
    for (int i = 0; i < 21; ++i) later.push_back(time());
    // Sorting puts the median of the 21 times at index 10 and a -1 from any failed call at index
    // 0, where the check below looks for it.
    std::sort(later.begin(), later.end());
    WinReleasePS(hps);
    std::printf("GpiQueryFonts: first call %.0f us, later calls (median) %.1f us\n", first,
                later[later.size() / 2]);
    if (first < 0 || later[0] < 0) return 1;
    // The median keeps one slow call from deciding the result. With a first call of 5000 us, a
    // median of 400 passes and one of 600 fails.
    return later[later.size() / 2] * 10 < first ? 0 : 2;
}

TEST(FontLoad, LaterQueriesAreServedFromTheCatalog) {
    // The first call is slow only while no catalog exists, and earlier tests have already built
    // one in this process.
    pid_t pid = tsrtest::SpawnChild("font_query_times");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 60000), 0);
}
