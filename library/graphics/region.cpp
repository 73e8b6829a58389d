// Regions of a presentation space: filling, tests, combination with other
// regions and rectangles, moving, and clipping by a region.
#include <os2/pmgpi.h>
#include <tessera/graphics.h>

namespace {

// Relies on wRectl having the layout of RECTL, for arrays as well as single rectangles.
PRECTL asRects(wRectl* rects) { return reinterpret_cast<PRECTL>(rects); }

// The one zero rectangle of an empty region.
wRectl emptyRect() { return wRectl(); }

}  // namespace

// The region covers the union of the rectangles. The base class must have set psHandle from ps
// before the region is created.
wRegion::wRegion(wPresSpace* ps, wRectl* rectangles, long count) : wGraphicsTool(ps) {
    flags |= toolRegion;
    handle = GpiCreateRegion(psHandle, static_cast<LONG>(count), asRects(rectangles));
}

wRegion::wRegion(const wRegion& space, const wRectl& rectangle) : wGraphicsTool(space.presSpace) {
    flags |= toolRegion;
    // Taken from the other region, so both belong to the same space handle and can be combined,
    // even when space has no presSpace object.
    psHandle = space.psHandle;
    wRectl copy = rectangle;
    handle = GpiCreateRegion(psHandle, 1, asRects(&copy));
}

// GpiCombineRegion needs an existing destination, so an empty region is made first and then
// receives other's area. The copy never starts as the clip region, even when other is.
wRegion::wRegion(const wRegion& other) : wRegion(other, emptyRect()) {
    GpiCombineRegion(psHandle, handle, other.handle, 0, CRGN_COPY);
}

wRegion::~wRegion() {
    // GPI does not destroy a region that is selected for clipping, so it is deselected first. The
    // record in the space is cleared too, or it would point to a dead object.
    if (IsClipRegion()) {
        GpiSetClipRegion(psHandle, 0, nullptr);
        presSpace->SetClipRegion(nullptr);
    }
    GpiDestroyRegion(psHandle, handle);
}

long wRegion::ReDefine(wRectl* rectangles, long count) {
    return GpiSetRegion(psHandle, handle, static_cast<LONG>(count), asRects(rectangles));
}

long wRegion::Fill(wFillPattern* pattern) {
    if (pattern) pattern->SetAsCurrent();
    return GpiPaintRegion(psHandle, handle);
}

// Gives 1 only for a point inside; a point outside and a failed call both give 0.
long wRegion::PtInRegion(wPointl point) {
    return GpiPtInRegion(psHandle, handle, reinterpret_cast<PPOINTL>(&point)) == PRGN_INSIDE;
}

// Passes on GPI's own result code, unlike PtInRegion, so callers compare it with the RRGN_
// constants.
long wRegion::RectlInRegion(wRectl rectangle) {
    return GpiRectInRegion(psHandle, handle, asRects(&rectangle));
}

wRectl wRegion::RegionBox() {
    wRectl box;
    GpiQueryRegionBox(psHandle, handle, asRects(&box));
    return box;
}

long wRegion::AddRegion(wRegion* other, wRegCombineMethod method) {
    if (!other) return RGN_ERROR;
    // The clipping calls accept only rectangles, so for these two methods other takes part through
    // its bounding box.
    if (IsClipRegion() && (method == wRegIntersect || method == wRegDifference))
        return AddRectl(other->RegionBox(), method);
    // A copy takes its first source, so that must be other. For the rest this region comes first,
    // which matters for a difference: it is this minus other.
    return GpiCombineRegion(psHandle, handle, method == wRegCopy ? other->handle : handle,
                            other->handle, method);
}

// The clip region is narrowed through the space's clipping calls: a region
// that clips cannot be changed itself.
long wRegion::AddRectl(wRectl rectangle, wRegCombineMethod method) {
    if (IsClipRegion() && method == wRegIntersect)
        return GpiIntersectClipRectangle(psHandle, asRects(&rectangle));
    if (IsClipRegion() && method == wRegDifference)
        return GpiExcludeClipRectangle(psHandle, asRects(&rectangle));
    // No endless recursion with AddRegion: for a clip region, intersection and difference have
    // returned above, and AddRegion sends every other case to GpiCombineRegion.
    wRegion temporary(*this, rectangle);
    return AddRegion(&temporary, method);
}

