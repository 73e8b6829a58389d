#include <tessera/threads.h>

void bEventListener::trick() {}
