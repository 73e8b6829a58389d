// bProfile: text, integer and raw values, name lists, applications, and a
// profile that could not be opened.
#include <os2/pmshapi.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "profilefolder.h"

namespace {

class bProfileTest : public ProfileFolder {
protected:
    // Each call makes a separate object, and calls with the same name use the same profile file.
    // The unnamed path string lives until the constructor has returned.
    std::unique_ptr<bProfile> Open(const char* name = "test.ini") {
        return std::make_unique<bProfile>(Path(name).c_str());
    }
};

// Copies the texts out in list order and leaves the list to its owner. A null list gives no names,
// just like an empty one.
std::vector<std::string> Names(tDList<bString>* list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (unsigned long i = 0; i < list->Count(); ++i)
        names.push_back(static_cast<const char*>(*static_cast<bString*>(list->getSubscript(i))));
    return names;
}

TEST_F(bProfileTest, TextValuesRoundTripAndAreCutTo255Characters) {
    auto profile = Open();
    ASSERT_TRUE(profile->IsOpen());
    EXPECT_TRUE(profile->SetKeyValue("App", "Key", "value one"));
    EXPECT_STREQ("value one", profile->GetKeyValue("App", "Key"));
    EXPECT_STREQ("", profile->GetKeyValue("App", "Missing"));
    EXPECT_STREQ("", profile->GetKeyValue("Nowhere", "Key"));

    // Writing 300 characters is reported as a success, yet reading gives only the first 255. The
    // answer of SetKeyValue therefore says nothing about the cut.
    const std::string longText(300, 'x');
    EXPECT_TRUE(profile->SetKeyValue("App", "Long", longText.c_str()));
    bString read = profile->GetKeyValue("App", "Long");
    EXPECT_EQ(255u, read.Length());
    EXPECT_EQ(longText.substr(0, 255), static_cast<const char*>(read));
}

TEST_F(bProfileTest, ValuesLastBeyondTheObject) {
    // The unnamed object is destroyed at the end of the statement, so the next line reads the
    // value through a new one. The other file name shows that the value belongs to one profile.
    Open()->SetKeyValue("App", "Key", "kept");
    EXPECT_STREQ("kept", Open()->GetKeyValue("App", "Key"));
    EXPECT_STREQ("", Open("other.ini")->GetKeyValue("App", "Key"));
}

TEST_F(bProfileTest, IntegersAreStoredAsDecimalText) {
    auto profile = Open();
    const struct {
        long value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-1, "-1"}, {42, "42"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(profile->SetKeyValue("App", "Int", c.value)) << c.text;
        EXPECT_STREQ(c.text, profile->GetKeyValue("App", "Int"));
        // With a long as third argument the value is read as a number. The default 7 is none of
        // the stored values, so a match can only come from the profile.
        EXPECT_EQ(c.value, profile->GetKeyValue("App", "Int", 7L));
    }
}

TEST_F(bProfileTest, IntegerReadsFallBackToTheDefault) {
    auto profile = Open();
    profile->SetKeyValue("App", "Word", "many");
    EXPECT_EQ(-5, profile->GetKeyValue("App", "Missing", -5L));
    // A text that is no number counts like a missing key and gives the default.
    EXPECT_EQ(-5, profile->GetKeyValue("App", "Word", -5L));
    EXPECT_EQ(-5, profile->GetKeyValue("Nowhere", "Key", -5L));
}

// A long wider than 32 bits is neither cut when written nor when it is the default.
TEST_F(bProfileTest, IntegersBeyond32BitsAreNotCut) {
    if (sizeof(long) <= sizeof(int32_t)) GTEST_SKIP() << "long has 32 bits";
    auto profile = Open();
    // The low 32 bits of this value are all zero, so cutting it would store "0". The write is
    // refused instead, and the key stays missing.
    const long wide = static_cast<long>(INT64_C(1) << 40);
    EXPECT_FALSE(profile->SetKeyValue("App", "Wide", wide));
    EXPECT_STREQ("", profile->GetKeyValue("App", "Wide"));

    EXPECT_EQ(wide, profile->GetKeyValue("App", "Missing", wide));
    // The defaults lie outside the 32-bit range on both sides, and the stored values include both
    // ends of that range. None of them may be taken for a missing key, so no 32-bit value can be
    // set aside to mean one.
    for (long stored : {long{INT32_MIN}, long{INT32_MAX}, 12L}) {
        profile->SetKeyValue("App", "Int", stored);
        EXPECT_EQ(stored, profile->GetKeyValue("App", "Int", wide));
        EXPECT_EQ(stored, profile->GetKeyValue("App", "Int", -wide));
    }
}

TEST_F(bProfileTest, RawBytesIntoANewOrTheCallersBuffer) {
    auto profile = Open();
    // The zero bytes inside and at the end show that the given length, not a terminator, decides
    // how much is stored.
    unsigned char data[] = {1, 0, 2, 0xFF, 0};
    ASSERT_TRUE(profile->SetKeyValue("App", "Raw", data, sizeof data));

    // With a null buffer the length is only an output, so the 12345 has to be replaced by 5. The
    // new array belongs to the caller, which here frees it through the unique_ptr.
    unsigned long length = 12345;
    std::unique_ptr<unsigned char[]> made(profile->GetKeyValue("App", "Raw", nullptr, &length));
    ASSERT_NE(nullptr, made);
    ASSERT_EQ(sizeof data, length);
    EXPECT_EQ(0, std::memcmp(data, made.get(), sizeof data));

    unsigned char room[16] = {};
    // With the caller's own buffer the length works both ways: it goes in as the room, 16, and
    // comes back as the bytes read, 5. The answer is then the same buffer.
    length = sizeof room;
    EXPECT_EQ(room, profile->GetKeyValue("App", "Raw", room, &length));
    EXPECT_EQ(sizeof data, length);
    EXPECT_EQ(0, std::memcmp(data, room, sizeof data));
}

TEST_F(bProfileTest, RawReadFailuresAnswerNullAndLengthZero) {
    auto profile = Open();
    unsigned char data[] = {1, 2, 3, 4};
    profile->SetKeyValue("App", "Raw", data, sizeof data);

    unsigned long length = 99;
    EXPECT_EQ(nullptr, profile->GetKeyValue("App", "Missing", nullptr, &length));
    EXPECT_EQ(0u, length);

    // The value has 4 bytes and the buffer 2. The read fails as a whole and sets the length to 0
    // instead of reporting a part.
    unsigned char small[2];
    length = sizeof small;
    EXPECT_EQ(nullptr, profile->GetKeyValue("App", "Raw", small, &length));
    EXPECT_EQ(0u, length);

    // Without a place for the length the answer is null, even though the value exists.
    EXPECT_EQ(nullptr, profile->GetKeyValue("App", "Raw", nullptr, nullptr));
}

TEST_F(bProfileTest, EnumeratesKeysAndApplicationsInOrder) {
    auto profile = Open();
    // "b" is written before "a", so the list has to follow the order of writing and not the
    // alphabet.
    profile->SetKeyValue("First", "b", "1");
    profile->SetKeyValue("First", "a", "2");
    profile->SetKeyValue("Second", "c", 3L);

    std::unique_ptr<tDList<bString>> keys(profile->EnumProfileNames("First"));
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), Names(keys.get()));
    EXPECT_EQ(keys->getSubscript(0), keys->getCurrent(nullptr));  // cursor on the first

    std::unique_ptr<tDList<bString>> apps(profile->EnumProfileNames(nullptr));
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), Names(apps.get()));

    // An application without keys gives an empty list, not null, and the caller has to delete it
    // like the others.
    std::unique_ptr<tDList<bString>> none(profile->EnumProfileNames("Empty"));
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->Count());
    EXPECT_EQ(nullptr, none->getCurrent(nullptr));
}

