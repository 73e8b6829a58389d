// Message values, their typed views and the keyboard options.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

// Decodes raw message parameters into typed values: control ids, creation data, semaphore numbers,
// mouse button actions and keystrokes. The GetId and IsControl of wMessage look the message up in
// this table through controlIndex, and isCommand relies on positions 1 and 2, so entries may be
// added before the closing 0 but those two must keep their places. SetOptions differs from the
// other methods in that it rewrites the message's own parameters.
extern "C" const unsigned long ctrlmsg[] = {WM_CONTROL,        WM_COMMAND,     WM_SYSCOMMAND,
                                            WM_CONTROLPOINTER, WM_HSCROLL,     WM_VSCROLL,
                                            WM_DRAWITEM,       WM_MEASUREITEM, 0};

namespace {

// Position of msg in ctrlmsg, or -1.
int controlIndex(uint32_t msg) {
    for (int i = 0; ctrlmsg[i] != 0; ++i)
        if (ctrlmsg[i] == msg) return i;
    return -1;
}

bool isCommand(int index) { return index == 1 || index == 2; }

// The result may be null, so the getters test it before reading a field and fall back to 0 or an
// empty string.
const CREATESTRUCT* record(const wCreateMsg& m) { return static_cast<const CREATESTRUCT*>(m.mp2); }

bString copyText(const char* text) { return bString(text ? text : ""); }

struct ButtonAction {
    uint32_t msg;
    uint16_t button;
    uint16_t action;
};

constexpr ButtonAction buttonActions[] = {
    {WM_BUTTON1DOWN, 1, 1},  {WM_BUTTON1UP, 1, 0},    {WM_BUTTON1DBLCLK, 1, 2},
    {WM_BUTTON2DOWN, 2, 1},  {WM_BUTTON2UP, 2, 0},    {WM_BUTTON2DBLCLK, 2, 2},
    {WM_BUTTON3DOWN, 3, 1},  {WM_BUTTON3UP, 3, 0},    {WM_BUTTON3DBLCLK, 3, 2},
    {WM_BUTTON1CLICK, 1, 3}, {WM_BUTTON2CLICK, 2, 3}, {WM_BUTTON3CLICK, 3, 3},
};

bool isDigit(uint16_t c) { return c >= '0' && c <= '9'; }

}  // namespace

unsigned short wMessage::GetId() const { return controlIndex(msg) >= 0 ? Low(mp1) : 0; }

int wMessage::IsControl() const {
    int index = controlIndex(msg);
    if (index < 0) return 0;
    // Low(mp2) is the source of the command: push buttons pass, while menu and accelerator
    // commands have higher codes and give 0.
    if (isCommand(index)) return Low(mp2) <= CMDSRC_PUSHBUTTON;
    return 1;
}

unsigned short wCreateMsg::GetId() const {
    const CREATESTRUCT* r = record(*this);
    return r ? static_cast<unsigned short>(r->id) : 0;
}

unsigned long wCreateMsg::GetStyle() const {
    const CREATESTRUCT* r = record(*this);
    return r ? r->flStyle : 0;
}

bString wCreateMsg::GetWindowText() const {
    const CREATESTRUCT* r = record(*this);
    return copyText(r ? tsr::Chars(r->pszText) : nullptr);
}

bString wCreateMsg::GetClassName() const {
    const CREATESTRUCT* r = record(*this);
    return copyText(r ? tsr::Chars(r->pszClass) : nullptr);
}

// Numbers the semaphores from 1: WM_SEM1 gives 1, WM_SEM1 + 2 gives 3.
wSemaphoreMsg::wSemaphoreMsg(unsigned long msg, void* mp1, void* mp2, wWindow* window)
    : wMessage(msg, mp1, mp2, window), semaphore(static_cast<uint16_t>(msg - (WM_SEM1 - 1))) {}

// A message that is not in buttonActions leaves both fields 0. Action 0 also stands for a button
// going up, so button 0 is what marks the unknown message.
wButtonClickMsg::wButtonClickMsg(unsigned long msg, void* mp1, void* mp2, wWindow* window)
    : wMessage(msg, mp1, mp2, window), button(0), action(0) {
    for (const ButtonAction& b : buttonActions)
        if (b.msg == msg) {
            button = b.button;
            action = b.action;
        }
}

// Keeps the bits above the low 16, which hold the repeat count and scan code in mp1 and the
// virtual key in mp2.
void wKeyStrokeMsg::setLow(void*& mp, uint16_t value) {
    uintptr_t bits = reinterpret_cast<uintptr_t>(mp);
    bits = (bits & ~static_cast<uintptr_t>(0xFFFF)) | value;
    mp = reinterpret_cast<void*>(bits);
}

void wKeyStrokeMsg::SetOptions(unsigned short options) {
    uint16_t fl = KeyFlags();
    uint16_t ch = Character();
    if (options & 1) {
        bool numLock = WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1;
        bool both = (fl & (KC_VIRTUALKEY | KC_CHAR)) == (KC_VIRTUALKEY | KC_CHAR);
        // Digits need Num Lock and both flags; a full stop loses KC_VIRTUALKEY regardless.
        if ((numLock && both && isDigit(ch)) || ch == '.')
            fl &= static_cast<uint16_t>(~KC_VIRTUALKEY);
    }
    // Tests fl as the step above left it. Ctrl with 'c' (0x63) becomes character 0x63 & 0x1F = 3.
    if ((options & 2) && !(fl & (KC_CHAR | KC_VIRTUALKEY | KC_KEYUP)) && (fl & KC_CTRL) &&
        ch != 0) {
        fl |= KC_CHAR;
        ch &= 0x1F;
    }
    setLow(mp1, fl);
    setLow(mp2, ch);
}
