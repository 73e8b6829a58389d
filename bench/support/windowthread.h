// The calling thread's anchor block and message queue for the life of a
// benchmark's windows: a window object holds it as its first member, so the
// queue outlives the windows destroyed in the object's destructor.
#ifndef TESSERA_BENCH_WINDOWTHREAD_H
#define TESSERA_BENCH_WINDOWTHREAD_H

#include <os2/os2.h>

class WindowThread {
public:
    WindowThread() : hab_(WinInitialize(0)), hmq_(WinCreateMsgQueue(hab_, 0)) {}
    ~WindowThread() {
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HAB Hab() const { return hab_; }
    HMQ Hmq() const { return hmq_; }

private:
    HAB hab_;
    HMQ hmq_;
};

#endif
