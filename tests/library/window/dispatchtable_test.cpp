// Message keys, dispatch entries and the dispatch table.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A listener that records what its handlers received.
class Recorder : public bEventListener {
public:
    // The reply doubles as the listener's identity: a test sees from the returned number which
    // Recorder was called.
    explicit Recorder(long reply) : reply(reply) {}
    long OnMessage(wMessage m) {
        seen.push_back(m);
        return reply;
    }
    // The negated reply tells this handler from OnMessage on the same listener. It records nothing
    // in seen.
    long Other(wMessage) { return -reply; }
    long reply;
    std::vector<wMessage> seen;
};

// Converts a Recorder member pointer to the base listener's type, which the table stores. Calling
// through the result is defined only if the listener object really is a Recorder, as it is
// throughout these tests.
wMsgHandler handler(long (Recorder::*f)(wMessage)) { return static_cast<wMsgHandler>(f); }

// The comparison is not symmetric. An id of 0 in the second key matches whatever id the first one
// has, so {0x30, 7} against {0x30, 0} gives 0. In the first key 0 is an ordinary number, so the
// swapped pair gives a negative result. The message decides before the id: {0x20, 9} sorts before
// {0x30, 0}.
TEST(MsgDesc, CompareMsgKeys) {
    struct Case {
        MsgDesc a, b;
        int sign;
    } cases[] = {
        {{0x30, 7}, {0x30, 0}, 0},  {{0x30, 0}, {0x30, 7}, -1},     {{0x30, 7}, {0x30, 7}, 0},
        {{0x30, 7}, {0x30, 9}, -1}, {{0x30, 9}, {0x30, 7}, 1},      {{0x20, 9}, {0x30, 0}, -1},
        {{0x31, 0}, {0x30, 5}, 1},  {{0x30, 0xFFFF}, {0x30, 1}, 1}, {{0x30, 1}, {0x30, 0xFFFF}, -1},
    };
    for (const Case& c : cases) {
        int r = MsgDesc::CompareMsgKeys(&c.a, &c.b);
        // Reduces the result to -1, 0 or 1, because the function answers a difference and not a
        // fixed sign value.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::hex << c.a.message << "/" << c.a.subId
                                             << " vs " << c.b.message << "/" << c.b.subId;
    }
    MsgDesc wild(0x30, 0), specific(0x30, 7), high(0x30, 0xFFFF), low(0x30, 1);
    // With equal messages the result is the id difference: 0 - 7 = -7, and 0xFFFF - 1 = 0xFFFE.
    // The second would be -2 if it were cut to a signed 16-bit value.
    EXPECT_EQ(MsgDesc::CompareMsgKeys(&wild, &specific), -7);
    EXPECT_EQ(MsgDesc::CompareMsgKeys(&high, &low), 0xFFFE);
}

TEST(MsgDesc, MessageDifferenceWrapsAt32Bits) {
    // 0x80000001 - 1 is 0x80000000, so the larger message number sorts first here. Plain numeric
    // order holds while two messages lie less than 0x80000000 apart.
    MsgDesc big(0x80000001ul, 0), small(1, 0);
    // 0x80000000 read as signed: negative.
    EXPECT_LT(MsgDesc::CompareMsgKeys(&big, &small), 0);
    MsgDesc a(5, 1), b(3, 1);
    EXPECT_EQ(MsgDesc::CompareMsgKeys(&a, &b), 2);
}

TEST(DispatchVector, CallsTheHandlerOnItsListener) {
    Recorder r(42);
    DispatchVector v(&r, handler(&Recorder::OnMessage), WM_COMMAND, 12);
    EXPECT_EQ(v.listener, &r);
    EXPECT_EQ(v.key.message, WM_COMMAND);
    EXPECT_EQ(v.key.subId, 12);
    wMessage m(WM_COMMAND, MPFROMSHORT(12), MPFROMSHORT(1), nullptr, wMsgReflected);
    EXPECT_EQ(v.Call(m), 42);
    // Stops the test if nothing was recorded, since indexing an empty vector below would be
    // undefined.
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].msg, WM_COMMAND);
    EXPECT_EQ(r.seen[0].mp1, m.mp1);
    EXPECT_EQ(r.seen[0].mp2, m.mp2);
    EXPECT_EQ(r.seen[0].flags, wMsgReflected);
}

