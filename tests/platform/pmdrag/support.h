// Helpers of the drag service's tests: drag items with string handles, a
// window on a thread of its own, and a watchdog that ends a drag which
// missed its bound.
#ifndef TESSERA_TEST_PMDRAG_SUPPORT_H
#define TESSERA_TEST_PMDRAG_SUPPORT_H

#include <os2/tsrstr.h>

#include <string>

#include "tests/platform/pmwin/recorder.h"

namespace dragtest {

// The text of a string handle, or "<bad>" when it is not live.
inline std::string Text(HSTR hstr) {
    ULONG length = DrgQueryStrNameLen(hstr);
    std::string text(length + 1, '\0');
    if (DrgQueryStrName(hstr, length + 1, tsr::Psz(text.data())) != length) return "<bad>";
    text.resize(length);
    return text;
}

// A drag item whose type and RMF texts are string handles of its own.
class Item {
public:
    Item(const char* type, const char* rmf) {
        item_.hstrType = DrgAddStrHandle(tsr::Psz(type));
        item_.hstrRMF = DrgAddStrHandle(tsr::Psz(rmf));
    }
    ~Item() {
        DrgDeleteStrHandle(item_.hstrType);
        DrgDeleteStrHandle(item_.hstrRMF);
    }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    PDRAGITEM Get() { return &item_; }

private:
    DRAGITEM item_{};
};

// A visible recording window at (x, y) of size cx, cy on the desktop, owned
// by a thread of its own that runs its message loop until the object ends.
class WindowThread {
public:
    WindowThread(LONG x, LONG y, LONG cx, LONG cy)
        : thread_([this, x, y, cx, cy](HMQ) {
              HAB hab = tsr::win::threadState.hab;
              HWND hwnd =
                  WinCreateWindow(HWND_DESKTOP, tsr::Psz(pmtest::kRecorderClass), tsr::Psz(""),
                                  WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, 0, nullptr, nullptr);
              made_.set_value(hwnd);
              QMSG m;
              while (WinGetMsg(hab, &m, 0, 0, 0)) WinDispatchMsg(hab, &m);
          }) {
        std::future<HWND> made = made_.get_future();
        hwnd_ = pmtest::GetBounded(made, "a window on its own thread");
    }
    ~WindowThread() {
        WinPostQueueMsg(thread_.Hmq(), WM_QUIT, 0, 0);
        thread_.Join();
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND Hwnd() const { return hwnd_; }

private:
    std::promise<HWND> made_;
    HWND hwnd_ = 0;
    pmtest::QueueThread thread_;
};

// Posts WM_QUIT to a queue when it is not dismissed within the bound: a
// drag loop that missed its end then cancels instead of waiting for ever.
class Watchdog {
public:
    explicit Watchdog(HMQ hmq)
        : thread_([this, hmq] {
              if (dismissed_.wait_for(std::chrono::milliseconds(pmtest::kBoundMs)) !=
                  std::future_status::ready)
                  WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
          }) {}
    ~Watchdog() {
        dismiss_.set_value();
        thread_.Join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::promise<void> dismiss_;
    std::future<void> dismissed_ = dismiss_.get_future();
    pmtest::TestThread thread_;
};

}  // namespace dragtest

#endif
