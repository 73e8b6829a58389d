// Resources of modules: string-table bundles, raw data and files compiled
// into the test program (program.rc) and into the library (its month and day
// names), and the errors of DosGetResource and DosFreeResource.
#include <os2/doscalls.h>
#include <os2/tsrres.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "stringbundle.h"

namespace {

using dostest::BundleEntry;
using dostest::ModuleString;

// A resource fetched for one test and released at its end.
class Held {
public:
    // Asks for the size only after a successful get, so after a failure size stays 0. Tests assert
    // rc first, since bytes() does not check for a null pointer.
    Held(HMODULE module, ULONG type, ULONG id) {
        rc = DosGetResource(module, type, id, &data);
        if (rc == NO_ERROR) DosQueryResourceSize(module, type, id, &size);
    }
    // Also runs when a failed ASSERT leaves the test early, so the copy does not outlive the test.
    ~Held() {
        if (data) DosFreeResource(data);
    }
    const BYTE* bytes() const { return static_cast<const BYTE*>(data); }

    APIRET rc = 0;
    PVOID data = nullptr;
    ULONG size = 0;
};

TEST(Resources, ProgramBundleSkipsEntryWithLengthByte200) {
    Held bundle(0, RT_STRING, 1);
    ASSERT_EQ(bundle.rc, NO_ERROR);
    EXPECT_EQ(dostest::BundleCodePage(bundle.data), 850u);
    unsigned length = 0;
    std::string text;
    ASSERT_TRUE(BundleEntry(bundle.data, bundle.size, 0, &length, &text));
    EXPECT_EQ(text, "zero");
    // The length counts the closing NUL: four letters and one more.
    EXPECT_EQ(length, 5u);
    ASSERT_TRUE(BundleEntry(bundle.data, bundle.size, 1, &length, &text));
    EXPECT_EQ(length, 200u);
    EXPECT_EQ(text, std::string(199, 'L'));
    // BundleEntry steps over 1 + length bytes for each entry. Entry 0 starts at 2, behind the code
    // page, entry 1 at 2 + 1 + 5 = 8 and entry 2 at 8 + 1 + 200 = 209. Taken as a signed byte, 200
    // would be -56 and the walk would go backwards, so this text is found only with unsigned
    // lengths.
    ASSERT_TRUE(BundleEntry(bundle.data, bundle.size, 2, &length, &text));
    EXPECT_EQ(text, "after the long one");
    // Ids without a text are empty entries: a length byte of 1 and the NUL.
    for (unsigned entry = 3; entry < 16; ++entry) {
        ASSERT_TRUE(BundleEntry(bundle.data, bundle.size, entry, &length, &text)) << entry;
        EXPECT_EQ(length, 1u);
        EXPECT_EQ(text, "");
    }
}

TEST(Resources, IdSeventeenIsEntryOneOfBundleTwo) {
    // A bundle holds 16 consecutive ids, so an id is (bundle - 1) * 16 + entry: (2 - 1) * 16 + 1 =
    // 17.
    EXPECT_EQ(ModuleString(0, 2, 1), "seventeen");
    EXPECT_EQ(ModuleString(0, 2, 0), "");
}

TEST(Resources, ProgramHandleAndZeroNameTheSameModule) {
    PIB* pib = nullptr;
    TIB* tib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    EXPECT_EQ(ModuleString(pib->pib_hmte, 1, 0), "zero");
    HMODULE fromAddress = 0;
    // Static, so its address lies in the program's image; a local on the stack would belong to no
    // module.
    static const int inProgram = 0;
    ASSERT_EQ(TsrQueryModuleFromAddress(&inProgram, &fromAddress), NO_ERROR);
    EXPECT_EQ(fromAddress, pib->pib_hmte);
}

TEST(Resources, RawDataIsLittleEndianWords) {
    Held data(0, RT_RCDATA, 5);
    ASSERT_EQ(data.rc, NO_ERROR);
    // Taken in pairs with the low byte first, these are 0x1234, 0xCDEF, 0x89AB and 0xFFFF.
    const std::vector<BYTE> expected{0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFF, 0xFF};
    ASSERT_EQ(data.size, expected.size());
    EXPECT_EQ(std::vector<BYTE>(data.bytes(), data.bytes() + data.size), expected);
}

TEST(Resources, FileResourceHoldsTheFileBytes) {
    Held pointer(0, RT_POINTER, 4);
    ASSERT_EQ(pointer.rc, NO_ERROR);
    // The zero at index 2 would cut the content short if it were handled as text.
    const std::vector<BYTE> expected{0x42, 0x4d, 0x00, 0xff, 0x10, 0x00, 0x7f, 0x80};
    EXPECT_EQ(std::vector<BYTE>(pointer.bytes(), pointer.bytes() + pointer.size), expected);
}

TEST(Resources, EachGetIsAPrivateCopy) {
    Held first(0, RT_RCDATA, 5);
    ASSERT_EQ(first.rc, NO_ERROR);
    // Changes the first copy while it is still held: the second get must show 0x34 again, and at
    // another address.
    static_cast<BYTE*>(first.data)[0] = 0;
    Held second(0, RT_RCDATA, 5);
    ASSERT_EQ(second.rc, NO_ERROR);
    EXPECT_NE(first.data, second.data);
    EXPECT_EQ(second.bytes()[0], 0x34);
}

TEST(Resources, LibraryStringTableHoldsMonthAndDayNames) {
    HMODULE library = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(TSRTEST_LIBRARY), &library), NO_ERROR);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const char* shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
    const char* shortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    struct Range {
        unsigned first;
        const char** names;
        unsigned count;
    };
    // The two lists of days share bundle 4: ids 48 to 54 are its entries 0 to 6, and 55 to 61 its
    // entries 7 to 13. Id 55, for example, gives 55 / 16 + 1 = 4 and 55 % 16 = 7, which is "Sun".
    for (const Range& range : {Range{16, months, 12}, Range{32, shortMonths, 12},
                               Range{48, days, 7}, Range{55, shortDays, 7}})
        for (unsigned i = 0; i < range.count; ++i) {
            unsigned id = range.first + i;
            EXPECT_EQ(ModuleString(library, id / 16 + 1, id % 16), range.names[i]) << "id " << id;
        }
    // They are the library's own: the program's table leaves id 16 empty.
    EXPECT_EQ(ModuleString(0, 16 / 16 + 1, 16 % 16), "");
    EXPECT_EQ(DosFreeModule(library), NO_ERROR);
}

