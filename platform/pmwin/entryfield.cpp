// The standard entry field control class: one line of text edited in place.
// The text lives in the window's text (WinQueryWindowText answers what was
// typed); the field keeps the selection, the text limit, the modes and the
// first character shown in a record named by its window words.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

constexpr LONG kDefaultLimit = 32;
constexpr LONG kMargin = 3;  // the pels ES_MARGIN keeps around the text

struct Field {
    std::string text;  // a copy of the window's text, read at each message
    LONG limit = kDefaultLimit;
    LONG anchor = 0;  // the selection runs from anchor to cursor
    LONG cursor = 0;
    LONG first = 0;  // the first character shown
    bool insert = true;
    bool readOnly = false;
    bool changed = false;
    bool focused = false;
    bool tracking = false;  // button 1 is down on the field
    std::array<LONG, 256> widths{};
    LONG cyChar = 0;
    LONG descender = 0;
};

// The field's state sits in the word after QWL_USER, which is the program's.
constexpr LONG kFieldWord = 4;

Field* FieldOf(HWND hwnd) { return static_cast<Field*>(WinQueryWindowPtr(hwnd, kFieldWord)); }

ULONG StyleOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }

LONG Length(const Field& f) { return static_cast<LONG>(f.text.size()); }

// Reads the window's text (a program may have set it), keeping the
// selection and the first character within it.
void Load(HWND hwnd, Field& f) {
    f.text.resize(static_cast<size_t>(WinQueryWindowTextLength(hwnd)));
    if (!f.text.empty()) WinQueryWindowText(hwnd, Length(f) + 1, Psz(f.text.data()));
    f.anchor = std::clamp(f.anchor, LONG{0}, Length(f));
    f.cursor = std::clamp(f.cursor, LONG{0}, Length(f));
    f.first = std::clamp(f.first, LONG{0}, Length(f));
}

char Shown(HWND hwnd, char c) { return (StyleOf(hwnd) & ES_UNREADABLE) ? '*' : c; }

LONG CharWidth(HWND hwnd, const Field& f, char c) {
    return f.widths[static_cast<unsigned char>(Shown(hwnd, c))];
}

// The width of characters [from, to) as shown, or the first width past cap.
LONG Span(HWND hwnd, const Field& f, LONG from, LONG to, LONG cap = 0x7FFFFFFF) {
    LONG width = 0;
    for (LONG i = from; i < to && width <= cap; ++i)
        width += CharWidth(hwnd, f, f.text[static_cast<size_t>(i)]);
    return width;
}

// The rectangle the text is drawn in.
RECTL TextArea(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    if (StyleOf(hwnd) & ES_MARGIN) {
        r.xLeft += kMargin;
        r.yBottom += kMargin;
        r.xRight = std::max(r.xLeft, r.xRight - kMargin);
        r.yTop = std::max(r.yBottom, r.yTop - kMargin);
    }
    return r;
}

// Where character first is drawn: centred or right-aligned only while the
// whole text fits.
LONG TextStart(HWND hwnd, const Field& f, const RECTL& area) {
    const LONG room = area.xRight - area.xLeft;
    if (f.first != 0) return area.xLeft;
    const LONG width = Span(hwnd, f, 0, Length(f), room);
    if (width >= room) return area.xLeft;
    const ULONG style = StyleOf(hwnd);
    if (style & ES_RIGHT) return area.xRight - width - 1;
    if (style & ES_CENTER) return area.xLeft + (room - width) / 2;
    return area.xLeft;
}

LONG CursorX(HWND hwnd, const Field& f, const RECTL& area) {
    return TextStart(hwnd, f, area) + Span(hwnd, f, f.first, f.cursor);
}

