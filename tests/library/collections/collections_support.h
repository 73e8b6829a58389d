// Helpers shared by the collection tests.
#ifndef TESSERA_TESTS_COLLECTIONS_SUPPORT_H
#define TESSERA_TESTS_COLLECTIONS_SUPPORT_H

#include <tessera/collections.h>

#include <vector>

namespace cltntest {

// Counts its destructions, so that ownership can be checked.
struct Counted {
    explicit Counted(int v) : value(v) {}
    ~Counted() { ++destroyed; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    int value;
    static inline int destroyed = 0;
};

// Resets the destruction count for each test.
class CountedTest {
protected:
    CountedTest() { Counted::destroyed = 0; }
};

inline int cmpCounted(const void* a, const void* b) {
    int x = static_cast<const Counted*>(a)->value;
    int y = static_cast<const Counted*>(b)->value;
    return (x > y) - (x < y);
}

// The elements of a collection of ints in iteration order, walked the
// generic way through a fresh iterator.
inline std::vector<int> ints(bCltn& c) {
    std::vector<int> out;
    bIterator it(&c);
    for (; void* e = c.getCurrent(&it); c.Next(&it)) out.push_back(*static_cast<int*>(e));
    return out;
}

// The same walked backwards from the last element.
inline std::vector<int> intsBackwards(bCltn& c) {
    std::vector<int> out;
    bIterator it(&c);
    for (c.Last(&it); void* e = c.getCurrent(&it); c.Prev(&it))
        out.push_back(*static_cast<int*>(e));
    return out;
}

}  // namespace cltntest

#endif
