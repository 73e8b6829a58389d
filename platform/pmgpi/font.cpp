// Fonts: finding faces with fontconfig, reading their metrics with
// FreeType, the system font, GpiQueryFontMetrics.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "common/pmerror.h"
#include "fontcache.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

// ---- FreeType's 26.6 fixed-point pels ---------------------------------------------

LONG Round26(FT_Pos v) { return static_cast<LONG>((v + 32) >> 6); }
// Adding 63 before the shift takes a part of a pel to the next whole one: 65 (1 1/64 pels) gives
// 128 >> 6 = 2, while 64 stays 1.
LONG Ceil26(FT_Pos v) { return static_cast<LONG>((v + 63) >> 6); }
// The shift rounds towards minus infinity, so a depth below the baseline grows outwards: -70 gives
// -2, not -1.
LONG Floor26(FT_Pos v) { return static_cast<LONG>(v >> 6); }

// Font units of the face to pels, rounded.
LONG ScaleX(FT_Face face, FT_Long units) {
    // The scale is 16.16 and turns font units into 26.6 pels, so the face must have been given a
    // size first. With 2048 units in an em of 16 pels, 1024 units become 512, which rounds to 8
    // pels.
    return Round26(FT_MulFix(units, face->size->metrics.x_scale));
}
LONG ScaleY(FT_Face face, FT_Long units) {
    return Round26(FT_MulFix(units, face->size->metrics.y_scale));
}

