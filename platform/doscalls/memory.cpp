// Memory objects and the attributes of the process's pages, from its
// mappings as the system lists them (/proc/self/maps).  A page is committed
// when it may be accessed; committing gives it access and makes it present,
// decommitting takes the access away and gives its contents back to the
// system.  Attributes change only on the memory the platform gave: the
// objects of DosAllocMem and the stacks of the threads it started.
#include <algorithm>
#include <cstdlib>
#include <errno.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

#include "internal.h"

namespace tsr::dos {
namespace {

uintptr_t PageBytes() {
    static const uintptr_t bytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

uintptr_t PageBelow(uintptr_t address) { return address & ~(PageBytes() - 1); }

// One run of pages of the same attributes.
struct Run {
    uintptr_t low = 0;
    uintptr_t high = 0;
    ULONG flags = PAG_FREE;
};

// Reads the list of mappings line by line and hands each to visit(low, high,
// flags) in address order until visit answers false.
class MapReader {
public:
    MapReader() : fd_(open("/proc/self/maps", O_RDONLY | O_CLOEXEC)) {}
    ~MapReader() {
        if (fd_ >= 0) close(fd_);
    }
    MapReader(const MapReader&) = delete;
    MapReader& operator=(const MapReader&) = delete;

    template <typename Visit>
    bool Each(Visit&& visit) {
        if (fd_ < 0) return false;
        while (const char* line = NextLine()) {
            Run run;
            if (!Parse(line, run)) continue;
            if (!visit(run)) break;
        }
        return true;
    }

private:
    // Next whole line (NUL-terminated in the buffer), or null at the end.
    const char* NextLine() {
        for (;;) {
            for (size_t at = start_; at < end_; ++at) {
                if (buffer_[at] != '\n') continue;
                buffer_[at] = '\0';
                const char* line = buffer_ + start_;
                start_ = at + 1;
                return line;
            }
            if (start_ > 0) {
                std::copy(buffer_ + start_, buffer_ + end_, buffer_);
                end_ -= start_;
                start_ = 0;
            }
            if (end_ == sizeof buffer_) return nullptr;  // a line longer than any the system writes
            ssize_t n = read(fd_, buffer_ + end_, sizeof buffer_ - end_);
            if (n <= 0) return nullptr;
            end_ += static_cast<size_t>(n);
        }
    }

    // "low-high perms ...": perms are r, w, x and p (private) or s (shared).
    static bool Parse(const char* line, Run& run) {
        char* rest = nullptr;
        run.low = std::strtoull(line, &rest, 16);
        if (*rest != '-') return false;
        run.high = std::strtoull(rest + 1, &rest, 16);
        if (*rest != ' ' || rest[1] == '\0' || rest[2] == '\0' || rest[3] == '\0' ||
            rest[4] == '\0')
            return false;
        const char* perms = rest + 1;
        ULONG flags = 0;
        if (perms[0] == 'r') flags |= PAG_READ;
        if (perms[1] == 'w') flags |= PAG_WRITE;
        if (perms[2] == 'x') flags |= PAG_EXECUTE;
        if (flags != 0) flags |= PAG_COMMIT;
        if (perms[3] == 's') flags |= PAG_SHARED;
        run.flags = flags;
        return true;
    }

    int fd_;
    char buffer_[8192];
    size_t start_ = 0;
    size_t end_ = 0;
};

// The run of pages of the same attributes that holds address: the mapped
// pages of contiguous mappings with the same flags, or the free gap up to
// the next mapping.  False when the mappings cannot be read.
bool RunAt(uintptr_t address, Run& found) {
    Run gap;
    gap.low = 0;
    gap.high = UINTPTR_MAX;
    bool inside = false;
    bool readable = MapReader().Each([&](const Run& run) {
        if (inside) {
            if (run.low != found.high || run.flags != found.flags) return false;
            found.high = run.high;
            return true;
        }
        if (run.high <= address) {
            gap.low = run.high;
            return true;
        }
        if (run.low > address) {
            gap.high = run.low;
            return false;
        }
        found = run;
        inside = true;
        return true;
    });
    if (!inside) found = gap;
    return readable;
}

// True when every page of [low, high) is mapped; committed is set when all
// of them may be accessed.
bool AllMapped(uintptr_t low, uintptr_t high, bool& committed) {
    committed = true;
    for (uintptr_t at = low; at < high;) {
        Run run;
        if (!RunAt(at, run) || run.flags & PAG_FREE) return false;
        if (!(run.flags & PAG_COMMIT)) committed = false;
        at = run.high;
    }
    return true;
}

APIRET FromMprotect(int error) {
    return error == EACCES   ? ERROR_ACCESS_DENIED
           : error == ENOMEM ? ERROR_INVALID_ADDRESS
                             : ERROR_INVALID_PARAMETER;
}

int Protection(ULONG flag) {
    if (flag & PAG_DEFAULT) return PROT_READ | PROT_WRITE;
    int prot = PROT_NONE;
    if (flag & PAG_READ) prot |= PROT_READ;
    if (flag & PAG_WRITE) prot |= PROT_READ | PROT_WRITE;
    if (flag & PAG_EXECUTE) prot |= PROT_READ | PROT_EXEC;
    return prot;
}

// The objects DosAllocMem gave, by their first address: their end and the
// access they were given.
struct MemoryObject {
    uintptr_t high;
    int prot;
};

std::mutex objectsLock;
std::map<uintptr_t, MemoryObject>& Objects() {
    static std::map<uintptr_t, MemoryObject> objects;
    return objects;
}

// Whether [low, high) lies in memory the platform gave, and the access its
// pages get by default.  Call with objectsLock held.
bool GivenMemory(uintptr_t low, uintptr_t high, int& defaultProt) {
    auto& objects = Objects();
    auto after = objects.upper_bound(low);
    if (after != objects.begin() && high <= std::prev(after)->second.high) {
        defaultProt = std::prev(after)->second.prot;
        return true;
    }
    const ThreadRecord* self = CurrentThread();
    defaultProt = PROT_READ | PROT_WRITE;
    return self->startedByPlatform && low >= reinterpret_cast<uintptr_t>(self->tib.tib_pstack) &&
           high <= reinterpret_cast<uintptr_t>(self->tib.tib_pstacklimit);
}

uintptr_t PagesAbove(uintptr_t bytes) { return PageBelow(bytes + PageBytes() - 1); }

}  // namespace

// Not instrumented: the pages may lie below the caller's stack pointer, where
// a sanitizer keeps no record of what is valid.
__attribute__((no_sanitize("address", "undefined"))) void TouchPages(void* low, size_t bytes,
                                                                     bool writable) {
    auto* page = static_cast<unsigned char*>(
        reinterpret_cast<void*>(PageBelow(reinterpret_cast<uintptr_t>(low))));
    auto* end = static_cast<unsigned char*>(low) + bytes;
    for (; page < end; page += PageBytes()) {
        if (writable)
            __atomic_fetch_or(page, 0, __ATOMIC_RELAXED);  // leaves a concurrent write intact
        else
            (void)__atomic_load_n(page, __ATOMIC_RELAXED);
    }
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosQueryMem(PVOID pb, PULONG pcb, PULONG pFlag) {
    if (!pb || !pcb || !pFlag || *pcb == 0) return ERROR_INVALID_PARAMETER;
    uintptr_t first = PageBelow(reinterpret_cast<uintptr_t>(pb));
    Run run;
    if (!RunAt(first, run)) return ERROR_INVALID_ADDRESS;
    uintptr_t asked = (static_cast<uintptr_t>(*pcb) + PageBytes() - 1) / PageBytes() * PageBytes();
    uintptr_t length = run.high - first;
    *pcb = static_cast<ULONG>(length < asked ? length : asked);
    *pFlag = run.flags;
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag) {
    constexpr ULONG kKnown = PAG_READ | PAG_WRITE | PAG_EXECUTE | PAG_COMMIT | OBJ_TILE;
    int prot = Protection(flag);
    if (!ppb || cb == 0 || (flag & ~kKnown) != 0 || prot == PROT_NONE)
        return ERROR_INVALID_PARAMETER;
    size_t bytes = PagesAbove(cb);
    void* base = mmap(nullptr, bytes, flag & PAG_COMMIT ? prot : PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard<std::mutex> hold(objectsLock);
    auto low = reinterpret_cast<uintptr_t>(base);
    Objects()[low] = MemoryObject{low + bytes, prot};
    *ppb = base;
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosFreeMem(PVOID pb) {
    std::lock_guard<std::mutex> hold(objectsLock);
    auto found = Objects().find(reinterpret_cast<uintptr_t>(pb));
    if (found == Objects().end()) return ERROR_INVALID_ADDRESS;
    munmap(pb, found->second.high - found->first);
    Objects().erase(found);
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosSetMem(PVOID pb, ULONG cb, ULONG flag) {
    constexpr ULONG kKnown =
        PAG_READ | PAG_WRITE | PAG_EXECUTE | PAG_COMMIT | PAG_DECOMMIT | PAG_DEFAULT;
    bool commit = flag & PAG_COMMIT, decommit = flag & PAG_DECOMMIT;
    int prot = Protection(flag);
    if (!pb || cb == 0 || (flag & ~kKnown) != 0 || (commit && decommit) ||
        (!decommit && prot == PROT_NONE) || (decommit && prot != PROT_NONE))
        return ERROR_INVALID_PARAMETER;
    uintptr_t low = PageBelow(reinterpret_cast<uintptr_t>(pb));
    uintptr_t end = reinterpret_cast<uintptr_t>(pb) + cb;
    if (end < low) return ERROR_INVALID_ADDRESS;
    uintptr_t high = PagesAbove(end);
    // The object stays while its attributes change.
    std::lock_guard<std::mutex> hold(objectsLock);
    int defaultProt;
    bool committed = false;
    if (!GivenMemory(low, high, defaultProt) || !AllMapped(low, high, committed))
        return ERROR_INVALID_ADDRESS;
    if (flag & PAG_DEFAULT) prot = defaultProt;
    // Attributes change only on committed pages, unless they are committed now.
    if (!commit && !decommit && !committed) return ERROR_ACCESS_DENIED;
    void* start = reinterpret_cast<void*>(low);
    size_t bytes = high - low;
    if (mprotect(start, bytes, prot) != 0) return FromMprotect(errno);
    if (decommit) madvise(start, bytes, MADV_DONTNEED);
    if (commit) TouchPages(start, bytes, prot & PROT_WRITE);
    return NO_ERROR;
}
