// Windows whose procedure records every message it receives, so that a test
// can compare the sequence a call produces with the expected table.
#ifndef TESSERA_TEST_PMWIN_RECORDER_H
#define TESSERA_TEST_PMWIN_RECORDER_H

#include <os2/tsrstr.h>

#include <map>
#include <mutex>
#include <ostream>
#include <vector>

#include "support.h"

namespace pmtest {

// One message as a window procedure saw it.  The parameters are kept as
// 32-bit values; WM_CREATE keeps its creation record apart.
struct Seen {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{hwnd 0x" << std::hex << seen.hwnd << ", msg 0x" << seen.msg << ", mp1 0x"
               << seen.mp1 << ", mp2 0x" << seen.mp2 << std::dec << "}";
}

// What every recording window of the process saw, and the replies it gives.
class Recorder {
public:
    static Recorder& Get() {
        static Recorder recorder;
        return recorder;
    }

    static MRESULT EXPENTRY Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return Get().Receive(hwnd, msg, mp1, mp2);
    }

    void Clear() {
        std::lock_guard<std::mutex> hold(lock_);
        seen_.clear();
        replies_.clear();
        creates_.clear();
    }
    // The reply to msg from now on (WinDefWindowProc's otherwise).
    void Reply(ULONG msg, ULONG reply) {
        std::lock_guard<std::mutex> hold(lock_);
        replies_[msg] = reply;
    }
    std::vector<Seen> Take() {
        std::lock_guard<std::mutex> hold(lock_);
        std::vector<Seen> taken;
        taken.swap(seen_);
        return taken;
    }
    std::vector<CREATESTRUCT> Creates() {
        std::lock_guard<std::mutex> hold(lock_);
        return creates_;
    }

private:
    MRESULT Receive(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        bool replied = false;
        ULONG reply = 0;
        {
            std::lock_guard<std::mutex> hold(lock_);
            ULONG p2 = LONGFROMMP(mp2);
            if (msg == WM_CREATE) {
                creates_.push_back(*static_cast<CREATESTRUCT*>(mp2));
                p2 = 0;
            }
            seen_.push_back(Seen{hwnd, msg, LONGFROMMP(mp1), p2});
            auto found = replies_.find(msg);
            if (found != replies_.end()) {
                replied = true;
                reply = found->second;
            }
        }
        return replied ? MRFROMLONG(reply) : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    std::mutex lock_;
    std::vector<Seen> seen_;
    std::map<ULONG, ULONG> replies_;
    std::vector<CREATESTRUCT> creates_;
};

inline constexpr const char* kRecorderClass = "TestRecorder";
inline constexpr ULONG kRecorderWords = 12;

// The test's thread with a queue, the recording class registered, and a
// clean record.
class WindowTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz(kRecorderClass), Recorder::Proc, CS_MOVENOTIFY,
                                     kRecorderWords));
        Recorder::Get().Clear();
    }
    void TearDown() override {
        Recorder::Get().Clear();
        QueueTest::TearDown();
    }

    // A recording window; the messages of its creation are dropped.
    HWND Make(HWND parent, ULONG id = 0, ULONG style = 0, LONG x = 0, LONG y = 0, LONG cx = 0,
              LONG cy = 0) {
        HWND hwnd = WinCreateWindow(parent, tsr::Psz(kRecorderClass), tsr::Psz(""), style, x, y, cx,
                                    cy, parent, HWND_TOP, id, nullptr, nullptr);
        Recorder::Get().Take();
        return hwnd;
    }

    std::vector<Seen> Taken() { return Recorder::Get().Take(); }
};

}  // namespace pmtest

#endif
