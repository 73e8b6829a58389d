/*
 * Tests opening, reading, writing, positioning and closing files through the OS/2 calls, mostly
 * with tables of requests and expected answers. The DosFile fixture gives each test a fresh
 * folder, OpenFile gathers the outputs of one DosOpen, and Keep notes a handle so that TearDown
 * can close it. File contents and lengths are set up and checked with stdio and stat, so the calls
 * under test do not vouch for themselves. Sharing rules are tried between two opens in one process
 * and then against a child that holds the file, with two pipes to keep parent and child in step.
 */
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "child.h"

namespace {

// Fails when the file is missing and leaves the contents of an existing one alone.
constexpr ULONG kOpenExisting = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kOpenOrCreate = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW;

// What one DosOpen answered. The handle is of use only when rc is NO_ERROR; after a refusal the
// tests expect NULLFILEHANDLE in it.
struct Opened {
    APIRET rc;
    HFILE handle;
    ULONG action;
};

Opened OpenFile(const std::string& path, ULONG flags, ULONG mode, ULONG size = 0,
                ULONG attribute = FILE_NORMAL) {
    // No case expects an action of 99, so a call that forgets to write the action fails the check,
    // also after a refusal, where 0 is expected.
    Opened o{99, 0, 99};
    o.rc = DosOpen(tsr::Psz(path.c_str()), &o.handle, &o.action, size, attribute, flags, mode,
                   nullptr);
    return o;
}

// A missing file and an empty one both give an empty string; where the difference matters,
// OpenActions uses stat.
std::string Contents(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, so that EOF stays distinct from a data byte of 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
        std::fclose(f);
    }
    return text;
}

void Store(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the text to the file, so a DosOpen that follows finds it there.
    std::fclose(f);
}

// A folder of its own for each test process.
class DosFile : public testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tsr-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Only the name is made here; a test that needs the file creates it.
        path = dir + "/data.txt";
    }
    // The order matters: handles are closed first, then the files go, and rmdir comes last because
    // it removes only an empty folder. Removing a name that does not exist fails without effect.
    void TearDown() override {
        for (HFILE h : handles) DosClose(h);
        std::remove(path.c_str());
        std::remove((dir + "/sub").c_str());
        rmdir(dir.c_str());
    }
    // Opens and remembers the handle for closing.
    Opened Keep(const Opened& o) {
        // A refused open has no handle to close. The result is passed through, so the call can be
        // wrapped around OpenFile.
        if (o.rc == NO_ERROR) handles.push_back(o.handle);
        return o;
    }
    std::string dir;
    std::string path;
    std::vector<HFILE> handles;
};

