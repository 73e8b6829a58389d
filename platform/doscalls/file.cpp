// Files: opening with open actions, access and sharing modes; reading,
// writing, moving the position and closing.
//
// Handles are small numbers, the lowest free one first; 0, 1 and 2 are the
// standard input, output and error (closing one ends the handle but leaves the
// process's descriptor to the C library).  0xFFFF is never a handle.  Files
// are not inherited by started programs.  Names are the system's paths, used
// as they are.
//
// Sharing between processes is kept by the kernel with open-file-description
// locks (F_OFD_SETLK) on four bytes at the top of the file's lock range, far
// beyond any data: each open holds a shared lock on "reading" and "writing"
// for its access and on "deny read" and "deny write" for its sharing mode.
// An open first takes its own locks, then tests the opposite bytes (its
// access against the others' denials, its denials against the others'
// access): of two conflicting opens racing, at least one sees the other, so
// both can never succeed.  Locks vanish with the last descriptor of the open,
// also when a process dies.  Shared locks need a readable descriptor: a
// write-only open holds them on a read-only twin of its descriptor.  A file
// that cannot be locked (no lock support, a write-only file that cannot be
// opened for reading) is opened without sharing control.
#include <os2/tsrstr.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "internal.h"
#include "oserror.h"

namespace tsr::dos {
namespace {

// ---- Open files and their handles --------------------------------------------

struct OpenFile {
    int fd = -1;
    int lockFd = -1;  // holds the sharing locks: fd, a twin of it, or -1
    bool canRead = false;
    bool canWrite = false;
    bool regular = false;   // reads and writes of a regular file are completed
    bool standard = false;  // a standard handle: the descriptor is not closed
    std::atomic<int> users{1};

