// Window messages: the message value with its typed views, and the dispatch
// table that maps a message and control id to a listener's handler.
#ifndef TESSERA_WINDOW_H
#define TESSERA_WINDOW_H

#include <tessera/app.h>
#include <tessera/collections.h>
#include <tessera/dragdrop.h>
#include <tessera/graphics.h>
#include <tessera/semaphores.h>
#include <tessera/text.h>

#include <cstdint>

class wWindow;

// Ids of the messages that a control sends to its owner, zero-terminated.
// Entries 1 and 2 are the two command messages.
extern "C" const unsigned long ctrlmsg[];

// Delivery flags of a message.
enum : uint16_t { wMsgReflected = 0x4000, wMsgSubclassed = 0x8000 };

// One message on its way to a window object. Parameters are pointer-wide;
// their 16-bit halves are read by the views below.
class wMessage {
public:
    wMessage() = default;
    wMessage(unsigned long id, void* p1, void* p2, wWindow* target, uint16_t fl = 0)
        : window(target), msg(static_cast<uint32_t>(id)), mp1(p1), mp2(p2), flags(fl) {}

    // The control or command id for a control message, else 0.
    unsigned short GetId() const;
    // 1 for a message that a control sent (commands only from source 0 or 1).
    int IsControl() const;

    static uint16_t Low(const void* mp) { return static_cast<uint16_t>(bits(mp)); }
    static uint16_t High(const void* mp) { return static_cast<uint16_t>(bits(mp) >> 16); }

    wWindow* window = nullptr;
    uint32_t msg = 0;
    void* mp1 = nullptr;
    void* mp2 = nullptr;
    uint16_t flags = 0;

private:
    static uintptr_t bits(const void* mp) { return reinterpret_cast<uintptr_t>(mp); }
};

// Views of a message value: same layout, built by copying a wMessage.
#define TSR_MESSAGE_VIEW(name) \
    name() = default;          \
    explicit name(const wMessage& m) : wMessage(m) {}

// WM_CREATE: mp1 the creation data, mp2 the platform's creation record.
class wCreateMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wCreateMsg)
    void* CreationData() const { return mp1; }
    // Read the creation record; 0 or an empty string without a record.
    unsigned short GetId() const;
    unsigned long GetStyle() const;
    bString GetWindowText() const;
    bString GetClassName() const;
    // The first object of the calling thread's window chain whose handle is
    // the record's owner, respectively parent; null when there is none.
    wWindow* GetOwnerWindow() const;
    wWindow* GetParentWindow() const;
    // The record's position and size in pels; 0 without a record.
    wPointl GetPosition() const;
    wDimension GetSize() const;
};

class wSizeMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wSizeMsg)
    uint16_t NewWidth() const { return Low(mp2); }
    uint16_t NewHeight() const { return High(mp2); }
};

class wActivateMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wActivateMsg)
    bool IsActivating() const { return Low(mp1) != 0; }
};

class wFocusChangeMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wFocusChangeMsg)
    bool IsReceiving() const { return Low(mp2) != 0; }
};

class wCommandMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wCommandMsg)
    uint16_t CommandId() const { return Low(mp1); }
    // 0 other, 1 push button, 2 menu, 3 accelerator.
    uint16_t Source() const { return Low(mp2); }
};

class wTimerMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wTimerMsg)
    uint16_t TimerId() const { return Low(mp1); }
};

// WM_SEM1 to WM_SEM4, with the semaphore number 1 to 4.
class wSemaphoreMsg : public wMessage {
public:
    wSemaphoreMsg(unsigned long msg, void* mp1, void* mp2, wWindow* window);
    uint16_t semaphore;
};

class wControlMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wControlMsg)
    uint16_t ControlId() const { return Low(mp1); }
    uint16_t NotifyCode() const { return High(mp1); }
};

class wScrollBarMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wScrollBarMsg)
    uint16_t ScrollBarId() const { return Low(mp1); }
    uint16_t SliderPosition() const { return Low(mp2); }
    uint16_t ScrollCommand() const { return High(mp2); }
};

class wInitDlgMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wInitDlgMsg)
};

class wMouseMoveMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wMouseMoveMsg)
    int16_t X() const { return static_cast<int16_t>(Low(mp1)); }
    int16_t Y() const { return static_cast<int16_t>(High(mp1)); }
};

// Mouse button messages, with the button (1 to 3, 0 for another message)
// and the action (0 released, 1 pressed, 2 double click, 3 click).
class wButtonClickMsg : public wMessage {
public:
    wButtonClickMsg(unsigned long msg, void* mp1, void* mp2, wWindow* window);
    int16_t X() const { return static_cast<int16_t>(Low(mp1)); }
    int16_t Y() const { return static_cast<int16_t>(High(mp1)); }
    uint16_t button;
    uint16_t action;
};

// WM_CHAR: keyboard flags in mp1, character and virtual key in mp2.
class wKeyStrokeMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wKeyStrokeMsg)
    uint16_t KeyFlags() const { return Low(mp1); }
    uint16_t Character() const { return Low(mp2); }
    uint16_t VirtualKey() const { return High(mp2); }
    // Bit 0: numeric keypad keys become characters; bit 1: control-key
    // combinations become control characters.
    void SetOptions(unsigned short options);

private:
    void setLow(void*& mp, uint16_t value);
};

class wBeginDragMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wBeginDragMsg)
    int16_t X() const { return static_cast<int16_t>(Low(mp2)); }
    int16_t Y() const { return static_cast<int16_t>(High(mp2)); }
    // Stores pos into mp2: x in the low, y in the high 16 bits.
    void SetPosition(wPointl pos);
};

class wIPFHelpMsg : public wMessage {
public:
    TSR_MESSAGE_VIEW(wIPFHelpMsg)
};

#undef TSR_MESSAGE_VIEW

// The key of a dispatch table entry; a stored sub-id 0 matches every id.
class MsgDesc {
public:
    MsgDesc() = default;
    MsgDesc(unsigned long msg, unsigned short id)
        : message(static_cast<uint32_t>(msg)), subId(id) {}
    // a the key looked up or inserted, b the stored key.
    static int CompareMsgKeys(const MsgDesc* a, const MsgDesc* b);

    uint32_t message;
    uint16_t subId;
};

using wMsgHandler = long (bEventListener::*)(wMessage);

// One handler: a member function run on its listener (not owned).
class DispatchVector {
public:
    DispatchVector(bEventListener* object, wMsgHandler member, unsigned long msg, unsigned short id)
        : handler(member), listener(object), key(msg, id) {}
    ~DispatchVector() = default;
    long Call(const wMessage& m) const { return (listener->*handler)(m); }

    wMsgHandler handler;
    bEventListener* listener;
    MsgDesc key;
};

// Ordered map from message keys to handlers; owns its entries.
class wDispatchTable : public tMap<MsgDesc, DispatchVector> {
public:
    wDispatchTable();
    wDispatchTable(const wDispatchTable&) = delete;
    wDispatchTable& operator=(const wDispatchTable&) = delete;

    // 1 when added, 0 when an entry with an equal key is present.
    unsigned long Enable(bEventListener* listener, wMsgHandler handler, unsigned long msg,
                         unsigned short id);
    // 1 when an entry was found and deleted, else 0.
    unsigned long Disable(unsigned long msg, unsigned short id);
    // The entry answering (msg, id): a matching entry, else the wild card
    // (msg, 0); null when neither is present.
    DispatchVector* Lookup(unsigned long msg, unsigned short id);

private:
    // The first entry comparing equal on the search path of (msg, id).
    DispatchVector* find(unsigned long msg, unsigned short id);
};

