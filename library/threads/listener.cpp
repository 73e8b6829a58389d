/*
 * Gives the event listener's member function a body that does nothing.
 */
#include <tessera/semaphores.h>

void bEventListener::trick() {}
