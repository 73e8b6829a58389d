// Reading string-table bundles the way the string loader does.
#ifndef TESSERA_TEST_DOSCALLS_STRINGBUNDLE_H
#define TESSERA_TEST_DOSCALLS_STRINGBUNDLE_H

#include <os2/doscalls.h>

#include <cstring>
#include <string>

namespace dostest {

// Code page of a bundle: its first 16-bit word.
inline unsigned BundleCodePage(const void* bundle) {
    const BYTE* bytes = static_cast<const BYTE*>(bundle);
    return static_cast<unsigned>(bytes[0] | (bytes[1] << 8));
}

// Length byte and text of entry index (0..15) of a bundle of size bytes;
// false when the entries run past the end.
inline bool BundleEntry(const void* bundle, ULONG size, unsigned index, unsigned* length,
                        std::string* text) {
    const BYTE* bytes = static_cast<const BYTE*>(bundle);
    ULONG at = 2;
    for (unsigned i = 0; i < index; ++i) {
        if (at >= size) return false;
        at += 1u + bytes[at];
    }
    if (at >= size || at + 1u + bytes[at] > size) return false;
    *length = bytes[at];
    *text = std::string(reinterpret_cast<const char*>(bytes + at + 1));
    return true;
}

// Entry index of bundle id of a module, fetched and released; "?" on failure.
inline std::string ModuleString(HMODULE module, ULONG bundleId, unsigned index) {
    PVOID data = nullptr;
    ULONG size = 0;
    if (DosQueryResourceSize(module, RT_STRING, bundleId, &size) != NO_ERROR ||
        DosGetResource(module, RT_STRING, bundleId, &data) != NO_ERROR)
        return "?";
    unsigned length = 0;
    std::string text;
    bool found = BundleEntry(data, size, index, &length, &text);
    DosFreeResource(data);
    return found ? text : "?";
}

}  // namespace dostest

#endif
