// The Prf calls: values, lists, deletion, sizes, buffers and bad input.
#include <os2/tsrstr.h>

#include <functional>
#include <string.h>
#include <sys/stat.h>
#include <vector>

#include "profilefixture.h"

using tsr::pm::LastError;
using tsr::pm::RecordError;

namespace {

using Profile = ProfileFolder;

// Splits a list of NUL-terminated names by stepping over each name and its NUL until an empty
// name. The block must therefore end in one more NUL: "one\0two\0\0" gives {"one", "two"}, and a
// block that starts with a NUL gives no names.
std::vector<std::string> Names(const char* block) {
    std::vector<std::string> names;
    for (const char* name = block; *name; name += strlen(name) + 1) names.push_back(name);
    return names;
}

// The name list of hini's app (null: of the applications).
std::vector<std::string> List(HINI hini, const char* app) {
    // The size is asked first and then passed as the exact buffer size, so the two calls must
    // agree on the length. A failed size query and an empty list both give {}, so a test that has
    // to tell them apart calls PrfQueryProfileSize itself.
    ULONG size = 0;
    if (!PrfQueryProfileSize(hini, tsr::Psz(app), nullptr, &size) || size == 0) return {};
    // Filled with 'x' so that the two NUL checks below can pass only if the call wrote those
    // bytes.
    std::vector<char> block(size + 8, 'x');
    EXPECT_EQ(PrfQueryProfileString(hini, tsr::Psz(app), nullptr, nullptr, block.data(), size),
              size);
    // The last byte ends the list and the one before it ends the last name.
    EXPECT_EQ(block[size - 1], '\0');
    EXPECT_EQ(block[size - 2], '\0');
    return Names(block.data());
}

TEST_F(Profile, TextValuesComeBackExactly) {
    // A profile file holds lines such as "[App]" and "k=v", so these values carry what could upset
    // that form: brackets, equal signs, outer blanks, line breaks and bytes above 0x7F. The text
    // \x41 is a backslash and three characters here and must not come back as "A".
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
    // The eleven values go under "key 0" to "key 10". All are written before the first is read, so
    // a value that damages its neighbours in the file is noticed too.
    int n = 0;
    for (const std::string& value : values) {
        std::string key = "key " + std::to_string(n++);
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz(key.c_str()),
                                          tsr::Psz(value.c_str())));
    }
    // Counting starts again so that each value meets the key it was written under.
    n = 0;
    for (const std::string& value : values) {
        std::string key = "key " + std::to_string(n++);
        // Larger than the longest value, which takes 3001 bytes with its NUL, so nothing is cut
        // here. The returned count includes the NUL: "plain" gives 6 and the empty value gives 1.
        std::vector<char> buffer(4000);
        EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz(key.c_str()),
                                        nullptr, buffer.data(), 4000),
                  value.size() + 1);
        EXPECT_EQ(std::string(buffer.data()), value) << key;
        ULONG size = 0;
        EXPECT_TRUE(
            PrfQueryProfileSize(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz(key.c_str()), &size));
        EXPECT_EQ(size, value.size() + 1);
    }
}

TEST_F(Profile, NamesWithSpecialCharactersComeBackExactly) {
    const char* apps[] = {"[App]", "a=b", " spaced ", "#hash", ";semi", "back\\slash", "tab\t"};
    // Each name serves both as application and as key, since the two stand in different places in
    // the file.
    for (const char* app : apps) {
        ASSERT_TRUE(
            PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz(app), tsr::Psz(app), tsr::Psz("v")));
        EXPECT_EQ(Text(HINI_USERPROFILE, app, app), "v") << app;
    }
    // Comparing the whole list also shows that no two names were merged and that they keep the
    // order of their first write.
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr),
              std::vector<std::string>(std::begin(apps), std::end(apps)));
}

