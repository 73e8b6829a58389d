// A bit-block transfer of a 256 x 256 24-bit bitmap from one memory
// presentation space to another (GpiBitBlt, ROP_SRCCOPY) against cairo
// painting one 256 x 256 image onto another of the same format.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cairo.h>
#include <vector>

#include "ratio.h"

namespace {

// Times one unscaled copy of a whole bitmap on each side. The platform side keeps two MemoryBitmap
// objects alive across the loop, so an iteration is the transfer call alone. The cairo side keeps
// its two surfaces but makes and drops a context in each iteration, so that cost counts in its
// time.
constexpr LONG kSide = 256;

// A memory presentation space with a new 256 x 256 24-bit bitmap selected.
class MemoryBitmap {
public:
    // The presentation space is associated with the device context and the bitmap is made for the
    // presentation space, so the three calls must keep this order.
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
    }
    // A bitmap cannot be deleted while it is selected, so it is taken out first.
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

void BlitTessera(benchmark::State& state) {
    MemoryBitmap source, target;
    // A skipped state makes the loop below run no iterations, so no return is needed here.
    if (!source.Ready() || !target.Ready()) state.SkipWithError("no memory bitmaps");
    // The target's two corners and the source's lower left one; without a fourth point nothing is
    // stretched.
    POINTL points[] = {{0, 0}, {kSide, kSide}, {0, 0}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GpiBitBlt(target.Hps(), source.Hps(), 3, points, ROP_SRCCOPY, BBO_IGNORE));
}

void BlitCairo(benchmark::State& state) {
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}

}  // namespace

TSR_BENCH_PAIR("bitblt 256x256 24-bit", BlitTessera, BlitCairo);
