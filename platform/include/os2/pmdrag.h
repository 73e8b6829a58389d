/* The drag service: drag information shared between source and targets,
 * string handles, the modal drag, transfers and render requests.
 *
 * A drag lives in one process: the source fills a DRAGINFO with one
 * DRAGITEM per dragged object and runs DrgDrag, which follows the pointer
 * until a button is released and sends the DM_ messages below to the
 * windows it passes over.  Records that carry an address are pointer wide
 * (ulItemID, hImage, pditem); their cb fields hold the size of the record
 * in this layout.
 *
 * Failing calls answer FALSE, 0 or a null pointer and record a PMERR_ code
 * (pmwin.h, or those below) as the calling thread's last error.
 *
 * The message ids are always declared; the rest is os2.h's INCL_WINSTDDRAG
 * group, which this header declares when included on its own. */
#include "os2def.h"
#include "pmwin.h"

#ifndef OS2_PMDRAG_H
#define OS2_PMDRAG_H

/* Messages of the conversation. */
#define DM_DISCARDOBJECT 0x031F
#define DM_PRINTOBJECT 0x0320
#define DM_RENDERCOMPLETE 0x0328
#define DM_RENDER 0x0329
#define DM_ENDCONVERSATION 0x032B
#define DM_DROPHELP 0x032C
#define DM_DRAGLEAVE 0x032D
#define DM_DRAGOVER 0x032E
#define DM_DROP 0x032F

#endif

/* ---- The drag service (INCL_WINSTDDRAG) ---------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_WINSTDDRAG)) && !defined(OS2_WINSTDDRAG_DECLARED)
#define OS2_WINSTDDRAG_DECLARED
OS2_EXTERN_C_BEGIN

typedef LHANDLE HSTR, *PHSTR;

#define PMERR_INVALID_HSTR 0x1F01         /* not a live string handle */
#define PMERR_INVALID_DRAGINFO 0x1F02     /* not a live DRAGINFO of DrgAllocDraginfo */
#define PMERR_INVALID_DRAGTRANSFER 0x1F03 /* not a live DRAGTRANSFER of DrgAllocDragtransfer */
#define PMERR_DRAG_IN_PROGRESS 0x1F04     /* a drag already runs in the process */
#define PMERR_NOT_SOURCE_THREAD 0x1F05    /* the source window belongs to another thread */

typedef struct _DRAGITEM {
    HWND hwndItem;      /* the window that represents the item */
    ULONG_PTR ulItemID; /* the source's own identification of the item */
    HSTR hstrType;      /* "true type,further types" */
    HSTR hstrRMF;       /* rendering mechanisms and formats, "<M,F>,..." */
    HSTR hstrContainerName;
    HSTR hstrSourceName;
    HSTR hstrTargetName;
    SHORT cxOffset; /* image offset from the pointer */
    SHORT cyOffset;
    USHORT fsControl;      /* DC_ flags */
    USHORT fsSupportedOps; /* DO_COPYABLE, DO_MOVEABLE, DO_LINKABLE */
} DRAGITEM, *PDRAGITEM;

/* The header of a drag; its cditem DRAGITEM records follow it in memory
 * (from the first address after it aligned for a DRAGITEM: reach them with
 * DrgQueryDragitemPtr). */
typedef struct _DRAGINFO {
    ULONG cbDraginfo;  /* the header and its items */
    USHORT cbDragitem; /* sizeof(DRAGITEM) */
    USHORT usOperation;
    HWND hwndSource;
    SHORT xDrop; /* the pointer on the desktop */
    SHORT yDrop;
    USHORT cditem;
    USHORT usReserved;
} DRAGINFO, *PDRAGINFO;

typedef struct _DRAGTRANSFER {
    ULONG cb;
    HWND hwndClient; /* the window asking for the rendering */
    PDRAGITEM pditem;
    HSTR hstrSelectedRMF; /* "<M,F>" */
    HSTR hstrRenderToName;
    ULONG ulTargetInfo;
    USHORT usOperation;
    USHORT fsReply; /* DMFL_ flags */
} DRAGTRANSFER, *PDRAGTRANSFER;

typedef struct _DRAGIMAGE {
    ULONG cb;
    USHORT cptl;      /* polygon points */
    ULONG_PTR hImage; /* pointer or bitmap handle, or the address of the points */
    SIZEL sizlStretch;
    ULONG fl; /* DRG_ flags */
    SHORT cxOffset;
    SHORT cyOffset;
} DRAGIMAGE, *PDRAGIMAGE;

/* DM_DRAGOVER replies: the low half one of DOR_, the high half an operation. */
#define DOR_NODROP 0x0000
#define DOR_DROP 0x0001
#define DOR_NEVERDROP 0x0002
#define DOR_NODROPOP 0x0003