TEST_F(Profile, BinaryDataComesBackExactly) {
    // NULs at the start and in the middle, an equal sign and a line break: the length has to come
    // from the count given, not from a terminator.
    const unsigned char bytes[] = {0, 1, 2, 0xFF, '=', '\n', 0, 'x'};
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("bin"),
                                    (PVOID)bytes, sizeof bytes));
    // A length of 0 with a pointer that is not null stores an empty value. A null pointer would
    // delete the key instead, as DeletesKeysAndApplications shows.
    ASSERT_TRUE(
        PrfWriteProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("empty"), (PVOID) "", 0));
    ASSERT_TRUE(
        PrfWriteProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("raw"), (PVOID) "abc", 3));

    unsigned char out[32];
    // The length goes in as the room in the buffer and comes out as the number of bytes copied, so
    // it has to be set again before each query.
    ULONG length = sizeof out;
    ASSERT_TRUE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("bin"), out, &length));
    ASSERT_EQ(length, sizeof bytes);
    EXPECT_EQ(memcmp(out, bytes, sizeof bytes), 0);

    length = sizeof out;
    // An empty value is found, with length 0. A missing key also gives length 0, but there the
    // call returns false.
    EXPECT_TRUE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("empty"), out, &length));
    EXPECT_EQ(length, 0u);

    // Data without a NUL reads as text with one added.
    char text[8];
    // Three stored bytes and the added NUL make 4.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("raw"), nullptr,
                                    text, sizeof text),
              4u);
    EXPECT_STREQ(text, "abc");

    // A text value is data ending in its NUL.
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("text"), tsr::Psz("hi"));
    length = sizeof out;
    ASSERT_TRUE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("text"), out, &length));
    EXPECT_EQ(length, 3u);
    // Comparing three bytes takes in the NUL of "hi".
    EXPECT_EQ(memcmp(out, "hi", 3), 0);
}

TEST_F(Profile, ListsApplicationsAndKeysInOrder) {
    // List also answers {} when its size query fails, so the direct query below is what shows that
    // an empty profile is a success with size 0.
    EXPECT_TRUE(List(HINI_USERPROFILE, nullptr).empty());
    // Starts at a value other than 0, so that the 0 below must have been written by the call.
    ULONG size = 99;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    EXPECT_EQ(size, 0u);

    // The order is that of the first write, not of the alphabet: Zeta stays before Alpha. Writing
    // k2 a second time changes its value but leaves it ahead of k1.
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Zeta"), tsr::Psz("k2"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Alpha"), tsr::Psz("k1"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Zeta"), tsr::Psz("k1"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Zeta"), tsr::Psz("k2"), tsr::Psz("changed"));
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(List(HINI_USERPROFILE, "Zeta"), (std::vector<std::string>{"k2", "k1"}));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    // Each sizeof counts the name's own NUL, and the 1 is the NUL that ends the list: 5 + 6 + 1 =
    // 12.
    EXPECT_EQ(size, sizeof "Zeta" + sizeof "Alpha" + 1);

    // Names are case-sensitive.
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, tsr::Psz("zeta"), nullptr, &size));
    // The size was 12 from the query before, so a failing query does reset it.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(LastError(), ULONG{PMERR_NOT_IN_IDX});
}

TEST_F(Profile, DeletesKeysAndApplications) {
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k1"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k2"), tsr::Psz("2"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("B"), tsr::Psz("k1"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("C"), tsr::Psz("k1"), tsr::Psz("1"));

    // A null value deletes the key.
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k1"), nullptr));
    EXPECT_EQ(List(HINI_USERPROFILE, "A"), std::vector<std::string>{"k2"});
    // For data the null pointer alone means deletion; the length of 5 plays no part.
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k2"), nullptr, 5));
    // The last key gone, the application is gone.
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), (std::vector<std::string>{"B", "C"}));

    // A null key deletes the application with all its keys, even though a value is passed.
    EXPECT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("B"), nullptr, tsr::Psz("ignored")));
    EXPECT_EQ(List(HINI_USERPROFILE, nullptr), std::vector<std::string>{"C"});
    EXPECT_EQ(Text(HINI_USERPROFILE, "B", "k1"), "");

    // Deleting what is not there succeeds and changes nothing.
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Nope"), nullptr, nullptr));
    // The application exists here and only the key is missing; the list below shows that its other
    // key stays.
    EXPECT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("C"), tsr::Psz("nope"), nullptr));
    EXPECT_EQ(List(HINI_USERPROFILE, "C"), std::vector<std::string>{"k1"});
}

