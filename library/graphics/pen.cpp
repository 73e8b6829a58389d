// Pens: line attributes, lines, curves, closed figures, paths and areas.
#include <os2/pmgpi.h>
#include <tessera/graphics.h>

namespace {

constexpr ULONG kPenDownMask =
    LBB_COLOR | LBB_MIX_MODE | LBB_WIDTH | LBB_GEOM_WIDTH | LBB_TYPE | LBB_END | LBB_JOIN;  // 501
// The area attributes that strokeSolid replaces. Saving, setting and restoring share this mask so
// that they cover the same fields.
constexpr ULONG kSolidAreaMask = ABB_COLOR | ABB_MIX_MODE | ABB_SET | ABB_SYMBOL;
constexpr FIXED kUnitMultiplier = 0x10000;
// All path calls here use this one id, so a pen works on a single path at a time.
constexpr LONG kPath = 1;

// Valid because wPointl has the size and layout of POINTL, which geometry.cpp asserts.
PPOINTL Points(wPointl* points) { return reinterpret_cast<PPOINTL>(points); }

}  // namespace

wPen::wPen(wPresSpace* target) : wConnectedGraphicsTool(target) {
    flags |= toolPen;
    // Without a target nothing is sent to GPI; the fields keep their values until ConnectTo calls
    // PenDown.
    if (target) PenDown();
}

wPen::~wPen() {
    // Another pen may have become current since, and its entry must not be cleared.
    if (presSpace && presSpace->GetCurrentPen() == this) presSpace->SetCurrentPen(nullptr);
}

long wPen::ConnectTo(wPresSpace* target) {
    wConnectedGraphicsTool::ConnectTo(target);
    // The result is that of applying the attributes, not that of the base class connection.
    return PenDown();
}

long wPen::PenDown() {
    // Sends every attribute the pen holds, then registers the pen with the space even if GPI
    // refused them.
    long result = setAttribute(kPenDownMask);
    if (presSpace) presSpace->SetCurrentPen(this);
    return result;
}

// Applies the attributes of mask from the pen; 0 when not connected.
long wPen::setAttribute(unsigned long mask) {
    if (!presSpace) return 0;
    // All fields are filled, but GPI takes only those in mask. The setters store their value
    // first, so a change made while unconnected is applied by the next PenDown.
    LINEBUNDLE bundle{};
    bundle.lColor = color;
    bundle.usMixMode = static_cast<USHORT>(mix);
    bundle.fxWidth = cosmeticWidth.raw;
    bundle.lGeomWidth = geomWidth;
    bundle.usType = static_cast<USHORT>(lineType);
    bundle.usEnd = static_cast<USHORT>(endStyle);
    bundle.usJoin = static_cast<USHORT>(joinStyle);
    return GpiSetAttrs(psHandle, PRIM_LINE, mask, 0, &bundle);
}

long wPen::SetColor(wColor value) {
    color = value;
    return setAttribute(LBB_COLOR);
}

long wPen::SetMix(wForgroundMix value) {
    mix = value;
    return setAttribute(LBB_MIX_MODE);
}

long wPen::SetGeomLineWidth(long value) {
    geomWidth = static_cast<int32_t>(value);
    return setAttribute(LBB_GEOM_WIDTH);
}

long wPen::SetLineStyle(long value) {
    lineType = static_cast<int32_t>(value);
    return setAttribute(LBB_TYPE);
}

long wPen::SetEndLineStyle(wLineEndStyle value) {
    endStyle = value;
    return setAttribute(LBB_END);
}

long wPen::SetLineJoinStyle(wLineJoinStyle value) {
    joinStyle = value;
    return setAttribute(LBB_JOIN);
}

// ---- Lines and curves ------------------------------------------------------------

long wPen::MoveTo(wPointl point) { return GpiMove(psHandle, Points(&point)); }

long wPen::LineTo(wPointl point) { return GpiLine(psHandle, Points(&point)); }

long wPen::PolyLine(wPointl* points, long count) {
    return GpiPolyLine(psHandle, static_cast<LONG>(count), Points(points));
}

long wPen::PolyLineDisjoint(wPointl* points, long count) {
    return GpiPolyLineDisjoint(psHandle, static_cast<LONG>(count), Points(points));
}

// Each curve takes three points, two controls and an end, and starts where the previous one ended,
// so count should be a multiple of 3.
long wPen::PolySpline(wPointl* points, long count) {
    return GpiPolySpline(psHandle, static_cast<LONG>(count), Points(points));
}

wPointl wPen::GetCurrentPosition() {
    POINTL point{0, 0};
    GpiQueryCurrentPosition(psHandle, &point);
    return wPointl(point.x, point.y);
}

// The four values map the unit circle to an ellipse: (1, 0) goes to (p, s) and (0, 1) goes to (r,
// q). They stay in force in the space, so each arc method sets its own first.
long wPen::setArcParams(long p, long q, long r, long s) {
    ARCPARAMS params{static_cast<LONG>(p), static_cast<LONG>(q), static_cast<LONG>(r),
                     static_cast<LONG>(s)};
    return GpiSetArcParams(psHandle, &params);
}

long wPen::Arc(wPointl through, wPointl end) {
    // Equal p and q with no r and s make the arc circular. It runs from the current position
    // through the first point to the end.
    setArcParams(1, 1, 0, 0);
    wPointl points[2] = {through, end};
    return GpiPointArc(psHandle, Points(points));
}

long wPen::ArcFillet(wPointl p1, wPointl p2) {
    // The curve leaves the current position towards p1 and arrives at p2 along the line from p1.
    wPointl points[2] = {p1, p2};
    return GpiPolyFillet(psHandle, 2, Points(points));
}

