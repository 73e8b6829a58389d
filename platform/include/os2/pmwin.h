/* The window manager: anchor blocks, message queues and the message loop,
 * windows, classes and window words, error information, alarms.
 *
 * A thread that uses the window manager gets an anchor block (WinInitialize)
 * and then one message queue (WinCreateMsgQueue).  Both belong to that
 * thread and end with it: a thread that ends without WinDestroyMsgQueue and
 * WinTerminate has them destroyed at its end, and posts to its queue are
 * refused from then on.
 *
 * WinGetMsg and WinPeekMsg return messages in this order: messages sent by
 * other threads are handled first, inside the call, and never returned; then
 * posted messages in the order they were posted; then input messages; then
 * the messages that the window manager makes when asked (WM_PAINT, then
 * WM_TIMER).  WinGetMsg waits, without limit, until a message arrives.
 *
 * Failing calls answer FALSE, 0 or a null pointer and record one of the
 * PMERR_ codes below as the calling thread's last error (WinGetLastError).
 * The window manager's codes are 0x1001 to 0x10FF, the profiles' are 0x12xx
 * (pmshapi.h); PMERR_BASE_ERROR reports a failed base service.
 *
 * The handles, message parameters, message ids and the flags that messages
 * carry are always declared; each group of calls below is one of os2.h's
 * INCL_WIN switches.  Included on its own, this header declares every
 * group.  Each group is declared once, whatever the order in which os2.h
 * and this header are included. */
#include "os2def.h"

#ifndef OS2_PMWIN_H
#define OS2_PMWIN_H

OS2_EXTERN_C_BEGIN

typedef LHANDLE HWND, *PHWND;
typedef LHANDLE HMQ, *PHMQ;

/* Message parameters and replies carry an address, so they are pointer
 * wide; a 32-bit value sits in their low 32 bits. */
typedef void* MPARAM;
typedef MPARAM* PMPARAM;
typedef void* MRESULT;
typedef MRESULT* PMRESULT;

/* A window procedure. */
typedef MRESULT(EXPENTRY* PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)

/* Packing values into parameters and replies.  Two 16-bit values put the
 * first in the low half. */
#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(ULONG_PTR)(HWND)(hwnd))
#define MPFROMCHAR(ch) ((MPARAM)(ULONG_PTR)(UCHAR)(ch))
#define MPFROMSHORT(s) ((MPARAM)(ULONG_PTR)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) \
    ((MPARAM)(ULONG_PTR)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MPFROMSH2CH(s, uch1, uch2)                                               \
    ((MPARAM)(ULONG_PTR)(((ULONG)(USHORT)(s)) | (((ULONG)(UCHAR)(uch1)) << 16) | \
                         (((ULONG)(UCHAR)(uch2)) << 24)))
#define MPFROMLONG(l) ((MPARAM)(ULONG_PTR)(ULONG)(l))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG_PTR)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG_PTR)(mp))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG_PTR)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG_PTR)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG_PTR)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG_PTR)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG_PTR)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(ULONG_PTR)(mp))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(ULONG_PTR)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) \
    ((MRESULT)(ULONG_PTR)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MRFROMLONG(l) ((MRESULT)(ULONG_PTR)(ULONG)(l))

#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG_PTR)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG_PTR)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(ULONG_PTR)(mr))

/* Message ids (the window manager adds its own as it needs them). */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_SETWINDOWPARAMS 0x000A
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_SEM1 0x0025
#define WM_SEM2 0x0026
#define WM_SEM3 0x0027
#define WM_SEM4 0x0028
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_PRESPARAMCHANGED 0x002F
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038
#define WM_INITDLG 0x003B
#define WM_QUERYDLGCODE 0x003A
#define WM_MATCHMNEMONIC 0x003D
#define WM_SAVEAPPLICATION 0x003E
#define WM_FOCUSCHANGE 0x0045
#define WM_ERASEBACKGROUND 0x004F
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_CHAR 0x007A
#define WM_QUERYCONVERTPOS 0x00B0
#define WM_BUTTON1CLICK 0x0413
#define WM_BUTTON2CLICK 0x0416
#define WM_BUTTON3CLICK 0x0419
#define WM_BEGINDRAG 0x0420

/* Command sources of WM_COMMAND (low 16 bits of mp2). */
#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3

/* Keyboard flags of WM_CHAR (low 16 bits of mp1), also the shift keys held
 * in the high 16 bits of mp2 of the mouse messages. */
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040

/* Virtual keys of the mouse buttons and the keys the window manager reads. */
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_F13 0x2C
#define VK_F14 0x2D
#define VK_F15 0x2E
#define VK_F16 0x2F
#define VK_F17 0x30
#define VK_F18 0x31
#define VK_F19 0x32
#define VK_F20 0x33
#define VK_F21 0x34
#define VK_F22 0x35
#define VK_F23 0x36
#define VK_F24 0x37

#define WM_USER 0x1000

/* WM_SETWINDOWPARAMS and WM_QUERYWINDOWPARAMS (mp1 a PWNDPARAMS): the
 * parts of a window that fsStatus names (WPM_ flags). */
#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020
typedef struct _WNDPARAMS {
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

OS2_EXTERN_C_END

#endif

/* ---- Message queues (INCL_WINMESSAGEMGR) --------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINMESSAGEMGR)) && !defined(OS2_WINMESSAGEMGR_DECLARED)
#define OS2_WINMESSAGEMGR_DECLARED
OS2_EXTERN_C_BEGIN

/* A queued message.  time is in milliseconds of the system's clock (it
 * wraps after 49 days); ptl is the pointer's position on the screen when
 * the message was queued. */
typedef struct _QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
} QMSG, *PQMSG;

/* WinPeekMsg options. */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* cmsg is the most messages the queue holds at once, 0 (or less) for the
 * default of 1048576. */
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
/* Posts a message for no window (hwnd 0) to any thread's queue. */
BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);

/* Filters: hwndFilter 0 takes messages of every window, another value only
 * those of that window.  msgFilterFirst and msgFilterLast both 0 take every
 * message; first <= last takes the ids from first to last; first > last
 * takes every id except those from last + 1 to first - 1. */
/* Waits for the next message; answers FALSE for WM_QUIT (and on error). */
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                        ULONG msgFilterLast);
/* Answers at once whether a message was there; PM_REMOVE takes it out. */
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                         ULONG msgFilterLast, ULONG fl);
/* Hands the message to its window's procedure and answers the reply; a
 * message for no window (hwnd 0) answers 0. */
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
/* Messages.  WinPostMsg queues the message for the window's thread (hwnd 0,
 * HWND_DESKTOP and HWND_OBJECT: for the calling thread). */
MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

OS2_EXTERN_C_END
#endif

/* ---- Anchor blocks (INCL_WINWINDOWMGR or INCL_WINMESSAGEMGR) ------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINWINDOWMGR) || defined(INCL_WINMESSAGEMGR)) && \
    !defined(OS2_WINANCHOR_DECLARED)
#define OS2_WINANCHOR_DECLARED
OS2_EXTERN_C_BEGIN

HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);

OS2_EXTERN_C_END
#endif

/* ---- Alarms (INCL_WINALARMS) --------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINALARMS)) && !defined(OS2_WINALARMS_DECLARED)
#define OS2_WINALARMS_DECLARED
OS2_EXTERN_C_BEGIN

/* Alarm styles. */
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

/* Sounds an alarm of the style; hwndDesktop is HWND_DESKTOP. */
BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);

OS2_EXTERN_C_END
#endif

/* ---- Error information (INCL_WINERRORS) ---------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINERRORS)) && !defined(OS2_WINERRORS_DECLARED)
#define OS2_WINERRORS_DECLARED
OS2_EXTERN_C_BEGIN

typedef ULONG ERRORID, *PERRORID;

/* An error id holds the code in its low 16 bits and the severity in its
 * high 16 bits. */
#define ERRORIDERROR(id) ((USHORT)(id))
#define ERRORIDSEV(id) ((USHORT)((id) >> 16))
#define MAKEERRORID(sev, error) ((ERRORID)(((ULONG)(USHORT)(error)) | (((ULONG)(sev)) << 16)))

#define SEVERITY_NOERROR 0x0000
#define SEVERITY_WARNING 0x0004
#define SEVERITY_ERROR 0x0008
#define SEVERITY_SEVERE 0x000C
#define SEVERITY_UNRECOVERABLE 0x0010

