// The bString constructors that load string-table entries and message texts.
#include <os2/doscalls.h>
#include <os2/tsrres.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A bundle of the given entries (the rest empty), as the resource compiler
// writes them: code page 850, then a length byte and the text with its NUL each.
std::vector<BYTE> Bundle(const std::vector<std::string>& texts) {
    std::vector<BYTE> data{0x52, 0x03};
    for (size_t i = 0; i < 16; ++i) {
        std::string text = i < texts.size() ? texts[i] : std::string();
        data.push_back(static_cast<BYTE>(text.size() + 1));
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
    }
    return data;
}

const std::string kLong(199, 'L');  // its length byte is 200

// String tables of the test program: bundle 1 (ids 0-15), bundle 2 (ids
// 16-31, which the library has too) and bundle 5 (ids 64-79) whose first
// entry claims more bytes than the bundle holds.
const std::vector<BYTE> kFirst = Bundle({"zero", kLong, "after the long one"});
const std::vector<BYTE> kSecond = Bundle({"program sixteen", "program seventeen"});
const std::vector<BYTE> kCut = {0x52, 0x03, 250, 'c', 'u', 't'};

TSRRESOURCE table[] = {
    {RT_STRING, 1, static_cast<ULONG>(kFirst.size()), kFirst.data()},
    {RT_STRING, 2, static_cast<ULONG>(kSecond.size()), kSecond.data()},
    {RT_STRING, 5, static_cast<ULONG>(kCut.size()), kCut.data()},
};

class bStringTable : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TsrRegisterResources(table, 3), NO_ERROR); }
    static void TearDownTestSuite() { TsrUnregisterResources(table); }
};

TEST_F(bStringTable, EntriesOfTheProgramsBundles) {
    struct Case {
        unsigned short id;
        std::string text;
    };
    const Case cases[] = {
        {0, "zero"},
        {1, kLong},
        {2, "after the long one"},
        {3, ""},
        {16, "program sixteen"},
        {17, "program seventeen"},
        {64, "cut"},
        {65, ""},  // the walk stops at the bundle's end
    };
    for (const Case& c : cases) EXPECT_STREQ(bString(c.id, nullptr), c.text.c_str()) << c.id;
}

TEST_F(bStringTable, TheGivenModuleComesFirstAndTheLibraryLast) {
    HMODULE library = 0;  // through a function: library data may be copied into the program
    ASSERT_EQ(TsrQueryModuleFromAddress(reinterpret_cast<const void*>(&cmp_STRING), &library),
              NO_ERROR);
    bModule libraryModule(static_cast<unsigned long>(library));
    EXPECT_STREQ(bString(16, &libraryModule), "January");
    EXPECT_STREQ(bString(48, nullptr), "Sunday");  // only the library has bundle 4

    bModule missing("tessera-no-such-module");
    EXPECT_STREQ(bString(17, &missing), "program seventeen");
}

TEST_F(bStringTable, NoModuleHasTheEntry) {
    EXPECT_STREQ(bString(500, nullptr), "");
    EXPECT_EQ(bString(500, nullptr).Length(), 0u);
}

// ---- Message texts -------------------------------------------------------------

class bStringMessage : public testing::Test {
protected:
    void SetUp() override {
        path = testing::TempDir() + "tsr_bstring_" + std::to_string(getpid()) + ".msg";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "TST\n"
                                                                   "TST0001I: Hello %1 and %2\n"
                                                                   "TST0002I: x\n"
                                                                   "TST0003E: Failed %1\n"
                                                                   "TST0004I: line one\n"
                                                                   "line two\n";
    }
    void TearDown() override { std::remove(path.c_str()); }

    bString Message(unsigned short number, std::vector<const char*> inserts = {},
                    unsigned short size = 200, const char* file = nullptr) {
        return bString(number, size, inserts.data(), static_cast<unsigned short>(inserts.size()),
                       file ? file : path.c_str());
    }

    std::string path;
};

TEST_F(bStringMessage, TextsWithInsertsLoseTheirLineEnd) {
    EXPECT_STREQ(Message(1, {"A", "B"}), "Hello A and B");
    EXPECT_STREQ(Message(2), "x");
    EXPECT_STREQ(Message(3, {"here"}), "TST0003: Failed here");
    EXPECT_STREQ(Message(4), "line one\r\nline two");
}

TEST_F(bStringMessage, ATextCutByTheBufferKeepsItsCharacters) {
    EXPECT_STREQ(Message(1, {"A", "B"}, 5), "Hello");
    EXPECT_STREQ(Message(1, {"A", "B"}, 0), "");
}

TEST_F(bStringMessage, ThePlatformsErrorTextWhenThereIsNoMessage) {
    std::string absent = path + ".absent";
    EXPECT_EQ(std::string(Message(1, {}, 200, absent.c_str())),
              "SYS0318: Message file " + absent + " cannot be found.");
    EXPECT_EQ(std::string(Message(9)).rfind("SYS0317: ", 0), 0u);
}

TEST_F(bStringMessage, NoFileNameMeansTheCurrentMessageFile) {
    bApp app;
    app.SetCurrentMsgFile(path.c_str());
    const char* inserts[] = {"C", "D"};
    EXPECT_STREQ(bString(1, 200, inserts, 2, nullptr), "Hello C and D");
    app.SetCurrentMsgFile(nullptr);
}

}  // namespace
