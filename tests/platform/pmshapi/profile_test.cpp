// The Prf calls: values, lists, deletion, sizes, buffers and bad input.
#include <functional>
#include <string.h>
#include <sys/stat.h>
#include <vector>

#include "profilefixture.h"

using tsr::pm::LastError;
using tsr::pm::RecordError;

namespace {

using Profile = ProfileFolder;

std::vector<std::string> Names(const char* block) {
    std::vector<std::string> names;
    for (const char* name = block; *name; name += strlen(name) + 1) names.push_back(name);
    return names;
}

// The name list of hini's app (null: of the applications).
std::vector<std::string> List(HINI hini, const char* app) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, app, nullptr, &size) || size == 0) return {};
    std::vector<char> block(size + 8, 'x');
    EXPECT_EQ(PrfQueryProfileString(hini, app, nullptr, nullptr, block.data(), size), size);
    EXPECT_EQ(block[size - 1], '\0');
    EXPECT_EQ(block[size - 2], '\0');
    return Names(block.data());
}

TEST_F(Profile, TextValuesComeBackExactly) {
    const std::string values[] = {"plain",
                                  "",
                                  "a=b [c] ]",
                                  "  leading and trailing  ",
                                  "tab\there",
                                  "line\nbreak\r\n",
                                  "back\\slash \\x41",
                                  "#not binary",
                                  ";not a comment",
                                  "high \xE9\xFC\xFF bytes",
                                  std::string(3000, 'w')};
    int n = 0;
    for (const std::string& value : values) {
        std::string key = "key " + std::to_string(n++);
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", key.c_str(), value.c_str()));
    }
    n = 0;
    for (const std::string& value : values) {
        std::string key = "key " + std::to_string(n++);
        std::vector<char> buffer(4000);
        EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", key.c_str(), nullptr,
                                        buffer.data(), 4000),
                  value.size() + 1);
        EXPECT_EQ(std::string(buffer.data()), value) << key;
        ULONG size = 0;
        EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "App", key.c_str(), &size));
        EXPECT_EQ(size, value.size() + 1);
    }
}

TEST_F(Profile, NamesWithSpecialCharactersComeBackExactly) {
    const char* apps[] = {"[App]", "a=b", " spaced ", "#hash", ";semi", "back\\slash", "tab\t"};
    for (const char* app : apps) {
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, app, app, "v"));
        EXPECT_EQ(Text(HINI_USERPROFILE, app, app), "v") << app;
    }
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr),
              std::vector<std::string>(std::begin(apps), std::end(apps)));
}

TEST_F(Profile, BinaryDataComesBackExactly) {
    const unsigned char bytes[] = {0, 1, 2, 0xFF, '=', '\n', 0, 'x'};
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "App", "bin", (PVOID)bytes, sizeof bytes));
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "App", "empty", (PVOID) "", 0));
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "App", "raw", (PVOID) "abc", 3));

    unsigned char out[32];
    ULONG length = sizeof out;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "App", "bin", out, &length));
    ASSERT_EQ(length, sizeof bytes);
    EXPECT_EQ(memcmp(out, bytes, sizeof bytes), 0);

    length = sizeof out;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "App", "empty", out, &length));
    EXPECT_EQ(length, 0u);

    // Data without a NUL reads as text with one added.
    char text[8];
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "raw", nullptr, text, sizeof text),
              4u);
    EXPECT_STREQ(text, "abc");

    // A text value is data ending in its NUL.
    PrfWriteProfileString(HINI_USERPROFILE, "App", "text", "hi");
    length = sizeof out;
    ASSERT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "App", "text", out, &length));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(memcmp(out, "hi", 3), 0);
}

TEST_F(Profile, ListsApplicationsAndKeysInOrder) {
    EXPECT_TRUE(List(HINI_USERPROFILE, nullptr).empty());
    ULONG size = 99;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    EXPECT_EQ(size, 0u);

    PrfWriteProfileString(HINI_USERPROFILE, "Zeta", "k2", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "Alpha", "k1", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "Zeta", "k1", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "Zeta", "k2", "changed");
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(List(HINI_USERPROFILE, "Zeta"), (std::vector<std::string>{"k2", "k1"}));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    EXPECT_EQ(size, sizeof "Zeta" + sizeof "Alpha" + 1);

    // Names are case-sensitive.
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "zeta", nullptr, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(LastError(), ULONG{PMERR_NOT_IN_IDX});
}

