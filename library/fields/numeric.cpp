// Separators, work copies and buffer output of the numeric, date and time
// fields.
#include "numeric.h"

#include <cstring>
#include <new>

namespace tsr::fields {

namespace {

// Supplies what the numeric, date and time fields share: separators read afresh from the country
// settings on each call, a writable copy of typed text, character tests, and output cut to the
// caller's buffer.
Separators FromCountry(const bCountry& country) {
    Separators s;
    if (country.DecimalSeparator() != 0) s.decimal = country.DecimalSeparator();
    const char thousands = country.ThousandsSeparator();
    // The decimal separator must be settled first: a country that gives none keeps '.', and a
    // thousands separator of '.' is then refused and stays 0.
    const bool usable = !IsDigit(static_cast<unsigned char>(thousands)) && thousands != s.decimal &&
                        thousands != '+' && thousands != '-';
    if (usable) s.thousands = thousands;
    s.symbol = country.CurrencySymbol();
    return s;
}

}  // namespace

Separators CurrentSeparators() {
    bCurrentCountry current;
    return FromCountry(current.Get());
}

WorkText::WorkText(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    // The zero needs a byte too: 47 characters still fit local_, 48 go to the heap.
    if (length < kLocalSize) {
        text_ = local_;
    } else {
        heap_.reset(new (std::nothrow) char[length + 1]);
        text_ = heap_.get();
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

long ReadCount(const char*& code, long limit) {
    const char* p = code + 1;
    if (!IsDigit(static_cast<unsigned char>(*p))) return -1;
    long count = 0;
    // Digits past the limit are skipped, not added, which bounds the count. With limit 10, "123"
    // gives 1, then 12, then stays 12, and 10 is returned.
    for (; IsDigit(static_cast<unsigned char>(*p)); ++p)
        if (count < limit) count = count * 10 + (*p - '0');
    code = p - 1;
    return count < limit ? count : limit;
}

short CopyOut(char* buffer, short size, const char* text, size_t length, short cutStatus) {
    Output out(buffer, size);
    out.Put(text, length);
    return out.Finish(cutStatus);
}

}  // namespace tsr::fields