#define PMERR_INVALID_HWND 0x1001             /* not a window handle */
#define PMERR_INVALID_HMQ 0x1002              /* not a live queue: destroyed, or its thread ended */
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003   /* a value outside its range */
#define PMERR_INVALID_HAB 0x1004              /* not the calling thread's anchor block */
#define PMERR_INVALID_PARAMETERS 0x1005       /* a null pointer where one is required */
#define PMERR_INVALID_FLAG 0x1006             /* an option bit that does not exist */
#define PMERR_ALREADY_INITIALIZED 0x1007      /* the thread already has an anchor block */
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1008 /* the thread already has a queue */
#define PMERR_NO_MSG_QUEUE 0x1009             /* the thread has no queue */
#define PMERR_NOT_QUEUE_OWNER 0x100A          /* the queue belongs to another thread */
#define PMERR_QUEUE_FULL 0x100B               /* the queue holds its most messages */
#define PMERR_HEAP_OUT_OF_MEMORY 0x100C       /* out of memory */
#define PMERR_INVALID_ERRINFO 0x100D          /* not a block from WinGetErrorInfo */
#define PMERR_INVALID_CLASS 0x100E            /* no class of that name is registered */
#define PMERR_NAME_TOO_LONG 0x100F            /* a class name longer than MAXCLASSNAMEL */
#define PMERR_CREATE_REFUSED 0x1010           /* the window procedure refused WM_CREATE */
#define PMERR_INVALID_HENUM 0x1011            /* not a live enumeration handle */
#define PMERR_INVALID_HPTR 0x1030             /* not a live pointer handle */
#define PMERR_RESOURCE_NOT_FOUND 0x1031 /* the module has no such resource, or it is unreadable */
#define PMERR_NOT_FOCUSABLE 0x1032 /* a hidden or disabled window, or one outside the desktop */
#define PMERR_BASE_ERROR                                    \
    0x2006 /* a base service failed; its return code is the \
              16-bit binary data of the error information */

/* The error information block of WinGetErrorInfo, one allocation:
 *   the ERRINFO record (cbFixedErrInfo = its size);
 *   at offaoffszMsg, cDetailLevel ULONG offsets of message texts (from the
 *   start of the block), each text NUL-ended;
 *   at offBinaryData, the binary data: a USHORT holding the base service's
 *   return code for PMERR_BASE_ERROR, else 0.
 * Free it with WinFreeErrorInfo. */
typedef struct _ERRINFO {
    ULONG cbFixedErrInfo;
    ERRORID idError;
    ULONG cDetailLevel;
    ULONG offaoffszMsg;
    ULONG offBinaryData;
} ERRINFO, *PERRINFO;

/* The calling thread's last error (0 when none), then 0 until the next
 * failure.  Errors are kept per thread, so hab is not needed to find them:
 * the profile calls record theirs on threads without an anchor block too. */
ERRORID APIENTRY WinGetLastError(HAB hab);
/* The details of the calling thread's last error, also after WinGetLastError
 * answered it, or null when there is none (the details are then cleared). */
PERRINFO APIENTRY WinGetErrorInfo(HAB hab);
BOOL APIENTRY WinFreeErrorInfo(PERRINFO perriErrorInfo);

OS2_EXTERN_C_END
#endif

/* ---- Windows (INCL_WINWINDOWMGR) --------------------------------------------
 *
 * A window belongs to the thread that created it (that thread must have a
 * message queue) and its procedure runs on that thread: WinSendMsg calls it
 * directly from the same thread, and from another thread runs it inside the
 * owner's WinGetMsg, WinPeekMsg or WinSendMsg while the sender waits (and
 * answers the messages sent to it meanwhile).  When a queue is destroyed, or
 * its thread ends, the thread's windows are destroyed with it.
 *
 * HWND_DESKTOP is the parent of the top-level windows and covers the screen
 * (1024x768, or TESSERA_SCREEN=WIDTHxHEIGHT); HWND_OBJECT is the parent of
 * windows that never appear.  Positions are those of a window's lower-left
 * corner in its parent's coordinates, which grow upwards.
 *
 * Siblings are kept in z-order, topmost first: QW_NEXT is the sibling below,
 * QW_PREV the one above. */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINWINDOWMGR)) && !defined(OS2_WINWINDOWMGR_DECLARED)
#define OS2_WINWINDOWMGR_DECLARED
OS2_EXTERN_C_BEGIN

typedef LHANDLE HENUM, *PHENUM;

#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

/* Window styles: the high 16 bits are the window manager's, the low 16 bits
 * belong to the class. */
#define WS_VISIBLE 0x80000000UL
#define WS_DISABLED 0x40000000UL
#define WS_CLIPCHILDREN 0x20000000UL
#define WS_CLIPSIBLINGS 0x10000000UL
#define WS_PARENTCLIP 0x08000000UL
#define WS_SAVEBITS 0x04000000UL
#define WS_SYNCPAINT 0x02000000UL
#define WS_MINIMIZED 0x01000000UL
#define WS_MAXIMIZED 0x00800000UL
#define WS_ANIMATE 0x00400000UL
#define WS_GROUP 0x00010000UL
#define WS_TABSTOP 0x00020000UL
#define WS_MULTISELECT 0x00040000UL

/* Class styles.  CS_MOVENOTIFY: the windows receive WM_MOVE. */
#define CS_MOVENOTIFY 0x00000001UL
#define CS_SIZEREDRAW 0x00000004UL
#define CS_HITTEST 0x00000008UL
#define CS_PUBLIC 0x00000010UL
#define CS_FRAME 0x00000020UL
#define CS_CLIPCHILDREN 0x20000000UL
#define CS_CLIPSIBLINGS 0x10000000UL
#define CS_PARENTCLIP 0x08000000UL
#define CS_SAVEBITS 0x04000000UL
#define CS_SYNCPAINT 0x02000000UL

/* A class name has at most MAXCLASSNAMEL characters.  A class may be named
 * by an atom instead of a text: a PCSZ whose value is 0xFFFFnnnn, which
 * WinQueryClassName gives back as "#" and nnnn in decimal. */
#define MAXCLASSNAMEL 19
#define WC_ATOM(n) ((PCSZ)(ULONG_PTR)(0xFFFF0000UL | (USHORT)(n)))
/* The standard classes of the platform, by their atoms. */
#define WC_FRAME WC_ATOM(1)
#define WC_COMBOBOX WC_ATOM(2)
#define WC_BUTTON WC_ATOM(3)
#define WC_MENU WC_ATOM(4)
#define WC_STATIC WC_ATOM(5)
#define WC_ENTRYFIELD WC_ATOM(6)
#define WC_LISTBOX WC_ATOM(7)
#define WC_SCROLLBAR WC_ATOM(8)
#define WC_TITLEBAR WC_ATOM(9)
#define WC_MLE WC_ATOM(10)
#define WC_SPINBUTTON WC_ATOM(32)
#define WC_CONTAINER WC_ATOM(37)
#define WC_SLIDER WC_ATOM(38)
#define WC_VALUESET WC_ATOM(39)
#define WC_NOTEBOOK WC_ATOM(40)

typedef struct _CLASSINFO {
    ULONG flClassStyle;
    PFNWP pfnWindowProc;
    ULONG cbWindowData;
} CLASSINFO, *PCLASSINFO;

/* Registers (or, for a name already registered, replaces) a class of the
 * process; hab is the calling thread's anchor block. */
BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                               ULONG cbWindowData);
BOOL APIENTRY WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
/* Copies at most cchMax - 1 characters and a NUL; answers the count copied.
 * A negative cchMax records PMERR_PARAMETER_OUT_OF_RANGE, a null pch
 * PMERR_INVALID_PARAMETERS (also with cchMax 0). */
LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

/* The creation record: WM_CREATE carries pCtlData in mp1 and this record in
 * mp2.  A procedure that answers TRUE to WM_CREATE refuses the window:
 * WinCreateWindow then sends it WM_DESTROY and answers 0. */
typedef struct _CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PSZ pszText;
    PSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

/* Creates a window at (x, y) in its parent, of size 0, hidden, and sends
 * WM_CREATE; then gives it the size cx, cy (WM_SIZE when not 0) and shows it
 * (WM_SHOW) when the style holds WS_VISIBLE.
 * hwndInsertBehind is HWND_TOP, HWND_BOTTOM or a sibling. */
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x,
                              LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                              ULONG id, PVOID pCtlData, PVOID pPresParams);
/* Sends WM_DESTROY to the window, then to its children, and ends all their
 * handles.  A window of another thread is destroyed on its thread. */
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
/* Moves a window, with its children, to the top of another parent's
 * children; a window cannot go inside itself.  With fRedraw the areas the
 * move uncovers and covers are invalidated. */
BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
/* hwndNewOwner 0 leaves the window without an owner. */
BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
/* Answers whether hwnd is a live window; records no error. */
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
/* Whether hwnd is hwndParent or lies inside it. */
BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent);

#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
/* A related window, or 0 when there is none (no error then). */
HWND APIENTRY WinQueryWindow(HWND hwnd, LONG lCode);
/* The topmost child with the id, or 0. */
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
/* The anchor block of the window's thread (the caller's for HWND_DESKTOP and
 * HWND_OBJECT). */
HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);
BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);

/* Enumerates the children that hwnd has at the time of the call, topmost
 * first; windows destroyed meanwhile are skipped.  WinGetNextWindow answers
 * 0 at the end. */
HENUM APIENTRY WinBeginEnumWindows(HWND hwnd);
HWND APIENTRY WinGetNextWindow(HENUM henum);
BOOL APIENTRY WinEndEnumWindows(HENUM henum);

/* Window text.  WinQueryWindowText copies at most cchBufferMax - 1
 * characters and a NUL and answers the count copied; a negative
 * cchBufferMax records PMERR_PARAMETER_OUT_OF_RANGE, a null pchBuffer
 * PMERR_INVALID_PARAMETERS (also with cchBufferMax 0). */
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);

