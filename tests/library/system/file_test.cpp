// bFile: mode strings, block and line reads, positions and closing.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

class bFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a pointer to a literal. Each case gets a new folder, and root_ is set only once that folder
    // exists.
    void SetUp() override {
        char pattern[] = "/tmp/tsr-bfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    // The overload with an error code keeps a failed removal from throwing out of the clean-up.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // The unnamed stream is closed at the end of its statement, so the whole text is in the file
    // before the path is returned. Binary mode keeps "\r\n" and "\n" exactly as given; a file of
    // the same name is replaced.
    std::string Make(const std::string& text, const char* name = "data.txt") {
        std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Missing() const { return root_ + "/missing.txt"; }

    // An empty file and one that cannot be opened both give the empty string.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Whether another open with this access and sharing succeeds now.
    static bool OthersMayOpen(const std::string& path, ULONG access) {
        // The probe denies nothing itself and opens only what exists, so it never creates the
        // file, and a refusal on an existing file comes from the handle that is already open. It
        // closes its own handle at once, so that one probe cannot disturb the next.
        HFILE handle = NULLFILEHANDLE;
        ULONG action = 0;
        APIRET rc = DosOpen(tsr::Psz(path.c_str()), &handle, &action, 0, FILE_NORMAL,
                            OPEN_ACTION_OPEN_IF_EXISTS, access | OPEN_SHARE_DENYNONE, nullptr);
        if (rc == NO_ERROR) DosClose(handle);
        return rc == NO_ERROR;
    }

    std::string root_;
};

// A null content means that the file is not looked at, as for "r" on a missing file. The two
// sharing fields are compared only when opens is true.
struct ModeCase {
    const char* mode;
    bool exists;  // the file is there before the open
    bool opens;
    const char* content;  // what the file holds after the open
    bool othersRead;      // another process may read meanwhile
    bool othersWrite;     // ... and write
};

TEST_F(bFileTest, ModeStringsChooseActionAccessAndSharing) {
    // Without x or n, others may read but not write. The "rx" row shuts out both and "rx+" lets
    // readers in again; "rn" admits writers only and "w+n+" admits both.
    const ModeCase cases[] = {
        {"r", true, true, "old", true, false},    {"rb", true, true, "old", true, false},
        {"r", false, false, nullptr, true, true}, {"r+", true, true, "old", true, false},
        {"w", true, true, "", true, false},       {"w", false, true, "", true, false},
        {"w+n+", true, true, "", true, true},     {"w+n+", false, true, "", true, true},
        {"a", true, true, "old", true, false},    {"a+t", false, true, "", true, false},
        {"rx", true, true, "old", false, false},  {"rx+", true, true, "old", true, false},
        {"rn", true, true, "old", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.exists ? " existing" : " missing"));
        std::string path = c.exists ? Make("old") : Missing();
        bFile file(path.c_str(), nullptr);
        unsigned short rc = file.Open(c.mode, 0, 0);
        EXPECT_EQ(c.opens, rc == 0) << rc;
        EXPECT_EQ(rc, file.LastResult());
        EXPECT_EQ(c.opens, file.IsOpen());
        // This runs before Close, so an emptied file under "w" is the work of the open itself.
        if (c.content) {
            EXPECT_EQ(c.content, Contents(path));
        }
        if (c.opens) {
            EXPECT_EQ(c.othersRead, OthersMayOpen(path, OPEN_ACCESS_READONLY));
            EXPECT_EQ(c.othersWrite, OthersMayOpen(path, OPEN_ACCESS_WRITEONLY));
        }
        // Close answers 0 for every row, also when the open failed and there is nothing to close.
        EXPECT_EQ(0, file.Close());
        // The "w" row for a missing file creates missing.txt. If it stayed, the next row that
        // expects a missing file would find one.
        std::filesystem::remove(path);
    }
}

TEST_F(bFileTest, ReadsBlocksOfSizeTimesCount) {
    std::string path = Make(std::string(25, 'b'));
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    char buffer[64] = {};
    // The request is for 10 times 3 = 30 bytes, but the file has 25. The answer counts bytes, not
    // whole blocks, and a short read is no error; only the read after it gives 0.
    EXPECT_EQ(25u, file.Read(buffer, 10, 3));
    EXPECT_EQ(0u, file.LastResult());
    EXPECT_EQ(std::string(25, 'b'), std::string(buffer));
    EXPECT_EQ(0u, file.Read(buffer, 10, 3));
}

// Reads every line with the given size; stops after limit reads.
std::vector<std::string> Lines(bFile& file, unsigned short size, size_t limit = 100) {
    std::vector<std::string> lines;
    // The size does not count the terminating null, so the buffer needs one more character. A null
    // answer from Read ends the loop, and the limit ends it if reading never reaches the end.
    std::vector<char> line(size + 1u);
    while (lines.size() < limit && file.Read(line.data(), size)) lines.push_back(line.data());
    return lines;
}

TEST_F(bFileTest, LinesComeWithoutTheirLineEnds) {
    // The text mixes both kinds of line end. It also has an empty line, which must come as "" and
    // not as the null that means the end, and a last line without any line end.
    std::string path = Make("one\r\ntwo\n\r\nlast");
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    EXPECT_EQ((std::vector<std::string>{"one", "two", "", "last"}), Lines(file, 80));
    EXPECT_EQ(0u, file.LastResult());
}

TEST_F(bFileTest, LongLinesComeInPiecesOfTheSize) {
    std::string path = Make("abcdefghij\nxy\n");
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    // With size 4 the ten letters come as 4, 4 and 2. The line feed after "ij" ends that piece, so
    // "xy" starts a new one instead of filling it up.
    EXPECT_EQ((std::vector<std::string>{"abcd", "efgh", "ij", "xy"}), Lines(file, 4));
}

