// Intrusive singly linked, locked and named lists.
#include <tessera/collections.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

using Ints = std::vector<int>;

namespace {

void* collect(void* data, void* arg) {
    static_cast<Ints*>(arg)->push_back(*static_cast<int*>(data));
    // Null tells Iterate to go on to the next node.
    return nullptr;
}

template <class List>
Ints contents(List& list) {
    Ints out;
    list.Iterate(collect, &out);
    return out;
}

// Nodes embedded in the values they list.
struct Item {
    // The node points at the value inside the same object, so an Item must not be copied or moved;
    // the tests hold each one through a unique_ptr.
    explicit Item(int v) : value(v), node(&value) {}
    int value;
    bSNode node;
};

template <class List>
class bSListTest : public ::testing::Test {
protected:
    bSListTest() {
        for (int i = 1; i <= 6; ++i) items.push_back(std::make_unique<Item>(i));
    }
    void appendAll() {
        for (auto& item : items) list.Append(item->node);
    }

    // Declared before list and therefore destroyed after it, so the embedded nodes outlive the
    // list that links them.
    std::vector<std::unique_ptr<Item>> items;
    List list;
};

using ListTypes = ::testing::Types<bSList, bLockList, bNameList>;
// Runs each test below once for each of the three list types.
TYPED_TEST_SUITE(bSListTest, ListTypes);

TYPED_TEST(bSListTest, AddPrependsAndAppendAppends) {
    // The fixture is a template base, so its members have to be reached through this->.
    for (int i = 0; i < 3; ++i) this->list.Add(this->items[i]->node);
    EXPECT_EQ(contents(this->list), (Ints{3, 2, 1}));
    for (int i = 3; i < 6; ++i) this->list.Append(this->items[i]->node);
    EXPECT_EQ(contents(this->list), (Ints{3, 2, 1, 4, 5, 6}));
}

TYPED_TEST(bSListTest, RemoveByNodeIdentity) {
    this->appendAll();
    // Has the same value as a listed item but a node of its own, so removal by node must report 0.
    Item stranger(3);
    EXPECT_EQ(this->list.Remove(stranger.node), 0u);
    EXPECT_EQ(this->list.Remove(this->items[0]->node), 1u);
    EXPECT_EQ(this->list.Remove(this->items[5]->node), 1u);
    EXPECT_EQ(this->list.Remove(this->items[5]->node), 0u);
    EXPECT_EQ(contents(this->list), (Ints{2, 3, 4, 5}));
    // A removed node can be listed again.
    this->list.Append(this->items[0]->node);
    // The previous last node has been removed, so the new one must be linked behind 5.
    EXPECT_EQ(contents(this->list), (Ints{2, 3, 4, 5, 1}));
}

TYPED_TEST(bSListTest, RemoveByDataFreesHeapNodes) {
    int a = 1, b = 2;
    // Removal by data and Clear free the node itself, so they need nodes made with new; embedded
    // ones such as Item::node must be taken out by node.
    this->list.Add(*new bSNode(&a));
    this->list.Add(*new bSNode(&b));
    int missing = 0;
    // The cast to void* selects the overload that looks for a data pointer.
    EXPECT_EQ(this->list.Remove(static_cast<void*>(&missing)), 0u);
    EXPECT_EQ(this->list.Remove(static_cast<void*>(&a)), 1u);
    EXPECT_EQ(contents(this->list), (Ints{2}));
    this->list.Add(*new bSNode(&a));
    this->list.Clear();  // frees the rest
    EXPECT_EQ(contents(this->list), Ints{});
    EXPECT_EQ(this->list.Remove(static_cast<void*>(&b)), 0u);
}

// A nonzero result selects the node for Split.
unsigned long even(void* data, void*) { return *static_cast<int*>(data) % 2 == 0; }

TYPED_TEST(bSListTest, SplitTakesOutTheSelectedNodesInOrder) {
    this->appendAll();
    // The selected nodes come back as a chain linked through next and ended by null; the rest stay
    // listed in their order.
    bSNode* taken = this->list.Split(even, nullptr);
    EXPECT_EQ(contents(this->list), (Ints{1, 3, 5}));
    Ints chain;
    for (bSNode* n = taken; n; n = n->next) chain.push_back(*static_cast<int*>(n->data));
    EXPECT_EQ(chain, (Ints{2, 4, 6}));
    EXPECT_EQ(this->list.Split(even, nullptr), nullptr);
    EXPECT_EQ(this->list.Split(nullptr, nullptr), nullptr);
}

// Unlinks the node of each item it is given and notes its value.
template <class List>
struct Unlinker {
    List* list;
    Ints seen;

