// The red-black ordered map and its typed form.
#include <tessera/collections.h>
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "collections_support.h"

using cltntest::Counted;
using cltntest::ints;
using Ints = std::vector<int>;

namespace {

// Opens the tree to the checks.
class CheckedMap : public bMap {
public:
    using bMap::bMap;
    // A null result means the tree holds no node; checkTree relies on that for the empty map.
    bTreeNode* Root() const { return root; }
    // Sets the flag only and moves no node that is already linked, so call it while the map is
    // still empty.
    void Reverse() { flags |= fReverseOrder; }
};

int cmpInt(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    // Subtracting the two comparisons gives -1, 0 or 1: for 3 and 5 it is 0 - 1 = -1. Unlike x -
    // y, this cannot overflow for values far apart.
    return (x > y) - (x < y);
}

// Checks every red-black and bookkeeping invariant of the map; returns the
// length of the longest path from the root to a null link.
unsigned long checkTree(CheckedMap& map) {
    bTreeNode* root = map.Root();
    if (!root) {
        EXPECT_EQ(map.Count(), 0u);
        return 0;
    }
    EXPECT_EQ(root->colour, 0u) << "root not black";
    EXPECT_EQ(root->parent, nullptr);
    unsigned long nodes = 0, blackHeight = 0, longest = 0;
    // Depth-first walk on an explicit stack. Each entry pairs a node with its depth counted in
    // nodes, so the root starts at 1.
    std::vector<std::pair<bTreeNode*, unsigned long>> todo{{root, 1}};
    while (!todo.empty()) {
        auto [n, depth] = todo.back();
        todo.pop_back();
        ++nodes;
        for (bTreeNode* child : {n->left(), n->right()}) {
            if (child) {
                EXPECT_EQ(child->parent, n) << "parent link";
                EXPECT_FALSE(n->colour == 1 && child->colour == 1) << "red child of red node";
                todo.push_back({child, depth + 1});
            } else {
                // Each null link must have the same number of black nodes above it. The first link
                // reached sets the value and the others are compared with it; 0 stands for not set
                // yet.
                unsigned long h = n->BlackHeight(nullptr);
                if (!blackHeight) blackHeight = h;
                EXPECT_EQ(h, blackHeight) << "black height";
                longest = std::max(longest, depth);
            }
        }
    }
    // A node that was lost or linked twice during a rotation shows up here as a wrong total.
    EXPECT_EQ(nodes, map.Count());
    // In-order walk is sorted and counts the same.
    unsigned long walked = 0;
    // The loop below never calls First, so it relies on a new iterator standing on the first
    // element; otherwise walked would fall short of Count.
    bIterator it(&map);
    for (void* prev = nullptr; void* k = map.getCurrentKey(&it); map.Next(&it), ++walked) {
        if (prev) {
            // Equal neighbours are allowed because maps with repeated keys are checked too. The
            // comparison is cmpInt whatever function the map uses, so keys must be ints in
            // ascending order.
            EXPECT_LE(cmpInt(prev, k), 0) << "walk out of order";
        }
        prev = k;
    }
    EXPECT_EQ(walked, map.Count());
    return longest;
}

TEST(bMap, StringKeysWalkInOrderAndStayUnique) {
    bMap map(cmp_STRING, 1);
    const char* b = "b";
    const char* a = "a";
    const char* c = "c";
    // The result of an insertion is 1 when the pair was taken and 0 when a unique map refused it.
    EXPECT_EQ(map.TreeInsertAssoc(b, b), 1u);
    EXPECT_EQ(map.TreeInsertAssoc(a, a), 1u);
    EXPECT_EQ(map.TreeInsertAssoc(c, c), 1u);
    std::string walk;
    // A null iterator argument selects the default iterator kept by the map itself.
    for (map.First(nullptr); void* e = map.getCurrent(nullptr); map.Next(nullptr))
        walk += static_cast<const char*>(e);
    EXPECT_EQ(walk, "abc");
    // This array has an address of its own but the same text as a, so the refusal proves that keys
    // are compared by content.
    char another[] = "a";
    EXPECT_EQ(map.TreeInsertAssoc(another, another), 0u);
    EXPECT_EQ(map.Count(), 3u);
    // This compares pointers, not text: the entry must still be the first one, not the refused
    // duplicate.
    EXPECT_EQ(map.getSearch("a", nullptr), a);
}

TEST(bMap, RepeatedKeysKeepInsertionOrder) {
    bMap map(cmp_STRING);
    int v[] = {1, 2, 3};
    for (int& x : v) map.TreeInsertAssoc("a", &x);
    int other = 0;
    map.TreeInsertAssoc("b", &other);
    // "0" sorts before "a" and "b" after it, so the run of equal keys has neighbours on both
    // sides.
    map.TreeInsertAssoc("0", &other);
    bIterator it(&map);
    // With equal keys a search must land on the one inserted first, so that Next can then visit
    // the whole run.
    EXPECT_EQ(map.getSearch("a", &it), &v[0]);
    EXPECT_EQ(map.getCurrent(&it), &v[0]);
    map.Next(&it);
    EXPECT_EQ(map.getCurrent(&it), &v[1]);
    map.Next(&it);
    EXPECT_EQ(map.getCurrent(&it), &v[2]);
    // The iterator has moved on to the third element, so a new search puts it back on the first
    // one before the removal.
    map.getSearch("a", &it);
    map.doRemove(&it);
    EXPECT_EQ(map.getSearch("a", &it), &v[1]);
}

TEST(bMap, ReverseOrderWalksDownwards) {
    CheckedMap map(cmp_STRING, 1);
    // The order has to be set before the first insertion, since the nodes are placed by it.
    map.Reverse();
    const char* keys[] = {"b", "a", "c"};
    for (const char* k : keys) map.doInsert(k);
    std::string walk;
    for (map.First(nullptr); void* e = map.getCurrent(nullptr); map.Next(nullptr))
        walk += static_cast<const char*>(e);
    EXPECT_EQ(walk, "cba");
    // In reverse order "a" hangs on the side of "b" where "c" would be in a forward tree, so the
    // search must turn its comparison round as well.
    EXPECT_EQ(map.getSearch("a", nullptr), keys[1]);
}

TEST(bMap, SearchMissesAndOtherCompareFunctions) {
    bMap map(cmp_STRING, 1);
    const char* apple = "apple";
    const char* banana = "banana";
    map.doInsert(apple);
    map.doInsert(banana);
    bIterator it(&map);
    EXPECT_EQ(map.getSearch("cherry", &it), nullptr);
    // A failed search also leaves the iterator without a current element instead of keeping an old
    // position.
    EXPECT_EQ(map.getCurrent(&it), nullptr);
    // A null compare function falls back to the one the map was built with.
    EXPECT_EQ(map.getSearch("banana", nullptr, &it), banana);
    // Looks at the first byte only, so "bx" and "banana" are equal. A substitute function must
    // agree with the order the keys are stored in, because the search still descends the existing
    // tree.
    auto firstLetter = [](const void* a, const void* b) {
        return *static_cast<const char*>(a) - *static_cast<const char*>(b);
    };
    EXPECT_EQ(map.getSearch("bx", firstLetter, &it), banana);
    EXPECT_EQ(map.getCurrent(&it), banana);
    EXPECT_EQ(map.getSearch("bx", &it), nullptr);  // its own function again
}

TEST(bMap, RemovingTheRootOfThreeNodes) {
    CheckedMap map(cmpInt, 1);
    int v[] = {2, 1, 3};
    for (int& x : v) map.doInsert(&x);
    // The middle value goes in first, so 1 and 3 become its two children without a rotation. The
    // rest of the test depends on this shape.
    ASSERT_EQ(map.Root()->key, &v[0]);
    bIterator it(&map);
    map.getSearch(&v[0], &it);
    // Puts the default iterator on 1, a node that is not the one being removed.
    map.First(nullptr);
    void* key = nullptr;
    EXPECT_EQ(map.TreeRemoveAssoc(&key, &it), &v[0]);
    EXPECT_EQ(key, &v[0]);
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.getCurrent(&it), nullptr);
    // Element 1 is still in the map, yet the default iterator has lost its place too. After a
    // removal, position an iterator again before using it.
    EXPECT_EQ(map.getCurrent(nullptr), nullptr);
    EXPECT_EQ(ints(map), (Ints{1, 3}));
    checkTree(map);
    // Without a current element nothing is removed: the result is null and the count stays at 2.
    EXPECT_EQ(map.TreeRemoveAssoc(&key, &it), nullptr);
    EXPECT_EQ(map.Count(), 2u);
}

