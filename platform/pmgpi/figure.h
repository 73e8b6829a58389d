// What the drawing primitives share: the outline a primitive builds (drawn
// at once, or added to the open path or area), filling figures with the
// area attributes, and turning figures into pels.
//
// Points: a primitive's world point names a pel, so its outline goes
// through the pel's centre in device space (see PointD); a cosmetic line
// through those points covers both end pels.  A figure filled "with its
// boundary" covers the pels inside it and the pels its boundary passes
// through, so a box from (0, 0) to (9, 9) fills pels 0 to 9 both ways.
#ifndef TESSERA_PLATFORM_PMGPI_FIGURE_H
#define TESSERA_PLATFORM_PMGPI_FIGURE_H

#include <new>

#include "internal.h"

namespace tsr::gpi {

// Runs call(ps) under the lock of the live presentation space hps and
// answers its result: fail for a bad handle or when memory runs out
// (recorded).
template <typename T, typename Call>
T Primitive(HPS hps, T fail, Call call) {
    return WithPresSpace(hps, fail, [&](PresSpace& ps) -> T {
        try {
            return call(ps);
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_HEAP_OUT_OF_MEMORY, fail);
        }
    });
}

// A FIXED value (16.16) as a double.
inline double FromFixed(FIXED value) { return value / 65536.0; }

// A primitive's outline.  While a path or an area is open it goes there:
// a line or curve continues the open figure from its end (or starts one at
// the current position), a closed figure (box, full arc) ends the open one
// first.  Otherwise it collects in a shape of its own that Finish draws.
// The world-to-device transform is computed once, here.
class Outline {
public:
    explicit Outline(PresSpace& ps);
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    bool Open() const { return open_ != nullptr; }
    const Matrix& ToDevice() const { return m_; }
    // Lines and curves from the current position on (world points).
    void LineTo(PointD p);
    void CurveTo(PointD c1, PointD c2, PointD p);
    // Starts a figure of its own at p: the open figure ends there.
    void MoveTo(PointD p);
    // Closes the figure just built: a closed figure of its own (the open
    // one's next primitive starts a new figure at the current position).
    void Close();
    // Draws the outline: fills it with the area attributes (with its
    // boundary) and / or strokes it with the line attributes.  Nothing to
    // do inside a path or area.  GPI_OK or GPI_ERROR (recorded).
    LONG Finish(bool fill, bool stroke);

private:
    void Continue();  // the figure continues from the current position

    PresSpace& ps_;
    Matrix m_;          // world to the centres of device pels
    OpenFigure* open_;  // the open path or area, null while drawing
    Shape own_;
    bool ownFigure_ = false;  // own_ has a figure the next line continues
    Shape& shape_;            // open_->shape or own_
};

// The world point of a POINTL.
inline PointD World(POINTL p) { return {double(p.x), double(p.y)}; }
// The nearest POINTL of a world point (the current position after a curve).
POINTL Nearest(PointD p);

// Ends the open figure of an area or path: an area's figures close
// (GpiMove, the end of the area); a path's stay as they are.
void EndFigure(PresSpace& ps);

// How figures are filled: winding or alternate, with their boundary pels
// (BA_INCL, FPATH_INCL, SCP_INCL) or without; figures a path left open are
// closed for the fill.
struct FillRule {
    bool winding = false;
    bool boundary = true;
    bool closeFigures = false;  // a path's figures may be open; an area's never are
};
// Fills shape with the area attributes; false on failure (recorded).
bool FillFigures(PresSpace& ps, const Shape& shape, FillRule rule);
// The same on a canvas of ps, the boundary pels included.
bool FillFigures(Canvas& canvas, const PresSpace& ps, const Shape& shape, FillRule rule);
// The box that holds what shape covers, widened by pad pels; false for a
// shape without points.
bool PaddedBounds(const Shape& shape, double pad, BoxD& out);
// The pels of the device of ps that cover(cr, context) covers, drawing
// shape and reaching at most margin pels past it; false out of memory
// (recorded).  Not while a canvas of ps is open.
bool CoveredPels(const PresSpace& ps, const Shape& shape, double margin, Cover cover,
                 const void* context, Region& out);
template <typename F>
bool PelsCovered(const PresSpace& ps, const Shape& shape, double margin, const F& f, Region& out) {
    return CoveredPels(
        ps, shape, margin, [](cairo_t* cr, const void* c) { (*static_cast<const F*>(c))(cr); }, &f,
        out);
}
// The pels of the device of ps that shape fills.
bool PelsOfFigures(const PresSpace& ps, const Shape& shape, FillRule rule, Region& out);
// Paints pels (device coordinates) with ink; false on failure (recorded).
bool PaintPels(Canvas& canvas, const Ink& ink, const Region& pels);
// The pels of a region as a shape that fills exactly them with its
// boundary (rectangles through the centres of their edge pels).
Shape ShapeOfPels(const Region& pels);

}  // namespace tsr::gpi

#endif
