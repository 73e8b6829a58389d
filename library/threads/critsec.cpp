/*
 * Keeps the process in a critical section for the guardian object's lifetime.
 */
#include <os2/doscalls.h>
#include <tessera/semaphores.h>

bCriticalGuardian::bCriticalGuardian() { DosEnterCritSec(); }

bCriticalGuardian::~bCriticalGuardian() { DosExitCritSec(); }
