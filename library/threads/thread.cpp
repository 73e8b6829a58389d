// Thread objects: start-up, the body inside its exception handler, the
// message loop, ending, suspension, priorities and waits.
#include <os2/doscalls.h>
#include <os2/pmwin.h>
#include <tessera/thread.h>

#include <atomic>

#include "heapcheck.h"

namespace tsr::threads {
namespace {

std::atomic<HeapCheck> heapCheck{nullptr};

}  // namespace

HeapCheck SetHeapCheck(HeapCheck check) { return heapCheck.exchange(check); }

bool HeapIsCorrupt() {
    HeapCheck check = heapCheck.load();
    return check && check();
}

}  // namespace tsr::threads

namespace {

constexpr ULONG xcptUpperMask = 0xFFFE0000u;  // the top 15 bits of a code
constexpr ULONG xcptSystemBits = 0xC0000000u;
constexpr ULONG xcptNumberMask = 0x0001FFFFu;

constexpr APIRET errorBusy = 170;  // Init on a thread object whose thread runs

// The calling thread's information block, or null.
PTIB callingThread() {
    PTIB tib = nullptr;
    return DosGetInfoBlocks(&tib, nullptr) == NO_ERROR ? tib : nullptr;
}

// The calling thread's second information block, or null.
PTIB2 callingThread2() {
    PTIB tib = callingThread();
    return tib ? tib->tib_ptib2 : nullptr;
}

// The platform thread id of the calling thread; 0 when it is not known.
unsigned long callingThreadId() {
    PTIB2 tib2 = callingThread2();
    return tib2 ? tib2->tib2_ultid : 0;
}

// The registration record of a started thread, with its thread object;
// null once the body has destroyed the object.
struct ThreadRegistration {
    EXCEPTIONREGISTRATIONRECORD record;
    bThread* thread;
};

// The record of the thread that InitThread runs on this platform thread.
thread_local ThreadRegistration* startedHere = nullptr;

// Commits the calling thread's stack from its low end to its high end, one
// run of pages of the same attributes at a time.
void commitWholeStack() {
    PTIB tib = callingThread();
    if (!tib) return;
    char* at = static_cast<char*>(tib->tib_pstack);
    char* end = static_cast<char*>(tib->tib_pstacklimit);
    while (at && at < end) {
        ULONG size = static_cast<ULONG>(end - at);
        ULONG attributes = 0;
        if (DosQueryMem(at, &size, &attributes) != NO_ERROR || size == 0) return;
        DosSetMem(at, size, PAG_COMMIT | PAG_DEFAULT);
        at += size;
    }
}

void APIENTRY startRoutine(PVOID thread) { InitThread(static_cast<bThread*>(thread)); }

}  // namespace

bThread::bThread() = default;

bThread::bThread(unsigned long threadId, const char* name) {
    node.id = static_cast<uint32_t>(threadId ? threadId : callingThreadId());
    node.Name(name);
    // The library marks the object of the process's first thread itself.
    if (node.id == 1) flags = primary;
    chain.Add(node);
}

bThread::~bThread() {
    chain.Remove(node);
    ClearConditions();
    clearHandlers();
    if (tsr::threads::HeapIsCorrupt()) DosBeep(500, 500);
    uint32_t state = flags.load();
    if ((state & primary) && (state & ownsQueue)) {
        if (bWindowHooks.unInitThread) bWindowHooks.unInitThread();
    } else if (!(state & primary) && (state & alive)) {
        flags &= ~inMsgLoop;
        if (startedHere && startedHere->thread == this)
            leaveBody();
        else
            Quit(0);
    }
    // The window classes a thread object still lists (a registered thread's,
    // or those of one that never ended its windows) go with the object.
    if (windowClasses && bWindowHooks.quitThread) bWindowHooks.quitThread(this, &firstWindow, 2, 0);
}

// Destroyed by its own body: the thread cannot end inside a destructor
// (ending it unwinds the stack, which a destructor must not let through), so
// it ends when the body returns, without touching the object again.
void bThread::leaveBody() {
    releaseWindowResources();
    flags &= ~alive;
    startedHere->thread = nullptr;
}

