// The headless display: its name, the screen's size, snapshots and pels.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "child.h"

namespace {

// Both sizes start at zero, which is how ReadPngSize answers a file that is missing, short or no
// PNG. A real PNG can't have a zero side, so a failed read can't pass for a screen's size.
struct PngSize {
    uint32_t width = 0, height = 0;
};

// Each byte is widened to uint32_t before its shift; as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit. The bytes 00 00 04 00 give 4 << 8 = 1024.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The size in a PNG file's header; 0x0 when it is no PNG.
PngSize ReadPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // 4 each of width and height. A shorter file fails the read and counts as no PNG.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return {};
    return PngSize{BigEndian(header + 16), BigEndian(header + 20)};
}

// The process id keeps test processes that run at the same time, and the children they start, from
// writing each other's files.
std::string SnapshotPath(const char* tag) {
    return testing::TempDir() + "tsr_display_" + tag + "_" + std::to_string(getpid()) + ".png";
}

// An error id carries a severity beside its number. ERRORIDERROR keeps the number alone, so the
// result can be compared with a bare PMERR code.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

TEST(Display, IsHeadlessWhateverIsAsked) {
    char name[16] = {};
    // The answer is the length without the NUL, 8 for "headless", so the smallest buffer that will
    // do has 9 bytes.
    EXPECT_EQ(TsrQueryDisplay(tsr::Psz(name), sizeof name), 8u);
    EXPECT_STREQ(name, "headless");
    EXPECT_EQ(TsrQueryDisplay(tsr::Psz(name), 8), 0u);  // no room for the NUL
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_EQ(TsrQueryDisplay(nullptr, 16), 0u);
}

TEST(Display, TheSnapshotIsAPngOfTheDesktopsSize) {
    SWP desktop;
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desktop));
    std::string path = SnapshotPath("size");
    ASSERT_TRUE(TsrSnapshot(tsr::Psz(path.c_str())));
    PngSize size = ReadPngSize(path);
    EXPECT_EQ(size.width, static_cast<uint32_t>(desktop.cx));
    EXPECT_EQ(size.height, static_cast<uint32_t>(desktop.cy));
    std::remove(path.c_str());
}

TEST(Display, SnapshotsThatCannotBeWrittenFail) {
    EXPECT_FALSE(TsrSnapshot(nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(TsrSnapshot(tsr::Psz("/nonexistent-folder/x.png")));
    // Why the file could not be opened is left open here; the test asks only that some error was
    // recorded.
    EXPECT_NE(LastCode(), 0u);
}

TEST(Display, AnEmptyScreenShowsTheDesktopColourInsideItsBoundsOnly) {
    SWP desktop;
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &desktop));
    ULONG rgb = 0;
    ASSERT_TRUE(TsrQueryPel(0, 0, &rgb));
    EXPECT_EQ(rgb, 0x3A6EA5u);
    // Pels count from 0, so the last one on the screen is at cx - 1, cy - 1: 1023, 767 on a screen
    // of 1024x768.
    ASSERT_TRUE(TsrQueryPel(desktop.cx - 1, desktop.cy - 1, &rgb));
    EXPECT_EQ(rgb, 0x3A6EA5u);
    // Each point lies one step beyond a single edge while its other coordinate is valid, so each
    // of the four bounds is checked by itself.
    struct Point {
        LONG x, y;
    } outside[] = {{-1, 0}, {0, -1}, {desktop.cx, 0}, {0, desktop.cy}};
    for (const Point& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_FALSE(TsrQueryPel(p.x, p.y, &rgb));
        EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    }
    EXPECT_FALSE(TsrQueryPel(0, 0, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

// The screen's size comes from TESSERA_SCREEN when it reads as WIDTHxHEIGHT.
// args: the size expected, and "warns" when a message on stderr must name
// the setting and the limit, else "quiet".
TSR_CHILD(screen_size) {
    // Stderr goes to a file before the first display call, so that a message given while the
    // setting is read lands in it. Exit codes: 1 a wrong size, 2 no desktop position, 3 no
    // snapshot, 4 no redirection, 5 a message missing or not expected.
    std::string errors = SnapshotPath("stderr");
    FILE* captured = freopen(errors.c_str(), "w", stderr);
    if (!captured) return 4;
    SWP desktop;
    if (!WinQueryWindowPos(HWND_DESKTOP, &desktop)) return 2;
    std::string path = SnapshotPath("child");
    if (!TsrSnapshot(tsr::Psz(path.c_str()))) return 3;
    PngSize size = ReadPngSize(path);
    std::remove(path.c_str());
    // The file is read back through a second stream, which sees only what has left the buffer of
    // stderr.
    fflush(stderr);
    std::ifstream in(errors);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    bool warned =
        said.find("TESSERA_SCREEN") != std::string::npos && said.find("16384") != std::string::npos;
    std::string seen = std::to_string(desktop.cx) + "x" + std::to_string(desktop.cy);
    std::string shot = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (warned != (args[1] == "warns")) return 5;
    // The window position and the picture must both have the expected size; either could be wrong
    // alone.
    return seen == args[0] && shot == args[0] ? 0 : 1;
}

TEST(Display, TheScreenSizeComesFromTheSetting) {
    // The limit is on the area as well as on each side: 16384x4097 has no side above 16384 and is
    // still refused. 4294967297 is 2^32 + 1, which would wrap to a width of 1 if it were read into
    // 32 bits.
    struct Case {
        const char* setting;
        const char* size;
        const char* message;
    } cases[] = {
        {"320x200", "320x200", "quiet"},      {"640x", "1024x768", "quiet"},  // malformed: ignored
        {"0x10", "1024x768", "quiet"},        {"100x100x", "1024x768", "quiet"},
        {"16384x2", "16384x2", "quiet"},      {"2x16384", "2x16384", "quiet"},
        {"16385x1", "1024x768", "warns"},  // too large: refused
        {"1x16385", "1024x768", "warns"},     {"16384x4097", "1024x768", "warns"},
        {"32767x32767", "1024x768", "warns"}, {"4294967297x768", "1024x768", "warns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_EQ(setenv("TESSERA_SCREEN", c.setting, 1), 0);
        pid_t child = tsrtest::SpawnChild("screen_size", {c.size, c.message});
        // Cleared before the assertion, which may leave the test, so that no later child starts
        // with this setting.
        unsetenv("TESSERA_SCREEN");
        ASSERT_GT(child, 0);
        EXPECT_EQ(tsrtest::WaitChild(child, 20000), 0);
    }
}

}  // namespace
