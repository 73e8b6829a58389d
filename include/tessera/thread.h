// Thread objects: start-up, the body and its exception handlers, the message
// loop, the condition queue with its handlers, and the process-wide chain of
// every thread object. The semaphores are in semaphores.h.
#ifndef TESSERA_THREAD_H
#define TESSERA_THREAD_H

#include <tessera/collections.h>
#include <tessera/conditions.h>
#include <tessera/semaphores.h>

#include <atomic>
#include <cstdint>

class bThread;
class wWindow;
class wWindowClass;

struct _EXCEPTIONREPORTRECORD;
struct _EXCEPTIONREGISTRATIONRECORD;
struct _CONTEXT;

// The platform exception handler that InitThread registers for every thread
// it starts: hands the thread's exceptions to its exception handlers.
extern "C" uint32_t exceptionCatch(_EXCEPTIONREPORTRECORD* report,
                                   _EXCEPTIONREGISTRATIONRECORD* registration, _CONTEXT* context,
                                   void* dispatcher);

// Window-system resources of a thread started by Init.
enum bThreadResc : uint32_t {
    bNoResources = 0,
    bAnchorBlock = 1,  // an anchor block
    bMessageQueue = 2  // an anchor block and a message queue
};

using bConditionFn = long (bEventListener::*)(bCondition*);
using bExceptionFn = unsigned long (bEventListener::*)(bException*);

// A condition handler: a listener and its member function, for the
// conditions whose class mask shares a bit with the handler's.
// A handler made by AddConditionHandler is owned and listed through its own
// link; one that the program owns is listed through a separate entry.
class bConditionHandler : public bEventListener {
public:
    bConditionHandler(unsigned long mask, bEventListener* listener, bConditionFn handler);
    void trick() override;

    bSNode link{this};
    uint32_t mask;
    uint32_t owned = 0;        // 1: the thread made it and destroys it on removal
    bEventListener* listener;  // not owned
    bConditionFn handler;
};

// An exception handler for the numbers low to high, inclusive.
class bExceptionHandler {
public:
    bExceptionHandler(ExceptionNum low, ExceptionNum high, bEventListener* listener,
                      bExceptionFn handler);

    bSNode link{this};
    ExceptionNum low;
    ExceptionNum high;
    bEventListener* listener;  // not owned
    bExceptionFn handler;
};

// The window layer's entry points that the thread objects call; a null one
// is skipped, so threads work without the window layer.
struct bWindowLayerHooks {
    // (anchor block, 0 for a new thread or 1 for a registered one)
    void (*initThread)(unsigned long hab, unsigned long withWrappers);
    void (*unInitThread)();
    // (thread, its window chain, 1 end its message loop or 2 it ends,
    //  for 1: the thread is the primary thread)
    void (*quitThread)(bThread* thread, wWindow** chainHead, short what, unsigned long skipTwo);
};

// Null until the window layer sets them when it is loaded.
extern bWindowLayerHooks bWindowHooks;

class bThread : public bEventListener {
public:
    enum PriorityClass : uint32_t {
        noChange = 0,
        idleTime = 1,
        regular = 2,
        timeCritical = 3,
        fixedHigh = 4
    };

    // State flags.
    static constexpr uint32_t inMsgLoop = 0x02;
    static constexpr uint32_t alive = 0x04;
    static constexpr uint32_t usesWindows = 0x08;
    static constexpr uint32_t suspended = 0x10;
    static constexpr uint32_t primary = 0x20;
    static constexpr uint32_t ownsQueue = 0x40;
    static constexpr uint32_t commitStack = 0x80;

    // At most this many conditions are queued.
    static constexpr unsigned maxConditions = 32;

    // Wraps a running platform thread (0: the calling one) and puts the
    // object at the front of the chain. The object of platform thread 1 is
    // marked as the primary thread.
    bThread(unsigned long threadId, const char* name);
    ~bThread() override;
    bThread(const bThread&) = delete;
    bThread& operator=(const bThread&) = delete;

    // The thread's body; the low 16 bits of its result are the thread result.
    virtual long Run() = 0;

    // Starts a platform thread running this object; a negative stack size
    // asks for the whole stack to be committed. Returns when the new thread
    // is about to run its body, with the return code of releasing semOwner;
    // the platform's code when no thread could be started, 170 when this
    // object's thread still runs.
    unsigned long Init(const char* name, void* argument, bThreadResc resources, int stackSize,
                       bThread* parent = nullptr);
    void InitTessera();

    // The calling thread's object, or null.
    static bThread* WorkingThread();

