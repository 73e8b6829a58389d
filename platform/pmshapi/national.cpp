// The national settings the system profile comes with.
//
// Programs read their conventions from application "PM_National" of the
// profiles (user first, then system).  A system profile that has no such
// application answers the conventions of the process's country and code page
// from the country information, and stores them the first time it is read
// or written, so that the file shows what programs see.  Values that exist
// are never replaced: once the application is there it is left as it is.
//
// The keys and what they hold:
//   iCountry   country code
//   iDate      0 month-day-year, 1 day-month-year, 2 year-month-day
//   sDate      date separator
//   iTime      1 24-hour clock, 0 12-hour clock
//   sTime      time separator
//   s1159      "AM", s2359 "PM": the 12-hour suffixes, also for 24-hour
//              countries, as the country information gives them, so that a
//              12-hour format asked for explicitly stays unambiguous
//   sCurrency  currency symbol in the code page
//   sThousand  thousands separator
//   sDecimal   decimal separator
//   iDigits    decimal places of amounts
//   iCurrency  currency format (bit 0 symbol after, bit 1 space, bit 2
//              symbol in place of the decimal separator)
//   iLzero     1: every country of the table writes a zero before the
//              decimal separator of a fraction (0.5, 0,5)
//   sList      list separator
#include <os2/doscalls.h>

#include <mutex>
#include <set>
#include <string.h>
#include <utility>

#include "internal.h"

namespace tsr::prf {
namespace {

constexpr char kNational[] = "PM_National";

// Stores text as PrfWriteProfileString does: its characters up to the first
// NUL within size bytes, then a NUL.
void PutText(ProfileData& data, const char* key, const char* text, size_t size) {
    std::string value(text, strnlen(text, size));
    value += '\0';
    data.Set(kNational, key, value);
}

void PutNumber(ProfileData& data, const char* key, ULONG number) {
    std::string text = std::to_string(number);
    PutText(data, key, text.c_str(), text.size());
}

// Adds the settings to the file at path, once per path and process.
void StoreNational(const std::string& path) {
    static std::mutex lock;
    static std::set<std::string> tried;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!tried.insert(path).second) return;
    }
    // A folder that is missing is not made and one that cannot be written
    // keeps the file as it is: reads answer the settings all the same.
    Update(path, false, AddNational);
}

}  // namespace

bool AddNational(ProfileData& data) {
    if (data.HasApp(kNational)) return false;
    COUNTRYCODE process = {0, 0};
    COUNTRYINFO info{};
    ULONG length = 0;
    if (DosQueryCtryInfo(sizeof info, &process, &info, &length) != NO_ERROR) return false;
    PutNumber(data, "iCountry", info.country);
    PutNumber(data, "iDate", info.fsDateFmt);
    PutText(data, "sDate", info.szDateSeparator, sizeof info.szDateSeparator);
    PutNumber(data, "iTime", info.fsTimeFmt & 1u);
    PutText(data, "sTime", info.szTimeSeparator, sizeof info.szTimeSeparator);
    PutText(data, "s1159", "AM", 2);
    PutText(data, "s2359", "PM", 2);
    PutText(data, "sCurrency", info.szCurrency, sizeof info.szCurrency);
    PutText(data, "sThousand", info.szThousandsSeparator, sizeof info.szThousandsSeparator);
    PutText(data, "sDecimal", info.szDecimal, sizeof info.szDecimal);
    PutNumber(data, "iDigits", info.cDecimalPlace);
    PutNumber(data, "iCurrency", info.fsCurrencyFmt);
    PutNumber(data, "iLzero", 1);
    PutText(data, "sList", info.szDataSeparator, sizeof info.szDataSeparator);
    return true;
}

std::shared_ptr<const ProfileData> WithNational(const std::string& path,
                                                std::shared_ptr<const ProfileData> data) {
    if (data->HasApp(kNational)) return data;
    auto added = std::make_shared<ProfileData>(*data);
    if (!AddNational(*added)) return data;
    StoreNational(path);
    return added;
}

}  // namespace tsr::prf