TEST_F(Profile, MissingValuesGiveTheDefault) {
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("there"), tsr::Psz("x"));
    char buffer[16];
    // The default is copied and counted like a stored value: four characters and the NUL make 5.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("gone"),
                                    tsr::Psz("dflt"), buffer, sizeof buffer),
              5u);
    EXPECT_STREQ(buffer, "dflt");
    // With no default the buffer still becomes an empty string, but the count is 0. A stored empty
    // value would count 1, so the result tells the two apart.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("Gone"), tsr::Psz("gone"), nullptr,
                                    buffer, sizeof buffer),
              0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LastError(), ULONG{PMERR_NOT_IN_IDX});

    // The size here and the length below both start nonzero, to show that a failed query sets them
    // to 0.
    ULONG size = 77;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("gone"), &size));
    EXPECT_EQ(size, 0u);
    ULONG length = sizeof buffer;
    EXPECT_FALSE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("gone"), buffer, &length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("gone"), -5), -5);
}

TEST_F(Profile, IntegersAreTheLeadingSignedDecimal) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "0x10" gives 0. Text without a digit gives the default, and so does a number
    // outside 32 bits: 2147483648 gives 99, not INT32_MAX.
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
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("n"), tsr::Psz(c.text));
        // The default of 99 is no number that a case contains, so getting it means that the text
        // was not taken as an integer.
        EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("n"), 99),
                  c.expected)
            << c.text;
    }
}

TEST_F(Profile, ValuesAreCutToTheBufferNeverPastIt) {
    std::string longText(300, 'a');
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("long"),
                          tsr::Psz(longText.c_str()));

    // Four bytes longer than the size passed in the first read, so that a write past that size
    // would spoil the '#' marks behind it.
    char buffer[260];
    memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("long"),
                                    tsr::Psz(""), buffer, 256),
              256u);
    // Of 256 bytes the last is the NUL, which leaves 255 characters. A cut string is still ended,
    // and the count tells the bytes written, not the 301 the value needs.
    EXPECT_EQ(strlen(buffer), 255u);
    EXPECT_EQ(std::string(buffer + 256, 4), "####");

    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("long"),
                                    tsr::Psz(""), buffer, 1),
              1u);
    EXPECT_EQ(buffer[0], '\0');
    // This 'a' is left over from the read before: with size 1 only the NUL may be written.
    EXPECT_EQ(buffer[1], 'a');

    // A default is cut the same way.
    EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("none"),
                                    tsr::Psz("abcdef"), buffer, 4),
              4u);
    EXPECT_STREQ(buffer, "abc");

    // Data: copied as far as it fits, and reported as cut.
    memset(buffer, '#', sizeof buffer);
    ULONG length = 10;
    EXPECT_FALSE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("long"), buffer, &length));
    EXPECT_EQ(LastError(), ULONG{PMERR_BUFFER_TOO_SMALL});
    // The length is the number of bytes copied, not the number needed. Unlike a cut string, cut
    // data uses the whole buffer and gets no NUL.
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::string(buffer, 11), std::string(10, 'a') + "#");
}

TEST_F(Profile, ACutNameListKeepsWholeNames) {
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("one"), tsr::Psz("1"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("two"), tsr::Psz("2"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("three"), tsr::Psz("3"));
    char buffer[32];
    // With their NULs the names take 4, 4 and 6 bytes, and the list's last NUL makes 15. Size 4
    // could hold "one" but not the NUL behind it, so only an empty list of 1 byte is written. Size
    // 14 lacks one byte for "three" and gives the first two names in 4 + 4 + 1 = 9.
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
        EXPECT_EQ(PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), nullptr, nullptr, buffer,
                                        c.size),
                  c.written)
            << c.size;
        // Names can read even the shortest result, because a cut list still ends in its empty
        // name.
        EXPECT_EQ(Names(buffer), c.names) << c.size;
        // At size 32 the whole buffer was offered and there is no byte behind it to look at.
        if (c.size < sizeof buffer) {
            EXPECT_EQ(buffer[c.size], '#') << c.size;
        }
    }
}

