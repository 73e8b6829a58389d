// The thread hooks, the process-wide data, window classes and their names,
// and window objects of two threads talking to each other.
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <cstring>

#include "child.h"
#include "winsupport.h"

using namespace wintest;

namespace {

// ---- wmInitThread, wmUnInitThread ------------------------------------------------

using wmInitThreadTest = WindowTest;

TEST_F(wmInitThreadTest, RegistersTheClientClassAndMakesTheWrappers) {
    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab, tsr::Psz(szTesseraClass), &info));
    // These values are the contract of the registered client class: its style bits, the window
    // data size and the procedure that receives its messages.
    EXPECT_EQ(info.flClassStyle, CS_SIZEREDRAW | CS_MOVENOTIFY);
    EXPECT_EQ(info.cbWindowData, 4u);
    EXPECT_EQ(info.pfnWindowProc, TesseraWndProc);
    EXPECT_STREQ(szTesseraClass, "TesseraClient");

    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(pObjectWindow, nullptr);
    // The accessors return references to the pointer variables themselves, so the addresses are
    // compared and not just the values.
    EXPECT_EQ(&GetDesktopWindow(), &pDesktopWindow);
    EXPECT_EQ(&GetObjectWindow(), &pObjectWindow);
    EXPECT_EQ(pDesktopWindow->GetWindowHandle(), HWND_DESKTOP);
    EXPECT_EQ(pDesktopWindow->GetKindFlags(), wWindow::kindDesktop);
    EXPECT_EQ(pObjectWindow->GetWindowHandle(), HWND_OBJECT);
    EXPECT_EQ(pObjectWindow->GetKindFlags(), wWindow::kindObject);
    // The desktop wrapper heads the thread's chain and the object wrapper follows it. The quit
    // tests below rely on these two coming before a test's own windows.
    EXPECT_EQ(thread->firstWindow, pDesktopWindow);
    EXPECT_EQ(pDesktopWindow->NextWindow(), pObjectWindow);
}

TEST_F(wmInitThreadTest, UnInitDeletesTheWrappersWithoutTouchingTheSystemWindows) {
    // Deleting the wrappers empties the chain and clears both pointers, but the system windows
    // they stand for must survive, since other programs and threads use them too.
    wmUnInitThread();
    EXPECT_EQ(pDesktopWindow, nullptr);
    EXPECT_EQ(pObjectWindow, nullptr);
    EXPECT_EQ(thread->firstWindow, nullptr);
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
    EXPECT_TRUE(WinIsWindow(hab, HWND_OBJECT));
}

TEST_F(wmInitThreadTest, SetCreateWindowPointerNamesThePendingWindow) {
    wWindow w(1);
    char name[] = "Other";
    // Both sides are plain char pointers, so this compares addresses: the function hands back the
    // very pointer it was given.
    EXPECT_EQ(SetCreateWindowPointer(&w, name), name);
    EXPECT_EQ(clName, name);
    EXPECT_EQ(thread->createWindow, &w);
    // Clears the pending window, so that the thread does not keep the address of a local object
    // after the test.
    SetCreateWindowPointer(nullptr, nullptr);
    EXPECT_EQ(thread->createWindow, nullptr);
}

// ---- wmQuitThread ------------------------------------------------------------------

using wmQuitThreadTest = WindowTest;

