// Windows: creating and destroying them, the tree, text, enumeration, the
// desktop, and refusing handles that name no window.
#include <os2/tsrstr.h>

#include <cstring>
#include <functional>
#include <string>

#include "recorder.h"

using pmtest::Recorder;
using pmtest::Seen;
using pmtest::WindowTest;

namespace {

using Window = WindowTest;

TEST_F(Window, CreationSendsCreateWithTheRecordThenSizeThenShow) {
    int ctlData = 0;
    // Position, size and id all differ, so a value stored in the wrong field of the record fails a
    // check below.
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz("hello"),
                                WS_VISIBLE | 0x5, 10, 20, 100, 50, HWND_OBJECT, HWND_TOP, 7,
                                &ctlData, nullptr);
    ASSERT_NE(hwnd, 0u);
    // WM_SIZE carries the old size, zero for a new window, and then the new one with the width in
    // the low half: 100 by 50 packs to 50 * 65536 + 100 = 3276900. WM_SHOW comes last, and only
    // because WS_VISIBLE was asked for.
    const std::vector<Seen> expected = {
        {hwnd, WM_CREATE, LONGFROMMP(&ctlData), 0},
        {hwnd, WM_SIZE, 0, LONGFROMMP(MPFROM2SHORT(100, 50))},
        {hwnd, WM_SHOW, TRUE, 0},
    };
    EXPECT_EQ(Taken(), expected);
    // The recorder keeps the CREATESTRUCT that came with WM_CREATE, so these checks see what the
    // window procedure saw, not what the window stored afterwards.
    std::vector<CREATESTRUCT> creates = Recorder::Get().Creates();
    ASSERT_EQ(creates.size(), 1u);
    const CREATESTRUCT& create = creates[0];
    EXPECT_EQ(create.hwndParent, HWND_DESKTOP);
    EXPECT_STREQ(tsr::Chars(create.pszClass), pmtest::kRecorderClass);
    EXPECT_STREQ(tsr::Chars(create.pszText), "hello");
    EXPECT_EQ(create.flStyle, WS_VISIBLE | 0x5);
    EXPECT_EQ(create.x, 10);
    EXPECT_EQ(create.y, 20);
    EXPECT_EQ(create.cx, 100);
    EXPECT_EQ(create.cy, 50);
    EXPECT_EQ(create.hwndOwner, HWND_OBJECT);
    EXPECT_EQ(create.hwndInsertBehind, HWND_TOP);
    EXPECT_EQ(create.id, 7u);
    EXPECT_EQ(create.pCtlData, &ctlData);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), WS_VISIBLE | 0x5);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 7u);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Window, AHiddenWindowOfNoSizeGetsOnlyCreate) {
    // With no size there is no WM_SIZE, and without WS_VISIBLE no WM_SHOW. A null text is accepted
    // and counts as empty.
    HWND hwnd = WinCreateWindow(HWND_OBJECT, tsr::Psz(pmtest::kRecorderClass), nullptr, 0, 0, 0, 0,
                                0, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, WM_CREATE, 0, 0}}));
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), HWND_OBJECT);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), 0u);
}

TEST_F(Window, CreateAnsweredTrueRefusesTheWindow) {
    // Makes the recorder answer TRUE to WM_CREATE, which is how a window procedure refuses its own
    // creation.
    Recorder::Get().Reply(WM_CREATE, TRUE);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                WS_VISIBLE, 0, 0, 10, 10, 0, HWND_TOP, 0, nullptr, nullptr);
    EXPECT_EQ(hwnd, 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_CREATE_REFUSED});
    // The call returned 0, so the handle the window had for a while is known only from the
    // recorded messages. The window was to be visible and 10 by 10, yet no WM_SIZE or WM_SHOW
    // came: the refusal stops creation right after WM_CREATE, and WM_DESTROY follows.
    std::vector<Seen> seen = Taken();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, ULONG{WM_CREATE});
    EXPECT_EQ(seen[1], (Seen{seen[0].hwnd, WM_DESTROY, 0, 0}));
    EXPECT_FALSE(WinIsWindow(hab_, seen[0].hwnd));
}

