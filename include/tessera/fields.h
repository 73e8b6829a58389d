// Field data types: small polymorphic values for data entry that check typed
// text against an edit mask, take their value from text, plain values or
// other fields, and write it back formatted; the registry entries of the
// application object; the string-like fields and their mask language.
#ifndef TESSERA_FIELDS_H
#define TESSERA_FIELDS_H

#include <tessera/text.h>

#include <cstdint>

class bModule;

// Status of the validation and conversion operations: zero and negative
// values mean the value was accepted, positive values are errors.
constexpr short fStatusOk = 0;          // acceptable without change
constexpr short fStatusUpper = -1;      // acceptable; shown in upper case
constexpr short fStatusLower = -2;      // acceptable; shown in lower case
constexpr short fStatusCut = -3;        // the written text was cut to fit the buffer
constexpr short fStatusBadChar = 33;    // a character is not allowed; nothing was stored
constexpr short fStatusBadDate = 34;    // not a valid date or time under the mask
constexpr short fStatusRange = 37;      // the number does not fit the field
constexpr short fStatusNotNumber = 38;  // the text is not a number
constexpr short fStatusNotAmount = 39;  // the text is not an amount

// Type ids of the library's field classes.
constexpr uint16_t fIdString = 1;
constexpr uint16_t fIdChar = 3;
constexpr uint16_t fIdBool = 4;
constexpr uint16_t fIdDate = 5;
constexpr uint16_t fIdTime = 6;
constexpr uint16_t fIdShort = 7;
constexpr uint16_t fIdLong = 8;
constexpr uint16_t fIdUShort = 9;
constexpr uint16_t fIdULong = 10;
constexpr uint16_t fIdDouble = 11;
constexpr uint16_t fIdMoney = 12;
constexpr uint16_t fIdCharArray = 15;

// The protocol of every field.  The comparison and object operations expect
// a field of the same class; given another class (or null) they refuse:
// false from the comparisons, 33 from the object operations.  A null
// native value answers 33 too, and changes nothing.
class fDataType {
public:
    virtual ~fDataType() = default;

    virtual short ValidateChar(bUChar ch, const char* mask) = 0;
    virtual short Validate(const char* text, const char* mask) = 0;
    virtual short SetFromString(const char* text, const char* mask) = 0;
    virtual short SetFromNativeType(const void* value, unsigned long size) = 0;
    virtual short SetFromObject(const fDataType* source) = 0;
    virtual short CopyToString(char* buffer, short size, const char* mask) = 0;
    virtual short CopyToNativeType(void* value) = 0;
    virtual short CopyToObject(fDataType* target) = 0;
    virtual unsigned long IsLessThan(fDataType* other) = 0;
    virtual unsigned long IsGreaterThan(fDataType* other) = 0;
    virtual unsigned long IsEqual(fDataType* other) = 0;
    // A new field of the same class, type id and value; the caller owns it.
    virtual fDataType* Copy() = 0;
    // length letters X; the mask is not used.
    virtual bString DefaultMask(const char* mask, unsigned short length);
    virtual unsigned long IsNil() = 0;

    unsigned short TypeId() const { return typeId; }

protected:
    explicit fDataType(uint16_t id) : typeId(id) {}
    fDataType(const fDataType&) = default;
    fDataType& operator=(const fDataType&) = default;

    void setTypeId(uint16_t id) { typeId = id; }

private:
    uint16_t typeId;
};

// An entry of the field type registry: the module the type came from (not
// owned) and the registered type object (owned).
class dtInfo {
public:
    dtInfo(bModule* from, fDataType* registered) : module(from), type(registered) {}
    ~dtInfo() { delete type; }
    dtInfo(const dtInfo&) = delete;
    dtInfo& operator=(const dtInfo&) = delete;

    bModule* module;
    fDataType* type;
};

// ---- String-like fields ---------------------------------------------------------
//
// The string mask language: only two-character codes beginning with '%'
// count, every other character is skipped.  "%9" allows digits, "%A" letters
// and white space, "%X" any character; "%~" asks for lower case, "%!" for
// upper case.  Without "%9" and "%A" the allowed classes are letters, digits,
// white space and punctuation (the class bits of strval).

class fStringType : public fDataType {
public:
    enum : uint16_t {
        fmtClasses = 0x00FF,  // the allowed character classes
        fmtDefaultClasses = strWhite | strDigit | strUpper | strLower | strPunct,
        fmtAnyChar = 0x1000,  // "%X": no class check
        fmtLower = 0x2000,    // "%~"
        fmtUpper = 0x4000     // "%!"
    };

