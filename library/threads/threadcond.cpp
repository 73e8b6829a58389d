// The condition queue of a thread object, its condition, event and
// exception handlers, and the dispatch of conditions to them.
#include <tessera/thread.h>

#include <new>

namespace {

// Condition masks: only the low 16 bits select conditions to dispatch.
constexpr uint32_t notifyMask = 0xFFFF;

// Lets Split empty a whole list, so that the caller can walk the nodes while the list itself is
// already clear.
unsigned long takeAll(void*, void*) { return 1; }

// Takes the conditions whose class mask meets *arg.
unsigned long conditionMeets(void* data, void* arg) {
    return (static_cast<bCondition*>(data)->Mask() & *static_cast<unsigned long*>(arg)) != 0;
}

void* firstConditionMeeting(void* data, void* arg) {
    return conditionMeets(data, arg) ? data : nullptr;
}

struct Count {
    unsigned long mask;
    unsigned short found;
};

// Always answers null so that Iterate goes on to the end instead of stopping at a match.
void* countConditions(void* data, void* arg) {
    auto* count = static_cast<Count*>(arg);
    if (conditionMeets(data, &count->mask)) ++count->found;
    return nullptr;
}

// Takes the conditions from the limit-th on.
unsigned long pastLimit(void*, void* arg) {
    // Counts before comparing, so one place stays free for the condition about to be added. With a
    // limit of 3, the first two stay and the third and later ones are taken. The caller's counter
    // must start at 0.
    return ++*static_cast<unsigned*>(arg) >= bThread::maxConditions;
}

void* handlerMeets(void* data, void* arg) {
    auto* handler = static_cast<bConditionHandler*>(data);
    return (handler->mask & *static_cast<unsigned long*>(arg)) ? handler : nullptr;
}

void* handlerHolds(void* data, void* arg) {
    auto* handler = static_cast<bExceptionHandler*>(data);
    ExceptionNum number = *static_cast<ExceptionNum*>(arg);
    // Both ends belong to the range, so a handler with low and high of 5 takes number 5 alone.
    return handler->low <= number && number <= handler->high ? handler : nullptr;
}

// Destroys a chain of conditions taken out of a queue.
void destroyConditions(bSNode* first) {
    while (first) {
        // The node is the link inside the condition, so it is gone once the condition is deleted
        // and its successor must be read first.
        bSNode* following = first->next;
        delete static_cast<bCondition*>(first->data);
        first = following;
    }
}

}  // namespace

bConditionHandler::bConditionHandler(unsigned long classMask, bEventListener* target,
                                     bConditionFn fn)
    : mask(static_cast<uint32_t>(classMask)), listener(target), handler(fn) {}

void bConditionHandler::trick() {}

bExceptionHandler::bExceptionHandler(ExceptionNum lowest, ExceptionNum highest,
                                     bEventListener* target, bExceptionFn fn)
    : low(lowest), high(highest), listener(target), handler(fn) {}

// Frees what the thread owns in both handler lists. A condition handler may be listed through its
// own link or through a separately allocated entry, and comparing the node's address with the link
// tells which of the two has to be freed.
void bThread::clearHandlers() {
    for (bSNode* n = handlers.Split(takeAll, nullptr); n;) {
        bSNode* following = n->next;
        auto* handler = static_cast<bConditionHandler*>(n->data);
        if (n != &handler->link)
            delete n;  // the entry of an event handler, which is the program's
        else if (handler->owned)
            delete handler;
        n = following;
    }
    for (bSNode* n = exceptionHandlers.Split(takeAll, nullptr); n;) {
        bSNode* following = n->next;
        // These come from AddExceptionHandler, which allocates them, so no ownership mark is
        // needed.
        delete static_cast<bExceptionHandler*>(n->data);
        n = following;
    }
}

// The search takes the first handler whose mask fits, so one added at the front goes before those
// already there.
bConditionHandler* bThread::AddConditionHandler(unsigned long mask, bEventListener* listener,
                                                bConditionFn fn, unsigned long atFront) {
    if (!listener || !fn) return nullptr;
    auto* handler = new (std::nothrow) bConditionHandler(mask, listener, fn);
    if (!handler) return nullptr;
    // Marks the handler as the thread's, to be deleted by RemoveConditionHandler or clearHandlers.
    handler->owned = 1;
    if (atFront)
        handlers.Add(handler->link);
    else
        handlers.Append(handler->link);
    return handler;
}

// Works on the handler's own link and does not find entries made by AddEventHandler. After an
// answer of 1, a pointer to an owned handler is no longer valid.
unsigned long bThread::RemoveConditionHandler(bConditionHandler* handler) {
    if (!handler || !handlers.Remove(handler->link)) return 0;
    if (handler->owned) delete handler;
    return 1;
}

// Lists the handler through a node of its own, so the same handler can be in several lists at
// once. It stays the program's and must live as long as it is listed, since each search reads its
// mask.
unsigned long bThread::AddEventHandler(bConditionHandler* handler, unsigned long atFront) {
    if (!handler) return 0;
    auto* entry = new (std::nothrow) bSNode(handler);
    if (!entry) return 0;
    if (atFront)
        handlers.Add(*entry);
    else
        handlers.Append(*entry);
    return 1;
}

