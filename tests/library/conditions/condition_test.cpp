// Conditions, facilities, severity names and the process exception services.
#include <os2/doscalls.h>
#include <tessera/conditions.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Arguments(const bCondition& c, unsigned short n) {
    // The table starts with null pointers, and std::string cannot be built from null, so
    // ArgPointers must fill all n slots.
    std::vector<char*> table(n);
    c.ArgPointers(table.data(), n);
    // The texts are copied, so the result stays valid when the condition is changed later.
    return std::vector<std::string>(table.begin(), table.end());
}

}  // namespace

TEST(bCondition, ConstructorsStartEmpty) {
    bCondition full(7, 0x30, -5, 64);
    EXPECT_EQ(full.Id(), 7);
    EXPECT_EQ(full.Mask(), 0x30u);
    EXPECT_EQ(full.Code(), -5);
    EXPECT_EQ(full.Capacity(), 64);
    EXPECT_EQ(full.ArgCount(), 0);
    EXPECT_EQ(full.ArgLength(), 0);
    EXPECT_EQ(full.Location(), 0);
    EXPECT_EQ(full.Line(), 0);
    EXPECT_STREQ(full.File(), "");
    EXPECT_EQ(full.Thread(), nullptr);
    EXPECT_EQ(full.GetNext(), nullptr);

    // A single number is the size of the argument buffer, not an id, which is why Id stays 0.
    bCondition bare(16);
    EXPECT_EQ(bare.Id(), 0);
    EXPECT_EQ(bare.Mask(), 0u);
    EXPECT_EQ(bare.Code(), 0);
}

// The last argument that does not fit is stored cut to the room minus one;
// every later one is refused.
TEST(bCondition, ArgumentsFillTheBufferThenAreRefused) {
    bCondition c(8);
    EXPECT_TRUE(c.AddArgument("abc"));
    // "abc" and its terminator take 4 of the 8 bytes. "defgh" would need 6, so it is cut to "def"
    // plus terminator and still counts as added.
    EXPECT_TRUE(c.AddArgument("defgh"));
    // The buffer is full, so the argument is refused and neither count nor length changes.
    EXPECT_FALSE(c.AddArgument("x"));
    EXPECT_EQ(c.ArgCount(), 2);
    EXPECT_EQ(c.ArgLength(), 8);
    EXPECT_EQ(Arguments(c, 2), (std::vector<std::string>{"abc", "def"}));
}

TEST(bCondition, OneByteOfRoomStoresAnEmptyArgument) {
    bCondition c(5);
    EXPECT_TRUE(c.AddArgument("abc"));
    // Four of the five bytes are taken; the last one holds just the terminator, so the argument is
    // stored as an empty text.
    EXPECT_TRUE(c.AddArgument("zz"));
    EXPECT_EQ(c.ArgCount(), 2);
    EXPECT_EQ(c.ArgLength(), 5);
    EXPECT_EQ(Arguments(c, 2), (std::vector<std::string>{"abc", ""}));
}

TEST(bCondition, NoBufferRefusesEveryArgument) {
    bCondition c(0);
    EXPECT_FALSE(c.AddArgument("a"));
    EXPECT_EQ(c.ArgCount(), 0);
    // Even without a buffer, the unused slot points to an empty string and not to null.
    EXPECT_EQ(Arguments(c, 1), (std::vector<std::string>{""}));
}

TEST(bCondition, ArgPointersFillTheRestWithEmptyStrings) {
    bCondition c(128);
    c << "first"
      << "second";
    std::vector<std::string> expected = {"first", "second", "", "", "", "", "", "", ""};
    EXPECT_EQ(Arguments(c, 9), expected);
    // A table smaller than the argument count receives the first arguments and no more.
    EXPECT_EQ(Arguments(c, 1), (std::vector<std::string>{"first"}));
}

