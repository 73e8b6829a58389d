// The standard scrollbar control class.
#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

MRESULT EXPENTRY ScrollBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

const StandardClass kScrollBarClass = {8, ScrollBarProc, CS_PARENTCLIP | CS_SYNCPAINT, 0};

}  // namespace tsr::win