// Moves the first character shown so that the cursor is in view; answers
// whether it moved.
bool KeepVisible(HWND hwnd, Field& f) {
    const RECTL area = TextArea(hwnd);
    const LONG room = std::max(LONG{1}, area.xRight - area.xLeft - 1);
    const LONG before = f.first;
    if (f.cursor < f.first) f.first = f.cursor;
    while (f.first < f.cursor && Span(hwnd, f, f.first, f.cursor) > room) ++f.first;
    return f.first != before;
}

void PlaceCursor(HWND hwnd, const Field& f) {
    if (!f.focused) return;
    const RECTL area = TextArea(hwnd);
    const LONG y = area.yBottom + (area.yTop - area.yBottom - f.cyChar) / 2;
    WinCreateCursor(hwnd, CursorX(hwnd, f, area), y, 0, 0, CURSOR_SETPOS, nullptr);
}

void MakeCursor(HWND hwnd, const Field& f) {
    RECTL area = TextArea(hwnd);
    const LONG y = area.yBottom + (area.yTop - area.yBottom - f.cyChar) / 2;
    const LONG cx = f.insert ? 0 : std::max(LONG{1}, f.widths['m']);
    WinCreateCursor(hwnd, CursorX(hwnd, f, area), y, cx, f.cyChar, CURSOR_SOLID | CURSOR_FLASH,
                    &area);
    WinShowCursor(hwnd, TRUE);
}

// Sends WM_CONTROL with code to the owner; answers its reply.
MRESULT Notify(HWND hwnd, USHORT code) {
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL, MPFROM2SHORT(id, code),
                      MPFROMHWND(hwnd));
}

// Whether the field outlived a notification (its owner may destroy it).
bool Alive(HWND hwnd) { return WinIsWindow(WinQueryAnchorBlock(hwnd), hwnd) && FieldOf(hwnd); }

// Shows a moved cursor, selection or first character; notifies a scroll.
void Moved(HWND hwnd, Field& f) {
    const bool scrolled = KeepVisible(hwnd, f);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    PlaceCursor(hwnd, f);
    if (scrolled) Notify(hwnd, EN_SCROLL);
}

void Select(HWND hwnd, Field& f, LONG anchor, LONG cursor) {
    f.anchor = std::clamp(anchor, LONG{0}, Length(f));
    f.cursor = std::clamp(cursor, LONG{0}, Length(f));
    Moved(hwnd, f);
}

LONG SelMin(const Field& f) { return std::min(f.anchor, f.cursor); }
LONG SelMax(const Field& f) { return std::max(f.anchor, f.cursor); }

// Replaces characters [from, to) by piece: the one path of every edit.  A
// result past the limit sends EN_OVERFLOW; the owner may raise the limit and
// answer TRUE to have the edit tried again.  Answers whether it was made.
bool Replace(HWND hwnd, Field& f, LONG from, LONG to, const std::string& piece) {
    const LONG after = Length(f) - (to - from) + static_cast<LONG>(piece.size());
    if (after > f.limit && after > Length(f)) {
        const bool retry = LONGFROMMR(Notify(hwnd, EN_OVERFLOW)) != 0;
        if (!Alive(hwnd) || !retry || after > f.limit) return false;
    }
    try {
        std::string text = f.text;
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), piece);
        if (!WinSetWindowText(hwnd, Psz(text.c_str()))) throw std::bad_alloc();
        f.text.swap(text);
    } catch (const std::bad_alloc&) {
        Notify(hwnd, EN_MEMERROR);
        return false;
    }
    f.anchor = f.cursor = from + static_cast<LONG>(piece.size());
    f.changed = true;
    const bool scrolled = KeepVisible(hwnd, f);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    PlaceCursor(hwnd, f);
    Notify(hwnd, EN_CHANGE);
    if (scrolled && Alive(hwnd)) Notify(hwnd, EN_SCROLL);
    return true;
}

bool Editable(const Field& f) { return !f.readOnly; }

