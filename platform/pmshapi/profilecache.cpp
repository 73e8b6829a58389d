// The cache of parsed profile files: a read of a file that has not changed
// costs a stat and a lookup instead of a parse.
//
// A file's version is its device, inode, size, modification time and status
// change time (which, unlike the modification time, no program can set back).  Every
// write of a profile renames a new file into place, so a profile rewritten by
// any process has a new inode, and an edit in place changes the size or the
// modification time.  Two cases could still give a changed file an old
// version: an edit in place within one tick of the file system's clock, and
// a rename that brings back an inode number freed in the same tick.  Both
// happen only while the file's times are recent, so a parse is kept only when
// both times lay well before its reading began: any later change then carries
// a later status change time.
#include <mutex>
#include <stdint.h>
#include <utility>
#include <vector>

#include "internal.h"

namespace tsr::prf {
namespace {

constexpr size_t kMaxFiles = 16;
// How long after its modification time a file may still change without a
// new time: a few ticks of the kernel's clock for file times, and two
// seconds on a file system that keeps whole seconds only.
constexpr int64_t kFineSettleNs = 20'000'000;
constexpr int64_t kCoarseSettleNs = 2'000'000'000;
constexpr int64_t kNsPerSecond = 1'000'000'000;

struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    FileVersion() = default;
    explicit FileVersion(const struct stat& info)
        : device(info.st_dev),
          inode(info.st_ino),
          size(info.st_size),
          modified(info.st_mtim),
          changed(info.st_ctim) {}

    bool operator==(const FileVersion& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               Same(modified, other.modified) && Same(changed, other.changed);
    }

    static bool Same(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

// Whether a file modified at modified can no longer change unnoticed when
// its reading began at readAt.  Times more than a few seconds apart are
// compared by their seconds alone, so that any time a file carries is safe.
bool Settled(const timespec& modified, const timespec& readAt) {
    if (modified.tv_sec < readAt.tv_sec - 3) return true;
    if (modified.tv_sec > readAt.tv_sec) return false;
    int64_t settle = modified.tv_nsec == 0 ? kCoarseSettleNs : kFineSettleNs;
    int64_t age = (int64_t{readAt.tv_sec} - modified.tv_sec) * kNsPerSecond +
                  (readAt.tv_nsec - modified.tv_nsec);
    return age > settle;
}

struct Entry {
    std::string path;
    FileVersion version;
    std::shared_ptr<const ProfileData> data;
    unsigned long long lastUse;
};

class Cache {
public:
    std::shared_ptr<const ProfileData> Find(const std::string& path, const FileVersion& version) {
        std::lock_guard<std::mutex> hold(lock_);
        Entry* entry = Lookup(path);
        if (!entry || !(entry->version == version)) return nullptr;
        entry->lastUse = ++clock_;
        return entry->data;
    }

    void Store(const std::string& path, const FileVersion& version,
               std::shared_ptr<const ProfileData> data) {
        std::lock_guard<std::mutex> hold(lock_);
        Entry* entry = Lookup(path);
        if (!entry) entry = Slot(path);
        entry->version = version;
        entry->data = std::move(data);
        entry->lastUse = ++clock_;
    }

private:
    Entry* Lookup(const std::string& path) {
        for (Entry& entry : entries_)
            if (entry.path == path) return &entry;
        return nullptr;
    }

    // A new entry for path, in place of the least recently used one when the
    // cache is full.
    Entry* Slot(const std::string& path) {
        if (entries_.size() < kMaxFiles) {
            entries_.push_back(Entry{path, FileVersion(), nullptr, 0});
            return &entries_.back();
        }
        Entry* oldest = &entries_.front();
        for (Entry& entry : entries_)
            if (entry.lastUse < oldest->lastUse) oldest = &entry;
        oldest->path = path;
        return oldest;
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
    unsigned long long clock_ = 0;  // counts uses, to find the least recent
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const ProfileData> CachedProfile(const std::string& path, const struct stat& info) {
    return TheCache().Find(path, FileVersion(info));
}

void CacheProfile(const std::string& path, const struct stat& info, const timespec& readAt,
                  std::shared_ptr<const ProfileData> data) {
    if (Settled(info.st_mtim, readAt) && Settled(info.st_ctim, readAt))
        TheCache().Store(path, FileVersion(info), std::move(data));
}

}  // namespace tsr::prf