/* Window words.  A non-negative index is a byte offset into the class's
 * cbWindowData bytes, a multiple of 4 for ULONG and pointer words (each
 * 4-byte word is a pointer-wide slot) and of 2 for USHORT words.  Negative
 * indexes name the window's own values. */
#define QWL_USER 0
#define QWS_ID (-1)
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
/* Sets the bits of flMask in the ULONG word to those of flData. */
BOOL APIENTRY WinSetWindowBits(HWND hwnd, LONG index, ULONG flData, ULONG flMask);

/* The default answers: WM_CLOSE posts WM_QUIT to the window; every other
 * message answers 0. */
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* Installs a new procedure and answers the previous one (0 on error). */
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

/* Position, size, z-order and visibility. */
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040

typedef struct _SWP {
    ULONG fl; /* WinQueryWindowPos: SWP_SHOW or SWP_HIDE */
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind; /* WinQueryWindowPos: the sibling above, or HWND_TOP */
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

/* Sends, in this order, WM_SIZE (mp1 the old, mp2 the new cx and cy) when
 * the size changes, WM_MOVE when the position changes and the class has
 * CS_MOVENOTIFY, and WM_SHOW (mp1 TRUE or FALSE) when the WS_VISIBLE bit
 * changes.  Sizes are never negative. */
BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                              ULONG fl);
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
/* The window's rectangle in its own coordinates: (0, 0) to its size. */
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
/* TRUE when the window and all its ancestors have WS_VISIBLE. */
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
/* Clears or sets WS_DISABLED, sending WM_ENABLE (mp1 the new state) when it
 * changes.  A focus inside a window that is disabled (or hidden) then moves
 * to the window's nearest ancestor that can take it, else nowhere. */
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);

/* TRUE when the window and its ancestors are visible and some part of it
 * can be seen on the screen: not wholly covered by its visible children,
 * by visible siblings above it or above its ancestors, or by the visible
 * top-level windows above its own, nor clipped away by its ancestors. */
BOOL APIENTRY WinIsWindowShowing(HWND hwnd);
/* Locks or unlocks the window's drawing.  fEnable FALSE turns WS_VISIBLE
 * off without hiding the window on the screen: WinIsWindowVisible answers
 * FALSE, nothing drawn on the window or its descendants reaches the screen,
 * invalidations collect in the update regions and no WM_PAINT is made for
 * them.  fEnable TRUE sets WS_VISIBLE again (it shows a hidden window too)
 * and invalidates the window with its descendants, so that everything drawn
 * meanwhile is painted again.  WinLockWindowUpdate locks one window of the
 * desktop at a time: locking another unlocks the one locked before, and
 * hwndLockUpdate 0 unlocks it. */
BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinLockWindowUpdate(HWND hwndDesktop, HWND hwndLockUpdate);

/* Scrolling: WinScrollWindow moves the window's pels inside prclScroll
 * (null: the whole window) by dx, dy (positive: right and up); only pels
 * inside prclClip (null: the whole window) change, and they may take pels
 * from outside it.  The pels the move leaves invalid (uncovered, or whose
 * source was not visible, e.g. under a sibling that clips the window) are
 * written to hrgnUpdate (when not 0, replacing its pels) and their bounding
 * rectangle to prclUpdate (when not null); with SW_INVALIDATERGN they are
 * also invalidated.  The window's pending update region moves with the
 * pels.  SW_SCROLLCHILDREN moves the pels of the children too, and the
 * child windows whose origin lies in the scroll rectangle, sending WM_MOVE
 * to those whose class has CS_MOVENOTIFY.  A window that does not show
 * (hidden or locked) moves no pels on the screen; the rest is the same.
 * Answers RGN_NULL, RGN_RECT or RGN_COMPLEX for the invalid pels, RGN_ERROR
 * for a bad window or region. */
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATERGN 0x0002
LONG APIENTRY WinScrollWindow(HWND hwnd, LONG dx, LONG dy, PRECTL prclScroll, PRECTL prclClip,
                              HRGN hrgnUpdate, PRECTL prclUpdate, ULONG rgfsw);

/* ---- Mapping and hit testing --------------------------------------------- */

/* Maps cwpt points from the coordinates of hwndFrom to those of hwndTo
 * (either may be HWND_DESKTOP); (0, 0) is a window's lower-left corner. */
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
/* The visible child of hwndParent under the point (in hwndParent's
 * coordinates); with fChildren its deepest visible descendant there.
 * Answers hwndParent itself when no child is there and the point lies in
 * it, else 0. */
HWND APIENTRY WinWindowFromPoint(HWND hwndParent, PPOINTL pptl, BOOL fChildren);

/* ---- Update regions and painting ----------------------------------------- */

/* Each window keeps an update region in its own coordinates, within its
 * rectangle.  A queue with a visible window whose region is not empty makes
 * one WM_PAINT for it (after the posted and input messages), parents before
 * children and siblings from the bottom up; a window whose procedure leaves
 * the region as it is gets its next WM_PAINT when it is invalidated again.
 * WinDefWindowProc validates the window for WM_PAINT.  A window that appears,
 * grows, moves inside its parent or changes parent is invalidated where it
 * is newly seen, and a child that hides, shrinks, moves or is destroyed
 * invalidates its parent (and siblings) where it was.
 * Invalidating adds the area to the children's regions as well with
 * fIncludeChildren, or when the window has no WS_CLIPCHILDREN (its painting
 * covers them); validating takes it from the children only with
 * fIncludeChildren.  A region handle of 0 stands for the whole window. */
BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinValidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
/* The bounding rectangle of the update region (prcl may be null); FALSE
 * when it is empty. */
BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
/* Copies the update region into hrgn; answers RGN_NULL, RGN_RECT,
 * RGN_COMPLEX (pmgpi.h) or RGN_ERROR. */
LONG APIENTRY WinQueryUpdateRegion(HWND hwnd, HRGN hrgn);
/* Sends WM_PAINT at once to the window (and its children) when its region
 * is not empty. */
BOOL APIENTRY WinUpdateWindow(HWND hwnd);
/* Starts painting: answers a presentation space clipped to the update
 * region (hps when given, else a new one) and the region's bounding box in
 * prclPaint.  WinEndPaint validates what the paint began with (what was
 * invalidated meanwhile stays), lifts the clip and releases a presentation
 * space that WinBeginPaint made; for a presentation space in no paint it
 * does nothing. */
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);

/* Presentation spaces of a window and of the screen (pmgpi.h draws on them). */
HPS APIENTRY WinGetPS(HWND hwnd);
HPS APIENTRY WinGetScreenPS(HWND hwndDesktop);
BOOL APIENTRY WinReleasePS(HPS hps);

/* The device context of a window: WinOpenWindowDC opens it once (a second
 * call answers the same one), WinQueryWindowDC answers it or NULLHANDLE.
 * It is closed with the window. */
HDC APIENTRY WinOpenWindowDC(HWND hwnd);
HDC APIENTRY WinQueryWindowDC(HWND hwnd);
HWND APIENTRY WinWindowFromDC(HDC hdc);

/* Drawing in a window's presentation space.  Colours are indexes of the
 * presentation space's colour table or SYSCLR_ values (RGB values in RGB
 * mode); rectangles exclude their right and top edges. */
BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
BOOL APIENTRY WinInvertRect(HPS hps, PRECTL prcl);

/* WinDrawText flags */
#define DT_LEFT 0x00000000L
#define DT_QUERYEXTENT 0x00000002L
#define DT_UNDERSCORE 0x00000010L
#define DT_STRIKEOUT 0x00000020L
#define DT_TEXTATTRS 0x00000040L
#define DT_EXTERNALLEADING 0x00000080L
#define DT_CENTER 0x00000100L
#define DT_RIGHT 0x00000200L
#define DT_TOP 0x00000000L
#define DT_VCENTER 0x00000400L
#define DT_BOTTOM 0x00000800L
#define DT_HALFTONE 0x00001000L
#define DT_MNEMONIC 0x00002000L
#define DT_WORDBREAK 0x00004000L
#define DT_ERASERECT 0x00008000L
/* Draws cchText characters (-1: up to a NUL) of one line into prcl, or
 * with DT_WORDBREAK the words that fit whole; answers the characters
 * drawn (with DT_QUERYEXTENT: measured into prcl, nothing drawn), 0 on
 * failure.  With DT_TEXTATTRS the presentation space's character colours
 * and mixes are used instead of clrFore and clrBack. */
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore,
                          LONG clrBack, ULONG flCmd);

/* WinDrawBorder flags */
#define DB_PATCOPY 0x0000L
#define DB_PATINVERT 0x0001L
#define DB_DESTINVERT 0x0002L
#define DB_AREAMIXMODE 0x0003L
#define DB_ROP 0x0007L
#define DB_INTERIOR 0x0008L
#define DB_AREAATTRS 0x0010L
#define DB_STANDARD 0x0100L
#define DB_DLGBORDER 0x0200L
/* A border cx wide at the sides and cy high at the top and bottom, inside
 * prcl; DB_INTERIOR fills the inside with clrBack. */
