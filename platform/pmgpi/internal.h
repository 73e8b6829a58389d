// Internals shared by the files of the pmgpi module (its interface to the
// window manager is pmgpi.h).
//
// Locks: a call takes at most one presentation space's lock, and under it
// only leaf locks (the region table, the bitmap table, the device context
// table, the window manager's locks through DeviceContext::Target, the
// display driver); none of those is held while a presentation space's
// lock is taken.
#ifndef TESSERA_PLATFORM_PMGPI_INTERNAL_H
#define TESSERA_PLATFORM_PMGPI_INTERNAL_H

#include <os2/pmgpi.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/pmerror.h"
#include "common/region.h"
#include "pmgpi.h"

typedef struct _cairo cairo_t;  // as cairo.h declares them
typedef struct _cairo_surface cairo_surface_t;

namespace tsr::gpi {

// ---- Geometry in device space ------------------------------------------------------

// A point of device space: x to the right, y upwards, pel (x, y) the unit
// square from (x, y) to (x + 1, y + 1).
struct PointD {
    double x = 0;
    double y = 0;
};

// An affine transform p' = (a x + c y + e, b x + d y + f): the platform's
// MATRIXLF with fxM11 = a, fxM12 = b, fxM21 = c, fxM22 = d, lM31 = e,
// lM32 = f (transform.cpp).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    PointD Apply(PointD p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // this, then next.
    Matrix Then(const Matrix& next) const;
    // False for a singular matrix.
    bool Invert(Matrix& out) const;
};
Matrix FromMatrixLf(const MATRIXLF& m);
// False when an element does not fit the record (PMERR_MATRIX_OVERFLOW).
bool ToMatrixLf(const Matrix& m, MATRIXLF& out);
MATRIXLF IdentityMatrixLf();

// A shape in device space: figures of straight and cubic segments.  The
// primitives build shapes; an open path or area collects them; painting
// replays them on cairo.
class Shape {
public:
    void MoveTo(PointD p);
    void LineTo(PointD p);
    void CurveTo(PointD c1, PointD c2, PointD p);
    void Close();
    void Append(const Shape& other);
    void Clear() { ops_.clear(); }
    bool Empty() const { return ops_.empty(); }
    // Adds the shape to cr's path (cr in device space).
    void Replay(cairo_t* cr) const;
    // The same with each open figure lengthened by `by` at both ends along
    // its direction there; a figure of one point becomes a horizontal
    // segment 2 * by long through it.
    void ReplayLengthened(cairo_t* cr, double by) const;
    // A box that holds every point of the shape (its curves' control
    // points too); false for a shape without points.
    bool Bounds(PointD& low, PointD& high) const;

private:
    enum class Op : uint8_t { Move, Line, Curve, Close };
    struct Step {
        Op op;
        PointD p[3];
    };
    static int Points(const Step& step);
    void ReplaySteps(cairo_t* cr, size_t begin, size_t end) const;
    void ReplayFigure(cairo_t* cr, size_t begin, size_t end, double by) const;

    // Appends a step; the first makes room for a few, as most primitives
    // take only a few.
    void Push(const Step& step);

    std::vector<Step> ops_;
};

// ---- Colours (colour.cpp) ----------------------------------------------------------

// The logical colour table of a presentation space: the default one (the
// sixteen CLR_ colours), one loaded with GpiCreateLogColorTable, or RGB
// mode, where colours are 0xRRGGBB values.
struct ColourTable {
    LONG format = LCOLF_DEFAULT;  // LCOLF_DEFAULT, LCOLF_INDRGB / CONSECRGB (loaded), LCOLF_RGB
    ULONG options = 0;
    std::vector<ULONG> rgb;  // index -> 0xRRGGBB; empty for the default table
};

// The RGB value of the default table's index 0 to 15.
ULONG DefaultColour(LONG index);
// The RGB value of a colour attribute in table: an index (or, in RGB mode,
// an RGB value), CLR_WHITE, CLR_BLACK, CLR_DEFAULT (neutral for a
// foreground, the background for a background), or a SYSCLR_ value; false
// for a colour that names none (nothing is recorded).
bool ResolveColour(const ColourTable& table, LONG colour, bool background, ULONG& rgb);
// Whether a colour attribute can be set in table (PMERR_INV_COLOR_ATTR
// otherwise, recorded by the caller).
bool ValidColour(const ColourTable& table, LONG colour);
// The square of the distance between two 0xRRGGBB colours.
long ColourDistance(ULONG x, ULONG y);
// The index of the colour of colours nearest to rgb, the lowest of equals;
// 0 for no colours.
size_t NearestColour(const std::vector<ULONG>& colours, ULONG rgb);