TEST_F(Window, DestroySendsDestroyToTheWindowThenItsChildrenAndEndsTheirHandles) {
    HWND top = Make(HWND_OBJECT);
    HWND upper = Make(top);  // created second: above first
    HWND grandchild = Make(upper);
    // HWND_BOTTOM puts this child under its sibling although it is created last, so creation order
    // and z-order differ, and the order of WM_DESTROY shows which one counts.
    HWND lower = WinCreateWindow(top, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0, 0,
                                 0, HWND_BOTTOM, 0, nullptr, nullptr);
    // Drops the creation messages so that only those of the destruction are compared.
    Taken();
    ASSERT_TRUE(WinDestroyWindow(top));
    // A window comes before its children, siblings go from the top down, and a whole branch is
    // finished before the next sibling: the grandchild under upper is told before lower.
    const std::vector<Seen> expected = {
        {top, WM_DESTROY, 0, 0},
        {upper, WM_DESTROY, 0, 0},
        {grandchild, WM_DESTROY, 0, 0},
        {lower, WM_DESTROY, 0, 0},
    };
    EXPECT_EQ(Taken(), expected);
    for (HWND gone : {top, upper, grandchild, lower}) EXPECT_FALSE(WinIsWindow(hab_, gone));
    // A handle ends with its window, so destroying it a second time is an error and sends nothing
    // more.
    EXPECT_FALSE(WinDestroyWindow(top));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(Window, SiblingsAreKeptInZOrder) {
    HWND parent = Make(HWND_OBJECT);
    HWND a = Make(parent, 1);
    HWND b = Make(parent, 2);  // above a
    // The window to insert behind is a, so c lands directly below it, under b as well.
    HWND c = WinCreateWindow(parent, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0, 0,
                             0, a, 3, nullptr, nullptr);
    // From the top: b, a, c.
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), b);
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), c);
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    EXPECT_EQ(WinQueryWindow(a, QW_NEXT), c);
    // 0 marks either end of the sibling list: below the bottom window and, further down, above the
    // top one.
    EXPECT_EQ(WinQueryWindow(c, QW_NEXT), 0u);
    EXPECT_EQ(WinQueryWindow(c, QW_PREV), a);
    EXPECT_EQ(WinQueryWindow(b, QW_PREV), 0u);
    EXPECT_EQ(WinQueryWindow(a, QW_PARENT), parent);
    EXPECT_EQ(WinQueryWindow(a, QW_OWNER), parent);
    // QW_TOP asks for the topmost child, not a sibling, and a has no children.
    EXPECT_EQ(WinQueryWindow(a, QW_TOP), 0u);
    EXPECT_EQ(WinWindowFromID(parent, 3), c);
    EXPECT_EQ(WinWindowFromID(parent, 9), 0u);
    // A relation code the call does not know also gives 0, so only the error code tells it from a
    // relation that has no window.
    EXPECT_EQ(WinQueryWindow(a, 6), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_TRUE(WinIsChild(a, parent));
    // A window counts as a child of itself, but a parent is no child of its child.
    EXPECT_TRUE(WinIsChild(a, a));
    EXPECT_FALSE(WinIsChild(parent, a));
    // Inserting behind a window of another parent is refused.
    HWND other = Make(HWND_OBJECT);
    // The handle of a is good, but its parent is not the one named here, so no window is made.
    EXPECT_EQ(WinCreateWindow(other, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0, 0,
                              0, a, 0, nullptr, nullptr),
              0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    // Destroying the middle one closes the gap.
    ASSERT_TRUE(WinDestroyWindow(a));
    // Both directions are checked, since each neighbour of the destroyed window has to be linked
    // to the other.
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), c);
    EXPECT_EQ(WinQueryWindow(c, QW_PREV), b);
    WinDestroyWindow(parent);
    WinDestroyWindow(other);
}

TEST_F(Window, DesktopAndObjectWindows) {
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(HWND_DESKTOP, &swp));
    EXPECT_EQ(swp.cx, 1024);
    EXPECT_EQ(swp.cy, 768);
    EXPECT_TRUE(WinIsWindow(hab_, HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindow(hab_, HWND_OBJECT));
    EXPECT_TRUE(WinIsWindowVisible(HWND_DESKTOP));
    // The object window is a valid window that is never visible, unlike the desktop.
    EXPECT_FALSE(WinIsWindowVisible(HWND_OBJECT));
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_PARENT), 0u);
    EXPECT_EQ(WinQueryAnchorBlock(HWND_DESKTOP), hab_);
    // The desktop's handle is valid everywhere else, but for destruction it is refused as if it
    // named no window.
    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    HWND hwnd = Make(HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), hwnd);
    WinDestroyWindow(hwnd);
}

