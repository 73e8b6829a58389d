// The image button: layout, images per state on the screen, push, toggle
// and radio behaviour by injected mouse and keys, owner notifications, and
// bad input.
#include <os2/pmgpi.h>
#include <os2/pmwin.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>
#include <tessera/imagebutton.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "child.h"
#include "library/controls/imgbtnimp.h"
#include "tests/library/window/winsupport.h"

namespace {

constexpr ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Where the owner's window sits on the screen, and its button's place.
constexpr LONG kOwnerX = 100, kOwnerY = 100, kButtonX = 10, kButtonY = 10;

struct Note {
    ULONG msg;
    USHORT id;
    USHORT high;
    ULONG mp2;
};

// What the owner's procedure received by send, and a button it destroys on
// its first notification (0: none).
std::vector<Note> sentToOwner;
HWND destroyOnNotify = 0;

MRESULT EXPENTRY OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND || msg == WM_HELP || msg == WM_SYSCOMMAND) {
        sentToOwner.push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
                               static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2))});
        if (destroyOnNotify) {
            HWND doomed = destroyOnNotify;
            destroyOnNotify = 0;
            WinDestroyWindow(doomed);
        }
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class ImageButtonTest : public wintest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(TsrInjectMouse(0, 0, 0));
        ASSERT_TRUE(WinRegisterClass(hab, tsr::Psz("IbOwner"), OwnerProc, 0, 0));
        owner = WinCreateWindow(HWND_DESKTOP, tsr::Psz("IbOwner"), nullptr, WS_VISIBLE, kOwnerX,
                                kOwnerY, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
        ASSERT_NE(owner, 0u);
        sentToOwner.clear();
        destroyOnNotify = 0;
    }
    void TearDown() override {
        for (HBITMAP hbm : bitmaps) GpiDeleteBitmap(hbm);
        WinDestroyWindow(owner);
        WindowTest::TearDown();
    }

    // Buttons follow each other in dialog order, as a dialog creates them.
    HWND Button(ULONG style, const char* text = "", const wImgBtnCtlData* data = nullptr,
                LONG x = kButtonX, LONG cx = 60, LONG cy = 40, USHORT id = 7) {
        return WinCreateWindow(owner, tsr::Psz("IMAGEBUTTON"), tsr::Psz(text), style | WS_VISIBLE,
                               x, kButtonY, cx, cy, owner, HWND_BOTTOM, id,
                               const_cast<wImgBtnCtlData*>(data), nullptr);
    }
    static wImgBtnImp* Imp(HWND hwnd) {
        return static_cast<wImgBtnImp*>(WinQueryWindowPtr(hwnd, 12));
    }

    // A solid bitmap of cx x cy pels.
    HBITMAP Solid(LONG cx, LONG cy, ULONG rgb) {
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = cx;
        header.cy = cy;
        header.cPlanes = 1;
        header.cBitCount = 24;
        const size_t row = (cx * 3 + 3) / 4 * 4;
        std::vector<BYTE> bits(row * cy);
        for (LONG y = 0; y < cy; ++y)
            for (LONG x = 0; x < cx; ++x) {
                bits[y * row + x * 3] = BYTE(rgb);
                bits[y * row + x * 3 + 1] = BYTE(rgb >> 8);
                bits[y * row + x * 3 + 2] = BYTE(rgb >> 16);
            }
        HPS hps = WinGetPS(HWND_DESKTOP);
        HBITMAP hbm = GpiCreateBitmap(hps, &header, CBM_INIT, bits.data(),
                                      reinterpret_cast<PBITMAPINFO2>(&header));
        WinReleasePS(hps);
        EXPECT_NE(hbm, 0u);
        bitmaps.push_back(hbm);
        return hbm;
    }

    // Dispatches what the queue holds for the buttons; the owner's posted
    // notifications stay for Posted.
    void Pump() {
        QMSG q{};
        for (int i = 0; i < 500 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++i) {
            if (q.hwnd == owner && (q.msg == WM_COMMAND || q.msg == WM_CONTROL ||
                                    q.msg == WM_HELP || q.msg == WM_SYSCOMMAND)) {
                posted.push_back({q.msg, SHORT1FROMMP(q.mp1), SHORT2FROMMP(q.mp1),
                                  static_cast<ULONG>(reinterpret_cast<uintptr_t>(q.mp2))});
                continue;
            }
            WinDispatchMsg(hab, &q);
        }
    }
    // The notifications posted to the owner since the last call.
    std::vector<Note> Posted() {
        Pump();
        std::vector<Note> taken;
        taken.swap(posted);
        return taken;
    }

    // Button 1 pressed and released at (x, y) of the button hwnd.
    void Click(HWND hwnd, LONG x, LONG y) { Press(hwnd, x, y), Release(hwnd, x, y); }
    void Press(HWND hwnd, LONG x, LONG y) { Mouse(hwnd, x, y, TSR_BUTTON1); }
    void Release(HWND hwnd, LONG x, LONG y) { Mouse(hwnd, x, y, 0); }
    void Mouse(HWND hwnd, LONG x, LONG y, ULONG buttons) {
        POINTL pt{x, y};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
        ASSERT_TRUE(TsrInjectMouse(pt.x, pt.y, buttons));
        Pump();
    }
    void Key(HWND hwnd, USHORT vkey, bool up) {
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, hwnd));
        ASSERT_TRUE(TsrInjectKey(KC_VIRTUALKEY | (up ? KC_KEYUP : 0), 0, vkey));
        Pump();
    }
    void Tap(HWND hwnd, USHORT vkey) { Key(hwnd, vkey, false), Key(hwnd, vkey, true); }

    static ULONG Pel(HWND hwnd, LONG x, LONG y) {
        WinUpdateWindow(hwnd);
        POINTL pt{x, y};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
        ULONG rgb = 0;
        EXPECT_TRUE(TsrQueryPel(pt.x, pt.y, &rgb));
        return rgb;
    }
    static long Send(HWND hwnd, ULONG msg, uintptr_t mp1 = 0) {
        return static_cast<long>(reinterpret_cast<intptr_t>(
            WinSendMsg(hwnd, msg, reinterpret_cast<MPARAM>(mp1), nullptr)));
    }

    HWND owner = 0;
    std::vector<HBITMAP> bitmaps;
    std::vector<Note> posted;
};

