/*
 * Keeps a linked list of semaphore objects in step with one platform mux-wait semaphore, so that a
 * single wait covers all members. Paths that link a node also add its semaphore to the platform's
 * set, and paths that unlink one take it out again. A wait gets back the user value of a member
 * and searches the list for it. The ownership flag decides whether clearing also destroys the
 * members. The named variant can open an existing semaphore and builds member objects from the
 * records it finds there.
 */
#include <os2/tsrstr.h>
#include <tessera/semlist.h>

#include <memory>
#include <new>

#include "semcalls.h"

namespace {

const bSemaphore* MemberOf(const void* e) { return static_cast<const bSemaphore*>(e); }

// Passes a null node on as a null element, so removing from an empty list runs through leave and
// TakeElement without a platform call and answers null.
const void* ElementOf(const bNode* n) { return n ? n->data : nullptr; }

// Frees a node taken out of the list and answers its element.
void* TakeElement(bNode* n) {
    void* e = const_cast<void*>(ElementOf(n));
    delete n;
    return e;
}

}  // namespace

// ---- bSemaphoreList --------------------------------------------------------

bSemaphoreList::bSemaphoreList(unsigned long waitAll, unsigned long user)
    : bSemaphore(bSemList, user) {
    createEmpty(nullptr, waitAll);
}

bSemaphoreList::bSemaphoreList(Deferred, unsigned long user) : bSemaphore(bSemList, user) {}

// Members are not destroyed here even when the list owns its elements. A program that wants that
// calls RemoveAll with a nonzero argument first.
bSemaphoreList::~bSemaphoreList() {
    detachAll();
    tsr::sem::Discard(*this, DosCloseMuxWaitSem);
}

// Closing ends this list's use of the platform semaphore, whose members stay
// as they are for the other processes that have it open: the members leave
// the list only, and are not destroyed.
void bSemaphoreList::detachAll() {
    // The ownership bit is off only while the base class clears. The qualified call avoids this
    // class's own Clear, which would take each member out of the platform semaphore through
    // RemoveHead.
    const uint32_t owned = flags & fOwnsElements;
    flags &= ~fOwnsElements;
    bDList::Clear();
    flags |= owned;
}

// The platform makes a mux-wait semaphore only from a record: a temporary
// mutex is entered and taken out again.  It is shared for a named list,
// which may hold only shared members.
unsigned long bSemaphoreList::createEmpty(const char* name, unsigned long waitAll) {
    bMutexSemaphore temporary(0, name != nullptr, 0);
    // Nothing has been replaced yet: the list keeps its old handle and only takes over the return
    // code.
    if (temporary.rc != NO_ERROR) return rc = temporary.rc;
    SEMRECORD record{temporary.handle, 0};
    HMUX fresh = 0;
    rc = DosCreateMuxWaitSem(tsr::Psz(name), &fresh, 1, &record,
                             waitAll ? DCMW_WAIT_ALL : DCMW_WAIT_ANY);
    if (rc != NO_ERROR) return rc;
    // The temporary mutex must leave the new semaphore before its destructor closes it at the end
    // of this function.
    DosDeleteMuxWaitSem(fresh, temporary.handle);
    // The old semaphore goes only after the new one has been made, so a failed create leaves the
    // list as it was.
    if (handle != 0) DosCloseMuxWaitSem(handle);
    handle = fresh;
    return rc;
}

unsigned long bSemaphoreList::Close() {
    // Checked before the members are detached, so that closing a list without a platform semaphore
    // does not empty it.
    if (handle == 0) return ERROR_SEM_NOT_FOUND;
    detachAll();
    return tsr::sem::Close(*this, DosCloseMuxWaitSem);
}