TEST_F(wmQuitThreadTest, ChainOfOnlyTheWrappersPostsNothing) {
    wmQuitThread(thread, &thread->firstWindow, 1, 1);
    // Posting to the wrappers' handles would end the caller's own loop.
    wmQuitThread(thread, &thread->firstWindow, 1, 0);
    QMSG q{};
    // The filters are all zero, so a message for any window of this queue would be found. False
    // means nothing at all was posted.
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(wmQuitThreadTest, PostsQuitToTheFirstWindowAfterTheWrappers) {
    wWindow first(1), second(1);
    HWND hwnd = Make(first);
    Make(second);
    wmQuitThread(thread, &thread->firstWindow, 1, 1);
    // The quit message is addressed to the window and not to the queue as a whole, which the
    // second check with handle 0 confirms.
    EXPECT_TRUE(TakePosted(hwnd, WM_QUIT));
    EXPECT_FALSE(TakePosted(0, WM_QUIT));

    // This chain starts directly at an ordinary window, with no wrappers in front. The first
    // window must still be the one to get the message.
    wWindow* head = &first;
    wmQuitThread(thread, &head, 1, 0);
    EXPECT_TRUE(TakePosted(hwnd, WM_QUIT));
}

TEST_F(wmQuitThreadTest, ThreadEndFreesItsClassList) {
    // The records are not kept in variables: the constructor links them into the thread's list,
    // and the call with 2 as its third argument is what deletes them.
    new wWindowClass("TsrFirst", 0);
    new wWindowClass("TsrSecond", 0);
    ASSERT_EQ(WPCONTROLREGISTERED("TsrSecond"), 1u);
    wmQuitThread(thread, &thread->firstWindow, 2, 0);
    EXPECT_EQ(thread->windowClasses, nullptr);
    EXPECT_EQ(WPCONTROLREGISTERED("TsrFirst"), 0u);
    EXPECT_EQ(WPCONTROLREGISTERED("TsrSecond"), 0u);
}

// ---- wWindowClass, WPCONTROLREGISTERED, IsWindowClass -------------------------------

using wWindowClassTest = WindowTest;

// A class name is stored with at most 19 characters. The long one has 24, so it becomes
// "TsrClassNameOfMoreT", and it is under that name that the later lookup finds it.
TEST_F(wWindowClassTest, RecordsJoinTheThreadsListInOrder) {
    const char* longName = "TsrClassNameOfMoreThan19";
    auto* first = new wWindowClass("TsrShort", 0x4);
    auto* second = new wWindowClass(longName, 0);
    // The window layer's own class comes first.
    ASSERT_NE(thread->windowClasses, nullptr);
    EXPECT_STREQ(thread->windowClasses->Name(), "IMAGEBUTTON");
    ASSERT_EQ(thread->windowClasses->Next(), first);
    EXPECT_EQ(first->Next(), second);
    EXPECT_EQ(second->Next(), nullptr);
    EXPECT_EQ(std::strlen(second->Name()), 19u);
    EXPECT_EQ(std::strncmp(second->Name(), longName, 19), 0);

    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab, tsr::Psz("TsrShort"), &info));
    EXPECT_EQ(info.pfnWindowProc, WindowClassWinProc);
    EXPECT_EQ(info.cbWindowData, 20u);
    EXPECT_EQ(info.flClassStyle, 0x4u);

    EXPECT_EQ(WPCONTROLREGISTERED("TsrShort"), 1u);
    // A match needs the whole stored name. A shorter prefix fails, and so does the uncut long
    // name, because what was stored is the 19-character form.
    EXPECT_EQ(WPCONTROLREGISTERED("TsrShor"), 0u);
    EXPECT_EQ(WPCONTROLREGISTERED(longName), 0u);
    EXPECT_EQ(WPCONTROLREGISTERED(std::string(longName, 19).c_str()), 1u);
    EXPECT_EQ(WPCONTROLREGISTERED(nullptr), 0u);

    // Deleting a record from the middle must join its neighbours, so the layer's own class now
    // leads straight to second. The class also stops counting as registered.
    delete first;
    EXPECT_EQ(thread->windowClasses->Next(), second);
    EXPECT_EQ(WPCONTROLREGISTERED("TsrShort"), 0u);
}

TEST(IsWindowClass, AtomsAndNames) {
    // A class can be given as a number packed into the pointer, here 3 in the low half under
    // 0xFFFF. Such a value is not an address and must not be read as text. It matches "#" followed
    // by the same decimal number, so "#03" fits, while "#" alone and "3" do not. Real names are
    // compared with regard to case, and null on either side gives 0.
    const char* button = reinterpret_cast<const char*>(uintptr_t{0xFFFF0003});
    struct Case {
        const char* cls;
        const char* name;
        unsigned long result;
    } cases[] = {
        {button, "#3", 1},         {button, "#03", 1},       {button, "#4", 0},
        {button, "#", 0},          {button, "button", 0},    {button, "3", 0},
        {"TsrName", "TsrName", 1}, {"TsrName", "TsrNam", 0}, {"TsrName", "tsrname", 0},
        {nullptr, "x", 0},         {"x", nullptr, 0},
    };
    for (const Case& c : cases) {
        // A null name is replaced before printing, since streaming a null char pointer is
        // undefined.
        EXPECT_EQ(IsWindowClass(c.cls, c.name), c.result) << (c.name ? c.name : "(null)");
    }
}

// ---- wpInitTessera ---------------------------------------------------------------------

TSR_CHILD(initTessera) {
    // Runs in a child process, where no application object or wrappers exist yet. Each failing
    // step has its own exit code, so the parent's failure message tells which one it was.
    HAB hab = WinInitialize(0);
    if (!hab || !WinCreateMsgQueue(hab, 0)) return 10;
    if (AppPointer() || pDesktopWindow) return 11;
    // The first call makes the application and answers this thread's object. A second call on the
    // same thread must answer the application pointer and register nothing again.
    void* made = wpInitTessera(hab);
    bThread* thread = bThread::WorkingThread();
    if (!made || made != thread) return 12;
    if (thread->AnchorBlock() != hab || !AppPointer()) return 13;
    if (!pDesktopWindow || thread->firstWindow != pDesktopWindow) return 14;
    if (wpInitTessera(hab) != AppPointer()) return 15;
    return 0;
}

