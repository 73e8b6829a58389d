// National language support of the doscalls module: the process's country
// and code page, the countries and code pages the platform knows, and the
// case and collation tables derived for each code page.
#ifndef TESSERA_PLATFORM_DOSCALLS_NLS_H
#define TESSERA_PLATFORM_DOSCALLS_NLS_H

#include <os2/doscalls.h>

#include <cstddef>

namespace tsr::dos {

// A country the platform knows: its code, its ISO 3166 letters (how a C
// library locale names it), the PC code page it usually runs with, and the
// conventions its country information reports.
struct CountryEntry {
    ULONG code;
    char iso[3];
    ULONG codePage;
    UCHAR dateFormat;           // 0 month-day-year, 1 day-month-year, 2 year-month-day
    const char* currency;       // the currency symbol in UTF-8
    const char* currencyAscii;  // its ASCII form, for code pages without the symbol
    char thousands;
    char decimal;
    char dateSeparator;
    char timeSeparator;
    UCHAR currencyFormat;  // the fsCurrencyFmt bits
    UCHAR decimalPlaces;
    UCHAR timeFormat;  // 1 24-hour clock, 0 12-hour clock
    char listSeparator;
};

// The entry of a country code, or null for an unknown code.
const CountryEntry* FindCountry(ULONG code);
// The entry of two upper-case ISO 3166 letters, or null.
const CountryEntry* FindTerritory(const char* iso);

// The code page number of UTF-8.
constexpr ULONG kUtf8CodePage = 1208;

// Converts length bytes of text from one supported code page (or UTF-8) to
// another into at most size bytes; answers the bytes written, or -1 when a
// code page is unknown, the target lacks a character of the text, the text
// is not valid in its code page or its translation does not fit.
long TranslateText(ULONG from, ULONG to, const char* text, size_t length, char* out, size_t size);

// Converts UTF-8 text to a supported code page, NUL-ended, into size bytes;
// false (nothing usable in out) when the code page lacks a character or the
// text does not fit.
bool EncodeText(ULONG codePage, const char* utf8, char* out, size_t size);

// The tables of one code page, derived once and then shared read-only.
struct CodePageTables {
    UCHAR upper[256];    // upper-case form of each byte
    UCHAR collate[256];  // sorting weight of each byte, a permutation of 0..255
    bool lead[256];      // lead byte of a double-byte character
    UCHAR dbcs[12];      // lead-byte ranges as first/last pairs, then 0, 0
    ULONG dbcsLength;    // bytes of dbcs in use, the closing pair included
};

// The tables of a supported code page, or null when the code page is
// unknown or cannot be converted on this machine.
const CodePageTables* TablesFor(ULONG codePage);

// The process's country and code page, read from the settings on first use.
ULONG ProcessCountry();
ULONG ProcessCodePage();

// The code pages prepared for the process: the one it started with first.
// Answers the number of entries written to list (at most 2).
ULONG PreparedCodePages(ULONG list[2]);

// Switches the process code page; refuses (false) one that is not prepared.
bool SetProcessCodePage(ULONG codePage);

// Resolves a country code record ({0, 0} meaning the process's own) to a
// known country, a code page and its tables (any out pointer may be null).
// Answers NO_ERROR, ERROR_INVALID_PARAMETER for a null record,
// ERROR_NLS_NO_CTRY_CODE for an unknown country or ERROR_INVALID_CODE_PAGE
// for an unsupported code page.
APIRET ResolveCountryCode(const COUNTRYCODE* pcc, ULONG* country, ULONG* codePage,
                          const CodePageTables** tables);

}  // namespace tsr::dos

#endif
