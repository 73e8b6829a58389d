// Intrusive singly linked lists: plain, locked and named.
#include <tessera/app.h>
#include <tessera/collections.h>

#include <cstring>
#include <new>

namespace {

// Holds a list's mutex for one operation.
class Hold {
public:
    // The lock lasts as long as the object, so every return path of the calling method releases
    // it.
    explicit Hold(bMutexSemaphore& m) : mutex(m) { mutex.Request(-1); }
    ~Hold() { mutex.Release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    bMutexSemaphore& mutex;
};

// The link that points at the first node matching, or at the null link
// that ends the list.
template <class Match>
bSNode** findLink(bSNode** link, Match match) {
    while (*link && !match(**link)) link = &(*link)->next;
    // Returning the link rather than the node lets a caller unlink or append by writing through
    // it, with no special case for the head.
    return link;
}

}  // namespace

void bSList::Add(bSNode& n) {
    // The old link of n is overwritten, so n must not be in another list.
    n.next = head;
    head = &n;
}

void bSList::Append(bSNode& n) {
    n.next = nullptr;
    *findLink(&head, [](const bSNode&) { return false; }) = &n;
}

// Matches by address and leaves the node to the caller, whereas the overload taking data frees the
// first node it finds.
unsigned long bSList::Remove(bSNode& n) {
    bSNode** link = findLink(&head, [&n](const bSNode& s) { return &s == &n; });
    if (!*link) return 0;
    *link = n.next;
    return 1;
}

unsigned long bSList::Remove(void* data) {
    bSNode** link = findLink(&head, [data](const bSNode& s) { return s.data == data; });
    bSNode* n = *link;
    if (!n) return 0;
    *link = n->next;
    ::operator delete(n);
    return 1;
}

void bSList::Clear() {
    while (bSNode* n = head) {
        head = n->next;
        ::operator delete(n);
    }
}

void* bSList::Iterate(void* (*fn)(void*, void*), void* arg) {
    if (!fn) return nullptr;
    for (bSNode* n = head; n;) {
        // The follower is saved first, so fn may unlink and free the node being visited.
        bSNode* following = n->next;
        if (void* r = fn(n->data, arg)) return r;
        n = following;
    }
    return nullptr;
}

// Moves the nodes fn accepts to a new chain, with both chains keeping their order. From 1 2 3 4
// with even numbers accepted, 2 4 is returned and 1 3 stays. The closing null cuts the last taken
// node off from its former follower.
bSNode* bSList::Split(unsigned long (*fn)(void*, void*), void* arg) {
    if (!fn) return nullptr;
    bSNode* taken = nullptr;
    bSNode** takenEnd = &taken;
    bSNode** link = &head;
    while (bSNode* n = *link) {
        if (fn(n->data, arg)) {
            *link = n->next;
            *takenEnd = n;
            takenEnd = &n->next;
        } else {
            // The link advances only past a kept node; after a removal it already points at the
            // next candidate.
            link = &n->next;
        }
    }
    *takenEnd = nullptr;
    return taken;
}

// As in the other locked methods, the qualified call runs the plain list's version while the mutex
// is held.
void bLockList::Add(bSNode& n) {
    Hold h(guard);
    bSList::Add(n);
}

void bLockList::Append(bSNode& n) {
    Hold h(guard);
    bSList::Append(n);
}

unsigned long bLockList::Remove(bSNode& n) {
    Hold h(guard);
    return bSList::Remove(n);
}

unsigned long bLockList::Remove(void* data) {
    Hold h(guard);
    return bSList::Remove(data);
}

void bLockList::Clear() {
    Hold h(guard);
    bSList::Clear();
}

void* bLockList::Iterate(void* (*fn)(void*, void*), void* arg) {
    // fn runs under the lock, so a slow callback holds up other threads using the list.
    Hold h(guard);
    return bSList::Iterate(fn, arg);
}

bSNode* bLockList::Split(unsigned long (*fn)(void*, void*), void* arg) {
    Hold h(guard);
    return bSList::Split(fn, arg);
}

bNameNode::bNameNode(void* element, unsigned long ident, const char* s)
    : bSNode(element), id(static_cast<uint32_t>(ident)) {
    Name(s);
}

bNameNode::~bNameNode() { delete[] name; }

void bNameNode::Name(const char* s) {
    delete[] name;
    name = _cpp_strdup(s);
}

namespace {

// Data of the first node of the chain at first that matches, or null.
template <class Match>
void* findData(bSNode* first, Match match) {
    // The cast requires every node in the chain to be a bNameNode. Since first is a copy, the
    // list's own head is not exposed.
    bSNode** link = findLink(
        &first, [&match](const bSNode& s) { return match(static_cast<const bNameNode&>(s)); });
    return *link ? (*link)->data : nullptr;
}

}  // namespace

void* bNameList::Find(const char* s) const {
    // Null is turned away before locking. Unnamed nodes are passed over below, as strcmp needs two
    // strings.
    if (!s) return nullptr;
    Hold h(guard);
    return findData(head,
                    [s](const bNameNode& n) { return n.Name() && std::strcmp(n.Name(), s) == 0; });
}

void* bNameList::Find(unsigned long ident) const {
    Hold h(guard);
    return findData(head, [ident](const bNameNode& n) { return n.id == ident; });
}