// A FreeType library and one face, closed at the end of the scope.
class OpenFace {
public:
    // Failure throws nothing: it leaves Get() null, which the caller has to test.
    explicit OpenFace(const FontFace& face) {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        // The destructor releases whatever face_ holds, so it must be null after a failed open.
        if (FT_New_Face(library_, face.file, face.index, &face_) != 0) face_ = nullptr;
    }
    ~OpenFace() {
        // The face goes before its library, because FT_Done_FreeType also destroys the faces still
        // open in it.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    // A copy would release the same two handles a second time.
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

// Needs a face with a size set. When it answers false, box is as the caller passed it.
bool LoadGlyph(FT_Face face, FT_ULong code, GlyphBox& box) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    // Glyph index 0 stands for a character the font lacks. Bitmaps are refused so that the box
    // comes from the outline and not from an embedded strike.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    box.top = m.horiBearingY;
    // Heights are measured upwards from the baseline, so a descending glyph has a negative bottom:
    // a bearing of 448 and a height of 640 give -192, 3 pels below it.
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

// Surveys both ends of the range. Characters that the face lacks or that fail to load count
// neither in the extremes nor in the mean; if none loads, any stays false and the rest is zero.
GlyphSurvey SurveyGlyphs(FT_Face face, FT_ULong first, FT_ULong last) {
    GlyphSurvey survey;
    FT_Pos advances = 0;
    LONG count = 0;
    for (FT_ULong code = first; code <= last; ++code) {
        GlyphBox box;
        if (!LoadGlyph(face, code, box)) continue;
        // The first glyph sets both extremes. Comparing it with the initial 0 would put the
        // baseline into the result even where no glyph touches it.
        survey.top = survey.any ? std::max(survey.top, box.top) : box.top;
        survey.bottom = survey.any ? std::min(survey.bottom, box.bottom) : box.bottom;
        survey.any = true;
        advances += box.advance;
        ++count;
    }
    // The mean is taken in 26.6 and rounded once at the end: advances adding up to 1500 over 3
    // glyphs give 500, which is 8 pels.
    if (count > 0) survey.meanAdvance = Round26(advances / count);
    return survey;
}

// ---- The parts of the metrics ---------------------------------------------------------

void FillVertical(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    const FT_Size_Metrics& size = face->size->metrics;
    fm.lEmHeight = size.y_ppem;
    // Both extents round away from the baseline so that no part of a pel is lost, and the
    // descender, negative in FreeType, becomes a positive depth. An ascender of 900 gives 15 and a
    // descender of -200 gives 4, so the baseline extent is 19; an em height of 16 then leaves an
    // internal leading of 3.
    fm.lMaxAscender = Ceil26(size.ascender);
    fm.lMaxDescender = -Floor26(size.descender);
    fm.lMaxBaselineExt = fm.lMaxAscender + fm.lMaxDescender;
    fm.lInternalLeading = std::max<LONG>(0, fm.lMaxBaselineExt - fm.lEmHeight);
    // The line height is rounded to nearest but the extents are rounded up, so the difference can
    // fall below zero and is held at 0.
    fm.lExternalLeading = std::max<LONG>(0, Round26(size.height) - fm.lMaxBaselineExt);

    GlyphSurvey lower = SurveyGlyphs(face, 'a', 'z');
    fm.lLowerCaseAscent = lower.any ? Ceil26(lower.top) : fm.lMaxAscender;
    // If all the letters end above the baseline, the negated bottom would be negative; the depth
    // is then 0.
    fm.lLowerCaseDescent = lower.any ? std::max<LONG>(0, -Floor26(lower.bottom)) : fm.lMaxDescender;
    GlyphBox x;
    // The OS/2 table has sxHeight from version 2 on. Without a usable value the top of the letter
    // x is measured, and a face without that letter gets half the em height.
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
    // A missing or non-positive average is replaced by the mean advance of the characters from
    // space to tilde, which is 0 if the face has none of them.
    if (os2 && os2->xAvgCharWidth > 0)
        fm.lAveCharWidth = ScaleX(face, os2->xAvgCharWidth);
    else
        fm.lAveCharWidth = SurveyGlyphs(face, ' ', '~').meanAdvance;
}

// A weight of 100 (thin) to 900 (black) in the classes 1 to 9, where the
// normal weights (400 regular, 500 medium) are 5 and 350 (semi-light) is 4.
USHORT WeightClass(int weight) {
    // Below 400 the weight is rounded to the nearest hundred, from 600 on it is cut down: 300
    // gives 3, 680 gives 6. The clamp catches values outside the usual scale, such as 0 (class 0
    // becomes 1) and 1000 (class 10 becomes 9).
    int pmClass = weight < 400 ? (weight + 50) / 100 : weight < 600 ? 5 : weight / 100;
    return static_cast<USHORT>(std::clamp(pmClass, 1, 9));
}

void FillClasses(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    // Without an OS/2 table the bold flag of the face decides between the classes 7 and 5, and the
    // width counts as normal.
    fm.usWeightClass = os2 ? WeightClass(os2->usWeightClass) : (bold ? 7 : 5);
    fm.usWidthClass = os2 ? static_cast<USHORT>(std::clamp<int>(os2->usWidthClass, 1, 9)) : 5;
    fm.sFamilyClass = os2 ? os2->sFamilyClass : 0;
    fm.fsType = FT_IS_FIXED_WIDTH(face) ? FM_TYPE_FIXED : 0;
    fm.fsDefn = FM_DEFN_OUTLINE;
    // These bits are more than a report: StyleOf reads them back when the catalog works out which
    // styles a face lacks and must simulate.
    fm.fsSelection =
        static_cast<USHORT>(((face->style_flags & FT_STYLE_FLAG_ITALIC) ? FM_SEL_ITALIC : 0) |
                            (bold ? FM_SEL_BOLD : 0));
    // The panose fields then keep the zeros that ReadFontMetrics started the record with.
    if (!os2) return;
    const FT_Byte* digits = os2->panose;
    PANOSE& p = fm.panose;
    // The order must be that of the ten panose bytes in the OS/2 table, since the loop pairs them
    // by position.
    BYTE* fields[] = {&p.bFamilyType, &p.bSerifStyle,      &p.bWeight,   &p.bProportion,
                      &p.bContrast,   &p.bStrokeVariation, &p.bArmStyle, &p.bLetterform,
                      &p.bMidline,    &p.bXHeight};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = digits[i];
}

// Subscripts, superscripts, underscore and strikeout; fonts without an OS/2
// table get the usual proportions of the em.
void FillDecorations(FT_Face face, const TT_OS2* os2, FONTMETRICS& fm) {
    // A thin line at a small size can round to 0 pels and would vanish, so it is kept at 1 or
    // more.
    fm.lUnderscoreSize = std::max<LONG>(1, ScaleY(face, face->underline_thickness));
    // FreeType gives a position below the baseline as negative; here a positive value means below.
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
    // These values build on lEmInc, lEmHeight and lXHeight, so FillVertical and FillHorizontal
    // must have run. An em of 16 gives sizes of 10, a subscript offset of 2 and a superscript
    // offset of 6; the horizontal offsets stay 0.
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
    // The last, default and break characters are offsets from the first one, the space: 255 - 32 =
    // 223 for the last, 31 for the question mark, and 0 for the space itself.
    fm.sLastChar = 0xFF - ' ';
    fm.sDefaultChar = '?' - ' ';
    fm.sBreakChar = 0;
    // The value fits a SHORT because ReadFontMetrics refuses sizes above 0x7FFF.
    fm.sNominalPointSize = static_cast<SHORT>(decipoints);
    // Tenths of a point, like the nominal size: from 1 to 720 points.
    fm.sMinimumPointSize = 10;
    fm.sMaximumPointSize = 7200;
}

// The result points to a static object, so it stays valid for the whole process. SystemFont calls
// this once, from the initializer of its own static.
SystemFontInfo* LoadSystemFont() {
    static SystemFontInfo font;
    if (!FindFontFace(kSystemFontFamily, font.face)) return nullptr;
    if (!ReadFontMetrics(font.face, kSystemFontDecipoints, font.metrics)) return nullptr;
    // ReadFontMetrics leaves the match number at 0, so it is set here.
    font.metrics.lMatch = kSystemFontMatch;
    return &font;
}

}  // namespace

// Opens the face anew on each call, which is why the catalog keeps the results. out is written on
// success alone.
bool ReadFontMetrics(const FontFace& face, LONG decipoints, FONTMETRICS& out) {
    OpenFace open(face);
    FT_Face ft = open.Get();
    if (!ft || !FT_IS_SCALABLE(ft) || decipoints <= 0 || decipoints > 0x7FFF) return false;
    // FreeType takes 1/64 points, and a width of 0 means the same as the height: 120 decipoints
    // become 768, which is 12 points.
    if (FT_Set_Char_Size(ft, 0, decipoints * 64 / 10, kScreenDpi, kScreenDpi) != 0) return false;
    // The table belongs to the face, so the pointer is good for as long as open lives.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // FreeType marks a face without an OS/2 table by this version; the helpers expect null for it.
    if (os2 && os2->version == 0xFFFF) os2 = nullptr;

    FONTMETRICS fm{};
    FillIdentity(face, decipoints, fm);
    // FillVertical and FillHorizontal come before FillDecorations, which reads the em and x
    // heights they set.
    FillVertical(ft, os2, fm);
    FillHorizontal(ft, os2, fm);
    FillClasses(ft, os2, fm);
    FillDecorations(ft, os2, fm);
    out = fm;
    return true;
}

// A failed load is not tried again: later callers get null too, and each has the error recorded.
const SystemFontInfo* SystemFont() {
    // Made by the first caller; the others wait for it.
    static const SystemFontInfo* const font = LoadSystemFont();
    if (!font) pm::RecordError(PMERR_FONT_NOT_FOUND);
    return font;
}

}  // namespace tsr::gpi

