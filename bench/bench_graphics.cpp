// Drawing through the platform's graphics calls against the same drawing
// made with cairo directly: lines, filled boxes, areas, a bit-block transfer
// of a 256 x 256 24-bit bitmap and a line of text, each onto a 512 x 512
// 24-bit image (a memory presentation space with a bitmap selected on our
// side, a cairo image surface and one context on theirs), without
// antialiasing on both.  Region unions and intersections against pixman's
// regions.  GpiQueryFonts: its first call is timed once at start (it builds
// the font cache) and printed; later calls are measured against a copy of
// the same metrics out of a vector.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pixman.h>
#include <random>
#include <vector>

#include "ratio.h"

namespace {

// Draws one fixed set of random figures through both libraries, so that the two functions of a
// drawing pair work on the same coordinates. Each of them sets up its images before its loop, and
// an iteration draws a whole batch onto an image that is not cleared in between. The platform
// counts y upwards and cairo downwards: RawCairo turns its axis over, while the cairo bitmap and
// text functions use a plain context and convert y themselves. The first font query runs during
// static initialisation, ahead of the benchmarks.
constexpr int kSide = 512;
// Figures per iteration; the bitmap and text loops draw a tenth of it, 10. Both sides of a pair
// must use the same count, or their times can no longer be compared.
constexpr int kBatch = 100;

// The same random figures for both sides.
struct Figures {
    // Four points for each figure of a batch, 400 in all. Areas use points 4i to 4i + 3; lines and
    // boxes use 2i and 2i + 1 and so stop at point 199.
    std::vector<POINTL> points;
    Figures() {
        // The fixed seed also repeats the figures from run to run, so that times of different runs
        // can be compared.
        std::mt19937 random(7);
        std::uniform_int_distribution<LONG> coordinate(0, kSide - 1);
        for (int i = 0; i < 4 * kBatch; ++i)
            points.push_back({coordinate(random), coordinate(random)});
    }
};
// Built on first use and then shared, so callers do not depend on the order in which static
// objects are initialised.
const Figures& TheFigures() {
    static const Figures figures;
    return figures;
}

// A memory presentation space in pels with a 512 x 512 24-bit bitmap.
class MemoryPs {
public:
    explicit MemoryPs(LONG side = kSide) {
        hab_ = WinInitialize(0);
        hdc_ = DevOpenDC(hab_, OD_MEMORY, tsr::Psz("*"), 0, nullptr, NULLHANDLE);
        SIZEL page{0, 0};
        hps_ = GpiCreatePS(hab_, hdc_, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = static_cast<ULONG>(side);
        header.cy = static_cast<ULONG>(side);
        header.cPlanes = 1;
        header.cBitCount = 24;
        hbm_ = GpiCreateBitmap(hps_, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps_, hbm_);
        if (!hps_ || !hbm_) std::fprintf(stderr, "bench_graphics: no memory presentation space\n");
    }
    // The bitmap is deselected before it is deleted, since a selected one cannot be deleted, and
    // the presentation space goes before the device context it is associated with.
    ~MemoryPs() {
        GpiSetBitmap(hps_, NULLHANDLE);
        GpiDeleteBitmap(hbm_);
        GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }
    MemoryPs(const MemoryPs&) = delete;
    MemoryPs& operator=(const MemoryPs&) = delete;

    HPS Hps() const { return hps_; }

private:
    HAB hab_ = 0;
    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

// A cairo image of the same size with one context, drawing as our side does.
class RawCairo {
public:
    // surface_ is declared before cr_ and is therefore initialised first, which cairo_create
    // relies on here.
    explicit RawCairo(int side = kSide)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side)),
          cr_(cairo_create(surface_)) {
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr_, 1);
        // Together these map a y of v to side - v: with a side of 512, the centre of the lowest
        // row, 0.5, lands on 511.5 from the top. The translation must come first; after the scale
        // it would move the drawing off the image.
        cairo_translate(cr_, 0, side);
        cairo_scale(cr_, 1, -1);
    }
    ~RawCairo() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    RawCairo(const RawCairo&) = delete;
    RawCairo& operator=(const RawCairo&) = delete;

    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Takes red from bit 0 and green from bit 1 of i, so the colour changes with each figure and
// repeats after four, like 1 + (i & 3) on the other side. For i = 2 red is 0 and green is 1.
void SetColour(cairo_t* cr, int i) {
    cairo_set_source_rgb(cr, (i & 1) ? 1 : 0, (i & 2) ? 1 : 0, 0.5);
}

// ---- Lines ---------------------------------------------------------------------------

void LinesTessera(benchmark::State& state) {
    MemoryPs ps;
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            GpiSetColor(ps.Hps(), 1 + (i & 3));
            // GpiMove sets the current position, from which GpiLine draws to the second point. The
            // casts are there because the calls take pointers to non-const points, while the
            // shared figures are const.
            GpiMove(ps.Hps(), const_cast<PPOINTL>(&p[2 * i]));
            GpiLine(ps.Hps(), const_cast<PPOINTL>(&p[2 * i + 1]));
        }
}

