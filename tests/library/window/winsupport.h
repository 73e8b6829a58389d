// Window object tests: a fixture that gives the test's thread an anchor
// block, a queue and a registered thread object (with the desktop and object
// window wrappers), and a window object that records its handlers.
#ifndef TESSERA_TEST_WINSUPPORT_H
#define TESSERA_TEST_WINSUPPORT_H

#include <os2/pmwin.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wintest {

// One handler call as a window object saw it.
struct Seen {
    std::string handler;
    uint32_t msg;
    uintptr_t mp1;
    uintptr_t mp2;
    uint16_t flags;
    wWindow* window;
    long extra;  // button * 16 + action, the semaphore number, the paint handle
};

#define TSR_RECORDED(Handler, Type) \
    long Handler(Type m) override { \
        note(#Handler, m);          \
        return wWindow::Handler(m); \
    }

class RecordingWindow : public wWindow {
public:
    explicit RecordingWindow(unsigned long chained = 1) : wWindow(chained) {}
    ~RecordingWindow() override {
        // The window goes while this object can still record its WM_DESTROY.
        if (GetWindowHandle() && !(GetKindFlags() & kindUnchained)) DestroyWindow();
    }

    // The names of the handlers called, in order.
    std::vector<std::string> Handlers() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) names.push_back(s.handler);
        return names;
    }
    void Forget() { seen.clear(); }

    long Create(wCreateMsg m) override {
        note("Create", m);
        createdId = m.GetId();
        createdStyle = m.GetStyle();
        createdAt = m.GetPosition();
        createdSize = m.GetSize();
        parentAtCreate = m.GetParentWindow();
        ownerAtCreate = m.GetOwnerWindow();
        return createReply;
    }
    long Close(wMessage m) override {
        note("Close", m);
        return closeDefault ? wWindow::Close(m) : closeReply;
    }
    long ButtonClick(wButtonClickMsg m) override {
        note("ButtonClick", m, m.button * 16 + m.action);
        return wWindow::ButtonClick(m);
    }
    long SemSignal(wSemaphoreMsg m) override {
        note("SemSignal", m, m.semaphore);
        return wWindow::SemSignal(m);
    }
    void Paint() override {
        note("Paint", wMessage(), static_cast<long>(GetPaintHandle()));
        paintArea = GetUpdateRectangle();
    }
    long Default(wMessage m) override {
        note("Default", m);
        return wWindow::Default(m);
    }
    TSR_RECORDED(Destroy, wMessage)
    TSR_RECORDED(InitDlg, wInitDlgMsg)
    TSR_RECORDED(MenuCommand, wCommandMsg)
    TSR_RECORDED(PushButtonCommand, wCommandMsg)
    TSR_RECORDED(Control, wControlMsg)
    TSR_RECORDED(Size, wSizeMsg)
    TSR_RECORDED(Move, wMessage)
    TSR_RECORDED(TimeOut, wTimerMsg)
    TSR_RECORDED(Activate, wActivateMsg)
    TSR_RECORDED(MouseMove, wMouseMoveMsg)
    TSR_RECORDED(ScrollBarChange, wScrollBarMsg)
    TSR_RECORDED(SaveApplication, wMessage)
    TSR_RECORDED(KeyStroke, wKeyStrokeMsg)
    TSR_RECORDED(FocusChange, wFocusChangeMsg)
    TSR_RECORDED(Help, wIPFHelpMsg)

    std::vector<Seen> seen;
    long createReply = 0;
    bool closeDefault = true;
    long closeReply = 0;
    // What the creation record held (it lives only during WM_CREATE).
    unsigned short createdId = 0;
    unsigned long createdStyle = 0;
    wPointl createdAt;
    wDimension createdSize;
    wWindow* parentAtCreate = nullptr;
    wWindow* ownerAtCreate = nullptr;
    wRectl paintArea;

private:
    void note(const char* handler, const wMessage& m, long extra = 0) {
        seen.push_back({handler, m.msg, reinterpret_cast<uintptr_t>(m.mp1),
                        reinterpret_cast<uintptr_t>(m.mp2), m.flags, m.window, extra});
    }
};

#undef TSR_RECORDED

// A listener whose handler a dispatch table calls.
class Listener : public bEventListener {
public:
    long OnMessage(wMessage m) {
        seen.push_back(m);
        return reply;
    }
    std::vector<wMessage> seen;
    long reply = 77;
};

inline wMsgHandler ListenerHandler() { return static_cast<wMsgHandler>(&Listener::OnMessage); }

inline void* MP(uintptr_t value) { return reinterpret_cast<void*>(value); }

inline uintptr_t Reply(void* reply) { return reinterpret_cast<uintptr_t>(reply); }

// The test's thread with an anchor block, a queue and a registered thread
// object; the desktop and object wrappers exist while a test runs.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        thread = new bRegisterThread(hab);
        ASSERT_EQ(bThread::WorkingThread(), thread);
        ASSERT_NE(pDesktopWindow, nullptr);
    }
    void TearDown() override {
        wmUnInitThread();
        if (thread) wmQuitThread(thread, &thread->firstWindow, 2, 0);
        delete thread;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // A visible client window of w, child of parent (the desktop wrapper
    // when null), 100 x 50 at (10, 20).
    HWND Make(wWindow& w, wWindow* parent = nullptr, unsigned short id = 1) {
        return static_cast<HWND>(w.CreateWindow(parent ? parent : pDesktopWindow, id,
                                                wPointl(10, 20), wDimension(100, 50), WS_VISIBLE));
    }

    // Takes a posted msg for hwnd from the queue; false when there is none.
    bool TakePosted(HWND hwnd, ULONG msg) {
        QMSG q{};
        return WinPeekMsg(hab, &q, hwnd, msg, msg, PM_REMOVE);
    }

    HAB hab = 0;
    HMQ hmq = 0;
    bThread* thread = nullptr;
};

}  // namespace wintest

#endif