// ---- The drawing state ---------------------------------------------------------------

// Everything GpiSavePS saves and GpiRestorePS brings back; GpiResetPS
// (GRES_ATTRS) restores the attributes of a new presentation space.
struct Attributes {
    LINEBUNDLE line;
    CHARBUNDLE chars;
    MARKERBUNDLE marker;
    AREABUNDLE area;
    IMAGEBUNDLE image;
    ARCPARAMS arc{1, 1, 0, 0};
    POINTL position{0, 0};  // the current position, world coordinates
    MATRIXLF model;         // world to model
    MATRIXLF defaultView;   // default page (= model: no viewing transform) to page
    ColourTable colours;
    bool clipPathSet = false;
    Region clipPath;  // device coordinates, while clipPathSet

    Attributes();  // the defaults of a new presentation space
};

// A path or area being built (path.cpp, area.cpp): the primitives drawn
// while it is open add their outlines to it instead of drawing.
struct OpenFigure {
    bool open = false;
    ULONG options = 0;    // BA_ options of an area
    bool figure = false;  // the last figure is open: the next line or curve continues it
    Shape shape;
};

// What a local identifier (1 to 254) of a presentation space names.
struct SetId {
    enum class Kind : uint8_t { Font, Bitmap } kind = Kind::Font;
    FATTRS attrs{};      // a font's request
    STR8 name{};         // a font's logical name
    LONG match = 0;      // a font's realised match number
    HBITMAP bitmap = 0;  // a bitmap's handle
};

// The drawing context a presentation space keeps from one drawing call to
// the next while it draws on a bitmap (render.cpp): a canvas reuses it
// while the target image, its origin and the clip are those it was made
// for, and replaces it otherwise.  It holds a reference to the image, so
// the pels it names stay allocated while it lives; Release gives it up
// (the space's bitmap deselected, its context dropped, the space
// destroyed).  Used under the space's lock.
class CanvasCache {
public:
    CanvasCache() = default;
    ~CanvasCache() { Release(); }
    CanvasCache(const CanvasCache&) = delete;
    CanvasCache& operator=(const CanvasCache&) = delete;

    void Release();

private:
    friend class Canvas;
    cairo_t* cr_ = nullptr;  // on image_, in device space, clipped to clip_
    cairo_surface_t* image_ = nullptr;
    POINTL origin_{0, 0};
    Region clip_;
};

// One presentation space.  The record of a handle's slot is reused by later
// presentation spaces, so a caller checks under the lock that the handle
// still names it (LockPresSpace does).
struct PresSpace {
    std::mutex lock;                    // guards every field
    HPS handle = 0;                     // 0 while the slot is free
    std::shared_ptr<DeviceContext> dc;  // what it draws on; null when not associated
    HDC hdc = 0;  // the handle of dc (a cached space's: its window's), 0 for none
    // A window manager's cached space (WinGetPS): it shares its window's
    // context without holding the context's association.
    bool cached = false;
    // GpiCreatePS's units, format, type and GPIM_AREAEXCL; GpiQueryPS adds
    // GPIA_ASSOC while associated.
    ULONG options = PU_PELS | GPIT_MICRO;
    SIZEL pageSize{0, 0};
    RECTL viewport{0, 0, 0, 0};  // page viewport, device coordinates, while viewportSet
    bool viewportSet = false;
    bool graphicsFieldSet = false;
    RECTL graphicsField{0, 0, 0, 0};  // page coordinates
    HRGN clipRegion = 0;              // set by GpiSetClipRegion, 0 none
    Region clipPels;                  // its pels (device coordinates) while set
    Attributes attrs;
    std::vector<Attributes> saved;  // GpiSavePS's stack
    OpenFigure path;                // between GpiBeginPath and GpiEndPath
    Shape closedPath;               // path 1 once ended
    bool closedPathSet = false;
    OpenFigure area;               // between GpiBeginArea and GpiEndArea
    std::map<LONG, SetId> setIds;  // the char set is attrs.chars.usSet
    ULONG codePage = 850;
    CanvasCache canvasCache;
};

// The record of a live hps, locked through hold; a presentation space whose
// device context's window no longer exists is not live.  Null with
// PMERR_INV_HPS recorded otherwise.
PresSpace* LockPresSpace(HPS hps, std::unique_lock<std::mutex>& hold);

