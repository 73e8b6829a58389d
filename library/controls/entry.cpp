// Entry fields: their notifications, selection and editing messages.
#include <os2/pmwin.h>
#include <tessera/controls.h>

#include "controlmsgs.h"

using tsr::controls::Pair;

// Wraps a PM entry field in both directions. Notifications come in as reflected WM_CONTROL
// messages; Dispatch wraps each one and picks a handler by its code, and the handlers here pass it
// on through ReturnToOwner. In the other direction the editing methods send EM_ messages to the
// control. Selections are given as ranges whose upper end is included, while the control counts
// with an excluded end, so GetSelection and SetSelection convert between the two.
wEntry::wEntry(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
               unsigned long style)
    : wControlWindow(parent) {
    CreateControl(reinterpret_cast<const char*>(WC_ENTRYFIELD), id, pos, size, style, nullptr);
}

wEntry::wEntry(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wEntry::~wEntry() = default;

// Messages that are not reflected, or not WM_CONTROL, go to the base class. Codes without a
// handler are answered with 0.
long wEntry::Dispatch(wMessage m) {
    if (!(m.flags & wMsgReflected) || m.msg != WM_CONTROL) return wControlWindow::Dispatch(m);
    wControlMsg control(m);
    switch (control.NotifyCode()) {
        case EN_SETFOCUS:
            FocusGained(control);
            break;
        case EN_KILLFOCUS:
            FocusLost(control);
            break;
        case EN_CHANGE:
            Changed(control);
            break;
        case EN_SCROLL:
            Scroll(control);
            break;
        case EN_OVERFLOW:
            // This result is returned because the control uses the reply: a nonzero answer makes
            // it retry the insertion, for instance after the handler has raised the limit.
            return Overflow(control);
        case EN_INSERTMODETOGGLE:
            InsertModeToggle(control);
            break;
        default:
            break;
    }
    return 0;
}

long wEntry::Changed(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::InsertModeToggle(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::FocusGained(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::FocusLost(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::Overflow(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::Scroll(wControlMsg m) { return ReturnToOwner(m); }

long wEntry::IsModified() { return Send(EM_QUERYCHANGED); }

// A reply of 0x00050002 means start 2 and end 5 and becomes the range 2 to 4. A bare cursor at 3
// replies 3 and 3 and becomes 3 to 2.
wRange wEntry::GetSelection() {
    auto reply = static_cast<uintptr_t>(Send(EM_QUERYSEL));
    long first = static_cast<uint16_t>(reply);
    // The reply's end is exclusive; an empty selection ends before it starts.
    long last = static_cast<long>(static_cast<uint16_t>(reply >> 16)) - 1;
    return wRange(first, last);
}

// Adds back the 1 that GetSelection takes off: 2 to 4 is sent as 2 and 5. The empty range 3 to 2
// is sent as 3 and 3, so a range read earlier can be restored unchanged.
long wEntry::SetSelection(wRange r) {
    return Send(EM_SETSEL,
                Pair(static_cast<uint32_t>(r.lower), static_cast<uint32_t>(r.upper + 1)));
}

bString wEntry::GetSelectedText() {
    wRange selection = GetSelection();
    if (selection.upper < selection.lower) return bString();
    // Both ends are included, hence the + 1: the range 2 to 4 asks for 3 characters.
    return GetText().GetSubString(
        static_cast<unsigned long>(selection.lower),
        static_cast<unsigned long>(selection.upper - selection.lower + 1));
}

long wEntry::SetMaxLength(short n) {
    maxLength = n;
    return Send(EM_SETTEXTLIMIT, static_cast<uint16_t>(n));
}

long wEntry::CutSelection() { return Send(EM_CUT); }

long wEntry::CopySelection() { return Send(EM_COPY); }

long wEntry::ClearSelection() { return Send(EM_CLEAR); }

long wEntry::PasteSelection() { return Send(EM_PASTE); }

long wEntry::GetFirstChar() { return Send(EM_QUERYFIRSTCHAR); }

long wEntry::SetFirstChar(unsigned short first) { return Send(EM_SETFIRSTCHAR, first); }

long wEntry::SetInsertMode(unsigned long insert) { return Send(EM_SETINSERTMODE, insert); }
