// Attribute bundles: the defaults of a new presentation space, GpiSetAttrs,
// GpiQueryAttrs and the setters of single attributes.
#include "internal.h"

namespace tsr::gpi {

Attributes::Attributes()
    : line{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, LINEWIDTH_NORMAL, 1,
           LINETYPE_SOLID, LINEEND_FLAT, LINEJOIN_BEVEL, 0},
      chars{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, 0, CM_MODE1,
            {0, 0}, {1, 0}, {0, 1}, CHDIRN_LEFTRIGHT, 0, 0, 0},
      marker{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, 0, MARKSYM_CROSS, {0, 0}},
      area{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, 0, PATSYM_SOLID, {0, 0}},
      image{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_OVERPAINT},
      model(IdentityMatrixLf()),
      defaultView(IdentityMatrixLf()) {}

}  // namespace tsr::gpi
