// Control objects: creating and wrapping controls, their window words, kind
// flags and destruction, subclassing and the text.
#include <cstring>
#include <memory>
#include <string>

#include "controlsupport.h"

using namespace controltest;

namespace {

std::string className(HWND hwnd) {
    char name[20] = {};
    WinQueryClassName(hwnd, sizeof name, reinterpret_cast<PCH>(name));
    return name;
}

ULONG styleOf(const wControlWindow& control) {
    return WinQueryWindowULong(control.GetWindowHandle(), QWL_STYLE);
}

char kText[] = "Go";

struct Creation {
    const char* what;
    std::unique_ptr<wControlWindow> (*make)(wWindow* parent);
    const char* cls;
    ULONG style;  // the style bits the control was given, WS_VISIBLE aside
};

const wPointl kAt(5, 6);
const wDimension kSize(70, 20);

const Creation kCreations[] = {
    {"push button drops the kind",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wPushButton>(p, 7, kAt, kSize, 0x0107, kText);
     },
     "#3", 0x0100},
    {"check box",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wCheckBox>(p, 7, kAt, kSize, 0x0000, kText);
     },
     "#3", 0x0001},
    {"automatic check box",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wCheckBox>(p, 7, kAt, kSize, 0x0002, kText);
     },
     "#3", 0x0002},
    {"three-state check box",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wCheckBox>(p, 7, kAt, kSize, 0x0004, kText);
     },
     "#3", 0x0005},
    {"automatic three-state check box",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wCheckBox>(p, 7, kAt, kSize, 0x0206, kText);
     },
     "#3", 0x0206},
    {"radio button",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wRadioButton>(p, 7, kAt, kSize, 0x0009, kText);
     },
     "#3", 0x0003},
    {"automatic radio button",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wRadioButton>(p, 7, kAt, kSize, 0x0002, kText);
     },
     "#3", 0x0004},
    {"static keeps its style",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wStaticControl>(p, 7, kAt, kSize, "Go", 0x0004);
     },
     "#5", 0x0004},
    {"text box is a static text",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wTextBox>(p, 7, kAt, kSize, "Go", 0x0100);
     },
     "#5", 0x0101},
    {"entry field",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wEntry>(p, 7, kAt, kSize, 0x0008);
     },
     "#6", 0x0008},
    {"horizontal scroll bar",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wScrollBar>(p, 7, kAt, kSize, wHorzScrollBar, 0x0000);
     },
     "#8", 0x0000},
    {"vertical scroll bar",
     [](wWindow* p) -> std::unique_ptr<wControlWindow> {
         return std::make_unique<wScrollBar>(p, 7, kAt, kSize, wVertScrollBar, 0x0000);
     },
     "#8", 0x0001},
};

using ControlWindowTest = ControlTest;

TEST_F(ControlWindowTest, CreatingConstructorsMakeTheirControlInTheParent) {
    for (const Creation& c : kCreations) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<wControlWindow> control = c.make(owner);
        HWND hwnd = control->GetWindowHandle();
        ASSERT_NE(hwnd, 0u);
        EXPECT_EQ(className(hwnd), c.cls);
        EXPECT_EQ(styleOf(*control) & 0xFFFF, c.style);
        EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT), hwndOwner);
        EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), hwndOwner);
        EXPECT_EQ(WinWindowFromID(hwndOwner, 7), hwnd);
        // The word is there once the platform's class keeps one.
        if (HasUserWord(hwnd)) {
            EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), control.get());
        }
        EXPECT_EQ(control->GetParentWindow(), owner);
        EXPECT_EQ(control->GetOwnerWindow(), owner);
        EXPECT_EQ(control->GetKindFlags(), wWindow::kindUnchained | wWindow::kindControl);
        EXPECT_EQ(control->OwnsWindow(), 1u);
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        EXPECT_EQ(swp.x, 5);
        EXPECT_EQ(swp.y, 6);
        EXPECT_EQ(swp.cx, 70);
        EXPECT_EQ(swp.cy, 20);
        // Not a window of the thread's chain.
        for (wWindow* w = thread->firstWindow; w; w = w->NextWindow()) EXPECT_NE(w, control.get());
        control.reset();
        EXPECT_FALSE(WinIsWindow(hab, hwnd));
    }
}

TEST_F(ControlWindowTest, ButtonsTakeTheirTextAfterCreation) {
    wCheckBox box(owner, 3, kAt, kSize, 0, kText);
    EXPECT_EQ(std::string(box.GetText()), "Go");
    wTextBox text(owner, 4, kAt, kSize, "Label", 0);
    EXPECT_EQ(std::string(text.GetText()), "Label");
}

TEST_F(ControlWindowTest, TheCreatedObjectIsNotBoundToALaterClientWindow) {
    wPushButton button(owner, 3, kAt, kSize, 0, kText);
    RecordingWindow later;
    ASSERT_NE(Make(later, owner, 9), 0u);
    EXPECT_EQ(WinQueryWindowPtr(later.GetWindowHandle(), QWL_USER), &later);
}