TEST(bCondition, NumbersStreamAsSignedDecimalText) {
    bCondition c(128);
    // INT_MIN has no positive counterpart in int, so a conversion that simply negates it would
    // overflow.
    c << INT_MIN << 0 << 42L << -7L << "end";
    EXPECT_EQ(Arguments(c, 5), (std::vector<std::string>{"-2147483648", "0", "42", "-7", "end"}));
    // Each text counts with its terminator: "-2147483648" is 11 characters plus 1, "0" is 1 plus
    // 1, and so on, 24 in total.
    EXPECT_EQ(c.ArgLength(), 12 + 2 + 3 + 3 + 4);
}

TEST(bCondition, LocationsReplaceEachOther) {
    bCondition c(16);
    // The name is cut to its first 12 characters. The 12 passed here is the line number, as Line
    // shows.
    c.SetFileLocation("abcdefghijklmnopqrst", 12);
    EXPECT_STREQ(c.File(), "abcdefghijkl");
    EXPECT_EQ(c.Location(), 0);
    EXPECT_EQ(c.Line(), 12);

    c.SetLocation(3, 40);
    // A numeric location and a file name exclude each other: setting one clears the other, while
    // the line is replaced each time.
    EXPECT_STREQ(c.File(), "");
    EXPECT_EQ(c.Location(), 3);
    EXPECT_EQ(c.Line(), 40);

    c.SetFileLocation("short.cpp", 9);
    EXPECT_STREQ(c.File(), "short.cpp");
    EXPECT_EQ(c.Location(), 0);
    c.SetFileLocation(nullptr, 1);
    EXPECT_STREQ(c.File(), "");
}

TEST(bCondition, AssignmentGrowsTheBufferAndCopiesEverything) {
    bCondition source(9, 0x11, 1234, 128);
    source << "alpha"
           << "beta" << 77;
    source.SetFileLocation("source.cpp", 88);
    bCondition target(16);

    target = source;
    // The three arguments take just 14 bytes and would fit in the old 16, but the target takes
    // over the source's capacity.
    EXPECT_EQ(target.Capacity(), 128);
    EXPECT_EQ(target.Id(), 9);
    EXPECT_EQ(target.Mask(), 0x11u);
    EXPECT_EQ(target.Code(), 1234);
    EXPECT_STREQ(target.File(), "source.cpp");
    EXPECT_EQ(target.Line(), 88);
    EXPECT_EQ(target.ArgCount(), 3);
    EXPECT_EQ(target.ArgLength(), source.ArgLength());
    EXPECT_EQ(Arguments(target, 3), (std::vector<std::string>{"alpha", "beta", "77"}));
    EXPECT_EQ(target.Thread(), nullptr);

    // A larger buffer is kept.
    bCondition small(1, 1, 1, 8);
    small << "x";
    target = small;
    EXPECT_EQ(target.Capacity(), 128);
    // The second slot is empty, so the earlier three arguments are really gone although the buffer
    // was kept.
    EXPECT_EQ(Arguments(target, 2), (std::vector<std::string>{"x", ""}));

    const bCondition& same = target;
    // Assignment to itself must not clear the arguments before copying them.
    target = same;
    EXPECT_EQ(Arguments(target, 1), (std::vector<std::string>{"x"}));
}

TEST(bCondition, SetReusesTheRecord) {
    bCondition c(1, 2, 3, 32);
    c << "gone";
    c.SetLocation(5, 6);
    // Resets arguments and location together with the new id, mask and code, but keeps the buffer,
    // so a record can be used again without a new allocation.
    c.Set(10, 20, 30);
    EXPECT_EQ(c.Id(), 10);
    EXPECT_EQ(c.Mask(), 20u);
    EXPECT_EQ(c.Code(), 30);
    EXPECT_EQ(c.ArgCount(), 0);
    EXPECT_EQ(c.ArgLength(), 0);
    EXPECT_EQ(c.Location(), 0);
    EXPECT_EQ(c.Line(), 0);
    EXPECT_EQ(c.Capacity(), 32);
    // Writing starts at the front of the buffer again; "gone" must not reappear.
    c << "new";
    EXPECT_EQ(Arguments(c, 1), (std::vector<std::string>{"new"}));
}

