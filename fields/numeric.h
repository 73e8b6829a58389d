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
// that is a digit or the decimal separator would change the numbers read:
// such a setting counts as none (0).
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

// Copies length bytes of text and a zero into a buffer of size bytes.  When
// they do not fit, the first size - 1 bytes and a zero are written and the
// result is cutStatus; a buffer of no size (or null) receives nothing.
short CopyOut(char* buffer, short size, const char* text, size_t length, short cutStatus);

}  // namespace tsr::fields

#endif
