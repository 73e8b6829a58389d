/* The platform interface, whole or in the parts a program selects.
 *
 * A program that defines none of the INCL_ switches below before it
 * includes this header gets every declaration of the platform.  One that
 * defines at least one gets the basic types, handles, records and NO_ERROR
 * (os2def.h), the window manager's handles, message parameters, message ids
 * and message flags (pmwin.h), the drag messages (pmdrag.h) and GPI_OK and
 * GPI_ERROR (pmgpi.h), and then only the groups it names:
 *
 *   INCL_DOSSEMAPHORES   event, mutex and mux-wait semaphores
 *   INCL_DOSPROCESS      threads, processes, information blocks, critical sections
 *   INCL_DOSDATETIME     date and time
 *   INCL_DOSNLS          national language support
 *   INCL_DOSMEMMGR       memory attributes
 *   INCL_DOSEXCEPTIONS   exception handlers and signal exceptions
 *   INCL_DOSMISC         hard-error settings, message retrieval
 *   INCL_DOSMODULEMGR    modules
 *   INCL_DOSRESOURCES    resources
 *   INCL_DOSFILEMGR      files
 *   INCL_DOSERRORS       the base services' return codes
 *   INCL_WINMESSAGEMGR   message queues, WinGetMsg, WinSendMsg, WinPostMsg
 *   INCL_WINWINDOWMGR    windows, classes, window words, painting
 *                        (with INCL_WINMESSAGEMGR: WinInitialize, WinTerminate)
 *   INCL_WINALARMS       WinAlarm
 *   INCL_WINERRORS       error information and the window manager's error codes
 *   INCL_WINTIMER        timers
 *   INCL_WINSYS          presentation parameters, system colours and values
 *   INCL_WININPUT        keyboard state, focus, activation, capture
 *   INCL_WINPOINTERS     pointer images, the pointer's position, drawing them
 *   INCL_WINCURSORS      the text cursor
 *   INCL_WINTRACKRECT    tracking rectangles
 *   INCL_WINFRAMEMGR     flashing windows
 *   INCL_WINDIALOGS      message boxes, dialog items
 *   INCL_WINBUTTONS      buttons
 *   INCL_WINSTATICS      static controls
 *   INCL_WINENTRYFIELDS  entry fields
 *   INCL_WINSCROLLBARS   scroll bars
 *   INCL_WINCLIPBOARD    the clipboard
 *   INCL_WINHELP         help instances
 *   INCL_WINCOUNTRY      code page translation
 *   INCL_WINSHELLDATA    profiles (INCL_SHLERRORS: their error codes)
 *   INCL_WINSTDDRAG      drag and drop
 *   INCL_GPICONTROL      presentation spaces, saving and resetting them
 *   INCL_GPITRANSFORMS   transforms, viewports, coordinate conversion
 *   INCL_GPILOGCOLORTABLE logical colour tables
 *   INCL_GPIPRIMITIVES   attributes, lines, arcs, areas, markers, text
 *   INCL_GPIPATHS        paths and clip paths
 *   INCL_GPIBITMAPS      bitmaps and bit-block transfers
 *   INCL_GPILCIDS        fonts
 *   INCL_GPIREGIONS      regions and clipping by them
 *   INCL_DEV             device contexts
 *   INCL_GPIERRORS       the graphics' error codes
 *
 * and the switches that name several: INCL_DOS (every INCL_DOS group but
 * INCL_DOSERRORS), INCL_BASE (INCL_DOS and INCL_DOSERRORS), INCL_WIN (every
 * INCL_WIN group), INCL_GPI (every INCL_GPI group), INCL_ERRORS (the error
 * codes of all), INCL_PM (INCL_WIN, INCL_GPI, INCL_DEV, INCL_SPL and their
 * error codes).  INCL_SPL and INCL_SPLDOSPRINT are
 * accepted; this platform declares no call in them.  A program that defines only switches this
 * platform does not know gets every declaration.
 *
 * Including a module's own header (<os2/pmwin.h>, ...) declares the whole
 * module, also after a selective os2.h. */
