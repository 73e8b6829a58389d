// Currency amounts: parsing and formatting by the country's currency
// settings, read afresh at every conversion, and 32-bit wrapping arithmetic.
#include <tessera/app.h>
#include <tessera/datetime.h>

#include <cstdint>
#include <cstring>

#include "characters.h"
#include "maskformat.h"

namespace tsr::datetime {

namespace {

constexpr size_t kSymbolMax = 7;   // longer symbols are cut
constexpr size_t kTextMax = 24;    // longer texts are no amount
constexpr int32_t kPlacesMax = 9;  // the largest power of ten in 32 bits
constexpr int64_t kAmountMax = INT32_MAX;

// The currency settings of one conversion.
struct Currency {
    char symbol[kSymbolMax + 1] = {};
    char mark[kSymbolMax + 1] = {};  // the decimal mark: separator or symbol
    bool symbolIsMark = false;
    bool symbolAfter = false;
    bool space = false;
    char thousands = 0;  // 0: none
    int32_t places = 0;
    int32_t scale = 1;
};

void CopyCut(char* to, const bString& text) {
    std::strncpy(to, text, kSymbolMax);
    to[kSymbolMax] = 0;
}

// A thousands separator that is a digit or the decimal mark would make
// formatted amounts read back as other amounts: such a setting counts as none.
char UsableThousands(char separator, const char* mark) {
    if (IsDigit(separator) || (mark[1] == 0 && mark[0] == separator)) return 0;
    return separator;
}

Currency FromCountry(const bCountry& country) {
    Currency c;
    CopyCut(c.symbol, country.CurrencySymbol());
    c.symbolIsMark = country.CurrencyPosition() == 2 && c.symbol[0] != 0;
    c.symbolAfter = country.CurrencyPosition() == 1;
    c.space = country.CurrencySpace() != 0;
    if (c.symbolIsMark)
        std::memcpy(c.mark, c.symbol, sizeof c.mark);
    else
        c.mark[0] = country.DecimalSeparator() != 0 ? country.DecimalSeparator() : '.';
    c.thousands = UsableThousands(country.ThousandsSeparator(), c.mark);
    c.places = country.DecimalPlaces() < 0 ? 0 : country.DecimalPlaces();
    if (c.places > kPlacesMax) c.places = kPlacesMax;
    for (int32_t i = 0; i < c.places; ++i) c.scale *= 10;
    return c;
}

Currency CurrentCurrency() {
    bCurrentCountry current;
    return FromCountry(current.Get());
}

// ---- Parsing ----------------------------------------------------------------

bool AllDigits(const char* begin, const char* end) {
    for (const char* p = begin; p < end; ++p)
        if (!IsDigit(*p)) return false;
    return true;
}

void RemoveFirst(char* text, const char* part) {
    char* found = std::strstr(text, part);
    if (!found) return;
    const char* after = found + std::strlen(part);
    std::memmove(found, after, std::strlen(after) + 1);
}

// The digits as a number, held at kAmountMax + 1 once beyond kAmountMax.
int64_t Digits(const char* begin, const char* end) {
    int64_t value = 0;
    for (const char* p = begin; p < end && value <= kAmountMax; ++p)
        value = value * 10 + (*p - '0');
    return value > kAmountMax ? kAmountMax + 1 : value;
}

// Reads the sign at the start of text: 1 for none or '+', -1 for '-' or a
// parenthesis that closes at the end (which is removed, with white space
// before it), 0 for a parenthesis that does not close.  text moves past it.
int ReadSign(char*& text) {
    char first = *text;
    if (first != '-' && first != '(' && first != '+') return 1;
    ++text;
    if (first == '+') return 1;
    if (first == '(') {
        size_t length = std::strlen(text);
        if (length == 0 || text[length - 1] != ')') return 0;
        text[length - 1] = 0;
        strestrip(text);
    }
    return -1;
}

// The unsigned amount of digits, whole units and a fraction after the first
// decimal mark, or the result that refuses it.
unsigned long ReadNumber(const char* digits, const Currency& c, int64_t& value) {
    const char* end = digits + std::strlen(digits);
    const char* mark = std::strstr(digits, c.mark);
    const char* wholeEnd = mark ? mark : end;
    const char* fraction = mark ? mark + std::strlen(c.mark) : end;
    if (!AllDigits(digits, wholeEnd)) return bMoney::kNotAnAmount;
    if (mark && (fraction == end || end - fraction > c.places || !AllDigits(fraction, end)))
        return bMoney::kNotAnAmount;

    value = Digits(digits, wholeEnd) * c.scale;
    int64_t unit = c.scale;
    for (const char* p = fraction; p < end; ++p) {
        unit /= 10;
        value += (*p - '0') * unit;
    }
    return value > kAmountMax ? bMoney::kOutOfRange : 0;
}

// The amount of text, or the result that refuses it.
unsigned long ReadAmount(const char* text, const Currency& c, int32_t& amount) {
    if (!text || strblank(text)) {
        amount = 0;
        return 0;
    }
    if (strnlen(text, kTextMax + 1) > kTextMax) return bMoney::kNotAnAmount;
    char work[kTextMax + 1];
    std::strcpy(work, text);
    if (!c.symbolIsMark && c.symbol[0] != 0) RemoveFirst(work, c.symbol);
    strestrip(strstrip(work));
    if (c.thousands != 0) strcstrp(work, c.thousands);

    char* afterSign = work;
    int sign = ReadSign(afterSign);
    const char* digits = afterSign;
    SkipWhite(digits);
    if (sign == 0 || *digits == 0) return bMoney::kNotAnAmount;
    int64_t value = 0;
    unsigned long result = ReadNumber(digits, c, value);
    if (result == 0) amount = static_cast<int32_t>(sign * value);
    return result;
}

// ---- Formatting -------------------------------------------------------------

void Write(writer& out, const char* text) { out.Name(text, Directive{}); }

// The whole units, with the separator before every group of three digits
// counted from the right (none when separator is 0).
void WriteWhole(writer& out, int64_t whole, char separator) {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    for (int i = count - 1; i >= 0; --i) {
        out.Put(digits[i]);
        if (separator != 0 && i > 0 && i % 3 == 0) out.Put(separator);
    }
}

void WriteSymbol(writer& out, const Currency& c, unsigned short flags, bool after) {
    if (!(flags & bMoney::kSymbol) || c.symbolIsMark || c.symbolAfter != after) return;
    if (after && c.space) out.Put(' ');
    Write(out, c.symbol);
    if (!after && c.space) out.Put(' ');
}

// ---- Arithmetic -------------------------------------------------------------

uint32_t Bits(int32_t n) { return static_cast<uint32_t>(n); }

bMoney Wrapped(uint32_t bits) {
    bMoney m;
    m.amount = static_cast<int32_t>(bits);
    return m;
}

}  // namespace

}  // namespace tsr::datetime

