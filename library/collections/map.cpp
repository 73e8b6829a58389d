// Ordered map: a red-black tree with parent links, null links as black leaves.
#include <tessera/collections.h>

#include <functional>
#include <new>

namespace {

// Stores key and element pairs in a balanced binary tree whose nodes reuse the list links: prev is
// the left child and next the right. Compare decides every descent, so its result for stored keys
// must not change while they are in the tree. Insertion places a node as in a plain search tree,
// then recolours and rotates until no red node has a red parent. Removal takes out a node with at
// most one child and repairs the black count on its path. The public operations also keep count
// and the cursor in step with the tree.
constexpr uint32_t red = 1;
constexpr uint32_t black = 0;

bool isRed(const bTreeNode* n) { return n && n->colour == red; }

// The order of keys in a map without a compare function: by address.
int byAddress(const void* a, const void* b) {
    // std::less gives a total order even for unrelated pointers, which the built-in operator does
    // not promise. If a comes first the result is 0 - 1 = -1.
    std::less<const void*> before;
    return before(b, a) - before(a, b);
}

}  // namespace

bTreeNode::bTreeNode(const void* k, const void* element)
    : bNode(const_cast<void*>(element)), key(const_cast<void*>(k)) {}

bTreeNode::~bTreeNode() = default;

// Only key and data are taken over; links and colour stay, which RBDelete needs when it moves a
// successor's contents into another node.
void bTreeNode::AssignContents(void* other) {
    auto* o = static_cast<bTreeNode*>(other);
    data = o ? o->data : nullptr;
    key = o ? o->key : nullptr;
}

unsigned long bTreeNode::BlackHeight(bTreeNode* stop) {
    unsigned long h = 0;
    bTreeNode* n = this;
    for (; n && n != stop; n = n->parent) h += !isRed(n);
    // The stop node is counted here, and a null stop counts as one black leaf. A red child of a
    // black root with a null stop gives 0 + 1 + 1 = 2.
    return h + !isRed(stop);
}

bMap::bMap(bCltnCompare compareFn, unsigned long unique, unsigned long owns, unsigned long ownsKeys)
    : bCltn(compareFn, owns) {
    flags |= (unique ? fUniqueKeys : 0) | (ownsKeys ? fOwnsKeys : 0);
}

bMap::bMap(const bMap& other) : bCltn(other) {
    // The copy stores the same key pointers, so it must not destroy them as well.
    flags &= ~fOwnsKeys;
    insertAll(other);
}

bMap& bMap::operator=(const bMap& other) {
    if (this != &other) {
        bCltn::operator=(other);
        flags &= ~fOwnsKeys;
        insertAll(other);
    }
    return *this;
}

bMap::~bMap() { Clear(); }

void bMap::insertAll(const bMap& other) {
    for (bTreeNode* n = TreeMinimum(other.root); n; n = TreeSuccessor(n))
        TreeInsertAssoc(n->key, n->data);
}

void* bMap::getSubscript(unsigned long i) {
    void* n = Node(i);
    return n ? static_cast<bTreeNode*>(n)->data : nullptr;
}

// The element serves as its own key, the case TreeDelete checks for before destroying both.
unsigned long bMap::doInsert(const void* e) { return TreeInsertAssoc(e, e); }

void* bMap::doRemove(bIterator* it) { return TreeRemoveAssoc(nullptr, it); }

// Without a compare function keys are ordered by their addresses.
int bMap::Compare(const bTreeNode* a, const bTreeNode* b) {
    const void* ka = a ? a->key : nullptr;
    const void* kb = b ? b->key : nullptr;
    int r = compare ? compare(ka, kb) : byAddress(ka, kb);
    // The sign is rebuilt instead of negating r, because negating the smallest int would overflow.
    // A result of 5 becomes -1.
    if (flags & fReverseOrder) return (r < 0) - (r > 0);
    return r;
}

void bMap::DeleteKey(void* k) { ::operator delete(k); }

unsigned long bMap::TreeInsertAssoc(const void* key, const void* data) {
    auto* n = new (std::nothrow) bTreeNode(key, data);
    if (!n) return 0;
    if (InsertNode(n)) return 1;
    // Only the node goes; a refused key and element remain with the caller.
    delete n;
    return 0;
}

unsigned long bMap::InsertNode(bTreeNode* n) {
    if (!n || !RBInsert(n)) return 0;
    ++count;
    return 1;
}

void* bMap::getSearch(const void* key, bIterator* it) {
    bTreeNode probe(key, nullptr);
    bTreeNode* n = root;
    int r = 0;
    while (n && (r = Compare(&probe, n)) != 0) n = r < 0 ? n->left() : n->right();
    // The descent may stop at any of several equal keys, so this walks back to the first of them
    // in order.
    if (n && !(flags & fUniqueKeys))
        for (bTreeNode* p = TreePredecessor(n); p && Compare(&probe, p) == 0;
             p = TreePredecessor(p))
            n = p;
    stand(iter(it), n);
    return n ? n->data : nullptr;
}

void* bMap::getSearch(const void* key, bCltnCompare compareFn, bIterator* it) {
    bCltnCompare own = compare;
    // The replacement is active only for this search. It must agree with the order the tree was
    // built in, or the descent turns to the wrong side.
    if (compareFn) compare = compareFn;
    void* e = getSearch(key, it);
    compare = own;
    return e;
}

void* bMap::TreeRemoveAssoc(void** key, bIterator* it) {
    bTreeNode* z = NodeOf(it);
    if (!z) return nullptr;
    void* e = z->data;
    if (key) *key = z->key;
    // RBDelete may return a node other than z, with z now holding that node's former contents.
    // That is why key and data were read first and why both cursors are cleared below.
    delete RBDelete(z);
    --count;
    iter(it)->current = nullptr;
    iterator->current = nullptr;
    return e;
}

