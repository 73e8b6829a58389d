// Fixtures that run the numeric, date and time fields under the settings of
// two countries: the "PM_National" keys of a user profile in a folder of
// this test process are written, then the application object is made, so
// that its country settings are these.
#ifndef TESSERA_TESTS_FIELDS_NATIONAL_H
#define TESSERA_TESTS_FIELDS_NATIONAL_H

#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/tessera.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fieldtest {

struct Country {
    const char* name;
    std::vector<std::pair<const char*, const char*>> keys;
    char thousands;
    char decimal;
};

inline const Country kUnitedStates{"UnitedStates",
                                   {{"iCountry", "1"},
                                    {"iDate", "0"},
                                    {"sDate", "/"},
                                    {"iTime", "0"},
                                    {"sTime", ":"},
                                    {"s1159", "AM"},
                                    {"s2359", "PM"},
                                    {"sCurrency", "$"},
                                    {"iCurrency", "0"},
                                    {"sThousand", ","},
                                    {"sDecimal", "."},
                                    {"iDigits", "2"}},
                                   ',',
                                   '.'};

// The symbol after the amount with a blank (currency format 3).
inline const Country kGermany{"Germany",
                              {{"iCountry", "49"},
                               {"iDate", "1"},
                               {"sDate", "."},
                               {"iTime", "1"},
                               {"sTime", ":"},
                               {"s1159", ""},
                               {"s2359", ""},
                               {"sCurrency", "EUR"},
                               {"iCurrency", "3"},
                               {"sThousand", "."},
                               {"sDecimal", ","},
                               {"iDigits", "2"}},
                              '.',
                              ','};

// The profile folder of this process, made before any test reads a profile
// and removed when the process ends.
struct ProfileFolder {
    ProfileFolder() {
        std::string pattern = "/tmp/tsr-fields-" + std::to_string(getpid()) + "-XXXXXX";
        if (!mkdtemp(pattern.data())) return;
        path = pattern;
        setenv("TESSERA_PROFILE_DIR", path.c_str(), 1);
    }
    ~ProfileFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};
inline const ProfileFolder kProfileFolder;

class NationalFieldTest : public testing::TestWithParam<const Country*> {
protected:
    void SetUp() override {
        ASSERT_FALSE(kProfileFolder.path.empty());
        for (const auto& [key, value] : GetParam()->keys)
            ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"),
                                              tsr::Psz(key), tsr::Psz(value)));
        app.emplace();
    }

    // A text written with the United States separators, in this country's.
    std::string Local(const std::string& us) const {
        std::string text = us;
        for (char& c : text) {
            if (c == ',')
                c = GetParam()->thousands;
            else if (c == '.')
                c = GetParam()->decimal;
        }
        return text;
    }

    // The United States text or the German one.
    const char* Pick(const char* us, const char* de) const {
        return GetParam() == &kUnitedStates ? us : de;
    }

    std::optional<bApp> app;
};

inline std::string CountryName(const testing::TestParamInfo<const Country*>& info) {
    return info.param->name;
}

// Text written by CopyToString into a buffer of size bytes that lies inside
// a larger one filled with a guard byte: the status, the text and whether
// anything was written outside.
struct Written {
    short status;
    std::string text;
    bool overran;
};

inline Written Write(fDataType& field, const char* mask, short size) {
    constexpr size_t kGuard = 16;
    std::vector<char> area(static_cast<size_t>(size > 0 ? size : 0) + 2 * kGuard, '#');
    char* buffer = area.data() + kGuard;
    Written w{field.CopyToString(buffer, size, mask), "", false};
    for (size_t i = 0; i < kGuard; ++i)
        if (area[i] != '#' || area[area.size() - 1 - i] != '#') w.overran = true;
    if (size > 0) w.text.assign(buffer, strnlen(buffer, static_cast<size_t>(size)));
    return w;
}

inline std::string Text(fDataType& field, const char* mask = nullptr) {
    return Write(field, mask, 256).text;
}

}  // namespace fieldtest

#endif