using namespace tsr;

namespace {

// A world-unit FIXED value as a double.
double FromFixed(FIXED value) { return value / 65536.0; }

// Copies the first bytes of metrics into a caller's record of length bytes.
void CopyMetrics(const FONTMETRICS& metrics, LONG length, PFONTMETRICS out) {
    // A shorter length cuts the record off; with a longer one the bytes after the structure stay
    // untouched. Callers have already turned negative lengths away.
    std::memcpy(out, &metrics, std::min(static_cast<size_t>(length), sizeof(FONTMETRICS)));
}

bool ValidLcid(LONG lcid) { return lcid >= 1 && lcid <= 254; }

// Forgets one local identifier; a character, marker or pattern set it was
// goes back to the default.
void DeleteSetId(gpi::PresSpace& ps, LONG lcid) {
    // lcid has to be passed by value: GpiDeleteSetId hands in the key of the very entry erased
    // here, and it is still compared below.
    ps.setIds.erase(lcid);
    for (USHORT* set : {&ps.attrs.chars.usSet, &ps.attrs.marker.usSet, &ps.attrs.area.usSet})
        if (*set == lcid) *set = LCID_DEFAULT;
}

}  // namespace

// The metrics of the current font; an outline font's at the character box
// (world units), a fixed size's at its own size.
BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfmMetrics) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    if (cbMetrics < 0) return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
    // Nothing is to be copied, so this succeeds before the pointer is looked at, and a null one is
    // accepted.
    if (cbMetrics == 0) return TRUE;
    if (!pfmMetrics) return gpi::Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    // Makes sure the catalog exists before the lock of the presentation space is taken, as the
    // first call builds it. WithPresSpace then looks the handle up again.
    if (!gpi::FontCatalog()) return FALSE;
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](gpi::PresSpace& ps) {
        gpi::RealFont font;
        if (!gpi::CurrentFont(ps, font)) return BOOL{FALSE};
        const SIZEF& box = ps.attrs.chars.sizfxCell;
        const double boxX = FromFixed(box.cx), boxY = FromFixed(box.cy);
        FONTMETRICS fm = gpi::MetricsAtBox(font, boxX, boxY);
        // Lengths in pels (a fixed size, or the nominal size) in world units.
        if (!font.font->outline || boxX == 0 || boxY == 0) {
            const gpi::Matrix world = gpi::WorldToDevice(ps);
            // Pels per world unit along each axis, whatever the rotation. If a world unit is 2
            // pels wide, sx is 2 and a width of 20 pels is reported as 10 units.
            const double sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
            // A transform that flattens an axis gives 0 and cannot be divided by; the lengths then
            // stay in pels. Scales of exactly 1 need no work.
            if (sx > 0 && sy > 0 && (sx != 1 || sy != 1)) gpi::ScaleLengths(fm, 1 / sx, 1 / sy);
        }
        CopyMetrics(fm, cbMetrics, pfmMetrics);
        return BOOL{TRUE};
    });
}