long wRegion::SetAsClipRegion() {
    // The space records the region only after GPI has accepted it, so a failed call leaves the
    // earlier record standing.
    if (!presSpace || GpiSetClipRegion(psHandle, handle, nullptr) == RGN_ERROR) return 0;
    presSpace->SetClipRegion(this);
    return 1;
}

// Compares objects, not handles, so a region is still the clip region after replaceWith has given
// it a new handle.
long wRegion::IsClipRegion() const { return presSpace && presSpace->GetClipRegion() == this; }

// ---- Assignment and moving ---------------------------------------------------------

// The region gets a new handle holding source's area; a clip region is
// deselected meanwhile and clips again with the new handle.
void wRegion::replaceWith(const wRegion& source) {
    // Must be read before anything changes. Source must be another region, since the old handle is
    // destroyed before source is copied; operator= checks for that.
    bool clips = IsClipRegion();
    if (clips) GpiSetClipRegion(psHandle, 0, nullptr);
    GpiDestroyRegion(psHandle, handle);
    wRectl empty = emptyRect();
    handle = GpiCreateRegion(psHandle, 1, asRects(&empty));
    GpiCombineRegion(psHandle, handle, source.handle, 0, CRGN_COPY);
    if (clips) GpiSetClipRegion(psHandle, handle, nullptr);
}

wRegion& wRegion::operator=(const wRegion& other) {
    if (&other != this) replaceWith(other);
    return *this;
}

wRegion& wRegion::operator=(const wRectl& rectangle) {
    // The temporary turns the rectangle into a region on the same space, and replaceWith copies
    // its area before it is destroyed.
    wRegion source(*this, rectangle);
    replaceWith(source);
    return *this;
}

long wRegion::operator==(wRegion& other) {
    return GpiEqualRegion(psHandle, handle, other.handle) == EQRGN_EQUAL;
}

// Not the negation of ==: if the comparison fails, both operators give 0.
long wRegion::operator!=(wRegion& other) {
    return GpiEqualRegion(psHandle, handle, other.handle) == EQRGN_NOTEQUAL;
}

// A selected region cannot be moved directly, so the clip region is moved through the space.
wRegion& wRegion::operator+=(const wPointl& offset) {
    POINTL by{offset.x, offset.y};
    if (IsClipRegion())
        GpiOffsetClipRegion(psHandle, &by);
    else
        GpiOffsetRegion(psHandle, handle, &by);
    return *this;
}

wRegion& wRegion::operator-=(const wPointl& offset) {
    return *this += wPointl(-offset.x, -offset.y);
}

// ---- New regions from two operands ------------------------------------------------

wRegion wRegion::combined(const wRegion& other, wRegCombineMethod method) const {
    // The result has its own handle, so both operands stay unchanged.
    wRegion result(*this, emptyRect());
    GpiCombineRegion(psHandle, result.handle, handle, other.handle, method);
    return result;
}

wRegion wRegion::combined(const wRectl& rectangle, wRegCombineMethod method) const {
    // The result starts as the rectangle and serves as second source and destination at once,
    // which saves a temporary region. With this region spanning x 0 to 10 and a rectangle from 5
    // to 15, a difference leaves 0 to 5.
    wRegion result(*this, rectangle);
    GpiCombineRegion(psHandle, result.handle, handle, result.handle, method);
    return result;
}

wRegion wRegion::operator+(const wRegion& other) const { return combined(other, wRegUnion); }
wRegion wRegion::operator-(const wRegion& other) const { return combined(other, wRegDifference); }
wRegion wRegion::operator&(const wRegion& other) const { return combined(other, wRegIntersect); }
wRegion wRegion::operator^(const wRegion& other) const { return combined(other, wRegXor); }
wRegion wRegion::operator+(const wRectl& rectangle) const { return combined(rectangle, wRegUnion); }
wRegion wRegion::operator-(const wRectl& rectangle) const {
    return combined(rectangle, wRegDifference);
}
wRegion wRegion::operator&(const wRectl& rectangle) const {
    return combined(rectangle, wRegIntersect);
}
wRegion wRegion::operator^(const wRectl& rectangle) const { return combined(rectangle, wRegXor); }