TEST_F(Profile, DeletesKeysAndApplications) {
    PrfWriteProfileString(HINI_USERPROFILE, "A", "k1", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "A", "k2", "2");
    PrfWriteProfileString(HINI_USERPROFILE, "B", "k1", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "C", "k1", "1");

    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "A", "k1", nullptr));
    EXPECT_EQ(List(HINI_USERPROFILE, "A"), std::vector<std::string>{"k2"});
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "A", "k2", nullptr, 5));
    // The last key gone, the application is gone.
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), (std::vector<std::string>{"B", "C"}));

    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "B", nullptr, "ignored"));
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), std::vector<std::string>{"C"});
    EXPECT_EQ(Text(HINI_USERPROFILE, "B", "k1"), "");

    // Deleting what is not there succeeds and changes nothing.
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "Nope", nullptr, nullptr));
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "C", "nope", nullptr));
    EXPECT_EQ(List(HINI_USERPROFILE, "C"), std::vector<std::string>{"k1"});
}

TEST_F(Profile, MissingValuesGiveTheDefault) {
    PrfWriteProfileString(HINI_USERPROFILE, "App", "there", "x");
    char buffer[16];
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "gone", "dflt", buffer, sizeof buffer),
              5u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(
        PrfQueryProfileString(HINI_USERPROFILE, "Gone", "gone", nullptr, buffer, sizeof buffer),
        0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LastError(), ULONG{PMERR_NOT_IN_IDX});

    ULONG size = 77;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "App", "gone", &size));
    EXPECT_EQ(size, 0u);
    ULONG length = sizeof buffer;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "App", "gone", buffer, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "gone", -5), -5);
}

TEST_F(Profile, IntegersAreTheLeadingSignedDecimal) {
    struct Case {
        const char* text;
        LONG expected;
    } cases[] = {{"42", 42},
                 {"-17abc", -17},
                 {"  +8", 8},
                 {"0x10", 0},
                 {"abc", 99},
                 {"", 99},
                 {"-", 99},
                 {"-2147483648", INT32_MIN},
                 {"2147483647", INT32_MAX},
                 {"2147483648", 99},
                 {"-99999999999999999999", 99}};
    for (const Case& c : cases) {
        PrfWriteProfileString(HINI_USERPROFILE, "App", "n", c.text);
        EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, "App", "n", 99), c.expected) << c.text;
    }
}

TEST_F(Profile, ValuesAreCutToTheBufferNeverPastIt) {
    std::string longText(300, 'a');
    PrfWriteProfileString(HINI_USERPROFILE, "App", "long", longText.c_str());

    char buffer[260];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "long", "", buffer, 256), 256u);
    EXPECT_EQ(strlen(buffer), 255u);
    EXPECT_EQ(std::string(buffer + 256, 4), "####");

    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "long", "", buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'a');

    // A default is cut the same way.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", "none", "abcdef", buffer, 4), 4u);
    EXPECT_STREQ(buffer, "abc");

    // Data: copied as far as it fits, and reported as cut.
    memset(buffer, '#', sizeof buffer);
    ULONG length = 10;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "App", "long", buffer, &length));
    EXPECT_EQ(LastError(), ULONG{PMERR_BUFFER_TOO_SMALL});
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::string(buffer, 11), std::string(10, 'a') + "#");
}