TEST(bMap, WalksBackwardsAndBySubscript) {
    bMap map(cmpInt, 1);
    int v[] = {4, 2, 5, 1, 3};
    for (int& x : v) map.doInsert(&x);
    EXPECT_EQ(cltntest::intsBackwards(map), (Ints{5, 4, 3, 2, 1}));
    // Subscripts count from 0 in key order, so 2 gives the third smallest value; 5 is one past the
    // end and gives null.
    EXPECT_EQ(*static_cast<int*>(map.getSubscript(2)), 3);
    EXPECT_EQ(map.getSubscript(5), nullptr);
}

TEST(bMap, InsertionKeepsIteratorsOnTheirElements) {
    bMap map(cmpInt);
    std::vector<int> v(200);
    // 37 and 200 have no common factor, so each value from 0 to 199 occurs once, in scattered
    // order: v[1] is 37, v[6] is 222 % 200 = 22.
    for (int i = 0; i < 200; ++i) v[i] = (i * 37) % 200;
    map.doInsert(&v[0]);
    map.First(nullptr);
    // Created while v[0] is the sole element, so both iterators stand on it before the tree starts
    // to grow and rotate.
    bIterator it(&map);
    for (int i = 1; i < 200; ++i) map.doInsert(&v[i]);
    EXPECT_EQ(map.getCurrent(nullptr), &v[0]);
    EXPECT_EQ(map.getCurrent(&it), &v[0]);
    EXPECT_EQ(map.NodeOf(&it)->key, &v[0]);
}