// Square ends take in both end pels, as the platform's lines do.
void LinesCairo(benchmark::State& state) {
    RawCairo raw;
    const auto& p = TheFigures().points;
    cairo_set_line_cap(raw.Cr(), CAIRO_LINE_CAP_SQUARE);
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            SetColour(raw.Cr(), i);
            // Adding 0.5 puts the ends on pel centres; on whole coordinates a line one pel wide
            // would straddle two rows or columns.
            cairo_move_to(raw.Cr(), p[2 * i].x + 0.5, p[2 * i].y + 0.5);
            cairo_line_to(raw.Cr(), p[2 * i + 1].x + 0.5, p[2 * i + 1].y + 0.5);
            cairo_stroke(raw.Cr());
        }
    // Stands after the loop, so it is not part of the measured time.
    cairo_surface_flush(raw.Surface());
}

// ---- Filled boxes -----------------------------------------------------------------------

void BoxesTessera(benchmark::State& state) {
    MemoryPs ps;
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            GpiSetColor(ps.Hps(), 1 + (i & 3));
            GpiMove(ps.Hps(), const_cast<PPOINTL>(&p[2 * i]));
            // The box spans the current position and this corner, whichever way round they lie;
            // the two zeros leave its corners square.
            GpiBox(ps.Hps(), DRO_FILL, const_cast<PPOINTL>(&p[2 * i + 1]), 0, 0);
        }
}

void BoxesCairo(benchmark::State& state) {
    RawCairo raw;
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            SetColour(raw.Cr(), i);
            const POINTL a = p[2 * i], b = p[2 * i + 1];
            // The random corners come in any order, so the smaller coordinates are picked as the
            // origin. The + 1 takes in both corner pels: x from 10 to 14 gives a width of 5. The
            // edges run between pels, so no 0.5 is added.
            cairo_rectangle(raw.Cr(), std::min(a.x, b.x), std::min(a.y, b.y),
                            std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
            cairo_fill(raw.Cr());
        }
    cairo_surface_flush(raw.Surface());
}

// ---- Areas: four-cornered figures, filled -------------------------------------------------

void AreasTessera(benchmark::State& state) {
    MemoryPs ps;
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            GpiSetColor(ps.Hps(), 1 + (i & 3));
            // The calls up to GpiEndArea describe the outline instead of drawing it; GpiEndArea
            // closes the figure and fills it.
            GpiBeginArea(ps.Hps(), BA_NOBOUNDARY | BA_ALTERNATE);
            GpiMove(ps.Hps(), const_cast<PPOINTL>(&p[4 * i % p.size()]));
            // Reads three consecutive points from this address, so the number of points must stay
            // a multiple of four: the last figure starts at 396 and reads 397 to 399 here, just
            // inside the vector.
            GpiPolyLine(ps.Hps(), 3, const_cast<PPOINTL>(&p[(4 * i + 1) % p.size()]));
            GpiEndArea(ps.Hps());
        }
}

