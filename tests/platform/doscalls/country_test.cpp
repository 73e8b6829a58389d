// Country information of the built-in table and the switch of the process
// code page among the prepared ones.
#include <os2/doscalls.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/doscalls/nls.h"

namespace {

// Asks with a whole COUNTRYINFO as the buffer and checks the reported length on the way: all 44
// bytes on success, 0 on an error. The tests of refused arguments thus check the length too.
APIRET Query(ULONG country, ULONG codePage, COUNTRYINFO& info) {
    COUNTRYCODE cc = {country, codePage};
    ULONG length = 0;
    APIRET rc = DosQueryCtryInfo(sizeof info, &cc, &info, &length);
    EXPECT_EQ(rc == NO_ERROR ? sizeof info : 0u, length);
    return rc;
}

// The list from DosQueryCp starts with the current code page. A buffer for one value gets just
// that, and the call still succeeds.
ULONG CurrentCodePage() {
    ULONG codePage = 0, length = 0;
    EXPECT_EQ(NO_ERROR, DosQueryCp(sizeof codePage, &codePage, &length));
    return codePage;
}

// Programs built for the platform read this record by offset, so no padding may slip in. Three
// ULONGs take bytes 0 to 11, the currency string 12 to 16, then four separators of 2 bytes each
// bring the currency format to 25.
TEST(NlsCountryInfo, HasThePlatformLayout) {
    EXPECT_EQ(44u, sizeof(COUNTRYINFO));
    EXPECT_EQ(12u, offsetof(COUNTRYINFO, szCurrency));
    EXPECT_EQ(17u, offsetof(COUNTRYINFO, szThousandsSeparator));
    EXPECT_EQ(23u, offsetof(COUNTRYINFO, szTimeSeparator));
    EXPECT_EQ(25u, offsetof(COUNTRYINFO, fsCurrencyFmt));
    EXPECT_EQ(27u, offsetof(COUNTRYINFO, fsTimeFmt));
    EXPECT_EQ(32u, offsetof(COUNTRYINFO, szDataSeparator));
}

// One expected record. Each separator is a single character here, but a string in COUNTRYINFO.
struct Conventions {
    ULONG country;
    ULONG codePage;
    ULONG dateFormat;
    const char* currency;  // in the code page
    char thousands, decimal, dateSep, timeSep;
    UCHAR currencyFormat, places, timeFormat;
    char list;
};

TEST(NlsCountryInfo, ReportsEachCountrysConventions) {
    // Countries 49, 81 and 48 come twice, with different code pages, since the currency must be
    // written in the code page asked for. Where that has no such sign, letters stand in: country
    // 49 gives EUR in 850 but the single byte 0x80 in 1252.
    const Conventions cases[] = {
        {1, 437, 0, "$", ',', '.', '/', ':', 0, 2, 0, ','},
        {2, 863, 2, "$", ' ', ',', '-', ':', 3, 2, 1, ';'},
        {44, 850, 1, "\x9C", ',', '.', '/', ':', 0, 2, 1, ','},   // pound sign
        {49, 850, 1, "EUR", '.', ',', '.', ':', 3, 2, 1, ';'},    // 850 has no euro sign
        {49, 1252, 1, "\x80", '.', ',', '.', ':', 3, 2, 1, ';'},  // 1252 has
        {41, 850, 1, "CHF", '\'', '.', '.', ':', 2, 2, 1, ';'},
        {46, 850, 2, "kr", ' ', ',', '-', ':', 3, 2, 1, ';'},
        {358, 850, 1, "EUR", ' ', ',', '.', '.', 3, 2, 1, ';'},
        {81, 932, 2, "\x5C", ',', '.', '/', ':', 0, 0, 1, ','},  // the yen sign of 932
        {81, 437, 2, "\x9D", ',', '.', '/', ':', 0, 0, 1, ','},
        {48, 852, 1, "z\x88", ' ', ',', '.', ':', 3, 2, 1, ';'},  // z l-stroke
        {48, 437, 1, "PLN", ' ', ',', '.', ':', 3, 2, 1, ';'},
        {61, 437, 1, "$", ',', '.', '/', ':', 0, 2, 0, ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("country " + std::to_string(c.country) + " code page " +
                     std::to_string(c.codePage));
        COUNTRYINFO info;
        // Filled with 0xEE so that a field the call leaves unwritten shows up, the reserved ones
        // included.
        std::memset(&info, 0xEE, sizeof info);
        ASSERT_EQ(NO_ERROR, Query(c.country, c.codePage, info));
        EXPECT_EQ(c.country, info.country);
        EXPECT_EQ(c.codePage, info.codepage);
        EXPECT_EQ(c.dateFormat, info.fsDateFmt);
        EXPECT_STREQ(c.currency, info.szCurrency);
        // Compared as a whole string of one character, which also checks that the NUL follows it.
        EXPECT_EQ(std::string(1, c.thousands), info.szThousandsSeparator);
        EXPECT_EQ(std::string(1, c.decimal), info.szDecimal);
        EXPECT_EQ(std::string(1, c.dateSep), info.szDateSeparator);
        EXPECT_EQ(std::string(1, c.timeSep), info.szTimeSeparator);
        EXPECT_EQ(c.currencyFormat, info.fsCurrencyFmt);
        EXPECT_EQ(c.places, info.cDecimalPlace);
        EXPECT_EQ(c.timeFormat, info.fsTimeFmt);
        EXPECT_EQ(std::string(1, c.list), info.szDataSeparator);
        EXPECT_EQ(0, info.abReserved1[0] | info.abReserved1[1]);
        for (USHORT word : info.abReserved2) EXPECT_EQ(0, word);
    }
}

// Every country the library names has complete information in its own code page.
TEST(NlsCountryInfo, KnowsEveryCountryTheLibraryNames) {
    for (ULONG country : {1, 2, 3, 31, 32, 33, 34, 39, 41, 44, 45, 46, 47, 49, 61, 81, 351, 358}) {
        SCOPED_TRACE("country " + std::to_string(country));
        // The entry supplies the country's own code page, so the query can't fail merely because
        // the two do not go together.
        const tsr::dos::CountryEntry* entry = tsr::dos::FindCountry(country);
        ASSERT_NE(nullptr, entry);
        COUNTRYINFO info;
        ASSERT_EQ(NO_ERROR, Query(country, entry->codePage, info));
        EXPECT_EQ(country, info.country);
        EXPECT_LE(info.fsDateFmt, 2u);
        EXPECT_NE('\0', info.szCurrency[0]);
        EXPECT_NE('\0', info.szDecimal[0]);
        // With the same sign for both, a number such as 1.234 could be read in two ways.
        EXPECT_NE(info.szDecimal[0], info.szThousandsSeparator[0]);
        EXPECT_NE('\0', info.szDateSeparator[0]);
        EXPECT_NE('\0', info.szTimeSeparator[0]);
        EXPECT_NE('\0', info.szDataSeparator[0]);
        // In a list of numbers, a separator equal to the decimal sign would run the items
        // together.
        EXPECT_NE(info.szDecimal[0], info.szDataSeparator[0]);
        EXPECT_LE(info.fsCurrencyFmt, 3u);
    }
}

TEST(NlsCountryInfo, ZeroMeansTheProcessCountryAndCodePage) {
    COUNTRYINFO info;
    ASSERT_EQ(NO_ERROR, Query(0, 0, info));
    EXPECT_EQ(tsr::dos::ProcessCountry(), info.country);
    EXPECT_EQ(CurrentCodePage(), info.codepage);

    // Each zero is replaced on its own: a named country with code page 0 keeps the country and
    // takes the current code page.
    ASSERT_EQ(NO_ERROR, Query(49, 0, info));
    EXPECT_EQ(49u, info.country);
    EXPECT_EQ(CurrentCodePage(), info.codepage);
}

TEST(NlsCountryInfo, RefusesBadArguments) {
    COUNTRYINFO info;
    // Countries 999 and 4 are unknown while 850 is valid; then 49 is known while 1234 is no code
    // page. So each error can come from one argument only.
    EXPECT_EQ(ERROR_NLS_NO_CTRY_CODE, Query(999, 850, info));
    EXPECT_EQ(ERROR_NLS_NO_CTRY_CODE, Query(4, 850, info));
    EXPECT_EQ(ERROR_INVALID_CODE_PAGE, Query(49, 1234, info));

    // A valid country and code page, so that the null pointer is the one thing wrong in each call.
    COUNTRYCODE cc = {1, 437};
    ULONG length = 0;
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCtryInfo(sizeof info, nullptr, &info, &length));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCtryInfo(sizeof info, &cc, nullptr, &length));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DosQueryCtryInfo(sizeof info, &cc, &info, nullptr));
}

