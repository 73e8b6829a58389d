// Entry templates built from any mask, by the public operations and by the
// low-level builders into output buffers of any size.  Input: the mask,
// then the date and time separators and the two buffer sizes.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::CheckText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string maskText = input.Next();
    const char* mask = input.MaskOf(maskText);
    CheckText(bDate::BuildMask(mask), 255, "bDate::BuildMask");
    CheckText(bTime::BuildMask(mask), 255, "bTime::BuildMask");
    CheckText(bTimeStamp::BuildMask(mask), 255, "bTimeStamp::BuildMask");

    char dateSet[kDateSeparatorSize];
    char timeSet[kTimeSeparatorSize];
    input.DateSeparators(dateSet);
    input.TimeSeparators(timeSet);
    tsrfuzz::CheckWrite(input, maskText, dateSet, bDate::build);
    tsrfuzz::CheckWrite(input, maskText, timeSet, bTime::build);
    return 0;
}
