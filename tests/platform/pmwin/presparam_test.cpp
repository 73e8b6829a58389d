// Presentation parameters: setting, querying, inheritance through owners,
// colour indexes, WM_PRESPARAMCHANGED, the creation record.
#include <os2/tsrstr.h>

#include <algorithm>
#include <future>
#include <string.h>
#include <string>
#include <vector>

#include "recorder.h"

using pmtest::Seen;
using pmtest::WindowTest;

namespace {

// A PRESPARAMS record of exactly its own size, so that a read beyond it is
// caught.
class Record {
public:
    // The size written (cb) and the bytes really added (given) are separate, so that an entry can
    // claim more than it holds. Well-formed entries come through the two shorter overloads.
    Record& Add(ULONG id, ULONG cb, const void* bytes, size_t given) {
        Put(id);
        Put(cb);
        const BYTE* from = static_cast<const BYTE*>(bytes);
        body_.insert(body_.end(), from, from + given);
        return *this;
    }
    Record& Add(ULONG id, LONG color) { return Add(id, 4, &color, 4); }
    // The size counts the terminating zero: "8.Mono" is an entry of 7 bytes.
    Record& Add(ULONG id, const char* text) {
        ULONG cb = ULONG(strlen(text) + 1);
        return Add(id, cb, text, cb);
    }
    // Appends bytes with no id or size before them, for a tail that is not a whole entry.
    Record& Raw(std::vector<BYTE> bytes) {
        body_.insert(body_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The record, its cb the size of the entries.
    std::vector<BYTE> Bytes() const {
        // A second Record is used only to get Put for the leading size. That size leaves out its
        // own 4 bytes, so a record of no entries is four zero bytes. body_ stays as it was.
        Record whole;
        whole.Put(ULONG(body_.size()));
        whole.body_.insert(whole.body_.end(), body_.begin(), body_.end());
        return whole.body_;
    }

private:
    // Copies the value's bytes as they lie in memory, with no padding, so entries may start at any
    // address.
    void Put(ULONG value) {
        const BYTE* from = reinterpret_cast<const BYTE*>(&value);
        body_.insert(body_.end(), from, from + sizeof value);
    }
    // The entries back to back, each an id, a size and then the data, without the leading size of
    // the record.
    std::vector<BYTE> body_;
};

// The colour a query finds, its id and the count answered; kNone when it
// finds nothing and leaves the outputs alone.
struct Found {
    // The id and value start as patterns that no test stores. A query that finds nothing but still
    // writes an output therefore differs from kNone.
    ULONG count = 0;
    ULONG id = 0xDEAD;
    LONG value = 0x5A5A5A;
    bool operator==(const Found&) const = default;
};
constexpr Found kNone{};

// Lets a failed comparison print the fields instead of raw bytes. The stream is set back to
// decimal because the caller goes on using it.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << "{" << f.count << ", id " << f.id << ", 0x" << std::hex << f.value << std::dec
               << "}";
}

class PresParams : public WindowTest {
protected:
    // The window's parent is the desktop and only its owner varies, so anything it inherits can
    // only have come through the owner.
    HWND Owned(HWND owner) {
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0,
                                    0, 0, 0, 0, owner, HWND_TOP, 0, nullptr, nullptr);
        // Drops the messages recorded during creation, so that a later Taken() holds only what the
        // test itself caused.
        Taken();
        return hwnd;
    }
    // Serves the index ids as well, since their values are also 4 bytes.
    static bool SetColor(HWND hwnd, ULONG id, LONG color) {
        return WinSetPresParam(hwnd, id, 4, &color);
    }

    // Starts from a fresh Found, so outputs left alone keep their patterns and the whole result
    // can be compared at once. The buffer is 4 bytes: for colours and indexes only, not fonts.
    static Found Query(HWND hwnd, ULONG id1, ULONG id2, ULONG fs) {
        Found found;
        found.count = WinQueryPresParam(hwnd, id1, id2, &found.id, 4, &found.value, fs);
        return found;
    }

    // Keeps the messages in the order they arrived, which the tests need to see who was told
    // first.
    static std::vector<Seen> Changes(const std::vector<Seen>& seen) {
        std::vector<Seen> changes;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(changes),
                     [](const Seen& s) { return s.msg == WM_PRESPARAMCHANGED; });
        return changes;
    }
};

