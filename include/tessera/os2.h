/* The platform's declarations, for programs that call it directly. */
#ifndef TESSERA_OS2_H
#define TESSERA_OS2_H

#include <os2/os2.h>

#endif
