// Fonts: finding faces with fontconfig, reading their metrics with
// FreeType, the system font, GpiQueryFontMetrics.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

// Copies text into a fixed field, cut to fit and NUL-terminated.
template <size_t N>
void CopyName(char (&field)[N], const char* text) {
    size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The first string of a pattern's property, or null.
const char* PatternString(FcPattern* pattern, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, property, 0, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

// ---- FreeType's 26.6 fixed-point pels ---------------------------------------------

LONG Round26(FT_Pos v) { return static_cast<LONG>((v + 32) >> 6); }
LONG Ceil26(FT_Pos v) { return static_cast<LONG>((v + 63) >> 6); }
LONG Floor26(FT_Pos v) { return static_cast<LONG>(v >> 6); }

// Font units of the face to pels, rounded.
LONG ScaleX(FT_Face face, FT_Long units) {
    return Round26(FT_MulFix(units, face->size->metrics.x_scale));
}
LONG ScaleY(FT_Face face, FT_Long units) {
    return Round26(FT_MulFix(units, face->size->metrics.y_scale));
}

// A FreeType library and one face, closed at the end of the scope.
class OpenFace {
public:
    explicit OpenFace(const FontFace& face) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        if (FT_New_Face(library_, face.file, face.index, &face_) != 0) face_ = nullptr;
    }
    ~OpenFace() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    OpenFace(const OpenFace&) = delete;
    OpenFace& operator=(const OpenFace&) = delete;

    FT_Face Get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The outline box and advance of one character, in 26.6 pels.
struct GlyphBox {
    FT_Pos top = 0;
    FT_Pos bottom = 0;
    FT_Pos advance = 0;
};

bool LoadGlyph(FT_Face face, FT_ULong code, GlyphBox& box) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    box.top = m.horiBearingY;
    box.bottom = m.horiBearingY - m.height;
    box.advance = m.horiAdvance;
    return true;
}

// What the glyphs of a range of characters tell: their highest top, lowest
// bottom (both 26.6) and the mean advance in pels.
struct GlyphSurvey {
    FT_Pos top = 0;
    FT_Pos bottom = 0;
    LONG meanAdvance = 0;
    bool any = false;
};

GlyphSurvey SurveyGlyphs(FT_Face face, FT_ULong first, FT_ULong last) {
    GlyphSurvey survey;
    FT_Pos advances = 0;
    LONG count = 0;
    for (FT_ULong code = first; code <= last; ++code) {
        GlyphBox box;
        if (!LoadGlyph(face, code, box)) continue;
        survey.top = survey.any ? std::max(survey.top, box.top) : box.top;
        survey.bottom = survey.any ? std::min(survey.bottom, box.bottom) : box.bottom;
        survey.any = true;
        advances += box.advance;
        ++count;
    }
    if (count > 0) survey.meanAdvance = Round26(advances / count);
    return survey;
}

// ---- The parts of the metrics ---------------------------------------------------------

void FillVertical(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    const FT_Size_Metrics& size = face->size->metrics;
    fm.lEmHeight = size.y_ppem;
    fm.lMaxAscender = Ceil26(size.ascender);
    fm.lMaxDescender = -Floor26(size.descender);
    fm.lMaxBaselineExt = fm.lMaxAscender + fm.lMaxDescender;
    fm.lInternalLeading = std::max<LONG>(0, fm.lMaxBaselineExt - fm.lEmHeight);
    fm.lExternalLeading = std::max<LONG>(0, Round26(size.height) - fm.lMaxBaselineExt);

    GlyphSurvey lower = SurveyGlyphs(face, 'a', 'z');
    fm.lLowerCaseAscent = lower.any ? Ceil26(lower.top) : fm.lMaxAscender;
    fm.lLowerCaseDescent = lower.any ? std::max<LONG>(0, -Floor26(lower.bottom)) : fm.lMaxDescender;
    GlyphBox x;
    if (os2 && os2->version >= 2 && os2->sxHeight > 0)
        fm.lXHeight = ScaleY(face, os2->sxHeight);
    else if (LoadGlyph(face, 'x', x))
        fm.lXHeight = Round26(x.top);
    else
        fm.lXHeight = fm.lEmHeight / 2;
}

void FillHorizontal(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    const FT_Size_Metrics& size = face->size->metrics;
    fm.lEmInc = size.x_ppem;
    fm.lMaxCharInc = Round26(size.max_advance);
    if (os2 && os2->xAvgCharWidth > 0)
        fm.lAveCharWidth = ScaleX(face, os2->xAvgCharWidth);
    else
        fm.lAveCharWidth = SurveyGlyphs(face, ' ', '~').meanAdvance;
}

// A weight of 100 (thin) to 900 (black) in the classes 1 to 9, where the
// normal weights (400 regular, 500 medium) are 5 and 350 (semi-light) is 4.
USHORT WeightClass(int weight) {
    int pmClass = weight < 400 ? (weight + 50) / 100 : weight < 600 ? 5 : weight / 100;
    return static_cast<USHORT>(std::clamp(pmClass, 1, 9));
}

void FillClasses(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    fm.usWeightClass = os2 ? WeightClass(os2->usWeightClass) : (bold ? 7 : 5);
    fm.usWidthClass = os2 ? static_cast<USHORT>(std::clamp<int>(os2->usWidthClass, 1, 9)) : 5;
    fm.sFamilyClass = os2 ? os2->sFamilyClass : 0;
    fm.fsType = FT_IS_FIXED_WIDTH(face) ? FM_TYPE_FIXED : 0;
    fm.fsDefn = FM_DEFN_OUTLINE;
    fm.fsSelection =
        static_cast<USHORT>(((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FM_SEL_ITALIC : 0) |
                            (bold ? FM_SEL_BOLD : 0));
    if (!os2) return;
    const FT_Byte* digits = os2->panose;
    PANOSE& p = fm.panose;
    BYTE* fields[] = {&p.bFamilyType, &p.bSerifStyle,      &p.bWeight,   &p.bProportion,
                      &p.bContrast,   &p.bStrokeVariation, &p.bArmStyle, &p.bLetterform,
                      &p.bMidline,    &p.bXHeight};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = digits[i];
}

// Subscripts, superscripts, underscore and strikeout; fonts without an OS/2
// table get the usual proportions of the em.
void FillDecorations(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    fm.lUnderscoreSize = std::max<LONG>(1, ScaleY(face, face->underline_thickness));
    fm.lUnderscorePosition = -ScaleY(face, face->underline_position);
    if (os2) {
        fm.lSubscriptXSize = ScaleX(face, os2->ySubscriptXSize);
        fm.lSubscriptYSize = ScaleY(face, os2->ySubscriptYSize);
        fm.lSubscriptXOffset = ScaleX(face, os2->ySubscriptXOffset);
        fm.lSubscriptYOffset = ScaleY(face, os2->ySubscriptYOffset);
        fm.lSuperscriptXSize = ScaleX(face, os2->ySuperscriptXSize);
        fm.lSuperscriptYSize = ScaleY(face, os2->ySuperscriptYSize);
        fm.lSuperscriptXOffset = ScaleX(face, os2->ySuperscriptXOffset);
        fm.lSuperscriptYOffset = ScaleY(face, os2->ySuperscriptYOffset);
        fm.lStrikeoutSize = std::max<LONG>(1, ScaleY(face, os2->yStrikeoutSize));
        fm.lStrikeoutPosition = ScaleY(face, os2->yStrikeoutPosition);
        return;
    }
    fm.lSubscriptXSize = fm.lSuperscriptXSize = fm.lEmInc * 2 / 3;
    fm.lSubscriptYSize = fm.lSuperscriptYSize = fm.lEmHeight * 2 / 3;
    fm.lSubscriptYOffset = fm.lEmHeight / 7;
    fm.lSuperscriptYOffset = fm.lEmHeight * 2 / 5;
    fm.lStrikeoutSize = fm.lUnderscoreSize;
    fm.lStrikeoutPosition = fm.lXHeight / 2;
}

// The fixed part: names, code page, resolution, the character range.
void FillIdentity(const FontFace& face, LONG decipoints, FONTMETRICS& fm) {
    CopyName(fm.szFamilyname, face.family);
    CopyName(fm.szFacename, face.facename);
    fm.usCodePage = kFontCodePage;
    fm.sXDeviceRes = fm.sYDeviceRes = static_cast<SHORT>(kScreenDpi);
    fm.sFirstChar = ' ';
    fm.sLastChar = 0xFF - ' ';
    fm.sDefaultChar = '?' - ' ';
    fm.sBreakChar = 0;
    fm.sNominalPointSize = static_cast<SHORT>(decipoints);
    fm.sMinimumPointSize = 10;
    fm.sMaximumPointSize = 7200;
}

SystemFontInfo* LoadSystemFont() {
    static SystemFontInfo font;
    if (!FindFontFace(kSystemFontFamily, font.face)) return nullptr;
    if (!ReadFontMetrics(font.face, kSystemFontDecipoints, font.metrics)) return nullptr;
    font.metrics.lMatch = kSystemFontMatch;
    return &font;
}

}  // namespace

bool FindFontFace(const char* family, FontFace& out) {
    FcPattern* request = FcPatternCreate();
    if (!request) return false;
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(request, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    if (!found) return false;

    const char* file = PatternString(found, FC_FILE);
    const char* name = PatternString(found, FC_FAMILY);
    const char* full = PatternString(found, FC_FULLNAME);
    int index = 0;
    bool ok = file && name && std::strlen(file) < sizeof out.file &&
              FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch;
    if (ok) {
        CopyName(out.file, file);
        out.index = index;
        CopyName(out.family, name);
        CopyName(out.facename, full ? full : name);
    }
    FcPatternDestroy(found);
    return ok;
}

bool ReadFontMetrics(const FontFace& face, LONG decipoints, FONTMETRICS& out) {
    OpenFace open(face);
    FT_Face ft = open.Get();
    if (!ft || !FT_IS_SCALABLE(ft) || decipoints <= 0 || decipoints > 0x7FFF) return false;
    if (FT_Set_Char_Size(ft, 0, decipoints * 64 / 10, kScreenDpi, kScreenDpi) != 0) return false;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;

    FONTMETRICS fm{};
    FillIdentity(face, decipoints, fm);
    FillVertical(ft, os2, fm);
    FillHorizontal(ft, os2, fm);
    FillClasses(ft, os2, fm);
    FillDecorations(ft, os2, fm);
    out = fm;
    return true;
}

const SystemFontInfo* SystemFont() {
    // Made by the first caller; the others wait for it.
    static const SystemFontInfo* const font = LoadSystemFont();
    if (!font) pm::RecordError(PMERR_FONT_NOT_FOUND);
    return font;
}

}  // namespace tsr::gpi

using namespace tsr;

BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfmMetrics) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    if (cbMetrics < 0) {
        pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
        return FALSE;
    }
    if (cbMetrics == 0) return TRUE;
    if (!pfmMetrics) {
        pm::RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    const gpi::SystemFontInfo* font = gpi::SystemFont();
    if (!font) return FALSE;
    size_t count = std::min(static_cast<size_t>(cbMetrics), sizeof(FONTMETRICS));
    std::memcpy(pfmMetrics, &font->metrics, count);
    return TRUE;
}
