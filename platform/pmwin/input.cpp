// Keyboard state: the desktop's table of key states, one byte per virtual key.
#include "internal.h"

#include <array>
#include <cstring>
#include <mutex>

namespace {

struct KeyTable {
    std::mutex lock;
    std::array<BYTE, 256> state{};
};

constinit tsr::Immortal<KeyTable> keyTable;

KeyTable& Keys()
{
    return *keyTable;
}

}  // namespace

extern "C" {

LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey)
{
    if (hwndDesktop != HWND_DESKTOP || vkey < 0 || vkey > 255)
        return 0;
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    BYTE b = keys.state[static_cast<size_t>(vkey)];
    return (b & 0x01) | ((b & 0x80) ? 0x8000 : 0);
}

BOOL APIENTRY WinSetKeyboardStateTable(HWND hwndDesktop, PBYTE pKeyStateTable, BOOL fSet)
{
    if (hwndDesktop != HWND_DESKTOP || !pKeyStateTable)
        return FALSE;
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    if (fSet)
        std::memcpy(keys.state.data(), pKeyStateTable, keys.state.size());
    else
        std::memcpy(pKeyStateTable, keys.state.data(), keys.state.size());
    return TRUE;
}

}  // extern "C"
