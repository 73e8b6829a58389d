// Profiles written by several processes and threads at once.
#include <os2/tsrstr.h>

#include <chrono>
#include <future>
#include <poll.h>
#include <set>
#include <string.h>
#include <unistd.h>
#include <vector>

#include "child.h"
#include "profilefixture.h"

namespace {

using ProfileSharing = ProfileFolder;

constexpr int kWaitMs = 30000;

bool WaitByte(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    char byte;
    return poll(&entry, 1, timeoutMs) == 1 && read(fd, &byte, 1) == 1;
}

// A start line for child processes: each child says it is ready, then waits
// for the word to go, so that their work really overlaps.
class StartLine {
public:
    StartLine() { valid_ = pipe(ready_) == 0 && pipe(go_) == 0; }
    ~StartLine() {
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) close(fd);
    }
    bool valid() const { return valid_; }
    // The arguments that give a child its ends of the line.
    std::vector<std::string> ChildArgs() const {
        return {std::to_string(ready_[1]), std::to_string(go_[0])};
    }
    // Waits until count children are ready, then lets them go.
    bool Start(int count) {
        for (int i = 0; i < count; ++i)
            if (!WaitByte(ready_[0], kWaitMs)) return false;
        std::string go(static_cast<size_t>(count), 'g');
        return write(go_[1], go.data(), go.size()) == static_cast<ssize_t>(go.size());
    }

    // True once a child has said it is done (on the same line as ready).
    bool Done() { return WaitByte(ready_[0], 0); }

private:
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
    bool valid_ = false;
};

// In a child: reports ready on args[0] and waits for the start on args[1].
bool ChildStart(const std::vector<std::string>& args) {
    return write(std::stoi(args[0]), "r", 1) == 1 && WaitByte(std::stoi(args[1]), kWaitMs);
}

// The profile args[2] names: "user" or a file.
HINI ChildProfile(const std::string& name) {
    return name == "user" ? HINI_USERPROFILE : PrfOpenProfile(0, tsr::Psz(name.c_str()));
}

std::string KeyName(const std::string& prefix, int i) { return prefix + std::to_string(i); }

bool WriteKeys(HINI hini, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i)
        if (!PrfWriteProfileString(hini, tsr::Psz("Shared"), tsr::Psz(KeyName(prefix, i).c_str()),
                                   tsr::Psz(std::to_string(i).c_str())))
            return false;
    return true;
}

// args: ready fd, go fd, profile, key prefix, count.
TSR_CHILD(ProfileKeyWriter) {
    HINI hini = ChildProfile(args[2]);
    if (!hini || !ChildStart(args)) return 2;
    return WriteKeys(hini, args[3], std::stoi(args[4])) ? 0 : 3;
}

const std::string kFlips[2] = {std::string(1000, 'a'), std::string(3000, 'b')};

// args: ready fd, go fd, profile, count: rewrites "value" between two texts,
// then says it is done.
TSR_CHILD(ProfileValueFlipper) {
    HINI hini = ChildProfile(args[2]);
    if (!hini || !ChildStart(args)) return 2;
    for (int i = 0; i < std::stoi(args[3]); ++i)
        if (!PrfWriteProfileString(hini, tsr::Psz("Flip"), tsr::Psz("value"),
                                   tsr::Psz(kFlips[(i + 1) % 2].c_str())))
            return 3;
    return write(std::stoi(args[0]), "d", 1) == 1 ? 0 : 4;
}

