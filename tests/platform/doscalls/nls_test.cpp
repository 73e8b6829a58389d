// National language support: case mapping, collation, lead bytes, the code
// page list and the process settings read from the environment.
#include "platform/doscalls/nls.h"

#include <os2/doscalls.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "child.h"

namespace {

// Reads the full weight table of a code page: entry b is the sort weight of byte b. The checks do
// not stop the caller, so after a failed call the table still has 256 entries, zero where nothing
// was written, and indexing it stays in bounds.
std::vector<UCHAR> Collation(ULONG codePage) {
    COUNTRYCODE cc = {0, codePage};
    std::vector<UCHAR> table(256);
    ULONG length = 0;
    EXPECT_EQ(NO_ERROR, DosQueryCollate(256, &cc, reinterpret_cast<PCHAR>(table.data()), &length));
    EXPECT_EQ(256u, length);
    return table;
}

// The call maps in place, so it rewrites this function's own copy of the byte, which is then
// returned. With a length of 1 a lead byte has no trail byte in range and counts as a single byte.
UCHAR Upper(ULONG codePage, UCHAR byte) {
    COUNTRYCODE cc = {0, codePage};
    EXPECT_EQ(NO_ERROR, DosMapCase(1, &cc, reinterpret_cast<PCHAR>(&byte)));
    return byte;
}

// A row whose two bytes are equal states that the byte has to stay as it is.
struct CaseCase {
    ULONG codePage;
    UCHAR byte;
    UCHAR upper;
};

TEST(NlsMapCase, MapsLettersOfEachCodePage) {
    const CaseCase cases[] = {
        {437, 'a', 'A'},    {437, 'z', 'Z'},   {437, '5', '5'}, {437, 0x82, 0x90},  // e-acute
        {437, 0x85, 0x85},                      // a-grave: no A-grave in 437
        {850, 0x82, 0x90},                      // e-acute
        {850, 0x81, 0x9A},                      // u-umlaut
        {850, 0x87, 0x80},                      // c-cedilla
        {850, 0x85, 0xB7},                      // a-grave
        {850, 0xE1, 0xE1},                      // sharp s has no single upper case
        {852, 0xA5, 0xA4},                      // a-ogonek
        {857, 0x8D, 'I'},                       // dotless i
        {860, 0x84, 0x8E},                      // a-tilde
        {865, 0x9B, 0x9D},                      // o-slash
        {866, 0xA0, 0x80},                      // Cyrillic a
        {866, 0xE0, 0x90},                      // Cyrillic er
        {866, 0xEF, 0x9F},                      // Cyrillic ya
        {866, 0x80, 0x80},                      // Cyrillic capital A stays
        {1252, 0xE9, 0xC9},                     // e-acute
        {1252, 0xFF, 0x9F},                     // y-diaeresis
        {1252, 0x9A, 0x8A},                     // s-caron
        {1252, 0xDF, 0xDF},                     // sharp s
        {932, 'q', 'Q'},    {932, 0xB1, 0xB1},  // half-width katakana: no case
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.upper, Upper(c.codePage, c.byte))
            << "code page " << c.codePage << " byte " << int(c.byte);
}

// Only the 26 small letters move, each down by 32: 97 becomes 65. The neighbours 96 and 123 have
// to stay, which catches a range that is one too wide.
TEST(NlsMapCase, AsciiUpperCasingOn437) {
    for (int b = 0; b < 128; ++b)
        EXPECT_EQ((b >= 'a' && b <= 'z') ? b - 32 : b, Upper(437, static_cast<UCHAR>(b))) << b;
}

TEST(NlsMapCase, LeavesDoubleByteCharactersAlone) {
    // 0x82 0x61 is one double-byte character; the lone 'a' after it is mapped.
    char text[] = "\x82\x61\x61";
    // The trail byte 0x61 is also the code of 'a', so mapping byte by byte would turn the pair
    // into 0x82 0x41, a different character.
    COUNTRYCODE cc = {81, 932};
    ASSERT_EQ(NO_ERROR, DosMapCase(3, &cc, text));
    EXPECT_EQ(0, std::memcmp(text, "\x82\x61\x41", 3));
    // A lead byte in the last position has no trail byte in range: it is mapped as a byte.
    char last[] = "a\x82";
    ASSERT_EQ(NO_ERROR, DosMapCase(2, &cc, last));
    EXPECT_EQ(0, std::memcmp(last, "A\x82", 2));
}

// Four letters with a length of 2 show that the count, not the NUL, ends the work. A length of 0
// touches no byte, so a null text is accepted then, while the same null with a length of 3 is
// refused in RefusesNullArguments.
TEST(NlsMapCase, MapsOnlyTheGivenLength) {
    char text[] = "abcd";
    COUNTRYCODE cc = {0, 437};
    ASSERT_EQ(NO_ERROR, DosMapCase(2, &cc, text));
    EXPECT_STREQ("ABcd", text);
    EXPECT_EQ(NO_ERROR, DosMapCase(0, &cc, nullptr));
}

struct BadCall {
    COUNTRYCODE cc;
    APIRET rc;
};

TEST(NlsCountryCode, RefusesUnknownCountriesAndCodePages) {
    const BadCall cases[] = {
        {{999, 0}, ERROR_NLS_NO_CTRY_CODE},
        {{0, 12345}, ERROR_INVALID_CODE_PAGE},
        {{0, 1208}, ERROR_INVALID_CODE_PAGE},
        {{49, 4}, ERROR_INVALID_CODE_PAGE},
    };
    for (const auto& c : cases) {
        COUNTRYCODE cc = c.cc;
        char text[4] = "abc";
        UCHAR table[256];
        // No query in this test may store a length, so finding 77 again shows that a refused call
        // leaves the caller's variable alone, just as the text stays "abc".
        ULONG length = 77;
        EXPECT_EQ(c.rc, DosMapCase(3, &cc, text));
        EXPECT_STREQ("abc", text);
        EXPECT_EQ(c.rc, DosQueryCollate(256, &cc, reinterpret_cast<PCHAR>(table), &length));
        EXPECT_EQ(77u, length);
        EXPECT_EQ(c.rc, DosQueryDBCSEnv(12, &cc, reinterpret_cast<PCHAR>(table)));
    }
}

// Each call has exactly one null pointer and otherwise usable arguments, so the refusal can only
// come from that pointer.
TEST(NlsCountryCode, RefusesNullArguments) {
    COUNTRYCODE cc = {0, 0};
    char buffer[256];
    ULONG length = 0;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosMapCase(3, nullptr, buffer));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosMapCase(3, &cc, nullptr));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCollate(256, nullptr, buffer, &length));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCollate(256, &cc, nullptr, &length));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCollate(256, &cc, buffer, nullptr));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryDBCSEnv(12, nullptr, buffer));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryDBCSEnv(12, &cc, nullptr));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCp(4, nullptr, &length));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCp(4, reinterpret_cast<PULONG>(buffer), nullptr));
}

