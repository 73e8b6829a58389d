// The national settings the system profile comes with ("PM_National").
#include <os2/tsrstr.h>

#include <filesystem>
#include <map>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "child.h"
#include "profilefixture.h"

namespace {

constexpr int kWaitMs = 30000;

struct Key {
    const char* name;
    std::string value;
};

// Germany in code page 850, which has no euro sign: the symbol is "EUR".
const std::vector<Key> kGerman = {
    {"iCountry", "49"}, {"iDate", "1"},    {"sDate", "."},   {"iTime", "1"},
    {"sTime", ":"},     {"s1159", "AM"},   {"s2359", "PM"},  {"sCurrency", "EUR"},
    {"sThousand", "."}, {"sDecimal", ","}, {"iDigits", "2"}, {"iCurrency", "3"},
    {"iLzero", "1"},    {"sList", ";"},
};

// The national keys of the process's own country, from the country information.
std::vector<Key> ProcessDefaults() {
    COUNTRYCODE process = {0, 0};
    COUNTRYINFO info{};
    ULONG length = 0;
    EXPECT_EQ(DosQueryCtryInfo(sizeof info, &process, &info, &length), NO_ERROR);
    auto text = [](const char* chars, size_t size) {
        return std::string(chars, strnlen(chars, size));
    };
    return {{"iCountry", std::to_string(info.country)},
            {"iDate", std::to_string(info.fsDateFmt)},
            {"sDate", text(info.szDateSeparator, 2)},
            {"iTime", std::to_string(info.fsTimeFmt & 1)},
            {"sTime", text(info.szTimeSeparator, 2)},
            {"s1159", "AM"},
            {"s2359", "PM"},
            {"sCurrency", text(info.szCurrency, 5)},
            {"sThousand", text(info.szThousandsSeparator, 2)},
            {"sDecimal", text(info.szDecimal, 2)},
            {"iDigits", std::to_string(info.cDecimalPlace)},
            {"iCurrency", std::to_string(info.fsCurrencyFmt)},
            {"iLzero", "1"},
            {"sList", text(info.szDataSeparator, 2)}};
}

std::string NationalKey(HINI hini, const char* key) {
    char buffer[256];
    PrfQueryProfileString(hini, tsr::Psz("PM_National"), tsr::Psz(key), tsr::Psz("missing"), buffer,
                          sizeof buffer);
    return buffer;
}

// The keys through hini that differ from expected, one "key=value" each.
std::vector<std::string> Differences(HINI hini, const std::vector<Key>& expected) {
    std::vector<std::string> wrong;
    for (const Key& key : expected) {
        std::string value = NationalKey(hini, key.name);
        if (value != key.value) wrong.push_back(std::string(key.name) + "=" + value);
    }
    return wrong;
}

// Reads the German settings through the combined profile, in a process whose
// country and code page the parent chose; answers how many keys differ.
TSR_CHILD(GermanNational) {
    std::vector<std::string> wrong = Differences(HINI_PROFILE, kGerman);
    for (const std::string& text : wrong) fprintf(stderr, "not German: %s\n", text.c_str());
    return static_cast<int>(wrong.size());
}

class National : public ProfileFolder {
protected:
    // Starts the child with the process settings of Germany in code page 850.
    int RunGermanChild() {
        setenv("TESSERA_COUNTRY", "49", 1);
        setenv("TESSERA_CODEPAGE", "850", 1);
        pid_t child = tsrtest::SpawnChild("GermanNational");
        unsetenv("TESSERA_COUNTRY");
        unsetenv("TESSERA_CODEPAGE");
        if (child < 0) return -1;
        return tsrtest::WaitChild(child, kWaitMs);
    }
};

TEST_F(National, AFreshSystemProfileGetsTheCountryOfTheProcess) {
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(RunGermanChild(), 0);

    // The child stored what it read: this process, whatever its country,
    // now reads the German settings from the file.
    EXPECT_EQ(Differences(HINI_SYSTEMPROFILE, kGerman), std::vector<std::string>{});
    std::string text = ReadText(SystemFile());
    EXPECT_NE(text.find("[PM_National]\niCountry=49\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sCurrency=EUR\n"), std::string::npos) << text;

    // The user profile stays untouched.
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(National, ValuesThatExistAreKept) {
    const std::string stored = "[PM_National]\niCountry=1\nsDate=-\n";
    WriteText(SystemFile(), stored);
    // Another process, of another country, sees the stored values only.
    ASSERT_EQ(RunGermanChild(), static_cast<int>(kGerman.size()));

    EXPECT_EQ(NationalKey(HINI_PROFILE, "sDate"), "-");
    EXPECT_EQ(
        PrfQueryProfileInt(HINI_SYSTEMPROFILE, tsr::Psz("PM_National"), tsr::Psz("iCountry"), 0),
        1);
    EXPECT_EQ(NationalKey(HINI_PROFILE, "sDecimal"), "missing");  // nothing added to it
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("Other"), tsr::Psz("k"), tsr::Psz("v")));
    EXPECT_EQ(ReadText(SystemFile()), stored + "\n[Other]\nk=v\n");
}

