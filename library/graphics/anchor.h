// The anchor block through which the graphics classes reach the platform.
#ifndef TESSERA_LIBRARY_GRAPHICS_ANCHOR_H
#define TESSERA_LIBRARY_GRAPHICS_ANCHOR_H

#include <os2/os2def.h>
#include <tessera/thread.h>

namespace tsr::graphics {

// The calling thread's anchor block; 0 on a thread without a thread object.
inline HAB CallerAnchorBlock() {
    bThread* thread = bThread::WorkingThread();
    return thread ? static_cast<HAB>(thread->AnchorBlock()) : 0;
}

}  // namespace tsr::graphics

#endif