unsigned long bThread::Init(const char* name, void* arg, bThreadResc resources, int stackSize,
                            bThread* parentThread) {
    if (IsAlive()) return errorBusy;
    // The object may have run a thread before; it enters the chain again
    // when the new thread knows its id.
    chain.Remove(node);
    parent = parentThread;
    uint32_t state = resources == bAnchorBlock    ? usesWindows
                     : resources == bMessageQueue ? usesWindows | ownsQueue
                                                  : 0;
    unsigned long stack = static_cast<unsigned long>(stackSize);
    if (stackSize < 0) {
        state |= commitStack;
        stack = 0 - stack;
    }
    flags = state;
    result = 0;
    windowClasses = nullptr;
    windowValue = 0;
    anchorBlock = 0;
    messageQueue = 0;
    argument = arg;
    node.id = 0;
    node.Name(name);

    // Held from before the start, so that the start signal taken below is
    // the new thread's even when several threads start threads at once.
    semOwner.Request(-1);
    TID tid = 0;
    APIRET started =
        DosCreateThread(&tid, startRoutine, this, CREATE_READY, static_cast<ULONG>(stack));
    if (started == NO_ERROR) threadSync.Wait(-1);
    threadSync.Reset();
    APIRET released = semOwner.Release();
    // A thread that could not be started is reported, not hidden.
    return started != NO_ERROR ? started : released;
}

void InitThread(bThread* thread) {
    thread->node.id = static_cast<uint32_t>(callingThreadId());
    bThread::chain.Append(thread->node);
    uint32_t state = thread->flags.load();
    if (state & bThread::commitStack) commitWholeStack();
    if (state & bThread::usesWindows) {
        thread->anchorBlock = WinInitialize(0);
        if (state & bThread::ownsQueue) {
            thread->messageQueue = WinCreateMsgQueue(thread->anchorBlock, 0);
            if (bWindowHooks.initThread) bWindowHooks.initThread(thread->anchorBlock, 0);
        }
    }
    ThreadRegistration registration{{nullptr, exceptionCatch}, thread};
    startedHere = &registration;
    DosSetExceptionHandler(&registration.record);
    thread->flags |= bThread::alive;
    bThread::threadSync.Post();

    long result = thread->Run();

    DosUnsetExceptionHandler(&registration.record);
    startedHere = nullptr;
    if (!registration.thread) DosExit(EXIT_THREAD, 0);
    thread->result = static_cast<int16_t>(result);
    thread->Quit(0);
}

void bThread::InitTessera() {
    if (!anchorBlock) return;
    flags |= usesWindows;
    if (bWindowHooks.initThread) bWindowHooks.initThread(anchorBlock, 1);
}

bThread* bThread::WorkingThread() {
    unsigned long id = callingThreadId();
    return id ? static_cast<bThread*>(chain.Find(id)) : nullptr;
}

void bThread::Quit(unsigned long deleteSelf) {
    if (node.id != 0 && node.id == callingThreadId())
        quitSelf(deleteSelf);
    else
        quitOther();
}

void bThread::releaseWindowResources() {
    if (windowClasses && bWindowHooks.quitThread) bWindowHooks.quitThread(this, &firstWindow, 2, 0);
    uint32_t state = flags.load();
    if (state & ownsQueue) WinDestroyMsgQueue(messageQueue);
    if (state & usesWindows) WinTerminate(anchorBlock);
}

void bThread::quitSelf(unsigned long deleteSelf) {
    releaseWindowResources();
    if (flags & primary) return;
    ULONG code = static_cast<ULONG>(static_cast<uint16_t>(result));
    flags &= ~alive;  // atomic: no other thread needs to stand still for it
    if (deleteSelf) delete this;
    DosExit(EXIT_THREAD, code);
}

void bThread::quitOther() {
    uint32_t state = flags.load();
    if ((state & inMsgLoop) && firstWindow) {
        if (bWindowHooks.quitThread)
            bWindowHooks.quitThread(this, &firstWindow, 1, (state & primary) ? 1 : 0);
        return;
    }
    if (state & primary) return;
    if (node.id && DosKillThread(node.id) == NO_ERROR) flags &= ~alive;
}

