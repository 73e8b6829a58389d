// wCursor: the text cursor of a window, its values read back from the
// platform, and the re-creation that changes its size, style or clipping.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include "tests/library/window/winsupport.h"

namespace {

using namespace wintest;

// Opens a recording window for each test, puts a wCursor on it and compares the object's answers
// with the values the test gave or with those the platform holds. Data comes back by two routes:
// Info() asks for the queue's cursor record, and Pel() reads a screen pel, which tells whether the
// cursor is showing. SetUp has to make the window before a cursor can be built on it. Position
// changes and re-creating changes are tested apart, because a re-creation must carry over all the
// values it was not asked to change.
class CursorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure here makes the framework skip the test body, so no cursor is built on a
        // window that does not exist.
        ASSERT_NE(Make(window), 0u);
    }

    // The calling queue's cursor as the platform holds it.
    CURSORINFO Info() {
        CURSORINFO info{};
        EXPECT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &info));
        return info;
    }

    // The desktop pel under window point (x, y) (the window is at (10, 20)).
    ULONG Pel(long x, long y) {
        // Pending painting is finished first, so that the pel shows the drawn window and not what
        // was there before.
        WinUpdateWindow(window.GetWindowHandle());
        ULONG rgb = 0;
        EXPECT_TRUE(TsrQueryPel(10 + x, 20 + y, &rgb));
        return rgb;
    }

    RecordingWindow window;
};

TEST_F(CursorTest, TheCursorIsMadeWithTheGivenValues) {
    wCursor cursor(&window, wPointl(5, 6), wDimension(2, 10), CURSOR_FRAME);
    CURSORINFO info = Info();
    EXPECT_EQ(info.hwnd, window.GetWindowHandle());
    EXPECT_EQ(cursor.GetPosition(), wPointl(5, 6));
    EXPECT_EQ(cursor.GetSize(), wDimension(2, 10));
    EXPECT_EQ(cursor.GetStyle(), CURSOR_FRAME);
    // No clip rectangle was given, so the expected one is taken from the platform's record instead
    // of a constant.
    EXPECT_EQ(cursor.GetClipRectangle(), wRectl(info.rclClip.xLeft, info.rclClip.yBottom,
                                                info.rclClip.xRight, info.rclClip.yTop));
}

TEST_F(CursorTest, CoordinatesAreTheLow16BitsOfEachValue) {
    // 0x10007 keeps 7, 0x3FFFF keeps 0xFFFF, which reads as -1 in a signed 16-bit value, and
    // 0x20003 keeps 3.
    wCursor cursor(&window, wPointl(0x10000 + 7, 0x30000 + 0xFFFF), wDimension(0x20000 + 3, 4), 0);
    EXPECT_EQ(cursor.GetPosition(), wPointl(7, -1));
    EXPECT_EQ(cursor.GetSize(), wDimension(3, 4));
}

TEST_F(CursorTest, TheCursorGoesWithTheObject) {
    { wCursor cursor(&window, wPointl(1, 1), wDimension(2, 2), 0); }
    // The inner block has ended, so the destructor has run and the queue has no cursor left to
    // report.
    CURSORINFO info{};
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &info));
}

TEST_F(CursorTest, ChangingThePositionKeepsEverythingElse) {
    wRectl clip(2, 2, 40, 30);
    wCursor cursor(&window, wPointl(5, 6), wDimension(2, 10), CURSOR_HALFTONE);
    ASSERT_EQ(cursor.SetClipRectangle(&clip), 1);
    EXPECT_TRUE(cursor.ChangePosition(wPointl(20, 21)));
    EXPECT_EQ(cursor.GetPosition(), wPointl(20, 21));
    EXPECT_EQ(cursor.GetSize(), wDimension(2, 10));
    EXPECT_EQ(cursor.GetStyle(), CURSOR_HALFTONE);
    EXPECT_EQ(cursor.GetClipRectangle(), clip);
}

// One change through re-creation, and the values it must leave as they were.
struct Change {
    const char* what;
    // A lambda without captures converts to this plain function pointer. The result is the wCursor
    // call's own answer, 1 on success.
    long (*apply)(wCursor&);
    wDimension size;
    unsigned short style;
    wRectl clip;
};

