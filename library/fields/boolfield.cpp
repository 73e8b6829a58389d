// fBool: a character field that takes only its false or its true character.
#include <tessera/fields.h>

#include <new>

namespace {

// Holds one of two accepted characters, kept in falseChar and trueChar, which ParseFmt reads from
// the mask. Because ParseFmt writes those two members, it must run before a character is judged,
// so ValidateChar calls it first. SetFromString checks the first character of the text, applies
// the mask's case and hands the result to SetFromNativeType. Copies between objects move the pair
// first and leave the type id and value to fChar.
char upperOf(char c) {
    return static_cast<char>(bUChar(static_cast<unsigned char>(c)).ToUpper().First());
}

// Letters by the runtime's fixed classes, not the national tables.
bool isClass(bUChar ch, int cls) {
    const char text[2] = {static_cast<char>(ch.First()), '\0'};
    return strval(text, cls) != 0;
}

}  // namespace

// "%r" takes effect only when both of its characters are there.
void fBool::ParseFmt(const char* mask, unsigned short* flags) {
    unsigned short result = 0;
    // Only a null mask brings back F and T; a mask without %r keeps the pair as it was.
    if (!mask) {
        falseChar = 'F';
        trueChar = 'T';
    }
    for (const char* p = mask; p && *p; ++p) {
        if (*p != '%' || !p[1]) continue;
        switch (*++p) {
            case '!':
                result |= fmtUpper;
                break;
            case '~':
                result |= fmtLower;
                break;
            case 'r':
                if (p[1] && p[2]) {
                    falseChar = upperOf(p[1]);
                    trueChar = upperOf(p[2]);
                    // Steps over the pair so that its characters are not read as codes: %rNY%!
                    // gives N and Y, then upper case.
                    p += 2;
                }
                break;
            default:
                break;
        }
    }
    if (flags) *flags = result;
}

short fBool::ValidateChar(bUChar ch, const char* mask) {
    unsigned short flags;
    ParseFmt(mask, &flags);
    const char upper = static_cast<char>(ch.ToUpper().First());
    if (upper != falseChar && upper != trueChar) return fStatusBadChar;
    if (isClass(ch, strUpper) && (flags & fmtLower)) return fStatusLower;
    if (isClass(ch, strLower) && (flags & fmtUpper)) return fStatusUpper;
    return fStatusOk;
}

short fBool::Validate(const char* text, const char* mask) {
    if (!text || !*text) return fStatusOk;
    return ValidateChar(bUChar(static_cast<unsigned char>(text[0])), mask);
}

// The character keeps the case it was typed in unless the mask asks for one.
short fBool::SetFromString(const char* text, const char* mask) {
    unsigned short flags;
    ParseFmt(mask, &flags);
    short status = fStatusOk;
    if (text && *text) {
        status = ValidateChar(bUChar(static_cast<unsigned char>(text[0])), mask);
        // Only a positive status refuses; fStatusUpper is negative and passes, since applyCase
        // below changes the letter.
        if (status > 0) return status;
    }
    // A null or empty text comes here unchecked and stores 0, which is nil.
    char typed[2] = {text ? text[0] : '\0', '\0'};
    applyCase(typed, flags);
    SetFromNativeType(typed, 0);
    return status;
}

short fBool::SetFromObject(const fDataType* source) {
    const auto* other = dynamic_cast<const fBool*>(source);
    if (!other) return fStatusBadChar;
    falseChar = other->falseChar;
    trueChar = other->trueChar;
    return fChar::SetFromObject(source);
}

short fBool::CopyToObject(fDataType* target) {
    auto* other = dynamic_cast<fBool*>(target);
    if (!other) return fStatusBadChar;
    other->falseChar = falseChar;
    other->trueChar = trueChar;
    return fChar::CopyToObject(target);
}

fDataType* fBool::Copy() { return new (std::nothrow) fBool(*this); }