TEST_F(PresParams, AWindowKeepsItsOwnValuesById) {
    HWND hwnd = Make(HWND_DESKTOP);
    ASSERT_TRUE(SetColor(hwnd, PP_FOREGROUNDCOLOR, 0x112233));
    ASSERT_TRUE(
        WinSetPresParam(hwnd, PP_FONTNAMESIZE, 23, const_cast<char*>("10.System Proportional")));
    EXPECT_EQ(Query(hwnd, PP_FOREGROUNDCOLOR, 0, 0), (Found{4, PP_FOREGROUNDCOLOR, 0x112233}));
    // Setting an id again replaces its value; the query must not find the older one.
    ASSERT_TRUE(SetColor(hwnd, PP_FOREGROUNDCOLOR, 0x445566));
    EXPECT_EQ(Query(hwnd, PP_FOREGROUNDCOLOR, 0, 0), (Found{4, PP_FOREGROUNDCOLOR, 0x445566}));

    char font[40] = {};
    // 23 is the 22 characters and the terminating zero; the count answered includes it.
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 23u);
    EXPECT_STREQ(font, "10.System Proportional");
    // Filled with x to show where the copy stops: a buffer of 3 gets "10." without a zero, and the
    // fourth byte must stay as it was.
    char part[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, 3, part, 0), 3u)
        << "cut to the buffer";
    EXPECT_EQ(std::string(part, 4), "10.x");
    EXPECT_EQ(Query(hwnd, PP_BACKGROUNDCOLOR, 0, 0), kNone)
        << "nothing found leaves the outputs alone";
}

