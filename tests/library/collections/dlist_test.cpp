// Doubly linked lists, queues, stacks and typed lists.
#include <tessera/collections.h>
#include <tessera/text.h>

#include <gtest/gtest.h>

#include <string>

#include "collections_support.h"

using cltntest::Counted;
using cltntest::ints;
using cltntest::intsBackwards;
using Ints = std::vector<int>;

namespace {

// A list holding pointers into its own array of values.
class bDListTest : public ::testing::Test {
protected:
    // Each value gets its own allocation, so the pointers in the list stay valid when the vector
    // grows.
    void fill(std::initializer_list<int> vs) {
        for (int v : vs) {
            values.push_back(std::make_unique<int>(v));
            list.doInsert(values.back().get());
        }
    }
    // Counts in the order of filling, not in the list's present order, so at(0) remains the first
    // value filled in however the list is rearranged.
    int* at(size_t i) { return values[i].get(); }

    // Declared before the list and so destroyed after it; the list does not outlive what it points
    // to.
    std::vector<std::unique_ptr<int>> values;
    bDList list;
};

TEST_F(bDListTest, EmptyListAnswersNothing) {
    EXPECT_EQ(list.First(nullptr), 0u);
    EXPECT_EQ(list.Last(nullptr), 0u);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    EXPECT_EQ(list.RemoveHeadNode(), nullptr);
    EXPECT_EQ(list.RemoveTailNode(), nullptr);
    EXPECT_EQ(list.doRemove(nullptr), nullptr);
    EXPECT_EQ(list.PeekTail(), nullptr);
    EXPECT_EQ(list.getSubscript(0), nullptr);
    // The address of the list serves as some non-null pointer; it is not an element.
    EXPECT_EQ(list.Replace(&list, nullptr), nullptr);
    EXPECT_EQ(list.ArrangeToHead(nullptr), 0u);
    EXPECT_EQ(list.ArrangeToTail(nullptr), 0u);
    // Again a non-null argument that is no element of the list.
    EXPECT_EQ(list.Arrange(&list, 1, nullptr), 0u);
    EXPECT_EQ(list.InsertNode(nullptr), 0u);
    EXPECT_EQ(list.InsertNodeAt(nullptr, 1, nullptr), 0u);
    EXPECT_EQ(list.OrderedInsertNode(nullptr, cmp_INT, 1), 0u);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(bDListTest, SentinelsCloseBothEnds) {
    fill({1, 2});
    auto* first = static_cast<bNode*>(list.Node(0));
    auto* last = static_cast<bNode*>(list.Node(1));
    EXPECT_EQ(first->next, last);
    EXPECT_EQ(last->prev, first);
    // Three words hold both sentinels: head next, a shared null, tail prev. The head reads the
    // null as its prev and the tail reads it as its next, so the tail starts one pointer after the
    // head. Changing the order of next and prev in bNode would break this.
    EXPECT_EQ(first->prev->prev, nullptr);  // the head sentinel
    EXPECT_EQ(last->next->next, nullptr);   // the tail sentinel
    EXPECT_EQ(first->prev->next, first);
    EXPECT_EQ(last->next->prev, last);
    // The two sentinels overlap in the null word.
    EXPECT_EQ(reinterpret_cast<char*>(last->next),
              reinterpret_cast<char*>(first->prev) + sizeof(void*));
}

TEST_F(bDListTest, WalksBothWays) {
    fill({1, 2, 3, 4});
    EXPECT_EQ(ints(list), (Ints{1, 2, 3, 4}));
    EXPECT_EQ(intsBackwards(list), (Ints{4, 3, 2, 1}));
    EXPECT_EQ(list.PeekTail(), at(3));
}

TEST_F(bDListTest, InsertAtPlacesAroundTheIterator) {
    fill({1, 3});
    int two = 2, zero = 0, four = 4, minus = -1;
    bIterator it(&list);
    it += 1;                                 // on 3
    // The middle argument chooses the side: 0 puts the element before the iterator's, 1 after it.
    list.InsertAt(&two, 0, &it);             // before 3
    list.InsertAt(&four, 1, &it);            // after 3
    EXPECT_EQ(list.getCurrent(&it), at(1));  // no iterator moved
    list.InsertAtHead(&zero);
    EXPECT_EQ(ints(list), (Ints{0, 1, 2, 3, 4}));
    // From no element the new one goes to the head whatever after says.
    it += 5;
    // The iterator stood on 3, now at index 3 of five elements, so five steps took it past the
    // end.
    ASSERT_EQ(list.getCurrent(&it), nullptr);
    list.InsertAt(&minus, 1, &it);
    EXPECT_EQ(ints(list), (Ints{-1, 0, 1, 2, 3, 4}));
    // The insertion does not pull the iterator onto the new element.
    EXPECT_EQ(list.getCurrent(&it), nullptr);
    EXPECT_EQ(list.Count(), 6u);
}

struct OrderedCase {
    unsigned long ascending;
    Ints expected;
};

// Found by googletest through the parameter's type, so a failure names the direction and not the
// raw bytes.
void PrintTo(const OrderedCase& c, std::ostream* os) {
    *os << (c.ascending ? "ascending" : "descending");
}

// One body runs for both sort directions; the parameter brings the flag and the expected order.
class OrderedInsert : public ::testing::TestWithParam<OrderedCase> {};

// Ascending, the list grows as {3}, {1,3}, {1,2,3}, and the last 2 goes in front of its equal:
// {1,2,2,3}. Descending ends as {3,2,2,1}. Both times the equal pair fills positions 1 and 2, so
// the address checks below fit either case.
TEST_P(OrderedInsert, SortsAndPutsNewEqualsFirst) {
    int v[] = {3, 1, 2, 2};
    bDList list;
    for (int& x : v) list.OrderedInsert(&x, cmp_INT, GetParam().ascending);
    EXPECT_EQ(ints(list), GetParam().expected);
    // The second 2 (inserted last) stands before the first one.
    EXPECT_EQ(list.getSubscript(1), &v[3]);
    EXPECT_EQ(list.getSubscript(2), &v[2]);
}

INSTANTIATE_TEST_SUITE_P(bDList, OrderedInsert,
                         ::testing::Values(OrderedCase{1, {1, 2, 2, 3}},
                                           OrderedCase{0, {3, 2, 2, 1}}),
                         [](const auto& info) {
                             // Becomes the suffix of the test name, so it has to differ between
                             // the cases and consist of letters, digits or underscores.
                             return std::string(info.param.ascending ? "Ascending" : "Descending");
                         });

// A null compare function means the one given to the list at construction. The plain list has none
// either, so its elements are appended and the direction flag has no effect.
TEST(bDList, OrderedInsertUsesTheListsCompareOrAppends) {
    int v[] = {3, 1, 2};
    bDList sorted(cmp_INT, 0);
    bDList plain;
    for (int& x : v) {
        sorted.OrderedInsert(&x, nullptr, 1);
        plain.OrderedInsert(&x, nullptr, 1);
    }
    EXPECT_EQ(ints(sorted), (Ints{1, 2, 3}));
    EXPECT_EQ(ints(plain), (Ints{3, 1, 2}));
}

TEST_F(bDListTest, RemovalThroughAnIteratorMovesItOn) {
    fill({1, 2, 3});
    list.First(nullptr);
    list.Next(nullptr);
    // The default iterator stands on 2, the middle element; removing it moves the iterator on to
    // 3.
    EXPECT_EQ(list.doRemove(nullptr), at(1));
    EXPECT_EQ(list.getCurrent(nullptr), at(2));
    EXPECT_EQ(list.Count(), 2u);
    // Removing the last element leaves the iterator on none.
    bNode* n = list.RemoveNode(nullptr);
    // RemoveNode unlinks the node and hands it over without freeing it, so the test deletes it
    // below. The value it points to stays with the fixture.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->data, at(2));
    delete n;
    EXPECT_EQ(list.getCurrent(nullptr), nullptr);
    // With the iterator on none there is nothing to remove, and the remaining element must stay.
    EXPECT_EQ(list.doRemove(nullptr), nullptr);
    EXPECT_EQ(ints(list), (Ints{1}));
}

TEST_F(bDListTest, DefaultIteratorFollowsRemovalsMadeElsewhere) {
    fill({1, 2, 3});
    list.First(nullptr);
    EXPECT_EQ(list.RemoveHead(), at(0));
    // The default iterator stood on the removed head and was moved on to the next element,
    // although the removal did not go through it.
    EXPECT_EQ(list.getCurrent(nullptr), at(1));
    // Starts on the first element, now 2, where the default iterator stands too. Removing through
    // this one must move both.
    bIterator it(&list);
    list.doRemove(&it);
    EXPECT_EQ(list.getCurrent(nullptr), at(2));
    list.Clear();
    EXPECT_EQ(list.getCurrent(nullptr), nullptr);
}

TEST_F(bDListTest, RemoveEnds) {
    fill({1, 2, 3});
    // Both ends are taken off {1,2,3}, which leaves 2 as head and tail at once; taking that too
    // must leave a proper empty list.
    EXPECT_EQ(list.RemoveTail(), at(2));
    EXPECT_EQ(list.RemoveHead(), at(0));
    EXPECT_EQ(ints(list), (Ints{2}));
    EXPECT_EQ(list.RemoveTail(), at(1));
    EXPECT_EQ(list.RemoveTail(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(bDListTest, ReplaceKeepsTheIterator) {
    fill({1, 2});
    int nine = 9;
    list.Last(nullptr);
    // Answers the element that was replaced. The node stays, so the iterator keeps its place and
    // finds the new element there.
    EXPECT_EQ(list.Replace(&nine, nullptr), at(1));
    EXPECT_EQ(list.getCurrent(nullptr), &nine);
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(bDListTest, SearchWithACompareFunction) {
    fill({5, 6, 7});
    int key = 6, missing = 8;
    bIterator it(&list);
    // Matches by content, in contrast to Find: key is a separate 6, and the answer is the list's
    // own element.
    EXPECT_EQ(list.getSearch(&key, cmp_INT, &it), at(1));
    EXPECT_EQ(list.getCurrent(&it), at(1));
    // A search that was made and missed leaves the iterator on none.
    EXPECT_EQ(list.getSearch(&missing, cmp_INT, &it), nullptr);
    EXPECT_EQ(list.getCurrent(&it), nullptr);
    // Without any compare function nothing moves.
    list.First(&it);
    // The list was built without a compare function as well, so no search takes place and the
    // iterator keeps its position.
    EXPECT_EQ(list.getSearch(&key, nullptr, &it), nullptr);
    EXPECT_EQ(list.getCurrent(&it), at(0));
}

TEST_F(bDListTest, ArrangeMovesNextToTheTarget) {
    fill({1, 2, 3});
    list.First(nullptr);
    // Moves the iterator's element next to the given one: 1 goes behind 3, giving {2,3,1}. The
    // iterator goes along with its element.
    EXPECT_EQ(list.Arrange(at(2), 1, nullptr), 1u);
    EXPECT_EQ(ints(list), (Ints{2, 3, 1}));
    EXPECT_EQ(list.getCurrent(nullptr), at(0));
    // With 0 the element goes in front of the target: 1 before 2 gives {1,2,3} again.
    EXPECT_EQ(list.Arrange(at(1), 0, nullptr), 1u);
    EXPECT_EQ(ints(list), (Ints{1, 2, 3}));
    EXPECT_EQ(list.Count(), 3u);
}

TEST_F(bDListTest, ArrangeRefusesWhatCannotMove) {
    fill({1, 2, 3});
    int stranger = 7;
    list.First(nullptr);
    EXPECT_EQ(list.Arrange(at(0), 1, nullptr), 0u);         // itself
    // A target may be given as a node as well as an element, so the check for moving next to
    // itself has to cover both forms.
    EXPECT_EQ(list.Arrange(list.Node(0), 1, nullptr), 0u);  // its own node
    EXPECT_EQ(list.Arrange(&stranger, 1, nullptr), 0u);     // not in the list
    list.Last(nullptr);
    // One step beyond the last element puts the iterator on none, so there is nothing to move.
    list.Next(nullptr);
    EXPECT_EQ(list.Arrange(at(0), 1, nullptr), 0u);  // iterator on none
    EXPECT_EQ(list.ArrangeToHead(nullptr), 0u);
    EXPECT_EQ(ints(list), (Ints{1, 2, 3}));
}

TEST_F(bDListTest, ArrangeToEitherEnd) {
    fill({1, 2, 3});
    bIterator it(&list);
    // Being at the head already counts as success, not as a refusal.
    EXPECT_EQ(list.ArrangeToHead(&it), 1u);  // already there
    EXPECT_EQ(ints(list), (Ints{1, 2, 3}));
    it += 2;
    EXPECT_EQ(list.ArrangeToHead(&it), 1u);
    EXPECT_EQ(ints(list), (Ints{3, 1, 2}));
    // The iterator stays with the moved 3, which lets the next call send the same element to the
    // tail.
    EXPECT_EQ(list.getCurrent(&it), at(2));
    EXPECT_EQ(list.ArrangeToTail(&it), 1u);
    EXPECT_EQ(ints(list), (Ints{1, 2, 3}));
    EXPECT_EQ(list.getCurrent(&it), at(2));
    EXPECT_EQ(list.ArrangeToTail(&it), 1u);
    EXPECT_EQ(ints(list), (Ints{1, 2, 3}));
}

TEST_F(bDListTest, CopyAndAssignmentShareThePointers) {
    fill({1, 2, 3});
    bDList copy(list);
    EXPECT_EQ(ints(copy), (Ints{1, 2, 3}));
    // The copy has nodes of its own but holds the same element addresses.
    EXPECT_EQ(copy.getSubscript(0), at(0));
    // Filling the copy does not place its default iterator on an element.
    EXPECT_EQ(copy.getCurrent(nullptr), nullptr);
    bDList other;
    int x = 9;
    other.doInsert(&x);
    // The 9 that was in the list before is dropped and not merged with the new elements.
    other = list;
    EXPECT_EQ(ints(other), (Ints{1, 2, 3}));
    const auto& same = other;
    // Clearing the target before reading the source would lose the elements here, as both are one
    // list.
    other = same;  // assignment to itself keeps the elements
    EXPECT_EQ(ints(other), (Ints{1, 2, 3}));
}

TEST(bDList, OwningListFreesItsElements) {
    // Elements released without destructors: the sanitizers see leaks and
    // double frees.
    bDList list(1);
    for (int i = 0; i < 4; ++i) list.doInsert(new int(i));
    bDList copy(list);
    // The copy of an owning list does not own, so clearing it must leave the integers to the first
    // list.
    copy.Clear();
    EXPECT_EQ(ints(list), (Ints{0, 1, 2, 3}));
    // A removed element passes to the caller, who has to delete it; Clear then frees the other
    // three.
    delete static_cast<int*>(list.RemoveHead());
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    // Left in the list on purpose: the destructor has to free it.
    list.doInsert(new int(5));
}

// The second base resets the destruction count when the fixture is constructed, so the tests can
// compare with absolute numbers.
class tDListTest : public ::testing::Test, protected cltntest::CountedTest {};

TEST_F(tDListTest, OwningListDestroysEachElementOnce) {
    {
        tDList<Counted> list(1);
        for (int i = 0; i < 3; ++i) list.doInsert(new Counted(i));
        // Clear destroys the three elements but leaves the list usable and still owning, as the
        // two added next show.
        list.Clear();
        EXPECT_EQ(Counted::destroyed, 3);
        for (int i = 0; i < 2; ++i) list.doInsert(new Counted(i));
        {
            tDList<Counted> copy(list);
            EXPECT_EQ(copy.Count(), 2u);
        }
        EXPECT_EQ(Counted::destroyed, 3);  // the copy owns nothing
    }
    // Three from Clear and two from the destructor of the owning list make five; a copy that owned
    // would have raised the count earlier.
    EXPECT_EQ(Counted::destroyed, 5);
}

TEST_F(tDListTest, AssignmentClearsTheOwnedElementsFirst) {
    // Lives on the stack, so a list that tried to delete it would be in error.
    Counted kept(7);
    tDList<Counted> source(0);
    source.doInsert(&kept);
    {
        tDList<Counted> target(1);
        target.doInsert(new Counted(1));
        target.doInsert(new Counted(2));
        // The two owned elements are destroyed before the pointers are taken over. The source's
        // non-owning setting comes along, so the target's destructor leaves kept alone.
        target = source;
        EXPECT_EQ(Counted::destroyed, 2);
        EXPECT_EQ(target.getSubscript(0), &kept);
    }
    EXPECT_EQ(Counted::destroyed, 2);  // the target no longer owns
}

TEST_F(tDListTest, NonOwningListDestroysNothing) {
    Counted a(1), b(2);
    {
        tDList<Counted> list(0);
        list.doInsert(&a);
        list.doInsert(&b);
        list.Clear();
        list.doInsert(&a);
    }
    // Both objects are still in scope here; their own destructors run after this check.
    EXPECT_EQ(Counted::destroyed, 0);
}

// Elements with a destructor that matters: the strings built from shared have to give back their
// part of its text, whether Clear or the list's destructor ends them.
TEST(tDList, OwningStringList) {
    bString shared("shared text");
    {
        tDList<bString> names(1);
        names.doInsert(new bString("alpha"));
        names.doInsert(new bString(shared));
        names.InsertAtHead(new bString("omega"));
        // The subscript answers an untyped pointer, so it is cast back to bString, which then
        // converts to C text for the comparison.
        EXPECT_STREQ(*static_cast<bString*>(names.getSubscript(0)), "omega");
        EXPECT_STREQ(*static_cast<bString*>(names.PeekTail()), "shared text");
        names.Clear();
        EXPECT_EQ(names.Count(), 0u);
        names.doInsert(new bString(shared));
    }
    // The copies released their share of the representation.
    EXPECT_STREQ(shared, "shared text");
}

TEST(bQueue, FirstInFirstOut) {
    int v[] = {1, 2, 3};
    bQueue q;
    for (int& x : v) q.Enqueue(&x);
    EXPECT_EQ(q.Dequeue(), &v[0]);
    EXPECT_EQ(q.Dequeue(), &v[1]);
    EXPECT_EQ(q.Dequeue(), &v[2]);
    // Taking from an empty queue answers null and is no error.
    EXPECT_EQ(q.Dequeue(), nullptr);
}

TEST(bStack, LastInFirstOut) {
    int v[] = {1, 2, 3};
    bStack s;
    for (int& x : v) s.Push(&x);
    // Top looks without removing, so the first Pop answers the same element.
    EXPECT_EQ(s.Top(), &v[2]);
    EXPECT_EQ(s.Pop(), &v[2]);
    EXPECT_EQ(s.Pop(), &v[1]);
    EXPECT_EQ(s.Pop(), &v[0]);
    EXPECT_EQ(s.Pop(), nullptr);
    // On an empty stack Top answers null just as Pop does.
    EXPECT_EQ(s.Top(), nullptr);
}

}  // namespace
