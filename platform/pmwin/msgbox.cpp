// Message boxes: WinMessageBox shows a top-level window of a private class
// that draws its title, icon, text and buttons itself (there are no button
// controls under it) and runs its own message loop until it is answered.
//
// The box is owned by hwndOwner and centred on the owner's top-level window
// (on the screen without an owner).  While it runs, the owner and its
// top-level window are disabled; at the end those that were enabled before
// are enabled again and the focus goes back to the window that held it.
// The loop dispatches the messages of every window of the thread's queue.
// It ends, answering MBID_ERROR, when WM_QUIT arrives (posted again for the
// application's own loop), when the owner is destroyed (the box goes
// without touching the dead owner) or when the box window is destroyed.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "internal.h"
#include "look.h"

namespace tsr::win {
namespace {

constexpr char kBoxClass[] = "TsrMessageBox";

// Sizes in pels.
constexpr LONG kBorder = 2;        // the box's frame
constexpr LONG kMargin = 8;        // around and between the parts
constexpr LONG kTitlePad = 3;      // above and below the title's text
constexpr LONG kButtonPadX = 12;   // each side of the widest label
constexpr LONG kButtonPadY = 5;    // above and below a label
constexpr LONG kButtonMinCx = 64;  // the narrowest button
constexpr LONG kFocusInset = 4;    // the focus rectangle inside a button

struct ButtonKind {
    ULONG id;
    const char* label;  // '~' marks the mnemonic
};

constexpr ButtonKind kOk{MBID_OK, "OK"}, kCancel{MBID_CANCEL, "Cancel"},
    kRetry{MBID_RETRY, "~Retry"}, kAbort{MBID_ABORT, "~Abort"}, kIgnore{MBID_IGNORE, "~Ignore"},
    kYes{MBID_YES, "~Yes"}, kNo{MBID_NO, "~No"}, kEnter{MBID_ENTER, "Enter"},
    kHelp{MBID_HELP, "Help"};

// The buttons of each MB_ button style, MB_OK to MB_ENTERCANCEL.
struct ButtonSet {
    ButtonKind kinds[3];
    size_t count;
};
constexpr ButtonSet kButtonSets[] = {{{kOk}, 1},
                                     {{kOk, kCancel}, 2},
                                     {{kRetry, kCancel}, 2},
                                     {{kAbort, kRetry, kIgnore}, 3},
                                     {{kYes, kNo}, 2},
                                     {{kYes, kNo, kCancel}, 3},
                                     {{kCancel}, 1},
                                     {{kEnter}, 1},
                                     {{kEnter, kCancel}, 2}};
constexpr ULONG kButtonStyles = MB_ENTERCANCEL + 1;

struct Button {
    ButtonKind kind;
    RECTL rect{};  // in the box's coordinates
};

// A running box: lives on WinMessageBox's stack; the window finds it
// through its first window word.
struct Box {
    HWND hwnd = 0;
    HWND owner = 0;
    ULONG id = 0;
    ULONG style = 0;
    std::string text;
    std::string caption;
    std::vector<Button> buttons;
    size_t defaultButton = 0;
    size_t focusButton = 0;
    // Layout, in the box's coordinates.
    SIZEL size{0, 0};
    RECTL title{};
    RECTL textArea{};
    POINTL iconAt{0, 0};
    HPOINTER icon = 0;
    std::vector<std::pair<size_t, LONG>> lines;  // start and length of each line
    LONG lineHeight = 0;
    // Mouse: the pointer's desktop position when the message the box
    // handles was queued (the box moves while it drags); the button
    // pressed (-1 none) and whether the pointer is on it; the title being
    // dragged and the position it was dragged from.
    POINTL messageAt{0, 0};
    int pressed = -1;
    bool pressedInside = false;
    bool dragging = false;
    POINTL dragFrom{0, 0};
    // The end.
    bool done = false;
    ULONG answer = MBID_ERROR;
};

Box* BoxOf(HWND hwnd) { return static_cast<Box*>(WinQueryWindowPtr(hwnd, 0)); }

bool Inside(const RECTL& r, POINTL pt) {
    return pt.x >= r.xLeft && pt.x < r.xRight && pt.y >= r.yBottom && pt.y < r.yTop;
}

PCCH Chars(const char* text) { return reinterpret_cast<PCCH>(text); }

void Offset(RECTL& r, LONG dx, LONG dy) {
    r.xLeft += dx;
    r.xRight += dx;
    r.yBottom += dy;
    r.yTop += dy;
}

// ---- Layout ----------------------------------------------------------------------

LONG IconOf(ULONG style) {
    switch (style & 0x00F0) {
        case MB_ICONQUESTION:
            return SPTR_ICONQUESTION;
        case MB_ICONEXCLAMATION:
            return SPTR_ICONWARNING;
        case MB_ICONASTERISK:
            return SPTR_ICONINFORMATION;
        case MB_ICONHAND:
            return SPTR_ICONERROR;
        default:
            return 0;
    }
}

// The width of one line of text as WinDrawText draws it.
LONG TextWidth(HPS hps, const char* text, ULONG flags) {
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    if (WinDrawText(hps, -1, Chars(text), &r, 0, 0, DT_QUERYEXTENT | flags) == 0) return 0;
    return r.xRight - r.xLeft;
}

// Breaks the text into the lines WinDrawText draws within width; answers
// the widest.
LONG BreakLines(HPS hps, Box& box, LONG width) {
    LONG widest = 0;
    const LONG length = static_cast<LONG>(box.text.size());
    for (LONG at = 0; at < length;) {
        RECTL r{0, 0, width, 0x7FFF};
        const LONG taken = WinDrawText(hps, length - at, Chars(box.text.data() + at), &r, 0, 0,
                                       DT_QUERYEXTENT | DT_WORDBREAK);
        if (taken <= 0) break;
        widest = std::max(widest, r.xRight - r.xLeft);
        box.lines.emplace_back(static_cast<size_t>(at), taken);
        at += taken;
    }
    return widest;
}

// Places the parts from the bottom up: the row of buttons, the icon and
// the text beside it, the title; the box is as wide as the widest part.
void Lay(HPS hps, Box& box) {
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    box.lineHeight = std::max<LONG>(1, fm.lMaxBaselineExt);
    LONG labelCx = 0;
    for (const Button& button : box.buttons)
        labelCx = std::max(labelCx, TextWidth(hps, button.kind.label, DT_MNEMONIC));
    const LONG buttonCx = std::max(kButtonMinCx, labelCx + 2 * kButtonPadX);
    const LONG buttonCy = box.lineHeight + 2 * kButtonPadY;
    const LONG count = static_cast<LONG>(box.buttons.size());
    const LONG rowCx = count * buttonCx + (count - 1) * kMargin;
    const LONG iconCx = box.icon ? SystemValue(SV_CXICON) + kMargin : 0;
    const LONG iconCy = box.icon ? SystemValue(SV_CYICON) : 0;
    const LONG maxText = std::max<LONG>(
        kButtonMinCx, SystemValue(SV_CXSCREEN) * 2 / 3 - 2 * (kBorder + kMargin) - iconCx);
    const LONG textCx = BreakLines(hps, box, maxText);
    const LONG textCy = static_cast<LONG>(box.lines.size()) * box.lineHeight;
    const LONG titleCy = box.lineHeight + 2 * kTitlePad;
    // A long title is cut rather than widen the box beyond the text's limit.
    const LONG captionCx =
        std::min(TextWidth(hps, box.caption.c_str(), 0) + 2 * kMargin, iconCx + maxText);
    const LONG inner = std::max({rowCx, iconCx + textCx, captionCx});
    const LONG bodyCy = std::max(textCy, iconCy);
    box.size.cx = inner + 2 * (kBorder + kMargin);
    box.size.cy = 2 * kBorder + 3 * kMargin + buttonCy + bodyCy + titleCy;

    LONG x = (box.size.cx - rowCx) / 2;
    const LONG buttonY = kBorder + kMargin;
    for (Button& button : box.buttons) {
        button.rect = {x, buttonY, x + buttonCx, buttonY + buttonCy};
        x += buttonCx + kMargin;
    }
    const LONG bodyY = buttonY + buttonCy + kMargin;
    const LONG bodyX = kBorder + kMargin;
    box.iconAt = {bodyX, bodyY + bodyCy - iconCy};
    box.textArea = {bodyX + iconCx, bodyY + bodyCy - textCy, box.size.cx - kBorder - kMargin,
                    bodyY + bodyCy};
    box.title = {kBorder, box.size.cy - kBorder - titleCy, box.size.cx - kBorder,
                 box.size.cy - kBorder};
}

// ---- Drawing ---------------------------------------------------------------------

void DrawButton(HPS hps, const Box& box, size_t index) {
    const Button& button = box.buttons[index];
    const bool isDefault = index == box.defaultButton;
    const bool down = box.pressed == static_cast<int>(index) && box.pressedInside;
    const LONG frame = isDefault ? 2 : 1;
    RECTL r = button.rect;
    WinDrawBorder(hps, &r, frame, frame, isDefault ? SYSCLR_BUTTONDEFAULT : SYSCLR_WINDOWFRAME,
                  SYSCLR_BUTTONMIDDLE, DB_PATCOPY | DB_INTERIOR);
    RECTL face{r.xLeft + frame, r.yBottom + frame, r.xRight - frame, r.yTop - frame};
    Edges(hps, face, 1, down ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT,
          down ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK);
    RECTL label = face;
    if (down) Offset(label, 1, -1);
    WinDrawText(hps, -1, Chars(button.kind.label), &label, SYSCLR_WINDOWTEXT, SYSCLR_BUTTONMIDDLE,
                DT_CENTER | DT_VCENTER | DT_MNEMONIC);
    if (index == box.focusButton) {
        RECTL focus{face.xLeft + kFocusInset, face.yBottom + kFocusInset, face.xRight - kFocusInset,
                    face.yTop - kFocusInset};
        DottedFrame(hps, focus);
    }
}

void DrawText(HPS hps, const Box& box) {
    RECTL line = box.textArea;
    line.yBottom = line.yTop - box.lineHeight;
    for (const auto& [start, length] : box.lines) {
        WinDrawText(hps, length, Chars(box.text.data() + start), &line, SYSCLR_WINDOWTEXT,
                    SYSCLR_DIALOGBACKGROUND, DT_LEFT | DT_TOP | DT_WORDBREAK);
        Offset(line, 0, -box.lineHeight);
    }
}

void Paint(HWND hwnd, const Box& box) {
    RECTL update{};
    const HPS hps = WinBeginPaint(hwnd, 0, &update);
    if (hps == 0) {
        WinValidateRect(hwnd, nullptr, FALSE);
        return;
    }
    RECTL all{0, 0, box.size.cx, box.size.cy};
    WinDrawBorder(hps, &all, kBorder, kBorder, SYSCLR_WINDOWFRAME, SYSCLR_DIALOGBACKGROUND,
                  DB_PATCOPY | DB_INTERIOR);
    RECTL title = box.title;
    WinFillRect(hps, &title, SYSCLR_ACTIVETITLE);
    WinDrawText(hps, -1, Chars(box.caption.c_str()), &title, SYSCLR_ACTIVETITLETEXT,
                SYSCLR_ACTIVETITLE, DT_CENTER | DT_VCENTER);
    if (box.icon) WinDrawPointer(hps, box.iconAt.x, box.iconAt.y, box.icon, DP_NORMAL);
    DrawText(hps, box);
    for (size_t i = 0; i < box.buttons.size(); ++i) DrawButton(hps, box, i);
    WinEndPaint(hps);
}

void Redraw(const Box& box) { WinInvalidateRect(box.hwnd, nullptr, FALSE); }

// ---- Answers ---------------------------------------------------------------------

// A button pressed: Help tells the owner and the box stays; any other
// answers its id.
void Choose(Box& box, size_t index, bool pointer) {
    const ULONG id = box.buttons[index].kind.id;
    if (id != MBID_HELP) {
        box.answer = id;
        box.done = true;
        return;
    }
    if (box.owner)
        WinSendMsg(box.owner, WM_HELP, MPFROMSHORT(box.id),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, pointer ? TRUE : FALSE));
}

// Escape and closing answer Cancel where the box has that button.
void Escape(Box& box) {
    const bool cancels = std::any_of(box.buttons.begin(), box.buttons.end(),
                                     [](const Button& b) { return b.kind.id == MBID_CANCEL; });
    if (!cancels) return;
    box.answer = MBID_CANCEL;
    box.done = true;
}

void MoveFocus(Box& box, bool forward) {
    const size_t n = box.buttons.size();
    box.focusButton = (box.focusButton + (forward ? 1 : n - 1)) % n;
    Redraw(box);
}

// The button whose mnemonic is c, or the count of buttons for none.
size_t MnemonicButton(const Box& box, USHORT c) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const char* tilde = std::strchr(box.buttons[i].kind.label, '~');
        if (tilde && c < 0x80 && std::tolower(tilde[1]) == std::tolower(c)) return i;
    }
    return box.buttons.size();
}

