// The foreground and background mixes on 0xRRGGBB pels.
#include "internal.h"

namespace tsr::gpi {

// Combines source pel s with destination pel d bit by bit, as mix selects, and returns the new
// destination pel; r starts as d, so a mix that no case lists keeps the destination's colour.
ULONG MixPel(LONG mix, ULONG s, ULONG d) {
    ULONG r = d;
    switch (mix) {
        case FM_DEFAULT:
        case FM_OVERPAINT:
            r = s;
            break;
        case FM_OR:
            r = s | d;
            break;
        case FM_XOR:
            r = s ^ d;
            break;
        case FM_AND:
            r = s & d;
            break;
        case FM_SUBTRACT:
            // Clears in d the bits that are set in s: s 0x00FF00 on d 0xFFFFFF gives 0xFF00FF.
            r = ~s & d;
            break;
        case FM_MASKSRCNOT:
            r = s & ~d;
            break;
        case FM_ZERO:
            r = 0;
            break;
        case FM_NOTMERGESRC:
            r = ~(s | d);
            break;
        case FM_NOTXORSRC:
            r = ~(s ^ d);
            break;
        case FM_INVERT:
            r = ~d;
            break;
        case FM_MERGESRCNOT:
            r = s | ~d;
            break;
        case FM_NOTCOPYSRC:
            r = ~s;
            break;
        case FM_MERGENOTSRC:
            r = ~s | d;
            break;
        case FM_NOTMASKSRC:
            r = ~(s & d);
            break;
        case FM_ONE:
            r = 0xFFFFFF;
            break;
        default:
            break;  // FM_LEAVEALONE, the blits' transparent mixes
    }
    // The complements also set bits above the 24 colour bits (~d for d 0 has them all set), so
    // they are cut off here to keep the result 0xRRGGBB.
    return r & 0xFFFFFF;
}

}  // namespace tsr::gpi
