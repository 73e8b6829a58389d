// Alarms.
#include "support.h"

// Calls WinAlarm with three styles on the desktop, then with bad windows and a style one above
// WA_ERROR, checking the recorded error.
TEST(Alarm, EveryStyleSoundsOnTheDesktop) {
    for (ULONG style : {WA_WARNING, WA_NOTE, WA_ERROR})
        EXPECT_TRUE(WinAlarm(HWND_DESKTOP, style)) << style;
}

TEST(Alarm, BadArgumentsAreRefused) {
    struct Case {
        HWND hwnd;
        ULONG style;
        ULONG error;
    };
    const Case cases[] = {
        {0, WA_NOTE, PMERR_INVALID_HWND},
        {HWND_OBJECT, WA_NOTE, PMERR_INVALID_HWND},
        {HWND_DESKTOP, WA_ERROR + 1, PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WinAlarm(c.hwnd, c.style)) << c.hwnd << "/" << c.style;
        // ERRORIDERROR keeps the code and drops the severity that WinGetLastError packs with it.
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), c.error) << c.hwnd << "/" << c.style;
    }
}