// The virtual keys of the box; false for a key it leaves alone.
bool VirtualKey(Box& box, USHORT vkey, bool shift) {
    switch (vkey) {
        case VK_NEWLINE:
        case VK_ENTER:
        case VK_SPACE:
            Choose(box, box.focusButton, false);
            return true;
        case VK_ESC:
            Escape(box);
            return true;
        case VK_TAB:
            MoveFocus(box, !shift);
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(box, true);
            return true;
        case VK_BACKTAB:
        case VK_LEFT:
        case VK_UP:
            MoveFocus(box, false);
            return true;
        default:
            return false;
    }
}

void Key(Box& box, MPARAM mp1, MPARAM mp2) {
    const USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP) return;
    if ((flags & KC_VIRTUALKEY) && VirtualKey(box, SHORT2FROMMP(mp2), flags & KC_SHIFT)) return;
    if (!(flags & KC_CHAR) && !(flags & KC_ALT)) return;
    const USHORT c = SHORT1FROMMP(mp2);
    if (c == '\r') {
        Choose(box, box.focusButton, false);
        return;
    }
    if (c == 0x1B) {
        Escape(box);
        return;
    }
    const size_t found = MnemonicButton(box, c);
    if (found < box.buttons.size()) Choose(box, found, false);
}

// ---- Mouse -----------------------------------------------------------------------

