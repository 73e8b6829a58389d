// The default masks, made afresh for every conversion from the country
// settings in force so that new settings take effect at once.
#include <tessera/app.h>

#include <cstring>

#include "masksettings.h"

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

DefaultMask DefaultDateMask(const Settings& s) {
    switch (s.DateFormat()) {
        case 1:
            return FieldsMask("dmy", s.DateSeparator(), "");
        case 2:
            return FieldsMask("ymd", s.DateSeparator(), "");
        default:
            return FieldsMask("mdy", s.DateSeparator(), "");
    }
}

DefaultMask DefaultTimeMask(const Settings& s) {
    if (s.TimeFormat() == 1) return FieldsMask("HMS", s.TimeSeparator(), "");
    return FieldsMask("IMS", s.TimeSeparator(), " %p");
}

}  // namespace tsr::datetime
