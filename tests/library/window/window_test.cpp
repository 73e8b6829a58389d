// Window objects: binding to their platform windows, the thread's window
// chain, enumeration and the handler table.
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <string>

#include "child.h"
#include "winsupport.h"

using namespace wintest;

namespace {

using wWindowTest = WindowTest;

// Both directions of the binding are checked: the object knows its HWND, and the window's QWL_USER
// word holds the object. The handler values recorded during Create must equal the arguments of
// CreateWindow, so the object is already bound to its parent and owner when Create runs, not only
// after the call returns.
TEST_F(wWindowTest, CreateWindowBindsObjectAndHandleBothWays) {
    RecordingWindow parent, child;
    HWND hwndParent = Make(parent);
    ASSERT_NE(hwndParent, 0u);
    HWND hwnd = static_cast<HWND>(
        child.CreateWindow(&parent, 7, wPointl(3, 4), wDimension(30, 40), WS_VISIBLE));
    ASSERT_NE(hwnd, 0u);

    // After the call, handle and object lead to each other. The parent given is also the owner,
    // since CreateWindow takes no separate owner, and thread->createWindow must be null again so
    // that the next creation starts clean.
    EXPECT_EQ(child.GetWindowHandle(), hwnd);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &child);
    EXPECT_EQ(child.GetParentWindow(), &parent);
    EXPECT_EQ(child.GetOwnerWindow(), &parent);
    EXPECT_EQ(thread->createWindow, nullptr);
    EXPECT_STREQ(clName, "TesseraClient");

    // Guards the seen[0] accesses below, which would be undefined on an empty vector. Create must
    // be the very first message recorded, and its message names no window object.
    ASSERT_FALSE(child.seen.empty());
    EXPECT_EQ(child.seen[0].handler, "Create");
    EXPECT_EQ(child.seen[0].window, nullptr);
    EXPECT_EQ(child.createdId, 7);
    EXPECT_EQ(child.parentAtCreate, &parent);
    EXPECT_EQ(child.ownerAtCreate, &parent);
    EXPECT_EQ(child.createdAt, wPointl(3, 4));
    EXPECT_EQ(child.createdSize, wDimension(30, 40));
    EXPECT_EQ(child.createdStyle, WS_VISIBLE);
    // Make was called without a parent here, so it falls back to the desktop object.
    EXPECT_EQ(parent.parentAtCreate, pDesktopWindow);

    char cls[20] = {};
    WinQueryClassName(hwnd, sizeof cls, tsr::Psz(cls));
    EXPECT_STREQ(cls, "TesseraClient");
    char text[20] = {};
    WinQueryWindowText(hwnd, sizeof text, tsr::Psz(text));
    EXPECT_STREQ(text, "wWindow");
}

// A Create handler that answers 1 refuses the window. The platform then destroys the half-made
// window, which is why Destroy and Default follow Create in the record. CreateWindow must return
// 0, and neither the object's handle nor thread->createWindow may keep a trace of the attempt.
TEST_F(wWindowTest, CreateRefusedByTheHandlerFailsAndUnbinds) {
    RecordingWindow w;
    w.createReply = 1;
    EXPECT_EQ(Make(w), 0u);
    EXPECT_EQ(w.GetWindowHandle(), 0u);
    EXPECT_EQ(w.Handlers(), (std::vector<std::string>{"Create", "Destroy", "Default"}));
    EXPECT_EQ(thread->createWindow, nullptr);
}

// A null parent is caught before the platform is asked: no handler runs, and the reason is kept
// for MissingWindowSetup. That report outlives the failed call and changes with a later
// CreateWindow, as the second half shows.
TEST_F(wWindowTest, CreateWindowWithoutParentCreatesNothing) {
    RecordingWindow w;
    EXPECT_EQ(w.CreateWindow(nullptr, 1, wPointl(0, 0), wDimension(10, 10), 0), 0u);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(thread->createWindow, nullptr);
    EXPECT_EQ(MissingWindowSetup(), wSetupNoParentWindow);
    // The next call that finds every step done clears the report.
    ASSERT_NE(Make(w), 0u);
    EXPECT_EQ(MissingWindowSetup(), wSetupComplete);
}