// Answers the member that ended the wait, or null with the reason in rc. The match is by user
// value, so members need distinct ones: with values 3, 7 and 7, a reported 7 always gives the
// second member.
bSemaphore* bSemaphoreList::Wait(long timeout) {
    ULONG reported = 0;
    rc = DosWaitMuxWaitSem(handle, tsr::sem::PlatformTimeout(timeout), &reported);
    // A dead mutex owner also names a member, so the search goes on and the caller finds the
    // special case in rc.
    if (rc != NO_ERROR && rc != ERROR_SEM_OWNER_DIED) return nullptr;
    for (First(nullptr); getCurrent(nullptr); Next(nullptr)) {
        auto* member = static_cast<bSemaphore*>(getCurrent(nullptr));
        if (member->user == reported) return member;
    }
    return nullptr;
}

// Sets the ownership bit for the length of one Clear and then restores it. On an owning list,
// RemoveAll(0) drops the members undestroyed, leaves the list owning and answers 1, the former
// setting.
unsigned long bSemaphoreList::RemoveAll(unsigned long destroyMembers) {
    const uint32_t owned = flags & fOwnsElements;
    flags = destroyMembers ? (flags | fOwnsElements) : (flags & ~fOwnsElements);
    Clear();
    flags = (flags & ~fOwnsElements) | owned;
    return owned != 0;
}

void bSemaphoreList::ResetAll() {
    bIterator at(this);
    for (First(&at); getCurrent(&at); Next(&at)) {
        auto* member = static_cast<bSemaphore*>(getCurrent(&at));
        // A mutex has no reset, so it is released once, which works only for the thread that owns
        // it. The results go to the members, and the list's own rc stays unchanged.
        if (member->kind != bSemMutex) {
            ULONG posts = 0;
            member->rc = DosResetEventSem(member->handle, &posts);
        } else {
            member->rc = DosReleaseMutexSem(member->handle);
        }
    }
}

// The user value is copied into the platform's record and comes back from the wait, so changing it
// on a member already entered would break the match in Wait. The result of the call is not kept.
void bSemaphoreList::enter(const void* e) {
    if (!e) return;
    SEMRECORD record{MemberOf(e)->handle, MemberOf(e)->user};
    DosAddMuxWaitSem(handle, &record);
}

// Finds the record by the member's handle, so a member must be alive and still hold that handle
// when it is taken out.
void bSemaphoreList::leave(const void* e) {
    if (e) DosDeleteMuxWaitSem(handle, MemberOf(e)->handle);
}

unsigned long bSemaphoreList::doInsert(const void* e) {
    return InsertNode(new (std::nothrow) bNode(const_cast<void*>(e)));
}

unsigned long bSemaphoreList::doInsertNode(bNode* n, short after, bIterator* it) {
    enter(ElementOf(n));
    return bDList::doInsertNode(n, after, it);
}

bNode* bSemaphoreList::doRemoveNode(bIterator* it) {
    bNode* n = bDList::doRemoveNode(it);
    // The unlinked node still carries its element. The node itself passes to the caller.
    leave(ElementOf(n));
    return n;
}

// Goes through RemoveHead so that each member leaves the platform semaphore before it may be
// destroyed; leave reads the member's handle.
void bSemaphoreList::Clear() {
    while (Count() != 0) {
        void* e = RemoveHead();
        if (flags & fOwnsElements) DeleteElement(e);
    }
}

unsigned long bSemaphoreList::InsertNode(bNode* n) {
    const unsigned long done = bDList::InsertNode(n);
    // Entered only after the base class has accepted the node, so a refused one leaves no record
    // behind.
    if (done) enter(ElementOf(n));
    return done;
}

unsigned long bSemaphoreList::InsertNodeAtHead(bNode* n) {
    const unsigned long done = bDList::InsertNodeAtHead(n);
    if (done) enter(ElementOf(n));
    return done;
}

// Only builds the node. InsertNodeAtHead does the entering, and a second enter here would be
// redundant.
unsigned long bSemaphoreList::InsertAtHead(const void* e) {
    return InsertNodeAtHead(new (std::nothrow) bNode(const_cast<void*>(e)));
}

unsigned long bSemaphoreList::OrderedInsertNode(bNode* n, bCltnCompare compareFn,
                                                unsigned long ascending) {
    const unsigned long done = bDList::OrderedInsertNode(n, compareFn, ascending);
    if (done) enter(ElementOf(n));
    return done;
}

