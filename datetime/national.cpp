// The country settings that dates and times read, the default masks and the
// separator sets, taken afresh for every conversion so that new settings
// take effect at once.
#include "mask.h"

#include <tessera/app.h>

#include <cstring>

namespace tsr::datetime {

namespace {

// The mask with the separator at its 4th and 8th characters.
template <size_t Size>
DefaultMask WithSeparator(const char (&mask)[Size], char separator) {
    static_assert(Size <= sizeof(DefaultMask::text));
    DefaultMask result;
    std::memcpy(result.text, mask, sizeof mask);
    result.text[3] = separator;
    result.text[7] = separator;
    return result;
}

}  // namespace

const bCountry& CurrentCountry(std::optional<bCountry>& spare) {
    bApp* app = AppPointer();
    if (app && app->Country()) return *app->Country();
    // Without an application object: the window system's settings, which
    // the application object would hold.
    return spare.emplace(0, 0);
}

DefaultMask DefaultDateMask(const Settings& s) {
    switch (s.DateFormat()) {
    case 1: return WithSeparator("%2d %2m %2y", s.DateSeparator());
    case 2: return WithSeparator("%2y %2m %2d", s.DateSeparator());
    default: return WithSeparator("%2m %2d %2y", s.DateSeparator());
    }
}

DefaultMask DefaultTimeMask(const Settings& s) {
    if (s.TimeFormat() == 1) return WithSeparator("%2H %2M %2S", s.TimeSeparator());
    return WithSeparator("%2I %2M %2S %p", s.TimeSeparator());
}

// The sets are written a character at a time: a copy of a list built on
// the stack would be read back in wider pieces than it was written.
void DateSeparators(const Settings& s, char* set) {
    set[0] = set[1] = s.DateSeparator();
    set[2] = '-';
    set[3] = '/';
    set[4] = '.';
    set[5] = '?';
    set[6] = 0;
}

void TimeSeparators(const Settings& s, char* set) {
    set[0] = 0;
    set[1] = set[2] = s.TimeSeparator();
    set[3] = '.';
    set[4] = '?';
    set[5] = 0;
}

}  // namespace tsr::datetime
