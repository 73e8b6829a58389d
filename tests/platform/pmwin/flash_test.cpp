// Flashing a window: its rectangle is inverted at the cursor rate on the
// screen until it is stopped, which restores the pels; it ends with the
// window.  The window procedure sees none of it.
#include <chrono>

#include "windowpels.h"

using pmtest::kRed;
using pmtest::Seen;

namespace {

constexpr ULONG kCyan = 0x00FFFF;  // red inverted
constexpr LONG kRate = 20;         // ms

class Flashing : public pmtest::PelsTest {
protected:
    void SetUp() override {
        PelsTest::SetUp();
        rate_ = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
        alarm_ = WinQuerySysValue(HWND_DESKTOP, SV_ALARM);
        ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, kRate));
        ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ALARM, FALSE));
    }
    void TearDown() override {
        WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, rate_);
        WinSetSysValue(HWND_DESKTOP, SV_ALARM, alarm_);
        PelsTest::TearDown();
    }

    HWND RedWindow() {
        HWND hwnd = Shown(HWND_DESKTOP, 100, 200, 60, 40);
        Paint(hwnd, {0, 0, 60, 40}, kRed);
        return hwnd;
    }

    // Runs the queue until the window's pel at (10, 10) is rgb, or for
    // ticks ticks of a queue timer at the cursor rate when ticks is not 0;
    // answers the pel then.  Bounded by pmtest::kBoundMs.
    ULONG RunUntil(HWND hwnd, ULONG rgb, int ticks = 0) {
        const ULONG id = WinStartTimer(hab_, 0, 0, kRate);
        EXPECT_NE(id, 0u);
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
        QMSG m;
        while (std::chrono::steady_clock::now() < end) {
            if (ticks == 0 && Pel(hwnd, 10, 10) == rgb) break;
            if (!WinGetMsg(hab_, &m, 0, 0, 0)) break;
            if (m.hwnd == 0 && m.msg == WM_TIMER && ticks > 0 && --ticks == 0) break;
            WinDispatchMsg(hab_, &m);
        }
        WinStopTimer(hab_, 0, id);
        return Pel(hwnd, 10, 10);
    }

    static bool SawTimer(const std::vector<Seen>& seen) {
        for (const Seen& each : seen)
            if (each.msg == WM_TIMER) return true;
        return false;
    }

    LONG rate_ = 0, alarm_ = 0;
};

TEST_F(Flashing, InvertsAtTheCursorRateAndStoppingRestores) {
    HWND hwnd = RedWindow();
    ASSERT_TRUE(WinFlashWindow(hwnd, TRUE));
    EXPECT_EQ(Pel(hwnd, 10, 10), kCyan);  // at once
    EXPECT_EQ(Pel(hwnd, 59, 39), kCyan);
    EXPECT_EQ(RunUntil(hwnd, kRed), kRed);
    EXPECT_EQ(RunUntil(hwnd, kCyan), kCyan);
    ASSERT_TRUE(WinFlashWindow(hwnd, FALSE));
    EXPECT_EQ(Pel(hwnd, 10, 10), kRed);
    EXPECT_EQ(Pel(hwnd, 59, 39), kRed);
    EXPECT_EQ(RunUntil(hwnd, 0, 5), kRed);  // stopped
    EXPECT_FALSE(SawTimer(Taken()));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Flashing, StartingOrStoppingTwiceChangesNothing) {
    HWND hwnd = RedWindow();
    ASSERT_TRUE(WinFlashWindow(hwnd, FALSE));
    EXPECT_EQ(Pel(hwnd, 10, 10), kRed);
    ASSERT_TRUE(WinFlashWindow(hwnd, TRUE));
    ASSERT_TRUE(WinFlashWindow(hwnd, TRUE));
    EXPECT_EQ(Pel(hwnd, 10, 10), kCyan);
    ASSERT_TRUE(WinFlashWindow(hwnd, FALSE));
    ASSERT_TRUE(WinFlashWindow(hwnd, FALSE));
    EXPECT_EQ(Pel(hwnd, 10, 10), kRed);
    EXPECT_TRUE(WinDestroyWindow(hwnd));
}

TEST_F(Flashing, EndsWithTheWindow) {
    HWND hwnd = RedWindow();
    ASSERT_TRUE(WinFlashWindow(hwnd, TRUE));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
    EXPECT_FALSE(WinFlashWindow(hwnd, FALSE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    HWND next = RedWindow();  // where the first one was
    EXPECT_EQ(RunUntil(next, 0, 5), kRed);
    EXPECT_TRUE(WinDestroyWindow(next));
}

TEST_F(Flashing, BadHandlesAreRefused) {
    EXPECT_FALSE(WinFlashWindow(0x7ABC1234, TRUE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
    EXPECT_FALSE(WinFlashWindow(HWND_DESKTOP, TRUE));
    EXPECT_EQ(LastCode(), ULONG(PMERR_INVALID_HWND));
}

}  // namespace