TEST(wpInitTessera, CreatesTheApplicationAndRegistersTheThreadOnce) {
    pid_t pid = tsrtest::SpawnChild("initTessera");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(tsrtest::WaitChild(pid, 20000), 0);
}

// ---- Window objects of two threads ---------------------------------------------------

constexpr ULONG kAsk = WM_USER;        // answers mp1 + 1
// Posted and not sent, so the main thread is free to start its own rounds while the peer works on
// this message.
constexpr ULONG kStart = WM_USER + 1;  // sends the rounds to the peer, then kDone
constexpr ULONG kDone = WM_USER + 2;
constexpr uintptr_t kRounds = 300;
constexpr int kStack = 1 << 20;

// Counts the wrong answers of the peer.
int SendRounds(HWND to) {
    // Each answer must be its own question plus 1, so a reply that belongs to another round counts
    // as wrong. Round 0 expects 1, which also keeps a send that fails with 0 from passing as
    // correct.
    int wrong = 0;
    for (uintptr_t i = 0; i < kRounds; ++i)
        if (Reply(WinSendMsg(to, kAsk, MP(i), nullptr)) != i + 1) ++wrong;
    return wrong;
}

class Answering : public wWindow {
public:
    Answering() : wWindow(1) {}
    long Default(wMessage m) override {
        switch (m.msg) {
            case kAsk:
                return static_cast<long>(reinterpret_cast<uintptr_t>(m.mp1) + 1);
            case kStart:
                // The sends run inside the handling of kStart, so this thread has to answer
                // incoming kAsk messages while it is blocked in a send of its own. kDone follows
                // after the last round.
                wrong += SendRounds(peer);
                WinPostMsg(peer, kDone, nullptr, nullptr);
                return 0;
            case kDone:
                done = true;
                return 0;
            default:
                return wWindow::Default(m);
        }
    }
    HWND Open() {
        return static_cast<HWND>(
            CreateWindow(pDesktopWindow, 1, wPointl(0, 0), wDimension(10, 10), 0));
    }
    HWND peer = 0;
    int wrong = 0;
    bool done = false;
};

class PeerThread : public bThread {
public:
    PeerThread() : bThread() {}
    long Run() override {
        // The window is built inside Run so that it belongs to the new thread, whose loop in Exec
        // serves it.
        Answering w;
        window = &w;
        hwnd = w.Open();
        // window and hwnd are set before the post. The main thread waits for it before reading
        // them, so they need no lock.
        ready.Post();
        Exec();
        // The count is saved before w goes out of scope. From then on the window member points to
        // a dead object and must not be used.
        wrong = w.wrong;
        return 0;
    }
    Answering* window = nullptr;
    HWND hwnd = 0;
    int wrong = 0;
    bEventSemaphore ready;
};

TSR_CHILD(crossSends) {
    HAB hab = WinInitialize(0);
    if (!hab || !WinCreateMsgQueue(hab, 0)) return 10;
    new bRegisterThread(hab);
    Answering mine;
    if (!mine.Open()) return 11;
    PeerThread peer;
    // The order matters: the wait happens only if the thread started, and the handle is tested
    // only after the peer has announced it. A handle of 0 means its window could not be made.
    if (peer.Init("peer", nullptr, bMessageQueue, kStack) != 0 || peer.ready.Wait(10000) != 0 ||
        !peer.hwnd)
        return 12;
    // Both peer handles are filled in before kStart is posted, because handling that message is
    // what makes the other thread read its own.
    mine.peer = peer.hwnd;
    peer.window->peer = mine.GetWindowHandle();
    // Both threads send at once: each answers the other's sends while it
    // waits for its own.
    WinPostMsg(peer.hwnd, kStart, nullptr, nullptr);
    int wrong = SendRounds(peer.hwnd);
    // The peer may still be in the middle of its rounds here, so this loop goes on answering until
    // kDone arrives.
    QMSG q{};
    while (!mine.done && WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    // Ending the peer's loop goes through the quit hook to its window.
    peer.Quit(0);
    // The peer writes its count at the end of Run, so the thread must have finished before that
    // count is added below.
    peer.Wait();
    if (!mine.done) return 13;
    return wrong + peer.wrong == 0 ? 0 : 14;
}

TEST(WindowThreads, TwoThreadsSendingToEachOtherDoNotDeadlock) {
    pid_t pid = tsrtest::SpawnChild("crossSends");
    ASSERT_GT(pid, 0);
    // The time limit turns a deadlock in the child into a failed test instead of a hanging one.
    EXPECT_EQ(tsrtest::WaitChild(pid, 30000), 0);
}

}  // namespace