TEST_F(bProfileTest, AddAppKeepsTheKeysOfAnExistingApplication) {
    auto profile = Open();
    profile->SetKeyValue("App", "Key", "kept");
    EXPECT_TRUE(profile->AddApp("App"));
    EXPECT_STREQ("kept", profile->GetKeyValue("App", "Key"));
    EXPECT_TRUE(profile->AddApp("New"));
    // An application needs a name: null and the empty string are both refused.
    EXPECT_FALSE(profile->AddApp(nullptr));
    EXPECT_FALSE(profile->AddApp(""));
}

// Handle 0 reads the user profile, then the system profile, and writes the user's.
TEST_F(bProfileTest, HandleZeroIsTheUserAndSystemProfileTogether) {
    // The value is put only into the system profile, so it can be read through handle 0 only if
    // the search goes on there after the user profile.
    ASSERT_TRUE(PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("App"), tsr::Psz("System"),
                                      tsr::Psz("from system")));
    bProfile both(0UL);
    EXPECT_TRUE(both.IsOpen());
    EXPECT_STREQ("from system", both.GetKeyValue("App", "System"));
    EXPECT_TRUE(both.SetKeyValue("App", "User", "from user"));
    char buffer[32] = "";
    // Reads the user profile directly, without bProfile, to show where the write through handle 0
    // went.
    PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("User"), tsr::Psz(""), buffer,
                          sizeof buffer);
    EXPECT_STREQ("from user", buffer);
}

