// Presentation spaces for drawing during a drag: a window's own, given
// back only through DrgReleasePS.
#include "platform/pmgpi/pmgpi.h"
#include "support.h"

namespace {

using pmtest::WindowTest;

// Takes presentation spaces for windows through DrgGetPS and checks that DrgReleasePS gives back
// those spaces and no others. A space can be released once; a second release, or the release of a
// space from WinGetPS, fails with PMERR_INV_HPS and leaves the latter live.
class DragPs : public WindowTest {};

TEST_F(DragPs, AWindowsSpaceGivenBackByDrgReleasePS) {
    HWND hwnd = Make(HWND_DESKTOP, 0, WS_VISIBLE, 10, 20, 30, 40);
    ASSERT_NE(hwnd, 0u);
    HPS hps = DrgGetPS(hwnd);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(tsr::gpi::PresSpaceWindow(hps), hwnd);
    tsr::gpi::DrawTarget target;
    ASSERT_TRUE(tsr::gpi::QueryDrawTarget(hps, target));
    // The window stands at (10, 20), but the clip is in its own coordinates and so starts at (0,
    // 0).
    EXPECT_TRUE(target.clip == tsr::Region(RECTL{0, 0, 30, 40})) << "all of the window";
    EXPECT_TRUE(DrgReleasePS(hps));
    EXPECT_FALSE(tsr::gpi::LivePresSpace(hps));
    // Clears any earlier error, so the code checked next belongs to the second release.
    WinGetLastError(hab_);
    EXPECT_FALSE(DrgReleasePS(hps)) << "given back once";
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_HPS));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(DragPs, RefusesSpacesItDidNotHandOutAndBadWindows) {
    HWND hwnd = Make(HWND_DESKTOP, 0, WS_VISIBLE, 10, 20, 30, 40);
    HPS own = WinGetPS(hwnd);
    ASSERT_NE(own, 0u);
    WinGetLastError(hab_);
    EXPECT_FALSE(DrgReleasePS(own));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INV_HPS));
    EXPECT_TRUE(tsr::gpi::LivePresSpace(own)) << "left to its owner";
    EXPECT_TRUE(WinReleasePS(own));
    EXPECT_EQ(DrgGetPS(0x5555), 0u);
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

}  // namespace
