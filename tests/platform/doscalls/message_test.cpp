// Message retrieval: messages with inserts from message source files, the
// platform's texts for missing files and messages, buffers too small, the
// search path, bound messages and the code pages of a file.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Comment lines come first, one of them naming the code pages, then the three-letter prefix that
// each message id repeats. The letter after the number sets the kind of message. Line ends are
// mixed on purpose of coverage: message 2 ends in CR LF and the others in LF, yet replies always
// end in CR LF.
const char kMessages[] =
    "; messages of the tests\n"
    "; codepage=850,437\n"
    "TST\n"
    "TST0001I: Hello %1 and %2.\n"
    "TST0002E: Cannot open %1.\r\n"
    "TST0003I: first line\n"
    "second line %3\n"
    "\n"
    "TST0004I: X\n"
    "TST0005W: 100% sure of %9\n"
    "TST0006P: %1%1\n";

// A folder of message files for one test process.
class MessageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        folder_ = "/tmp/tsrmsg." + std::to_string(getpid());
        mkdir(folder_.c_str(), 0700);
        path_ = Write("tests.msg", kMessages);
    }
    void TearDown() override {
        // The files go first, since rmdir removes an empty folder only. A name written twice is
        // listed twice, and the failure of its second unlink is ignored.
        for (const std::string& file : written_) unlink(file.c_str());
        rmdir(folder_.c_str());
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = folder_ + "/" + name;
        // Binary mode keeps CR LF and LF exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        written_.push_back(path);
        return path;
    }

    // The text returned for a message, and the return code.
    struct Reply {
        APIRET rc;
        std::string text;
    };
    static Reply Get(ULONG number, const std::vector<const char*>& inserts, const std::string& file,
                     const MSGSEG* segment = nullptr) {
        char buffer[512];
        ULONG length = 0;
        APIRET rc = DosTrueGetMessage(segment, const_cast<PCHAR*>(inserts.data()),
                                      static_cast<ULONG>(inserts.size()), buffer, sizeof buffer,
                                      number, tsr::Psz(file.c_str()), &length);
        // The text is cut by the returned length and not by a terminator, so a wrong length shows
        // up as wrong text.
        return Reply{rc, std::string(buffer, length)};
    }

    std::string folder_, path_;
    std::vector<std::string> written_;
};

TEST_F(MessageFiles, MessagesWithInserts) {
    // Nine is the most a call accepts; ten are refused in the next test.
    std::vector<const char*> nine{"i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"};
    struct Case {
        ULONG number;
        std::vector<const char*> inserts;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {1, {"you", "me"}, "Hello you and me.\r\n"},
             {1, {"you"}, "Hello you and %2.\r\n"},  // a mark without an insert stays
             {1, {"you", nullptr}, "Hello you and .\r\n"},
             {2, {"a.txt"}, "TST0002: Cannot open a.txt.\r\n"},  // errors carry their id
             {3, {"a", "b", "c"}, "first line\r\nsecond line c\r\n"},
             {4, {}, "X\r\n"},
             {5, nine, "TST0005: 100% sure of i9\r\n"},
             {6, {"%1"}, "%1%1\r\n"},  // inserts are not expanded again
         }) {
        Reply reply = Get(c.number, c.inserts, path_);
        EXPECT_EQ(reply.rc, NO_ERROR) << c.number;
        EXPECT_EQ(reply.text, c.text) << c.number;
    }
}