// Handle 0 names the user's profile: a profile that failed to open must
// never read or write it in its place.
TEST_F(bProfileTest, AFailedOpenNeverReachesTheUsersProfile) {
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("Key"),
                                      tsr::Psz("user value")));
    // A plain file stands where the path needs a folder, so the profile below it cannot be opened.
    std::ofstream(Path("plain")) << "a file, not a folder";
    bProfile failed(Path("plain/sub.ini").c_str());
    EXPECT_FALSE(failed.IsOpen());

    // Each kind of access is tried with a key that would succeed on the user profile. Reads have
    // to give the empty text, the default or null with length 0, and writes have to answer false.
    EXPECT_STREQ("", failed.GetKeyValue("App", "Key"));
    EXPECT_EQ(-3, failed.GetKeyValue("App", "Key", -3L));
    EXPECT_FALSE(failed.SetKeyValue("App", "Key", "overwritten"));
    EXPECT_FALSE(failed.SetKeyValue("App", "Other", 1L));
    unsigned char byte = 1;
    EXPECT_FALSE(failed.SetKeyValue("App", "Raw", &byte, 1));
    EXPECT_FALSE(failed.AddApp("App"));
    unsigned long length = 5;
    EXPECT_EQ(nullptr, failed.GetKeyValue("App", "Key", nullptr, &length));
    EXPECT_EQ(0u, length);
    std::unique_ptr<tDList<bString>> apps(failed.EnumProfileNames(nullptr));
    ASSERT_NE(nullptr, apps);
    EXPECT_EQ(0u, apps->Count());

    char buffer[32] = "";
    // The user profile is asked directly, because the failed object could not show a change there.
    // The old value must still stand and "Other" must not exist.
    PrfQueryProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("Key"), tsr::Psz(""), buffer,
                          sizeof buffer);
    EXPECT_STREQ("user value", buffer);
    EXPECT_EQ(0, PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("Other"), 0));

    // The cast chooses the constructor that takes a name. A null name counts as a failed open and
    // not as handle 0, which would reach the user profile.
    bProfile unnamed(static_cast<const char*>(nullptr));
    EXPECT_FALSE(unnamed.IsOpen());
    EXPECT_FALSE(unnamed.SetKeyValue("App", "Key", "overwritten"));
}

}  // namespace
