// The standard button control class.
#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

const StandardClass kButtonClass = {3, ButtonProc, CS_PARENTCLIP | CS_SYNCPAINT, 0};

}  // namespace tsr::win