TEST_F(Profile, BadInputFailsWithAnError) {
    // Opened and closed at once, to have a handle that was valid before and no longer is.
    HINI closed = PrfOpenProfile(0, tsr::Psz((root_ + "/named.ini").c_str()));
    ASSERT_NE(closed, 0u);
    ASSERT_TRUE(PrfCloseProfile(closed));
    char buffer[8];
    ULONG length = sizeof buffer;
    std::string folder = root_, noFolder = root_ + "/no/such.ini";
    // The calls report failure in different ways: FALSE, a count of 0, a null handle or the
    // caller's default. Each function turns its own way into true, so one loop can check them all.
    // They hold references to the locals above and run only in that loop.
    struct Case {
        const char* what;
        std::function<bool()> fails;
        ULONG error;
    } cases[] = {
        {"write, no app",
         [&] {
             return !PrfWriteProfileString(HINI_USERPROFILE, nullptr, tsr::Psz("k"), tsr::Psz("v"));
         },
         PMERR_INVALID_PARM},
        {"write, empty app",
         [&] {
             return !PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz(""), tsr::Psz("k"),
                                           tsr::Psz("v"));
         },
         PMERR_INVALID_PARM},
        {"write, empty key",
         [&] {
             return !PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz(""),
                                           tsr::Psz("v"));
         },
         PMERR_INVALID_PARM},
        {"data, no app",
         [&] { return !PrfWriteProfileData(HINI_USERPROFILE, nullptr, tsr::Psz("k"), buffer, 1); },
         PMERR_INVALID_PARM},
        {"string, no buffer",
         [&] {
             return PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k"),
                                          tsr::Psz("d"), nullptr, 8) == 0;
         },
         PMERR_INVALID_PARM},
        {"string, size 0",
         [&] {
             // Size 0 leaves no room even for the NUL, so this counts as bad input and not as a
             // very short cut.
             return PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k"),
                                          tsr::Psz("d"), buffer, 0) == 0;
         },
         PMERR_INVALID_PARM},
        {"string, empty key",
         [&] {
             return PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz(""), nullptr,
                                          buffer, 8) == 0;
         },
         PMERR_INVALID_PARM},
        {"size, no result",
         [&] {
             return !PrfQueryProfileSize(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k"), nullptr);
         },
         PMERR_INVALID_PARM},
        {"data, no buffer",
         [&] {
             // No case before this one changes length, so it is still 8 here and the 0 shows that
             // the call reset it although it failed. A new case that writes length belongs further
             // down.
             return !PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k"), nullptr,
                                         &length) &&
                    length == 0;
         },
         PMERR_INVALID_PARM},
        {"data, no length",
         [&] {
             return !PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("A"), tsr::Psz("k"), buffer,
                                         nullptr);
         },
         PMERR_INVALID_PARM},
        {"int, no key",
         [&] { return PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("A"), nullptr, 3) == 3; },
         PMERR_INVALID_PARM},
        {"closed handle, write",
         [&] {
             return !PrfWriteProfileString(closed, tsr::Psz("A"), tsr::Psz("k"), tsr::Psz("v"));
         },
         PMERR_INVALID_HINI},
        {"closed handle, size",
         [&] { return !PrfQueryProfileSize(closed, nullptr, nullptr, &length); },
         PMERR_INVALID_HINI},
        {"forged handle",
         [&] { return PrfQueryProfileInt(0x12345, tsr::Psz("A"), tsr::Psz("k"), 3) == 3; },
         PMERR_INVALID_HINI},
        {"close twice", [&] { return !PrfCloseProfile(closed); }, PMERR_INVALID_HINI},
        {"close the combined profile", [&] { return !PrfCloseProfile(HINI_PROFILE); },
         PMERR_INVALID_HINI},
        {"close the user profile", [&] { return !PrfCloseProfile(HINI_USERPROFILE); },
         PMERR_INVALID_HINI},
        {"open, no name", [&] { return PrfOpenProfile(0, nullptr) == 0; }, PMERR_INVALID_PARM},
        {"open, a folder", [&] { return PrfOpenProfile(0, tsr::Psz(folder.c_str())) == 0; },
         PMERR_INI_OPEN_FAIL},
        {"open, no such folder", [&] { return PrfOpenProfile(0, tsr::Psz(noFolder.c_str())) == 0; },
         PMERR_INI_OPEN_FAIL},
    };
    for (const Case& c : cases) {
        // Clears the error first: neighbouring cases expect the same code, and one left over from
        // the case before would hide a call that records none.
        RecordError(0);
        EXPECT_TRUE(c.fails()) << c.what;
        EXPECT_EQ(LastError(), c.error) << c.what;
    }
    // Nothing was written by the failing calls.
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(Profile, TheCombinedProfileReadsUserThenSystem) {
    // "both" is in the two profiles with different values, while "sysonly" and "useronly" are in
    // one each, so each read below shows which profile answered.
    PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("App"), tsr::Psz("both"),
                          tsr::Psz("system"));
    PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("App"), tsr::Psz("sysonly"), tsr::Psz("7"));
    PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("SysApp"), tsr::Psz("k"), tsr::Psz("s"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("both"), tsr::Psz("user"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("useronly"), tsr::Psz("u"));

    EXPECT_EQ(Text(HINI_PROFILE, "App", "both"), "user");
    EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, tsr::Psz("App"), tsr::Psz("sysonly"), 0), 7);
    // The system profile brings the national settings along.
    EXPECT_EQ(List(HINI_PROFILE, nullptr),
              (std::vector<std::string>{"App", "PM_National", "SysApp"}));
    // The user's keys come first in their own order, then the system's keys that the user profile
    // lacks. "both" is in each profile but is listed once.
    EXPECT_EQ(List(HINI_PROFILE, "App"), (std::vector<std::string>{"both", "useronly", "sysonly"}));
    EXPECT_EQ(List(HINI_SYSTEMPROFILE, "App"), (std::vector<std::string>{"both", "sysonly"}));

    // Writes and deletions through the combined profile touch the user profile only.
    EXPECT_TRUE(
        PrfWriteProfileString(HINI_PROFILE, tsr::Psz("App"), tsr::Psz("sysonly"), tsr::Psz("8")));
    EXPECT_EQ(Text(HINI_SYSTEMPROFILE, "App", "sysonly"), "7");
    // The user profile now has a value of its own that hides the system's 7 from reads through the
    // combined profile.
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "sysonly"), "8");
    EXPECT_TRUE(PrfWriteProfileString(HINI_PROFILE, tsr::Psz("App"), tsr::Psz("both"), nullptr));
    // Deleting the user's value uncovers the system's, so a key can still have a value after a
    // successful deletion through HINI_PROFILE.
    EXPECT_EQ(Text(HINI_PROFILE, "App", "both"), "system");
}

