// Presentation spaces: how one is obtained and given back, its transforms,
// conversions, colour table, state and clipping, and the bookkeeping of the
// tools connected to it.
#include <os2/pmdrag.h>
#include <os2/pmgpi.h>
#include <os2/pmwin.h>
#include <tessera/dragdrop.h>
#include <tessera/graphics.h>
#include <tessera/window.h>

#include <new>

#include "anchor.h"

// SetColorTable hands a wColor array to GPI through a pointer cast, so a wColor of another size
// would shift each entry after the first.
static_assert(sizeof(wColor) == sizeof(LONG), "a wColor array is an array of LONG");

namespace {

// 0x1C is binary 11100: bits 2 to 4 of the GPI option word hold the page units. GetPageUnits masks
// with it to drop the type, format and association bits.
constexpr uint32_t kPageUnitBits = 0x1C;
// Bits 0 and 1 of the caller's options ask for a normal space.
constexpr unsigned kNormalOptions = 0x3;
// All nine elements go to GPI, so no part of a transform is left at its default.
constexpr LONG kMatrixElements = 9;

// FIXED carries 16 fraction bits: 0x10000 is 1.0 and 0x8000 is 0.5.
constexpr FIXED kFixedOne = 0x10000;

// The scale elements are FIXED but lM33 is a plain LONG, so its one is written as 1 and not as
// kFixedOne.
MATRIXLF identityMatrix() {
    MATRIXLF m{};
    m.fxM11 = kFixedOne;
    m.fxM22 = kFixedOne;
    m.lM33 = 1;
    return m;
}

// Points are row vectors, so the offset sits in the third row. It is in whole units, not FIXED:
// moving by (20, 5) stores 20 and 5.
MATRIXLF translationMatrix(wPointl t) {
    MATRIXLF m = identityMatrix();
    m.lM31 = t.x;
    m.lM32 = t.y;
    return m;
}

// Options 1, 2 and 3 give a normal space. A value with both low bits clear, such as 0 or 4, gives
// a micro space.
uint32_t typeBits(unsigned short options) { return options & kNormalOptions ? 0 : GPIT_MICRO; }

// The model transform, or the default view (page) transform.
enum class Transform { model, page };

// The matrix is taken by value because GPI wants a pointer to a writable one. The option decides
// whether it replaces the current transform or is combined with it.
BOOL setMatrix(HPS hps, Transform which, MATRIXLF m, wTransformAddOpt option) {
    return which == Transform::model ? GpiSetModelTransformMatrix(hps, kMatrixElements, &m, option)
                                     : GpiSetDefaultViewMatrix(hps, kMatrixElements, &m, option);
}

// The cast relies on wPointl having the layout of POINTL. GPI calls that return points write
// straight into the caller's object.
PPOINTL asPoints(wPointl* points) { return reinterpret_cast<PPOINTL>(points); }
PRECTL asRect(wRectl* rect) { return reinterpret_cast<PRECTL>(rect); }

}  // namespace

// ---- Obtaining and giving back ------------------------------------------------

wPresSpace::wPresSpace(wDevice* device, wPageUnits units, unsigned short options,
                       wDimension* pageSize) {
    // A zero size leaves the choice of page size to GpiCreatePS.
    SIZEL size{0, 0};
    if (pageSize) size = {pageSize->cx, pageSize->cy};
    flags = static_cast<uint32_t>(units);
    HDC context = 0;
    if (device) {
        // A micro space must be associated with a device when it is created, so the type bits are
        // used only when there is one. Without a device the space is a normal one that
        // AssociateDevice can connect later.
        flags |= typeBits(options) | GPIA_ASSOC;
        context = device->context;
        // The caller keeps ownership of the device: neither kindCached nor kindOwnsDevice is set,
        // so the destructor does not delete it.
        device->presSpace = this;
    } else {
        // This also overrides pageSize, which counts only when a device is given.
        size = {32767, 32767};
    }
    handle = GpiCreatePS(tsr::graphics::CallerAnchorBlock(), context, &size, flags);
    this->device = device;
    // Must come after the handle is set, since it queries the new space.
    LoadPresAttributes();
}

