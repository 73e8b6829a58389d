// The standard static control class: texts, group boxes, rectangles and
// frames, bitmaps and icons.  Statics never take the focus; a static
// text's mnemonic leads the dialog manager to the next tab item.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls.h"
#include "dlgitem.h"
#include "look.h"

namespace tsr::win {
namespace {

// The window words: the program's QWL_USER, then the bitmap or pointer
// shown and whether the control loaded it (and so destroys it).
constexpr LONG kHandleWord = 4;
constexpr LONG kOwnedWord = 8;
constexpr ULONG kWindowData = 12;

// The style bits that name the kind (SS_TEXT ... SS_SYSICON).
constexpr ULONG kKindMask = 0x003F;
// The DT_ flags a text's style holds.
constexpr ULONG kTextFlags =
    DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;

constexpr LONG kForeground = SYSCLR_WINDOWFRAME;
constexpr LONG kBackground = SYSCLR_DIALOGBACKGROUND;
constexpr LONG kTextColour = SYSCLR_WINDOWSTATICTEXT;

ULONG KindOf(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & kKindMask; }

bool ShowsImage(ULONG kind) { return kind == SS_BITMAP || kind == SS_ICON || kind == SS_SYSICON; }

// The resource or system pointer id of a text "#n", 0 for any other text.
ULONG ResourceId(const char* text) {
    if (!text || text[0] != '#' || text[1] < '0' || text[1] > '9') return 0;
    char* end = nullptr;
    const unsigned long id = std::strtoul(text + 1, &end, 10);
    return (*end == '\0' && id <= 0xFFFF) ? static_cast<ULONG>(id) : 0;
}

void FreeImage(HWND hwnd) {
    const ULONG handle = WinQueryWindowULong(hwnd, kHandleWord);
    if (handle && WinQueryWindowULong(hwnd, kOwnedWord)) {
        if (KindOf(hwnd) == SS_BITMAP)
            GpiDeleteBitmap(handle);
        else
            WinDestroyPointer(handle);
    }
    WinSetWindowULong(hwnd, kHandleWord, 0);
    WinSetWindowULong(hwnd, kOwnedWord, 0);
}

// Loads the image a "#n" text names; one that fails to load shows nothing.
void LoadImage(HWND hwnd, ULONG kind, ULONG id) {
    ULONG handle = 0;
    if (kind == SS_BITMAP) {
        const HPS hps = WinGetPS(hwnd);
        handle = GpiLoadBitmap(hps, 0, id, 0, 0);
        WinReleasePS(hps);
    } else if (kind == SS_ICON) {
        handle = WinLoadPointer(HWND_DESKTOP, 0, id);
    } else {
        handle = WinQuerySysPointer(HWND_DESKTOP, static_cast<LONG>(id), FALSE);
    }
    WinSetWindowULong(hwnd, kHandleWord, handle);
    WinSetWindowULong(hwnd, kOwnedWord, kind != SS_SYSICON && handle);
}

// The height of a line of the presentation space's font.
LONG LineHeight(HPS hps) {
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    return fm.lMaxBaselineExt + fm.lExternalLeading;
}

// Draws (or with DT_QUERYEXTENT only measures) the text line after line
// from the top of rect while lines show; answers the number of lines.
LONG WalkLines(HPS hps, const std::string& text, RECTL rect, ULONG flags) {
    const LONG length = static_cast<LONG>(text.size());
    const LONG lineHeight = LineHeight(hps);
    LONG done = 0, lines = 0;
    while (done < length && rect.yTop > rect.yBottom) {
        RECTL line = rect;
        const LONG drawn =
            WinDrawText(hps, length - done, reinterpret_cast<PCCH>(text.data()) + done, &line,
                        kTextColour, kBackground, flags);
        if (drawn <= 0) break;
        ++lines;
        done += drawn;
        while (done < length && (text[done] == ' ' || text[done] == '\r' || text[done] == '\n'))
            ++done;
        rect.yTop -= lineHeight;
    }
    return lines;
}

// The text in rect; with DT_WORDBREAK line after line, the block of lines
// placed by the vertical alignment.
void DrawTextLines(HPS hps, const std::string& text, RECTL rect, ULONG flags) {
    if (!(flags & DT_WORDBREAK)) {
        WinDrawText(hps, static_cast<LONG>(text.size()), reinterpret_cast<PCCH>(text.data()), &rect,
                    kTextColour, kBackground, flags);
        return;
    }
    const ULONG fromTop = flags & ~(DT_VCENTER | DT_BOTTOM);
    const LONG block = WalkLines(hps, text, rect, fromTop | DT_QUERYEXTENT) * LineHeight(hps);
    const LONG spare = std::max<LONG>(0, rect.yTop - rect.yBottom - block);
    if (flags & DT_BOTTOM)
        rect.yTop -= spare;
    else if (flags & DT_VCENTER)
        rect.yTop -= spare / 2;
    WalkLines(hps, text, rect, fromTop);
}

// A one-pel frame just inside rect in colour.
void Frame(HPS hps, RECTL rect, LONG colour) {
    WinDrawBorder(hps, &rect, 1, 1, colour, colour, DB_PATCOPY);
}

// The halftone look: every other pel in the foreground over the background.
void Halftone(HPS hps, const RECTL& rect) {
    WinFillRect(hps, const_cast<PRECTL>(&rect), kBackground);
    HalftoneFill(hps, rect, kForeground);
}

void HalftoneFrame(HPS hps, const RECTL& rect) {
    const RECTL sides[] = {{rect.xLeft, rect.yBottom, rect.xRight, rect.yBottom + 1},
                           {rect.xLeft, rect.yTop - 1, rect.xRight, rect.yTop},
                           {rect.xLeft, rect.yBottom, rect.xLeft + 1, rect.yTop},
                           {rect.xRight - 1, rect.yBottom, rect.xRight, rect.yTop}};
    for (const RECTL& side : sides) Halftone(hps, side);
}

// The text's flags: the style's DT_ flags, halftoned when disabled.
ULONG TextFlags(HWND hwnd) {
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    return (style & kTextFlags) | ((style & WS_DISABLED) ? DT_HALFTONE : 0);
}

// A group box: a sunken line frame half a line below the top, the text in
// its top border.
void PaintGroupBox(HWND hwnd, HPS hps, const RECTL& rect) {
    const std::string text = WindowText(hwnd);
    const LONG lineHeight = LineHeight(hps);
    RECTL box = rect;
    box.yTop -= lineHeight / 2;
    RECTL inner = {box.xLeft + 1, box.yBottom, box.xRight, box.yTop - 1};
    Frame(hps, inner, SYSCLR_BUTTONLIGHT);
    RECTL outer = {box.xLeft, box.yBottom + 1, box.xRight - 1, box.yTop};
    Frame(hps, outer, SYSCLR_BUTTONDARK);
    if (text.empty()) return;
    // The label erases the border only under its own extent.
    RECTL label = {rect.xLeft + lineHeight / 2, rect.yTop - lineHeight, rect.xRight, rect.yTop};
    const ULONG flags = TextFlags(hwnd) & (DT_MNEMONIC | DT_HALFTONE);
    const LONG length = static_cast<LONG>(text.size());
    const PCCH chars = reinterpret_cast<PCCH>(text.data());
    WinDrawText(hps, length, chars, &label, kTextColour, kBackground, flags | DT_QUERYEXTENT);
    WinDrawText(hps, length, chars, &label, kTextColour, kBackground, flags | DT_ERASERECT);
}

// An image centred in rect.
void PaintImage(HWND hwnd, HPS hps, const RECTL& rect) {
    const ULONG handle = WinQueryWindowULong(hwnd, kHandleWord);
    WinFillRect(hps, const_cast<PRECTL>(&rect), kBackground);
    if (!handle) return;
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON);
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    if (KindOf(hwnd) == SS_BITMAP) {
        if (!GpiQueryBitmapInfoHeader(handle, &header)) return;
        cx = static_cast<LONG>(header.cx);
        cy = static_cast<LONG>(header.cy);
    }
    POINTL at{(rect.xLeft + rect.xRight - cx) / 2, (rect.yBottom + rect.yTop - cy) / 2};
    if (KindOf(hwnd) == SS_BITMAP)
        WinDrawBitmap(hps, handle, nullptr, &at, kTextColour, kBackground, DBM_NORMAL);
    else
        WinDrawPointer(hps, at.x, at.y, handle, DP_NORMAL);
}

void PaintKind(HWND hwnd, HPS hps, RECTL rect) {
    switch (KindOf(hwnd)) {
        case SS_TEXT:
            WinFillRect(hps, &rect, kBackground);
            DrawTextLines(hps, WindowText(hwnd), rect, TextFlags(hwnd));
            return;
        case SS_GROUPBOX:
            PaintGroupBox(hwnd, hps, rect);
            return;
        case SS_FGNDRECT:
            WinFillRect(hps, &rect, kForeground);
            return;
        case SS_BKGNDRECT:
            WinFillRect(hps, &rect, kBackground);
            return;
        case SS_HALFTONERECT:
            Halftone(hps, rect);
            return;
        case SS_FGNDFRAME:
            Frame(hps, rect, kForeground);
            return;
        case SS_BKGNDFRAME:
            Frame(hps, rect, kBackground);
            return;
        case SS_HALFTONEFRAME:
            HalftoneFrame(hps, rect);
            return;
        default:
            if (ShowsImage(KindOf(hwnd))) PaintImage(hwnd, hps, rect);
            return;
    }
}

void Paint(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    RECTL rect;
    WinQueryWindowRect(hwnd, &rect);
    PaintKind(hwnd, hps, rect);
    WinEndPaint(hps);
}

MRESULT Create(HWND hwnd, const CREATESTRUCT* create) {
    const ULONG kind = create ? create->flStyle & kKindMask : 0;
    const ULONG id = create ? ResourceId(Chars(create->pszText)) : 0;
    if (ShowsImage(kind) && id) LoadImage(hwnd, kind, id);
    return MRFROMLONG(FALSE);
}

MRESULT SetHandle(HWND hwnd, ULONG handle) {
    FreeImage(hwnd);
    WinSetWindowULong(hwnd, kHandleWord, handle);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

bool AnswersMnemonic(HWND hwnd, ULONG ch) {
    const ULONG kind = KindOf(hwnd);
    return (kind == SS_TEXT || kind == SS_GROUPBOX) &&
           (WinQueryWindowULong(hwnd, QWL_STYLE) & DT_MNEMONIC) && TextHasMnemonic(hwnd, ch);
}

MRESULT EXPENTRY StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return Create(hwnd, static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2)));
        case WM_DESTROY:
            FreeImage(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ENABLE:
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case SM_SETHANDLE:
            return SetHandle(hwnd, LONGFROMMP(mp1));
        case SM_QUERYHANDLE:
            return MRFROMLONG(WinQueryWindowULong(hwnd, kHandleWord));
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_STATIC);
        case WM_MATCHMNEMONIC:
            return MRFROMLONG(AnswersMnemonic(hwnd, SHORT1FROMMP(mp1)));
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

const StandardClass kStaticClass = {5, StaticProc, CS_PARENTCLIP | CS_SYNCPAINT, kWindowData};

}  // namespace tsr::win
