// Modules: the running program and the shared objects loaded into it,
// addressed by module handles.
//
// A module name is looked for as given, then, when it is a bare name without
// an extension, as "lib<name>.so" and "<name>.so" (the dynamic linker's search
// path applies to names without a slash).  The program answers to its path
// and to the last component of its path.
//
// Every module the table knows holds a reference of its object: one for each
// DosLoadModule not yet freed, and a permanent one (the pin) for an object
// that was loaded by someone else and found by DosQueryModuleHandle or
// TsrQueryModuleFromAddress.  A module loaded only through DosLoadModule
// leaves the table, and its handle turns stale, when its last load is freed.
#include <os2/tsrstr.h>

#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "common/handletable.h"
#include "internal.h"
#include "moduletable.h"

namespace tsr::dos {
namespace {

struct ModuleRecord {
    ModuleKey key = nullptr;
    void* object = nullptr;  // the dlopen handle (one value for every reference)
    uint32_t loads = 0;      // DosLoadModule references not yet freed
    bool pinned = false;     // holds a permanent reference
};

struct ModuleState {
    std::mutex lock;
    HandleTable<ModuleRecord> table;
    std::unordered_map<ModuleKey, HMODULE> byKey;
};

// Never destroyed: modules unloaded at exit still reach it.
ModuleState& State() {
    static ModuleState* state = new ModuleState;
    return *state;
}

ModuleKey KeyOfObject(void* object) {
    link_map* map = nullptr;
    if (!object || dlinfo(object, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
    return map;
}

ModuleKey ProgramKey() {
    static const ModuleKey key = KeyOfObject(dlopen(nullptr, RTLD_LAZY));
    return key;
}

std::string ProgramPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

bool NamesProgram(const std::string& name) {
    std::string path = ProgramPath();
    if (path.empty()) return false;
    return name == path || name == path.substr(path.rfind('/') + 1);
}

std::vector<std::string> Candidates(const std::string& name) {
    std::vector<std::string> names{name};
    if (name.find('/') == std::string::npos && name.find('.') == std::string::npos) {
        names.push_back("lib" + name + ".so");
        names.push_back(name + ".so");
    }
    return names;
}

// The first candidate that dlopen accepts with the given mode, or null with
// the failure of the name as given in *error (when asked for).
void* OpenObject(const std::string& name, int mode, std::string* error = nullptr) {
    for (const std::string& candidate : Candidates(name)) {
        if (void* object = dlopen(candidate.c_str(), mode)) return object;
        const char* text = dlerror();
        if (error && candidate == name && text) *error = text;
    }
    return nullptr;
}

// Copies text into a caller's buffer of size bytes, cut to fit, NUL-ended.
void CopyCut(PCHAR buffer, ULONG size, const std::string& text) {
    if (!buffer || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// With the lock held: the handle of the object's record, made when missing.
// The caller hands over one reference of the object; it becomes a load (load
// true) or the pin of a new record.  A reference the record does not keep is
// answered in *surplus, for the caller to close once the lock is released.
HMODULE Adopt(ModuleState& state, void* object, bool load, void** surplus) {
    *surplus = nullptr;
    ModuleKey key = KeyOfObject(object);
    auto found = state.byKey.find(key);
    if (found != state.byKey.end()) {
        ModuleRecord* record = state.table.Lookup(found->second);
        if (load)
            ++record->loads;
        else
            *surplus = object;
        return found->second;
    }
    ModuleRecord* record = nullptr;
    HMODULE handle = state.table.Allocate(&record);
    if (!handle) {
        *surplus = object;
        return 0;
    }
    *record = ModuleRecord{key, object, load ? 1u : 0u, !load};
    state.byKey.emplace(key, handle);
    return handle;
}

// The handle of an object the caller holds one reference of (closed when not
// kept).  The program answers its own handle.
APIRET HandleOfObject(void* object, bool load, PHMODULE phmod) {
    if (KeyOfObject(object) == ProgramKey()) {
        dlclose(object);
        *phmod = kProgramModule;
        return NO_ERROR;
    }
    ModuleState& state = State();
    void* surplus = nullptr;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        *phmod = Adopt(state, object, load, &surplus);
    }
    if (surplus) dlclose(surplus);
    return *phmod ? NO_ERROR : ERROR_TOO_MANY_HANDLES;
}

// The object named first in a dlerror text ("name: reason"), else fallback.
std::string FailingObject(const std::string& error, const std::string& fallback) {
    size_t end = error.find(": ");
    return end != std::string::npos && end > 0 ? error.substr(0, end) : fallback;
}

}  // namespace

ModuleKey ModuleKeyOf(const void* address) {
    Dl_info info;
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return nullptr;
    return map;
}

APIRET WithModule(HMODULE handle, const std::function<APIRET(ModuleKey)>& use) {
    ModuleState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (handle == 0 || handle == kProgramModule) return use(ProgramKey());
    ModuleRecord* record = state.table.Lookup(handle);
    return record ? use(record->key) : ERROR_INVALID_HANDLE;
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" {

APIRET APIENTRY DosQueryModuleHandle(PCSZ pszModName, PHMODULE phmod) {
    if (!pszModName || !phmod) return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    std::string name(tsr::Chars(pszModName));
    if (name.empty()) return ERROR_INVALID_NAME;
    if (NamesProgram(name)) {
        *phmod = kProgramModule;
        return NO_ERROR;
    }
    void* object = OpenObject(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!object) return ERROR_MOD_NOT_FOUND;
    return HandleOfObject(object, false, phmod);
}

APIRET APIENTRY DosLoadModule(PSZ pszFailName, ULONG cbFailName, PCSZ pszModName, PHMODULE phmod) {
    if (!pszModName || !phmod) return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    CopyCut(tsr::Chars(pszFailName), cbFailName, "");
    std::string name(tsr::Chars(pszModName));
    if (name.empty()) return ERROR_INVALID_NAME;
    if (NamesProgram(name)) {
        *phmod = kProgramModule;
        return NO_ERROR;
    }
    std::string error;
    void* object = OpenObject(name, RTLD_NOW | RTLD_LOCAL, &error);
    if (!object) {
        std::string failing = FailingObject(error, name);
        CopyCut(tsr::Chars(pszFailName), cbFailName, failing);
        return access(failing.c_str(), F_OK) == 0 ? ERROR_BAD_EXE_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    return HandleOfObject(object, true, phmod);
}

APIRET APIENTRY DosFreeModule(HMODULE hmod) {
    ModuleState& state = State();
    void* object = nullptr;
    {
        std::lock_guard<std::mutex> hold(state.lock);
        ModuleRecord* record = state.table.Lookup(hmod);
        if (!record || record->loads == 0) return ERROR_INVALID_HANDLE;
        object = record->object;
        if (--record->loads == 0 && !record->pinned) {
            state.byKey.erase(record->key);
            state.table.Free(hmod);
        }
    }
    dlclose(object);
    return NO_ERROR;
}

APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch) {
    if (!pch) return ERROR_INVALID_PARAMETER;
    std::string name;
    APIRET rc = WithModule(hmod, [&](ModuleKey key) -> APIRET {
        name = key == ProgramKey() ? ProgramPath()
                                   : std::string(static_cast<const link_map*>(key)->l_name);
        return NO_ERROR;
    });
    if (rc != NO_ERROR) return rc;
    if (name.size() >= cbName) return ERROR_BAD_LENGTH;
    CopyCut(pch, cbName, name);
    return NO_ERROR;
}

APIRET APIENTRY TsrQueryModuleFromAddress(const void* address, PHMODULE phmod) {
    if (!phmod) return ERROR_INVALID_PARAMETER;
    *phmod = 0;
    ModuleKey key = ModuleKeyOf(address);
    if (!key) return ERROR_INVALID_ADDRESS;
    if (key == ProgramKey()) {
        *phmod = kProgramModule;
        return NO_ERROR;
    }
    void* object = dlopen(static_cast<const link_map*>(key)->l_name, RTLD_LAZY | RTLD_NOLOAD);
    if (!object) return ERROR_INVALID_ADDRESS;
    return HandleOfObject(object, false, phmod);
}

}  // extern "C"