// An area includes its boundary pels (no BA_EXCL): the figure filled
// through the pel centres and its boundary stroked one pel wide, round.
void AreasCairo(benchmark::State& state) {
    RawCairo raw;
    const auto& p = TheFigures().points;
    // The counterpart of BA_ALTERNATE, so that both sides follow the same rule where edges cross.
    cairo_set_fill_rule(raw.Cr(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(raw.Cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(raw.Cr(), CAIRO_LINE_JOIN_ROUND);
    for (auto _ : state)
        for (int i = 0; i < kBatch; ++i) {
            SetColour(raw.Cr(), i);
            const POINTL& first = p[4 * i % p.size()];
            cairo_move_to(raw.Cr(), first.x + 0.5, first.y + 0.5);
            for (size_t k = 1; k < 4; ++k) {
                const POINTL& next = p[(4 * i + k) % p.size()];
                cairo_line_to(raw.Cr(), next.x + 0.5, next.y + 0.5);
            }
            cairo_close_path(raw.Cr());
            // Keeps the path, which a plain cairo_fill would clear, so that the stroke can follow
            // the same outline.
            cairo_fill_preserve(raw.Cr());
            cairo_stroke(raw.Cr());
        }
    cairo_surface_flush(raw.Surface());
}

// ---- A 256 x 256 24-bit bitmap copied -------------------------------------------------

void BlitTessera(benchmark::State& state) {
    MemoryPs target;
    MemoryPs source(256);
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch / 10; ++i) {
            // Halving keeps the lower left corner within 0 to 255, so the copy stays inside the
            // 512 x 512 target.
            POINTL points[3] = {
                {p[i].x / 2, p[i].y / 2}, {p[i].x / 2 + 255, p[i].y / 2 + 255}, {0, 0}};
            GpiBitBlt(target.Hps(), source.Hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE);
        }
}

void BlitCairo(benchmark::State& state) {
    RawCairo target;
    RawCairo source(256);
    const auto& p = TheFigures().points;
    // A second context on the same surface does not have RawCairo's turned axis, so the bitmap is
    // not flipped as it is copied.
    cairo_t* cr = cairo_create(target.Surface());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state)
        for (int i = 0; i < kBatch / 10; ++i) {
            // Turns the lower edge, counted from the bottom, into the upper edge counted from the
            // top. For p[i].y = 100 the copy begins 50 above the bottom and y is 512 - 306 = 206.
            // The division is done on integers, so the source falls on whole pels and needs no
            // interpolation.
            const double x = p[i].x / 2, y = kSide - (p[i].y / 2 + 256);
            cairo_set_source_surface(cr, source.Surface(), x, y);
            cairo_rectangle(cr, x, y, 256, 256);
            cairo_fill(cr);
        }
    cairo_destroy(cr);
    cairo_surface_flush(target.Surface());
}

// ---- A line of text in the system font --------------------------------------------------

char kText[] = "The quick brown fox jumps over the lazy dog";

void TextTessera(benchmark::State& state) {
    MemoryPs ps;
    const auto& p = TheFigures().points;
    for (auto _ : state)
        for (int i = 0; i < kBatch / 10; ++i) {
            // A quarter of x, at most 127, starts the line near the left edge and leaves it room.
            // The length passed below leaves out the terminating zero.
            POINTL at{p[i].x / 4, p[i].y};
            GpiCharStringAt(ps.Hps(), &at, sizeof kText - 1, tsr::Psz(kText));
        }
}

void TextCairo(benchmark::State& state) {
    RawCairo raw;
    const auto& p = TheFigures().points;
    // Under RawCairo's turned axis the letters would come out upside down, hence a plain context.
    // The baseline is converted below: 100 above the bottom becomes 412 from the top.
    cairo_t* cr = cairo_create(raw.Surface());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state)
        for (int i = 0; i < kBatch / 10; ++i) {
            cairo_move_to(cr, p[i].x / 4, kSide - p[i].y);
            cairo_show_text(cr, kText);
        }
    cairo_destroy(cr);
    cairo_surface_flush(raw.Surface());
}

// ---- Regions: union and intersection of two regions of 64 rectangles ---------------------

std::vector<RECTL> Rects(int seed) {
    // Each seed gives its own list, and both sides pass the seeds 1 and 2, so they combine the
    // same regions.
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<LONG> coordinate(0, 1000);
    std::vector<RECTL> rects;
    for (int i = 0; i < 64; ++i) {
        LONG x = coordinate(random), y = coordinate(random);
        // The rectangles are 40 x 30 and may overlap; a region built from them holds the shared
        // parts once.
        rects.push_back({x, y, x + 40, y + 30});
    }
    return rects;
}

void RegionsTessera(benchmark::State& state) {
    auto a = Rects(1), b = Rects(2);
    HRGN ra = GpiCreateRegion(0, static_cast<LONG>(a.size()), a.data());
    HRGN rb = GpiCreateRegion(0, static_cast<LONG>(b.size()), b.data());
    // Starts empty. Each combination replaces its contents, so the intersection does not build on
    // the union before it.
    HRGN out = GpiCreateRegion(0, 0, nullptr);
    for (auto _ : state) {
        GpiCombineRegion(0, out, ra, rb, CRGN_OR);
        GpiCombineRegion(0, out, ra, rb, CRGN_AND);
    }
    GpiDestroyRegion(0, out);
    GpiDestroyRegion(0, rb);
    GpiDestroyRegion(0, ra);
}