// The mouse pointer, and one pointer handle (0 for none).
class wPointer {
public:
    wPointer() = default;
    explicit wPointer(unsigned long hptr) : handle(static_cast<uint32_t>(hptr)) {}

    // The pointer's position on the desktop.
    wPointl GetPosition();
    long Move(wPointl pos);
    long Hide();
    long Show();

    unsigned long GetHandle() const { return handle; }

protected:
    uint32_t handle = 0;
};

// An icon or pointer that the object owns: a copy of system pointer id
// (id >= 0) or pointer resource resourceId of the current resource module.
class wIcon : public wPointer {
public:
    wIcon(short id, unsigned short resourceId);
    ~wIcon();
    wIcon(const wIcon&) = delete;
    wIcon& operator=(const wIcon&) = delete;

    // Draws the icon with its lower-left corner at pos; flags 0 normal,
    // 1 half-toned, 2 inverted.
    long Draw(wPresSpace* ps, wPointl pos, unsigned short flags);
    // Draws the icon stretched into area.
    long Draw(wPresSpace* ps, wRectl area);
};

// ---- Text cursors, tracking rectangles and message boxes ----------------------

// The text cursor of a window (the platform keeps one per message queue).
// The window must be a window object.
class wCursor {
public:
    // Creates the cursor, hidden, at pos with size and the platform's
    // CURSOR_ style.
    wCursor(wWindow* window, wPointl pos, wDimension size, unsigned short style);
    ~wCursor();
    wCursor(const wCursor&) = delete;
    wCursor& operator=(const wCursor&) = delete;

    long Hide();
    long Show();
    long ChangePosition(wPointl pos);
    // Re-creates the cursor with one property changed and shows it: 1, or 0
    // when the platform refuses the new cursor.
    long ChangeSize(wDimension size);
    long ChangeStyle(unsigned short style);
    // A null clip: the whole window.
    long SetClipRectangle(wRectl* clip);
    // The current cursor of the calling thread's queue.
    wDimension GetSize();
    wPointl GetPosition();
    unsigned short GetStyle();
    wRectl GetClipRectangle();

private:
    uint32_t window;
};

// Moving or sizing a rectangle in a window with the mouse or the keyboard.
// The members are public: the caller sets them (the tracking flags in any
// case, TF_ bits, 0 until set) between construction and DoTracking; afterwards
// trackRect holds the result.  The window must be a window object.
class wTrackRectangle {
public:
    // Track rectangle and boundary are the window's own rectangle, the
    // maximum track size its (right, top); border, grid and keyboard
    // increment (1, 1).
    wTrackRectangle(wWindow* window, wPresSpace* ps);

    // Non-zero when the user completed the tracking.
    long DoTracking();
    long Show();
    long Hide();

    wWindow* window;
    wPresSpace* presSpace;
    wDimension border{1, 1};
    wDimension grid{1, 1};
    wDimension keyboardIncrement{1, 1};
    wRectl trackRect;
    wRectl boundary;
    wPointl minTrackSize;
    wPointl maxTrackSize;
    uint16_t trackFlags = 0;
};

// The standard reports of the calling thread's last window-system error; a
// kind of another value shows nothing.
enum wStdMsgBox : int { wStdMsgWarning = 0, wStdMsgError = 1 };

// A modal message box, shown by the constructor; the result is the id of
// the button that closed it (MBID_ERROR when no box could be shown).
class wMessageBox {
public:
    // Only the low 16 bits of style are the platform's MB_ style.  A null
    // owner shows the box without an owner.
    wMessageBox(wWindow* owner, const char* text, const char* caption, unsigned long style,
                unsigned short id);
    // Reports the last error, if there is one: kind wStdMsgWarning in a
    // short warning box owned by owner, wStdMsgError in a detailed error box
    // without an owner; any other kind shows nothing.  The result stays 0.
    wMessageBox(wWindow* owner, wStdMsgBox kind);