TEST_F(National, TheUserProfileOverridesTheSystemProfile) {
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sDate"),
                                      tsr::Psz("#")));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"),
                                      tsr::Psz("iDigits"), tsr::Psz("5")));
    std::vector<Key> expected = ProcessDefaults();
    const std::map<std::string, std::string> written{{"sDate", "#"}, {"iDigits", "5"}};
    for (Key& key : expected)
        if (auto found = written.find(key.name); found != written.end()) key.value = found->second;
    EXPECT_EQ(Differences(HINI_PROFILE, expected), std::vector<std::string>{});
    EXPECT_EQ(Differences(HINI_SYSTEMPROFILE, ProcessDefaults()), std::vector<std::string>{});
    EXPECT_EQ(NationalKey(HINI_USERPROFILE, "sDecimal"), "missing");
}

// The first write to a system profile that has none brings the settings too;
// deleting one of them keeps the others.
TEST_F(National, AWriteToTheSystemProfileBringsTheSettings) {
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("v")));
    std::string text = ReadText(SystemFile());
    EXPECT_EQ(text.find("[PM_National]\n"), 0u) << text;
    EXPECT_NE(text.find("[App]\nk=v\n"), std::string::npos) << text;

    ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("PM_National"),
                                      tsr::Psz("sList"), nullptr));
    EXPECT_EQ(NationalKey(HINI_PROFILE, "sList"), "missing");
    EXPECT_EQ(NationalKey(HINI_PROFILE, "iCountry"), ProcessDefaults()[0].value);
}

// Where nothing can be stored the reads answer the settings all the same and
// leave the folder as it was.
TEST_F(National, AFolderThatCannotBeWrittenStillAnswersTheSettings) {
    const struct {
        const char* what;
        bool makeFolder;
    } cases[] = {{"missing folder", false}, {"read-only folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own, since a process tries to store once per folder.
        dir_ = root_ + "/" + c.what + "/tessera";
        setenv("TESSERA_PROFILE_DIR", dir_.c_str(), 1);
        if (c.makeFolder) {
            // The lock's place is taken by a folder, so that even a process
            // of the superuser cannot store anything there.
            std::filesystem::create_directories(SystemFile() + ".lock");
            ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
        }
        EXPECT_EQ(Differences(HINI_PROFILE, ProcessDefaults()), std::vector<std::string>{});
        EXPECT_EQ(
            PrfQueryProfileInt(HINI_SYSTEMPROFILE, tsr::Psz("PM_National"), tsr::Psz("iLzero"), 0),
            1);
        EXPECT_EQ(std::filesystem::exists(dir_), c.makeFolder);
        EXPECT_FALSE(std::filesystem::exists(SystemFile()));
        chmod(dir_.c_str(), 0700);
    }
}

}  // namespace
