// Profile files: their text form, damaged files and files that cannot be read.
#include <os2/tsrstr.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "profilefixture.h"

using tsr::pm::LastError;

namespace {

using ProfileFile = ProfileFolder;

// Drives the Prf calls against real files and compares both sides: what a write leaves on disk,
// and what a read makes of text put there beforehand. A test that plants a file does so before the
// Prf call that must cope with it, in the fresh folder its fixture supplies. LeftFiles puts
// temporary files beside a profile for the two tests that check when opening or writing clears
// them away.
TEST_F(ProfileFile, IsReadableText) {
    const unsigned char bytes[] = {0x00, 0x7F, 0xAB};
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("sDate"),
                          tsr::Psz("/"));
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("iCountry"),
                          tsr::Psz("49"));
    // An = in a name would look like the separator, and blanks around a key are trimmed on
    // reading, so both are written as \x escapes. In the value the backslash is doubled and the
    // newline becomes \x0a, which keeps the entry on one line.
    PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Odd=App"), tsr::Psz(" key "),
                          tsr::Psz("a\\b\nc"));
    // Binary data become # and two hex digits a byte, so 00 7F AB reads #007fab. The length is
    // passed because the first byte is zero.
    PrfWriteProfileData(HINI_USERPROFILE, tsr::Psz("Odd=App"), tsr::Psz("bin"), (PVOID)bytes,
                        sizeof bytes);
    EXPECT_EQ(ReadText(UserFile()),
              "[PM_National]\n"
              "sDate=/\n"
              "iCountry=49\n"
              "\n"
              "[Odd\\x3dApp]\n"
              "\\x20key\\x20=a\\\\b\\x0ac\n"
              "bin=#007fab\n");
}

TEST_F(ProfileFile, AHandWrittenFileIsUnderstood) {
    WriteText(UserFile(),
              "; settings\r\n"
              "[ PM_National ]\r\n"
              "  iCountry = 44  \r\n"
              "sCurrency=\\xa3\n"
              "\n"
              "[Other]\n"
              "data = #0A0b\n"
              "[PM_National]\n"
              "sList=;\n");
    EXPECT_EQ(
        PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz("iCountry"), 0), 44);
    EXPECT_EQ(Text(HINI_USERPROFILE, "PM_National", "sCurrency"), "\xA3");
    // A repeated header continues its application.
    EXPECT_EQ(Text(HINI_USERPROFILE, "PM_National", "sList"), ";");
    unsigned char data[4];
    // Goes in as the room in the buffer, 4, and comes back as the 2 bytes that #0A0b holds.
    ULONG length = sizeof data;
    ASSERT_TRUE(
        PrfQueryProfileData(HINI_USERPROFILE, tsr::Psz("Other"), tsr::Psz("data"), data, &length));
    ASSERT_EQ(length, 2u);
    EXPECT_EQ(data[0], 0x0A);
    EXPECT_EQ(data[1], 0x0B);
}

TEST_F(ProfileFile, LinesThatCannotBeReadSurviveLaterWrites) {
    const std::string kept[] = {
        "stray=before any application",  // a key outside any application
        "no equals sign here",
        "bad=escape \\q",
        "badhex=#zz",
        "oddhex=#abc",
        "=no key",
        "good=second copy",  // a repeated key
        "[broken header",
        "under=a broken header",
        "# comment",
    };
    // The order differs from the array: the comment line goes before the broken header, and only
    // the under= line follows that header. kept[6] alone ends in \r\n, which is checked below.
    WriteText(UserFile(), kept[0] + "\n[App]\ngood=yes\n" + kept[1] + "\n" + kept[2] + "\n" +
                              kept[3] + "\n" + kept[4] + "\n" + kept[5] + "\n" + kept[6] + "\r\n" +
                              kept[9] + "\n" + kept[7] + "\n" + kept[8] + "\n[Last]\nk=v\n");
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "good"), "yes");
    EXPECT_EQ(Text(HINI_USERPROFILE, "Last", "k"), "v");
    // Text answers "" for a missing key, so a value with an unknown escape counts as no entry at
    // all.
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "bad"), "");
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "under"), "");

    // Three kinds of change each have to carry the unread lines along: a key added, a key deleted
    // by a null value, and a new application.
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("new"), tsr::Psz("1")));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Last"), tsr::Psz("k"), nullptr));
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("Added"), tsr::Psz("k"), tsr::Psz("2")));

    std::string text = ReadText(UserFile());
    for (const std::string& line : kept) EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find(kept[6] + "\r\n"), std::string::npos);
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "good"), "yes");
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "new"), "1");
    EXPECT_EQ(Text(HINI_USERPROFILE, "Added", "k"), "2");
    // The broken header's lines stay outside every application.
    EXPECT_EQ(Text(HINI_USERPROFILE, "Added", "under"), "");
}

TEST_F(ProfileFile, ArbitraryBytesNeverBreakTheFile) {
    std::string junk;
    // 7919 % 256 is 239, an odd number, so 256 steps in a row give each byte value once. The 2000
    // bytes therefore hold zeros, newlines, brackets and backslashes several times over.
    for (int i = 0; i < 2000; ++i) junk += static_cast<char>((i * 7919) % 256);
    WriteText(UserFile(), junk);
    char buffer[64];
    PrfQueryProfileString(HINI_USERPROFILE, nullptr, nullptr, nullptr, buffer, sizeof buffer);
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("v")));
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "k"), "v");
    std::string text = ReadText(UserFile());
    EXPECT_GE(text.size(), junk.size());
}

