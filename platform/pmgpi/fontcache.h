// The fonts of the machine as the graphics offers them (fontcache.cpp):
// the catalog GpiQueryFonts answers from, the faces that realise a logical
// font, the code-page tables text is translated with, and the cairo faces
// text is drawn with.
#ifndef TESSERA_PLATFORM_PMGPI_FONTCACHE_H
#define TESSERA_PLATFORM_PMGPI_FONTCACHE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "internal.h"

typedef struct _cairo_font_face cairo_font_face_t;  // as cairo.h declares it

namespace tsr::gpi {

// Style bits of a face within its family.
constexpr unsigned kStyleItalic = 1;
constexpr unsigned kStyleBold = 2;
constexpr unsigned kStyles = 4;

// One font of the catalog: its metrics at its nominal size (lMatch its
// match number), and for each style the face file that draws it and the
// part of the style cairo must simulate because the family has no such face.
struct CatalogFont {
    FONTMETRICS metrics{};
    bool outline = true;             // scalable; false: a fixed (bitmap) size of a classic face
    bool symbol = false;             // its characters are the symbol set's, not a code page's
    int faces[kStyles] = {};         // indexes into Catalog::faces, by style bits
    uint8_t simulate[kStyles] = {};  // style bits to simulate, by style bits
};

// Every font the graphics offers, built once per process: the system font
// (kSystemFontMatch) first, the faces fontconfig lists, then the classic
// face names with their outline styles and bitmap sizes.  Read-only once
// built; match numbers are positions + 1.
struct Catalog {
    std::vector<FontFace> faces;
    std::vector<CatalogFont> fonts;
};
// Null with PMERR_FONT_NOT_FOUND recorded when the system has no usable font.
const Catalog* FontCatalog();
// The installed scalable face of family nearest to the style (kStyle
// bits); false when fontconfig finds none.  The face found may be of
// another family or style: out tells which.
bool FindFontFace(const char* family, unsigned style, FontFace& out);
// The style bits of a face's metrics.
unsigned StyleOf(const FONTMETRICS& metrics);

// The font of a match number, or null.
const CatalogFont* FontByMatch(const Catalog& catalog, LONG match);
// The font a request names (see GpiCreateLogFont): null when none fits,
// and the caller falls back to the default font.
const CatalogFont* MatchFont(const Catalog& catalog, const FATTRS& request);

// A logical font as a presentation space draws with it.
struct RealFont {
    const CatalogFont* font = nullptr;
    const FontFace* face = nullptr;  // the file of the requested style
    int faceIndex = 0;               // its index in the catalog's faces
    unsigned simulate = 0;           // style bits cairo simulates
    USHORT selection = 0;            // FATTR_SEL_ bits requested (underscore, strikeout...)
    USHORT codePage = 0;             // the font's code page, 0 for the space's
};
// The font of the presentation space's current character set (the system
// font when it has none or the set is not a font); false with
// PMERR_FONT_NOT_FOUND recorded when there is no usable font.
bool CurrentFont(const PresSpace& ps, RealFont& out);

// Scales the lengths of metrics, horizontal ones by sx, vertical ones by sy.
void ScaleLengths(FONTMETRICS& metrics, double sx, double sy);
// The metrics of an outline font scaled so that its em is box (world
// units, both ways); a fixed size keeps its own.  Lengths at the nominal
// size when box is empty.
FONTMETRICS MetricsAtBox(const RealFont& real, double boxX, double boxY);

// The cairo face of a face file with the style bits to simulate, made once
// and kept for the process (not to be destroyed by the caller); null when
// cairo cannot make it.
cairo_font_face_t* CairoFace(const FontFace& face, unsigned simulate);

// The Unicode character of each byte of a single-byte code page (0 where
// the code page has none); null for a code page iconv does not know or that
// is not single-byte.  Made once per code page.
const char32_t* CodePageToUnicode(ULONG codePage);

// Copies text into a fixed field, cut to fit and NUL-terminated.
template <size_t N>
void CopyName(char (&field)[N], const char* text) {
    size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The Unicode character of each byte of the symbol set (0 where it has
// none): Greek letters on the Latin ones, mathematical signs and arrows.
const char32_t* SymbolSetToUnicode();

// Case-insensitive equality of two ASCII names.
bool SameName(const char* a, const char* b);

}  // namespace tsr::gpi

#endif
