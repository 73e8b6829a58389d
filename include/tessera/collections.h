// Collections: the collection protocol with iterators and optional
// readers-writer locking, doubly linked lists (with queue, stack and typed
// forms), the red-black ordered map, and the intrusive singly linked, locked
// and named lists.
#ifndef TESSERA_COLLECTIONS_H
#define TESSERA_COLLECTIONS_H

#include <tessera/semaphores.h>

#include <cstdint>
#include <memory>
#include <new>

// Orders two elements or keys by the sign of its result.
using bCltnCompare = int (*)(const void*, const void*);

class bCltn;

// Link record of a list; a tree node extends it.
class bNode {
public:
    bNode() = default;
    explicit bNode(void* element) : data(element) {}

    bNode* next = nullptr;
    bNode* prev = nullptr;
    void* data = nullptr;
};

// Cursor over a collection. It stands on a node (a bNode of a list, a
// bTreeNode of a map) or on no element (null).
class bIterator {
public:
    explicit bIterator(bCltn* c);

    unsigned long Request(unsigned long exclusive, long timeout);
    void Release();
    // Step n times; 0 as soon as a step runs off the collection.
    unsigned long operator+=(unsigned long n);
    unsigned long operator-=(unsigned long n);

private:
    friend class bCltn;
    friend class bDList;
    friend class bMap;

    bCltn* collection;
    void* current = nullptr;
};

// Abstract collection of untyped element pointers. Every operation taking a
// bIterator* takes null as the collection's own default iterator.
class bCltn {
public:
    static constexpr uint32_t fOwnsElements = 0x01;

    bCltn(bCltnCompare compare, unsigned long owns);
    // A copy never owns the elements; the subclass copies them.
    bCltn(const bCltn& other);
    bCltn& operator=(const bCltn& other);

    // Virtual slots, in order.
    virtual ~bCltn();
    virtual void* getCurrent(bIterator* it) = 0;
    virtual void* getSubscript(unsigned long i) = 0;
    virtual unsigned long doInsert(const void* e);
    virtual void* doRemove(bIterator* it);
    virtual void* getSearch(const void* key, bCltnCompare compare, bIterator* it);
    virtual void DeleteElement(void* e);
    virtual unsigned long First(bIterator* it);
    virtual unsigned long Last(bIterator* it);
    virtual unsigned long Next(bIterator* it);
    virtual unsigned long Prev(bIterator* it);
    virtual void Clear() = 0;
    virtual unsigned long Count();

    // The node at position i in iteration order (a bNode* of a list, a
    // bTreeNode* of a map), null when i is not below the count.
    void* Node(unsigned long i);
    // Puts the iterator on the first element whose node or element pointer
    // is p; 1 when found, else 0 with the iterator run off the end.
    unsigned long Find(const void* p, bIterator* it);
    void* Apply(void* (*fn)(void*));
    void* Apply(void* (*fn)(void*, void*), void* arg);

    // Advisory locking: nothing takes the lock by itself.
    void UseLocking(unsigned long on);
    unsigned long Request(unsigned long exclusive, long timeout);
    void Release();

protected:
    bIterator* iter(bIterator* it) { return it ? it : iterator.get(); }
    // Copies flags (without ownership), lock mode and compare function.
    void copySettings(const bCltn& other);

    uint32_t count = 0;
    std::unique_ptr<bIterator> iterator;
    uint32_t flags;
    std::unique_ptr<bRWSemaphore> lock;
    bCltnCompare compare;
};

// Doubly linked list. The three words head, null and tail form two
// overlapping sentinel nodes: the head sentinel starts at head (next = head,
// prev = null), the tail sentinel at the null word (next = null,
// prev = tail), so linking never tests for the ends.
class bDList : public bCltn {
public:
    bDList(bCltnCompare compare, unsigned long owns);
    explicit bDList(unsigned long owns = 0);
    bDList(const bDList& other);
    bDList& operator=(const bDList& other);