POINTL PointOf(MPARAM mp1) { return {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}; }

int ButtonAt(const Box& box, POINTL pt) {
    for (size_t i = 0; i < box.buttons.size(); ++i)
        if (Inside(box.buttons[i].rect, pt)) return static_cast<int>(i);
    return -1;
}

void Press(Box& box, POINTL pt) {
    box.pressed = ButtonAt(box, pt);
    if (box.pressed >= 0) {
        box.pressedInside = true;
        box.focusButton = static_cast<size_t>(box.pressed);
        WinSetCapture(HWND_DESKTOP, box.hwnd);
        Redraw(box);
        return;
    }
    if ((box.style & MB_MOVEABLE) && Inside(box.title, pt)) {
        box.dragging = true;
        box.dragFrom = box.messageAt;
        WinSetCapture(HWND_DESKTOP, box.hwnd);
    }
}

// Dragging by the title moves the box with the pointer.
void Drag(Box& box) {
    const POINTL now = box.messageAt;
    SWP swp{};
    WinQueryWindowPos(box.hwnd, &swp);
    WinSetWindowPos(box.hwnd, 0, swp.x + now.x - box.dragFrom.x, swp.y + now.y - box.dragFrom.y, 0,
                    0, SWP_MOVE);
    box.dragFrom = now;
}

