// What every standard control class shares: it is registered for the whole
// process under its atom, and its QWL_USER word is the program's, whatever
// the control keeps of its own.
#include <os2/tsrstr.h>

#include "recorder.h"

using pmtest::WindowTest;

namespace {

using Controls = WindowTest;

TEST_F(Controls, EachStandardClassLeavesQwlUserToTheProgram) {
    const HWND owner = Make(HWND_DESKTOP, 1, WS_VISIBLE, 0, 0, 300, 200);
    int marker = 0;
    for (PCSZ cls : {WC_BUTTON, WC_STATIC, WC_ENTRYFIELD, WC_SCROLLBAR}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(cls) & 0xFFFF);
        CLASSINFO info{};
        ASSERT_TRUE(WinQueryClassInfo(hab_, cls, &info));
        EXPECT_GE(info.cbWindowData, 4u);
        const HWND control = WinCreateWindow(owner, cls, tsr::Psz("Text"), WS_VISIBLE, 10, 10, 100,
                                             24, owner, HWND_TOP, 7, nullptr, nullptr);
        ASSERT_NE(control, 0u);
        ASSERT_TRUE(WinSetWindowPtr(control, QWL_USER, &marker));
        ASSERT_TRUE(WinSetWindowText(control, tsr::Psz("Other")));
        ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, control));
        WinUpdateWindow(control);
        EXPECT_EQ(WinQueryWindowPtr(control, QWL_USER), &marker);
        EXPECT_TRUE(WinDestroyWindow(control));
    }
}

}  // namespace
