// Checks of a dragged item's types and rendering mechanisms and formats.
#include <os2/tsrstr.h>

#include "support.h"

namespace {

// Gives drag items type and rendering texts and checks how the DrgVerify calls match them. Types
// are entries of a comma separated list, and mechanisms with formats are pairs in angle brackets;
// both are compared exactly, case included. A mismatch answers FALSE, while null arguments and
// stale string handles also leave an error, which LastCode reads and clears.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

TEST(DragVerify, TypesAreTheCommaSeparatedEntriesTheFirstBeingTheTrueType) {
    struct Case {
        const char* types;
        const char* asked;
        BOOL isType;
        BOOL isTrueType;
    };
    // The blank after a comma is skipped, so " Other" matches "Other", but the one inside "Plain
    // Text" counts. A prefix, or a text that spans two entries, matches nothing, and neither does
    // an empty question. A trailing comma does no harm: "T," still has T as its true type.
    const Case cases[] = {
        {"Plain Text,Unknown, Other", "Plain Text", TRUE, TRUE},
        {"Plain Text,Unknown, Other", "Unknown", TRUE, FALSE},
        {"Plain Text,Unknown, Other", "Other", TRUE, FALSE},
        {"Plain Text,Unknown, Other", "plain text", FALSE, FALSE},
        {"Plain Text,Unknown, Other", "Plain", FALSE, FALSE},
        {"Plain Text,Unknown, Other", "Unknown, Other", FALSE, FALSE},
        {"T,", "T", TRUE, TRUE},
        {"Solo", "Solo", TRUE, TRUE},
        {"Solo", "", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        dragtest::Item item(c.types, "");
        EXPECT_EQ(DrgVerifyType(item.Get(), tsr::Psz(c.asked)), c.isType)
            << c.types << " / " << c.asked;
        EXPECT_EQ(DrgVerifyTrueType(item.Get(), tsr::Psz(c.asked)), c.isTrueType)
            << c.types << " / " << c.asked;
        EXPECT_EQ(LastCode(), 0u) << "a mismatch is no error";
    }
}

TEST(DragVerify, RmfLooksForThePairANullHalfMatchingAny) {
    struct Case {
        const char* rmf;
        const char* mech;
        const char* fmt;
        BOOL found;
    };
    const char* kTwo = "<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>";
    // Both halves must come from the same pair, so DRM_OS2FILE with DRF_UNKNOWN fails although
    // kTwo contains each. Pairs need no comma between them and text outside the brackets is passed
    // over, but a blank inside belongs to the half: the format of "<M, F>" is " F". An unclosed
    // bracket or round brackets form no pair, so not even two null halves find one.
    const Case cases[] = {
        {kTwo, "DRM_OS2FILE", "DRF_TEXT", TRUE},
        {kTwo, "DRM_PRINT", "DRF_UNKNOWN", TRUE},
        {kTwo, "DRM_OS2FILE", "DRF_UNKNOWN", FALSE},
        {kTwo, nullptr, "DRF_UNKNOWN", TRUE},
        {kTwo, "DRM_PRINT", nullptr, TRUE},
        {kTwo, nullptr, nullptr, TRUE},
        {kTwo, "DRM_OTHER", nullptr, FALSE},
        {kTwo, "drm_os2file", "DRF_TEXT", FALSE},
        {"<A,B><C,D>", "C", "D", TRUE},
        {"junk <A,B> junk", "A", "B", TRUE},
        {"<M, F>", "M", " F", TRUE},
        {"<M, F>", "M", "F", FALSE},
        {"<A,B>,<C", "C", nullptr, FALSE},
        {"(A,B)x(C,D)", nullptr, nullptr, FALSE},
        {"", nullptr, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        dragtest::Item item("T", c.rmf);
        EXPECT_EQ(DrgVerifyRMF(item.Get(), tsr::Psz(c.mech), tsr::Psz(c.fmt)), c.found)
            << c.rmf << " / " << (c.mech ? c.mech : "(any)") << " / " << (c.fmt ? c.fmt : "(any)");
    }
}

TEST(DragVerify, NativeRmfIsTheItemsFirstPairFoundInTheList) {
    struct Case {
        const char* rmf;
        const char* list;
        BOOL native;
    };
    // Only the item's first pair counts, so a list of "<C,D>" fails although the item has that
    // pair second. Its place in the list does not matter, as "<X,Y>,<A,B>" shows.
    const Case cases[] = {
        {"<A,B>,<C,D>", "<A,B>", TRUE},  {"<A,B>,<C,D>", "<X,Y>,<A,B>", TRUE},
        {"<A,B>,<C,D>", "<C,D>", FALSE}, {"<A,B>,<C,D>", "", FALSE},
        {"<A,B>,<C,D>", "<A,B", FALSE},  {"", "<A,B>", FALSE},
    };
    for (const Case& c : cases) {
        dragtest::Item item("T", c.rmf);
        EXPECT_EQ(DrgVerifyNativeRMF(item.Get(), tsr::Psz(c.list)), c.native)
            << c.rmf << " / " << c.list;
    }
}

TEST(DragVerify, BadItemsAndArgumentsAreRefused) {
    dragtest::Item item("T", "<A,B>");
    EXPECT_FALSE(DrgVerifyType(nullptr, tsr::Psz("T")));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(DrgVerifyTrueType(item.Get(), nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(DrgVerifyRMF(nullptr, tsr::Psz("A"), tsr::Psz("B")));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(DrgVerifyNativeRMF(item.Get(), nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});

    // The destructor of dragtest::Item would delete both handles again, so a bare DRAGITEM carries
    // the stale ones.
    DRAGITEM stale{};
    stale.hstrType = DrgAddStrHandle(tsr::Psz("T"));
    stale.hstrRMF = DrgAddStrHandle(tsr::Psz("<A,B>"));
    DrgDeleteStrHandle(stale.hstrType);
    DrgDeleteStrHandle(stale.hstrRMF);
    EXPECT_FALSE(DrgVerifyType(&stale, tsr::Psz("T")));
    // A stale handle is thus told apart from a plain mismatch, which leaves the code at 0.
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR});
    EXPECT_FALSE(DrgVerifyRMF(&stale, tsr::Psz("A"), tsr::Psz("B")));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR});
}

}  // namespace
