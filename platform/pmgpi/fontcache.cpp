// The font catalog: the faces fontconfig lists and the classic face names
// of the platform mapped onto installed families, with their metrics read
// once; matching requests against it; cairo faces and code-page tables for
// drawing text.
#include "fontcache.h"

#include <os2/doscalls.h>
#include <os2/pmwin.h>

#include <array>
#include <cairo-ft.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <strings.h>
#include <tuple>
#include <utility>

namespace tsr::gpi {
namespace {

// The first string of a pattern's property, or null.
const char* PatternString(FcPattern* pattern, const char* property) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, property, 0, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

int PatternInteger(FcPattern* pattern, const char* property, int otherwise) {
    int value = otherwise;
    FcPatternGetInteger(pattern, property, 0, &value);
    return value;
}

// The face a pattern names; false when it lacks a file, family or index.
bool FaceOfPattern(FcPattern* pattern, FontFace& out) {
    const char* file = PatternString(pattern, FC_FILE);
    const char* name = PatternString(pattern, FC_FAMILY);
    const char* full = PatternString(pattern, FC_FULLNAME);
    int index = 0;
    if (!file || !name || std::strlen(file) >= sizeof out.file ||
        FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch)
        return false;
    CopyName(out.file, file);
    out.index = index;
    CopyName(out.family, name);
    CopyName(out.facename, full ? full : name);
    return true;
}

// ---- The classic face names ------------------------------------------------------------

// The installed families that stand for a classic one, best first.  The
// Liberation families have the metrics of Helvetica, Times and Courier.
constexpr const char* kSans[] = {"Liberation Sans", "Arimo", "Arial", kSystemFontFamily};
constexpr const char* kSerif[] = {"Liberation Serif", "Tinos", "Times New Roman", "DejaVu Serif"};
constexpr const char* kMono[] = {"Liberation Mono", "Cousine", "Courier New", "DejaVu Sans Mono"};
constexpr const char* kSystemSans[] = {kSystemFontFamily};
constexpr const char* kSystemMono[] = {"DejaVu Sans Mono", "Liberation Mono"};
constexpr const char* kSymbols[] = {"OpenSymbol", "Standard Symbols PS", "Symbol",
                                    "Liberation Sans", kSystemFontFamily};

// The point sizes of the fixed-size fonts.
constexpr SHORT kBitmapPoints[] = {8, 10, 12, 14, 18, 24};
constexpr SHORT kSystemPoints[] = {10};
constexpr SHORT kSystemMonoPoints[] = {8, 10, 12};

enum Offer : uint8_t { kOutline = 1, kStyled = 2, kSymbolSet = 4 };

struct ClassicFace {
    const char* name;
    std::span<const char* const> families;
    uint8_t offer;                  // kOutline: scalable faces (kStyled: in every style)
    std::span<const SHORT> points;  // the fixed sizes offered
};

const ClassicFace kClassicFaces[] = {
    {"System Proportional", kSystemSans, 0, kSystemPoints},
    {"System Monospaced", kSystemMono, 0, kSystemMonoPoints},
    {"System VIO", kSystemMono, 0, kBitmapPoints},
    {"Courier", kMono, kOutline | kStyled, kBitmapPoints},
    {"Courier New", kMono, kOutline | kStyled, {}},
    {"Helv", kSans, kOutline | kStyled, kBitmapPoints},
    {"Helvetica", kSans, kOutline | kStyled, {}},
    {"Tms Rmn", kSerif, kOutline | kStyled, kBitmapPoints},
    {"Times New Roman", kSerif, kOutline | kStyled, {}},
    {"Symbol Set", kSymbols, kSymbolSet, kBitmapPoints},
    {"Symbol", kSymbols, kOutline | kSymbolSet, {}},
};

// What a style adds to a face name.
constexpr const char* kStyleSuffix[kStyles] = {"", " Italic", " Bold", " Bold Italic"};

// The nominal size of outline fonts, tenths of a point.
constexpr LONG kOutlineDecipoints = 120;
// The size whose metrics outline fonts are scaled from: an em of 1000 pels.
constexpr LONG kDesignDecipoints = 1000 * 720 / kScreenDpi;
constexpr double kDesignEm = 1000;

// ---- Building the catalog ----------------------------------------------------------------

// A face of the machine as fontconfig lists it.
struct Listed {
    FontFace face;
    unsigned style = 0;
    int width = FC_WIDTH_NORMAL;
    int weight = FC_WEIGHT_REGULAR;
};

std::vector<Listed> ListFaces() {
    std::vector<Listed> listed;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FULLNAME, FC_SLANT,
                                            FC_WEIGHT, FC_WIDTH, nullptr);
    FcFontSet* set = nullptr;
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        set = FcFontList(nullptr, pattern, objects);
    }
    for (int i = 0; set && i < set->nfont; ++i) {
        Listed entry;
        FcPattern* font = set->fonts[i];
        if (!FaceOfPattern(font, entry.face)) continue;
        entry.weight = PatternInteger(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        entry.style =
            (PatternInteger(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? kStyleItalic : 0) |
            (entry.weight >= FC_WEIGHT_BOLD ? kStyleBold : 0);
        entry.width = PatternInteger(font, FC_WIDTH, FC_WIDTH_NORMAL);
        listed.push_back(entry);
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    // fontconfig's order depends on its cache; the catalog's must not.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        int family = std::strcmp(a.face.family, b.face.family);
        if (family != 0) return family < 0;
        if (a.width != b.width) return a.width < b.width;
        if (a.style != b.style) return a.style < b.style;
        int file = std::strcmp(a.face.file, b.face.file);
        return file != 0 ? file < 0 : a.face.index < b.face.index;
    });
    return listed;
}

using FamilyFaces = std::array<int, kStyles>;  // face indexes by style, -1 none

class CatalogBuilder {
public:
    explicit CatalogBuilder(Catalog& catalog) : catalog_(catalog) {}

