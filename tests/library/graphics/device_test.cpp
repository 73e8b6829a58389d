// Device contexts: opened for a type, memory contexts, and a window's
// device context, which stays open with its window.
#include "gfxsupport.h"

using gfxtest::GraphicsTest;

namespace {

using wDeviceTest = GraphicsTest;

bool IsOpen(HDC hdc) {
    LONG value = 0;
    return hdc && DevQueryCaps(hdc, CAPS_WIDTH, 1, &value);
}

TEST_F(wDeviceTest, OpensAnInformationContextAndClosesIt) {
    char display[] = "DISPLAY";
    char* data[4] = {nullptr, display, nullptr, nullptr};
    auto* device = new wDevice(wInfoDevice, 4, data);
    HDC hdc = device->GetContext();
    ASSERT_TRUE(IsOpen(hdc));
    EXPECT_EQ(device->GetType(), wInfoDevice);
    EXPECT_EQ(device->GetKeepOpen(), 0u);
    EXPECT_EQ(device->GetPresSpace(), nullptr);
    EXPECT_GT(device->DeviceCaps(CAPS_WIDTH), 0);
    delete device;
    EXPECT_FALSE(IsOpen(hdc));
}

TEST_F(wDeviceTest, MemoryContextIsCompatibleWithAnother) {
    wMemoryDevice screenLike(nullptr);
    ASSERT_TRUE(IsOpen(screenLike.GetContext()));
    EXPECT_EQ(screenLike.GetType(), wMemoryDeviceType);
    wMemoryDevice compatible(&screenLike);
    ASSERT_TRUE(IsOpen(compatible.GetContext()));
    EXPECT_NE(compatible.GetContext(), screenLike.GetContext());
    EXPECT_EQ(compatible.DeviceCaps(CAPS_COLOR_BITCOUNT),
              screenLike.DeviceCaps(CAPS_COLOR_BITCOUNT));
}

TEST_F(wDeviceTest, WindowDeviceIsTheWindowsOwnContext) {
    auto* first = new wWindowDevice(window);
    HDC hdc = first->GetContext();
    ASSERT_NE(hdc, 0u);
    EXPECT_EQ(WinQueryWindowDC(hwnd), hdc);
    EXPECT_EQ(first->GetType(), wWindowDeviceType);
    EXPECT_EQ(first->GetKeepOpen(), 1u);
    delete first;
    EXPECT_TRUE(IsOpen(hdc));
    wWindowDevice second(window);
    EXPECT_EQ(second.GetContext(), hdc);
}

TEST_F(wDeviceTest, EscapesReachTheDriver) {
    wMemoryDevice device(nullptr);
    LONG code = DEVESC_QUERYESCSUPPORT;
    long out = 0;
    EXPECT_EQ(device.Escape(DEVESC_QUERYESCSUPPORT, sizeof code, &code, &out, nullptr), DEV_OK);
    LONG unknown = 12345;
    EXPECT_EQ(device.Escape(DEVESC_QUERYESCSUPPORT, sizeof unknown, &unknown, &out, nullptr),
              DEVESC_NOTIMPLEMENTED);
}

}  // namespace
