// Resources of modules: tables registered by the resource compiler's
// load-time objects, found by module, type and id.
//
// DosGetResource hands out a private copy of the resource's data, so that a
// caller that writes into it or keeps it after the module is unloaded never
// reaches the module's own memory; DosFreeResource releases the copy.
#include <os2/tsrres.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "moduletable.h"

namespace tsr::dos {
namespace {

struct Table {
    const TSRRESOURCE* entries;
    ULONG count;
};

struct ResourceState {
    std::mutex lock;
    std::unordered_map<ModuleKey, std::vector<Table>> tables;
    std::unordered_set<void*> handedOut;  // copies not yet freed
};

// Never destroyed: tables of modules unloaded at exit are withdrawn from it.
ResourceState& State() {
    static ResourceState* state = new ResourceState;
    return *state;
}

// With the lock held: the module's resource of that type and id, or null.
const TSRRESOURCE* Find(ResourceState& state, ModuleKey key, ULONG type, ULONG id) {
    auto found = state.tables.find(key);
    if (found == state.tables.end()) return nullptr;
    for (const Table& table : found->second)
        for (ULONG i = 0; i < table.count; ++i)
            if (table.entries[i].idType == type && table.entries[i].idName == id)
                return &table.entries[i];
    return nullptr;
}

// Calls use(resource) with the resource of a module, both kept in place
// meanwhile; ERROR_RESOURCE_NOT_FOUND when the module has none such.
template <typename Use>
APIRET WithResource(HMODULE hmod, ULONG type, ULONG id, Use&& use) {
    return WithModule(hmod, [&](ModuleKey key) -> APIRET {
        ResourceState& state = State();
        std::lock_guard<std::mutex> hold(state.lock);
        const TSRRESOURCE* resource = Find(state, key, type, id);
        return resource ? use(state, *resource) : ERROR_RESOURCE_NOT_FOUND;
    });
}

}  // namespace
}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" {

APIRET APIENTRY TsrRegisterResources(const TSRRESOURCE* table, ULONG count) {
    if (!table) return ERROR_INVALID_PARAMETER;
    ModuleKey key = ModuleKeyOf(table);
    if (!key) return ERROR_INVALID_ADDRESS;
    ResourceState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.tables[key].push_back(Table{table, count});
    return NO_ERROR;
}

APIRET APIENTRY TsrUnregisterResources(const TSRRESOURCE* table) {
    ResourceState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    for (auto module = state.tables.begin(); module != state.tables.end(); ++module) {
        std::vector<Table>& tables = module->second;
        for (auto it = tables.begin(); it != tables.end(); ++it) {
            if (it->entries != table) continue;
            tables.erase(it);
            if (tables.empty()) state.tables.erase(module);
            return NO_ERROR;
        }
    }
    return ERROR_INVALID_ADDRESS;
}

APIRET APIENTRY DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PPVOID ppb) {
    if (!ppb) return ERROR_INVALID_PARAMETER;
    *ppb = nullptr;
    return WithResource(hmod, idType, idName,
                        [&](ResourceState& state, const TSRRESOURCE& resource) {
                            void* copy = malloc(resource.cb ? resource.cb : 1);
                            if (!copy) return ERROR_NOT_ENOUGH_MEMORY;
                            if (resource.cb) memcpy(copy, resource.pData, resource.cb);
                            try {
                                state.handedOut.insert(copy);
                            } catch (const std::bad_alloc&) {
                                free(copy);
                                return ERROR_NOT_ENOUGH_MEMORY;
                            }
                            *ppb = copy;
                            return NO_ERROR;
                        });
}

APIRET APIENTRY DosQueryResourceSize(HMODULE hmod, ULONG idType, ULONG idName, PULONG pcb) {
    if (!pcb) return ERROR_INVALID_PARAMETER;
    *pcb = 0;
    return WithResource(hmod, idType, idName, [&](ResourceState&, const TSRRESOURCE& resource) {
        *pcb = resource.cb;
        return NO_ERROR;
    });
}

APIRET APIENTRY DosFreeResource(PVOID pb) {
    ResourceState& state = State();
    {
        std::lock_guard<std::mutex> hold(state.lock);
        if (!pb || state.handedOut.erase(pb) == 0) return ERROR_INVALID_ADDRESS;
    }
    free(pb);
    return NO_ERROR;
}

}  // extern "C"
