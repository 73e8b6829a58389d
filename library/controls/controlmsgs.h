// What the control objects share beyond the platform header's control
// groups.
#ifndef TESSERA_CONTROLS_CONTROLMSGS_H
#define TESSERA_CONTROLS_CONTROLMSGS_H

#include <os2/pmwin.h>

#include <cstdint>

namespace tsr::controls {

// The length of the platform's button control data as its controls count
// it: the three states and the image handle.
constexpr USHORT kButtonDataLength = 3 * sizeof(USHORT) + sizeof(LHANDLE);

// Two 16-bit values as one message parameter, low first.
inline uintptr_t Pair(uintptr_t low, uintptr_t high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}

}  // namespace tsr::controls

#endif
