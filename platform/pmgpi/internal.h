// Internals shared by the files of the pmgpi module and with pmwin.
#ifndef TESSERA_PLATFORM_PMGPI_INTERNAL_H
#define TESSERA_PLATFORM_PMGPI_INTERNAL_H

#include <os2/pmgpi.h>

#include "../common/region.h"

namespace tsr::gpi {

// ---- Presentation spaces (ps.cpp) ----------------------------------------------

// True for a live presentation space; false with PMERR_INVALID_HPS recorded.
bool LivePresSpace(HPS hps);
// The window of a presentation space from WinGetPS (HWND_DESKTOP for the
// screen's), 0 for another kind or a bad handle.
HWND PresSpaceWindow(HPS hps);
// The region, in the window's coordinates, to which the window manager
// limits drawing on hps while a paint runs (WinBeginPaint); an empty region
// clears the limit.  False for a bad handle.
bool SetPaintClip(HPS hps, const Region& clip);

// ---- Regions (region.cpp) -----------------------------------------------------------

// A copy of the pels of hrgn; false with PMERR_INVALID_HRGN recorded.
bool ReadRegion(HRGN hrgn, Region& out);
// Replaces the pels of hrgn; false with PMERR_INVALID_HRGN or
// PMERR_REGION_IS_CLIP_REGION recorded.
bool WriteRegion(HRGN hrgn, const Region& pels);
// Marks hrgn as the clip region of a presentation space (or no longer);
// false for a bad handle or, when marking, a region already in use.
bool MarkClipRegion(HRGN hrgn, bool inUse);

}  // namespace tsr::gpi

#endif