    unsigned short Result() const { return result; }

private:
    uint16_t result = 0;
};

// ---- Window objects ------------------------------------------------------------

class bThread;

// The kinds of standard control, indexes of _wcNames.
enum wControlType : uint32_t {
    wCtlEntryField = 0,
    wCtlComboBox = 1,
    wCtlStatic = 2,
    wCtlButton = 3,
    wCtlMultiLineEntry = 4,
    wCtlListBox = 5
};

// The platform's class atoms of the standard controls, by wControlType.
extern "C" const uint32_t _wcNames[6];

// A colour presentation parameter given as RGB; the next id holds the same
// colour as a colour index.
enum wWindowColor : uint32_t {
    wColorForeground = 1,
    wColorBackground = 3,
    wColorHiliteForeground = 5,
    wColorHiliteBackground = 7,
    wColorDisabledForeground = 9,
    wColorDisabledBackground = 11,
    wColorBorder = 13
};

// How GetColor reads a colour, and what it reports it found.
enum wColorAttrType : uint32_t {
    // The RGB parameter, else the index parameter converted to RGB.
    wColorAttrRGB = 0,
    // As wColorAttrRGB, reduced to a pure colour.
    wColorAttrPureRGB = 1,
    // The index parameter alone, as an index.
    wColorAttrIndex = 2,
    // The RGB parameter, else the index parameter unconverted; reported as
    // wColorAttrRGB or wColorAttrIndex after the one found.
    wColorAttrAsFound = 3
};
class wPresSpace;
class wWindowClass;

// A platform window procedure: (window, message, mp1, mp2) -> reply.
using wWindowProc = void* (*)(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2);
// How AddMessageHandler takes a handler: callers cast their member function
// (taking a wMessage and returning long) to this type.
using wMsgHandlerArg = long (bEventListener::*)();

extern "C" {
// The window procedure of the client class "TesseraClient".
void* TesseraWndProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2);
// The subclass procedure of standard controls.
void* TesseraControlWindowProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2);
// The window procedure of every class registered through wWindowClass.
void* WindowClassWinProc(uint32_t hwnd, uint32_t msg, void* mp1, void* mp2);
}

// The object behind one platform window: binds object and handle, and turns
// the window's messages into calls of its handler table or of its virtual
// handlers.  Belongs to the thread that constructed it.
class wWindow : public wWorkplaceObject {
public:
    // Kind flags.
    static constexpr uint32_t kindDesktop = 0x0001;     // the desktop window wrapper
    static constexpr uint32_t kindObject = 0x0002;      // the object window wrapper
    static constexpr uint32_t kindPaintPS = 0x0008;     // paint through the window's own space
    static constexpr uint32_t kindUnchained = 0x0020;   // not in its thread's window chain
    static constexpr uint32_t kindControl = 0x0100;     // a control that paints itself
    static constexpr uint32_t kindSharedWord = 0x2000;  // a wrapper whose word held another object

    // chained non-zero: appended to the calling thread's window chain.
    explicit wWindow(unsigned long chained);
    ~wWindow() override;

    virtual long Dispatch(wMessage m);
    virtual long Default(wMessage m);
    virtual long Create(wCreateMsg m);
    virtual long Destroy(wMessage m);
    virtual long InitDlg(wInitDlgMsg m);
    virtual void Paint();
    virtual long MenuCommand(wCommandMsg m);
    virtual long PushButtonCommand(wCommandMsg m);
    virtual long Control(wControlMsg m);
    virtual long Size(wSizeMsg m);
    virtual long Move(wMessage m);
    virtual long TimeOut(wTimerMsg m);
    virtual long ButtonClick(wButtonClickMsg m);
    virtual long Activate(wActivateMsg m);
    // Non-zero ends the message loop: the dispatch then posts WM_QUIT.
    virtual long Close(wMessage m);
    virtual long MouseMove(wMouseMoveMsg m);
    virtual long ScrollBarChange(wScrollBarMsg m);
    virtual long SaveApplication(wMessage m);
    virtual long KeyStroke(wKeyStrokeMsg m);
    virtual long FocusChange(wFocusChangeMsg m);
    virtual long SemSignal(wSemaphoreMsg m);
    virtual long Help(wIPFHelpMsg m);
    // Shows the window, or repaints it at once when it is visible.
    virtual long Show();
    virtual long Hide();

