// The country settings of one conversion and the default masks made from
// them.
#ifndef TESSERA_DATETIME_MASKSETTINGS_H
#define TESSERA_DATETIME_MASKSETTINGS_H

#include <tessera/app.h>

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

// The settings of one conversion, read when it begins so that new settings
// take effect at once.  The day-half texts are the country's own.
class Settings {
public:
    int32_t DateFormat() const { return Country().DateFormat(); }
    int32_t TimeFormat() const { return Country().TimeFormat(); }
    // A missing separator (the zero character) would end the text it is
    // written into, and a missing day-half text would drop the day half
    // from a 12-hour time: the usual values stand in for them.
    char DateSeparator() const { return Or(Country().DateSeparator(), '/'); }
    char TimeSeparator() const { return Or(Country().TimeSeparator(), ':'); }
    const char* Morning() const { return Or(Country().MorningSuffix(), "AM"); }
    const char* Afternoon() const { return Or(Country().AfternoonSuffix(), "PM"); }

private:
    static char Or(char c, char fallback) { return c != 0 ? c : fallback; }
    static const char* Or(const bString& text, const char* fallback) {
        const char* s = text;
        return s[0] != 0 ? s : fallback;
    }

    const bCountry& Country() const { return current_.Get(); }

    bCurrentCountry current_;
};

// The longest: "%2I%%%2M%%%2S %p".
struct DefaultMask {
    char text[20];
};
DefaultMask DefaultDateMask(const Settings& s);
DefaultMask DefaultTimeMask(const Settings& s);

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