bool operator==(const Note& a, const Note& b) {
    return a.msg == b.msg && a.id == b.id && a.high == b.high && a.mp2 == b.mp2;
}

void PrintTo(const Note& n, std::ostream* os) {
    *os << "{msg " << n.msg << ", id " << n.id << ", high " << n.high << ", mp2 " << n.mp2 << "}";
}

const Note kMouseUp{WM_COMMAND, 7, 0, 0x10001}, kMouseDown{WM_COMMAND, 7, 1, 0x10001};
const Note kKeyUp{WM_COMMAND, 7, 0, 1}, kKeyDown{WM_COMMAND, 7, 1, 1};

TEST_F(ImageButtonTest, TheClassIsRegisteredForTheThread) {
    EXPECT_EQ(WPCONTROLREGISTERED("IMAGEBUTTON"), 1u);
    HWND hwnd = Button(0);
    ASSERT_NE(hwnd, 0u);
    EXPECT_NE(Imp(hwnd), nullptr);
    EXPECT_EQ(Send(hwnd, WM_QUERYDLGCODE), 2);
}

TEST_F(ImageButtonTest, ATwoLetterTextIsMeasuredCentredAtTheBottomInsideTheInset) {
    HWND hwnd = Button(0, "OK", nullptr, kButtonX, 60, 30);
    ASSERT_NE(hwnd, 0u);
    const RECTL t = Imp(hwnd)->TextRect(), f = Imp(hwnd)->FaceRect();
    EXPECT_EQ(t.yBottom, 6);
    EXPECT_GT(t.xLeft, 7);
    EXPECT_LT(t.xRight, 52);
    EXPECT_LE(std::abs((t.xLeft - 7) - (52 - t.xRight)), 1);  // centred
    EXPECT_LE(t.yTop, 29);
    EXPECT_EQ(f.xLeft, 0);
    EXPECT_EQ(f.yBottom, 0);
    EXPECT_EQ(f.xRight, 59);
    EXPECT_EQ(f.yTop, 29);
}

