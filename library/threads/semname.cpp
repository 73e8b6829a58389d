/*
 * Turns a program's semaphore name into a full platform name and creates or opens named mutex and
 * event semaphores with it. The objects start without a semaphore. Create and Open first build the
 * name in the object's own buffer, then hand it to the shared steps with the calls of their kind,
 * which store the return code and take over the handle.
 */
#include <cstring>

#include "semcalls.h"

namespace {

constexpr char namePrefix[] = "\\sem32\\";
// Leaves out the terminator that sizeof counts: 8 - 1 = 7.
constexpr size_t prefixLength = sizeof(namePrefix) - 1;
constexpr size_t shortNameMax = 16;
constexpr size_t fullNameMax = bSemNameSize - 1;

// Copies at most limit characters of text to dest and answers the count.
size_t CopyCut(char* dest, const char* text, size_t limit) {
    // Reads no further than limit, so longer text is simply cut. No terminator is written; that is
    // left to the caller.
    const size_t length = strnlen(text, limit);
    std::memcpy(dest, text, length);
    return length;
}

}  // namespace

// The buffer must hold bSemNameSize bytes. A name that starts with a backslash counts as full and
// is only cut to fit; any other gets the prefix and at most 16 characters of its own. So "queue"
// becomes "\sem32\queue", 7 + 5 = 12 characters.
void bBuildSemaphoreName(char* full, const char* name) {
    if (full == nullptr) return;
    const char* given = name != nullptr ? name : "";
    size_t length = 0;
    if (given[0] == '\\') {
        length = CopyCut(full, given, fullNameMax);
    } else {
        std::memcpy(full, namePrefix, prefixLength);
        length = prefixLength + CopyCut(full + prefixLength, given, shortNameMax);
    }
    // Clears the rest of the buffer, which also ends the string. The prefixed form can reach 7 +
    // 16 = 23 characters, so bSemNameSize must be at least 24.
    std::memset(full + length, 0, bSemNameSize - length);
}

// ---- bNamedMutexSemaphore ------------------------------------------------

bNamedMutexSemaphore::bNamedMutexSemaphore(unsigned long user)
    : bMutexSemaphore(Deferred{}, user) {}

unsigned long bNamedMutexSemaphore::Create(const char* name, unsigned long shared,
                                           unsigned long owned) {
    bBuildSemaphoreName(fullName, name);
    return tsr::sem::Create(*this, tsr::sem::mutexCalls, fullName, shared, owned);
}

unsigned long bNamedMutexSemaphore::Open(const char* name) {
    bBuildSemaphoreName(fullName, name);
    return tsr::sem::Open(*this, tsr::sem::mutexCalls, fullName);
}

// ---- bNamedEventSemaphore ------------------------------------------------

bNamedEventSemaphore::bNamedEventSemaphore(unsigned long user)
    : bEventSemaphore(Deferred{}, user) {}

unsigned long bNamedEventSemaphore::Create(const char* name, unsigned long shared,
                                           unsigned long posted) {
    bBuildSemaphoreName(fullName, name);
    return tsr::sem::Create(*this, tsr::sem::eventCalls, fullName, shared, posted);
}

unsigned long bNamedEventSemaphore::Open(const char* name) {
    bBuildSemaphoreName(fullName, name);
    return tsr::sem::Open(*this, tsr::sem::eventCalls, fullName);
}