    // The index of a face in the catalog, its metrics read at the outline
    // size once; -1 when FreeType cannot read it.
    int AddFace(const FontFace& face) {
        auto key = std::make_pair(std::string(face.file), face.index);
        auto known = index_.find(key);
        if (known != index_.end()) return known->second;
        FONTMETRICS metrics;
        int index = -1;
        if (ReadFontMetrics(face, kOutlineDecipoints, metrics)) {
            index = static_cast<int>(catalog_.faces.size());
            catalog_.faces.push_back(face);
            metrics_.push_back(metrics);
        }
        index_.emplace(key, index);
        return index;
    }

    const FONTMETRICS& FaceMetrics(int face) const { return metrics_[face]; }
    const FontFace& Face(int face) const { return catalog_.faces[face]; }

    // Adds a font drawn with family's faces; own is its own face's index.
    CatalogFont& AddFont(const FONTMETRICS& metrics, bool outline, const FamilyFaces& family,
                         int own) {
        CatalogFont font;
        font.metrics = metrics;
        font.metrics.lMatch = static_cast<LONG>(catalog_.fonts.size()) + 1;
        font.outline = outline;
        unsigned ownStyle = StyleOf(metrics_[own]);
        for (unsigned style = 0; style < kStyles; ++style) {
            unsigned want = ownStyle | style;
            int face = want == ownStyle || family[want] < 0 ? own : family[want];
            font.faces[style] = face;
            font.simulate[style] = static_cast<uint8_t>(want & ~StyleOf(metrics_[face]));
        }
        catalog_.fonts.push_back(font);
        return catalog_.fonts.back();
    }

private:
    Catalog& catalog_;
    std::vector<FONTMETRICS> metrics_;  // of each face at the outline size
    std::map<std::pair<std::string, int>, int> index_;
};

// How far a weight is from the usual one of a style.
int WeightDistance(const Listed& entry) {
    return std::abs(entry.weight -
                    ((entry.style & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR));
}

// The faces of fontconfig's listing by family and width, then style: of
// several faces of one style the one nearest the style's usual weight.
std::map<std::pair<std::string, int>, FamilyFaces> GroupFamilies(CatalogBuilder& builder,
                                                                 const std::vector<Listed>& listed,
                                                                 std::vector<int>& faces) {
    std::map<std::pair<std::string, int>, FamilyFaces> families;
    std::map<std::pair<std::string, int>, std::array<int, kStyles>> distances;
    for (const Listed& entry : listed) {
        int face = builder.AddFace(entry.face);
        faces.push_back(face);
        if (face < 0) continue;
        std::pair<std::string, int> key{entry.face.family, entry.width};
        auto inserted = families.try_emplace(key);
        if (inserted.second) inserted.first->second.fill(-1);
        int& slot = inserted.first->second[entry.style];
        int& distance = distances[key][entry.style];
        if (slot < 0 || WeightDistance(entry) < distance) {
            slot = face;
            distance = WeightDistance(entry);
        }
    }
    return families;
}

// The faces of the first of a classic face's families that is installed
// (fontconfig's nearest to the first when none is), by style.
FamilyFaces ResolveClassic(CatalogBuilder& builder, const ClassicFace& classic) {
    FamilyFaces faces;
    for (unsigned style = 0; style < kStyles; ++style) {
        faces[style] = -1;
        FontFace found;
        for (const char* family : classic.families) {
            if (FindFontFace(family, style, found) && SameName(found.family, family)) {
                faces[style] = builder.AddFace(found);
                break;
            }
        }
        if (faces[style] < 0 && FindFontFace(classic.families[0], style, found))
            faces[style] = builder.AddFace(found);
    }
    return faces;
}

void AddClassic(CatalogBuilder& builder, const ClassicFace& classic) {
    FamilyFaces family = ResolveClassic(builder, classic);
    if (family[0] < 0) return;
    unsigned styles = (classic.offer & kStyled) ? kStyles : 1;
    for (unsigned style = 0; (classic.offer & kOutline) && style < styles; ++style) {
        int own = family[style] >= 0 ? family[style] : family[0];
        FONTMETRICS metrics = builder.FaceMetrics(own);
        std::string name = std::string(classic.name) + kStyleSuffix[style];
        CopyName(metrics.szFamilyname, classic.name);
        CopyName(metrics.szFacename, name.c_str());
        CatalogFont& font = builder.AddFont(metrics, true, family, own);
        font.symbol = (classic.offer & kSymbolSet) != 0;
        // A style the family lacks is simulated and reported.
        font.metrics.fsSelection |=
            (style & kStyleItalic ? FM_SEL_ITALIC : 0) | (style & kStyleBold ? FM_SEL_BOLD : 0);
        for (unsigned more = 0; more < kStyles; ++more)
            font.simulate[more] |= static_cast<uint8_t>(style & ~StyleOf(builder.FaceMetrics(own)));
    }
    for (SHORT points : classic.points) {
        FONTMETRICS metrics;
        if (!ReadFontMetrics(builder.Face(family[0]), points * 10, metrics)) continue;
        CopyName(metrics.szFamilyname, classic.name);
        CopyName(metrics.szFacename, classic.name);
        metrics.fsDefn = 0;
        metrics.sMinimumPointSize = metrics.sMaximumPointSize = metrics.sNominalPointSize;
        builder.AddFont(metrics, false, family, family[0]).symbol =
            (classic.offer & kSymbolSet) != 0;
    }
}

// The system font first (its match number is kSystemFontMatch), then the
// listed faces, then the classic names.
Catalog* BuildCatalog() {
    const SystemFontInfo* system = SystemFont();
    if (!system) return nullptr;
    auto* catalog = new Catalog;
    CatalogBuilder builder(*catalog);
    int systemFace = builder.AddFace(system->face);
    if (systemFace < 0) {
        delete catalog;
        pm::RecordError(PMERR_FONT_NOT_FOUND);
        return nullptr;
    }
    std::vector<Listed> listed = ListFaces();
    std::vector<int> faces;
    auto families = GroupFamilies(builder, listed, faces);
    auto familyOf = [&families](const FontFace& face, int width) {
        auto found = families.find({face.family, width});
        FamilyFaces none;
        none.fill(-1);
        return found != families.end() ? found->second : none;
    };
    builder.AddFont(system->metrics, true, familyOf(system->face, FC_WIDTH_NORMAL), systemFace);
    for (size_t i = 0; i < listed.size(); ++i) {
        if (faces[i] < 0 || faces[i] == systemFace) continue;
        builder.AddFont(builder.FaceMetrics(faces[i]), true,
                        familyOf(listed[i].face, listed[i].width), faces[i]);
    }
    for (const ClassicFace& classic : kClassicFaces) AddClassic(builder, classic);
    return catalog;
}

unsigned StyleOfSelection(USHORT selection) {
    return ((selection & FATTR_SEL_ITALIC) ? kStyleItalic : 0) |
           ((selection & FATTR_SEL_BOLD) ? kStyleBold : 0);
}

// A bitmap size fits a request that names no size or exactly its own.
bool SizeFits(const CatalogFont& font, const FATTRS& request) {
    return (request.lMaxBaselineExt == 0 ||
            request.lMaxBaselineExt == font.metrics.lMaxBaselineExt) &&
           (request.lAveCharWidth == 0 || request.lAveCharWidth == font.metrics.lAveCharWidth);
}

// Metrics of faces at sizes other than their catalog font's, read on
// demand and kept.
class MetricsCache {
public:
    bool Get(const Catalog& catalog, int face, LONG decipoints, FONTMETRICS& out) {
        std::lock_guard<std::mutex> hold(lock_);
        auto key = std::make_pair(face, decipoints);
        auto found = known_.find(key);
        if (found == known_.end()) {
            FONTMETRICS metrics;
            if (!ReadFontMetrics(catalog.faces[face], decipoints, metrics)) return false;
            found = known_.emplace(key, metrics).first;
        }
        out = found->second;
        return true;
    }

private:
    std::mutex lock_;
    std::map<std::pair<int, LONG>, FONTMETRICS> known_;
};

MetricsCache& Metrics() {
    static auto* cache = new MetricsCache;  // kept to the end of the process
    return *cache;
}

LONG Scaled(LONG value, double scale) { return static_cast<LONG>(std::lround(value * scale)); }

}  // namespace

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool FindFontFace(const char* family, unsigned style, FontFace& out) {
    FcPattern* request = FcPatternCreate();
    if (!request) return false;
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(request, FC_SCALABLE, FcTrue);
    FcPatternAddInteger(request, FC_SLANT,
                        (style & kStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(request, FC_WEIGHT,
                        (style & kStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    if (!found) return false;
    bool ok = FaceOfPattern(found, out);
    FcPatternDestroy(found);
    return ok;
}

bool FindFontFace(const char* family, FontFace& out) { return FindFontFace(family, 0, out); }

unsigned StyleOf(const FONTMETRICS& metrics) {
    return ((metrics.fsSelection & FM_SEL_ITALIC) ? kStyleItalic : 0) |
           ((metrics.fsSelection & FM_SEL_BOLD) ? kStyleBold : 0);
}

const Catalog* FontCatalog() {
    // Built by the first caller; the others wait for it.
    static const Catalog* const catalog = BuildCatalog();
    if (!catalog) pm::RecordError(PMERR_FONT_NOT_FOUND);
    return catalog;
}

const CatalogFont* FontByMatch(const Catalog& catalog, LONG match) {
    if (match < 1 || static_cast<size_t>(match) > catalog.fonts.size()) return nullptr;
    return &catalog.fonts[match - 1];
}

// A match number names its font when the face name is empty or the
// font's.  Otherwise the fonts of that face (or family) name compete: the
// requested style counts most, then the exact face name, then a bitmap
// size of the requested size (an outline font when no size is asked for).
const CatalogFont* MatchFont(const Catalog& catalog, const FATTRS& request) {
    char name[FACESIZE];
    std::memcpy(name, request.szFacename, FACESIZE);
    name[FACESIZE - 1] = '\0';
    const CatalogFont* byMatch = FontByMatch(catalog, request.lMatch);
    if (byMatch && (name[0] == '\0' || SameName(name, byMatch->metrics.szFacename))) return byMatch;
    if (name[0] == '\0') return nullptr;

    unsigned want = StyleOfSelection(request.fsSelection);
    bool outlineOnly = (request.fsFontUse & FATTR_FONTUSE_OUTLINE) != 0;
    bool sized = request.lMaxBaselineExt != 0 || request.lAveCharWidth != 0;
    const CatalogFont* best = nullptr;
    int bestScore = -1;
    for (const CatalogFont& font : catalog.fonts) {
        bool byFace = SameName(name, font.metrics.szFacename);
        if (!byFace && !SameName(name, font.metrics.szFamilyname)) continue;
        if (!font.outline && (outlineOnly || !SizeFits(font, request))) continue;
        int score = (StyleOf(font.metrics) == want ? 4 : 0) + (byFace ? 2 : 0) +
                    (font.outline != sized ? 1 : 0);
        if (score > bestScore) {
            best = &font;
            bestScore = score;
        }
    }
    return best;
}

bool CurrentFont(const PresSpace& ps, RealFont& out) {
    const Catalog* catalog = FontCatalog();
    if (!catalog) return false;
    LONG match = kSystemFontMatch;
    USHORT selection = 0;
    out.codePage = 0;
    const LONG charSet = ps.attrs.chars.usSet;
    auto set = ps.setIds.find(charSet);
    if (charSet != LCID_DEFAULT && set != ps.setIds.end() &&
        set->second.kind == SetId::Kind::Font) {
        match = set->second.match;
        selection = set->second.attrs.fsSelection;
        out.codePage = set->second.attrs.usCodePage;
    }
    const CatalogFont* font = FontByMatch(*catalog, match);
    if (!font) font = &catalog->fonts.front();
    unsigned style = StyleOfSelection(selection);
    out.font = font;
    out.face = &catalog->faces[font->faces[style]];
    out.faceIndex = font->faces[style];
    out.simulate = font->simulate[style];
    out.selection = selection;
    return true;
}

namespace {

// The lengths of the metrics that scale with the em's width and height;
// the maximum baseline extent and the internal leading follow from them.
constexpr LONG FONTMETRICS::*kWidths[] = {&FONTMETRICS::lAveCharWidth,
                                          &FONTMETRICS::lMaxCharInc,
                                          &FONTMETRICS::lEmInc,
                                          &FONTMETRICS::lSubscriptXSize,
                                          &FONTMETRICS::lSubscriptXOffset,
                                          &FONTMETRICS::lSuperscriptXSize,
                                          &FONTMETRICS::lSuperscriptXOffset};
constexpr LONG FONTMETRICS::*kHeights[] = {
    &FONTMETRICS::lEmHeight,           &FONTMETRICS::lXHeight,
    &FONTMETRICS::lMaxAscender,        &FONTMETRICS::lMaxDescender,
    &FONTMETRICS::lLowerCaseAscent,    &FONTMETRICS::lLowerCaseDescent,
    &FONTMETRICS::lExternalLeading,    &FONTMETRICS::lSubscriptYSize,
    &FONTMETRICS::lSubscriptYOffset,   &FONTMETRICS::lSuperscriptYSize,
    &FONTMETRICS::lSuperscriptYOffset, &FONTMETRICS::lUnderscoreSize,
    &FONTMETRICS::lUnderscorePosition, &FONTMETRICS::lStrikeoutSize,
    &FONTMETRICS::lStrikeoutPosition};

void DeriveHeights(FONTMETRICS& fm) {
    fm.lMaxBaselineExt = fm.lMaxAscender + fm.lMaxDescender;
    fm.lInternalLeading = std::max<LONG>(0, fm.lMaxBaselineExt - fm.lEmHeight);
}

}  // namespace

void ScaleLengths(FONTMETRICS& fm, double sx, double sy) {
    for (LONG FONTMETRICS::*x : kWidths) fm.*x = Scaled(fm.*x, sx);
    for (LONG FONTMETRICS::*y : kHeights) fm.*y = Scaled(fm.*y, sy);
    DeriveHeights(fm);
}

FONTMETRICS MetricsAtBox(const RealFont& real, double boxX, double boxY) {
    const CatalogFont& font = *real.font;
    FONTMETRICS fm = font.metrics;
    const Catalog& catalog = *FontCatalog();
    bool ownFace = real.faceIndex == font.faces[0];
    bool boxed = font.outline && boxX != 0 && boxY != 0;
    LONG decipoints = boxed ? kDesignDecipoints : font.metrics.sNominalPointSize;
    FONTMETRICS read;
    if ((boxed || !ownFace) && Metrics().Get(catalog, real.faceIndex, decipoints, read)) {
        if (boxed) ScaleLengths(read, std::fabs(boxX) / kDesignEm, std::fabs(boxY) / kDesignEm);
        // The face's lengths, the catalog font's identity.
        for (LONG FONTMETRICS::*x : kWidths) fm.*x = read.*x;
        for (LONG FONTMETRICS::*y : kHeights) fm.*y = read.*y;
        DeriveHeights(fm);
    }
    fm.fsSelection |=
        static_cast<USHORT>(((real.simulate & kStyleItalic) ? FM_SEL_ITALIC : 0) |
                            ((real.simulate & kStyleBold) ? FM_SEL_BOLD : 0) |
                            (real.selection & (FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT)));
    return fm;
}

// ---- Drawing faces -------------------------------------------------------------------------

namespace {

class CairoFaces {
public:
    cairo_font_face_t* Get(const FontFace& face, unsigned simulate) {
        std::lock_guard<std::mutex> hold(lock_);
        auto key = std::make_tuple(std::string(face.file), face.index, simulate);
        auto found = faces_.find(key);
        if (found != faces_.end()) return found->second;
        cairo_font_face_t* made = Make(face, simulate);
        if (made) faces_.emplace(key, made);
        return made;
    }

private:
    static cairo_font_face_t* Make(const FontFace& face, unsigned simulate) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return nullptr;
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.file));
        FcPatternAddInteger(pattern, FC_INDEX, face.index);
        cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made);
            return nullptr;
        }
        unsigned flags = ((simulate & kStyleBold) ? CAIRO_FT_SYNTHESIZE_BOLD : 0) |
                         ((simulate & kStyleItalic) ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
        if (flags) cairo_ft_font_face_set_synthesize(made, flags);
        return made;
    }

    std::mutex lock_;
    std::map<std::tuple<std::string, int, unsigned>, cairo_font_face_t*> faces_;
};

// ---- Code pages ----------------------------------------------------------------------------

using CodePageTable = std::array<char32_t, 256>;

// The platform's code page number of UTF-8.
constexpr ULONG kUtf8CodePage = 1208;

// The character of one UTF-8 sequence of at most four bytes, 0 for none.
char32_t DecodeUtf8(const unsigned char* text) {
    const unsigned char lead = text[0];
    if (lead < 0x80) return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0) return 0;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        c = c << 6 | (text[i] & 0x3F);
    }
    return c;
}

