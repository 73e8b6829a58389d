// The image button's object: creating and wrapping the button, its
// notifications through its handlers to the owner, its images and state
// seen on the screen, and its destruction.
#include <os2/pmgpi.h>
#include <os2/tsrdisplay.h>
#include <tessera/graphics.h>
#include <tessera/imagebutton.h>

#include <string>
#include <vector>

#include "controlsupport.h"
#include "library/controls/imgbtnimp.h"

using namespace controltest;

namespace {

using Names = std::vector<std::string>;

constexpr unsigned short kId = 31;
constexpr ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

class NotedImageButton : public wImageButton {
public:
    using wImageButton::wImageButton;
    long Clicked(wCommandMsg m) override {
        noted.push_back("Clicked");
        return wImageButton::Clicked(m);
    }
    long DoubleClicked(wControlMsg m) override {
        noted.push_back("DoubleClicked");
        return wImageButton::DoubleClicked(m);
    }
    Names noted;
};

// A solid 24-bit bitmap of 16 x 16 pels.
class SolidBitmap : public wBitmap {
public:
    explicit SolidBitmap(ULONG rgb) : wBitmap(wDimension(16, 16), bits(rgb).data(), nullptr, 24) {}

private:
    static std::vector<BYTE> bits(ULONG rgb) {
        std::vector<BYTE> pels(16 * 16 * 3);
        for (size_t i = 0; i < pels.size(); i += 3) {
            pels[i] = BYTE(rgb);
            pels[i + 1] = BYTE(rgb >> 8);
            pels[i + 2] = BYTE(rgb >> 16);
        }
        return pels;
    }
};

class ImageButtonObjectTest : public ControlTest {
protected:
    wImageButton* Created(unsigned long style) {
        return new wImageButton(owner, kId, wPointl(5, 5), wDimension(40, 40), style | WS_VISIBLE);
    }
    HWND MakeImageButton(unsigned short id, unsigned long style = 0) {
        return WinCreateWindow(hwndOwner, reinterpret_cast<PCSZ>("IMAGEBUTTON"),
                               reinterpret_cast<PCSZ>(""), style | WS_VISIBLE, 5, 5, 40, 40,
                               hwndOwner, HWND_TOP, id, nullptr, nullptr);
    }
    static wImgBtnImp* Imp(wWindow& button) {
        return static_cast<wImgBtnImp*>(WinQueryWindowPtr(button.GetWindowHandle(), 12));
    }
    // Dispatches what the queue holds (the button posts some notifications).
    void Pump() {
        QMSG q{};
        for (int i = 0; i < 200 && WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE); ++i)
            WinDispatchMsg(hab, &q);
    }
    static ULONG Pel(wWindow& button, POINTL pt) {
        HWND hwnd = button.GetWindowHandle();
        WinUpdateWindow(hwnd);
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
        ULONG rgb = 0;
        EXPECT_TRUE(TsrQueryPel(pt.x, pt.y, &rgb));
        return rgb;
    }
};

TEST_F(ImageButtonObjectTest, CreatingMakesAnEmptyButtonInTheParentWithTheObjectInItsWord) {
    std::unique_ptr<wImageButton> button(Created(IBS_TOGGLE));
    HWND hwnd = button->GetWindowHandle();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), hwndOwner);
    EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), hwndOwner);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), kId);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), button.get());
    EXPECT_NE(Imp(*button), nullptr);
    EXPECT_NE(button->GetStyle() & IBS_TOGGLE, 0u);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.x, 5);
    EXPECT_EQ(swp.y, 5);
    EXPECT_EQ(swp.cx, 40);
    EXPECT_EQ(swp.cy, 40);
    EXPECT_EQ(button->TextLength(), 0);
    button->SetText("~Go");
    EXPECT_EQ(std::string(button->GetText()), "~Go");
    for (wImageButtonImage which : {wImgNormal, wImgPressed, wImgDisabled}) {
        EXPECT_EQ(button->GetBitmap(which), nullptr);
        EXPECT_EQ(button->GetIcon(which), nullptr);
    }
}

TEST_F(ImageButtonObjectTest, ACreatedButtonGoesWithItsObjectAndAWrappedOneStays) {
    wImageButton* created = Created(0);
    HWND hwnd = created->GetWindowHandle();
    ASSERT_NE(hwnd, 0u);
    delete created;
    EXPECT_FALSE(WinIsWindow(hab, hwnd));

    hwnd = MakeImageButton(kId);
    ASSERT_NE(hwnd, 0u);
    auto* wrapper = new wImageButton(owner, kId);
    EXPECT_EQ(wrapper->GetWindowHandle(), hwnd);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), wrapper);
    delete wrapper;
    EXPECT_TRUE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
}

TEST_F(ImageButtonObjectTest, ClicksReachTheHandlerThenTheOwnersPushButtonCommand) {
    for (unsigned long style : {0UL, IBS_SYSCOMMAND}) {
        SCOPED_TRACE(style);
        owner->Forget();
        NotedImageButton button(owner, kId, wPointl(5, 5), wDimension(40, 40), style);
        EXPECT_EQ(button.Click(), 0);
        EXPECT_EQ(button.noted, Names{"Clicked"});
        ASSERT_EQ(OwnerHandlers(), Names{"PushButtonCommand"});
        EXPECT_EQ(owner->seen[0].window, owner);
        EXPECT_EQ(owner->seen[0].mp1 & 0xFFFF, kId);
    }
}

