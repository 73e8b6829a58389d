// Entry templates built from any mask, by the public operations and by the
// low-level builders into output buffers of any size.  Input: the mask,
// then the date and time separators and the two buffer sizes.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

namespace {

// Runs one low-level builder over mask into a buffer of the input's size.
template <typename Build>
void CheckBuild(tsrfuzz::Input& input, const std::string& mask, char* set, Build build) {
    tsrfuzz::Buffer buffer(input.Byte() % 64 + 1);
    char* out = buffer.Begin();
    const char* m = mask.c_str();
    int result = build(out, m, set, buffer.End());
    Check(result >= -1 && result <= 1, "build answers -1, 0 or 1");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "build stays inside the mask");
    buffer.CheckWritten(out, "build stays inside its buffer and terminates it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string maskText = input.Next();
    const char* mask = (input.Choice() & 8) ? nullptr : maskText.c_str();
    CheckText(bDate::BuildMask(mask), 255, "bDate::BuildMask");
    CheckText(bTime::BuildMask(mask), 255, "bTime::BuildMask");
    CheckText(bTimeStamp::BuildMask(mask), 255, "bTimeStamp::BuildMask");

    char dateSeparator = input.Separator('/');
    char timeSeparator = input.Separator(':');
    char dateSet[kDateSeparatorSize] = {dateSeparator, dateSeparator, '-', '/', '.', '?', 0};
    char timeSet[kTimeSeparatorSize] = {0, timeSeparator, timeSeparator, '.', '?', 0};
    CheckBuild(input, maskText, dateSet, bDate::build);
    CheckBuild(input, maskText, timeSet, bTime::build);
    return 0;
}