void Track(Box& box, POINTL pt) {
    if (box.dragging) Drag(box);
    if (box.pressed < 0) return;
    const bool inside = ButtonAt(box, pt) == box.pressed;
    if (inside == box.pressedInside) return;
    box.pressedInside = inside;
    Redraw(box);
}

void Release(Box& box, POINTL pt) {
    if (box.pressed < 0 && !box.dragging) return;
    WinSetCapture(HWND_DESKTOP, 0);
    box.dragging = false;
    const int pressed = box.pressed;
    box.pressed = -1;
    Redraw(box);
    if (pressed >= 0 && ButtonAt(box, pt) == pressed)
        Choose(box, static_cast<size_t>(pressed), true);
}

// ---- The window ------------------------------------------------------------------

MRESULT EXPENTRY BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        WinSetWindowPtr(hwnd, 0, mp1);
        return 0;
    }
    Box* box = BoxOf(hwnd);
    if (!box) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, *box);
            return 0;
        case WM_CHAR:
            Key(*box, mp1, mp2);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DOWN:
            Press(*box, PointOf(mp1));
            return MRFROMLONG(TRUE);
        case WM_BUTTON1UP:
            Release(*box, PointOf(mp1));
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            Track(*box, PointOf(mp1));
            break;
        case WM_CLOSE:
            Escape(*box);
            return 0;
        case WM_DESTROY:
            box->hwnd = 0;
            WinSetWindowPtr(hwnd, 0, nullptr);
            return 0;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// ---- Modality --------------------------------------------------------------------