// Fonts of one face name (every font for none), in the catalog's order.
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PSZ pszFacename, PLONG plReqFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics) {
    if (!gpi::LivePresSpace(hps)) return GPI_ALTERROR;
    constexpr ULONG kOptions = QF_PUBLIC | QF_PRIVATE | QF_NO_GENERIC | QF_NO_DEVICE;
    if (flOptions & ~kOptions) return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, GPI_ALTERROR);
    if (!plReqFonts) return gpi::Refuse(PMERR_INVALID_PARAMETERS, GPI_ALTERROR);
    LONG wanted = *plReqFonts;
    if (wanted < 0 || lMetricsLength < 0)
        return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, GPI_ALTERROR);
    // The buffer may be null when no record or no byte of one is wanted, as in a call that just
    // counts fonts.
    if (wanted > 0 && lMetricsLength > 0 && !afmMetrics)
        return gpi::Refuse(PMERR_INVALID_PARAMETERS, GPI_ALTERROR);
    const gpi::Catalog* catalog = gpi::FontCatalog();
    if (!catalog) return GPI_ALTERROR;
    const char* face = pszFacename ? reinterpret_cast<const char*>(pszFacename) : nullptr;
    LONG found = 0, copied = 0;
    // Every font is public: a query of the private ones alone finds none.
    for (const gpi::CatalogFont& font : catalog->fonts) {
        if (!(flOptions & QF_PUBLIC)) break;
        // Compares the face name alone, ignoring case; MatchFont also accepts the family name.
        if (face && !gpi::SameName(face, font.metrics.szFacename)) continue;
        ++found;
        // Once the buffer is full the loop goes on counting, because the result needs the total.
        if (copied == wanted) continue;
        // Records lie lMetricsLength bytes apart, not sizeof(FONTMETRICS), so an array of
        // shortened records works.
        if (lMetricsLength > 0)
            CopyMetrics(font.metrics, lMetricsLength,
                        reinterpret_cast<PFONTMETRICS>(reinterpret_cast<char*>(afmMetrics) +
                                                       static_cast<size_t>(copied) *
                                                           static_cast<size_t>(lMetricsLength)));
        ++copied;
    }
    *plReqFonts = copied;
    // The number of matching fonts that were not delivered: with 12 matches and 5 wanted,
    // *plReqFonts becomes 5 and the result is 7. Asking for 0 returns all 12.
    return found - copied;
}