    // The flags word of mask; a null mask gives fmtDefaultClasses.
    static void ParseFmt(const char* mask, unsigned short* flags);

    short ValidateChar(bUChar ch, const char* mask) override;
    short Validate(const char* text, const char* mask) override;

protected:
    explicit fStringType(uint16_t id) : fDataType(id) {}
    fStringType(const fStringType&) = default;
    fStringType& operator=(const fStringType&) = default;

    // -2 for fmtLower, else -1 for fmtUpper, else 0.
    static short caseStatus(unsigned short flags);
    // Converts text in place to the case that flags ask for (national rules).
    static void applyCase(char* text, unsigned short flags);
};

// A text value.  Native type: bString.
class fString : public fStringType {
public:
    fString() : fStringType(fIdString) {}
    fString(const fString&) = default;
    fString& operator=(const fString&) = default;
    ~fString() override = default;

    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long size) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    unsigned long IsNil() override;

    const bString& Value() const { return value; }

protected:
    explicit fString(uint16_t id) : fStringType(id) {}

    bString value;
};

// A text value whose native type is a zero-terminated char array.
class fCharArray : public fString {
public:
    fCharArray() : fString(fIdCharArray) {}
    fCharArray(const fCharArray&) = default;
    fCharArray& operator=(const fCharArray&) = default;
    ~fCharArray() override = default;

    short SetFromNativeType(const void* value, unsigned long size) override;
    // Copies the text and its zero: the caller provides Value().Length() + 1
    // bytes.
    short CopyToNativeType(void* value) override;
    fDataType* Copy() override;
};

// One 8-bit character; 0 is no value.  Native type: char.
class fChar : public fStringType {
public:
    fChar() : fStringType(fIdChar) {}
    fChar(const fChar&) = default;
    fChar& operator=(const fChar&) = default;
    ~fChar() override = default;

    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long size) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    unsigned long IsNil() override;

    char Value() const { return value; }

protected:
    explicit fChar(uint16_t id) : fStringType(id) {}

    char value = 0;
};

// A character that must be the false or the true character (upper case,
// initially 'F' and 'T').  Its mask: "%!" upper case, "%~" lower case,
// "%r" and two characters the false and true characters.
class fBool : public fChar {
public:
    fBool() : fChar(fIdBool) {}
    fBool(const fBool&) = default;
    fBool& operator=(const fBool&) = default;
    ~fBool() override = default;

    // Reads the mask into flags (fmtUpper, fmtLower) and takes its false and
    // true characters; a null mask restores 'F' and 'T'.
    void ParseFmt(const char* mask, unsigned short* flags);

    short ValidateChar(bUChar ch, const char* mask) override;
    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToObject(fDataType* target) override;
    fDataType* Copy() override;

    char FalseChar() const { return falseChar; }
    char TrueChar() const { return trueChar; }

private:
    char falseChar = 'F';
    char trueChar = 'T';
};

// ---- Numeric, date and time fields ----------------------------------------------
//
// Every numeric field may be nil (empty), which differs from holding zero: a
// blank text makes it nil, and a nil field writes the empty text.  Thousands
// and decimal separators and the currency symbol are read from the country
// settings at every call.  Numbers that do not fit the field answer 37.

#include <tessera/datetime.h>

// The integer fields.  Their mask language: "%-" a sign may be typed, "%,"
// thousands separators (base 10), "%+" a plus sign before a positive value,
// "%b" and digits the base (2 to 36, larger values are 36), "%w" and digits
// the least number of characters written, padded with zeros.
class fIntegerType : public fDataType {
public:
    enum : uint16_t { fmtSign = 0x01, fmtThousands = 0x02, fmtPlus = 0x04 };
    enum : uint16_t { stateNil = 0x01, stateSigned = 0x02 };

    // The options start with fmtSign for a signed type; width 0, base 10.
    void ParseFmt(const char* mask, unsigned short* options, unsigned short* width,
                  unsigned short* base) const;
    // Normalises typed text in place for conversion: white space stripped at
    // both ends, a plus sign and the thousands separators removed, letters
    // upper-cased.  33 for a sign without fmtSign or a character that is no
    // digit of the base.
    static short PrepString(char* text, unsigned short options, unsigned short base);

