/* The window manager: anchor blocks, message queues and the message loop,
 * error information, alarms.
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
 * (pmshapi.h); PMERR_BASE_ERROR reports a failed base service. */
#ifndef OS2_PMWIN_H
#define OS2_PMWIN_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

typedef LHANDLE HWND, *PHWND;
typedef LHANDLE HMQ, *PHMQ;

/* Message parameters and replies carry an address, so they are pointer
 * wide; a 32-bit value sits in their low 32 bits. */
typedef void* MPARAM;
typedef MPARAM* PMPARAM;
typedef void* MRESULT;
typedef MRESULT* PMRESULT;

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
#define MPFROMSH2CH(s, uch1, uch2) \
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
#define WM_SIZE 0x0007
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_CONTROL 0x0030
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_CHAR 0x007A
#define WM_USER 0x1000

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

HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);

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

/* Alarm styles. */
#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

/* Sounds an alarm of the style; hwndDesktop is HWND_DESKTOP. */
BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);

/* Error information. */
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

#define PMERR_INVALID_HWND 0x1001        /* not a window handle */
#define PMERR_INVALID_HMQ 0x1002         /* not a live queue: destroyed, or its thread ended */
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003 /* a value outside its range */
#define PMERR_INVALID_HAB 0x1004         /* not the calling thread's anchor block */
#define PMERR_INVALID_PARAMETERS 0x1005  /* a null pointer where one is required */
#define PMERR_INVALID_FLAG 0x1006        /* an option bit that does not exist */
#define PMERR_ALREADY_INITIALIZED 0x1007 /* the thread already has an anchor block */
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1008 /* the thread already has a queue */
#define PMERR_NO_MSG_QUEUE 0x1009        /* the thread has no queue */
#define PMERR_NOT_QUEUE_OWNER 0x100A     /* the queue belongs to another thread */
#define PMERR_QUEUE_FULL 0x100B          /* the queue holds its most messages */
#define PMERR_HEAP_OUT_OF_MEMORY 0x100C  /* out of memory */
#define PMERR_INVALID_ERRINFO 0x100D     /* not a block from WinGetErrorInfo */
#define PMERR_BASE_ERROR 0x2006          /* a base service failed; its return code is the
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