// Takes one of three kinds of space: the drag space while a drag is in progress, the window
// system's cached space when options is 0, or else a space of its own on a window device. The kind
// bit put in flags tells the destructor which call gives the space back.
wPresSpace::wPresSpace(wWindow* window, wPageUnits units, unsigned short options) {
    HWND hwnd = window ? window->GetWindowHandle() : 0;
    if (IsAppDragging()) {
        // If no drag space can be had, control falls through to the ordinary kinds below.
        handle = DrgGetPS(hwnd);
        if (handle) {
            // The drag space is used as it comes: units and options play no part, and no device
            // object is made for it.
            flags = kindDrag;
            LoadPresAttributes();
            return;
        }
    }
    if (!options) {
        handle = WinGetPS(hwnd);
        flags = kindCached | GPIT_MICRO;
        // A record of the window's context, forgotten when the space goes.
        device = new (std::nothrow) wDevice(wWindowDeviceType, GpiQueryDevice(handle), 0u);
        // A cached space already works in pels, so only other units need a call.
        if (units != wPelUnits) ChangePageUnits(units);
    } else {
        flags = static_cast<uint32_t>(units) | GPIA_ASSOC | typeBits(options);
        auto* own = new (std::nothrow) wWindowDevice(window);
        if (own) own->presSpace = this;
        device = own;
        SIZEL size{0, 0};
        handle =
            GpiCreatePS(tsr::graphics::CallerAnchorBlock(), own ? own->context : 0, &size, flags);
        // Added only after GpiCreatePS, because flags is passed there as the GPI option word and
        // this bit is the class's own.
        flags |= kindOwnsDevice;
    }
    LoadPresAttributes();
}

// The order matters. Tools let go first, so none keeps a pointer to a dead space; then the handle
// goes back by the call that matches its origin; the device object goes last, because the space is
// tied to its context until then.
wPresSpace::~wPresSpace() {
    disconnectTools();
    if (flags & kindDrag) {
        DrgReleasePS(handle);
    } else if (flags & kindCached) {
        WinReleasePS(handle);
    } else {
        GpiDestroyPS(handle);
    }
    if (flags & (kindCached | kindOwnsDevice)) forgetDevice();
}

// Tools outlive the space: they are only disconnected.
void wPresSpace::disconnectTools() {
    if (!tools) return;
    while (auto* tool = static_cast<wGraphicsTool*>(tools->RemoveHead())) tool->presSpace = nullptr;
    // The loop has emptied the list, so deleting it cannot touch a tool. AddGraphicsTool makes a
    // new list when one is needed.
    delete tools;
    tools = nullptr;
}

// Drops the device object: the space's own one is deleted (the window's
// context stays open), another one only loses its back pointer.
void wPresSpace::forgetDevice() {
    if (!device) return;
    if (flags & kindOwnsDevice) {
        // The cast restores the type the constructor created, so the object is deleted as a
        // wWindowDevice.
        delete static_cast<wWindowDevice*>(device);
        // Cleared because AssociateDevice may next store a caller's device here, and that one must
        // not be deleted.
        flags &= ~kindOwnsDevice;
    } else if (flags & kindCached) {
        // The context belongs to the window, so it is taken out of the object before the object is
        // deleted.
        device->context = 0;
        delete device;
    } else {
        device->presSpace = nullptr;
    }
    device = nullptr;
}

// Starts the bookkeeping afresh for the space in handle: no tools, no current pens, pattern or
// clip region, and font ids from 1 again. Character angle and shear are read from GPI, so the
// recorded values match the space; wTextPen::PenDown compares against the recorded angle to decide
// whether it must set its own.
void wPresSpace::LoadPresAttributes() {
    disconnectTools();
    nextSegment = 1;
    nextFontId = 1;
    pictures = nullptr;
    clipRegion = nullptr;
    currentPen = nullptr;
    currentTextPen = nullptr;
    currentFillPattern = nullptr;
    GRADIENTL angle{0, 0};
    GpiQueryCharAngle(handle, &angle);
    charAngle = wPointl(angle.x, angle.y);
    POINTL shear{0, 0};
    GpiQueryCharShear(handle, &shear);
    charShear = wPointl(shear.x, shear.y);
}

// A cached or drag space belongs to the window system and keeps its context.
long wPresSpace::AssociateDevice(wDevice* device) {
    if (!device || (flags & (kindCached | kindDrag))) return FALSE;
    // The old device is released before the new one is connected. If GpiAssociate then fails, the
    // space is left without a device.
    DisAssociateDevice();
    BOOL associated = GpiAssociate(handle, device->context);
    if (associated) {
        this->device = device;
        device->presSpace = this;
    }
    return associated;
}

long wPresSpace::DisAssociateDevice() {
    if (flags & (kindCached | kindDrag)) return FALSE;
    // The association is broken before forgetDevice, which may delete the device object behind the
    // context.
    BOOL done = GpiAssociate(handle, 0);
    forgetDevice();
    return done;
}

// ---- Drawing ----------------------------------------------------------------------

long wPresSpace::Erase() { return GpiErase(handle); }

