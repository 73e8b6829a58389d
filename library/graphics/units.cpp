// Dialog units and MulDiv.
#include "units.h"

#include <os2/pmgpi.h>
#include <tessera/graphics.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

namespace tsr::graphics {
namespace {

// The process's factors: y is stored before x, and a reader that sees x
// set sees y too.  0 until they have been read from the system font.
constinit std::atomic<int32_t> xFactor{0};
constinit std::atomic<int32_t> yFactor{0};
constinit std::mutex factorLock;  // serialises the first computation

DialogUnitFactors ScreenFontFactors() {
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    FONTMETRICS metrics{};
    bool read = hps != 0 && GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    if (hps != 0) WinReleasePS(hps);
    return read ? FactorsFromMetrics(metrics.lAveCharWidth, metrics.lMaxBaselineExt)
                : DialogUnitFactors{};
}

DialogUnitFactors LoadFactors() {
    DialogUnitFactors factors;
    factors.x = xFactor.load(std::memory_order_acquire);
    factors.y = yFactor.load(std::memory_order_relaxed);
    return factors;
}

// The factors, computed at the first call; a failed computation leaves
// them 0 and is tried again at the next.
DialogUnitFactors ProcessFactors() {
    DialogUnitFactors factors = LoadFactors();
    if (factors.x != 0) return factors;
    std::lock_guard<std::mutex> hold(factorLock);
    factors = LoadFactors();
    if (factors.x != 0) return factors;
    factors = ScreenFontFactors();
    yFactor.store(factors.y, std::memory_order_relaxed);
    xFactor.store(factors.x, std::memory_order_release);
    return factors;
}

int32_t Scale(int32_t value, int32_t factor) {
    return static_cast<int32_t>(MulDiv(value, factor, 1000));
}

}  // namespace

DialogUnitFactors FactorsFromMetrics(int32_t aveCharWidth, int32_t maxBaselineExt) {
    DialogUnitFactors factors;
    factors.x = static_cast<int32_t>(MulDiv(aveCharWidth, 1000, 4));
    factors.y = static_cast<int32_t>(MulDiv(maxBaselineExt, 1000, 8));
    return factors;
}

// The points are copied in and out: the caller's array may be of POINTL or
// of wPointl, which share the layout but not the type.
void ConvertDialogPoints(void* points, unsigned long count, DialogUnitFactors factors) {
    auto* bytes = static_cast<unsigned char*>(points);
    for (unsigned long i = 0; i < count; ++i, bytes += sizeof(POINTL)) {
        POINTL point;
        std::memcpy(&point, bytes, sizeof point);
        point.x = Scale(point.x, factors.x);
        point.y = Scale(point.y, factors.y);
        std::memcpy(bytes, &point, sizeof point);
    }
}

}  // namespace tsr::graphics

extern "C" void WinxConvertDialogUnits(void* points, unsigned long count) {
    tsr::graphics::DialogUnitFactors factors = tsr::graphics::ProcessFactors();
    if (points) tsr::graphics::ConvertDialogPoints(points, count, factors);
}

// The quotient of the exact product, truncated toward zero and held to the
// 32-bit range; 0 for a zero divisor.
extern "C" long MulDiv(long a, long b, long c) {
    if (c == 0) return 0;
    __int128 quotient = static_cast<__int128>(a) * b / c;
    return static_cast<long>(std::clamp<__int128>(quotient, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
