// Doubly linked list over two overlapping sentinels; queue and stack.
#include <tessera/collections.h>

// Keeps elements in a chain of nodes between two sentinels that live inside the list object. An
// empty list has the sentinels pointing at each other, and a walk ends at the node whose next link
// is null, so linking at either end needs no special case. Insertions here end in linkAfter, while
// removal at a cursor goes through doRemoveNode, which hands the detached node back. The Arrange
// methods join the two on one node.
bDList::bDList(bCltnCompare compareFn, unsigned long owns)
    : bCltn(compareFn, owns), head(tailSentinel()), tail(headSentinel()) {}

bDList::bDList(unsigned long owns) : bDList(nullptr, owns) {}

bDList::bDList(const bDList& other) : bCltn(other), head(tailSentinel()), tail(headSentinel()) {
    appendAll(other);
}

bDList& bDList::operator=(const bDList& other) {
    if (this != &other) {
        bCltn::operator=(other);
        appendAll(other);
    }
    return *this;
}

bDList::~bDList() { Clear(); }

void bDList::appendAll(const bDList& other) {
    // The head field is read as the next link of a node, so the walk starts at the first element,
    // or at the tail sentinel if the other list is empty.
    const bNode* n = reinterpret_cast<const bNode*>(&other.head)->next;
    for (; n->next; n = n->next) doInsert(n->data);
}

void* bDList::getSubscript(unsigned long i) {
    void* n = Node(i);
    return n ? static_cast<bNode*>(n)->data : nullptr;
}

unsigned long bDList::doInsertNode(bNode* n, short after, bIterator* it) {
    if (!n) return 0;
    auto* at = static_cast<bNode*>(iter(it)->current);
    // With no current node the new one goes first, whatever after says. Otherwise, for A B with
    // the cursor on B, a zero after gives A n B.
    if (!at)
        linkAfter(headSentinel(), n);
    else
        linkAfter(after ? at : at->prev, n);
    return 1;
}

unsigned long bDList::InsertNodeAt(bNode* n, short after, bIterator* it) {
    return doInsertNode(n, after, it);
}

unsigned long bDList::InsertNodeAtHead(bNode* n) {
    if (!n) return 0;
    linkAfter(headSentinel(), n);
    return 1;
}

unsigned long bDList::OrderedInsertNode(bNode* n, bCltnCompare compareFn, unsigned long ascending) {
    if (!n) return 0;
    compareFn = compareFn ? compareFn : compare;
    bNode* p = headSentinel()->next;
    if (compareFn) {
        for (; p->next; p = p->next) {
            int r = compareFn(n->data, p->data);
            // Stopping on equality puts a new element before its equals: 5 into ascending 2 5 9
            // lands right after 2. The list must already be in this order.
            if (r == 0 || (ascending ? r < 0 : r > 0)) break;
        }
    } else {
        p = tailSentinel();
    }
    linkAfter(p->prev, n);
    return 1;
}

unsigned long bDList::InsertAt(const void* e, short after, bIterator* it) {
    return doInsertNode(makeNode(e), after, it);
}

unsigned long bDList::InsertAtHead(const void* e) { return InsertNodeAtHead(makeNode(e)); }

unsigned long bDList::OrderedInsert(const void* e, bCltnCompare compareFn,
                                    unsigned long ascending) {
    return OrderedInsertNode(makeNode(e), compareFn, ascending);
}

bNode* bDList::doRemoveNode(bIterator* it) {
    it = iter(it);
    auto* n = static_cast<bNode*>(it->current);
    if (!n) return nullptr;
    // The cursor moves on while n is still linked and its next link still leads into the list.
    stand(it, n->next, tailSentinel());
    unlink(n);
    return n;
}

bNode* bDList::RemoveNode(bIterator* it) { return doRemoveNode(it); }

void* bDList::doRemove(bIterator* it) { return takeElement(doRemoveNode(it)); }

void bDList::Clear() {
    while (count) {
        void* e = RemoveHead();
        if (flags & fOwnsElements) DeleteElement(e);
    }
}

void* bDList::PeekTail() {
    bNode* n = tailSentinel()->prev;
    // In an empty list this node is the head sentinel, known by its null prev link.
    return n->prev ? n->data : nullptr;
}

void* bDList::Replace(const void* e, bIterator* it) {
    auto* n = static_cast<bNode*>(iter(it)->current);
    if (!n) return nullptr;
    void* old = n->data;
    n->data = const_cast<void*>(e);
    return old;
}

void* bDList::getSearch(const void* key, bCltnCompare compareFn, bIterator* it) {
    compareFn = compareFn ? compareFn : compare;
    if (!compareFn) return nullptr;
    it = iter(it);
    // The cursor doubles as the loop variable: it rests on the match, or has no current node after
    // a miss.
    for (First(it); it->current; Next(it)) {
        void* e = static_cast<bNode*>(it->current)->data;
        if (compareFn(key, e) == 0) return e;
    }
    return nullptr;
}

// The moved element keeps its node: the node is unlinked and linked again,
// so the move cannot fail for want of memory.
unsigned long bDList::Arrange(const void* target, short after, bIterator* it) {
    it = iter(it);
    auto* n = static_cast<bNode*>(it->current);
    bIterator at(this);
    // A target on the moved node itself is refused, since unlinking n would leave at without a
    // place in the list.
    if (!n || !Find(target, &at) || at.current == n || target == n->data) return 0;
    doRemoveNode(it);
    doInsertNode(n, after, &at);
    // doRemoveNode moved the cursor to the follower, so it is put back on the moved element.
    it->current = n;
    return 1;
}

unsigned long bDList::ArrangeToHead(bIterator* it) {
    it = iter(it);
    auto* n = static_cast<bNode*>(it->current);
    if (!n) return 0;
    if (n != headSentinel()->next) {
        doRemoveNode(it);
        InsertNodeAtHead(n);
        it->current = n;
    }
    return 1;
}

unsigned long bDList::ArrangeToTail(bIterator* it) {
    it = iter(it);
    auto* n = static_cast<bNode*>(it->current);
    if (!n) return 0;
    if (n != tailSentinel()->prev) {
        doRemoveNode(it);
        InsertNode(n);
        it->current = n;
    }
    return 1;
}

bQueue::~bQueue() = default;

bStack::~bStack() = default;