    ~bDList() override;
    void* getCurrent(bIterator* it) override {
        return iter(it)->current ? static_cast<bNode*>(iter(it)->current)->data : nullptr;
    }
    void* getSubscript(unsigned long i) override;
    unsigned long doInsert(const void* e) override { return InsertNode(makeNode(e)); }
    void* doRemove(bIterator* it) override;
    void* getSearch(const void* key, bCltnCompare compare, bIterator* it) override;
    unsigned long First(bIterator* it) override {
        return stand(iter(it), headSentinel()->next, tailSentinel());
    }
    unsigned long Last(bIterator* it) override {
        return stand(iter(it), tailSentinel()->prev, headSentinel());
    }
    unsigned long Next(bIterator* it) override {
        it = iter(it);
        return it->current ? stand(it, static_cast<bNode*>(it->current)->next, tailSentinel()) : 0;
    }
    unsigned long Prev(bIterator* it) override {
        it = iter(it);
        return it->current ? stand(it, static_cast<bNode*>(it->current)->prev, headSentinel()) : 0;
    }
    void Clear() override;
    virtual bNode* doRemoveNode(bIterator* it);
    virtual unsigned long doInsertNode(bNode* n, short after, bIterator* it);

    unsigned long InsertNodeAt(bNode* n, short after, bIterator* it);
    unsigned long InsertNodeAtHead(bNode* n);
    unsigned long InsertNode(bNode* n) {
        if (!n) return 0;
        linkAfter(tailSentinel()->prev, n);
        return 1;
    }
    unsigned long OrderedInsertNode(bNode* n, bCltnCompare compare, unsigned long ascending);
    // The element forms make a node for e; 0 when it cannot be allocated.
    unsigned long InsertAt(const void* e, short after, bIterator* it);
    unsigned long InsertAtHead(const void* e);
    unsigned long OrderedInsert(const void* e, bCltnCompare compare, unsigned long ascending);

    bNode* RemoveNode(bIterator* it);
    bNode* RemoveHeadNode() {
        bNode* n = headSentinel()->next;
        return n != tailSentinel() ? unlink(n) : nullptr;
    }
    bNode* RemoveTailNode() {
        bNode* n = tailSentinel()->prev;
        return n != headSentinel() ? unlink(n) : nullptr;
    }
    void* RemoveHead() { return takeElement(RemoveHeadNode()); }
    void* RemoveTail() { return takeElement(RemoveTailNode()); }

    void* PeekTail();
    void* Replace(const void* e, bIterator* it);
    unsigned long Arrange(const void* target, short after, bIterator* it);
    unsigned long ArrangeToHead(bIterator* it);
    unsigned long ArrangeToTail(bIterator* it);

private:
    bNode* headSentinel() { return reinterpret_cast<bNode*>(&head); }
    bNode* tailSentinel() { return reinterpret_cast<bNode*>(&nullLink); }
    // Puts the iterator on n, or on no element when n is the sentinel that
    // ends the walk.
    static unsigned long stand(bIterator* it, bNode* n, bNode* sentinel) {
        it->current = n != sentinel ? n : nullptr;
        return n != sentinel;
    }
    void linkAfter(bNode* q, bNode* n) {
        n->next = q->next;
        n->prev = q;
        q->next->prev = n;
        q->next = n;
        ++count;
    }
    // Unlinks n; the default iterator is never left on a node that is gone.
    bNode* unlink(bNode* n) {
        if (iterator->current == n) stand(iterator.get(), n->next, tailSentinel());
        n->next->prev = n->prev;
        n->prev->next = n->next;
        --count;
        return n;
    }
    // A node for e, null when memory is short.
    static bNode* makeNode(const void* e) { return new (std::nothrow) bNode(const_cast<void*>(e)); }
    // Frees n and answers its element.
    static void* takeElement(bNode* n) {
        if (!n) return nullptr;
        void* e = n->data;
        delete n;
        return e;
    }
    void appendAll(const bDList& other);

    // Read and written only through the sentinels once constructed.
    bNode* head;
    bNode* nullLink = nullptr;
    bNode* tail;
};

// First in, first out.
class bQueue : public bDList {
public:
    explicit bQueue(unsigned long owns = 0) : bDList(owns) {}
    ~bQueue() override;

    unsigned long Enqueue(const void* e) { return doInsert(e); }
    void* Dequeue() { return RemoveHead(); }
};

// Last in, first out.
class bStack : public bDList {
public:
    explicit bStack(unsigned long owns = 0) : bDList(owns) {}
    ~bStack() override;

    unsigned long Push(const void* e) { return doInsert(e); }
    void* Pop() { return RemoveTail(); }
    void* Top() { return PeekTail(); }
};

