// Rendering mechanism and format pairs: the element and list texts, both
// parsers, and which pairs a list frees.
#include <tessera/dragdrop.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Walks the list with a separate iterator, so the list's own cursor stays where it was. The texts
// are copied, so the result remains valid after the pairs are freed. Elements come back as void
// pointers, and the cast relies on the list holding only wObjectExchange objects.
Pairs pairsOf(wObjectExchangeList& list) {
    Pairs pairs;
    bIterator at(&list);
    for (list.First(&at); void* e = list.getCurrent(&at); list.Next(&at)) {
        auto* pair = static_cast<wObjectExchange*>(e);
        pairs.emplace_back(static_cast<const char*>(pair->Mechanism()),
                           static_cast<const char*>(pair->Format()));
    }
    return pairs;
}

// Takes ownership of the built text and frees it. A null result becomes "<null>", which keeps it
// distinct from an empty text.
std::string taken(bString* text) {
    std::unique_ptr<bString> owned(text);
    return owned ? std::string(static_cast<const char*>(*owned)) : std::string("<null>");
}

}  // namespace

TEST(wObjectExchange, BuildElementWritesThePairUnchanged) {
    // Case and blanks are kept, and empty parts still produce the brackets and the comma.
    struct Case {
        const char* mechanism;
        const char* format;
        const char* element;
    } cases[] = {
        {"M", "F", "<M,F>"},
        {"", "", "<,>"},
        {"DRM_OS2FILE", "DRF_TEXT", "<DRM_OS2FILE,DRF_TEXT>"},
        {"Mixed Case ", " spaced", "<Mixed Case , spaced>"},
    };
    for (const Case& c : cases) {
        wObjectExchange pair(c.mechanism, c.format);
        EXPECT_EQ(taken(pair.BuildElement()), c.element) << c.mechanism << "/" << c.format;
    }
}

TEST(wObjectExchange, ParseReadsTheFirstElement) {
    struct Case {
        const char* text;
        const char* mechanism;
        const char* format;
    } cases[] = {
        {"<A,B>", "A", "B"},
        {"<A,B>,<C,D>", "A", "B"},
        {"<A,B> and more", "A", "B"},
        {"<M, F>", "M", " F"},
        {"<,>", "", ""},
        // A ">" before the first ",": the mechanism stops there, the format
        // runs to the end of the text.
        {"<A>x,B", "A", "B"},
    };
    for (const Case& c : cases) {
        // Starting from other texts shows that a successful parse replaces both parts, even with
        // empty ones as for "<,>".
        wObjectExchange pair("old", "pair");
        EXPECT_EQ(pair.Parse(c.text), 1) << c.text;
        EXPECT_STREQ(pair.Mechanism(), c.mechanism) << c.text;
        EXPECT_STREQ(pair.Format(), c.format) << c.text;
    }
}

// In turn: no opening bracket, no comma, no closing bracket, an empty text, a blank before the
// bracket, and null. Unlike the list parser, this one does not skip ahead to the first "<".
TEST(wObjectExchange, ParseFailureLeavesThePairUnchanged) {
    for (const char* text :
         {"M,F>", "<AB>", "<A,B", "", " <A,B>", static_cast<const char*>(nullptr)}) {
        wObjectExchange pair("old", "pair");
        EXPECT_EQ(pair.Parse(text), 0) << (text ? text : "null");
        EXPECT_STREQ(pair.Mechanism(), "old");
        EXPECT_STREQ(pair.Format(), "pair");
    }
}

TEST(wObjectExchange, ParseLeavesTheCallersTextAlone) {
    // A writable array, so a parser that cut the text in place would be noticed.
    char text[] = "<A,B>,<C,D>";
    wObjectExchange pair("", "");
    ASSERT_EQ(pair.Parse(text), 1);
    EXPECT_STREQ(text, "<A,B>,<C,D>");
}

TEST(wObjectExchangeList, ParseAppendsEveryElement) {
    // Text between elements is skipped, and a text without "<" succeeds with no pairs. The
    // mechanism runs to the first "," and the format to the next ">", so "<a>b,c>" gives "a>b" and
    // "c", where the single-pair parser would end the mechanism at the first ">". An element that
    // is opened but not completed gives 0, yet the pairs read before it stay in the list.
    struct Case {
        const char* text;
        int result;
        Pairs pairs;
    } cases[] = {
        {"<M1,F1>,<M2,F2>", 1, {{"M1", "F1"}, {"M2", "F2"}}},
        {"<M1,F1><M2,F2>", 1, {{"M1", "F1"}, {"M2", "F2"}}},
        {"<M1,F1> , junk <M2,F2> tail", 1, {{"M1", "F1"}, {"M2", "F2"}}},
        {"<M, F>", 1, {{"M", " F"}}},
        {"<a>b,c>", 1, {{"a>b", "c"}}},
        {"<m,f<,g>", 1, {{"m", "f<,g"}}},
        {"<A,B>,<C", 0, {{"A", "B"}}},
        {"<A,B>,<C,D", 0, {{"A", "B"}}},
        {"<A>", 0, {}},
        {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT,DRF_UNKNOWN)", 1, {}},
        {"", 1, {}},
        {"no elements", 1, {}},
    };
    for (const Case& c : cases) {
        wObjectExchangeList list;
        EXPECT_EQ(list.Parse(c.text), c.result) << c.text;
        EXPECT_EQ(pairsOf(list), c.pairs) << c.text;
    }
}