// The temporary region lives for this one call. A null pattern fills with whatever pattern is
// current in the space.
long wPresSpace::Erase(wRectl area, wFillPattern* pattern) {
    wRegion region(this, &area, 1);
    return region.Fill(pattern);
}

long wPresSpace::Erase(wRectl area, wColor color) {
    return WinFillRect(handle, asRect(&area), color);
}

// WinInvertRect takes a writable rectangle, so a copy shields the caller's const one.
long wPresSpace::InvertRectangle(const wRectl& area) {
    wRectl copy = area;
    return WinInvertRect(handle, asRect(&copy));
}

long wPresSpace::DeviceCaps(long index) {
    // Stays 0 when the query fails, so a caller cannot tell failure from a capability whose value
    // is 0.
    LONG value = 0;
    DevQueryCaps(GpiQueryDevice(handle), static_cast<LONG>(index), 1, &value);
    return value;
}

// ---- Coordinates ----------------------------------------------------------------

long wPresSpace::Convert(wPointl* points, long count, wCoordSpace from, wCoordSpace to) {
    // The points are converted in place, so the caller's array holds the results.
    return GpiConvert(handle, from, to, static_cast<LONG>(count), asPoints(points));
}

// World to device space takes in the model and page transforms in force, so the same point can
// give other pels after a transform changes.
long wPresSpace::ConvertToPels(wPointl* points, long count) {
    return Convert(points, count, wWorldSpace, wDeviceSpace);
}

long wPresSpace::ConvertFromPels(wPointl* points, long count) {
    return Convert(points, count, wDeviceSpace, wWorldSpace);
}

wPointl wPresSpace::GetCurrentPosition() {
    wPointl position;
    GpiQueryCurrentPosition(handle, asPoints(&position));
    return position;
}

// ---- Colours and mixes ----------------------------------------------------------

long wPresSpace::SetColorTable(wColor* table, long count) {
    // The entries fill consecutive indices from 0: with a count of 3, table[2] becomes index 2.
    // The reset option is not given, so indices past the count keep their colours.
    return GpiCreateLogColorTable(handle, 0, LCOLF_CONSECRGB, 0, static_cast<LONG>(count),
                                  reinterpret_cast<PLONG>(table));
}

// Reset brings back the default table. RGB mode makes later colour values count as RGB themselves,
// so 0x00FF0000 is red and not a table index. Any other command returns 0 and changes nothing.
long wPresSpace::SetColorTable(wColorTabCmd command) {
    switch (command) {
        case wColorTabReset:
            return GpiCreateLogColorTable(handle, LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr);
        case wColorTabRGB:
            return GpiCreateLogColorTable(handle, 0, LCOLF_RGB, 0, 0, nullptr);
    }
    return 0;
}

wColor wPresSpace::GetColor(long index) {
    return wColor(GpiQueryRGBColor(handle, 0, static_cast<LONG>(index)));
}

long wPresSpace::SetColor(wColor color) { return GpiSetColor(handle, color); }
long wPresSpace::SetBackColor(wColor color) { return GpiSetBackColor(handle, color); }
long wPresSpace::SetMix(long mix) { return GpiSetMix(handle, static_cast<LONG>(mix)); }
long wPresSpace::SetBackMix(long mix) { return GpiSetBackMix(handle, static_cast<LONG>(mix)); }

// ---- Tools --------------------------------------------------------------------------

unsigned long wPresSpace::AddGraphicsTool(wGraphicsTool* tool) {
    // The list is made on first use; if that fails, 0 tells the caller the tool was not recorded.
    if (!tools) tools = new (std::nothrow) tDList<wGraphicsTool>;
    return tools ? tools->doInsert(tool) : 0;
}

void wPresSpace::RemoveGraphicsTool(wGraphicsTool* tool) {
    if (!tools || !tools->Count()) return;
    bIterator cursor(tools);
    // Find leaves the cursor on the tool, and doRemove takes out what the cursor stands on. A tool
    // that is not in the list is ignored.
    if (tools->Find(tool, &cursor)) tools->doRemove(&cursor);
}

// Hands out ids 1 to 255, each once: the first call returns 1 and leaves 2 for the next. After 255
// it returns 0 and the tool gets no id. Ids are not taken back until LoadPresAttributes restarts
// the count.
long wPresSpace::SetLCID(wConnectedGraphicsTool* tool) {
    if (!tool || nextFontId >= 256) return 0;
    tool->SetLCID(nextFontId);
    return nextFontId++;
}

// ---- Transforms --------------------------------------------------------------------

long wPresSpace::SetModelTransl(wPointl translation, wTransformAddOpt option) {
    MATRIXLF m = translationMatrix(translation);
    return setMatrix(handle, Transform::model, m, option);
}