TEST_F(PresParams, OwnersLendTheirValuesUnlessNoInheritIsAsked) {
    HWND top = Make(HWND_DESKTOP);
    HWND middle = Owned(top);
    HWND bottom = Owned(middle);
    HWND childOnly = Make(top);  // a child of top, owned by it too: see Make
    // Its parent is top but its owner is 0, unlike childOnly, which separates inheritance by owner
    // from any by parent.
    HWND unowned = WinCreateWindow(top, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0,
                                   0, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_TRUE(SetColor(top, PP_BACKGROUNDCOLOR, 0x0000AA));
    // The value is two owners away, so the search must go on past middle, which has none.
    EXPECT_EQ(Query(bottom, PP_BACKGROUNDCOLOR, 0, 0), (Found{4, PP_BACKGROUNDCOLOR, 0x0000AA}));
    EXPECT_EQ(Query(childOnly, PP_BACKGROUNDCOLOR, 0, 0), (Found{4, PP_BACKGROUNDCOLOR, 0x0000AA}));
    EXPECT_EQ(Query(unowned, PP_BACKGROUNDCOLOR, 0, 0), kNone) << "parents lend nothing";
    EXPECT_EQ(Query(bottom, PP_BACKGROUNDCOLOR, 0, QPF_NOINHERIT), kNone);

    ASSERT_TRUE(SetColor(middle, PP_BACKGROUNDCOLOR, 0x00BB00));
    EXPECT_EQ(Query(bottom, PP_BACKGROUNDCOLOR, 0, 0), (Found{4, PP_BACKGROUNDCOLOR, 0x00BB00}))
        << "the nearest owner wins";
    // Removing the nearer value uncovers the one from top again.
    ASSERT_TRUE(WinRemovePresParam(middle, PP_BACKGROUNDCOLOR));
    EXPECT_EQ(Query(bottom, PP_BACKGROUNDCOLOR, 0, 0), (Found{4, PP_BACKGROUNDCOLOR, 0x0000AA}));
    // Fails the second time although middle still inherits a value from top: removal looks only at
    // the window's own parameters.
    EXPECT_FALSE(WinRemovePresParam(middle, PP_BACKGROUNDCOLOR));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
}

TEST_F(PresParams, BothIdsAreLookedForOnEachWindowBeforeItsOwner) {
    HWND owner = Make(HWND_DESKTOP);
    HWND hwnd = Owned(owner);
    ASSERT_TRUE(SetColor(owner, PP_FOREGROUNDCOLOR, 0x111111));
    // The window has only the second id and its owner only the first. If the search went through
    // all owners for the first id before trying the second, it would wrongly answer 0x111111.
    ASSERT_TRUE(SetColor(hwnd, PP_FOREGROUNDCOLORINDEX, 4));
    EXPECT_EQ(Query(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, 0),
              (Found{4, PP_FOREGROUNDCOLORINDEX, 4}));
    // With both ids on the same window, the first one asked for wins.
    ASSERT_TRUE(SetColor(hwnd, PP_FOREGROUNDCOLOR, 0x222222));
    EXPECT_EQ(Query(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, 0),
              (Found{4, PP_FOREGROUNDCOLOR, 0x222222}));
}

TEST_F(PresParams, ColourIndexesAreConvertedWhenTheFlagSaysSo) {
    HWND hwnd = Make(HWND_DESKTOP);
    struct Case {
        LONG index;
        ULONG fs;
        Found expected;
    };
    const ULONG rgb = PP_BORDERCOLOR, index = PP_BORDERCOLORINDEX;
    const Case cases[] = {
        {2, QPF_ID2COLORINDEX, {4, index, 0xFF0000}},
        {2, QPF_ID2COLORINDEX | QPF_PURERGBCOLOR, {4, index, 0xFF0000}},
        {2, 0, {4, index, 2}},
        {-2, QPF_ID2COLORINDEX, {4, index, 0xFFFFFF}},
        {-1, QPF_ID2COLORINDEX, {4, index, 0x000000}},
        {15, QPF_ID2COLORINDEX, {4, index, 0xCCCCCC}},
        {16, QPF_ID2COLORINDEX, {4, index, 16}},  // beyond the table: an RGB value
        {0x123456, QPF_ID2COLORINDEX, {4, index, 0x123456}},
        {-30, QPF_ID2COLORINDEX, kNone},  // a system colour: no table to read it from
        {-3, QPF_ID2COLORINDEX, kNone},
    };
    // Setting the index again replaces the previous case's value. The RGB id is not set on the
    // window yet, so the second id has to answer. Without the flag the index comes back as stored,
    // 2; with it, as the colour 0xFF0000.
    for (const Case& c : cases) {
        ASSERT_TRUE(SetColor(hwnd, index, c.index));
        EXPECT_EQ(Query(hwnd, rgb, index, c.fs), c.expected) << c.index << " " << c.fs;
    }
    // The first id as the index form.
    ASSERT_TRUE(SetColor(hwnd, index, 9));
    EXPECT_EQ(Query(hwnd, index, 0, QPF_ID1COLORINDEX), (Found{4, index, 0x000080}));
    // An index that cannot be converted gives way to the other id.
    ASSERT_TRUE(SetColor(hwnd, rgb, 0x123456));
    // -30 was shown above to give kNone when it stands alone; here the search must go on to the
    // second id instead of ending there.
    ASSERT_TRUE(SetColor(hwnd, index, -30));
    EXPECT_EQ(Query(hwnd, index, rgb, QPF_ID1COLORINDEX), (Found{4, rgb, 0x123456}));
    // Both forms named as indexes, without inheritance, pure: the RGB form
    // is read as it is.
    const ULONG all = QPF_NOINHERIT | QPF_ID1COLORINDEX | QPF_ID2COLORINDEX | QPF_PURERGBCOLOR;
    EXPECT_EQ(Query(hwnd, rgb, index, all), (Found{4, rgb, 0x123456}));
    // With the RGB form gone, the same query falls to the index, and 12 is converted to 0x008000.
    ASSERT_TRUE(WinRemovePresParam(hwnd, rgb));
    ASSERT_TRUE(SetColor(hwnd, index, 12));
    EXPECT_EQ(Query(hwnd, rgb, index, all), (Found{4, index, 0x008000}));
}

TEST_F(PresParams, ChangesAreToldToTheWindowAndThoseThatInherit) {
    HWND top = Make(HWND_DESKTOP);
    HWND heir = Owned(top);
    HWND heirOfHeir = Owned(heir);
    HWND ownValue = Owned(top);
    Owned(ownValue);     // inherits from ownValue, not from top
    Make(HWND_DESKTOP);  // unrelated
    // Its own value shields ownValue and the window it owns from changes in top, so neither may
    // appear among those told.
    ASSERT_TRUE(SetColor(ownValue, PP_FOREGROUNDCOLOR, 1));
    // Drops the notice caused by setting ownValue, which would otherwise be counted as coming from
    // top.
    Taken();
    ASSERT_TRUE(SetColor(top, PP_FOREGROUNDCOLOR, 2));
    std::vector<Seen> changes = Changes(Taken());
    // Both front() and the sort from begin() + 1 below need at least one message.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), (Seen{top, WM_PRESPARAMCHANGED, PP_FOREGROUNDCOLOR, 0}))
        << "the window first";
    std::vector<HWND> told;
    for (const Seen& s : changes) told.push_back(s.hwnd);
    // Only the first place is fixed. The order among the heirs is left open, so they are sorted by
    // handle on both sides before the comparison.
    std::sort(told.begin() + 1, told.end());
    std::vector<HWND> expected{heir, heirOfHeir};
    std::sort(expected.begin(), expected.end());
    expected.insert(expected.begin(), top);
    EXPECT_EQ(told, expected);

    ASSERT_TRUE(WinRemovePresParam(top, PP_FOREGROUNDCOLOR));
    told.clear();
    for (const Seen& s : Changes(Taken())) told.push_back(s.hwnd);
    // The same windows are expected as for setting: heir and heirOfHeir lose the value they had
    // from top, while ownValue is not affected.
    std::sort(told.begin() + 1, told.end());
    EXPECT_EQ(told, expected) << "removing tells those that inherited it";
}

TEST_F(PresParams, AWindowOfAnotherThreadIsToldOnItsThread) {
    std::promise<HWND> made;
    // The window is created on this thread so that it belongs to its queue. The promise hands the
    // handle over, and the loop then has to keep running for messages sent from the test's thread
    // to be handled.
    pmtest::QueueThread owner([&](HMQ) {
        HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
        made.set_value(WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                       0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr));
        QMSG m;
        while (WinGetMsg(hab, &m, 0, 0, 0)) WinDispatchMsg(hab, &m);
    });
    auto future = made.get_future();
    // The wait is limited, so a thread that fails to create its window does not hang the test.
    HWND hwnd = pmtest::GetBounded(future, "the other thread's window");
    ASSERT_NE(hwnd, 0u);
    Taken();
    ASSERT_TRUE(SetColor(hwnd, PP_BORDERCOLOR, 3));  // returns once the other thread was told
    // Read straight after the call with no further wait. This works only because setting the
    // parameter does not return before the message was handled.
    EXPECT_EQ(Changes(Taken()),
              (std::vector<Seen>{{hwnd, WM_PRESPARAMCHANGED, PP_BORDERCOLOR, 0}}));
    EXPECT_EQ(Query(hwnd, PP_BORDERCOLOR, 0, 0), (Found{4, PP_BORDERCOLOR, 3}));
    // WM_QUIT makes WinGetMsg return false and ends the loop. It must come before Join, which
    // would otherwise wait for a thread that never finishes.
    WinPostQueueMsg(owner.Hmq(), WM_QUIT, 0, 0);
    owner.Join();
}

