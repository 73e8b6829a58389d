// Static controls and static texts.
#include <os2/pmwin.h>
#include <tessera/controls.h>

#include "controlmsgs.h"

// Creates or wraps static control windows, with text boxes as the variant that adds SS_TEXT to the
// caller's style; messages take the default path of wControlWindow.
wStaticControl::wStaticControl(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                               const char* text, unsigned long style)
    : wControlWindow(parent) {
    CreateControl(reinterpret_cast<const char*>(WC_STATIC), id, pos, size, style, text);
}

wStaticControl::wStaticControl(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wStaticControl::~wStaticControl() = default;

long wStaticControl::Dispatch(wMessage m) { return wControlWindow::Dispatch(m); }

wTextBox::wTextBox(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                   const char* text, unsigned long style)
    : wStaticControl(parent, id, pos, size, text, style | SS_TEXT) {}

wTextBox::wTextBox(wWindow* parent, unsigned short id) : wStaticControl(parent, id) {}

wTextBox::~wTextBox() = default;

// Bypasses wStaticControl::Dispatch, which only forwards to the same place; handling added there
// would not reach text boxes.
long wTextBox::Dispatch(wMessage m) { return wControlWindow::Dispatch(m); }
