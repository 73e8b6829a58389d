// Dialog items: WinEnumDlgItem's tab and group order over a window's
// children, and navigation by keys (Tab, arrows, mnemonics) moving the
// focus.
#include "platform/pmwin/dlgitem.h"

#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include "support.h"

namespace {

// Items pass the keys they do not use to their dialog, answer the dialog
// code kept in their QWL_USER and match their text's mnemonic.
MRESULT EXPENTRY ItemProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Sending the key to the parent is what brings keys typed at a focused item to DlgItemChar,
    // through DialogProc.
    if (msg == WM_CHAR) return WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), msg, mp1, mp2);
    // Lets a test change how an item treats keys by setting this window word, without a second
    // class.
    if (msg == WM_QUERYDLGCODE) return MRFROMLONG(WinQueryWindowULong(hwnd, QWL_USER));
    if (msg == WM_MATCHMNEMONIC)
        return MRFROMLONG(tsr::win::TextHasMnemonic(hwnd, SHORT1FROMMP(mp1)));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Keys come here straight from the queue when the dialog has the focus, or sent on by ItemProc
// when an item has it.
MRESULT EXPENTRY DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) return MRFROMLONG(tsr::win::DlgItemChar(hwnd, mp1, mp2));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DlgItem : public pmtest::QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("DlgItemTestDialog"), DialogProc, 0, 0));
        // The 4 extra bytes are the room for the ULONG at QWL_USER that ItemProc answers from.
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("DlgItemTestItem"), ItemProc, 0, 4));
        dlg_ = WinCreateWindow(HWND_DESKTOP, tsr::Psz("DlgItemTestDialog"), tsr::Psz(""),
                               WS_VISIBLE, 10, 10, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(dlg_, 0u);
        // Three groups: a b | c d(disabled) e(hidden) f | g
        a_ = Item("a", WS_TABSTOP | WS_GROUP);
        b_ = Item("b", 0);
        c_ = Item("c", WS_TABSTOP | WS_GROUP);
        d_ = Item("d", WS_TABSTOP | WS_DISABLED);
        e_ = Item("e", WS_TABSTOP, false);
        f_ = Item("f", 0);
        g_ = Item("g", WS_TABSTOP | WS_GROUP);
    }
    void TearDown() override {
        // The handle is still 0 if SetUp stopped early. Destroying the dialog also destroys its
        // items, including those a test added.
        if (dlg_) WinDestroyWindow(dlg_);
        QueueTest::TearDown();
    }

    // A child below the others.
    HWND Item(const char* text, ULONG style, bool visible = true, const char* cls = nullptr) {
        // The class may also be a predefined one such as WC_STATIC, which callers cast to a string
        // pointer; null picks the test's own item class.
        const HWND hwnd = WinCreateWindow(dlg_, tsr::Psz(cls ? cls : "DlgItemTestItem"),
                                          tsr::Psz(text), style | (visible ? WS_VISIBLE : 0), 0, 0,
                                          20, 20, dlg_, HWND_BOTTOM, 0, nullptr, nullptr);
        EXPECT_NE(hwnd, 0u);
        return hwnd;
    }

    // Types a key at the focus window and dispatches what it makes.
    void Key(USHORT fs, USHORT ch, USHORT vk) {
        ASSERT_TRUE(TsrInjectKey(fs, ch, vk));
        QMSG m;
        // Dispatching is what makes the focus move, so this must run before a test looks at Focus.
        // The bound of 100 ends the loop even if messages keep coming.
        for (int i = 0; i < 100 && WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE); ++i)
            WinDispatchMsg(hab_, &m);
    }

    static HWND Focus() { return WinQueryFocus(HWND_DESKTOP); }

    // The item named by its letter; '-' none.
    HWND Named(char name) const {
        // The array must stay in letter order, as the letter is the index: 'c' - 'a' = 2 gives c_.
        // Only 'a' to 'g' and '-' are valid.
        const HWND items[] = {a_, b_, c_, d_, e_, f_, g_};
        return name == '-' ? HWND{0} : items[name - 'a'];
    }

    HWND dlg_ = 0, a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0, g_ = 0;
};

