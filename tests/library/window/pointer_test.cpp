// wPointer and wIcon: the system's mouse pointer, and owned pointer handles
// from system pointers and from resources.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrres.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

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

}  // namespace
