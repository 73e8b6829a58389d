// bMap against std::map with the same compare function (std::map's ordering
// calls it too), over 100,000 integer keys and 100,000 string keys; bDList
// against std::list. Each operation is one template run on an adaptor of
// either container, so both sides do exactly the same work.
#include <tessera/collections.h>
#include <tessera/text.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ratio.h"

namespace {

constexpr int elementCount = 100000;
using CompareFn = int (*)(const void*, const void*);

// Keys in a fixed shuffled order, with the compare function that orders them.
struct KeySet {
    // Borrowed pointers: the integers or characters they point to live in static vectors inside
    // IntKeys and StringKeys, so a KeySet never frees them.
    std::vector<const void*> keys;
    CompareFn compare;
};

template <typename T>
void Shuffle(std::vector<T>& values) {
    // The constant seed gives the same sequence of random numbers on every run, so timings of
    // separate runs see keys in the same order.
    std::mt19937 random(20261222);
    std::shuffle(values.begin(), values.end(), random);
}

const KeySet& IntKeys() {
    static std::vector<int32_t> values = [] {
        std::vector<int32_t> v(elementCount);
        for (int i = 0; i < elementCount; ++i) v[i] = i * 7;
        Shuffle(v);
        return v;
    }();
    // Built after the values are shuffled, because it stores their addresses; the vector is static
    // and never resized afterwards, so the pointers stay valid.
    static const KeySet set = [] {
        KeySet s{{}, cmp_INT};
        for (const int32_t& value : values) s.keys.push_back(&value);
        return s;
    }();
    return set;
}

const KeySet& StringKeys() {
    static std::vector<std::string> values = [] {
        std::vector<std::string> v;
        char text[32];
        for (int i = 0; i < elementCount; ++i) {
            // Zero padding makes every key 12 characters long: i = 3 gives "key-00000021" and the
            // last one is "key-00699993". All keys therefore share the prefix "key-00", which a
            // comparison has to get past before it finds a difference.
            std::snprintf(text, sizeof text, "key-%08d", i * 7);
            v.emplace_back(text);
        }
        Shuffle(v);
        return v;
    }();
    static const KeySet set = [] {
        KeySet s{{}, cmp_STRING};
        // A short string may hold its characters inside the object itself, so c_str() is taken
        // only once shuffling has stopped moving the strings.
        for (const std::string& value : values) s.keys.push_back(value.c_str());
        return s;
    }();
    return set;
}

// ---- Map adaptors ----------------------------------------------------------

class TesseraMap {
public:
    explicit TesseraMap(CompareFn compare) : map(compare, 1, 0, 0) {}
    // The key doubles as its own element, so no separate value has to be allocated.
    void Insert(const void* key) { map.TreeInsertAssoc(key, key); }
    const void* Find(const void* key) { return map.getSearch(key, &cursor); }
    // Adds up the element addresses so that each one is really read; unsigned arithmetic makes a
    // wrap-around harmless. When First returns zero the loop is skipped and the sum is 0.
    uintptr_t Walk() {
        uintptr_t sum = 0;
        for (int more = map.First(&cursor); more; more = map.Next(&cursor))
            sum += reinterpret_cast<uintptr_t>(map.getCurrent(&cursor));
        return sum;
    }

private:
    bMap map;
    // Declared after map because it is initialized with the map's address. Find and Walk share it,
    // so a Find moves the position a walk would be using.
    bIterator cursor{&map};
};

class StdMap {
public:
    explicit StdMap(CompareFn compare) : map(Less{compare}) {}
    void Insert(const void* key) { map.emplace(key, key); }
    const void* Find(const void* key) {
        auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
    uintptr_t Walk() {
        uintptr_t sum = 0;
        for (const auto& entry : map) sum += reinterpret_cast<uintptr_t>(entry.second);
        return sum;
    }

private:
    // Turns the three-way result into the strict "comes before" that std::map needs: only a
    // negative result is true, so two equal keys give false both ways round and count as the same
    // key.
    struct Less {
        CompareFn compare;
        bool operator()(const void* a, const void* b) const { return compare(a, b) < 0; }
    };
    std::map<const void*, const void*, Less> map;
};

template <typename Map>
void Fill(Map& map, const KeySet& set) {
    for (const void* key : set.keys) map.Insert(key);
}

// Keys is a function, not a finished set, so the keys are built on first use. The call stands
// before the loop to keep that work out of the timing, while constructing and destroying the map
// is timed with the inserts.
template <typename Map, const KeySet& (*Keys)()>
void MapInsert(benchmark::State& state) {
    const KeySet& set = Keys();
    for (auto _ : state) {
        Map map(set.compare);
        Fill(map, set);
    }
}

// One iteration looks up all 100,000 keys, in the shuffled order they were inserted in.
template <typename Map, const KeySet& (*Keys)()>
void MapSearch(benchmark::State& state) {
    const KeySet& set = Keys();
    Map map(set.compare);
    Fill(map, set);
    for (auto _ : state)
        for (const void* key : set.keys) benchmark::DoNotOptimize(map.Find(key));
}

template <typename Map, const KeySet& (*Keys)()>
void MapWalk(benchmark::State& state) {
    const KeySet& set = Keys();
    Map map(set.compare);
    Fill(map, set);
    for (auto _ : state) benchmark::DoNotOptimize(map.Walk());
}

// ---- List adaptors ---------------------------------------------------------

class TesseraList {
public:
    void Append(const void* element) { list.doInsert(element); }
    const void* RemoveHead() { return list.RemoveHead(); }
    uintptr_t Walk() {
        uintptr_t sum = 0;
        for (int more = list.First(&cursor); more; more = list.Next(&cursor))
            sum += reinterpret_cast<uintptr_t>(list.getCurrent(&cursor));
        return sum;
    }

private:
    bDList list{0ul};
    bIterator cursor{&list};
};

class StdList {
public:
    void Append(const void* element) { list.push_back(element); }
    const void* RemoveHead() {
        // The pointer is copied out before pop_front destroys its node. front() needs a non-empty
        // list, which ListRemove ensures by removing exactly as many elements as Fill appended.
        const void* element = list.front();
        list.pop_front();
        return element;
    }
    uintptr_t Walk() {
        uintptr_t sum = 0;
        for (const void* element : list) sum += reinterpret_cast<uintptr_t>(element);
        return sum;
    }

private:
    std::list<const void*> list;
};

// The list overload: it always takes the integer keys, whose addresses serve as elements.
template <typename List>
void Fill(List& list) {
    for (const void* element : IntKeys().keys) list.Append(element);
}

// Appends every element; the list is emptied when it goes out of scope.
template <typename List>
void ListInsert(benchmark::State& state) {
    for (auto _ : state) {
        List list;
        Fill(list);
    }
}

template <typename List>
void ListRemove(benchmark::State& state) {
    List list;
    for (auto _ : state) {
        // Refilling is kept out of the timing. Each iteration removes all it added, so the one
        // list starts empty every time.
        state.PauseTiming();
        Fill(list);
        state.ResumeTiming();
        for (int i = 0; i < elementCount; ++i) benchmark::DoNotOptimize(list.RemoveHead());
    }
}

template <typename List>
void ListWalk(benchmark::State& state) {
    List list;
    Fill(list);
    for (auto _ : state) benchmark::DoNotOptimize(list.Walk());
}

}  // namespace

// The extra parentheses keep the comma between the template arguments from splitting the macro's
// arguments; the list pairs have a single template argument and need none.
TSR_BENCH_PAIR("bMap insert 100k int keys", (MapInsert<TesseraMap, IntKeys>),
               (MapInsert<StdMap, IntKeys>));
TSR_BENCH_PAIR("bMap search 100k int keys", (MapSearch<TesseraMap, IntKeys>),
               (MapSearch<StdMap, IntKeys>));
TSR_BENCH_PAIR("bMap walk 100k int keys", (MapWalk<TesseraMap, IntKeys>),
               (MapWalk<StdMap, IntKeys>));
TSR_BENCH_PAIR("bMap insert 100k string keys", (MapInsert<TesseraMap, StringKeys>),
               (MapInsert<StdMap, StringKeys>));
TSR_BENCH_PAIR("bMap search 100k string keys", (MapSearch<TesseraMap, StringKeys>),
               (MapSearch<StdMap, StringKeys>));
TSR_BENCH_PAIR("bMap walk 100k string keys", (MapWalk<TesseraMap, StringKeys>),
               (MapWalk<StdMap, StringKeys>));
TSR_BENCH_PAIR("bDList insert 100k", ListInsert<TesseraList>, ListInsert<StdList>);
TSR_BENCH_PAIR("bDList remove 100k", ListRemove<TesseraList>, ListRemove<StdList>);
TSR_BENCH_PAIR("bDList walk 100k", ListWalk<TesseraList>, ListWalk<StdList>);
