// The interface of the graphics to the window manager: device contexts,
// the presentation spaces made on them, drawing on what a context gives,
// and the pels of region handles.  The window manager includes this header
// of pmgpi's and no other.
#ifndef TESSERA_PLATFORM_PMGPI_PMGPI_H
#define TESSERA_PLATFORM_PMGPI_PMGPI_H

#include <os2/pmgpi.h>

#include <cstdint>
#include <memory>

#include "common/region.h"
#include "display/display.h"

typedef struct _cairo cairo_t;  // as cairo.h declares it

namespace tsr::gpi {

// Where a presentation space draws at the moment: a display surface of the
// given size, the space's (0, 0) at origin on it, and the surface's pels it
// may touch (surface coordinates from the lower-left corner).  Surface 0 or
// an empty clip: it draws nowhere.
struct DrawTarget {
    display::SurfaceId surface = 0;
    HBITMAP bitmap = 0;  // instead of a surface: the bitmap a memory context has selected
    SIZEL size{0, 0};
    POINTL origin{0, 0};
    Region clip;
};

// What a presentation space draws on.  The window manager makes those of
// windows and of the screen; the graphics asks them, under the space's
// lock, and calls no window manager call while asking.
class DeviceContext {
public:
    DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    // The window it draws for (HWND_DESKTOP for the screen's and for
    // memory, information and printer contexts), or 0 once that window is
    // gone: a space whose context answers 0 is not live.
    virtual HWND Window() const = 0;
    // Where the space hps draws now; false out of memory (recorded).
    virtual bool Target(HPS hps, DrawTarget& out) const = 0;
};

// A new presentation space on dc (null: out of memory); 0 with
// PMERR_HEAP_OUT_OF_MEMORY recorded.  A cached micro space in pels, as
// WinGetPS hands out, sharing hdc (the handle of dc, or 0) without holding
// its association: GpiQueryDevice answers hdc.
HPS CreatePresSpace(std::shared_ptr<DeviceContext> dc, HDC hdc = 0);

// A device context handle for a window's context (WinOpenWindowDC): the
// handle GpiCreatePS and GpiAssociate take, closed with CloseWindowDc when
// the window goes.  One per window: while the window dc->Window() names
// has one, its handle is answered and dc dropped.  0 with
// PMERR_HEAP_OUT_OF_MEMORY (or, for a window that has gone,
// PMERR_INVALID_HWND) recorded.
HDC OpenWindowDc(std::shared_ptr<DeviceContext> dc);
// Closes the context of a window that is going, if it has one; a space
// associated with it is no longer live.  Takes only a leaf lock (the
// window manager may hold its own).
void CloseWindowDc(HWND hwnd);
// The window of a device context handle, 0 for none.
HWND WindowOfDc(HDC hdc);
// The device context handle of a window, 0 while it has none.
HDC WindowDcOf(HWND hwnd);
// Gives back a presentation space, live or not (its window may have gone);
// its clip region becomes free again.  False with PMERR_INV_HPS
// recorded for a handle that names none.
bool DestroyPresSpace(HPS hps);
// True for a live presentation space; false with PMERR_INV_HPS
// recorded.
bool LivePresSpace(HPS hps);
// The window of a live presentation space, 0 for a bad handle.
HWND PresSpaceWindow(HPS hps);
// Where a live presentation space draws now; its clip region is not
// applied.  False for a bad handle or out of memory (recorded).
bool QueryDrawTarget(HPS hps, DrawTarget& out);

// Runs draw(cr, context) on the surface or bitmap of a live presentation
// space, in the space's device coordinates (pels, y growing upwards),
// clipped as the space's drawing is (target, clip region, clip path,
// graphics field), antialiasing off, then presents what may have changed.
// draw runs under the space's lock: it calls no graphics or window call.
// Nothing is drawn where the space draws nowhere.  False for a bad handle
// or out of memory (recorded).
using DrawFunction = void (*)(cairo_t* cr, void* context);
bool DrawOn(HPS hps, DrawFunction draw, void* context);

// ---- System colours (colour.cpp) ----------------------------------------------

// The RGB value of a system colour (a SYSCLR_ index) and changing it, false
// for an index that names none; bringing back the colours the process
// started with.  WinQuerySysColor and WinSetSysColors use them.
bool SystemColour(LONG index, ULONG& rgb);
bool SetSystemColour(LONG index, ULONG rgb);
void ResetSystemColours();

// ---- Drawing for the window manager's calls (blit.cpp) ----------------------

// The pattern of a fill or transfer: the area attributes (colours and
// pattern), the area background colour alone, a colour attribute of the
// space's colour table, or a mask of every other pel (a checkerboard).
enum class PatternFill : uint8_t { Area, AreaBackground, Colour, Halftone };

// A raster operation on a rectangle of pattern and destination, or the
// area attributes' foreground mix (areaMix).
struct RectangleFill {
    uint8_t rop = 0xF0;  // ROP_PATCOPY
    bool areaMix = false;
    PatternFill pattern = PatternFill::Colour;
    LONG colour = 0;  // for PatternFill::Colour
};
// Applies fill to rect (world coordinates, right and top edges excluded)
// of a live presentation space; GPI_OK, or GPI_ERROR recorded.
LONG FillRectangle(HPS hps, const RECTL& rect, const RectangleFill& fill);

// A bitmap drawn with a raster operation of source, pattern and
// destination: the part of it (its pels, right and top edges excluded) at
// a world point one pel for pel, or stretched into a world rectangle (both
// corners included).  A monochrome bitmap's 1 and 0 pels take the colour
// attributes fore and back, or the image colours.
struct BitmapDrawing {
    HBITMAP bitmap = 0;
    const RECTL* part = nullptr;  // null: the whole bitmap
    bool stretch = false;
    POINTL at{0, 0};
    RECTL into{0, 0, 0, 0};
    uint8_t rop = 0xCC;     // ROP_SRCCOPY
    bool halftone = false;  // the pattern is PatternFill::Halftone's
    bool imageColours = false;
    LONG fore = 0, back = 0;
};
// GPI_OK, or GPI_ERROR recorded (PMERR_INV_HPS, PMERR_INV_HBITMAP,
// PMERR_INV_COLOR_ATTR, PMERR_INSUFFICIENT_MEMORY).
LONG DrawBitmap(HPS hps, const BitmapDrawing& drawing);

// ---- Regions -----------------------------------------------------------------

// A copy of the pels of hrgn; false with PMERR_INV_HRGN recorded.
bool ReadRegion(HRGN hrgn, Region& out);
// Replaces the pels of hrgn; false with PMERR_INV_HRGN or
// PMERR_REGION_IS_CLIP_REGION recorded.
bool WriteRegion(HRGN hrgn, const Region& pels);
// The kind of a set of pels: RGN_NULL, RGN_RECT or RGN_COMPLEX.
LONG KindOfPels(const Region& pels);

}  // namespace tsr::gpi

#endif
