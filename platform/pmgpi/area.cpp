// Areas: the figures drawn between GpiBeginArea and GpiEndArea (each
// GpiMove starts one, each closes by itself) are filled when the area ends.
#include "figure.h"

using namespace tsr::gpi;

namespace {

constexpr ULONG kAreaOptions = BA_BOUNDARY | BA_WINDING | BA_EXCL;

}  // namespace

// The first figure starts at the current position.  An area does not open
// inside a path.
extern "C" BOOL APIENTRY GpiBeginArea(HPS hps, ULONG flOptions) {
    if (flOptions & ~kAreaOptions) return Refuse(PMERR_INV_AREA_CONTROL, BOOL{FALSE});
    return Primitive(hps, BOOL{FALSE}, [&](PresSpace& ps) -> BOOL {
        if (ps.area.open) return Refuse(PMERR_ALREADY_IN_AREA, BOOL{FALSE});
        if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, BOOL{FALSE});
        ps.area.open = true;
        ps.area.options = flOptions;
        ps.area.figure = false;
        ps.area.shape.Clear();
        return TRUE;
    });
}

// Fills the figures with the area attributes (winding or alternate, their
// boundary pels with BA_INCL), then with BA_BOUNDARY strokes them with the
// line attributes.
extern "C" LONG APIENTRY GpiEndArea(HPS hps) {
    return Primitive(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) -> LONG {
        if (!ps.area.open) return Refuse(PMERR_NOT_IN_AREA, LONG{GPI_ERROR});
        EndFigure(ps);
        const ULONG options = ps.area.options;
        const Shape figures = std::move(ps.area.shape);
        ps.area = OpenFigure{};
        if (figures.Empty()) return GPI_OK;
        const FillRule rule{(options & BA_WINDING) != 0, (options & BA_EXCL) == 0, false};
        bool drawn = FillFigures(ps, figures, rule);
        drawn = drawn && (!(options & BA_BOUNDARY) || StrokeShape(ps, figures));
        return drawn ? GPI_OK : GPI_ERROR;
    });
}