TEST_F(Profile, ACutNameListKeepsWholeNames) {
    PrfWriteProfileString(HINI_USERPROFILE, "App", "one", "1");
    PrfWriteProfileString(HINI_USERPROFILE, "App", "two", "2");
    PrfWriteProfileString(HINI_USERPROFILE, "App", "three", "3");
    char buffer[32];
    struct Case {
        ULONG size;
        ULONG written;
        std::vector<std::string> names;
    } cases[] = {{1, 1, {}},
                 {4, 1, {}},
                 {5, 5, {"one"}},
                 {8, 5, {"one"}},
                 {9, 9, {"one", "two"}},
                 {14, 9, {"one", "two"}},
                 {15, 15, {"one", "two", "three"}},
                 {32, 15, {"one", "two", "three"}}};
    for (const Case& c : cases) {
        memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, "App", nullptr, nullptr, buffer, c.size),
                  c.written)
            << c.size;
        EXPECT_EQ(Names(buffer), c.names) << c.size;
        if (c.size < sizeof buffer) {
            EXPECT_EQ(buffer[c.size], '#') << c.size;
        }
    }
}

TEST_F(Profile, BadInputFailsWithAnError) {
    HINI closed = PrfOpenProfile(0, (root_ + "/named.ini").c_str());
    ASSERT_NE(closed, 0u);
    ASSERT_TRUE(PrfCloseProfile(closed));
    char buffer[8];
    ULONG length = sizeof buffer;
    std::string folder = root_, noFolder = root_ + "/no/such.ini";
    struct Case {
        const char* what;
        std::function<bool()> fails;
        ULONG error;
    } cases[] = {
        {"write, no app",
         [&] { return !PrfWriteProfileString(HINI_USERPROFILE, nullptr, "k", "v"); },
         PMERR_INVALID_PARM},
        {"write, empty app", [&] { return !PrfWriteProfileString(HINI_USERPROFILE, "", "k", "v"); },
         PMERR_INVALID_PARM},
        {"write, empty key", [&] { return !PrfWriteProfileString(HINI_USERPROFILE, "A", "", "v"); },
         PMERR_INVALID_PARM},
        {"data, no app",
         [&] { return !PrfWriteProfileData(HINI_USERPROFILE, nullptr, "k", buffer, 1); },
         PMERR_INVALID_PARM},
        {"string, no buffer",
         [&] { return PrfQueryProfileString(HINI_USERPROFILE, "A", "k", "d", nullptr, 8) == 0; },
         PMERR_INVALID_PARM},
        {"string, size 0",
         [&] { return PrfQueryProfileString(HINI_USERPROFILE, "A", "k", "d", buffer, 0) == 0; },
         PMERR_INVALID_PARM},
        {"string, empty key",
         [&] { return PrfQueryProfileString(HINI_USERPROFILE, "A", "", nullptr, buffer, 8) == 0; },
         PMERR_INVALID_PARM},
        {"size, no result",
         [&] { return !PrfQueryProfileSize(HINI_USERPROFILE, "A", "k", nullptr); },
         PMERR_INVALID_PARM},
        {"data, no buffer",
         [&] {
             return !PrfQueryProfileData(HINI_USERPROFILE, "A", "k", nullptr, &length) &&
                    length == 0;
         },
         PMERR_INVALID_PARM},
        {"data, no length",
         [&] { return !PrfQueryProfileData(HINI_USERPROFILE, "A", "k", buffer, nullptr); },
         PMERR_INVALID_PARM},
        {"int, no key", [&] { return PrfQueryProfileInt(HINI_USERPROFILE, "A", nullptr, 3) == 3; },
         PMERR_INVALID_PARM},
        {"closed handle, write", [&] { return !PrfWriteProfileString(closed, "A", "k", "v"); },
         PMERR_INVALID_HINI},
        {"closed handle, size",
         [&] { return !PrfQueryProfileSize(closed, nullptr, nullptr, &length); },
         PMERR_INVALID_HINI},
        {"forged handle", [&] { return PrfQueryProfileInt(0x12345, "A", "k", 3) == 3; },
         PMERR_INVALID_HINI},
        {"close twice", [&] { return !PrfCloseProfile(closed); }, PMERR_INVALID_HINI},
        {"close the combined profile", [&] { return !PrfCloseProfile(HINI_PROFILE); },
         PMERR_INVALID_HINI},
        {"close the user profile", [&] { return !PrfCloseProfile(HINI_USERPROFILE); },
         PMERR_INVALID_HINI},
        {"open, no name", [&] { return PrfOpenProfile(0, nullptr) == 0; }, PMERR_INVALID_PARM},
        {"open, a folder", [&] { return PrfOpenProfile(0, folder.c_str()) == 0; },
         PMERR_INI_OPEN_FAIL},
        {"open, no such folder", [&] { return PrfOpenProfile(0, noFolder.c_str()) == 0; },
         PMERR_INI_OPEN_FAIL},
    };
    for (const Case& c : cases) {
        RecordError(0);
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(LastError(), c.error) << c.what;
    }
    // Nothing was written by the failing calls.
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(Profile, TheCombinedProfileReadsUserThenSystem) {
    PrfWriteProfileString(HINI_SYSTEMPROFILE, "App", "both", "system");
    PrfWriteProfileString(HINI_SYSTEMPROFILE, "App", "sysonly", "7");
    PrfWriteProfileString(HINI_SYSTEMPROFILE, "SysApp", "k", "s");
    PrfWriteProfileString(HINI_USERPROFILE, "App", "both", "user");
    PrfWriteProfileString(HINI_USERPROFILE, "App", "useronly", "u");

    EXPECT_EQ(Text(HINI_PROFILE, "App", "both"), "user");
    EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "App", "sysonly", 0), 7);
    // The system profile brings the national settings along.
    EXPECT_EQ(List(HINI_PROFILE, nullptr),
              (std::vector<std::string>{"App", "PM_National", "SysApp"}));
    EXPECT_EQ(List(HINI_PROFILE, "App"), (std::vector<std::string>{"both", "useronly", "sysonly"}));
    EXPECT_EQ(List(HINI_SYSTEMPROFILE, "App"), (std::vector<std::string>{"both", "sysonly"}));

    // Writes and deletions through the combined profile touch the user profile only.
    EXPECT_TRUE(PrfWriteProfileString(HINI_PROFILE, "App", "sysonly", "8"));
    EXPECT_EQ(Text(HINI_SYSTEMPROFILE, "App", "sysonly"), "7");
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "sysonly"), "8");
    EXPECT_TRUE(PrfWriteProfileString(HINI_PROFILE, "App", "both", nullptr));
    EXPECT_EQ(Text(HINI_PROFILE, "App", "both"), "system");
}