LONG APIENTRY GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, PFATTRS pfatAttrs) {
    if (!gpi::LivePresSpace(hps)) return GPI_ERROR;
    if (!ValidLcid(lLcid)) return gpi::Refuse(PMERR_INV_SETID, GPI_ERROR);
    if (!pfatAttrs || pfatAttrs->usRecordLength != sizeof(FATTRS))
        return gpi::Refuse(PMERR_INV_FONT_ATTRS, GPI_ERROR);
    const gpi::Catalog* catalog = gpi::FontCatalog();
    if (!catalog) return GPI_ERROR;
    // Null when no font fits the request. The identifier is created all the same, with the system
    // font, and the caller learns of it through FONT_DEFAULT.
    const gpi::CatalogFont* font = gpi::MatchFont(*catalog, *pfatAttrs);
    gpi::SetId id;
    id.kind = gpi::SetId::Kind::Font;
    // The whole request is kept, since CurrentFont later takes the selection flags and the code
    // page from it.
    id.attrs = *pfatAttrs;
    if (pName) id.name = *pName;
    id.match = font ? font->metrics.lMatch : gpi::kSystemFontMatch;
    return gpi::WithPresSpace(hps, GPI_ERROR, [&](gpi::PresSpace& ps) {
        // Tested under the same lock as the insertion, so two threads cannot both claim the
        // identifier. One in use must be deleted before it can be created again.
        if (ps.setIds.count(lLcid)) return gpi::Refuse(PMERR_SETID_IN_USE, GPI_ERROR);
        try {
            ps.setIds.emplace(lLcid, id);
        } catch (const std::bad_alloc&) {
            // The exception ends here and becomes an error code, with no identifier added.
            return gpi::Refuse(PMERR_INSUFFICIENT_MEMORY, GPI_ERROR);
        }
        return font ? FONT_MATCH : FONT_DEFAULT;
    });
}

// LCID_ALL deletes every identifier.  Deleting the current character set
// (or marker or pattern set) makes the default one current.
BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid) {
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](gpi::PresSpace& ps) {
        // Comes before the range check, which would turn LCID_ALL away. It succeeds even when
        // there is nothing to delete.
        if (lLcid == LCID_ALL) {
            while (!ps.setIds.empty()) DeleteSetId(ps, ps.setIds.begin()->first);
            return BOOL{TRUE};
        }
        if (!ValidLcid(lLcid)) return gpi::Refuse(PMERR_INV_SETID, BOOL{FALSE});
        if (!ps.setIds.count(lLcid)) return gpi::Refuse(PMERR_SETID_NOT_FOUND, BOOL{FALSE});
        DeleteSetId(ps, lLcid);
        return BOOL{TRUE};
    });
}

// Counts bitmap identifiers as well as fonts, so the result is the array size that GpiQuerySetIds
// needs for all of them.
LONG APIENTRY GpiQueryNumberSetIds(HPS hps) {
    return gpi::WithPresSpace(
        hps, GPI_ALTERROR, [](gpi::PresSpace& ps) { return static_cast<LONG>(ps.setIds.size()); });
}

// The first lCount identifiers in ascending order; the rest of the arrays
// is cleared.
BOOL APIENTRY GpiQuerySetIds(HPS hps, LONG lCount, PLONG alTypes, PSTR8 aNames, PLONG allcids) {
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](gpi::PresSpace& ps) {
        if (lCount < 0) return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
        if (lCount > 0 && (!alTypes || !aNames || !allcids))
            return gpi::Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        auto set = ps.setIds.begin();
        for (LONG i = 0; i < lCount; ++i) {
            // With the identifiers 3 and 7 and a count of 4, allcids receives 3, 7, 0, 0.
            // ValidLcid refuses 0, so it can mark the unused entries.
            bool filled = set != ps.setIds.end();
            alTypes[i] = !filled                                      ? 0
                         : set->second.kind == gpi::SetId::Kind::Font ? LCIDT_FONT
                                                                      : LCIDT_BITMAP;
            aNames[i] = filled ? set->second.name : STR8{};
            allcids[i] = filled ? set->first : 0;
            // The iterator must stay at the end once it gets there; moving it further would be
            // undefined.
            if (filled) ++set;
        }
        return BOOL{TRUE};
    });
}

LONG APIENTRY GpiQueryCp(HPS hps) {
    return gpi::WithPresSpace(hps, GPI_ERROR,
                              [](gpi::PresSpace& ps) { return static_cast<LONG>(ps.codePage); });
}

// A single-byte code page that the machine can translate.
BOOL APIENTRY GpiSetCp(HPS hps, ULONG ulCodePage) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    // The table is looked up before the lock is taken, and the first use of a code page reads it
    // in. Unknown and double-byte code pages have no table and are refused, leaving the current
    // one in force.
    if (!gpi::CodePageToUnicode(ulCodePage)) return gpi::Refuse(PMERR_INV_CODEPAGE, BOOL{FALSE});
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](gpi::PresSpace& ps) {
        ps.codePage = ulCodePage;
        return BOOL{TRUE};
    });
}