// ---- A window program with one set-up step left out -----------------------------------

// A thread object for the running thread that never joins the window layer.
class PlainThread : public bThread {
public:
    PlainThread() : bThread(0, "plain") {}
    long Run() override { return 0; }
};

// Sets a window program up as it is written: anchor block and queue, the
// application object, the thread object that joins the window layer; then
// creates a top-level window.  args: the step left out, then the expected
// set-up report, platform error and whether a window bound to its object
// is made.  The exit code names the first expectation missed.
TSR_CHILD(windowSetup) {
    // The arguments are read with at(), so a short list throws instead of reading past its end.
    // Codes 10 and 11 mean the platform set-up failed; 20 to 23 mean window, report, platform
    // error and binding, in that order.
    const std::string& omit = args.at(0);
    HAB hab = WinInitialize(0);
    if (!hab) return 10;
    HMQ hmq = omit == "queue" ? 0 : WinCreateMsgQueue(hab, 0);
    if (omit != "queue" && !hmq) return 11;
    std::unique_ptr<bApp> app(omit == "app" ? nullptr : new bApp());
    std::unique_ptr<bThread> thread;
    // Kind 0 keeps this wrapper out of the thread's chain, and deleting such an object leaves its
    // window alone, so the desktop survives the end of this function. It is declared before w
    // because parent may point to it for as long as w exists.
    wWindow ownDesktop(0);
    ownDesktop.SetWindowHandle(HWND_DESKTOP);
    wWindow* parent = nullptr;
    // Each branch gives the thread a different amount of set-up. Only the last one constructs a
    // bRegisterThread; the PlainThread branches have a thread object but no desktop object from
    // the window layer.
    if (omit == "thread") {
        wmInitThread(hab, 1);  // the client class and the wrappers, but no thread object
    } else if (omit == "join") {
        thread.reset(new PlainThread());
    } else if (omit == "class") {
        thread.reset(new PlainThread());
        parent = &ownDesktop;  // a parent, but nobody registered the client class
    } else {
        thread.reset(new bRegisterThread(hab));
    }
    // The class case already has its own parent and the parent case must keep null, so neither
    // asks for the desktop object.
    if (!parent && omit != "parent") parent = GetDesktopWindow();
    // Reading the last error also resets it. Without this call an error left by the set-up above
    // would be taken for one of CreateWindow.
    WinGetLastError(hab);

    wWindow w(1);
    HWND hwnd =
        static_cast<HWND>(w.CreateWindow(parent, 1, wPointl(0, 0), wDimension(20, 20), WS_VISIBLE));
    ERRORID error = WinGetLastError(hab);
    // The binding has to be sampled now, because DestroyWindow below clears the object's handle.
    bool bound =
        hwnd != 0 && w.GetWindowHandle() == hwnd && WinQueryWindowPtr(hwnd, QWL_USER) == &w;
    if ((hwnd != 0) != (args.at(3) == "window")) return 20;
    if (MissingWindowSetup() != std::stoul(args.at(1))) return 21;
    // ERRORIDERROR drops the severity and keeps the error number, so it can be compared with the
    // plain PMERR value. Base 16 matches the %x with which the parent process writes the argument.
    if (ERRORIDERROR(error) != std::stoul(args.at(2), nullptr, 16)) return 22;
    if (hwnd != 0 && !bound) return 23;
    if (hwnd) w.DestroyWindow();
    wmUnInitThread();
    return 0;
}

