// bCountry: settings from the "PM_National" profile keys and from the
// system's country information; currency placement; country names.
#include <os2/doscalls.h>
#include <os2/pmshapi.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "profilefolder.h"

namespace {

// Builds on the ProfileFolder fixture and adds one helper, so that a case can set a national key
// in the user profile before it makes the bCountry that reads it.
class bCountryTest : public ProfileFolder {
protected:
    // A fatal assertion returns only from the function it stands in, so this helper has to be
    // void, and after a failed write the calling case still runs on. The key in the message tells
    // which write failed.
    static void National(const char* key, const char* value) {
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz(key),
                                          tsr::Psz(value)))
            << key;
    }
};

// DosQueryCp lists the process's current code page first, so room for a single ULONG is enough to
// get it. The call's result is not looked at; if it failed, the answer would be the initial 0.
ULONG CurrentCodePage() {
    ULONG codePage = 0, length = 0;
    DosQueryCp(sizeof codePage, &codePage, &length);
    return codePage;
}

TEST_F(bCountryTest, ReadsTheNationalProfileKeys) {
    // The sDate value has two characters on purpose: of ".x" only the '.' may come back as the
    // date separator.
    const char* keys[][2] = {
        {"iCountry", "49"}, {"iDate", "1"},     {"sDate", ".x"},     {"iTime", "1"},
        {"sTime", ":"},     {"s1159", "vorm."}, {"s2359", "nachm."}, {"sCurrency", "EUR"},
        {"sThousand", "."}, {"sDecimal", ","},  {"iDigits", "2"},    {"iCurrency", "3"},
        {"iLzero", "1"},    {"sList", ";"},
    };
    for (const auto& key : keys) National(key[0], key[1]);
    // Two zeros select the profile keys instead of the system's country information, so all the
    // keys are written before the object is made.
    bCountry country(0, 0);
    EXPECT_EQ(49, country.Country());
    // None of the keys above names a code page; it comes from the process instead.
    EXPECT_EQ(CurrentCodePage(), country.CodePage());
    EXPECT_EQ(1, country.DateFormat());
    EXPECT_EQ('.', country.DateSeparator());
    EXPECT_EQ(1, country.TimeFormat());
    EXPECT_EQ(':', country.TimeSeparator());
    EXPECT_STREQ("vorm.", country.MorningSuffix());
    EXPECT_STREQ("nachm.", country.AfternoonSuffix());
    EXPECT_STREQ("EUR", country.CurrencySymbol());
    EXPECT_EQ('.', country.ThousandsSeparator());
    EXPECT_EQ(',', country.DecimalSeparator());
    EXPECT_EQ(2, country.DecimalPlaces());
    // Space and position both come from the single iCurrency key: its "3" must give 1 for each.
    EXPECT_EQ(1, country.CurrencySpace());
    EXPECT_EQ(1, country.CurrencyPosition());
    EXPECT_EQ(1, country.LeadingZero());
    EXPECT_EQ(';', country.ListSeparator());
    // No key holds a country name, so the name has to follow from the number 49.
    EXPECT_STREQ("Germany", country.GetCountryName());
}

TEST_F(bCountryTest, MissingKeysGiveZeroAndEmptyTexts) {
    // A national section without the keys (an empty one would be filled with
    // the process's conventions by the platform).
    std::ofstream(Path("system.ini")) << "[PM_National]\nunused=x\n";
    bCountry country(0, 0);
    EXPECT_EQ(0, country.Country());
    EXPECT_EQ(CurrentCodePage(), country.CodePage());
    EXPECT_EQ(0, country.DateFormat());
    EXPECT_EQ('\0', country.DateSeparator());
    EXPECT_EQ('\0', country.TimeSeparator());
    EXPECT_STREQ("", country.MorningSuffix());
    EXPECT_STREQ("", country.CurrencySymbol());
    EXPECT_EQ('\0', country.DecimalSeparator());
    EXPECT_EQ(0, country.CurrencyPosition());
    EXPECT_EQ('\0', country.ListSeparator());
    EXPECT_STREQ("", country.GetCountryName());
}

TEST_F(bCountryTest, CurrencyFormatGivesSpaceAndPosition) {
    // For the formats 0 to 3 the number equals twice the space plus the position: "2" gives space
    // 1 and position 0, "3" gives 1 and 1. From 4 on the position is 2, and of these only "6" has
    // a space.
    const struct {
        const char* format;
        int space;
        int position;
    } cases[] = {{"0", 0, 0}, {"1", 0, 1}, {"2", 1, 0}, {"3", 1, 1},
                 {"4", 0, 2}, {"5", 0, 2}, {"6", 1, 2}};
    for (const auto& c : cases) {
        // Each round overwrites the same key, so a new bCountry has to be made afterwards to see
        // the new format.
        National("iCurrency", c.format);
        bCountry country(0, 0);
        EXPECT_EQ(c.space, country.CurrencySpace()) << c.format;
        EXPECT_EQ(c.position, country.CurrencyPosition()) << c.format;
    }
}

// One country and code page with the values expected for them. The morning and afternoon texts and
// the leading zero are not fields here, because they are the same for every row.
struct InfoCase {
    bCountryCode country;
    bCodePage codePage;
    int dateFormat;
    char dateSep;
    int timeFormat;
    char timeSep;
    const char* currency;
    char thousands, decimal;
    int space, position, places;
    char list;
    const char* name;
};