TEST(bMap, ClearEmptiesTheMap) {
    bMap map(cmpInt);
    int v[] = {1, 2, 3};
    for (int& x : v) map.doInsert(&x);
    // Gives the default iterator a position that Clear has to drop, as the null current element
    // below shows.
    map.Last(nullptr);
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.First(nullptr), 0u);
    EXPECT_EQ(map.getCurrent(nullptr), nullptr);
    EXPECT_EQ(map.getSubscript(0), nullptr);
    EXPECT_EQ(map.getSearch(&v[0], nullptr), nullptr);
    // Inserting a null node is refused with 0 and leaves the map usable.
    EXPECT_EQ(map.InsertNode(nullptr), 0u);
    EXPECT_EQ(map.doInsert(&v[0]), 1u);
}

TEST(bMap, WithoutCompareFunctionKeysOrderByAddress) {
    CheckedMap map(nullptr, 1);
    // All four values are 0, so a comparison by value would refuse the second insertion. Just the
    // addresses tell the keys apart.
    int v[4] = {};
    for (int i : {2, 0, 3, 1}) EXPECT_EQ(map.doInsert(&v[i]), 1u);
    EXPECT_EQ(map.doInsert(&v[2]), 0u);
    EXPECT_EQ(map.getSubscript(0), &v[0]);
    EXPECT_EQ(map.getSubscript(3), &v[3]);
}

TEST(bMap, AscendingInsertionStaysBalanced) {
    CheckedMap map(cmp_INT, 1);
    // Sized in advance because the map keeps pointers into the vector, which growth would leave
    // dangling.
    std::vector<int32_t> keys(1000);
    for (int i = 0; i < 1000; ++i) {
        keys[i] = i + 1;
        map.doInsert(&keys[i]);
    }
    EXPECT_EQ(map.Count(), 1000u);
    unsigned long longest = checkTree(map);
    // A red-black tree of n nodes is at most 2 * log2(n + 1) high. For 1000 nodes that is about
    // 19.9, while an unbalanced tree filled in ascending order would reach 1000.
    EXPECT_LE(longest, 2 * std::log2(1001.0));
}

struct RandomCase {
    unsigned seed;
    // Passed to the map as its unique flag: nonzero refuses repeated keys, 0 keeps them.
    unsigned long unique;
    // Keys run from 0 to keyRange - 1, so it must be positive; a small range makes repeats
    // frequent.
    int keyRange;
};

