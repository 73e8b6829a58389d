// The time field fTime: the field protocol over bTime, its masks
// those of bTime.
#include "calendar.h"

using tsr::fields::GiveTo;
using Protocol = tsr::fields::Calendar<fTime, bTime>;

// Passes the field protocol for times on to Calendar instantiated for fTime and bTime, adding
// little of its own. Single characters are all accepted, so refusing a text is left to Validate
// and SetFromString, which see it whole.
short fTime::ValidateChar(bUChar, const char*) { return fStatusOk; }

short fTime::Validate(const char* text, const char* mask) { return Protocol::Validate(text, mask); }

short fTime::SetFromString(const char* text, const char* mask) {
    return Protocol::SetFromString(*this, text, mask);
}

short fTime::SetFromNativeType(const void* value, unsigned long) {
    // The second argument is ignored, unlike in fMoney, where it can turn a zero into nil.
    return Protocol::SetFromNative(*this, value);
}

short fTime::SetFromObject(const fDataType* source) { return Protocol::Assign(*this, source); }

short fTime::CopyToString(char* buffer, short size, const char* mask) {
    return Protocol::CopyToString(*this, buffer, size, mask);
}

short fTime::CopyToNativeType(void* value) { return Protocol::CopyToNative(*this, value); }

short fTime::CopyToObject(fDataType* target) { return GiveTo(this, target); }

// The three comparisons share one Order result and each tests for its own exact value, not for a
// sign.
unsigned long fTime::IsLessThan(fDataType* other) { return Protocol::Order(*this, other) == -1; }

unsigned long fTime::IsGreaterThan(fDataType* other) { return Protocol::Order(*this, other) == 1; }

unsigned long fTime::IsEqual(fDataType* other) { return Protocol::Order(*this, other) == 0; }

fDataType* fTime::Copy() { return Protocol::Copy(*this); }

bString fTime::DefaultMask(const char* mask, unsigned short) { return bTime::BuildMask(mask); }

// Nil is derived from validity, not stored: a field whose time is not valid counts as nil.
unsigned long fTime::IsNil() { return !IsValid(); }
