// Internals shared by the numeric, date and time fields: the country's
// separators, a work copy of typed text, character classes and the rule
// that copies a written text into the caller's buffer.
#ifndef TESSERA_FIELDS_NUMERIC_H
#define TESSERA_FIELDS_NUMERIC_H

#include <tessera/app.h>
#include <tessera/fields.h>

#include <cstddef>
#include <memory>

namespace tsr::fields {

// The separators of the country settings in force.  A thousands separator
// that is a digit, a sign or the decimal separator would change the numbers
// read: such a setting counts as none (0).
struct Separators {
    char thousands = 0;
    char decimal = '.';
    bString symbol;
};
Separators CurrentSeparators();

// A writable copy of a text of any length (a null text is the empty one).
// Valid() is false only when memory for a long text ran out.
class WorkText {
public:
    explicit WorkText(const char* text);
    WorkText(const WorkText&) = delete;
    WorkText& operator=(const WorkText&) = delete;

    bool Valid() const { return text_ != nullptr; }
    char* Text() { return text_; }

private:
    static constexpr size_t kLocalSize = 48;
    char local_[kLocalSize];
    std::unique_ptr<char[]> heap_;
    char* text_ = nullptr;
};

// The class bits (strDigit, strUpper, ...) of one byte under the runtime's
// default classification.
bool HasClass(unsigned char c, int classes);
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// True for null, empty and all-white texts.
bool IsBlank(const char* text);

// The decimal digits after the code letter on which code stands, as a count
// that saturates at limit; code is left on the last digit.  -1 (code
// unchanged) when no digit follows.
long ReadCount(const char*& code, long limit);

// Writes a text into a buffer of size bytes, byte by byte: what does not fit
// before the last byte is dropped and marks the text cut.  Finish writes the
// terminating zero; a buffer of no size (or null) receives nothing.
class Output {
public:
    Output(char* buffer, short size)
        : buffer_(buffer),
          room_(buffer && size > 0 ? static_cast<size_t>(size) - 1 : 0),
          usable_(buffer && size > 0) {}

    void Put(char c) {
        if (used_ < room_)
            buffer_[used_++] = c;
        else
            cut_ = true;
    }
    void Put(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) Put(text[i]);
    }
    // cutStatus when something was dropped, else 0.
    short Finish(short cutStatus) {
        if (usable_) buffer_[used_] = 0;
        return cut_ ? cutStatus : static_cast<short>(fStatusOk);
    }

private:
    char* buffer_;
    size_t room_;
    bool usable_;
    size_t used_ = 0;
    bool cut_ = false;
};

// Copies length bytes of text and a zero into a buffer of size bytes; when
// they do not fit, the first size - 1 bytes and a zero, and cutStatus.
short CopyOut(char* buffer, short size, const char* text, size_t length, short cutStatus);

// CopyToObject of every field: the target, when it is of the class Field,
// takes the value with its SetFromObject; 33 otherwise.
template <class Field>
short GiveTo(const Field* self, fDataType* target) {
    auto* to = dynamic_cast<Field*>(target);
    return to ? to->SetFromObject(self) : static_cast<short>(fStatusBadChar);
}

// The order of the fields that compare by one value: -1, 0 or 1 as
// value(self) is less than, equal to or greater than value(other); 2 when
// other is not a Base.
template <class Base, class Value>
int Order(const Base& self, fDataType* other, Value value) {
    auto* o = dynamic_cast<const Base*>(other);
    if (!o) return 2;
    const auto mine = value(self);
    const auto theirs = value(*o);
    return (mine > theirs) - (mine < theirs);
}

}  // namespace tsr::fields

#endif