// Whatever the size, a carriage return and line feed never reach a line,
// also when a read ends between them, and reading always reaches the end.
TEST_F(bFileTest, CarriageReturnLineFeedPairsSplitAcrossReads) {
    std::string path = Make("abc\r\ndef\r\ng\r");
    // The text has 12 bytes, so the sizes go from a single character to more than the whole file.
    // Size 4 takes "abc\r" first and leaves the line feed to the next read.
    for (unsigned short size = 1; size <= 14; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        bFile file(path.c_str(), nullptr);
        ASSERT_EQ(0, file.Open("r", 0, 0));
        std::vector<std::string> pieces = Lines(file, size);
        // Lines gives up after 100 reads, so 100 pieces would mean that reading never came to an
        // end.
        ASSERT_LT(pieces.size(), 100u);
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_EQ(std::string::npos, piece.find_first_of("\r\n"));
            EXPECT_LE(piece.size(), size);
            joined += piece;
        }
        EXPECT_EQ("abcdefg", joined);
    }
    // The carriage return that ends the file comes back alone: an empty piece.
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    EXPECT_EQ((std::vector<std::string>{"abc", "def", "g", ""}), Lines(file, 20));
}

TEST_F(bFileTest, LineReadMovesThePositionBehindTheLineFeed) {
    std::string path = Make("ab\r\ncd\nef");
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    char line[17];
    ASSERT_NE(nullptr, file.Read(line, 16));
    // "ab\r\n" takes 4 bytes and "cd\n" brings the position to 7, although each read had room for
    // 16. A block read may follow a line read only because nothing beyond the line feed is used
    // up.
    EXPECT_EQ(4, file.Position());
    ASSERT_NE(nullptr, file.Read(line, 16));
    EXPECT_EQ(7, file.Position());
    char block[8] = {};
    EXPECT_EQ(2u, file.Read(block, 1, 8));
    EXPECT_STREQ("ef", block);
}

TEST_F(bFileTest, SeeksFromEachOrigin) {
    std::string path = Make("0123456789");
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("r", 0, 0));
    EXPECT_EQ(0u, file.Seek(5, bFileBegin));
    EXPECT_EQ(5, file.Position());
    EXPECT_EQ(0u, file.Seek(-2, bFileCurrent));
    EXPECT_EQ(3, file.Position());
    EXPECT_EQ(0u, file.Seek(-1, bFileEnd));
    EXPECT_EQ(9, file.Position());
    EXPECT_NE(0u, file.Seek(-20, bFileBegin));
    // The two arguments may be evaluated in either order. Both orders give the same code, because
    // the call before it failed in the same way.
    EXPECT_EQ(file.LastResult(), file.Seek(-20, bFileBegin));
    EXPECT_EQ(9, file.Position());
    // The low 32 bits of this offset are zero, so cutting it to 32 bits would move to the start.
    // The position staying at 9 shows that it was refused instead.
    if (sizeof(long) > sizeof(int32_t)) {
        EXPECT_EQ(static_cast<unsigned long>(ERROR_INVALID_PARAMETER),
                  file.Seek(static_cast<long>(INT64_C(1) << 32), bFileBegin));
        EXPECT_EQ(9, file.Position());
    }
}

TEST_F(bFileTest, ANotOpenFileFailsWithoutHarm) {
    bFile file(Missing().c_str(), nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.Close());
    // Closing a file that is not open counts as success and leaves the result 0; it is the
    // Position call after it that sets an error.
    EXPECT_EQ(0u, file.LastResult());
    EXPECT_EQ(-1, file.Position());
    EXPECT_NE(0u, file.LastResult());
    char line[8];
    EXPECT_EQ(nullptr, file.Read(line, 7));
    EXPECT_NE(0u, file.Seek(0, bFileBegin));
    EXPECT_EQ(0u, file.Read(line, 1, 7));

    EXPECT_NE(0, file.Open("r", 0, 0));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.Close());
}

TEST_F(bFileTest, KeepsItsOwnCopyOfTheName) {
    std::string path = Make("text");
    std::string name = path;
    bFile file(name.c_str(), nullptr);
    // Overwrites the caller's text with another of the same length, so that a bFile that had only
    // kept the pointer would now show the z characters.
    name.assign(name.size(), 'z');
    EXPECT_EQ(path, file.Name());
    EXPECT_EQ(0, file.Open("r", 0, 0));
    EXPECT_EQ(nullptr, bFile(nullptr, nullptr).Name());
}

// A second open first closes the first one: its deny-all sharing would
// otherwise refuse the second.
TEST_F(bFileTest, OpeningAgainClosesTheOpenFile) {
    std::string path = Make("text");
    bFile file(path.c_str(), nullptr);
    ASSERT_EQ(0, file.Open("rx", 0, 0));
    EXPECT_EQ(0, file.Open("rx", 0, 0));
    // One Close is enough after two opens. If the first handle had been left open, its deny-all
    // sharing would still refuse the probe that follows.
    EXPECT_EQ(0, file.Close());
    EXPECT_TRUE(OthersMayOpen(path, OPEN_ACCESS_READONLY));
}

TEST_F(bFileTest, DestructorClosesTheFile) {
    std::string path = Make("text");
    {
        bFile file(path.c_str(), nullptr);
        ASSERT_EQ(0, file.Open("rx", 0, 0));
        EXPECT_FALSE(OthersMayOpen(path, OPEN_ACCESS_READONLY));
    }
    EXPECT_TRUE(OthersMayOpen(path, OPEN_ACCESS_READONLY));
}

}  // namespace