// The character of each byte of a single-byte code page, through the
// platform's own translation (so the code pages the fonts know are those
// of the process's national language support); a byte the code page
// leaves undefined has 0.  False for an unknown or double-byte code page.
bool ReadCodePage(ULONG codePage, CodePageTable& table) {
    COUNTRYCODE country{0, codePage};
    CHAR leadBytes[12] = {};
    if (DosQueryDBCSEnv(sizeof leadBytes, &country, leadBytes) != NO_ERROR) return false;
    if (leadBytes[0] != 0 || leadBytes[1] != 0) return false;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const UCHAR in[2] = {static_cast<UCHAR>(byte), 0};
        UCHAR out[8] = {};
        table[byte] = byte == 0 ? 0
                      : WinCpTranslateString(0, codePage, in, kUtf8CodePage, sizeof out, out)
                          ? DecodeUtf8(out)
                          : 0;
    }
    return table[0x41] == U'A';
}

class CodePages {
public:
    const char32_t* Get(ULONG codePage) {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = tables_.find(codePage);
        if (found == tables_.end()) {
            CodePageTable table{};
            bool known = ReadCodePage(codePage, table);
            found = tables_.emplace(codePage, std::make_pair(known, table)).first;
        }
        return found->second.first ? found->second.second.data() : nullptr;
    }

private:
    std::mutex lock_;
    std::map<ULONG, std::pair<bool, CodePageTable>> tables_;
};

