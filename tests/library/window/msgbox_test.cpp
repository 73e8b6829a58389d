// Message boxes: what the platform is asked to show, the reply kept, and the
// standard reports of the thread's last window-system error.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/common/pmerror.h"
#include "tests/library/window/msgboxspy.h"
#include "tests/library/window/winsupport.h"
#include "tests/platform/pmwin/support.h"

namespace {

using namespace wintest;

class MessageBoxTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        msgboxspy::Reset(MBID_OK);
        WinGetLastError(hab);
    }
    void TearDown() override {
        msgboxspy::Reset(MBID_OK);
        WindowTest::TearDown();
    }
};

struct StyleCase {
    unsigned long style;
    ULONG shown;
};

TEST_F(MessageBoxTest, OnlyTheLow16BitsOfTheStyleReachThePlatform) {
    RecordingWindow owner;
    ASSERT_NE(Make(owner), 0u);
    const StyleCase cases[] = {
        {MB_OKCANCEL, MB_OKCANCEL},
        {0x00010000ul | MB_YESNO | MB_QUERY, MB_YESNO | MB_QUERY},
        {0xFFFF0000ul | MB_MOVEABLE | MB_ERROR, MB_MOVEABLE | MB_ERROR},
        {0xFFFFFFFFul, 0xFFFF},
    };
    for (const StyleCase& c : cases) {
        msgboxspy::Reset(MBID_CANCEL);
        wMessageBox box(&owner, "the text", "the caption", c.style, 42);
        EXPECT_EQ(box.Result(), MBID_CANCEL);
        auto calls = msgboxspy::Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].parent, HWND_DESKTOP);
        EXPECT_EQ(calls[0].owner, owner.GetWindowHandle());
        EXPECT_EQ(calls[0].text, "the text");
        EXPECT_EQ(calls[0].caption, "the caption");
        EXPECT_EQ(calls[0].id, 42u);
        EXPECT_EQ(calls[0].style, c.shown) << std::hex << c.style;
    }
}

TEST_F(MessageBoxTest, TheReplyIsKeptAlsoWhenNoBoxCouldBeShown) {
    msgboxspy::Reset(MBID_ERROR);
    wMessageBox box(nullptr, "text", nullptr, MB_OK, 1);
    EXPECT_EQ(box.Result(), MBID_ERROR);
    auto calls = msgboxspy::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, 0u);
    EXPECT_FALSE(calls[0].caption.has_value());
}

TEST_F(MessageBoxTest, NoLastErrorShowsNoReport) {
    for (wStdMsgBox kind : {wStdMsgWarning, wStdMsgError}) {
        wMessageBox box(nullptr, kind);
        EXPECT_EQ(box.Result(), 0);
    }
    EXPECT_TRUE(msgboxspy::Calls().empty());
}

TEST_F(MessageBoxTest, AnotherKindShowsNoReport) {
    tsr::pm::RecordError(PMERR_INVALID_HWND);
    wMessageBox box(nullptr, static_cast<wStdMsgBox>(2));
    EXPECT_TRUE(msgboxspy::Calls().empty());
}

TEST_F(MessageBoxTest, TheShortReportShowsTheErrorCodeToTheOwner) {
    RecordingWindow owner;
    ASSERT_NE(Make(owner), 0u);
    SWP swp{};
    ASSERT_FALSE(WinQueryWindowPos(0xBAD, &swp));  // no such window
    wMessageBox box(&owner, wStdMsgWarning);
    EXPECT_EQ(box.Result(), 0);
    auto calls = msgboxspy::Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parent, HWND_DESKTOP);
    EXPECT_EQ(calls[0].owner, owner.GetWindowHandle());
    EXPECT_EQ(calls[0].text, "    WinError: 1001");
    EXPECT_FALSE(calls[0].caption.has_value());
    EXPECT_EQ(calls[0].id, 100u);
    EXPECT_EQ(calls[0].style, MB_OK | MB_WARNING);
    // The report took the error.
    EXPECT_EQ(WinGetLastError(hab), 0u);
}

struct DetailCase {
    const char* what;
    void (*record)();
    const char* text;
};

const DetailCase kDetails[] = {
    {"a warning", [] { tsr::pm::RecordError(PMERR_INVALID_HWND, SEVERITY_WARNING); },
     "1001/4(WARNING)/0/The window handle is not valid.\n"},
    {"a base service's code", [] { tsr::pm::RecordBaseError(110); },
     "2006/8(ERROR)/110/A base service call failed.\n"},
    {"a code above 32767", [] { tsr::pm::RecordBaseError(0xFFFE); },
     "2006/8(ERROR)/-2/A base service call failed.\n"},
    {"a severity without a name", [] { tsr::pm::RecordError(PMERR_INVALID_HPTR, 3); },
     "1030/3()/0/The pointer handle is not valid.\n"},
};

TEST_F(MessageBoxTest, TheDetailedReportShowsEveryPartOfTheErrorWithoutAnOwner) {
    RecordingWindow owner;
    ASSERT_NE(Make(owner), 0u);
    for (const DetailCase& c : kDetails) {
        msgboxspy::Reset(MBID_OK);
        c.record();
        wMessageBox box(&owner, wStdMsgError);
        auto calls = msgboxspy::Calls();
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].parent, HWND_DESKTOP);
        EXPECT_EQ(calls[0].owner, 0u);
        EXPECT_EQ(calls[0].text, c.text) << c.what;
        EXPECT_EQ(calls[0].caption, "Error/Severity/OS2Rc/ErrMsg");
        EXPECT_EQ(calls[0].id, 1u);
        EXPECT_EQ(calls[0].style, MB_OK | MB_ERROR);
        // The details went with the report.
        EXPECT_EQ(WinGetErrorInfo(hab), nullptr) << c.what;
    }
}

// Waits at most pmtest::kBoundMs until the box of window id id shows with
// the focus, then answers it with the key vk (Escape when it never shows).
// Whether it showed.
bool AnswerBox(ULONG id, USHORT vk) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(pmtest::kBoundMs);
    while (std::chrono::steady_clock::now() < end) {
        HWND box = WinWindowFromID(HWND_DESKTOP, id);
        HWND focus = WinQueryFocus(HWND_DESKTOP);
        if (box && focus && (focus == box || WinIsChild(focus, box))) {
            TsrInjectKey(KC_VIRTUALKEY, 0, vk);
            return true;
        }
        std::this_thread::yield();
    }
    TsrInjectKey(KC_VIRTUALKEY, 0, VK_ESC);
    return false;
}

TEST_F(MessageBoxTest, ThePlatformsBoxTakesTheLowBitsOfTheStyle) {
    RecordingWindow owner;
    ASSERT_NE(Make(owner), 0u);
    msgboxspy::Reset(0);
    bool shown = false;
    pmtest::TestThread user([&] { shown = AnswerBox(42, VK_ESC); });
    // A Cancel button answers Escape.
    wMessageBox box(&owner, "Go on?", "Question", 0xFFFF0000ul | MB_OKCANCEL, 42);
    user.Join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(box.Result(), MBID_CANCEL);
}

TEST_F(MessageBoxTest, TheShortReportShowsAPlatformBox) {
    RecordingWindow owner;
    ASSERT_NE(Make(owner), 0u);
    msgboxspy::Reset(0);
    tsr::pm::RecordError(PMERR_INVALID_HWND);
    bool shown = false;
    pmtest::TestThread user([&] { shown = AnswerBox(100, VK_ENTER); });
    wMessageBox box(&owner, wStdMsgWarning);
    user.Join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(msgboxspy::Calls().size(), 1u);
}

}  // namespace