    // Creates the platform window of the client class as a child (and owned
    // window) of parent; the handle, 0 on failure.
    unsigned long CreateWindow(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                               unsigned long style);
    long DestroyWindow();

    // Walks the calling thread's window chain: children whose kind flags
    // share a bit with mask (0: every object of the chain).
    void EnumChildWindows(unsigned long mask);
    wWindow* NextChildWindow();

    // 1 when added, 0 when the key is taken.  The handler is given either
    // cast to wMsgHandlerArg or as a wMsgHandler.
    unsigned long AddMessageHandler(bEventListener* listener, wMsgHandlerArg handler, long msg,
                                    unsigned short id);
    unsigned long AddMessageHandler(bEventListener* listener, wMsgHandler handler, long msg,
                                    unsigned short id);
    // The same handler for firstId to lastId; 0 at the first refusal, keeping
    // the entries added before it.
    unsigned long AddMessageHandler(bEventListener* listener, wMsgHandlerArg handler, long msg,
                                    unsigned short firstId, unsigned short lastId);
    unsigned long AddMessageHandler(bEventListener* listener, wMsgHandler handler, long msg,
                                    unsigned short firstId, unsigned short lastId);
    unsigned long RemoveMessageHandler(long msg, unsigned short id);

    // The paint bracket: a presentation space clipped to the update region
    // (its handle GetPaintHandle) and the update rectangle; EndPaint
    // validates the window.
    long BeginPaint();
    long EndPaint();
    // Converts count points in place from this window's coordinates to to's
    // (the desktop wrapper stands for the screen).
    long ConvertWindowPoint(wPointl* points, wWindow* to, short count);

    // Size and position; the position is the lower-left corner in the
    // parent's coordinates.  Coordinates reach the platform as their low
    // 16 bits, signed.
    long ChangeSize(wDimension size);
    wDimension GetSize();
    long ChangePosition(wPointl pos);
    wPointl GetPosition();
    // Places the window inside reference (the parent object when null),
    // inset by offset (none when null): kind 0 centred, 1 top-left,
    // 2 top-right, 3 bottom-left, 4 bottom-right; another kind puts it at
    // the reference's lower-left corner.  0 without a reference.
    long ChangePosition(unsigned short kind, wWindow* reference, wDimension* offset);
    // inParent 0: (0, 0, cx, cy); else the rectangle in the parent.
    wRectl WindowRectangle(short inParent);
    // 1 when pt (in the parent's coordinates) lies in the window or on its
    // border.
    long HitTest(wPointl pt);

    long Enable(unsigned long enable);
    long Disable();
    long EnableUpdate(unsigned long enable);
    long DisableUpdate();
    unsigned long GetStyle();
    // Sets (set non-zero) or clears the style bits of mask, keeping others.
    long ChangeStyle(unsigned long mask, unsigned long set);
    long IsEnabled();
    long IsVisible();
    // 1 when the object has no window.
    long IsDestroyed() const { return GetWindowHandle() == 0; }

    // Invalidates the window with its children, or area without them, and
    // with update non-zero paints at once.
    long RePaint(unsigned long update);
    long RePaint(wRectl area, unsigned long update);
    // Scrolls the whole window, invalidating what the move uncovers.
    long Scroll(wDimension by);
    long Scroll(wDimension by, wRectl area, wRectl* clip, wRegion* update, wRectl* updateRect,
                unsigned short flags);