TEST_F(MessageFiles, MissingFilesAndMessagesAnswerThePlatformsText) {
    Reply noFile = Get(1, {}, folder_ + "/absent.msg");
    EXPECT_EQ(noFile.rc, ERROR_MR_UN_ACC_MSGF);
    EXPECT_EQ(noFile.text, "SYS0318: Message file " + folder_ + "/absent.msg cannot be found.\r\n");

    Reply noName = Get(1, {}, "");
    EXPECT_EQ(noName.rc, ERROR_MR_UN_ACC_MSGF);

    // The id in the reply joins the file's own prefix with the number padded to four digits, so 99
    // gives TST0099.
    Reply noMessage = Get(99, {}, path_);
    EXPECT_EQ(noMessage.rc, ERROR_MR_MID_NOT_FOUND);
    EXPECT_EQ(noMessage.text,
              "SYS0317: The system cannot find message TST0099 in message file " + path_ + ".\r\n");

    Reply notMessages = Get(1, {}, Write("bad.msg", "not a message file\n"));
    EXPECT_EQ(notMessages.rc, ERROR_MR_INV_MSGF_FORMAT);
    // rfind with position 0 tests for a prefix: the id is checked here and the wording left open.
    EXPECT_EQ(notMessages.text.rfind("SYS0319: ", 0), 0u);

    std::vector<const char*> ten(10, "x");
    Reply tooMany = Get(1, ten, path_);
    EXPECT_EQ(tooMany.rc, ERROR_MR_INV_IVCOUNT);
    EXPECT_EQ(tooMany.text.rfind("SYS0320: ", 0), 0u);
}

TEST_F(MessageFiles, SmallBufferIsFilledAndNeverOverrun) {
    std::vector<const char*> inserts{"you", "me"};
    // The message has 19 bytes, so 18 is one too few and 19 fits exactly, with no extra room
    // needed for a terminator. Size 0 is passed with a null buffer, which is allowed and reports a
    // length of 0.
    for (ULONG size : {0u, 1u, 5u, 18u, 19u}) {
        // One byte more than the call is told about; it must still be '#' afterwards.
        std::vector<char> buffer(size + 1, '#');
        ULONG length = 99;
        APIRET rc = DosTrueGetMessage(nullptr, const_cast<PCHAR*>(inserts.data()), 2,
                                      size ? buffer.data() : nullptr, size, 1,
                                      tsr::Psz(path_.c_str()), &length);
        const std::string whole = "Hello you and me.\r\n";  // 19 bytes
        EXPECT_EQ(rc, size < whole.size() ? ERROR_MR_MSG_TOO_LONG : NO_ERROR) << size;
        // A cut message reports the bytes stored, not the bytes needed: size 5 gives length 5 and
        // "Hello".
        EXPECT_EQ(length, size < whole.size() ? size : whole.size()) << size;
        EXPECT_EQ(std::string(buffer.data(), length), whole.substr(0, length)) << size;
        EXPECT_EQ(buffer[size], '#') << size;
    }
    // The platform's own texts are cut the same way.
    char small[8];
    ULONG length = 0;
    EXPECT_EQ(DosTrueGetMessage(nullptr, nullptr, 0, small, sizeof small, 1, tsr::Psz("absent.msg"),
                                &length),
              ERROR_MR_UN_ACC_MSGF);
    // Exactly eight characters, filling the buffer without a terminator.
    EXPECT_EQ(std::string(small, length), "SYS0318:");
}

TEST_F(MessageFiles, BadArgumentsAreRefused) {
    char buffer[16];
    ULONG length = 0;
    EXPECT_EQ(DosTrueGetMessage(nullptr, nullptr, 0, buffer, sizeof buffer, 1,
                                tsr::Psz(path_.c_str()), nullptr),
              ERROR_INVALID_PARAMETER);
    // Two inserts are announced but there is no table to read them from.
    EXPECT_EQ(DosTrueGetMessage(nullptr, nullptr, 2, buffer, sizeof buffer, 1,
                                tsr::Psz(path_.c_str()), &length),
              ERROR_INVALID_PARAMETER);
    // A null buffer is refused once its size is not 0.
    EXPECT_EQ(
        DosTrueGetMessage(nullptr, nullptr, 0, nullptr, 4, 1, tsr::Psz(path_.c_str()), &length),
        ERROR_INVALID_PARAMETER);
}