// 256 entries that set 256 different flags hold each value from 0 to 255 once. Two bytes of equal
// weight would leave a flag unset and the count at 255 or less, so no two bytes may tie in a sort.
TEST(NlsCollate, EveryTableIsAPermutation) {
    for (ULONG codePage : {437u, 850u, 852u, 857u, 860u, 863u, 865u, 866u, 1252u, 932u}) {
        std::vector<UCHAR> table = Collation(codePage);
        std::vector<bool> seen(256);
        for (UCHAR weight : table) seen[weight] = true;
        EXPECT_EQ(256, std::count(seen.begin(), seen.end(), true)) << codePage;
    }
}

struct Order {
    ULONG codePage;
    std::vector<UCHAR> bytes;  // in ascending weight
};

TEST(NlsCollate, NationalLettersSortBesideTheirBaseLetters) {
    const Order cases[] = {
        {437, {'0', '9', 'A', 'a', 'B', 'Z', 'z', '['}},
        {850, {'A', 'a', 0xB7, 0x85, 'B'}},   // A a A-grave a-grave B
        {850, {'E', 'e', 0x90, 0x82, 'F'}},   // E e E-acute e-acute F
        {850, {'S', 's', 0xE1, 'T'}},         // sharp s after s
        {1252, {'C', 'c', 0xC7, 0xE7, 'D'}},  // C-cedilla
        {1252, {'N', 'n', 0xD1, 0xF1, 'O'}},
        {866, {'z', 0x80, 0xA0, 0x81, 0xA1}},  // Cyrillic after Latin, case partners together
        {865, {'O', 'o', 0x9D, 0x9B, 'P'}},    // O-slash
    };
    for (const auto& c : cases) {
        std::vector<UCHAR> table = Collation(c.codePage);
        // Only neighbours are compared; less-than is transitive, so that proves the whole row. For
        // A, a, 0xB7, 0x85, B four comparisons are enough. Other bytes may still lie between two
        // neighbours.
        for (size_t i = 1; i < c.bytes.size(); ++i)
            EXPECT_LT(table[c.bytes[i - 1]], table[c.bytes[i]])
                << "code page " << c.codePage << ": " << int(c.bytes[i - 1]) << " before "
                << int(c.bytes[i]);
    }
}