// The handler may be owned by a thread (this one or another) and so also
// listed through its own link: only an entry is taken, and the list is
// rebuilt in its order around it.
unsigned long bThread::RemoveEventHandler(bConditionHandler* handler) {
    if (!handler) return 0;
    bSNode* entry = nullptr;
    for (bSNode* n = handlers.Split(takeAll, nullptr); n;) {
        // Append links the node anew, so its old successor has to be read before.
        bSNode* following = n->next;
        // Only the first matching entry is taken: a handler added twice has to be removed twice.
        if (!entry && n->data == handler && n != &handler->link)
            entry = n;
        else
            handlers.Append(*n);
        n = following;
    }
    delete entry;
    return entry != nullptr;
}

bExceptionHandler* bThread::AddExceptionHandler(ExceptionNum low, ExceptionNum high,
                                                bEventListener* listener, bExceptionFn fn) {
    if (!listener || !fn) return nullptr;
    auto* handler = new (std::nothrow) bExceptionHandler(low, high, listener, fn);
    // Put in front, so the newest handler wins where ranges overlap. After 1 to 10 and then 5 to
    // 5, number 5 goes to the second.
    if (handler) exceptionHandlers.Add(handler->link);
    return handler;
}

unsigned long bThread::RemoveExceptionHandler(bExceptionHandler* handler) {
    if (!handler || !exceptionHandlers.Remove(handler->link)) return 0;
    delete handler;
    return 1;
}

// Called while an exception is being handled; null makes exceptionCatch pass the exception on.
bExceptionHandler* bThread::findExceptionHandler(ExceptionNum number) {
    return static_cast<bExceptionHandler*>(exceptionHandlers.Iterate(handlerHolds, &number));
}

bConditionHandler* bThread::findConditionHandler(unsigned long mask) {
    return static_cast<bConditionHandler*>(handlers.Iterate(handlerMeets, &mask));
}

// Queues a condition on this thread and keeps the queue within maxConditions. New ones go to the
// front, so the part split off holds the oldest. Its first condition is reused, which needs no new
// bCondition when the queue is full, and the others are destroyed.
bCondition* bThread::NewCondition(unsigned short id, unsigned long mask, long code) {
    unsigned seen = 0;
    bSNode* beyond = conditions.Split(pastLimit, &seen);
    bCondition* condition = nullptr;
    if (beyond) {
        condition = static_cast<bCondition*>(beyond->data);
        destroyConditions(beyond->next);
        // The reused object gets its new id, mask and code here. Its thread is set below, as for a
        // new one.
        condition->Set(id, mask, code);
    } else {
        condition = new (std::nothrow) bCondition(id, mask, code, 128);
        // A condition without capacity counts as a failed allocation, and the caller gets null
        // with nothing queued.
        if (!condition || (condition->Capacity() == 0)) {
            delete condition;
            return nullptr;
        }
    }
    condition->thread = this;
    conditions.Add(condition->link);
    return condition;
}

// Dispatches the waiting conditions that meet the mask, newest first, and answers whether there
// were any. Bits above the low 16 select nothing by themselves: 0x10000 leaves 0 and the queue
// stays untouched.
unsigned long bThread::ConditionNotify(unsigned long mask, unsigned long single) {
    unsigned long selected = mask & notifyMask;
    if (!selected) return 0;
    // The matches leave the queue before any handler runs, so a handler can raise new conditions
    // without disturbing this walk. Those wait for a later notification.
    bSNode* taken = conditions.Split(conditionMeets, &selected);
    if (!taken) return 0;
    bSNode* rest = taken->next;  // read first: the dispatch destroys the newest
    dispatchCondition(static_cast<bCondition*>(taken->data), this);
    if (single) {
        // With single set, only the newest match reaches a handler; the older matches are dropped
        // undelivered.
        destroyConditions(rest);
        return 1;
    }
    for (bSNode* n = rest; n;) {
        bSNode* following = n->next;
        dispatchCondition(static_cast<bCondition*>(n->data), this);
        n = following;
    }
    return 1;
}

// Looks for a handler from the start thread up through its parents. The nearest thread with a
// fitting one ends the search, and just one handler is called. The condition is destroyed in
// either case, so a handler must not keep the pointer.
void* bThread::dispatchCondition(bCondition* condition, void* start) {
    if (!condition) return nullptr;
    for (auto* thread = static_cast<bThread*>(start); thread; thread = thread->parent) {
        if (bConditionHandler* handler = thread->findConditionHandler(condition->Mask())) {
            if (handler->listener && handler->handler)
                (handler->listener->*handler->handler)(condition);
            break;
        }
    }
    delete condition;
    return nullptr;
}

// Finds the newest match, as new conditions go to the front. It stays in the queue, and the
// pointer holds only until the condition is dispatched, cleared or pushed out. Unlike in
// ConditionNotify, the mask is not cut to 16 bits.
bCondition* bThread::LastCondition(unsigned long mask) {
    return static_cast<bCondition*>(conditions.Iterate(firstConditionMeeting, &mask));
}

unsigned short bThread::Conditions(unsigned long mask) {
    Count count{mask, 0};
    conditions.Iterate(countConditions, &count);
    return count.found;
}

// Drops the waiting conditions without calling a handler. The destructor relies on this to free
// them.
unsigned long bThread::ClearConditions() {
    destroyConditions(conditions.Split(takeAll, nullptr));
    return 0;
}