TEST(NlsCountryInfo, ShortBufferIsTruncatedWithoutOverrun) {
    COUNTRYCODE cc = {1, 437};
    unsigned char bytes[sizeof(COUNTRYINFO)];
    std::memset(bytes, 0xEE, sizeof bytes);
    // Starts at a value that neither call may report, which shows that the length is written even
    // when the call returns an error.
    ULONG length = 99;
    // Twelve bytes hold the country, the code page and the date format, and end just before the
    // currency string.
    EXPECT_EQ(ERROR_NLS_TABLE_TRUNCATED,
              DosQueryCtryInfo(12, &cc, reinterpret_cast<PCOUNTRYINFO>(bytes), &length));
    EXPECT_EQ(12u, length);
    ULONG country = 0;
    std::memcpy(&country, bytes, sizeof country);
    EXPECT_EQ(1u, country);
    // The bytes 12 to 43 must still hold the fill, as the caller said that they are not part of
    // the buffer.
    for (size_t i = 12; i < sizeof bytes; ++i) ASSERT_EQ(0xEE, bytes[i]) << "byte " << i;

    length = 99;
    // A buffer of no bytes counts as truncated too, not as a bad argument, and the length reported
    // is 0.
    EXPECT_EQ(ERROR_NLS_TABLE_TRUNCATED,
              DosQueryCtryInfo(0, &cc, reinterpret_cast<PCOUNTRYINFO>(bytes), &length));
    EXPECT_EQ(0u, length);
}

