// The low 16 bits of a 32-bit value, the form in which the window layer hands
// coordinates, sizes and increments to the platform.
#ifndef TESSERA_LIBRARY_WINDOW_LOW16_H
#define TESSERA_LIBRARY_WINDOW_LOW16_H

#include <cstdint>

namespace tsr::window {

// Taken as signed (coordinates and sizes).
inline long SignedLow16(long value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// Zero-extended.
inline long UnsignedLow16(long value) { return static_cast<uint16_t>(value); }

}  // namespace tsr::window

#endif
