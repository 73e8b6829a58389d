// Text pens: character attributes, text output and measuring.
#include <os2/pmgpi.h>
#include <tessera/graphics.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "scratchps.h"

namespace {

// Colours, mixes, direction and character mode 2.
constexpr ULONG kPenDownMask = CBB_COLOR | CBB_BACK_COLOR | CBB_MIX_MODE | CBB_BACK_MIX_MODE |
                               CBB_MODE | CBB_DIRECTION;  // 0x22F
// Used when Printf is called before SetBufferSize. The terminator takes one byte, which leaves 79
// characters of text.
constexpr short kDefaultBufferSize = 80;

LONG Length(const char* text) { return text ? static_cast<LONG>(std::strlen(text)) : 0; }
// The GPI prototypes lack const, hence the cast. Null becomes an empty string, which agrees with
// the 0 that Length gives.
PCH Chars(const char* text) { return reinterpret_cast<PCH>(const_cast<char*>(text ? text : "")); }

}  // namespace

// The pen keeps the metrics of the font current in its space. Without a space it reads them from a
// scratch one that lasts only for the query, and its attributes wait for ConnectTo.
wTextPen::wTextPen(wPresSpace* target) : wConnectedGraphicsTool(target) {
    flags |= toolTextPen;
    FONTMETRICS metrics{};
    if (presSpace) {
        GpiQueryFontMetrics(psHandle, sizeof metrics, &metrics);
    } else {
        tsr::graphics::ScratchPresSpace scratch;
        GpiQueryFontMetrics(scratch.get()->GetHandle(), sizeof metrics, &metrics);
    }
    aveCharWidth = metrics.lAveCharWidth;
    maxCharHeight = metrics.lMaxBaselineExt;
    emWidth = metrics.lEmInc;
    maxDescender = metrics.lMaxDescender;
    if (target) PenDown(nullptr);
}

wTextPen::~wTextPen() {
    // Clears the record only if it names this pen; another pen that has become current stays.
    if (presSpace && presSpace->GetCurrentTextPen() == this) presSpace->SetCurrentTextPen(nullptr);
}

// Copies colours, mixes and direction, but not the angle, font or buffer. Nothing is sent to the
// space, so the new values take effect at the next PenDown.
wTextPen& wTextPen::operator=(const wTextPen& other) {
    color = other.color;
    backColor = other.backColor;
    mix = other.mix;
    backMix = other.backMix;
    direction = other.direction;
    return *this;
}

long wTextPen::ConnectTo(wPresSpace* target) {
    wConnectedGraphicsTool::ConnectTo(target);
    return PenDown(nullptr);
}

// Makes this the space's current text pen by sending all its attributes at once. The result
// reports the attribute call alone, not the font or angle steps.
long wTextPen::PenDown(wFont* newFont) {
    if (!presSpace) return 0;
    long result = setAttribute(kPenDownMask);
    if (newFont) {
        if (newFont->GetPresSpace() == presSpace)
            newFont->SetAsCurrent();
        else
            newFont->ConnectTo(presSpace);
        // The metrics are read again only when the font object changes.
        if (newFont != font) {
            font = newFont;
            aveCharWidth = static_cast<int32_t>(font->AveCharWidth());
            maxCharHeight = static_cast<int32_t>(font->MaxCharHeight());
            emWidth = static_cast<int32_t>(font->EmWidth());
            maxDescender = static_cast<int32_t>(font->MaxDescender());
        }
    }
    // Another pen may have turned the space's text. Comparing with the angle the space records
    // avoids a GPI call when it already fits.
    if (!(presSpace->GetCharAngle() == angle)) SetBaselineAngle(angle);
    presSpace->SetCurrentTextPen(this);
    return result;
}

// The bundle is filled completely, but GPI applies only the fields named in mask: SetColor passes
// CBB_COLOR, so the other values go along unused.
long wTextPen::setAttribute(unsigned long mask) {
    if (!presSpace) return 0;
    CHARBUNDLE bundle{};
    bundle.lColor = color;
    bundle.lBackColor = backColor;
    bundle.usMixMode = static_cast<USHORT>(mix);
    bundle.usBackMixMode = static_cast<USHORT>(backMix);
    bundle.usPrecision = CM_MODE2;
    bundle.usDirection = static_cast<USHORT>(direction);
    return GpiSetAttrs(psHandle, PRIM_CHAR, mask, 0, &bundle);
}

// As in the other setters, the value is stored first, so a pen without a space returns 0 but keeps
// it for a later PenDown.
long wTextPen::SetColor(wColor value) {
    color = value;
    return setAttribute(CBB_COLOR);
}

long wTextPen::SetBackColor(wColor value) {
    backColor = value;
    return setAttribute(CBB_BACK_COLOR);
}

long wTextPen::SetMix(wForgroundMix value) {
    mix = value;
    return setAttribute(CBB_MIX_MODE);
}

