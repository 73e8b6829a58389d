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
    char set[kDateSeparatorSize];
    input.DateSeparators(set);
    tsrfuzz::CheckParse<bDate>(text, mask, set);

    bDate date;
    date.Ordinal(input.Number24() % kOrdinals);
    Check(date.IsValid() == 1, "Ordinal gives a valid date");
    tsrfuzz::CheckWrite(input, mask, set,
                        [&](char*& out, const char*& m, char* s, const char* end) {
                            return date.format(m, out, s, end);
                        });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string mask = input.Next();
    std::string text = input.Next();
    CheckSetDate(text, input.MaskOf(mask));
    CheckLowLevel(input, text, mask);
    return 0;
}
