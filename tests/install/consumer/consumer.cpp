// A program built against the installed package: the class library and the
// platform are both reachable.
#include <tessera/os2.h>
#include <tessera/tessera.h>

int main() {
    HMTX mutex = 0;
    if (DosCreateMutexSem(nullptr, &mutex, 0, FALSE) != NO_ERROR) return 1;
    bMutexSemaphore guard;
    if (!guard.Request(-1)) return 2;
    guard.Release();
    return DosCloseMutexSem(mutex) == NO_ERROR ? 0 : 3;
}
