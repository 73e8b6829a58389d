// The decimal mask language and the floating-point field fDouble.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "numeric.h"

using namespace tsr::fields;

namespace {

// Room for the longest fixed-point text of a double (309 integer digits)
// with a sign, a point and the most decimals.
constexpr size_t kFormatted = 320 + fDecimalType::kMaxDecimals;

// What a decimal number may consist of once prepared: digits, signs, the
// point, an exponent letter and white space.  strtod would also take
// "inf", "nan" and hexadecimal forms, which are not typed numbers.
bool NumberCharacters(const char* text) {
    for (; *text; ++text)
        if (!std::strchr("0123456789+-.eE \t\n\v\f\r", *text)) return false;
    // An empty text passes here; read refuses it later, when strtod finds nothing to convert.
    return true;
}

// The C format of a value: "%", "#" for fmtPoint, "+" for fmtPlus, a
// precision when decimals were given, then E or f.
void BuildFormat(char* format, unsigned short options, short decimals) {
    // The precision is written as a star, so its number goes to snprintf as an extra argument. The
    // longest result, %#+.*E, takes six characters and the zero, which fits the eight of
    // CopyToString.
    char* p = format;
    *p++ = '%';
    if (options & fDecimalType::fmtPoint) *p++ = '#';
    if (options & fDecimalType::fmtPlus) *p++ = '+';
    if (decimals >= 0) {
        *p++ = '.';
        *p++ = '*';
    }
    *p++ = (options & fDecimalType::fmtExponent) ? 'E' : 'f';
    *p = 0;
}

}  // namespace

// ---- fDecimalType ------------------------------------------------------------------

void fDecimalType::ParseFmt(const char* mask, unsigned short* options, short* decimals) {
    unsigned short o = 0;
    // -1 stands for no decimals given, unlike %d0, which asks for none; CopyToString then leaves
    // the precision out and C shows six.
    short d = -1;
    for (const char* p = mask; p && *p; ++p) {
        if (*p != '%' || !p[1]) continue;
        switch (*++p) {
            case '(':
                o |= fmtParens;
                break;
            case ',':
                o |= fmtThousands;
                break;
            case '+':
                o |= fmtPlus;
                break;
            case '$':
                o |= fmtSymbol;
                break;
            case 'z':
                o |= fmtPoint;
                break;
            case 'e':
                o |= fmtExponent;
                break;
            case 'd': {
                long n = ReadCount(p, kMaxDecimals);
                if (n >= 0) d = static_cast<short>(n);
                break;
            }
            default:
                break;
        }
    }
    if (options) *options = o;
    if (decimals) *decimals = d;
}

short fDecimalType::PrepString(char* text, unsigned short) {
    if (!text) return fStatusOk;
    strestrip(strstrip(text));
    const char thousands = CurrentSeparators().thousands;
    if (!thousands) return fStatusOk;
    char* out = text;
    // Closes the gaps in place; out never passes in, so no unread character is overwritten. With a
    // comma as separator 1,234,567 becomes 1234567.
    for (const char* in = text; *in; ++in)
        if (*in != thousands) *out++ = *in;
    *out = 0;
    return fStatusOk;
}

short fDecimalType::ValidateChar(bUChar ch, const char* mask) {
    unsigned short options;
    ParseFmt(mask, &options, nullptr);
    const char c = static_cast<char>(ch.First());
    const Separators s = CurrentSeparators();
    // The separator is tested for zero first, since otherwise a zero character would match a
    // missing one.
    if (IsDigit(ch.First()) || c == '+' || c == '-' || c == s.decimal ||
        (s.thousands && c == s.thousands))
        return fStatusOk;
    if ((c == 'E' || c == 'e') && (options & fmtExponent)) return fStatusUpper;
    if ((c == '(' || c == ')') && (options & fmtParens)) return fStatusOk;
    return fStatusBadChar;
}

// ---- fDouble -----------------------------------------------------------------------

double fDouble::operator=(double v) {
    // Going through SetFromNativeType with 0 also clears nil, so an assigned zero is a real zero.
    SetFromNativeType(&v, 0);
    return value;
}