// Runs the child once for each row, each time in a process of its own, so no set-up can leave
// anything behind for the next. A step of the window layer shows in the report with platform error
// 0; a missing queue or class leaves the report complete and shows as a PMERR value instead.
TEST(WindowSetup, EachMissingStepIsNamed) {
    struct Case {
        const char* omit;
        wWindowSetup setup;
        ULONG error;
        bool window;
    } cases[] = {
        {"nothing", wSetupComplete, 0, true},
        {"queue", wSetupComplete, PMERR_NO_MSG_QUEUE, false},
        {"thread", wSetupNoThreadObject, 0, false},
        {"join", wSetupNoDesktopWindow, 0, false},
        {"class", wSetupComplete, PMERR_INVALID_CLASS, false},
        {"parent", wSetupNoParentWindow, 0, false},
        // Windows do not need the application object.
        {"app", wSetupComplete, 0, true},
    };
    for (const Case& c : cases) {
        char error[16];
        std::snprintf(error, sizeof error, "%x", static_cast<unsigned>(c.error));
        // The order must match args in the child: step left out, report as a decimal number, error
        // in hex, and window or none.
        pid_t pid = tsrtest::SpawnChild(
            "windowSetup", {c.omit, std::to_string(c.setup), error, c.window ? "window" : "none"});
        // Without a process there is nothing to wait for, so this ends the test; a wrong exit code
        // below only fails its own row. An exit code of 22, say, means the platform error
        // differed.
        ASSERT_GT(pid, 0);
        EXPECT_EQ(tsrtest::WaitChild(pid, 20000), 0) << "without " << c.omit;
    }
}

// The chain starts with the desktop and object windows, and each new chained object is appended at
// the tail. Objects are removed from the middle, the tail and then the rest, because each position
// touches different links.
TEST_F(wWindowTest, ChainKeepsConstructionOrderAndUnlinksOnDelete) {
    auto chain = [this] {
        std::vector<wWindow*> objects;
        for (wWindow* w = thread->firstWindow; w; w = w->NextWindow()) objects.push_back(w);
        return objects;
    };
    auto* a = new wWindow(1);
    auto* b = new wWindow(1);
    auto* c = new wWindow(1);
    wWindow unchained(0);
    EXPECT_EQ(unchained.GetKindFlags(), wWindow::kindUnchained);
    EXPECT_EQ(a->GetKindFlags(), 0u);
    EXPECT_EQ(chain(), (std::vector<wWindow*>{pDesktopWindow, pObjectWindow, a, b, c}));

    delete b;
    EXPECT_EQ(chain(), (std::vector<wWindow*>{pDesktopWindow, pObjectWindow, a, c}));
    // Removing the tail must move lastWindow back to a. If it still pointed to c, linking d would
    // write into a deleted object.
    delete c;
    EXPECT_EQ(thread->lastWindow, a);
    auto* d = new wWindow(1);
    EXPECT_EQ(chain(), (std::vector<wWindow*>{pDesktopWindow, pObjectWindow, a, d}));
    // The test's own objects go before wmUnInitThread, which then has only the desktop and object
    // windows to take off the chain.
    delete a;
    delete d;
    wmUnInitThread();
    EXPECT_EQ(thread->firstWindow, nullptr);
    EXPECT_EQ(thread->lastWindow, nullptr);
}

