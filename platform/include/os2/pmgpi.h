/* Graphics: presentation spaces, fonts, regions.
 *
 * Coordinates grow upwards from the lower-left corner of the device.  A
 * rectangle includes its left and bottom edges and excludes its right and
 * top edges.  Failing calls answer FALSE, 0 or GPI_ERROR and record a
 * PMERR_ code (pmwin.h) as the calling thread's last error. */
#ifndef OS2_PMGPI_H
#define OS2_PMGPI_H

#include "os2def.h"
#include "pmwin.h"

OS2_EXTERN_C_BEGIN

#define GPI_ERROR 0L
#define GPI_OK 1L

/* The graphics' error codes (0x2001 to 0x20FF). */
#define PMERR_INVALID_HPS 0x2001
#define PMERR_INVALID_HRGN 0x2002
#define PMERR_REGION_IS_CLIP_REGION 0x2003
#define PMERR_INV_RECT 0x2004
#define PMERR_INV_REGION_MIX_MODE 0x2005
#define PMERR_INV_LENGTH_OR_COUNT 0x2006
#define PMERR_PS_BUSY 0x2007
#define PMERR_FONT_NOT_FOUND 0x2008

/* ---- Presentation spaces and fonts ------------------------------------------- */

/* ---- Regions ---------------------------------------------------------------------- */

/* A region is a set of pels made of rectangles; it is owned by the process,
 * and the presentation space a call names must be live (or 0). */
#define RGN_ERROR 0L
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L

#define CRGN_OR 1L
#define CRGN_COPY 2L
#define CRGN_XOR 4L
#define CRGN_AND 6L
#define CRGN_DIFF 7L

#define PRGN_ERROR 0L
#define PRGN_OUTSIDE 1L
#define PRGN_INSIDE 2L

#define RRGN_ERROR 0L
#define RRGN_OUTSIDE 1L
#define RRGN_PARTIAL 2L
#define RRGN_INSIDE 3L

#define EQRGN_ERROR 0L
#define EQRGN_NOTEQUAL 1L
#define EQRGN_EQUAL 2L

/* Which rectangles GpiQueryRegionRects answers: crc of them from the
 * ircStart-th (1 is the first), in the order usDirection names; crcReturned
 * is set to the count written. */
#define RECTDIR_LFRT_TOPBOT 1L
#define RECTDIR_RTLF_TOPBOT 2L
#define RECTDIR_LFRT_BOTTOP 3L
#define RECTDIR_RTLF_BOTTOP 4L
typedef struct _RGNRECT {
    ULONG ircStart;
    ULONG crc;
    ULONG crcReturned;
    ULONG ulDirection;
} RGNRECT, *PRGNRECT;

HRGN APIENTRY GpiCreateRegion(HPS hps, LONG lCount, PRECTL arclRectangles);
BOOL APIENTRY GpiDestroyRegion(HPS hps, HRGN hrgn);
BOOL APIENTRY GpiSetRegion(HPS hps, HRGN hrgn, LONG lCount, PRECTL arclRectangles);
/* hrgnDest <- hrgnSrc1 op hrgnSrc2 (CRGN_COPY ignores hrgnSrc2); answers
 * the kind of the result, RGN_ERROR on failure. */
LONG APIENTRY GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode);
LONG APIENTRY GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound);
BOOL APIENTRY GpiQueryRegionRects(HPS hps, HRGN hrgn, PRECTL prclBound, PRGNRECT prgnrcControl,
                                  PRECTL prclRect);
LONG APIENTRY GpiPtInRegion(HPS hps, HRGN hrgn, PPOINTL pptlPoint);
LONG APIENTRY GpiRectInRegion(HPS hps, HRGN hrgn, PRECTL prclRect);
LONG APIENTRY GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2);
BOOL APIENTRY GpiOffsetRegion(HPS hps, HRGN hrgn, PPOINTL pptlOffset);
/* Makes hrgn the clip region of hps (0: none), handing the previous one
 * back through phrgnOld; a region in use as a clip region cannot be
 * destroyed or changed.  Answers the kind of the new clip region. */
LONG APIENTRY GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld);
HRGN APIENTRY GpiQueryClipRegion(HPS hps);

OS2_EXTERN_C_END

#endif
