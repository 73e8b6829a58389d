// Internals shared by the module and resource calls.
#ifndef TESSERA_PLATFORM_DOSCALLS_MODULETABLE_H
#define TESSERA_PLATFORM_DOSCALLS_MODULETABLE_H

#include <os2/doscalls.h>

#include <functional>

namespace tsr::dos {

// Identity of a loaded object: its dynamic linker map (struct link_map*).
using ModuleKey = const void*;

// The object that holds an address; null when no loaded object holds it.
ModuleKey ModuleKeyOf(const void* address);

// Calls use(key) for the module of a handle (0 names the program) with the
// module table locked, so that the module cannot be freed meanwhile.
// Answers ERROR_INVALID_HANDLE for a handle that names no module.
APIRET WithModule(HMODULE handle, const std::function<APIRET(ModuleKey)>& use);

}  // namespace tsr::dos

#endif
