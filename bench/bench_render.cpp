// Lines, boxes and areas through the graphics on a memory presentation
// space against the same cairo calls on an image of the same size and
// format: a 200-pel slanted line, a filled 100 x 100 box and a filled
// five-pointed star, each drawn without antialiasing in one colour.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>

#include "ratio.h"

namespace {

// Both sides use this side length; the largest coordinate drawn is the star's 240, so no shape is
// clipped.
constexpr LONG kSide = 256;

// A memory presentation space with a new 256 x 256 24-bit bitmap selected.
class MemoryBitmap {
public:
    // The device context comes first because GPIA_ASSOC ties the presentation space to it at
    // creation. No call is checked here; Ready() reports a missing space or bitmap.
    MemoryBitmap() {
        PSZ data[4] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY")), nullptr, nullptr};
        hdc_ = DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 4, data, 0);
        SIZEL size{0, 0};
        hps_ = GpiCreatePS(0, hdc_, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = kSide;
        header.cy = kSide;
        header.cPlanes = 1;
        header.cBitCount = 24;
        hbm_ = GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps_, hbm_);
        GpiSetColor(hps_, CLR_RED);
    }
    // The bitmap is deselected first, since one still selected in a device context cannot be
    // deleted.
    ~MemoryBitmap() {
        GpiSetBitmap(hps_, 0);
        GpiDeleteBitmap(hbm_);
        GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool Ready() const { return hps_ != 0 && hbm_ != 0; }
    HPS Hps() const { return hps_; }

private:
    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// An image like the bitmap's and a cairo context made on it per drawing,
// as the graphics makes one per call.
class Image {
public:
    Image() : image_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide)) {}
    ~Image() { cairo_surface_destroy(image_); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Each call starts from cairo's default state, so f must set any line width, cap or fill rule
    // itself, and that cost is timed too.
    template <typename F>
    void Draw(F f) {
        cairo_t* cr = cairo_create(image_);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 1, 0, 0);
        f(cr);
        cairo_destroy(cr);
        benchmark::ClobberMemory();
    }

private:
    cairo_surface_t* image_;
};

// Each edge skips a neighbouring corner, so the outline crosses itself and winds twice round the
// middle. Under an even-odd fill the middle stays empty.
const POINTL kStar[] = {{128, 240}, {60, 20}, {230, 160}, {26, 160}, {196, 20}};

void LineTessera(benchmark::State& state) {
    MemoryBitmap bitmap;
    // After SkipWithError the loop below runs no iterations, so no return is needed.
    if (!bitmap.Ready()) state.SkipWithError("no memory bitmap");
    POINTL from{10, 10}, to{210, 110};
    for (auto _ : state) {
        // GpiLine leaves the current position at its end point; without this move the next pass
        // would draw from (210,110) to itself.
        GpiMove(bitmap.Hps(), &from);
        benchmark::DoNotOptimize(GpiLine(bitmap.Hps(), &to));
    }
}

void LineCairo(benchmark::State& state) {
    Image image;
    for (auto _ : state)
        image.Draw([](cairo_t* cr) {
            // The halves put the ends on pel centres, and the square cap extends the stroke half a
            // pel past them to cover the end pels.
            cairo_move_to(cr, 10.5, 10.5);
            cairo_line_to(cr, 210.5, 110.5);
            cairo_set_line_width(cr, 1);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            cairo_stroke(cr);
        });
}

void BoxTessera(benchmark::State& state) {
    MemoryBitmap bitmap;
    if (!bitmap.Ready()) state.SkipWithError("no memory bitmap");
    // Both corners belong to the box: 20 to 119 is 100 pels, matching cairo's width of 100.
    POINTL from{20, 20}, to{119, 119};
    for (auto _ : state) {
        GpiMove(bitmap.Hps(), &from);
        benchmark::DoNotOptimize(GpiBox(bitmap.Hps(), DRO_FILL, &to, 0, 0));
    }
}

void BoxCairo(benchmark::State& state) {
    Image image;
    for (auto _ : state)
        image.Draw([](cairo_t* cr) {
            cairo_rectangle(cr, 20, 20, 100, 100);
            cairo_fill(cr);
        });
}

void AreaTessera(benchmark::State& state) {
    MemoryBitmap bitmap;
    if (!bitmap.Ready()) state.SkipWithError("no memory bitmap");
    POINTL start = kStar[0];
    // The first corner is repeated to close the star, giving five edges.
    POINTL rest[] = {kStar[1], kStar[2], kStar[3], kStar[4], kStar[0]};
    for (auto _ : state) {
        GpiBeginArea(bitmap.Hps(), BA_NOBOUNDARY | BA_ALTERNATE);
        GpiMove(bitmap.Hps(), &start);
        GpiPolyLine(bitmap.Hps(), 5, rest);
        // The calls since GpiBeginArea only collect the outline; the fill happens here.
        benchmark::DoNotOptimize(GpiEndArea(bitmap.Hps()));
    }
}

void AreaCairo(benchmark::State& state) {
    Image image;
    for (auto _ : state)
        image.Draw([](cairo_t* cr) {
            cairo_move_to(cr, kStar[0].x, kStar[0].y);
            for (int i = 1; i < 5; ++i) cairo_line_to(cr, kStar[i].x, kStar[i].y);
            cairo_close_path(cr);
            // Cairo's default winding rule would fill the middle, unlike BA_ALTERNATE.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        });
}

}  // namespace

TSR_BENCH_PAIR("line 200 pels", LineTessera, LineCairo);
TSR_BENCH_PAIR("box 100x100 filled", BoxTessera, BoxCairo);
TSR_BENCH_PAIR("area star filled", AreaTessera, AreaCairo);