TEST_F(bCountryTest, ReadsTheCountryInformation) {
    // The two rows for country 49 differ only in code page and currency text: "EUR" under 850, a
    // single byte under 1252. The symbol therefore depends on both arguments and not on the
    // country alone.
    const InfoCase cases[] = {
        {1, 437, 0, '/', 0, ':', "$", ',', '.', 0, 0, 2, ',', "United States"},
        {49, 850, 1, '.', 1, ':', "EUR", '.', ',', 1, 1, 2, ';', "Germany"},
        {49, 1252, 1, '.', 1, ':', "\x80", '.', ',', 1, 1, 2, ';', "Germany"},
        {44, 850, 1, '/', 1, ':', "\x9C", ',', '.', 0, 0, 2, ',', "United Kingdom"},
        {41, 850, 1, '.', 1, ':', "CHF", '\'', '.', 1, 0, 2, ';', "Switzerland"},
        {358, 850, 1, '.', 1, '.', "EUR", ' ', ',', 1, 1, 2, ';', "Finland"},
        {46, 850, 2, '-', 1, ':', "kr", ' ', ',', 1, 1, 2, ';', "Sweden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bCountry country(c.country, c.codePage);
        EXPECT_EQ(c.country, country.Country());
        EXPECT_EQ(c.codePage, country.CodePage());
        EXPECT_EQ(c.dateFormat, country.DateFormat());
        EXPECT_EQ(c.dateSep, country.DateSeparator());
        EXPECT_EQ(c.timeFormat, country.TimeFormat());
        EXPECT_EQ(c.timeSep, country.TimeSeparator());
        // On this path the suffixes are the fixed texts AM and PM for every country, unlike the
        // profile path, where they come from s1159 and s2359.
        EXPECT_STREQ("AM", country.MorningSuffix());
        EXPECT_STREQ("PM", country.AfternoonSuffix());
        EXPECT_STREQ(c.currency, country.CurrencySymbol());
        EXPECT_EQ(c.thousands, country.ThousandsSeparator());
        EXPECT_EQ(c.decimal, country.DecimalSeparator());
        EXPECT_EQ(c.space, country.CurrencySpace());
        EXPECT_EQ(c.position, country.CurrencyPosition());
        EXPECT_EQ(c.places, country.DecimalPlaces());
        EXPECT_EQ(0, country.LeadingZero());
        EXPECT_EQ(c.list, country.ListSeparator());
        EXPECT_STREQ(c.name, country.GetCountryName());
    }
}

// Code page 0 is the process's code page.
TEST_F(bCountryTest, CodePageZeroIsTheProcessCodePage) {
    bCountry country(33, 0);
    // A failed lookup would leave 0 here, so the 33 shows that the information was found with the
    // process's code page filled in.
    EXPECT_EQ(33, country.Country());
    EXPECT_EQ(CurrentCodePage(), country.CodePage());
    EXPECT_STREQ("France", country.GetCountryName());
}

TEST_F(bCountryTest, UnknownCountryOrCodePageLeavesTheFieldsEmpty) {
    // One half of each pair is valid: 850 works with other countries and 49 with other code pages.
    // A single unknown half is enough to leave both numbers 0, so the valid half is not kept
    // either.
    for (auto [code, page] : {std::pair<bCountryCode, bCodePage>{999, 850}, {49, 1234}}) {
        bCountry country(code, page);
        EXPECT_EQ(0, country.Country());
        EXPECT_EQ(0u, country.CodePage());
        EXPECT_STREQ("", country.CurrencySymbol());
        EXPECT_EQ('\0', country.DecimalSeparator());
        EXPECT_EQ(0, country.DecimalPlaces());
        // The suffixes do not depend on the lookup and are set even when it fails.
        EXPECT_STREQ("AM", country.MorningSuffix());
        EXPECT_STREQ("", country.GetCountryName());
    }
}

TEST_F(bCountryTest, NamesOnlyTheCountriesOfItsTable) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"0", ""},
        {"4", ""},
        {"999", ""},
        {"7", ""},
        {"358", "Finland"},
        {"351", "Portugal"},
        {"3", "Latin America"},
        {"2", "Canada"},
        {"31", "Netherlands"},
        {"61", "Australia"},
    };
    for (const auto& c : cases) {
        National("iCountry", c.code);
        // The unnamed bCountry lives until the comparison is finished, so the name it returns can
        // still be read there.
        EXPECT_STREQ(c.name, bCountry(0, 0).GetCountryName()) << c.code;
    }
}

}  // namespace

// Conversions take the application object's settings while there is one
// (as read when it was made), otherwise the window system's as they are now.
TEST_F(bCountryTest, TheCurrentCountryIsTheApplicationsWhileThereIsOne) {
    National("sDate", "x");
    {
        // The application object is made between the two writes, so it knows "x" while the profile
        // already holds "y". The inner block ends its life, and the same call then has to answer
        // 'y'.
        bApp app;
        National("sDate", "y");
        EXPECT_EQ('x', bCurrentCountry().Get().DateSeparator());
    }
    EXPECT_EQ('y', bCurrentCountry().Get().DateSeparator());
}