TEST_F(Window, Text) {
    HWND hwnd = Make(HWND_OBJECT);
    ASSERT_TRUE(WinSetWindowText(hwnd, tsr::Psz("window text")));
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 11);
    char buffer[8];
    // Filling the buffer first means that the string can only end where the call wrote a
    // terminator.
    std::memset(buffer, 'x', sizeof buffer);
    // Eight bytes hold seven characters and the terminator, so the 11 characters are cut to
    // "window " and the answer counts only what was copied.
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof buffer, tsr::Psz(buffer)), 7);
    EXPECT_STREQ(buffer, "window ");
    char whole[32];
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof whole, tsr::Psz(whole)), 11);
    EXPECT_STREQ(whole, "window text");
    // A length of 0 with a real buffer copies nothing and is no error. A null buffer is an error
    // whatever the length, even 0.
    EXPECT_EQ(WinQueryWindowText(hwnd, 0, tsr::Psz(buffer)), 0);
    EXPECT_EQ(LastCode(), 0u);
    EXPECT_EQ(WinQueryWindowText(hwnd, 8, nullptr), 0);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_EQ(WinQueryWindowText(hwnd, 0, nullptr), 0);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    std::memset(buffer, 'x', sizeof buffer);
    // A negative length is refused before anything is written: the first byte is still the filler.
    EXPECT_EQ(WinQueryWindowText(hwnd, -1, tsr::Psz(buffer)), 0);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_EQ(buffer[0], 'x');
    // Null text clears the title, just as it gives an empty one at creation.
    ASSERT_TRUE(WinSetWindowText(hwnd, nullptr));
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
    WinDestroyWindow(hwnd);
}

TEST_F(Window, EnumerationSeesTheChildrenOfItsStartTopmostFirst) {
    HWND parent = Make(HWND_OBJECT);
    HWND a = Make(parent);
    HWND b = Make(parent);
    HWND c = Make(parent);
    // The list of children is fixed here: c, b, a from the top.
    HENUM henum = WinBeginEnumWindows(parent);
    ASSERT_NE(henum, 0u);
    Make(parent);  // not seen: created after the start
    EXPECT_EQ(WinGetNextWindow(henum), c);
    // Destroyed after the list was made but before its turn. The enumeration has to test each
    // window as it reaches it, or it would hand out a dead handle.
    ASSERT_TRUE(WinDestroyWindow(b));
    EXPECT_EQ(WinGetNextWindow(henum), a);  // b is skipped
    EXPECT_EQ(WinGetNextWindow(henum), 0u);
    // Ending works once. After that the handle is refused both for ending and for the next window,
    // where the 0 would otherwise look like the normal end of the list.
    EXPECT_TRUE(WinEndEnumWindows(henum));
    EXPECT_FALSE(WinEndEnumWindows(henum));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HENUM});
    EXPECT_EQ(WinGetNextWindow(henum), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HENUM});
    EXPECT_EQ(WinBeginEnumWindows(0x4321), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    WinDestroyWindow(parent);
}

TEST_F(Window, AnchorBlockAndProcessOfAWindow) {
    HWND hwnd = Make(HWND_OBJECT);
    EXPECT_EQ(WinQueryAnchorBlock(hwnd), hab_);
    PTIB tib;
    PPIB pib;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), 0u);
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(hwnd, &pid, &tid));
    // The process id the platform reports is the host system's own.
    EXPECT_EQ(pid, static_cast<PID>(getpid()));
    // The window belongs to the thread that made it, which here is the one running the test, so
    // its id is compared with the one in the thread's information block.
    EXPECT_EQ(tid, tib->tib_ptib2->tib2_ultid);
    WinDestroyWindow(hwnd);
}