BOOL APIENTRY WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack,
                            ULONG flCmd);

/* WinDrawBitmap flags */
#define DBM_NORMAL 0x0000L
#define DBM_INVERT 0x0001L
#define DBM_HALFTONE 0x0002L
#define DBM_STRETCH 0x0004L
#define DBM_IMAGEATTRS 0x0008L
/* Draws the part pwrcSrc (NULL: all) of a bitmap at the point pptlDst, or
 * stretched into the rectangle it points to with DBM_STRETCH; a monochrome
 * bitmap takes clrFore and clrBack, or the image attributes with
 * DBM_IMAGEATTRS. */
BOOL APIENTRY WinDrawBitmap(HPS hpsDst, HBITMAP hbm, PRECTL pwrcSrc, PPOINTL pptlDst, LONG clrFore,
                            LONG clrBack, ULONG fl);

OS2_EXTERN_C_END
#endif

/* ---- Timers (INCL_WINTIMER) ---------------------------------------------- */

/* WM_TIMER (mp1 the timer id) is made for the window's queue every dtTimeout
 * milliseconds (0 counts as 1), at most one pending at a time.  Starting a
 * running timer again restarts it.  hab is the anchor block of the window's
 * thread; a window's timer answers TRUE.  hwnd 0 makes a timer of the
 * calling thread's queue with an id of the window manager's choosing (above
 * TID_USERMAX, answered), whose WM_TIMER has hwnd 0.  The timers of a window
 * end with it, those of a queue with the queue.  WinStopTimer of a timer
 * that does not exist records PMERR_PARAMETER_OUT_OF_RANGE. */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINTIMER)) && !defined(OS2_WINTIMER_DECLARED)
#define OS2_WINTIMER_DECLARED
OS2_EXTERN_C_BEGIN

#define TID_USERMAX 0x7FFF
/* The window manager's own timers of a window (the cursor's blink, the
 * scroll bars' repeat, flashing): kept apart from the program's timers of
 * the same ids. */
#define TID_CURSOR 0xFFFF
#define TID_SCROLL 0xFFFE
#define TID_FLASHWINDOW 0xFFFD
ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

OS2_EXTERN_C_END
#endif

/* ---- Presentation parameters (INCL_WINSYS) ------------------------------- */

/* Attributes (colours, fonts) a window keeps by id; a window without one
 * inherits it from its owner chain when queried without QPF_NOINHERIT.
 * Setting or removing one sends WM_PRESPARAMCHANGED (mp1 the id) to the
 * window and then to the windows that inherit it (those whose nearest
 * owner holding the id is the window).  A colour is 4 bytes, 0x00RRGGBB;
 * its index form holds an index of the default colour table (-2 white,
 * -1 black, 0 the background, white, and 1 to 15 the standard colours). */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINSYS)) && !defined(OS2_WINSYS_DECLARED)
#define OS2_WINSYS_DECLARED
OS2_EXTERN_C_BEGIN

#define PP_FOREGROUNDCOLOR 1L
#define PP_FOREGROUNDCOLORINDEX 2L
#define PP_BACKGROUNDCOLOR 3L
#define PP_BACKGROUNDCOLORINDEX 4L
#define PP_HILITEFOREGROUNDCOLOR 5L
#define PP_HILITEFOREGROUNDCOLORINDEX 6L
#define PP_HILITEBACKGROUNDCOLOR 7L
#define PP_HILITEBACKGROUNDCOLORINDEX 8L
#define PP_DISABLEDFOREGROUNDCOLOR 9L
#define PP_DISABLEDFOREGROUNDCOLORINDEX 10L
#define PP_DISABLEDBACKGROUNDCOLOR 11L
#define PP_DISABLEDBACKGROUNDCOLORINDEX 12L
#define PP_BORDERCOLOR 13L
#define PP_BORDERCOLORINDEX 14L
#define PP_FONTNAMESIZE 15L
#define PP_FONTHANDLE 16L
#define PP_USER 0x8000L

#define QPF_NOINHERIT 0x0001
#define QPF_ID1COLORINDEX 0x0002
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008
#define QPF_VALIDFLAGS 0x000F

/* The presentation parameters of WinCreateWindow: cb bytes of PARAM
 * records, each its id, its size and that many bytes, the next record
 * following at once.  A record that does not fit in cb, an id of 0 or a
 * size of 0 makes WinCreateWindow fail with PMERR_INVALID_PARAMETERS. */
typedef struct _PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];
} PARAM, *PPARAM;
typedef struct _PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

/* id must not be 0, cbParam not 0 (PMERR_PARAMETER_OUT_OF_RANGE). */
BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
/* Looks for id1, then id2 (0: none), on the window and then on each owner
 * in turn (only the window with QPF_NOINHERIT); copies at most cbBuf bytes
 * of the first found into pbBuf, its id into *pulId (when given), and
 * answers the count copied, 0 when neither is found (no error then).
 * QPF_ID1COLORINDEX or QPF_ID2COLORINDEX: that id holds a colour index,
 * answered converted to RGB; a value above the default colour table is
 * answered as it is (an RGB colour), a negative one outside it (a system
 * colour) counts as not found.  QPF_PURERGBCOLOR changes nothing: every RGB
 * colour is pure on the display. */
ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf,
                                 PVOID pbBuf, ULONG fs);
/* FALSE with PMERR_PARAMETER_OUT_OF_RANGE when the window has no such
 * parameter of its own. */
BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id);

/* System colours: negative colour indexes every presentation space
 * accepts; WinQuerySysColor answers their RGB values. */
#define SYSCLR_SHADOWHILITEBGND (-50L)
#define SYSCLR_SHADOWHILITEFGND (-49L)
#define SYSCLR_SHADOWTEXT (-48L)
#define SYSCLR_ENTRYFIELD (-47L)
#define SYSCLR_MENUDISABLEDTEXT (-46L)
#define SYSCLR_MENUHILITE (-45L)
#define SYSCLR_MENUHILITEBGND (-44L)
#define SYSCLR_PAGEBACKGROUND (-43L)
#define SYSCLR_FIELDBACKGROUND (-42L)
#define SYSCLR_BUTTONLIGHT (-41L)
#define SYSCLR_BUTTONMIDDLE (-40L)
#define SYSCLR_BUTTONDARK (-39L)
#define SYSCLR_BUTTONDEFAULT (-38L)
#define SYSCLR_TITLEBOTTOM (-37L)
#define SYSCLR_SHADOW (-36L)
#define SYSCLR_ICONTEXT (-35L)
#define SYSCLR_DIALOGBACKGROUND (-34L)
#define SYSCLR_HILITEFOREGROUND (-33L)
#define SYSCLR_HILITEBACKGROUND (-32L)
#define SYSCLR_INACTIVETITLETEXTBGND (-31L)
#define SYSCLR_ACTIVETITLETEXTBGND (-30L)
#define SYSCLR_INACTIVETITLETEXT (-29L)
#define SYSCLR_ACTIVETITLETEXT (-28L)
#define SYSCLR_OUTPUTTEXT (-27L)
#define SYSCLR_WINDOWSTATICTEXT (-26L)
#define SYSCLR_SCROLLBAR (-25L)
#define SYSCLR_BACKGROUND (-24L)
#define SYSCLR_ACTIVETITLE (-23L)
#define SYSCLR_INACTIVETITLE (-22L)
#define SYSCLR_MENU (-21L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_WINDOWFRAME (-19L)
#define SYSCLR_MENUTEXT (-18L)
#define SYSCLR_WINDOWTEXT (-17L)
#define SYSCLR_TITLETEXT (-16L)
#define SYSCLR_ACTIVEBORDER (-15L)
#define SYSCLR_INACTIVEBORDER (-14L)
#define SYSCLR_APPWORKSPACE (-13L)
#define SYSCLR_HELPBACKGROUND (-12L)
#define SYSCLR_HELPTEXT (-11L)
#define SYSCLR_HELPHILITE (-10L)
#define SYSCLR_CSYSCOLORS 41L
/* The RGB value of a system colour; -1 (recorded) for another index. */
LONG APIENTRY WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
/* Sets ctbl system colours from alTable (pairs of SYSCLR_ index and RGB
 * value with LCOLF_INDRGB, else consecutive values from iFirst). */
BOOL APIENTRY WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst,
                              ULONG cclrTable, PLONG pclrTable);

/* System values: sizes, times and settings of the desktop, by SV_ index.
 * WinQuerySysValue answers 0 (recorded) for an unknown index;
 * WinSetSysValue changes the settings a program may change (times,
 * rates, the alarm and the mouse settings), not the sizes. */
