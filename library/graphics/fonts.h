// The standard font table's filling, apart from where the fonts come from,
// and the arithmetic of point sizes and pitches.
#ifndef TESSERA_GRAPHICS_FONTS_H
#define TESSERA_GRAPHICS_FONTS_H

#include <tessera/graphics.h>

namespace tsr::graphics {

// The descriptions of the fonts of one face (EnumFonts with 0x40); the
// caller owns the list.
using FontEnumerator = tDList<wFontDef>* (*)(void* context, const char* face);

// Fills the match numbers of rows (ended by an empty face name) from the
// fonts of each face, then gives every row left without one row 0's.
void FillStdFontTable(wStdFontRow* rows, FontEnumerator enumerate, void* context);

// The pel height of points (a FIXED) at dotsPerInch, rounded to the
// nearest pel, plus 1.
long PointSizePels(long dotsPerInch, long points);

// Pels per inch from pels per metre.
long PelsPerInch(long pelsPerMetre);

// The character box width that gives charsPerInch (a FIXED) on a device
// of pelsPerInch, when the box 62.5 x 62.5 gives an average character
// width of averageWidth device pels; 0 when either divisor is 0.
long PitchBoxWidth(long pelsPerInch, long charsPerInch, long averageWidth);

}  // namespace tsr::graphics

#endif