void bMap::Clear() {
    TreeDelete(root);
    root = nullptr;
    count = 0;
    iterator->current = nullptr;
}

// Children go before their node because its links are needed to reach them. Nothing is relinked,
// so the caller must reset root afterwards.
void bMap::TreeDelete(bTreeNode* n) {
    if (!n) return;
    TreeDelete(n->left());
    TreeDelete(n->right());
    if (flags & fOwnsElements) DeleteElement(n->data);
    // An element that is its own key is destroyed once.
    if ((flags & fOwnsKeys) && !((flags & fOwnsElements) && n->key == n->data)) DeleteKey(n->key);
    delete n;
}

unsigned long bMap::TreeInsert(bTreeNode* z) {
    bTreeNode* parent = nullptr;
    bTreeNode* q = root;
    int r = 0;
    while (q) {
        r = Compare(z, q);
        // A duplicate is refused before any link is written. Where duplicates are allowed, an
        // equal key goes right and so follows the existing ones.
        if (r == 0 && (flags & fUniqueKeys)) return 0;
        parent = q;
        q = r < 0 ? q->left() : q->right();
    }
    z->parent = parent;
    z->next = z->prev = nullptr;
    if (!parent)
        root = z;
    else if (r < 0)
        parent->prev = z;
    else
        parent->next = z;
    return 1;
}

unsigned long bMap::RBInsert(bTreeNode* x) {
    if (!TreeInsert(x)) return 0;
    x->colour = red;
    while (x != root && isRed(x->parent)) {
        bTreeNode* p = x->parent;
        // A red parent is never the root, which is kept black, so g exists.
        bTreeNode* g = p->parent;
        bool parentIsLeft = p == g->left();
        bTreeNode* uncle = parentIsLeft ? g->right() : g->left();
        if (isRed(uncle)) {
            p->colour = black;
            uncle->colour = black;
            g->colour = red;
            // The recolouring may have put two reds in a row higher up, so the check resumes at
            // the grandparent.
            x = g;
            continue;
        }
        // An inner child is first turned into an outer one. Inserting 10, 20, 15 rotates 20 under
        // 15 here; then 15 turns black, 10 turns red, and the last rotation puts 15 on top.
        if (x == (parentIsLeft ? p->right() : p->left())) {
            x = p;
            parentIsLeft ? LeftRotate(x) : RightRotate(x);
        }
        // The parent is read again because the rotation above may have changed it.
        x->parent->colour = black;
        g->colour = red;
        parentIsLeft ? RightRotate(g) : LeftRotate(g);
    }
    root->colour = black;
    return 1;
}

void bMap::replaceChild(bTreeNode* old, bTreeNode* child) {
    bTreeNode* p = old->parent;
    if (child) child->parent = p;
    if (!p)
        root = child;
    else if (old == p->left())
        p->prev = child;
    else
        p->next = child;
}

void bMap::LeftRotate(bTreeNode* x) {
    bTreeNode* y = x->right();
    if (!y) return;
    x->next = y->prev;
    if (y->prev) y->left()->parent = x;
    // This reads x's parent, so it must run before that link is redirected to y.
    replaceChild(x, y);
    y->prev = x;
    x->parent = y;
}

void bMap::RightRotate(bTreeNode* x) {
    bTreeNode* y = x->left();
    if (!y) return;
    x->prev = y->next;
    if (y->next) y->right()->parent = x;
    replaceChild(x, y);
    y->next = x;
    x->parent = y;
}

bTreeNode* bMap::RBDelete(bTreeNode* z) {
    // With two children, the successor is the leftmost node of the right subtree, so y has at most
    // one child.
    bTreeNode* y = (z->prev && z->next) ? TreeSuccessor(z) : z;
    bTreeNode* x = y->prev ? y->left() : y->right();
    // The parent is kept apart because x may be null and could not supply it.
    bTreeNode* p = y->parent;
    replaceChild(y, x);
    if (y != z) z->AssignContents(y);
    if (y->colour == black) RBDeleteFixup(x, p);
    return y;
}

// Paths through x are one black node short. The sibling w therefore cannot be null, and x itself
// may be.
void bMap::RBDeleteFixup(bTreeNode* x, bTreeNode* p) {
    while (x != root && !isRed(x)) {
        bool xIsLeft = x == p->left();
        bTreeNode* w = xIsLeft ? p->right() : p->left();
        if (isRed(w)) {
            w->colour = black;
            p->colour = red;
            xIsLeft ? LeftRotate(p) : RightRotate(p);
            // The rotation gave x a new sibling, a black one, which the cases below require.
            w = xIsLeft ? p->right() : p->left();
        }
        bTreeNode* nearChild = xIsLeft ? w->left() : w->right();
        bTreeNode* farChild = xIsLeft ? w->right() : w->left();
        if (!isRed(nearChild) && !isRed(farChild)) {
            w->colour = red;
            // Both sides of p are now short by one, so the shortage moves up. If p is red, the
            // loop ends and blackening it makes up the loss.
            x = p;
            p = p->parent;
            continue;
        }
        if (!isRed(farChild)) {
            nearChild->colour = black;
            w->colour = red;
            xIsLeft ? RightRotate(w) : LeftRotate(w);
            w = xIsLeft ? p->right() : p->left();
            farChild = xIsLeft ? w->right() : w->left();
        }
        w->colour = p->colour;
        p->colour = black;
        farChild->colour = black;
        xIsLeft ? LeftRotate(p) : RightRotate(p);
        // The final rotation has restored the count, and this ends the loop.
        x = root;
    }
    if (x) x->colour = black;
}
