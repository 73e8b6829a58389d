// The system font: where it comes from, its metrics, GpiQueryFontMetrics.
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "platform/pmgpi/internal.h"

namespace {

ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

// The metrics of the screen's presentation space; false when they cannot be read.
bool ScreenMetrics(FONTMETRICS& metrics) {
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    if (hps == 0) return false;
    bool read = GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    return read;
}

// A presentation space for the test's calls.
class Font : public ::testing::Test {
protected:
    void SetUp() override {
        hps_ = WinGetScreenPS(HWND_DESKTOP);
        ASSERT_NE(hps_, 0u);
    }
    void TearDown() override { WinReleasePS(hps_); }
    HPS hps_ = 0;
};

TEST_F(Font, SystemFontMetricsAreConsistent) {
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
    // 10 points at 96 dots per inch: 13.3 pels to the em.
    EXPECT_EQ(fm.lEmHeight, 13);
    EXPECT_EQ(fm.sNominalPointSize, 100);
    EXPECT_EQ(fm.sXDeviceRes, 96);
    EXPECT_EQ(fm.sYDeviceRes, 96);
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

TEST_F(Font, CopiesAtMostTheRecord) {
    FONTMETRICS whole;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof whole, &whole));
    constexpr unsigned char kFill = 0xAB;
    for (LONG cb : {LONG{1}, LONG{10}, LONG{sizeof(FONTMETRICS) - 1}, LONG{sizeof(FONTMETRICS)},
                    LONG{sizeof(FONTMETRICS) + 16}}) {
        std::vector<unsigned char> buffer(sizeof(FONTMETRICS) + 32, kFill);
        ASSERT_TRUE(GpiQueryFontMetrics(hps_, cb, reinterpret_cast<PFONTMETRICS>(buffer.data())))
            << cb;
        size_t copied = std::min<size_t>(cb, sizeof(FONTMETRICS));
        EXPECT_EQ(std::memcmp(buffer.data(), &whole, copied), 0) << cb;
        for (size_t i = copied; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kFill) << cb << " at " << i;
    }
}

TEST_F(Font, BadLengthsAndBuffersAreRefused) {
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
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(face, 0, fm));
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(face, -10, fm));
    tsr::gpi::FontFace missing;
    std::strcpy(missing.file, "/nonexistent/font.ttf");
    EXPECT_FALSE(tsr::gpi::ReadFontMetrics(missing, 100, fm));
    tsr::gpi::FontFace notAFont;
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
    EXPECT_NEAR(twenty.lAveCharWidth, 2 * ten.lAveCharWidth, 1);
    EXPECT_NEAR(twenty.lMaxBaselineExt, 2 * ten.lMaxBaselineExt, 2);
    EXPECT_EQ(twenty.lMatch, 0);
}

// Threads of a fresh process asking for the metrics at once all get the
// same record.
TSR_CHILD(font_first_use) {
    constexpr int kThreads = 8;
    std::array<FONTMETRICS, kThreads> seen{};
    std::array<bool, kThreads> read{};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, &read, i] { read[i] = ScreenMetrics(seen[i]); });
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        if (!read[i]) return 1;
        if (std::memcmp(&seen[i], &seen[0], sizeof(FONTMETRICS)) != 0) return 2;
    }
    return seen[0].lAveCharWidth > 0 ? 0 : 3;
}

TEST(FontLoad, ConcurrentFirstUseAgrees) {
    pid_t pid = tsrtest::SpawnChild("font_first_use");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

// A process whose fontconfig knows no fonts: the metrics are refused, and
// nothing crashes.
TSR_CHILD(font_none) {
    std::string config = "/tmp/tsr-nofonts-" + std::to_string(getpid()) + ".conf";
    {
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    }
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    FONTMETRICS fm;
    bool read = ScreenMetrics(fm);
    ULONG error = LastCode();
    bool again = ScreenMetrics(fm);
    ULONG errorAgain = LastCode();
    std::remove(config.c_str());
    if (read || again) return 1;
    return error == PMERR_FONT_NOT_FOUND && errorAgain == PMERR_FONT_NOT_FOUND ? 0 : 2;
}

TEST(FontLoad, NoFontIsReportedNotFound) {
    pid_t pid = tsrtest::SpawnChild("font_none");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

}  // namespace
