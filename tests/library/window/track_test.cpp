// wTrackRectangle: its values for a window, and tracking driven by keys and
// by the mouse from a second thread.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/library/window/winsupport.h"
#include "tests/platform/pmwin/support.h"

namespace {

using namespace wintest;

// A visible 200 x 100 window at (10, 20) on the desktop, with the focus and
// the pointer.
class TrackTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NE(window.CreateWindow(pDesktopWindow, 1, wPointl(10, 20), wDimension(200, 100),
                                      WS_VISIBLE),
                  0u);
        WinSetFocus(HWND_DESKTOP, window.GetWindowHandle());
        WinUpdateWindow(window.GetWindowHandle());
        // The pointer rests in the rectangle the tests track.
        WinSetPointerPos(HWND_DESKTOP, 10 + 45, 20 + 35);
    }

    // The desktop pel under window point (x, y).
    static ULONG Pel(long x, long y) {
        ULONG rgb = 0;
        EXPECT_TRUE(TsrQueryPel(10 + x, 20 + y, &rgb));
        return rgb;
    }

    // Waits at most pmtest::kBoundMs until the pel under window point (x, y)
    // differs from before: the tracking rectangle shows.
    static bool WaitUntilShown(long x, long y, ULONG before) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Pel(x, y) != before) return true;
            std::this_thread::yield();
        }
        return false;
    }

    // Tracks from the test's thread while a second thread, once the
    // rectangle shows at window point (20, 20), gives the input; it gives
    // Escape instead when the rectangle never shows.
    long TrackWith(wTrackRectangle& track, std::function<void()> input) {
        ULONG before = Pel(20, 20);
        pmtest::TestThread user([&] {
            bool shown = WaitUntilShown(20, 20, before);
            EXPECT_TRUE(shown);
            if (shown)
                input();
            else
                TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
        });
        long result = track.DoTracking();
        user.Join();
        // The rectangle is gone from the window.
        EXPECT_EQ(Pel(20, 20), before);
        return result;
    }

    RecordingWindow window;
};

TEST_F(TrackTest, ARectangleStartsWithTheWindowsOwnRectangle) {
    wTrackRectangle track(&window, nullptr);
    EXPECT_EQ(track.window, &window);
    EXPECT_EQ(track.presSpace, nullptr);
    EXPECT_EQ(track.border, wDimension(1, 1));
    EXPECT_EQ(track.grid, wDimension(1, 1));
    EXPECT_EQ(track.keyboardIncrement, wDimension(1, 1));
    EXPECT_EQ(track.trackRect, wRectl(0, 0, 200, 100));
    EXPECT_EQ(track.boundary, wRectl(0, 0, 200, 100));
    EXPECT_EQ(track.minTrackSize, wPointl(0, 0));
    EXPECT_EQ(track.maxTrackSize, wPointl(200, 100));
    EXPECT_EQ(track.trackFlags, 0);
}

// A 50 x 30 rectangle at (20, 20) of the window that all four edges move.
void Prepare(wTrackRectangle& track) {
    track.trackRect = wRectl(20, 20, 70, 50);
    track.trackFlags = TF_MOVE;
}

TEST_F(TrackTest, KeysMoveTheRectangleByTheIncrementAndEnterEndsIt) {
    wTrackRectangle track(&window, nullptr);
    Prepare(track);
    track.keyboardIncrement = wDimension(0x10000 + 5, 3);  // the low 16 bits count
    long result = TrackWith(track, [] {
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_RIGHT);
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_RIGHT);
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_UP);
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_ENTER);
    });
    EXPECT_NE(result, 0);
    EXPECT_EQ(track.trackRect, wRectl(30, 23, 80, 53));
}

TEST_F(TrackTest, EscapeCancelsAndKeepsTheRectangle) {
    wTrackRectangle track(&window, nullptr);
    Prepare(track);
    long result = TrackWith(track, [] {
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_RIGHT);
        TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(track.trackRect, wRectl(20, 20, 70, 50));
}

TEST_F(TrackTest, TheMouseMovesTheRectangleWithinTheBoundary) {
    wTrackRectangle track(&window, nullptr);
    Prepare(track);
    track.trackFlags |= TF_ALLINBOUNDARY;
    track.boundary = wRectl(0, 0, 100, 100);
    ASSERT_TRUE(TsrInjectMouse(10 + 30, 20 + 30, TSR_BUTTON1));  // pressed inside
    long result = TrackWith(track, [] {
        TsrInjectMouse(10 + 45, 20 + 35, TSR_BUTTON1);
        TsrInjectMouse(10 + 90, 20 + 35, TSR_BUTTON1);  // beyond the boundary
        TsrInjectMouse(10 + 90, 20 + 35, 0);
    });
    EXPECT_NE(result, 0);
    // Moved by (60, 5), held at the boundary's right edge.
    EXPECT_EQ(track.trackRect, wRectl(50, 25, 100, 55));
}

TEST_F(TrackTest, TheMouseMovesOnTheGrid) {
    wTrackRectangle track(&window, nullptr);
    Prepare(track);
    track.trackFlags |= TF_GRID;
    track.grid = wDimension(0x10000 + 10, 10);  // the low 16 bits count
    ASSERT_TRUE(TsrInjectMouse(10 + 30, 20 + 30, TSR_BUTTON1));
    long result = TrackWith(track, [] {
        TsrInjectMouse(10 + 44, 20 + 36, TSR_BUTTON1);
        TsrInjectMouse(10 + 44, 20 + 36, 0);
    });
    EXPECT_NE(result, 0);
    // Moved by (14, 6): one step of the grid each way.
    EXPECT_EQ(track.trackRect, wRectl(30, 30, 80, 60));
}

TEST_F(TrackTest, ShowAndHideNeedATracking) {
    wTrackRectangle track(&window, nullptr);
    EXPECT_EQ(track.Show(), 0);
    EXPECT_EQ(track.Hide(), 0);
}

}  // namespace
