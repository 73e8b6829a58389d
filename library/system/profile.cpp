// bProfile: text, integer and raw byte values of a window-system profile.
#include <os2/pmshapi.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/thread.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr unsigned long kTextRoom = 256;  // text values: at most 255 characters

unsigned long CallingAnchorBlock() {
    bThread* thread = bThread::WorkingThread();
    return thread ? thread->AnchorBlock() : 0;
}

bool FitsLong32(long value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Adds each name of a block (names ended by a NUL, an empty name last) to
// the list, reading no further than size bytes; block[size] is a NUL.
void AddNames(tDList<bString>& list, const char* block, unsigned long size) {
    for (unsigned long at = 0; at < size && block[at];) {
        unsigned long length = static_cast<unsigned long>(strnlen(block + at, size - at));
        bString* name = new (std::nothrow) bString(block + at);
        if (!name || !list.doInsert(name)) {
            delete name;
            return;
        }
        at += length + 1;
    }
}

}  // namespace

bProfile::bProfile(const char* fileName)
    : handle(PrfOpenProfile(static_cast<HAB>(CallingAnchorBlock()), tsr::Psz(fileName))),
      usable(handle != 0) {}

bProfile::bProfile(unsigned long handle) : handle(static_cast<uint32_t>(handle)), usable(true) {}

bProfile::~bProfile() {
    if (usable) PrfCloseProfile(handle);
}

tDList<bString>* bProfile::EnumProfileNames(const char* app) {
    auto* list = new (std::nothrow) tDList<bString>(bCltn::fOwnsElements);
    if (!list) return nullptr;
    ULONG size = 0;
    if (usable && PrfQueryProfileSize(handle, tsr::Psz(app), nullptr, &size) && size > 0) {
        // One zero byte more than asked for, so the block always ends.
        std::unique_ptr<char[]> block(new (std::nothrow) char[size_t{size} + 1]());
        if (block) {
            ULONG written =
                PrfQueryProfileString(handle, tsr::Psz(app), nullptr, nullptr, block.get(), size);
            AddNames(*list, block.get(), written);
        }
    }
    list->First(nullptr);
    return list;
}

unsigned long bProfile::AddApp(const char* app) {
    if (!usable) return 0;
    // A write without key and value removes the application: one that
    // exists already is left as it is.
    ULONG size = 0;
    if (app && PrfQueryProfileSize(handle, tsr::Psz(app), nullptr, &size)) return 1;
    return PrfWriteProfileString(handle, tsr::Psz(app), nullptr, nullptr);
}

bString bProfile::GetKeyValue(const char* app, const char* key) {
    char buffer[kTextRoom] = "";
    if (usable)
        PrfQueryProfileString(handle, tsr::Psz(app), tsr::Psz(key), tsr::Psz(""), buffer,
                              kTextRoom);
    return bString(buffer);
}

unsigned long bProfile::SetKeyValue(const char* app, const char* key, const char* value) {
    return usable ? PrfWriteProfileString(handle, tsr::Psz(app), tsr::Psz(key), tsr::Psz(value))
                  : 0;
}

long bProfile::GetKeyValue(const char* app, const char* key, long defaultValue) {
    if (!usable) return defaultValue;
    if (FitsLong32(defaultValue))
        return PrfQueryProfileInt(handle, tsr::Psz(app), tsr::Psz(key),
                                  static_cast<LONG>(defaultValue));
    // A default the platform cannot carry: a stored number is the one read
    // with both extreme defaults.
    LONG low =
        PrfQueryProfileInt(handle, tsr::Psz(app), tsr::Psz(key), std::numeric_limits<LONG>::min());
    if (low != std::numeric_limits<LONG>::min()) return low;
    LONG high =
        PrfQueryProfileInt(handle, tsr::Psz(app), tsr::Psz(key), std::numeric_limits<LONG>::max());
    return high == low ? low : defaultValue;
}

unsigned long bProfile::SetKeyValue(const char* app, const char* key, long value) {
    if (!usable || !FitsLong32(value)) return 0;
    char text[12];
    std::snprintf(text, sizeof text, "%" PRId32, static_cast<int32_t>(value));
    return PrfWriteProfileString(handle, tsr::Psz(app), tsr::Psz(key), tsr::Psz(text));
}

unsigned char* bProfile::GetKeyValue(const char* app, const char* key, unsigned char* buffer,
                                     unsigned long* length) {
    if (!length) return nullptr;
    std::unique_ptr<unsigned char[]> made;
    ULONG room =
        static_cast<ULONG>(std::min<unsigned long>(*length, std::numeric_limits<ULONG>::max()));
    if (!buffer) {
        room = 0;
        if (usable) PrfQueryProfileSize(handle, tsr::Psz(app), tsr::Psz(key), &room);
        if (room == 0) {
            *length = 0;
            return nullptr;
        }
        made.reset(new (std::nothrow) unsigned char[room]);
        buffer = made.get();
    }
    if (usable && buffer &&
        PrfQueryProfileData(handle, tsr::Psz(app), tsr::Psz(key), buffer, &room)) {
        *length = room;
        made.release();
        return buffer;
    }
    *length = 0;
    return nullptr;
}

unsigned long bProfile::SetKeyValue(const char* app, const char* key, unsigned char* data,
                                    unsigned long length) {
    if (!usable || length > std::numeric_limits<ULONG>::max()) return 0;
    return PrfWriteProfileData(handle, tsr::Psz(app), tsr::Psz(key), data,
                               static_cast<ULONG>(length));
}