    ~OpenFile() {
        if (lockFd >= 0 && lockFd != fd) close(lockFd);
        if (fd >= 0 && !standard) close(fd);
    }
};

constexpr ULONG kHandleCount = 0xFFFF;  // handles 0..0xFFFE
constexpr ULONG kFirstFree = 3;         // after the standard handles

OpenFile* Describe(int fd, bool standard) {
    auto* file = new (std::nothrow) OpenFile;
    if (!file) return nullptr;
    int flags = fcntl(fd, F_GETFL);
    int access = flags < 0 ? -1 : flags & O_ACCMODE;
    struct stat info {};
    file->fd = fd;
    file->canRead = access == O_RDONLY || access == O_RDWR;
    file->canWrite = access == O_WRONLY || access == O_RDWR;
    file->regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    file->standard = standard;
    return file;
}

struct Table {
    std::mutex lock;
    OpenFile* slots[kHandleCount] = {};
    Table() {
        for (int fd = 0; fd < static_cast<int>(kFirstFree); ++fd)
            if (fcntl(fd, F_GETFD) >= 0) slots[fd] = Describe(fd, true);
    }
};

// Never destroyed: a thread may still use a handle while the process exits.
Table& Files() {
    static Table& table = *new Table;
    return table;
}

void Release(OpenFile* file) {
    if (file->users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete file;
}

// The open file of a handle, kept alive while in use even when another
// thread closes the handle meanwhile.
class Use {
public:
    explicit Use(HFILE handle) {
        if (handle >= kHandleCount) return;
        Table& table = Files();
        std::lock_guard<std::mutex> hold(table.lock);
        file_ = table.slots[handle];
        if (file_) file_->users.fetch_add(1, std::memory_order_relaxed);
    }
    ~Use() {
        if (file_) Release(file_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    OpenFile* operator->() const { return file_; }
    OpenFile& operator*() const { return *file_; }
    explicit operator bool() const { return file_ != nullptr; }

private:
    OpenFile* file_ = nullptr;
};

// Gives the open file the lowest free handle; false when none is left.
bool Publish(OpenFile* file, HFILE& handle) {
    Table& table = Files();
    std::lock_guard<std::mutex> hold(table.lock);
    for (ULONG slot = kFirstFree; slot < kHandleCount; ++slot) {
        if (table.slots[slot]) continue;
        table.slots[slot] = file;
        handle = slot;
        return true;
    }
    return false;
}

OpenFile* Unpublish(HFILE handle) {
    if (handle >= kHandleCount) return nullptr;
    Table& table = Files();
    std::lock_guard<std::mutex> hold(table.lock);
    OpenFile* file = table.slots[handle];
    table.slots[handle] = nullptr;
    return file;
}

// ---- Sharing -------------------------------------------------------------------

constexpr off_t kShareBase = std::numeric_limits<off_t>::max() - 3;
enum ShareByte { kReading = 0, kWriting = 1, kDenyRead = 2, kDenyWrite = 3 };

struct Sharing {
    bool read;
    bool write;
    bool denyRead;
    bool denyWrite;
};

flock ByteLock(short type, ShareByte byte) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareBase + byte;
    lock.l_len = 1;
    return lock;
}

enum class Lock { kTaken, kConflict, kUnsupported };

Lock Hold(int fd, ShareByte byte) {
    flock lock = ByteLock(F_RDLCK, byte);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return Lock::kTaken;
    return errno == EAGAIN || errno == EACCES ? Lock::kConflict : Lock::kUnsupported;
}

// Conflict when another open of the file holds the byte.
Lock Test(int fd, ShareByte byte) {
    flock lock = ByteLock(F_WRLCK, byte);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return Lock::kUnsupported;
    return lock.l_type == F_UNLCK ? Lock::kTaken : Lock::kConflict;
}

// Takes this open's sharing locks and checks them against the other opens.
Lock Share(int fd, const Sharing& sharing) {
    const std::pair<bool, ShareByte> holds[] = {{sharing.read, kReading},
                                                {sharing.write, kWriting},
                                                {sharing.denyRead, kDenyRead},
                                                {sharing.denyWrite, kDenyWrite}};
    const std::pair<bool, ShareByte> tests[] = {{sharing.read, kDenyRead},
                                                {sharing.write, kDenyWrite},
                                                {sharing.denyRead, kReading},
                                                {sharing.denyWrite, kWriting}};
    for (const auto& [wanted, byte] : holds) {
        Lock result = wanted ? Hold(fd, byte) : Lock::kTaken;
        if (result != Lock::kTaken) return result;
    }
    for (const auto& [wanted, byte] : tests) {
        Lock result = wanted ? Test(fd, byte) : Lock::kTaken;
        if (result != Lock::kTaken) return result;
    }
    return Lock::kTaken;
}

// A readable descriptor of the same open file for the sharing locks.
int LockDescriptor(const OpenFile& file) {
    if (file.canRead) return file.fd;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", file.fd);
    return open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

Sharing SharingOf(ULONG access, ULONG share) {
    return {access != OPEN_ACCESS_WRITEONLY, access != OPEN_ACCESS_READONLY,
            share == OPEN_SHARE_DENYREADWRITE || share == OPEN_SHARE_DENYREAD,
            share == OPEN_SHARE_DENYREADWRITE || share == OPEN_SHARE_DENYWRITE};
}

APIRET ApplySharing(OpenFile& file, const Sharing& sharing) {
    file.lockFd = LockDescriptor(file);
    if (file.lockFd < 0) return NO_ERROR;
    switch (Share(file.lockFd, sharing)) {
        case Lock::kTaken:
            return NO_ERROR;
        case Lock::kConflict:
            return ERROR_SHARING_VIOLATION;
        case Lock::kUnsupported:
            break;
    }
    if (file.lockFd != file.fd) close(file.lockFd);
    file.lockFd = -1;
    return NO_ERROR;
}

// ---- Opening -------------------------------------------------------------------

struct Request {
    ULONG ifExists;  // OPEN_ACTION_..._IF_EXISTS
    ULONG ifNew;     // OPEN_ACTION_..._IF_NEW
    ULONG access;    // OPEN_ACCESS_...
    ULONG share;     // OPEN_SHARE_...
    ULONG size;      // of a created or replaced file
    bool readOnlyAttribute;
    bool writeThrough;
};

APIRET Check(const Request& r, ULONG openFlags) {
    if (openFlags > 0xFF || r.ifExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
        r.ifNew > OPEN_ACTION_CREATE_IF_NEW || (r.ifExists == 0 && r.ifNew == 0))
        return ERROR_INVALID_PARAMETER;
    if (r.access > OPEN_ACCESS_READWRITE || r.share < OPEN_SHARE_DENYREADWRITE ||
        r.share > OPEN_SHARE_DENYNONE)
        return ERROR_INVALID_ACCESS;
    // Replacing or sizing a file needs write access.
    if (r.access == OPEN_ACCESS_READONLY &&
        (r.ifExists == OPEN_ACTION_REPLACE_IF_EXISTS || r.size != 0))
        return ERROR_INVALID_ACCESS;
    return NO_ERROR;
}

// Opens or creates the file as the actions say, without changing its
// contents yet; reports whether it existed.
APIRET OpenDescriptor(const char* name, const Request& r, int& fd, ULONG& action) {
    int flags = O_CLOEXEC | O_NOCTTY | (r.writeThrough ? O_DSYNC : 0) |
                (r.access == OPEN_ACCESS_READONLY    ? O_RDONLY
                 : r.access == OPEN_ACCESS_WRITEONLY ? O_WRONLY
                                                     : O_RDWR);
    mode_t mode = r.readOnlyAttribute ? 0444 : 0666;
    // A file made or removed by someone else between the two attempts is
    // looked at again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        fd = open(name, flags);
        if (fd >= 0) {
            action = FILE_EXISTED;
            if (r.ifExists != OPEN_ACTION_FAIL_IF_EXISTS) return NO_ERROR;
            close(fd);
            return ERROR_OPEN_FAILED;
        }
        if (errno != ENOENT) return FromErrno(errno);
        if (r.ifNew != OPEN_ACTION_CREATE_IF_NEW) return ERROR_OPEN_FAILED;
        fd = open(name, flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            action = FILE_CREATED;
            return NO_ERROR;
        }
        if (errno == ENOENT) return ERROR_PATH_NOT_FOUND;
        if (errno != EEXIST) return FromErrno(errno);
    }
    return ERROR_OPEN_FAILED;
}

// Truncates a replaced file and sizes a created or replaced one.
APIRET Prepare(const OpenFile& file, const Request& r, ULONG& action) {
    bool replace = action == FILE_EXISTED && r.ifExists == OPEN_ACTION_REPLACE_IF_EXISTS;
    if (!replace && !(action == FILE_CREATED && r.size != 0)) return NO_ERROR;
    if (ftruncate(file.fd, static_cast<off_t>(r.size)) != 0) return FromErrno(errno);
    if (replace) action = FILE_TRUNCATED;
    return NO_ERROR;
}

APIRET Open(const char* name, const Request& r, HFILE& handle, ULONG& action) {
    int fd = -1;
    APIRET rc = OpenDescriptor(name, r, fd, action);
    if (rc != NO_ERROR) return rc;
    OpenFile* file = Describe(fd, false);
    if (!file) {
        close(fd);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) rc = ERROR_ACCESS_DENIED;
    if (rc == NO_ERROR) rc = ApplySharing(*file, SharingOf(r.access, r.share));
    if (rc == NO_ERROR) rc = Prepare(*file, r, action);
    if (rc == NO_ERROR && !Publish(file, handle)) rc = ERROR_TOO_MANY_OPEN_FILES;
    if (rc != NO_ERROR) Release(file);
    return rc;
}

// ---- Reading and writing -------------------------------------------------------

// Moves count bytes with io (read or write), completing short transfers of a
// regular file; done tells how many moved, also on an error.
template <typename Io>
APIRET Transfer(const OpenFile& file, char* buffer, ULONG count, ULONG& done, Io io) {
    done = 0;
    while (done < count) {
        size_t chunk = std::min<size_t>(count - done, 1u << 30);
        ssize_t n = io(file.fd, buffer + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FromErrno(errno);
        if (n == 0) break;
        done += static_cast<ULONG>(n);
        if (!file.regular) break;
    }
    return NO_ERROR;
}

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile,
                                   ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode,
                                   PEAOP2 peaop2) {
    (void)peaop2;
    if (!phf) return ERROR_INVALID_PARAMETER;
    *phf = NULLFILEHANDLE;
    if (pulAction) *pulAction = 0;
    if (!pszFileName) return ERROR_INVALID_PARAMETER;
    Request request{fsOpenFlags & 0x0F,
                    fsOpenFlags & 0xF0,
                    fsOpenMode & 0x07,
                    fsOpenMode & 0x70,
                    cbFile,
                    (ulAttribute & FILE_READONLY) != 0,
                    (fsOpenMode & OPEN_FLAGS_WRITE_THROUGH) != 0};
    APIRET rc = Check(request, fsOpenFlags);
    if (rc != NO_ERROR) return rc;
    HFILE handle = NULLFILEHANDLE;
    ULONG action = 0;
    rc = Open(tsr::Chars(pszFileName), request, handle, action);
    if (rc != NO_ERROR) return rc;
    *phf = handle;
    if (pulAction) *pulAction = action;
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
    if (!pcbActual || (!pBuffer && cbRead != 0)) return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    Use file(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!file->canRead) return ERROR_ACCESS_DENIED;
    return Transfer(*file, static_cast<char*>(pBuffer), cbRead, *pcbActual,
                    [](int fd, char* at, size_t n) { return read(fd, at, n); });
}

extern "C" APIRET APIENTRY DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite,
                                    PULONG pcbActual) {
    if (!pcbActual || (!pBuffer && cbWrite != 0)) return ERROR_INVALID_PARAMETER;
    *pcbActual = 0;
    Use file(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!file->canWrite) return ERROR_ACCESS_DENIED;
    return Transfer(*file, static_cast<char*>(const_cast<void*>(pBuffer)), cbWrite, *pcbActual,
                    [](int fd, char* at, size_t n) { return write(fd, at, n); });
}

// The position must stay within 0..0xFFFFFFFF: a move before the beginning
// answers ERROR_NEGATIVE_SEEK, one past the 32-bit range ERROR_INVALID_PARAMETER;
// neither moves the position.
extern "C" APIRET APIENTRY DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual) {
    if (method > FILE_END) return ERROR_INVALID_FUNCTION;
    Use file(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    off_t current = lseek(file->fd, 0, SEEK_CUR);
    if (current < 0) return FromErrno(errno);
    struct stat info {};
    if (method == FILE_END && fstat(file->fd, &info) != 0) return FromErrno(errno);
    off_t base = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? current : info.st_size;
    off_t target = base + ib;
    if (target < 0) return ERROR_NEGATIVE_SEEK;
    if (target > static_cast<off_t>(UINT32_MAX)) return ERROR_INVALID_PARAMETER;
    if (lseek(file->fd, target, SEEK_SET) < 0) return FromErrno(errno);
    if (ibActual) *ibActual = static_cast<ULONG>(target);
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosClose(HFILE hFile) {
    OpenFile* file = Unpublish(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    Release(file);
    return NO_ERROR;
}
