// wPointer and wIcon: the system's mouse pointer, owned pointer handles from
// system pointers and from resources, drawn icons, and the window's pointer
// operations.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrres.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include "tests/library/graphics/drawsupport.h"
#include "tests/library/window/winsupport.h"

namespace {

// A 1x1 PNG.
const BYTE kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
constexpr unsigned short kPointerId = 4242;
const TSRRESOURCE kResources[] = {{RT_POINTER, kPointerId, sizeof kPng, kPng}};

// Whether hptr still names a pointer.
bool Alive(unsigned long hptr) {
    return WinSetPointer(HWND_DESKTOP, static_cast<HPOINTER>(hptr)) != FALSE;
}

TEST(wIcon, ASystemPointerIconHoldsACopyAndDestroysItWithItself) {
    unsigned long handle = 0;
    {
        wIcon wait(3, 0);
        handle = wait.GetHandle();
        ASSERT_NE(handle, 0u);
        EXPECT_NE(handle, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
        EXPECT_TRUE(Alive(handle));
    }
    EXPECT_FALSE(Alive(handle));
    EXPECT_TRUE(Alive(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE)));
}

TEST(wIcon, AResourceIconLoadsFromTheResourceModule) {
    ASSERT_EQ(TsrRegisterResources(kResources, 1), 0u);
    unsigned long handle = 0;
    {
        wIcon icon(-1, kPointerId);
        handle = icon.GetHandle();
        EXPECT_NE(handle, 0u);
    }
    EXPECT_FALSE(Alive(handle));
    TsrUnregisterResources(kResources);
}

TEST(wIcon, AResourceTheProgramLacksComesFromTheLibrary) {
    wIcon shadow(-1, 10);  // the library's shadow icon
    EXPECT_NE(shadow.GetHandle(), 0u);
}

TEST(wIcon, AResourceNoModuleHasLeavesNoHandle) {
    wIcon icon(-1, kPointerId + 1);
    EXPECT_EQ(icon.GetHandle(), 0u);
}

TEST(wPointer, MovesAndReportsTheDesktopPosition) {
    wPointer pointer;
    EXPECT_EQ(pointer.GetHandle(), 0u);
    EXPECT_TRUE(pointer.Move(wPointl(33, 44)));
    wPointl position = pointer.GetPosition();
    EXPECT_EQ(position.x, 33);
    EXPECT_EQ(position.y, 44);
    EXPECT_TRUE(pointer.Hide());
    EXPECT_TRUE(pointer.Show());
}

TEST(wPointer, IsMadeFromAHandleItDoesNotOwn) {
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    {
        wPointer pointer(arrow);
        EXPECT_EQ(pointer.GetHandle(), arrow);
    }
    EXPECT_TRUE(Alive(arrow));
}

using drawtest::kWhite;
using drawtest::PelOf;

// The pels of a white canvas that a drawing changed, within (0, 0, side, side).
long Changed(wPresSpace* ps, long side) {
    long changed = 0;
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x) changed += PelOf(ps, x, y) != kWhite;
    return changed;
}

// Whether a drawing changed a pel in the band x >= from or y >= from.
bool ChangedBeyond(wPresSpace* ps, long from, long side) {
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x)
            if ((x >= from || y >= from) && PelOf(ps, x, y) != kWhite) return true;
    return false;
}

class IconDrawTest : public wintest::WindowTest {};

TEST_F(IconDrawTest, AnIconIsDrawnAtItsPositionInItsSize) {
    wIcon wait(SPTR_WAIT, 0);
    auto canvas = drawtest::WhiteCanvas();
    wPresSpace* ps = canvas->MemoryPS();
    long cx = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
    EXPECT_TRUE(wait.Draw(ps, wPointl(0, 0), DP_NORMAL));
    EXPECT_GT(Changed(ps, cx), 0);
    EXPECT_FALSE(ChangedBeyond(ps, cx, drawtest::kSide));
}

TEST_F(IconDrawTest, HalfTonedDrawsFewerPelsThanNormal) {
    wIcon wait(SPTR_WAIT, 0);
    auto normal = drawtest::WhiteCanvas();
    auto halftoned = drawtest::WhiteCanvas();
    ASSERT_TRUE(wait.Draw(normal->MemoryPS(), wPointl(0, 0), DP_NORMAL));
    ASSERT_TRUE(wait.Draw(halftoned->MemoryPS(), wPointl(0, 0), DP_HALFTONED));
    long all = Changed(normal->MemoryPS(), drawtest::kSide);
    long half = Changed(halftoned->MemoryPS(), drawtest::kSide);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, all);
}

TEST_F(IconDrawTest, AStretchedIconFillsTheRectangle) {
    wIcon wait(SPTR_WAIT, 0);
    auto canvas = drawtest::WhiteCanvas();
    wPresSpace* ps = canvas->MemoryPS();
    long cx = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
    EXPECT_TRUE(wait.Draw(ps, wRectl(0, 0, 2 * cx, 2 * cx)));
    EXPECT_TRUE(ChangedBeyond(ps, cx, 2 * cx));
}

TEST_F(IconDrawTest, AnIconWithoutAHandleDrawsNothing) {
    wIcon none(-1, kPointerId + 1);
    auto canvas = drawtest::WhiteCanvas();
    EXPECT_FALSE(none.Draw(canvas->MemoryPS(), wPointl(0, 0), DP_NORMAL));
    EXPECT_EQ(Changed(canvas->MemoryPS(), drawtest::kSide), 0);
}

class WindowPointerTest : public wintest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NE(Make(window), 0u);
        WinSetPointer(HWND_DESKTOP, Arrow());
    }
    static HPOINTER Arrow() { return WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE); }

    wintest::RecordingWindow window;
};

TEST_F(WindowPointerTest, ChangePointerSavesTheOldPointerForASecondChange) {
    wIcon text(SPTR_TEXT, 0);
    wPointer* saved = window.ChangePointer(&text);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), text.GetHandle());
    EXPECT_EQ(saved->GetHandle(), Arrow());
    wPointer* again = window.ChangePointer(saved);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), Arrow());
    EXPECT_EQ(saved->GetHandle(), text.GetHandle());
}

TEST_F(WindowPointerTest, HourGlassSwitchesACopyOfTheWaitPointerOnAndOff) {
    EXPECT_EQ(window.HourGlass(), 1);
    HPOINTER busy = WinQueryPointer(HWND_DESKTOP);
    EXPECT_NE(busy, Arrow());
    EXPECT_NE(busy, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    EXPECT_TRUE(Alive(busy));
    EXPECT_EQ(window.HourGlass(), 0);
    EXPECT_FALSE(Alive(busy));
    // The default window procedure gave the window its own pointer again.
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), Arrow());
    EXPECT_EQ(window.HourGlass(), 1);
    EXPECT_EQ(window.HourGlass(), 0);
}

TEST_F(WindowPointerTest, AWindowObjectFreesItsWaitPointer) {
    HPOINTER busy = 0;
    {
        wintest::RecordingWindow other;
        ASSERT_NE(Make(other), 0u);
        ASSERT_EQ(other.HourGlass(), 1);
        busy = WinQueryPointer(HWND_DESKTOP);
    }
    EXPECT_FALSE(Alive(busy));
}

TEST_F(WindowPointerTest, ThePointerPositionIsGivenOnTheDesktopOrInTheWindow) {
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 40, 50));
    EXPECT_EQ(window.GetPointerPosition(1), wPointl(40, 50));
    EXPECT_EQ(window.GetPointerPosition(0), wPointl(30, 30));  // the window is at (10, 20)
}

}  // namespace