    // Makes the window the active window.
    long ToTop();
    // This window directly behind other; other directly behind this one.
    long PositionBehind(wWindow* other);
    long PositionInFrontOf(wWindow* other);
    long SetFocus();
    // 1 when the focus window is this one, or with orDescendant non-zero
    // lies inside it.
    long IsFocusWindow(unsigned long orDescendant);
    long CaptureMouse();
    // Releases the capture, whoever holds it.
    long ReleaseMouseCapture();
    // 0 when no window holds the capture; else 1, with mine non-zero only
    // when this window holds it.
    long IsMouseCaptured(unsigned long mine);

    // A timer of timeout milliseconds whose expiries reach TimeOut.
    long StartTimer(unsigned short timeout, unsigned short id);
    long StopTimer(unsigned short id);
    static long Alarm(AlarmType type);
    long Flash(unsigned long on);

    // 1 when the platform took the new parent (owner) and the object's field
    // follows it; 0 keeps the field.  The last arguments are not used.
    long ChangeParent(wWindow* newParent, unsigned long redraw, unsigned long unused);
    long ChangeOwner(wWindow* newOwner, unsigned long unused);
    long SetID(unsigned short id);
    unsigned short GetID();
    // Queues m's message, id and parameters only, for this window.
    long PostMessage(wMessage m);

    // Colours and fonts as presentation parameters: rgb non-zero gives
    // colour as RGB, 0 as a colour index.  The forms with a control type
    // set every direct child of that kind: 1 when one took it, else 0.
    long ChangeColor(wWindowColor attr, wColor colour, unsigned long rgb);
    long ChangeColor(wControlType type, wWindowColor attr, wColor colour, unsigned long rgb);
    // 1 with the colour (and in found, when given, its kind) when the window
    // has or inherits it; 0 leaves both outputs alone.
    long GetColor(wWindowColor attr, wColorAttrType type, wColor* colour, wColorAttrType* found);
    long ChangeFont(wStdFont font);
    long ChangeFont(wControlType type, wStdFont font);

    wWindow* GetParentWindow() const { return parent; }
    wWindow* GetOwnerWindow() const { return owner; }
    wWindow* NextWindow() const { return next; }
    unsigned long GetKindFlags() const { return kind; }
    // Sets (on non-zero) or clears the kind flags of mask.
    void ChangeKindFlags(unsigned long mask, unsigned long on);
    unsigned long GetPaintHandle() const { return paintHandle; }
    const wRectl& GetUpdateRectangle() const { return updateRect; }
    wDispatchTable* GetDispatchTable() const { return table; }
    wWindowProc GetSavedWindowProc() const { return savedProc; }

    // ---- The mouse pointer over the window ----
    // Makes pointer the mouse pointer; answers the saved former pointer,
    // which a second ChangePointer puts back.
    wPointer* ChangePointer(wPointer* pointer);
    // Switches the wait pointer on (1) or, when it is on, off again (0).
    long HourGlass();
    // The pointer position on the desktop (desktop non-zero), else in this
    // window's coordinates.
    wPointl GetPointerPosition(short desktop);

protected:
    wWindowProc savedProc = nullptr;
    uint32_t paintHandle = 0;
    wPointer savedPointer;
    wDispatchTable* table = nullptr;
    wWindow* next = nullptr;
    wWindow* parent = nullptr;
    wWindow* owner = nullptr;
    wWindow* cursor = nullptr;
    wPresSpace* presSpace = nullptr;
    wIcon* busyPointer = nullptr;
    wPointer* restorePointer = nullptr;
    wRectl updateRect;
    uint32_t kind = 0;
    uint32_t enumMask = 0;

private:
    friend void* WindowClassWinProc(uint32_t, uint32_t, void*, void*);

    long dispatchById(wMessage& m);
    long paintMessage(wMessage& m);
    long commandMessage(wMessage& m);
    void unchain();
};

