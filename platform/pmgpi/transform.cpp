// Transforms: matrices, page units and viewports, coordinate conversion.
#include "internal.h"

namespace tsr::gpi {

MATRIXLF IdentityMatrixLf() { return MATRIXLF{65536, 0, 0, 0, 65536, 0, 0, 0, 1}; }

}  // namespace tsr::gpi