class wDispatchTableTest : public ::testing::Test {
protected:
    // Registers r's OnMessage and passes on the table's answer: 1 when the entry was added, 0 when
    // it was refused.
    unsigned long Enable(Recorder& r, unsigned long msg, unsigned short id) {
        return table.Enable(&r, handler(&Recorder::OnMessage), msg, id);
    }
    // The reply of the entry found for (msg, id), or 0 when none answers.
    long Dispatch(unsigned long msg, unsigned short id) {
        // Lookup answers null when no entry fits. The fixture's listeners reply 1, 2 and 3, so a 0
        // from Dispatch cannot be mistaken for a reply.
        DispatchVector* v = table.Lookup(msg, id);
        return v ? v->Call(wMessage(msg, MPFROMSHORT(id), nullptr, nullptr)) : 0;
    }
    // Members are destroyed in reverse order, so the three listeners are gone before the table is.
    // The table's destructor must therefore leave the listeners in its remaining entries alone.
    wDispatchTable table;
    Recorder a{1}, b{2}, c{3};
};

TEST_F(wDispatchTableTest, EmptyTableFindsNothing) {
    EXPECT_EQ(table.Count(), 0ul);
    EXPECT_EQ(table.Lookup(WM_COMMAND, 1), nullptr);
    // The all-zero key must not match anything in an empty table either.
    EXPECT_EQ(table.Lookup(0, 0), nullptr);
    EXPECT_EQ(table.Disable(WM_COMMAND, 1), 0ul);
}

TEST_F(wDispatchTableTest, LooksUpSpecificAndWildcardEntries) {
    ASSERT_EQ(Enable(a, WM_COMMAND, 12), 1ul);
    ASSERT_EQ(Enable(b, WM_COMMAND, 13), 1ul);
    // Id 0 registers a wild card: this one entry answers WM_CONTROL for id 77 and for id 0 below.
    ASSERT_EQ(Enable(c, WM_CONTROL, 0), 1ul);
    EXPECT_EQ(table.Count(), 3ul);
    EXPECT_EQ(Dispatch(WM_COMMAND, 12), 1);
    EXPECT_EQ(Dispatch(WM_COMMAND, 13), 2);
    EXPECT_EQ(Dispatch(WM_COMMAND, 14), 0);
    EXPECT_EQ(Dispatch(WM_CONTROL, 77), 3);
    EXPECT_EQ(Dispatch(WM_CONTROL, 0), 3);
    EXPECT_EQ(Dispatch(WM_SYSCOMMAND, 12), 0);
    EXPECT_EQ(Dispatch(0xFFFFFFFFul, 0), 0);
    // The counts show that a lookup that finds nothing calls nobody: seven dispatches reach a
    // once, b once and c twice.
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 1u);
    EXPECT_EQ(c.seen.size(), 2u);
    EXPECT_EQ(wMessage::Low(c.seen[0].mp1), 77);
}

TEST_F(wDispatchTableTest, DifferentHandlersOnOneListener) {
    ASSERT_EQ(table.Enable(&a, handler(&Recorder::Other), WM_TIMER, 0), 1ul);
    ASSERT_EQ(Enable(a, WM_COMMAND, 5), 1ul);
    // Both entries share listener a, whose reply is 1, so -1 can only come from Other.
    EXPECT_EQ(Dispatch(WM_TIMER, 9), -1);
    EXPECT_EQ(Dispatch(WM_COMMAND, 5), 1);
}

TEST_F(wDispatchTableTest, WildcardBlocksLaterSpecificEntries) {
    ASSERT_EQ(Enable(a, WM_CONTROL, 0), 1ul);
    // The new key {WM_CONTROL, 12} compares equal to the stored wild card {WM_CONTROL, 0}, so it
    // is refused as a duplicate, although b is a different listener.
    EXPECT_EQ(Enable(b, WM_CONTROL, 12), 0ul);
    EXPECT_EQ(Enable(b, WM_CONTROL, 0), 0ul);
    EXPECT_EQ(table.Count(), 1ul);
    EXPECT_EQ(Dispatch(WM_CONTROL, 12), 1);
}

TEST_F(wDispatchTableTest, WildcardAddedAfterSpecificEntries) {
    ASSERT_EQ(Enable(a, WM_CONTROL, 12), 1ul);
    // The opposite order works: as the first key, id 0 compares as 0 - 12 = -12 against the stored
    // entry, which is no match, so the wild card gets its own place.
    EXPECT_EQ(Enable(b, WM_CONTROL, 0), 1ul);
    EXPECT_EQ(Enable(c, WM_CONTROL, 12), 0ul);
    EXPECT_EQ(table.Count(), 2ul);
    // The wild card sorts first.
    bIterator it(&table);
    ASSERT_TRUE(table.First(&it));
    EXPECT_EQ(static_cast<DispatchVector*>(table.getCurrent(&it))->key.subId, 0);
    ASSERT_TRUE(table.Next(&it));
    EXPECT_EQ(static_cast<DispatchVector*>(table.getCurrent(&it))->key.subId, 12);
    // The specific entry answers its id, the wild card every other id, on
    // either side of the specific one.
    EXPECT_EQ(Dispatch(WM_CONTROL, 12), 1);
    EXPECT_EQ(Dispatch(WM_CONTROL, 40), 2);
    EXPECT_EQ(Dispatch(WM_CONTROL, 3), 2);
    // Disabling an id nobody registered leaves the wild card in place.
    EXPECT_EQ(table.Disable(WM_CONTROL, 40), 0ul);
    EXPECT_EQ(table.Count(), 2ul);
    // With the wild card gone, id 40 has no entry any more while id 12 keeps its own.
    EXPECT_EQ(table.Disable(WM_CONTROL, 0), 1ul);
    EXPECT_EQ(Dispatch(WM_CONTROL, 40), 0);
    EXPECT_EQ(Dispatch(WM_CONTROL, 12), 1);
}

