// The currency field fMoney: typed text read by bMoney, written by
// bMoney::Format with the options of the decimal mask.
#include <cstring>
#include <new>

#include "numeric.h"

using namespace tsr::fields;

namespace {

// Holds a 32-bit amount with a separate nil flag and moves it between typed text, native memory,
// display text and other money fields. Setters and copies report a status. Comparisons go through
// Order with Amount as the key, so the nil flag plays no part: a field set from blank text has
// amount 0 and equals one holding a typed 0.
int32_t Amount(const fMoney& field) { return field.amount; }

}  // namespace

long fMoney::operator=(long v) {
    // SetFromNativeType copies exactly the bytes of amount, so the source must first have that
    // width, which a long need not. The 0 passed with it keeps an assigned 0 a value, not nil.
    const int32_t narrow = static_cast<int32_t>(v);
    SetFromNativeType(&narrow, 0);
    return amount;
}

// A blank or any character of the currency symbol, else the decimal check.
short fMoney::ValidateChar(bUChar ch, const char* mask) {
    const char c = static_cast<char>(ch.First());
    const bString symbol = CurrentSeparators().symbol;
    if (c == ' ' || (c != 0 && std::memchr(static_cast<const char*>(symbol), c, symbol.Length())))
        return fStatusOk;
    return fDecimalType::ValidateChar(ch, mask);
}

short fMoney::Validate(const char* text, const char*) {
    return static_cast<short>(IsStringValid(text));
}

// A refused text leaves amount and nil state as they were.
short fMoney::SetFromString(const char* text, const char*) {
    if (IsBlank(text)) {
        amount = 0;
        nil = 1;
        return fStatusOk;
    }
    const short status = static_cast<short>(Parse(text, 1));
    if (status == fStatusOk) nil = 0;
    return status;
}

short fMoney::SetFromNativeType(const void* source, unsigned long zeroIsNil) {
    if (!source) return fStatusBadChar;
    std::memcpy(&amount, source, sizeof amount);
    // Nil is decided anew on each call: any non-zero amount clears it, and a 0 sets it only when
    // zeroIsNil is given.
    nil = zeroIsNil && amount == 0;
    return fStatusOk;
}

short fMoney::SetFromObject(const fDataType* source) {
    auto* from = dynamic_cast<const fMoney*>(source);
    if (!from) return fStatusBadChar;
    setTypeId(from->TypeId());
    amount = from->amount;
    nil = from->nil;
    return fStatusOk;
}

short fMoney::CopyToString(char* buffer, short size, const char* mask) {
    // A nil field writes an empty text, so it differs on output from an amount of 0, which goes
    // through Format.
    if (nil) return CopyOut(buffer, size, "", 0, fStatusCut);
    unsigned short options;
    ParseFmt(mask, &options, nullptr);
    const bString text = Format(options);
    return CopyOut(buffer, size, text, text.Length(), fStatusCut);
}

short fMoney::CopyToNativeType(void* target) {
    if (!target) return fStatusBadChar;
    std::memcpy(target, &amount, sizeof amount);
    return fStatusOk;
}

short fMoney::CopyToObject(fDataType* target) { return GiveTo(this, target); }

unsigned long fMoney::IsLessThan(fDataType* other) { return Order(*this, other, Amount) == -1; }

unsigned long fMoney::IsGreaterThan(fDataType* other) { return Order(*this, other, Amount) == 1; }

unsigned long fMoney::IsEqual(fDataType* other) { return Order(*this, other, Amount) == 0; }

fDataType* fMoney::Copy() { return new (std::nothrow) fMoney(*this); }

unsigned long fMoney::IsNil() { return nil; }
