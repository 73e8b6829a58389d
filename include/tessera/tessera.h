// The whole class library.
#ifndef TESSERA_TESSERA_H
#define TESSERA_TESSERA_H

#include <tessera/app.h>
#include <tessera/collections.h>
#include <tessera/controls.h>
#include <tessera/datetime.h>
#include <tessera/dragdrop.h>
#include <tessera/fields.h>
#include <tessera/graphics.h>
#include <tessera/imagebutton.h>
#include <tessera/semaphores.h>
#include <tessera/semlist.h>
#include <tessera/text.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#endif
