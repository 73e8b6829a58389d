// Control object tests: the window fixture with an owner window, and a
// stand-in procedure for a control that records what it is sent and gives
// the replies a test sets.
#ifndef TESSERA_TEST_CONTROLSUPPORT_H
#define TESSERA_TEST_CONTROLSUPPORT_H

#include <tessera/controls.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/library/window/winsupport.h"

namespace controltest {

using namespace wintest;

inline const PCSZ kTestControlClass = reinterpret_cast<PCSZ>("TsrTestControl");

struct Sent {
    ULONG msg;
    uintptr_t mp1;
    uintptr_t mp2;
};

// What the stand-in procedure saw, and its replies by message.
struct ControlSpy {
    std::vector<Sent> sent;
    std::map<ULONG, uintptr_t> replies;
    PFNWP previous = nullptr;
    // Called while a message is handled (its parameters live only then).
    void (*inspect)(ULONG msg, void* mp1) = nullptr;
};

inline ControlSpy& Spy() {
    static ControlSpy spy;
    return spy;
}

inline void* SpyProc(HWND hwnd, ULONG msg, void* mp1, void* mp2) {
    ControlSpy& spy = Spy();
    spy.sent.push_back({msg, Reply(mp1), Reply(mp2)});
    if (spy.inspect) spy.inspect(msg, mp1);
    auto reply = spy.replies.find(msg);
    if (reply != spy.replies.end()) return MP(reply->second);
    return spy.previous ? spy.previous(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The test's thread with an owner window object.
class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        controltest::Spy() = ControlSpy();
        owner = new RecordingWindow;
        hwndOwner = Make(*owner);
        ASSERT_NE(hwndOwner, 0u);
        owner->Forget();
        ASSERT_TRUE(WinRegisterClass(hab, kTestControlClass, WinDefWindowProc, 0, 4));
    }
    void TearDown() override {
        delete owner;
        controltest::Spy() = ControlSpy();
        WindowTest::TearDown();
    }

    // Puts the stand-in procedure in front of the control's own.
    static void SpyOn(wControlWindow& control) {
        controltest::Spy().previous = WinSubclassWindow(control.GetWindowHandle(), SpyProc);
    }
    // The messages the control was sent with msg, in order.
    static std::vector<Sent> SentOf(ULONG msg) {
        std::vector<Sent> found;
        for (const Sent& s : controltest::Spy().sent)
            if (s.msg == msg) found.push_back(s);
        return found;
    }
    long SendOwner(ULONG msg, uintptr_t mp1, uintptr_t mp2) {
        return static_cast<long>(Reply(WinSendMsg(hwndOwner, msg, MP(mp1), MP(mp2))));
    }
    // A control of the test's own class (with a QWL_USER word) in the owner.
    HWND MakeControl(unsigned short id, const char* text = "") {
        return WinCreateWindow(hwndOwner, kTestControlClass, reinterpret_cast<PCSZ>(text), 0, 0, 0,
                               50, 20, hwndOwner, HWND_TOP, id, nullptr, nullptr);
    }
    // Whether the platform's class of hwnd keeps a QWL_USER word.
    bool HasUserWord(HWND hwnd) {
        char name[20] = {};
        WinQueryClassName(hwnd, sizeof name, reinterpret_cast<PCH>(name));
        CLASSINFO info{};
        if (name[0] == '#') {
            auto atom = static_cast<USHORT>(std::atoi(name + 1));
            WinQueryClassInfo(hab, WC_ATOM(atom), &info);
        } else {
            WinQueryClassInfo(hab, reinterpret_cast<PCSZ>(name), &info);
        }
        return info.cbWindowData >= 4;
    }
    // The owner's handlers called, without the Default their defaults call.
    std::vector<std::string> OwnerHandlers() const {
        std::vector<std::string> names;
        for (const Seen& s : owner->seen)
            if (s.handler != "Default") names.push_back(s.handler);
        return names;
    }
    static uintptr_t Pair(uintptr_t low, uintptr_t high) { return low | (high << 16); }

    RecordingWindow* owner = nullptr;
    HWND hwndOwner = 0;
};

}  // namespace controltest

#endif
