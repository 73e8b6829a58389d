// The country settings that dates and times read, the default masks and the
// separator sets, built afresh for every conversion so that new settings
// take effect at once.
#include "mask.h"

#include <tessera/app.h>

#include <cstring>

namespace tsr::datetime {

namespace {

// A missing separator setting (the zero character) would end the text it is
// written into, and a missing day-half text would drop the day half from a
// 12-hour time: the usual values stand in for them.
char SeparatorOr(char separator, char fallback) { return separator != 0 ? separator : fallback; }

bString TextOr(const bString& text, const char* fallback) { return text.Length() != 0 ? text : bString(fallback); }

Formats FromCountry(const bCountry& country) {
    Formats f;
    f.dateFormat = country.DateFormat();
    f.dateSeparator = SeparatorOr(country.DateSeparator(), '/');
    f.timeFormat = country.TimeFormat();
    f.timeSeparator = SeparatorOr(country.TimeSeparator(), ':');
    f.morning = TextOr(country.MorningSuffix(), "AM");
    f.afternoon = TextOr(country.AfternoonSuffix(), "PM");
    return f;
}

// Copies a mask and puts the separator at its 4th and 8th characters.
DefaultMask WithSeparator(const char* mask, char separator) {
    DefaultMask result{};
    std::strncpy(result.text, mask, sizeof result.text - 1);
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

Formats CurrentFormats() {
    std::optional<bCountry> spare;
    return FromCountry(CurrentCountry(spare));
}

DefaultMask DefaultDateMask(const Formats& f) {
    switch (f.dateFormat) {
    case 1: return WithSeparator("%2d %2m %2y", f.dateSeparator);
    case 2: return WithSeparator("%2y %2m %2d", f.dateSeparator);
    default: return WithSeparator("%2m %2d %2y", f.dateSeparator);
    }
}

DefaultMask DefaultTimeMask(const Formats& f) {
    return WithSeparator(f.timeFormat == 1 ? "%2H %2M %2S" : "%2I %2M %2S %p", f.timeSeparator);
}

void DateSeparators(const Formats& f, char* set) {
    const char list[kDateSeparatorSize] = {f.dateSeparator, f.dateSeparator, '-', '/', '.', '?', 0};
    std::memcpy(set, list, sizeof list);
}

void TimeSeparators(const Formats& f, char* set) {
    const char list[kTimeSeparatorSize] = {0, f.timeSeparator, f.timeSeparator, '.', '?', 0};
    std::memcpy(set, list, sizeof list);
}

}  // namespace tsr::datetime
