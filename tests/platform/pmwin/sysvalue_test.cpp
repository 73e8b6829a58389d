// System values.
#include "platform/display/display.h"
#include "support.h"

TEST(SysValue, SizesMatchWhatTheWindowManagerDraws) {
    LONG cx = 0, cy = 0;
    // The expected screen size is asked of the display driver, so the check holds at whatever size
    // the driver reports; the other rows are fixed numbers.
    tsr::display::TheDriver().screenSize(cx, cy);
    struct Case {
        LONG index;
        LONG value;
    };
    const Case cases[] = {
        {SV_CXSCREEN, cx},  {SV_CYSCREEN, cy},  {SV_CXBORDER, 1},     {SV_CYBORDER, 1},
        {SV_CXPOINTER, 32}, {SV_CYICON, 32},    {SV_DBLCLKTIME, 500}, {SV_CMOUSEBUTTONS, 3},
        {SV_ALARM, TRUE},   {SV_SWAPBUTTON, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, c.index), c.value) << c.index;
}

TEST(SysValue, SettingsChangeAndSizesDoNot) {
    // The old rate is kept so that the last write can put it back, since a changed setting
    // outlasts the call that made it.
    const LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, 250));
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE), 250);
    EXPECT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_CURSORRATE, rate));

    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CXSCREEN, 10));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), PMERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_FALSE(WinSetSysValue(HWND_DESKTOP, SV_CXBORDER, 5));
    // The refused write of 5 must leave the border at 1, not merely answer FALSE.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 1);
}

TEST(SysValue, AnAlarmThatIsOffStillAnswersTrue) {
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ALARM, FALSE));
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
    ASSERT_TRUE(WinSetSysValue(HWND_DESKTOP, SV_ALARM, TRUE));
}

TEST(SysValue, BadArgumentsAreRefused) {
    struct Case {
        HWND hwnd;
        LONG index;
        ULONG error;
    };
    // The indexes sit just outside the range: -1 lies below the first and SV_CSYSVALUES is itself
    // refused as an index.
    const Case cases[] = {
        {0, SV_CXSCREEN, PMERR_INVALID_HWND},
        {HWND_DESKTOP, -1, PMERR_PARAMETER_OUT_OF_RANGE},
        {HWND_DESKTOP, SV_CSYSVALUES, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        // 0 is also a proper value, as SV_SWAPBUTTON shows, so the error code is what tells a
        // refusal apart.
        EXPECT_EQ(WinQuerySysValue(c.hwnd, c.index), 0) << c.index;
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), c.error) << c.index;
        EXPECT_FALSE(WinSetSysValue(c.hwnd, c.index, 1)) << c.index;
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), c.error) << c.index;
    }
}
