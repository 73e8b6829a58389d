// Helpers of the bitmap tests: a device context with a bitmap selected,
// information tables, rows of bits, memory contexts and spaces with a
// bitmap, and the pels of a bitmap.
#ifndef TESSERA_TEST_PMGPI_BITMAPSUPPORT_H
#define TESSERA_TEST_PMGPI_BITMAPSUPPORT_H

#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>
#include <vector>

#include "platform/pmgpi/internal.h"

namespace bmtest {

using Bytes = std::vector<uint8_t>;

inline ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

// A device context that has a bitmap selected, as a memory context has:
// the bitmap calls on a space find their bitmap through it.
class MemoryContext : public tsr::gpi::DeviceContext {
public:
    HBITMAP bitmap = 0;
    HWND Window() const override { return HWND_DESKTOP; }
    bool Target(HPS, tsr::gpi::DrawTarget& out) const override {
        out = tsr::gpi::DrawTarget{};
        out.bitmap = bitmap;
        return true;
    }
};

// An information table: the header and room for the largest colour table.
struct Info {
    BITMAPINFOHEADER2 header{};
    RGB2 colours[256]{};

    PBITMAPINFO2 Table() { return reinterpret_cast<PBITMAPINFO2>(this); }
    PBITMAPINFOHEADER2 Header() { return &header; }
};

inline Info MakeInfo(ULONG cx, ULONG cy, USHORT bitCount, const std::vector<ULONG>& colours = {}) {
    Info info;
    info.header.cbFix = sizeof(BITMAPINFOHEADER2);
    info.header.cx = cx;
    info.header.cy = cy;
    info.header.cPlanes = 1;
    info.header.cBitCount = bitCount;
    for (size_t i = 0; i < colours.size(); ++i)
        info.colours[i] = RGB2{BYTE(colours[i]), BYTE(colours[i] >> 8), BYTE(colours[i] >> 16), 0};
    return info;
}

// The bytes of a row, padded to 32 bits.
inline size_t Row(ULONG cx, USHORT bitCount) { return (cx * bitCount + 31) / 32 * 4; }

// Bits of cx x cy pels, bottom-up, pel (x, y) given by value(x, y): an
// index for formats with a colour table, an RGB value otherwise.
template <typename Value>
Bytes MakeBits(ULONG cx, ULONG cy, USHORT bitCount, Value value) {
    Bytes bits(Row(cx, bitCount) * cy, 0);
    for (ULONG y = 0; y < cy; ++y) {
        uint8_t* row = bits.data() + y * Row(cx, bitCount);
        for (ULONG x = 0; x < cx; ++x) {
            ULONG v = value(x, y);
            switch (bitCount) {
                case 1:
                    row[x / 8] |= uint8_t(v << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = uint8_t(v);
                    break;
                default:
                    row[x * bitCount / 8] = uint8_t(v);
                    row[x * bitCount / 8 + 1] = uint8_t(v >> 8);
                    row[x * bitCount / 8 + 2] = uint8_t(v >> 16);
            }
        }
    }
    return bits;
}

// The RGB value of pel (x, y) of a bitmap (y from the bottom), or
// 0xFFFFFFFF outside it or for a bad handle.
inline ULONG PelOf(HBITMAP hbm, int x, int y) {
    tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm);
    if (!access.image) return 0xFFFFFFFF;
    int cx = cairo_image_surface_get_width(access.image);
    int cy = cairo_image_surface_get_height(access.image);
    if (x < 0 || y < 0 || x >= cx || y >= cy) return 0xFFFFFFFF;
    cairo_surface_flush(access.image);
    const unsigned char* row = cairo_image_surface_get_data(access.image) +
                               (cy - 1 - y) * cairo_image_surface_get_stride(access.image);
    uint32_t pel;
    std::memcpy(&pel, row + 4 * x, 4);
    return pel & 0xFFFFFF;
}

// PelOf, and a failure of the test where there is no such pel.
inline ULONG BitmapPel(HBITMAP hbm, LONG x, LONG y) {
    const ULONG pel = PelOf(hbm, x, y);
    EXPECT_NE(pel, 0xFFFFFFFFu) << "no pel " << x << "," << y << " in bitmap " << hbm;
    return pel;
}

// A memory device context of the display, compatible with comp (0 on
// failure).
inline HDC OpenMemoryDc(HDC comp = 0) {
    PSZ data[4] = {nullptr, const_cast<PSZ>(tsr::Psz("DISPLAY")), nullptr, nullptr};
    return DevOpenDC(0, OD_MEMORY, tsr::Psz("*"), 4, data, comp);
}

// A micro space in pels associated with hdc (0 on failure).
inline HPS MemoryPs(HDC hdc) {
    SIZEL size{0, 0};
    return GpiCreatePS(0, hdc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
}

// A bitmap of cx x cy pels, 24 bits per pel, its bits not given (0 on
// failure).
inline HBITMAP NewBitmap(HPS hps, ULONG cx, ULONG cy) {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    header.cx = cx;
    header.cy = cy;
    header.cPlanes = 1;
    header.cBitCount = 24;
    return GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
}

// A fixture with a micro space in pels on a memory context and a new
// 24-bit bitmap selected in it, made by Open.
class MemoryBitmapTest : public ::testing::Test {
protected:
    void Open(ULONG cx, ULONG cy) {
        hdc_ = OpenMemoryDc();
        ASSERT_NE(hdc_, 0u);
        hps_ = MemoryPs(hdc_);
        ASSERT_NE(hps_, 0u);
        hbm_ = NewBitmap(hps_, cx, cy);
        ASSERT_NE(hbm_, 0u);
        ASSERT_EQ(GpiSetBitmap(hps_, hbm_), 0u);
    }
    void TearDown() override {
        GpiSetBitmap(hps_, 0);
        GpiDeleteBitmap(hbm_);
        GpiDestroyPS(hps_);
        DevCloseDC(hdc_);
    }

    HDC hdc_ = 0;
    HPS hps_ = 0;
    HBITMAP hbm_ = 0;
};

}  // namespace bmtest

#endif
