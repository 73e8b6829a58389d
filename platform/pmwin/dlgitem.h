// Keyboard navigation among the items of a dialog-like window, for the
// dialog manager and the controls that answer mnemonics.
#ifndef TESSERA_PLATFORM_PMWIN_DLGITEM_H
#define TESSERA_PLATFORM_PMWIN_DLGITEM_H

#include <os2/pmwin.h>

#include <string>

namespace tsr::win {

// Handles a WM_CHAR (mp1, mp2) that reached hwndDlg: Tab and Backtab move
// the focus to the next or previous tab item, the arrows within the focus
// item's group, and a mnemonic character to the item whose text holds it
// (past a static, to the next tab item).  True when the key was used.
bool DlgItemChar(HWND hwndDlg, MPARAM mp1, MPARAM mp2);

// Whether hwnd's text marks ch (case ignored) as its mnemonic with '~':
// the answer of a control to WM_MATCHMNEMONIC.
bool TextHasMnemonic(HWND hwnd, ULONG ch);

// hwnd's window text.
std::string WindowText(HWND hwnd);

}  // namespace tsr::win

#endif
