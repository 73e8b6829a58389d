// Push buttons, check boxes and radio buttons: their creation with the
// button kind in the style, their notifications and their messages.
#include <os2/pmwin.h>
#include <tessera/controls.h>

#include "controlmsgs.h"


namespace {

// Wraps the window system's button class as push buttons, check boxes and radio buttons. One
// constructor form creates the control, with the button kind merged into the style; the other
// attaches to an existing control by its id. Dispatch turns incoming notifications into Clicked or
// DoubleClicked calls, whose default versions pass the message to the owner. State queries and
// changes go the other way, as messages sent to the control.
const char* const kButtonClass = reinterpret_cast<const char*>(WC_BUTTON);

// style with its button kind replaced by kindBits.
unsigned long withKind(unsigned long style, unsigned long kindBits) {
    // The kinds are numbers in a shared field, not separate flags, so the old one must be cleared
    // before the new one is merged in.
    return (style & ~static_cast<unsigned long>(BS_PRIMARYSTYLES)) | kindBits;
}

unsigned long checkBoxKind(unsigned long style) {
    unsigned long kindBits = (style & wButtonThreeState) ? BS_3STATE : BS_CHECKBOX;
    // Each automatic kind is numbered one above its plain kind: BS_CHECKBOX is 1 and
    // BS_AUTOCHECKBOX 2, BS_3STATE is 5 and BS_AUTO3STATE 6.
    if (style & wButtonAutomatic) kindBits += 1;
    return kindBits;
}

unsigned long radioKind(unsigned long style) {
    return (style & wButtonAutomatic) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
}

// A check box's or radio button's notification, handed over by the owner,
// to its handler; other codes call none.
template <class Button>
long dispatchClicks(Button& button, const wMessage& m) {
    // The qualified call reaches the base version directly. A virtual call would come back to the
    // button's own Dispatch, and so here again, without end.
    if (!(m.flags & wMsgReflected) || m.msg != WM_CONTROL)
        return button.wControlWindow::Dispatch(m);
    wControlMsg control(m);
    // The handler's result is dropped; the sender gets 0 for any reflected WM_CONTROL.
    if (control.NotifyCode() == BN_CLICKED) button.Clicked(control);
    if (control.NotifyCode() == BN_DBLCLICKED) button.DoubleClicked(control);
    return 0;
}

}  // namespace

// ---- Push buttons ----

wPushButton::wPushButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                         unsigned long style, char* text)
    : wControlWindow(parent) {
    CreateControl(kButtonClass, id, pos, size, withKind(style, BS_PUSHBUTTON), "");
    SetText(text);
}