// Runs access(ps) under the lock of the live presentation space hps and
// answers its result; answers fail (PMERR_INV_HPS) for a bad handle.
template <typename T, typename Access>
T WithPresSpace(HPS hps, T fail, Access access) {
    std::unique_lock<std::mutex> hold;
    PresSpace* ps = LockPresSpace(hps, hold);
    return ps ? access(*ps) : fail;
}

// Records error and answers fail: the usual end of a refused call.
template <typename T>
T Refuse(ULONG error, T fail) {
    pm::RecordError(error);
    return fail;
}

// Where ps draws now (its context's target; nothing for a space associated
// with no context); false out of memory (recorded).
bool TargetOf(const PresSpace& ps, DrawTarget& out);

// Clears the association of the space hps with hdc if it still has it
// (DevCloseDC closing its context); nothing is recorded (ps.cpp).
void DropDevice(HPS hps, HDC hdc);

// ---- Device contexts (dc.cpp) ---------------------------------------------------------

// Whether hdc is an open device context; false with PMERR_INV_HDC
// recorded.
bool LiveDc(HDC hdc);
// Associates hdc with hps: dc becomes its object; false for a bad handle
// (PMERR_INV_HDC) or a context associated with another space
// (PMERR_DC_IS_ASSOCIATED), recorded.
bool ClaimDc(HDC hdc, HPS hps, std::shared_ptr<DeviceContext>& dc);
// Ends the association of hdc with hps, if it has it.
void ReleaseDc(HDC hdc, HPS hps);
// Reads the display's size from the driver.  DeviceSize answers the size
// last read, as drawing calls ask for it while their canvas holds the
// driver's drawing lock; contexts and spaces read it afresh when they are
// made, never while drawing.
void RefreshDisplaySize();

// ---- Coordinates (transform.cpp) -----------------------------------------------------

// World to device space: model transform, default view transform, and the
// page (page units, page size, viewport) to the device.
Matrix WorldToDevice(const PresSpace& ps);
// Page to device alone.
Matrix PageToDevice(const PresSpace& ps);
// The device's size in pels and resolution in pels per metre and dots per
// inch, both ways (dc.cpp): the display's for a space of no context, a
// memory context's compatible device's (its size the selected bitmap's).
SIZEL DeviceSize(const PresSpace& ps);
LONG DevicePelsPerMetre(const PresSpace& ps);
LONG DeviceDpi(const PresSpace& ps);
// The page viewport in force: the one set, or the default of the units and
// page size.
RECTL PageViewport(const PresSpace& ps);
// The device's size in the page units of ps (pels for PU_ARBITRARY): the
// page size of a new space given 0 x 0.
SIZEL DeviceSizeInUnits(const PresSpace& ps);
// The page GpiSetPS and GpiResetPS(GRES_ALL) leave: the default viewport,
// identity model and default view matrices, no graphics field.
void ResetPage(PresSpace& ps);
// A world point in device space.
inline PointD ToDevice(const PresSpace& ps, POINTL p) {
    return WorldToDevice(ps).Apply({double(p.x), double(p.y)});
}

// ---- Drawing (render.cpp, pattern.cpp, mix.cpp) ------------------------------------

// The pels of a bitmap pattern, rows from the bottom: 0xRRGGBB values of a
// colour pattern, 1 (foreground) or 0 (background) of a monochrome one.
struct PatternImage {
    LONG cx = 0, cy = 0;
    bool colour = false;
    std::vector<ULONG> pels;
};

// An 8 x 8 shade pattern, row 0 the bottom row, bit 7 the leftmost pel; or
// a bitmap pattern.  A set bit (a monochrome bitmap's 1) takes the
// foreground; a colour bitmap's pels take their own colours with the
// foreground mix.  Coordinates are relative to the reference point and
// wrap both ways.
struct Pattern {
    bool solid = true;
    uint8_t rows[8] = {};
    std::shared_ptr<const PatternImage> image;  // a bitmap pattern's pels

    bool Foreground(LONG x, LONG y) const;
    // A colour bitmap pattern's pel.
    ULONG Colour(LONG x, LONG y) const;
    // Whether no pel takes the foreground.
    bool Blank() const;
};
// The shade of a PATSYM_ symbol in the default pattern set; solid for one
// that names none.
Pattern ShadePattern(LONG symbol);
// A pattern of a copy of the pels of bitmap hbm; false for a bad handle
// (PMERR_INV_HBITMAP recorded) or out of memory (recorded).
bool BitmapPattern(HBITMAP hbm, Pattern& out);

