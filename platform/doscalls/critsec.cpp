// The process's critical section: while a thread holds it, every other thread
// the platform knows stands still in its stop handler.
#include <pthread.h>

#include "internal.h"

namespace tsr::dos {
namespace {

// Holder's small thread id (0: free) and nesting depth.  Read from the stop
// handler, hence plain atomics.
std::atomic<TID> holder{0};
std::atomic<uint32_t> depth{0};
constexpr uint32_t kMaxDepth = 0xFFFF;

// Serialises threads entering at the same moment before either is stopped.
pthread_mutex_t entering = PTHREAD_MUTEX_INITIALIZER;

void Leave() {
    holder.store(0, std::memory_order_release);
    depth.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&entering);
    WakeStopped();
}

}  // namespace

bool CritSecHeldByOther(const ThreadRecord& record) {
    TID owner = holder.load(std::memory_order_acquire);
    return owner != 0 && owner != record.tid;
}

void LeaveCritSecAtEnd(const ThreadRecord& record) {
    if (holder.load(std::memory_order_acquire) == record.tid) Leave();
}

}  // namespace tsr::dos

using namespace tsr::dos;

extern "C" APIRET APIENTRY DosEnterCritSec(void) {
    ThreadRecord* me = CurrentThread();
    if (holder.load(std::memory_order_acquire) == me->tid) {
        if (depth.load(std::memory_order_relaxed) >= kMaxDepth) return ERROR_CRITSEC_OVERFLOW;
        depth.fetch_add(1, std::memory_order_relaxed);
        return NO_ERROR;
    }
    pthread_mutex_lock(&entering);
    holder.store(me->tid, std::memory_order_release);
    depth.store(1, std::memory_order_relaxed);
    ForEachOtherThread([](ThreadRecord& other) { StopThread(other); });
    return NO_ERROR;
}

extern "C" APIRET APIENTRY DosExitCritSec(void) {
    ThreadRecord* me = CurrentThread();
    if (holder.load(std::memory_order_acquire) != me->tid) return ERROR_CRITSEC_UNDERFLOW;
    if (depth.fetch_sub(1, std::memory_order_relaxed) == 1) Leave();
    return NO_ERROR;
}
