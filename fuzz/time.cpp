// Times read from any text by any mask, formatted back, and the low-level
// parser and formatter run against separator sets and output buffers of any
// size.  Input: the mask, the text, then a separator, three bytes of a
// time ordinal and the output buffer's size.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

namespace {

const char* MaskOf(uint8_t choice, const std::string& mask) { return (choice & 8) ? nullptr : mask.c_str(); }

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
    char separator = input.Separator(':');
    char set[kTimeSeparatorSize] = {0, separator, separator, '.', '?', 0};
    bTime parsed;
    const char* t = text.c_str();
    const char* m = mask.c_str();
    int result = parsed.parse(t, m, set);
    Check(result >= -1 && result <= 1, "parse answers -1, 0 or 1");
    Check(t >= text.c_str() && t <= text.c_str() + text.size(), "parse stays inside the text");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "parse stays inside the mask");
    Check(set[kTimeSeparatorSize - 1] == 0, "parse keeps the separator set terminated");

    long n = (long{input.Byte()} << 16 | long{input.Byte()} << 8 | input.Byte()) * 8 % bTime::kHundredthsPerDay;
    bTime time;
    time.Ordinal(n);
    Check(time.IsValid() == 1, "Ordinal gives a valid time");
    tsrfuzz::Buffer buffer(input.Byte() % 64 + 1);
    char* out = buffer.Begin();
    m = mask.c_str();
    result = time.format(m, out, set, buffer.End());
    Check(result >= -1 && result <= 1, "format answers -1, 0 or 1");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "format stays inside the mask");
    buffer.CheckWritten(out, "format stays inside its buffer and terminates it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string mask = input.Next();
    std::string text = input.Next();
    CheckSetTime(text, MaskOf(input.Choice(), mask));
    CheckLowLevel(input, text, mask);
    return 0;
}