short fDouble::read(const char* text, double& number, bool& blank) const {
    blank = IsBlank(text);
    if (blank) {
        number = 0;
        return fStatusOk;
    }
    // PrepString writes into its text, while the caller's is const, hence the writable WorkText.
    WorkText work(text);
    if (!work.Valid()) return fStatusNotNumber;
    char* prepared = work.Text();
    PrepString(prepared, 0);
    const char decimal = CurrentSeparators().decimal;
    // Separators must be gone before the mark turns into a point: with a point for thousands and a
    // decimal comma, 1.234,5 becomes 1234,5 and then 1234.5. A second comma would stay and fail
    // the character check.
    if (char* mark = std::strchr(prepared, decimal)) *mark = '.';
    if (!NumberCharacters(prepared)) return fStatusNotNumber;
    // strtod sets errno only on an error, so an old ERANGE must be cleared.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(prepared, &end);
    // Text left over after the number refuses the whole: 1-2 stops at the minus sign.
    if (end == prepared || !IsBlank(end)) return fStatusNotNumber;
    // ERANGE can also mean a number too small for a double; that one is not infinite and is
    // accepted, so 1e-400 passes and 1e400 does not.
    if (errno == ERANGE && std::isinf(v)) return fStatusRange;
    number = v;
    return fStatusOk;
}

short fDouble::Validate(const char* text, const char*) {
    double number;
    bool blank;
    return read(text, number, blank);
}

short fDouble::SetFromString(const char* text, const char*) {
    double number;
    bool blank;
    short status = read(text, number, blank);
    // A refused text leaves value and nil as they were.
    if (status > 0) return status;
    value = number;
    nil = blank;
    return fStatusOk;
}

short fDouble::SetFromNativeType(const void* source, unsigned long zeroIsNil) {
    if (!source) return fStatusBadChar;
    std::memcpy(&value, source, sizeof value);
    // Negative zero compares equal to 0 and so becomes nil too.
    nil = zeroIsNil && value == 0;
    return fStatusOk;
}

short fDouble::SetFromObject(const fDataType* source) {
    auto* from = dynamic_cast<const fDouble*>(source);
    if (!from) return fStatusBadChar;
    value = from->value;
    nil = from->nil;
    return fStatusOk;
}

// The value in the C format of the mask; with separators (a value of at
// least 1000) one follows every integer digit that has a multiple of three
// integer digits after it; the first point becomes the decimal separator.
short fDouble::CopyToString(char* buffer, short size, const char* mask) {
    Output out(buffer, size);
    if (nil) return out.Finish(fStatusCut);
    unsigned short options;
    short decimals;
    ParseFmt(mask, &options, &decimals);
    char format[8];
    BuildFormat(format, options, decimals);
    char text[kFormatted];
    if (decimals >= 0)
        std::snprintf(text, sizeof text, format, static_cast<int>(decimals), value);
    else
        std::snprintf(text, sizeof text, format, value);

    const Separators s = CurrentSeparators();
    const char* digits = text + (text[0] == '+' || text[0] == '-');
    const long integerDigits = static_cast<long>(std::strspn(digits, "0123456789"));
    // Negative values are below 1000 and so get no separators.
    const bool separate = (options & fmtThousands) && value >= 1000.0 && s.thousands;
    bool pointDone = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '.' && !pointDone) {
            out.Put(s.decimal);
            pointDone = true;
            continue;
        }
        out.Put(*p);
        // Digits of the integer part still to come. 1234567.5 has seven: after the first, six
        // remain, after the fourth, three, which gives 1,234,567.5. The test p >= digits keeps a
        // separator from following the sign, as this count would be six there in +123456.
        const long after = integerDigits - 1 - (p - digits);
        if (separate && p >= digits && after > 0 && after % 3 == 0) out.Put(s.thousands);
    }
    return out.Finish(fStatusCut);
}

short fDouble::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    const double v = nil ? 0.0 : value;
    std::memcpy(target, &v, sizeof v);
    return fStatusOk;
}

short fDouble::CopyToObject(fDataType* target) { return GiveTo(this, target); }

unsigned long fDouble::IsLessThan(fDataType* other) {
    auto* o = dynamic_cast<fDouble*>(other);
    // Written as a negated >=, so a NaN on either side answers 1 here, while IsGreaterThan and
    // IsEqual answer 0.
    return o && !(value >= o->value);
}

unsigned long fDouble::IsGreaterThan(fDataType* other) {
    auto* o = dynamic_cast<fDouble*>(other);
    return o && value > o->value;
}

unsigned long fDouble::IsEqual(fDataType* other) {
    auto* o = dynamic_cast<fDouble*>(other);
    // Nil must match as well: a nil field holding 0 and a real zero are not equal, though neither
    // is less or greater.
    return o && value == o->value && nil == o->nil;
}

fDataType* fDouble::Copy() { return new (std::nothrow) fDouble(*this); }

unsigned long fDouble::IsNil() { return nil; }
