// The Prf calls: profile handles, queries and writes.
#include <os2/tsrstr.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdint.h>
#include <string.h>

#include "common/handletable.h"
#include "internal.h"

namespace tsr::prf {
namespace {

using pm::RecordError;

// An open named profile: the object behind a handle of PrfOpenProfile.
struct OpenProfile {
    std::mutex lock;
    HINI handle = 0;  // the handle that owns the slot now, 0 while free
    std::string path;
};

HandleTable<OpenProfile>& OpenProfiles() {
    static HandleTable<OpenProfile> table;
    return table;
}

bool IsPredefined(HINI hini) {
    return hini == HINI_PROFILE || hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE;
}

// The files a handle reads, in search order, and the one it writes.
struct Target {
    std::vector<std::string> reads;
    std::string write;
    bool makeDir = false;
    // Where the system profile, which carries "PM_National", is in reads
    // (reads.size() when it is not read), and whether it is the one written.
    size_t systemRead = SIZE_MAX;
    bool writesSystem = false;
};

std::string InProfileDir(const char* file) {
    std::string dir = ProfileDir();
    return dir.empty() ? dir : dir + "/" + file;
}

bool Resolve(HINI hini, Target& target) {
    if (IsPredefined(hini)) {
        std::string user = InProfileDir("user.ini");
        std::string system = InProfileDir("system.ini");
        target.writesSystem = hini == HINI_SYSTEMPROFILE;
        target.write = target.writesSystem ? system : user;
        if (hini != HINI_SYSTEMPROFILE) target.reads.push_back(user);
        if (hini != HINI_USERPROFILE) {
            target.systemRead = target.reads.size();
            target.reads.push_back(system);
        }
        target.makeDir = true;
        return true;
    }
    OpenProfile* open = OpenProfiles().Lookup(hini);
    if (open) {
        std::lock_guard<std::mutex> hold(open->lock);
        if (open->handle == hini) {
            target.reads.push_back(open->path);
            target.write = open->path;
            return true;
        }
    }
    RecordError(PMERR_INVALID_HINI);
    return false;
}

// Adds the names of more that names does not have yet, in their order.
void Merge(std::vector<std::string>& names, const std::vector<std::string>& more) {
    for (const std::string& name : more)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Each name ended by a NUL, then one more NUL; nothing for no names.
std::string NameBlock(const std::vector<std::string>& names) {
    std::string block;
    for (const std::string& name : names) block.append(name.c_str(), name.size() + 1);
    if (!block.empty()) block += '\0';
    return block;
}

// The bytes a query asks for from the target's profiles: the value of
// app/key, the key list of app (key null) or the application list (app null).
// Answers 0 or the error.
ULONG Query(const Target& target, const char* app, const char* key, std::string& bytes) {
    if ((app && !*app) || (app && key && !*key)) return PMERR_INVALID_PARM;
    std::vector<std::shared_ptr<const ProfileData>> profiles;
    ULONG readError = 0;
    for (size_t i = 0; i < target.reads.size(); ++i) {
        LoadedProfile file;
        if (ULONG error = Load(target.reads[i], file))
            readError = error;
        else
            profiles.push_back(i == target.systemRead ? WithNational(target.reads[i], file.data)
                                                      : file.data);
    }
    ULONG missing = readError ? readError : PMERR_NOT_IN_IDX;
    std::vector<std::string> names;
    if (!app) {
        for (const auto& profile : profiles) Merge(names, profile->AppNames());
        if (names.empty() && readError) return readError;
    } else if (!key) {
        bool found = false;
        for (const auto& profile : profiles) {
            std::vector<std::string> keys;
            found = profile->KeyNames(app, keys) || found;
            Merge(names, keys);
        }
        if (!found) return missing;
    } else {
        for (const auto& profile : profiles)
            if (const std::string* value = profile->Find(app, key)) {
                bytes = *value;
                return 0;
            }
        return missing;
    }
    bytes = NameBlock(names);
    return 0;
}

// Query through a handle; records the error and answers false when it fails.
bool Fetch(HINI hini, PCSZ app, PCSZ key, std::string& bytes) {
    Target target;
    if (!Resolve(hini, target)) return false;
    ULONG error = Query(target, tsr::Chars(app), tsr::Chars(key), bytes);
    if (error) RecordError(error);
    return error == 0;
}

// Applies a write to data (value null: delete the key; key null: delete the
// application); answers whether data changed.
bool Apply(ProfileData& data, const char* app, const char* key, const std::string* value) {
    if (!key) return data.EraseApp(app);
    if (!value) return data.Erase(app, key);
    return data.Set(app, key, *value);
}

// Writes value (null: delete the key; key null: delete the application).
BOOL Write(HINI hini, PCSZ app, PCSZ key, const std::string* value) {
    if (!app || !*app || (key && !*key)) {
        RecordError(PMERR_INVALID_PARM);
        return FALSE;
    }
    Target target;
    if (!Resolve(hini, target)) return FALSE;
    ULONG error = Update(target.write, target.makeDir, [&](ProfileData& data) {
        bool added = target.writesSystem && AddNational(data);
        return Apply(data, tsr::Chars(app), tsr::Chars(key), value) || added;
    });
    if (error) RecordError(error);
    return error ? FALSE : TRUE;
}

ULONG Clamp(size_t size) {
    return static_cast<ULONG>(std::min<size_t>(size, std::numeric_limits<ULONG>::max()));
}

// Copies text up to its first NUL, cut to size - 1 bytes, and a NUL;
// answers the bytes written.
ULONG CopyText(std::string_view text, char* out, ULONG size) {
    size_t length = std::min<size_t>(text.substr(0, text.find('\0')).size(), size - 1);
    memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<ULONG>(length + 1);
}

// Copies a name block; one that does not fit keeps the whole names that do
// and its final NUL.
ULONG CopyList(std::string_view block, char* out, ULONG size) {
    size_t length = 0;
    while (length < block.size() && block[length] != '\0') {
        size_t end = block.find('\0', length) + 1;
        if (end + 1 > size) break;
        length = end;
    }
    memcpy(out, block.data(), length);
    out[length] = '\0';
    return block.empty() ? 0 : static_cast<ULONG>(length + 1);
}

// The leading signed decimal number of text (blanks before it skipped), or
// fallback when there is none or it does not fit in 32 bits.
LONG LeadingInt(std::string_view text, LONG fallback) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return fallback;
    bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    int64_t value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        value = value * 10 + (text[at] - '0');
        if (value > int64_t{1} << 31) return fallback;
    }
    if (negative) value = -value;
    if (digits == 0 || value > std::numeric_limits<LONG>::max()) return fallback;
    return static_cast<LONG>(value);
}

// Runs a call's body; an exception (out of memory) never leaves the call.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) {
    try {
        return body();
    } catch (...) {
        RecordError(PMERR_MEMORY_ALLOC);
        return failure;
    }
}

}  // namespace
}  // namespace tsr::prf