#ifndef OS2_OS2_H
#define OS2_OS2_H

/* The switches that name several groups. */
#ifdef INCL_ERRORS
#ifndef INCL_DOSERRORS
#define INCL_DOSERRORS
#endif
#ifndef INCL_WINERRORS
#define INCL_WINERRORS
#endif
#ifndef INCL_GPIERRORS
#define INCL_GPIERRORS
#endif
#ifndef INCL_SHLERRORS
#define INCL_SHLERRORS
#endif
#endif

#ifdef INCL_BASE
#ifndef INCL_DOS
#define INCL_DOS
#endif
#ifndef INCL_DOSERRORS
#define INCL_DOSERRORS
#endif
#endif

#ifdef INCL_DOS
#ifndef INCL_DOSSEMAPHORES
#define INCL_DOSSEMAPHORES
#endif
#ifndef INCL_DOSPROCESS
#define INCL_DOSPROCESS
#endif
#ifndef INCL_DOSDATETIME
#define INCL_DOSDATETIME
#endif
#ifndef INCL_DOSNLS
#define INCL_DOSNLS
#endif
#ifndef INCL_DOSMEMMGR
#define INCL_DOSMEMMGR
#endif
#ifndef INCL_DOSEXCEPTIONS
#define INCL_DOSEXCEPTIONS
#endif
#ifndef INCL_DOSMISC
#define INCL_DOSMISC
#endif
#ifndef INCL_DOSMODULEMGR
#define INCL_DOSMODULEMGR
#endif
#ifndef INCL_DOSRESOURCES
#define INCL_DOSRESOURCES
#endif
#ifndef INCL_DOSFILEMGR
#define INCL_DOSFILEMGR
#endif
#endif

#ifdef INCL_PM
#ifndef INCL_WIN
#define INCL_WIN
#endif
#ifndef INCL_GPI
#define INCL_GPI
#endif
#ifndef INCL_DEV
#define INCL_DEV
#endif
#ifndef INCL_SPL
#define INCL_SPL
#endif
#ifndef INCL_SHLERRORS
#define INCL_SHLERRORS
#endif
#endif

#ifdef INCL_WIN
#ifndef INCL_WINMESSAGEMGR
#define INCL_WINMESSAGEMGR
#endif
#ifndef INCL_WINWINDOWMGR
#define INCL_WINWINDOWMGR
#endif
#ifndef INCL_WINALARMS
#define INCL_WINALARMS
#endif
#ifndef INCL_WINERRORS
#define INCL_WINERRORS
#endif
#ifndef INCL_WINTIMER
#define INCL_WINTIMER
#endif
#ifndef INCL_WINSYS
#define INCL_WINSYS
#endif
#ifndef INCL_WININPUT
#define INCL_WININPUT
#endif
#ifndef INCL_WINPOINTERS
#define INCL_WINPOINTERS
#endif
#ifndef INCL_WINCOUNTRY
#define INCL_WINCOUNTRY
#endif
#ifndef INCL_WINSHELLDATA
#define INCL_WINSHELLDATA
#endif
#ifndef INCL_WINSTDDRAG
#define INCL_WINSTDDRAG
#endif
#ifndef INCL_WINDIALOGS
#define INCL_WINDIALOGS
#endif
#ifndef INCL_WINCURSORS
#define INCL_WINCURSORS
#endif
#ifndef INCL_WINTRACKRECT
#define INCL_WINTRACKRECT
#endif
#ifndef INCL_WINFRAMEMGR
#define INCL_WINFRAMEMGR
#endif
#ifndef INCL_WINBUTTONS
#define INCL_WINBUTTONS
#endif
#ifndef INCL_WINSTATICS
#define INCL_WINSTATICS
#endif
#ifndef INCL_WINENTRYFIELDS
#define INCL_WINENTRYFIELDS
#endif
#ifndef INCL_WINSCROLLBARS
#define INCL_WINSCROLLBARS
#endif
#ifndef INCL_WINCLIPBOARD
#define INCL_WINCLIPBOARD
#endif
#ifndef INCL_WINHELP
#define INCL_WINHELP
#endif
#endif

