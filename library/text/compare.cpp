// Compare functions in the shape collections take: pointers to two values in,
// a negative, zero or positive int out.
#include <tessera/text.h>

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

template <typename T>
T valueAt(const void* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

int sign(long long value) { return (value > 0) - (value < 0); }

// The 32-bit difference of two 32-bit words, wrapping as the hardware does.
int wrappingDifference(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

// A floating difference truncated toward zero; beyond the int range it is
// held at the range's ends (a NaN compares equal) instead of overflowing.
int truncatedDifference(double difference) {
    if (std::isnan(difference)) return 0;
    if (difference >= 2147483647.0) return INT32_MAX;
    if (difference <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(difference);
}

// Case folding of cmpi_CHAR: a to z as A to Z, byte 255 as -1.
int foldedChar(unsigned char c) {
    if (c == 255) return -1;
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

const char* text(const void* p) { return static_cast<const char*>(p); }

}  // namespace

extern "C" {

int cmp_STRING(const void* a, const void* b) { return sign(std::strcmp(text(a), text(b))); }

int cmpi_STRING(const void* a, const void* b) { return strcasecmp(text(a), text(b)); }

int cmpn_STRING(const void* a, const void* b) {
    return std::strncmp(text(a), text(b), std::strlen(text(a)));
}

int cmpni_STRING(const void* a, const void* b) {
    return strncasecmp(text(a), text(b), std::strlen(text(a)));
}

int cmp_SHORT(const void* a, const void* b) { return valueAt<int16_t>(a) - valueAt<int16_t>(b); }

int cmp_USHORT(const void* a, const void* b) { return valueAt<uint16_t>(a) - valueAt<uint16_t>(b); }

int cmp_LONG(const void* a, const void* b) {
    return wrappingDifference(valueAt<uint32_t>(a), valueAt<uint32_t>(b));
}

int cmp_INT(const void* a, const void* b) { return cmp_LONG(a, b); }

int cmp_ULONG(const void* a, const void* b) { return cmp_LONG(a, b); }

int cmp_UINT(const void* a, const void* b) { return cmp_LONG(a, b); }

int cmp_CHAR(const void* a, const void* b) {
    return valueAt<signed char>(a) - valueAt<signed char>(b);
}

int cmp_UCHAR(const void* a, const void* b) {
    return valueAt<unsigned char>(a) - valueAt<unsigned char>(b);
}

int cmpi_CHAR(const void* a, const void* b) {
    return foldedChar(valueAt<unsigned char>(a)) - foldedChar(valueAt<unsigned char>(b));
}

int cmp_BOOL(const void* a, const void* b) {
    return (valueAt<uint32_t>(a) != 0) - (valueAt<uint32_t>(b) != 0);
}

// The order of the addresses: a difference of 64-bit addresses does not fit an int.
int cmp_PTR(const void* a, const void* b) {
    auto x = reinterpret_cast<uintptr_t>(a);
    auto y = reinterpret_cast<uintptr_t>(b);
    return (x > y) - (x < y);
}

int cmp_FLOAT(const void* a, const void* b) {
    return truncatedDifference(static_cast<double>(valueAt<float>(a)) -
                               static_cast<double>(valueAt<float>(b)));
}

int cmp_DOUBLE(const void* a, const void* b) {
    return truncatedDifference(valueAt<double>(a) - valueAt<double>(b));
}

}  // extern "C"
