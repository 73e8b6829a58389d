// Fonts: logical fonts, the standard font table and font enumeration.
#include <os2/pmgpi.h>
#include <tessera/graphics.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "fonts.h"
#include "scratchps.h"

static_assert(sizeof(FATTRS) == 56);
// The wFont constructor copies the first sizeof(FATTRS) bytes of a wFontDef straight into a
// FATTRS, so the leading fields must line up and the fields of wFontDef's own must start right
// behind them.
static_assert(offsetof(wFontDef, lMatch) == offsetof(FATTRS, lMatch) &&
              offsetof(wFontDef, szFacename) == offsetof(FATTRS, szFacename) &&
              offsetof(wFontDef, usCodePage) == offsetof(FATTRS, usCodePage) &&
              offsetof(wFontDef, fsFontUse) == offsetof(FATTRS, fsFontUse) &&
              offsetof(wFontDef, pointSize) == sizeof(FATTRS));

// Rows are indexed by wStdFont, so their order is fixed. Rows with the same face must stay
// adjacent because FillStdFontTable treats each run as one group, and the empty name at the end
// stops its loops. A point size of 0 accepts any size.
wStdFontRow StdFontTable[wStdFontCount + 1] = {
    {"System Proportional", 0, 0, 0},
    {"Courier", 8, 0, 0},
    {"Courier", 10, 0, 0},
    {"Courier", 12, 0, 0},
    {"Courier", 12, wStdFontRow::outline, 0},
    {"Courier Italic", 12, wStdFontRow::outline, 0},
    {"Courier Bold", 12, wStdFontRow::outline, 0},
    {"Courier Bold Italic", 12, wStdFontRow::outline, 0},
    {"Helv", 8, 0, 0},
    {"Helv", 10, 0, 0},
    {"Helv", 12, 0, 0},
    {"Helv", 14, 0, 0},
    {"Helv", 18, 0, 0},
    {"Helv", 24, 0, 0},
    {"Helv", 12, wStdFontRow::outline, 0},
    {"Helv Italic", 12, wStdFontRow::outline, 0},
    {"Helv Bold", 12, wStdFontRow::outline, 0},
    {"Helv Bold Italic", 12, wStdFontRow::outline, 0},
    {"Tms Rmn", 8, 0, 0},
    {"Tms Rmn", 10, 0, 0},
    {"Tms Rmn", 12, 0, 0},
    {"Tms Rmn", 14, 0, 0},
    {"Tms Rmn", 18, 0, 0},
    {"Tms Rmn", 24, 0, 0},
    {"Tms Rmn", 12, wStdFontRow::outline, 0},
    {"Tms Rmn Italic", 12, wStdFontRow::outline, 0},
    {"Tms Rmn Bold", 12, wStdFontRow::outline, 0},
    {"Tms Rmn Bold Italic", 12, wStdFontRow::outline, 0},
    {"System Monospaced", 12, 0, 0},
    {"System Monospaced", 10, 0, 0},
    {"Symbol", 12, wStdFontRow::outline, 0},
    {"", 0, 0, 0},
};