TEST_F(PresParams, ACycleOfOwnersEndsTheSearch) {
    HWND a = Make(HWND_DESKTOP);
    HWND b = Owned(a);
    // Now a owns b and b owns a. A search for a value that neither has must notice that it has
    // come round, or it would never return.
    ASSERT_TRUE(WinSetOwner(a, b));
    EXPECT_EQ(Query(a, PP_FOREGROUNDCOLOR, 0, 0), kNone);
    // Setting a value also has to find the windows that inherit it, so this call must end in spite
    // of the cycle too.
    ASSERT_TRUE(SetColor(a, PP_FOREGROUNDCOLOR, 5));
    EXPECT_EQ(Query(b, PP_FOREGROUNDCOLOR, 0, 0), (Found{4, PP_FOREGROUNDCOLOR, 5}));
}

TEST_F(PresParams, BadArgumentsAreRefused) {
    HWND hwnd = Make(HWND_DESKTOP);
    LONG color = 1;
    struct SetCase {
        HWND hwnd;
        ULONG id, cb;
        void* bytes;
        ULONG error;
    };
    const SetCase sets[] = {
        {0x7FFF0000, PP_FOREGROUNDCOLOR, 4, &color, PMERR_INVALID_HWND},
        {hwnd, 0, 4, &color, PMERR_PARAMETER_OUT_OF_RANGE},
        {hwnd, PP_FOREGROUNDCOLOR, 0, &color, PMERR_PARAMETER_OUT_OF_RANGE},
        {hwnd, PP_FOREGROUNDCOLOR, 4, nullptr, PMERR_INVALID_PARAMETERS},
    };
    for (const SetCase& c : sets) {
        EXPECT_FALSE(WinSetPresParam(c.hwnd, c.id, c.cb, c.bytes)) << c.id << " " << c.cb;
        EXPECT_EQ(LastCode(), c.error) << c.id << " " << c.cb;
    }
    // The value exists before the queries, so a count of 0 comes from the bad argument and not
    // from a missing parameter.
    ASSERT_TRUE(SetColor(hwnd, PP_FOREGROUNDCOLOR, 1));
    struct QueryCase {
        HWND hwnd;
        ULONG id1, cb;
        void* buffer;
        ULONG fs, error;
    };
    const QueryCase queries[] = {
        {0x7FFF0000, PP_FOREGROUNDCOLOR, 4, &color, 0, PMERR_INVALID_HWND},
        {hwnd, PP_FOREGROUNDCOLOR, 4, &color, 0x10, PMERR_INVALID_FLAG},
        {hwnd, 0, 4, &color, 0, PMERR_PARAMETER_OUT_OF_RANGE},
        {hwnd, PP_FOREGROUNDCOLOR, 4, nullptr, 0, PMERR_INVALID_PARAMETERS},
    };
    // Since 0 is also the answer when nothing is found, the error code is what tells a refusal
    // apart.
    for (const QueryCase& c : queries) {
        EXPECT_EQ(WinQueryPresParam(c.hwnd, c.id1, 0, nullptr, c.cb, c.buffer, c.fs), 0u)
            << c.id1 << " " << c.fs;
        EXPECT_EQ(LastCode(), c.error) << c.id1 << " " << c.fs;
    }
    EXPECT_FALSE(WinRemovePresParam(0x7FFF0000, PP_FOREGROUNDCOLOR));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

// What the creation record gave the window by the time of its WM_CREATE.
LONG colorAtCreate = 0;
// Globals, because WM_CREATE arrives inside WinCreateWindow, before the test has a handle to
// query. They start as zeros, so a record applied too late leaves them visibly unset.
char fontAtCreate[32] = {};

MRESULT EXPENTRY QueryAtCreate(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        // QPF_NOINHERIT makes sure the value is the window's own, put there by the record.
        WinQueryPresParam(hwnd, PP_BACKGROUNDCOLOR, 0, nullptr, 4, &colorAtCreate, QPF_NOINHERIT);
        WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof fontAtCreate, fontAtCreate,
                          QPF_NOINHERIT);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(PresParams, TheCreationRecordIsInPlaceBeforeWmCreate) {
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestQueryAtCreate"), QueryAtCreate, 0, 0));
    // Records follow one another unaligned: the font's 6 bytes put the
    // colour's id at an odd place.
    std::vector<BYTE> record = Record()
                                   .Add(PP_FONTNAMESIZE, "8.Mono")
                                   .Add(PP_BACKGROUNDCOLOR, 0xABCDEF)
                                   .Add(PP_USER, 7)
                                   .Bytes();
    // The record's size takes 4 bytes, the font entry 8 of header and 7 of text with its zero, so
    // the colour's id starts at offset 19 and the PP_USER entry at 31. Neither can be read as an
    // aligned ULONG.
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestQueryAtCreate"), tsr::Psz(""), 0, 0, 0,
                                0, 0, 0, HWND_TOP, 0, nullptr, record.data());
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(colorAtCreate, 0xABCDEF);
    EXPECT_STREQ(fontAtCreate, "8.Mono");
    EXPECT_EQ(Query(hwnd, PP_USER, 0, QPF_NOINHERIT), (Found{4, PP_USER, 7}));
    WinDestroyWindow(hwnd);

    // The temporary vector lives until the end of the full expression, so its data() stays valid
    // during the call.
    HWND empty = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0,
                                 0, 0, 0, 0, HWND_TOP, 0, nullptr, Record().Bytes().data());
    EXPECT_NE(empty, 0u) << "a record of no entries is valid";
}