// GpiScale builds a matrix that keeps centre in place. Scaling by 2 about (100, 50) maps x to 2x -
// 100, so x = 100 stays at 100. The space is changed only by setMatrix, so a failed GpiScale
// leaves its transform alone.
long wPresSpace::SetModelScale(wFixed sx, wFixed sy, wPointl centre, wTransformAddOpt option) {
    MATRIXLF m = identityMatrix();
    FIXED scale[2] = {sx.raw, sy.raw};
    if (!GpiScale(handle, &m, TRANSFORM_REPLACE, scale, asPoints(&centre))) return FALSE;
    return setMatrix(handle, Transform::model, m, option);
}

// The angle is passed as FIXED degrees: 90 degrees is 90 * 65536 = 5898240. As in SetModelScale,
// failure leaves the current transform alone.
long wPresSpace::SetModelRotation(wFixed degrees, wPointl centre, wTransformAddOpt option) {
    MATRIXLF m = identityMatrix();
    if (!GpiRotate(handle, &m, TRANSFORM_REPLACE, degrees.raw, asPoints(&centre))) return FALSE;
    return setMatrix(handle, Transform::model, m, option);
}

long wPresSpace::SetPageOrigin(wPointl origin, wTransformAddOpt option) {
    MATRIXLF m = translationMatrix(origin);
    return setMatrix(handle, Transform::page, m, option);
}

// The page is scaled about its origin, so the factors go straight into the matrix and no GpiScale
// call is needed.
long wPresSpace::SetPageScale(wFixed sx, wFixed sy, wTransformAddOpt option) {
    MATRIXLF m = identityMatrix();
    m.fxM11 = sx.raw;
    m.fxM22 = sy.raw;
    return setMatrix(handle, Transform::page, m, option);
}

long wPresSpace::SetPageRotation(wFixed degrees, wTransformAddOpt option) {
    MATRIXLF m = identityMatrix();
    POINTL origin{0, 0};
    if (!GpiRotate(handle, &m, TRANSFORM_REPLACE, degrees.raw, &origin)) return FALSE;
    return setMatrix(handle, Transform::page, m, option);
}

// ---- Page ------------------------------------------------------------------------------

wRectl wPresSpace::GetViewportRectangle() {
    wRectl viewport;
    GpiQueryPageViewport(handle, asRect(&viewport));
    return viewport;
}

long wPresSpace::SetViewportRectangle(wRectl viewport) {
    return GpiSetPageViewport(handle, asRect(&viewport));
}

// GpiSetPS sets size and units together, so the current size is read first and passed back
// unchanged. ChangePageSize does the reverse and keeps the units.
long wPresSpace::ChangePageUnits(wPageUnits units) {
    SIZEL size{0, 0};
    GpiQueryPS(handle, &size);
    return GpiSetPS(handle, &size, static_cast<ULONG>(units) | GPIM_AREAEXCL);
}

wPageUnits wPresSpace::GetPageUnits() {
    SIZEL size{0, 0};
    // The size is fetched only because the call demands it; the units are in the returned option
    // word.
    return static_cast<wPageUnits>(GpiQueryPS(handle, &size) & kPageUnitBits);
}

long wPresSpace::ChangePageSize(wDimension size) {
    SIZEL page{size.cx, size.cy};
    return GpiSetPS(handle, &page, static_cast<ULONG>(GetPageUnits()) | GPIM_AREAEXCL);
}

wDimension wPresSpace::GetPageSize() {
    SIZEL size{0, 0};
    GpiQueryPS(handle, &size);
    return wDimension(size.cx, size.cy);
}

// ---- State and clipping ---------------------------------------------------------

long wPresSpace::PushState() { return GpiSavePS(handle); }
// A positive id is one that PushState returned. A negative one counts back from the latest, so -1
// restores the state saved last.
long wPresSpace::RestoreState(long id) { return GpiRestorePS(handle, static_cast<LONG>(id)); }
long wPresSpace::Reset() { return GpiResetPS(handle, GRES_ATTRS); }

// 1 when every reset asked for succeeded.  A removed clip region is no
// longer recorded as the clip region.
long wPresSpace::ResetClipping(long which) {
    // Bit 1 of which asks for the clip path and bit 2 for the clip region, so 3 resets both and 0
    // returns 1 without doing anything. A failed path reset does not stop the region reset; it
    // only turns the result to 0.
    long ok = 1;
    if (which & 1) ok &= GpiSetClipPath(handle, 0, SCP_RESET) ? 1 : 0;
    if (which & 2) {
        ok &= GpiSetClipRegion(handle, 0, nullptr) != RGN_ERROR ? 1 : 0;
        clipRegion = nullptr;
    }
    return ok;
}
