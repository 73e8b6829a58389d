// Position, size, z-order, visibility and enabling, by the messages they
// send and the positions they leave.
#include <os2/tsrstr.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "recorder.h"

using pmtest::Recorder;
using pmtest::Seen;
using pmtest::WindowTest;

namespace {

using WindowPos = WindowTest;

// Packs a size as WM_SIZE carries it, width in the low 16 bits and height in the high: 120 by 60
// gives 60 * 65536 + 120 = 3932280.
ULONG Sizes(LONG cx, LONG cy) { return LONGFROMMP(MPFROM2SHORT(cx, cy)); }

TEST_F(WindowPos, EachChangeSendsItsMessages) {
    // One request and its outcome. Values that the flags do not use are mostly 0, and "nothing
    // asked" passes 99 for all four to show that they are ignored. The flags in the result are not
    // those of the request: they say whether the window is shown or hidden afterwards.
    struct Case {
        const char* what;
        LONG x, y, cx, cy;
        ULONG fl;
        // Empty when the request changes nothing: the same size, the same place, or hiding a
        // hidden window. The size comes before the move and the move before the show, however the
        // flags are combined.
        std::vector<ULONG> msgs;  // in order
        struct {
            ULONG fl;
            LONG x, y, cx, cy;
        } after;
    };
    // Every case starts from a hidden window 100 x 50 at (10, 20).
    const Case cases[] = {
        {"size", 0, 0, 30, 40, SWP_SIZE, {WM_SIZE}, {SWP_HIDE, 10, 20, 30, 40}},
        {"same size", 0, 0, 100, 50, SWP_SIZE, {}, {SWP_HIDE, 10, 20, 100, 50}},
        {"move", -5, 7, 0, 0, SWP_MOVE, {WM_MOVE}, {SWP_HIDE, -5, 7, 100, 50}},
        {"same place", 10, 20, 0, 0, SWP_MOVE, {}, {SWP_HIDE, 10, 20, 100, 50}},
        {"move and size",
         1,
         2,
         3,
         4,
         SWP_MOVE | SWP_SIZE,
         {WM_SIZE, WM_MOVE},
         {SWP_HIDE, 1, 2, 3, 4}},
        {"show", 0, 0, 0, 0, SWP_SHOW, {WM_SHOW}, {SWP_SHOW, 10, 20, 100, 50}},
        {"hide while hidden", 0, 0, 0, 0, SWP_HIDE, {}, {SWP_HIDE, 10, 20, 100, 50}},
        {"all with no redraw",
         0,
         0,
         1,
         1,
         SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_NOREDRAW,
         {WM_SIZE, WM_MOVE, WM_SHOW},
         {SWP_SHOW, 0, 0, 1, 1}},
        {"nothing asked", 99, 99, 99, 99, 0, {}, {SWP_HIDE, 10, 20, 100, 50}},
    };
    for (const Case& c : cases) {
        // A fresh window for each case keeps one case's changes from the next. The WM_DESTROY of
        // the last case is recorded after its Taken(), so the lists only match because Make leaves
        // no older messages behind.
        HWND hwnd = Make(HWND_DESKTOP, 0, 0, 10, 20, 100, 50);
        ASSERT_TRUE(WinSetWindowPos(hwnd, 0, c.x, c.y, c.cx, c.cy, c.fl)) << c.what;
        std::vector<ULONG> msgs;
        // Only the message numbers are compared here; what WM_SIZE carries is checked in the next
        // test.
        for (const Seen& seen : Taken()) msgs.push_back(seen.msg);
        EXPECT_EQ(msgs, c.msgs) << c.what;
        SWP swp;
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ(swp.fl, c.after.fl) << c.what;
        EXPECT_EQ(swp.x, c.after.x) << c.what;
        EXPECT_EQ(swp.y, c.after.y) << c.what;
        EXPECT_EQ(swp.cx, c.after.cx) << c.what;
        EXPECT_EQ(swp.cy, c.after.cy) << c.what;
        EXPECT_EQ(swp.hwnd, hwnd) << c.what;
        WinDestroyWindow(hwnd);
    }
}

TEST_F(WindowPos, SizeCarriesTheOldAndTheNewSize) {
    HWND hwnd = Make(HWND_DESKTOP, 0, 0, 0, 0, 100, 50);
    ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 0, 0, 120, 60, SWP_SIZE));
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, WM_SIZE, Sizes(100, 50), Sizes(120, 60)}}));
    WinDestroyWindow(hwnd);
}