TEST_F(PresParams, BadCreationRecordsAreRefusedWithoutReadingBeyondThem) {
    LONG color = 0x010203;
    struct Case {
        const char* what;
        std::vector<BYTE> record;
    };
    // The first record holds 12 bytes of entries, but its entry claims 8 + 8. In the last, 8 +
    // 0xFFFFFFFC wraps to 4 in 32 bits, so a check that adds header and size before comparing
    // would accept it. The size has to be compared with the bytes that remain.
    const Case cases[] = {
        {"an entry longer than the record", Record().Add(PP_FOREGROUNDCOLOR, 8, &color, 4).Bytes()},
        {"an entry's header cut short",
         Record().Add(PP_FOREGROUNDCOLOR, color).Raw({1, 0, 0}).Bytes()},
        {"an id of 0", Record().Add(0, color).Bytes()},
        {"a size of 0", Record().Add(PP_FOREGROUNDCOLOR, 0, &color, 0).Bytes()},
        {"a size that wraps", Record().Add(PP_FOREGROUNDCOLOR, 0xFFFFFFFC, &color, 4).Bytes()},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> exact(c.record);  // a heap block of exactly the record's bytes
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0,
                                    0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, exact.data());
        EXPECT_EQ(hwnd, 0u) << c.what;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS}) << c.what;
    }
    // Not even WM_CREATE may have been sent, so a record must be checked as a whole before the
    // window gets its first message.
    EXPECT_TRUE(Taken().empty()) << "a refused record creates no window";
}

}  // namespace
