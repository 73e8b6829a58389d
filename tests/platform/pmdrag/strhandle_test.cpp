// String handles: copies of texts, queries into buffers of every size, and
// refusal of handles that are not live.
#include <os2/tsrstr.h>

#include <cstring>

#include "support.h"

namespace {

// Stores texts under string handles and reads them back, checking lengths, truncation and the
// errors for handles that are not live. Handle zero stands apart: it means no string and is
// accepted quietly, while a deleted or made-up handle is refused with PMERR_INVALID_HSTR. LastCode
// both reads and clears the thread's error, so it directly follows the call it judges.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

TEST(DragStrHandle, AHandleKeepsACopyOfTheText) {
    char text[] = "Plain Text";
    HSTR hstr = DrgAddStrHandle(tsr::Psz(text));
    ASSERT_NE(hstr, 0u);
    // Overwrites the caller's array after the handle is made; a handle that merely pointed at it
    // would now read "changed".
    std::strcpy(text, "changed");
    EXPECT_EQ(DrgQueryStrNameLen(hstr), 10u);
    EXPECT_EQ(dragtest::Text(hstr), "Plain Text");
    EXPECT_TRUE(DrgDeleteStrHandle(hstr));
}

TEST(DragStrHandle, AnEmptyTextHasAHandleOfLengthZero) {
    HSTR hstr = DrgAddStrHandle(tsr::Psz(""));
    // An empty text still gets a handle other than zero, which keeps it distinct from no string.
    ASSERT_NE(hstr, 0u);
    EXPECT_EQ(DrgQueryStrNameLen(hstr), 0u);
    EXPECT_EQ(dragtest::Text(hstr), "");
    EXPECT_TRUE(DrgDeleteStrHandle(hstr));
}

TEST(DragStrHandle, QueryCopiesWhatFitsAndANulNeverMore) {
    HSTR hstr = DrgAddStrHandle(tsr::Psz("abcdef"));
    ASSERT_NE(hstr, 0u);
    struct Case {
        ULONG cb;
        ULONG answer;
        const char* text;
    };
    // The size includes the NUL, so the answer is the smaller of cb - 1 and 6: a size of 4 gives
    // "abc", 6 still loses the last letter, and 7 is the first to hold the whole text.
    const Case cases[] = {{1, 0, ""},      {2, 1, "a"},      {4, 3, "abc"},
                          {6, 5, "abcde"}, {7, 6, "abcdef"}, {64, 6, "abcdef"}};
    for (const Case& c : cases) {
        // Larger than the greatest size tried, 64, so that buffer[c.cb] is always a valid guard
        // byte.
        char buffer[80];
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(DrgQueryStrName(hstr, c.cb, tsr::Psz(buffer)), c.answer) << c.cb;
        EXPECT_STREQ(buffer, c.text) << c.cb;
        EXPECT_EQ(buffer[c.cb], 'X') << "wrote past the buffer of " << c.cb;
    }
    char untouched = 'X';
    // A size of 0 has no room even for the NUL, so the byte must stay as it was.
    EXPECT_EQ(DrgQueryStrName(hstr, 0, tsr::Psz(&untouched)), 0u);
    EXPECT_EQ(untouched, 'X');
    DrgDeleteStrHandle(hstr);
}

TEST(DragStrHandle, HandleZeroIsNoString) {
    char buffer[4] = "XXX";
    EXPECT_EQ(DrgQueryStrNameLen(0), 0u);
    EXPECT_EQ(DrgQueryStrName(0, sizeof buffer, tsr::Psz(buffer)), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(DrgDeleteStrHandle(0));
    EXPECT_EQ(LastCode(), 0u);
}

TEST(DragStrHandle, DeletedAndForgedHandlesAreRefused) {
    HSTR deleted = DrgAddStrHandle(tsr::Psz("gone"));
    ASSERT_TRUE(DrgDeleteStrHandle(deleted));
    HSTR reused = DrgAddStrHandle(tsr::Psz("new"));  // may take the same slot
    // Even if the storage is reused the value has to differ, or an old handle would reach the new
    // text.
    ASSERT_NE(reused, deleted);
    for (HSTR bad : {deleted, HSTR{0x7FFFFFFF}, HSTR{0x80000001}, deleted ^ 0x00100000u}) {
        char buffer[8] = "XXXXXXX";
        EXPECT_EQ(DrgQueryStrNameLen(bad), 0u) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR}) << bad;
        EXPECT_EQ(DrgQueryStrName(bad, sizeof buffer, tsr::Psz(buffer)), 0u) << bad;
        EXPECT_STREQ(buffer, "") << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR}) << bad;
        EXPECT_FALSE(DrgDeleteStrHandle(bad)) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR}) << bad;
    }
    EXPECT_EQ(dragtest::Text(reused), "new");
    DrgDeleteStrHandle(reused);
}

TEST(DragStrHandle, NullPointersAreRefused) {
    EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    HSTR hstr = DrgAddStrHandle(tsr::Psz("text"));
    // A null buffer is an error even at size 0, where nothing would be written.
    for (ULONG cb : {8u, 0u}) {
        EXPECT_EQ(DrgQueryStrName(hstr, cb, nullptr), 0u) << cb;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS}) << cb;
    }
    DrgDeleteStrHandle(hstr);
}

}  // namespace