using namespace tsr::datetime;

bMoney::bMoney(const char* text) { Parse(text, 1); }

bMoney& bMoney::operator=(const char* text) {
    SetValue(text);
    return *this;
}

unsigned long bMoney::SetValue(const char* text) {
    amount = 0;
    return Parse(text, 1);
}

unsigned long bMoney::IsStringValid(const char* text) const {
    int32_t ignored = 0;
    return ReadAmount(text, CurrentCurrency(), ignored);
}

unsigned long bMoney::Parse(const char* text, unsigned long store) {
    int32_t value = 0;
    unsigned long result = ReadAmount(text, CurrentCurrency(), value);
    if (result == 0 && store != 0) amount = value;
    return result;
}

bString bMoney::Format(unsigned short flags) const {
    const Currency c = CurrentCurrency();
    // The longest text (a 7-character symbol, a blank, parentheses and ten
    // digits with separators) has 27 characters.
    char buffer[32];
    writer out(buffer, buffer + sizeof buffer);
    WriteSymbol(out, c, flags, false);
    bool negative = amount < 0;
    bool parentheses = negative && (flags & kParentheses);
    int64_t magnitude = negative ? -int64_t{amount} : int64_t{amount};
    if (negative)
        out.Put(parentheses ? '(' : '-');
    else if (flags & kPlus)
        out.Put('+');
    WriteWhole(out, magnitude / c.scale, (flags & kThousands) ? c.thousands : 0);
    if (c.places > 0) {
        Write(out, c.mark);
        out.Number(static_cast<long>(magnitude % c.scale), Directive{}, c.places);
    }
    if (parentheses) out.Put(')');
    WriteSymbol(out, c, flags, true);
    return bString(buffer);
}

long bMoney::Dollars() const { return amount / CurrentCurrency().scale; }

long bMoney::Cents() const { return amount % CurrentCurrency().scale; }

bMoney bMoney::operator+(const bMoney& o) const { return Wrapped(Bits(amount) + Bits(o.amount)); }
bMoney bMoney::operator-(const bMoney& o) const { return Wrapped(Bits(amount) - Bits(o.amount)); }
bMoney bMoney::operator+(long n) const { return Wrapped(Bits(amount) + static_cast<uint32_t>(n)); }
bMoney bMoney::operator-(long n) const { return Wrapped(Bits(amount) - static_cast<uint32_t>(n)); }

extern "C" int cmp_BMONEY(const void* a, const void* b) {
    return static_cast<int32_t>(Bits(static_cast<const bMoney*>(a)->amount) -
                                Bits(static_cast<const bMoney*>(b)->amount));
}