TEST(NlsCollate, ShortBufferIsTruncatedWithoutOverrun) {
    COUNTRYCODE cc = {0, 850};
    // The buffer is 20 bytes longer than the size passed to the call, so a write past entry 99
    // destroys a '#' and shows in the loop below.
    std::vector<char> buffer(120, '#');
    ULONG length = 0;
    EXPECT_EQ(ERROR_NLS_TABLE_TRUNCATED, DosQueryCollate(100, &cc, buffer.data(), &length));
    EXPECT_EQ(100u, length);
    for (size_t i = 100; i < buffer.size(); ++i) EXPECT_EQ('#', buffer[i]);
    // The truncated answer has to be the plain beginning of the full table, so its weights mean
    // the same as in a complete one.
    std::vector<UCHAR> full = Collation(850);
    EXPECT_EQ(0, std::memcmp(buffer.data(), full.data(), 100));
}

// The expected bytes before zero filling: pairs of first and last lead byte, then a pair of zeros
// as the end. A code page without lead bytes has the end pair alone.
struct LeadCase {
    ULONG codePage;
    std::vector<UCHAR> env;
};

TEST(NlsDbcsEnv, ReportsLeadByteRanges) {
    const LeadCase cases[] = {
        {850, {0, 0}},
        {437, {0, 0}},
        {932, {0x81, 0x9F, 0xE0, 0xFC, 0, 0}},
        {936, {0x81, 0xFE, 0, 0}},
        {950, {0xA1, 0xF9, 0, 0}},
    };
    for (const auto& c : cases) {
        COUNTRYCODE cc = {0, c.codePage};
        std::vector<UCHAR> buffer(12, 0xEE);
        ASSERT_EQ(NO_ERROR, DosQueryDBCSEnv(12, &cc, reinterpret_cast<PCHAR>(buffer.data())))
            << c.codePage;
        // The call has to fill the rest of the buffer with zeros too. For 932 two ranges and the
        // end take 6 bytes, and the other 6 must have lost their 0xEE.
        std::vector<UCHAR> expected = c.env;
        expected.resize(12, 0);
        EXPECT_EQ(expected, buffer) << c.codePage;
    }
}

TEST(NlsDbcsEnv, ShortBufferKeepsWholePairsAndTheEnd) {
    COUNTRYCODE cc = {0, 932};
    UCHAR buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(ERROR_NLS_TABLE_TRUNCATED, DosQueryDBCSEnv(5, &cc, reinterpret_cast<PCHAR>(buffer)));
    // Five bytes hold one range and the end pair; the second range would leave no room for a whole
    // end pair, so it is dropped and the fifth byte is zeroed. The last three bytes lie beyond the
    // size given and keep 0xEE.
    const UCHAR expected[8] = {0x81, 0x9F, 0, 0, 0, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof buffer));
    EXPECT_EQ(ERROR_NLS_TABLE_TRUNCATED, DosQueryDBCSEnv(1, &cc, reinterpret_cast<PCHAR>(buffer)));
    EXPECT_EQ(0, buffer[0]);
    // The buffer is not refilled between the calls: 0x9F is left from the first one and shows that
    // a size of 1 writes one zero and nothing more.
    EXPECT_EQ(0x9F, buffer[1]);
}

TEST(NlsQueryCp, ListsTheProcessCodePageFirst) {
    // The last entry is a marker: the list has three entries, 12 bytes, and must not reach it.
    ULONG list[4] = {0, 0, 0, 0xEEEE};
    ULONG length = 0;
    ASSERT_EQ(NO_ERROR, DosQueryCp(sizeof list, list, &length));
    EXPECT_EQ(3 * sizeof(ULONG), length);
    EXPECT_EQ(tsr::dos::ProcessCodePage(), list[0]);
    EXPECT_EQ(list[0], list[1]);  // the process runs with its first prepared code page
    EXPECT_NE(list[1], list[2]);
    EXPECT_EQ(0xEEEEu, list[3]);

    // Room for a single entry is a valid request, not a truncation error: the call succeeds with
    // the process code page alone. Only a size below one entry, such as 3 bytes, fails, and it
    // reports a length of 0.
    ULONG one[2] = {0, 0xEEEE};
    EXPECT_EQ(NO_ERROR, DosQueryCp(sizeof(ULONG), one, &length));
    EXPECT_EQ(sizeof(ULONG), length);
    EXPECT_EQ(list[0], one[0]);
    EXPECT_EQ(0xEEEEu, one[1]);

    EXPECT_EQ(ERROR_CPLIST_TOO_SMALL, DosQueryCp(3, one, &length));
    EXPECT_EQ(0u, length);
}