// The desktop's child that holds hwnd (hwnd itself when it is one), or 0.
HWND TopLevelOf(HWND hwnd) {
    HWND top = 0;
    for (HWND w = hwnd; w && w != HWND_DESKTOP && w != HWND_OBJECT;
         w = WinQueryWindow(w, QW_PARENT))
        top = w;
    return top;
}

bool Alive(HWND hwnd) { return hwnd != 0 && TableWindow(hwnd) != nullptr; }

// The windows a box disables while it runs, and the focus it gives back at
// the end: it enables again what is still alive, then gives the focus back
// to its window, or to the owner's top-level window.
class Modality {
public:
    Modality(HWND owner, bool modal) : owner_(owner), focus_(WinQueryFocus(HWND_DESKTOP)) {
        if (!modal || owner == 0) return;
        disabled_.reserve(2);
        Disable(owner);
        const HWND top = TopLevelOf(owner);
        if (top != owner) Disable(top);
    }
    Modality(const Modality&) = delete;
    Modality& operator=(const Modality&) = delete;
    ~Modality() {
        for (HWND hwnd : disabled_)
            if (Alive(hwnd)) WinEnableWindow(hwnd, TRUE);
        if (Alive(focus_) && WinSetFocus(HWND_DESKTOP, focus_)) return;
        const HWND top = Alive(owner_) ? TopLevelOf(owner_) : 0;
        if (top) WinSetFocus(HWND_DESKTOP, top);
    }

private:
    void Disable(HWND hwnd) {
        if (!WinIsWindowEnabled(hwnd)) return;
        WinEnableWindow(hwnd, FALSE);
        disabled_.push_back(hwnd);
    }

    HWND owner_;
    HWND focus_;
    std::vector<HWND> disabled_;
};

// Destroys the box's window at the end, unless it has gone already.
class BoxWindow {
public:
    explicit BoxWindow(Box& box) : box_(box) {
        box.hwnd = WinCreateWindow(HWND_DESKTOP, Psz(kBoxClass), Psz(box.caption.c_str()),
                                   WS_CLIPSIBLINGS | WS_SAVEBITS, 0, 0, 0, 0, box.owner, HWND_TOP,
                                   box.id, &box, nullptr);
    }
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;
    ~BoxWindow() {
        if (box_.hwnd) WinDestroyWindow(box_.hwnd);
    }

private:
    Box& box_;
};

// Where the box shows: centred on the owner's top-level window, else on
// the screen, and kept on the screen.
POINTL Centre(HWND owner, SIZEL size) {
    const LONG cxScreen = SystemValue(SV_CXSCREEN), cyScreen = SystemValue(SV_CYSCREEN);
    SWP around{};
    around.cx = cxScreen;
    around.cy = cyScreen;
    const HWND top = owner ? TopLevelOf(owner) : 0;
    if (top) WinQueryWindowPos(top, &around);
    POINTL at{around.x + (around.cx - size.cx) / 2, around.y + (around.cy - size.cy) / 2};
    at.x = std::max<LONG>(0, std::min(at.x, cxScreen - size.cx));
    at.y = std::max<LONG>(0, std::min(at.y, cyScreen - size.cy));
    return at;
}

// Sizes, places, shows and paints the box and gives it the focus.
bool Show(Box& box) {
    const HPS hps = WinGetPS(box.hwnd);
    if (hps == 0) return false;
    Lay(hps, box);
    WinReleasePS(hps);
    const POINTL at = Centre(box.owner, box.size);
    if (!WinSetWindowPos(box.hwnd, HWND_TOP, at.x, at.y, box.size.cx, box.size.cy,
                         SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW))
        return false;
    WinUpdateWindow(box.hwnd);
    return WinSetFocus(HWND_DESKTOP, box.hwnd) != FALSE;
}

