// Text translated between code pages (WinCpTranslateString).
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

struct Translation {
    ULONG from;
    ULONG to;
    std::string text;
    std::string translated;
};

TEST(CpTranslate, TextTakesEachCodePagesBytes) {
    const Translation cases[] = {
        {1208, 850,
         "\xC3\xBC"
         "ber",
         "\x81"
         "ber"},  // über
        {1208, 437,
         "Stra\xC3\x9F"
         "e",
         "Stra\xE1"
         "e"},  // Straße
        {1208, 1252,
         "\xC3\xA9"
         "cole",
         "\xE9"
         "cole"},                                                     // école
        {850, 1252, "\x81", "\xFC"},                                  // ü
        {1208, 932, "\xE6\x9D\xB1\xE4\xBA\xAC", "\x93\x8C\x8B\x9E"},  // 東京
        {932, 1208, "\x81\x60", "\xEF\xBD\x9E"},                      // the full-width tilde
        {932, 1208, "C:\\", "C:\\"},                                  // a backslash stays one
        {1208, 1208, "", ""},
    };
    for (const Translation& c : cases) {
        char out[32];
        ASSERT_TRUE(WinCpTranslateString(0, c.from, tsr::Psz(c.text.c_str()), c.to, sizeof out,
                                         tsr::Psz(out)))
            << c.from << " " << c.to << " " << c.text;
        EXPECT_EQ(std::string(out), c.translated) << c.from << " " << c.to << " " << c.text;
    }
}

TEST(CpTranslate, WhatCannotBeTranslatedIsRefused) {
    struct Case {
        ULONG from;
        ULONG to;
        const char* text;
        ULONG room;
    } cases[] = {
        {1208, 932,
         "\xC3\x84"
         "pfel",
         32},                             // Ä: not in code page 932
        {1208, 850, "\xE6\x9D\xB1", 32},  // 東
        {1208, 850, "\xC3", 32},          // not UTF-8
        {1208, 850, "four", 4},           // no room for the NUL
        {1208, 850, "four", 0},
        {1208, 12345, "text", 32},  // no such code page
        {77, 850, "text", 32},
    };
    for (const Case& c : cases) {
        char out[32] = "XXXX";
        EXPECT_FALSE(WinCpTranslateString(0, c.from, tsr::Psz(c.text), c.to, c.room, tsr::Psz(out)))
            << c.text << " " << c.to;
        EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE}) << c.text << " " << c.to;
        if (c.room > 0) {
            EXPECT_STREQ(out, "") << c.text;
        }
    }
    char out[8];
    EXPECT_FALSE(WinCpTranslateString(0, 1208, nullptr, 850, sizeof out, tsr::Psz(out)));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(WinCpTranslateString(0, 1208, tsr::Psz("text"), 850, sizeof out, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

}  // namespace