// Attaches to a control that already exists, so the destructor leaves the window alive.
wPushButton::wPushButton(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wPushButton::~wPushButton() = default;

long wPushButton::Dispatch(wMessage m) {
    // Push buttons report clicks as commands, not as WM_CONTROL, so they do not share
    // dispatchClicks.
    if (m.msg != WM_COMMAND && m.msg != WM_SYSCOMMAND) return wControlWindow::Dispatch(m);
    Clicked(wCommandMsg(m));
    return 0;
}

long wPushButton::Clicked(wCommandMsg m) {
    if (!owner) return 0;
    // The message is a copy, so redirecting it to the owner does not affect the caller.
    m.window = owner;
    return owner->PushButtonCommand(m);
}

long wPushButton::Click() { return Send(BM_CLICK); }

// The flag is cut to its low 16 bits, so a value such as 0x10000 counts as off.
long wPushButton::SetHilite(unsigned long on) { return Send(BM_SETHILITE, on & 0xFFFF); }

long wPushButton::GetHilite() { return Send(BM_QUERYHILITE); }

long wPushButton::SetDefault(unsigned long on) { return Send(BM_SETDEFAULT, on & 0xFFFF); }

// The control data is replaced as a block. The present check and hilite states are therefore read
// back first, or setting an image would reset them.
long wPushButton::_SetImage(unsigned long handle) {
    BTNCDATA data{};
    // The fields are counted without any padding that sizeof(BTNCDATA) might include.
    data.cb = tsr::controls::kButtonDataLength;
    data.fsCheckState = static_cast<USHORT>(Send(BM_QUERYCHECK));
    data.fsHiliteState = static_cast<USHORT>(GetHilite());
    data.hImage = static_cast<ULONG>(handle);
    WNDPARAMS params{};
    // Only the control data is marked as present, so the button's text is left alone.
    params.fsStatus = WPM_CTLDATA;
    params.cbCtlData = data.cb;
    params.pCtlData = &data;
    // Sending is synchronous, so both structures on the stack outlive their use.
    return Send(WM_SETWINDOWPARAMS, reinterpret_cast<uintptr_t>(&params));
}

namespace {

// One image kind at a time: an icon after a mini icon (or the reverse)
// must not leave both bits set.
void setImageStyle(wPushButton& button, unsigned long imageKind, unsigned long withText) {
    // BS_TEXT is cleared too, so a call without withText also removes text shown by an earlier
    // one.
    button.ChangeStyle(BS_TEXT | BS_MINIICON | BS_BITMAP | BS_ICON, 0);
    button.ChangeStyle(imageKind | (withText ? BS_TEXT : 0), 1);
}

}  // namespace

long wPushButton::SetImage(wIcon* icon, unsigned long withText, unsigned long mini) {
    setImageStyle(*this, mini ? BS_MINIICON : BS_ICON, withText);
    // A missing icon passes handle 0, although the image style has been set.
    return _SetImage(icon ? icon->GetHandle() : 0);
}

long wPushButton::SetImage(wBitmap* bitmap, unsigned long withText) {
    setImageStyle(*this, BS_BITMAP, withText);
    return _SetImage(bitmap ? bitmap->GetHandle() : 0);
}

// ---- Check boxes ----

wCheckBox::wCheckBox(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                     unsigned long style, char* text)
    : wControlWindow(parent) {
    CreateControl(kButtonClass, id, pos, size, withKind(style, checkBoxKind(style)), "");
    SetText(text);
}

wCheckBox::wCheckBox(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wCheckBox::~wCheckBox() = default;

long wCheckBox::Dispatch(wMessage m) { return dispatchClicks(*this, m); }

// By default the owner's Control handles the click; an override can take it over.
long wCheckBox::Clicked(wControlMsg m) { return ReturnToOwner(m); }

long wCheckBox::DoubleClicked(wControlMsg m) { return ReturnToOwner(m); }

long wCheckBox::Click() { return Send(BM_CLICK); }

long wCheckBox::CheckState() { return Send(BM_QUERYCHECK); }

// Going through uint16_t keeps a negative state from filling the upper bits: -1 is sent as 0xFFFF.
long wCheckBox::SetCheck(short state) { return Send(BM_SETCHECK, static_cast<uint16_t>(state)); }

// ---- Radio buttons ----

wRadioButton::wRadioButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                           unsigned long style, char* text)
    : wControlWindow(parent) {
    CreateControl(kButtonClass, id, pos, size, withKind(style, radioKind(style)), "");
    SetText(text);
}

wRadioButton::wRadioButton(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wRadioButton::~wRadioButton() = default;

long wRadioButton::Dispatch(wMessage m) { return dispatchClicks(*this, m); }

long wRadioButton::Clicked(wControlMsg m) { return ReturnToOwner(m); }

long wRadioButton::DoubleClicked(wControlMsg m) { return ReturnToOwner(m); }

long wRadioButton::Click() { return Send(BM_CLICK); }

long wRadioButton::IsClicked() { return Send(BM_QUERYCHECK); }

// This concerns the button group as a whole, unlike IsClicked, which asks about this button.
long wRadioButton::GetIndex() { return Send(BM_QUERYCHECKINDEX); }