    short ValidateChar(bUChar ch, const char* mask) override;
    // 0 for a blank text or a number that fits 32 bits; 33 or 37 otherwise.
    short Validate(const char* text, const char* mask) override;
    unsigned long IsNil() override;

    unsigned short State() const { return state; }

protected:
    fIntegerType(uint16_t id, uint16_t initialState) : fDataType(id), state(initialState) {}
    fIntegerType(const fIntegerType&) = default;
    fIntegerType& operator=(const fIntegerType&) = default;

    // The number of text in bits (16 bits when narrow); blank tells a blank
    // text, which is 0.  The status of the whole-text check.
    short read(const char* text, const char* mask, bool narrow, uint32_t& bits, bool& blank) const;
    // read, and on success takes the number (or nil for a blank text).
    short store(const char* text, const char* mask, bool narrow, uint32_t& bits);
    // Writes bits (16 bits when narrow) formatted by mask.
    short write(char* buffer, short size, const char* mask, uint32_t bits, bool narrow) const;
    // The nil flag for a plain value.
    void takeNative(uint32_t bits, unsigned long zeroIsNil);

    uint16_t state;
};

// A signed 16-bit integer.  Native type: int16_t.
class fShort : public fIntegerType {
public:
    fShort() : fIntegerType(fIdShort, stateSigned | stateNil) {}
    explicit fShort(short v) : fIntegerType(fIdShort, stateSigned), value(v) {}
    fShort(const fShort& other) : fIntegerType(fIdShort, 0) { SetFromObject(&other); }
    fShort& operator=(const fShort& other) {
        SetFromObject(&other);
        return *this;
    }
    ~fShort() override = default;
    short operator=(short v);

    // Also checks that the number fits 16 bits (-32768 to 65535).
    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long zeroIsNil) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;

    short Value() const { return value; }

protected:
    fShort(uint16_t id, uint16_t initialState, int16_t v)
        : fIntegerType(id, initialState), value(v) {}

    int16_t value = 0;
};

// The same 16 bits read unsigned.  Native type: uint16_t.
class fUShort : public fShort {
public:
    fUShort() : fShort(fIdUShort, stateNil, 0) {}
    explicit fUShort(unsigned short v) : fShort(fIdUShort, 0, static_cast<int16_t>(v)) {}
    fUShort(const fUShort& other) : fShort(fIdUShort, 0, 0) { SetFromObject(&other); }
    fUShort& operator=(const fUShort& other) {
        SetFromObject(&other);
        return *this;
    }
    ~fUShort() override = default;
    unsigned short operator=(unsigned short v);

    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    fDataType* Copy() override;

    unsigned short Value() const { return static_cast<uint16_t>(value); }
};

// A signed 32-bit integer.  Native type: int32_t.
class fLong : public fIntegerType {
public:
    fLong() : fIntegerType(fIdLong, stateSigned | stateNil) {}
    explicit fLong(long v) : fIntegerType(fIdLong, stateSigned), value(static_cast<int32_t>(v)) {}
    fLong(const fLong& other) : fIntegerType(fIdLong, 0) { SetFromObject(&other); }
    fLong& operator=(const fLong& other) {
        SetFromObject(&other);
        return *this;
    }
    ~fLong() override = default;
    long operator=(long v);

    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long zeroIsNil) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;

    long Value() const { return value; }

protected:
    fLong(uint16_t id, uint16_t initialState, int32_t v)
        : fIntegerType(id, initialState), value(v) {}

    int32_t value = 0;
};

// The same 32 bits read unsigned.  Native type: uint32_t.
class fULong : public fLong {
public:
    fULong() : fLong(fIdULong, stateNil, 0) {}
    explicit fULong(unsigned long v)
        : fLong(fIdULong, 0, static_cast<int32_t>(static_cast<uint32_t>(v))) {}
    fULong(const fULong& other) : fLong(fIdULong, 0, 0) { SetFromObject(&other); }
    fULong& operator=(const fULong& other) {
        SetFromObject(&other);
        return *this;
    }
    ~fULong() override = default;
    unsigned long operator=(unsigned long v);

    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    fDataType* Copy() override;

    unsigned long Value() const { return static_cast<uint32_t>(value); }
};

