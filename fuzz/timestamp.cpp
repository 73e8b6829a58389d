// Time stamps read from any text by any mask and formatted back.  Input:
// the mask, then the text.
#include <tessera/datetime.h>

#include "fuzzinput.h"

using tsrfuzz::Check;
using tsrfuzz::CheckText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::string maskText = input.Next();
    std::string text = input.Next();
    const char* mask = input.MaskOf(maskText);
    bTimeStamp stamp;
    int result = stamp.SetTime(text.c_str(), mask);
    Check(result == 0 || result == 1, "SetTime answers 0 or 1");
    if (!result) {
        Check(!stamp.IsValid(), "a failed SetTime leaves the time stamp invalid");
        return 0;
    }
    // A mask of one part (a date or a time alone) reads that part and leaves
    // the other one as the empty time stamp has it.
    bool timeRead = stamp.bTime::IsValid(), dateRead = stamp.bDate::IsValid();
    Check(timeRead || dateRead, "a successful SetTime gives a valid date or time");
    Check(timeRead || (stamp.hours == 24 && stamp.minutes == 60), "a time not read stays invalid");
    Check(dateRead || stamp.month == 12, "a date not read stays invalid");
    bString formatted = stamp.Format(mask);
    CheckText(formatted, 255, "Format of a parsed time stamp");
    Check(stamp.IsValid() || formatted.Length() == 0, "an incomplete time stamp formats empty");
    CheckText(stamp.Format(nullptr), 255, "Format of a parsed time stamp by the default mask");
    return 0;
}