void TypeChar(HWND hwnd, Field& f, char c) {
    if (!Editable(f)) return;
    LONG to = SelMax(f);
    if (!f.insert && f.anchor == f.cursor && f.cursor < Length(f)) to = f.cursor + 1;
    if (!Replace(hwnd, f, SelMin(f), to, std::string(1, c)) || !Alive(hwnd)) return;
    if ((StyleOf(hwnd) & ES_AUTOTAB) && Length(f) >= f.limit)
        WinPostMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0),
                   MPFROM2SHORT(0, VK_TAB));
}

bool Copy(HWND hwnd, const Field& f) {
    if (f.anchor == f.cursor || (StyleOf(hwnd) & ES_UNREADABLE)) return false;
    const HAB hab = WinQueryAnchorBlock(hwnd);
    if (!WinOpenClipbrd(hab)) return false;
    const std::string piece =
        f.text.substr(static_cast<size_t>(SelMin(f)), static_cast<size_t>(SelMax(f) - SelMin(f)));
    const bool set =
        WinEmptyClipbrd(hab) &&
        WinSetClipbrdData(hab, reinterpret_cast<ULONG_PTR>(piece.c_str()), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    return set;
}

bool Clear(HWND hwnd, Field& f) {
    if (!Editable(f) || f.anchor == f.cursor) return false;
    return Replace(hwnd, f, SelMin(f), SelMax(f), std::string());
}

// The clipboard's text up to its first line end.
std::string ClipboardLine(HWND hwnd) {
    const HAB hab = WinQueryAnchorBlock(hwnd);
    std::string line;
    if (!WinOpenClipbrd(hab)) return line;
    const char* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    if (text) line.assign(text, strcspn(text, "\r\n"));
    WinCloseClipbrd(hab);
    return line;
}

bool Paste(HWND hwnd, Field& f) {
    if (!Editable(f)) return false;
    const std::string line = ClipboardLine(hwnd);
    return !line.empty() && Replace(hwnd, f, SelMin(f), SelMax(f), line);
}

bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

// The start of the word before at (Ctrl+Left), or past the one at it
// (Ctrl+Right).
LONG WordLeft(const Field& f, LONG at) {
    while (at > 0 && !IsWordChar(f.text[static_cast<size_t>(at - 1)])) --at;
    while (at > 0 && IsWordChar(f.text[static_cast<size_t>(at - 1)])) --at;
    return at;
}
LONG WordRight(const Field& f, LONG at) {
    while (at < Length(f) && IsWordChar(f.text[static_cast<size_t>(at)])) ++at;
    while (at < Length(f) && !IsWordChar(f.text[static_cast<size_t>(at)])) ++at;
    return at;
}

// Moves the cursor to at; Shift keeps the anchor, extending the selection.
void MoveTo(HWND hwnd, Field& f, LONG at, bool extend) {
    Select(hwnd, f, extend ? f.anchor : at, at);
}

void ToggleInsert(HWND hwnd, Field& f) {
    f.insert = !f.insert;
    if (f.focused) MakeCursor(hwnd, f);
    Notify(hwnd, EN_INSERTMODETOGGLE);
}

// The keys of the field; answers whether it used the key.
bool VirtualKey(HWND hwnd, Field& f, USHORT vkey, USHORT fs) {
    const bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
    switch (vkey) {
        case VK_LEFT:
            MoveTo(hwnd, f, ctrl ? WordLeft(f, f.cursor) : std::max(LONG{0}, f.cursor - 1), shift);
            return true;
        case VK_RIGHT:
            MoveTo(hwnd, f, ctrl ? WordRight(f, f.cursor) : std::min(Length(f), f.cursor + 1),
                   shift);
            return true;
        case VK_HOME:
            MoveTo(hwnd, f, 0, shift);
            return true;
        case VK_END:
            MoveTo(hwnd, f, Length(f), shift);
            return true;
        case VK_BACKSPACE:
            if (Editable(f) && !Clear(hwnd, f) && f.cursor > 0)
                Replace(hwnd, f, f.cursor - 1, f.cursor, std::string());
            return true;
        case VK_DELETE:
            if (shift) {
                if (Copy(hwnd, f)) Clear(hwnd, f);
            } else if (Editable(f) && !Clear(hwnd, f) && f.cursor < Length(f)) {
                Replace(hwnd, f, f.cursor, f.cursor + 1, std::string());
            }
            return true;
        case VK_INSERT:
            if (shift)
                Paste(hwnd, f);
            else if (ctrl)
                Copy(hwnd, f);
            else
                ToggleInsert(hwnd, f);
            return true;
        default:
            return false;
    }
}

bool Char(HWND hwnd, Field& f, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = SHORT1FROMMP(mp1);
    if (fs & KC_KEYUP) return false;
    if ((fs & KC_VIRTUALKEY) && VirtualKey(hwnd, f, SHORT2FROMMP(mp2), fs)) return true;
    const USHORT ch = SHORT1FROMMP(mp2);
    if (!(fs & KC_CHAR) || (fs & (KC_CTRL | KC_ALT)) || ch < 0x20 || ch > 0xFF) return false;
    TypeChar(hwnd, f, static_cast<char>(ch));
    return true;
}

// The character offset nearest to x (the window's coordinates).
LONG HitTest(HWND hwnd, const Field& f, LONG x) {
    const RECTL area = TextArea(hwnd);
    LONG left = TextStart(hwnd, f, area);
    if (x < left) return std::max(LONG{0}, f.first - (x < area.xLeft ? 1 : 0));
    for (LONG i = f.first; i < Length(f); ++i) {
        const LONG w = CharWidth(hwnd, f, f.text[static_cast<size_t>(i)]);
        if (x < left + w / 2) return i;
        left += w;
    }
    return Length(f);
}

void ButtonDown(HWND hwnd, Field& f, MPARAM mp1, MPARAM mp2) {
    if (WinQueryFocus(HWND_DESKTOP) != hwnd) WinSetFocus(HWND_DESKTOP, hwnd);
    if (!Alive(hwnd)) return;
    const LONG at = HitTest(hwnd, f, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    f.tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    MoveTo(hwnd, f, at, SHORT2FROMMP(mp2) & KC_SHIFT);
}

void Track(HWND hwnd, Field& f, MPARAM mp1) {
    MoveTo(hwnd, f, HitTest(hwnd, f, static_cast<SHORT>(SHORT1FROMMP(mp1))), true);
}

void SelectWord(HWND hwnd, Field& f, MPARAM mp1) {
    const LONG at = HitTest(hwnd, f, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    LONG start = at, end = at;
    while (start > 0 && IsWordChar(f.text[static_cast<size_t>(start - 1)])) --start;
    while (end < Length(f) && IsWordChar(f.text[static_cast<size_t>(end)])) ++end;
    Select(hwnd, f, start, end);
}

void Focus(HWND hwnd, Field& f, bool gained) {
    f.focused = gained;
    if (gained)
        MakeCursor(hwnd, f);
    else
        WinDestroyCursor(hwnd);
    Notify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// Draws characters [from, to) at x in the colours given; answers the x past
// them.
LONG DrawRun(HPS hps, HWND hwnd, const Field& f, LONG from, LONG to, LONG x, const RECTL& area,
             LONG fore, LONG back, ULONG flags) {
    if (from >= to || x >= area.xRight) return x;
    std::string shown = f.text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    for (char& c : shown) c = Shown(hwnd, c);
    RECTL r{x, area.yBottom, std::min(area.xRight, x + Span(hwnd, f, from, to)), area.yTop};
    WinFillRect(hps, &r, back);
    r.xRight = area.xRight;
    WinDrawText(hps, static_cast<LONG>(shown.size()), Psz(shown.data()), &r, fore, back,
                DT_LEFT | DT_VCENTER | flags);
    return x + Span(hwnd, f, from, to);
}

// The characters from first that fit the area, one more partly shown.
LONG LastShown(HWND hwnd, const Field& f, const RECTL& area) {
    LONG x = TextStart(hwnd, f, area), i = f.first;
    while (i < Length(f) && x < area.xRight)
        x += CharWidth(hwnd, f, f.text[static_cast<size_t>(i++)]);
    return i;
}

void Paint(HWND hwnd, Field& f) {
    RECTL update{};
    const HPS hps = WinBeginPaint(hwnd, 0, &update);
    if (!hps) return;
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, SYSCLR_ENTRYFIELD);
    if (StyleOf(hwnd) & ES_MARGIN)
        WinDrawBorder(hps, &all, 1, 1, SYSCLR_BUTTONDARK, SYSCLR_ENTRYFIELD, DB_PATCOPY);
    const RECTL area = TextArea(hwnd);
    const ULONG flags = WinIsWindowEnabled(hwnd) ? 0 : DT_HALFTONE;
    const LONG last = LastShown(hwnd, f, area);
    const LONG selFrom = std::clamp(SelMin(f), f.first, last);
    const LONG selTo = std::clamp(SelMax(f), f.first, last);
    LONG x = TextStart(hwnd, f, area);
    x = DrawRun(hps, hwnd, f, f.first, selFrom, x, area, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD,
                flags);
    x = DrawRun(hps, hwnd, f, selFrom, selTo, x, area, SYSCLR_HILITEFOREGROUND,
                SYSCLR_HILITEBACKGROUND, flags);
    DrawRun(hps, hwnd, f, selTo, last, x, area, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD, flags);
    WinEndPaint(hps);
}

// Takes the system font's widths and height, the control data and the
// style; cuts a text longer than the limit.
bool Create(HWND hwnd, MPARAM mp1) {
    std::unique_ptr<Field> f(new (std::nothrow) Field);
    if (!f) return false;
    const HPS hps = WinGetPS(hwnd);
    if (hps) {
        GpiQueryWidthTable(hps, 0, 256, f->widths.data());
        FONTMETRICS fm{};
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        f->cyChar = fm.lMaxBaselineExt;
        f->descender = fm.lMaxDescender;
        WinReleasePS(hps);
    }
    const auto* data = static_cast<const ENTRYFDATA*>(mp1);
    if (data && data->cb >= sizeof(ENTRYFDATA)) {
        f->limit = data->cchEditLimit;
        f->anchor = data->ichMinSel;
        f->cursor = data->ichMaxSel;
    }
    f->readOnly = StyleOf(hwnd) & ES_READONLY;
    f->insert = WinQuerySysValue(HWND_DESKTOP, SV_INSERTMODE) != 0;
    Load(hwnd, *f);
    if (Length(*f) > f->limit) {
        f->text.resize(static_cast<size_t>(f->limit));
        WinSetWindowText(hwnd, Psz(f->text.c_str()));
        Load(hwnd, *f);
    }
    if (StyleOf(hwnd) & ES_AUTOSIZE) {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        const LONG cy = f->cyChar + ((StyleOf(hwnd) & ES_MARGIN) ? 2 * kMargin : 0);
        WinSetWindowPos(hwnd, 0, 0, 0, r.xRight, cy, SWP_SIZE);
    }
    WinSetWindowPtr(hwnd, kFieldWord, f.release());
    return true;
}

// EM_SETTEXTLIMIT: a negative limit is refused; a text longer than the new
// limit is cut to it.
bool SetLimit(HWND hwnd, Field& f, SHORT limit) {
    if (limit < 0) return false;
    f.limit = limit;
    if (Length(f) > limit) Replace(hwnd, f, limit, Length(f), std::string());
    return true;
}

MRESULT FieldMessage(HWND hwnd, Field& f, ULONG msg, MPARAM mp1) {
    switch (msg) {
        case EM_QUERYCHANGED: {
            const bool changed = f.changed;
            f.changed = false;
            return MRFROMLONG(changed);
        }
        case EM_QUERYSEL:
            return MRFROM2SHORT(SelMin(f), SelMax(f));
        case EM_SETSEL:
            Select(hwnd, f, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return MRFROMLONG(TRUE);
        case EM_SETTEXTLIMIT:
            return MRFROMLONG(SetLimit(hwnd, f, static_cast<SHORT>(SHORT1FROMMP(mp1))));
        case EM_CUT:
            return MRFROMLONG(Editable(f) && Copy(hwnd, f) && Clear(hwnd, f));
        case EM_COPY:
            return MRFROMLONG(Copy(hwnd, f));
        case EM_CLEAR:
            return MRFROMLONG(Clear(hwnd, f));
        case EM_PASTE:
            return MRFROMLONG(Paste(hwnd, f));
        case EM_QUERYFIRSTCHAR:
            return MRFROMLONG(f.first);
        case EM_SETFIRSTCHAR:
            if (LONGFROMMP(mp1) > static_cast<ULONG>(Length(f))) return MRFROMLONG(FALSE);
            f.first = static_cast<LONG>(LONGFROMMP(mp1));
            WinInvalidateRect(hwnd, nullptr, FALSE);
            PlaceCursor(hwnd, f);
            Notify(hwnd, EN_SCROLL);
            return MRFROMLONG(TRUE);
        case EM_QUERYREADONLY:
            return MRFROMLONG(f.readOnly);
        case EM_SETREADONLY: {
            const bool before = f.readOnly;
            f.readOnly = LONGFROMMP(mp1) != 0;
            return MRFROMLONG(before);
        }
        case EM_SETINSERTMODE: {
            const bool before = f.insert;
            if (before != (LONGFROMMP(mp1) != 0)) ToggleInsert(hwnd, f);
            return MRFROMLONG(before);
        }
        default:
            return nullptr;
    }
}

MRESULT EXPENTRY EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) return MRFROMLONG(Create(hwnd, mp1) ? FALSE : TRUE);
    Field* f = FieldOf(hwnd);
    if (!f) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg >= EM_QUERYCHANGED && msg <= EM_SETINSERTMODE) {
        Load(hwnd, *f);
        return FieldMessage(hwnd, *f, msg, mp1);
    }
    switch (msg) {
        case WM_DESTROY:
            WinSetWindowPtr(hwnd, kFieldWord, nullptr);
            delete f;
            return nullptr;
        case WM_PAINT:
            Load(hwnd, *f);
            Paint(hwnd, *f);
            return nullptr;
        case WM_SETFOCUS:
            Load(hwnd, *f);
            Focus(hwnd, *f, SHORT1FROMMP(mp2) != 0);
            return nullptr;
        case WM_CHAR:
            Load(hwnd, *f);
            if (Char(hwnd, *f, mp1, mp2)) return MRFROMLONG(TRUE);
            // A key the field does not use goes to its owner (a dialog's Tab).
            return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_CHAR, mp1, mp2);
        case WM_BUTTON1DOWN:
            Load(hwnd, *f);
            ButtonDown(hwnd, *f, mp1, mp2);
            return MRFROMLONG(TRUE);
        case WM_MOUSEMOVE:
            if (f->tracking) {
                Load(hwnd, *f);
                Track(hwnd, *f, mp1);
            }
            break;
        case WM_BUTTON1UP:
            if (f->tracking) {
                f->tracking = false;
                WinSetCapture(HWND_DESKTOP, 0);
            }
            return MRFROMLONG(TRUE);
        case WM_BUTTON1DBLCLK:
            Load(hwnd, *f);
            SelectWord(hwnd, *f, mp1);
            return MRFROMLONG(TRUE);
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

const StandardClass kEntryFieldClass = {6, EntryFieldProc, CS_PARENTCLIP | CS_SYNCPAINT, 8};

}  // namespace tsr::win
