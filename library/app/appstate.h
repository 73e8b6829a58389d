// Process-wide data of the application layer, made when the library is
// loaded and destroyed when it is unloaded.
#ifndef TESSERA_APP_APPSTATE_H
#define TESSERA_APP_APPSTATE_H

#include <tessera/app.h>

#include <cstdint>

namespace tsr::app {

// The module object of the running program.
bModule& ExecutableModule();
// The message file used when none is named.
bString& CurrentMsgFile();
// The module resources are loaded from; null until first asked for or set.
bModule*& CurrentModule();

}  // namespace tsr::app

#endif