TEST_F(Window, WindowsOfAThreadEndWithIt) {
    // Both values are set on the other thread and read after it has ended, so they live outside
    // the block.
    HWND made = 0;
    HAB theirs = 0;
    {
        pmtest::QueueThread thread(
            [&](HMQ) {
                // Read on the new thread itself, since the state is per thread. The window made
                // next has to answer this anchor block and not the fixture's.
                theirs = tsr::win::threadState.hab;
                made = WinCreateWindow(HWND_OBJECT, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                       0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
                EXPECT_EQ(WinQueryAnchorBlock(made), theirs);
            },
            pmtest::Leave::AsIs);
        // Waits for the thread to end, so that its handle can be read here and the clean-up of its
        // windows has happened.
        thread.Join();
    }
    ASSERT_NE(made, 0u);
    // Nobody calls WinDestroyWindow: the WM_DESTROY comes from the end of the thread.
    EXPECT_EQ(Taken(), (std::vector<Seen>{{made, WM_CREATE, 0, 0}, {made, WM_DESTROY, 0, 0}}));
    EXPECT_FALSE(WinIsWindow(hab_, made));
    EXPECT_EQ(WinSendMsg(made, WM_USER, 0, 0), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

// Stands outside the fixture because it needs a thread that has an anchor block but no message
// queue.
TEST(WindowWithoutQueue, CreationNeedsAQueue) {
    HAB hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    // The test registers no class of this name, yet the error is the missing queue, so the queue
    // is checked before the class.
    EXPECT_EQ(WinCreateWindow(HWND_OBJECT, tsr::Psz("TesseraNone"), tsr::Psz(""), 0, 0, 0, 0, 0, 0,
                              HWND_TOP, 0, nullptr, nullptr),
              0u);
    // ERRORIDERROR takes the code out of an error id that also carries a severity.
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG{PMERR_NO_MSG_QUEUE});
    WinTerminate(hab);
}

// Every call refuses a handle that names no window: 0, a forged value, and
// the handle of a destroyed window.
TEST_F(Window, HandlesOfNoWindowAreRefused) {
    HWND stale = Make(HWND_OBJECT);
    ASSERT_TRUE(WinDestroyWindow(stale));
    Taken();
    // The lambdas below hold these by reference, so they have to outlive the list.
    char text[8];
    SWP swp;
    PID pid;
    // Each entry pairs a name for the failure message with a call that answers true when the
    // function gave its failure value. A new call that takes a window handle can be covered by
    // adding one line.
    const std::vector<std::pair<const char*, std::function<bool(HWND)>>> calls = {
        {"WinDestroyWindow", [](HWND h) { return WinDestroyWindow(h) == FALSE; }},
        {"WinQueryWindow", [](HWND h) { return WinQueryWindow(h, QW_PARENT) == 0; }},
        {"WinWindowFromID", [](HWND h) { return WinWindowFromID(h, 0) == 0; }},
        {"WinSetWindowText", [](HWND h) { return WinSetWindowText(h, tsr::Psz("x")) == FALSE; }},
        {"WinQueryWindowText",
         [&](HWND h) { return WinQueryWindowText(h, sizeof text, tsr::Psz(text)) == 0; }},
        {"WinQueryWindowTextLength", [](HWND h) { return WinQueryWindowTextLength(h) == 0; }},
        {"WinQueryClassName",
         [&](HWND h) { return WinQueryClassName(h, sizeof text, tsr::Psz(text)) == 0; }},
        {"WinQueryAnchorBlock", [](HWND h) { return WinQueryAnchorBlock(h) == 0; }},
        {"WinQueryWindowProcess",
         [&](HWND h) { return WinQueryWindowProcess(h, &pid, nullptr) == FALSE; }},
        {"WinSendMsg", [](HWND h) { return WinSendMsg(h, WM_USER, 0, 0) == nullptr; }},
        {"WinDefWindowProc", [](HWND h) { return WinDefWindowProc(h, WM_USER, 0, 0) == nullptr; }},
        {"WinSubclassWindow",
         [](HWND h) { return WinSubclassWindow(h, Recorder::Proc) == nullptr; }},
        {"WinSetWindowPos",
         [](HWND h) { return WinSetWindowPos(h, 0, 0, 0, 1, 1, SWP_SIZE) == FALSE; }},
        {"WinQueryWindowPos", [&](HWND h) { return WinQueryWindowPos(h, &swp) == FALSE; }},
        {"WinShowWindow", [](HWND h) { return WinShowWindow(h, TRUE) == FALSE; }},
        {"WinIsWindowVisible", [](HWND h) { return WinIsWindowVisible(h) == FALSE; }},
        {"WinEnableWindow", [](HWND h) { return WinEnableWindow(h, TRUE) == FALSE; }},
        {"WinIsWindowEnabled", [](HWND h) { return WinIsWindowEnabled(h) == FALSE; }},
        {"WinSetWindowULong", [](HWND h) { return WinSetWindowULong(h, 0, 1) == FALSE; }},
        {"WinQueryWindowULong", [](HWND h) { return WinQueryWindowULong(h, QWL_STYLE) == 0; }},
        {"WinSetWindowPtr", [](HWND h) { return WinSetWindowPtr(h, 0, nullptr) == FALSE; }},
        {"WinQueryWindowPtr", [](HWND h) { return WinQueryWindowPtr(h, QWP_PFNWP) == nullptr; }},
        {"WinBeginEnumWindows", [](HWND h) { return WinBeginEnumWindows(h) == 0; }},
        {"WinCreateWindow (parent)",
         [](HWND h) {
             // Here the bad handle is the parent; every other argument is good, so nothing else
             // can cause the refusal.
             return WinCreateWindow(h, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0, 0,
                                    0, 0, HWND_TOP, 0, nullptr, nullptr) == 0;
         }},
    };
    for (HWND bad : {HWND{0}, HWND{0x7FFF1234}, HWND{0x80000001u}, stale}) {
        for (const auto& [name, call] : calls) {
            EXPECT_TRUE(call(bad)) << name << " answered for 0x" << std::hex << bad;
            // Needed beside the returned value, because FALSE or 0 is also a normal answer of
            // several of these calls, such as asking whether a window is visible. It is read after
            // each call, so an error left by one cannot stand in for the next.
            EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND})
                << name << " for 0x" << std::hex << bad;
        }
        // WinIsWindow is kept out of the list because FALSE is its proper answer here, and no
        // error code is asked of it.
        EXPECT_FALSE(WinIsWindow(hab_, bad));
    }
    EXPECT_TRUE(Taken().empty()) << "no procedure ran";
}

}  // namespace

