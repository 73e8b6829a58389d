// The look the window manager's own windows share (message boxes and the
// standard controls): three-dimensional edges, the dotted focus frame and
// the halftone of disabled items.
#ifndef TESSERA_PLATFORM_PMWIN_LOOK_H
#define TESSERA_PLATFORM_PMWIN_LOOK_H

#include <os2/pmgpi.h>
#include <os2/pmwin.h>

namespace tsr::win {

// The edges of r, width pels wide: light at the top and left, dark at the
// bottom and right (swap the colours for a sunken look).
void Edges(HPS hps, const RECTL& r, LONG width, LONG light, LONG dark);

// A dotted outline just inside r, in the window text colour.
void DottedFrame(HPS hps, const RECTL& r);

// Every other pel of r in colour; the others are left alone.
void HalftoneFill(HPS hps, const RECTL& r, LONG colour);

}  // namespace tsr::win

#endif
