// The registry of error texts: every module's codes find their own texts,
// and no two tables claim one code.
#include "platform/common/errortext.h"

#include <os2/os2.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The result is copied into a string before the local buffer goes out of scope.
std::string TextOf(ULONG code) {
    char buffer[tsr::pm::kErrorTextBuffer];
    return tsr::pm::ErrorTextOf(code, buffer);
}

TEST(ErrorTexts, EachModulesCodesFindTheirTexts) {
    // Each code is paired with one word of its text, so the wording may change as long as that
    // word stays. The search is case-sensitive.
    struct Case {
        ULONG code;
        const char* word;
    } cases[] = {
        {PMERR_INVALID_HWND, "window"},          {PMERR_BASE_ERROR, "base"},
        {PMERR_INV_HPS, "presentation"},         {PMERR_FONT_NOT_FOUND, "font"},
        {PMERR_INV_HBITMAP, "bitmap"},           {PMERR_INV_BITBLT_MIX, "raster"},
        {PMERR_INV_LINE_TYPE_ATTR, "line type"}, {PMERR_NOT_IN_PATH, "path"},
        {PMERR_INVALID_HINI, "profile"},         {PMERR_MEMORY_ALLOC, "memory"},
        {PMERR_INVALID_HSTR, "string"},          {PMERR_NOT_SOURCE_THREAD, "thread"},
    };
    for (const Case& c : cases)
        EXPECT_NE(TextOf(c.code).find(c.word), std::string::npos)
            << c.code << ": " << TextOf(c.code);
}

TEST(ErrorTexts, AnUnknownCodeIsNamed) {
    // An unknown code is written as at least four uppercase hex digits, padded with zeros. Code 0
    // gets no special text and is named in the same way.
    EXPECT_EQ(TextOf(0x7ABC), "Presentation Manager error 0x7ABC.");
    EXPECT_EQ(TextOf(0), "Presentation Manager error 0x0000.");
}

TEST(ErrorTexts, NoCodeHasTwoTexts) {
    std::map<ULONG, int> seen;
    for (const tsr::pm::ErrorTextTable* table : {&tsr::win::kErrorTexts, &tsr::gpi::kErrorTexts,
                                                 &tsr::prf::kErrorTexts, &tsr::drg::kErrorTexts}) {
        EXPECT_FALSE(table->empty());
        for (const tsr::pm::ErrorText& entry : *table) {
            // The map is shared by all four tables, so a code repeated within one table or across
            // two counts to 2 and fails.
            EXPECT_EQ(++seen[entry.code], 1) << entry.code;
            EXPECT_NE(std::string(entry.text), "");
        }
    }
}

}  // namespace
