// Separators, work copies and buffer output of the numeric, date and time
// fields.
#include "numeric.h"

#include <cstring>
#include <new>

namespace tsr::fields {

namespace {

Separators FromCountry(const bCountry& country) {
    Separators s;
    if (country.DecimalSeparator() != 0) s.decimal = country.DecimalSeparator();
    char thousands = country.ThousandsSeparator();
    // The decimal separator has to be settled first: with none set and '.' for thousands, the
    // default '.' stays the decimal and thousands stays 0.
    if (!IsDigit(static_cast<unsigned char>(thousands)) && thousands != s.decimal) s.thousands = thousands;
    s.symbol = country.CurrencySymbol();
    return s;
}

}  // namespace

Separators CurrentSeparators() {
    bApp* app = AppPointer();
    if (app && app->Country()) return FromCountry(*app->Country());
    // Without an application object: the settings it would hold.
    return FromCountry(bCountry(0, 0));
}

WorkText::WorkText(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    // The terminator needs a byte too: 47 characters still fit the local array, 48 go to the heap.
    if (length < kLocalSize) {
        text_ = local_;
    } else {
        heap_.reset(new (std::nothrow) char[length + 1]);
        text_ = heap_.get();
        // text_ is null here, which is how Valid() learns of the failure.
        if (!text_) return;
    }
    if (length) std::memcpy(text_, text, length);
    text_[length] = 0;
}

bool HasClass(unsigned char c, int classes) {
    const char text[2] = {static_cast<char>(c), 0};
    return strval(text, classes) != 0;
}

bool IsBlank(const char* text) { return strblank(text) != 0; }

short CopyOut(char* buffer, short size, const char* text, size_t length, short cutStatus) {
    // Nothing can be written, not even the terminator, so only an empty text counts as complete.
    if (!buffer || size <= 0) return length == 0 ? fStatusOk : cutStatus;
    size_t room = static_cast<size_t>(size) - 1;
    short status = fStatusOk;
    // With size 5 room is 4: "12345" leaves "1234" and a zero, and cutStatus is returned.
    if (length > room) {
        length = room;
        status = cutStatus;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return status;
}

}  // namespace tsr::fields