    static void* each(void* data, void* arg) {
        auto* self = static_cast<Unlinker*>(arg);
        // The data pointer is the address of Item::value, so stepping back by its offset gives the
        // Item. This holds only for lists whose nodes are embedded in Items.
        auto* item = reinterpret_cast<Item*>(static_cast<char*>(data) - offsetof(Item, value));
        // Iterate must have read the next link before this call. The locked list must also let the
        // thread that is iterating remove a node without blocking itself.
        self->list->Remove(item->node);
        self->seen.push_back(item->value);
        return nullptr;
    }
};

TYPED_TEST(bSListTest, IterateSurvivesUnlinkingEachNode) {
    this->appendAll();
    Unlinker<TypeParam> unlinker{&this->list, {}};
    EXPECT_EQ(this->list.Iterate(Unlinker<TypeParam>::each, &unlinker), nullptr);
    EXPECT_EQ(unlinker.seen, (Ints{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(contents(this->list), Ints{});
}

void* aboveFour(void* data, void*) { return *static_cast<int*>(data) > 4 ? data : nullptr; }

TYPED_TEST(bSListTest, IterateStopsAtTheFirstResult) {
    EXPECT_EQ(this->list.Iterate(aboveFour, nullptr), nullptr);
    this->appendAll();
    // 5 is the first value above four; its data pointer becomes the result and 6 is not visited.
    EXPECT_EQ(this->list.Iterate(aboveFour, nullptr), &this->items[4]->value);
    EXPECT_EQ(this->list.Iterate(nullptr, nullptr), nullptr);
}

TEST(bLockList, SharedBetweenThreads) {
    constexpr int perThread = 500;
    bLockList list;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 4 * perThread; ++i) items.push_back(std::make_unique<Item>(i));
    // Each thread handles its own 500 items, for example 1000 to 1499 for t = 2, so the list is
    // all they change in common. Each start is even, so the removals take out the even values.
    auto work = [&](int first) {
        for (int i = first; i < first + perThread; ++i) list.Add(items[i]->node);
        for (int i = first; i < first + perThread; i += 2) list.Remove(items[i]->node);
    };
    std::vector<std::future<void>> done;
    // launch::async forces a separate thread; the default policy could run the work later in the
    // waiting thread.
    for (int t = 0; t < 4; ++t) done.push_back(std::async(std::launch::async, work, t * perThread));
    for (auto& f : done) {
        if (f.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "list operations did not finish";
            // Returning would wait for the stuck threads, because the destructor of a future from
            // std::async blocks. _Exit ends the process without running destructors.
            std::_Exit(1);
        }
    }
    Ints left = contents(list);
    // Each of the four threads leaves 250 odd values, 1000 in all.
    EXPECT_EQ(left.size(), 2u * perThread);
    for (int v : left) EXPECT_EQ(v % 2, 1);
}

TEST(bNameNode, OwnsACopyOfItsName) {
    char source[] = "worker";
    bNameNode node(nullptr, 7, source);
    // Changing the source after construction shows that the node does not refer to the caller's
    // array.
    source[0] = 'X';
    EXPECT_STREQ(node.Name(), "worker");
    EXPECT_EQ(node.id, 7u);
    node.Name("other");
    EXPECT_STREQ(node.Name(), "other");
    node.Name(nullptr);
    EXPECT_EQ(node.Name(), nullptr);
    bNameNode unnamed;
    EXPECT_EQ(unnamed.Name(), nullptr);
    EXPECT_EQ(unnamed.next, nullptr);
}

TEST(bNameList, FindsByNameAndId) {
    int a = 1, b = 2, c = 3;
    // Two nodes share id 10, two names differ only in case, and one node has no name, which a
    // search by name has to pass over.
    tNameNode<int> na(&a, 10, "alpha"), nb(&b, 20, "beta"), nc(&c, 10, "Alpha"), unnamed(&c, 30);
    bNameList list;
    list.Append(na);
    list.Append(nb);
    list.Append(unnamed);
    list.Append(nc);
    EXPECT_EQ(na.Data(), &a);
    EXPECT_EQ(list.Find("beta"), &b);
    EXPECT_EQ(list.Find("Alpha"), &c);  // bytewise, case-sensitive
    EXPECT_EQ(list.Find("alpha"), &a);
    EXPECT_EQ(list.Find("x"), nullptr);
    // A null name finds nothing, not even the node without a name.
    EXPECT_EQ(list.Find(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(list.Find(10ul), &a);  // the first of equal ids
    EXPECT_EQ(list.Find(30ul), &c);
    EXPECT_EQ(list.Find(99ul), nullptr);
    const bNameList& view = list;
    EXPECT_EQ(view.Find(20ul), &b);
    list.Remove(na);
    // With the first node of id 10 gone, the search reaches the later one.
    EXPECT_EQ(list.Find(10ul), &c);
}

}  // namespace
