// The standard entryfield control class.
#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

const StandardClass kEntryFieldClass = {6, EntryFieldProc, CS_PARENTCLIP | CS_SYNCPAINT, 0};

}  // namespace tsr::win