using namespace tsr::prf;
using tsr::pm::RecordError;

extern "C" {

HINI APIENTRY PrfOpenProfile(HAB, PCSZ pszFileName) {
    return Guarded<HINI>(0, [&]() -> HINI {
        if (!pszFileName || !*pszFileName) {
            RecordError(PMERR_INVALID_PARM);
            return 0;
        }
        std::string path;
        if (ULONG error = PrepareFile(tsr::Chars(pszFileName), path)) {
            RecordError(error);
            return 0;
        }
        OpenProfile* open = nullptr;
        HINI hini = OpenProfiles().Allocate(&open);
        if (!hini) {
            RecordError(PMERR_INI_OPEN_FAIL);
            return 0;
        }
        std::lock_guard<std::mutex> hold(open->lock);
        open->path = std::move(path);
        open->handle = hini;
        return hini;
    });
}

BOOL APIENTRY PrfCloseProfile(HINI hini) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        OpenProfile* open = IsPredefined(hini) ? nullptr : OpenProfiles().Lookup(hini);
        if (open) {
            std::lock_guard<std::mutex> hold(open->lock);
            if (open->handle == hini) {
                open->handle = 0;
                open->path.clear();
                OpenProfiles().Free(hini);
                return TRUE;
            }
        }
        RecordError(PMERR_INVALID_HINI);
        return FALSE;
    });
}

ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault,
                                     PVOID pBuffer, ULONG cchBufferMax) {
    return Guarded<ULONG>(0, [&]() -> ULONG {
        if (!pBuffer || cchBufferMax == 0) {
            RecordError(PMERR_INVALID_PARM);
            return 0;
        }
        char* out = static_cast<char*>(pBuffer);
        std::string bytes;
        if (Fetch(hini, pszApp, pszKey, bytes))
            return pszApp && pszKey ? CopyText(bytes, out, cchBufferMax)
                                    : CopyList(bytes, out, cchBufferMax);
        if (pszDefault) return CopyText(tsr::Chars(pszDefault), out, cchBufferMax);
        out[0] = '\0';
        return 0;
    });
}

BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
    return Guarded<BOOL>(FALSE, [&] {
        if (!pszData) return Write(hini, pszApp, pszKey, nullptr);
        const char* data = tsr::Chars(pszData);
        std::string value(data, strlen(data) + 1);
        return Write(hini, pszApp, pszKey, &value);
    });
}

LONG APIENTRY PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
    return Guarded<LONG>(sDefault, [&]() -> LONG {
        if (!pszApp || !pszKey) {
            RecordError(PMERR_INVALID_PARM);
            return sDefault;
        }
        std::string bytes;
        if (!Fetch(hini, pszApp, pszKey, bytes)) return sDefault;
        return LeadingInt(bytes.substr(0, bytes.find('\0')), sDefault);
    });
}

BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!pulReqLen) {
            RecordError(PMERR_INVALID_PARM);
            return FALSE;
        }
        *pulReqLen = 0;
        std::string bytes;
        if (!Fetch(hini, pszApp, pszKey, bytes)) return FALSE;
        *pulReqLen = Clamp(bytes.size());
        return TRUE;
    });
}

BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                                  PULONG pulBufferLength) {
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!pBuffer || !pulBufferLength) {
            if (pulBufferLength) *pulBufferLength = 0;
            RecordError(PMERR_INVALID_PARM);
            return FALSE;
        }
        std::string bytes;
        ULONG room = *pulBufferLength;
        *pulBufferLength = 0;
        if (!Fetch(hini, pszApp, pszKey, bytes)) return FALSE;
        size_t length = std::min<size_t>(bytes.size(), room);
        memcpy(pBuffer, bytes.data(), length);
        *pulBufferLength = static_cast<ULONG>(length);
        if (length == bytes.size()) return TRUE;
        RecordError(PMERR_BUFFER_TOO_SMALL);
        return FALSE;
    });
}

BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                  ULONG cchDataLen) {
    return Guarded<BOOL>(FALSE, [&] {
        if (!pData) return Write(hini, pszApp, pszKey, nullptr);
        std::string value(static_cast<const char*>(pData), cchDataLen);
        return Write(hini, pszApp, pszKey, &value);
    });
}

}  // extern "C"