// ---- Settings from the environment, read in a child process ---------------

const char* const kSettingNames[] = {"TESSERA_CODEPAGE", "TESSERA_COUNTRY", "LC_ALL", "LC_CTYPE",
                                     "LANG"};

// Sets the five settings for the children started while it lives (a null
// value unsets one) and restores them afterwards.
class SettingsForChild {
public:
    explicit SettingsForChild(const std::vector<const char*>& values) {
        for (size_t i = 0; i < std::size(kSettingNames); ++i) {
            // The old value is copied into a string before Apply runs, because changing the
            // variable may invalidate the pointer from getenv. Settings past the end of values are
            // unset, so an empty list clears all five and nothing from the tester's own
            // environment reaches the child.
            const char* old = std::getenv(kSettingNames[i]);
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            Apply(kSettingNames[i], i < values.size() ? values[i] : nullptr);
        }
    }
    ~SettingsForChild() {
        for (size_t i = 0; i < saved_.size(); ++i)
            Apply(kSettingNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void Apply(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Entry i belongs to kSettingNames[i]. An empty optional means the variable was not set, which
    // differs from one set to an empty string.
    std::vector<std::optional<std::string>> saved_;
};

// The arguments are the expected country and code page in decimal. Room for one entry makes
// DosQueryCp answer with the process code page alone. The exit code is 0 for a match, 1 for a
// mismatch and 2 for a wrong argument count.
TSR_CHILD(nls_settings) {
    if (args.size() != 2) return 2;
    ULONG country = std::strtoul(args[0].c_str(), nullptr, 10);
    ULONG codePage = std::strtoul(args[1].c_str(), nullptr, 10);
    ULONG current = 0, length = 0;
    DosQueryCp(sizeof current, &current, &length);
    if (tsr::dos::ProcessCountry() != country || current != codePage) {
        std::fprintf(stderr, "got country %u code page %u\n", tsr::dos::ProcessCountry(), current);
        return 1;
    }
    return 0;
}

struct SettingsCase {
    std::vector<const char*> values;  // TESSERA_CODEPAGE, TESSERA_COUNTRY, LC_ALL, LC_CTYPE, LANG
    ULONG country;
    ULONG codePage;
};

// The rows fix the precedence. TESSERA_CODEPAGE and TESSERA_COUNTRY each override their own half
// of the locale: 866 with de_DE gives country 49 but code page 866. LC_ALL wins over LANG, so
// fr_FR gives 33. Values that are not a known number, such as "4x9" or "999", count as not set and
// leave the defaults 1 and 437.
TEST(NlsSettings, ComeFromTheEnvironment) {
    const SettingsCase cases[] = {
        {{}, 1, 437},
        {{"850", "49"}, 49, 850},
        {{"866", nullptr, nullptr, nullptr, "de_DE.UTF-8"}, 49, 866},
        {{"abc", "4x9"}, 1, 437},
        {{"12345", "999"}, 1, 437},
        {{"-850", "0"}, 1, 437},
        {{nullptr, nullptr, "de_DE.UTF-8"}, 49, 850},
        {{nullptr, nullptr, "fr_FR.UTF-8", nullptr, "de_DE.UTF-8"}, 33, 850},
        {{nullptr, nullptr, nullptr, "pt_PT.ISO-8859-1"}, 351, 860},
        {{nullptr, nullptr, nullptr, nullptr, "ru_RU.CP866"}, 7, 866},
        {{nullptr, nullptr, nullptr, nullptr, "ja_JP.SJIS"}, 81, 932},
        {{nullptr, nullptr, nullptr, nullptr, "en_US.IBM-850"}, 1, 850},
        {{nullptr, nullptr, "C.UTF-8"}, 1, 437},
        {{nullptr, nullptr, "xx_QQ.BOGUS@euro"}, 1, 437},
        {{nullptr, "44", "POSIX"}, 44, 437},
    };
    for (const auto& c : cases) {
        pid_t pid = -1;
        {
            // The inner block restores the test's own environment as soon as the child is started,
            // before the wait. The child gets the expected pair as arguments and does the
            // comparison itself.
            SettingsForChild settings(c.values);
            pid = tsrtest::SpawnChild("nls_settings",
                                      {std::to_string(c.country), std::to_string(c.codePage)});
        }
        ASSERT_GT(pid, 0);
        EXPECT_EQ(0, tsrtest::WaitChild(pid, 20000))
            << "case for country " << c.country << " code page " << c.codePage;
    }
}

}  // namespace