unsigned long bSemaphoreList::OrderedInsert(const void* e, bCltnCompare compareFn,
                                            unsigned long ascending) {
    return OrderedInsertNode(new (std::nothrow) bNode(const_cast<void*>(e)), compareFn, ascending);
}

bNode* bSemaphoreList::RemoveHeadNode() {
    bNode* n = bDList::RemoveHeadNode();
    leave(ElementOf(n));
    return n;
}

bNode* bSemaphoreList::RemoveTailNode() {
    bNode* n = bDList::RemoveTailNode();
    leave(ElementOf(n));
    return n;
}

void* bSemaphoreList::RemoveHead() { return TakeElement(RemoveHeadNode()); }

void* bSemaphoreList::RemoveTail() { return TakeElement(RemoveTailNode()); }

void* bSemaphoreList::Replace(const void* e, bIterator* it) {
    void* old = bDList::Replace(e, it);
    if (old) {
        // The old member leaves first. If both share a handle, the reverse order would have the
        // add refused as a duplicate and then delete the only record.
        leave(old);
        enter(e);
    }
    return old;
}

// The moves take the member out through doRemoveNode and link it again
// directly: it is entered again (a member still in answers a duplicate,
// which changes nothing).
unsigned long bSemaphoreList::ArrangeToHead(bIterator* it) {
    // Read before the move, which unlinks the node the iterator stands on.
    const void* e = getCurrent(it);
    const unsigned long done = bDList::ArrangeToHead(it);
    if (done) enter(e);
    return done;
}

unsigned long bSemaphoreList::ArrangeToTail(bIterator* it) {
    const void* e = getCurrent(it);
    const unsigned long done = bDList::ArrangeToTail(it);
    if (done) enter(e);
    return done;
}

// ---- bNamedSemaphoreList ---------------------------------------------------

bNamedSemaphoreList::bNamedSemaphoreList(unsigned long user) : bSemaphoreList(Deferred{}, user) {}

unsigned long bNamedSemaphoreList::Create(const char* name, unsigned long waitAll) {
    bBuildSemaphoreName(fullName, name);
    return createEmpty(fullName, waitAll);
}

unsigned long bNamedSemaphoreList::Open(const char* name) {
    bBuildSemaphoreName(fullName, name);
    HMUX fresh = 0;
    rc = DosOpenMuxWaitSem(tsr::Psz(fullName), &fresh);
    if (rc != NO_ERROR) return rc;
    if (handle != 0) DosCloseMuxWaitSem(handle);
    handle = fresh;
    ULONG count = 0;
    ULONG attributes = 0;
    // Asks for the number of records without giving room for them. The result is not looked at,
    // since only the count matters here.
    DosQueryMuxWaitSem(handle, &count, nullptr, &attributes);
    if (count == 0) return rc;
    std::unique_ptr<SEMRECORD[]> records(new (std::nothrow) SEMRECORD[count]);
    // Without the records the list stays open but has no member objects, and rc still reports the
    // successful open.
    if (!records || DosQueryMuxWaitSem(handle, &count, records.get(), &attributes) != NO_ERROR)
        return rc;
    ULONG posts = 0;
    // One probe is enough, because a mux-wait semaphore holds either event or mutex semaphores,
    // not both. The event query fails on a mutex handle.
    const bSemType kind =
        DosQueryEventSem(records[0].hsemCur, &posts) == NO_ERROR ? bSemEvent : bSemMutex;
    for (ULONG i = 0; i < count; ++i) {
        const SEMRECORD& record = records[i];
        // Made as plain bSemaphore objects, so destroying them does not close the handles taken
        // from the records.
        auto* member = new (std::nothrow) bSemaphore(kind, record.hsemCur, record.ulUser);
        // Inserting also enters the member, which the platform refuses as a duplicate because its
        // record is already there. A member that cannot be allocated is skipped, so Wait may later
        // answer null although rc is NO_ERROR.
        if (member) doInsert(member);
    }
    return rc;
}