TEST_F(ImageButtonTest, AnImageWiderThanTheSpaceIsCroppedToItsMiddle) {
    // Button width 40 (right - left of 0..40) leaves 30 pels for a 40-pel image.
    HWND hwnd = Button(0, "", nullptr, kButtonX, 41, 60);
    ASSERT_NE(hwnd, 0u);
    RECTL source{};
    POINTL at{};
    Imp(hwnd)->CalcImagePos(source, at, SIZEL{40, 20}, SIZEL{0, 0});
    EXPECT_EQ(source.xLeft, 5);
    EXPECT_EQ(source.xRight, 34);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(source.yBottom, 0);  // 20 fits in the height
    EXPECT_EQ(source.yTop, 20);
}

TEST_F(ImageButtonTest, EachStateShowsItsImage) {
    wImgBtnCtlData data;
    data.images[wImgNormal] = Solid(20, 20, kRed);
    data.images[wImgPressed] = Solid(20, 20, kGreen);
    data.images[wImgDisabled] = Solid(20, 20, kBlue);
    HWND hwnd = Button(IBS_TOGGLE, "", &data);
    ASSERT_NE(hwnd, 0u);
    const POINTL at = Imp(hwnd)->ImagePosition(wImgNormal);
    EXPECT_EQ(Pel(hwnd, at.x + 10, at.y + 10), kRed);
    Send(hwnd, BM_CLICK);
    EXPECT_EQ(Pel(hwnd, at.x + 11, at.y + 9), kGreen);  // the pressed image moves by (1, -1)
    Send(hwnd, BM_CLICK);
    WinEnableWindow(hwnd, FALSE);
    EXPECT_EQ(Pel(hwnd, at.x + 10, at.y + 10), kBlue);
}