#define SV_SWAPBUTTON 0L
#define SV_DBLCLKTIME 1L
#define SV_CXDBLCLK 2L
#define SV_CYDBLCLK 3L
#define SV_CXSIZEBORDER 4L
#define SV_CYSIZEBORDER 5L
#define SV_ALARM 6L
#define SV_CURSORRATE 9L
#define SV_FIRSTSCROLLRATE 10L
#define SV_SCROLLRATE 11L
#define SV_NUMBEREDLISTS 12L
#define SV_WARNINGFREQ 13L
#define SV_NOTEFREQ 14L
#define SV_ERRORFREQ 15L
#define SV_WARNINGDURATION 16L
#define SV_NOTEDURATION 17L
#define SV_ERRORDURATION 18L
#define SV_CXSCREEN 20L
#define SV_CYSCREEN 21L
#define SV_CXVSCROLL 22L
#define SV_CYHSCROLL 23L
#define SV_CYVSCROLLARROW 24L
#define SV_CXHSCROLLARROW 25L
#define SV_CXBORDER 26L
#define SV_CYBORDER 27L
#define SV_CXDLGFRAME 28L
#define SV_CYDLGFRAME 29L
#define SV_CYTITLEBAR 30L
#define SV_CYVSLIDER 31L
#define SV_CXHSLIDER 32L
#define SV_CXMINMAXBUTTON 33L
#define SV_CYMINMAXBUTTON 34L
#define SV_CYMENU 35L
#define SV_CXFULLSCREEN 36L
#define SV_CYFULLSCREEN 37L
#define SV_CXICON 38L
#define SV_CYICON 39L
#define SV_CXPOINTER 40L
#define SV_CYPOINTER 41L
#define SV_DEBUG 42L
#define SV_CMOUSEBUTTONS 43L
#define SV_CPOINTERBUTTONS 43L
#define SV_POINTERLEVEL 44L
#define SV_CURSORLEVEL 45L
#define SV_TRACKRECTLEVEL 46L
#define SV_CTIMERS 47L
#define SV_MOUSEPRESENT 48L
#define SV_CXBYTEALIGN 49L
#define SV_CXALIGN 49L
#define SV_CYBYTEALIGN 50L
#define SV_CYALIGN 50L
#define SV_NOTRESERVED 56L
#define SV_EXTRAKEYBEEP 57L
#define SV_SETLIGHTS 58L
#define SV_INSERTMODE 59L
#define SV_MENUROLLDOWNDELAY 64L
#define SV_MENUROLLUPDELAY 65L
#define SV_ALTMNEMONIC 66L
#define SV_TASKLISTMOUSEACCESS 67L
#define SV_CXICONTEXTWIDTH 68L
#define SV_CICONTEXTLINES 69L
#define SV_CHORDTIME 70L
#define SV_CXCHORD 71L
#define SV_CYCHORD 72L
#define SV_CXMOTIONSTART 73L
#define SV_CYMOTIONSTART 74L
#define SV_BEGINDRAG 75L
#define SV_ENDDRAG 76L
#define SV_SINGLESELECT 77L
#define SV_OPEN 78L
#define SV_CONTEXTMENU 79L
#define SV_CONTEXTHELP 80L
#define SV_TEXTEDIT 81L
#define SV_BEGINSELECT 82L
#define SV_ENDSELECT 83L
#define SV_BEGINDRAGKB 84L
#define SV_ENDDRAGKB 85L
#define SV_SELECTKB 86L
#define SV_OPENKB 87L
#define SV_CONTEXTMENUKB 88L
#define SV_CONTEXTHELPKB 89L
#define SV_TEXTEDITKB 90L
#define SV_BEGINSELECTKB 91L
#define SV_ENDSELECTKB 92L
#define SV_ANIMATION 93L
#define SV_ANIMATIONSPEED 94L
#define SV_MONOICONS 95L
#define SV_KBDALTERED 96L
#define SV_PRINTSCREEN 97L
#define SV_CSYSVALUES 98L
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL APIENTRY WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);

OS2_EXTERN_C_END
#endif

/* ---- Keyboard, focus, activation and capture (INCL_WININPUT) ------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WININPUT)) && !defined(OS2_WININPUT_DECLARED)
#define OS2_WININPUT_DECLARED
OS2_EXTERN_C_BEGIN

/* The keyboard state table: 256 bytes, one per virtual key; bit 0 is set
 * while a toggle key is on, bit 7 while the key is down.  hwndDesktop is
 * HWND_DESKTOP. */
/* The state of vkey: 0x0001 toggled on, 0x8000 down; 0 for a bad key. */
LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey);
/* Copies the table to pKeyStateTable (fSet FALSE) or from it (fSet TRUE). */
BOOL APIENTRY WinSetKeyboardStateTable(HWND hwndDesktop, PBYTE pKeyStateTable, BOOL fSet);

/* The focus window receives WM_CHAR; the active window is always the
 * top-level window (a child of the desktop) that holds the focus.  A
 * change sends, in this order and after the change is made: when the
 * top-level window changes, WM_ACTIVATE (mp1 TRUE or FALSE, mp2 the
 * window) to the top-level window losing and to the one gaining
 * activation; then WM_SETFOCUS (mp1 the window gaining, mp2 FALSE) to the
 * window losing the focus and WM_SETFOCUS (mp1 the window losing, mp2
 * TRUE) to the one gaining it.  A window that is hidden or disabled (or
 * lies in one), or is outside the desktop, cannot take the focus
 * (PMERR_NOT_FOCUSABLE).  A window about to be destroyed hands the focus
 * to its nearest ancestor that can take it (else to no window), before its
 * WM_DESTROY.  WM_FOCUSCHANGE is not sent.  hwndDesktop is HWND_DESKTOP. */
/* hwndNewFocus 0 or HWND_DESKTOP: no window has the focus or is active. */
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
/* Makes the top-level window of hwnd active, giving it the focus unless
 * the focus already lies inside it; hwnd 0 leaves no window active. */
BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);
/* While a window holds the capture every mouse message goes to it.
 * hwnd 0 (or HWND_DESKTOP) releases it; destroying the window ends it. */
BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryCapture(HWND hwndDesktop);
/* Mouse input goes to the capture window, else to the deepest visible
 * window under the pointer: WM_MOUSEMOVE when the pointer moves,
 * WM_BUTTONnDOWN and WM_BUTTONnUP, WM_BUTTONnCLICK after an UP when the
 * pointer did not move since the DOWN, WM_BUTTONnDBLCLK instead of a DOWN
 * on the same window within 500 ms and 4 pels of the previous DOWN, and
 * WM_BEGINDRAG (mp1 TRUE, mp2 the position) to the window that button 2
 * was pressed on when the pointer moves 4 pels or more with it held.  mp1
 * of the mouse messages is the position in the receiver's coordinates (x
 * low, y high, signed 16 bits), mp2 the hit-test code 0 in the low half
 * and the KC_SHIFT, KC_CTRL and KC_ALT keys held in the high half.
 * Pressing a button on a window activates its top-level window and gives
 * it the focus unless the focus lies inside it already. */

OS2_EXTERN_C_END
#endif

/* ---- The pointer: its image and position (INCL_WINPOINTERS) -------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINPOINTERS)) && !defined(OS2_WINPOINTERS_DECLARED)
#define OS2_WINPOINTERS_DECLARED
OS2_EXTERN_C_BEGIN

/* System bitmaps (WinGetSysBitmap): each a new bitmap the caller deletes. */
#define SBMP_OLD_SYSMENU 1
#define SBMP_OLD_SBUPARROW 2
#define SBMP_OLD_SBDNARROW 3
#define SBMP_OLD_SBRGARROW 4
#define SBMP_OLD_SBLFARROW 5
#define SBMP_MENUCHECK 6
#define SBMP_OLD_CHECKBOXES 7
#define SBMP_BTNCORNERS 8
#define SBMP_OLD_MINBUTTON 9
#define SBMP_OLD_MAXBUTTON 10
#define SBMP_OLD_RESTOREBUTTON 11
#define SBMP_OLD_CHILDSYSMENU 12
#define SBMP_DRIVE 15
#define SBMP_FILE 16
#define SBMP_FOLDER 17
#define SBMP_TREEPLUS 18
#define SBMP_TREEMINUS 19
#define SBMP_PROGRAM 22
#define SBMP_MENUATTACHED 23
#define SBMP_SIZEBOX 24
#define SBMP_SYSMENU 25
#define SBMP_MINBUTTON 26
#define SBMP_MAXBUTTON 27
#define SBMP_RESTOREBUTTON 28
#define SBMP_CHILDSYSMENU 29
#define SBMP_SYSMENUDEP 30
#define SBMP_MINBUTTONDEP 31
#define SBMP_MAXBUTTONDEP 32
#define SBMP_RESTOREBUTTONDEP 33
#define SBMP_CHILDSYSMENUDEP 34
#define SBMP_SBUPARROW 35
#define SBMP_SBDNARROW 36
#define SBMP_SBLFARROW 37
#define SBMP_SBRGARROW 38
#define SBMP_SBUPARROWDEP 39
#define SBMP_SBDNARROWDEP 40
#define SBMP_SBLFARROWDEP 41
#define SBMP_SBRGARROWDEP 42
#define SBMP_SBUPARROWDIS 43
#define SBMP_SBDNARROWDIS 44
#define SBMP_SBLFARROWDIS 45
#define SBMP_SBRGARROWDIS 46
#define SBMP_COMBODOWN 47
#define SBMP_CHECKBOXES 48
HBITMAP APIENTRY WinGetSysBitmap(HWND hwndDesktop, ULONG ibm);

