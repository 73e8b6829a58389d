// National tables: InitNLS on chosen code pages (each in a child process
// started with TESSERA_CODEPAGE), bUChar and bUCharPtr, national strings.
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "child.h"

namespace {

// Child checks: report the first failing line on stderr.
#define CHILD_CHECK(condition)                                                   \
    do {                                                                         \
        if (!(condition)) {                                                      \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
            return 1;                                                            \
        }                                                                        \
    } while (0)

// Properties every table set has: upper-casing is idempotent, lower and
// upper case are partners, and the weights are a permutation.
int CheckTableShape() {
    // Marks the weights in use. 256 bytes can fill all 256 places only if no weight occurs twice.
    bool weight[256] = {};
    for (int b = 0; b < 256; ++b) {
        CHILD_CHECK(uppTbl[uppTbl[b]] == uppTbl[b]);
        // Lower-casing a byte must not change what it upper-cases to: 'A' goes to 'a' and back to
        // 'A'.
        CHILD_CHECK(uppTbl[lwrTbl[b]] == uppTbl[b] || lwrTbl[b] == b);
        weight[collTbl[b]] = true;
    }
    for (bool seen : weight) CHILD_CHECK(seen);
    for (int b = 'a'; b <= 'z'; ++b) {
        CHILD_CHECK(uppTbl[b] == b - 32);
        CHILD_CHECK(lwrTbl[b - 32] == b);
    }
    CHILD_CHECK(bUChar('a').ICompare(bUChar('A')) == 0);
    // ICompare returns the difference between the weights of the upper-cased characters, not
    // between the byte values.
    CHILD_CHECK(bUChar('a').ICompare(bUChar('b')) == collTbl[int('A')] - collTbl[int('B')]);
    // A character without case counts as both upper and lower.
    CHILD_CHECK(bUChar('5').IsUpper() && bUChar('5').IsLower());
    return 0;
}

TSR_CHILD(nls_before_init) {
    for (int b = 0; b < 256; ++b) CHILD_CHECK(uppTbl[b] == 0 && lwrTbl[b] == 0 && collTbl[b] == 0);
    CHILD_CHECK(fUseNLS == 0 && fDBCS_CP == 0);
    // With zeroed tables each character upper-cases to 0 and all weights tie, so even 'a' and 'z'
    // compare equal.
    CHILD_CHECK(bUChar('a').ToUpper().First() == 0);
    CHILD_CHECK(bUChar('a').ICompare(bUChar('z')) == 0);
    CHILD_CHECK(bUChar('a').ICompare(static_cast<unsigned char>('a')) == 0);
    return 0;
}

TSR_CHILD(nls_437) {
    InitNLS();
    // On 437 the tables are filled, yet the national flag stays 0, and strings made afterwards
    // don't get bStrNLS.
    CHILD_CHECK(fUseNLS == 0);
    CHILD_CHECK(fDBCS_CP == 0);
    if (int failed = CheckTableShape()) return failed;
    CHILD_CHECK(uppTbl[0x82] == 0x90);  // e-acute
    CHILD_CHECK(lwrTbl[0x90] == 0x82);
    CHILD_CHECK(bString("x").GetOption(bStrNLS) == 0);
    return 0;
}

TSR_CHILD(nls_850) {
    InitNLS();
    CHILD_CHECK(fUseNLS == 1);
    CHILD_CHECK(fDBCS_CP == 0);
    if (int failed = CheckTableShape()) return failed;
    CHILD_CHECK(uppTbl[0x82] == 0x90 && lwrTbl[0x90] == 0x82);
    CHILD_CHECK(uppTbl[0x85] == 0xB7 && lwrTbl[0xB7] == 0x85);
    // The accented letter has its own weight between 'e' and 'f', so it sorts beside its base
    // letter though its byte value is far higher.
    CHILD_CHECK(collTbl[int('e')] < collTbl[0x82] && collTbl[0x82] < collTbl[int('f')]);

    bUChar e(0x82);
    CHILD_CHECK(e.IsLower() && !e.IsUpper());
    CHILD_CHECK(e.ToUpper().First() == 0x90);
    CHILD_CHECK(e.ICompare(bUChar(0x90)) == 0);
    // Ignoring case doesn't ignore the accent: e-acute equals its capital, 0x90, but comes after a
    // plain 'E'.
    CHILD_CHECK(e.ICompare(bUChar('f')) < 0 && e.ICompare(bUChar('E')) > 0);

    bString s("\x82t\x82");  // ete with acute accents
    CHILD_CHECK(s.GetOption(bStrNLS) == 1 && s.GetOption(bStrDBCS) == 0);
    CHILD_CHECK(s.ICompare("\x90T\x90", -1) == 0);
    CHILD_CHECK(s.ICompare("\x90T", -1) > 0);
    CHILD_CHECK(s.ICompare("f", -1) < 0);
    CHILD_CHECK(s.Compare("\x82t\x82", -1) == 0);
    // The first two bytes match; then 0x82 meets the terminating NUL, and 0x82 - 0 is returned.
    // Strings without national options give 1 in such a case.
    CHILD_CHECK(s.Compare("\x82t", -1) == 0x82);  // the byte difference at the end
    // The copy shares its text with s, and case conversion works in place, so each one shows the
    // conversion called on the other.
    bString copy(s);
    copy.SetToUpper();
    CHILD_CHECK(std::strcmp(s, "\x90T\x90") == 0);
    s.SetToLower();
    CHILD_CHECK(std::strcmp(copy, "\x82t\x82") == 0);

    // An array and not a pointer to a literal, since both functions rewrite the text in place and
    // return it.
    char text[] = "a\x87z";
    CHILD_CHECK(std::strcmp(_nlsStrupr(text), "A\x80Z") == 0);  // c-cedilla
    CHILD_CHECK(std::strcmp(_nlsStrlwr(text), "a\x87z") == 0);
    return 0;
}

// Two bytes map onto I on 857 (i and dotless i): the lower case is the lower byte.
TSR_CHILD(nls_857) {
    InitNLS();
    if (int failed = CheckTableShape()) return failed;
    // Both bytes upper-case to 'I', but 'I' can have one lower case. The dotless i therefore stays
    // itself when lower-cased.
    CHILD_CHECK(uppTbl[0x8D] == 'I' && uppTbl[int('i')] == 'I');
    CHILD_CHECK(lwrTbl[int('I')] == 'i');
    CHILD_CHECK(lwrTbl[0x8D] == 0x8D);
    return 0;
}

TSR_CHILD(nls_932) {
    InitNLS();
    CHILD_CHECK(fUseNLS == 1);
    CHILD_CHECK(fDBCS_CP == 1);
    if (int failed = CheckTableShape()) return failed;
    bString s("0123456789");
    CHILD_CHECK(s.GetOption(bStrDBCS) == 1);
    // Digits are single bytes on a double-byte code page too, so ten bytes are ten characters, and
    // a copy of 4 with its terminator holds three of them.
    CHILD_CHECK(s.CharCount() == 10);
    char out[8];
    s.CopyTo(out, 4, 1);
    CHILD_CHECK(std::strcmp(out, "012") == 0);
    return 0;
}

// Starts a child with TESSERA_CODEPAGE set (or unset for a null code page).
int RunWithCodePage(const char* child, const char* codePage) {
    const char* old = std::getenv("TESSERA_CODEPAGE");
    // The value is copied because the string getenv returned may be changed or freed by the setenv
    // or unsetenv below.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    if (codePage)
        setenv("TESSERA_CODEPAGE", codePage, 1);
    else
        unsetenv("TESSERA_CODEPAGE");
    // The child is started between setting and restoring the variable, so the test process has its
    // own environment back before it waits.
    pid_t pid = tsrtest::SpawnChild(child);
    if (saved)
        setenv("TESSERA_CODEPAGE", saved->c_str(), 1);
    else
        unsetenv("TESSERA_CODEPAGE");
    // A failed start gives -1, which no test takes for the expected 0.
    return pid > 0 ? tsrtest::WaitChild(pid, 20000) : -1;
}

// The tables are global to a process, so each code page gets a child of its own. This one has 850
// set, which shows that the variable alone fills nothing.
TEST(NlsTables, AreZeroBeforeInitNLS) { EXPECT_EQ(0, RunWithCodePage("nls_before_init", "850")); }

TEST(NlsTables, CodePage437) { EXPECT_EQ(0, RunWithCodePage("nls_437", "437")); }

TEST(NlsTables, CodePage850) { EXPECT_EQ(0, RunWithCodePage("nls_850", "850")); }

TEST(NlsTables, CodePage857) { EXPECT_EQ(0, RunWithCodePage("nls_857", "857")); }

TEST(NlsTables, CodePage932) { EXPECT_EQ(0, RunWithCodePage("nls_932", "932")); }

TEST(BUCharPtr, StepsOneByteACharacter) {
    const char* text = "abcdefghij";
    bUCharPtr p(text);
    EXPECT_EQ(10u, p.Length());
    EXPECT_EQ(10u, p.CharCount());
    bUCharPtr q = p + 3;
    EXPECT_EQ(text + 3, static_cast<const char*>(q));
    EXPECT_EQ('d', (*q).First());
    // Dereferencing gives the byte at the pointer and, as Second(), the one after it, even for
    // single-byte text.
    EXPECT_EQ('e', (*q).Second());
    q -= 3;
    EXPECT_EQ(text, static_cast<const char*>(q));
    q += 0;
    EXPECT_EQ(text, static_cast<const char*>(q));
    bUCharPtr a = p + 5;
    bUCharPtr b = p + 5;
    // A negative step with += must end where -= with the positive step does: 5 - 2 = 3 for both.
    a += -2;
    b -= 2;
    EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
    EXPECT_EQ(text + 7, static_cast<const char*>((p + 9) - 2));
    // Length and count run from the pointer to the NUL: 10 - 3 = 7 here, and 0 at the end.
    EXPECT_EQ(7u, (p + 3).CharCount());
    EXPECT_EQ(0u, (p + 10).Length());
}

TEST(BUChar, ValuesAndAssignment) {
    bUChar c;
    c = static_cast<unsigned short>(0x4241);  // low byte first
    EXPECT_EQ('A', c.First());
    EXPECT_EQ('B', c.Second());
    c = 'x';
    EXPECT_EQ('x', c.First());
    EXPECT_EQ('B', c.Second());  // a single-byte character leaves the second byte
    EXPECT_FALSE(c.IsDoubleByte());
    EXPECT_EQ('x' - 'a', c.Compare(bUChar('a')));
    // The second byte takes no part for a single-byte character: c still holds 'B' there, yet
    // equals 'x' with 'Q'.
    EXPECT_EQ(0, c.Compare(bUChar('x', 'Q')));
    // Bytes are taken as unsigned, so the result is 233 - 101 = 132 and not negative.
    EXPECT_EQ(0xE9 - 'e', bUChar(0xE9).Compare(static_cast<unsigned char>('e')));
    EXPECT_EQ(0, bUChar('q').ICompare(bUChar('q')));
}

}  // namespace