TEST_F(Profile, ProfilesAreMadeOnTheFirstWrite) {
    EXPECT_EQ(Text(HINI_PROFILE, "App", "k"), "");
    EXPECT_FALSE(std::filesystem::exists(dir_));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "App", "k", "v"));
    EXPECT_EQ(ReadText(UserFile()), "[App]\nk=v\n");
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
}

TEST_F(Profile, ANamedProfileIsTheGivenFile) {
    std::string path = root_ + "/mine.ini";
    HINI first = PrfOpenProfile(0, path.c_str());
    HINI second = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(path));

    ASSERT_TRUE(PrfWriteProfileString(first, "App", "k", "one"));
    EXPECT_EQ(Text(second, "App", "k"), "one");
    EXPECT_EQ(Text(HINI_PROFILE, "App", "k"), "");
    EXPECT_NE(ReadText(path).find("k=one"), std::string::npos);

    EXPECT_TRUE(PrfCloseProfile(first));
    EXPECT_EQ(Text(second, "App", "k"), "one");
    // A later handle in the same slot does not revive the closed one.
    HINI third = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(third, 0u);
    EXPECT_NE(third, first);
    EXPECT_FALSE(PrfWriteProfileString(first, "App", "k", "two"));
    EXPECT_TRUE(PrfCloseProfile(second));
    EXPECT_TRUE(PrfCloseProfile(third));
}

TEST_F(Profile, ReplacingKeepsTheFileMode) {
    std::string path = root_ + "/mode.ini";
    HINI hini = PrfOpenProfile(0, path.c_str());
    ASSERT_NE(hini, 0u);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(PrfWriteProfileString(hini, "App", "k", "v"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    PrfCloseProfile(hini);
}

}  // namespace
