// Every field type validating and taking its value from any text by any
// mask, then writing it back into buffers of any size.  Input: the field
// class, the mask, the text, then the sizes of the two output buffers.
#include <tessera/fields.h>

#include <cstring>
#include <memory>

#include "fuzzinput.h"

using tsrfuzz::Check;

namespace {

std::unique_ptr<fDataType> NewField(uint8_t kind) {
    switch (kind % 12) {
        case 0:
            return std::make_unique<fString>();
        case 1:
            return std::make_unique<fCharArray>();
        case 2:
            return std::make_unique<fChar>();
        case 3:
            return std::make_unique<fBool>();
        case 4:
            return std::make_unique<fShort>();
        case 5:
            return std::make_unique<fUShort>();
        case 6:
            return std::make_unique<fLong>();
        case 7:
            return std::make_unique<fULong>();
        case 8:
            return std::make_unique<fDouble>();
        case 9:
            return std::make_unique<fMoney>();
        case 10:
            return std::make_unique<fDate>();
        default:
            return std::make_unique<fTime>();
    }
}

bool IsStatus(short s) {
    switch (s) {
        case fStatusOk:
        case fStatusUpper:
        case fStatusLower:
        case fStatusCut:
        case fStatusBadChar:
        case fStatusBadDate:
        case fStatusRange:
        case fStatusNotNumber:
        case fStatusNotAmount:
            return true;
        default:
            return false;
    }
}

// A single character field terminates its text only when the buffer has a
// second byte; every other field always terminates it.
void CheckCopy(fDataType& field, tsrfuzz::Input& input, const char* mask) {
    short size = input.Byte() % 48;
    tsrfuzz::Buffer buffer(size > 0 ? static_cast<size_t>(size) : 1);
    short status = field.CopyToString(buffer.Begin(), size, mask);
    Check(IsStatus(status), "CopyToString answers a field status");
    bool single = field.TypeId() == fIdChar || field.TypeId() == fIdBool;
    size_t terminated = single ? 2 : 1;
    if (size >= static_cast<short>(terminated))
        Check(std::memchr(buffer.Begin(), 0, static_cast<size_t>(size)) != nullptr,
              "CopyToString terminates the text inside the buffer");
}

bool IsInteger(const fDataType& field) {
    uint16_t id = field.TypeId();
    return id == fIdShort || id == fIdUShort || id == fIdLong || id == fIdULong;
}

// An integer written by a mask reads back by it as the same text.
void CheckIntegerReadsBack(fDataType& field, const char* mask) {
    char first[64];
    if (!IsInteger(field) || field.IsNil() || field.CopyToString(first, sizeof first, mask) != 0)
        return;
    std::unique_ptr<fDataType> back(field.Copy());
    Check(back->SetFromString(first, mask) <= 0, "a written integer reads back");
    char second[64];
    Check(back->CopyToString(second, sizeof second, mask) == 0 && std::strcmp(first, second) == 0,
          "a written integer reads back as the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tsrfuzz::Input input(data, size);
    tsrfuzz::UseCountry(input.Choice());
    std::unique_ptr<fDataType> field = NewField(input.Byte());
    std::string maskText = input.Next();
    std::string text = input.Next();
    const char* mask = input.MaskOf(maskText);

    Check(IsStatus(field->ValidateChar(
              bUChar(text.empty() ? 0 : static_cast<unsigned char>(text[0])), mask)),
          "ValidateChar answers a field status");
    Check(IsStatus(field->Validate(text.c_str(), mask)), "Validate answers a field status");
    short status = field->SetFromString(text.c_str(), mask);
    Check(IsStatus(status), "SetFromString answers a field status");
    CheckCopy(*field, input, mask);
    if (status <= 0) CheckIntegerReadsBack(*field, mask);
    std::unique_ptr<fDataType> copy(field->Copy());
    Check(copy && copy->TypeId() == field->TypeId(), "Copy gives a field of the same type");
    CheckCopy(*copy, input, mask);
    return 0;
}