// A list whose owned elements are destroyed as objects of type T.
template <class T>
class tDList : public bDList {
public:
    explicit tDList(unsigned long owns = 0) : bDList(owns) {}
    tDList(bCltnCompare order, unsigned long owns) : bDList(order, owns) {}
    tDList(const tDList&) = default;
    tDList& operator=(const tDList&) = default;

    ~tDList() override { Clear(); }
    void DeleteElement(void* p) override { delete static_cast<T*>(p); }
};

// Node of the map: next is the right child, prev the left child.
class bTreeNode : public bNode {
public:
    bTreeNode() = default;
    bTreeNode(const void* k, const void* element);

    // Copies element and key of the node other (null: both null).
    virtual void AssignContents(void* other);
    virtual ~bTreeNode();

    // Black nodes from this node up to stop, both included; a null stop
    // counts as one black node.
    unsigned long BlackHeight(bTreeNode* stop);

    bTreeNode* left() const { return static_cast<bTreeNode*>(prev); }
    bTreeNode* right() const { return static_cast<bTreeNode*>(next); }

    bTreeNode* parent = nullptr;
    uint32_t colour = 0;  // 1 red, 0 black
    void* key = nullptr;
};

// Ordered map of key/element pairs in a red-black tree; null links are the
// black leaves.
class bMap : public bCltn {
public:
    static constexpr uint32_t fOwnsKeys = 0x02;
    static constexpr uint32_t fUniqueKeys = 0x04;
    static constexpr uint32_t fReverseOrder = 0x08;

    explicit bMap(bCltnCompare compare, unsigned long unique = 0, unsigned long owns = 0,
                  unsigned long ownsKeys = 0);
    // A copy owns neither keys nor elements.
    bMap(const bMap& other);
    bMap& operator=(const bMap& other);

    ~bMap() override;
    void* getCurrent(bIterator* it) override {
        bTreeNode* n = NodeOf(it);
        return n ? n->data : nullptr;
    }
    void* getSubscript(unsigned long i) override;
    unsigned long doInsert(const void* e) override;
    void* doRemove(bIterator* it) override;
    void* getSearch(const void* key, bCltnCompare compare, bIterator* it) override;
    unsigned long First(bIterator* it) override { return stand(iter(it), TreeMinimum(root)); }
    unsigned long Last(bIterator* it) override { return stand(iter(it), TreeMaximum(root)); }
    unsigned long Next(bIterator* it) override {
        bTreeNode* n = NodeOf(it);
        return n ? stand(iter(it), TreeSuccessor(n)) : 0;
    }
    unsigned long Prev(bIterator* it) override {
        bTreeNode* n = NodeOf(it);
        return n ? stand(iter(it), TreePredecessor(n)) : 0;
    }
    void Clear() override;
    virtual void* getSearch(const void* key, bIterator* it);
    virtual void* getCurrentKey(bIterator* it) {
        bTreeNode* n = NodeOf(it);
        return n ? n->key : nullptr;
    }
    virtual int Compare(const bTreeNode* a, const bTreeNode* b);
    virtual void DeleteKey(void* k);

    // 0 (and no change) when a unique map already holds an equal key or the
    // node cannot be allocated.
    unsigned long TreeInsertAssoc(const void* key, const void* data);
    unsigned long InsertNode(bTreeNode* n);
    // Removes the pair at the iterator, storing its key through key; leaves
    // this iterator and the default iterator on no element.
    void* TreeRemoveAssoc(void** key, bIterator* it);
    bTreeNode* NodeOf(bIterator* it) { return static_cast<bTreeNode*>(iter(it)->current); }