TEST_F(DosFile, OpenActions) {
    // Each row starts with or without a three-byte file. Opening keeps its length of 3, while
    // replacing it with a size of 2 leaves 2 bytes. A new file with a size of 4 is 4 bytes long at
    // once, before anything is written.
    struct Case {
        bool exists;
        ULONG flags;
        ULONG access;
        ULONG size;
        APIRET rc;
        ULONG action;
        long length;  // of the file afterwards, -1: no file
    } cases[] = {
        {false, kOpenExisting, OPEN_ACCESS_READONLY, 0, ERROR_OPEN_FAILED, 0, -1},
        {false, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY, 0, NO_ERROR, FILE_CREATED, 0},
        {true, OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY, 0, ERROR_OPEN_FAILED, 0, 3},
        {true, kOpenExisting, OPEN_ACCESS_READONLY, 0, NO_ERROR, FILE_EXISTED, 3},
        {true, kOpenOrCreate, OPEN_ACCESS_READWRITE, 0, NO_ERROR, FILE_EXISTED, 3},
        {true, OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY, 0,
         NO_ERROR, FILE_TRUNCATED, 0},
        {false, OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW, OPEN_ACCESS_WRITEONLY, 4,
         NO_ERROR, FILE_CREATED, 4},
        {true, OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_READWRITE, 2, NO_ERROR, FILE_TRUNCATED,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " exists " << c.exists);
        // Removes what the previous row left behind, so that exists alone decides the starting
        // state.
        std::remove(path.c_str());
        if (c.exists) Store(path, "old");
        Opened o = OpenFile(path, c.flags, c.access | OPEN_SHARE_DENYNONE, c.size);
        EXPECT_EQ(o.rc, c.rc);
        if (o.rc == NO_ERROR) {
            EXPECT_EQ(o.action, c.action);
            // Handles must fit below 0xFFFF, in 16 bits.
            EXPECT_LT(o.handle, 0xFFFFu);
            EXPECT_EQ(DosClose(o.handle), NO_ERROR);
        } else {
            EXPECT_EQ(o.handle, NULLFILEHANDLE);
            EXPECT_EQ(o.action, 0u);
        }
        struct stat info {};
        // A failing stat stands for no file, which the table writes as -1.
        long length = stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
        EXPECT_EQ(length, c.length);
    }
    Store(path, "old");
    Opened o = Keep(OpenFile(path, kOpenOrCreate, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
    char buffer[4] = {};
    ULONG count = 0;
    ASSERT_EQ(DosRead(o.handle, buffer, 3, &count), NO_ERROR);
    EXPECT_EQ(std::string(buffer, count), "old");  // an opened file starts at its beginning
}

TEST_F(DosFile, BadOpenRequestsAreRefused) {
    Store(path, "x");
    // The first three rows have unusable open flags, and the next three a bad access value, no
    // sharing mode and an unknown sharing mode. The last asks to replace a file that it opens only
    // for reading.
    struct Case {
        ULONG flags;
        ULONG mode;
        APIRET rc;
    } cases[] = {
        {0, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, ERROR_INVALID_PARAMETER},
        {0x03, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, ERROR_INVALID_PARAMETER},
        {0x20, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, ERROR_INVALID_PARAMETER},
        {kOpenExisting, 3 | OPEN_SHARE_DENYNONE, ERROR_INVALID_ACCESS},
        {kOpenExisting, OPEN_ACCESS_READONLY, ERROR_INVALID_ACCESS},
        {kOpenExisting, OPEN_ACCESS_READONLY | 0x50, ERROR_INVALID_ACCESS},
        {OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         ERROR_INVALID_ACCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.mode);
        Opened o = OpenFile(path, c.flags, c.mode);
        EXPECT_EQ(o.rc, c.rc);
        EXPECT_EQ(o.handle, NULLFILEHANDLE);
    }
    // None of the refused requests may have changed the file, not even the one that asked for a
    // replacement.
    EXPECT_EQ(Contents(path), "x");
    HFILE h = 0;
    EXPECT_EQ(DosOpen(nullptr, &h, nullptr, 0, 0, kOpenExisting, OPEN_SHARE_DENYNONE, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosOpen(tsr::Psz(path.c_str()), nullptr, nullptr, 0, 0, kOpenExisting,
                      OPEN_SHARE_DENYNONE, nullptr),
              ERROR_INVALID_PARAMETER);
    // A folder exists under this name but cannot be opened as a file.
    EXPECT_EQ(OpenFile(dir, kOpenExisting, OPEN_SHARE_DENYNONE).rc, ERROR_ACCESS_DENIED);
    // The folder sub was not created, so the path itself is broken. That has an error of its own,
    // unlike a missing file in an existing folder, which gives ERROR_OPEN_FAILED.
    EXPECT_EQ(
        OpenFile(dir + "/sub/none", kOpenOrCreate, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE).rc,
        ERROR_PATH_NOT_FOUND);
}

TEST_F(DosFile, ReadOnlyAttributeOfANewFile) {
    Opened o = Keep(OpenFile(path, OPEN_ACTION_CREATE_IF_NEW,
                             OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, 0, FILE_READONLY));
    // The attribute does not stand in the way of the open that creates the file, although that
    // open asks for write access.
    ASSERT_EQ(o.rc, NO_ERROR);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask 0222 covers the write bits of owner, group and others.
    EXPECT_EQ(info.st_mode & 0222, 0u);
}

TEST_F(DosFile, AccessIsEnforced) {
    Store(path, "abc");
    Opened reader = Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
    Opened writer =
        Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE));
    ASSERT_EQ(reader.rc, NO_ERROR);
    ASSERT_EQ(writer.rc, NO_ERROR);
    char buffer[8];
    // The 99 shows whether a refused write sets the count to 0.
    ULONG count = 99;
    EXPECT_EQ(DosWrite(reader.handle, "z", 1, &count), ERROR_ACCESS_DENIED);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosRead(writer.handle, buffer, sizeof buffer, &count), ERROR_ACCESS_DENIED);
    // Overwrites the first two bytes of \"abc\" and leaves the third, which makes \"xyc\".
    EXPECT_EQ(DosWrite(writer.handle, "xy", 2, &count), NO_ERROR);
    EXPECT_EQ(count, 2u);
    // Each handle has its own position: the writer has moved to 2, but the reader still starts at
    // 0. It asks for 8 bytes and gets the 3 there are.
    EXPECT_EQ(DosRead(reader.handle, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(std::string(buffer, count), "xyc");
}

// Access and sharing of the first open against a second one: every pair of
// the four sharing modes with reading and writing.
TEST_F(DosFile, SharingModesBetweenOpens) {
    Store(path, "data");
    // The check runs both ways: the second open's access must not be denied by the first, and its
    // own denial must not hit access the first already has. In the fourth row the second open only
    // reads, but it denies writing to a first open that writes, so it is refused.
    struct Case {
        ULONG firstMode;
        ULONG secondMode;
        APIRET rc;
    } cases[] = {
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         NO_ERROR},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         NO_ERROR},
        {OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE,
         OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE,
         NO_ERROR},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         ERROR_SHARING_VIOLATION},
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
         NO_ERROR},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREAD,
         ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstMode << " then " << c.secondMode);
        // Opened anew for each row and closed at its end, so that no denial carries over into the
        // next.
        Opened first = OpenFile(path, kOpenExisting, c.firstMode);
        ASSERT_EQ(first.rc, NO_ERROR);
        Opened second = OpenFile(path, kOpenExisting, c.secondMode);
        EXPECT_EQ(second.rc, c.rc);
        if (second.rc == NO_ERROR) DosClose(second.handle);
        EXPECT_EQ(DosClose(first.handle), NO_ERROR);
    }
    // Closing releases the denial.
    Opened again = Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE));
    EXPECT_EQ(again.rc, NO_ERROR);
}