namespace {

constexpr char kDefaultFace[] = "System Proportional";
constexpr USHORT kDefaultCodePage = 850;
constexpr USHORT kItalicBold = FM_SEL_ITALIC | FM_SEL_BOLD;
constexpr FIXED kPitchBox = 4096000;           // 62.5 as a FIXED
constexpr long kPointsPerInchFixed = 4718592;  // 72 * 65536

bool IsOutline(const FONTMETRICS& m) { return (m.fsDefn & FM_DEFN_OUTLINE) != 0; }
bool IsFixed(const FONTMETRICS& m) { return (m.fsType & FM_TYPE_FIXED) != 0; }
bool SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Copies text into a face-name field, cut to fit with its terminator.
void CopyFace(char (&field)[FACESIZE], const char* text) {
    // A null text gives an empty name. Bytes behind the terminator keep their old content.
    size_t length = text ? strnlen(text, FACESIZE - 1) : 0;
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The metrics of the fonts of face (null: every face) that options name.
std::vector<FONTMETRICS> QueryFonts(HPS hps, ULONG options, const char* face, LONG wanted) {
    PSZ name = reinterpret_cast<PSZ>(const_cast<char*>(face));
    LONG count = 0;
    // Called with a count of 0, GpiQueryFonts stores nothing and returns how many fonts there are,
    // which sizes the buffer for the second call. A wanted of 0 means all of them; with 40 fonts,
    // a wanted of 1 fetches one.
    LONG total = GpiQueryFonts(hps, options, name, &count, sizeof(FONTMETRICS), nullptr);
    if (total <= 0) return {};
    count = wanted > 0 && wanted < total ? wanted : total;
    std::vector<FONTMETRICS> fonts(static_cast<size_t>(count));
    if (GpiQueryFonts(hps, options, name, &count, sizeof(FONTMETRICS), fonts.data()) ==
        GPI_ALTERROR)
        return {};
    // The second call sets count to the number of metrics it stored, so unused entries are cut
    // off.
    fonts.resize(static_cast<size_t>(count));
    return fonts;
}

// One capability value of the device of hps; false when it cannot be read.
bool QueryCaps(HPS hps, LONG index, LONG count, LONG* values) {
    HDC hdc = GpiQueryDevice(hps);
    return hdc != 0 && hdc != HDC_ERROR && DevQueryCaps(hdc, index, count, values);
}

// Whether EnumFonts takes a font under flags.
bool Accepts(const FONTMETRICS& m, unsigned short flags, const LONG (&resolution)[2],
             const char* face) {
    // Bit 4 asks for outline fonts and bit 8 for bitmap fonts. Bit 0x40 drops bitmap fonts made
    // for another device resolution; outline fonts scale to any device and pass.
    if ((flags & 4) && !IsOutline(m)) return false;
    if ((flags & 8) && IsOutline(m)) return false;
    if (!(flags & 0x40)) return true;
    if ((m.sXDeviceRes == resolution[0] && m.sYDeviceRes == resolution[1]) || IsOutline(m))
        return true;
    // The default face is accepted at any resolution, but only when the caller asked for it by
    // name.
    return face && SameText(face, kDefaultFace);
}

// Builds a description that the caller owns, or returns null when memory runs out.
wFontDef* Describe(const FONTMETRICS& m, const char* face, HPS hps) {
    auto* def = new (std::nothrow) wFontDef;
    if (!def) return nullptr;
    def->fsSelection = m.fsSelection;
    def->lMatch = m.lMatch;
    def->lMaxBaselineExt = m.lMaxBaselineExt;
    def->lAveCharWidth = m.lAveCharWidth;
    def->idRegistry = m.idRegistry;
    // A font with code page 0 takes the one the presentation space is using.
    def->usCodePage = m.usCodePage ? m.usCodePage : static_cast<USHORT>(GpiQueryCp(hps));
    CopyFace(def->szFacename, face);
    def->fsType = m.fsType & ~3u;
    def->fsFontUse = static_cast<uint16_t>(
        (IsOutline(m) ? FATTR_FONTUSE_OUTLINE | FATTR_FONTUSE_TRANSFORMABLE : 0) |
        ((m.fsCapabilities & FM_CAP_NOMIX) ? FATTR_FONTUSE_NOMIX : 0));
    // The nominal size is in tenths of a point: 120 becomes 12.
    def->pointSize = static_cast<int16_t>(m.sNominalPointSize / 10);
    def->xResolution = m.sXDeviceRes;
    def->yResolution = m.sYDeviceRes;
    return def;
}

// Whether EnumFontFaces keeps a face whose first font is m.
bool KeepsFace(const FONTMETRICS& m, const char* face, unsigned short flags) {
    if ((flags & 0x20) && !IsFixed(m)) return false;
    if ((flags & 0x10) && IsFixed(m)) return false;
    // These three faces skip the outline tests below, since m is just the first font of the face
    // and does not show whether the others are bitmap or outline fonts. The pitch tests above
    // still apply to them.
    if (SameText(face, "Helv") || SameText(face, "Tms Rmn") || SameText(face, "Courier"))
        return true;
    if ((flags & 4) && !IsOutline(m)) return false;
    if ((flags & 8) && IsOutline(m)) return false;
    return true;
}

// A row's match number for one description, when the row takes it.
bool RowTakes(const wStdFontRow& row, const wFontDef& def) {
    // Size and kind must both fit: the 12 point outline row of Courier refuses a 12 point bitmap
    // font, and the bitmap row refuses the outline one.
    if (row.pointSize != 0 && row.pointSize != def.pointSize) return false;
    bool rowOutline = (row.flags & wStdFontRow::outline) != 0;
    bool defOutline = (def.fsFontUse & FATTR_FONTUSE_OUTLINE) != 0;
    return rowOutline == defOutline;
}

// Gives each description to the first row of the group that takes it. A later description that
// fits the same row overwrites the match number, so the last one in the list wins.
void FillGroup(wStdFontRow* group, tDList<wFontDef>& defs) {
    bIterator it(&defs);
    for (unsigned long more = defs.First(&it); more; more = defs.Next(&it)) {
        const auto* def = static_cast<const wFontDef*>(defs.getCurrent(&it));
        for (wStdFontRow* row = group; SameText(row->faceName, group->faceName); ++row) {
            if (!RowTakes(*row, *def)) continue;
            row->match = def->lMatch;
            break;
        }
    }
}

tDList<wFontDef>* EnumerateOn(void* context, const char* face) {
    return static_cast<wPresSpace*>(context)->EnumFonts(face, 0x40);
}

}  // namespace

namespace tsr::graphics {

void FillStdFontTable(wStdFontRow* rows, FontEnumerator enumerate, void* context) {
    // Each pass handles one run of equal face names. The inner while stops on the last row of the
    // run, and the step after it reaches the next face or the empty end row.
    for (wStdFontRow* group = rows; group->faceName[0];) {
        std::unique_ptr<tDList<wFontDef>> defs(enumerate(context, group->faceName));
        if (defs) FillGroup(group, *defs);
        while (SameText(group->faceName, (group + 1)->faceName)) ++group;
        ++group;
    }
    for (wStdFontRow* row = rows; row->faceName[0]; ++row)
        if (row->match == 0) row->match = rows[0].match;
}

// For 12 points (786432 as a FIXED) at 96 dots per inch the quotient is 16.5, cut to 16, and the
// result is 17. SetPointSize measures from y = 1, so the added 1 cancels out and leaves 16 pels.
// The 64-bit product keeps large sizes from overflowing.
long PointSizePels(long dotsPerInch, long points) {
    return static_cast<long>(
        (static_cast<int64_t>(dotsPerInch) * points + kPointsPerInchFixed / 2) /
            kPointsPerInchFixed +
        1);
}

// 630 / 16 is 39.375, about the number of inches in a metre: 3780 pels per metre give 96 per inch.
long PelsPerInch(long pelsPerMetre) { return pelsPerMetre * 16 / 630; }

long PitchBoxWidth(long pelsPerInch, long charsPerInch, long averageWidth) {
    if (charsPerInch == 0 || averageWidth == 0) return 0;
    // Every division truncates. For 10 characters per inch (655360), 96 pels per inch and an
    // average width of 30, the steps give 6, 576 and 19.
    return kPitchBox / charsPerInch * pelsPerInch / averageWidth;
}

}  // namespace tsr::graphics

extern "C" void BuildStdFontTable() {
    tsr::graphics::ScratchPresSpace scratch;
    tsr::graphics::FillStdFontTable(StdFontTable, EnumerateOn, scratch.get());
}

namespace {

void EnsureStdFontTable() {
    // Row 0's match number doubles as the sign that the table has been built. While it is 0, every
    // call tries again.
    if (StdFontTable[0].match == 0) BuildStdFontTable();
}

}  // namespace

extern "C" void StdFaceInfo(short index, char* faceName, short* pointSize, long* match) {
    EnsureStdFontTable();
    // An index out of range leaves the caller's variables untouched. Otherwise faceName must have
    // room for FACESIZE bytes, as the whole field is copied, and null pointers are skipped.
    if (index < 0 || index >= wStdFontCount) return;
    const wStdFontRow& row = StdFontTable[index];
    if (faceName) std::memcpy(faceName, row.faceName, FACESIZE);
    if (pointSize) *pointSize = static_cast<short>(row.pointSize);
    if (match) *match = row.match;
}

// ---- Enumeration -------------------------------------------------------------------

tDList<wFontDef>* wPresSpace::EnumFonts(const char* face, unsigned short flags) {
    // The caller owns the list. It is null only when it cannot be allocated; a query that finds no
    // fonts gives an empty list.
    auto* list = new (std::nothrow) tDList<wFontDef>(1);
    if (!list) return nullptr;
    // Receives the horizontal and vertical font resolution in one query. If that fails both stay
    // 0, and Accepts then matches bitmap fonts against 0.
    LONG resolution[2] = {0, 0};
    QueryCaps(handle, CAPS_HORIZONTAL_FONT_RES, 2, resolution);
    for (const FONTMETRICS& m : QueryFonts(handle, QF_PUBLIC | QF_PRIVATE, face, 0)) {
        if (!Accepts(m, flags, resolution, face)) continue;
        // A description that the list refuses has no other owner and is deleted here.
        if (wFontDef* def = Describe(m, face, handle); def && !list->doInsert(def)) delete def;
    }
    return list;
}

tDList<bString>* wPresSpace::EnumFontFaces(unsigned short flags) {
    ULONG options = ((flags & 1) ? QF_PUBLIC : 0) | ((flags & 2) ? QF_PRIVATE : 0);
    std::vector<FONTMETRICS> fonts = QueryFonts(handle, options, nullptr, 0);
    // These pointers refer to names inside fonts, so that vector must stay alive and unchanged
    // until the list is filled.
    std::vector<const char*> faces;
    for (const FONTMETRICS& m : fonts)
        if (std::find_if(faces.begin(), faces.end(), [&](const char* face) {
                return SameText(face, m.szFacename);
            }) == faces.end())
            faces.push_back(m.szFacename);
    auto* list = new (std::nothrow) tDList<bString>(1);
    if (!list) return nullptr;
    for (const char* face : faces) {
        // Bits 1 and 2 only choose public and private fonts. Any other bit needs the face's first
        // font for KeepsFace; if that query returns nothing, the face is kept.
        if (flags & ~3u) {
            std::vector<FONTMETRICS> first = QueryFonts(handle, options, face, 1);
            if (!first.empty() && !KeepsFace(first[0], face, flags)) continue;
        }
        if (auto* name = new (std::nothrow) bString(face); name && !list->doInsert(name))
            delete name;
    }
    return list;
}

// ---- wFont -------------------------------------------------------------------------

wFont::wFont(wFontDef* def, wPresSpace* target)
    : wConnectedGraphicsTool(target), metrics(new (std::nothrow) FONTMETRICS{}) {
    flags |= toolFont | toolFontDef;
    std::unique_ptr<tsr::graphics::ScratchPresSpace> scratch;
    // realise needs a presentation space, so a font made without a target uses a scratch one. The
    // base class ConnectTo is called because wFont's own would create the font from the metrics,
    // which are still empty here.
    if (!target) {
        scratch = std::make_unique<tsr::graphics::ScratchPresSpace>();
        wConnectedGraphicsTool::ConnectTo(scratch->get());
    }
    if (!metrics || !def || !presSpace) return;
    // With a match number of 0 GPI chooses the font by its attributes rather than by number. The
    // caller's value is put back at the end.
    LONG asked = def->lMatch;
    def->lMatch = 0;
    FATTRS attrs;
    std::memcpy(&attrs, def, sizeof attrs);
    if (realise(&attrs)) {
        // Clears italic and bold where the definition did not ask for them, even if the font found
        // has them. If only italic was requested, a bold bit in the metrics is removed and an
        // italic bit stays.
        metrics->fsSelection &= static_cast<USHORT>(~(kItalicBold & ~def->fsSelection));
        SetCharacterBoxSize(naturalBox);
        match = metrics->lMatch;
    }
    def->lMatch = asked;
}

wFont::wFont(wStdFont index, unsigned short selection, wPresSpace* target)
    : wConnectedGraphicsTool(nullptr), metrics(new (std::nothrow) FONTMETRICS{}) {
    flags |= toolFont | toolFontDef;
    if (!metrics) return;
    EnsureStdFontTable();
    // An index out of range falls back to row 0.
    const wStdFontRow& row = StdFontTable[index >= 0 && index < wStdFontCount ? index : 0];
    // ConnectTo builds its font request from the face and selection in metrics and from match, so
    // all three must be set before it runs.
    metrics->fsSelection = selection;
    CopyFace(metrics->szFacename, row.faceName);
    match = row.match;
    if (target) {
        ConnectTo(target);
        return;
    }
    tsr::graphics::ScratchPresSpace scratch;
    ConnectTo(scratch.get());
}

wFont::~wFont() {
    if (presSpace) GpiDeleteSetId(psHandle, lcid);
}

// Creates the logical font under an id from the space and makes it current; presSpace must not be
// null. On failure match becomes 0. On success metrics is overwritten, including fsSelection, so
// callers that need the requested selection must save it.
bool wFont::realise(const void* attrs) {
    LONG id = static_cast<LONG>(presSpace->SetLCID(this));
    if (GpiCreateLogFont(psHandle, nullptr, id, static_cast<PFATTRS>(const_cast<void*>(attrs))) <=
        0) {
        match = 0;
        return false;
    }
    // GpiQueryFontMetrics describes the current character set, so the new font has to be selected
    // before its metrics are read.
    GpiSetCharSet(psHandle, id);
    readMetrics();
    naturalBox = wDimension(metrics->lEmInc, metrics->lEmHeight);
    POINTL current{0, 0};
    GpiQueryCharShear(psHandle, &current);
    shear = wPointl(current.x, current.y);
    return true;
}

void wFont::readMetrics() { GpiQueryFontMetrics(psHandle, sizeof(FONTMETRICS), metrics.get()); }

long wFont::ConnectTo(wPresSpace* target) {
    // Connecting again to the same space does nothing and returns 0, as do a null target and
    // missing metrics.
    if (!target || target == presSpace || !metrics) return 0;
    wConnectedGraphicsTool::ConnectTo(target);
    FATTRS attrs{};
    attrs.usRecordLength = sizeof attrs;
    attrs.usCodePage = kDefaultCodePage;
    // The default face is requested by leaving name, selection and match at zero, which makes GPI
    // supply its default font.
    if (!SameText(metrics->szFacename, kDefaultFace)) {
        attrs.fsSelection = metrics->fsSelection;
        attrs.lMatch = match;
        CopyFace(attrs.szFacename, metrics->szFacename);
    }
    USHORT selection = metrics->fsSelection;
    if (!realise(&attrs)) return 0;
    // A nonzero point size or pitch was chosen by the caller and is worked out again for the new
    // device. Size comes first because it sets a square box, and SetPitch then changes the width
    // and keeps that height.
    if (pointSize.raw) SetPointSize();
    if (pitch.raw) SetPitch();
    if (charBox.cx == 0 || charBox.cy == 0) charBox = naturalBox;
    applyBox(charBox);
    match = metrics->lMatch;
    // realise replaced the metrics, so the requested selection is put back for the next
    // connection.
    metrics->fsSelection = selection;
    return 1;
}

long wFont::SetAsCurrent() {
    if (!presSpace || !metrics) return 0;
    long result = GpiSetCharSet(psHandle, lcid);
    if (pointSize.raw) SetPointSize();
    if (pitch.raw) SetPitch();
    // The space remembers the box and shear last applied through it, so GPI is called only when
    // they differ from this font's.
    if (!(presSpace->GetCharBox() == charBox)) applyBox(charBox);
    if (!(presSpace->GetCharShear() == shear)) SetShearAngle(shear);
    USHORT selection = metrics->fsSelection;
    // The metrics depend on the character box, so they are read after size, pitch and box are in
    // place.
    readMetrics();
    metrics->fsSelection = selection;
    return result;
}

long wFont::applyBox(wDimension box) {
    if (!presSpace) return 0;
    // The low 16 bits of each side become the integer part of a FIXED, with no fraction: 16
    // becomes 0x00100000.
    SIZEF size{static_cast<FIXED>(static_cast<uint32_t>(box.cx & 0xFFFF) << 16),
               static_cast<FIXED>(static_cast<uint32_t>(box.cy & 0xFFFF) << 16)};
    if (!GpiSetCharBox(psHandle, &size)) return 0;
    // The box is read back so that charBox and the space both record what GPI holds, with any
    // fraction dropped.
    GpiQueryCharBox(psHandle, &size);
    charBox = wDimension(static_cast<uint16_t>(static_cast<uint32_t>(size.cx) >> 16),
                         static_cast<uint16_t>(static_cast<uint32_t>(size.cy) >> 16));
    presSpace->SetCharBox(charBox);
    return 1;
}

long wFont::SetCharacterBoxSize(wDimension box) {
    long result = applyBox(box);
    if (result != 1) return result;
    // An explicit box replaces an earlier point size or pitch; left set, they would override it at
    // the next SetAsCurrent.
    pointSize = wFixed();
    pitch = wFixed();
    return 1;
}

long wFont::SetShearAngle(wPointl value) {
    if (!presSpace) return 0;
    POINTL point{value.x, value.y};
    long result = GpiSetCharShear(psHandle, &point);
    if (result == 1) {
        shear = value;
        presSpace->SetCharShear(value);
    }
    return result;
}

long wFont::SetPointSize() {
    LONG dotsPerInch = 0;
    if (!presSpace || !QueryCaps(psHandle, CAPS_VERTICAL_FONT_RES, 1, &dotsPerInch)) return 0;
    POINTL points[2] = {
        {0, 1}, {0, static_cast<LONG>(tsr::graphics::PointSizePels(dotsPerInch, pointSize.raw))}};
    if (!GpiConvert(psHandle, CVTC_DEVICE, CVTC_WORLD, 2, points)) return 0;
    // Both points go through the same conversion, so any shift of origin cancels out in the
    // difference.
    LONG height = points[1].y - points[0].y;
    applyBox(wDimension(height, height));
    return 1;
}

long wFont::SetPitch() {
    LONG pelsPerMetre = 0;
    if (!presSpace || !QueryCaps(psHandle, CAPS_HORIZONTAL_RESOLUTION, 1, &pelsPerMetre)) return 0;
    // Measures the font in a temporary box of 62.5 by 62.5 and scales from there. It is set
    // directly rather than through applyBox, so charBox still holds the height needed below.
    SIZEF box{kPitchBox, kPitchBox};
    GpiSetCharBox(psHandle, &box);
    FONTMETRICS large{};
    GpiQueryFontMetrics(psHandle, sizeof large, &large);
    POINTL points[2] = {{0, 0}, {large.lAveCharWidth, 0}};
    if (!GpiConvert(psHandle, CVTC_WORLD, CVTC_DEVICE, 2, points)) return 0;
    long width = tsr::graphics::PitchBoxWidth(tsr::graphics::PelsPerInch(pelsPerMetre), pitch.raw,
                                              points[1].x - points[0].x);
    if (width == 0) return 0;
    applyBox(wDimension(width, charBox.cy));
    return 1;
}

long wFont::ChangePointSize(wFixed points) {
    // The size is kept even when this font is not the current character set. The call then returns
    // 0, and SetAsCurrent applies the size later.
    pointSize = points;
    return presSpace && GpiQueryCharSet(psHandle) == static_cast<LONG>(lcid) ? SetPointSize() : 0;
}

// Works as ChangePointSize does: the pitch is stored in any case and applied at once only if this
// font is selected.
long wFont::ChangePitch(wFixed charsPerInch) {
    pitch = charsPerInch;
    return presSpace && GpiQueryCharSet(psHandle) == static_cast<LONG>(lcid) ? SetPitch() : 0;
}

long wFont::PointSize() const { return metrics ? metrics->sNominalPointSize / 10 : 0; }
long wFont::AveCharWidth() const { return metrics ? metrics->lAveCharWidth : 0; }
long wFont::MaxCharHeight() const { return metrics ? metrics->lMaxBaselineExt : 0; }
long wFont::EmWidth() const { return metrics ? metrics->lEmInc : 0; }
long wFont::MaxDescender() const { return metrics ? metrics->lMaxDescender : 0; }
// Returns the masked flag bit itself, so test it for nonzero.
long wFont::IsOutline() const { return metrics ? (metrics->fsDefn & FM_DEFN_OUTLINE) : 0; }
long wFont::IsFixedWidth() const { return metrics ? (metrics->fsType & FM_TYPE_FIXED) : 0; }
const char* wFont::FaceName() const { return metrics ? metrics->szFacename : ""; }
unsigned short wFont::Selection() const { return metrics ? metrics->fsSelection : 0; }
