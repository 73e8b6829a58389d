// Profile files: where they live, reading them, and replacing them whole
// under a lock that every process honours.
#include <atomic>
#include <charconv>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "internal.h"

namespace tsr::prf {
namespace {

// A file descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and answers whether everything written reached the file.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

int OpenFile(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool ReadAll(int fd, std::string& out) {
    char chunk[16384];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0) return true;
        if (got < 0 && errno != EINTR) return false;
        if (got > 0) out.append(chunk, static_cast<size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t put = write(fd, text.data(), text.size());
        if (put < 0 && errno != EINTR) return false;
        if (put > 0) text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// Reads a regular file into text.  A missing file reads as empty with
// *exists false; anything else that cannot be read answers false.  The
// open does not block on a FIFO or device put in the profile's place.
bool ReadFile(const std::string& path, std::string& text, bool& exists, struct stat& info) {
    exists = false;
    if (path.empty()) return true;
    Fd fd(OpenFile(path, O_RDONLY | O_NONBLOCK));
    if (!fd.ok()) return errno == ENOENT;
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    exists = true;
    return ReadAll(fd.get(), text);
}

bool MakeDirs(const std::string& dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, through symbolic links, so that replacing the
// profile replaces the linked file rather than the link.
std::string RealFile(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

bool LockExclusive(int fd) {
    int done;
    do {
        done = flock(fd, LOCK_EX);
    } while (done != 0 && errno == EINTR);
    return done == 0;
}

// A writer's temporary file is named after the profile, the writer's
// process and a serial: "<profile>.tmp<pid>-<serial>".
constexpr std::string_view kTemporaryMark = ".tmp";

// A temporary file left older than this is stale even when its process id
// is in use, since the id may have been given to another process since.
constexpr time_t kStaleSeconds = 10 * 60;

// The writer's process id in name when name is a temporary file of the
// profile whose file name is base, else 0.
pid_t TemporaryWriter(std::string_view name, std::string_view base) {
    if (!name.starts_with(base)) return 0;
    name.remove_prefix(base.size());
    if (!name.starts_with(kTemporaryMark)) return 0;
    name.remove_prefix(kTemporaryMark.size());
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    unsigned serial = 0;
    auto [afterPid, pidError] = std::from_chars(name.data(), end, pid);
    if (pidError != std::errc() || pid <= 0 || afterPid == end || *afterPid != '-') return 0;
    auto [afterSerial, serialError] = std::from_chars(afterPid + 1, end, serial);
    return serialError == std::errc() && afterSerial == end ? pid : 0;
}

bool IsStale(pid_t writer, const struct stat& info, time_t now) {
    bool gone = kill(writer, 0) != 0 && errno == ESRCH;
    return gone || now - info.st_mtime > kStaleSeconds;
}

// Removes the temporary files that killed writers left beside target.  A
// writer holds the profile's lock from creating its temporary file until it
// has renamed or removed it, so the caller must hold the lock.
void RemoveStaleTemporaries(const std::string& target) {
    std::string folder = FolderOf(target);
    std::string base = target.substr(target.rfind('/') + 1);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return;
    time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir.get())) {
        pid_t writer = TemporaryWriter(entry->d_name, base);
        if (writer == 0) continue;
        std::string temporary = folder + "/" + entry->d_name;
        struct stat info;
        if (lstat(temporary.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            IsStale(writer, info, now))
            unlink(temporary.c_str());
    }
}

// Removes stale temporary files beside target when no writer holds its lock
// now; never waits for one.
void RemoveStaleTemporariesIfIdle(const std::string& target) {
    Fd lock(OpenFile(target + ".lock", O_RDONLY));
    if (lock.ok() && flock(lock.get(), LOCK_EX | LOCK_NB) == 0) RemoveStaleTemporaries(target);
}

// Creates a new temporary file beside target; answers its descriptor.
int CreateTemporary(const std::string& target, std::string& temporary) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + std::string(kTemporaryMark) + std::to_string(getpid()) + "-" +
                    std::to_string(serial++);
        int fd = OpenFile(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes text to a temporary file, flushes it to the disk and renames it
// over target; mode (null when target did not exist) is the mode to keep.
bool Replace(const std::string& target, std::string_view text, const mode_t* mode) {
    std::string temporary;
    Fd fd(CreateTemporary(target, temporary));
    if (!fd.ok()) return false;
    bool done = (!mode || fchmod(fd.get(), *mode & 07777) == 0) && WriteAll(fd.get(), text) &&
                fsync(fd.get()) == 0;
    done = fd.Close() && done && rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) unlink(temporary.c_str());
    return done;
}

const std::shared_ptr<const ProfileData>& EmptyProfile() {
    static const auto empty = std::make_shared<const ProfileData>();
    return empty;
}

}  // namespace

std::string ProfileDir() {
    const char* dir = getenv("TESSERA_PROFILE_DIR");
    if (dir && *dir) return dir;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tessera";
    const char* home = getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tessera";
    return {};
}

ULONG Load(const std::string& path, LoadedProfile& file) {
    struct stat info;
    if (!path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        if (auto data = CachedProfile(path, info)) {
            file = LoadedProfile{std::move(data), true, info.st_mode};
            return 0;
        }
    }
    timespec readAt;
    clock_gettime(CLOCK_REALTIME, &readAt);
    std::string text;
    bool exists;
    if (!ReadFile(path, text, exists, info)) return PMERR_INI_READ_FAIL;
    if (!exists) {
        file = LoadedProfile{EmptyProfile(), false, 0};
        return 0;
    }
    auto data = std::make_shared<const ProfileData>(ProfileData::Parse(text));
    CacheProfile(path, info, readAt, data);
    file = LoadedProfile{std::move(data), true, info.st_mode};
    return 0;
}

ULONG Update(const std::string& path, bool makeDir,
             const std::function<bool(ProfileData&)>& change) {
    if (path.empty() || (makeDir && !MakeDirs(FolderOf(path)))) return PMERR_INI_WRITE_FAIL;
    std::string target = RealFile(path);
    Fd lock(OpenFile(target + ".lock", O_RDWR | O_CREAT, 0666));
    if (!lock.ok() || !LockExclusive(lock.get())) return PMERR_INI_WRITE_FAIL;
    RemoveStaleTemporaries(target);
    LoadedProfile file;
    if (ULONG error = Load(target, file)) return error;
    if (file.exists && access(target.c_str(), W_OK) != 0) return PMERR_INI_WRITE_FAIL;
    ProfileData data = *file.data;
    if (!change(data)) return 0;
    return Replace(target, data.Serialize(), file.exists ? &file.mode : nullptr)
               ? 0
               : PMERR_INI_WRITE_FAIL;
}

ULONG PrepareFile(const char* name, std::string& path) {
    std::string given(name);
    int opened = OpenFile(given, O_RDONLY | O_NONBLOCK);
    if (opened < 0 && errno == ENOENT)
        opened = OpenFile(given, O_RDWR | O_CREAT | O_NONBLOCK, 0666);
    Fd fd(opened);
    struct stat info;
    if (!fd.ok() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return PMERR_INI_OPEN_FAIL;
    path = RealFile(given);
    RemoveStaleTemporariesIfIdle(path);
    return 0;
}

}  // namespace tsr::prf