// WM_QUIT ends the box and goes back to the queue for the caller's loop.
void PostQuitAgain(const QMSG& quit) {
    if (quit.hwnd && WinPostMsg(quit.hwnd, WM_QUIT, quit.mp1, quit.mp2)) return;
    WinPostQueueMsg(threadState.hmq, WM_QUIT, quit.mp1, quit.mp2);
}

// The box's loop, until it is answered or has to end.
void Run(HAB hab, Box& box) {
    QMSG qmsg{};
    while (!box.done) {
        if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            if (qmsg.msg == WM_QUIT) PostQuitAgain(qmsg);
            return;
        }
        if (qmsg.hwnd == box.hwnd) box.messageAt = qmsg.ptl;
        WinDispatchMsg(hab, &qmsg);
        if ((box.owner && !Alive(box.owner)) || !box.hwnd) {
            pm::RecordError(PMERR_INVALID_HWND);
            return;
        }
    }
}

// The answer TESSERA_MSGBOX_ANSWER gives every box: an MBID_ value in
// decimal; 0 when unset or not one.
ULONG PresetAnswer() {
    const char* value = std::getenv("TESSERA_MSGBOX_ANSWER");
    if (!value || !std::isdigit(static_cast<unsigned char>(*value))) return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long id = std::strtoul(value, &end, 10);
    if (errno != 0 || *end != '\0' || id < MBID_OK || id > MBID_ENTER) return 0;
    return static_cast<ULONG>(id);
}

// The box's buttons for its style (one CanShow accepted).
void MakeButtons(Box& box) {
    const ButtonSet& set = kButtonSets[box.style & 0x000F];
    for (size_t i = 0; i < set.count; ++i) box.buttons.push_back(Button{set.kinds[i]});
    if (box.style & MB_HELP) box.buttons.push_back(Button{kHelp});
    const size_t wanted = (box.style & 0x0300) >> 8;
    box.defaultButton = box.focusButton = wanted < box.buttons.size() ? wanted : 0;
}

// The checks before a box shows; false with the error recorded.
bool CanShow(HWND hwndParent, HWND hwndOwner, ULONG flStyle) {
    if (!threadState.queue) {
        pm::RecordError(PMERR_NO_MSG_QUEUE);
        return false;
    }
    if (!FindWindow(hwndParent) || (hwndOwner != 0 && !TableWindow(hwndOwner))) {
        pm::RecordError(PMERR_INVALID_HWND);
        return false;
    }
    if ((flStyle & 0x000F) >= kButtonStyles) {
        pm::RecordError(PMERR_INVALID_FLAG);
        return false;
    }
    return true;
}

ULONG RunBox(HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
    Box box;
    box.owner = hwndOwner;
    box.id = idWindow;
    box.style = flStyle;
    box.text = pszText ? reinterpret_cast<const char*>(pszText) : "";
    box.caption = pszCaption ? reinterpret_cast<const char*>(pszCaption) : "Error";
    const LONG icon = IconOf(flStyle);
    box.icon = icon ? WinQuerySysPointer(HWND_DESKTOP, icon, FALSE) : 0;
    MakeButtons(box);
    const HAB hab = threadState.hab;
    if (!WinRegisterClass(hab, Psz(kBoxClass), BoxProc, CS_SAVEBITS, sizeof(ULONG)))
        return MBID_ERROR;
    const Modality modality(hwndOwner, !(flStyle & MB_NONMODAL));
    const BoxWindow window(box);
    if (box.hwnd && Show(box)) Run(hab, box);
    return box.done ? box.answer : MBID_ERROR;
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;

// hwndParent must be a window (HWND_DESKTOP as a rule): the box is always
// a top-level window.  A style whose button bits name no set of buttons is
// refused with PMERR_INVALID_FLAG.  MB_SYSTEMMODAL boxes are modal for
// their owner alone, as application-modal ones; MB_NONMODAL boxes leave the
// owner enabled.  An owner of HWND_DESKTOP, as many programs give, is no
// owner.
extern "C" ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText,
                                        PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
    if (hwndOwner == HWND_DESKTOP) hwndOwner = 0;
    if (!CanShow(hwndParent, hwndOwner, flStyle)) return MBID_ERROR;
    const ULONG preset = PresetAnswer();
    if (preset) return preset;
    try {
        return RunBox(hwndOwner, pszText, pszCaption, idWindow, flStyle);
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return MBID_ERROR;
    }
}
