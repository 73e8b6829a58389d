// Reads go through the process's cache of parsed profile files: every change
// of a file, by this process or another, is seen by the next read.
#include <os2/tsrstr.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "child.h"
#include "profilefixture.h"

namespace {

constexpr int kWaitMs = 30000;

// args: file, app, key, value: writes the value through a profile handle.
TSR_CHILD(ProfileCacheWriter) {
    HINI hini = PrfOpenProfile(0, tsr::Psz(args[0].c_str()));
    if (!hini) return 2;
    bool written = PrfWriteProfileString(hini, tsr::Psz(args[1].c_str()), tsr::Psz(args[2].c_str()),
                                         tsr::Psz(args[3].c_str()));
    return PrfCloseProfile(hini) && written ? 0 : 3;
}

class ProfileCache : public ProfileFolder {
protected:
    void SetUp() override {
        ProfileFolder::SetUp();
        path_ = root_ + "/cached.ini";
    }
    void TearDown() override {
        if (hini_) PrfCloseProfile(hini_);
        ProfileFolder::TearDown();
    }

    // Opens path_ (made by the first WriteText).
    void Open() {
        hini_ = PrfOpenProfile(0, tsr::Psz(path_.c_str()));
        ASSERT_NE(hini_, 0u);
    }

    // Sets the modification time of path to an hour ago, at the given
    // nanosecond: a file that old is kept in the cache once read.
    static bool MakeOld(const std::string& path, long nanoseconds = 123456789) {
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[0].tv_nsec = nanoseconds;
        times[1] = times[0];
        return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
    }

    // Sets the modification time of path to now as a clock of 4 ms ticks
    // tells it, as file systems without fine file times do.
    static void StampTick(const std::string& path) {
        timespec times[2];
        ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[0]), 0);
        times[0].tv_nsec -= times[0].tv_nsec % 4'000'000;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    static struct stat Stat(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info;
    }

    // Reads "App"/"k" twice, so that the second read comes from the cache.
    std::string ReadTwice() {
        std::string first = Text(hini_, "App", "k");
        EXPECT_EQ(Text(hini_, "App", "k"), first);
        return first;
    }

    std::string path_;
    HINI hini_ = 0;
};

TEST_F(ProfileCache, AReadSeesAnotherProcessWriteAtOnce) {
    WriteText(path_, "[App]\nk=0\n");
    ASSERT_TRUE(MakeOld(path_));
    Open();
    ASSERT_EQ(ReadTwice(), "0");
    // Values of the same size, so that only the file's identity tells them apart.
    for (const char* value : {"1", "2", "3"}) {
        pid_t child = tsrtest::SpawnChild("ProfileCacheWriter", {path_, "App", "k", value});
        ASSERT_GT(child, 0);
        ASSERT_EQ(tsrtest::WaitChild(child, kWaitMs), 0);
        EXPECT_EQ(ReadTwice(), value);
    }
}

TEST_F(ProfileCache, ASameSizeRenameWithTheSameTimeIsSeen) {
    WriteText(path_, "[App]\nk=old\n");
    ASSERT_TRUE(MakeOld(path_));
    Open();
    ASSERT_EQ(ReadTwice(), "old");
    struct stat before = Stat(path_);

    std::string replacement = root_ + "/replacement";
    WriteText(replacement, "[App]\nk=new\n");
    timespec times[2] = {before.st_mtim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, replacement.c_str(), times, 0), 0);
    ASSERT_EQ(rename(replacement.c_str(), path_.c_str()), 0);

    struct stat after = Stat(path_);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadTwice(), "new");
}

// Rewriting the same inode with the same size many times in a row, with
// file times in ticks, puts several versions within one tick: none may be
// missed.
TEST_F(ProfileCache, EditsInPlaceWithinOneTickAreSeen) {
    WriteText(path_, "[App]\nk=a\n");
    Open();
    const ino_t inode = Stat(path_).st_ino;
    for (int i = 0; i < 50; ++i) {
        std::string value(1, static_cast<char>('a' + i % 26));
        WriteText(path_, "[App]\nk=" + value + "\n");
        StampTick(path_);
        ASSERT_EQ(ReadTwice(), value) << "edit " << i;
    }
    EXPECT_EQ(Stat(path_).st_ino, inode);
}

TEST_F(ProfileCache, AFileThatGoesAwayIsMissing) {
    WriteText(path_, "[App]\nk=here\n");
    ASSERT_TRUE(MakeOld(path_));
    Open();
    ASSERT_EQ(ReadTwice(), "here");
    ASSERT_EQ(remove(path_.c_str()), 0);
    EXPECT_EQ(PrfQueryProfileInt(hini_, tsr::Psz("App"), tsr::Psz("k"), -7), -7);
    EXPECT_EQ(tsr::pm::LastError(), ULONG{PMERR_NOT_IN_IDX});
}

// More files than the cache keeps, read in turns: every read answers its own
// file's contents.
TEST_F(ProfileCache, ManyFilesReadInTurnsKeepTheirContents) {
    constexpr int kFiles = 40;
    std::vector<HINI> handles;
    for (int i = 0; i < kFiles; ++i) {
        std::string path = root_ + "/many" + std::to_string(i) + ".ini";
        WriteText(path, "[App]\nk=" + std::to_string(i) + "\n");
        ASSERT_TRUE(MakeOld(path, i));  // the first in whole seconds
        handles.push_back(PrfOpenProfile(0, tsr::Psz(path.c_str())));
        ASSERT_NE(handles.back(), 0u);
    }
    int wrong = 0;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < kFiles; ++i)
            wrong += PrfQueryProfileInt(handles[static_cast<size_t>(i)], tsr::Psz("App"),
                                        tsr::Psz("k"), -1) != i;
    EXPECT_EQ(wrong, 0);
    for (HINI hini : handles) PrfCloseProfile(hini);
}

// Readers never see a value go back, nor a damaged profile, while another
// thread writes; once the writer is done, each sees its last value.  The
// writer ages each version it writes, so that readers keep it in the cache
// and then find it there.
TEST_F(ProfileCache, ThreadsReadWhileAnotherWrites) {
    constexpr int kReaders = 4, kWrites = 100;
    WriteText(path_, "[App]\nfixed=here\nk=0\n");
    ASSERT_TRUE(MakeOld(path_));
    Open();
    std::atomic<bool> done{false};
    auto writer = std::async(std::launch::async, [&] {
        bool ok = true;
        for (int i = 1; i <= kWrites && ok; ++i)
            ok = PrfWriteProfileString(hini_, tsr::Psz("App"), tsr::Psz("k"),
                                       tsr::Psz(std::to_string(i).c_str())) &&
                 MakeOld(path_);
        done = true;
        return ok;
    });
    std::vector<std::future<int>> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(std::async(std::launch::async, [&] {
            int bad = 0;
            LONG last = 0;
            for (long reads = 0; !done && reads < 10'000'000; ++reads) {
                LONG value = PrfQueryProfileInt(hini_, tsr::Psz("App"), tsr::Psz("k"), -1);
                bad += value < last || value > kWrites || Text(hini_, "App", "fixed") != "here";
                last = value;
            }
            bad += PrfQueryProfileInt(hini_, tsr::Psz("App"), tsr::Psz("k"), -1) != kWrites;
            return bad;
        }));
    ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_TRUE(writer.get());
    for (auto& reader : readers) {
        ASSERT_EQ(reader.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
        EXPECT_EQ(reader.get(), 0);
    }
}

}  // namespace