// The symbol set from the space up; below it there are no characters.
constexpr char32_t kSymbolCharacters[256 - 0x20] = {
    // 0x20
    U' ', U'!', U'\u2200', U'#', U'\u2203', U'%', U'&', U'\u220B', U'(', U')', U'\u2217', U'+',
    U',', U'\u2212', U'.', U'/', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':',
    U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'\u2245', U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393',
    U'\u0397', U'\u0399', U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F',
    U'\u03A0', U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9',
    U'\u039E', U'\u03A8', U'\u0396', U'[', U'\u2234', U']', U'\u22A5', U'_',
    // 0x60
    U'\u203E', U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3',
    U'\u03B7', U'\u03B9', U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF',
    U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9',
    U'\u03BE', U'\u03C8', U'\u03B6', U'{', U'|', U'}', U'\u223C', 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192', U'\u2663',
    U'\u2666', U'\u2665', U'\u2660', U'\u2194', U'\u2190', U'\u2191', U'\u2192', U'\u2193',
    U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7', U'\u221D', U'\u2202', U'\u2022',
    U'\u00F7', U'\u2260', U'\u2261', U'\u2248', U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5',
    // 0xC0
    U'\u2135', U'\u2111', U'\u211C', U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229',
    U'\u222A', U'\u2283', U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209',
    U'\u2220', U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5',
    U'\u00AC', U'\u2227', U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2', U'\u21D3',
    // 0xE0
    U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211', U'\u239B', U'\u239C',
    U'\u239D', U'\u23A1', U'\u23A2', U'\u23A3', U'\u23A7', U'\u23A8', U'\u23A9', U'\u23AA', 0,
    U'\u232A', U'\u222B', U'\u2320', U'\u23AE', U'\u2321', U'\u239E', U'\u239F', U'\u23A0',
    U'\u23A4', U'\u23A5', U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD', 0};

const std::array<char32_t, 256> kSymbolTable = [] {
    std::array<char32_t, 256> table{};
    for (size_t i = 0; i < std::size(kSymbolCharacters); ++i)
        table[0x20 + i] = kSymbolCharacters[i];
    return table;
}();

}  // namespace

const char32_t* SymbolSetToUnicode() { return kSymbolTable.data(); }

cairo_font_face_t* CairoFace(const FontFace& face, unsigned simulate) {
    static auto* faces = new CairoFaces;  // kept to the end of the process
    try {
        return faces->Get(face, simulate);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const char32_t* CodePageToUnicode(ULONG codePage) {
    static auto* pages = new CodePages;  // kept to the end of the process
    try {
        return pages->Get(codePage);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace tsr::gpi