void RegionFrom(pixman_region32_t* region, const std::vector<RECTL>& rects) {
    std::vector<pixman_box32_t> boxes;
    // pixman expects the smaller y first, which is yBottom here. That its y axis points down does
    // not matter, as nothing is drawn.
    for (const RECTL& r : rects) boxes.push_back({r.xLeft, r.yBottom, r.xRight, r.yTop});
    pixman_region32_init_rects(region, boxes.data(), static_cast<int>(boxes.size()));
}

void RegionsPixman(benchmark::State& state) {
    pixman_region32_t ra, rb, out;
    RegionFrom(&ra, Rects(1));
    RegionFrom(&rb, Rects(2));
    // The result must be a valid region before the first union, which replaces what it holds.
    pixman_region32_init(&out);
    for (auto _ : state) {
        pixman_region32_union(&out, &ra, &rb);
        pixman_region32_intersect(&out, &ra, &rb);
    }
    pixman_region32_fini(&out);
    pixman_region32_fini(&rb);
    pixman_region32_fini(&ra);
}

// ---- GpiQueryFonts ------------------------------------------------------------------------

LONG QueryAllFonts(HPS hps, std::vector<FONTMETRICS>& metrics) {
    LONG count = 0;  // asks only how many there are
    // With a count of zero no metrics are copied, and the call returns the number of fonts it left
    // out, which is then all of them.
    LONG all =
        GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS), nullptr);
    metrics.resize(static_cast<size_t>(all));
    // The count goes in as the room in the vector and comes back as the number of metrics filled
    // in, which is what the function returns.
    count = all;
    GpiQueryFonts(hps, QF_PUBLIC | QF_PRIVATE, nullptr, &count, sizeof(FONTMETRICS),
                  metrics.data());
    return count;
}

// Times the first call, before any benchmark runs.
const bool firstFontQuery = [] {
    // Made before the clock starts, so its cost is left out. The time covers both passes of
    // QueryAllFonts, the counting and the filling, and the growth of the vector.
    MemoryPs ps;
    std::vector<FONTMETRICS> metrics;
    auto start = std::chrono::steady_clock::now();
    LONG count = QueryAllFonts(ps.Hps(), metrics);
    auto took = std::chrono::steady_clock::now() - start;
    std::printf("GpiQueryFonts, first call: %ld fonts in %.2f ms\n", static_cast<long>(count),
                std::chrono::duration<double, std::milli>(took).count());
    return true;
}();

void FontsTessera(benchmark::State& state) {
    MemoryPs ps;
    std::vector<FONTMETRICS> metrics;
    // The vector outlives the iterations, so while the number of fonts stays the same only the
    // first one allocates.
    for (auto _ : state) benchmark::DoNotOptimize(QueryAllFonts(ps.Hps(), metrics));
}

void FontsCopy(benchmark::State& state) {
    MemoryPs ps;
    std::vector<FONTMETRICS> cache, metrics;
    // Filled once outside the loop. An iteration then only copies, and its resize does nothing
    // after the first.
    QueryAllFonts(ps.Hps(), cache);
    for (auto _ : state) {
        metrics.resize(cache.size());
        std::memcpy(metrics.data(), cache.data(), cache.size() * sizeof(FONTMETRICS));
        benchmark::DoNotOptimize(metrics.data());
    }
}

}  // namespace

// In each pair the platform's function comes first and the one it is measured against second.
TSR_BENCH_PAIR("lines", LinesTessera, LinesCairo);
TSR_BENCH_PAIR("filled boxes", BoxesTessera, BoxesCairo);
TSR_BENCH_PAIR("areas", AreasTessera, AreasCairo);
TSR_BENCH_PAIR("bitblt 256x256x24", BlitTessera, BlitCairo);
TSR_BENCH_PAIR("text", TextTessera, TextCairo);
TSR_BENCH_PAIR("regions", RegionsTessera, RegionsPixman);
TSR_BENCH_PAIR("GpiQueryFonts later calls", FontsTessera, FontsCopy);