long bThread::Exec() {
    uint32_t before = flags.fetch_or(inMsgLoop) & inMsgLoop;
    QMSG message{};
    while (WinGetMsg(anchorBlock, &message, 0, 0, 0)) WinDispatchMsg(anchorBlock, &message);
    if (!before) flags &= ~inMsgLoop;
    return 0;
}

unsigned long bThread::SetPriority(short delta, PriorityClass priorityClass) {
    return DosSetPriority(PRTYS_THREAD, priorityClass, delta, node.id);
}

unsigned short bThread::GetPriority() {
    PTIB2 tib2 = callingThread2();
    return tib2 ? static_cast<unsigned short>(tib2->tib2_ulpri) : 0;
}

unsigned long bThread::Suspend() {
    flags |= suspended;
    if (DosSuspendThread(node.id) == NO_ERROR) return 1;
    flags &= ~suspended;
    return 0;
}

unsigned long bThread::Resume() {
    if (DosResumeThread(node.id) != NO_ERROR) return 0;
    flags &= ~suspended;
    return 1;
}

unsigned long bThread::Sleep(unsigned long milliseconds) {
    return DosSleep(static_cast<ULONG>(milliseconds));
}

unsigned long bThread::Wait() {
    TID tid = node.id;
    return DosWaitThread(&tid, DCWW_WAIT);
}

bThread* bThread::WaitAnyThread(unsigned long* threadId) {
    for (;;) {
        TID tid = 0;
        if (DosWaitThread(&tid, DCWW_WAIT) != NO_ERROR) return nullptr;
        unsigned long ended = tid;
        auto* thread = static_cast<bThread*>(chain.Find(ended));
        if (threadId) *threadId = ended;
        if (thread || threadId) return thread;
    }
}

unsigned long bThread::LastPMError() { return WinGetLastError(anchorBlock); }

uint32_t exceptionCatch(_EXCEPTIONREPORTRECORD* report, _EXCEPTIONREGISTRATIONRECORD* registration,
                        _CONTEXT* context, void*) {
    if (!report || !registration) return XCPT_CONTINUE_SEARCH;
    if (report->fHandlerFlags & (EH_UNWINDING | EH_NESTED_CALL)) return XCPT_CONTINUE_SEARCH;
    if ((report->ExceptionNum & xcptUpperMask) != (xcptSystemBits & xcptUpperMask))
        return XCPT_CONTINUE_SEARCH;
    bThread* thread = reinterpret_cast<ThreadRegistration*>(registration)->thread;
    bException exception;
    exception.number = report->ExceptionNum & xcptNumberMask;
    exception.parameters = report->cParameters ? report->ExceptionInfo : nullptr;
    if (context) {
        ULONG groups = context->ContextFlags;
        if (groups & CONTEXT_CONTROL) exception.controlValue = context->ctx_RegBp;
        if (groups & CONTEXT_INTEGER) exception.integerValue = context->ctx_RegDi;
        if (groups & CONTEXT_FLOATING_POINT) exception.floatingPointArea = context->ctx_FloatSave;
        if (groups & CONTEXT_SEGMENTS) exception.segmentValue = context->ctx_SegGs;
    }
    exception.thread = thread;
    bExceptionHandler* handler = thread ? thread->findExceptionHandler(exception.number) : nullptr;
    if (!handler) return XCPT_CONTINUE_SEARCH;
    unsigned long accepted = (handler->listener->*handler->handler)(&exception);
    return accepted && !(report->fHandlerFlags & EH_NONCONTINUABLE) ? XCPT_CONTINUE_EXECUTION
                                                                    : XCPT_CONTINUE_SEARCH;
}

bRegisterThread::bRegisterThread(unsigned long hab) : bThread(0, "RegisterThread") {
    setAnchorBlock(hab);
    InitTessera();
}

long bRegisterThread::Run() { return 0; }