/* Pointers (mouse pointer images) and icons.  A pointer is an image with a
 * hot spot (from its lower-left corner, inside the image): per pel an AND
 * and an XOR bit and, for a colour pointer, a colour.  WinLoadPointer
 * reads the POINTER (or ICON) resource idPointer of module hmod (0: the
 * running program): a pointer or icon file ('PT', 'IC', 'CP', 'CI'), a
 * bitmap array of them (the entry of the SV_CXPOINTER size, else the
 * nearest), or a PNG image; a resource that does not exist or does not
 * read answers 0 with PMERR_RESOURCE_NOT_FOUND.  WinQuerySysPointer
 * answers the system pointer (the handle of the system's own when fCopy is
 * FALSE, which WinDestroyPointer refuses, else a copy that the caller
 * destroys).  hwndDesktop is HWND_DESKTOP. */
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18
#define SPTR_FILE 19
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21
#define SPTR_PROGRAM 22
#define SPTR_DISPLAY_PTRS 22
#define SPTR_CPTR 14 /* the count of system pointers the old way */
/* The older names of the icons. */
#define SPTR_HANDICON SPTR_ICONERROR
#define SPTR_QUESICON SPTR_ICONQUESTION
#define SPTR_BANGICON SPTR_ICONWARNING
#define SPTR_NOTEICON SPTR_ICONINFORMATION

HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idPointer);
BOOL APIENTRY WinDestroyPointer(HPOINTER hptr);
HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
/* The pointer shown (0: none set yet). */
HPOINTER APIENTRY WinQueryPointer(HWND hwndDesktop);
/* hptr 0 hides the pointer image until another is set. */
BOOL APIENTRY WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
/* Counts hides and shows: the pointer appears while the count is not below 0. */
BOOL APIENTRY WinShowPointer(HWND hwndDesktop, BOOL fShow);
/* The pointer's position on the desktop.  WinSetPointerPos moves it as the
 * mouse would: the window under it receives WM_MOUSEMOVE.  The position
 * stays on the screen. */
BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL APIENTRY WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);

/* Drawing a pointer or icon into a presentation space with its lower-left
 * corner at (x, y) (the presentation space's world coordinates), one pel
 * for each: DP_NORMAL as it is (the AND mask with ROP_SRCAND, then the
 * colours with ROP_SRCINVERT), DP_HALFTONED every other pel of it,
 * DP_INVERTED its opaque pels (AND 0) inverting the target and the others
 * leaving it, DP_MINI the mini image where the pointer has one, else the
 * image at half the size.  WinStretchPointer stretches it into the world
 * rectangle of cx x cy (both above 0: else PMERR_PARAMETER_OUT_OF_RANGE)
 * from (x, y).  A bad handle answers FALSE with PMERR_INVALID_HPTR, an
 * unknown option with PMERR_INVALID_FLAG. */
#define DP_NORMAL 0x0000
#define DP_HALFTONED 0x0001
#define DP_INVERTED 0x0002
#define DP_MINI 0x0004
BOOL APIENTRY WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
BOOL APIENTRY WinStretchPointer(HPS hps, LONG x, LONG y, LONG cx, LONG cy, HPOINTER hptr, ULONG fs);

/* Pointers made from bitmaps.  A monochrome pointer bitmap is twice as
 * high as the pointer: its upper half the XOR mask, its lower half the AND
 * mask (AND 1 XOR 0: transparent, AND 1 XOR 1: the screen inverted, AND 0:
 * black for XOR 0 and white for XOR 1, or the colour bitmap's pel).
 * hbmColor (0: none) is of the pointer's size; hbmMiniPointer and
 * hbmMiniColor (0: none) make the mini image, its hot spot the pointer's
 * halved.  fPointer TRUE makes a pointer, FALSE an icon.  The bitmaps stay
 * the caller's.  A hot spot outside the image moves to its nearest pel.
 * A bad bitmap, or one of an odd height or another size than it must be,
 * answers 0 with PMERR_INV_HBITMAP. */
typedef struct _POINTERINFO {
    ULONG fPointer;
    LONG xHotspot;
    LONG yHotspot;
    HBITMAP hbmPointer;
    HBITMAP hbmColor;
    HBITMAP hbmMiniPointer;
    HBITMAP hbmMiniColor;
} POINTERINFO, *PPOINTERINFO;
HPOINTER APIENTRY WinCreatePointer(HWND hwndDesktop, HBITMAP hbmPointer, BOOL fPointer,
                                   LONG xHotspot, LONG yHotspot);
HPOINTER APIENTRY WinCreatePointerIndirect(HWND hwndDesktop, PPOINTERINFO pptri);
/* New bitmaps (the caller deletes them) and the hot spot of a pointer. */
BOOL APIENTRY WinQueryPointerInfo(HPOINTER hptr, PPOINTERINFO pPointerInfo);

OS2_EXTERN_C_END
#endif

/* ---- Code pages (INCL_WINCOUNTRY) ------------------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINCOUNTRY)) && !defined(OS2_WINCOUNTRY_DECLARED)
#define OS2_WINCOUNTRY_DECLARED
OS2_EXTERN_C_BEGIN

/* Translates the text pszSrc from code page ulCpSrc to ulCpDst (any code
 * page DosQueryCp may give, or 1208 for UTF-8) into pchDest, followed by a
 * NUL; cchDestMax counts the NUL.  hab is not used.  FALSE records
 * PMERR_INVALID_PARAMETERS for a null pointer, PMERR_PARAMETER_OUT_OF_RANGE
 * for an unknown code page, a character the target lacks, text that is not
 * valid in its code page or a translation that does not fit; pchDest then
 * holds the empty text when it has room. */
BOOL APIENTRY WinCpTranslateString(HAB hab, ULONG ulCpSrc, PCSZ pszSrc, ULONG ulCpDst,
                                   ULONG cchDestMax, PSZ pchDest);

OS2_EXTERN_C_END
#endif

/* ---- Frame windows (INCL_WINFRAMEMGR) -------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINFRAMEMGR)) && !defined(OS2_WINFRAMEMGR_DECLARED)
#define OS2_WINFRAMEMGR_DECLARED
OS2_EXTERN_C_BEGIN

/* Starts (fFlash TRUE) or stops flashing the window to draw the user's
 * attention: its rectangle is inverted on the screen at once and then at
 * every SV_CURSORRATE on the window's own thread (while its queue is read),
 * with an alarm at the start when SV_ALARM is on.  Stopping restores the
 * pels; destroying the window ends it.  Starting a flashing window or
 * stopping one that does not flash changes nothing. */
BOOL APIENTRY WinFlashWindow(HWND hwnd, BOOL fFlash);

OS2_EXTERN_C_END
#endif

/* ---- Message boxes (INCL_WINDIALOGS) ---------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINDIALOGS)) && !defined(OS2_WINDIALOGS_DECLARED)
#define OS2_WINDIALOGS_DECLARED
OS2_EXTERN_C_BEGIN

/* The buttons (the low four bits of the style). */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
/* The icon. */
#define MB_NOICON 0x0000
#define MB_CUANOTIFICATION 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_CUAWARNING 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_CUACRITICAL 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_ICONHAND
#define MB_ERROR MB_CRITICAL
/* The default button. */
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
/* Modality and the rest. */
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000
#define MB_NONMODAL 0x8000
/* What a message box answers. */
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

/* Shows a modal message box, a top-level window (id idWindow) owned by
 * hwndOwner (0: none) and centred on the owner's top-level window (or the
 * screen): pszText word-wrapped (null: empty) under the title pszCaption
 * (null: "Error"), with the icon and buttons of flStyle.  The default
 * button (MB_DEFBUTTONn) has the focus first; Enter and the space bar
 * press the focus button, Tab, Shift+Tab and the arrows move it, a
 * button's mnemonic letter (with or without Alt) presses it, Escape and
 * WM_CLOSE answer MBID_CANCEL where the box has a Cancel button (nothing
 * otherwise); a click answers the button released on.  MB_MOVEABLE boxes
 * are dragged by their title with button 1.  The Help button (MB_HELP)
 * sends WM_HELP (mp1 idWindow, mp2 CMDSRC_PUSHBUTTON and whether the
 * pointer pressed it) to the owner and leaves the box open.
 * While the box runs its own message loop on the calling thread (messages
 * for other windows are dispatched meanwhile), the owner and its top-level
 * window are disabled (not with MB_NONMODAL); afterwards they are enabled
 * again and the focus returns to the window that held it.  Answers the
 * MBID_ of the button pressed, or MBID_ERROR: with PMERR_NO_MSG_QUEUE on
 * a thread without a queue, PMERR_INVALID_HWND for a bad parent or owner
 * or when the owner or the box is destroyed while it runs, and
 * PMERR_INVALID_FLAG for button bits above MB_ENTERCANCEL.  A WM_QUIT
 * arriving while it runs ends the box with MBID_ERROR and is posted again
 * for the caller's loop.  MB_SYSTEMMODAL is taken as MB_APPLMODAL.
 * With TESSERA_MSGBOX_ANSWER set to a button id in decimal (MBID_OK to
 * MBID_ENTER), read at each call, every valid call answers that id at
 * once without showing a box; any other value is ignored. */
ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                             ULONG idWindow, ULONG flStyle);

