// The collection protocol, exercised on both concrete collections.
#include <tessera/collections.h>
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <memory>

#include "collections_support.h"

using cltntest::ints;

namespace {

// Runs the same checks on a list and a map through their common base, so that both keep one
// protocol for walking, finding, applying and locking. The shared values are already in ascending
// order, which makes the list's insertion order and the map's compare order agree: element i is
// values[i] in both. A null iterator argument stands for the collection's built-in default
// iterator. A fresh bIterator starts on the first element.
int values[5] = {10, 20, 30, 40, 50};

// A list and a map holding the same five elements, to run one check on both.
class bCltnTest : public ::testing::Test {
protected:
    // The elements are addresses inside the global array, so neither collection may free them.
    bCltnTest() : list(0), map(cmp_INT, 1) {
        for (int& v : values) {
            list.doInsert(&v);
            map.doInsert(&v);
        }
    }

    std::vector<bCltn*> both() { return {&list, &map}; }

    bDList list;
    bMap map;
};

TEST(bCltn, NewCollectionsAreEmpty) {
    bDList list;
    bMap map(cmp_INT);
    for (bCltn* c : std::vector<bCltn*>{&list, &map}) {
        // With nothing to stand on, the moves answer 0 and the lookups answer null.
        EXPECT_EQ(c->Count(), 0u);
        EXPECT_EQ(c->getCurrent(nullptr), nullptr);
        EXPECT_EQ(c->Node(0), nullptr);
        EXPECT_EQ(c->getSubscript(0), nullptr);
        EXPECT_EQ(c->First(nullptr), 0u);
        EXPECT_EQ(c->Next(nullptr), 0u);
        EXPECT_EQ(c->Prev(nullptr), 0u);
    }
}

TEST(bIterator, WithoutCollectionStandsOnNothing) {
    bIterator it(nullptr);
    // Moving by zero steps succeeds even without a collection; a real step fails.
    EXPECT_EQ(it += 0, 1u);
    EXPECT_EQ(it += 1, 0u);
    EXPECT_EQ(it -= 1, 0u);
    EXPECT_EQ(it.Request(1, 0), 0u);
    it.Release();
}

TEST_F(bCltnTest, NodeAndSubscriptWalkFromTheFirst) {
    for (bCltn* c : both()) {
        // Valid positions run from 0 to 4, so Count(), here 5, is the first one past the end.
        EXPECT_EQ(c->Node(c->Count()), nullptr);
        EXPECT_EQ(c->Node(~0ul), nullptr);
        EXPECT_EQ(c->getSubscript(5), nullptr);
        for (unsigned long i = 0; i < 5; ++i) EXPECT_EQ(c->getSubscript(i), &values[i]);
    }
    // Node answers an untyped pointer, and the cast depends on the collection: bNode for the list,
    // bTreeNode for the map.
    EXPECT_EQ(static_cast<bNode*>(list.Node(2))->data, &values[2]);
    EXPECT_EQ(static_cast<bTreeNode*>(map.Node(3))->data, &values[3]);
}

TEST_F(bCltnTest, FindMatchesIdentityNotContent) {
    int equalValue = 30;
    for (bCltn* c : both()) {
        bIterator it(c);
        // The local 30 equals values[2] but has another address, so it is not found, and the
        // failed search leaves the iterator on no element.
        EXPECT_EQ(c->Find(&equalValue, &it), 0u);
        EXPECT_EQ(c->getCurrent(&it), nullptr);
        EXPECT_EQ(c->Find(&values[3], &it), 1u);
        EXPECT_EQ(c->getCurrent(&it), &values[3]);
        // The node pointer is found too.
        void* node = c->Node(1);
        EXPECT_EQ(c->Find(node, nullptr), 1u);
        EXPECT_EQ(c->getCurrent(nullptr), &values[1]);
    }
}

// A global because Apply takes plain functions, which cannot carry a counter of their own. Tests
// reset it before each counted run.
int applyCalls;

void* thirdOne(void* e) { return ++applyCalls == 3 ? e : nullptr; }

void* never(void*) {
    ++applyCalls;
    return nullptr;
}

void* aboveArg(void* e, void* arg) {
    return *static_cast<int*>(e) > *static_cast<int*>(arg) ? e : nullptr;
}

TEST_F(bCltnTest, ApplyStopsAtTheFirstNonNullResult) {
    for (bCltn* c : both()) {
        applyCalls = 0;
        EXPECT_EQ(c->Apply(thirdOne), &values[2]);
        EXPECT_EQ(applyCalls, 3);
        applyCalls = 0;
        EXPECT_EQ(c->Apply(never), nullptr);
        EXPECT_EQ(applyCalls, 5);
        int limit = 35;
        // With the limit 35 the walk passes 10, 20 and 30 and stops at 40. With 50 no element is
        // greater, so the answer is null.
        EXPECT_EQ(c->Apply(aboveArg, &limit), &values[3]);
        limit = 50;
        EXPECT_EQ(c->Apply(aboveArg, &limit), nullptr);
        // The cast picks the one-argument overload, which a bare nullptr would not settle.
        EXPECT_EQ(c->Apply(static_cast<void* (*)(void*)>(nullptr)), nullptr);
    }
}

TEST_F(bCltnTest, IteratorSteps) {
    for (bCltn* c : both()) {
        bIterator it(c);
        EXPECT_EQ(it += 0, 1u);
        EXPECT_EQ(c->getCurrent(&it), &values[0]);
        EXPECT_EQ(it += 3, 1u);
        EXPECT_EQ(c->getCurrent(&it), &values[3]);
        EXPECT_EQ(it -= 2, 1u);
        EXPECT_EQ(c->getCurrent(&it), &values[1]);
        // From index 1, four steps lead to index 5, past the last element, so the move fails and
        // the iterator is left on none.
        EXPECT_EQ(it += 4, 0u);
        EXPECT_EQ(c->getCurrent(&it), nullptr);
        // From no element nothing moves.
        EXPECT_EQ(it -= 1, 0u);
        EXPECT_EQ(c->getCurrent(&it), nullptr);
        c->Last(&it);
        // Five steps back from index 4 run off the front in the same way.
        EXPECT_EQ(it -= 5, 0u);
    }
}

TEST_F(bCltnTest, NullIteratorIsTheDefaultIterator) {
    for (bCltn* c : both()) {
        // Unlike a fresh bIterator, the default one is as old as the collection and does not jump
        // to the first element when one is inserted.
        EXPECT_EQ(c->getCurrent(nullptr), nullptr);  // placed before the elements came
        EXPECT_EQ(c->First(nullptr), 1u);
        EXPECT_EQ(c->Next(nullptr), 1u);
        EXPECT_EQ(c->getCurrent(nullptr), &values[1]);
        EXPECT_EQ(c->Last(nullptr), 1u);
        EXPECT_EQ(c->getCurrent(nullptr), &values[4]);
        EXPECT_EQ(c->Next(nullptr), 0u);
        EXPECT_EQ(c->getCurrent(nullptr), nullptr);
    }
}

TEST_F(bCltnTest, RequestWithoutLockIsRefused) {
    for (bCltn* c : both()) {
        EXPECT_EQ(c->Request(1, 0), 0u);
        // A collection without a lock refuses readers as well, and does so whatever timeout is
        // given.
        EXPECT_EQ(c->Request(0, -1), 0u);
        c->Release();  // harmless without a lock
        bIterator it(c);
        EXPECT_EQ(it.Request(1, 0), 0u);
    }
}

TEST_F(bCltnTest, LockGrantsAndRefuses) {
    for (unsigned long mode : {0ul, 1ul}) {
        for (bCltn* c : both()) {
            c->UseLocking(mode);
            EXPECT_EQ(c->Request(0, 0), 1u);
            EXPECT_EQ(c->Request(0, 0), 1u);  // readers share
            // The timeout is 0, so the request fails at once and does not wait for the readers.
            EXPECT_EQ(c->Request(1, 0), 0u);  // a writer waits for them
            // One release for each of the two reader grants; a writer gets in after both.
            c->Release();
            c->Release();
            bIterator it(c);
            // The iterator's request takes the lock of its collection, which is why the collection
            // itself then refuses a reader, even on the same thread.
            EXPECT_EQ(it.Request(1, 0), 1u);
            EXPECT_EQ(c->Request(0, 0), 0u);  // a writer excludes readers
            it.Release();
            EXPECT_EQ(c->Request(0, 0), 1u);
            c->Release();
        }
    }
}

TEST_F(bCltnTest, CopyGetsALockOfItsOwn) {
    list.UseLocking(1);
    ASSERT_EQ(list.Request(1, 0), 1u);
    bDList copy(list);
    // Would be refused if the copy shared the list's lock, which is still held for writing here.
    EXPECT_EQ(copy.Request(1, 0), 1u);
    copy.Release();
    list.Release();

    bDList unlocked;
    bDList copyOfUnlocked(unlocked);
    EXPECT_EQ(copyOfUnlocked.Request(1, 0), 0u);
    // Assignment takes the other's locking too.
    copyOfUnlocked = copy;
    EXPECT_EQ(copyOfUnlocked.Request(1, 0), 1u);
    copyOfUnlocked.Release();
    EXPECT_EQ(ints(copyOfUnlocked), (std::vector<int>{10, 20, 30, 40, 50}));
}

}  // namespace
