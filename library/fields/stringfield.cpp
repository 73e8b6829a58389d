// Text fields: fString holds a bString, fCharArray the same value with a
// zero-terminated char array as its native type.
#include <tessera/fields.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// Keeps text in a bString and converts it to and from typed text, native memory and other fields.
// Mask flags from ParseFmt drive the case rule on the way in and again on the way out, while
// native and object transfers copy the value unchanged. fCharArray redefines just the native
// transfers and Copy here.
const fString* asString(const fDataType* field) { return dynamic_cast<const fString*>(field); }

// Bytewise as unsigned bytes; a prefix orders first.
int order(const bString& a, const bString& b) { return std::strcmp(a, b); }

}  // namespace

// An empty text is always accepted and takes no case rule.
short fString::SetFromString(const char* text, const char* mask) {
    if (!text || !*text) {
        value = "";
        return fStatusOk;
    }
    short status = Validate(text, mask);
    // Only a positive status refuses the text and leaves the value alone; zero or a negative one
    // lets it be stored and is handed back to the caller.
    if (status > 0) return status;
    unsigned short flags;
    ParseFmt(mask, &flags);
    // applyCase changes the characters in place, so it needs a copy the field may write to.
    std::string typed(text);
    applyCase(typed.data(), flags);
    value = typed.c_str();
    return status;
}

short fString::SetFromNativeType(const void* source, unsigned long) {
    if (!source) return fStatusBadChar;
    value = *static_cast<const bString*>(source);
    return fStatusOk;
}

short fString::SetFromObject(const fDataType* source) {
    const fString* other = asString(source);
    if (!other) return fStatusBadChar;
    // The type id travels with the value, here as in CopyToObject.
    setTypeId(other->TypeId());
    value = other->value;
    return fStatusOk;
}

// A buffer that cannot take even the terminating zero gets nothing.
short fString::CopyToString(char* buffer, short size, const char* mask) {
    if (!buffer || size <= 0) return fStatusCut;
    unsigned short flags;
    ParseFmt(mask, &flags);
    size_t length = value.Length();
    short status = fStatusOk;
    // The terminating zero needs room as well: "Hello" with size 5 is stored as "Hell" with
    // fStatusCut, with size 6 it is whole.
    if (length >= static_cast<size_t>(size)) {
        length = static_cast<size_t>(size) - 1;
        status = fStatusCut;
    }
    std::memcpy(buffer, static_cast<const char*>(value), length);
    buffer[length] = 0;
    // The case rule works on the caller's buffer, so value keeps its own spelling.
    applyCase(buffer, flags);
    return status;
}

short fString::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    *static_cast<bString*>(target) = value;
    return fStatusOk;
}

short fString::CopyToObject(fDataType* target) {
    auto* other = dynamic_cast<fString*>(target);
    if (!other) return fStatusBadChar;
    other->setTypeId(TypeId());
    other->value = value;
    return fStatusOk;
}

unsigned long fString::IsLessThan(fDataType* other) {
    const fString* o = asString(other);
    // A null or non-string field makes all three comparisons 0, so "neither less nor greater" does
    // not prove equality.
    return o && order(value, o->value) < 0;
}

unsigned long fString::IsGreaterThan(fDataType* other) {
    const fString* o = asString(other);
    return o && order(value, o->value) > 0;
}

unsigned long fString::IsEqual(fDataType* other) {
    const fString* o = asString(other);
    return o && order(value, o->value) == 0;
}

fDataType* fString::Copy() { return new (std::nothrow) fString(*this); }

// There is no nil flag; storing an empty text is what makes the field nil.
unsigned long fString::IsNil() { return value.Length() == 0; }

short fCharArray::SetFromNativeType(const void* source, unsigned long) {
    if (!source) return fStatusBadChar;
    value = static_cast<const char*>(source);
    return fStatusOk;
}

short fCharArray::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    // No size is passed, so the target must have room for the text and its zero: "abc" writes 4
    // bytes.
    std::memcpy(target, static_cast<const char*>(value), value.Length() + 1);
    return fStatusOk;
}

fDataType* fCharArray::Copy() { return new (std::nothrow) fCharArray(*this); }