// What a primitive paints with: the foreground colour and mix where the
// shape covers a pel (and the pattern's bit is set), the background colour
// and mix where the pattern's bit is clear (or, for text, in the box of
// the characters).  Mixes are never FM_DEFAULT / BM_DEFAULT here.
struct Ink {
    ULONG rgb = 0;
    LONG mix = FM_OVERPAINT;
    ULONG backRgb = 0xFFFFFF;
    LONG backMix = BM_LEAVEALONE;
    Pattern pattern;
    POINTL reference{0, 0};  // device coordinates of the pattern's origin
};
// The ink of the line, area, character, marker or image attributes, their
// colours resolved through the space's colour table.
Ink LineInk(const PresSpace& ps);
Ink AreaInk(const PresSpace& ps);
Ink CharInk(const PresSpace& ps);
Ink MarkerInk(const PresSpace& ps);
Ink ImageInk(const PresSpace& ps);

// The one pel operation of every mix: FM_ (and BM_) value on source and
// destination 0xRRGGBB values, bitwise on the 24 bits.  FM_DEFAULT
// overpaints; BM_SRCTRANSPARENT, BM_DESTTRANSPARENT (the blits' own) and
// unknown values leave the destination alone.
ULONG MixPel(LONG mix, ULONG source, ULONG destination);
// One ternary raster operation on pattern, source and destination values
// (rop.cpp): bit (p << 2 | s << 1 | d) of rop for each bit.
ULONG RopPel(uint8_t rop, ULONG pattern, ULONG source, ULONG destination);
// The same with rop chosen once, for many pels.
using RopFunction = ULONG (*)(ULONG pattern, ULONG source, ULONG destination);
RopFunction RopFor(uint8_t rop);
// Whether the result of rop depends on the pattern, on the source, on the
// destination.
constexpr bool RopUsesPattern(uint8_t rop) { return ((rop >> 4 ^ rop) & 0x0F) != 0; }
constexpr bool RopUsesSource(uint8_t rop) { return ((rop >> 2 ^ rop) & 0x33) != 0; }
constexpr bool RopUsesDestination(uint8_t rop) { return ((rop >> 1 ^ rop) & 0x55) != 0; }

// A box of device space (low the lower-left corner).
struct BoxD {
    PointD low, high;
};

