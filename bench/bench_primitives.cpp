// Drawing primitives against the cairo calls that draw the same pels: a
// line (GpiMove and GpiLine against a move, a line and a stroke), a filled
// box (GpiBox against a rectangle filled) and an area of a triangle
// (GpiBeginArea, three lines, GpiEndArea against a polygon filled and its
// boundary stroked), all on a 256 x 256 bitmap of a memory context.  The
// cairo side draws on an image of the same size with antialiasing off, as
// the platform does.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "ratio.h"

namespace {

constexpr LONG kSize = 256;

// A memory context with a space and a bitmap selected.
class MemorySpace {
public:
    MemorySpace() {
        PSZ data[4] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY")), nullptr, nullptr};
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 4, data, 0);
        SIZEL size{0, 0};
        hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = kSize;
        header.cy = kSize;
        header.cPlanes = 1;
        header.cBitCount = 24;
        hbm_ = GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps_, hbm_);
    }
    ~MemorySpace() {
        GpiSetBitmap(hps_, 0);
        GpiDeleteBitmap(hbm_);
        GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }
    MemorySpace(const MemorySpace&) = delete;
    MemorySpace& operator=(const MemorySpace&) = delete;

    HPS Hps() const { return hps_; }

private:
    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// An image of the same size with its cairo context, as the platform sets
// it up: y upwards, antialiasing off.
class CairoImage {
public:
    CairoImage() {
        image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
        cr_ = cairo_create(image_);
        cairo_translate(cr_, 0, kSize);
        cairo_scale(cr_, 1, -1);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr_, 1, 0, 0);
    }
    ~CairoImage() {
        cairo_destroy(cr_);
        cairo_surface_destroy(image_);
    }
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;

    cairo_t* Cr() const { return cr_; }

private:
    cairo_surface_t* image_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The i-th of a few different places, so no call repeats the last.
LONG Shift(int64_t i) { return static_cast<LONG>(i % 64); }

void LineOurs(benchmark::State& state) {
    MemorySpace space;
    int64_t i = 0;
    for (auto _ : state) {
        const LONG d = Shift(i++);
        POINTL from{10 + d, 20}, to{180 + d, 200};
        GpiMove(space.Hps(), &from);
        GpiLine(space.Hps(), &to);
    }
}

void LineCairo(benchmark::State& state) {
    CairoImage image;
    cairo_t* cr = image.Cr();
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    int64_t i = 0;
    for (auto _ : state) {
        const double d = Shift(i++);
        cairo_move_to(cr, 10.5 + d, 20.5);
        cairo_line_to(cr, 180.5 + d, 200.5);
        cairo_stroke(cr);
    }
}

void BoxOurs(benchmark::State& state) {
    MemorySpace space;
    int64_t i = 0;
    for (auto _ : state) {
        const LONG d = Shift(i++);
        POINTL from{10 + d, 10}, to{150 + d, 200};
        GpiMove(space.Hps(), &from);
        GpiBox(space.Hps(), DRO_FILL, &to, 0, 0);
    }
}

void BoxCairo(benchmark::State& state) {
    CairoImage image;
    cairo_t* cr = image.Cr();
    int64_t i = 0;
    for (auto _ : state) {
        const double d = Shift(i++);
        cairo_rectangle(cr, 10 + d, 10, 141, 191);
        cairo_fill(cr);
    }
}

void AreaOurs(benchmark::State& state) {
    MemorySpace space;
    int64_t i = 0;
    for (auto _ : state) {
        const LONG d = Shift(i++);
        POINTL start{10 + d, 10};
        POINTL points[] = {{150 + d, 30}, {80 + d, 200}, {10 + d, 10}};
        GpiBeginArea(space.Hps(), BA_NOBOUNDARY | BA_ALTERNATE);
        GpiMove(space.Hps(), &start);
        GpiPolyLine(space.Hps(), 3, points);
        GpiEndArea(space.Hps());
    }
}

// The area's pels: the polygon's inside and its boundary.
void AreaCairo(benchmark::State& state) {
    CairoImage image;
    cairo_t* cr = image.Cr();
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    int64_t i = 0;
    for (auto _ : state) {
        const double d = Shift(i++);
        cairo_move_to(cr, 10.5 + d, 10.5);
        cairo_line_to(cr, 150.5 + d, 30.5);
        cairo_line_to(cr, 80.5 + d, 200.5);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
}

}  // namespace

TSR_BENCH_PAIR("line", LineOurs, LineCairo);
TSR_BENCH_PAIR("filled box", BoxOurs, BoxCairo);
TSR_BENCH_PAIR("area", AreaOurs, AreaCairo);
