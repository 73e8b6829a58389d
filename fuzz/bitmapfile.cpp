// Bitmap files of any bytes: the reader either refuses them or gives a
// bitmap whose size, table and bits agree; a bitmap it gives is made with
// GpiCreateBitmap and read back in its own format.  Input: the file.
#include "pmgpi/bitmapfile.h"

#include <os2/os2.h>

#include <memory>
#include <vector>

#include "fuzzinput.h"
#include "pmgpi/internal.h"

using tsrfuzz::Check;

namespace {

// Pels at most: larger bitmaps are read but not made (time, not memory).
constexpr uint64_t kMakeLimit = 1 << 16;

// A device context with the bitmap under test selected.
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

struct Info {
    BITMAPINFOHEADER2 header{};
    RGB2 colours[256]{};
};

void CheckImage(const tsr::gpi::BitmapImage& image) {
    Check(tsr::gpi::ValidBitCount(image.bitCount), "a read bitmap has a valid bit count");
    Check(image.cx > 0 && image.cy > 0 && tsr::gpi::BitmapSizeAllowed(image.cx, image.cy),
          "a read bitmap has an allowed size");
    Check(image.bits.size() == tsr::gpi::RowBytes(image.cx, image.bitCount) * image.cy,
          "a read bitmap has all its rows");
    Check(image.bitCount > 8 ? image.colours.empty()
                             : image.colours.size() <= (size_t{1} << image.bitCount),
          "a read bitmap's table fits its bit count");
}

// Makes the bitmap and reads its bits back.
void CheckMade(const tsr::gpi::BitmapImage& image) {
    static auto context = std::make_shared<MemoryContext>();
    static HPS hps = tsr::gpi::CreatePresSpace(context);
    Info info;
    info.header.cbFix = sizeof(BITMAPINFOHEADER2);
    info.header.cx = image.cx;
    info.header.cy = image.cy;
    info.header.cPlanes = 1;
    info.header.cBitCount = image.bitCount;
    info.header.cclrUsed = ULONG(image.colours.size());
    for (size_t i = 0; i < image.colours.size(); ++i)
        info.colours[i] = RGB2{BYTE(image.colours[i]), BYTE(image.colours[i] >> 8),
                               BYTE(image.colours[i] >> 16), 0};
    auto* table = reinterpret_cast<PBITMAPINFO2>(&info);
    HBITMAP hbm =
        GpiCreateBitmap(hps, &info.header, CBM_INIT, const_cast<PBYTE>(image.bits.data()), table);
    Check(hbm != 0, "a read bitmap can be made");
    Check(tsr::gpi::MarkBitmapSelected(hbm, true), "a new bitmap can be selected");
    context->bitmap = hbm;
    std::vector<uint8_t> back(image.bits.size());
    Check(GpiQueryBitmapBits(hps, 0, LONG(image.cy), back.data(), table) == LONG(image.cy),
          "every row of a made bitmap reads back");
    context->bitmap = 0;
    tsr::gpi::MarkBitmapSelected(hbm, false);
    Check(GpiDeleteBitmap(hbm), "a made bitmap can be deleted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (ULONG display : {0, 1024}) {
        tsr::gpi::BitmapImage image;
        if (tsr::gpi::ReadBitmapFile(data, size, display, display * 3 / 4, image)) continue;
        CheckImage(image);
        if (uint64_t{image.cx} * image.cy <= kMakeLimit) CheckMade(image);
    }
    return 0;
}
