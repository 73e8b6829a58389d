// Semaphore lists: a wait on many event or mutex semaphores at once.  Apart
// from semaphores.h because a list of semaphores needs the list classes, which
// need the semaphores.
#ifndef TESSERA_SEMLIST_H
#define TESSERA_SEMLIST_H

#include <tessera/collections.h>
#include <tessera/semaphores.h>

// A semaphore (kind bSemList) over the platform's mux-wait semaphore and the
// list of its members.  Every insertion and removal made through the list
// also enters the member into, or takes it out of, the platform semaphore.
// Members must be all mutexes or all events, stay alive while they are in
// the list, and carry distinct user values: a wait answers the member by it.
class bSemaphoreList : public bSemaphore, public tDList<bSemaphore> {
public:
    bSemaphoreList(unsigned long waitAll, unsigned long user);
    ~bSemaphoreList() override;

    // Closes the platform semaphore; the members leave the list (not
    // destroyed) but stay in the platform semaphore for its other openers.
    unsigned long Close();
    // The member that ended the wait (also when it is a mutex whose owner
    // ended, return code 105, which the caller then owns); null on failure.
    bSemaphore* Wait(long timeout = -1);
    // Takes every member out; destroys them when destroyMembers is true.
    // Answers whether the list owned its members (the setting is kept).
    unsigned long RemoveAll(unsigned long destroyMembers);
    // Resets every event member, releases every mutex member.
    void ResetAll();

    unsigned long doInsert(const void* e) override;
    bNode* doRemoveNode(bIterator* it) override;
    unsigned long doInsertNode(bNode* n, short after, bIterator* it) override;
    void Clear() override;

    // The list's other insertions and removals, keeping the platform
    // semaphore in step.
    unsigned long InsertNode(bNode* n);
    unsigned long InsertNodeAtHead(bNode* n);
    unsigned long InsertAtHead(const void* e);
    unsigned long OrderedInsertNode(bNode* n, bCltnCompare compare, unsigned long ascending);
    unsigned long OrderedInsert(const void* e, bCltnCompare compare, unsigned long ascending);
    bNode* RemoveHeadNode();
    bNode* RemoveTailNode();
    void* RemoveHead();
    void* RemoveTail();
    void* Replace(const void* e, bIterator* it);
    unsigned long ArrangeToHead(bIterator* it);
    unsigned long ArrangeToTail(bIterator* it);

protected:
    // A named list gets its platform semaphore only from Create or Open.
    struct Deferred {};
    bSemaphoreList(Deferred, unsigned long user);
    // Makes an empty platform semaphore (named when name is not null) and
    // takes it; stores and answers the return code.
    unsigned long createEmpty(const char* name, unsigned long waitAll);

private:
    // Takes every member out of the list, leaving the platform semaphore
    // and the members alone.
    void detachAll();
    // Enters a member into the platform semaphore, or takes it out; nothing
    // for null.
    void enter(const void* e);
    void leave(const void* e);
};

class bNamedSemaphoreList : public bSemaphoreList {
public:
    explicit bNamedSemaphoreList(unsigned long user = 0);

    unsigned long Create(const char* name, unsigned long waitAll = 0);
    // Opens an existing list and fills this one with its members, as plain
    // bSemaphore objects of the members' kind.
    unsigned long Open(const char* name);
    const char* Name() const { return fullName; }

private:
    char fullName[bSemNameSize] = {};
};

#endif