TEST_F(ControlWindowTest, AControlWithoutParentWindowHasNoHandle) {
    wControlWindow none;
    EXPECT_EQ(none.GetWindowHandle(), 0u);
    EXPECT_EQ(none.GetParentWindow(), nullptr);
    EXPECT_EQ(none.EnableSubclassedEvents(), 0);
    wEntry entry(nullptr, 3, kAt, kSize, 0);
    EXPECT_EQ(entry.GetWindowHandle(), 0u);
    EXPECT_EQ(entry.IsModified(), 0);
    EXPECT_EQ(std::string(entry.GetSelectedText()), "");
}

TEST_F(ControlWindowTest, AWrapperTakesTheWordAndGivesItBack) {
    HWND hwnd = MakeControl(11, "Plain");
    ASSERT_NE(hwnd, 0u);
    {
        wPushButton wrapper(owner, 11);
        EXPECT_EQ(wrapper.GetWindowHandle(), hwnd);
        EXPECT_EQ(wrapper.OwnsWindow(), 0u);
        EXPECT_EQ(wrapper.GetOwnerWindow(), owner);
        EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &wrapper);
        EXPECT_EQ(wrapper.GetKindFlags() & wWindow::kindSharedWord, 0u);
        EXPECT_EQ(std::string(wrapper.GetText()), "Plain");
    }
    EXPECT_TRUE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
}

TEST_F(ControlWindowTest, ASecondWrapperLeavesTheFirstOnesWord) {
    HWND hwnd = MakeControl(11, "Plain");
    wCheckBox first(owner, 11);
    {
        wCheckBox second(owner, 11);
        EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &first);
        EXPECT_NE(second.GetKindFlags() & wWindow::kindSharedWord, 0u);
    }
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &first);
}

TEST_F(ControlWindowTest, AWrapperOfAMissingIdHasNoWindow) {
    wEntry wrapper(owner, 99);
    EXPECT_EQ(wrapper.GetWindowHandle(), 0u);
    EXPECT_EQ(wrapper.EnableSubclassedEvents(), 0);
}

// A check box object that records the messages its subclassed control gets.
class SeeingCheckBox : public wCheckBox {
public:
    using wCheckBox::wCheckBox;
    long Dispatch(wMessage m) override {
        if (m.flags & wMsgSubclassed) seen.push_back(m.msg);
        return wCheckBox::Dispatch(m);
    }
    std::vector<uint32_t> seen;
};

constexpr ULONG kProbe = WM_USER + 5;

TEST_F(ControlWindowTest, SubclassedEventsReachTheObjectThenThePreviousProcedure) {
    ASSERT_NE(MakeControl(3), 0u);
    SeeingCheckBox box(owner, 3);
    SpyOn(box);
    controltest::Spy().replies[kProbe] = 55;
    ASSERT_EQ(box.EnableSubclassedEvents(), 1);
    wWindowProc saved = box.GetSavedWindowProc();
    EXPECT_EQ(saved, reinterpret_cast<wWindowProc>(SpyProc));
    EXPECT_EQ(box.EnableSubclassedEvents(), 1);
    EXPECT_EQ(box.GetSavedWindowProc(), saved);
    EXPECT_EQ(WinQueryWindowPtr(box.GetWindowHandle(), QWP_PFNWP),
              reinterpret_cast<void*>(TesseraControlWindowProc));

    controltest::Spy().sent.clear();
    EXPECT_EQ(Reply(WinSendMsg(box.GetWindowHandle(), kProbe, MP(1), MP(2))), 55u);
    ASSERT_EQ(box.seen.size(), 1u);
    EXPECT_EQ(box.seen[0], kProbe);
    ASSERT_EQ(SentOf(kProbe).size(), 1u);
    EXPECT_EQ(SentOf(kProbe)[0].mp1, 1u);
    EXPECT_EQ(SentOf(kProbe)[0].mp2, 2u);
}

TEST_F(ControlWindowTest, ASubclassingSecondWrapperTakesTheWordAndClearsIt) {
    HWND hwnd = MakeControl(11, "Plain");
    wCheckBox first(owner, 11);
    {
        wCheckBox second(owner, 11);
        ASSERT_EQ(second.EnableSubclassedEvents(), 1);
        EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &second);
    }
    // No word is left naming the object that is gone.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
    EXPECT_EQ(Reply(WinSendMsg(hwnd, kProbe, nullptr, nullptr)), 0u);
}

TEST_F(ControlWindowTest, TextGoesToAndComesFromTheControl) {
    wEntry entry(owner, 3, kAt, kSize, 0);
    EXPECT_EQ(entry.TextLength(), 0);
    EXPECT_EQ(std::string(entry.GetText()), "");
    EXPECT_EQ(entry.SetText("abcdefg"), 1);
    EXPECT_EQ(entry.TextLength(), 7);
    EXPECT_EQ(std::string(entry.GetText()), "abcdefg");
    char buffer[4];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(entry.GetText(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(ControlWindowTest, AReflectedMessageWithoutOwnerAnswersZero) {
    wControlWindow none;
    EXPECT_EQ(none.Dispatch(wMessage(WM_CONTROL, MP(Pair(3, 1)), nullptr, &none, wMsgReflected)),
              0);
    EXPECT_EQ(none.ReturnToOwner(wControlMsg(wMessage(WM_CONTROL, MP(Pair(3, 1)), nullptr, &none))),
              0);
}

}  // namespace
