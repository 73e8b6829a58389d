/* Graphics: presentation spaces, fonts, regions.
 *
 * Coordinates grow upwards from the lower-left corner of the device.  A
 * rectangle includes its left and bottom edges and excludes its right and
 * top edges.  Failing calls answer FALSE, 0 or GPI_ERROR and record a
 * PMERR_ code (pmwin.h) as the calling thread's last error.
 *
 * Each group below is one of os2.h's INCL_GPI switches; included on its
 * own, this header declares every group.  Each group is declared once,
 * whatever the order in which os2.h and this header are included. */
#include "os2def.h"
#include "pmwin.h"

#ifndef OS2_PMGPI_H
#define OS2_PMGPI_H

#define GPI_ERROR 0L
#define GPI_OK 1L

#endif

/* ---- Error codes (INCL_GPIERRORS) ---------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIERRORS)) && !defined(OS2_GPIERRORS_DECLARED)
#define OS2_GPIERRORS_DECLARED
OS2_EXTERN_C_BEGIN

/* The graphics' error codes (0x2101 to 0x21FF). */
#define PMERR_INVALID_HPS 0x2101
#define PMERR_INVALID_HRGN 0x2102
#define PMERR_REGION_IS_CLIP_REGION 0x2103
#define PMERR_INV_RECT 0x2104
#define PMERR_INV_REGION_MIX_MODE 0x2105
#define PMERR_INV_LENGTH_OR_COUNT 0x2106
#define PMERR_FONT_NOT_FOUND 0x2108

OS2_EXTERN_C_END
#endif

/* ---- Presentation spaces and fonts (INCL_GPILCIDS) ----------------------- */

/* A presentation space is what drawing calls draw with.  WinGetPS (a
 * window's, which must exist) and WinGetScreenPS (the screen's) hand one
 * out (pmwin.h); WinReleasePS gives it back.  A presentation space of a
 * window that has been destroyed is refused (PMERR_INVALID_HPS) by every
 * call but WinReleasePS.  Each one draws with the system font until another
 * font is selected. */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPILCIDS)) && !defined(OS2_GPILCIDS_DECLARED)
#define OS2_GPILCIDS_DECLARED
OS2_EXTERN_C_BEGIN

#define FACESIZE 32

/* The PANOSE classification of a face: ten digits and two reserved bytes. */
typedef struct _PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
    BYTE fbPassedISO;
    BYTE fbFailedISO;
} PANOSE, *PPANOSE;

/* fsType */
#define FM_TYPE_FIXED 0x0001 /* every character has the same increment */
/* fsDefn */
#define FM_DEFN_OUTLINE 0x0001 /* an outline (scalable) font */
/* fsSelection */
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_BOLD 0x0020
/* fsCapabilities */
#define FM_CAP_NOMIX 0x0001 /* cannot be drawn mixed with other graphics */

/* The metrics of a font as realised on a presentation space's device.
 * Lengths are in the presentation space's units (pels for the screen);
 * point sizes in tenths of a point; resolutions in dots per inch.  Ascender
 * and descender are both positive, the maximum baseline extent is their sum
 * and the internal leading its part above the em height.  Vertical
 * positions are distances from the baseline in their natural direction:
 * downwards for the underscore and subscripts, upwards for the strikeout
 * and superscripts.  Character codes are those of the code page;
 * sLastChar, sDefaultChar and sBreakChar count from sFirstChar. */
typedef struct _FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass; /* 1 (thinnest) to 9, 5 normal */
    USHORT usWidthClass;  /* 1 (narrowest) to 9, 5 normal */
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FaceNameAtom;
    PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

/* Copies the first cbMetrics bytes (at most the whole record) of the
 * metrics of the presentation space's current font.  FALSE with
 * PMERR_INVALID_HPS, PMERR_INV_LENGTH_OR_COUNT (cbMetrics < 0),
 * PMERR_INVALID_PARAMETERS (no buffer) or PMERR_FONT_NOT_FOUND (the system
 * has no usable font). */
BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG cbMetrics, PFONTMETRICS pfmMetrics);

OS2_EXTERN_C_END
#endif

/* ---- Regions (INCL_GPIREGIONS) ------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIREGIONS)) && !defined(OS2_GPIREGIONS_DECLARED)
#define OS2_GPIREGIONS_DECLARED
OS2_EXTERN_C_BEGIN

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
