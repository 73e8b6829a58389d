// Profiles against a plain key=value file: writing one key of a profile of
// sixteen keys (bProfile::SetKeyValue) and reading the middle key of sixteen
// and of a thousand (bProfile::GetKeyValue).  The plain file does what a
// profile does: it keeps the parse of the file it read last and reads the
// file again only when a stat shows another version of it (device, inode,
// size and times); a write takes an exclusive lock on a lock file, reads the
// file afresh when it changed, writes every key into a temporary file,
// flushes it to the disk and renames it over the old one.  The files live in
// a temporary TESSERA_PROFILE_DIR.
#include <tessera/app.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ratio.h"

namespace {

constexpr int keyCount = 16;
constexpr int bigKeyCount = 1000;
constexpr char appName[] = "Bench";
constexpr char keyName[] = "Key07";

std::string KeyName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Key%02d", i);
    return name;
}

// The key a read of a profile of count keys looks for.
std::string MiddleKey(int count) { return KeyName(count / 2 - 1); }

// A text that differs from the previous one, so that every write changes
// the file.
std::string Value(long serial) {
    char value[32];
    std::snprintf(value, sizeof value, "value-%ld", serial);
    return value;
}

// A temporary profile folder for one benchmark, removed after it.
class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/tsr-bench-profile-XXXXXX";
        if (mkdtemp(pattern)) root = pattern;
        setenv("TESSERA_PROFILE_DIR", root.c_str(), 1);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Ok() const { return !root.empty(); }
    std::string Path(const char* name) const { return root + "/" + name; }

private:
    std::string root;
};

// Writes a profile file with count keys in one application, as the profile
// itself writes it.
bool Fill(const std::string& path, int count) {
    std::ofstream out(path);
    out << '[' << appName << "]\n";
    for (int i = 0; i < count; ++i) out << KeyName(i) << '=' << Value(i) << '\n';
    return static_cast<bool>(out.flush());
}

void WriteTessera(benchmark::State& state) {
    Folder folder;
    bool filled = folder.Ok() && Fill(folder.Path("bench.ini"), keyCount);
    bProfile profile(folder.Path("bench.ini").c_str());
    if (!filled || !profile.IsOpen()) return state.SkipWithError("no profile");
    long serial = 0;
    for (auto _ : state)
        if (!profile.SetKeyValue(appName, keyName, Value(++serial).c_str()))
            return state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations());
}

template <int count>
void ReadTessera(benchmark::State& state) {
    Folder folder;
    bool filled = folder.Ok() && Fill(folder.Path("bench.ini"), count);
    bProfile profile(folder.Path("bench.ini").c_str());
    if (!filled || !profile.IsOpen()) return state.SkipWithError("no profile");
    const std::string key = MiddleKey(count);
    for (auto _ : state) {
        bString value = profile.GetKeyValue(appName, key.c_str());
        benchmark::DoNotOptimize(value);
    }
    if (std::strcmp(profile.GetKeyValue(appName, key.c_str()), Value(count / 2 - 1).c_str()) != 0)
        state.SkipWithError("read the wrong value");
    state.SetItemsProcessed(state.iterations());
}

class PlainFile {
public:
    explicit PlainFile(std::string file)
        : path(std::move(file)), temporary(path + ".tmp"), lockPath(path + ".lock") {}

    // Writes a file of count keys.
    bool Create(int count) {
        for (int i = 0; i < count; ++i) entries[KeyName(i)] = Value(i);
        return Write();
    }

    bool Set(const std::string& key, const std::string& value) {
        int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock < 0) return false;
        bool done = flock(lock, LOCK_EX) == 0 && Load();
        if (done) {
            entries[key] = value;
            done = Write();
        }
        close(lock);
        return done;
    }

    // The value of key; empty when it is missing.
    std::string Get(const char* key) {
        if (!Load()) return {};
        auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }

private:
    using Version = std::array<long long, 7>;

    // Reads the file again when it is not the version read last.
    bool Load() {
        struct stat info;
        if (stat(path.c_str(), &info) != 0) return false;
        const Version now{static_cast<long long>(info.st_dev),
                          static_cast<long long>(info.st_ino),
                          info.st_size,
                          info.st_mtim.tv_sec,
                          info.st_mtim.tv_nsec,
                          info.st_ctim.tv_sec,
                          info.st_ctim.tv_nsec};
        if (now == version) return true;
        FILE* in = std::fopen(path.c_str(), "r");
        if (!in) return false;
        entries.clear();
        char line[512];
        while (std::fgets(line, sizeof line, in)) {
            char* equals = std::strchr(line, '=');
            if (!equals) continue;
            std::string value(equals + 1);
            if (!value.empty() && value.back() == '\n') value.pop_back();
            entries[std::string(line, equals)] = value;
        }
        std::fclose(in);
        version = now;
        return true;
    }

    bool Write() {
        FILE* out = std::fopen(temporary.c_str(), "w");
        if (!out) return false;
        for (const auto& [k, v] : entries) std::fprintf(out, "%s=%s\n", k.c_str(), v.c_str());
        bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
        written = std::fclose(out) == 0 && written;
        return written && std::rename(temporary.c_str(), path.c_str()) == 0;
    }

    std::string path;
    std::string temporary;
    std::string lockPath;
    std::map<std::string, std::string> entries;
    Version version{};
};

void WriteStd(benchmark::State& state) {
    Folder folder;
    PlainFile file(folder.Path("bench.txt"));
    if (!folder.Ok() || !file.Create(keyCount)) return state.SkipWithError("no file");
    long serial = 0;
    for (auto _ : state)
        if (!file.Set(keyName, Value(++serial))) return state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations());
}

template <int count>
void ReadStd(benchmark::State& state) {
    Folder folder;
    PlainFile file(folder.Path("bench.txt"));
    const std::string key = MiddleKey(count);
    if (!folder.Ok() || !file.Create(count)) return state.SkipWithError("no file");
    for (auto _ : state) {
        std::string got = file.Get(key.c_str());
        benchmark::DoNotOptimize(got);
    }
    if (file.Get(key.c_str()) != Value(count / 2 - 1)) state.SkipWithError("read the wrong value");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

TSR_BENCH_PAIR("profile write one key (16 keys, durable)", WriteTessera, WriteStd);
TSR_BENCH_PAIR("profile read one key (16 keys)", ReadTessera<keyCount>, ReadStd<keyCount>);
TSR_BENCH_PAIR("profile read one key (1000 keys)", ReadTessera<bigKeyCount>, ReadStd<bigKeyCount>);
