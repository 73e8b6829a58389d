#include <os2/doscalls.h>
#include <tessera/threads.h>

bCriticalGuardian::bCriticalGuardian() { DosEnterCritSec(); }

bCriticalGuardian::~bCriticalGuardian() { DosExitCritSec(); }
