// Dates read from any text by any mask, formatted back, and the low-level
// parser and formatter run against separator sets and output buffers of any
// size.  Input: the mask, the text, then a separator, three bytes of a
// date ordinal and the output buffer's size.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

namespace {

constexpr long kOrdinals = 800'000;  // dates of the years 1 to about 2190

// The mask the choice byte asks for: the text given, or the default (null).
const char* MaskOf(uint8_t choice, const std::string& mask) { return (choice & 8) ? nullptr : mask.c_str(); }

void CheckSetDate(const std::string& text, const char* mask) {
    bDate date;
    int result = date.SetDate(text.c_str(), mask);
    Check(result == 0 || result == 1, "SetDate answers 0 or 1");
    Check(result == date.IsValid(), "SetDate answers 1 exactly for a valid date");
    if (!result) return;
    CheckText(date.Format(mask), 255, "Format of a parsed date");
    bString standard = date.Format(nullptr);
    CheckText(standard, 255, "Format of a parsed date by the default mask");
    bDate back;
    Check(back.SetDate(standard, nullptr) == 1, "a date formatted by the default mask reads back");
    Check(back.day == date.day && back.month == date.month, "a date reads back as the same day");
}

void CheckLowLevel(tsrfuzz::Input& input, const std::string& text, const std::string& mask) {
    char separator = input.Separator('/');
    char set[kDateSeparatorSize] = {separator, separator, '-', '/', '.', '?', 0};
    bDate parsed;
    const char* t = text.c_str();
    const char* m = mask.c_str();
    int result = parsed.parse(t, m, set);
    Check(result >= -1 && result <= 1, "parse answers -1, 0 or 1");
    Check(t >= text.c_str() && t <= text.c_str() + text.size(), "parse stays inside the text");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "parse stays inside the mask");
    Check(set[kDateSeparatorSize - 1] == 0, "parse keeps the separator set terminated");

    long n = (long{input.Byte()} << 16 | long{input.Byte()} << 8 | input.Byte()) % kOrdinals;
    bDate date;
    date.Ordinal(n);
    Check(date.IsValid() == 1, "Ordinal gives a valid date");
    tsrfuzz::Buffer buffer(input.Byte() % 64 + 1);
    char* out = buffer.Begin();
    m = mask.c_str();
    result = date.format(m, out, set, buffer.End());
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
    CheckSetDate(text, MaskOf(input.Choice(), mask));
    CheckLowLevel(input, text, mask);
    return 0;
}
