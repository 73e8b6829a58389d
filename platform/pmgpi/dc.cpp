// Drawing on a device context: the surface, origin and clip that the
// space's context gives, narrowed by the space's clip region.
#include <cairo.h>
#include <new>

#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

// The target of hps and its clip region's handle, read under its lock.
bool ReadTarget(HPS hps, DrawTarget& target, HRGN& clipRegion) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) {
        clipRegion = ps.clipRegion;
        return ps.dc->Target(hps, target);
    });
}

// Limits cr to the pels of clip (surface coordinates) on a surface cy pels
// high.
void ClipTo(cairo_t* cr, const Region& clip, LONG cy) {
    for (const RECTL& rect : clip.Rects())
        cairo_rectangle(cr, rect.xLeft, static_cast<double>(cy) - rect.yTop,
                        static_cast<double>(rect.xRight) - rect.xLeft,
                        static_cast<double>(rect.yTop) - rect.yBottom);
    cairo_clip(cr);
}

void Draw(cairo_surface_t* image, const DrawTarget& target, DrawFunction draw, void* context) {
    cairo_t* cr = cairo_create(image);
    ClipTo(cr, target.clip, target.size.cy);
    cairo_translate(cr, target.origin.x, static_cast<double>(target.size.cy) - target.origin.y);
    cairo_scale(cr, 1, -1);
    draw(cr, context);
    cairo_destroy(cr);
    cairo_surface_flush(image);
}

}  // namespace

// The clip region is read outside the space's lock (no region call runs
// under it); while it is a clip region its pels cannot change.
bool DrawOn(HPS hps, DrawFunction draw, void* context) {
    try {
        DrawTarget target;
        HRGN clipRegion = 0;
        if (!ReadTarget(hps, target, clipRegion)) return false;
        if (clipRegion != 0) {
            Region clip;
            if (!ReadRegion(clipRegion, clip)) return false;
            clip.Offset(target.origin.x, target.origin.y);
            target.clip.Intersect(clip);
        }
        if (target.clip.Empty()) return true;
        {
            display::Drawing drawing(target.surface);
            if (!drawing.Image()) return true;  // the surface has just gone
            Draw(drawing.Image(), target, draw, context);
        }
        display::TheDriver().present(target.surface, target.clip.Box());
        return true;
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return false;
    }
}

}  // namespace tsr::gpi