TEST(bCondition, TerminatorWithoutThreadDoesNothing) {
    bCondition c(1, 1, 1, 16);
    c << "kept";
    // With no thread attached there is nothing to dispatch to: the result is 0 and the arguments
    // stay in place.
    EXPECT_EQ(c << condDispatch, 0u);
    EXPECT_EQ(c << static_cast<bCondTerminator>(1), 0u);
    EXPECT_EQ(Arguments(c, 1), (std::vector<std::string>{"kept"}));
}

// A message file in a folder of its own.
class bFacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("tessera_facility_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        file = (folder / "tst.msg").string();
        // The stream closes at the end of SetUp, so the text is completely written before a test
        // reads the file.
        std::ofstream out(file);
        out << "; messages of the facility test\n"
               "TST\n"
               "TST0001I: Copied %1 to %2\n"
               "TST0002E: File %1 not found\n"
               "TST0003I: Nine %1%2%3%4%5%6%7%8%9 and no %9\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string file;
};

TEST_F(bFacilityTest, InsertsArgumentsAndDropsTheLineEnd) {
    bFacility facility(3, "test", file.c_str());
    bCondition c(0, 1, 1, 64);
    c << "a.txt"
      << "b.txt";
    char buffer[80];
    EXPECT_TRUE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    // The line end stored in the file is not part of the result.
    EXPECT_STREQ(buffer, "Copied a.txt to b.txt");
}

TEST_F(bFacilityTest, UsesTheLowSixteenBitsOfTheCode) {
    bFacility facility(3, "test", file.c_str());
    // 0x70002 & 0xFFFF is 2, which selects TST0002; the upper half plays no part in the lookup.
    bCondition c(0, 1, 0x70002, 64);
    c << "x.dat";
    char buffer[80];
    EXPECT_TRUE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "TST0002: File x.dat not found");
}

TEST_F(bFacilityTest, MissingArgumentsInsertNothing) {
    bFacility facility(3, "test", file.c_str());
    bCondition c(0, 1, 3, 64);
    c << "1"
      << "2";
    char buffer[80];
    EXPECT_TRUE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    // %1 and %2 give "12" and the inserts without an argument vanish, but the blank before the
    // last %9 remains.
    EXPECT_STREQ(buffer, "Nine 12 and no ");
}

TEST_F(bFacilityTest, PlatformErrorTextCountsAsText) {
    // The file has no message 99, so the platform supplies its own text, SYS0317. The result is
    // still true: it says that a text was written, not that the message was found.
    bCondition c(0, 1, 99, 16);
    char buffer[200];
    bFacility facility(3, "test", file.c_str());
    EXPECT_TRUE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    EXPECT_NE(std::strstr(buffer, "SYS0317"), nullptr) << buffer;

    // With the file itself missing, the platform text is SYS0318 instead.
    facility.SetMsgFilename((folder / "absent.msg").c_str());
    EXPECT_TRUE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    EXPECT_NE(std::strstr(buffer, "SYS0318"), nullptr) << buffer;
}