TEST_F(wDispatchTableTest, EntriesSortByMessageThenId) {
    const MsgDesc keys[] = {{0x31, 4}, {0x20, 9}, {0x30, 2}, {0x20, 1}, {0x30, 65535}, {0x7A, 0}};
    // The keys go in unsorted. Id 65535 must come after id 2, which would fail if ids were
    // compared as signed 16-bit values.
    for (const MsgDesc& k : keys) ASSERT_EQ(Enable(a, k.message, k.subId), 1ul);
    std::vector<std::pair<uint32_t, uint16_t>> order;
    bIterator it(&table);
    // First and Next answer 0 when there is no further entry, which ends the walk.
    for (unsigned long more = table.First(&it); more; more = table.Next(&it)) {
        auto* v = static_cast<DispatchVector*>(table.getCurrent(&it));
        // The key is the address of the member inside the entry, not of a copy.
        EXPECT_EQ(table.getCurrentKey(&it), &v->key);
        order.emplace_back(v->key.message, v->key.subId);
    }
    std::vector<std::pair<uint32_t, uint16_t>> expected = {{0x20, 1},     {0x20, 9}, {0x30, 2},
                                                           {0x30, 65535}, {0x31, 4}, {0x7A, 0}};
    EXPECT_EQ(order, expected);
}

TEST_F(wDispatchTableTest, DisableRemovesOnlyTheEntryFound) {
    ASSERT_EQ(Enable(a, WM_COMMAND, 12), 1ul);
    ASSERT_EQ(Enable(b, WM_COMMAND, 13), 1ul);
    // A near miss in the id, and then one in the message, must both leave the table as it is.
    EXPECT_EQ(table.Disable(WM_COMMAND, 14), 0ul);
    EXPECT_EQ(table.Disable(WM_CONTROL, 12), 0ul);
    EXPECT_EQ(table.Count(), 2ul);
    EXPECT_EQ(table.Disable(WM_COMMAND, 12), 1ul);
    EXPECT_EQ(table.Count(), 1ul);
    EXPECT_EQ(Dispatch(WM_COMMAND, 12), 0);
    EXPECT_EQ(Dispatch(WM_COMMAND, 13), 2);
    EXPECT_EQ(table.Disable(WM_COMMAND, 12), 0ul);
    // Freed keys can be registered again.
    EXPECT_EQ(Enable(c, WM_COMMAND, 12), 1ul);
    EXPECT_EQ(Dispatch(WM_COMMAND, 12), 3);
}

TEST_F(wDispatchTableTest, ManyEntriesStayFindableAcrossRemovals) {
    // Ids start at 1 because 0 would be a wild card, and it would block the ids added after it.
    // Taking out the even ids then leaves the 100 odd ones, and a search has to find its way
    // across all the gaps.
    for (unsigned short id = 1; id <= 200; ++id) ASSERT_EQ(Enable(a, WM_CONTROL, id), 1ul);
    for (unsigned short id = 2; id <= 200; id += 2) ASSERT_EQ(table.Disable(WM_CONTROL, id), 1ul);
    EXPECT_EQ(table.Count(), 100ul);
    for (unsigned short id = 1; id <= 200; ++id)
        EXPECT_EQ(table.Lookup(WM_CONTROL, id) != nullptr, id % 2 == 1) << id;
}

TEST(wDispatchTable, DestructorDeletesEntriesNotListeners) {
    Recorder r(5);
    {
        // The inner block ends the table's life while r is still in scope, so r can be used
        // afterwards.
        wDispatchTable t;
        ASSERT_EQ(t.Enable(&r, handler(&Recorder::OnMessage), WM_COMMAND, 1), 1ul);
        ASSERT_EQ(t.Enable(&r, handler(&Recorder::OnMessage), WM_COMMAND, 2), 1ul);
    }
    // The listener is still whole (the sanitizer build checks the entries were freed).
    EXPECT_EQ(r.OnMessage(wMessage()), 5);
}

}  // namespace
