// The window procedures: the client class's, the subclass procedure of
// standard controls, and that of classes registered through wWindowClass.
#include <os2/tsrstr.h>

#include <algorithm>

#include "winsupport.h"

using namespace wintest;

namespace {

using Names = std::vector<std::string>;

// ---- TesseraWndProc ------------------------------------------------------------

using TesseraWndProcTest = WindowTest;

TEST_F(TesseraWndProcTest, WindowWithoutObjectGetsTheDefaultProcessing) {
    // WinCreateWindow is called directly here, so no window object is waiting to be bound and the
    // QWL_USER pointer stays null.
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(szTesseraClass), tsr::Psz(""), 0, 0, 0, 10,
                                10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
    // With no object to ask, WM_CLOSE ends in the default processing, which posts WM_QUIT. A
    // posted message waits in the queue, so TakePosted has to fetch it, and does so while hwnd
    // still exists.
    WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(TakePosted(hwnd, WM_QUIT));
    WinDestroyWindow(hwnd);
}

TEST_F(TesseraWndProcTest, PendingWindowIsTakenByTheFirstCreate) {
    // A window that the Create handler makes of the client class, without
    // CreateWindow, is not bound to the object under creation.
    class Nesting : public RecordingWindow {
    public:
        // The inner WM_CREATE arrives while the outer one is still being handled. The object must
        // already hold its handle by then, because the inner window takes it as its parent.
        long Create(wCreateMsg m) override {
            inner = WinCreateWindow(GetWindowHandle(), tsr::Psz(szTesseraClass), tsr::Psz(""), 0, 0,
                                    0, 5, 5, 0, HWND_TOP, 9, nullptr, nullptr);
            return RecordingWindow::Create(m);
        }
        HWND inner = 0;
    } w;
    HWND hwnd = Make(w);
    ASSERT_NE(hwnd, 0u);
    ASSERT_NE(w.inner, 0u);
    EXPECT_EQ(w.GetWindowHandle(), hwnd);
    EXPECT_EQ(WinQueryWindowPtr(w.inner, QWL_USER), nullptr);
    Names handlers = w.Handlers();
    // If w were still pending during the inner creation, the inner WM_CREATE would enter this same
    // handler again. A count of 1 shows that it reached w only for the outer window.
    EXPECT_EQ(std::count(handlers.begin(), handlers.end(), "Create"), 1);
}

TEST_F(TesseraWndProcTest, RepliesKeepTheirPointerWidth) {
    class Wide : public wWindow {
    public:
        Wide() : wWindow(1) {}
        long Default(wMessage m) override {
            // The value needs more than 32 bits: cut to 32 it would come back as 0x3456789A, so
            // any narrowing on the way from the handler to WinSendMsg fails the test.
            return m.msg == WM_USER ? static_cast<long>(0x123456789AL) : wWindow::Default(m);
        }
    } w;
    HWND hwnd = Make(w);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(Reply(WinSendMsg(hwnd, WM_USER, nullptr, nullptr)), 0x123456789Au);
}

// ---- TesseraControlWindowProc -------------------------------------------------------

// A standard control's own procedure: records what reaches it.
std::vector<ULONG> controlProcSeen;

// WM_USER gets the distinct answer 0x55, so a test can tell a reply from this procedure from the 0
// of the default processing.
MRESULT EXPENTRY ControlProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    controlProcSeen.push_back(msg);
    if (msg == WM_USER) return MP(0x55);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A wrapper of the control, out of the chain, that subclasses it.
class Wrapper : public RecordingWindow {
public:
    // The order matters: the object is stored in QWL_USER before the subclass procedure goes in,
    // so that procedure finds the wrapper from its first message on. WinSubclassWindow returns the
    // procedure it replaced, which the wrapper keeps for passing messages on.
    explicit Wrapper(HWND control) : RecordingWindow(0) {
        ChangeKindFlags(kindControl, 1);
        SetWindowHandle(control);
        WinSetWindowPtr(control, QWL_USER, this);
        savedProc = WinSubclassWindow(control, TesseraControlWindowProc);
    }
    // As a control wrapper does: the control no longer names this object.
    ~Wrapper() override { WinSetWindowPtr(GetWindowHandle(), QWL_USER, nullptr); }
};

class TesseraControlWindowProcTest : public WindowTest {
protected:
    // The base SetUp comes first because registering the class needs its anchor block.
    void SetUp() override {
        WindowTest::SetUp();
        controlProcSeen.clear();
        ASSERT_TRUE(WinRegisterClass(hab, tsr::Psz("TsrTestControl"), ControlProc, 0, 4));
        control = WinCreateWindow(HWND_DESKTOP, tsr::Psz("TsrTestControl"), tsr::Psz(""),
                                  WS_VISIBLE, 0, 0, 20, 20, 0, HWND_TOP, 3, nullptr, nullptr);
        ASSERT_NE(control, 0u);
        // Creating the control already sent messages through ControlProc. They are dropped so that
        // each test sees only what it sends itself.
        controlProcSeen.clear();
    }
    void TearDown() override {
        // The control goes first, while the queue and anchor block that the base TearDown ends
        // still exist.
        WinDestroyWindow(control);
        WindowTest::TearDown();
    }
    HWND control = 0;
};

TEST_F(TesseraControlWindowProcTest, MessagesReachTheWrapperAndThenTheSavedProcedure) {
    Wrapper wrapper(control);
    ASSERT_EQ(wrapper.GetSavedWindowProc(), ControlProc);
    EXPECT_EQ(Reply(WinSendMsg(control, WM_USER, MP(1), MP(2))), 0x55u);
    // WM_USER has no handler of its own, so it lands in Default. The recorded Default calls the
    // base version, which hands the message to the saved procedure, and the 0x55 comes back the
    // same way.
    ASSERT_EQ(wrapper.Handlers(), (Names{"Default"}));
    EXPECT_EQ(wrapper.seen[0].flags, wMsgSubclassed);
    EXPECT_EQ(wrapper.seen[0].window, &wrapper);
    EXPECT_EQ(wrapper.seen[0].mp1, 1u);
    EXPECT_EQ(controlProcSeen, std::vector<ULONG>{WM_USER});

    // Painting is the control's own.
    wrapper.Forget();
    controlProcSeen.clear();
    WinSendMsg(control, WM_PAINT, nullptr, nullptr);
    // The wrapper's Paint is not called: WM_PAINT goes through Default to ControlProc, exactly
    // once.
    EXPECT_EQ(wrapper.Handlers(), (Names{"Default"}));
    EXPECT_EQ(controlProcSeen, std::vector<ULONG>{WM_PAINT});

    // A handler of the wrapper sees the message first.
    wrapper.Forget();
    controlProcSeen.clear();
    WinSendMsg(control, WM_CHAR, MP(KC_CHAR), MP('x'));
    // The base KeyStroke goes on to Default, and only from there does WM_CHAR reach ControlProc.
    EXPECT_EQ(wrapper.Handlers(), (Names{"KeyStroke", "Default"}));
    EXPECT_EQ(controlProcSeen, std::vector<ULONG>{WM_CHAR});
}

TEST_F(TesseraControlWindowProcTest, ControlWithoutWrapperGetsTheDefaultProcessing) {
    { Wrapper wrapper(control); }
    // The wrapper's destructor clears QWL_USER but leaves the subclass procedure installed.
    // Without an object the saved procedure is out of reach, so the reply is 0 instead of 0x55 and
    // ControlProc sees nothing.
    EXPECT_EQ(Reply(WinSendMsg(control, WM_USER, nullptr, nullptr)), 0u);
    WinSendMsg(control, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(TakePosted(control, WM_QUIT));
    EXPECT_TRUE(controlProcSeen.empty());
}

// ---- WindowClassWinProc ---------------------------------------------------------

// The object of a class window; counts its WM_CREATE reply.
class ClassObject : public RecordingWindow {
public:
    ClassObject() : RecordingWindow(0) {}
};

// A class that makes ClassObjects and records what it disposed of.
class TestClass : public wWindowClass {
public:
    TestClass(const char* name, long createReply)
        : wWindowClass(name, 0), createReply(createReply) {}
    // A refusal returns before anything is made. Otherwise createReply is copied into the new
    // object, whose Create handler returns it for WM_CREATE: 0 lets the creation go on, 1 makes it
    // fail.
    wWindow* Create(unsigned long hwnd) override {
        if (refuse) return nullptr;
        made = new ClassObject;
        made->createReply = createReply;
        createdFor = static_cast<HWND>(hwnd);
        return made;
    }
    // The handle and the window words are read before the delete, since window is the object being
    // deleted. Only made is kept and freed, so one TestClass serves one window at a time.
    void Destroy(wWindow* window) override {
        destroyed.push_back(window);
        HWND hwnd = static_cast<HWND>(window->GetWindowHandle());
        objectWordAtDestroy = WinQueryWindowPtr(hwnd, 12);
        classWordAtDestroy = WinQueryWindowPtr(hwnd, 16);
        delete made;
        made = nullptr;
    }
    long createReply;
    bool refuse = false;
    ClassObject* made = nullptr;
    HWND createdFor = 0;
    std::vector<wWindow*> destroyed;
    // Both start non-null, so a null found later proves that Destroy ran and read cleared words.
    void* objectWordAtDestroy = MP(1);
    void* classWordAtDestroy = MP(1);
};

class WindowClassWinProcTest : public WindowTest {
protected:
    // The window is created by class name and not through a wWindow, so its object has to come
    // from the Create of the class. The parent is also the owner.
    HWND CreateOfClass(const char* name, wWindow& parent) {
        return WinCreateWindow(parent.GetWindowHandle(), tsr::Psz(name), tsr::Psz(""), 0, 1, 2, 30,
                               40, parent.GetWindowHandle(), HWND_TOP, 4, nullptr, nullptr);
    }
};

TEST_F(WindowClassWinProcTest, ObjectLivesAsLongAsItsWindow) {
    // The test does not delete cls: it belongs to the thread's class list, which wmQuitThread
    // frees, in TearDown at the latest.
    auto* cls = new TestClass("TsrTestClass", 0);
    RecordingWindow parent;
    Make(parent);
    HWND hwnd = CreateOfClass("TsrTestClass", parent);
    ASSERT_NE(hwnd, 0u);
    ClassObject* object = cls->made;
    ASSERT_NE(object, nullptr);
    // The object sits at offset 12 and its class at 16, which leaves QWL_USER null.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 12), object);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 16), cls);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
    EXPECT_EQ(cls->createdFor, hwnd);
    EXPECT_EQ(object->GetWindowHandle(), hwnd);
    EXPECT_EQ(object->GetParentWindow(), &parent);
    ASSERT_FALSE(object->seen.empty());
    EXPECT_EQ(object->seen[0].handler, "Create");
    EXPECT_EQ(object->seen[0].window, nullptr);

    object->Forget();
    WinSendMsg(hwnd, WM_COMMAND, MP(1), MP(CMDSRC_MENU));
    // CMDSRC_MENU in mp2 selects MenuCommand, whose base version continues to Default.
    EXPECT_EQ(object->Handlers(), (Names{"MenuCommand", "Default"}));

    object->Forget();
    WinDestroyWindow(hwnd);
    // Destroy has deleted the object by now, so only its address may be compared.
    EXPECT_EQ(cls->destroyed, std::vector<wWindow*>{object});
    EXPECT_EQ(cls->made, nullptr);
}

TEST_F(WindowClassWinProcTest, CreateHandlerRefusingFailsCreationWithWordsCleared) {
    auto* cls = new TestClass("TsrTestClass", 1);
    RecordingWindow parent;
    Make(parent);
    EXPECT_EQ(CreateOfClass("TsrTestClass", parent), 0u);
    // The object existed when its handler refused, so it is handed to Destroy once, with both
    // words already null.
    EXPECT_EQ(cls->destroyed.size(), 1u);
    EXPECT_EQ(cls->objectWordAtDestroy, nullptr);
    EXPECT_EQ(cls->classWordAtDestroy, nullptr);
    EXPECT_EQ(cls->made, nullptr);
}

TEST_F(WindowClassWinProcTest, ClassWithoutObjectOrRecordFailsCreation) {
    auto* cls = new TestClass("TsrTestClass", 0);
    cls->refuse = true;
    RecordingWindow parent;
    Make(parent);
    EXPECT_EQ(CreateOfClass("TsrTestClass", parent), 0u);
    // No object was made, so there is nothing to dispose of.
    EXPECT_TRUE(cls->destroyed.empty());

    // A class of this procedure that the thread's list does not know.
    ASSERT_TRUE(WinRegisterClass(hab, tsr::Psz("TsrUnlisted"), WindowClassWinProc, 0, 20));
    EXPECT_EQ(CreateOfClass("TsrUnlisted", parent), 0u);
}

TEST_F(WindowClassWinProcTest, WindowsOutlivingTheClassListAreLeftAlone) {
    auto* cls = new TestClass("TsrTestClass", 0);
    RecordingWindow parent;
    Make(parent);
    HWND hwnd = CreateOfClass("TsrTestClass", parent);
    ASSERT_NE(hwnd, 0u);
    // The pointer is saved now because cls goes with the class list below.
    ClassObject* object = cls->made;
    // The thread frees its class list when it ends, before its windows go.
    wmQuitThread(thread, &thread->firstWindow, 2, 0);
    EXPECT_EQ(thread->windowClasses, nullptr);
    object->Forget();
    WinDestroyWindow(hwnd);
    // Without the class list WM_DESTROY no longer reaches the object, and no class is left to
    // delete it, so the test does.
    EXPECT_TRUE(object->seen.empty());
    delete object;
}

}  // namespace