TEST_F(DlgItem, EnumeratesTabAndGroupItemsSkippingHiddenAndDisabledAndWrapping) {
    struct Case {
        char from;  // '-' none
        ULONG code;
        char expected;
    };
    // With no start, next means first and previous means last. From a the next tab item is c, as b
    // has no WS_TABSTOP; from c it is g, past the disabled d, the hidden e and the plain f; from g
    // it wraps to a.
    const Case cases[] = {
        {'-', EDI_FIRSTTABITEM, 'a'},   {'-', EDI_LASTTABITEM, 'g'},
        {'-', EDI_NEXTTABITEM, 'a'},    {'-', EDI_PREVTABITEM, 'g'},
        {'a', EDI_NEXTTABITEM, 'c'},    {'c', EDI_NEXTTABITEM, 'g'},
        {'g', EDI_NEXTTABITEM, 'a'},    {'a', EDI_PREVTABITEM, 'g'},
        {'c', EDI_PREVTABITEM, 'a'},    {'b', EDI_NEXTTABITEM, 'c'},
        {'b', EDI_PREVTABITEM, 'a'},    {'f', EDI_FIRSTTABITEM, 'a'},
        {'a', EDI_NEXTGROUPITEM, 'b'},  {'b', EDI_NEXTGROUPITEM, 'a'},
        {'c', EDI_NEXTGROUPITEM, 'f'},  {'f', EDI_NEXTGROUPITEM, 'c'},
        {'c', EDI_PREVGROUPITEM, 'f'},  {'f', EDI_PREVGROUPITEM, 'c'},
        {'f', EDI_FIRSTGROUPITEM, 'c'}, {'c', EDI_LASTGROUPITEM, 'f'},
        {'d', EDI_FIRSTGROUPITEM, 'c'}, {'e', EDI_NEXTGROUPITEM, 'f'},
        {'g', EDI_NEXTGROUPITEM, 'g'},  {'g', EDI_LASTGROUPITEM, 'g'},
    };
    // Group codes wrap inside the start's group: c and f are the usable items of theirs, so each
    // follows the other, and g, alone, answers itself. A disabled or hidden item can still be the
    // start: from e the next is f.
    for (const Case& c : cases) {
        const HWND from = Named(c.from);
        EXPECT_EQ(WinEnumDlgItem(dlg_, from, c.code), Named(c.expected))
            << "from 0x" << std::hex << from << " code " << c.code;
    }
}

TEST_F(DlgItem, AWindowInsideAnItemStandsForIt) {
    // Inner is a child of c, not of the dialog, so the answers must be those c itself gives: g by
    // tab and f within the group.
    const HWND inner = WinCreateWindow(c_, tsr::Psz("DlgItemTestItem"), tsr::Psz(""), WS_VISIBLE, 0,
                                       0, 5, 5, c_, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(inner, 0u);
    EXPECT_EQ(WinEnumDlgItem(dlg_, inner, EDI_NEXTTABITEM), g_);
    EXPECT_EQ(WinEnumDlgItem(dlg_, inner, EDI_NEXTGROUPITEM), f_);
}

TEST_F(DlgItem, NoTabItemAnswersZero) {
    // d is disabled and e hidden already, so this leaves no usable tab item; the start, a, must
    // not be returned either.
    for (HWND item : {a_, c_, g_}) WinEnableWindow(item, FALSE);
    EXPECT_EQ(WinEnumDlgItem(dlg_, a_, EDI_NEXTTABITEM), 0u);
    EXPECT_EQ(WinEnumDlgItem(dlg_, 0, EDI_FIRSTTABITEM), 0u);
}

TEST_F(DlgItem, RefusesBadHandlesAndCodes) {
    // Reading the last error also resets it, so the codes checked below belong to the calls just
    // before them.
    WinGetLastError(hab_);
    EXPECT_EQ(WinEnumDlgItem(dlg_, a_, EDI_PREVGROUPITEM + 1), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab_)), PMERR_INVALID_FLAG);
    EXPECT_EQ(WinEnumDlgItem(0xDEAD0000, a_, EDI_NEXTTABITEM), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab_)), PMERR_INVALID_HWND);
    EXPECT_EQ(WinEnumDlgItem(dlg_, 0xDEAD0000, EDI_NEXTTABITEM), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab_)), PMERR_INVALID_HWND);
}

TEST_F(DlgItem, NoHelpInstance) {
    EXPECT_EQ(WinQueryHelpInstance(dlg_), 0u);
    EXPECT_EQ(WinQueryHelpInstance(a_), 0u);
}

