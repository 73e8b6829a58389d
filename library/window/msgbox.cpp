// Message boxes, and the standard reports of the window system's last error.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/conditions.h>
#include <tessera/thread.h>
#include <tessera/window.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

HWND HandleOf(wWindow* window) { return window ? static_cast<HWND>(window->GetWindowHandle()) : 0; }

// The anchor block of the calling thread's thread object, 0 without one.
HAB CallerAnchorBlock() {
    bThread* thread = bThread::WorkingThread();
    return thread ? static_cast<HAB>(thread->AnchorBlock()) : 0;
}

// The short report: the error code in a warning box owned by owner.
void ShowWarning(HWND owner, unsigned code) {
    char text[32];
    std::snprintf(text, sizeof text, "    WinError: %x", code);
    WinMessageBox(HWND_DESKTOP, owner, tsr::Psz(text), nullptr, 100, MB_OK | MB_WARNING);
}

// What an error information block tells beyond the error id: its first
// message text and, for a failed base service, that service's return code.
struct ErrorDetails {
    const char* message = "";
    short baseRc = 0;
};

ErrorDetails DetailsOf(const ERRINFO* info, unsigned code) {
    ErrorDetails details;
    if (!info) return details;
    const char* base = reinterpret_cast<const char*>(info);
    if (info->cDetailLevel > 0) {
        ULONG textAt = 0;
        std::memcpy(&textAt, base + info->offaoffszMsg, sizeof textAt);
        details.message = base + textAt;
    }
    if (code == PMERR_BASE_ERROR)
        std::memcpy(&details.baseRc, base + info->offBinaryData, sizeof details.baseRc);
    return details;
}

// The detailed report: code, severity and its name, the base service's
// return code and the message text, in an error box without an owner.
void ShowError(HAB hab, unsigned code, unsigned severity) {
    PERRINFO info = WinGetErrorInfo(hab);
    ErrorDetails details = DetailsOf(info, code);
    static constexpr char format[] = "%x/%x(%s)/%d/%s\n";
    const char* name = SeverityString(static_cast<unsigned short>(severity));
    int length =
        std::snprintf(nullptr, 0, format, code, severity, name, details.baseRc, details.message);
    std::unique_ptr<char[]> text(new (std::nothrow) char[length + 1]);
    if (text) {
        std::snprintf(text.get(), length + 1, format, code, severity, name, details.baseRc,
                      details.message);
        WinMessageBox(HWND_DESKTOP, 0, tsr::Psz(text.get()),
                      tsr::Psz("Error/Severity/OS2Rc/ErrMsg"), 1, MB_OK | MB_ERROR);
    }
    if (info) WinFreeErrorInfo(info);
}

}  // namespace

wMessageBox::wMessageBox(wWindow* owner, const char* text, const char* caption, unsigned long style,
                         unsigned short id)
    : result(static_cast<uint16_t>(WinMessageBox(HWND_DESKTOP, HandleOf(owner), tsr::Psz(text),
                                                 tsr::Psz(caption), id, style & 0xFFFF))) {}

wMessageBox::wMessageBox(wWindow* owner, wStdMsgBox kind) {
    HAB hab = CallerAnchorBlock();
    ERRORID error = WinGetLastError(hab);
    unsigned code = error & 0xFFFF;
    if (code == 0) return;
    if (kind == wStdMsgWarning) ShowWarning(HandleOf(owner), code);
    if (kind == wStdMsgError) ShowError(hab, code, error >> 16);
}