// A refused open must not have replaced the file of the open that denies it.
TEST_F(DosFile, RefusedReplaceKeepsTheContents) {
    Store(path, "keep");
    // Keep leaves this handle open until TearDown, so the denial is in force when the replacement
    // is tried.
    ASSERT_EQ(Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE)).rc,
              NO_ERROR);
    // Sharing must be checked before the file is truncated; the other order would refuse the open
    // and still empty the file.
    Opened o =
        OpenFile(path, OPEN_ACTION_REPLACE_IF_EXISTS, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
    EXPECT_EQ(o.rc, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Contents(path), "keep");
}

// Holds the file open with deny-write, says so on one descriptor, and keeps
// it until the other one closes (or 30 s pass).
TSR_CHILD(denywriter) {
    // Each failing step returns its own number from 2 to 5, so the exit code tells the parent
    // where the child stopped.
    if (args.size() != 3) return 2;
    HFILE h = 0;
    ULONG action = 0;
    if (DosOpen(tsr::Psz(args[0].c_str()), &h, &action, 0, 0, kOpenExisting,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, nullptr) != NO_ERROR)
        return 3;
    // The two descriptors are inherited from the parent, which passes their numbers as text.
    int ready = std::atoi(args[1].c_str());
    int done = std::atoi(args[2].c_str());
    // Written only once the file is open, so the parent can rely on the denial as soon as it has
    // the byte.
    if (write(ready, "r", 1) != 1) return 4;
    pollfd end{done, POLLIN, 0};
    // Nothing is sent over this pipe. When its other end closes, poll reports the hang-up even
    // though only POLLIN was asked for; the limit is in milliseconds.
    poll(&end, 1, 30000);
    return DosClose(h) == NO_ERROR ? 0 : 5;
}