OS2_EXTERN_C_END
#endif

/* ---- The text cursor (INCL_WINCURSORS) --------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINCURSORS)) && !defined(OS2_WINCURSORS_DECLARED)
#define OS2_WINCURSORS_DECLARED
OS2_EXTERN_C_BEGIN

/* One cursor per message queue: a rectangle in a window of the calling
 * thread's queue, inverted on the window's pels (within its visible region
 * and the clip rectangle) while shown; drawing it twice gives the pels
 * back.  CURSOR_HALFTONE inverts every other pel, CURSOR_FRAME the outline
 * only (SV_CXBORDER wide, SV_CYBORDER high), CURSOR_FLASH blinks at
 * SV_CURSORRATE as it was when the cursor was last shown or moved (0:
 * steady) while the queue runs its message loop, without a message of its
 * own.  The window manager takes it off the pels while it draws in the
 * cursor's top-level window: from WinBeginPaint to WinEndPaint, and while
 * WinScrollWindow moves pels.  A program that draws there outside a paint
 * (other than by inverting) hides it first.
 *
 * WinCreateCursor replaces the queue's cursor; the new one starts hidden,
 * WinShowCursor(hwnd, TRUE) shows it.  A size of 0 is SV_CXBORDER wide or
 * SV_CYBORDER high; prclClip is in window coordinates (null: the window).
 * With CURSOR_SETPOS it only moves the existing cursor of hwnd to x, y.
 * WinShowCursor counts hides and shows: it shows once every hide has had
 * its show.  Destroying the window or the queue destroys its cursor.
 * Errors: PMERR_INVALID_HWND for a bad handle, a window of another queue,
 * or a window without the queue's cursor (WinShowCursor, WinDestroyCursor,
 * CURSOR_SETPOS); PMERR_INVALID_FLAG for an unknown fs bit,
 * PMERR_PARAMETER_OUT_OF_RANGE for a negative size. */
#define CURSOR_SOLID 0x0000
#define CURSOR_HALFTONE 0x0001
#define CURSOR_FRAME 0x0002
#define CURSOR_FLASH 0x0004
#define CURSOR_SETPOS 0x8000

typedef struct _CURSORINFO {
    HWND hwnd;
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    ULONG fs;
    RECTL rclClip;
} CURSORINFO, *PCURSORINFO;

BOOL APIENTRY WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs,
                              PRECTL prclClip);
BOOL APIENTRY WinDestroyCursor(HWND hwnd);
BOOL APIENTRY WinShowCursor(HWND hwnd, BOOL fShow);
/* The calling queue's cursor (rclClip: the window's rectangle when it was
 * made without one); FALSE when it has none.  hwndDesktop is HWND_DESKTOP
 * (else PMERR_INVALID_HWND); a null pCursorInfo records
 * PMERR_INVALID_PARAMETERS. */
BOOL APIENTRY WinQueryCursorInfo(HWND hwndDesktop, PCURSORINFO pCursorInfo);

OS2_EXTERN_C_END
#endif

/* ---- Tracking rectangles (INCL_WINTRACKRECT) ----------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINTRACKRECT)) && !defined(OS2_WINTRACKRECT_DECLARED)
#define OS2_WINTRACKRECT_DECLARED
OS2_EXTERN_C_BEGIN

/* Which edges follow the pointer (TF_MOVE: all four), and how. */
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
#define TF_MOVE 0x000F
#define TF_SETPOINTERPOS 0x0010
#define TF_GRID 0x0020
#define TF_STANDARD 0x0040
#define TF_ALLINBOUNDARY 0x0080
#define TF_VALIDATETRACKRECT 0x0100
#define TF_PARTINBOUNDARY 0x0200

typedef struct _TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs;
} TRACKINFO, *PTRACKINFO;

/* Tracks the rectangle pti->rclTrack (hwnd's coordinates; HWND_DESKTOP:
 * the screen's) with the mouse and the keyboard on the calling thread, which
 * needs a queue.  The loop holds the mouse capture (for hwnd when it is the
 * caller's, else for a hidden window of the caller's; the capture held
 * before comes back after) and eats the mouse messages and WM_CHAR of its
 * queue (keys reach it while the focus is on a window of the caller's).
 * Other messages are dispatched as usual, with the outline hidden while
 * they run; a message another thread sends runs with it shown, so its
 * procedure hides it (WinShowTrackRect) to draw under it.
 *
 * The edges that fs names (TF_MOVE: all four) follow the pointer's movement
 * from where it was when tracking began; TF_SETPOINTERPOS first puts the
 * pointer on the tracked edge (a corner for two edges, the centre for
 * TF_MOVE or no edge).  The arrow keys move the same edges by cxKeyboard or
 * cyKeyboard from where they are.  TF_GRID makes the pointer's movement
 * count in whole steps of cxGrid and cyGrid (rounded to the nearest).
 * TF_ALLINBOUNDARY keeps the rectangle wholly inside rclBoundary,
 * TF_PARTINBOUNDARY keeps at least one pel of it inside (TF_ALLINBOUNDARY
 * wins when both are given); with neither, the point the pointer tracks is
 * kept inside instead.  A moving edge keeps the width and height between
 * ptlMinTrackSize and ptlMaxTrackSize (the size wins over the boundary).
 * TF_STANDARD gives the border and grid sizes in units of the standard
 * border (SV_CXBORDER, SV_CYBORDER).  TF_VALIDATETRACKRECT first puts the
 * rectangle right: edges in order, size between the limits, moved into the
 * boundary (shrunk to it with TF_ALLINBOUNDARY).
 *
 * Button 1 going up ends the tracking, as do the Enter keys (VK_NEWLINE,
 * VK_ENTER): TRUE, the final rectangle in rclTrack.  When button 1 was up
 * as tracking began (and no release of it waited in the queue), it ends at
 * a release after a press.  Escape cancels (FALSE, rclTrack as it was), as
 * do WM_QUIT (posted again for the caller's loop) and the window's
 * destruction.
 *
 * The outline, cxBorder by cyBorder pels, is drawn by inversion in hps (0: a
 * presentation space of hwnd's own, the screen's for HWND_DESKTOP) and
 * erased at the end, leaving every pel as it was.  FALSE with
 * PMERR_INVALID_HWND for a bad hwnd, PMERR_INVALID_PARAMETERS for a null pti
 * or a window that already tracks, PMERR_INVALID_FLAG for unknown fs bits,
 * PMERR_PARAMETER_OUT_OF_RANGE for a negative border or, with TF_GRID, a
 * grid below 1, and PMERR_NO_MSG_QUEUE without a queue. */
BOOL APIENTRY WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO pti);
/* Hides (FALSE) or shows (TRUE) the rectangle being tracked in hwnd, for
 * drawing under it: hides and shows are counted, and the outline shows when
 * there are no more hides than shows (a show beyond that changes nothing).
 * FALSE when hwnd tracks nothing (PMERR_INVALID_HWND for a bad hwnd). */
BOOL APIENTRY WinShowTrackRect(HWND hwnd, BOOL fShow);

OS2_EXTERN_C_END
#endif

/* ---- Buttons (INCL_WINBUTTONS) ----------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINBUTTONS)) && !defined(OS2_WINBUTTONS_DECLARED)
#define OS2_WINBUTTONS_DECLARED
OS2_EXTERN_C_BEGIN

/* Button styles: one primary style (the low 4 bits) and flags. */
#define BS_PUSHBUTTON 0L
#define BS_CHECKBOX 1L
#define BS_AUTOCHECKBOX 2L
#define BS_RADIOBUTTON 3L
#define BS_AUTORADIOBUTTON 4L
#define BS_3STATE 5L
#define BS_AUTO3STATE 6L
#define BS_USERBUTTON 7L
#define BS_PRIMARYSTYLES 0x000FL
#define BS_TEXT 0x0010L
#define BS_MINIICON 0x0020L
#define BS_BITMAP 0x0040L
#define BS_ICON 0x0080L
#define BS_HELP 0x0100L       /* a push button that posts WM_HELP, not WM_COMMAND */
#define BS_SYSCOMMAND 0x0200L /* a push button that posts WM_SYSCOMMAND */
#define BS_DEFAULT 0x0400L    /* the default push button: a thicker frame */
#define BS_NOPOINTERFOCUS 0x0800L
#define BS_NOBORDER 0x1000L
#define BS_NOCURSORSELECT 0x2000L
#define BS_AUTOSIZE 0x4000L

/* Button messages.  BM_CLICK clicks as the user would (mp1 TRUE: the release
 * only); BM_QUERYCHECK answers 0, 1 or 2 (indeterminate); BM_SETCHECK sets
 * it (mp1) and answers the previous state; BM_QUERYHILITE / BM_SETHILITE
 * the pressed look; BM_SETDEFAULT sets or clears BS_DEFAULT (mp1);
 * BM_QUERYCHECKINDEX answers the 0-based index of the checked radio button
 * of the button's group, -1 when none is checked. */
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

