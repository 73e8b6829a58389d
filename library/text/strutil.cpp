// String utilities over NUL-terminated byte strings, working in place.
#include <tessera/text.h>

#include <array>
#include <cstring>

namespace {

// Class bits of each byte under fixed ASCII rules; bytes above 127 have none.
constexpr unsigned char classOf(int b) {
    // Classes overlap, so bits add up: 'B' gets strUpper and strHexDigit, a tab strWhite and
    // strControl, a space strWhite and strBlank.
    unsigned char bits = 0;
    if ((b >= 9 && b <= 13) || b == 32) bits |= strWhite;
    if (b >= '0' && b <= '9') bits |= strDigit | strHexDigit;
    if (b >= 'A' && b <= 'Z') bits |= strUpper;
    if (b >= 'a' && b <= 'z') bits |= strLower;
    if ((b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f')) bits |= strHexDigit;
    if (b < 32 || b == 127) bits |= strControl;
    if ((b >= 33 && b <= 47) || (b >= 58 && b <= 64) || (b >= 91 && b <= 96) ||
        (b >= 123 && b <= 126))
        bits |= strPunct;
    if (b == 32) bits |= strBlank;
    return bits;
}

constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> table{};
    // The upper half keeps the zeros of the initializer, so a byte from 128 up matches no mask.
    for (int b = 0; b < 128; ++b) table[b] = classOf(b);
    return table;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

// One shared bit is enough to match. The cast keeps the index within 0 to 255 where char is
// signed.
bool inClass(char c, int mask) { return kClasses[static_cast<unsigned char>(c)] & (mask & 0xFF); }

bool isWhite(char c) { return inClass(c, strWhite); }

char emptyText[1] = "";

}  // namespace

extern "C" {

// Null and empty strings count as blank.
int strblank(const char* s) {
    if (!s) return 1;
    for (; *s; ++s)
        if (!isWhite(*s)) return 0;
    return 1;
}

// Needs room in dst for both strings. The old content, with its NUL, moves up first because the
// ranges overlap. The result points just past the inserted text, at the old first character.
char* strins(char* dst, const char* text) {
    if (!dst || !text) return dst;
    size_t length = std::strlen(text);
    std::memmove(dst + length, dst, std::strlen(dst) + 1);
    std::memcpy(dst, text, length);
    return dst + length;
}

// Answers the index of the first exact match, or -1. Null entries are skipped but still take up an
// index.
int strlist(const char* const* table, const char* s, int count) {
    if (!table || !s) return -1;
    for (int i = 0; i < count; ++i)
        if (table[i] && std::strcmp(table[i], s) == 0) return i;
    return -1;
}

// A null or empty src leaves dst untouched and answers the shared emptyText, so the result is not
// always dst.
char* strnccp(char* dst, const char* src, long count) {
    if (!dst || !src || !*src) return emptyText;
    if (count > 0) std::strncpy(dst, src, static_cast<size_t>(count));
    return dst;
}

// Answers the position of the new terminator, so that a further copy can go on from there. A null
// src writes an empty string.
char* strccpy(char* dst, const char* src, char stop) {
    if (!dst) return dst;
    for (; src && *src && *src != stop; ++src) *dst++ = *src;
    *dst = 0;
    return dst;
}

// Like strccpy, but stops at whichever character of delimiters comes first; with null delimiters
// it copies all of src.
char* strcpytok(char* dst, const char* src, const char* delimiters) {
    if (!dst) return dst;
    size_t length = src ? (delimiters ? std::strcspn(src, delimiters) : std::strlen(src)) : 0;
    if (length) std::memcpy(dst, src, length);
    dst[length] = 0;
    return dst + length;
}

// Pads with spaces up to width and answers the terminator: "ab" with width 5 gains three spaces
// and gives s + 5. A longer string is never cut.
char* strpad(char* s, long width) {
    if (!s) return s;
    size_t length = std::strlen(s);
    if (width > 0 && length < static_cast<size_t>(width)) {
        std::memset(s + length, ' ', static_cast<size_t>(width) - length);
        length = static_cast<size_t>(width);
        s[length] = 0;
    }
    return s + length;
}

// Writes count bytes and a NUL, so the buffer needs count + 1 bytes.
char* strsetn(char* buffer, char byte, long count) {
    if (!buffer) return buffer;
    size_t length = count > 0 ? static_cast<size_t>(count) : 0;
    std::memset(buffer, byte, length);
    buffer[length] = 0;
    return buffer;
}

// Deleting 2 from "abcde" moves 5 - 2 + 1 = 4 bytes, the last being the NUL. A count at or past
// the length empties the string.
char* strdel(char* s, long count) {
    if (!s || count <= 0) return s;
    size_t length = std::strlen(s);
    if (static_cast<size_t>(count) >= length)
        s[0] = 0;
    else
        std::memmove(s, s + count, length - static_cast<size_t>(count) + 1);
    return s;
}

char* strstrip(char* s) {
    if (!s) return s;
    // The scan ends at the NUL, which is not in the white class.
    long white = 0;
    while (isWhite(s[white])) ++white;
    return strdel(s, white);
}

char* strestrip(char* s) {
    if (!s) return s;
    for (size_t length = std::strlen(s); length > 0 && isWhite(s[length - 1]); --length)
        s[length - 1] = 0;
    return s;
}

// Only a string with a point is touched, so "100" keeps its zeros. "1.500" becomes "1.5", and
// "2.00" first becomes "2." and then loses the point.
char* strzstrip(char* s) {
    if (!s || !std::strchr(s, '.')) return s;
    size_t length = std::strlen(s);
    while (length > 0 && s[length - 1] == '0') s[--length] = 0;
    if (length > 0 && s[length - 1] == '.') s[length - 1] = 0;
    return s;
}

// Removes every occurrence in one pass; positions are size_t, so any length works.
char* strcstrp(char* s, char c) {
    if (!s || !c) return s;
    char* kept = s;
    for (const char* p = s; *p; ++p)
        if (*p != c) *kept++ = *p;
    *kept = 0;
    return s;
}

// An empty string fails here, although strisc counts no mismatch in it.
int strval(const char* s, int mask) {
    if (!s || !*s) return 0;
    for (; *s; ++s)
        if (!inClass(*s, mask)) return 0;
    return 1;
}

long strisc(const char* s, int mask) {
    long count = 0;
    for (; s && *s; ++s)
        if (!inClass(*s, mask)) ++count;
    return count;
}

long strcnt(const char* s, char c) {
    long count = 0;
    for (; s && *s; ++s)
        if (*s == c) ++count;
    return count;
}

// Answers the last character, not the terminator; an empty string gives s itself.
char* strend(char* s) {
    if (!s || !*s) return s;
    return s + std::strlen(s) - 1;
}

long stridx(const char* s, char c) {
    // A NUL is refused because strchr would find the terminator.
    if (!s || !c) return -1;
    const char* found = std::strchr(s, c);
    return found ? found - s : -1;
}

long stridxs(const char* s, const char* set) {
    if (!s || !set) return -1;
    const char* found = std::strpbrk(s, set);
    return found ? found - s : -1;
}

// Counts from 1, so n = 1 finds the first occurrence.
char* strchrn(char* s, char c, long n) {
    if (!s || !c || n <= 0) return nullptr;
    for (char* p = std::strchr(s, c); p; p = std::strchr(p + 1, c))
        if (--n == 0) return p;
    return nullptr;
}

// Cuts the string in place and keeps its position in *cursor. With "a,,b" and ",", the first call
// gives "a" and leaves ",b", the second skips the comma and gives "b", and the third gives null.
// Runs of delimiters therefore yield no empty tokens.
char* strtoken(char** cursor, const char* delimiters) {
    if (!cursor || !*cursor) return nullptr;
    if (!delimiters) delimiters = "";
    char* start = *cursor + std::strspn(*cursor, delimiters);
    if (!*start) {
        *cursor = start;
        return nullptr;
    }
    char* end = start + std::strcspn(start, delimiters);
    if (*end) {
        *end = 0;
        *cursor = end + 1;
    } else {
        *cursor = end;
    }
    return start;
}

char* __strstr(const char* s, const char* pattern) {
    if (!s || !pattern) return nullptr;
    return const_cast<char*>(std::strstr(s, pattern));
}

}  // extern "C"