TEST_F(DosFile, SharingIsHonouredBetweenProcesses) {
    Store(path, "shared");
    int ready[2];
    int done[2];
    // Only the child's ends reach the child.
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(done, O_CLOEXEC), 0);
    // Clears close-on-exec for the two ends the child uses. Were the parent's writing end of done
    // inherited as well, the child would hold its own pipe open and see no hang-up.
    fcntl(ready[1], F_SETFD, 0);
    fcntl(done[0], F_SETFD, 0);
    pid_t child = tsrtest::SpawnChild("denywriter",
                                      {path, std::to_string(ready[1]), std::to_string(done[0])});
    ASSERT_GT(child, 0);
    // The parent gives up its copies. If the child then dies early, its writing end closes, poll
    // returns, and read gives 0 instead of blocking.
    close(ready[1]);
    close(done[0]);
    pollfd started{ready[0], POLLIN, 0};
    char mark = 0;
    bool held = poll(&started, 1, 10000) == 1 && read(ready[0], &mark, 1) == 1;
    EXPECT_TRUE(held);
    // A plain if instead of ASSERT, so that the steps below still end the child and collect it
    // when it did not get ready.
    if (held) {
        EXPECT_EQ(OpenFile(path, kOpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE).rc,
                  ERROR_SHARING_VIOLATION);
        // This open only reads, but its own denial of reading clashes with the child, which reads.
        EXPECT_EQ(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE).rc,
                  ERROR_SHARING_VIOLATION);
        Opened reader = OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE);
        EXPECT_EQ(reader.rc, NO_ERROR);
        if (reader.rc == NO_ERROR) DosClose(reader.handle);
    }
    // Closing the last writing end tells the child to let go of the file.
    close(done[1]);
    EXPECT_EQ(tsrtest::WaitChild(child, 10000), 0);
    close(ready[0]);
    // The child has ended by now, so the open it would have blocked must succeed.
    Opened writer =
        Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE));
    EXPECT_EQ(writer.rc, NO_ERROR);
}

TEST_F(DosFile, PositionMovesAndReads) {
    Store(path, "0123456789");
    Opened o = Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE));
    ASSERT_EQ(o.rc, NO_ERROR);
    // Steps build on each other. The first reads 4 bytes from 3 and ends at 7, so moving by -2
    // gives 5; one before the end of 10 is 9, and reading there yields one byte and stops at 10. A
    // move of -11 from the end would reach -1, so it is refused and the position stays at 10.
    // Moving to 20 is allowed, but there is nothing to read.
    struct Step {
        LONG offset;
        ULONG method;
        APIRET rc;
        ULONG position;    // afterwards
        ULONG readCount;   // bytes asked for after the move (the next step starts behind them)
        const char* read;  // what they give
    } steps[] = {
        {3, FILE_BEGIN, NO_ERROR, 3, 4, "3456"},
        {-2, FILE_CURRENT, NO_ERROR, 5, 0, ""},
        {-1, FILE_END, NO_ERROR, 9, 100, "9"},
        {0, FILE_CURRENT, NO_ERROR, 10, 5, ""},
        {-11, FILE_END, ERROR_NEGATIVE_SEEK, 10, 0, ""},
        {-1, FILE_BEGIN, ERROR_NEGATIVE_SEEK, 10, 0, ""},
        {5, 3, ERROR_INVALID_FUNCTION, 10, 0, ""},
        {20, FILE_BEGIN, NO_ERROR, 20, 4, ""},
        {0, FILE_BEGIN, NO_ERROR, 0, 10, "0123456789"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.offset << " from " << s.method);
        ULONG position = 99;
        EXPECT_EQ(DosSetFilePtr(o.handle, s.offset, s.method, &position), s.rc);
        // After a refused move the returned position is not checked, only the real one below.
        if (s.rc == NO_ERROR) {
            EXPECT_EQ(position, s.position);
        }
        ULONG now = 99;
        // A move by 0 from the current place reports the position without changing it, which shows
        // that a refused move left it alone.
        ASSERT_EQ(DosSetFilePtr(o.handle, 0, FILE_CURRENT, &now), NO_ERROR);
        EXPECT_EQ(now, s.position);
        // Must hold the largest readCount in the table, which is 100.
        char buffer[128] = {};
        ULONG count = 99;
        ASSERT_EQ(DosRead(o.handle, buffer, s.readCount, &count), NO_ERROR);
        EXPECT_EQ(std::string(buffer, count), s.read);
    }
    ULONG count = 0;
    char byte = 0;
    EXPECT_EQ(DosRead(o.handle, &byte, 1, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosRead(o.handle, nullptr, 1, &count), ERROR_INVALID_PARAMETER);
}

