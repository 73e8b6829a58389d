// The whole class library.
#ifndef TESSERA_TESSERA_H
#define TESSERA_TESSERA_H

#include <tessera/threads.h>

#endif
