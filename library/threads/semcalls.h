// Shared steps of the semaphore wrappers: handle bookkeeping and the
// translation of the library's time-outs to the platform's.
#ifndef TESSERA_THREADS_SEMCALLS_H
#define TESSERA_THREADS_SEMCALLS_H

#include <os2/doscalls.h>
#include <tessera/semaphores.h>

#include <cstdint>

namespace tsr::sem {

using CloseCall = APIRET (*)(ULONG handle);

// Attribute word of a create call: shared between processes or private.
inline ULONG SharedAttribute(unsigned long shared) { return shared ? DC_SEM_SHARED : 0; }

// A negative time-out waits without limit; larger ones than the platform's
// signed 32-bit range are cut to it. Inline: every request and wait pays it.
inline ULONG PlatformTimeout(long timeout) {
    if (timeout < 0) return SEM_INDEFINITE_WAIT;
    if (timeout > INT32_MAX) return INT32_MAX;
    return static_cast<ULONG>(timeout);
}

// The create and open calls of one kind of semaphore (mutex and event calls
// have the same shapes) and its close call.
struct KindCalls {
    APIRET (*create)(PCSZ name, PULONG handle, ULONG attributes, BOOL initial);
    APIRET (*open)(PCSZ name, PULONG handle);
    CloseCall close;
};
inline constexpr KindCalls mutexCalls{DosCreateMutexSem, DosOpenMutexSem, DosCloseMutexSem};
inline constexpr KindCalls eventCalls{DosCreateEventSem, DosOpenEventSem, DosCloseEventSem};

// Create (a null name makes an unnamed semaphore) and Open store the return
// code; on success the object takes the new semaphore (closing the one it
// held before) and is marked open. Both answer the return code.
unsigned long Create(bSemaphore& sem, const KindCalls& calls, const char* name,
                     unsigned long shared, unsigned long initial);
unsigned long Open(bSemaphore& sem, const KindCalls& calls, const char* name);

// Close() of every kind: 187 without a call when there is no handle.
unsigned long Close(bSemaphore& sem, CloseCall close);

// Destructor step: closes a handle that is still held, result not kept.
void Discard(bSemaphore& sem, CloseCall close);

}  // namespace tsr::sem

#endif
