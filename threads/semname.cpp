/*
 * Builds full semaphore names and creates or opens named mutex and event semaphores with them.
 * Create and Open both pass the caller's name through bBuildSemaphoreName into the object's
 * fullName, so the same short name leads both to the same system name. The system call fills a
 * local handle, and its result, the handle and the matching close function then go to Adopt, whose
 * answer is returned.
 */
#include <cstring>

#include "semcalls.h"

namespace {

constexpr char namePrefix[] = "\\sem32\\";
constexpr size_t prefixLength = sizeof(namePrefix) - 1;
constexpr size_t shortNameMax = 16;
// Leaves one byte of the buffer for the NUL.
constexpr size_t fullNameMax = bSemNameSize - 1;

// Copies at most limit characters of text to dest and answers the count.
size_t CopyCut(char* dest, const char* text, size_t limit) {
    // strnlen reads no further than limit, so longer text is cut and the copy gets no NUL here.
    const size_t length = strnlen(text, limit);
    std::memcpy(dest, text, length);
    return length;
}

}  // namespace

void bBuildSemaphoreName(char* full, const char* name) {
    if (full == nullptr) return;
    const char* given = name != nullptr ? name : "";
    size_t length = 0;
    // A leading backslash marks a complete name, kept as it is. Otherwise "jobs" becomes
    // \sem32\jobs, 7 + 4 = 11 characters; a null or empty name gives the prefix alone.
    if (given[0] == '\\') {
        length = CopyCut(full, given, fullNameMax);
    } else {
        std::memcpy(full, namePrefix, prefixLength);
        length = prefixLength + CopyCut(full + prefixLength, given, shortNameMax);
    }
    // Ends the name and clears old text from an earlier, longer name.
    std::memset(full + length, 0, bSemNameSize - length);
}

// ---- bNamedMutexSemaphore ------------------------------------------------

bNamedMutexSemaphore::bNamedMutexSemaphore(unsigned long user)
    : bMutexSemaphore(Deferred{}, user) {}

unsigned long bNamedMutexSemaphore::Create(const char* name, unsigned long shared,
                                           unsigned long owned) {
    bBuildSemaphoreName(fullName, name);
    HMTX fresh = 0;
    const APIRET rc =
        DosCreateMutexSem(fullName, &fresh, tsr::sem::SharedAttribute(shared), owned != 0);
    return tsr::sem::Adopt(*this, rc, fresh, DosCloseMutexSem);
}

unsigned long bNamedMutexSemaphore::Open(const char* name) {
    bBuildSemaphoreName(fullName, name);
    HMTX fresh = 0;
    const APIRET rc = DosOpenMutexSem(fullName, &fresh);
    return tsr::sem::Adopt(*this, rc, fresh, DosCloseMutexSem);
}

// ---- bNamedEventSemaphore ------------------------------------------------

bNamedEventSemaphore::bNamedEventSemaphore(unsigned long user)
    : bEventSemaphore(Deferred{}, user) {}

unsigned long bNamedEventSemaphore::Create(const char* name, unsigned long shared,
                                           unsigned long posted) {
    bBuildSemaphoreName(fullName, name);
    HEV fresh = 0;
    const APIRET rc =
        DosCreateEventSem(fullName, &fresh, tsr::sem::SharedAttribute(shared), posted != 0);
    return tsr::sem::Adopt(*this, rc, fresh, DosCloseEventSem);
}

unsigned long bNamedEventSemaphore::Open(const char* name) {
    bBuildSemaphoreName(fullName, name);
    HEV fresh = 0;
    const APIRET rc = DosOpenEventSem(fullName, &fresh);
    return tsr::sem::Adopt(*this, rc, fresh, DosCloseEventSem);
}
