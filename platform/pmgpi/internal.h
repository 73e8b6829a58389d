// Internals shared by the files of the pmgpi module (its interface to the
// window manager is pmgpi.h).
#ifndef TESSERA_PLATFORM_PMGPI_INTERNAL_H
#define TESSERA_PLATFORM_PMGPI_INTERNAL_H

#include <os2/pmgpi.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "common/region.h"
#include "pmgpi.h"

namespace tsr::gpi {

// ---- Presentation spaces (ps.cpp) ----------------------------------------------

// One presentation space.  The record of a handle's slot is reused by later
// presentation spaces, so a caller checks under the lock that the handle
// still names it (LockPresSpace does).  The drawing state (colours, mixes,
// transforms) joins these fields with the drawing calls, the logical font
// in use with the fonts (until then every presentation space uses the
// system font).
struct PresSpace {
    std::mutex lock;  // guards every field
    HPS handle = 0;   // 0 while the slot is free
    std::unique_ptr<DeviceContext> dc;
    HRGN clipRegion = 0;  // set by GpiSetClipRegion, 0 none
};

// The record of a live hps, locked through hold; a presentation space whose
// device context's window no longer exists is not live.  Null with
// PMERR_INVALID_HPS recorded otherwise.
PresSpace* LockPresSpace(HPS hps, std::unique_lock<std::mutex>& hold);

// Runs access(ps) under the lock of the live presentation space hps and
// answers its result; answers fail (PMERR_INVALID_HPS) for a bad handle.
template <typename T, typename Access>
T WithPresSpace(HPS hps, T fail, Access access) {
    std::unique_lock<std::mutex> hold;
    PresSpace* ps = LockPresSpace(hps, hold);
    return ps ? access(*ps) : fail;
}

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

// Marks hrgn as the clip region of a presentation space (or no longer);
// false for a bad handle or, when marking, a region already in use.
bool MarkClipRegion(HRGN hrgn, bool inUse);

}  // namespace tsr::gpi

#endif
