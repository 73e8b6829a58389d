// The writer's numbers and texts.
#include "maskformat.h"

namespace tsr::datetime {

namespace {

// "00" to "99": the digits of a number are written two at a time, which
// halves the chain of divisions that each depends on the one before.
struct DigitPairs {
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
    char text[200];
};

constexpr DigitPairs kDigitPairs;

// Writes the pair of digits of n (below 100) before first.
char* PutPair(char* first, unsigned long n) {
    first -= 2;
    first[0] = kDigitPairs.text[2 * n];
    first[1] = kDigitPairs.text[2 * n + 1];
    return first;
}

}  // namespace

void writer::Digits(long value, long count, char fill) {
    char text[24];
    char* const end = text + sizeof text;
    char* first = end;
    bool negative = value < 0;
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (negative) magnitude = 0UL - magnitude;
    for (; magnitude >= 100; magnitude /= 100) first = PutPair(first, magnitude % 100);
    if (magnitude >= 10) {
        first = PutPair(first, magnitude);
    } else {
        *--first = static_cast<char>('0' + magnitude);
    }
    long length = end - first;
    if (negative) Put('-');
    Repeat(fill, count - length);
    Append(first, length);
}

void writer::Text(const char* text, long width) {
    // Copied as it is measured, as far as the width and the room reach.
    long limit = width < 0 ? LONG_MAX : width;
    long room = Room();
    long length = 0;
    for (; length < limit && text[length] != 0 && length < room; ++length)
        pos_[length] = text[length];
    bool cut = length < limit && text[length] != 0;
    if (length > 0) Advance(length);
    if (cut) {
        full_ = true;
        return;
    }
    if (width > length) Repeat(' ', width - length);
}

}  // namespace tsr::datetime
