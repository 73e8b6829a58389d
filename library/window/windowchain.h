// Internals of the window objects: the calling thread's window chain and
// pending window, and replies of window procedures.
#ifndef TESSERA_WINDOW_WINDOWCHAIN_H
#define TESSERA_WINDOW_WINDOWCHAIN_H

#include <tessera/thread.h>
#include <tessera/window.h>

#include <cstdint>

namespace tsr::window {

// The first object of the calling thread's window chain whose handle is
// hwnd; null when there is none (or the thread has no thread object).
wWindow* ChainWindow(uint32_t hwnd);

// The calling thread's window under creation: takes it (leaving none), or
// names it.  Without a thread object there is none.
wWindow* TakePendingWindow();
void SetPendingWindow(wWindow* window);

// A handler's result as a window procedure's reply, and back: both carry a
// pointer-wide value unchanged.
inline void* ToReply(long result) { return reinterpret_cast<void*>(static_cast<intptr_t>(result)); }
inline long FromReply(void* reply) { return static_cast<long>(reinterpret_cast<intptr_t>(reply)); }

}  // namespace tsr::window

#endif