    // Ends this thread: on itself it does not return (but on the primary
    // thread); for another thread it ends its message loop through the
    // window layer when it has windows, else kills it.
    void Quit(unsigned long deleteSelf);
    long Exec();

    unsigned long IsPrimaryThread() const { return (flags & primary) != 0; }
    unsigned long IsAlive() const { return (flags & alive) != 0; }
    unsigned long IsInMsgLoop() const { return (flags & inMsgLoop) != 0; }
    unsigned long IsActive() const { return (flags & suspended) == 0; }

    unsigned long SetPriority(short delta, PriorityClass priorityClass);
    // The calling thread's priority: class in the high byte, level in the low.
    static unsigned short GetPriority();
    unsigned long Suspend();
    unsigned long Resume();
    static unsigned long Sleep(unsigned long milliseconds);
    unsigned long Wait();
    // Waits for any thread of the process to end and answers its object. A
    // thread without object is answered with null when threadId is given
    // (its id stored there); without threadId the wait goes on. Null when
    // the wait fails.
    static bThread* WaitAnyThread(unsigned long* threadId);
    unsigned long LastPMError();

    bConditionHandler* AddConditionHandler(unsigned long mask, bEventListener* listener,
                                           bConditionFn handler, unsigned long atFront);
    unsigned long RemoveConditionHandler(bConditionHandler* handler);
    unsigned long AddEventHandler(bConditionHandler* handler, unsigned long atFront);
    unsigned long RemoveEventHandler(bConditionHandler* handler);
    bExceptionHandler* AddExceptionHandler(ExceptionNum low, ExceptionNum high,
                                           bEventListener* listener, bExceptionFn handler);
    unsigned long RemoveExceptionHandler(bExceptionHandler* handler);

    // Queues a new condition (reusing the oldest when 32 are queued).
    bCondition* NewCondition(unsigned short id, unsigned long mask, long code);
    unsigned long ConditionNotify(unsigned long mask, unsigned long single);
    // Hands the condition to the handlers of thread and then of its parents,
    // and destroys it; answers null.
    static void* dispatchCondition(bCondition* condition, void* thread);
    bCondition* LastCondition(unsigned long mask);
    unsigned short Conditions(unsigned long mask);
    unsigned long ClearConditions();

    unsigned long ThreadId() const { return node.id; }
    const char* Name() const { return node.Name(); }
    unsigned long AnchorBlock() const { return anchorBlock; }
    unsigned long MessageQueue() const { return messageQueue; }
    void* Argument() const { return argument; }
    short Result() const { return result; }
    bThread* Parent() const { return parent; }
    unsigned long Flags() const { return flags.load(); }

    // Window-layer data, kept here and maintained by the window layer.
    wWindow* firstWindow = nullptr;
    wWindow* lastWindow = nullptr;
    wWindow* createWindow = nullptr;
    wWindowClass* windowClasses = nullptr;
    uint32_t windowValue = 0;

    static bNameList chain;
    static bMutexSemaphore semOwner;
    static bEventSemaphore threadSync;

protected:
    // For a thread class of the program, before Init: not in the chain.
    bThread();
    // Sets the anchor block of a registered thread.
    void setAnchorBlock(unsigned long hab) { anchorBlock = static_cast<uint32_t>(hab); }

private:
    friend void InitThread(bThread* thread);
    friend uint32_t exceptionCatch(_EXCEPTIONREPORTRECORD*, _EXCEPTIONREGISTRATIONRECORD*,
                                   _CONTEXT*, void*);

    void releaseWindowResources();
    void quitSelf(unsigned long deleteSelf);
    void leaveBody();
    void quitOther();
    void clearHandlers();
    // The first exception handler whose range holds number, or null.
    bExceptionHandler* findExceptionHandler(ExceptionNum number);
    // The first condition handler whose class mask meets mask, or null.
    bConditionHandler* findConditionHandler(unsigned long mask);

    tNameNode<bThread> node{this};
    bSList conditions;
    bSList handlers;
    bSList exceptionHandlers;
    bThread* parent = nullptr;
    int16_t result = 0;
    std::atomic<uint32_t> flags{0};
    uint32_t anchorBlock = 0;
    uint32_t messageQueue = 0;
    void* argument = nullptr;
};

// The calling thread, registered with the anchor block it already has.
class bRegisterThread : public bThread {
public:
    explicit bRegisterThread(unsigned long anchorBlock);
    long Run() override;
};

// The start routine of every thread that Init starts.
void InitThread(bThread* thread);

#endif
