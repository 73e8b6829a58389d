// Dialog items: their enumeration in tab and group order, and the keyboard
// navigation among them.
#include "dlgitem.h"

#include <os2/tsrstr.h>

#include <cctype>
#include <vector>

#include "common/pmerror.h"

namespace {

using tsr::pm::RecordError;

// hwndDlg's children from the top of the z-order.
std::vector<HWND> Children(HWND hwndDlg) {
    std::vector<HWND> children;
    for (HWND child = WinQueryWindow(hwndDlg, QW_TOP); child;
         child = WinQueryWindow(child, QW_NEXT))
        children.push_back(child);
    return children;
}

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

// Visible and enabled by its own style: a hidden dialog's items count.
bool Usable(HWND hwnd) {
    const ULONG style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool TabItem(HWND hwnd) { return Usable(hwnd) && (StyleOf(hwnd) & WS_TABSTOP); }

// The child of hwndDlg that is hwnd or holds it; 0 when none is.
HWND ItemOf(HWND hwndDlg, HWND hwnd) {
    while (hwnd) {
        const HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (parent == hwndDlg) return hwnd;
        hwnd = parent;
    }
    return 0;
}

// The children from first up to end (exclusive).
struct Range {
    size_t first;
    size_t end;
};

// The group around index at: from the nearest child with WS_GROUP at or
// above it up to the next one below it.
Range GroupAt(const std::vector<HWND>& children, size_t at) {
    Range group{at, at + 1};
    while (group.first > 0 && !(StyleOf(children[group.first]) & WS_GROUP)) --group.first;
    while (group.end < children.size() && !(StyleOf(children[group.end]) & WS_GROUP)) ++group.end;
    return group;
}

// The first child of the range that fits, stepping from the one after from
// (step +1) or before it (step -1) round the range; from itself comes last.
template <typename Fits>
HWND Round(const std::vector<HWND>& children, Range range, size_t from, int step, Fits fits) {
    const size_t count = range.end - range.first;
    size_t at = from - range.first;
    for (size_t i = 0; i < count; ++i) {
        at = step > 0 ? (at + 1) % count : (at + count - 1) % count;
        if (fits(children[range.first + at])) return children[range.first + at];
    }
    return 0;
}

size_t IndexOf(const std::vector<HWND>& children, HWND item) {
    size_t at = 0;
    while (at < children.size() && children[at] != item) ++at;
    return at;
}

HWND Enumerate(HWND hwndDlg, HWND hwnd, ULONG code) {
    const std::vector<HWND> children = Children(hwndDlg);
    if (children.empty()) return 0;
    const HWND item = ItemOf(hwndDlg, hwnd);
    // Without an item, next starts before the first child and previous
    // after the last.
    const size_t at = item ? IndexOf(children, item) : 0;
    const Range all{0, children.size()};
    const bool tab = code <= EDI_PREVTABITEM;
    const Range range = tab ? all : GroupAt(children, at);
    const auto fits = [tab](HWND child) { return tab ? TabItem(child) : Usable(child); };
    switch (code) {
        case EDI_FIRSTTABITEM:
        case EDI_FIRSTGROUPITEM:
            return Round(children, range, range.end - 1, 1, fits);
        case EDI_LASTTABITEM:
        case EDI_LASTGROUPITEM:
            return Round(children, range, range.first, -1, fits);
        case EDI_NEXTTABITEM:
        case EDI_NEXTGROUPITEM:
            return Round(children, range, item ? at : range.end - 1, 1, fits);
        default:
            return Round(children, range, item ? at : range.first, -1, fits);
    }
}

ULONG DlgCode(HWND hwnd) { return LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)); }

// The usable item after the focus item (round the dialog) whose mnemonic
// is ch, or past a static holding it the next tab item; 0 when none.
HWND MnemonicTarget(HWND hwndDlg, HWND focusItem, ULONG ch) {
    const std::vector<HWND> children = Children(hwndDlg);
    if (children.empty()) return 0;
    const size_t at = focusItem ? IndexOf(children, focusItem) : children.size() - 1;
    const HWND match = Round(children, Range{0, children.size()}, at, 1, [ch](HWND child) {
        return Usable(child) &&
               WinSendMsg(child, WM_MATCHMNEMONIC, MPFROMSHORT(ch), nullptr) != nullptr;
    });
    if (match && (DlgCode(match) & DLGC_STATIC))
        return WinEnumDlgItem(hwndDlg, match, EDI_NEXTTABITEM);
    return match;
}

// The item a key moves the focus to, 0 for none; used tells whether the
// key is one of navigation's.
HWND KeyTarget(HWND hwndDlg, HWND focusItem, USHORT fs, USHORT ch, USHORT vk, bool& used) {
    used = true;
    if (fs & KC_VIRTUALKEY) {
        const bool back = vk == VK_BACKTAB || (vk == VK_TAB && (fs & KC_SHIFT));
        if (vk == VK_TAB || vk == VK_BACKTAB)
            return WinEnumDlgItem(hwndDlg, focusItem, back ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
        if (focusItem && (vk == VK_RIGHT || vk == VK_DOWN))
            return WinEnumDlgItem(hwndDlg, focusItem, EDI_NEXTGROUPITEM);
        if (focusItem && (vk == VK_LEFT || vk == VK_UP))
            return WinEnumDlgItem(hwndDlg, focusItem, EDI_PREVGROUPITEM);
    }
    const bool wantsChars = focusItem && (DlgCode(focusItem) & (DLGC_ENTRYFIELD | DLGC_MLE));
    if ((fs & KC_CHAR) && !(fs & KC_CTRL) && ch > ' ' && ((fs & KC_ALT) || !wantsChars)) {
        const HWND target = MnemonicTarget(hwndDlg, focusItem, ch);
        used = target != 0;
        return target;
    }
    used = false;
    return 0;
}

}  // namespace

namespace tsr::win {

bool DlgItemChar(HWND hwndDlg, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    const HWND focusItem = ItemOf(hwndDlg, WinQueryFocus(HWND_DESKTOP));
    bool used = false;
    const HWND target =
        KeyTarget(hwndDlg, focusItem, fs, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), used);
    if (target && target != focusItem) WinSetFocus(HWND_DESKTOP, target);
    return used;
}

std::string WindowText(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(WinQueryWindowText(hwnd, length + 1, tsr::Psz(text.data()))));
    return text;
}

bool TextHasMnemonic(HWND hwnd, ULONG ch) {
    const std::string text = WindowText(hwnd);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~') continue;
        if (text[i + 1] != '~')
            return std::toupper(static_cast<unsigned char>(text[i + 1])) ==
                   std::toupper(static_cast<int>(ch & 0xFF));
        ++i;
    }
    return false;
}

}  // namespace tsr::win

extern "C" HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
    if (!WinIsWindow(0, hwndDlg) || (hwnd && !WinIsWindow(0, hwnd))) {
        RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    if (code > EDI_PREVGROUPITEM) {
        RecordError(PMERR_INVALID_FLAG);
        return 0;
    }
    return Enumerate(hwndDlg, hwnd, code);
}

extern "C" HWND APIENTRY WinQueryHelpInstance(HWND hwndApp) {
    if (!WinIsWindow(0, hwndApp)) RecordError(PMERR_INVALID_HWND);
    return 0;
}