TEST_F(ProfileFile, AFileThatCannotBeReadIsNeverReplaced) {
    std::filesystem::create_directories(dir_);
    // The FIFO has to be there before the first write, which would otherwise make the folder.
    // Opening a FIFO for reading normally waits for a writer, so a plain open here could hang the
    // test.
    ASSERT_EQ(mkfifo(UserFile().c_str(), 0600), 0);
    PrfWriteProfileString(HINI_SYSTEMPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("system"));

    // Reads fall through to what can be read, or fail with the read error.
    EXPECT_EQ(Text(HINI_PROFILE, "App", "k"), "system");
    // Clears the error so that the code checked below comes from this query, which answers its
    // default 5.
    tsr::pm::RecordError(0);
    EXPECT_EQ(PrfQueryProfileInt(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"), 5), 5);
    EXPECT_EQ(LastError(), ULONG{PMERR_INI_READ_FAIL});

    EXPECT_FALSE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("v")));
    EXPECT_EQ(LastError(), ULONG{PMERR_INI_READ_FAIL});
    struct stat info;
    ASSERT_EQ(stat(UserFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(ProfileFile, NoTemporaryFilesAreLeftBehind) {
    for (int i = 0; i < 5; ++i)
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"),
                              tsr::Psz(std::to_string(i).c_str()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order. The lock file is expected to stay, so only a third
    // name would be a leftover.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"user.ini", "user.ini.lock"}));
}

// A process id that no process has: that of a child already ended and reaped.
pid_t EndedProcess() {
    pid_t pid = fork();
    // _exit skips the exit handlers and stream buffers the child copied from the test process.
    if (pid == 0) _exit(0);
    // An ended child keeps its id until it is waited for.
    waitpid(pid, nullptr, 0);
    return pid;
}

// Files beside a profile as killed writers leave them, and others.
class LeftFiles {
public:
    struct File {
        std::string path;
        bool stale;
    };

    explicit LeftFiles(const std::string& profile) {
        std::string ended = std::to_string(EndedProcess());
        std::string alive = std::to_string(getpid());
        files_ = {
            {profile + ".tmp" + ended + "-0", true},   // its writer is gone
            {profile + ".tmp" + alive + "-7", true},   // old, though the id is in use
            {profile + ".tmp" + alive + "-8", false},  // recent, its writer may be alive
            {profile + ".tmp" + ended, false},         // not a temporary file's name
            {profile + ".tmpx" + ended + "-0", false},
            {profile + "2.tmp" + ended + "-0", false},  // another profile's
        };
        for (const File& file : files_) std::ofstream(file.path) << "[App]\npartial=";
        const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        // Only entry 1 is set back by 3600 seconds; it differs from entry 2 just by age and
        // number. The index follows the order of the list above.
        utimensat(AT_FDCWD, files_[1].path.c_str(), hourAgo, 0);
    }

    // Checks which files are still there.
    void Expect(bool staleRemoved) const {
        // Expect(false) wants the six files in place; Expect(true) wants the two stale ones gone
        // and the other four still there.
        for (const File& file : files_)
            EXPECT_EQ(std::filesystem::exists(file.path), !(staleRemoved && file.stale))
                << file.path;
    }

private:
    std::vector<File> files_;
};

TEST_F(ProfileFile, OpeningRemovesTheTemporaryFilesOfKilledWriters) {
    std::string profile = root_ + "/named.ini";
    WriteText(profile, "[App]\nk=v\n");
    LeftFiles left(profile);

    // While a writer holds the lock, its file is left alone.
    int lock = open((profile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A flock belongs to the open file, not the process, so another open of the lock file in this
    // same process is kept out too. Opening the profile below still has to succeed.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    HINI hini = PrfOpenProfile(0, tsr::Psz(profile.c_str()));
    ASSERT_NE(hini, NULLHANDLE);
    PrfCloseProfile(hini);
    left.Expect(false);
    close(lock);

    hini = PrfOpenProfile(0, tsr::Psz(profile.c_str()));
    ASSERT_NE(hini, NULLHANDLE);
    left.Expect(true);
    EXPECT_EQ(Text(hini, "App", "k"), "v");
    PrfCloseProfile(hini);
}

TEST_F(ProfileFile, WritingRemovesTheTemporaryFilesOfKilledWriters) {
    WriteText(UserFile(), "[App]\nk=v\n");
    LeftFiles left(UserFile());
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("k"), tsr::Psz("w")));
    left.Expect(true);
    EXPECT_EQ(Text(HINI_USERPROFILE, "App", "k"), "w");
}

TEST_F(ProfileFile, ASymbolicLinkKeepsPointingAtTheProfile) {
    std::string real = root_ + "/real.ini";
    WriteText(real, "[App]\nold=1\n");
    std::filesystem::create_directories(dir_);
    // The link is in place before the write. Renaming a new file over user.ini would put a regular
    // file where the link was and leave real.ini unchanged.
    std::filesystem::create_symlink(real, UserFile());
    ASSERT_TRUE(
        PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("App"), tsr::Psz("new"), tsr::Psz("2")));
    EXPECT_TRUE(std::filesystem::is_symlink(UserFile()));
    EXPECT_EQ(ReadText(real), "[App]\nold=1\nnew=2\n");
}

}  // namespace
