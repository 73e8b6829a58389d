// Message facilities and the names of the window system's error severities.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/conditions.h>

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// Message inserts a facility hands to the message retrieval.
constexpr unsigned short insertCount = 9;

}  // namespace

bFacility::bFacility() = default;

bFacility::bFacility(unsigned short id, const char* facilityName, const char* file)
    : name(orEmpty(facilityName)), msgFile(orEmpty(file)), facilityId(id) {}

bFacility::~bFacility() = default;

void bFacility::SetName(const char* text) { name = orEmpty(text); }

void bFacility::SetFacilityId(unsigned short id) { facilityId = id; }

void bFacility::SetMsgFilename(const char* file) { msgFile = orEmpty(file); }

void bFacility::SetHelpFilename(const char* file, unsigned short number) {
    helpFile = orEmpty(file);
    helpNumber = number;
}

unsigned long bFacility::FormatConditionString(bCondition* condition, char* buffer,
                                               unsigned short size) {
    if (!buffer || size == 0) return 0;
    buffer[0] = 0;
    if (!condition || msgFile.Length() == 0) return 0;
    char* inserts[insertCount];
    condition->ArgPointers(inserts, insertCount);
    ULONG length = 0;
    // There is no bound-message segment on this platform: the file is read.
    DosTrueGetMessage(nullptr, inserts, insertCount, buffer, size,
                      static_cast<ULONG>(condition->Code() & 0xFFFF), tsr::Psz(msgFile), &length);
    if (length > size) length = size;
    // The text ends with CR LF; a shorter one is kept as it is.
    if (length >= 2)
        buffer[length - 2] = 0;
    else
        buffer[length < size ? length : size - 1] = 0;
    return length > 0;
}

const char* SeverityString(unsigned short severity) {
    switch (severity) {
        case 0:
            return "NOERROR";
        case 4:
            return "WARNING";
        case 8:
            return "ERROR";
        case 12:
            return "SEVERE";
        case 16:
            return "UNRECOVERABLE";
        default:
            return "";
    }
}