TEST_F(MessageFiles, BareNamesFollowTheSearchPathInAnyCase) {
    Write("search.msg", "SRC\nSRC0001I: found\n");
    // Fails before DPATH names the folder, which shows that the later success comes from the
    // search path.
    Reply before = Get(1, {}, "search.msg");
    EXPECT_EQ(before.rc, ERROR_MR_UN_ACC_MSGF);
    const char* saved = getenv("DPATH");
    // Copied, because the setenv below may invalidate the pointer getenv returned.
    std::string savedValue = saved ? saved : "";
    // The first entry does not exist, so the search must go on to the second.
    setenv("DPATH", ("/nonexistent;" + folder_).c_str(), 1);
    Reply exact = Get(1, {}, "search.msg");
    Reply upper = Get(1, {}, "SEARCH.MSG");
    // The environment is shared by the whole process, so it is put back before the results are
    // checked.
    if (saved)
        setenv("DPATH", savedValue.c_str(), 1);
    else
        unsetenv("DPATH");
    EXPECT_EQ(exact.rc, NO_ERROR);
    EXPECT_EQ(exact.text, "found\r\n");
    EXPECT_EQ(upper.rc, NO_ERROR);
    EXPECT_EQ(upper.text, "found\r\n");
}

TEST_F(MessageFiles, ChangedFileIsReadAgain) {
    std::string path = Write("changing.msg", "CHG\nCHG0001I: old\n");
    EXPECT_EQ(Get(1, {}, path).text, "old\r\n");
    // The new text also differs in length, so the file's size changes even if both writes carry
    // the same timestamp.
    Write("changing.msg", "CHG\nCHG0001I: the new text\n");
    EXPECT_EQ(Get(1, {}, path).text, "the new text\r\n");
}

TEST_F(MessageFiles, BoundMessagesComeFirst) {
    // The bound file is named without a folder while Get asks for the full path, so the match
    // cannot need the whole path. The file on disk has a message 1 too, and the reply shows which
    // one wins.
    const MSGSEGFILE files[] = {{tsr::Psz("tests.msg"), tsr::Psz("BND\nBND0001I: bound %1\n")}};
    const MSGSEG segment{1, files};
    Reply bound = Get(1, {"text"}, path_, &segment);
    EXPECT_EQ(bound.rc, NO_ERROR);
    EXPECT_EQ(bound.text, "bound text\r\n");
    // With nothing bound, the lookup falls through to the file.
    const MSGSEG empty{0, nullptr};
    EXPECT_EQ(Get(4, {}, path_, &empty).text, "X\r\n");
}

TEST_F(MessageFiles, CodePagesOfAFile) {
    USHORT words[8] = {};
    ULONG bytes = 0;
    ASSERT_EQ(DosIQueryMessageCP(reinterpret_cast<PCHAR>(words), sizeof words,
                                 tsr::Psz(path_.c_str()), &bytes, nullptr),
              NO_ERROR);
    // Five words, 10 bytes: the count of code pages comes first, then the pages in the order of
    // the comment line, 850 before 437.
    ASSERT_EQ(bytes, 5 * sizeof(USHORT));
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[1], 850);
    EXPECT_EQ(words[2], 437);
    // Nine bytes is one short of the ten needed. Nothing is reported as stored, unlike a message
    // text, which is cut to fit.
    EXPECT_EQ(DosIQueryMessageCP(reinterpret_cast<PCHAR>(words), 9, tsr::Psz(path_.c_str()), &bytes,
                                 nullptr),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(DosIQueryMessageCP(reinterpret_cast<PCHAR>(words), sizeof words,
                                 tsr::Psz("absent.msg"), &bytes, nullptr),
              ERROR_MR_UN_ACC_MSGF);
    // Without a code page comment the file is in the process's code page.
    std::string plain = Write("plain.msg", "PLN\nPLN0001I: x\n");
    ASSERT_EQ(DosIQueryMessageCP(reinterpret_cast<PCHAR>(words), sizeof words,
                                 tsr::Psz(plain.c_str()), &bytes, nullptr),
              NO_ERROR);
    ULONG current[1] = {0}, count = 0;
    ASSERT_EQ(DosQueryCp(sizeof current, current, &count), NO_ERROR);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], current[0]);
}

}  // namespace
