// Objects in front of the platform's standard controls: push buttons, check
// boxes, radio buttons, static texts and frames, entry fields and scroll
// bars.  A control object either creates its control (the long
// constructors) or wraps one that exists already (owner and id); either way
// it sits in the control's QWL_USER word, where the owner's dispatch finds
// it and hands it the control's notifications first.
#ifndef TESSERA_CONTROLS_H
#define TESSERA_CONTROLS_H

#include <tessera/window.h>

#include <cstdint>

// The common base: not in the thread's window chain, painted by the
// control's own procedure.
class wControlWindow : public wWindow {
public:
    // No platform window, no parent, no owner.
    wControlWindow();
    // Parent and owner parent; the derived class creates the control, which
    // this object then owns and destroys with itself.
    explicit wControlWindow(wWindow* parent);
    // Wraps parent's child with this id; a control whose word holds another
    // object already keeps it, and this wrapper is then not routed to.
    wControlWindow(wWindow* parent, unsigned short id);
    ~wControlWindow() override;
    wControlWindow(const wControlWindow&) = delete;
    wControlWindow& operator=(const wControlWindow&) = delete;

    // A reflected notification goes back to the owner's handlers (0 without
    // an owner); everything else as a window's dispatch.
    long Dispatch(wMessage m) override;
    // The owner's Control result for m, or 0 without an owner.
    long ReturnToOwner(wControlMsg m);
    // Routes the control's own messages through this object, with its
    // previous procedure as the default: 1, or 0 without a window.
    long EnableSubclassedEvents();

    bString GetText();
    // The count of characters copied into buffer (size includes the zero).
    unsigned short GetText(char* buffer, unsigned short size);
    long TextLength();
    long SetText(const char* text);

    unsigned long OwnsWindow() const { return ownsWindow; }

protected:
    // Creates this object's control of class cls with parent and owner the
    // parent object's window, and puts the object into its QWL_USER word.
    void CreateControl(const char* cls, unsigned short id, wPointl pos, wDimension size,
                       unsigned long style, const char* text);
    // Sends msg to the control; the platform's reply.
    long Send(uint32_t msg, uintptr_t mp1 = 0, uintptr_t mp2 = 0);

private:
    uint32_t ownsWindow = 0;
};

class wPushButton : public wControlWindow {
public:
    wPushButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                unsigned long style, char* text);
    wPushButton(wWindow* parent, unsigned short id);
    ~wPushButton() override;

    long Dispatch(wMessage m) override;
    // Default: the owner's PushButtonCommand.
    virtual long Clicked(wCommandMsg m);

    long Click();
    long SetHilite(unsigned long on);
    long GetHilite();
    long SetDefault(unsigned long on);
    // An icon (mini icon with mini non-zero) or a bitmap as the button's
    // image, with the text beside it when withText is non-zero.
    long SetImage(wIcon* icon, unsigned long withText, unsigned long mini);
    long SetImage(wBitmap* bitmap, unsigned long withText);
    long _SetImage(unsigned long handle);
};

// Style bits of the check box and radio button constructors.
enum : unsigned long {
    wButtonAutomatic = 0x2,  // the control checks itself when clicked
    wButtonThreeState = 0x4  // check boxes: a third, indeterminate state
};

class wCheckBox : public wControlWindow {
public:
    wCheckBox(wWindow* parent, unsigned short id, wPointl pos, wDimension size, unsigned long style,
              char* text);
    wCheckBox(wWindow* parent, unsigned short id);
    ~wCheckBox() override;

    long Dispatch(wMessage m) override;
    // Defaults: the owner's Control.
    virtual long Clicked(wControlMsg m);
    virtual long DoubleClicked(wControlMsg m);

    long Click();
    // 0, 1, or 2 for indeterminate.
    long CheckState();
    long SetCheck(short state);
};

class wRadioButton : public wControlWindow {
public:
    wRadioButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                 unsigned long style, char* text);
    wRadioButton(wWindow* parent, unsigned short id);
    ~wRadioButton() override;

    long Dispatch(wMessage m) override;
    virtual long Clicked(wControlMsg m);
    virtual long DoubleClicked(wControlMsg m);

    long Click();
    long IsClicked();
    // The index of the checked button of this one's group.
    long GetIndex();
};

class wStaticControl : public wControlWindow {
public:
    wStaticControl(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                   const char* text, unsigned long style);
    wStaticControl(wWindow* parent, unsigned short id);
    ~wStaticControl() override;

    long Dispatch(wMessage m) override;
};

// A static text.
class wTextBox : public wStaticControl {
public:
    wTextBox(wWindow* parent, unsigned short id, wPointl pos, wDimension size, const char* text,
             unsigned long style);
    wTextBox(wWindow* parent, unsigned short id);
    ~wTextBox() override;

    long Dispatch(wMessage m) override;
};

class wEntry : public wControlWindow {
public:
    wEntry(wWindow* parent, unsigned short id, wPointl pos, wDimension size, unsigned long style);
    wEntry(wWindow* parent, unsigned short id);
    ~wEntry() override;

    long Dispatch(wMessage m) override;
    // Defaults: the owner's Control.  Overflow's result is the reply to the
    // control.
    virtual long Changed(wControlMsg m);
    virtual long InsertModeToggle(wControlMsg m);
    virtual long FocusGained(wControlMsg m);
    virtual long FocusLost(wControlMsg m);
    virtual long Overflow(wControlMsg m);
    virtual long Scroll(wControlMsg m);

    long IsModified();
    // The selection as an inclusive range; an empty one has last = first - 1.
    wRange GetSelection();
    long SetSelection(wRange r);
    bString GetSelectedText();
    long SetMaxLength(short n);
    // The last value given to SetMaxLength, 0 before.
    short GetMaxLength() const { return maxLength; }
    long CutSelection();
    long CopySelection();
    long ClearSelection();
    long PasteSelection();
    long GetFirstChar();
    long SetFirstChar(unsigned short first);
    long SetInsertMode(unsigned long insert);

    using wWindow::Scroll;

private:
    int16_t maxLength = 0;
};

enum wScrollBarType : uint32_t { wHorzScrollBar = 0, wVertScrollBar = 1 };

class wScrollBar : public wControlWindow {
public:
    wScrollBar(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
               wScrollBarType type, unsigned long style);
    wScrollBar(wWindow* parent, unsigned short id);
    ~wScrollBar() override;

    long Dispatch(wMessage m) override;
    // Default: the owner's ScrollBarChange, 0 without an owner.
    long ScrollBarChange(wScrollBarMsg m) override;

    long SetThumbPosition(unsigned short position);
    unsigned short GetThumbPosition();
    long SetThumbSize(short visible, short total);
    long SetRange(wRange r);
    wRange GetRange() const { return range; }
    // The thumb size follows once both counts are non-zero.
    long SetVisible(unsigned short n);
    long SetTotalItems(unsigned short n);
    // The steps of the line and page commands (both 1 at first).
    void SetLineIncrement(short n) { lineIncrement = n; }
    void SetPageIncrement(short n) { pageIncrement = n; }
    // The position a scroll command moves the thumb to, within the range;
    // the step through delta when given.  Moves nothing.
    unsigned short CalcPosition(unsigned short command, unsigned short slider, short* delta);

private:
    long updateThumbSize();

    int16_t lineIncrement = 1;
    int16_t pageIncrement = 1;
    uint16_t visibleItems = 0;
    uint16_t totalItems = 0;
    wRange range{0, 100};
};

#endif