/* Notification codes of WM_CONTROL (high 16 bits of mp1; mp2 the button, or
 * the USERBUTTON record for BN_PAINT). */
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

/* States of a user button in USERBUTTON.fsState and fsStateOld. */
#define BDS_HILITED 0x0100
#define BDS_DISABLED 0x0200
#define BDS_DEFAULT 0x0400

/* What BN_PAINT gives the owner of a BS_USERBUTTON to draw it with. */
typedef struct _USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsStateOld;
} USERBUTTON;
typedef USERBUTTON* PUSERBUTTON;

/* Control data of WinCreateWindow for a button: its first states. */
typedef struct _BTNCDATA {
    USHORT cb;
    USHORT fsCheckState;
    USHORT fsHiliteState;
    LHANDLE hImage;
} BTNCDATA;
typedef BTNCDATA* PBTNCDATA;

OS2_EXTERN_C_END
#endif

/* ---- Static controls (INCL_WINSTATICS) --------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINSTATICS)) && !defined(OS2_WINSTATICS_DECLARED)
#define OS2_WINSTATICS_DECLARED
OS2_EXTERN_C_BEGIN

/* Static control styles: one kind in the low bits; SS_TEXT takes the DT_
 * alignment, DT_WORDBREAK, DT_MNEMONIC and DT_HALFTONE flags in the style
 * too.  SS_BITMAP, SS_ICON and SS_SYSICON take their resource or system
 * pointer id from a window text "#n" at creation. */
#define SS_TEXT 0x0001L
#define SS_GROUPBOX 0x0002L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x0004L
#define SS_FGNDRECT 0x0005L
#define SS_HALFTONERECT 0x0006L
#define SS_BKGNDRECT 0x0007L
#define SS_FGNDFRAME 0x0008L
#define SS_HALFTONEFRAME 0x0009L
#define SS_BKGNDFRAME 0x000AL
#define SS_SYSICON 0x000BL
#define SS_AUTOSIZE 0x0040L

/* Static control messages: mp1 of SM_SETHANDLE is the bitmap or pointer
 * shown (the caller keeps it); SM_QUERYHANDLE answers it. */
#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

OS2_EXTERN_C_END
#endif

/* ---- Entry fields (INCL_WINENTRYFIELDS) -------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINENTRYFIELDS)) && \
    !defined(OS2_WINENTRYFIELDS_DECLARED)
#define OS2_WINENTRYFIELDS_DECLARED
OS2_EXTERN_C_BEGIN

/* Entry field styles (the low 16 bits of the window's style). */
#define ES_LEFT 0x00000000L
#define ES_CENTER 0x00000001L
#define ES_RIGHT 0x00000002L
#define ES_AUTOSCROLL 0x00000004L /* scrolls to keep the cursor visible */
#define ES_MARGIN 0x00000008L     /* a border drawn around the field */
#define ES_AUTOTAB 0x00000010L    /* filled by typing: the owner is posted a Tab */
#define ES_READONLY 0x00000020L
#define ES_COMMAND 0x00000040L    /* the command field of the help manager */
#define ES_UNREADABLE 0x00000080L /* every character shows as '*' */
#define ES_AUTOSIZE 0x00000200L

/* Entry field messages. */
#define EM_QUERYCHANGED 0x0140   /* TRUE if edited since the last query */
#define EM_QUERYSEL 0x0141       /* MRFROM2SHORT(first, past the last) */
#define EM_SETSEL 0x0142         /* mp1 MPFROM2SHORT(anchor, cursor) */
#define EM_SETTEXTLIMIT 0x0143   /* mp1 SHORT limit, from 0; FALSE if negative */
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148 /* the offset of the first character shown */
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B    /* mp1 BOOL; answers the previous state */
#define EM_SETINSERTMODE 0x014C  /* mp1 BOOL; answers the previous mode */

/* Notification codes of WM_CONTROL (high 16 bits of mp1; mp2 the field). */
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020 /* a change would pass the text limit */
#define EN_INSERTMODETOGGLE 0x0040

/* Control data of WinCreateWindow (pCtlData): the text limit (32 when none
 * is given) and the first selection. */
typedef struct _ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
} ENTRYFDATA, *PENTRYFDATA;

OS2_EXTERN_C_END
#endif

/* ---- The clipboard (INCL_WINCLIPBOARD) --------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINCLIPBOARD)) && !defined(OS2_WINCLIPBOARD_DECLARED)
#define OS2_WINCLIPBOARD_DECLARED
OS2_EXTERN_C_BEGIN

/* Clipboard formats. */
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DSPTEXT 3
#define CF_DSPBITMAP 4
#define CF_METAFILE 5
#define CF_DSPMETAFILE 6
#define CF_PALETTE 9

/* Kinds of data of WinSetClipbrdData. */
#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_HANDLE 0x0200
#define CFI_POINTER 0x0400

/* One clipboard for the process.  WinOpenClipbrd waits while another thread
 * has it open (the thread that has it may open it again).  CF_TEXT data given
 * with CFI_POINTER is a pointer to a NUL-terminated text: the clipboard keeps
 * its own copy, and WinQueryClipbrdData answers a pointer to that copy, valid
 * until the clipboard is emptied or the format set again; the caller keeps
 * its own text.  Other data is kept as given and never freed.  Every call but
 * WinOpenClipbrd needs the clipboard open by the calling thread; else FALSE
 * (or 0). */
BOOL APIENTRY WinOpenClipbrd(HAB hab);
BOOL APIENTRY WinCloseClipbrd(HAB hab);
BOOL APIENTRY WinEmptyClipbrd(HAB hab);
BOOL APIENTRY WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo);
ULONG_PTR APIENTRY WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL APIENTRY WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);

OS2_EXTERN_C_END
#endif

/* ---- Scroll bars (INCL_WINSCROLLBARS) ---------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINSCROLLBARS)) && !defined(OS2_WINSCROLLBARS_DECLARED)
#define OS2_WINSCROLLBARS_DECLARED
OS2_EXTERN_C_BEGIN

/* Scroll bar styles (WC_SCROLLBAR).  SBS_THUMBSIZE and SBS_AUTOSIZE are
 * accepted; the thumb takes the size SBM_SETTHUMBSIZE (or the control
 * data) gives whatever the style.  SBS_AUTOTRACK moves the thumb itself
 * while it is dragged instead of an outline. */
#define SBS_HORZ 0L
#define SBS_VERT 1L
#define SBS_THUMBSIZE 2L
#define SBS_AUTOTRACK 4L
#define SBS_AUTOSIZE 0x2000L

/* Messages to a scroll bar.  SBM_SETSCROLLBAR: mp1 the position, mp2
 * MPFROM2SHORT(first, last); a range whose first exceeds its last answers
 * FALSE and changes nothing.  SBM_SETPOS: mp1 the position.  Positions are
 * kept inside the range.  SBM_QUERYPOS answers the position,
 * SBM_QUERYRANGE MRFROM2SHORT(first, last).  SBM_SETTHUMBSIZE: mp1
 * MPFROM2SHORT(visible, total); the thumb takes visible/total of the
 * shaft, at least its minimum; 0 for either gives the standard size. */
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3
#define SBM_SETTHUMBSIZE 0x01A6

/* Commands of WM_HSCROLL and WM_VSCROLL, which a scroll bar sends to its
 * owner with mp1 its id and mp2 MPFROM2SHORT(position, command): the
 * position the thumb is dragged to for SB_SLIDERTRACK and
 * SB_SLIDERPOSITION, else the current one.  The scroll bar moves its thumb
 * only when told (SBM_SETPOS). */
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_LINELEFT 1
#define SB_LINERIGHT 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3
#define SB_PAGERIGHT 4
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

/* The control data of WinCreateWindow for a scroll bar (cb its size;
 * sHilite unused). */
typedef struct _SBCDATA {
    USHORT cb;
    USHORT sHilite;
    SHORT posFirst;
    SHORT posLast;
    SHORT posThumb;
    SHORT cVisible;
    SHORT cTotal;
} SBCDATA, *PSBCDATA;

OS2_EXTERN_C_END
#endif

/* ---- Dialog items and help (INCL_WINDIALOGS, INCL_WINHELP) ------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINDIALOGS) || defined(INCL_WINHELP)) && \
    !defined(OS2_WINDLGITEMS_DECLARED)
#define OS2_WINDLGITEMS_DECLARED
OS2_EXTERN_C_BEGIN


#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400

/* WinEnumDlgItem codes.  Items are hwndDlg's visible and enabled children
 * in z-order from the top; tab items hold WS_TABSTOP, and a group runs from
 * a child with WS_GROUP up to the next one.  Next and previous wrap. */
#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7
/* The item of hwndDlg that code names relative to hwnd (a child of
 * hwndDlg or a window inside one; may be 0 for the first and last codes);
 * 0 when there is none. */
HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);

/* The help instance that serves hwnd's window chain; 0 when none does
 * (no help manager runs here). */
HWND APIENTRY WinQueryHelpInstance(HWND hwndApp);

OS2_EXTERN_C_END
#endif