namespace {

using WindowTree = pmtest::WindowTest;

TEST_F(WindowTree, ReparentingMovesTheWindowWithItsChildren) {
    HWND first = Make(HWND_OBJECT);
    HWND second = Make(HWND_OBJECT);
    HWND moved = Make(first, 4);
    HWND inner = Make(moved);
    HWND stays = Make(second);
    ASSERT_TRUE(WinSetParent(moved, second, FALSE));
    EXPECT_EQ(WinQueryWindow(moved, QW_PARENT), second);
    // The old parent had only this child and must be left with none.
    EXPECT_EQ(WinQueryWindow(first, QW_TOP), 0u);
    EXPECT_EQ(WinQueryWindow(second, QW_TOP), moved) << "on top of its new siblings";
    EXPECT_EQ(WinQueryWindow(moved, QW_NEXT), stays);
    EXPECT_EQ(WinWindowFromID(second, 4), moved);
    // The inner window was never named in the call: it follows because its own parent moved.
    EXPECT_TRUE(WinIsChild(inner, second));
    // Inside itself or one of its children: refused, nothing moves.
    EXPECT_FALSE(WinSetParent(moved, inner, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_FALSE(WinSetParent(moved, moved, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    // The object window is a fixed root, so it is refused as a window to move, although it serves
    // as a parent.
    EXPECT_FALSE(WinSetParent(HWND_OBJECT, second, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinSetParent(moved, 0x7FFF1234, FALSE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_EQ(WinQueryWindow(moved, QW_PARENT), second);
    // Destroying the new parent takes it along.
    ASSERT_TRUE(WinDestroyWindow(second));
    EXPECT_FALSE(WinIsWindow(hab_, inner));
    EXPECT_TRUE(WinIsWindow(hab_, first));
    WinDestroyWindow(first);
}

TEST_F(WindowTree, AnOwnerThatIsGoneIsNoOwner) {
    HWND owner = Make(HWND_OBJECT);
    // Both are children of the object window, so owner and owned are siblings and destroying the
    // owner does not take the other along as a child.
    HWND owned = Make(HWND_OBJECT);
    ASSERT_TRUE(WinSetOwner(owned, owner));
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), owner);
    ASSERT_TRUE(WinDestroyWindow(owner));
    EXPECT_TRUE(WinIsWindow(hab_, owned)) << "owned windows stay";
    // The link to the destroyed owner answers 0 and not its old handle.
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), 0u);
    EXPECT_FALSE(WinSetOwner(owned, owner));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    // 0 is allowed as an owner and means none, while the dead handle just before it is refused.
    ASSERT_TRUE(WinSetOwner(owned, 0));
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), 0u);
    WinDestroyWindow(owned);
}

}  // namespace