TEST(Resources, MissingResourcesAndBadArguments) {
    // Neither null nor 0 at first, so that the checks in the loop show a failed call clearing its
    // output.
    PVOID data = reinterpret_cast<PVOID>(1);
    ULONG size = 7;
    struct Case {
        HMODULE module;
        ULONG type, id;
        APIRET rc;
    };
    // Id 4 exists as RT_POINTER, so the RT_BITMAP case shows that type and id must match together.
    for (const Case& c : {Case{0, RT_STRING, 99, ERROR_RESOURCE_NOT_FOUND},
                          Case{0, RT_BITMAP, 4, ERROR_RESOURCE_NOT_FOUND},
                          Case{0x12345, RT_STRING, 1, ERROR_INVALID_HANDLE},
                          Case{0x80000001u, RT_STRING, 1, ERROR_INVALID_HANDLE}}) {
        EXPECT_EQ(DosGetResource(c.module, c.type, c.id, &data), c.rc);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(DosQueryResourceSize(c.module, c.type, c.id, &size), c.rc);
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(DosGetResource(0, RT_STRING, 1, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryResourceSize(0, RT_STRING, 1, nullptr), ERROR_INVALID_PARAMETER);
}

TEST(Resources, FreeRefusesWhatItDidNotHandOut) {
    PVOID data = nullptr;
    ASSERT_EQ(DosGetResource(0, RT_RCDATA, 5, &data), NO_ERROR);
    EXPECT_EQ(DosFreeResource(data), NO_ERROR);
    // The first free ended the ownership, so the same address now counts as one never handed out.
    EXPECT_EQ(DosFreeResource(data), ERROR_INVALID_ADDRESS);
    int local = 0;
    EXPECT_EQ(DosFreeResource(&local), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosFreeResource(nullptr), ERROR_INVALID_ADDRESS);
}

TEST(Resources, RegistrationOfATableOutsideAnyModuleIsRefused) {
    std::vector<TSRRESOURCE> onHeap(1);
    EXPECT_EQ(TsrRegisterResources(onHeap.data(), 1), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(TsrRegisterResources(nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(TsrUnregisterResources(onHeap.data()), ERROR_INVALID_ADDRESS);
}

}  // namespace