TEST_F(DlgItem, TabAndBacktabMoveRoundTheTabItems) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    struct Step {
        USHORT fs;
        USHORT vk;
        char focus;
    };
    // Each step starts from the focus the one before left. The key-up step must change nothing, so
    // it expects c again. Down and Right go forward, Up and Left back; with only c and f usable in
    // the group, both directions swap between them.
    const Step steps[] = {
        {KC_VIRTUALKEY, VK_TAB, 'c'},     {KC_VIRTUALKEY, VK_TAB, 'g'},
        {KC_VIRTUALKEY, VK_TAB, 'a'},     {KC_VIRTUALKEY | KC_SHIFT, VK_TAB, 'g'},
        {KC_VIRTUALKEY, VK_BACKTAB, 'c'}, {KC_VIRTUALKEY | KC_KEYUP, VK_TAB, 'c'},
        {KC_VIRTUALKEY, VK_DOWN, 'f'},    {KC_VIRTUALKEY, VK_RIGHT, 'c'},
        {KC_VIRTUALKEY, VK_UP, 'f'},      {KC_VIRTUALKEY, VK_LEFT, 'c'},
    };
    for (const Step& step : steps) {
        Key(step.fs, 0, step.vk);
        EXPECT_EQ(Focus(), Named(step.focus)) << "vk " << step.vk << " fs " << step.fs;
    }
}

TEST_F(DlgItem, ArrowsStayInTheGroup) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, g_));
    Key(KC_VIRTUALKEY, 0, VK_DOWN);
    EXPECT_EQ(Focus(), g_);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    // Arrows reach b although it is no tab stop, while g above, alone in its group, keeps the
    // focus.
    Key(KC_VIRTUALKEY, 0, VK_DOWN);
    EXPECT_EQ(Focus(), b_);
}

TEST_F(DlgItem, AStaticsMnemonicMovesToTheNextTabItem) {
    // The static is no tab stop itself, so its mnemonic must pass the focus on to the item created
    // right after it.
    Item("~Name:", SS_TEXT | DT_MNEMONIC, true, reinterpret_cast<const char*>(WC_STATIC));
    const HWND name = Item("", WS_TABSTOP | WS_GROUP);
    const HWND go = Item("~Go", WS_TABSTOP);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    Key(KC_CHAR, 'n', 0);
    EXPECT_EQ(Focus(), name);
    // Case does not matter: 'n' matched "~Name:" above, and 'G' matches here. A letter that no
    // item marks, such as 'z', leaves the focus alone.
    Key(KC_CHAR, 'G', 0);
    EXPECT_EQ(Focus(), go);
    Key(KC_CHAR, 'z', 0);
    EXPECT_EQ(Focus(), go);
}

TEST_F(DlgItem, AFieldThatTakesCharsNeedsAlt) {
    const HWND go = Item("~Go", WS_TABSTOP);
    // Makes a answer WM_QUERYDLGCODE as an entry field, so a plain 'g' is text for it and only
    // Alt+g is taken as a mnemonic.
    WinSetWindowULong(a_, QWL_USER, DLGC_ENTRYFIELD);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    Key(KC_CHAR, 'g', 0);
    EXPECT_EQ(Focus(), a_);
    Key(KC_CHAR | KC_ALT, 'g', 0);
    EXPECT_EQ(Focus(), go);
}

TEST_F(DlgItem, AStaticWithoutMnemonicStyleDoesNotMatch) {
    Item("~Name:", SS_TEXT, true, reinterpret_cast<const char*>(WC_STATIC));
    // Gives the focus somewhere to go, so that a wrong match of the static would show.
    Item("", WS_TABSTOP);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    Key(KC_CHAR, 'n', 0);
    EXPECT_EQ(Focus(), a_);
}

TEST_F(DlgItem, TabFromTheDialogItselfGoesToTheFirstTabItem) {
    // The key goes straight to DialogProc and there is no item to start from, so Tab picks the
    // first tab item and Backtab the last, like the '-' cases of the enumeration.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, dlg_));
    Key(KC_VIRTUALKEY, 0, VK_TAB);
    EXPECT_EQ(Focus(), a_);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, dlg_));
    Key(KC_VIRTUALKEY, 0, VK_BACKTAB);
    EXPECT_EQ(Focus(), g_);
}

TEST_F(DlgItem, MnemonicsOfHiddenAndDisabledItemsDoNotMatch) {
    // The disabled and hidden matches come before the usable one, so a search that stopped at
    // either would not end at gate. Item g has no '~' in its text and so has no mnemonic.
    Item("~Go", WS_TABSTOP | WS_DISABLED);
    Item("~Gone", WS_TABSTOP, false);
    const HWND gate = Item("~Gate", WS_TABSTOP);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a_));
    Key(KC_CHAR, 'g', 0);
    EXPECT_EQ(Focus(), gate);
}

}  // namespace