// Deleting a chained object takes its platform window with it, while an object of kind 0 only
// borrows a handle. The second half therefore makes a window directly through the platform and
// wraps it.
TEST_F(wWindowTest, DeletingAnOrdinaryObjectDestroysItsWindow) {
    auto* w = new wWindow(1);
    HWND hwnd = Make(*w);
    ASSERT_NE(hwnd, 0u);
    delete w;
    EXPECT_FALSE(WinIsWindow(hab, hwnd));

    // An object outside the chain leaves its window alone.
    HWND plain = WinCreateWindow(HWND_DESKTOP, tsr::Psz(szTesseraClass), tsr::Psz(""), 0, 0, 0, 10,
                                 10, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(plain, 0u);
    auto* wrapper = new wWindow(0);
    wrapper->SetWindowHandle(plain);
    delete wrapper;
    EXPECT_TRUE(WinIsWindow(hab, plain));
    // The wrapper did not destroy this window, so the test has to.
    WinDestroyWindow(plain);
}

// Only the parent is destroyed by the test; the platform destroys the child along with it. Both
// objects must lose their handles, or a later call through child would use the handle of a window
// that no longer exists.
TEST_F(wWindowTest, DestroyedWindowLeavesTheObjectWithoutHandle) {
    RecordingWindow parent, child;
    Make(parent);
    ASSERT_NE(Make(child, &parent, 2), 0u);
    // Drops the messages of creation, so the lists below hold only what the destruction caused.
    parent.Forget();
    child.Forget();
    EXPECT_EQ(parent.DestroyWindow(), 1);
    EXPECT_EQ(parent.GetWindowHandle(), 0u);
    EXPECT_EQ(child.GetWindowHandle(), 0u);
    EXPECT_EQ(parent.Handlers(), (std::vector<std::string>{"Destroy", "Default"}));
    EXPECT_EQ(child.Handlers(), (std::vector<std::string>{"Destroy", "Default"}));
}

// A mask of 0 walks the whole chain, the desktop and the window itself included. With kindControl
// only control is found, although other carries the same flag, because other is not a child of
// parent.
TEST_F(wWindowTest, EnumChildWindowsByMask) {
    wWindow parent(1), first(1), other(1), control(1), grandchild(1);
    Make(parent);
    Make(first, &parent, 1);
    Make(other);
    Make(control, &parent, 2);
    Make(grandchild, &first, 3);
    control.ChangeKindFlags(wWindow::kindControl, 1);
    other.ChangeKindFlags(wWindow::kindControl, 1);

    auto walk = [&parent](unsigned long mask) {
        std::vector<wWindow*> found;
        // The position of the walk is kept in parent between the calls: EnumChildWindows sets the
        // mask and start, and NextChildWindow returns null at the end. Two walks over the same
        // object cannot be interleaved.
        parent.EnumChildWindows(mask);
        while (wWindow* w = parent.NextChildWindow()) found.push_back(w);
        return found;
    };
    EXPECT_EQ(walk(0), (std::vector<wWindow*>{pDesktopWindow, pObjectWindow, &parent, &first,
                                              &other, &control, &grandchild}));
    EXPECT_EQ(walk(wWindow::kindControl), (std::vector<wWindow*>{&control}));
    // A mask with a bit that selects no kind behaves like 0 and gives the whole chain.
    EXPECT_EQ(walk(0x40000000), walk(0));
    EXPECT_TRUE(walk(wWindow::kindDesktop).empty());
    // After the end the walk starts again at the head.
    walk(0);
    EXPECT_EQ(parent.NextChildWindow(), pDesktopWindow);
}

// Range registration is not undone on failure: ids before the refused one stay registered and ids
// after it are never tried.
TEST_F(wWindowTest, AddMessageHandlerOverRangeStopsAtTheFirstRefusal) {
    RecordingWindow w;
    Listener listener;
    // Removing from a window without a table answers 0 and does not create the table; the first
    // AddMessageHandler does.
    EXPECT_EQ(w.RemoveMessageHandler(WM_CONTROL, 11), 0u);
    EXPECT_EQ(w.GetDispatchTable(), nullptr);
    ASSERT_EQ(w.AddMessageHandler(&listener, ListenerHandler(), WM_CONTROL, 11), 1u);

    // Id 10 is free and gets added, 11 is already taken and refuses, so the call answers 0 and 12
    // is not reached.
    EXPECT_EQ(w.AddMessageHandler(&listener, ListenerHandler(), WM_CONTROL, 10, 12), 0u);
    wDispatchTable* table = w.GetDispatchTable();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->Lookup(WM_CONTROL, 10), nullptr);
    EXPECT_EQ(table->Lookup(WM_CONTROL, 12), nullptr);

    // A range whose end lies before its start is empty: it succeeds and registers nothing.
    EXPECT_EQ(w.AddMessageHandler(&listener, ListenerHandler(), WM_COMMAND, 5, 4), 1u);
    EXPECT_EQ(table->Lookup(WM_COMMAND, 5), nullptr);
    // 0xFFFF is the largest 16-bit id. A loop that counts in 16 bits while id <= last would wrap
    // to 0 and never end here.
    EXPECT_EQ(w.AddMessageHandler(&listener, ListenerHandler(), WM_COMMAND, 0xFFFE, 0xFFFF), 1u);
    EXPECT_NE(table->Lookup(WM_COMMAND, 0xFFFF), nullptr);

    EXPECT_EQ(w.RemoveMessageHandler(WM_CONTROL, 10), 1u);
    EXPECT_EQ(w.RemoveMessageHandler(WM_CONTROL, 10), 0u);
    EXPECT_EQ(table->Lookup(WM_CONTROL, 10), nullptr);
    EXPECT_NE(table->Lookup(WM_CONTROL, 11), nullptr);
}