// Both rectangles stand before kChanges because its rows copy them while it is initialised, and
// objects in one file are initialised in the order they are declared.
wRectl kClip(2, 2, 40, 30);
wRectl kNewClip(0, 0, 12, 14);

const Change kChanges[] = {
    {"size", [](wCursor& c) { return c.ChangeSize(wDimension(8, 3)); }, wDimension(8, 3),
     CURSOR_HALFTONE, kClip},
    {"style", [](wCursor& c) { return c.ChangeStyle(CURSOR_FRAME); }, wDimension(2, 10),
     CURSOR_FRAME, kClip},
    {"clipping", [](wCursor& c) { return c.SetClipRectangle(&kNewClip); }, wDimension(2, 10),
     CURSOR_HALFTONE, kNewClip},
};

TEST_F(CursorTest, ReCreationChangesOnePropertyAndKeepsThePosition) {
    for (const Change& change : kChanges) {
        // A new cursor for each row keeps one row's change out of the next.
        wCursor cursor(&window, wPointl(5, 6), wDimension(2, 10), CURSOR_HALFTONE);
        ASSERT_EQ(cursor.SetClipRectangle(&kClip), 1);
        // The cursor moves away from its construction point, so a re-creation that went back to
        // (5, 6) would be caught.
        ASSERT_TRUE(cursor.ChangePosition(wPointl(9, 11)));
        EXPECT_EQ(change.apply(cursor), 1) << change.what;
        CURSORINFO info = Info();
        EXPECT_EQ(info.hwnd, window.GetWindowHandle()) << change.what;
        EXPECT_EQ(cursor.GetPosition(), wPointl(9, 11)) << change.what;
        EXPECT_EQ(cursor.GetSize(), change.size) << change.what;
        EXPECT_EQ(cursor.GetStyle(), change.style) << change.what;
        EXPECT_EQ(cursor.GetClipRectangle(), change.clip) << change.what;
    }
}

TEST_F(CursorTest, ReCreationShowsTheCursor) {
    wCursor cursor(&window, wPointl(4, 4), wDimension(6, 6), CURSOR_SOLID);
    // A newly built cursor is not showing yet. Pel (6, 6) lies inside both the 6 by 6 and the 8 by
    // 8 cursor at (4, 4), so one point serves for all three readings.
    ULONG hidden = Pel(6, 6);
    ASSERT_EQ(cursor.ChangeSize(wDimension(8, 8)), 1);
    ULONG shown = Pel(6, 6);
    EXPECT_EQ(shown, hidden ^ 0xFFFFFF);
    EXPECT_TRUE(cursor.Hide());
    EXPECT_EQ(Pel(6, 6), hidden);
}

TEST_F(CursorTest, ThePositionOnlyStyleChangesNothing) {
    wCursor cursor(&window, wPointl(4, 4), wDimension(6, 6), CURSOR_FRAME);
    // A frame leaves its inside unpainted, so the pel is taken on the bottom edge, y = 4, where a
    // shown frame would be visible.
    ULONG hidden = Pel(6, 4);
    EXPECT_EQ(cursor.ChangeStyle(CURSOR_SETPOS), 1);
    EXPECT_EQ(cursor.GetStyle(), CURSOR_FRAME);
    EXPECT_EQ(cursor.GetSize(), wDimension(6, 6));
    // Still hidden: the cursor was not re-created and shown.
    EXPECT_EQ(Pel(6, 4), hidden);
}

TEST_F(CursorTest, AFailedReCreationAnswers0) {
    wCursor cursor(&window, wPointl(4, 4), wDimension(6, 6), 0);
    // The window goes while the cursor object stays alive, which leaves the re-creation nothing to
    // attach to.
    ASSERT_TRUE(window.DestroyWindow());
    EXPECT_EQ(cursor.ChangeSize(wDimension(8, 8)), 0);
    EXPECT_EQ(cursor.ChangeStyle(CURSOR_FRAME), 0);
}

}  // namespace