// GoogleTest finds this function by argument type and uses it to describe the parameter in its
// output.
void PrintTo(const RandomCase& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.unique ? ", unique" : ", repeated") << " keys below "
        << c.keyRange;
}

class RandomMap : public ::testing::TestWithParam<RandomCase> {};

// Random insertions and removals against std::multimap as the reference.
TEST_P(RandomMap, KeepsRedBlackInvariants) {
    const RandomCase& c = GetParam();
    std::mt19937 rng(c.seed);
    CheckedMap map(cmpInt, c.unique);
    // Owns the integers, while the map and the reference hold plain pointers. Growth of the vector
    // moves the unique_ptrs but not the integers they point to.
    std::vector<std::unique_ptr<int>> store;
    std::multimap<int, int*> reference;
    for (int step = 0; step < 3000; ++step) {
        int k = static_cast<int>(rng() % c.keyRange);
        // Two remainders out of three insert, so insertions outnumber removals by about two to
        // one.
        if (rng() % 3) {
            store.push_back(std::make_unique<int>(k));
            int* p = store.back().get();
            bool refused = c.unique && reference.count(k);
            EXPECT_EQ(map.TreeInsertAssoc(p, p), refused ? 0u : 1u);
            // emplace puts an equal key behind the ones already there, which is the order the map
            // must keep as well.
            if (!refused) reference.emplace(k, p);
        } else {
            bIterator it(&map);
            void* found = map.getSearch(&k, &it);
            auto ref = reference.lower_bound(k);
            // lower_bound gives the first of several equal keys, but also the next larger key when
            // k is absent: for 5 among 3 and 7 it gives 7. That case is turned into not found.
            if (ref != reference.end() && ref->first != k) ref = reference.end();
            // Stops at the first difference, since later steps would only repeat the consequences.
            ASSERT_EQ(found, ref == reference.end() ? nullptr : ref->second) << "step " << step;
            if (found) {
                EXPECT_EQ(map.doRemove(&it), found);
                reference.erase(ref);
            }
        }
        // The full check visits every node and climbs to the root from the null links, so it runs
        // on one step in a hundred; the count is compared on each step.
        if (step % 100 == 0) checkTree(map);
        ASSERT_EQ(map.Count(), reference.size());
    }
    checkTree(map);
    std::vector<int*> walked, expected;
    for (map.First(nullptr); void* e = map.getCurrent(nullptr); map.Next(nullptr))
        walked.push_back(static_cast<int*>(e));
    for (auto& [k, p] : reference) expected.push_back(p);
    EXPECT_EQ(walked, expected);  // equal keys in insertion order too
    // Empty it through the default iterator.
    while (map.First(nullptr)) map.doRemove(nullptr);
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.Root(), nullptr);
}

// The ranges 40 and 50 produce many repeats in 3000 steps, 5000 far fewer.
INSTANTIATE_TEST_SUITE_P(bMap, RandomMap,
                         ::testing::Values(RandomCase{1, 1, 500}, RandomCase{2, 0, 50},
                                           RandomCase{3, 0, 5000}, RandomCase{4, 1, 40}),
                         [](const auto& info) {
                             // Builds names such as Unique500Seed1. GoogleTest requires them to be
                             // distinct and made of letters, digits or underscores.
                             const RandomCase& c = info.param;
                             return (c.unique ? "Unique" : "Repeated") +
                                    std::to_string(c.keyRange) + "Seed" + std::to_string(c.seed);
                         });

TEST(bMap, CopyHoldsTheSamePairs) {
    bMap map(cmp_STRING, 1);
    int v[] = {1, 2};
    map.TreeInsertAssoc("x", &v[0]);
    map.TreeInsertAssoc("y", &v[1]);
    bMap copy(map);
    EXPECT_EQ(copy.Count(), 2u);
    EXPECT_EQ(copy.getSearch("y", nullptr), &v[1]);
    EXPECT_EQ(copy.TreeInsertAssoc("x", &v[1]), 0u);  // still unique
    bMap other(cmp_STRING);
    other.TreeInsertAssoc("z", &v[0]);
    other = map;
    EXPECT_EQ(other.Count(), 2u);
    // Assignment replaces the old contents, so "z" must be gone and not merged with the copied
    // pairs.
    EXPECT_EQ(other.getSearch("z", nullptr), nullptr);
    const auto& same = other;
    other = same;  // assignment to itself keeps the elements
    EXPECT_EQ(other.Count(), 2u);
}

