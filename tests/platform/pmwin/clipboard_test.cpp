// The process's clipboard: text round trips, the copy it keeps, and one
// opener at a time across threads.
#include <os2/pmwin.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support.h"

namespace {

// Checks the clipboard that the threads of one process share: what it stores, who may touch it and
// for how long. A test opens it with hab_, empties or sets it, reads it back through Text and
// closes it again. SetText and Text work only between a successful open and the matching close.
// TearDown empties the clipboard, because its contents would otherwise outlast the test.
class Clipboard : public pmtest::QueueTest {
protected:
    void TearDown() override {
        // This comes before the base class's teardown because it still uses hab_.
        if (WinOpenClipbrd(hab_)) {
            WinEmptyClipbrd(hab_);
            WinCloseClipbrd(hab_);
        }
        QueueTest::TearDown();
    }
    bool SetText(const char* text) {
        return WinSetClipbrdData(hab_, reinterpret_cast<ULONG_PTR>(text), CF_TEXT, CFI_POINTER);
    }
    // Copies the data into a string of its own, so the result stays valid after the clipboard is
    // emptied or closed. A null result becomes "(none)", since a string cannot be built from null.
    std::string Text() {
        const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab_, CF_TEXT));
        return text ? text : "(none)";
    }
};

TEST_F(Clipboard, TextMakesARoundTripAsACopy) {
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinEmptyClipbrd(hab_));
    {
        std::string mine = "copied text";
        ASSERT_TRUE(SetText(mine.c_str()));
        // The new text has the same length, so it overwrites the characters SetText was given. A
        // clipboard that had kept the pointer would now show '#'.
        mine.assign(mine.size(), '#');  // the caller's buffer changes; the clipboard's not
    }
    EXPECT_EQ(Text(), "copied text");
    ULONG info = 0;
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab_, CF_TEXT, &info));
    EXPECT_EQ(info, ULONG{CFI_POINTER});
    // Setting a format again needs no emptying in between.
    ASSERT_TRUE(SetText("replaced"));
    EXPECT_EQ(Text(), "replaced");
    ASSERT_TRUE(WinCloseClipbrd(hab_));

    ASSERT_TRUE(WinOpenClipbrd(hab_));
    EXPECT_EQ(Text(), "replaced");
    ASSERT_TRUE(WinEmptyClipbrd(hab_));
    EXPECT_EQ(Text(), "(none)");
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab_, CF_TEXT, &info));
    EXPECT_TRUE(WinCloseClipbrd(hab_));
}

TEST_F(Clipboard, EveryCallButOpenNeedsTheClipboardOpen) {
    EXPECT_FALSE(WinEmptyClipbrd(hab_));
    EXPECT_FALSE(SetText("x"));
    EXPECT_EQ(WinQueryClipbrdData(hab_, CF_TEXT), ULONG_PTR{0});
    EXPECT_FALSE(WinCloseClipbrd(hab_));
    EXPECT_FALSE(WinOpenClipbrd(0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HAB});
}

TEST_F(Clipboard, OtherDataIsKeptAsGiven) {
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    // The value is a plain number here, not the handle of a bitmap, and must come back unchanged.
    ASSERT_TRUE(WinSetClipbrdData(hab_, 0x1234, CF_BITMAP, CFI_HANDLE));
    EXPECT_EQ(WinQueryClipbrdData(hab_, CF_BITMAP), ULONG_PTR{0x1234});
    ASSERT_TRUE(WinCloseClipbrd(hab_));
}

// A second thread's open waits until the first thread closes; then it sees
// what the first one put there.
TEST_F(Clipboard, ASecondOpenerWaitsForTheFirst) {
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinEmptyClipbrd(hab_));
    std::promise<void> started;
    std::promise<std::string> seen;
    std::thread other([&] {
        const HAB hab = WinInitialize(0);
        started.set_value();
        // The starting text tells a failed open apart from an empty clipboard and from the
        // expected data.
        std::string text = "(open failed)";
        if (WinOpenClipbrd(hab)) {
            const auto* data = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
            text = data ? data : "(none)";
            WinCloseClipbrd(hab);
        }
        seen.set_value(text);
        WinTerminate(hab);
    });
    std::future<std::string> result = seen.get_future();
    started.get_future().wait();
    // The text is set after this wait, so the second thread can see it only if its open really
    // waited.
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    ASSERT_TRUE(SetText("from the first"));
    // The close must come before the next wait, as it is what lets the other thread go on.
    ASSERT_TRUE(WinCloseClipbrd(hab_));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), "from the first");
    other.join();
}

TEST_F(Clipboard, TheHolderMayOpenAgain) {
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinOpenClipbrd(hab_));
    ASSERT_TRUE(WinCloseClipbrd(hab_));
    EXPECT_TRUE(WinEmptyClipbrd(hab_));  // still open: opened twice
    ASSERT_TRUE(WinCloseClipbrd(hab_));
    // The second close matches the first open, and now the clipboard is no longer held.
    EXPECT_FALSE(WinEmptyClipbrd(hab_));
}

}  // namespace