long wPen::ArcSpline(wPointl p1, wPointl p2, wPointl p3) {
    wPointl points[3] = {p1, p2, p3};
    return GpiPolySpline(psHandle, 3, Points(points));
}

long wPen::Arc(wPointl centre, wPointl a, wPointl b, wFixed start, wFixed sweep) {
    // a and b are offsets from the centre: b is where the arc is at angle 0 and a where it is at
    // 90 degrees. With a = (0, 50) and b = (100, 0) the ellipse reaches 100 sideways and 50
    // upwards.
    setArcParams(b.x, a.y, a.x, b.y);
    return GpiPartialArc(psHandle, Points(&centre), kUnitMultiplier, start.raw, sweep.raw);
}

// ---- Closed figures ----------------------------------------------------------------

void wPen::prepareFigure(wPenDrawOption option, wFillPattern* pattern) {
    // An outline does not use the area attributes, so the pattern is left alone; a null pattern
    // means the one already current.
    if (option != wDrawOutline && pattern) pattern->SetAsCurrent();
}

long wPen::Box(wPointl corner, wPenDrawOption option, wFillPattern* pattern) {
    prepareFigure(option, pattern);
    // The box spans from the current position to corner; the two zeros give it square corners.
    return GpiBox(psHandle, option, Points(&corner), 0, 0);
}

long wPen::Box(wRectl rectangle, wPenDrawOption option, wFillPattern* pattern) {
    MoveTo(rectangle.xLeft, rectangle.yBottom);
    // GpiBox draws through the corner it is given, so the right and top edges are pulled in by 1:
    // 10, 10, 20, 20 is drawn from (10, 10) to (19, 19).
    return Box(wPointl(rectangle.xRight - 1, rectangle.yTop - 1), option, pattern);
}

long wPen::Circle(long radius, wPenDrawOption option, wFillPattern* pattern) {
    prepareFigure(option, pattern);
    // Radius for both p and q gives a circle around the current position; the multiplier of 1.0
    // leaves its size unchanged.
    setArcParams(radius, radius, 0, 0);
    return GpiFullArc(psHandle, option, kUnitMultiplier);
}

long wPen::Ellipse(wPointl a, wPointl b, wPenDrawOption option, wFillPattern* pattern) {
    prepareFigure(option, pattern);
    setArcParams(b.x, a.y, a.x, b.y);
    return GpiFullArc(psHandle, option, kUnitMultiplier);
}

long wPen::Ellipse(long, long, wFixed, wPenDrawOption, wFillPattern*) { return -1; }

// ---- Paths and areas ---------------------------------------------------------------

long wPen::BeginPath() {
    // Lets PaintPath know that the path is still open and has to be ended first.
    inPath = 1;
    return GpiBeginPath(psHandle, kPath);
}

long wPen::EndPath(unsigned long makeClip, wPathClipMode mode) {
    inPath = 0;
    long result = GpiEndPath(psHandle);
    // Only a path that ended successfully becomes a clip path, and the result is then that of the
    // clip call.
    if (result && makeClip) return GpiSetClipPath(psHandle, kPath, mode);
    return result;
}

// SolidMarker is compared by address in PaintPath and is not used as a pattern. The fill mode has
// no effect on an outline.
long wPen::PaintPath() { return PaintPath(SolidMarker(), wDrawOutline, wAlternate); }

// Strokes the path with the area attributes set to a solid fill in the
// pen's colour and mix, and puts them back afterwards.
long wPen::strokeSolid() {
    // GPI strokes a path with the area attributes rather than the line colour, so the pen's colour
    // and mix have to be moved there. The old values must be read before they are replaced, or the
    // current fill pattern would be lost.
    AREABUNDLE saved{};
    GpiQueryAttrs(psHandle, PRIM_AREA, kSolidAreaMask, &saved);
    AREABUNDLE solid{};
    solid.lColor = color;
    solid.usMixMode = static_cast<USHORT>(mix);
    solid.usSet = LCID_DEFAULT;
    solid.usSymbol = PATSYM_SOLID;
    GpiSetAttrs(psHandle, PRIM_AREA, kSolidAreaMask, 0, &solid);
    long result = GpiStrokePath(psHandle, kPath, 0);
    GpiSetAttrs(psHandle, PRIM_AREA, kSolidAreaMask, 0, &saved);
    return result;
}

long wPen::PaintPath(wFillPattern* pattern, wPenDrawOption option, wPathDrawOption mode) {
    // A path can be painted only after it has been ended; no clip is made from it here.
    if (inPath) EndPath(0, wClipAlternate);
    bool solid = pattern == SolidMarker();
    // With a null pattern the area attributes already set in the space are used.
    if (pattern && !solid) pattern->SetAsCurrent();
    switch (option) {
        case wDrawOutline:
            return solid ? strokeSolid() : GpiStrokePath(psHandle, kPath, 0);
        case wDrawOutlineFill:
            // Turns the path into the shape its wide line would cover, which the next call then
            // fills.
            GpiModifyPath(psHandle, kPath, MPATH_STROKE);
            return GpiFillPath(psHandle, kPath, mode);
        case wDrawFill:
            return GpiFillPath(psHandle, kPath, mode);
    }
    return GPI_ERROR;
}

long wPen::BeginArea(unsigned long boundary, wPathDrawOption mode) {
    // The fill mode and the boundary flag share one option word. With boundary set, the outline is
    // drawn as well as the interior.
    return GpiBeginArea(psHandle, static_cast<ULONG>(mode) | (boundary ? BA_BOUNDARY : 0));
}

// Ends the area begun by BeginArea, which is the moment GPI fills the figures drawn in between.
long wPen::PaintArea() { return GpiEndArea(psHandle); }
