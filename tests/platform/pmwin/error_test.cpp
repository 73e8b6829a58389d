// The thread's last error and its information block.
#include <cstring>
#include <string>

#include "support.h"

namespace {

// The first message text of a block.
std::string FirstText(PERRINFO info) {
    // Two steps lead to the text: offaoffszMsg locates an array of offsets, and the first entry of
    // that array locates the string. Both count from the start of the block. The entry is copied
    // out with memcpy, so its alignment does not matter.
    const char* base = reinterpret_cast<const char*>(info);
    ULONG offset;
    std::memcpy(&offset, base + info->offaoffszMsg, sizeof offset);
    return base + offset;
}

// The binary data is read as one USHORT, the return code of a base error. Errors of other kinds
// are expected to hold 0 there.
USHORT BinaryData(PERRINFO info) {
    USHORT value;
    std::memcpy(&value, reinterpret_cast<const char*>(info) + info->offBinaryData, sizeof value);
    return value;
}

// Every test starts with a clear error slot.
class ErrorInfo : public ::testing::Test {
protected:
    // The error slot belongs to the thread and outlives a test, so a code left by an earlier test
    // would otherwise show up in checks for "no error".
    void SetUp() override { tsr::pm::RecordError(0); }
};

}  // namespace

TEST_F(ErrorInfo, LastErrorIsAnsweredOnceWithItsSeverity) {
    EXPECT_EQ(WinGetLastError(0), 0u);
    EXPECT_FALSE(WinPostQueueMsg(0, WM_USER, 0, 0));
    ERRORID id = WinGetLastError(0);
    EXPECT_EQ(ERRORIDERROR(id), ULONG{PMERR_INVALID_HMQ});
    EXPECT_EQ(ERRORIDSEV(id), ULONG{SEVERITY_ERROR});
    EXPECT_EQ(WinGetLastError(0), 0u);
}

TEST_F(ErrorInfo, ASuccessfulCallLeavesTheLastErrorAlone) {
    HAB hab = WinInitialize(0);
    // This call fails on purpose to fill the slot. The successful queue creation after it must
    // neither clear nor overwrite that code.
    EXPECT_EQ(WinInitialize(0), 0u);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG{PMERR_ALREADY_INITIALIZED});
    EXPECT_TRUE(WinTerminate(hab));
}

TEST_F(ErrorInfo, TheBlockDescribesTheLastErrorAfterGetLastError) {
    EXPECT_EQ(WinGetErrorInfo(0), nullptr) << "no error, no block";
    EXPECT_FALSE(WinDestroyMsgQueue(0));
    // Reading the code clears it but must keep the details, or the block asked for next could not
    // be built. Making the block then uses the details up, so a second request yields null.
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_HMQ});
    PERRINFO info = WinGetErrorInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->cbFixedErrInfo, sizeof(ERRINFO));
    EXPECT_EQ(info->idError, MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HMQ));
    EXPECT_EQ(info->cDetailLevel, 1u);
    EXPECT_NE(FirstText(info).find("queue"), std::string::npos) << FirstText(info);
    EXPECT_EQ(BinaryData(info), 0u);
    EXPECT_TRUE(WinFreeErrorInfo(info));
    EXPECT_EQ(WinGetErrorInfo(0), nullptr) << "the block took the details";
    EXPECT_EQ(WinGetLastError(0), 0u);
}

TEST_F(ErrorInfo, ABaseErrorCarriesItsReturnCode) {
    tsr::pm::RecordBaseError(ERROR_ACCESS_DENIED);
    // The code is not read first here, unlike in the test above, so the block is made from a
    // pending error and has to clear the code as well as the details.
    PERRINFO info = WinGetErrorInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ERRORIDERROR(info->idError), ULONG{PMERR_BASE_ERROR});
    EXPECT_EQ(BinaryData(info), USHORT{ERROR_ACCESS_DENIED});
    EXPECT_TRUE(WinFreeErrorInfo(info));
    EXPECT_EQ(WinGetLastError(0), 0u) << "the block took the error too";
}

TEST_F(ErrorInfo, ProfileErrorsShareTheSlot) {
    EXPECT_FALSE(PrfCloseProfile(0x1234));
    EXPECT_EQ(WinGetLastError(0), MAKEERRORID(SEVERITY_ERROR, PMERR_INVALID_HINI));
    // The same failure is raised twice because the first one is used to check the code and the
    // second to check the block.
    EXPECT_FALSE(PrfCloseProfile(0x1234));
    PERRINFO info = WinGetErrorInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(FirstText(info).empty());
    EXPECT_TRUE(WinFreeErrorInfo(info));
}

TEST_F(ErrorInfo, OnlyBlocksOfGetErrorInfoAreFreedAndOnlyOnce) {
    // The memory is valid and zeroed, but WinGetErrorInfo did not hand it out. Ownership is judged
    // by where a block came from, not by how it looks.
    ERRINFO forged{};
    EXPECT_FALSE(WinFreeErrorInfo(&forged));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_ERRINFO});
    EXPECT_FALSE(WinFreeErrorInfo(nullptr));
    tsr::pm::RecordError(PMERR_QUEUE_FULL);
    PERRINFO info = WinGetErrorInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(WinFreeErrorInfo(info));
    EXPECT_FALSE(WinFreeErrorInfo(info));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_ERRINFO});
}

TEST_F(ErrorInfo, EachThreadHasItsOwnError) {
    EXPECT_FALSE(WinPostQueueMsg(0, WM_USER, 0, 0));
    // Starts at 1 so that the check fails as well if the other thread never writes its result.
    ERRORID seenThere = 1;
    {
        pmtest::TestThread other([&] { seenThere = WinGetLastError(0); });
    }
    EXPECT_EQ(seenThere, 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), ULONG{PMERR_INVALID_HMQ});
}

TEST_F(ErrorInfo, AnUnknownCodeStillHasAText) {
    // The code has no message of its own. The fallback text must contain it in hexadecimal, and
    // the severity given here must reach idError unchanged.
    tsr::pm::RecordError(0x1FFF, SEVERITY_WARNING);
    PERRINFO info = WinGetErrorInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->idError, MAKEERRORID(SEVERITY_WARNING, 0x1FFF));
    EXPECT_NE(FirstText(info).find("1FFF"), std::string::npos) << FirstText(info);
    EXPECT_TRUE(WinFreeErrorInfo(info));
}
