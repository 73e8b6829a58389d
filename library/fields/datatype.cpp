// The field protocol's default mask and the string mask language shared by
// the string-like fields.
#include <tessera/fields.h>

#include <string>

bString fDataType::DefaultMask(const char*, unsigned short length) {
    return bString(std::string(length, 'X').c_str());
}

// Codes are a percent sign and the character after it; a percent sign that
// ends the mask is ignored, and so is every code not listed.
void fStringType::ParseFmt(const char* mask, unsigned short* flags) {
    unsigned short result = 0;
    for (const char* p = mask; p && *p; ++p) {
        if (*p != '%' || !p[1]) continue;
        switch (*++p) {
            case '9':
                result |= strDigit;
                break;
            case 'A':
                result |= strWhite | strUpper | strLower;
                break;
            case 'X':
                result |= fmtAnyChar;
                break;
            case '~':
                result |= fmtLower;
                break;
            case '!':
                result |= fmtUpper;
                break;
            default:
                break;
        }
    }
    if (!(result & (strDigit | strUpper | strLower))) result |= fmtDefaultClasses;
    if (flags) *flags = result;
}

short fStringType::ValidateChar(bUChar ch, const char* mask) {
    const char text[2] = {static_cast<char>(ch.First()), 0};
    unsigned short flags;
    ParseFmt(mask, &flags);
    if (!(flags & fmtAnyChar) && !strval(text, flags & fmtClasses)) return fStatusBadChar;
    if (ch.IsUpper() && (flags & fmtLower)) return fStatusLower;
    if (ch.IsLower() && (flags & fmtUpper)) return fStatusUpper;
    return fStatusOk;
}

// The case rule answers for the whole text, whatever its case.
short fStringType::Validate(const char* text, const char* mask) {
    unsigned short flags;
    ParseFmt(mask, &flags);
    if (!(flags & fmtAnyChar) && !strval(text, flags & fmtClasses)) return fStatusBadChar;
    return caseStatus(flags);
}

short fStringType::caseStatus(unsigned short flags) {
    if (flags & fmtLower) return fStatusLower;
    if (flags & fmtUpper) return fStatusUpper;
    return fStatusOk;
}

void fStringType::applyCase(char* text, unsigned short flags) {
    if (flags & fmtLower)
        _nlsStrlwr(text);
    else if (flags & fmtUpper)
        _nlsStrupr(text);
}
