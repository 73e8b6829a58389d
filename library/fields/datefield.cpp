// The date field fDate: the field protocol over bDate, its masks
// those of bDate.
#include "calendar.h"

using tsr::fields::GiveTo;
using Protocol = tsr::fields::Calendar<fDate, bDate>;

// Fits a date value to the field protocol by passing most of the work to Calendar. Single
// characters are accepted unseen, since a date is judged only as a whole text, by Validate and
// SetFromString. A date that is not valid counts as nil.
short fDate::ValidateChar(bUChar, const char*) { return fStatusOk; }

short fDate::Validate(const char* text, const char* mask) { return Protocol::Validate(text, mask); }

short fDate::SetFromString(const char* text, const char* mask) {
    return Protocol::SetFromString(*this, text, mask);
}

short fDate::SetFromNativeType(const void* value, unsigned long) {
    return Protocol::SetFromNative(*this, value);
}

short fDate::SetFromObject(const fDataType* source) { return Protocol::Assign(*this, source); }

short fDate::CopyToString(char* buffer, short size, const char* mask) {
    return Protocol::CopyToString(*this, buffer, size, mask);
}

short fDate::CopyToNativeType(void* value) { return Protocol::CopyToNative(*this, value); }

short fDate::CopyToObject(fDataType* target) { return GiveTo(this, target); }

unsigned long fDate::IsLessThan(fDataType* other) { return Protocol::Order(*this, other) == -1; }

unsigned long fDate::IsGreaterThan(fDataType* other) { return Protocol::Order(*this, other) == 1; }

// Order answers 2 for a field of another type, which is none of -1, 0 and 1, so all three
// comparisons give 0.
unsigned long fDate::IsEqual(fDataType* other) { return Protocol::Order(*this, other) == 0; }

fDataType* fDate::Copy() { return Protocol::Copy(*this); }

bString fDate::DefaultMask(const char* mask, unsigned short) { return bDate::BuildMask(mask); }

unsigned long fDate::IsNil() { return !IsValid(); }
