// Drawing on a presentation space's device: the inks of the attribute
// bundles, the canvas of one drawing call, and painting what a path covers
// with an ink, exactly for every mix and pattern.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <new>

#include "internal.h"

namespace tsr::gpi {
namespace {

// ---- Inks ----------------------------------------------------------------------------

LONG ForegroundMix(USHORT mix) { return mix == FM_DEFAULT ? FM_OVERPAINT : mix; }
LONG BackgroundMix(USHORT mix) { return mix == BM_DEFAULT ? BM_LEAVEALONE : mix; }

// A colour attribute's RGB value; one that the table no longer has (it was
// loaded again since) is drawn in the attribute's default.
ULONG AttributeColour(const PresSpace& ps, LONG colour, bool background) {
    ULONG rgb = 0;
    if (!ResolveColour(ps.attrs.colours, colour, background, rgb))
        ResolveColour(ps.attrs.colours, CLR_DEFAULT, background, rgb);
    return rgb;
}

template <typename Bundle>
Ink BundleInk(const PresSpace& ps, const Bundle& bundle) {
    Ink ink;
    ink.rgb = AttributeColour(ps, bundle.lColor, false);
    ink.mix = ForegroundMix(bundle.usMixMode);
    ink.backRgb = AttributeColour(ps, bundle.lBackColor, true);
    ink.backMix = BackgroundMix(bundle.usBackMixMode);
    return ink;
}

LONG ClampToLong(double v) {
    if (!(v > -2147483648.0)) return LONG(-2147483647 - 1);
    if (!(v < 2147483647.0)) return 2147483647;
    return static_cast<LONG>(std::lround(v));
}

// The area's pattern: a bitmap's when the pattern set names a bitmap, else
// a shade of the default set (a font named as the pattern set draws as the
// default set).
Pattern AreaPattern(const PresSpace& ps) {
    const AREABUNDLE& area = ps.attrs.area;
    if (area.usSet != LCID_DEFAULT) {
        auto found = ps.setIds.find(area.usSet);
        Pattern pattern;
        if (found != ps.setIds.end() && found->second.kind == SetId::Kind::Bitmap &&
            BitmapPattern(found->second.bitmap, pattern))
            return pattern;
    }
    return ShadePattern(area.usSymbol);
}

// ---- Painting ------------------------------------------------------------------------

void SetSource(cairo_t* cr, ULONG rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

bool LeavesAlone(LONG mix) {
    return mix == FM_LEAVEALONE || mix == BM_SRCTRANSPARENT || mix == BM_DESTTRANSPARENT;
}

// Whether painting with ink can change no pel.
bool ChangesNothing(const Ink& ink) {
    const bool foreground = !ink.pattern.Blank() && !LeavesAlone(ink.mix);
    const bool background = !ink.pattern.solid && !LeavesAlone(ink.backMix);
    return !foreground && !background;
}

// Whether ink paints the plain colour over what it covers: then cairo
// draws it straight onto the target.
bool Overpaints(const Ink& ink) { return ink.pattern.solid && ink.mix == FM_OVERPAINT; }

// The pels a paint may change: the clip's box, within bounds (widened by
// a pel for rounding) when they are given.  Empty when they miss.
RECTL PaintBox(const Canvas& canvas, const BoxD* bounds) {
    RECTL box = canvas.Clip().Box();
    if (!bounds) return box;
    auto within = [](double v, LONG low, LONG high) {
        return static_cast<LONG>(std::clamp(v, double(low), double(high)));
    };
    const RECTL clip = box;
    box.xLeft = within(std::floor(bounds->low.x) - 1, clip.xLeft, clip.xRight);
    box.yBottom = within(std::floor(bounds->low.y) - 1, clip.yBottom, clip.yTop);
    box.xRight = within(std::ceil(bounds->high.x) + 1, clip.xLeft, clip.xRight);
    box.yTop = within(std::ceil(bounds->high.y) + 1, clip.yBottom, clip.yTop);
    return box;
}

// Limits cr (device space) to the rectangles of clip that meet box.
void ClipTo(cairo_t* cr, const Region& clip, const RECTL& box) {
    for (const RECTL& r : clip.Rects()) {
        if (r.xRight <= box.xLeft || r.xLeft >= box.xRight || r.yTop <= box.yBottom ||
            r.yBottom >= box.yTop)
            continue;
        cairo_rectangle(cr, r.xLeft, r.yBottom, double(r.xRight) - r.xLeft,
                        double(r.yTop) - r.yBottom);
    }
    cairo_clip(cr);
}

// v within the pattern's period, so that far reference points cannot
// overflow.
LONG Within(int64_t v, LONG period) { return static_cast<LONG>(v % period); }

// Mixes ink into the pels of box that mask (box's pels, rows from the top)
// covers by half or more.
void MixCovered(const Canvas& canvas, const Ink& ink, cairo_surface_t* mask, const RECTL& box) {
    cairo_surface_t* image = canvas.Image();
    cairo_surface_flush(image);
    unsigned char* pels = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* cover = cairo_image_surface_get_data(mask);
    const int coverStride = cairo_image_surface_get_stride(mask);
    const Pattern& pattern = ink.pattern;
    const bool colourPattern = pattern.image && pattern.image->colour;
    const LONG cx = pattern.image ? pattern.image->cx : 8,
               cy = pattern.image ? pattern.image->cy : 8;
    const int64_t left = int64_t{box.xLeft} - ink.reference.x;
    int column = 0, top = 0;
    canvas.PelAt(box.xLeft, box.yTop - 1, column, top);
    const LONG width = box.xRight - box.xLeft, height = box.yTop - box.yBottom;
    for (LONG r = 0; r < height; ++r) {
        const LONG y = box.yTop - 1 - r;
        const unsigned char* coverRow = cover + static_cast<ptrdiff_t>(r) * coverStride;
        auto* row =
            reinterpret_cast<uint32_t*>(pels + static_cast<ptrdiff_t>(top + r) * stride) + column;
        for (LONG c = 0; c < width; ++c) {
            if (coverRow[c] < 0x80) continue;
            const LONG px = Within(left + c, cx), py = Within(int64_t{y} - ink.reference.y, cy);
            const bool foreground = pattern.Foreground(px, py);
            const LONG mix = foreground ? ink.mix : ink.backMix;
            if (LeavesAlone(mix)) continue;
            const ULONG source = !foreground     ? ink.backRgb
                                 : colourPattern ? pattern.Colour(px, py)
                                                 : ink.rgb;
            row[c] = 0xFF000000u | MixPel(mix, source, row[c] & 0xFFFFFF);
        }
    }
    cairo_surface_mark_dirty_rectangle(image, column, top, width, height);
}

// The general path: the coverage is drawn into a mask of box, then each
// covered pel is mixed.
bool PaintExact(Canvas& canvas, const Ink& ink, Cover cover, const void* context,
                const RECTL& box) {
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, box.xRight - box.xLeft, box.yTop - box.yBottom);
    cairo_t* cr = cairo_create(mask);
    const bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (made) {
        cairo_translate(cr, -box.xLeft, box.yTop);
        cairo_scale(cr, 1, -1);
        if (canvas.Clip().Rects().size() > 1) ClipTo(cr, canvas.Clip(), box);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cover(cr, context);
        cairo_surface_flush(mask);
        MixCovered(canvas, ink, mask, box);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
    return made || Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
}

// ---- Strokes and fills -----------------------------------------------------------------

// A shape's bounds widened by pad; false for a shape without points.
bool PaddedBounds(const Shape& shape, double pad, BoxD& out) {
    if (!shape.Bounds(out.low, out.high)) return false;
    out.low = PointD{out.low.x - pad, out.low.y - pad};
    out.high = PointD{out.high.x + pad, out.high.y + pad};
    return true;
}

// The line types as runs of pels, on and off in turn; a cosmetic line of
// width w repeats each run w times.
struct Dashes {
    int count;
    double runs[6];
};
bool LineDashes(USHORT type, Dashes& out) {
    switch (type) {
        case LINETYPE_DOT:
            out = {2, {1, 2}};
            return true;
        case LINETYPE_SHORTDASH:
            out = {2, {4, 2}};
            return true;
        case LINETYPE_DASHDOT:
            out = {4, {6, 2, 1, 2}};
            return true;
        case LINETYPE_DOUBLEDOT:
            out = {4, {1, 2, 1, 4}};
            return true;
        case LINETYPE_LONGDASH:
            out = {2, {8, 2}};
            return true;
        case LINETYPE_DASHDOUBLEDOT:
            out = {6, {6, 2, 1, 2, 1, 2}};
            return true;
        case LINETYPE_ALTERNATE:
            out = {2, {1, 1}};
            return true;
        default:
            return false;  // solid
    }
}

// The cosmetic width in pels: LINEWIDTH_NORMAL (and the default) one,
// LINEWIDTH_THICK two, other multipliers rounded.
constexpr double kMaxCosmeticWidth = 255;
double CosmeticWidth(FIXED width) {
    return std::clamp(std::round(width / 65536.0), 1.0, kMaxCosmeticWidth);
}

struct CosmeticStroke {
    const Shape* shape;
    double width;
    Dashes dashes;
    bool dashed;
};

// Each figure is lengthened by half a pel at its open ends, so that flat
// ends take in both end pels; ties of pel centres on the edges of the
// stroke go to the pels above and to the right.
constexpr double kTieBreak = 1.0 / 64;
void CoverCosmetic(cairo_t* cr, const void* context) {
    const auto& stroke = *static_cast<const CosmeticStroke*>(context);
    cairo_translate(cr, kTieBreak, kTieBreak);
    stroke.shape->ReplayLengthened(cr, 0.5);
    cairo_set_line_width(cr, stroke.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 2);
    if (stroke.dashed) {
        double runs[6];
        for (int i = 0; i < stroke.dashes.count; ++i)
            runs[i] = stroke.dashes.runs[i] * stroke.width;
        cairo_set_dash(cr, runs, stroke.dashes.count, 0);
    }
    cairo_stroke(cr);
}

struct WideStroke {
    const Shape* shape;
    cairo_matrix_t pen;  // world to device, without the translation
    double width;        // world units
    cairo_line_cap_t cap;
    cairo_line_join_t join;
};

// The path is replayed in device space and stroked with the pen of the
// world transform, so the width follows the transform both ways.
void CoverWide(cairo_t* cr, const void* context) {
    const auto& stroke = *static_cast<const WideStroke*>(context);
    stroke.shape->Replay(cr);
    cairo_transform(cr, &stroke.pen);
    cairo_set_line_width(cr, stroke.width);
    cairo_set_line_cap(cr, stroke.cap);
    cairo_set_line_join(cr, stroke.join);
    cairo_stroke(cr);
}

cairo_line_cap_t LineCap(USHORT end) {
    switch (end) {
        case LINEEND_SQUARE:
            return CAIRO_LINE_CAP_SQUARE;
        case LINEEND_ROUND:
            return CAIRO_LINE_CAP_ROUND;
        default:
            return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t LineJoin(USHORT join) {
    switch (join) {
        case LINEJOIN_ROUND:
            return CAIRO_LINE_JOIN_ROUND;
        case LINEJOIN_MITRE:
            return CAIRO_LINE_JOIN_MITER;
        default:
            return CAIRO_LINE_JOIN_BEVEL;
    }
}

// cairo's default mitre limit: a mitre reaches at most this many half
// widths from its corner.
constexpr double kMitreReach = 10;

struct Fill {
    const Shape* shape;
    cairo_fill_rule_t rule;
};

void CoverFill(cairo_t* cr, const void* context) {
    const auto& fill = *static_cast<const Fill*>(context);
    fill.shape->Replay(cr);
    cairo_set_fill_rule(cr, fill.rule);
    cairo_fill(cr);
}

}  // namespace

Ink LineInk(const PresSpace& ps) { return BundleInk(ps, ps.attrs.line); }
Ink CharInk(const PresSpace& ps) { return BundleInk(ps, ps.attrs.chars); }
Ink MarkerInk(const PresSpace& ps) { return BundleInk(ps, ps.attrs.marker); }
Ink ImageInk(const PresSpace& ps) { return BundleInk(ps, ps.attrs.image); }

Ink AreaInk(const PresSpace& ps) {
    Ink ink = BundleInk(ps, ps.attrs.area);
    ink.pattern = AreaPattern(ps);
    if (ink.pattern.solid) return ink;
    const POINTL ref = ps.attrs.area.ptlRefPoint;
    const PointD at = WorldToDevice(ps).Apply(PointD{double(ref.x), double(ref.y)});
    ink.reference = POINTL{ClampToLong(at.x), ClampToLong(at.y)};
    return ink;
}

// ---- Canvas --------------------------------------------------------------------------

void CanvasCache::Release() {
    if (cr_) cairo_destroy(cr_);
    cr_ = nullptr;
    image_ = nullptr;
    clip_.Clear();
}

Canvas::Canvas(PresSpace& ps) : cache_(ps.canvasCache) {
    try {
        open_ = Open(ps);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    }
}

// The pels are reached when they are first needed; the size is the
// target's until then.
bool Canvas::Open(PresSpace& ps) {
    DrawTarget target;
    if (!ps.dc) return false;  // not associated: nowhere
    if (!ps.dc->Target(ps.handle, target)) {
        failed_ = true;
        return false;
    }
    if (target.clip.Empty()) return false;
    clip_ = std::move(target.clip);
    origin_ = target.origin;
    surface_ = target.surface;
    bitmap_ = surface_ ? 0 : target.bitmap;
    if (!surface_ && !bitmap_) return false;
    width_ = target.size.cx;
    height_ = target.size.cy;
    if (origin_.x || origin_.y) clip_.Offset(-origin_.x, -origin_.y);
    Bound(width_, height_);
    return NarrowClip(ps);
}

// Keeps the clip within an image of cx x cy pels.
void Canvas::Bound(LONG cx, LONG cy) const {
    const RECTL image{-origin_.x, -origin_.y, cx - origin_.x, cy - origin_.y};
    const RECTL box = clip_.Box();
    if (box.xLeft < image.xLeft || box.yBottom < image.yBottom || box.xRight > image.xRight ||
        box.yTop > image.yTop)
        clip_.Intersect(Region(image));
}

// The graphics field is in page coordinates and includes all four edges:
// its device box is the box of its corners, the upper-right one a page
// unit beyond, on the device.
bool Canvas::NarrowClip(const PresSpace& ps) {
    if (ps.clipRegion != 0) clip_.Intersect(ps.clipPels);
    if (ps.attrs.clipPathSet) clip_.Intersect(ps.attrs.clipPath);
    if (ps.graphicsFieldSet) {
        const Matrix page = PageToDevice(ps);
        const RECTL& f = ps.graphicsField;
        const PointD p = page.Apply(PointD{double(f.xLeft), double(f.yBottom)});
        const PointD q = page.Apply(PointD{double(f.xRight) + 1, double(f.yTop) + 1});
        clip_.Intersect(
            Region(RECTL{ClampToLong(std::fmin(p.x, q.x)), ClampToLong(std::fmin(p.y, q.y)),
                         ClampToLong(std::fmax(p.x, q.x)), ClampToLong(std::fmax(p.y, q.y))}));
    }
    return !clip_.Empty();
}

// A target resized since it was read keeps the clip within its new size;
// a surface that has gone draws nowhere.
bool Canvas::Begin() const {
    if (!open_) return false;
    if (cr_) return true;
    if (!Hold()) return false;
    const int cx = cairo_image_surface_get_width(image_),
              cy = cairo_image_surface_get_height(image_);
    if (cx != width_ || cy != height_) {
        width_ = cx;
        height_ = cy;
        try {
            Bound(cx, cy);
        } catch (const std::bad_alloc&) {
            clip_.Clear();
        }
    }
    return !clip_.Empty() && MakeCr();
}

// The surface between the driver's BeginDrawing and EndDrawing, or the
// bitmap under its lock.
bool Canvas::Hold() const {
    if (surface_) {
        image_ = display::TheDriver().beginDrawing(surface_);
        drawing_ = image_ != nullptr;
        return drawing_;
    }
    try {
        BitmapAccess access = AccessBitmap(bitmap_);
        if (!access.image) return false;
        bitmapHold_ = std::move(access.hold);
        image_ = access.image;
        return true;
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, false);
    }
}

// A bitmap's context is kept in the space's cache for the next call; each
// use starts from the state it was made with (saved here, restored by
// Pause).
bool Canvas::MakeCr() const {
    if (!surface_ && CachedCr()) return true;
    cr_ = cairo_create(image_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        cr_ = nullptr;
        return false;
    }
    cairo_matrix_t device;
    cairo_matrix_init(&device, 1, 0, 0, -1, origin_.x, double(height_) - origin_.y);
    cairo_set_matrix(cr_, &device);
    if (!CoversImage()) ClipTo(cr_, clip_, clip_.Box());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    if (surface_) return true;
    cache_.Release();
    try {
        cache_.clip_ = clip_;
    } catch (const std::bad_alloc&) {
        return true;  // not kept: Pause destroys it
    }
    cache_.cr_ = cr_;
    cache_.image_ = image_;
    cache_.origin_ = origin_;
    cairo_save(cr_);
    return true;
}

// The cached context serves while it was made for this image, origin and
// clip; the reference it holds keeps another image from taking its
// image's address.  One that has failed is replaced.
bool Canvas::CachedCr() const {
    const CanvasCache& cache = cache_;
    if (!cache.cr_ || cache.image_ != image_ || cache.origin_.x != origin_.x ||
        cache.origin_.y != origin_.y || !(cache.clip_ == clip_))
        return false;
    if (cairo_status(cache.cr_) != CAIRO_STATUS_SUCCESS) return false;
    cr_ = cache.cr_;
    cairo_new_path(cr_);
    cairo_save(cr_);
    return true;
}

// Whether the clip is the whole image: then the image's own bounds clip.
bool Canvas::CoversImage() const {
    const std::vector<RECTL>& rects = clip_.Rects();
    if (rects.size() != 1) return false;
    const RECTL& r = rects.front();
    return r.xLeft == -origin_.x && r.yBottom == -origin_.y && r.xRight == width_ - origin_.x &&
           r.yTop == height_ - origin_.y;
}

void Canvas::Pause() {
    if (cr_ && cr_ == cache_.cr_)
        cairo_restore(cr_);
    else if (cr_)
        cairo_destroy(cr_);
    cr_ = nullptr;
    if (!image_) return;
    cairo_surface_flush(image_);
    image_ = nullptr;
    if (drawing_) display::TheDriver().endDrawing(surface_);
    drawing_ = false;
    if (bitmapHold_.owns_lock()) bitmapHold_.unlock();
}

// What was drawn on a surface is presented once the drawing has ended.
Canvas::~Canvas() {
    Pause();
    if (!surface_ || touched_.xRight <= touched_.xLeft || touched_.yTop <= touched_.yBottom) return;
    const RECTL at{touched_.xLeft + origin_.x, touched_.yBottom + origin_.y,
                   touched_.xRight + origin_.x, touched_.yTop + origin_.y};
    display::TheDriver().present(surface_, at);
}

bool Canvas::PelAt(LONG x, LONG y, int& column, int& row) const {
    const int64_t sx = int64_t{x} + origin_.x, sy = int64_t{y} + origin_.y;
    if (!Begin() || sx < 0 || sy < 0 || sx >= width_ || sy >= height_) return false;
    column = static_cast<int>(sx);
    row = static_cast<int>(height_ - 1 - sy);
    return true;
}

void Canvas::Touch(const RECTL& box) {
    const RECTL clip = clip_.Box();
    const RECTL r{std::max(box.xLeft, clip.xLeft), std::max(box.yBottom, clip.yBottom),
                  std::min(box.xRight, clip.xRight), std::min(box.yTop, clip.yTop)};
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return;
    if (touched_.xRight <= touched_.xLeft || touched_.yTop <= touched_.yBottom) {
        touched_ = r;
        return;
    }
    touched_ = RECTL{std::min(touched_.xLeft, r.xLeft), std::min(touched_.yBottom, r.yBottom),
                     std::max(touched_.xRight, r.xRight), std::max(touched_.yTop, r.yTop)};
}

// ---- Painting ------------------------------------------------------------------------

namespace {

// The overpaint path draws straight onto the target.
bool PaintOn(Canvas& canvas, const Ink& ink, Cover cover, const void* context, const BoxD* bounds) {
    if (ChangesNothing(ink)) return true;
    const RECTL box = PaintBox(canvas, bounds);
    if (box.xRight <= box.xLeft || box.yTop <= box.yBottom) return true;
    canvas.Touch(box);
    if (!Overpaints(ink)) return PaintExact(canvas, ink, cover, context, box);
    cairo_t* cr = canvas.Cr();
    SetSource(cr, ink.rgb);
    cover(cr, context);
    return true;
}

}  // namespace

bool Paint(Canvas& canvas, const Ink& ink, Cover cover, const void* context, const BoxD* bounds) {
    if (!canvas.Ready()) return !canvas.Failed();
    const bool painted = PaintOn(canvas, ink, cover, context, bounds);
    canvas.Pause();
    return painted;
}

bool Paint(PresSpace& ps, const Ink& ink, Cover cover, const void* context, const BoxD* bounds) {
    Canvas canvas(ps);
    return Paint(canvas, ink, cover, context, bounds);
}

bool StrokeShape(Canvas& canvas, const PresSpace& ps, const Shape& shape) {
    const LINEBUNDLE& line = ps.attrs.line;
    CosmeticStroke stroke{&shape, CosmeticWidth(line.fxWidth), {}, false};
    if (line.usType == LINETYPE_INVISIBLE) return true;
    stroke.dashed = LineDashes(line.usType, stroke.dashes);
    BoxD bounds;
    if (!PaddedBounds(shape, stroke.width * 2 + 1, bounds)) return true;
    return Paint(canvas, LineInk(ps), CoverCosmetic, &stroke, &bounds);
}

bool StrokeShape(PresSpace& ps, const Shape& shape) {
    Canvas canvas(ps);
    return StrokeShape(canvas, ps, shape);
}

// A geometric width of 0 (or a transform that flattens the pen) strokes
// the thinnest line: one pel.
bool StrokeWide(PresSpace& ps, const Shape& shape) {
    const LINEBUNDLE& line = ps.attrs.line;
    const Matrix world = WorldToDevice(ps);
    Matrix inverse;
    WideStroke stroke{
        &shape, {}, double(line.lGeomWidth), LineCap(line.usEnd), LineJoin(line.usJoin)};
    cairo_matrix_init(&stroke.pen, world.a, world.b, world.c, world.d, 0, 0);
    if (stroke.width <= 0 || !world.Invert(inverse)) {
        cairo_matrix_init_identity(&stroke.pen);
        stroke.width = 1;
    }
    const double reach = std::fmax(std::fabs(stroke.pen.xx) + std::fabs(stroke.pen.xy),
                                   std::fabs(stroke.pen.yx) + std::fabs(stroke.pen.yy)) *
                         stroke.width * (stroke.join == CAIRO_LINE_JOIN_MITER ? kMitreReach : 1);
    BoxD bounds;
    if (!PaddedBounds(shape, reach + 1, bounds)) return true;
    return Paint(ps, AreaInk(ps), CoverWide, &stroke, &bounds);
}

bool FillShape(Canvas& canvas, const PresSpace& ps, const Shape& shape, bool winding) {
    const Fill fill{&shape, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD};
    BoxD bounds;
    if (!PaddedBounds(shape, 1, bounds)) return true;
    return Paint(canvas, AreaInk(ps), CoverFill, &fill, &bounds);
}

bool FillShape(PresSpace& ps, const Shape& shape, bool winding) {
    Canvas canvas(ps);
    return FillShape(canvas, ps, shape, winding);
}

// A figure inside an open area joins it whatever the area's boundary
// option: the area draws its boundary when it ends.
LONG DrawShape(PresSpace& ps, const Shape& outline, bool fill, bool stroke) {
    try {
        OpenFigure* open = ps.path.open ? &ps.path : ps.area.open ? &ps.area : nullptr;
        if (open) {
            open->shape.Append(outline);
            return GPI_OK;
        }
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_HEAP_OUT_OF_MEMORY, LONG{GPI_ERROR});
    }
    Canvas canvas(ps);
    if (fill && !FillShape(canvas, ps, outline, false)) return GPI_ERROR;
    if (stroke && !StrokeShape(canvas, ps, outline)) return GPI_ERROR;
    return GPI_OK;
}

// The window manager draws through the same canvas as the graphics.
bool DrawOn(HPS hps, DrawFunction draw, void* context) {
    return WithPresSpace(hps, false, [&](PresSpace& ps) {
        Canvas canvas(ps);
        if (!canvas.Ready()) return !canvas.Failed();
        canvas.Touch(canvas.Clip().Box());
        draw(canvas.Cr(), context);
        return true;
    });
}

}  // namespace tsr::gpi