/* Operations. */
#define DO_DEFAULT 0xBFFE
#define DO_UNKNOWN 0xBFFF
#define DO_COPY 0x0010
#define DO_MOVE 0x0020
#define DO_LINK 0x0018
#define DO_COPYABLE 0x0001
#define DO_MOVEABLE 0x0002
#define DO_LINKABLE 0x0004

/* DRAGIMAGE kinds and options. */
#define DRG_ICON 0x0001
#define DRG_BITMAP 0x0002
#define DRG_POLYGON 0x0004
#define DRG_STRETCH 0x0008
#define DRG_TRANSPARENT 0x0010
#define DRG_CLOSED 0x0020

/* DM_RENDERCOMPLETE flags and DRAGTRANSFER replies. */
#define DMFL_TARGETSUCCESSFUL 0x0001
#define DMFL_TARGETFAIL 0x0002
#define DMFL_NATIVERENDER 0x0004
#define DMFL_RENDERRETRY 0x0008
#define DMFL_RENDEROK 0x0010
#define DMFL_RENDERFAIL 0x0020

/* Drag information.  DrgAllocDraginfo makes a DRAGINFO of cditem (at least
 * 1) zeroed items; it has one user, the source, and every DrgAccessDraginfo
 * adds one.  DrgFreeDraginfo ends one use and frees the record with the
 * last.  DrgSetDragitem copies a DRAGITEM (cbBuffer sizeof(DRAGITEM)) into
 * item iItem.  DrgDeleteDraginfoStrHandles deletes the string handles of
 * every item and sets them to 0. */
PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem);
BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo);
BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo);
BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);
ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo);
PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem);
BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);

/* String handles: a copy of a text, shared by the whole process.  Handle 0
 * is no string (the empty text).  DrgQueryStrName copies at most
 * cbBuffer - 1 characters and a NUL and answers the count copied; a null
 * pBuffer records PMERR_INVALID_PARAMETERS (also with cbBuffer 0). */
HSTR APIENTRY DrgAddStrHandle(PCSZ psz);
BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr);
ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr);
ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);

/* The modal drag, on the thread of hwndSource: it holds the mouse capture
 * and runs the thread's queue, taking the mouse messages and dispatching
 * every other, until the release of the terminating button (vkTerminate:
 * VK_BUTTON1 to VK_BUTTON3) or VK_ESC.  The window under the pointer
 * receives DM_DRAGOVER (mp1 the DRAGINFO, mp2 the desktop position, x low
 * and y high, also in xDrop and yDrop) on every move, and DM_DRAGLEAVE when
 * the pointer leaves it.  On the release the window whose last DM_DRAGOVER
 * reply held DOR_DROP receives DM_DROP and is answered; otherwise the drag
 * is cancelled (DM_DRAGLEAVE) and 0 is answered, as for VK_ESC, for WM_QUIT
 * (which is put back in the queue) and when the source window is
 * destroyed.  One drag runs at a time in the process.  The DRAGIMAGE
 * records are copied for the drag's duration. */
HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg,
                      LONG vkTerminate, PVOID pRsvd);

/* A presentation space for drawing in hwnd during a drag (the emphasis a
 * target shows), as WinGetPS gives one; DrgReleasePS gives it back and
 * refuses (PMERR_INV_HPS) a space that DrgGetPS did not hand out. */
HPS APIENTRY DrgGetPS(HWND hwnd);
BOOL APIENTRY DrgReleasePS(HPS hps);

/* Transfers.  DrgAllocDragtransfer makes cdxfer zeroed records (cb set),
 * freed together by DrgFreeDragtransfer of the first.  DrgSendTransferMsg
 * sends the message and answers the reply.  DrgPostTransferMsg posts msg
 * with the transfer in mp1 and fl in mp2, setting DMFL_RENDERRETRY in the
 * transfer's fsReply when fRetry is TRUE (clearing it otherwise). */
PDRAGTRANSFER APIENTRY DrgAllocDragtransfer(ULONG cdxfer);
BOOL APIENTRY DrgFreeDragtransfer(PDRAGTRANSFER pdxfer);
MRESULT APIENTRY DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl, ULONG ulRsvd,
                                 BOOL fRetry);

/* Checks of a dragged item.  Its type text is "true type,type,...", its
 * RMF text a list "<M,F>,<M,F>..." whose first pair is the native one.
 * DrgVerifyType: pszType is one of the types; DrgVerifyTrueType: it is the
 * first.  DrgVerifyRMF: the list holds <pszMech,pszFmt> (a null one matches
 * any).  DrgVerifyNativeRMF: the native pair is one of the pairs of the list
 * pszRMF. */
BOOL APIENTRY DrgVerifyType(PDRAGITEM pditem, PCSZ pszType);
BOOL APIENTRY DrgVerifyTrueType(PDRAGITEM pditem, PCSZ pszType);
BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);
BOOL APIENTRY DrgVerifyNativeRMF(PDRAGITEM pditem, PCSZ pszRMF);

OS2_EXTERN_C_END
#endif
