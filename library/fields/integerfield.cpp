// The integer fields: the integer mask language, typed text checked and
// converted in a base, values written with widths, signs and separators.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "numeric.h"

using namespace tsr::fields;

namespace {

// Converts between typed text and integers held as 16 or 32 raw bits, whose sign is a matter of
// reading. Text goes through store and read: ParseFmt takes sign option and base from the mask,
// PrepString reduces a work copy to a minus sign and digits, and Convert checks the range. Output
// goes through write. The state word holds the nil flag and a default sign option for these steps.
// fShort and fLong pass their bits as uint32_t, with narrow telling 16 bits from 32; the unsigned
// fields replace the ordering tests.
constexpr unsigned short kMinBase = 2;
constexpr unsigned short kMaxBase = 36;
constexpr unsigned short kDefaultBase = 10;
constexpr long kMaxWidth = 0xFFFF;
constexpr int kMaxDigits = 32;  // of a 32-bit value in base 2

// A base outside 2 to 36 is no base: below 2 the default, above 36 base 36.
unsigned short UsableBase(unsigned short base) {
    if (base < kMinBase) return kDefaultBase;
    return base > kMaxBase ? kMaxBase : base;
}

// The largest digit of a base: 9 for base 10, F for 16, Z for 36.
unsigned char LargestDigit(unsigned short base) {
    return static_cast<unsigned char>(base <= 10 ? '0' + base - 1 : 'A' + base - 11);
}

unsigned char Upper(unsigned char c) { return bUChar(c).ToUpper().First(); }

// 0 for a digit of the base, -1 for a letter that is one (shown in upper
// case), 33 for anything else.
short DigitStatus(unsigned char c, unsigned short base) {
    // The class is checked first because the comparison below goes by character code alone: a
    // colon lies between 9 and A and would otherwise pass as a digit of base 16.
    if (!HasClass(c, strDigit | strUpper | strLower)) return fStatusBadChar;
    if (Upper(c) > LargestDigit(base)) return fStatusBadChar;
    return IsDigit(c) ? fStatusOk : fStatusUpper;
}

// Converts prepared text (an optional minus sign and digits of the base):
// signed in 32 bits under the sign option, else unsigned; narrow values must
// lie within -32768 and 65535.  33 for a text without digits, 37 for a
// number that does not fit.
short Convert(const char* digits, bool sign, unsigned short base, bool narrow, uint32_t& bits) {
    // The comparison is 1 for a leading minus sign, so the test looks at the first character after
    // it; both an empty text and a lone minus are refused.
    if (!digits[*digits == '-']) return fStatusBadChar;
    errno = 0;
    if (sign) {
        long long v = std::strtoll(digits, nullptr, base);
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return fStatusRange;
        // A narrow signed number may go up to 65535, so 40000 is taken and its 16 bits later read
        // as -25536.
        if (narrow && (v < INT16_MIN || v > UINT16_MAX)) return fStatusRange;
        bits = static_cast<uint32_t>(v);
    } else {
        // strtoull would take a minus sign and wrap the number; PrepString has already refused
        // signs when the sign option is off.
        unsigned long long v = std::strtoull(digits, nullptr, base);
        if (errno == ERANGE || v > UINT32_MAX) return fStatusRange;
        if (narrow && v > UINT16_MAX) return fStatusRange;
        bits = static_cast<uint32_t>(v);
    }
    return fStatusOk;
}

// The digits of magnitude in base, most significant first; their count.
int Digits(uint32_t magnitude, unsigned short base, char* digits) {
    char reversed[kMaxDigits];
    int count = 0;
    // The loop runs at least once so that 0 gives one digit. For 26 in base 16 it collects A, then
    // 1, and the copy below turns them into 1A.
    do {
        unsigned digit = magnitude % base;
        reversed[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
        magnitude /= base;
    } while (magnitude != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

// The values the integer fields compare: the 16 or 32 bits read signed or
// unsigned.
int16_t SignedShort(const fShort& field) { return field.Value(); }
// The same bits read without a sign: -1 becomes 65535.
uint16_t UnsignedShort(const fShort& field) { return static_cast<uint16_t>(field.Value()); }
// A long may have 64 bits, so the value is brought to 32 before it is compared.
int32_t SignedLong(const fLong& field) { return static_cast<int32_t>(field.Value()); }
uint32_t UnsignedLong(const fLong& field) { return static_cast<uint32_t>(field.Value()); }

}  // namespace

// ---- fIntegerType -----------------------------------------------------------------

void fIntegerType::ParseFmt(const char* mask, unsigned short* options, unsigned short* width,
                            unsigned short* base) const {
    // A mask can add the sign option but not take away the one set in state.
    unsigned short o = (state & stateSigned) ? fmtSign : 0;
    unsigned short w = 0;
    unsigned short b = kDefaultBase;
    for (const char* p = mask; p && *p; ++p) {
        if (*p != '%' || !p[1]) continue;
        switch (*++p) {
            case '-':
                o |= fmtSign;
                break;
            case ',':
                o |= fmtThousands;
                break;
            case '+':
                o |= fmtPlus;
                break;
            case 'b': {
                long n = ReadCount(p, kMaxBase);
                if (n >= kMinBase) b = static_cast<unsigned short>(n);
                break;
            }
            case 'w': {
                long n = ReadCount(p, kMaxWidth);
                if (n >= 0) w = static_cast<unsigned short>(n);
                break;
            }
            default:
                break;
        }
    }
    if (options) *options = o;
    if (width) *width = w;
    if (base) *base = b;
}

short fIntegerType::PrepString(char* text, unsigned short options, unsigned short base) {
    if (!text) return fStatusOk;
    base = UsableBase(base);
    strestrip(strstrip(text));
    const char thousands = CurrentSeparators().thousands;
    const char* in = text;
    char* out = text;
    // A sign counts only at the front and with the sign option; plus is dropped, minus kept for
    // Convert. Later signs fail the digit test.
    if (*in == '+' || *in == '-') {
        if (!(options & fmtSign)) return fStatusBadChar;
        if (*in == '-') *out++ = '-';
        ++in;
    }
    for (; *in; ++in) {
        unsigned char c = static_cast<unsigned char>(*in);
        // Separators are skipped before the digit test, which would refuse them, wherever they
        // stand among the digits.
        if (thousands && *in == thousands) continue;
        // Only a positive status refuses: letters of the base answer -1 and are kept in upper
        // case.
        if (DigitStatus(c, base) > 0) return fStatusBadChar;
        *out++ = static_cast<char>(Upper(c));
    }
    *out = 0;
    return fStatusOk;
}

short fIntegerType::ValidateChar(bUChar ch, const char* mask) {
    unsigned short options, width, base;
    ParseFmt(mask, &options, &width, &base);
    const char c = static_cast<char>(ch.First());
    const char thousands = CurrentSeparators().thousands;
    if (thousands && c == thousands) return fStatusOk;
    if ((c == '+' || c == '-') && (options & fmtSign)) return fStatusOk;
    // Judges the character alone, not its place; a sign in the middle of a text is left for
    // PrepString to refuse.
    return DigitStatus(ch.First(), base);
}

short fIntegerType::Validate(const char* text, const char* mask) {
    uint32_t bits;
    bool blank;
    return read(text, mask, false, bits, blank);
}

unsigned long fIntegerType::IsNil() { return (state & stateNil) != 0; }

short fIntegerType::read(const char* text, const char* mask, bool narrow, uint32_t& bits,
                         bool& blank) const {
    bits = 0;  // on every path, so that no caller can read an unset value
    blank = IsBlank(text);
    if (blank) return fStatusOk;
    unsigned short options, width, base;
    ParseFmt(mask, &options, &width, &base);
    WorkText work(text);
    if (!work.Valid()) return fStatusRange;
    short status = PrepString(work.Text(), options, base);
    if (status != fStatusOk) return status;
    // Convert does not look for leftover characters, so it relies on PrepString having accepted
    // only digits of this same base.
    return Convert(work.Text(), options & fmtSign, base, narrow, bits);
}

// On refusal bits and state stay untouched, so callers load bits with the current value and may
// write it back whatever the status.
short fIntegerType::store(const char* text, const char* mask, bool narrow, uint32_t& bits) {
    uint32_t number;
    bool blank;
    short status = read(text, mask, narrow, number, blank);
    if (status > 0) return status;
    bits = number;
    if (blank)
        state |= stateNil;
    else
        state &= static_cast<uint16_t>(~stateNil);
    return fStatusOk;
}

// The sign, the zeros that make up the width, then the digits; separators
// (base 10, a value of at least 1000 as written) after every digit that has
// a multiple of three digits after it.
short fIntegerType::write(char* buffer, short size, const char* mask, uint32_t bits,
                          bool narrow) const {
    Output out(buffer, size);
    if (state & stateNil) return out.Finish(fStatusCut);
    unsigned short options, width, base;
    ParseFmt(mask, &options, &width, &base);

    const bool asSigned = options & fmtSign;
    // Narrow bits are cut to 16 before the sign is read: 0xFFFF is -1, not 65535.
    const int32_t signedValue = narrow ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
    const uint32_t unsignedValue = narrow ? static_cast<uint16_t>(bits) : bits;
    const bool negative = asSigned && signedValue < 0;
    uint32_t magnitude = asSigned ? static_cast<uint32_t>(signedValue) : unsignedValue;
    // Subtracting from 0 in unsigned arithmetic cannot overflow, so the lowest value, -2147483648,
    // gives 2147483648.
    if (negative) magnitude = 0u - magnitude;

    char digits[kMaxDigits];
    const long count = Digits(magnitude, base, digits);
    // The width counts digits and a minus sign, but no plus sign or separators. With %w5, 42
    // becomes 00042 and -42 becomes -0042.
    const long zeros = width > count + negative ? width - count - negative : 0;
    const char thousands = CurrentSeparators().thousands;
    // The value itself must reach 1000; padding zeros do not count toward that, but are grouped
    // once it does. With a comma as separator, %,%w6 writes 42 as 000042 and 1234 as 001,234.
    // Negative values get none.
    const bool separate = (options & fmtThousands) && base == kDefaultBase && !negative &&
                          magnitude >= 1000 && thousands;

    if ((options & fmtPlus) && !negative && magnitude > 0) out.Put('+');
    if (negative) out.Put('-');
    const long total = zeros + count;
    for (long i = 0; i < total; ++i) {
        out.Put(i < zeros ? '0' : digits[i - zeros]);
        long after = total - 1 - i;
        if (separate && after > 0 && after % 3 == 0) out.Put(thousands);
    }
    return out.Finish(fStatusCut);
}

void fIntegerType::takeNative(uint32_t bits, unsigned long zeroIsNil) {
    if (zeroIsNil && bits == 0)
        state |= stateNil;
    else
        state &= static_cast<uint16_t>(~stateNil);
}

// ---- fShort and fUShort -----------------------------------------------------------

short fShort::operator=(short v) {
    SetFromNativeType(&v, 0);
    return value;
}

short fShort::Validate(const char* text, const char* mask) {
    uint32_t bits;
    bool blank;
    // The narrow limits apply here, so 70000, which fits 32 bits, is refused.
    return read(text, mask, true, bits, blank);
}

short fShort::SetFromString(const char* text, const char* mask) {
    // Starting from the current value matters: a refused text leaves bits alone, and the
    // assignment below then changes nothing.
    uint32_t bits = static_cast<uint16_t>(value);
    short status = store(text, mask, true, bits);
    value = static_cast<int16_t>(bits);
    return status;
}

short fShort::SetFromNativeType(const void* source, unsigned long zeroIsNil) {
    if (!source) return fStatusBadChar;
    std::memcpy(&value, source, sizeof value);
    takeNative(static_cast<uint16_t>(value), zeroIsNil);
    return fStatusOk;
}

short fShort::SetFromObject(const fDataType* source) {
    auto* from = dynamic_cast<const fShort*>(source);
    if (!from) return fStatusBadChar;
    value = from->value;
    // The whole state is taken over, so the source's default sign option comes along with nil.
    state = from->state;
    return fStatusOk;
}

short fShort::CopyToString(char* buffer, short size, const char* mask) {
    return write(buffer, size, mask, static_cast<uint16_t>(value), true);
}

short fShort::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    const int16_t v = IsNil() ? 0 : value;
    std::memcpy(target, &v, sizeof v);
    return fStatusOk;
}

short fShort::CopyToObject(fDataType* target) { return GiveTo(this, target); }

unsigned long fShort::IsLessThan(fDataType* other) {
    return Order<fShort>(*this, other, SignedShort) == -1;
}

unsigned long fShort::IsGreaterThan(fDataType* other) {
    return Order<fShort>(*this, other, SignedShort) == 1;
}

unsigned long fShort::IsEqual(fDataType* other) {
    return Order<fShort>(*this, other, SignedShort) == 0;
}

fDataType* fShort::Copy() { return new (std::nothrow) fShort(*this); }

unsigned short fUShort::operator=(unsigned short v) {
    SetFromNativeType(&v, 0);
    return Value();
}

// Ordering needs its own version, as the bits of 40000 are negative when read signed. Equality
// does not: equal bits are equal either way.
unsigned long fUShort::IsLessThan(fDataType* other) {
    return Order<fShort>(*this, other, UnsignedShort) == -1;
}

unsigned long fUShort::IsGreaterThan(fDataType* other) {
    return Order<fShort>(*this, other, UnsignedShort) == 1;
}

// The Copy of fShort would make an fShort, which orders signed.
fDataType* fUShort::Copy() { return new (std::nothrow) fUShort(*this); }

// ---- fLong and fULong -------------------------------------------------------------

long fLong::operator=(long v) {
    // SetFromNativeType copies raw bytes, so it must be given a 32-bit value and not a long, which
    // may have 64 bits.
    const int32_t narrow = static_cast<int32_t>(v);
    SetFromNativeType(&narrow, 0);
    return value;
}

short fLong::SetFromString(const char* text, const char* mask) {
    uint32_t bits = static_cast<uint32_t>(value);
    short status = store(text, mask, false, bits);
    value = static_cast<int32_t>(bits);
    return status;
}

short fLong::SetFromNativeType(const void* source, unsigned long zeroIsNil) {
    if (!source) return fStatusBadChar;
    std::memcpy(&value, source, sizeof value);
    takeNative(static_cast<uint32_t>(value), zeroIsNil);
    return fStatusOk;
}

short fLong::SetFromObject(const fDataType* source) {
    auto* from = dynamic_cast<const fLong*>(source);
    if (!from) return fStatusBadChar;
    value = from->value;
    state = from->state;
    return fStatusOk;
}

short fLong::CopyToString(char* buffer, short size, const char* mask) {
    return write(buffer, size, mask, static_cast<uint32_t>(value), false);
}

short fLong::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    // Nil is handed out as 0, since the native form has no room for the flag.
    const int32_t v = IsNil() ? 0 : value;
    std::memcpy(target, &v, sizeof v);
    return fStatusOk;
}

short fLong::CopyToObject(fDataType* target) { return GiveTo(this, target); }

unsigned long fLong::IsLessThan(fDataType* other) {
    return Order<fLong>(*this, other, SignedLong) == -1;
}

unsigned long fLong::IsGreaterThan(fDataType* other) {
    return Order<fLong>(*this, other, SignedLong) == 1;
}

unsigned long fLong::IsEqual(fDataType* other) {
    return Order<fLong>(*this, other, SignedLong) == 0;
}

fDataType* fLong::Copy() { return new (std::nothrow) fLong(*this); }

unsigned long fULong::operator=(unsigned long v) {
    const uint32_t narrow = static_cast<uint32_t>(v);
    SetFromNativeType(&narrow, 0);
    return Value();
}

// Unsigned order puts 3000000000 above 5; read signed, its bits would be negative and sort below.
unsigned long fULong::IsLessThan(fDataType* other) {
    return Order<fLong>(*this, other, UnsignedLong) == -1;
}

unsigned long fULong::IsGreaterThan(fDataType* other) {
    return Order<fLong>(*this, other, UnsignedLong) == 1;
}

// Keeps the copy an fULong, so that it goes on comparing unsigned.
fDataType* fULong::Copy() { return new (std::nothrow) fULong(*this); }