long wTextPen::SetBackMix(wBackgroundMix value) {
    backMix = value;
    return setAttribute(CBB_BACK_MIX_MODE);
}

long wTextPen::SetDirection(wTextDirection value) {
    direction = value;
    return setAttribute(CBB_DIRECTION);
}

// The angle is a direction vector for the baseline: (1, 0) runs level and (1, 1) rises at 45
// degrees.
long wTextPen::SetBaselineAngle(wPointl value) {
    if (!presSpace) {
        angle = value;
        return 0;
    }
    GRADIENTL gradient{value.x, value.y};
    long result = GpiSetCharAngle(psHandle, &gradient);
    // Pen and space record the angle only once GPI has accepted it, which keeps the comparison in
    // PenDown truthful.
    if (result == 1) {
        angle = value;
        presSpace->SetCharAngle(value);
    }
    return result;
}

// Discards the old buffer and its text, so a pointer returned earlier is no longer valid. A size
// of 0 or less leaves no buffer, and the next Printf allocates the default one.
char* wTextPen::SetBufferSize(short size) {
    buffer.reset();
    bufferSize = 0;
    if (size > 0) {
        buffer.reset(new (std::nothrow) char[size]);
        if (buffer) bufferSize = size;
    }
    return buffer.get();
}

// ---- Text output -------------------------------------------------------------------

long wTextPen::Display(const char* text) {
    return GpiCharString(psHandle, Length(text), Chars(text));
}

long wTextPen::Display(wPointl point, const char* text) {
    return GpiCharStringAt(psHandle, reinterpret_cast<PPOINTL>(&point), Length(text), Chars(text));
}

// DT_TEXTATTRS makes WinDrawText use the colours set in the space, so the two colour arguments are
// passed as 0.
long wTextPen::Display(wRectl rectangle, unsigned short flags, const char* text) {
    return WinDrawText(psHandle, Length(text), Chars(text), reinterpret_cast<PRECTL>(&rectangle), 0,
                       0, flags | DT_TEXTATTRS);
}

// Returns the length of what is in the buffer, not what vsnprintf wanted to write. Formatting 100
// characters into 80 bytes makes written 100, but 79 characters are kept and 79 is returned.
// Without a buffer the result is -1, which the Printf methods turn into 0.
long wTextPen::format(const char* text, va_list args) {
    if (!buffer && !SetBufferSize(kDefaultBufferSize)) return -1;
    int written = std::vsnprintf(buffer.get(), static_cast<size_t>(bufferSize), text, args);
    // A failed conversion may leave anything in the buffer, so it is ended at once and strlen
    // gives 0.
    if (written < 0) buffer[0] = '\0';
    return static_cast<long>(std::strlen(buffer.get()));
}

long wTextPen::Printf(const char* text, ...) {
    va_list args;
    va_start(args, text);
    long count = format(text, args);
    // The argument list is closed before the early return, so each path ends it.
    va_end(args);
    if (count < 0) return 0;
    Display(buffer.get());
    return count;
}

long wTextPen::Printf(wPointl point, const char* text, ...) {
    va_list args;
    va_start(args, text);
    long count = format(text, args);
    va_end(args);
    if (count < 0) return 0;
    Display(point, buffer.get());
    return count;
}

long wTextPen::Printf(long x, long y, const char* text, ...) {
    va_list args;
    va_start(args, text);
    long count = format(text, args);
    va_end(args);
    if (count < 0) return 0;
    Display(wPointl(x, y), buffer.get());
    return count;
}

long wTextPen::Printf(wRectl rectangle, unsigned short flags, const char* text, ...) {
    va_list args;
    va_start(args, text);
    long count = format(text, args);
    va_end(args);
    if (count < 0) return 0;
    // Returns what Display reports, while the other Printf overloads return the character count.
    return Display(rectangle, flags, buffer.get());
}

long wTextPen::MoveTo(wPointl point) {
    return GpiMove(psHandle, reinterpret_cast<PPOINTL>(&point));
}

wPointl wTextPen::GetCurrentPosition() {
    POINTL point{0, 0};
    GpiQueryCurrentPosition(psHandle, &point);
    return wPointl(point.x, point.y);
}

wDimension wTextPen::TextSize(const char* text, unsigned long toNextPosition) {
    POINTL box[TXTBOX_COUNT] = {};
    if (!GpiQueryTextBox(psHandle, Length(text), Chars(text), TXTBOX_COUNT, box))
        return wDimension();
    // The box corners are inclusive, hence the 1: a top of 11 and a bottom of -3 give a height of
    // 15.
    long height = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y + 1;
    // TXTBOX_CONCAT is where following text would start, so it suits laying out strings side by
    // side; the top right corner measures this string alone.
    long width = (toNextPosition ? box[TXTBOX_CONCAT].x : box[TXTBOX_TOPRIGHT].x) + 1;
    return wDimension(width, height);
}
