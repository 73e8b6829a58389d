// Month and day names from the library's own string table: ids 16 to 27
// (months), 32 to 43 (their abbreviations), 48 to 54 (weekdays) and 55 to 61
// (their abbreviations).  Each bundle of sixteen ids is loaded the first
// time one of its names is needed and kept for the life of the process.
#include "names.h"

#include <os2/doscalls.h>
#include <tessera/app.h>

#include <cstring>

namespace tsr::datetime {

namespace {

constexpr int kMonthNames = 16;
constexpr int kMonthAbbreviations = 32;
constexpr int kDayNames = 48;
constexpr int kDayAbbreviations = 55;

// The sixteen texts of one bundle; an entry that is missing or malformed
// reads as the empty text.
struct Bundle {
    const char* text[16];
};

// A bundle is a 16-bit code page, then sixteen entries of a length byte
// (counting the terminating zero) and that many bytes.
Bundle LoadBundle(ULONG number) {
    Bundle bundle;
    for (const char*& text : bundle.text) text = "";
    HMODULE module = LibraryModuleHandle();
    ULONG size = 0;
    PVOID data = nullptr;
    if (DosQueryResourceSize(module, RT_STRING, number, &size) != NO_ERROR ||
        DosGetResource(module, RT_STRING, number, &data) != NO_ERROR)
        return bundle;
    const char* bytes = static_cast<const char*>(data);
    ULONG at = 2;
    for (const char*& text : bundle.text) {
        if (at >= size) break;
        ULONG length = static_cast<unsigned char>(bytes[at]);
        if (length == 0 || at + 1 + length > size) break;
        if (bytes[at + length] == 0) text = bytes + at + 1;
        at += 1 + length;
    }
    return bundle;
}

// The three bundles, loaded together: one guard for every name read.
struct Bundles {
    Bundle months = LoadBundle(2);
    Bundle abbreviations = LoadBundle(3);
    Bundle days = LoadBundle(4);
};

const char* Name(int id) {
    static const Bundles bundles;
    switch (id / 16) {
        case 1:
            return bundles.months.text[id % 16];
        case 2:
            return bundles.abbreviations.text[id % 16];
        default:
            return bundles.days.text[id % 16];
    }
}

long Longest(int firstId, int count) {
    long longest = 0;
    for (int i = 0; i < count; ++i) {
        long length = static_cast<long>(std::strlen(Name(firstId + i)));
        if (length > longest) longest = length;
    }
    return longest;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const char* MonthName(int month) { return Name(kMonthNames + month); }
const char* MonthAbbreviation(int month) { return Name(kMonthAbbreviations + month); }
const char* DayName(int weekday) { return Name(kDayNames + weekday); }
const char* DayAbbreviation(int weekday) { return Name(kDayAbbreviations + weekday); }

long LongestMonthName(bool abbreviated) {
    return Longest(abbreviated ? kMonthAbbreviations : kMonthNames, 12);
}

long LongestDayName(bool abbreviated) {
    return Longest(abbreviated ? kDayAbbreviations : kDayNames, 7);
}

bool BeginsName(const char* start, long count, const char* name) {
    if (count <= 0) return false;
    for (long i = 0; i < count; ++i) {
        if (name[i] == 0 || Lower(start[i]) != Lower(name[i])) return false;
    }
    return true;
}

}  // namespace tsr::datetime
