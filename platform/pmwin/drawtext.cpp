// WinDrawText: one line of text placed in a rectangle, built on the
// graphics' text calls.  A caller draws a paragraph by calling again with
// the rest of the text and a lower rectangle for each line.
#include <os2/os2.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/pmerror.h"
#include "look.h"

namespace {

// The longest line measured and drawn (the graphics' limit for a string).
constexpr LONG kMaxLine = 32767;

// One line of the text as it is drawn: mnemonic tildes left out.
struct Line {
    std::string chars;
    std::vector<LONG> source;  // for each character, its index in the text
    LONG mnemonic = -1;        // the character underlined, -1 none
    LONG end = 0;              // the text's characters up to the line's break
    LONG next = 0;             // ... and past it
};

// The first line of text (up to CR, LF or CR LF).  With mnemonics a '~'
// marks the next character and is not drawn; "~~" is one '~'.
Line FirstLine(const char* text, LONG length, bool mnemonics) {
    Line line;
    LONG i = 0;
    for (; i < length && text[i] != '\r' && text[i] != '\n'; ++i) {
        if (static_cast<LONG>(line.chars.size()) == kMaxLine) break;
        if (mnemonics && text[i] == '~' && i + 1 < length && text[i + 1] != '\r' &&
            text[i + 1] != '\n') {
            ++i;
            if (text[i] != '~' && line.mnemonic < 0)
                line.mnemonic = static_cast<LONG>(line.chars.size());
        }
        line.chars.push_back(text[i]);
        line.source.push_back(i);
    }
    line.end = line.next = i;
    if (i < length && text[i] == '\r') ++line.next;
    if (line.next < length && text[line.next] == '\n' && (i == line.next || text[i] == '\r'))
        ++line.next;
    return line;
}

PCH Chars(const std::string& text) { return reinterpret_cast<PCH>(const_cast<char*>(text.data())); }

// The start of each character of the line and its end, relative to the
// first, in world units; false when the graphics refuses.
bool Offsets(HPS hps, const Line& line, std::vector<LONG>& out) {
    const LONG n = static_cast<LONG>(line.chars.size());
    std::vector<POINTL> at(static_cast<size_t>(n) + 1);
    if (!GpiQueryCharStringPos(hps, 0, n, Chars(line.chars), nullptr, at.data())) return false;
    out.clear();
    for (const POINTL& p : at) out.push_back(p.x - at[0].x);
    return true;
}

// With word breaks, the characters that fit the width: whole words, or
// the first word when not even that fits; the spaces after the last word
// are taken too.  Answers how many characters are drawn and sets *taken
// to the text's characters the line takes.
LONG Fit(const Line& line, const std::vector<LONG>& offsets, LONG width, LONG& taken) {
    const LONG n = static_cast<LONG>(line.chars.size());
    LONG drawn = -1;
    for (LONG i = 0; i <= n; ++i) {
        const bool wordEnd = i == n || (line.chars[i] == ' ' && i > 0 && line.chars[i - 1] != ' ');
        if (!wordEnd) continue;
        if (offsets[i] <= width || drawn < 0) drawn = i;
        if (offsets[i] > width) break;
    }
    LONG next = drawn;
    while (next < n && line.chars[next] == ' ') ++next;
    taken = next == n ? line.next : line.source[next];
    return drawn;
}

struct Placement {
    POINTL start;  // on the baseline
    RECTL extent;  // what the drawn characters take, exclusive
};

Placement Place(const RECTL& rect, const FONTMETRICS& fm, LONG width, ULONG flags) {
    const LONG ascent = fm.lMaxAscender, descent = fm.lMaxDescender;
    const LONG leading = (flags & DT_EXTERNALLEADING) ? fm.lExternalLeading : 0;
    Placement p;
    if (flags & DT_CENTER)
        p.start.x = rect.xLeft + (rect.xRight - rect.xLeft - width) / 2;
    else if (flags & DT_RIGHT)
        p.start.x = rect.xRight - width;
    else
        p.start.x = rect.xLeft;
    if (flags & DT_VCENTER)
        p.start.y = rect.yBottom + (rect.yTop - rect.yBottom - ascent - descent) / 2 + descent;
    else if (flags & DT_BOTTOM)
        p.start.y = rect.yBottom + descent;
    else
        p.start.y = rect.yTop - leading - ascent;
    p.extent = {p.start.x, p.start.y - descent, p.start.x + width, p.start.y + ascent};
    return p;
}

// The mnemonic's underscore: the font's underscore under its character.
void UnderlineMnemonic(HPS hps, const FONTMETRICS& fm, const Placement& p,
                       const std::vector<LONG>& offsets, LONG index, LONG colour) {
    const LONG size = std::max<LONG>(1, fm.lUnderscoreSize);
    const LONG top = p.start.y - fm.lUnderscorePosition + size / 2 + size % 2;
    RECTL line{p.start.x + offsets[index], top - size, p.start.x + offsets[index + 1], top};
    WinFillRect(hps, &line, colour);
}

LONG DrawLine(HPS hps, const char* text, LONG length, PRECTL rect, LONG fore, LONG back,
              ULONG flags) {
    // A horizontal line, placed here: the space's angle, shear, direction
    // and alignment do not apply.
    CHARBUNDLE horizontal{};
    horizontal.ptlAngle = {1, 0};
    horizontal.ptlShear = {0, 1};
    horizontal.usDirection = CHDIRN_LEFTRIGHT;
    horizontal.usTextAlign = TA_NORMAL_HORIZ | TA_NORMAL_VERT;
    if (!GpiSetAttrs(hps, PRIM_CHAR, CBB_ANGLE | CBB_SHEAR | CBB_DIRECTION | CBB_TEXT_ALIGN, 0,
                     &horizontal))
        return 0;
    if (!(flags & DT_TEXTATTRS)) {
        CHARBUNDLE chars{};
        chars.lColor = fore;
        chars.lBackColor = back;
        chars.usMixMode = FM_OVERPAINT;
        chars.usBackMixMode = BM_LEAVEALONE;
        if (!GpiSetAttrs(hps, PRIM_CHAR,
                         CBB_COLOR | CBB_BACK_COLOR | CBB_MIX_MODE | CBB_BACK_MIX_MODE, 0, &chars))
            return 0;
    }
    CHARBUNDLE current{};
    GpiQueryAttrs(hps, PRIM_CHAR, CBB_COLOR | CBB_BACK_COLOR, &current);
    const Line line = FirstLine(text, length, (flags & DT_MNEMONIC) != 0);
    std::vector<LONG> offsets;
    FONTMETRICS fm;
    if (!Offsets(hps, line, offsets) || !GpiQueryFontMetrics(hps, sizeof fm, &fm)) return 0;
    LONG taken = line.next;
    LONG drawn = static_cast<LONG>(line.chars.size());
    if (flags & DT_WORDBREAK) drawn = Fit(line, offsets, rect->xRight - rect->xLeft, taken);
    const Placement place = Place(*rect, fm, offsets[drawn], flags);
    if (flags & DT_QUERYEXTENT) {
        *rect = place.extent;
        return taken;
    }
    if ((flags & DT_ERASERECT) && !WinFillRect(hps, rect, current.lBackColor)) return 0;
    const ULONG lines = ((flags & DT_UNDERSCORE) ? CHS_UNDERSCORE : 0) |
                        ((flags & DT_STRIKEOUT) ? CHS_STRIKEOUT : 0);
    POINTL start = place.start;
    if (drawn > 0 && GpiCharStringPosAt(hps, &start, rect, CHS_CLIP | lines, drawn,
                                        Chars(line.chars), nullptr) == GPI_ERROR)
        return 0;
    if (line.mnemonic >= 0 && line.mnemonic < drawn)
        UnderlineMnemonic(hps, fm, place, offsets, line.mnemonic, current.lColor);
    if (flags & DT_HALFTONE) tsr::win::HalftoneFill(hps, place.extent, current.lBackColor);
    return taken;
}

}  // namespace

// The presentation space's state (attributes, current position) is as it
// was when the call returns.
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore,
                          LONG clrBack, ULONG flCmd) {
    if (!prcl || cchText < -1 || (cchText != 0 && !lpchText)) {
        tsr::pm::RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(lpchText);
    const LONG length = cchText == -1 ? static_cast<LONG>(strnlen(text, 0x7FFFFFFF)) : cchText;
    const LONG saved = GpiSavePS(hps);
    if (saved == GPI_ERROR) return 0;
    LONG taken = 0;
    try {
        taken = DrawLine(hps, text, length, prcl, clrFore, clrBack, flCmd);
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    }
    GpiRestorePS(hps, saved);
    return taken;
}