TEST_F(WindowPos, MoveIsSentOnlyToClassesThatAskForIt) {
    // Registered with no class style but with the same procedure as the recorder's class, so a
    // missing WM_MOVE can only be due to the style.
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestNoMoveNotify"), Recorder::Proc, 0, 0));
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TestNoMoveNotify"), tsr::Psz(""), 0, 0, 0,
                                0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
    Taken();
    ASSERT_TRUE(WinSetWindowPos(hwnd, 0, 5, 5, 0, 0, SWP_MOVE));
    EXPECT_TRUE(Taken().empty());
    SWP swp;
    // The window did move; only the notice was left out.
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 5);
    WinDestroyWindow(hwnd);
}

// A window's own rectangle starts at its origin, wherever the window lies.
TEST_F(WindowPos, WindowRectIsInTheWindowsOwnCoordinates) {
    HWND hwnd = Make(HWND_DESKTOP, 0, 0, 30, 40, 120, 80);
    // Starting from -1 shows that the zeros are written by the call.
    RECTL rect{-1, -1, -1, -1};
    ASSERT_TRUE(WinQueryWindowRect(hwnd, &rect));
    EXPECT_EQ(rect.xLeft, 0);
    EXPECT_EQ(rect.yBottom, 0);
    EXPECT_EQ(rect.xRight, 120);
    EXPECT_EQ(rect.yTop, 80);
    WinDestroyWindow(hwnd);
    EXPECT_FALSE(WinQueryWindowRect(hwnd, &rect));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(WindowPos, ZOrder) {
    HWND parent = Make(HWND_OBJECT);
    HWND a = Make(parent);
    HWND b = Make(parent);
    HWND c = Make(parent);  // from the top: c, b, a
    // Walks from the topmost child down through QW_NEXT until it gives 0, so each check reads the
    // real sibling links.
    auto order = [&] {
        std::vector<HWND> seen;
        for (HWND w = WinQueryWindow(parent, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT))
            seen.push_back(w);
        return seen;
    };
    ASSERT_EQ(order(), (std::vector<HWND>{c, b, a}));
    // Moving behind a sibling means directly below it, so c goes from the top to the bottom.
    ASSERT_TRUE(WinSetWindowPos(c, a, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    ASSERT_TRUE(WinSetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    ASSERT_TRUE(WinSetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    // Three requests that change nothing, and all succeed: to the bottom when already there,
    // behind itself, and behind the sibling it already follows. Moving a window behind itself
    // needs care, since unlinking it first would lose the place to insert at.
    ASSERT_TRUE(WinSetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(WinSetWindowPos(a, a, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), b);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(a, &swp));
    // The position names the sibling directly above, or HWND_TOP for the topmost window.
    EXPECT_EQ(swp.hwndInsertBehind, c);
    ASSERT_TRUE(WinQueryWindowPos(c, &swp));
    EXPECT_EQ(swp.hwndInsertBehind, HWND_TOP);
    // Behind a window that is no sibling: refused, the order stays.
    EXPECT_FALSE(WinSetWindowPos(a, parent, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    EXPECT_TRUE(Taken().empty()) << "reordering sends nothing";
    WinDestroyWindow(parent);
}

TEST_F(WindowPos, BadRequestsAreRefused) {
    HWND hwnd = Make(HWND_DESKTOP, 0, 0, 0, 0, 10, 10);
    // A flag the call does not know is refused and not ignored.
    EXPECT_FALSE(WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, 0x8000));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_FLAG});
    EXPECT_FALSE(WinSetWindowPos(hwnd, 0, 0, 0, -1, 5, SWP_SIZE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    // The desktop's position can be queried but not set.
    EXPECT_FALSE(WinSetWindowPos(HWND_DESKTOP, 0, 0, 0, 5, 5, SWP_SIZE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
    EXPECT_FALSE(WinQueryWindowPos(hwnd, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    EXPECT_FALSE(WinQueryWindowRect(hwnd, nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    // The width of -1 is refused at creation just as when sizing, and before WM_CREATE is sent, as
    // the empty record below shows.
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""), 0, 0, 0,
                              -1, 0, 0, HWND_TOP, 0, nullptr, nullptr),
              0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_TRUE(Taken().empty());
    WinDestroyWindow(hwnd);
}

TEST_F(WindowPos, ShowingAndVisibilityThroughTheParents) {
    HWND parent = Make(HWND_DESKTOP);
    HWND child = Make(parent, 0, WS_VISIBLE);
    EXPECT_FALSE(WinIsWindowVisible(child)) << "its parent is hidden";
    ASSERT_TRUE(WinShowWindow(parent, TRUE));
    EXPECT_TRUE(WinIsWindowVisible(child));
    // Showing a window that is already shown succeeds and sends nothing, so a single WM_SHOW with
    // TRUE is expected below.
    ASSERT_TRUE(WinShowWindow(parent, TRUE));
    ASSERT_TRUE(WinShowWindow(parent, FALSE));
    // The child gets no message although its visibility changed twice: only the window named in
    // the call is told.
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{{parent, WM_SHOW, TRUE, 0}, {parent, WM_SHOW, FALSE, 0}}));
    EXPECT_FALSE(WinIsWindowVisible(parent));
    // Hiding the parent leaves the child's own style bit set, so the child comes back when the
    // parent is shown again.
    EXPECT_EQ(WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE, WS_VISIBLE);
    WinDestroyWindow(parent);
}

TEST_F(WindowPos, EnablingSendsEnableOnChange) {
    HWND hwnd = Make(HWND_OBJECT);
    EXPECT_TRUE(WinIsWindowEnabled(hwnd));
    ASSERT_TRUE(WinEnableWindow(hwnd, FALSE));
    EXPECT_FALSE(WinIsWindowEnabled(hwnd));
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED, WS_DISABLED);
    ASSERT_TRUE(WinEnableWindow(hwnd, FALSE));
    // Nonzero values count as TRUE, and the message carries TRUE itself, not the 7. The repeated
    // disabling just before sends nothing, which leaves two messages in all.
    ASSERT_TRUE(WinEnableWindow(hwnd, 7));
    EXPECT_TRUE(WinIsWindowEnabled(hwnd));
    EXPECT_EQ(Taken(),
              (std::vector<Seen>{{hwnd, WM_ENABLE, FALSE, 0}, {hwnd, WM_ENABLE, TRUE, 0}}));
    // The style alone disables a window from its creation, without a call to WinEnableWindow.
    HWND disabled = Make(HWND_OBJECT, 0, WS_DISABLED);
    EXPECT_FALSE(WinIsWindowEnabled(disabled));
    WinDestroyWindow(hwnd);
    WinDestroyWindow(disabled);
}

}  // namespace

// Programs written for the platform rely on the order of the records' fields
// (aggregate initialisers, copies of parts): SWP and CREATESTRUCT keep it.
TEST(WindowRecords, FieldsStandInThePlatformsOrder) {
    // The height stands before the width and y before x, so an initialiser written in the usual x,
    // y, cx, cy order would fill the wrong fields. Fields of four bytes give these offsets, and
    // the size of 36 leaves 8 bytes after hwnd.
    EXPECT_EQ(offsetof(SWP, fl), 0u);
    EXPECT_EQ(offsetof(SWP, cy), 4u);
    EXPECT_EQ(offsetof(SWP, cx), 8u);
    EXPECT_EQ(offsetof(SWP, y), 12u);
    EXPECT_EQ(offsetof(SWP, x), 16u);
    EXPECT_EQ(offsetof(SWP, hwndInsertBehind), 20u);
    EXPECT_EQ(offsetof(SWP, hwnd), 24u);
    EXPECT_EQ(sizeof(SWP), 36u);
    // This record holds pointers, whose size moves the later offsets, so the order is checked and
    // not fixed numbers. Listed in the expected order, the offsets must rise, and the first must
    // be 0 so that nothing stands before pPresParams.
    const size_t create[] = {
        offsetof(CREATESTRUCT, pPresParams), offsetof(CREATESTRUCT, pCtlData),
        offsetof(CREATESTRUCT, id),          offsetof(CREATESTRUCT, hwndInsertBehind),
        offsetof(CREATESTRUCT, hwndOwner),   offsetof(CREATESTRUCT, cy),
        offsetof(CREATESTRUCT, cx),          offsetof(CREATESTRUCT, y),
        offsetof(CREATESTRUCT, x),           offsetof(CREATESTRUCT, flStyle),
        offsetof(CREATESTRUCT, pszText),     offsetof(CREATESTRUCT, pszClass),
        offsetof(CREATESTRUCT, hwndParent)};
    EXPECT_TRUE(std::is_sorted(std::begin(create), std::end(create)));
    EXPECT_EQ(create[0], 0u);
}