// A drawing call's access to the pels of a presentation space's device:
// made under the space's lock, it finds the target (display surface or
// bitmap) and the pels it may touch: the target's clip, the clip region,
// the clip path and the graphics field.  cr is set to device space (see
// PointD), clipped to those pels, antialiasing off.  The canvas holds the
// target (a surface between the driver's BeginDrawing and EndDrawing, a
// bitmap under its lock) only from when cr, the image or a pel's place is
// asked for until Pause (each paint ends so), so that the driver and other
// bitmaps may be reached between paints.  A pause ends cr too (the next one
// starts afresh); neither cr nor the image is to be kept past it.  On
// destruction it presents the pels it was told of (Touch).  Ready() is
// false when the space draws nowhere (nothing to do) or on failure
// (Failed(), recorded).
class Canvas {
public:
    explicit Canvas(PresSpace& ps);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A surface is held to know that it is still there; a bitmap (selected,
    // so it stays) is held only when its pels are needed.
    bool Ready() const { return bitmap_ ? open_ : Begin(); }
    bool Failed() const { return failed_; }
    cairo_t* Cr() const { return Begin() ? cr_ : nullptr; }
    // The image drawn on (ARGB32 or RGB24, rows from the top), and where
    // device pel (x, y) is in it (false outside it).
    cairo_surface_t* Image() const { return Begin() ? image_ : nullptr; }
    bool PelAt(LONG x, LONG y, int& column, int& row) const;
    // The pels the drawing may touch, device coordinates.
    const Region& Clip() const { return clip_; }
    // Notes that the pels of box (device coordinates) may have changed.
    void Touch(const RECTL& box);
    // Ends the drawing on a display surface until the canvas is used again.
    void Pause();

private:
    bool Open(PresSpace& ps);
    bool NarrowClip(const PresSpace& ps);
    bool Begin() const;
    bool Hold() const;
    bool MakeCr() const;
    bool CachedCr() const;
    bool CoversImage() const;
    void Bound(LONG cx, LONG cy) const;

    CanvasCache& cache_;
    bool open_ = false;  // the clip is known and not empty
    bool failed_ = false;
    mutable Region clip_;
    POINTL origin_{0, 0};
    display::SurfaceId surface_ = 0;
    HBITMAP bitmap_ = 0;
    mutable cairo_t* cr_ = nullptr;
    mutable cairo_surface_t* image_ = nullptr;
    mutable int width_ = 0, height_ = 0;
    mutable bool drawing_ = false;  // between the driver's BeginDrawing and EndDrawing
    mutable std::unique_lock<std::mutex> bitmapHold_;  // the bitmap's, while held
    RECTL touched_{0, 0, 0, 0};
};

// Paints with ink what cover(cr, context) covers: cover builds a path on cr
// (device space) and fills or strokes it (the source is set to the ink's
// colour, antialiasing off; coverage of half or more counts).  Exact for
// every mix and pattern.  bounds, when given, holds all that cover may
// paint: only that is presented (else the whole clip).  The form on a
// presentation space makes a canvas for the one call; false on failure
// (recorded).
using Cover = void (*)(cairo_t* cr, const void* context);
bool Paint(Canvas& canvas, const Ink& ink, Cover cover, const void* context,
           const BoxD* bounds = nullptr);
bool Paint(PresSpace& ps, const Ink& ink, Cover cover, const void* context,
           const BoxD* bounds = nullptr);
template <typename Target, typename F>
bool PaintWith(Target& target, const Ink& ink, const F& f, const BoxD* bounds = nullptr) {
    return Paint(
        target, ink, [](cairo_t* cr, const void* c) { (*static_cast<const F*>(c))(cr); }, &f,
        bounds);
}
// Strokes shape as a cosmetic line with the line attributes: its type and
// width (LINEWIDTH_NORMAL one pel, LINEWIDTH_THICK two), square ends that
// take in both end pels, in the line ink.  For lines, arcs and boxes.
bool StrokeShape(PresSpace& ps, const Shape& shape);
bool StrokeShape(Canvas& canvas, const PresSpace& ps, const Shape& shape);
// Strokes shape as a geometric line: the geometric width in world units,
// the line ends and joins, solid, in the area ink (GpiStrokePath).
bool StrokeWide(PresSpace& ps, const Shape& shape);
// Fills shape with the area ink; winding or alternate.
bool FillShape(PresSpace& ps, const Shape& shape, bool winding);
bool FillShape(Canvas& canvas, const PresSpace& ps, const Shape& shape, bool winding);
// What a primitive does with its outline: adds it to the open path or else
// the open area, or fills it (closed figures with DRO_FILL) with the area
// ink and then strokes it (boundary) with the line ink; answers GPI_OK or
// GPI_ERROR (recorded).
LONG DrawShape(PresSpace& ps, const Shape& outline, bool fill, bool stroke);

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

// ---- Bitmaps (bitmap.cpp) -------------------------------------------------------------

// The pels of a live bitmap for drawing on or reading, while the caller
// holds the returned lock: an RGB24 image (rows from the top) and the
// bitmap's format.  Null surface for a bad handle (PMERR_INV_HBITMAP
// recorded).
struct BitmapAccess {
    std::unique_lock<std::mutex> hold;
    cairo_surface_t* image = nullptr;
    USHORT bitCount = 24;
    std::vector<ULONG> palette;  // RGB of each index for 1, 4 and 8 bits per pel
};
BitmapAccess AccessBitmap(HBITMAP hbm);
// Marks hbm as selected into a memory device context (or no longer); false
// with PMERR_INV_HBITMAP recorded for a bad handle, or with
// PMERR_BITMAP_IS_SELECTED when selecting a bitmap already selected.
bool MarkBitmapSelected(HBITMAP hbm, bool selected);
// The width and height of a live bitmap; false with PMERR_INV_HBITMAP
// recorded for a bad handle.
bool BitmapSize(HBITMAP hbm, SIZEL& out);

// ---- Regions (region.cpp) -----------------------------------------------------------

// Marks hrgn as the clip region of a presentation space (or no longer);
// false for a bad handle or, when marking, a region already in use.  A
// region the space made itself is destroyed when it is no longer in use.
bool MarkClipRegion(HRGN hrgn, bool inUse);
// A new region of pels that a presentation space makes its clip region
// (the clip rectangle calls when it has none): in use and the space's own.
// 0 with PMERR_HEAP_OUT_OF_MEMORY recorded.
HRGN CreateClipRegion(const Region& pels);
// Replaces the pels of a region in use as a clip region (the clip calls of
// its presentation space); false for a bad handle.
bool WriteClipRegion(HRGN hrgn, const Region& pels);
// A region a presentation space made becomes the caller's (GpiSetClipRegion
// hands it back); false for a bad handle.
bool DisownClipRegion(HRGN hrgn);

}  // namespace tsr::gpi

#endif
