// The character tests of the mask language and of amounts: digits, letters
// and white space.
#ifndef TESSERA_DATETIME_CHARACTERS_H
#define TESSERA_DATETIME_CHARACTERS_H

// Internals are not part of the library's interface: hidden, and called
// directly rather than through the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool AtOrBelowBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
// Tested first against the blank, above which every character is printing:
// one comparison for most characters.
inline bool IsWhite(char c) { return AtOrBelowBlank(c) && (c == ' ' || (c >= '\t' && c <= '\r')); }
// White space is rare in masks and texts: the branch that finds none is the
// one laid out to fall through.
inline void SkipWhite(const char*& s) {
    const char* p = s;
    if (IsWhite(*p)) [[unlikely]] {
        do ++p;
        while (IsWhite(*p));
    }
    s = p;
}

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
