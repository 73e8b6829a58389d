// Profiles against a plain key=value file: writing one key of a profile of
// sixteen keys (bProfile::SetKeyValue, which rewrites the file through a
// temporary file and a rename, against fopen/fprintf of every key, fsync and
// rename) and reading the middle key of sixteen and of a thousand
// (bProfile::GetKeyValue against fopen/fgets and a search for the key). Both
// sides flush the new file to the disk before the rename, as a profile write
// does. The files live in a temporary TESSERA_PROFILE_DIR.
#include <tessera/app.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <string>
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

// The plain file: every key written as key=value, flushed to the disk and
// renamed over the old file.
class PlainFile {
public:
    PlainFile(std::string file, int count) : path(std::move(file)), temporary(path + ".tmp") {
        for (int i = 0; i < count; ++i) entries[KeyName(i)] = Value(i);
    }

    bool Set(const std::string& key, const std::string& value) {
        entries[key] = value;
        FILE* out = std::fopen(temporary.c_str(), "w");
        if (!out) return false;
        for (const auto& [k, v] : entries) std::fprintf(out, "%s=%s\n", k.c_str(), v.c_str());
        bool written = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
        written = std::fclose(out) == 0 && written;
        return written && std::rename(temporary.c_str(), path.c_str()) == 0;
    }

    // The value of key read from the file; empty when it is missing.
    std::string Get(const char* key) const {
        std::string value;
        FILE* in = std::fopen(path.c_str(), "r");
        if (!in) return value;
        const size_t length = std::strlen(key);
        char line[512];
        while (std::fgets(line, sizeof line, in))
            if (std::strncmp(line, key, length) == 0 && line[length] == '=') {
                value = line + length + 1;
                if (!value.empty() && value.back() == '\n') value.pop_back();
                break;
            }
        std::fclose(in);
        return value;
    }

private:
    std::string path;
    std::string temporary;
    std::map<std::string, std::string> entries;
};

void WriteStd(benchmark::State& state) {
    Folder folder;
    PlainFile file(folder.Path("bench.txt"), keyCount);
    if (!folder.Ok()) return state.SkipWithError("no folder");
    long serial = 0;
    for (auto _ : state)
        if (!file.Set(keyName, Value(++serial))) return state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations());
}

template <int count>
void ReadStd(benchmark::State& state) {
    Folder folder;
    PlainFile file(folder.Path("bench.txt"), count);
    const std::string key = MiddleKey(count);
    const std::string value = Value(count / 2 - 1);
    if (!folder.Ok() || !file.Set(key, value)) return state.SkipWithError("no file");
    for (auto _ : state) {
        std::string got = file.Get(key.c_str());
        benchmark::DoNotOptimize(got);
    }
    if (file.Get(key.c_str()) != value) state.SkipWithError("read the wrong value");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

TSR_BENCH_PAIR("profile write one key (16 keys, durable)", WriteTessera, WriteStd);
TSR_BENCH_PAIR("profile read one key (16 keys)", ReadTessera<keyCount>, ReadStd<keyCount>);
TSR_BENCH_PAIR("profile read one key (1000 keys)", ReadTessera<bigKeyCount>, ReadStd<bigKeyCount>);