// The floating-point and currency fields.  Their mask language: "%(" negative
// values in parentheses, "%," thousands separators, "%+" a plus sign before
// a positive value, "%$" the currency symbol, "%z" always the decimal
// separator, "%e" exponent form, "%d" and digits the number of decimals
// written (at most kMaxDecimals).
class fDecimalType : public fDataType {
public:
    enum : uint16_t {
        fmtParens = 0x01,
        fmtThousands = 0x02,
        fmtPlus = 0x04,
        fmtSymbol = 0x08,
        fmtPoint = 0x10,
        fmtExponent = 0x20
    };
    static constexpr short kMaxDecimals = 100;

    // Options none and decimals -1 (not given) unless the mask says otherwise.
    static void ParseFmt(const char* mask, unsigned short* options, short* decimals);
    // Strips white space at both ends and removes every thousands separator.
    static short PrepString(char* text, unsigned short options);

    short ValidateChar(bUChar ch, const char* mask) override;

protected:
    explicit fDecimalType(uint16_t id) : fDataType(id) {}
    fDecimalType(const fDecimalType&) = default;
    fDecimalType& operator=(const fDecimalType&) = default;
};

// A 64-bit floating-point number.  Native type: double.  Text must be a
// finite decimal number: 38 otherwise, 37 for one beyond the range of double.
class fDouble : public fDecimalType {
public:
    fDouble() : fDecimalType(fIdDouble) {}
    explicit fDouble(double v) : fDecimalType(fIdDouble), value(v), nil(0) {}
    fDouble(const fDouble&) = default;
    fDouble& operator=(const fDouble&) = default;
    ~fDouble() override = default;
    double operator=(double v);

    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long zeroIsNil) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    unsigned long IsNil() override;

    double Value() const { return value; }

private:
    // The number of text, 0 for a blank text (blank tells which).
    short read(const char* text, double& number, bool& blank) const;

    double value = 0;
    uint32_t nil = 1;
};

// A currency amount (bMoney) and a nil flag.  Native type: int32_t, the
// amount in the currency's smallest unit.  Text is read by bMoney; the mask
// is used only for writing, its options handed to bMoney::Format.
class fMoney : public fDecimalType, public bMoney {
public:
    fMoney() : fDecimalType(fIdMoney) {}
    explicit fMoney(long v) : fDecimalType(fIdMoney), nil(0) { amount = static_cast<int32_t>(v); }
    fMoney(const fMoney&) = default;
    fMoney& operator=(const fMoney&) = default;
    ~fMoney() override = default;
    long operator=(long v);

    short ValidateChar(bUChar ch, const char* mask) override;
    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long zeroIsNil) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    unsigned long IsNil() override;

private:
    uint32_t nil = 1;
};

// A calendar date; its masks are the date masks of bDate.  Nil when the date
// is not valid.  Native type: bDate.  A written text that does not fit the
// buffer is cut, and the status is still 0.
class fDate : public fDataType, public bDate {
public:
    fDate() : fDataType(fIdDate) {}
    fDate(const fDate&) = default;
    fDate& operator=(const fDate&) = default;
    ~fDate() override = default;

    short ValidateChar(bUChar ch, const char* mask) override;
    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long size) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    // bDate::BuildMask(mask); the length is not used.
    bString DefaultMask(const char* mask, unsigned short length) override;
    unsigned long IsNil() override;
};

// A time of day; its masks are the time masks of bTime.  Nil when the time
// is not valid.  Native type: bTime.  Written text is cut like fDate's.
class fTime : public fDataType, public bTime {
public:
    fTime() : fDataType(fIdTime) {}
    fTime(const fTime&) = default;
    fTime& operator=(const fTime&) = default;
    ~fTime() override = default;

    short ValidateChar(bUChar ch, const char* mask) override;
    short Validate(const char* text, const char* mask) override;
    short SetFromString(const char* text, const char* mask) override;
    short SetFromNativeType(const void* value, unsigned long size) override;
    short SetFromObject(const fDataType* source) override;
    short CopyToString(char* buffer, short size, const char* mask) override;
    short CopyToNativeType(void* value) override;
    short CopyToObject(fDataType* target) override;
    unsigned long IsLessThan(fDataType* other) override;
    unsigned long IsGreaterThan(fDataType* other) override;
    unsigned long IsEqual(fDataType* other) override;
    fDataType* Copy() override;
    // bTime::BuildMask(mask); the length is not used.
    bString DefaultMask(const char* mask, unsigned short length) override;
    unsigned long IsNil() override;
};

#endif
