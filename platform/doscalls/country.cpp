// Countries and their conventions: the built-in table behind the process's
// country, the locale territories and DosQueryCtryInfo.
//
// Each row holds the conventions in use in the country today: its date
// order and separators, its 12- or 24-hour clock, its number separators, its
// currency symbol with its place and decimal places, and its list separator.
// The symbol is given in UTF-8 and converted to the code page asked for; a
// code page without the symbol (or one whose form is longer than four bytes)
// gets the symbol's ASCII form instead (the ISO 4217 code for the euro and
// other symbols outside ASCII).
#include <algorithm>
#include <cstring>

#include "nls.h"

namespace tsr::dos {
namespace {

// Currency formats: where the symbol stands and whether a space parts it
// from the amount.
constexpr UCHAR kBefore = 0;       // $1.00
constexpr UCHAR kBeforeSpace = 2;  // $ 1.00
constexpr UCHAR kAfterSpace = 3;   // 1.00 $

constexpr UCHAR kMDY = 0, kDMY = 1, kYMD = 2;
constexpr UCHAR k12 = 0, k24 = 1;

// code, ISO, code page, date order, symbol, ASCII symbol, thousands, decimal,
// date separator, time separator, currency format, decimal places, clock,
// list separator.
constexpr CountryEntry kCountries[] = {
    {1, "US", 437, kMDY, "$", "$", ',', '.', '/', ':', kBefore, 2, k12, ','},
    {2, "CA", 863, kYMD, "$", "$", ' ', ',', '-', ':', kAfterSpace, 2, k24, ';'},
    {3, "", 850, kDMY, "$", "$", ',', '.', '/', ':', kBeforeSpace, 2, k24, ','},
    {7, "RU", 866, kDMY, "\u20BD", "RUB", ' ', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {27, "ZA", 437, kYMD, "R", "R", ',', '.', '/', ':', kBeforeSpace, 2, k24, ','},
    {30, "GR", 869, kDMY, "\u20AC", "EUR", '.', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {31, "NL", 850, kDMY, "\u20AC", "EUR", '.', ',', '-', ':', kBeforeSpace, 2, k24, ';'},
    {32, "BE", 850, kDMY, "\u20AC", "EUR", '.', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {33, "FR", 850, kDMY, "\u20AC", "EUR", ' ', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {34, "ES", 850, kDMY, "\u20AC", "EUR", '.', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {36, "HU", 852, kYMD, "Ft", "Ft", ' ', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {39, "IT", 850, kDMY, "\u20AC", "EUR", '.', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {40, "RO", 852, kDMY, "lei", "lei", '.', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {41, "CH", 850, kDMY, "CHF", "CHF", '\'', '.', '.', ':', kBeforeSpace, 2, k24, ';'},
    {43, "AT", 850, kDMY, "\u20AC", "EUR", '.', ',', '.', ':', kBeforeSpace, 2, k24, ';'},
    {44, "GB", 850, kDMY, "\u00A3", "GBP", ',', '.', '/', ':', kBefore, 2, k24, ','},
    {45, "DK", 850, kDMY, "kr.", "kr.", '.', ',', '-', ':', kAfterSpace, 2, k24, ';'},
    {46, "SE", 850, kYMD, "kr", "kr", ' ', ',', '-', ':', kAfterSpace, 2, k24, ';'},
    {47, "NO", 850, kDMY, "kr", "kr", ' ', ',', '.', ':', kBeforeSpace, 2, k24, ';'},
    {48, "PL", 852, kDMY, "z\u0142", "PLN", ' ', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {49, "DE", 850, kDMY, "\u20AC", "EUR", '.', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {52, "MX", 850, kDMY, "$", "$", ',', '.', '/', ':', kBefore, 2, k12, ','},
    {54, "AR", 850, kDMY, "$", "$", '.', ',', '/', ':', kBeforeSpace, 2, k24, ';'},
    {55, "BR", 850, kDMY, "R$", "R$", '.', ',', '/', ':', kBeforeSpace, 2, k24, ';'},
    {61, "AU", 437, kDMY, "$", "$", ',', '.', '/', ':', kBefore, 2, k12, ','},
    {64, "NZ", 437, kDMY, "$", "$", ',', '.', '/', ':', kBefore, 2, k12, ','},
    {81, "JP", 932, kYMD, "\u00A5", "JPY", ',', '.', '/', ':', kBefore, 0, k24, ','},
    {82, "KR", 949, kYMD, "\u20A9", "KRW", ',', '.', '-', ':', kBefore, 0, k12, ','},
    {86, "CN", 936, kYMD, "\u00A5", "CNY", ',', '.', '-', ':', kBefore, 2, k24, ','},
    {88, "TW", 950, kYMD, "NT$", "NT$", ',', '.', '/', ':', kBefore, 2, k12, ','},
    {90, "TR", 857, kDMY, "\u20BA", "TRY", '.', ',', '.', ':', kBefore, 2, k24, ';'},
    {91, "IN", 437, kDMY, "\u20B9", "INR", ',', '.', '-', ':', kBeforeSpace, 2, k12, ','},
    {351, "PT", 860, kDMY, "\u20AC", "EUR", ' ', ',', '/', ':', kAfterSpace, 2, k24, ';'},
    {352, "LU", 850, kDMY, "\u20AC", "EUR", '.', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {353, "IE", 850, kDMY, "\u20AC", "EUR", ',', '.', '/', ':', kBefore, 2, k24, ','},
    {354, "IS", 861, kDMY, "kr.", "kr.", '.', ',', '.', ':', kAfterSpace, 0, k24, ';'},
    {358, "FI", 850, kDMY, "\u20AC", "EUR", ' ', ',', '.', '.', kAfterSpace, 2, k24, ';'},
    {385, "HR", 852, kDMY, "\u20AC", "EUR", '.', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {386, "SI", 852, kDMY, "\u20AC", "EUR", '.', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {420, "CZ", 852, kDMY, "K\u010D", "CZK", ' ', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {421, "SK", 852, kDMY, "\u20AC", "EUR", ' ', ',', '.', ':', kAfterSpace, 2, k24, ';'},
    {972, "IL", 862, kDMY, "\u20AA", "ILS", ',', '.', '/', ':', kBeforeSpace, 2, k24, ','},
};

// The symbol in the code page, else its ASCII form.
void FillCurrency(const CountryEntry& entry, ULONG codePage, CHAR (&out)[5]) {
    if (EncodeText(codePage, entry.currency, out, sizeof out)) return;
    std::memset(out, 0, sizeof out);
    std::strncpy(out, entry.currencyAscii, sizeof out - 1);
}

COUNTRYINFO InfoOf(const CountryEntry& entry, ULONG codePage) {
    COUNTRYINFO info{};
    info.country = entry.code;
    info.codepage = codePage;
    info.fsDateFmt = entry.dateFormat;
    FillCurrency(entry, codePage, info.szCurrency);
    info.szThousandsSeparator[0] = entry.thousands;
    info.szDecimal[0] = entry.decimal;
    info.szDateSeparator[0] = entry.dateSeparator;
    info.szTimeSeparator[0] = entry.timeSeparator;
    info.fsCurrencyFmt = entry.currencyFormat;
    info.cDecimalPlace = entry.decimalPlaces;
    info.fsTimeFmt = entry.timeFormat;
    info.szDataSeparator[0] = entry.listSeparator;
    return info;
}

}  // namespace

const CountryEntry* FindCountry(ULONG code) {
    for (const auto& entry : kCountries)
        if (entry.code == code) return &entry;
    return nullptr;
}

const CountryEntry* FindTerritory(const char* iso) {
    if (!iso || !*iso) return nullptr;
    for (const auto& entry : kCountries)
        if (std::strcmp(entry.iso, iso) == 0) return &entry;
    return nullptr;
}

}  // namespace tsr::dos

static_assert(sizeof(COUNTRYINFO) == 44, "COUNTRYINFO has the platform's 44-byte layout");

extern "C" APIRET APIENTRY DosQueryCtryInfo(ULONG cb, PCOUNTRYCODE pcc, PCOUNTRYINFO pci,
                                            PULONG pcbActual) {
    if (!pci || !pcbActual) return ERROR_INVALID_PARAMETER;
    ULONG country = 0, codePage = 0;
    APIRET rc = tsr::dos::ResolveCountryCode(pcc, &country, &codePage, nullptr);
    if (rc != NO_ERROR) return rc;
    COUNTRYINFO info = tsr::dos::InfoOf(*tsr::dos::FindCountry(country), codePage);
    ULONG length = std::min<ULONG>(cb, sizeof info);
    std::memcpy(pci, &info, length);
    *pcbActual = length;
    return length < sizeof info ? ERROR_NLS_TABLE_TRUNCATED : NO_ERROR;
}