// A window class whose windows are implemented by objects it creates: the
// record registers the platform class and joins the calling thread's class
// list, which the thread frees when it ends.  Create records with new.
class wWindowClass {
public:
    wWindowClass(const char* name, unsigned long style);
    wWindowClass(const wWindowClass&) = delete;
    wWindowClass& operator=(const wWindowClass&) = delete;

    // The object that implements the new window hwnd, or null to refuse it.
    virtual wWindow* Create(unsigned long hwnd);
    // Disposes of an object that Create made, when its window is destroyed.
    virtual void Destroy(wWindow* window);
    // Leaves the thread's class list.
    virtual ~wWindowClass();

    const char* Name() const { return name; }
    wWindowClass* Next() const { return next; }

private:
    char name[20];
    wWindowClass* next = nullptr;
};

extern "C" {
// The desktop and object window wrappers, null until wmInitThread(hab, 1).
extern wWindow* pDesktopWindow;
extern wWindow* pObjectWindow;
// The class name (or atom) given to the last SetCreateWindowPointer.
extern char* clName;
// "TesseraClient".
extern char* szTesseraClass;

// Names window as the calling thread's window under creation; answers className.
char* SetCreateWindowPointer(wWindow* window, char* className);
// 1 when the class name or atom cls is name ("#" and a decimal number names an atom).
unsigned long IsWindowClass(const char* cls, const char* name);
// 1 when the calling thread's class list holds a class of exactly this name.
unsigned long WPCONTROLREGISTERED(const char* name);

// Window utilities on plain handles, rectangles and points.
// 1 when point lies in rect, borders included; rect is not normalized.
unsigned long WinxPtInRect(const wRectl* rect, const wPointl* point);
// 1 when one of count points lies in rect, as WinxPtInRect; 0 for none.
unsigned long WinxPtsInRect(const wRectl* rect, const wPointl* points, unsigned long count);
// Repaints a visible window at once, shows a hidden one; nothing for 0.
void WinxDisplayWindow(unsigned long hwnd);
// The window's previous procedure.
wWindowProc WinxSubclassWindow(unsigned long hwnd, wWindowProc proc);
// colour as RGB (rgb non-zero) or as a colour index.
unsigned long WinxChangePresColor(unsigned long hwnd, unsigned long attr, unsigned long colour,
                                  unsigned long rgb);
// The standard font font as the window's font.
unsigned long WinxChangePresFont(unsigned long hwnd, short font);
unsigned long WinxIsWindowClass(const char* cls, const char* name);

// The thread hooks.
void wmInitThread(unsigned long hab, unsigned long withWrappers);
void wmUnInitThread();
void wmQuitThread(bThread* thread, wWindow** chainHead, short what, unsigned long skipTwo);
// The application object when there is one; otherwise creates it and
// registers the calling thread, answering the thread object.
void* wpInitTessera(unsigned long hab);
}

// References to the two wrapper pointers.
wWindow*& GetDesktopWindow();
wWindow*& GetObjectWindow();

// Why the calling thread's last wWindow::CreateWindow answered 0 without
// asking the platform: the set-up step it found missing (the library's own
// report).  wSetupComplete after a call that found every step done; a
// window the platform refuses has the platform's last error instead
// (WinGetLastError): PMERR_NO_MSG_QUEUE for a thread without a message
// queue, PMERR_INVALID_CLASS while no thread has registered the client class.
enum wWindowSetup : uint32_t {
    wSetupComplete = 0,
    // The thread has no thread object (bRegisterThread, bThread::Init).
    wSetupNoThreadObject = 1,
    // No parent given, and no desktop wrapper to give: no thread has joined
    // the window layer with its wrappers (bRegisterThread, wpInitTessera).
    wSetupNoDesktopWindow = 2,
    // No parent given although the desktop wrapper exists.
    wSetupNoParentWindow = 3
};
wWindowSetup MissingWindowSetup();

#endif
