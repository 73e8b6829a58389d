// Amounts read from any text, and every amount read formatted with the
// flags the input chooses and, where the country's settings allow, read back.
// Input: the text, then the flags.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

namespace {

constexpr size_t kLongestAmount = 27;
constexpr size_t kLongestText = 24;  // longer texts are no amount

bool IsResult(unsigned long r) {
    return r == 0 || r == bMoney::kNotAnAmount || r == bMoney::kOutOfRange;
}

void CheckFormat(const bMoney& money, unsigned short flags, bool readsBack) {
    bString text = money.Format(flags);
    CheckText(text, kLongestAmount, "Format of a parsed amount");
    if (!readsBack || text.Length() > kLongestText) return;
    bMoney back;
    Check(back.SetValue(text) == 0, "a formatted amount reads back");
    Check(back.amount == money.amount, "a formatted amount reads back as the same amount");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    bool readsBack = tsrfuzz::UseCountry(input.Choice());
    std::string text = input.Next();
    bMoney money;
    money.amount = 12345;
    unsigned long valid = money.IsStringValid(text.c_str());
    Check(IsResult(valid), "IsStringValid answers 0, 37 or 39");
    Check(money.amount == 12345, "IsStringValid leaves the amount alone");
    unsigned long result = money.SetValue(text.c_str());
    Check(result == valid, "SetValue answers as IsStringValid");
    if (result != 0) {
        Check(money.amount == 0, "SetValue of no amount leaves 0");
        return 0;
    }
    // The four flags, chosen by the input.
    CheckFormat(money, static_cast<unsigned short>(input.Byte() & 15), readsBack);
    return 0;
}
