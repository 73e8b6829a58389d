// The dispatch of window objects: the handler table, routing of control
// messages to their controls' objects, the handler of each message, closing
// and painting.
#include <os2/pmdrag.h>

#include "winsupport.h"

using namespace wintest;

namespace {

using Names = std::vector<std::string>;

// An owner window with a child client window of id 5, whose object is in
// the child's QWL_USER word.
class wWindowDispatchTest : public WindowTest {
protected:
    // The base set-up comes first, since windows need the queue and thread object it provides. The
    // QWL_USER check matters because routing finds a control's object through that word. Forget
    // then drops the messages of creation, so each test starts with empty records.
    void SetUp() override {
        WindowTest::SetUp();
        owner = new RecordingWindow;
        child = new RecordingWindow;
        hwndOwner = Make(*owner);
        ASSERT_NE(hwndOwner, 0u);
        ASSERT_NE(Make(*child, owner, 5), 0u);
        ASSERT_EQ(WinQueryWindowPtr(child->GetWindowHandle(), QWL_USER), child);
        owner->Forget();
        child->Forget();
    }
    // Child goes before its owner, whose deletion would destroy the child's window too, and both
    // go before the base class takes the window layer down. If SetUp stopped early the pointers
    // are still null, which delete accepts.
    void TearDown() override {
        delete child;
        delete owner;
        WindowTest::TearDown();
    }
    // Sends to the owner and waits for the answer. The signed result lets a test compare with
    // negative replies such as -3.
    long Send(ULONG msg, uintptr_t mp1, uintptr_t mp2) {
        return static_cast<long>(Reply(WinSendMsg(hwndOwner, msg, MP(mp1), MP(mp2))));
    }

