// The path of a control's notification: the owner finds the control's
// object, the object's handler runs, and the default gives it back to the
// owner's handler.
#include <string>

#include "controlsupport.h"

using namespace controltest;

namespace {

using Names = std::vector<std::string>;

// Control objects whose handlers note their calls.
class NotedPushButton : public wPushButton {
public:
    using wPushButton::wPushButton;
    long Clicked(wCommandMsg m) override {
        noted.push_back("Clicked");
        return pass ? wPushButton::Clicked(m) : 0;
    }
    Names noted;
    bool pass = false;
};

template <class Button>
class NotedButton : public Button {
public:
    using Button::Button;
    long Clicked(wControlMsg m) override {
        noted.push_back("Clicked");
        return Button::Clicked(m);
    }
    long DoubleClicked(wControlMsg m) override {
        noted.push_back("DoubleClicked");
        return Button::DoubleClicked(m);
    }
    Names noted;
};

class NotedEntry : public wEntry {
public:
    using wEntry::wEntry;
#define TSR_NOTED(Handler)                 \
    long Handler(wControlMsg m) override { \
        noted.push_back(#Handler);         \
        wEntry::Handler(m);                \
        return reply;                      \
    }
    TSR_NOTED(Changed)
    TSR_NOTED(InsertModeToggle)
    TSR_NOTED(FocusGained)
    TSR_NOTED(FocusLost)
    TSR_NOTED(Overflow)
    TSR_NOTED(Scroll)
#undef TSR_NOTED
    Names noted;
    long reply = 42;
};

class NotedScrollBar : public wScrollBar {
public:
    using wScrollBar::wScrollBar;
    long ScrollBarChange(wScrollBarMsg m) override {
        seen = m;
        return wScrollBar::ScrollBarChange(m) + 1000;
    }
    wScrollBarMsg seen;
};

constexpr unsigned short kId = 21;

using NotificationTest = ControlTest;

TEST_F(NotificationTest, APushButtonsCommandReachesItsClickedHandlerFirst) {
    ASSERT_NE(MakeControl(kId), 0u);
    NotedPushButton button(owner, kId);
    EXPECT_EQ(SendOwner(WM_COMMAND, kId, CMDSRC_PUSHBUTTON), 0);
    EXPECT_EQ(button.noted, Names{"Clicked"});
    EXPECT_EQ(OwnerHandlers(), Names{});

    button.pass = true;
    SendOwner(WM_COMMAND, kId, CMDSRC_PUSHBUTTON);
    ASSERT_EQ(OwnerHandlers(), Names{"PushButtonCommand"});
    EXPECT_EQ(owner->seen[0].window, owner);
    EXPECT_EQ(owner->seen[0].mp1, kId);
    EXPECT_NE(owner->seen[0].flags & wMsgReflected, 0);
}

TEST_F(NotificationTest, APlainPushButtonGivesTheCommandToTheOwner) {
    ASSERT_NE(MakeControl(kId), 0u);
    wPushButton button(owner, kId);
    SendOwner(WM_COMMAND, kId, CMDSRC_PUSHBUTTON);
    EXPECT_EQ(OwnerHandlers(), Names{"PushButtonCommand"});
}

TEST_F(NotificationTest, CheckBoxAndRadioButtonNotificationsByCode) {
    struct Case {
        uint16_t code;
        Names handlers;
    };
    const Case cases[] = {{1, {"Clicked"}}, {2, {"DoubleClicked"}}, {3, {}}, {0, {}}};
    ASSERT_NE(MakeControl(kId), 0u);
    ASSERT_NE(MakeControl(kId + 1), 0u);
    NotedButton<wCheckBox> box(owner, kId);
    NotedButton<wRadioButton> radio(owner, kId + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        box.noted.clear();
        radio.noted.clear();
        owner->Forget();
        EXPECT_EQ(SendOwner(WM_CONTROL, Pair(kId, c.code), 0), 0);
        EXPECT_EQ(SendOwner(WM_CONTROL, Pair(kId + 1, c.code), 0), 0);
        EXPECT_EQ(box.noted, c.handlers);
        EXPECT_EQ(radio.noted, c.handlers);
        // Each handler's default gives the notification to the owner.
        EXPECT_EQ(OwnerHandlers().size(), 2 * c.handlers.size());
        for (const Seen& s : owner->seen) EXPECT_EQ(s.window, owner);
        for (const std::string& name : OwnerHandlers()) EXPECT_EQ(name, "Control");
    }
}

TEST_F(NotificationTest, EntryNotificationsByCodeAndTheOverflowReply) {
    struct Case {
        uint16_t code;
        const char* handler;  // null: none
        long reply;
    };
    const Case cases[] = {{0x01, "FocusGained", 0}, {0x02, "FocusLost", 0},
                          {0x04, "Changed", 0},     {0x08, "Scroll", 0},
                          {0x20, "Overflow", 42},   {0x40, "InsertModeToggle", 0},
                          {0x10, nullptr, 0},       {0x03, nullptr, 0}};
    ASSERT_NE(MakeControl(kId), 0u);
    NotedEntry entry(owner, kId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        entry.noted.clear();
        owner->Forget();
        EXPECT_EQ(SendOwner(WM_CONTROL, Pair(kId, c.code), 0), c.reply);
        EXPECT_EQ(entry.noted, c.handler ? Names{c.handler} : Names{});
        EXPECT_EQ(OwnerHandlers(), c.handler ? Names{"Control"} : Names{});
    }
}

TEST_F(NotificationTest, ScrollBarNotificationsReachTheOwnersScrollHandler) {
    ASSERT_NE(MakeControl(kId), 0u);
    NotedScrollBar bar(owner, kId);
    for (ULONG msg : {WM_VSCROLL, WM_HSCROLL}) {
        SCOPED_TRACE(msg);
        owner->Forget();
        EXPECT_EQ(SendOwner(msg, kId, Pair(30, 5)), 1000);
        EXPECT_EQ(bar.seen.ScrollCommand(), 5);
        EXPECT_EQ(bar.seen.SliderPosition(), 30);
        ASSERT_EQ(OwnerHandlers(), Names{"ScrollBarChange"});
        EXPECT_EQ(owner->seen[0].window, owner);
        EXPECT_EQ(owner->seen[0].msg, msg);
    }
}

TEST_F(NotificationTest, AStaticsNotificationGoesOnceToTheOwnersControl) {
    ASSERT_NE(MakeControl(kId), 0u);
    wStaticControl label(owner, kId);
    SendOwner(WM_CONTROL, Pair(kId, 7), 99);
    ASSERT_EQ(OwnerHandlers(), Names{"Control"});
    EXPECT_EQ(owner->seen[0].mp2, 99u);
    EXPECT_EQ(owner->seen[0].window, owner);
}

TEST_F(NotificationTest, WithTheWrapperGoneTheOwnerHandlesTheNotificationItself) {
    ASSERT_NE(MakeControl(kId), 0u);
    auto* box = new NotedButton<wCheckBox>(owner, kId);
    delete box;
    SendOwner(WM_CONTROL, Pair(kId, 1), 0);
    ASSERT_EQ(OwnerHandlers(), Names{"Control"});
    EXPECT_EQ(owner->seen[0].flags & wMsgReflected, 0);
}

TEST_F(NotificationTest, AWrapperThatFoundTheWordTakenIsNotRoutedTo) {
    ASSERT_NE(MakeControl(kId), 0u);
    NotedButton<wCheckBox> first(owner, kId);
    NotedButton<wCheckBox> second(owner, kId);
    SendOwner(WM_CONTROL, Pair(kId, 1), 0);
    EXPECT_EQ(first.noted, Names{"Clicked"});
    EXPECT_EQ(second.noted, Names{});
}

// An owner that deletes the control's object inside its notification.
class DeletingOwner : public RecordingWindow {
public:
    long Control(wControlMsg m) override {
        delete victim;
        victim = nullptr;
        return RecordingWindow::Control(m);
    }
    wControlWindow* victim = nullptr;
};

TEST_F(NotificationTest, AnObjectDeletedInsideItsOwnNotification) {
    DeletingOwner deleting;
    HWND hwnd = Make(deleting);
    ASSERT_NE(hwnd, 0u);
    for (uint16_t code : {uint16_t{1}, uint16_t{2}}) {
        SCOPED_TRACE(code);
        HWND control = WinCreateWindow(hwnd, kTestControlClass, nullptr, 0, 0, 0, 9, 9, hwnd,
                                       HWND_TOP, kId, nullptr, nullptr);
        ASSERT_NE(control, 0u);
        deleting.victim = new NotedButton<wCheckBox>(&deleting, kId);
        EXPECT_EQ(Reply(WinSendMsg(hwnd, WM_CONTROL, MP(Pair(kId, code)), nullptr)), 0u);
        EXPECT_EQ(deleting.victim, nullptr);
        EXPECT_EQ(WinQueryWindowPtr(control, QWL_USER), nullptr);
        WinDestroyWindow(control);
    }
}

TEST_F(NotificationTest, DefaultsWithoutAnOwnerAnswerZero) {
    NotedButton<wCheckBox> box(nullptr, kId);
    EXPECT_EQ(box.Dispatch(wMessage(WM_CONTROL, MP(Pair(kId, 1)), nullptr, &box, wMsgReflected)),
              0);
    EXPECT_EQ(box.noted, Names{"Clicked"});
    wScrollBar bar(nullptr, kId);
    EXPECT_EQ(bar.ScrollBarChange(wScrollBarMsg(wMessage(WM_VSCROLL, nullptr, nullptr, &bar))), 0);
    wPushButton button(nullptr, kId);
    EXPECT_EQ(button.Clicked(wCommandMsg(wMessage(WM_COMMAND, nullptr, nullptr, &button))), 0);
}

}  // namespace
