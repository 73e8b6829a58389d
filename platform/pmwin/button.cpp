// The standard button control class: push buttons, check boxes, radio
// buttons, three-state boxes and user-drawn buttons.  The button's state
// lives in its window words (after the application's QWL_USER), so that a
// button destroyed inside its own notification leaves nothing to free.
#include <os2/pmgpi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls.h"
#include "internal.h"
#include "look.h"

namespace tsr::win {
namespace {

// Window words: QWL_USER (the application's), the state, and the user
// button's state as BN_PAINT last gave it.
constexpr LONG kStateWord = 4;
constexpr LONG kPaintedWord = 8;
constexpr ULONG kWindowData = 12;

// Bits of the state word.
constexpr ULONG kCheckMask = 0x0003;  // 0, 1 or 2 (indeterminate)
constexpr ULONG kHilite = 0x0004;
constexpr ULONG kTracking = 0x0008;  // button 1 went down on the button
constexpr ULONG kSpaceDown = 0x0010;

constexpr LONG kBoxSize = 13;    // the square of a check box or radio button
constexpr LONG kBoxGap = 4;      // between that square and the label
constexpr LONG kEdge = 2;        // the 3D edges of a push button
constexpr LONG kFocusInset = 2;  // the focus rectangle inside the face

bool Alive(HWND hwnd) { return TableWindow(hwnd) != nullptr; }

ULONG Style(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG Kind(HWND hwnd) { return Style(hwnd) & BS_PRIMARYSTYLES; }
ULONG State(HWND hwnd) { return WinQueryWindowULong(hwnd, kStateWord); }
void SetState(HWND hwnd, ULONG bits, ULONG mask) { WinSetWindowBits(hwnd, kStateWord, bits, mask); }

bool IsCommandKind(ULONG kind) { return kind == BS_PUSHBUTTON || kind == BS_USERBUTTON; }
bool IsRadioKind(ULONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsThreeState(ULONG kind) { return kind == BS_3STATE || kind == BS_AUTO3STATE; }

// Whether hwnd is of this class (its name is "#" and the atom in decimal).
bool IsButton(HWND hwnd) {
    char expected[MAXCLASSNAMEL + 1];
    char name[MAXCLASSNAMEL + 1] = {};
    ClassKey(WC_ATOM(kButtonClass.atom), expected);
    return WinQueryClassName(hwnd, sizeof name, reinterpret_cast<PCH>(name)) > 0 &&
           strcmp(name, expected) == 0;
}

void Repaint(HWND hwnd) { WinInvalidateRect(hwnd, nullptr, FALSE); }

// ---- State -----------------------------------------------------------------------

// Sets the check state (clamped to what the kind holds); answers the old one.
ULONG SetCheck(HWND hwnd, ULONG check) {
    const ULONG kind = Kind(hwnd);
    if (IsCommandKind(kind)) return 0;
    const ULONG fitted = IsThreeState(kind) ? std::min(check, ULONG{2}) : std::min(check, ULONG{1});
    const ULONG old = State(hwnd) & kCheckMask;
    if (old == fitted) return old;
    SetState(hwnd, fitted, kCheckMask);
    Repaint(hwnd);
    return old;
}

// Sets or clears the pressed look; answers whether it was on.
bool SetHilite(HWND hwnd, bool on) {
    const bool old = (State(hwnd) & kHilite) != 0;
    if (old == on) return old;
    SetState(hwnd, on ? kHilite : 0, kHilite);
    Repaint(hwnd);
    return old;
}

// The radio buttons of hwnd's group, in sibling order: the group starts at
// the nearest sibling at or before hwnd with WS_GROUP and ends before the
// next one with WS_GROUP.
std::vector<HWND> RadioGroup(HWND hwnd) {
    HWND first = hwnd;
    while (!(Style(first) & WS_GROUP)) {
        const HWND prev = WinQueryWindow(first, QW_PREV);
        if (!prev) break;
        first = prev;
    }
    std::vector<HWND> group;
    for (HWND w = first; w; w = WinQueryWindow(w, QW_NEXT)) {
        if (w != first && (Style(w) & WS_GROUP)) break;
        if (IsButton(w) && IsRadioKind(Kind(w))) group.push_back(w);
    }
    return group;
}

LONG CheckIndex(HWND hwnd) {
    const std::vector<HWND> group = RadioGroup(hwnd);
    for (size_t i = 0; i < group.size(); ++i)
        if (State(group[i]) & kCheckMask) return static_cast<LONG>(i);
    return -1;
}

// Checks an auto radio button and unchecks the other auto radio buttons of
// its group.
void CheckInGroup(HWND hwnd) {
    for (HWND member : RadioGroup(hwnd))
        if (member != hwnd && Kind(member) == BS_AUTORADIOBUTTON)
            WinSendMsg(member, BM_SETCHECK, MPFROMSHORT(0), 0);
    SetCheck(hwnd, 1);
}

// ---- Clicking --------------------------------------------------------------------

void Notify(HWND hwnd, USHORT code, MPARAM mp2) {
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

// The command a push button posts to its owner.
void PostCommand(HWND hwnd, bool byMouse) {
    const ULONG style = Style(hwnd);
    const ULONG msg = (style & BS_HELP)         ? WM_HELP
                      : (style & BS_SYSCOMMAND) ? WM_SYSCOMMAND
                                                : WM_COMMAND;
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), msg, MPFROMSHORT(id),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, byMouse ? TRUE : FALSE));
}

// What a completed click does: the auto kinds change their check state,
// then the owner is told.
void Click(HWND hwnd, bool byMouse) {
    const ULONG kind = Kind(hwnd);
    if (IsCommandKind(kind)) {
        PostCommand(hwnd, byMouse);
        return;
    }
    const ULONG check = State(hwnd) & kCheckMask;
    if (kind == BS_AUTOCHECKBOX) SetCheck(hwnd, check ? 0 : 1);
    if (kind == BS_AUTO3STATE) SetCheck(hwnd, (check + 1) % 3);
    if (kind == BS_AUTORADIOBUTTON) CheckInGroup(hwnd);
    Notify(hwnd, BN_CLICKED, MPFROMHWND(hwnd));
}

bool Inside(HWND hwnd, MPARAM mp1) {
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    const LONG x = static_cast<SHORT>(SHORT1FROMMP(mp1));
    const LONG y = static_cast<SHORT>(SHORT2FROMMP(mp1));
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

MRESULT ButtonDown(HWND hwnd, ULONG msg) {
    // A double click tells the owner, then presses as a single one does.
    if (msg == WM_BUTTON1DBLCLK && !IsCommandKind(Kind(hwnd))) {
        Notify(hwnd, BN_DBLCLICKED, MPFROMHWND(hwnd));
        if (!Alive(hwnd)) return MRFROMSHORT(TRUE);
    }
    WinSetCapture(HWND_DESKTOP, hwnd);
    SetState(hwnd, kTracking, kTracking);
    SetHilite(hwnd, true);
    return MRFROMSHORT(TRUE);
}

MRESULT ButtonUp(HWND hwnd, MPARAM mp1) {
    if (!(State(hwnd) & kTracking)) return MRFROMSHORT(TRUE);
    SetState(hwnd, 0, kTracking);
    WinSetCapture(HWND_DESKTOP, 0);
    SetHilite(hwnd, false);
    if (Inside(hwnd, mp1)) Click(hwnd, true);
    return MRFROMSHORT(TRUE);
}

// While button 1 is held the pressed look follows the pointer in and out.
MRESULT MouseMove(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    if (State(hwnd) & kTracking) SetHilite(hwnd, Inside(hwnd, mp1));
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

// The space bar presses the button and its release clicks it.
MRESULT Char(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (!(flags & KC_VIRTUALKEY) || SHORT2FROMMP(mp2) != VK_SPACE)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const ULONG state = State(hwnd);
    if (!(flags & KC_KEYUP)) {
        if (!(state & (kTracking | kSpaceDown))) {
            SetState(hwnd, kSpaceDown, kSpaceDown);
            SetHilite(hwnd, true);
        }
    } else if (state & kSpaceDown) {
        SetState(hwnd, 0, kSpaceDown);
        SetHilite(hwnd, false);
        Click(hwnd, false);
    }
    return MRFROMSHORT(TRUE);
}

// Losing the focus drops a press of the space bar without a click.
MRESULT SetFocus(HWND hwnd, MPARAM mp2) {
    if (!SHORT1FROMMP(mp2) && (State(hwnd) & kSpaceDown)) {
        SetState(hwnd, 0, kSpaceDown);
        SetHilite(hwnd, false);
    }
    Repaint(hwnd);
    return 0;
}

MRESULT Create(HWND hwnd, MPARAM mp1) {
    const auto* data = static_cast<const BTNCDATA*>(PVOIDFROMMP(mp1));
    if (data && data->cb >= sizeof(USHORT) * 3) {
        SetCheck(hwnd, data->fsCheckState);
        SetState(hwnd, data->fsHiliteState ? kHilite : 0, kHilite);
    }
    return 0;
}

// ---- Drawing ---------------------------------------------------------------------

struct Look {
    bool down;
    bool focused;
    bool enabled;
    ULONG check;
};

Look LookOf(HWND hwnd) {
    const ULONG state = State(hwnd);
    return Look{(state & kHilite) != 0, WinQueryFocus(HWND_DESKTOP) == hwnd,
                WinIsWindowEnabled(hwnd) != FALSE, state & kCheckMask};
}

RECTL Inset(const RECTL& r, LONG by) {
    return RECTL{r.xLeft + by, r.yBottom + by, r.xRight - by, r.yTop - by};
}

// The label (the window text, ~ marking the mnemonic); answers the
// rectangle the text takes.
RECTL Label(HWND hwnd, HPS hps, RECTL r, ULONG align, LONG back, bool enabled) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    std::vector<UCHAR> text(static_cast<size_t>(length) + 1);
    WinQueryWindowText(hwnd, length + 1, text.data());
    const ULONG flags = align | DT_VCENTER | DT_MNEMONIC;
    RECTL extent = r;
    WinDrawText(hps, length, text.data(), &extent, 0, 0, flags | DT_QUERYEXTENT);
    WinDrawText(hps, length, text.data(), &r, SYSCLR_WINDOWTEXT, back,
                flags | (enabled ? 0 : DT_HALFTONE));
    return extent;
}

void PaintPush(HWND hwnd, HPS hps, const RECTL& all, const Look& look) {
    const ULONG style = Style(hwnd);
    const LONG frame = (style & BS_NOBORDER) ? 0 : (style & BS_DEFAULT) ? 2 : 1;
    RECTL r = all;
    WinFillRect(hps, &r, SYSCLR_BUTTONMIDDLE);
    if (frame)
        WinDrawBorder(hps, &r, frame, frame,
                      (style & BS_DEFAULT) ? SYSCLR_BUTTONDEFAULT : SYSCLR_WINDOWFRAME,
                      SYSCLR_BUTTONMIDDLE, DB_PATCOPY);
    const RECTL face = Inset(all, frame);
    Edges(hps, face, kEdge, look.down ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT,
          look.down ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK);
    RECTL label = Inset(face, kEdge);
    if (look.down) {
        label.xLeft += 1;
        label.xRight += 1;
        label.yBottom -= 1;
        label.yTop -= 1;
    }
    Label(hwnd, hps, label, DT_CENTER, SYSCLR_BUTTONMIDDLE, look.enabled);
    if (look.focused) DottedFrame(hps, Inset(face, kEdge + kFocusInset));
}

// The square of a check box or three-state box: sunken, white (grey while
// pressed), with a check mark or, indeterminate, a grey fill.
void CheckSquare(HPS hps, const RECTL& box, const Look& look) {
    Edges(hps, box, 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
    RECTL inside = Inset(box, 1);
    WinFillRect(hps, &inside, look.down ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW);
    if (look.check == 2) {
        RECTL grey = Inset(box, 3);
        WinFillRect(hps, &grey, SYSCLR_BUTTONDARK);
    } else if (look.check == 1) {
        GpiSetColor(hps, SYSCLR_WINDOWTEXT);
        for (LONG thick = 0; thick < 2; ++thick) {
            POINTL mark[3] = {{box.xLeft + 3, box.yBottom + 6 + thick},
                              {box.xLeft + 5, box.yBottom + 3 + thick},
                              {box.xRight - 3, box.yTop - 4 + thick}};
            GpiMove(hps, &mark[0]);
            GpiPolyLine(hps, 2, &mark[1]);
        }
    }
}

// The circle of a radio button, with a dot when checked.
void RadioCircle(HPS hps, const RECTL& box, const Look& look) {
    POINTL centre{(box.xLeft + box.xRight) / 2, (box.yBottom + box.yTop) / 2};
    const LONG radius = (box.xRight - box.xLeft) / 2;
    GpiMove(hps, &centre);
    GpiSetColor(hps, look.down ? SYSCLR_BUTTONMIDDLE : SYSCLR_WINDOW);
    GpiFullArc(hps, DRO_FILL, MAKEFIXED(radius, 0));
    GpiSetColor(hps, SYSCLR_BUTTONDARK);
    GpiFullArc(hps, DRO_OUTLINE, MAKEFIXED(radius, 0));
    if (look.check) {
        GpiSetColor(hps, SYSCLR_WINDOWTEXT);
        GpiFullArc(hps, DRO_OUTLINEFILL, MAKEFIXED(radius / 2, 0));
    }
}

void PaintCheck(HWND hwnd, HPS hps, const RECTL& all, const Look& look) {
    RECTL r = all;
    WinFillRect(hps, &r, SYSCLR_DIALOGBACKGROUND);
    const LONG size = std::min(kBoxSize, all.yTop - all.yBottom);
    const LONG bottom = all.yBottom + (all.yTop - all.yBottom - size) / 2;
    const RECTL box{all.xLeft, bottom, all.xLeft + size, bottom + size};
    if (IsRadioKind(Kind(hwnd)))
        RadioCircle(hps, box, look);
    else
        CheckSquare(hps, box, look);
    const RECTL text{box.xRight + kBoxGap, all.yBottom, all.xRight, all.yTop};
    const RECTL extent = Label(hwnd, hps, text, DT_LEFT, SYSCLR_DIALOGBACKGROUND, look.enabled);
    if (look.focused)
        DottedFrame(
            hps, RECTL{extent.xLeft - 1, extent.yBottom - 1, extent.xRight + 1, extent.yTop + 1});
}

// A user button: the owner draws it, told its state and the state it drew
// last.
void PaintUser(HWND hwnd, HPS hps, const Look& look) {
    ULONG state = look.down ? BDS_HILITED : 0;
    if (!look.enabled) state |= BDS_DISABLED;
    if (Style(hwnd) & BS_DEFAULT) state |= BDS_DEFAULT;
    USERBUTTON user{hwnd, hps, state, WinQueryWindowULong(hwnd, kPaintedWord)};
    Notify(hwnd, BN_PAINT, MPFROMP(&user));
    if (Alive(hwnd)) WinSetWindowULong(hwnd, kPaintedWord, state);
}

void Paint(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    const Look look = LookOf(hwnd);
    const ULONG kind = Kind(hwnd);
    if (kind == BS_USERBUTTON)
        PaintUser(hwnd, hps, look);
    else if (kind == BS_PUSHBUTTON)
        PaintPush(hwnd, hps, all, look);
    else
        PaintCheck(hwnd, hps, all, look);
    WinEndPaint(hps);
}

MRESULT SetDefault(HWND hwnd, MPARAM mp1) {
    WinSetWindowBits(hwnd, QWL_STYLE, SHORT1FROMMP(mp1) ? BS_DEFAULT : 0, BS_DEFAULT);
    Repaint(hwnd);
    return MRFROMSHORT(TRUE);
}

MRESULT EXPENTRY ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return Create(hwnd, mp1);
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            return ButtonDown(hwnd, msg);
        case WM_BUTTON1UP:
            return ButtonUp(hwnd, mp1);
        case WM_MOUSEMOVE:
            return MouseMove(hwnd, mp1, mp2);
        case WM_CHAR:
            return Char(hwnd, mp1, mp2);
        case WM_SETFOCUS:
            return SetFocus(hwnd, mp2);
        case WM_ENABLE:
            Repaint(hwnd);
            return 0;
        case BM_CLICK:
            Click(hwnd, false);
            return MRFROMSHORT(TRUE);
        case BM_QUERYCHECK:
            return MRFROMSHORT(State(hwnd) & kCheckMask);
        case BM_SETCHECK:
            return MRFROMSHORT(SetCheck(hwnd, SHORT1FROMMP(mp1)));
        case BM_QUERYHILITE:
            return MRFROMSHORT((State(hwnd) & kHilite) != 0);
        case BM_SETHILITE:
            return MRFROMSHORT(SetHilite(hwnd, SHORT1FROMMP(mp1) != 0));
        case BM_SETDEFAULT:
            return SetDefault(hwnd, mp1);
        case BM_QUERYCHECKINDEX:
            return MRFROMSHORT(static_cast<SHORT>(CheckIndex(hwnd)));
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

const StandardClass kButtonClass = {3, ButtonProc, CS_PARENTCLIP | CS_SYNCPAINT, kWindowData};

}  // namespace tsr::win
