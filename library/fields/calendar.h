// The field protocol of the date and time fields, written once for both:
// Field is fDate or fTime, Value its bDate or bTime part.
#ifndef TESSERA_FIELDS_CALENDAR_H
#define TESSERA_FIELDS_CALENDAR_H

#include <new>

#include "numeric.h"

namespace tsr::fields {

template <class Field, class Value>
struct Calendar {
    // A null text is the empty one (Value would take it for now).
    static Value Parse(const char* text, const char* mask) { return Value(text ? text : "", mask); }

    static short Validate(const char* text, const char* mask) {
        return Parse(text, mask).IsValid() ? fStatusOk : fStatusBadDate;
    }

    static short SetFromString(Field& field, const char* text, const char* mask) {
        const Value parsed = Parse(text, mask);
        if (!parsed.IsValid()) return fStatusBadDate;
        static_cast<Value&>(field) = parsed;
        return fStatusOk;
    }

    static short SetFromNative(Field& field, const void* source) {
        if (!source) return fStatusBadChar;
        static_cast<Value&>(field) = *static_cast<const Value*>(source);
        return fStatusOk;
    }

    static short CopyToNative(const Field& field, void* target) {
        if (!target) return fStatusBadChar;
        *static_cast<Value*>(target) = field;
        return fStatusOk;
    }

    // Type id and value.
    static short Assign(Field& to, const fDataType* source) {
        auto* from = dynamic_cast<const Field*>(source);
        if (!from) return fStatusBadChar;
        to = *from;
        return fStatusOk;
    }

    // A nil field writes the empty text; a cut text still answers 0.
    static short CopyToString(const Field& field, char* buffer, short size, const char* mask) {
        if (!field.IsValid()) return CopyOut(buffer, size, "", 0, fStatusOk);
        const bString text = field.Format(mask);
        return CopyOut(buffer, size, text, text.Length(), fStatusOk);
    }

    // The sign of Compare with the other field, 2 when it is not a Field.
    static int Order(const Field& field, fDataType* other) {
        auto* o = dynamic_cast<Field*>(other);
        if (!o) return 2;
        const int difference = field.Compare(*o);
        return (difference > 0) - (difference < 0);
    }

    static fDataType* Copy(const Field& field) { return new (std::nothrow) Field(field); }
};

}  // namespace tsr::fields

#endif