    static bTreeNode* TreeMinimum(bTreeNode* n) {
        if (n)
            while (n->prev) n = n->left();
        return n;
    }
    static bTreeNode* TreeMaximum(bTreeNode* n) {
        if (n)
            while (n->next) n = n->right();
        return n;
    }
    static bTreeNode* TreeSuccessor(bTreeNode* n) {
        if (n->next) return TreeMinimum(n->right());
        bTreeNode* p = n->parent;
        while (p && n == p->right()) {
            n = p;
            p = p->parent;
        }
        return p;
    }
    static bTreeNode* TreePredecessor(bTreeNode* n) {
        if (n->prev) return TreeMaximum(n->left());
        bTreeNode* p = n->parent;
        while (p && n == p->left()) {
            n = p;
            p = p->parent;
        }
        return p;
    }
    unsigned long TreeInsert(bTreeNode* z);
    unsigned long RBInsert(bTreeNode* x);
    // Destroys the subtree at n in post-order, with the owned keys and elements.
    void TreeDelete(bTreeNode* n);
    bTreeNode* RBDelete(bTreeNode* z);
    void RBDeleteFixup(bTreeNode* x, bTreeNode* parentOfX);
    void LeftRotate(bTreeNode* x);
    void RightRotate(bTreeNode* x);

protected:
    bTreeNode* root = nullptr;

private:
    static unsigned long stand(bIterator* it, bTreeNode* n) {
        it->current = n;
        return n != nullptr;
    }
    void insertAll(const bMap& other);
    // Hangs child in place of old under old's parent (or as the root).
    void replaceChild(bTreeNode* old, bTreeNode* child);
};

// A map whose owned keys and elements are destroyed as K and V objects.
template <class K, class V>
class tMap : public bMap {
public:
    explicit tMap(bCltnCompare order, unsigned long unique = 0, unsigned long owns = 0,
                  unsigned long ownsKeys = 0)
        : bMap(order, unique, owns, ownsKeys) {}
    tMap(const tMap&) = default;
    tMap& operator=(const tMap&) = default;

    ~tMap() override { Clear(); }
    void DeleteElement(void* p) override { delete static_cast<V*>(p); }
    void DeleteKey(void* p) override { delete static_cast<K*>(p); }
};

// Node of the intrusive singly linked lists.
class bSNode {
public:
    bSNode() = default;
    explicit bSNode(void* element) : data(element) {}

    bSNode* next = nullptr;
    void* data = nullptr;
};

// Intrusive singly linked list; allocates nothing, nodes belong to the
// caller. Remove(void*) and Clear free the memory of heap-allocated nodes.
class bSList {
public:
    bSList() = default;
    bSList(const bSList&) = delete;
    bSList& operator=(const bSList&) = delete;

    void Add(bSNode& n);
    void Append(bSNode& n);
    unsigned long Remove(bSNode& n);
    unsigned long Remove(void* data);
    void Clear();
    // fn(data, arg) for each node until one answers non-null; fn may unlink
    // or free the node it is given.
    void* Iterate(void* (*fn)(void*, void*), void* arg);
    // Takes out the nodes for which fn answers non-zero, keeping the order
    // of both chains; answers the first node taken out.
    bSNode* Split(unsigned long (*fn)(void*, void*), void* arg);

protected:
    bSNode* head = nullptr;
};

// bSList guarded by a mutex for the whole of every operation (callbacks run
// with the mutex held).
class bLockList : public bSList {
public:
    void Add(bSNode& n);
    void Append(bSNode& n);
    unsigned long Remove(bSNode& n);
    unsigned long Remove(void* data);
    void Clear();
    void* Iterate(void* (*fn)(void*, void*), void* arg);
    bSNode* Split(unsigned long (*fn)(void*, void*), void* arg);

protected:
    mutable bMutexSemaphore guard;
};

// Node with a numeric id and an owned copy of a name.
class bNameNode : public bSNode {
public:
    bNameNode() = default;
    explicit bNameNode(void* element, unsigned long ident = 0, const char* s = nullptr);
    ~bNameNode();
    bNameNode(const bNameNode&) = delete;
    bNameNode& operator=(const bNameNode&) = delete;

    // Stores a heap copy of s (null clears the name).
    void Name(const char* s);
    const char* Name() const { return name; }

    uint32_t id = 0;

private:
    char* name = nullptr;
};

template <class T>
class tNameNode : public bNameNode {
public:
    tNameNode() = default;
    explicit tNameNode(T* element, unsigned long ident = 0, const char* s = nullptr)
        : bNameNode(element, ident, s) {}

    T* Data() const { return static_cast<T*>(data); }
};

// Locked list of bNameNodes searched by name or id.
class bNameList : public bLockList {
public:
    // Data of the first node named name (bytewise), or null.
    void* Find(const char* name) const;
    // Data of the first node with that id, or null.
    void* Find(unsigned long id) const;
};

#endif