TEST(wObjectExchangeList, ParseAddsAfterThePairsAlreadyThere) {
    wObjectExchange mine("Mine", "First");
    wObjectExchangeList list;
    list.doInsert(&mine);
    EXPECT_EQ(list.Parse("<X,Y>"), 1);
    EXPECT_EQ(pairsOf(list), (Pairs{{"Mine", "First"}, {"X", "Y"}}));
}

TEST(wObjectExchangeList, BuildElementStringJoinsWithCommas) {
    wObjectExchange first("M1", "F1");
    wObjectExchange second("M2", "F2");
    wObjectExchangeList list;
    // An empty list builds an empty text, not a null pointer.
    EXPECT_EQ(taken(list.BuildElementString()), "");
    list.doInsert(&first);
    EXPECT_EQ(taken(list.BuildElementString()), "<M1,F1>");
    list.doInsert(&second);
    EXPECT_EQ(taken(list.BuildElementString()), "<M1,F1>,<M2,F2>");
}

TEST(wObjectExchangeList, TextRoundTrips) {
    // The last pair is empty on both sides and must survive the round trip too.
    const char* text = "<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>,<,>";
    wObjectExchangeList list;
    ASSERT_EQ(list.Parse(text), 1);
    EXPECT_EQ(taken(list.BuildElementString()), text);
}

TEST(wObjectExchangeList, NativeRMFIsTheFirstPairAndKeepsTheCursor) {
    wObjectExchangeList list;
    EXPECT_EQ(list.NativeRMF(), nullptr);
    ASSERT_EQ(list.Parse("<X,Y>,<Z,W>"), 1);
    // A null iterator means the list's own cursor. It is moved to the second pair, so a NativeRMF
    // that walked the list with that cursor would be caught by the last check.
    list.First(nullptr);
    list.Next(nullptr);
    wObjectExchange* native = list.NativeRMF();
    ASSERT_NE(native, nullptr);
    EXPECT_STREQ(native->Mechanism(), "X");
    EXPECT_STREQ(native->Format(), "Y");
    EXPECT_STREQ(static_cast<wObjectExchange*>(list.getCurrent(nullptr))->Mechanism(), "Z");
}

// Run under the sanitizers: a pair freed twice or one left behind fails.
TEST(wObjectExchangeList, FreesOnlyThePairsItParsed) {
    auto* inserted = new wObjectExchange("Caller", "Owned");
    wObjectExchange* removed = nullptr;
    {
        // The list dies at the end of this block. It must free <A,B>, which it parsed and still
        // holds, but neither the inserted pair nor the removed one; both are read and deleted
        // afterwards.
        wObjectExchangeList list;
        list.doInsert(inserted);
        ASSERT_EQ(list.Parse("<A,B>,<C,D>"), 1);
        // A parsed pair taken out of the list belongs to whoever took it.
        removed = static_cast<wObjectExchange*>(list.RemoveTail());
        ASSERT_NE(removed, nullptr);
    }
    EXPECT_STREQ(inserted->Mechanism(), "Caller");
    EXPECT_STREQ(removed->Mechanism(), "C");
    delete inserted;
    delete removed;
}

TEST(wObjectExchangeList, ClearFreesTheParsedPairs) {
    // This pair is on the stack, so the list must never delete it, either in Clear or in its
    // destructor. Declared before the list, it also outlives it.
    wObjectExchange mine("Mine", "Kept");
    wObjectExchangeList list;
    list.doInsert(&mine);
    ASSERT_EQ(list.Parse("<A,B>"), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    // The list is usable again after Clear, and it must still tell parsed pairs from inserted
    // ones, now with the parsed pair in front.
    ASSERT_EQ(list.Parse("<C,D>"), 1);
    list.doInsert(&mine);
    EXPECT_EQ(pairsOf(list), (Pairs{{"C", "D"}, {"Mine", "Kept"}}));
}
