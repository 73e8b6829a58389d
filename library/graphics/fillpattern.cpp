// Fill patterns: area attributes with a shade, font or bitmap pattern.  A
// failed attribute call is reported in the short error message box.
#include <os2/pmgpi.h>
#include <tessera/graphics.h>
#include <tessera/window.h>

namespace {

// Colours, mixes and reference point.
constexpr ULONG kCurrentMask =
    ABB_COLOR | ABB_BACK_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE | ABB_REF_POINT;  // 0x4F

}  // namespace

// Without a target the attributes just stay in the object; ConnectTo hands them to GPI later.
wFillPattern::wFillPattern(wPresSpace* target) : wConnectedGraphicsTool(target) {
    flags |= toolFillPattern;
    if (target) SetAsCurrent();
}

wFillPattern::~wFillPattern() {
    // Only the current pattern unregisters itself, since another one may have taken its place in
    // the space and that entry must survive.
    if (presSpace && presSpace->GetCurrentFillPattern() == this)
        presSpace->SetCurrentFillPattern(nullptr);
}

long wFillPattern::setAttribute(unsigned long mask) {
    if (!presSpace) return 0;
    // The whole bundle is filled, but GPI reads just the fields that mask names, so a setter can
    // change one attribute and leave the others alone.
    AREABUNDLE bundle{};
    bundle.lColor = color;
    bundle.lBackColor = backColor;
    bundle.usMixMode = static_cast<USHORT>(mix);
    bundle.usBackMixMode = static_cast<USHORT>(backMix);
    bundle.ptlRefPoint = POINTL{refPoint.x, refPoint.y};
    return GpiSetAttrs(psHandle, PRIM_AREA, mask, 0, &bundle);
}

long wFillPattern::SetAsCurrent() {
    if (!presSpace) return 0;
    // kCurrentMask leaves out the pattern set and symbol, so the two calls below have to set them.
    // The pattern becomes current even if this call fails, and the return value reports this call
    // alone.
    long result = setAttribute(kCurrentMask);
    if (!result) wMessageBox(nullptr, wStdMsgWarning);
    GpiSetPatternSet(psHandle, patternSet);
    GpiSetPattern(psHandle, patternSymbol);
    presSpace->SetCurrentFillPattern(this);
    return result;
}

long wFillPattern::SetColor(wColor value) {
    // Stored before it is applied, so a colour chosen while unconnected takes effect at the next
    // SetAsCurrent.
    color = value;
    return setAttribute(ABB_COLOR);
}

long wFillPattern::SetBackColor(wColor value) {
    backColor = value;
    return setAttribute(ABB_BACK_COLOR);
}

long wFillPattern::SetMix(wForgroundMix value) {
    mix = value;
    return setAttribute(ABB_MIX_MODE);
}

long wFillPattern::SetBackMix(wBackgroundMix value) {
    backMix = value;
    return setAttribute(ABB_BACK_MIX_MODE);
}

long wFillPattern::SetPatternRefPoint(wPointl point) {
    refPoint = point;
    if (!presSpace) return 0;
    POINTL reference{point.x, point.y};
    return GpiSetPatternRefPoint(psHandle, &reference);
}

long wFillPattern::SetPattern(wShadePattern symbol) {
    patternSet = LCID_DEFAULT;
    patternSymbol = symbol;
    // With both pointers cleared, ConnectTo keeps the default set instead of looking up a font or
    // bitmap id.
    font = nullptr;
    bitmap = nullptr;
    GpiSetPatternSet(psHandle, LCID_DEFAULT);
    return GpiSetPattern(psHandle, symbol) ? 1 : 0;
}

long wFillPattern::SetPattern(wFont* patternFont, short character) {
    // The set is tried before any field changes, so a refused font leaves the former pattern
    // recorded.
    if (!patternFont || !GpiSetPatternSet(psHandle, patternFont->GetLCID())) return 0;
    long result = GpiSetPattern(psHandle, character);
    patternSet = static_cast<int32_t>(patternFont->GetLCID());
    patternSymbol = character;
    font = patternFont;
    bitmap = nullptr;
    return result;
}

long wFillPattern::bitmapId(wBitmap* pattern) {
    // Needs a non-null presSpace. The bitmap is moved to this space before its id is tested; id 0
    // means it has none yet, so one is taken from the space and bound to the bitmap handle.
    if (pattern->GetPresSpace() != presSpace) pattern->ConnectTo(presSpace);
    if (pattern->GetLCID() == 0) {
        long id = presSpace->SetLCID(pattern);
        GpiSetBitmapId(psHandle, pattern->GetHandle(), id);
    }
    return pattern->GetLCID();
}

long wFillPattern::SetPattern(wBitmap* pattern) {
    if (!pattern || !presSpace) return 0;
    long id = bitmapId(pattern);
    long result = GpiSetPatternSet(psHandle, id);
    if (result) {
        patternSet = static_cast<int32_t>(id);
        patternSymbol = 0;
        font = nullptr;
        bitmap = pattern;
    }
    return result;
}

long wFillPattern::ConnectTo(wPresSpace* target) {
    long result = wConnectedGraphicsTool::ConnectTo(target);
    if (!presSpace) return result;
    // Set ids belong to one presentation space, so the font or bitmap moves along and its id is
    // read again before SetAsCurrent uses patternSet.
    if (font) {
        font->ConnectTo(presSpace);
        patternSet = static_cast<int32_t>(font->GetLCID());
    }
    if (bitmap) patternSet = static_cast<int32_t>(bitmapId(bitmap));
    SetAsCurrent();
    return result;
}
