// The texts of the graphics' error codes.
#include "common/errortext.h"

#include <os2/pmgpi.h>

namespace tsr::gpi {
namespace {

// Pairs some of the graphics error codes with fixed English sentences, which the rest of the
// program reaches through kErrorTexts.
constexpr pm::ErrorText kTexts[] = {
    {PMERR_INV_HPS, "The presentation space handle is not valid."},
    {PMERR_INV_HRGN, "The region handle is not valid."},
    {PMERR_REGION_IS_CLIP_REGION, "The region is in use as a clip region."},
    {PMERR_INV_RECT, "A rectangle is not valid."},
    {PMERR_INV_REGION_MIX_MODE, "The region combination mode is not valid."},
    {PMERR_INV_LENGTH_OR_COUNT, "A length or count is not valid."},
    {PMERR_FONT_NOT_FOUND, "No font was found."},
};

}  // namespace

// constinit demands initialisation at compile time, so the table is ready even for code run by
// other static objects' constructors.
constinit const pm::ErrorTextTable kErrorTexts{kTexts};

}  // namespace tsr::gpi
