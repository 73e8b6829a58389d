/* A C program built against the installed package that calls the platform
 * alone. */
#include <os2/os2.h>

int main(void) {
    HMTX mutex = 0;
    if (DosCreateMutexSem(NULL, &mutex, 0, FALSE) != NO_ERROR) return 1;
    if (DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT) != NO_ERROR) return 2;
    if (DosReleaseMutexSem(mutex) != NO_ERROR) return 3;
    return DosCloseMutexSem(mutex) == NO_ERROR ? 0 : 4;
}
