// The dialog-unit factors and the conversion that uses them.
#ifndef TESSERA_GRAPHICS_UNITS_H
#define TESSERA_GRAPHICS_UNITS_H

#include <cstdint>

namespace tsr::graphics {

// The lengths of a horizontal and a vertical dialog unit in thousandths of
// a pel; 0 while unknown.
struct DialogUnitFactors {
    int32_t x = 0;
    int32_t y = 0;
};

// The factors of a font with the given average character width and
// maximum baseline extent: a quarter of the one, an eighth of the other.
DialogUnitFactors FactorsFromMetrics(int32_t aveCharWidth, int32_t maxBaselineExt);

// Converts count points (POINTL layout) in place from dialog units to pels.
void ConvertDialogPoints(void* points, unsigned long count, DialogUnitFactors factors);

}  // namespace tsr::graphics

#endif