// Checks that app "Shared" of hini has the keys prefix0 .. prefix<count - 1>.
void ExpectAllKeys(HINI hini, const std::string& prefix, int count) {
    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(hini, tsr::Psz("Shared"), nullptr, &size));
    std::vector<char> block(size);
    ASSERT_EQ(PrfQueryProfileString(hini, tsr::Psz("Shared"), nullptr, nullptr, block.data(), size),
              size);
    std::set<std::string> names;
    for (const char* name = block.data(); *name; name += strlen(name) + 1) names.insert(name);
    int missing = 0;
    for (int i = 0; i < count; ++i) missing += names.count(KeyName(prefix, i)) == 0;
    EXPECT_EQ(missing, 0) << prefix;
    EXPECT_EQ(PrfQueryProfileInt(hini, tsr::Psz("Shared"),
                                 tsr::Psz(KeyName(prefix, count - 1).c_str()), -1),
              count - 1);
}

TEST_F(ProfileSharing, ProcessesWritingDifferentKeysLoseNone) {
    constexpr int kCount = 150;
    StartLine line;
    ASSERT_TRUE(line.valid());
    std::vector<pid_t> children;
    for (const char* prefix : {"first-", "second-"}) {
        std::vector<std::string> args = line.ChildArgs();
        args.insert(args.end(), {"user", prefix, std::to_string(kCount)});
        children.push_back(tsrtest::SpawnChild("ProfileKeyWriter", args));
        ASSERT_GT(children.back(), 0);
    }
    ASSERT_TRUE(line.Start(2));
    EXPECT_TRUE(WriteKeys(HINI_USERPROFILE, "parent-", kCount));
    for (pid_t child : children) EXPECT_EQ(tsrtest::WaitChild(child, kWaitMs), 0);
    for (const char* prefix : {"first-", "second-", "parent-"})
        ExpectAllKeys(HINI_USERPROFILE, prefix, kCount);
}

TEST_F(ProfileSharing, ReadersSeeOneWholeVersion) {
    std::string path = root_ + "/flip.ini";
    HINI hini = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    ASSERT_NE(hini, 0u);
    ASSERT_TRUE(PrfWriteProfileString(hini, tsr::Psz("Flip"), tsr::Psz("fixed"), tsr::Psz("here")));
    ASSERT_TRUE(PrfWriteProfileString(hini, tsr::Psz("Flip"), tsr::Psz("value"),
                                      tsr::Psz(kFlips[0].c_str())));
    StartLine line;
    ASSERT_TRUE(line.valid());
    std::vector<std::string> args = line.ChildArgs();
    args.insert(args.end(), {path, "300"});
    pid_t child = tsrtest::SpawnChild("ProfileValueFlipper", args);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(line.Start(1));
    // Read while the child writes (at most a bounded number of times).
    int reads = 0, bad = 0;
    std::vector<char> buffer(4000);
    for (; reads < 200000 && !line.Done(); ++reads) {
        ULONG got = PrfQueryProfileString(hini, tsr::Psz("Flip"), tsr::Psz("value"), tsr::Psz(""),
                                          buffer.data(), 4000);
        std::string value(buffer.data());
        bool whole = (value == kFlips[0] || value == kFlips[1]) && got == value.size() + 1;
        if (!whole || Text(hini, "Flip", "fixed") != "here") ++bad;
    }
    EXPECT_EQ(tsrtest::WaitChild(child, kWaitMs), 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(bad, 0) << "of " << reads;
    PrfCloseProfile(hini);
}

TEST_F(ProfileSharing, ThreadsWritingDifferentKeysLoseNone) {
    constexpr int kThreads = 4, kCount = 100;
    std::string path = root_ + "/threads.ini";
    HINI hini = PrfOpenProfile(0, tsr::Psz(path.c_str()));
    ASSERT_NE(hini, 0u);
    std::vector<std::future<bool>> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.push_back(std::async(std::launch::async, [=] {
            return WriteKeys(hini, "t" + std::to_string(t) + "-", kCount);
        }));
    for (auto& writer : writers) {
        ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
        EXPECT_TRUE(writer.get());
    }
    for (int t = 0; t < kThreads; ++t) ExpectAllKeys(hini, "t" + std::to_string(t) + "-", kCount);
    PrfCloseProfile(hini);
}

}  // namespace