#ifdef INCL_GPI
#ifndef INCL_GPIPRIMITIVES
#define INCL_GPIPRIMITIVES
#endif
#ifndef INCL_GPICONTROL
#define INCL_GPICONTROL
#endif
#ifndef INCL_GPITRANSFORMS
#define INCL_GPITRANSFORMS
#endif
#ifndef INCL_GPILOGCOLORTABLE
#define INCL_GPILOGCOLORTABLE
#endif
#ifndef INCL_GPIPATHS
#define INCL_GPIPATHS
#endif
#ifndef INCL_GPIBITMAPS
#define INCL_GPIBITMAPS
#endif
#ifndef INCL_GPILCIDS
#define INCL_GPILCIDS
#endif
#ifndef INCL_GPIREGIONS
#define INCL_GPIREGIONS
#endif
#ifndef INCL_GPIERRORS
#define INCL_GPIERRORS
#endif
#endif

#ifdef INCL_SPL
#ifndef INCL_SPLDOSPRINT
#define INCL_SPLDOSPRINT
#endif
#endif

/* Any group named: the module headers declare only the groups named. */
#if defined(INCL_DOSSEMAPHORES) || defined(INCL_DOSPROCESS) || defined(INCL_DOSDATETIME) || \
    defined(INCL_DOSNLS) || defined(INCL_DOSMEMMGR) || defined(INCL_DOSEXCEPTIONS) ||       \
    defined(INCL_DOSMISC) || defined(INCL_DOSMODULEMGR) || defined(INCL_DOSRESOURCES) ||    \
    defined(INCL_DOSFILEMGR) || defined(INCL_DOSERRORS) || defined(INCL_WINMESSAGEMGR) ||   \
    defined(INCL_WINWINDOWMGR) || defined(INCL_WINALARMS) || defined(INCL_WINERRORS) ||     \
    defined(INCL_WINTIMER) || defined(INCL_WINSYS) || defined(INCL_WININPUT) ||             \
    defined(INCL_WINPOINTERS) || defined(INCL_WINCOUNTRY) || defined(INCL_WINSHELLDATA) ||  \
    defined(INCL_WINSTDDRAG) || defined(INCL_WINDIALOGS) || defined(INCL_SHLERRORS) ||      \
    defined(INCL_WINCURSORS) || defined(INCL_WINTRACKRECT) || defined(INCL_WINFRAMEMGR) ||   \
    defined(INCL_WINBUTTONS) || defined(INCL_WINSTATICS) || defined(INCL_WINENTRYFIELDS) ||  \
    defined(INCL_WINSCROLLBARS) || defined(INCL_WINCLIPBOARD) || defined(INCL_WINHELP) ||    \
    defined(INCL_GPIPRIMITIVES) || defined(INCL_GPICONTROL) || defined(INCL_GPILCIDS) ||    \
    defined(INCL_GPIREGIONS) || defined(INCL_GPIERRORS) || defined(INCL_DEV) ||             \
    defined(INCL_GPITRANSFORMS) || defined(INCL_GPILOGCOLORTABLE) || defined(INCL_GPIPATHS) || \
    defined(INCL_GPIBITMAPS) ||                                                             \
    defined(INCL_SPL) || defined(INCL_SPLDOSPRINT)
#define OS2_SELECTIVE
#endif

#include "doscalls.h"
#include "os2def.h"
#include "pmdrag.h"
#include "pmgpi.h"
#include "pmshapi.h"
#include "pmwin.h"

/* Module headers included after this one declare their whole module. */
#undef OS2_SELECTIVE

#endif