    RecordingWindow* owner = nullptr;
    RecordingWindow* child = nullptr;
    HWND hwndOwner = 0;
};

// The owner receives every message, and the low 16 bits of mp1 name the control: 0x00010005 is
// notification 1 from id 5. When a child has that id, its object gets the message, with the
// handler picked by the command source. Menu and accelerator commands stay with the owner even
// though child 5 exists.
TEST_F(wWindowDispatchTest, ControlMessagesGoToTheControlsObjectByTheirSource) {
    struct Case {
        ULONG msg;
        uintptr_t mp1, mp2;
        Names owner, child;
    } cases[] = {
        {WM_COMMAND, 5, CMDSRC_PUSHBUTTON, {}, {"PushButtonCommand", "Default"}},
        {WM_COMMAND, 5, CMDSRC_OTHER, {}, {"Control", "Default"}},
        {WM_COMMAND, 5, CMDSRC_MENU, {"MenuCommand", "Default"}, {}},
        {WM_COMMAND, 5, CMDSRC_ACCELERATOR, {"MenuCommand", "Default"}, {}},
        {WM_SYSCOMMAND, 5, CMDSRC_PUSHBUTTON, {}, {"PushButtonCommand", "Default"}},
        {WM_CONTROL, 0x00010005, 0, {}, {"Control", "Default"}},
        {WM_VSCROLL, 5, 0, {}, {"ScrollBarChange", "Default"}},
        {WM_DRAWITEM, 5, 0, {}, {"Default"}},
        // No child of that id: the owner's own handlers.
        {WM_COMMAND, 9, CMDSRC_PUSHBUTTON, {"PushButtonCommand", "Default"}, {}},
        {WM_CONTROL, 9, 0, {"Control", "Default"}, {}},
    };
    for (const Case& c : cases) {
        // Both records are emptied for each row, so a message that reaches the wrong object shows
        // up as an extra entry there.
        owner->Forget();
        child->Forget();
        Send(c.msg, c.mp1, c.mp2);
        SCOPED_TRACE(testing::Message() << std::hex << c.msg << " " << c.mp1 << " " << c.mp2);
        EXPECT_EQ(owner->Handlers(), c.owner);
        EXPECT_EQ(child->Handlers(), c.child);
        // The reflected message names the child as its window and carries wMsgReflected, also when
        // it arrives at Default.
        for (const Seen& s : child->seen) {
            EXPECT_EQ(s.flags, wMsgReflected);
            EXPECT_EQ(s.window, child);
        }
        for (const Seen& s : owner->seen) EXPECT_EQ(s.flags, 0);
    }
}

// The handler table is consulted before a message is routed to a control. The command would
// otherwise go to child 5, yet neither window's own handlers run. The entry with id 0 matches
// 0x00020005, whose id is 5 and whose notification code is 2.
TEST_F(wWindowDispatchTest, TableEntryWinsOverRoutingAndHandlers) {
    Listener exact, wild;
    ASSERT_EQ(owner->AddMessageHandler(&exact, ListenerHandler(), WM_COMMAND, 5), 1u);
    ASSERT_EQ(owner->AddMessageHandler(&wild, ListenerHandler(), WM_CONTROL, 0), 1u);
    // A negative reply proves that the listener's answer comes back unchanged, sign included.
    wild.reply = -3;
    EXPECT_EQ(Send(WM_COMMAND, 5, CMDSRC_PUSHBUTTON), 77);
    EXPECT_EQ(Send(WM_CONTROL, 0x00020005, 0), -3);
    EXPECT_TRUE(owner->seen.empty());
    EXPECT_TRUE(child->seen.empty());
    ASSERT_EQ(exact.seen.size(), 1u);
    EXPECT_EQ(exact.seen[0].msg, WM_COMMAND);
    // A message that comes straight from the platform carries no window object and no flags,
    // unlike a reflected one.
    EXPECT_EQ(exact.seen[0].window, nullptr);
    EXPECT_EQ(exact.seen[0].flags, 0);
    ASSERT_EQ(wild.seen.size(), 1u);
    EXPECT_EQ(wild.seen[0].mp1, MP(0x00020005));
    // Another id of WM_COMMAND still goes its own way.
    EXPECT_EQ(Send(WM_COMMAND, 6, CMDSRC_MENU), 0);
    EXPECT_EQ(owner->Handlers(), (Names{"MenuCommand", "Default"}));
}

// A reflected message was already offered to the table of the window that first received it.
// Dispatch therefore goes straight to the handler: neither the entry for id 5 nor the child with
// that id is tried, which also keeps a message from being reflected twice.
TEST_F(wWindowDispatchTest, ReflectedMessageSkipsTheTable) {
    Listener listener;
    ASSERT_EQ(owner->AddMessageHandler(&listener, ListenerHandler(), WM_COMMAND, 5), 1u);
    wMessage m(WM_COMMAND, MP(5), MP(CMDSRC_PUSHBUTTON), owner, wMsgReflected);
    owner->Dispatch(m);
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_TRUE(child->seen.empty());
    EXPECT_EQ(owner->Handlers(), (Names{"PushButtonCommand", "Default"}));
}

// The two ids differ only in bit 0x8000. With the bit set the command goes to Default without
// passing MenuCommand; without it a system command is treated like a menu's.
TEST_F(wWindowDispatchTest, SystemCommandsGoToDefault) {
    Send(WM_SYSCOMMAND, 0x8005, CMDSRC_MENU);
    EXPECT_EQ(owner->Handlers(), (Names{"Default"}));
    owner->Forget();
    Send(WM_SYSCOMMAND, 0x0005, CMDSRC_MENU);
    EXPECT_EQ(owner->Handlers(), (Names{"MenuCommand", "Default"}));
}

// The default of Close answers 1 and posts WM_QUIT addressed to the window itself, not to a null
// handle. Default is not recorded, because Close does not pass the message on.
TEST_F(wWindowDispatchTest, CloseByDefaultPostsQuitToTheWindow) {
    EXPECT_EQ(Send(WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(owner->Handlers(), (Names{"Close"}));
    EXPECT_TRUE(TakePosted(hwndOwner, WM_QUIT));
    EXPECT_FALSE(TakePosted(0, WM_QUIT));
}

// With closeDefault off, the recording window answers closeReply itself, and this answer must come
// back from WinSendMsg as it is.
TEST_F(wWindowDispatchTest, CloseOverrideReturningZeroKeepsTheLoop) {
    owner->closeDefault = false;
    owner->closeReply = 0;
    EXPECT_EQ(Send(WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(owner->Handlers(), (Names{"Close"}));
    EXPECT_FALSE(TakePosted(0, WM_QUIT));
}

// Rows name the first handler that must see the message. For ButtonClick, extra holds the button
// in the high hex digit and the action in the low one: 0x22 is button 2 with a double click, 0x30
// is button 3 released. For SemSignal it is the number of the semaphore message.
TEST_F(wWindowDispatchTest, EachMessageReachesItsHandler) {
    struct Case {
        ULONG msg;
        uintptr_t mp1, mp2;
        const char* handler;
        long extra;
    } cases[] = {
        {WM_SIZE, 0, 0x00320064, "Size", 0},
        {WM_MOVE, 0, 0, "Move", 0},
        {WM_ACTIVATE, 1, 0, "Activate", 0},
        {WM_SETFOCUS, 0, 1, "FocusChange", 0},
        {WM_TIMER, 3, 0, "TimeOut", 0},
        {WM_SEM1, 0, 0, "SemSignal", 1},
        {WM_SEM3, 0, 0, "SemSignal", 3},
        {WM_INITDLG, 0, 0, "InitDlg", 0},
        {WM_SAVEAPPLICATION, 0, 0, "SaveApplication", 0},
        {WM_MOUSEMOVE, 0x00040003, 0, "MouseMove", 0},
        {WM_BUTTON1DOWN, 0, 0, "ButtonClick", 0x11},
        {WM_BUTTON2DBLCLK, 0, 0, "ButtonClick", 0x22},
        {WM_BUTTON3UP, 0, 0, "ButtonClick", 0x30},
        {WM_BUTTON1CLICK, 0, 0, "ButtonClick", 0x13},
        {WM_CHAR, KC_CHAR, 'a', "KeyStroke", 0},
        {WM_HELP, 0, 0, "Default", 0},
        {WM_USER + 7, 0, 0, "Default", 0},
        {WM_DESTROY + 0x300, 0, 0, "Default", 0},
    };
    for (const Case& c : cases) {
        owner->Forget();
        Send(c.msg, c.mp1, c.mp2);
        SCOPED_TRACE(testing::Message() << std::hex << c.msg);
        // Stops before front() and back() are called on an empty vector.
        ASSERT_FALSE(owner->seen.empty());
        const Seen& first = owner->seen.front();
        EXPECT_EQ(first.handler, c.handler);
        EXPECT_EQ(first.msg, c.msg);
        EXPECT_EQ(first.mp1, c.mp1);
        EXPECT_EQ(first.mp2, c.mp2);
        EXPECT_EQ(first.extra, c.extra);
        // Every default handler ends in the platform's default processing.
        EXPECT_EQ(owner->seen.back().handler, "Default");
    }
}

// Default takes the target from the message and not from the object it is called on:
// owner->Default with child in the message posts to the child's window. Only when the message
// names no window does the object's own handle serve, as the second call shows.
TEST_F(wWindowDispatchTest, DefaultAnswersWithTheWindowOfTheMessage) {
    // A reflected message's default goes to the platform for the control:
    // WM_CLOSE's default posts WM_QUIT to the window it names.
    wMessage m(WM_CLOSE, nullptr, nullptr, child);
    owner->Default(m);
    EXPECT_TRUE(TakePosted(child->GetWindowHandle(), WM_QUIT));
    owner->Default(wMessage(WM_CLOSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(TakePosted(hwndOwner, WM_QUIT));
}

// A new visible window is invalid as a whole, so it is validated first; otherwise the paint area
// would be the full window and not the rectangle set here. WinUpdateWindow sends WM_PAINT before
// it returns, so no message loop is needed.
TEST_F(wWindowDispatchTest, PaintRunsInsideThePaintBracket) {
    ASSERT_TRUE(WinValidateRect(hwndOwner, nullptr, TRUE));
    RECTL area = {5, 6, 25, 16};
    ASSERT_TRUE(WinInvalidateRect(hwndOwner, &area, FALSE));
    ASSERT_TRUE(WinUpdateWindow(hwndOwner));
    ASSERT_EQ(owner->Handlers(), (Names{"Paint"}));
    EXPECT_NE(owner->seen[0].extra, 0);
    EXPECT_EQ(owner->paintArea, wRectl(5, 6, 25, 16));
    // The paint handle is valid only while Paint runs. Afterwards it is 0 again, and the update
    // region is empty.
    EXPECT_EQ(owner->GetPaintHandle(), 0u);
    RECTL left{};
    EXPECT_FALSE(WinQueryUpdateRect(hwndOwner, &left));
}

// An object marked as a control leaves WM_PAINT to the platform's procedure, so its Paint handler
// is never called.
TEST_F(wWindowDispatchTest, ControlsPaintThemselves) {
    owner->ChangeKindFlags(wWindow::kindControl, 1);
    Send(WM_PAINT, 0, 0);
    EXPECT_EQ(owner->Handlers(), (Names{"Default"}));
}

// A window that records the drag operations it receives.
class DragWindow : public RecordingWindow {
public:
    // The operations answer 7, 8 and 9, so each test of a reply also shows which of them ran.
    // Position is read during the call, since the wDragInfo belongs to the caller.
    long DragOver(wDragInfo* info) override {
        seenOver = info->Position();
        items = info->Count();
        return 0x7;
    }
    long Drop(wDragInfo* info) override {
        items = info->Count();
        return 0x8;
    }
    // There is no result to pass on, so the message is answered with 0.
    void RenderComplete(wWorkplaceObject* item, unsigned short flags) override {
        completed = item;
        completeFlags = flags;
    }
    long EndConversation(unsigned long itemID) override {
        ended = itemID;
        return 0x9;
    }
    wPointl seenOver;
    unsigned short items = 0;
    wWorkplaceObject* completed = nullptr;
    unsigned short completeFlags = 0;
    unsigned long ended = 0;
};

using wWindowDragDispatchTest = WindowTest;

// Sends each drag message by hand with a record built here. In mp2 the pointer is 0x32 = 50 across
// and 0x46 = 70 up on the desktop; less the window's origin (10, 20) that gives (40, 50).
TEST_F(wWindowDragDispatchTest, DragMessagesReachTheWorkplaceOperations) {
    DragWindow w;
    HWND hwnd = Make(w);  // at (10, 20) on the desktop
    ASSERT_NE(hwnd, 0u);
    DRAGINFO* info = DrgAllocDraginfo(1);
    ASSERT_NE(info, nullptr);
    DRAGITEM item{};
    item.hwndItem = hwnd;
    ASSERT_TRUE(DrgSetDragitem(info, &item, sizeof item, 0));
    // A drop point far from the pointer, so a DragOver that read the record instead of mp2 would
    // fail.
    info->xDrop = 500;
    info->yDrop = 500;

    // The pointer of mp2, mapped from the desktop, replaces the drop point.
    EXPECT_EQ(Reply(WinSendMsg(hwnd, DM_DRAGOVER, info, MP(0x00460032))), 7u);
    EXPECT_EQ(w.seenOver, wPointl(40, 50));
    EXPECT_EQ(w.items, 1);
    // Cleared so that the next check proves Drop counted the items itself.
    w.items = 0;
    EXPECT_EQ(Reply(WinSendMsg(hwnd, DM_DROP, info, nullptr)), 8u);
    EXPECT_EQ(w.items, 1);
    EXPECT_TRUE(DrgFreeDraginfo(info));

    DRAGTRANSFER transfer{};
    DRAGITEM source{};
    // The item id carries the address of the source object, and RenderComplete must get that very
    // object back.
    source.ulItemID = reinterpret_cast<ULONG_PTR>(&w);
    transfer.pditem = &source;
    EXPECT_EQ(Reply(WinSendMsg(hwnd, DM_RENDERCOMPLETE, &transfer, MP(0x00010003))), 0u);
    EXPECT_EQ(w.completed, &w);
    // Only the low 16 bits of mp2 are flags: 0x00010003 gives 3.
    EXPECT_EQ(w.completeFlags, 3);
    EXPECT_EQ(Reply(WinSendMsg(hwnd, DM_ENDCONVERSATION, MP(1234), nullptr)), 9u);
    EXPECT_EQ(w.ended, 1234u);

    // Without a record, and for printing, the platform's default.
    w.Forget();
    // A null record must not reach Drop, which would read from it.
    WinSendMsg(hwnd, DM_DROP, nullptr, nullptr);
    WinSendMsg(hwnd, DM_PRINTOBJECT, nullptr, nullptr);
    EXPECT_EQ(w.Handlers(), (Names{"Default", "Default"}));
}

}  // namespace