TEST_F(DosFile, WritesExtendTheFile) {
    Opened o =
        Keep(OpenFile(path, kOpenOrCreate, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE));
    ASSERT_EQ(o.rc, NO_ERROR);
    ULONG count = 0;
    ULONG position = 0;
    ASSERT_EQ(DosWrite(o.handle, "head", 4, &count), NO_ERROR);
    // Moves two bytes past the end, to 4 + 2 = 6. The file grows only with the write that follows.
    ASSERT_EQ(DosSetFilePtr(o.handle, 2, FILE_END, &position), NO_ERROR);
    EXPECT_EQ(position, 6u);
    ASSERT_EQ(DosWrite(o.handle, "tail", 4, &count), NO_ERROR);
    EXPECT_EQ(count, 4u);
    // The gap reads as zeros: 4 + 2 + 4 = 10 bytes. The length is given explicitly because the
    // text would otherwise end at the first zero.
    EXPECT_EQ(Contents(path), std::string("head\0\0tail", 10));
}

TEST_F(DosFile, BadHandlesAnswerInvalidHandle) {
    Store(path, "x");
    Opened o = OpenFile(path, kOpenExisting, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE);
    ASSERT_EQ(o.rc, NO_ERROR);
    ASSERT_EQ(DosClose(o.handle), NO_ERROR);
    // The first handle was valid until just now. Nothing is opened after the close, so its number
    // cannot have been given out again.
    for (HFILE h : {o.handle, NULLFILEHANDLE, HFILE{0x1234}, HFILE{0x10000}, HFILE{0xFFFFFFFF}}) {
        SCOPED_TRACE(h);
        char buffer[4];
        ULONG count = 0;
        ULONG position = 0;
        EXPECT_EQ(DosRead(h, buffer, sizeof buffer, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosWrite(h, "a", 1, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSetFilePtr(h, 0, FILE_BEGIN, &position), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE);
    }
}

TEST_F(DosFile, HandlesAreSmallAndReused) {
    Store(path, "x");
    Opened first = OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE);
    Opened second = Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
    ASSERT_EQ(first.rc, NO_ERROR);
    ASSERT_EQ(second.rc, NO_ERROR);
    // The numbers 0 to 2 belong to the standard streams, so a new handle starts at 3 or above.
    EXPECT_GE(first.handle, 3u);
    EXPECT_LT(first.handle, 64u);
    EXPECT_NE(first.handle, second.handle);
    ASSERT_EQ(DosClose(first.handle), NO_ERROR);
    Opened third = Keep(OpenFile(path, kOpenExisting, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE));
    // The freed number comes back although second is still open. A handle kept after its close may
    // therefore name a different open file later.
    EXPECT_EQ(third.handle, first.handle);
}

}  // namespace
