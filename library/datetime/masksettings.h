// The country settings of one conversion and the default masks made from
// them.
#ifndef TESSERA_DATETIME_MASKSETTINGS_H
#define TESSERA_DATETIME_MASKSETTINGS_H

#include <tessera/app.h>

#include <optional>

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

// The window system's settings, built into spare: what the application
// object would hold.
const bCountry& SystemCountry(std::optional<bCountry>& spare);

// The country settings every conversion reads: the application object's,
// or without one the window system's.
inline const bCountry& CurrentCountry(std::optional<bCountry>& spare) {
    bApp* app = AppPointer();
    if (app && app->Country()) return *app->Country();
    return SystemCountry(spare);
}

// The settings of one conversion, read when it begins so that new settings
// take effect at once.  The day-half texts are the country's own.
class Settings {
public:
    Settings() : country_(CurrentCountry(spare_)) {}
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int32_t DateFormat() const { return country_.DateFormat(); }
    int32_t TimeFormat() const { return country_.TimeFormat(); }
    // A missing separator (the zero character) would end the text it is
    // written into, and a missing day-half text would drop the day half
    // from a 12-hour time: the usual values stand in for them.
    char DateSeparator() const { return Or(country_.DateSeparator(), '/'); }
    char TimeSeparator() const { return Or(country_.TimeSeparator(), ':'); }
    const char* Morning() const { return Or(country_.MorningSuffix(), "AM"); }
    const char* Afternoon() const { return Or(country_.AfternoonSuffix(), "PM"); }

private:
    static char Or(char c, char fallback) { return c != 0 ? c : fallback; }
    static const char* Or(const bString& text, const char* fallback) {
        const char* s = text;
        return s[0] != 0 ? s : fallback;
    }

    std::optional<bCountry> spare_;
    const bCountry& country_;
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
