// bCountry: the national settings, from the window system's "PM_National"
// keys or from the system's country information; bCurrentCountry, the
// settings that conversions read.
#include <os2/doscalls.h>
#include <tessera/app.h>

namespace {

struct CountryName {
    int32_t code;
    const char* name;
};

constexpr CountryName kCountryNames[] = {
    {1, "United States"}, {2, "Canada"},          {3, "Latin America"}, {31, "Netherlands"},
    {32, "Belgium"},      {33, "France"},         {34, "Spain"},        {39, "Italy"},
    {41, "Switzerland"},  {44, "United Kingdom"}, {45, "Denmark"},      {46, "Sweden"},
    {47, "Norway"},       {49, "Germany"},        {61, "Australia"},    {351, "Portugal"},
    {358, "Finland"},
};

constexpr const char* kNational = "PM_National";

// The first character of a text, 0 for an empty one.
char FirstOf(const char* text) { return text ? text[0] : 0; }

char FirstOf(const bString& text) { return FirstOf(static_cast<const char*>(text)); }

int32_t Int(bProfile& profile, const char* key) {
    return static_cast<int32_t>(profile.GetKeyValue(kNational, key, 0L));
}

uint32_t ProcessCodePage() {
    ULONG codePage = 0, length = 0;
    DosQueryCp(sizeof codePage, &codePage, &length);
    return codePage;
}

}  // namespace

const bCountry* bCurrentCountry::System() { return &spare.emplace(0, 0); }

bCountry::bCountry(bCountryCode code, bCodePage page) {
    if (code == 0)
        fromProfile();
    else
        fromCountryInfo(code, page);
}

// Reads the keys in the order the window system's settings are kept.
void bCountry::fromProfile() {
    bProfile profile(0UL);
    country = Int(profile, "iCountry");
    codePage = ProcessCodePage();
    dateFormat = Int(profile, "iDate");
    dateSeparator = FirstOf(profile.GetKeyValue(kNational, "sDate"));
    timeFormat = Int(profile, "iTime");
    timeSeparator = FirstOf(profile.GetKeyValue(kNational, "sTime"));
    morningSuffix = profile.GetKeyValue(kNational, "s1159");
    afternoonSuffix = profile.GetKeyValue(kNational, "s2359");
    currencySymbol = profile.GetKeyValue(kNational, "sCurrency");
    thousandsSeparator = FirstOf(profile.GetKeyValue(kNational, "sThousand"));
    decimalSeparator = FirstOf(profile.GetKeyValue(kNational, "sDecimal"));
    decimalPlaces = Int(profile, "iDigits");
    int32_t currencyFormat = Int(profile, "iCurrency");
    leadingZero = Int(profile, "iLzero");
    listSeparator = FirstOf(profile.GetKeyValue(kNational, "sList"));
    setCurrencyFormat(static_cast<uint32_t>(currencyFormat));
}

// A country or code page the system does not know leaves the record empty:
// every field is then 0 or the zero character.
void bCountry::fromCountryInfo(bCountryCode code, bCodePage page) {
    COUNTRYCODE request = {static_cast<ULONG>(code), page};
    COUNTRYINFO info{};
    ULONG length = 0;
    DosQueryCtryInfo(sizeof info, &request, &info, &length);
    info.szCurrency[sizeof info.szCurrency - 1] = 0;
    country = static_cast<int32_t>(info.country);
    codePage = info.codepage;
    dateFormat = static_cast<int32_t>(info.fsDateFmt);
    dateSeparator = info.szDateSeparator[0];
    timeFormat = info.fsTimeFmt & 1;
    timeSeparator = info.szTimeSeparator[0];
    morningSuffix = "AM";
    afternoonSuffix = "PM";
    currencySymbol = info.szCurrency;
    thousandsSeparator = info.szThousandsSeparator[0];
    decimalSeparator = info.szDecimal[0];
    decimalPlaces = info.cDecimalPlace;
    leadingZero = 0;
    listSeparator = info.szDataSeparator[0];
    setCurrencyFormat(info.fsCurrencyFmt);
}

// Bit 0: the symbol follows the amount; bit 1: a space parts them; bit 2:
// the symbol stands in place of the decimal separator.
void bCountry::setCurrencyFormat(uint32_t format) {
    currencySpace = (format & 0x02) ? 1 : 0;
    currencyPosition = (format & 0x04) ? 2 : (format & 0x01) ? 1 : 0;
}

bString bCountry::GetCountryName() const {
    for (const auto& entry : kCountryNames)
        if (entry.code == country) return bString(entry.name);
    return bString("");
}
