// A fixture that gives each test its own folder for the user and system
// profiles (TESSERA_PROFILE_DIR) and for any other profile file it makes.
#ifndef TESSERA_TEST_APP_PROFILEFOLDER_H
#define TESSERA_TEST_APP_PROFILEFOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsr-app-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("TESSERA_PROFILE_DIR", root_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string Path(const char* name) const { return root_ + "/" + name; }
    std::string UserFile() const { return Path("user.ini"); }

    std::string root_;
};

#endif
