// A data-entry session: typed texts checked and read by the registered field
// types under the process's country settings, and written back in that
// country's format.
#include <tessera/tessera.h>

#include <memory>

#include "demo.h"

namespace {

struct Entry {
    const char* label;
    unsigned short type;  // field type id in the registry
    const char* text;     // what the user typed
    const char* mask;     // null: the type's default
};

// The default masks follow the country: month/day/year or day.month.year with
// two-digit years, a 12- or 24-hour clock, the country's decimal separator.
constexpr Entry session[] = {
    {"date", fIdDate, "12/25/26", nullptr},    {"date", fIdDate, "25.12.26", nullptr},
    {"date", fIdDate, "02/30/26", nullptr},    {"time", fIdTime, "02:30:15 PM", nullptr},
    {"time", fIdTime, "14:30:15", nullptr},    {"amount", fIdMoney, "1,234.56", nullptr},
    {"amount", fIdMoney, "1.234,56", nullptr}, {"amount", fIdMoney, "12 apples", nullptr},
    {"number", fIdLong, "-42", nullptr},       {"number", fIdLong, "99999999999", nullptr},
    {"number", fIdUShort, "40000", nullptr},   {"number", fIdShort, "70000", nullptr},
    {"name", fIdString, "mixed Case", "%!%X"},
};

const char* statusText(short status) {
    switch (status) {
        case fStatusOk:
            return "accepted";
        case fStatusUpper:
            return "accepted, upper case";
        case fStatusLower:
            return "accepted, lower case";
        case fStatusCut:
            return "output cut";
        case fStatusBadChar:
            return "character not allowed";
        case fStatusBadDate:
            return "invalid date or time";
        case fStatusRange:
            return "out of range";
        case fStatusNotNumber:
            return "not a number";
        case fStatusNotAmount:
            return "not an amount";
        default:
            return "refused";
    }
}

}  // namespace

int ShowDataEntry(const std::string& outDir) {
    bCountry* country = AppPointer()->Country();
    const std::string path = outDir + "/entry-" + std::to_string(country->Country()) + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "demo: cannot write %s\n", path.c_str());
        return 1;
    }
    AppPointer()->InitFieldTypes();
    Report(out, "Data entry under the settings of %s:\n",
           static_cast<const char*>(country->GetCountryName()));
    Report(out, "  %-7s %-14s %-24s %s\n", "field", "typed", "answer", "stored and shown as");
    for (const Entry& entry : session) {
        std::unique_ptr<fDataType> field(AppPointer()->GetFieldDataType(entry.type)->Copy());
        const short status = field->SetFromString(entry.text, entry.mask);
        char shown[64] = "";
        if (status <= 0) field->CopyToString(shown, sizeof shown, entry.mask);
        Report(out, "  %-7s %-14s %-24s %s\n", entry.label, entry.text, statusText(status), shown);
    }
    Report(out, "\n");
    std::fclose(out);
    return 0;
}