// The tests compare Counted::destroyed with absolute numbers, so the count must start from zero in
// each of them.
class tMapTest : public ::testing::Test, protected cltntest::CountedTest {};

TEST_F(tMapTest, OwnsKeysAndElementsOnce) {
    {
        tMap<Counted, Counted> map(cltntest::cmpCounted, 1, 1, 1);
        for (int i = 0; i < 4; ++i) map.TreeInsertAssoc(new Counted(i), new Counted(10 + i));
        {
            tMap<Counted, Counted> copy(map);
            EXPECT_EQ(copy.Count(), 4u);
        }
        EXPECT_EQ(Counted::destroyed, 0);  // the copy owns neither
        map.Clear();
        // Four keys and four elements make 8; the pair added afterwards dies with the map and
        // brings the total to 10.
        EXPECT_EQ(Counted::destroyed, 8);
        map.TreeInsertAssoc(new Counted(1), new Counted(2));
    }
    EXPECT_EQ(Counted::destroyed, 10);
}

TEST_F(tMapTest, ElementThatIsItsOwnKeyIsDestroyedOnce) {
    {
        tMap<Counted, Counted> map(cltntest::cmpCounted, 1, 1, 1);
        // doInsert uses the element as its own key, so both pointers are the same object. Deleting
        // key and element separately would destroy it twice.
        for (int i = 0; i < 3; ++i) map.doInsert(new Counted(i));
    }
    EXPECT_EQ(Counted::destroyed, 3);
}

TEST_F(tMapTest, RemovalHandsBackKeyAndElement) {
    tMap<Counted, Counted> map(cltntest::cmpCounted, 1, 1, 1);
    map.TreeInsertAssoc(new Counted(1), new Counted(100));
    map.TreeInsertAssoc(new Counted(2), new Counted(200));
    Counted probe(1);
    bIterator it(&map);
    ASSERT_NE(map.getSearch(&probe, &it), nullptr);
    void* key = nullptr;
    auto* e = static_cast<Counted*>(map.TreeRemoveAssoc(&key, &it));
    // Removal hands ownership to the caller: nothing is destroyed here, and the test deletes both
    // objects itself.
    EXPECT_EQ(Counted::destroyed, 0);
    EXPECT_EQ(e->value, 100);
    EXPECT_EQ(static_cast<Counted*>(key)->value, 1);
    delete e;
    delete static_cast<Counted*>(key);
    EXPECT_EQ(map.Count(), 1u);
}

TEST_F(tMapTest, UnownedMapDestroysNothing) {
    // These live on the stack and outlive the map, so a map that deleted them would corrupt
    // memory.
    Counted k(1), e(2);
    {
        tMap<Counted, Counted> map(cltntest::cmpCounted);
        map.TreeInsertAssoc(&k, &e);
    }
    EXPECT_EQ(Counted::destroyed, 0);
}

TEST(bTreeNode, AssignContentsAndBlackHeight) {
    int k = 1, d = 2;
    bTreeNode from(&k, &d), to;
    to.AssignContents(&from);
    EXPECT_EQ(to.key, &k);
    EXPECT_EQ(to.data, &d);
    // A null source clears key and data instead of leaving the old pointers.
    to.AssignContents(nullptr);
    EXPECT_EQ(to.key, nullptr);
    EXPECT_EQ(to.data, nullptr);
    // A black node under a red one under a black root.
    bTreeNode top, middle, bottom;
    // Only the parent links are set, which is enough because BlackHeight climbs upwards.
    middle.parent = &top;
    middle.colour = 1;
    bottom.parent = &middle;
    // Bottom and top are black and the null end counts as one more, giving 3. With an end node
    // given, that node is included: red middle adds nothing (1), black top adds one (2).
    EXPECT_EQ(bottom.BlackHeight(nullptr), 3u);
    EXPECT_EQ(bottom.BlackHeight(&middle), 1u);
    EXPECT_EQ(bottom.BlackHeight(&top), 2u);
}

}  // namespace