TEST_F(ImageButtonTest, MovingOutOfAPressedButtonShowsItUpAndReleasingOutsidePostsNothing) {
    wImgBtnCtlData data;
    data.images[wImgNormal] = Solid(20, 20, kRed);
    data.images[wImgPressed] = Solid(20, 20, kGreen);
    HWND hwnd = Button(0, "", &data);
    const POINTL at = Imp(hwnd)->ImagePosition(wImgNormal);
    Press(hwnd, 30, 20);
    EXPECT_EQ(Pel(hwnd, at.x + 11, at.y + 9), kGreen);
    Mouse(hwnd, 200, 20, TSR_BUTTON1);
    EXPECT_EQ(Pel(hwnd, at.x + 10, at.y + 10), kRed);
    Mouse(hwnd, 30, 20, TSR_BUTTON1);
    EXPECT_EQ(Pel(hwnd, at.x + 11, at.y + 9), kGreen);
    Mouse(hwnd, 200, 20, TSR_BUTTON1);
    Release(hwnd, 200, 20);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(Imp(hwnd)->State(), wImgBtnImp::stateUp);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ImageButtonTest, MouseClicksNotifyTheOwnerWithTheStateAfterTheClick) {
    struct Case {
        ULONG style;
        std::vector<Note> first, second;
    };
    const Case cases[] = {
        {0, {kMouseUp}, {kMouseUp}},
        {IBS_TOGGLE, {kMouseDown}, {kMouseUp}},
        {IBS_TOGGLE | IBS_HELP, {{WM_HELP, 7, 1, 0x10001}}, {{WM_HELP, 7, 0, 0x10001}}},
        {IBS_SYSCOMMAND, {{WM_SYSCOMMAND, 7, 0, 0x10001}}, {{WM_SYSCOMMAND, 7, 0, 0x10001}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND hwnd = Button(c.style);
        Click(hwnd, 30, 20);
        EXPECT_EQ(Posted(), c.first);
        Click(hwnd, 45, 20);  // far enough from the first not to be a double click
        EXPECT_EQ(Posted(), c.second);
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
        WinDestroyWindow(hwnd);
    }
}

TEST_F(ImageButtonTest, ADoubleClickNotifiesTheOwnerWithWmControl) {
    HWND hwnd = Button(0);
    Click(hwnd, 30, 20);
    Click(hwnd, 30, 20);
    EXPECT_EQ(Posted(), (std::vector<Note>{kMouseUp, {WM_CONTROL, 7, 2, 0}}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ImageButtonTest, TheRadioGroupKeepsOneMemberDown) {
    const ULONG radio = IBS_RADIO | IBS_TOGGLE;
    HWND a = Button(radio | WS_GROUP, "", nullptr, 10, 60, 40, 7);
    HWND b = Button(radio, "", nullptr, 80, 60, 40, 8);
    HWND c = Button(radio, "", nullptr, 150, 60, 40, 9);
    EXPECT_EQ(Send(a, BM_QUERYCHECKINDEX), -1);
    Click(a, 30, 20);
    EXPECT_EQ(Posted(), (std::vector<Note>{kMouseDown}));
    Click(b, 30, 20);  // clicks a up without notifying a's owner
    EXPECT_EQ(Posted(), (std::vector<Note>{{WM_COMMAND, 8, 1, 0x10001}}));
    EXPECT_EQ(Send(a, BM_QUERYCHECK), 0);
    EXPECT_EQ(Send(b, BM_QUERYCHECK), 1);
    EXPECT_EQ(Send(c, BM_QUERYCHECKINDEX), 1);
    Click(b, 45, 20);  // already down: nothing
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(Send(b, BM_QUERYCHECK), 1);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ImageButtonTest, SpaceNotifiesOnceOnReleaseAndIgnoresRepeats) {
    HWND hwnd = Button(0);
    Key(hwnd, VK_SPACE, false);
    Key(hwnd, VK_SPACE, false);  // auto-repeat
    EXPECT_EQ(Send(hwnd, BM_QUERYCHECK), 1);
    EXPECT_TRUE(Posted().empty());
    Key(hwnd, VK_SPACE, true);
    // Up again before the owner hears of it, as after a mouse click.
    EXPECT_EQ(Posted(), (std::vector<Note>{kKeyUp}));
    EXPECT_EQ(Imp(hwnd)->State(), wImgBtnImp::stateUp);
}

TEST_F(ImageButtonTest, SpaceOnADownRadioMemberLeavesTheNextPressWorking) {
    const ULONG radio = IBS_RADIO | IBS_TOGGLE;
    HWND a = Button(radio | WS_GROUP, "", nullptr, 10, 60, 40, 7);
    HWND b = Button(radio, "", nullptr, 80, 60, 40, 8);
    Tap(a, VK_SPACE);
    EXPECT_EQ(Posted(), (std::vector<Note>{kKeyDown}));
    Tap(a, VK_SPACE);  // already down: nothing
    EXPECT_TRUE(Posted().empty());
    Send(b, BM_CLICK);  // a goes up through the group
    EXPECT_EQ(Send(a, BM_QUERYCHECK), 0);
    Tap(a, VK_SPACE);
    EXPECT_EQ(Posted(), (std::vector<Note>{kKeyDown}));
    EXPECT_EQ(Send(a, BM_QUERYCHECK), 1);
    EXPECT_EQ(Imp(a)->State(), wImgBtnImp::stateDown);
}

TEST_F(ImageButtonTest, EnterActsOnlyOnADefaultButton) {
    HWND plain = Button(0);
    Tap(plain, VK_ENTER);
    EXPECT_TRUE(Posted().empty());
    HWND deflt = Button(IBS_DEFAULT, "", nullptr, 80);
    Tap(deflt, VK_ENTER);
    EXPECT_EQ(Posted(), (std::vector<Note>{kKeyUp}));
}

TEST_F(ImageButtonTest, BmClickSendsTheStateAsUpAndIsRefusedWhenDisabled) {
    HWND hwnd = Button(IBS_TOGGLE);
    Send(hwnd, BM_CLICK);
    EXPECT_EQ(sentToOwner, (std::vector<Note>{{WM_COMMAND, 7, 0, 1}}));
    WinEnableWindow(hwnd, FALSE);
    Send(hwnd, BM_CLICK);
    EXPECT_EQ(sentToOwner.size(), 1u);
    EXPECT_EQ(Send(hwnd, BM_QUERYCHECK), 1);
    Click(hwnd, 30, 20);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ImageButtonTest, MnemonicsMatchTheCapitalLetterAfterTheTilde) {
    HWND capital = Button(0, "~Open");
    HWND small = Button(0, "~open", nullptr, 80);
    EXPECT_EQ(Send(capital, WM_MATCHMNEMONIC, 'o'), 1);
    EXPECT_EQ(Send(capital, WM_MATCHMNEMONIC, 'O'), 1);
    EXPECT_EQ(Send(capital, WM_MATCHMNEMONIC, 'p'), 0);
    EXPECT_EQ(Send(small, WM_MATCHMNEMONIC, 'o'), 0);
    EXPECT_EQ(Send(small, WM_MATCHMNEMONIC, 'O'), 0);
}

TEST_F(ImageButtonTest, SetDefaultThickensTheFrame) {
    HWND hwnd = Button(0);
    const LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
    EXPECT_EQ(Pel(hwnd, 1, 20), static_cast<ULONG>(light));
    EXPECT_EQ(Send(hwnd, BM_SETDEFAULT, 1), 1);
    EXPECT_EQ(Pel(hwnd, 1, 20), 0u);
    EXPECT_EQ(Send(hwnd, BM_SETDEFAULT, 0), 1);
    EXPECT_EQ(Pel(hwnd, 1, 20), static_cast<ULONG>(light));
}

TEST_F(ImageButtonTest, CreationDataOfAnotherLengthFailsTheCreation) {
    wImgBtnCtlData data;
    data.length = 12;
    EXPECT_EQ(Button(0, "", &data), 0u);
}

TEST_F(ImageButtonTest, ImagesThatAreNoBitmapsAreNeitherLaidOutNorDrawn) {
    wImgBtnCtlData data;
    data.images[wImgNormal] = 0xDEAD;
    data.images[wImgPressed] = 0xBEEF;
    HWND hwnd = Button(0, "A", &data);
    ASSERT_NE(hwnd, 0u);
    const LONG middle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
    EXPECT_EQ(Pel(hwnd, 30, 30), static_cast<ULONG>(middle));
    Send(hwnd, BM_CLICK);
    EXPECT_EQ(Pel(hwnd, 30, 30), static_cast<ULONG>(middle));
}

TEST_F(ImageButtonTest, AButtonDestroyedInItsOwnNotificationIsLeftAlone) {
    for (ULONG style : {0UL, IBS_TOGGLE, IBS_RADIO | IBS_TOGGLE}) {
        HWND hwnd = Button(style);
        destroyOnNotify = hwnd;
        EXPECT_EQ(Send(hwnd, BM_CLICK), 0);
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
    }
}

TEST_F(ImageButtonTest, NewImagesResizeAnAutoSizingButton) {
    struct Case {
        ULONG style;
        LONG cx, cy;
    };
    // A 32 x 32 image without text: below it 32 + 18 wide and 32 + 18 + 4
    // high; beside it 32 + 18 + 4 wide and 32 + 18 high.
    const Case cases[] = {{IBS_AUTOSIZE, 50, 54}, {IBS_AUTOSIZE | IBS_TEXTRIGHT, 54, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND hwnd = Button(c.style);
        wImgBtnCtlData data;
        data.images[wImgNormal] = Solid(32, 32, kRed);
        WNDPARAMS params{};
        params.fsStatus = WPM_CTLDATA;
        params.cbCtlData = sizeof data;
        params.pCtlData = &data;
        EXPECT_EQ(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &params, nullptr), nullptr);
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ(swp.cx, c.cx);
        EXPECT_EQ(swp.cy, c.cy);
        EXPECT_EQ(Pel(hwnd, 25, 25), kRed);
        WinDestroyWindow(hwnd);
    }
}

TEST_F(ImageButtonTest, IconsAreDrawnAsPointersOfTheSystemIconSize) {
    wImgBtnCtlData data;
    data.images[wImgNormal] = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    HWND hwnd = Button(IBS_ICONS, "", &data, kButtonX, cx + 12, cy + 12);
    ASSERT_NE(hwnd, 0u);
    const RECTL source = Imp(hwnd)->ImageSource(wImgNormal);
    EXPECT_EQ(source.xRight, cx);
    EXPECT_EQ(source.yTop, cy);
    const LONG middle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
    int changed = 0;
    const POINTL at = Imp(hwnd)->ImagePosition(wImgNormal);
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x) changed += Pel(hwnd, at.x + x, at.y + y) != ULONG(middle);
    EXPECT_GT(changed, 0);
}

TEST_F(ImageButtonTest, TabAndArrowsMoveTheFocus) {
    const ULONG radio = IBS_RADIO | IBS_TOGGLE | WS_TABSTOP;
    HWND a = Button(radio | WS_GROUP, "", nullptr, 10, 60, 40, 7);
    HWND b = Button(radio, "", nullptr, 80, 60, 40, 8);
    HWND c = Button(WS_TABSTOP | WS_GROUP, "", nullptr, 150, 60, 40, 9);
    Key(a, VK_RIGHT, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
    Key(b, VK_DOWN, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);  // the group wraps
    Key(a, VK_LEFT, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
    Key(b, VK_TAB, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c);
    Key(c, VK_TAB, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a);
    Key(a, VK_BACKTAB, false);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(ImageButtonTest, TheTextIsDrawnAndHalftonedWhenDisabled) {
    HWND hwnd = Button(0, "~Go", nullptr, kButtonX, 60, 30);
    const RECTL t = Imp(hwnd)->TextRect();
    const LONG text = WinQuerySysColor(HWND_DESKTOP, SYSCLR_OUTPUTTEXT, 0);
    auto inked = [&] {
        int n = 0;
        for (LONG y = t.yBottom; y <= t.yTop; ++y)
            for (LONG x = t.xLeft; x <= t.xRight; ++x) n += Pel(hwnd, x, y) == ULONG(text);
        return n;
    };
    const int enabled = inked();
    EXPECT_GT(enabled, 0);
    WinEnableWindow(hwnd, FALSE);
    EXPECT_LT(inked(), enabled);
}

TEST_F(ImageButtonTest, TheTextTakesTheForegroundColourParameter) {
    HWND hwnd = Button(0, "WW", nullptr, kButtonX, 60, 30);
    const RECTL t = Imp(hwnd)->TextRect();
    auto count = [&](ULONG rgb) {
        int n = 0;
        for (LONG y = t.yBottom; y <= t.yTop; ++y)
            for (LONG x = t.xLeft; x <= t.xRight; ++x) n += Pel(hwnd, x, y) == rgb;
        return n;
    };
    EXPECT_EQ(count(kRed), 0);
    ULONG red = kRed;
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof red, &red));
    EXPECT_GT(count(kRed), 0);
}

TEST_F(ImageButtonTest, TheFocusOutlineAppearsAroundTheTextAndGoesAgain) {
    HWND other = Button(0, "", nullptr, 150);
    HWND hwnd = Button(0, "OK", nullptr, kButtonX, 60, 30);
    const RECTL t = Imp(hwnd)->TextRect();
    const ULONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    auto outlined = [&] {
        int n = 0;
        for (LONG x = t.xLeft - 1; x <= t.xRight + 1; ++x) n += Pel(hwnd, x, t.yTop + 1) == dark;
        return n;
    };
    EXPECT_EQ(outlined(), 0);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, hwnd));
    EXPECT_GT(outlined(), 0);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, other));
    EXPECT_EQ(outlined(), 0);
}

