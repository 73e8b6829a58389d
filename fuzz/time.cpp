// Times read from any text by any mask, formatted back, and the low-level
// parser and formatter run against separator sets and output buffers of any
// size.  Input: the mask, the text, then a separator, three bytes of a
// time ordinal and the output buffer's size.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

namespace {

void CheckSetTime(const std::string& text, const char* mask) {
    bTime time;
    int result = time.SetTime(text.c_str(), mask);
    Check(result == 0 || result == 1, "SetTime answers 0 or 1");
    Check(result == time.IsValid(), "SetTime answers 1 exactly for a valid time");
    if (!result) return;
    CheckText(time.Format(mask), 255, "Format of a parsed time");
    bString standard = time.Format(nullptr);
    CheckText(standard, 255, "Format of a parsed time by the default mask");
    bTime back;
    Check(back.SetTime(standard, nullptr) == 1, "a time formatted by the default mask reads back");
    Check(back.hours == time.hours && back.minutes == time.minutes && back.seconds == time.seconds,
          "a time reads back as the same second");
}

void CheckLowLevel(tsrfuzz::Input& input, const std::string& text, const std::string& mask) {
    char set[kTimeSeparatorSize];
    input.TimeSeparators(set);
    tsrfuzz::CheckParse<bTime>(text, mask, set);

    bTime time;
    time.Ordinal(input.Number24() * 8 % bTime::kHundredthsPerDay);
    Check(time.IsValid() == 1, "Ordinal gives a valid time");
    tsrfuzz::CheckWrite(input, mask, set,
                        [&](char*& out, const char*& m, char* s, const char* end) {
                            return time.format(m, out, s, end);
                        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string mask = input.Next();
    std::string text = input.Next();
    CheckSetTime(text, input.MaskOf(mask));
    CheckLowLevel(input, text, mask);
    return 0;
}
