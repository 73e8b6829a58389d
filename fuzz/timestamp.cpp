// Time stamps read from any text by any mask and formatted back.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string maskText = input.Next();
    std::string text = input.Next();
    const char* mask = (input.Choice() & 8) ? nullptr : maskText.c_str();
    bTimeStamp stamp;
    int result = stamp.SetTime(text.c_str(), mask);
    Check(result == 0 || result == 1, "SetTime answers 0 or 1");
    Check(result == stamp.IsValid(), "SetTime answers 1 exactly for a valid time stamp");
    if (result) {
        CheckText(stamp.Format(mask), 255, "Format of a parsed time stamp");
        CheckText(stamp.Format(nullptr), 255, "Format of a parsed time stamp by the default mask");
    }
    return 0;
}