TEST_F(ImageButtonObjectTest, ADoubleClickReachesTheHandlerThenTheOwnersControl) {
    NotedImageButton button(owner, kId, wPointl(5, 5), wDimension(40, 40), WS_VISIBLE);
    Pump();  // the owner's paint
    owner->Forget();
    button.DoubleClick();
    Pump();
    EXPECT_EQ(button.noted, Names{"DoubleClicked"});
    ASSERT_EQ(OwnerHandlers(), Names{"Control"});
    EXPECT_EQ(owner->seen[0].mp1, Pair(kId, BN_DBLCLICKED));

    // Other codes call no handler and stop at the object.
    button.noted.clear();
    owner->Forget();
    EXPECT_EQ(SendOwner(WM_CONTROL, Pair(kId, BN_CLICKED), 0), 0);
    EXPECT_EQ(button.noted, Names{});
    EXPECT_EQ(OwnerHandlers(), Names{});
}

TEST_F(ImageButtonObjectTest, AWrappedButtonsNotificationsReachTheWrapper) {
    ASSERT_NE(MakeImageButton(kId, IBS_TOGGLE), 0u);
    NotedImageButton button(owner, kId);
    EXPECT_EQ(button.IsClicked(), 0);
    button.Click();
    EXPECT_EQ(button.IsClicked(), 1);
    EXPECT_EQ(button.noted, Names{"Clicked"});
    EXPECT_EQ(OwnerHandlers(), Names{"PushButtonCommand"});
}

TEST_F(ImageButtonObjectTest, BitmapsShowPerStateAndAreKeptByIndex) {
    SolidBitmap red(kRed), green(kGreen), blue(kBlue);
    std::unique_ptr<wImageButton> button(Created(IBS_TOGGLE));
    EXPECT_EQ(button->SetImages(&red, &green, &blue), 1);
    EXPECT_EQ(button->GetStyle() & IBS_ICONS, 0u);
    EXPECT_EQ(button->GetBitmap(wImgNormal), &red);
    EXPECT_EQ(button->GetBitmap(wImgPressed), &green);
    EXPECT_EQ(button->GetBitmap(wImgDisabled), &blue);
    EXPECT_EQ(button->GetBitmap(static_cast<wImageButtonImage>(3)), nullptr);
    EXPECT_EQ(button->GetIcon(wImgNormal), nullptr);

    const POINTL at = Imp(*button)->ImagePosition(wImgNormal);
    EXPECT_EQ(Pel(*button, POINTL{at.x + 8, at.y + 8}), kRed);
    button->Click();
    EXPECT_EQ(button->IsClicked(), 1);
    EXPECT_EQ(Pel(*button, POINTL{at.x + 9, at.y + 7}), kGreen);
    button->Click();
    button->Disable();
    EXPECT_EQ(Pel(*button, POINTL{at.x + 8, at.y + 8}), kBlue);
}

TEST_F(ImageButtonObjectTest, IconsReplaceBitmapsOnTheScreen) {
    SolidBitmap red(kRed);
    wIcon arrow(SPTR_ARROW, 0);
    ASSERT_NE(arrow.GetHandle(), 0u);
    std::unique_ptr<wImageButton> button(Created(0));
    button->SetImages(&red, nullptr, nullptr);
    EXPECT_EQ(button->SetImages(&arrow, nullptr, nullptr), 1);
    EXPECT_NE(button->GetStyle() & IBS_ICONS, 0u);
    EXPECT_EQ(button->GetIcon(wImgNormal), &arrow);
    EXPECT_EQ(button->GetIcon(static_cast<wImageButtonImage>(3)), nullptr);
    EXPECT_EQ(button->GetBitmap(wImgNormal), nullptr);

    // Measured as an icon: the system icon size, cropped to the face.
    const RECTL source = Imp(*button)->ImageSource(wImgNormal);
    EXPECT_GT(source.xRight - source.xLeft, 16);
    EXPECT_LE(source.xRight - source.xLeft, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
    const POINTL at = Imp(*button)->ImagePosition(wImgNormal);
    const ULONG middle = static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    int changed = 0, redLeft = 0;
    for (LONG y = 0; y < source.yTop - source.yBottom; ++y)
        for (LONG x = 0; x < source.xRight - source.xLeft; ++x) {
            const ULONG pel = Pel(*button, POINTL{at.x + x, at.y + y});
            changed += pel != middle;
            redLeft += pel == kRed;
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(redLeft, 0);
}

// The window parameters a WM_SETWINDOWPARAMS carried, read while handled.
struct Params {
    ULONG status = 0, cbCtlData = 0, length = 0;
    ULONG images[3] = {};
};
Params seenParams;

void readParams(ULONG msg, void* mp1) {
    if (msg != WM_SETWINDOWPARAMS) return;
    auto* params = static_cast<const WNDPARAMS*>(mp1);
    auto* data = static_cast<const wImgBtnCtlData*>(params->pCtlData);
    seenParams = {params->fsStatus,
                  params->cbCtlData,
                  data->length,
                  {data->images[0], data->images[1], data->images[2]}};
}

TEST_F(ImageButtonObjectTest, TheImagesGoAsControlDataAndARefusalIsReported) {
    SolidBitmap red(kRed), blue(kBlue);
    std::unique_ptr<wImageButton> button(Created(0));
    SpyOn(*button);
    controltest::Spy().inspect = readParams;
    EXPECT_EQ(button->SetImages(&red, nullptr, &blue), 1);
    EXPECT_EQ(seenParams.status, static_cast<ULONG>(WPM_CTLDATA));
    EXPECT_EQ(seenParams.cbCtlData, 16u);
    EXPECT_EQ(seenParams.length, 16u);
    EXPECT_EQ(seenParams.images[0], red.GetHandle());
    EXPECT_EQ(seenParams.images[1], 0u);
    EXPECT_EQ(seenParams.images[2], blue.GetHandle());

    controltest::Spy().replies[WM_SETWINDOWPARAMS] = 1;
    EXPECT_EQ(button->_SetImages(), 0);
}

}  // namespace