TEST_F(bFacilityTest, WithoutMessageFileNothingIsWritten) {
    bFacility facility;
    bCondition c(0, 1, 1, 16);
    // Old contents show that a failed call still sets the buffer to an empty string.
    char buffer[16] = "previous";
    EXPECT_FALSE(facility.FormatConditionString(&c, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // A size of 0 or a null buffer leaves no room even for the terminator, so the call has to fail
    // without writing.
    EXPECT_FALSE(facility.FormatConditionString(&c, buffer, 0));
    EXPECT_FALSE(facility.FormatConditionString(&c, nullptr, 16));
}

TEST_F(bFacilityTest, ShortBufferGetsATerminatedText) {
    bFacility facility(3, "test", file.c_str());
    bCondition c(0, 1, 1, 64);
    c << "a.txt"
      << "b.txt";
    char buffer[12];
    // Filled with a visible character, so that a missing terminator would not be hidden by zero
    // bytes.
    std::memset(buffer, 'z', sizeof buffer);
    facility.FormatConditionString(&c, buffer, sizeof buffer);
    EXPECT_LT(std::strlen(buffer), sizeof buffer);
    // rfind with position 0 matches only at the start, so this checks that the buffer holds a
    // prefix of the full message, whatever its length.
    EXPECT_EQ(std::string("Copied a.txt to b.txt").rfind(buffer, 0), 0u) << buffer;
}

TEST(bFacility, FieldsAreSetAndKept) {
    bFacility facility(5, "name", "file.msg");
    EXPECT_EQ(facility.FacilityId(), 5);
    EXPECT_STREQ(facility.Name(), "name");
    EXPECT_STREQ(facility.MsgFilename(), "file.msg");
    EXPECT_STREQ(facility.HelpFilename(), "");
    EXPECT_EQ(facility.HelpNumber(), 0);
    facility.SetName("other");
    facility.SetFacilityId(9);
    // Null clears the name, and the getter then returns an empty string instead of null.
    facility.SetMsgFilename(nullptr);
    facility.SetHelpFilename("help.hlp", 12);
    EXPECT_STREQ(facility.Name(), "other");
    EXPECT_EQ(facility.FacilityId(), 9);
    EXPECT_STREQ(facility.MsgFilename(), "");
    EXPECT_STREQ(facility.HelpFilename(), "help.hlp");
    EXPECT_EQ(facility.HelpNumber(), 12);
}

TEST(SeverityString, NamesTheFiveSeverities) {
    const struct {
        // Values that are not exactly one of the five, such as 2 between two severities or 17
        // above the highest, give an empty string.
        unsigned short severity;
        const char* name;
    } cases[] = {{0, "NOERROR"},        {4, "WARNING"}, {8, "ERROR"}, {12, "SEVERE"},
                 {16, "UNRECOVERABLE"}, {2, ""},        {17, ""},     {0xFFFF, ""}};
    for (const auto& c : cases) EXPECT_STREQ(SeverityString(c.severity), c.name) << c.severity;
}

namespace {

// Records the code of the exceptions it sees and lets raised ones go on.
struct Recorder {
    // Must stay the first member: RecordCode receives a pointer to this record and casts it to the
    // whole Recorder.
    EXCEPTIONREGISTRATIONRECORD record;
    ULONG code;
};

ULONG APIENTRY RecordCode(PEXCEPTIONREPORTRECORD report, PEXCEPTIONREGISTRATIONRECORD registration,
                          PCONTEXTRECORD, PVOID) {
    // Handlers are called again while the stack is unwound. Those calls are passed on, so the
    // recorded code stays that of the raised exception.
    if (report->fHandlerFlags & (EH_UNWINDING | EH_EXIT_UNWIND)) return XCPT_CONTINUE_SEARCH;
    auto* recorder = reinterpret_cast<Recorder*>(registration);
    recorder->code = report->ExceptionNum;
    // Marks the exception as dealt with, so that Cause returns to the test.
    return XCPT_CONTINUE_EXECUTION;
}

}  // namespace

TEST(bException, CauseRaisesTheNumberWithTheTopBitsSet) {
    // OS/2 keeps registration records in a chain on the thread's stack, so this one is a local
    // variable.
    Recorder recorder{{nullptr, RecordCode}, 0};
    ASSERT_EQ(DosSetExceptionHandler(&recorder.record), 0u);
    EXPECT_EQ(bException::Cause(5), 0u);
    // The top two bits are added to the number: 5 | 0xC0000000 is 0xC0000005.
    EXPECT_EQ(recorder.code, 0xC0000005u);
    // The record must leave the chain before the function returns and its stack memory is reused.
    EXPECT_EQ(DosUnsetExceptionHandler(&recorder.record), 0u);
}

// Both calls return the nesting depth after the change. A Release without a matching Hold gives -1
// and does not stop at 0.
TEST(bException, HoldAndReleaseCountTheNesting) {
    EXPECT_EQ(bException::Hold(), 1);
    EXPECT_EQ(bException::Hold(), 2);
    EXPECT_EQ(bException::Release(), 1);
    EXPECT_EQ(bException::Release(), 0);
    EXPECT_EQ(bException::Release(), -1);
}

TEST(bException, ReportsCanBeTurnedOffAndOn) {
    EXPECT_EQ(bException::DisableReport(), 0u);
    // Enabling comes last, so reporting is on again for tests that run later in the same process.
    EXPECT_EQ(bException::EnableReport(), 0u);
}
