// Internals shared by the files of the pmgpi module and with pmwin.
#ifndef TESSERA_PLATFORM_PMGPI_INTERNAL_H
#define TESSERA_PLATFORM_PMGPI_INTERNAL_H

#include <os2/pmgpi.h>

#include <cstdint>
#include <mutex>

#include "common/region.h"

namespace tsr::gpi {

// ---- Presentation spaces (ps.cpp) ----------------------------------------------

// How a presentation space was made, which decides how it is given back.
enum class PsKind : uint8_t {
    Screen,  // WinGetScreenPS
    Window,  // WinGetPS
};

// One presentation space.  The record of a handle's slot is reused by later
// presentation spaces, so a caller checks under the lock that the handle
// still names it (LockPresSpace does).  The drawing state (the device's
// surface and cairo context, colours, mixes, transforms) joins these fields
// with the drawing calls, the logical font in use with the fonts (until
// then every presentation space uses the system font).
struct PresSpace {
    std::mutex lock;  // guards every field
    HPS handle = 0;   // 0 while the slot is free
    PsKind kind = PsKind::Screen;
    HWND window = 0;      // HWND_DESKTOP for the screen's
    HRGN clipRegion = 0;  // set by GpiSetClipRegion, 0 none
    Region paintClip;     // set by the window manager while painting; empty: no limit
};

// The record of a live hps, locked through hold; a presentation space of a
// window that no longer exists is not live.  Null with PMERR_INVALID_HPS
// recorded otherwise.
PresSpace* LockPresSpace(HPS hps, std::unique_lock<std::mutex>& hold);

// Runs access(ps) under the lock of the live presentation space hps and
// answers its result; answers fail (PMERR_INVALID_HPS) for a bad handle.
template <typename T, typename Access>
T WithPresSpace(HPS hps, T fail, Access access) {
    std::unique_lock<std::mutex> hold;
    PresSpace* ps = LockPresSpace(hps, hold);
    return ps ? access(*ps) : fail;
}

// True for a live presentation space; false with PMERR_INVALID_HPS recorded.
bool LivePresSpace(HPS hps);
// The window of a presentation space from WinGetPS (HWND_DESKTOP for the
// screen's), 0 for another kind or a bad handle.
HWND PresSpaceWindow(HPS hps);
// The region, in the window's coordinates, to which the window manager
// limits drawing on hps while a paint runs (WinBeginPaint); an empty region
// clears the limit.  False for a bad handle.
bool SetPaintClip(HPS hps, const Region& clip);

// ---- Fonts (font.cpp) ------------------------------------------------------------------

// The screen's resolution in dots per inch, both ways: fonts are realised
// for it.
constexpr LONG kScreenDpi = 96;
// The code page the fonts report.
constexpr USHORT kFontCodePage = 850;
// The system font: the face that fontconfig finds for kSystemFontFamily
// (the nearest face when that family is missing) at kSystemFontDecipoints.
// A fixed family rather than a generic one keeps the metrics, and so the
// dialog units, the same on every machine that has it.
constexpr const char* kSystemFontFamily = "DejaVu Sans";
constexpr LONG kSystemFontDecipoints = 100;
// The system font's match number (FONTMETRICS lMatch).
constexpr LONG kSystemFontMatch = 1;

// A font file's face as fontconfig names it.
struct FontFace {
    char file[4096] = {};
    int index = 0;                 // of the face in the file
    char family[FACESIZE] = {};    // cut to FACESIZE - 1 characters
    char facename[FACESIZE] = {};  // the full name; the family when it has none
};

// The installed scalable face nearest to family; false when fontconfig
// finds none.
bool FindFontFace(const char* family, FontFace& out);
// The metrics of face realised at decipoints tenths of a point on the
// screen (kScreenDpi), lMatch 0; false when FreeType cannot read it as a
// scalable font.
bool ReadFontMetrics(const FontFace& face, LONG decipoints, FONTMETRICS& out);

// The system font and its metrics, found and read once per process (the
// first call, from any thread); null with PMERR_FONT_NOT_FOUND recorded
// when the system has no usable font.
struct SystemFontInfo {
    FontFace face;
    FONTMETRICS metrics;
};
const SystemFontInfo* SystemFont();

// ---- Regions (region.cpp) -----------------------------------------------------------

// A copy of the pels of hrgn; false with PMERR_INVALID_HRGN recorded.
bool ReadRegion(HRGN hrgn, Region& out);
// Replaces the pels of hrgn; false with PMERR_INVALID_HRGN or
// PMERR_REGION_IS_CLIP_REGION recorded.
bool WriteRegion(HRGN hrgn, const Region& pels);
// The kind of a set of pels: RGN_NULL, RGN_RECT or RGN_COMPLEX.
LONG KindOfPels(const Region& pels);
// Marks hrgn as the clip region of a presentation space (or no longer);
// false for a bad handle or, when marking, a region already in use.
bool MarkClipRegion(HRGN hrgn, bool inUse);

}  // namespace tsr::gpi

#endif
