// A test program's own WinMessageBox, which the library's calls reach
// instead of the platform's: it records every call and answers a set reply
// at once (MBID_OK until a test sets another), or, with the reply 0, hands
// the call on to the platform, which shows the box.
// Include this header in one source file of a test program only.
#ifndef TESSERA_TEST_MSGBOXSPY_H
#define TESSERA_TEST_MSGBOXSPY_H

#include <os2/pmwin.h>
#include <os2/tsrstr.h>

#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace msgboxspy {

// One call as the platform would have seen it.
struct Call {
    HWND parent;
    HWND owner;
    std::string text;
    std::optional<std::string> caption;
    ULONG id;
    ULONG style;
};

struct State {
    std::mutex lock;
    std::vector<Call> calls;
    ULONG reply = MBID_OK;  // 0: the platform shows the box
};

inline State& Spy() {
    static State state;
    return state;
}

// Forgets the calls seen and answers reply from now on (0: the platform).
inline void Reset(ULONG reply) {
    std::lock_guard<std::mutex> hold(Spy().lock);
    Spy().calls.clear();
    Spy().reply = reply;
}

inline std::vector<Call> Calls() {
    std::lock_guard<std::mutex> hold(Spy().lock);
    return Spy().calls;
}

}  // namespace msgboxspy

extern "C" ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText,
                                        PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
    using Platform = ULONG (*)(HWND, HWND, PCSZ, PCSZ, ULONG, ULONG);
    ULONG reply = 0;
    {
        msgboxspy::State& spy = msgboxspy::Spy();
        std::lock_guard<std::mutex> hold(spy.lock);
        std::optional<std::string> caption;
        if (pszCaption) caption = tsr::Chars(pszCaption);
        spy.calls.push_back({hwndParent, hwndOwner, pszText ? tsr::Chars(pszText) : "", caption,
                             idWindow, flStyle});
        reply = spy.reply;
    }
    if (reply != 0) return reply;
    static Platform platform = reinterpret_cast<Platform>(dlsym(RTLD_NEXT, "WinMessageBox"));
    return platform ? platform(hwndParent, hwndOwner, pszText, pszCaption, idWindow, flStyle)
                    : MBID_ERROR;
}

#endif
