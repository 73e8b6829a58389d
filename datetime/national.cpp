// The country settings that dates and times read, the default masks and the
// separator sets, taken afresh for every conversion so that new settings
// take effect at once.
#include "mask.h"

#include <tessera/app.h>

#include <cstring>

namespace tsr::datetime {

namespace {

// Three two-digit fields of the letters with the separator between them,
// then the tail.  A '%' separator would begin a directive: it is written
// as "%%", the directive for the character itself.
DefaultMask FieldsMask(const char (&letters)[4], char separator, const char* tail) {
    DefaultMask result;
    char* out = result.text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (separator == '%') *out++ = '%';
            *out++ = separator;
        }
        *out++ = '%';
        *out++ = '2';
        *out++ = letters[i];
    }
    std::strcpy(out, tail);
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
    case 1: return FieldsMask("dmy", s.DateSeparator(), "");
    case 2: return FieldsMask("ymd", s.DateSeparator(), "");
    default: return FieldsMask("mdy", s.DateSeparator(), "");
    }
}

DefaultMask DefaultTimeMask(const Settings& s) {
    if (s.TimeFormat() == 1) return FieldsMask("HMS", s.TimeSeparator(), "");
    return FieldsMask("IMS", s.TimeSeparator(), " %p");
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
