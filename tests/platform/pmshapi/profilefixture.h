// A fixture that gives each test its own profile folder.
#ifndef TESSERA_TEST_PROFILEFIXTURE_H
#define TESSERA_TEST_PROFILEFIXTURE_H

#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>

#include "platform/pmshapi/internal.h"

// Gives each test a fresh folder under /tmp and points TESSERA_PROFILE_DIR at a subfolder that
// does not exist yet, before the test makes its first Prf call. Both profile paths lie in that
// subfolder, and TearDown removes the whole tree. The static helpers read and write the raw files
// or ask through a handle, so a test can compare the two views.
class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsr-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // mkdtemp has put the real name into pattern by now.
        root_ = pattern;
        dir_ = root_ + "/config/tessera";  // made by the first write
        setenv("TESSERA_PROFILE_DIR", dir_.c_str(), 1);
        tsr::pm::RecordError(0);
    }
    void TearDown() override {
        // This form stores an error in ignored instead of throwing it.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string UserFile() const { return dir_ + "/user.ini"; }
    std::string SystemFile() const { return dir_ + "/system.ini"; }

    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The text value of app/key through hini ("" when missing).
    static std::string Text(HINI hini, const char* app, const char* key) {
        char buffer[4096];
        PrfQueryProfileString(hini, tsr::Psz(app), tsr::Psz(key), tsr::Psz(""), buffer,
                              sizeof buffer);
        return buffer;
    }

    std::string root_;
    std::string dir_;
};

#endif