TEST_F(Profile, ProfilesAreMadeOnTheFirstWrite) {
    EXPECT_EQ(Text(HINI_PROFILE, "App", "k"), "");
    // The read found nothing and did not make the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(dir_));
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("v")));
    // The whole file is compared: a new user profile holds just what was written, without the
    // national settings that a new system profile gets.
    EXPECT_EQ(ReadText(UserFile()), "[App]\nk=v\n");
    EXPECT_FALSE(std::filesystem::exists(SystemFile()));
}

TEST_F(Profile, ANamedProfileIsTheGivenFile) {
    std::string path = root_ + "/mine.ini";
    HINI first = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    HINI second = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // Each open gives a handle of its own, even for the same file, and each has to be closed.
    EXPECT_NE(first, second);
    // Opening alone makes the file, unlike the user profile, which appears with its first write.
    EXPECT_TRUE(std::filesystem::exists(path));

    ASSERT_TRUE(PrfWriteProfileString(first, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("one")));
    EXPECT_EQ(Text(second, "App", "k"), "one");
    // A named profile is reached only through its handles and is no part of the combined profile.
    EXPECT_EQ(Text(HINI_PROFILE, "App", "k"), "");
    EXPECT_NE(ReadText(path).find("k=one"), std::string::npos);

    EXPECT_TRUE(PrfCloseProfile(first));
    // Closing one handle leaves the others on the same file working.
    EXPECT_EQ(Text(second, "App", "k"), "one");
    // A later handle in the same slot does not revive the closed one.
    HINI third = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    ASSERT_NE(third, 0u);
    EXPECT_NE(third, first);
    // The file is still open through two other handles, so the write fails because of the closed
    // handle and not because of the file.
    EXPECT_FALSE(PrfWriteProfileString(first, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("two")));
    EXPECT_TRUE(PrfCloseProfile(second));
    EXPECT_TRUE(PrfCloseProfile(third));
}

TEST_F(Profile, ReplacingKeepsTheFileMode) {
    std::string path = root_ + "/mode.ini";
    HINI hini = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    ASSERT_NE(hini, 0u);
    // The mode is set after the open has made the file and before the write, so the write has to
    // carry over a mode that it did not choose itself.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(PrfWriteProfileString(hini, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("v")));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission bits along with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    PrfCloseProfile(hini);
}

}  // namespace