// ---- Code page switch --------------------------------------------------------

// Puts the process back on the code page it had.
class NlsSetProcessCp : public ::testing::Test {
protected:
    // The list holds the current code page first and then the two prepared ones, 12 bytes in all.
    // The tests index both prepared_ entries, so SetUp stops when the list has another length.
    void SetUp() override {
        ULONG list[3] = {};
        ULONG length = 0;
        ASSERT_EQ(NO_ERROR, DosQueryCp(sizeof list, list, &length));
        ASSERT_EQ(sizeof list, length);
        original_ = list[0];
        prepared_ = {list[1], list[2]};
    }
    // The code page belongs to the whole process, so it is put back even after a test that failed
    // halfway.
    void TearDown() override { EXPECT_EQ(NO_ERROR, DosSetProcessCp(original_)); }

    ULONG original_ = 0;
    std::vector<ULONG> prepared_;
};

TEST_F(NlsSetProcessCp, SwitchesAmongThePreparedCodePages) {
    // Whichever of the two is current at the start, this order makes real switches in both
    // directions and ends on prepared_[1], which the check of the list below relies on.
    for (ULONG codePage : {prepared_[1], prepared_[0], prepared_[1]}) {
        ASSERT_EQ(NO_ERROR, DosSetProcessCp(codePage));
        EXPECT_EQ(codePage, CurrentCodePage());
        COUNTRYINFO info;
        // Country information asked for with zeros must follow the switch, not the code page the
        // process started with.
        ASSERT_EQ(NO_ERROR, Query(0, 0, info));
        EXPECT_EQ(codePage, info.codepage);
    }
    ULONG list[3] = {};
    ULONG length = 0;
    ASSERT_EQ(NO_ERROR, DosQueryCp(sizeof list, list, &length));
    EXPECT_EQ(prepared_[1], list[0]);
    EXPECT_EQ(prepared_, std::vector<ULONG>(list + 1, list + 3));  // the prepared ones stay
}

TEST_F(NlsSetProcessCp, RefusesCodePagesThatAreNotPrepared) {
    ULONG current = CurrentCodePage();
    // Zero means the current code page in a country query, but here it is refused like any unknown
    // number.
    std::vector<ULONG> refused = {0, 1234, 99999};
    for (ULONG supported : {437u, 850u, 852u, 866u})  // supported but not prepared
        if (supported != prepared_[0] && supported != prepared_[1]) refused.push_back(supported);
    for (ULONG codePage : refused) {
        EXPECT_EQ(ERROR_INVALID_CODE_PAGE, DosSetProcessCp(codePage)) << codePage;
        // A refused switch must leave the current code page as it was.
        EXPECT_EQ(current, CurrentCodePage());
    }
}

}  // namespace
