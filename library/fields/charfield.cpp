// fChar: a field of one 8-bit character, 0 meaning no value.
#include <tessera/fields.h>

#include <new>

namespace {

// Keeps a single character and compares it as an unsigned byte, so 0xE9 sorts after Z, and 0, the
// nil value, before the rest. Typed text is validated, put into the mask's case and only then
// stored, so a refused text leaves the old value. A field that is not an fChar is refused by the
// object copies and answers 0 to the three comparisons.
const fChar* asChar(const fDataType* field) { return dynamic_cast<const fChar*>(field); }

int order(char a, char b) { return static_cast<unsigned char>(a) - static_cast<unsigned char>(b); }

}  // namespace

// Only the first character of the text counts; an empty text is refused
// unless the mask allows any character.
short fChar::SetFromString(const char* text, const char* mask) {
    // Cutting the text to one character first makes Validate judge just the one that is kept.
    char typed[2] = {text ? text[0] : '\0', '\0'};
    short status = Validate(typed, mask);
    if (status > 0) return status;
    unsigned short flags;
    ParseFmt(mask, &flags);
    applyCase(typed, flags);
    value = typed[0];
    return status;
}

short fChar::SetFromNativeType(const void* source, unsigned long) {
    if (!source) return fStatusBadChar;
    value = *static_cast<const char*>(source);
    return fStatusOk;
}

short fChar::SetFromObject(const fDataType* source) {
    const fChar* other = asChar(source);
    if (!other) return fStatusBadChar;
    setTypeId(other->TypeId());
    value = other->value;
    return fStatusOk;
}

// The zero follows only when the buffer has room for it.
short fChar::CopyToString(char* buffer, short size, const char* mask) {
    if (!buffer || size <= 0) return fStatusOk;
    unsigned short flags;
    // The qualified call reads the mask without fBool::ParseFmt, so showing an fBool leaves its
    // pair of characters alone.
    fStringType::ParseFmt(mask, &flags);
    char shown[2] = {value, '\0'};
    // The mask's case goes to the local copy; the stored character keeps its own.
    applyCase(shown, flags);
    buffer[0] = shown[0];
    if (size > 1) buffer[1] = '\0';
    return fStatusOk;
}

short fChar::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    *static_cast<char*>(target) = value;
    return fStatusOk;
}

short fChar::CopyToObject(fDataType* target) {
    auto* other = dynamic_cast<fChar*>(target);
    if (!other) return fStatusBadChar;
    other->setTypeId(TypeId());
    other->value = value;
    return fStatusOk;
}

unsigned long fChar::IsLessThan(fDataType* other) {
    const fChar* o = asChar(other);
    return o && order(value, o->value) < 0;
}

unsigned long fChar::IsGreaterThan(fDataType* other) {
    const fChar* o = asChar(other);
    return o && order(value, o->value) > 0;
}

unsigned long fChar::IsEqual(fDataType* other) {
    const fChar* o = asChar(other);
    return o && o->value == value;
}

fDataType* fChar::Copy() { return new (std::nothrow) fChar(*this); }

unsigned long fChar::IsNil() { return value == 0; }
