/* Resources compiled into modules (an extension of the platform).
 *
 * The resource compiler turns a resource script into a source file whose
 * load-time object registers its table with the module it is linked into:
 * the module is the loaded object that holds the table.  DosGetResource and
 * the calls built on it then find the resources by module, type and id. */
#ifndef OS2_TSRRES_H
#define OS2_TSRRES_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

typedef struct _TSRRESOURCE {
    ULONG idType; /* RT_STRING, RT_BITMAP, ... */
    ULONG idName; /* resource id; bundle number for RT_STRING */
    ULONG cb;     /* bytes of data */
    const BYTE* pData;
} TSRRESOURCE, *PTSRRESOURCE;

/* Registers count resources with the module that holds the table; the table
 * must stay in place until it is unregistered. */
APIRET APIENTRY TsrRegisterResources(const TSRRESOURCE* table, ULONG count);
/* Withdraws a table registered before (when its module is unloaded). */
APIRET APIENTRY TsrUnregisterResources(const TSRRESOURCE* table);
/* The handle of the module that holds an address (the program: its own
 * handle, pib_hmte). */
APIRET APIENTRY TsrQueryModuleFromAddress(const void* address, PHMODULE phmod);

OS2_EXTERN_C_END

#endif