TEST_F(ImageButtonTest, TextOutsideTheFaceNarrowsTheFace) {
    struct Case {
        ULONG style;
        bool (*check)(const RECTL& text, const RECTL& face);
    };
    const Case cases[] = {
        {IBS_TEXTOUTSIDE,
         [](const RECTL& t, const RECTL& f) { return f.yBottom == t.yTop + 4 && f.yTop == 59; }},
        {IBS_TEXTOUTSIDE | IBS_TEXTABOVE,
         [](const RECTL& t, const RECTL& f) {
             return t.yTop == 59 && f.yTop == 59 - (t.yTop - t.yBottom) - 4 && f.yBottom == 0;
         }},
        {IBS_TEXTOUTSIDE | IBS_TEXTRIGHT,
         [](const RECTL& t, const RECTL& f) { return f.xRight == t.xLeft - 4 && t.xRight == 79; }},
        {IBS_TEXTOUTSIDE | IBS_TEXTLEFT,
         [](const RECTL& t, const RECTL& f) { return f.xLeft == t.xRight + 4 && t.xLeft == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND hwnd = Button(c.style, "Text", nullptr, kButtonX, 80, 60);
        EXPECT_TRUE(c.check(Imp(hwnd)->TextRect(), Imp(hwnd)->FaceRect()));
        WinDestroyWindow(hwnd);
    }
}

TEST_F(ImageButtonTest, WindowParamsGiveTheTextWithinTheBuffer) {
    HWND hwnd = Button(0, "~Cancel");
    char buffer[4] = {};
    WNDPARAMS params{};
    params.fsStatus = WPM_TEXT | WPM_CCHTEXT | WPM_CBCTLDATA;
    params.cchText = sizeof buffer;
    params.pszText = tsr::Psz(buffer);
    EXPECT_EQ(Send(hwnd, WM_QUERYWINDOWPARAMS, reinterpret_cast<uintptr_t>(&params)), 1);
    EXPECT_STREQ(buffer, "~Ca");
    EXPECT_EQ(params.cchText, 7u);
    EXPECT_EQ(params.fsStatus, 0u);
}

// A thread of its own that uses the window layer, and the image button it
// creates there.
class ButtonThread : public bThread {
public:
    long Run() override {
        hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz("IMAGEBUTTON"), tsr::Psz("~Go"), 0, 0, 0, 60,
                               30, 0, HWND_TOP, 3, nullptr, nullptr);
        if (hwnd) matches = WinSendMsg(hwnd, WM_MATCHMNEMONIC, MPFROMLONG('g'), nullptr) != nullptr;
        if (hwnd) WinDestroyWindow(hwnd);
        ready.Post();
        return 0;
    }
    HWND hwnd = 0;
    bool matches = false;
    bEventSemaphore ready;
};

TSR_CHILD(buttonOnAnotherThread) {
    HAB hab = WinInitialize(0);
    if (!hab || !WinCreateMsgQueue(hab, 0)) return 10;
    new bRegisterThread(hab);
    ButtonThread other;
    if (other.Init("buttons", nullptr, bMessageQueue, 1 << 20) != 0 || other.ready.Wait(10000) != 0)
        return 11;
    other.Wait();
    return other.hwnd && other.matches ? 0 : 12;
}

TEST(ImageButtonThreads, EveryThreadOfTheWindowLayerCanCreateImageButtons) {
    pid_t pid = tsrtest::SpawnChild("buttonOnAnotherThread");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

}  // namespace
