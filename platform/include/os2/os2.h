/* The whole platform interface. */
#ifndef OS2_OS2_H
#define OS2_OS2_H

#include "doscalls.h"
#include "os2def.h"
#include "pmdrag.h"
#include "pmgpi.h"
#include "pmshapi.h"
#include "pmwin.h"

#endif