// The handler is passed as wMsgHandlerArg, a second type for the same member pointer; bit_cast
// compiles only if both have the same size. Id 0 registers it for the message whatever its id, so
// mp1 of 5 still finds it. The 77 is the listener's answer, and w's own handlers see nothing.
TEST_F(wWindowTest, HandlerGivenInTheArgumentFormIsCalledWithTheMessage) {
    RecordingWindow w;
    HWND hwnd = Make(w);
    Listener listener;
    auto asArgument = std::bit_cast<wMsgHandlerArg>(ListenerHandler());
    ASSERT_EQ(w.AddMessageHandler(&listener, asArgument, WM_USER + 1, 0), 1u);
    w.Forget();
    EXPECT_EQ(Reply(WinSendMsg(hwnd, WM_USER + 1, MP(5), MP(6))), 77u);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].mp1, MP(5));
    EXPECT_EQ(listener.seen[0].mp2, MP(6));
    EXPECT_TRUE(w.seen.empty());
}

TEST_F(wWindowTest, ShowAndHide) {
    RecordingWindow w;
    HWND hwnd =
        static_cast<HWND>(w.CreateWindow(pDesktopWindow, 1, wPointl(0, 0), wDimension(20, 20), 0));
    ASSERT_NE(hwnd, 0u);
    EXPECT_FALSE(WinIsWindowVisible(hwnd));
    EXPECT_EQ(w.Show(), 1);
    EXPECT_TRUE(WinIsWindowVisible(hwnd));
    EXPECT_EQ(w.Show(), 1);  // visible: updated instead
    EXPECT_EQ(w.Hide(), 1);
    EXPECT_FALSE(WinIsWindowVisible(hwnd));
}

// Points are converted in place. The child's origin lies at (10 + 10, 20 + 20) on the desktop, so
// (0, 0) becomes (20, 40) and (5, 6) becomes (25, 46).
TEST_F(wWindowTest, ConvertWindowPointBetweenWindows) {
    wWindow parent(1), child(1);
    Make(parent);             // at (10, 20) on the desktop
    Make(child, &parent, 2);  // at (10, 20) in parent
    wPointl points[2] = {wPointl(0, 0), wPointl(5, 6)};
    EXPECT_EQ(child.ConvertWindowPoint(points, pDesktopWindow, 2), 1);
    EXPECT_EQ(points[0], wPointl(20, 40));
    EXPECT_EQ(points[1], wPointl(25, 46));
    // The count of 1 converts only points[0], from (20, 40) back to (10, 20) in parent.
    EXPECT_EQ(pDesktopWindow->ConvertWindowPoint(points, &parent, 1), 1);
    EXPECT_EQ(points[0], wPointl(10, 20));
    EXPECT_EQ(child.ConvertWindowPoint(points, nullptr, 1), 0);
}

}  // namespace
