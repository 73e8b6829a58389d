// The heap consistency check a thread object runs when it is destroyed.
//
// The C library offers no check that reports a corrupt heap without ending
// the process (its allocator stops the process itself when it meets a
// corrupt block, and its mcheck hooks work only when installed before the
// first allocation). The check therefore answers "sound" unless one is set;
// tests set one to follow the beep path.
#ifndef TESSERA_SEMAPHORES_HEAPCHECK_H
#define TESSERA_SEMAPHORES_HEAPCHECK_H

namespace tsr::threads {

// Answers true when the heap is corrupt.
using HeapCheck = bool (*)();

// Sets the check (null: none) and answers the one it replaces.
HeapCheck SetHeapCheck(HeapCheck check);

// Runs the check; false when none is set.
bool HeapIsCorrupt();

}  // namespace tsr::threads

#endif
