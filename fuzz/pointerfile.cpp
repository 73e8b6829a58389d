// Pointer and icon files of any bytes: the reader either refuses them or
// gives an image whose size, masks, colours and hot spot agree.  Input:
// the file.
#include "pmwin/pointerfile.h"

#include "fuzzinput.h"

using tsrfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (ULONG side : {32, 1}) {
        tsr::win::PointerFileImage image;
        if (tsr::win::ReadPointerFile(data, size, side, side, image)) continue;
        Check(image.cx > 0 && image.cy > 0 && image.cx <= tsr::win::kMaxPointerSide &&
                  image.cy <= tsr::win::kMaxPointerSide,
              "a read pointer has an allowed size");
        const size_t pels = size_t{image.cx} * image.cy;
        Check(image.andMask.size() == pels && image.xorMask.size() == pels,
              "a read pointer has both masks");
        Check(image.colours.size() == (image.colour ? pels : 0),
              "a read pointer has colours exactly when it is a colour one");
        Check(image.xHot >= 0 && image.yHot >= 0 && ULONG(image.xHot) < image.cx &&
                  ULONG(image.yHot) < image.cy,
              "a read pointer's hot spot is inside it");
        for (size_t i = 0; i < pels; ++i)
            Check(image.andMask[i] <= 1 && image.xorMask[i] <= 1, "mask pels are bits");
    }
    return 0;
}
