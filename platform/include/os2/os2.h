/* The whole platform interface. */
#ifndef OS2_OS2_H
#define OS2_OS2_H

#include "os2def.h"
#include "doscalls.h"
#include "pmwin.h"
#include "pmshapi.h"
#include "pmgpi.h"
#include "pmdrag.h"

#endif
