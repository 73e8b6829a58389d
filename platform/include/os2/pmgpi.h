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

/* The graphics' error codes. */
#define PMERR_ALREADY_IN_AREA 0x2001
#define PMERR_ALREADY_IN_PATH 0x2003
#define PMERR_AREA_INCOMPLETE 0x2005
#define PMERR_BITMAP_IN_USE 0x2008
#define PMERR_BITMAP_IS_SELECTED 0x2009
#define PMERR_BITMAP_NOT_FOUND 0x200A
#define PMERR_BITMAP_NOT_SELECTED 0x200B
#define PMERR_BOUNDS_OVERFLOW 0x200C
#define PMERR_COORDINATE_OVERFLOW 0x2014
#define PMERR_DC_IS_ASSOCIATED 0x2017
#define PMERR_ESC_CODE_NOT_SUPPORTED 0x202A
#define PMERR_FONT_NOT_LOADED 0x202E
#define PMERR_HBITMAP_BUSY 0x2031
#define PMERR_HDC_BUSY 0x2032
#define PMERR_HRGN_BUSY 0x2033
#define PMERR_ID_HAS_NO_BITMAP 0x2035
#define PMERR_INCOMPATIBLE_BITMAP 0x2039
#define PMERR_INCORRECT_DC_TYPE 0x203B
#define PMERR_INSUFFICIENT_MEMORY 0x203D
#define PMERR_INV_ARC_CONTROL 0x203F
#define PMERR_INV_AREA_CONTROL 0x2040
#define PMERR_INV_ARC_POINTS 0x2041
#define PMERR_INV_BACKGROUND_COL_ATTR 0x2043
#define PMERR_INV_BACKGROUND_MIX_ATTR 0x2044
#define PMERR_INV_BITBLT_MIX 0x2045
#define PMERR_INV_BITBLT_STYLE 0x2046
#define PMERR_INV_BITMAP_DIMENSION 0x2047
#define PMERR_INV_BOX_CONTROL 0x2048
#define PMERR_INV_BOX_ROUNDING_PARM 0x2049
#define PMERR_INV_CHAR_ANGLE_ATTR 0x204A
#define PMERR_INV_CHAR_DIRECTION_ATTR 0x204B
#define PMERR_INV_CHAR_MODE_ATTR 0x204C
#define PMERR_INV_CHAR_POS_OPTIONS 0x204D
#define PMERR_INV_CHAR_SET_ATTR 0x204E
#define PMERR_INV_CHAR_SHEAR_ATTR 0x204F
#define PMERR_INV_CLIP_PATH_OPTIONS 0x2050
#define PMERR_INV_CODEPAGE 0x2051
#define PMERR_INV_COLOR_ATTR 0x2052
#define PMERR_INV_COLOR_DATA 0x2053
#define PMERR_INV_COLOR_FORMAT 0x2054
#define PMERR_INV_COLOR_INDEX 0x2055
#define PMERR_INV_COLOR_OPTIONS 0x2056
#define PMERR_INV_COLOR_START_INDEX 0x2057
#define PMERR_INV_COORD_SPACE 0x2059
#define PMERR_INV_COORDINATE 0x205A
#define PMERR_INV_DC_DATA 0x205E
#define PMERR_INV_DC_TYPE 0x205F
#define PMERR_INV_DRAW_BORDER_OPTION 0x2067
#define PMERR_INV_END_LINE_ATTR 0x206B
#define PMERR_INV_END_PATH_OPTIONS 0x206C
#define PMERR_INV_FILL_PATH_OPTIONS 0x2070
#define PMERR_INV_FONT_ATTRS 0x2072
#define PMERR_INV_GEOM_LINE_WIDTH_ATTR 0x2078
#define PMERR_INV_HBITMAP 0x207B
#define PMERR_INV_HDC 0x207C
#define PMERR_INV_HPS 0x207F
#define PMERR_INV_HRGN 0x2080
#define PMERR_INV_ID 0x2081
#define PMERR_INV_IMAGE_DATA_LENGTH 0x2082
#define PMERR_INV_IMAGE_DIMENSION 0x2083
#define PMERR_INV_IMAGE_FORMAT 0x2084
#define PMERR_INV_IN_AREA 0x2085
#define PMERR_INV_IN_PATH 0x208B
#define PMERR_INV_INFO_TABLE 0x208F
#define PMERR_INV_LENGTH_OR_COUNT 0x2092
#define PMERR_INV_LINE_END_ATTR 0x2093
#define PMERR_INV_LINE_JOIN_ATTR 0x2094
#define PMERR_INV_LINE_TYPE_ATTR 0x2095
#define PMERR_INV_LINE_WIDTH_ATTR 0x2096
#define PMERR_INV_MARKER_SET_ATTR 0x2099
#define PMERR_INV_MARKER_SYMBOL_ATTR 0x209A
#define PMERR_INV_MATRIX_ELEMENT 0x209B
#define PMERR_INV_MIX_ATTR 0x20A3
#define PMERR_INV_MODIFY_PATH_MODE 0x20A6
#define PMERR_INV_MULTIPLIER 0x20A7
#define PMERR_INV_OR_INCOMPAT_OPTIONS 0x20A9
#define PMERR_INV_PAGE_VIEWPORT 0x20AD
#define PMERR_INV_PATH_ID 0x20AE
#define PMERR_INV_PATH_MODE 0x20AF
#define PMERR_INV_PATTERN_ATTR 0x20B0
#define PMERR_INV_PATTERN_REF_PT_ATTR 0x20B1
#define PMERR_INV_PATTERN_SET_ATTR 0x20B2
#define PMERR_INV_PATTERN_SET_FONT 0x20B3
#define PMERR_INV_PRIMITIVE_TYPE 0x20B9
#define PMERR_INV_PS_SIZE 0x20BA
#define PMERR_INV_RECT 0x20BD
#define PMERR_INV_REGION_CONTROL 0x20BE
#define PMERR_INV_REGION_MIX_MODE 0x20BF
#define PMERR_INV_RESET_OPTIONS 0x20C2
#define PMERR_INV_RGBCOLOR 0x20C3
#define PMERR_INV_SCAN_START 0x20C4
#define PMERR_INV_SETID 0x20CA
#define PMERR_INV_SETID_TYPE 0x20CB
#define PMERR_INV_SHARPNESS_PARM 0x20CD
#define PMERR_INV_TRANSFORM_TYPE 0x20D0
#define PMERR_INV_USAGE_PARM 0x20D1
#define PMERR_MATRIX_OVERFLOW 0x20D7
#define PMERR_NOT_IN_AREA 0x20DD
#define PMERR_NOT_IN_PATH 0x20E1
#define PMERR_NO_BITMAP_SELECTED 0x20E4
#define PMERR_PATH_INCOMPLETE 0x20EC
#define PMERR_PATH_LIMIT_EXCEEDED 0x20ED
#define PMERR_PATH_UNKNOWN 0x20EE
#define PMERR_PEL_IS_CLIPPED 0x20EF
#define PMERR_PEL_NOT_AVAILABLE 0x20F0
#define PMERR_PS_BUSY 0x20F4
#define PMERR_PS_IS_ASSOCIATED 0x20F5
#define PMERR_REGION_IS_CLIP_REGION 0x20F8
#define PMERR_SETID_IN_USE 0x2102
#define PMERR_SETID_NOT_FOUND 0x2103
#define PMERR_UNSUPPORTED_ATTR_VALUE 0x210A
#define PMERR_PS_NOT_ASSOCIATED 0x210C
#define PMERR_INV_FACENAME 0x210E
#define PMERR_FONT_NOT_FOUND 0x2119

OS2_EXTERN_C_END
#endif

/* ---- Presentation spaces and fonts (INCL_GPILCIDS) ----------------------- */

/* A presentation space is what drawing calls draw with.  WinGetPS (a
 * window's, which must exist) and WinGetScreenPS (the screen's) hand one
 * out (pmwin.h); WinReleasePS gives it back.  A presentation space of a
 * window that has been destroyed is refused (PMERR_INV_HPS) by every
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
 * PMERR_INV_HPS, PMERR_INV_LENGTH_OR_COUNT (cbMetrics < 0),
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

/* ---- Presentation spaces and device contexts (INCL_GPICONTROL) ---------- */

/* A presentation space holds the drawing state (attributes, transforms,
 * current position, clipping, logical fonts and bitmap ids) and draws on
 * the device context it is associated with.  A micro presentation space
 * (GPIT_MICRO) draws at once; a normal one (GPIT_NORMAL) may also keep
 * segments.  Each presentation space belongs to the process; every call
 * may come from any thread. */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPICONTROL)) && !defined(OS2_GPICONTROL_DECLARED)
#define OS2_GPICONTROL_DECLARED
OS2_EXTERN_C_BEGIN

/* Page units (GpiCreatePS, GpiSetPS, GpiQueryPS). */
#define PU_ARBITRARY 0x0004L
#define PU_PELS 0x0008L
#define PU_LOMETRIC 0x000CL  /* 0.1 mm */
#define PU_HIMETRIC 0x0010L  /* 0.01 mm */
#define PU_LOENGLISH 0x0014L /* 0.01 inch */
#define PU_HIENGLISH 0x0018L /* 0.001 inch */
#define PU_TWIPS 0x001CL     /* 1/1440 inch */
#define GPIF_DEFAULT 0L
#define GPIF_SHORT 0x0100L
#define GPIF_LONG 0x0200L
#define GPIT_NORMAL 0L
#define GPIT_MICRO 0x1000L
#define GPIT_INK 0x2000L
#define GPIA_NOASSOC 0L
#define GPIA_ASSOC 0x4000L
#define GPIM_AREAEXCL 0x8000L /* areas and boxes exclude their right and top edges */
#define HDC_ERROR ((HDC) - 1L)

/* GpiResetPS */
#define GRES_ATTRS 0x0001L
#define GRES_SEGMENTS 0x0002L
#define GRES_ALL 0x0004L

/* The options word of a presentation space: units, format, type, association. */
HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL APIENTRY GpiDestroyPS(HPS hps);
/* Associates hps with hdc (NULLHANDLE: with none). */
BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc);
HDC APIENTRY GpiQueryDevice(HPS hps);
/* The page size into psizlSize; answers the options word, GPI_ERROR on failure. */
ULONG APIENTRY GpiQueryPS(HPS hps, PSIZEL psizlSize);
/* Sets the page size and units (flOptions: PU_ and GPIM_AREAEXCL); a size
 * of 0 is the device's in the units.  The page viewport, the model and
 * default view transforms and the graphics field are reset. */
BOOL APIENTRY GpiSetPS(HPS hps, PSIZEL psizlSize, ULONG flOptions);
/* GRES_ATTRS (and GRES_SEGMENTS) resets what GpiSavePS saves to a new
 * space's; GRES_ALL also drops the saved states, an open path or area, the
 * clip region and resets the page as GpiSetPS does. */
BOOL APIENTRY GpiResetPS(HPS hps, ULONG flOptions);
/* Saves the drawing state; answers the new depth (1 for the first save). */
LONG APIENTRY GpiSavePS(HPS hps);
/* Restores the state saved at depth lPSid, or, for lPSid < 0, -lPSid
 * saves back (-1: the last one). */
BOOL APIENTRY GpiRestorePS(HPS hps, LONG lPSid);
/* Clears the presentation space's device to the colour of the logical
 * colour table's index 0 (CLR_BACKGROUND), within the clipping. */
BOOL APIENTRY GpiErase(HPS hps);

OS2_EXTERN_C_END
#endif

/* ---- Transforms and coordinate conversion (INCL_GPITRANSFORMS) ----------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPITRANSFORMS)) && !defined(OS2_GPITRANSFORMS_DECLARED)
#define OS2_GPITRANSFORMS_DECLARED
OS2_EXTERN_C_BEGIN

/* A transform: x' = x * fxM11 + y * fxM21 + lM31, y' = x * fxM12 + y *
 * fxM22 + lM32; lM13 and lM23 are 0 and lM33 is 1. */
typedef struct _MATRIXLF {
    FIXED fxM11;
    FIXED fxM12;
    LONG lM13;
    FIXED fxM21;
    FIXED fxM22;
    LONG lM23;
    LONG lM31;
    LONG lM32;
    LONG lM33;
} MATRIXLF, *PMATRIXLF;

/* Coordinate spaces (GpiConvert). */
#define CVTC_WORLD 1L
#define CVTC_MODEL 2L
#define CVTC_DEFAULTPAGE 3L
#define CVTC_PAGE 4L
#define CVTC_DEVICE 5L

/* How a new transform combines with the one in force. */
#define TRANSFORM_REPLACE 0L
#define TRANSFORM_ADD 1L
#define TRANSFORM_PREEMPT 2L

#define MAKEFIXED(intpart, fractpart) ((FIXED)(((LONG)(intpart) << 16) + (USHORT)(fractpart)))
#define FIXEDINT(fx) ((SHORT)(((LONG)(fx)) >> 16))
#define FIXEDFRAC(fx) ((USHORT)((fx) & 0xFFFF))

BOOL APIENTRY GpiSetModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray,
                                         LONG lOptions);
BOOL APIENTRY GpiQueryModelTransformMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray);
BOOL APIENTRY GpiSetDefaultViewMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray, LONG lOptions);
BOOL APIENTRY GpiQueryDefaultViewMatrix(HPS hps, LONG lCount, PMATRIXLF pmatlfArray);
/* No presentation space keeps segments: every segment id is refused
 * (PMERR_INV_ID). */
BOOL APIENTRY GpiSetSegmentTransformMatrix(HPS hps, LONG lSegid, LONG lCount,
                                           PMATRIXLF pmatlfArray, LONG lOptions);
BOOL APIENTRY GpiQuerySegmentTransformMatrix(HPS hps, LONG lSegid, LONG lCount,
                                             PMATRIXLF pmatlfArray);
/* Computes into pmatlfArray a scaling about pptlCenter combined with it as
 * lOptions says; the presentation space's transforms do not change. */
BOOL APIENTRY GpiScale(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, PFIXED afxScale,
                       PPOINTL pptlCenter);
/* As GpiScale for a rotation by fxAngle degrees (anticlockwise). */
BOOL APIENTRY GpiRotate(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, FIXED fxAngle,
                        PPOINTL pptlCenter);
BOOL APIENTRY GpiTranslate(HPS hps, PMATRIXLF pmatlfArray, LONG lOptions, PPOINTL pptlTranslation);
/* Converts lCount points in place from space lSrc to space lTarg. */
BOOL APIENTRY GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints);
BOOL APIENTRY GpiConvertWithMatrix(HPS hps, LONG lCountp, PPOINTL aptlPoints, LONG lCount,
                                   PMATRIXLF pmatlfArray);
/* The page viewport: where the page lies on the device, in device units. */
BOOL APIENTRY GpiSetPageViewport(HPS hps, PRECTL prclViewport);
BOOL APIENTRY GpiQueryPageViewport(HPS hps, PRECTL prclViewport);
/* The graphics field (page coordinates): drawing outside it is clipped;
 * NULL resets it. */
BOOL APIENTRY GpiSetGraphicsField(HPS hps, PRECTL prclField);
BOOL APIENTRY GpiQueryGraphicsField(HPS hps, PRECTL prclField);

OS2_EXTERN_C_END
#endif

/* ---- Logical colour tables (INCL_GPILOGCOLORTABLE) ------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPILOGCOLORTABLE)) && \
    !defined(OS2_GPILOGCOLORTABLE_DECLARED)
#define OS2_GPILOGCOLORTABLE_DECLARED
OS2_EXTERN_C_BEGIN

/* GpiCreateLogColorTable options */
#define LCOL_RESET 0x0001L
#define LCOL_REALIZABLE 0x0002L
#define LCOL_PURECOLOR 0x0004L
#define LCOL_OVERRIDE_DEFAULT_COLORS 0x0008L
#define LCOL_REALIZED 0x0010L
/* ... and formats */
#define LCOLF_DEFAULT 0L
#define LCOLF_INDRGB 1L   /* pairs of index and RGB value */
#define LCOLF_CONSECRGB 2L /* RGB values for consecutive indexes from lStart */
#define LCOLF_RGB 3L      /* colours are RGB values, no table */
#define LCOLF_PALETTE 4L
/* GpiQueryRGBColor, GpiQueryLogColorTable options */
#define LCOLOPT_REALIZED 0x0001L
#define LCOLOPT_INDEX 0x0002L
/* GpiQueryColorData indexes */
#define QCD_LCT_FORMAT 0L
#define QCD_LCT_LOINDEX 1L
#define QCD_LCT_HIINDEX 2L
#define QCD_LCT_OPTIONS 3L
#define QLCT_ERROR (-1L)
#define QLCT_RGB (-2L)
#define QLCT_NOTLOADED (-1L)

/* Loads the logical colour table.  LCOLF_DEFAULT: the default table;
 * LCOLF_RGB: RGB mode, colours are 0xRRGGBB values (lStart, lCount and
 * alTable unread).  LCOLF_CONSECRGB: lCount RGB values for the indexes from
 * lStart; LCOLF_INDRGB: lCount / 2 pairs of index and RGB value.  Loading
 * starts from the table in force (from the default one with LCOL_RESET or
 * after RGB mode): indexes not loaded keep their colours, indexes above 15
 * never loaded are black.  Indexes run to 65535.  Nothing changes when the
 * request is refused; what is drawn keeps its colours. */
BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                     LONG lCount, PLONG alTable);
/* The RGB value of a colour index (CLR_ and SYSCLR_ values too; in RGB mode
 * the value itself unless LCOLOPT_INDEX names a default-table index);
 * GPI_ALTERROR (-1) on failure. */
LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);
/* The index whose colour is nearest to lRgbColor (in RGB mode the value
 * itself); GPI_ALTERROR on failure. */
LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor);
/* The loaded entries from lStart, at most lCount elements (pairs of index
 * and RGB value with LCOLOPT_INDEX); answers the elements copied,
 * QLCT_NOTLOADED for the default table, QLCT_RGB in RGB mode. */
LONG APIENTRY GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart, LONG lCount,
                                    PLONG alArray);
/* Up to lCount of the table's format, lowest and highest index, options. */
BOOL APIENTRY GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray);
/* The colour the device shows for lRgbIn: the display shows every one. */
LONG APIENTRY GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn);

OS2_EXTERN_C_END
#endif

/* ---- Drawing primitives and their attributes (INCL_GPIPRIMITIVES) -------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIPRIMITIVES)) && \
    !defined(OS2_GPIPRIMITIVES_DECLARED)
#define OS2_GPIPRIMITIVES_DECLARED
OS2_EXTERN_C_BEGIN

#define GPI_HITS 2L
#define GPI_ALTERROR (-1L)

/* Colour indexes of the default logical colour table, and special ones. */
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L) /* the attribute's default: neutral for foregrounds, background for backgrounds */
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L
#define RGB_ERROR (-255L)
#define RGB_BLACK 0x00000000L
#define RGB_BLUE 0x000000FFL
#define RGB_GREEN 0x0000FF00L
#define RGB_CYAN 0x0000FFFFL
#define RGB_RED 0x00FF0000L
#define RGB_PINK 0x00FF00FFL
#define RGB_YELLOW 0x00FFFF00L
#define RGB_WHITE 0x00FFFFFFL

/* Foreground mixes: S the source colour, D the destination. */
#define FM_ERROR (-1L)
#define FM_DEFAULT 0L
#define FM_OR 1L           /* S | D */
#define FM_OVERPAINT 2L    /* S */
#define FM_XOR 4L          /* S ^ D */
#define FM_LEAVEALONE 5L   /* D */
#define FM_AND 6L          /* S & D */
#define FM_SUBTRACT 7L     /* ~S & D */
#define FM_MASKSRCNOT 8L   /* S & ~D */
#define FM_ZERO 9L         /* 0 */
#define FM_NOTMERGESRC 10L /* ~(S | D) */
#define FM_NOTXORSRC 11L   /* ~(S ^ D) */
#define FM_INVERT 12L      /* ~D */
#define FM_MERGESRCNOT 13L /* S | ~D */
#define FM_NOTCOPYSRC 14L  /* ~S */
#define FM_MERGENOTSRC 15L /* ~S | D */
#define FM_NOTMASKSRC 16L  /* ~(S & D) */
#define FM_ONE 17L         /* all ones */
/* Background mixes: the same operations on the background colour. */
#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
#define BM_OR 1L
#define BM_OVERPAINT 2L
#define BM_XOR 4L
#define BM_LEAVEALONE 5L
#define BM_AND 6L
#define BM_SUBTRACT 7L
#define BM_MASKSRCNOT 8L
#define BM_ZERO 9L
#define BM_NOTMERGESRC 10L
#define BM_NOTXORSRC 11L
#define BM_INVERT 12L
#define BM_MERGESRCNOT 13L
#define BM_NOTCOPYSRC 14L
#define BM_MERGENOTSRC 15L
#define BM_NOTMASKSRC 16L
#define BM_ONE 17L
#define BM_SRCTRANSPARENT 18L
#define BM_DESTTRANSPARENT 19L

/* Line types, widths, ends and joins. */
#define LINETYPE_ERROR (-1L)
#define LINETYPE_DEFAULT 0L
#define LINETYPE_DOT 1L
#define LINETYPE_SHORTDASH 2L
#define LINETYPE_DASHDOT 3L
#define LINETYPE_DOUBLEDOT 4L
#define LINETYPE_LONGDASH 5L
#define LINETYPE_DASHDOUBLEDOT 6L
#define LINETYPE_SOLID 7L
#define LINETYPE_INVISIBLE 8L
#define LINETYPE_ALTERNATE 9L
#define LINEWIDTH_ERROR (-1L)
#define LINEWIDTH_DEFAULT 0L
#define LINEWIDTH_NORMAL 0x00010000L
#define LINEWIDTH_THICK 0x00020000L
#define LINEWIDTHGEOM_ERROR (-1L)
#define LINEEND_ERROR (-1L)
#define LINEEND_DEFAULT 0L
#define LINEEND_FLAT 1L
#define LINEEND_SQUARE 2L
#define LINEEND_ROUND 3L
#define LINEJOIN_ERROR (-1L)
#define LINEJOIN_DEFAULT 0L
#define LINEJOIN_BEVEL 1L
#define LINEJOIN_ROUND 2L
#define LINEJOIN_MITRE 3L

/* Character directions and modes. */
#define CHDIRN_ERROR (-1L)
#define CHDIRN_DEFAULT 0L
#define CHDIRN_LEFTRIGHT 1L
#define CHDIRN_TOPBOTTOM 2L
#define CHDIRN_RIGHTLEFT 3L
#define CHDIRN_BOTTOMTOP 4L
#define CM_ERROR (-1L)
#define CM_DEFAULT 0L
#define CM_MODE1 1L
#define CM_MODE2 2L
#define CM_MODE3 3L

/* Shade patterns (the default pattern set, 8 x 8 pels each). */
#define PATSYM_ERROR (-1L)
#define PATSYM_DEFAULT 0L
#define PATSYM_DENSE1 1L
#define PATSYM_DENSE2 2L
#define PATSYM_DENSE3 3L
#define PATSYM_DENSE4 4L
#define PATSYM_DENSE5 5L
#define PATSYM_DENSE6 6L
#define PATSYM_DENSE7 7L
#define PATSYM_DENSE8 8L
#define PATSYM_VERT 9L
#define PATSYM_HORIZ 10L
#define PATSYM_DIAG1 11L
#define PATSYM_DIAG2 12L
#define PATSYM_DIAG3 13L
#define PATSYM_DIAG4 14L
#define PATSYM_NOSHADE 15L
#define PATSYM_SOLID 16L
#define PATSYM_HALFTONE 17L
#define PATSYM_HATCH 18L
#define PATSYM_DIAGHATCH 19L
#define PATSYM_BLANK 64L
#define LCID_ERROR (-1L)
#define LCID_DEFAULT 0L

/* Marker symbols. */
#define MARKSYM_ERROR (-1L)
#define MARKSYM_DEFAULT 0L
#define MARKSYM_CROSS 1L
#define MARKSYM_PLUS 2L
#define MARKSYM_DIAMOND 3L
#define MARKSYM_SQUARE 4L
#define MARKSYM_SIXPOINTSTAR 5L
#define MARKSYM_EIGHTPOINTSTAR 6L
#define MARKSYM_SOLIDDIAMOND 7L
#define MARKSYM_SOLIDSQUARE 8L
#define MARKSYM_DOT 9L
#define MARKSYM_SMALLCIRCLE 10L
#define MARKSYM_BLANK 64L

/* Text alignment (GpiSetTextAlignment). */
#define TA_NORMAL_HORIZ 0x0001L
#define TA_LEFT 0x0002L
#define TA_CENTER 0x0003L
#define TA_RIGHT 0x0004L
#define TA_STANDARD_HORIZ 0x0005L
#define TA_NORMAL_VERT 0x0100L
#define TA_TOP 0x0200L
#define TA_HALF 0x0300L
#define TA_BASE 0x0400L
#define TA_BOTTOM 0x0500L
#define TA_STANDARD_VERT 0x0600L

/* The text box points of GpiQueryTextBox. */
#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L

/* GpiCharStringPos options */
#define CHS_OPAQUE 0x0001L
#define CHS_VECTOR 0x0002L
#define CHS_LEAVEPOS 0x0008L
#define CHS_CLIP 0x0010L
#define CHS_UNDERSCORE 0x0200L
#define CHS_STRIKEOUT 0x0400L

/* Box, arc and area controls. */
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L
#define BA_NOBOUNDARY 0L
#define BA_BOUNDARY 0x0001L
#define BA_ALTERNATE 0L
#define BA_WINDING 0x0002L
#define BA_INCL 0L
#define BA_EXCL 0x0008L

/* Primitive types and attribute masks of the bundles (GpiSetAttrs). */
#define PRIM_LINE 1L
#define PRIM_CHAR 2L
#define PRIM_MARKER 3L
#define PRIM_AREA 4L
#define PRIM_IMAGE 5L

#define LBB_COLOR 0x0001L
#define LBB_BACK_COLOR 0x0002L
#define LBB_MIX_MODE 0x0004L
#define LBB_BACK_MIX_MODE 0x0008L
#define LBB_WIDTH 0x0010L
#define LBB_GEOM_WIDTH 0x0020L
#define LBB_TYPE 0x0040L
#define LBB_END 0x0080L
#define LBB_JOIN 0x0100L

#define CBB_COLOR 0x0001L
#define CBB_BACK_COLOR 0x0002L
#define CBB_MIX_MODE 0x0004L
#define CBB_BACK_MIX_MODE 0x0008L
#define CBB_SET 0x0010L
#define CBB_MODE 0x0020L
#define CBB_BOX 0x0040L
#define CBB_ANGLE 0x0080L
#define CBB_SHEAR 0x0100L
#define CBB_DIRECTION 0x0200L
#define CBB_TEXT_ALIGN 0x0400L
#define CBB_EXTRA 0x0800L
#define CBB_BREAK_EXTRA 0x1000L

#define MBB_COLOR 0x0001L
#define MBB_BACK_COLOR 0x0002L
#define MBB_MIX_MODE 0x0004L
#define MBB_BACK_MIX_MODE 0x0008L
#define MBB_SET 0x0010L
#define MBB_SYMBOL 0x0020L
#define MBB_BOX 0x0040L

#define ABB_COLOR 0x0001L
#define ABB_BACK_COLOR 0x0002L
#define ABB_MIX_MODE 0x0004L
#define ABB_BACK_MIX_MODE 0x0008L
#define ABB_SET 0x0010L
#define ABB_SYMBOL 0x0020L
#define ABB_REF_POINT 0x0040L

#define IBB_COLOR 0x0001L
#define IBB_BACK_COLOR 0x0002L
#define IBB_MIX_MODE 0x0004L
#define IBB_BACK_MIX_MODE 0x0008L

typedef struct _SIZEF {
    FIXED cx;
    FIXED cy;
} SIZEF, *PSIZEF;

typedef struct _GRADIENTL {
    LONG x;
    LONG y;
} GRADIENTL, *PGRADIENTL;

/* The arc parameters: the unit circle maps to x' = P x + R y,
 * y' = S x + Q y. */
typedef struct _ARCPARAMS {
    LONG lP;
    LONG lQ;
    LONG lR;
    LONG lS;
} ARCPARAMS, *PARCPARAMS;

typedef struct _LINEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    FIXED fxWidth;
    LONG lGeomWidth;
    USHORT usType;
    USHORT usEnd;
    USHORT usJoin;
    USHORT usReserved;
} LINEBUNDLE, *PLINEBUNDLE;

typedef struct _CHARBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usPrecision;
    SIZEF sizfxCell;
    POINTL ptlAngle;
    POINTL ptlShear;
    USHORT usDirection;
    USHORT usTextAlign;
    FIXED fxExtra;
    FIXED fxBreakExtra;
} CHARBUNDLE, *PCHARBUNDLE;

typedef struct _MARKERBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    SIZEF sizfxCell;
} MARKERBUNDLE, *PMARKERBUNDLE;

typedef struct _AREABUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    POINTL ptlRefPoint;
} AREABUNDLE, *PAREABUNDLE;

typedef struct _IMAGEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
} IMAGEBUNDLE, *PIMAGEBUNDLE;

typedef PVOID PBUNDLE;

/* Bundles: the attributes of flAttrMask are set from ppbunAttrs, those of
 * flDefMask set to their defaults. */
BOOL APIENTRY GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask,
                          PBUNDLE ppbunAttrs);
/* Answers the mask of the attributes asked for that have their default
 * value, GPI_ALTERROR on failure. */
LONG APIENTRY GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, PBUNDLE ppbunAttrs);

/* One attribute at a time: the colour and mix setters set every primitive
 * type's (line, character, marker, area and image) at once. */
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryColor(HPS hps);
BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor);
LONG APIENTRY GpiQueryBackColor(HPS hps);
BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryMix(HPS hps);
BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode);
LONG APIENTRY GpiQueryBackMix(HPS hps);
BOOL APIENTRY GpiSetLineType(HPS hps, LONG lLineType);
LONG APIENTRY GpiQueryLineType(HPS hps);
BOOL APIENTRY GpiSetLineWidth(HPS hps, FIXED fxLineWidth);
FIXED APIENTRY GpiQueryLineWidth(HPS hps);
BOOL APIENTRY GpiSetLineWidthGeom(HPS hps, LONG lLineWidth);
LONG APIENTRY GpiQueryLineWidthGeom(HPS hps);
BOOL APIENTRY GpiSetLineEnd(HPS hps, LONG lLineEnd);
LONG APIENTRY GpiQueryLineEnd(HPS hps);
BOOL APIENTRY GpiSetLineJoin(HPS hps, LONG lLineJoin);
LONG APIENTRY GpiQueryLineJoin(HPS hps);
BOOL APIENTRY GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG APIENTRY GpiQueryPattern(HPS hps);
BOOL APIENTRY GpiSetPatternSet(HPS hps, LONG lSet);
LONG APIENTRY GpiQueryPatternSet(HPS hps);
BOOL APIENTRY GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);
BOOL APIENTRY GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);

/* The current position (world coordinates). */
BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);

/* Lines: each draws from the current position and leaves it at the last
 * point; GPI_OK, GPI_HITS (correlation) or GPI_ERROR. */
BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint);
LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint);
LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
/* Pairs of points, each pair a separate line (points 0 and 1, 2 and 3,
 * ...); the current position moves to the last point. */
LONG APIENTRY GpiPolyLineDisjoint(HPS hps, LONG lCount, PPOINTL aptlPoints);
/* A box from the current position to the opposite corner, its corners
 * rounded by ellipses of the given axes; the current position stays. */
LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);

/* Arcs, in the shape the arc parameters give. */
BOOL APIENTRY GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams);
BOOL APIENTRY GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);
/* A whole arc about the current position, scaled by fxMultiplier. */
LONG APIENTRY GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
/* A line from the current position to the arc's start, then the arc from
 * fxStartAngle over fxSweepAngle degrees (anticlockwise) about pptlCenter. */
LONG APIENTRY GpiPartialArc(HPS hps, PPOINTL pptlCenter, FIXED fxMultiplier, FIXED fxStartAngle,
                            FIXED fxSweepAngle);
/* An arc from the current position through aptlPoints[0] to aptlPoints[1]. */
LONG APIENTRY GpiPointArc(HPS hps, PPOINTL aptlPoints);
/* Curves from the current position tangent to the lines through the points. */
LONG APIENTRY GpiPolyFillet(HPS hps, LONG lCount, PPOINTL aptlPoints);
LONG APIENTRY GpiPolyFilletSharp(HPS hps, LONG lCount, PPOINTL aptlPoints, PFIXED afxSharpness);
/* Cubic Bezier curves: three points each, from the current position. */
LONG APIENTRY GpiPolySpline(HPS hps, LONG lCount, PPOINTL aptlPoints);

/* Markers. */
BOOL APIENTRY GpiSetMarker(HPS hps, LONG lSymbol);
LONG APIENTRY GpiQueryMarker(HPS hps);
BOOL APIENTRY GpiSetMarkerSet(HPS hps, LONG lSet);
LONG APIENTRY GpiQueryMarkerSet(HPS hps);
BOOL APIENTRY GpiSetMarkerBox(HPS hps, PSIZEF psizfxBox);
BOOL APIENTRY GpiQueryMarkerBox(HPS hps, PSIZEF psizfxBox);
LONG APIENTRY GpiMarker(HPS hps, PPOINTL pptlPoint);
LONG APIENTRY GpiPolyMarker(HPS hps, LONG lCount, PPOINTL aptlPoints);

/* Areas: the figures drawn between GpiBeginArea and GpiEndArea are filled
 * with the area attributes (and outlined with the line attributes with
 * BA_BOUNDARY) when the area ends. */
BOOL APIENTRY GpiBeginArea(HPS hps, ULONG flOptions);
LONG APIENTRY GpiEndArea(HPS hps);

/* Text: characters of the code page in the current font, from the current
 * position (which moves to the end of the string). */
LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString);
LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString);
LONG APIENTRY GpiCharStringPos(HPS hps, PRECTL prclRect, ULONG flOptions, LONG lCount,
                               PCH pchString, PLONG alAdx);
LONG APIENTRY GpiCharStringPosAt(HPS hps, PPOINTL pptlStart, PRECTL prclRect, ULONG flOptions,
                                 LONG lCount, PCH pchString, PLONG alAdx);
/* The TXTBOX_ points of a string, relative to its start. */
BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2,
                              PPOINTL aptlPoints);
BOOL APIENTRY GpiQueryCharStringPos(HPS hps, ULONG flOptions, LONG lCount, PCH pchString,
                                    PLONG alXincrements, PPOINTL aptlPositions);
BOOL APIENTRY GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData);
/* Character attributes: the box (world units, FIXED), the baseline angle,
 * the shear, the direction and the mode. */
BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox);
BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);
BOOL APIENTRY GpiSetCharAngle(HPS hps, PGRADIENTL pgradlAngle);
BOOL APIENTRY GpiQueryCharAngle(HPS hps, PGRADIENTL pgradlAngle);
BOOL APIENTRY GpiSetCharShear(HPS hps, PPOINTL pptlAngle);
BOOL APIENTRY GpiQueryCharShear(HPS hps, PPOINTL pptlShear);
BOOL APIENTRY GpiSetCharDirection(HPS hps, LONG lDirection);
LONG APIENTRY GpiQueryCharDirection(HPS hps);
BOOL APIENTRY GpiSetCharMode(HPS hps, LONG lMode);
LONG APIENTRY GpiQueryCharMode(HPS hps);
BOOL APIENTRY GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert);
BOOL APIENTRY GpiQueryTextAlignment(HPS hps, PLONG plHoriz, PLONG plVert);
BOOL APIENTRY GpiSetCharExtra(HPS hps, FIXED Extra);
BOOL APIENTRY GpiQueryCharExtra(HPS hps, PFIXED Extra);
BOOL APIENTRY GpiSetCharBreakExtra(HPS hps, FIXED BreakExtra);
BOOL APIENTRY GpiQueryCharBreakExtra(HPS hps, PFIXED BreakExtra);

OS2_EXTERN_C_END
#endif

/* ---- Paths (INCL_GPIPATHS) ----------------------------------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIPATHS)) && !defined(OS2_GPIPATHS_DECLARED)
#define OS2_GPIPATHS_DECLARED
OS2_EXTERN_C_BEGIN

/* Path 1 is the only path id. */
#define FPATH_ALTERNATE 0L
#define FPATH_WINDING 0x0002L
#define FPATH_INCL 0L
#define FPATH_EXCL 0x0008L
#define MPATH_STROKE 6L
#define SCP_ALTERNATE 0L
#define SCP_WINDING 0x0002L
#define SCP_AND 0x0004L
#define SCP_RESET 0L
#define SCP_INCL 0L
#define SCP_EXCL 0x0008L

BOOL APIENTRY GpiBeginPath(HPS hps, LONG lPath);
BOOL APIENTRY GpiEndPath(HPS hps);
BOOL APIENTRY GpiCloseFigure(HPS hps);
LONG APIENTRY GpiFillPath(HPS hps, LONG lPath, LONG lOptions);
/* Replaces the path by the outline a stroke of it with the geometric line
 * width would paint (MPATH_STROKE). */
BOOL APIENTRY GpiModifyPath(HPS hps, LONG lPath, LONG lMode);
LONG APIENTRY GpiOutlinePath(HPS hps, LONG lPath, LONG lOptions);
/* Strokes the path with the geometric line width, ends and joins, filled
 * with the area attributes. */
LONG APIENTRY GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions);
/* Makes the path the clip path (SCP_AND: intersected with the one in
 * force); lPath 0 with SCP_RESET removes the clip path. */
BOOL APIENTRY GpiSetClipPath(HPS hps, LONG lPath, LONG lOptions);
HRGN APIENTRY GpiPathToRegion(HPS GpiH, LONG lPath, LONG lOptions);

OS2_EXTERN_C_END
#endif

/* ---- Bitmaps and bit-block transfers (INCL_GPIBITMAPS) ------------------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIBITMAPS)) && !defined(OS2_GPIBITMAPS_DECLARED)
#define OS2_GPIBITMAPS_DECLARED
OS2_EXTERN_C_BEGIN

/* Raster operations: bit 7 to 0 give the result for the pattern, source
 * and destination bits (P S D) 111, 110, ..., 000. */
#define ROP_SRCCOPY 0x00CCL
#define ROP_SRCPAINT 0x00EEL
#define ROP_SRCAND 0x0088L
#define ROP_SRCINVERT 0x0066L
#define ROP_SRCERASE 0x0044L
#define ROP_NOTSRCCOPY 0x0033L
#define ROP_NOTSRCERASE 0x0011L
#define ROP_MERGECOPY 0x00C0L
#define ROP_MERGEPAINT 0x00BBL
#define ROP_PATCOPY 0x00F0L
#define ROP_PATPAINT 0x00FBL
#define ROP_PATINVERT 0x005AL
#define ROP_DSTINVERT 0x0055L
#define ROP_ZERO 0x0000L
#define ROP_ONE 0x00FFL

/* How a bitmap is compressed when it is stretched (GpiBitBlt options). */
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L
#define BBO_PAL_COLORS 4L
#define BBO_NO_COLOR_INFO 8L

/* GpiCreateBitmap options */
#define CBM_INIT 0x0004L
#define HBM_ERROR ((HBITMAP) - 1L)

/* The platform's bitmap file types. */
#define BFT_ICON 0x4349        /* 'IC' */
#define BFT_BMAP 0x4d42        /* 'BM' */
#define BFT_POINTER 0x5450     /* 'PT' */
#define BFT_COLORICON 0x4943   /* 'CI' */
#define BFT_COLORPOINTER 0x5043 /* 'CP' */
#define BFT_BITMAPARRAY 0x4142 /* 'BA' */

#define BCA_UNCOMP 0L
#define BCA_HUFFMAN1D 3L
#define BCA_RLE4 2L
#define BCA_RLE8 1L
#define BCA_RLE24 4L
#define BRU_METRIC 0L
#define BRA_BOTTOMUP 0L
#define BRH_NOTHALFTONED 0L
#define BCE_RGB 0L
#define BCE_PALETTE (-1L)

typedef struct _RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
} RGB, *PRGB;

typedef struct _RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
} RGB2, *PRGB2;

/* The first header form: 12 bytes. */
typedef struct _BITMAPINFOHEADER {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct _BITMAPINFO {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
    RGB argbColor[1];
} BITMAPINFO, *PBITMAPINFO;

/* The second form: 64 bytes, of which a caller may pass the first cbFix
 * (at least 16). */
typedef struct _BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

/* A header and its colour table (2 ** cBitCount entries up to 8 bits, or
 * cclrUsed of them); the rows of the bits run from the bottom up, each
 * padded to a multiple of 32 bits. */
typedef struct _BITMAPINFO2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
    RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

/* The file records, packed as the platform writes them. */
#pragma pack(push, 2)
typedef struct _BITMAPFILEHEADER {
    USHORT usType;
    ULONG cbSize;
    SHORT xHotspot;
    SHORT yHotspot;
    ULONG offBits;
    BITMAPINFOHEADER bmp;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER;
typedef struct _BITMAPARRAYFILEHEADER {
    USHORT usType;
    ULONG cbSize;
    ULONG offNext;
    USHORT cxDisplay;
    USHORT cyDisplay;
    BITMAPFILEHEADER bfh;
} BITMAPARRAYFILEHEADER, *PBITMAPARRAYFILEHEADER;
typedef struct _BITMAPFILEHEADER2 {
    USHORT usType;
    ULONG cbSize;
    SHORT xHotspot;
    SHORT yHotspot;
    ULONG offBits;
    BITMAPINFOHEADER2 bmp2;
} BITMAPFILEHEADER2, *PBITMAPFILEHEADER2;
typedef struct _BITMAPARRAYFILEHEADER2 {
    USHORT usType;
    ULONG cbSize;
    ULONG offNext;
    USHORT cxDisplay;
    USHORT cyDisplay;
    BITMAPFILEHEADER2 bfh2;
} BITMAPARRAYFILEHEADER2, *PBITMAPARRAYFILEHEADER2;
#pragma pack(pop)

/* A bitmap belongs to the process; it may be selected into one memory
 * device context at a time. */
HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions,
                                 PBYTE pbInitData, PBITMAPINFO2 pbmiInfoTable);
BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm);
/* Selects hbm into the memory device context of hps (NULLHANDLE: none);
 * answers the bitmap selected before, HBM_ERROR on failure. */
HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm);
/* Rows lScanStart to lScanStart + lScans - 1 of the bitmap selected in hps,
 * in the format pbmiInfoTable names (its colour table is filled); answers
 * the rows copied, GPI_ALTERROR on failure. */
LONG APIENTRY GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                 PBITMAPINFO2 pbmiInfoTable);
LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                               PBITMAPINFO2 pbmiInfoTable);
/* The bitmap's header: the first pbmpData->cbFix bytes. */
BOOL APIENTRY GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
BOOL APIENTRY GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
/* Pairs of (planes, bit count) the device keeps bitmaps in, its own first. */
BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
/* A bitmap resource of module hmod (NULLHANDLE: the program), stretched to
 * lWidth x lHeight unless both are 0. */
HBITMAP APIENTRY GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight);
/* Tags a bitmap with a local identifier of hps, for use as a pattern set. */
BOOL APIENTRY GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid);
HBITMAP APIENTRY GpiQueryBitmapHandle(HPS hps, LONG lLcid);
BOOL APIENTRY GpiSetBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension);
BOOL APIENTRY GpiQueryBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension);
/* One pel, world coordinates. */
LONG APIENTRY GpiSetPel(HPS hps, PPOINTL pptlPoint);
LONG APIENTRY GpiQueryPel(HPS hps, PPOINTL pptlPoint);
/* Transfers a rectangle: aptlPoints holds the target's lower-left and
 * upper-right corners (device coordinates; the lower-left pel included,
 * the upper-right corner excluded, so (0, 0) and (cx, cy) cover a cx x cy
 * bitmap), then the source's lower-left corner, then (lCount 4) its
 * upper-right corner for a stretch (mirrored along an axis where the two
 * rectangles' corners run in opposite directions).  An operation without
 * a source needs only the target (lCount 2, hpsSource ignored).  lRop is
 * one of the 256 ternary raster operations; flOptions BBO_OR or BBO_AND
 * keeps the 1 or 0 pels of a monochrome source that compression drops
 * (BBO_IGNORE, and every colour source, takes the nearest pel).  A
 * monochrome source's 1 pels take the target's image colour, its 0 pels
 * the image background colour; a colour source on a monochrome target
 * gives 0 where it has its space's image background colour, else 1. */
LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                        ULONG flOptions);
/* As GpiBitBlt from a bitmap, the target given in world coordinates
 * (both corners included, as in GpiBox) and the source in the bitmap's
 * pels (the upper-right corner excluded).  GpiDrawBits: the same from
 * bits in memory in the format pbmiInfoTable gives. */
LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints,
                          LONG lRop, ULONG flOptions);
LONG APIENTRY GpiDrawBits(HPS hps, PVOID pBits, PBITMAPINFO2 pbmiInfoTable, LONG lCount,
                          PPOINTL aptlPoints, LONG lRop, ULONG flOptions);

OS2_EXTERN_C_END
#endif

/* ---- Fonts (INCL_GPILCIDS, the calls) ------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPILCIDS)) && !defined(OS2_GPILCIDCALLS_DECLARED)
#define OS2_GPILCIDCALLS_DECLARED
OS2_EXTERN_C_BEGIN

typedef struct _STR8 {
    CHAR str8[8];
} STR8, *PSTR8;

/* A request for a font: by match number (lMatch, from GpiQueryFonts), or
 * by face name and attributes. */
typedef struct _FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
} FATTRS, *PFATTRS;

#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020
#define FATTR_TYPE_KERNING 0x0004
#define FATTR_TYPE_MBCS 0x0008
#define FATTR_TYPE_DBCS 0x0010
#define FATTR_TYPE_ANTIALIASED 0x0020
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008

/* GpiCreateLogFont answers */
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L
/* GpiQueryFonts options */
#define QF_PUBLIC 0x0001L
#define QF_PRIVATE 0x0002L
#define QF_NO_GENERIC 0x0004L
#define QF_NO_DEVICE 0x0008L
/* GpiDeleteSetId: every local identifier */
#define LCID_ALL (-1L)
/* GpiQuerySetIds types */
#define LCIDT_FONT 6L
#define LCIDT_BITMAP 7L

#define FM_TYPE_LICENSED 0x0002
#define FM_TYPE_KERNING 0x0004
#define FM_TYPE_DBCS 0x0010
#define FM_TYPE_MBCS 0x0018
#define FM_DEFN_IFI 0x0002
#define FM_DEFN_WIN 0x0004
#define FM_DEFN_GENERIC 0x8000
#define FM_SEL_UNDERSCORE 0x0002
#define FM_SEL_NEGATIVE 0x0004
#define FM_SEL_OUTLINE 0x0008
#define FM_SEL_STRIKEOUT 0x0010

/* Local identifiers run from 1 to 254.  GpiCreateLogFont answers
 * FONT_MATCH, or FONT_DEFAULT when no font fits the request and the
 * identifier names the default font.  GpiDeleteSetId of a character,
 * marker or pattern set in use makes the default set current; LCID_ALL
 * deletes every identifier. */
LONG APIENTRY GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, PFATTRS pfatAttrs);
BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL APIENTRY GpiSetCharSet(HPS hps, LONG llcid);
LONG APIENTRY GpiQueryCharSet(HPS hps);
LONG APIENTRY GpiQueryNumberSetIds(HPS hps);
BOOL APIENTRY GpiQuerySetIds(HPS hps, LONG lCount, PLONG alTypes, PSTR8 aNames, PLONG allcids);
/* The metrics of up to *plReqFonts fonts of face pszFacename (NULL: every
 * face); *plReqFonts becomes the number copied.  Answers the number of
 * fonts not copied, GPI_ALTERROR on failure. */
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PSZ pszFacename, PLONG plReqFonts,
                            LONG lMetricsLength, PFONTMETRICS afmMetrics);
/* The code page of the presentation space's text: a single-byte code page
 * (PMERR_INV_CODEPAGE otherwise). */
LONG APIENTRY GpiQueryCp(HPS hps);
BOOL APIENTRY GpiSetCp(HPS hps, ULONG ulCodePage);

OS2_EXTERN_C_END
#endif

/* ---- Regions on presentation spaces (INCL_GPIREGIONS, drawing) ----------- */
#if (!defined(OS2_SELECTIVE) || defined(INCL_GPIREGIONS)) && !defined(OS2_GPIREGIONDRAW_DECLARED)
#define OS2_GPIREGIONDRAW_DECLARED
OS2_EXTERN_C_BEGIN

/* Fills a region (device coordinates) with the area attributes. */
LONG APIENTRY GpiPaintRegion(HPS hps, HRGN hrgn);
/* Paints the frame of a region (device coordinates), thickness pels wide
 * across and high, with the area attributes. */
LONG APIENTRY GpiFrameRegion(HPS hps, HRGN hrgn, PSIZEL thickness);
/* Narrow the clipping by a rectangle (world coordinates); answer the kind
 * of the clip region that results. */
LONG APIENTRY GpiIntersectClipRectangle(HPS hps, PRECTL prclRectangle);
LONG APIENTRY GpiExcludeClipRectangle(HPS hps, PRECTL prclRectangle);
LONG APIENTRY GpiOffsetClipRegion(HPS hps, PPOINTL pptlPoint);
LONG APIENTRY GpiQueryClipBox(HPS hps, PRECTL prclBound);

OS2_EXTERN_C_END
#endif

/* ---- Device contexts (INCL_DEV) ------------------------------------------ */
#if (!defined(OS2_SELECTIVE) || defined(INCL_DEV)) && !defined(OS2_DEV_DECLARED)
#define OS2_DEV_DECLARED
OS2_EXTERN_C_BEGIN

/* DevOpenDC types */
#define OD_QUEUED 2L
#define OD_DIRECT 5L
#define OD_INFO 6L
#define OD_METAFILE 7L
#define OD_MEMORY 8L
#define OD_METAFILE_NOQUERY 9L

#define DEV_ERROR 0L
#define DEV_OK 1L
#define DEV_BAD_PARAMETERS 2L
#define DEV_WARNING 3L
#define DEVESC_ERROR (-1L)
#define DEVESC_NOTIMPLEMENTED 0L

/* A driver's job properties: its own data after the device name. */
typedef struct _DRIVDATA {
    LONG cb;
    LONG lVersion;
    CHAR szDeviceName[32];
    CHAR abGeneralData[1];
} DRIVDATA, *PDRIVDATA;

/* The open data of DevOpenDC: up to nine items, as many as lCount says. */
typedef PSZ* PDEVOPENDATA;
typedef struct _DEVOPENSTRUC {
    PSZ pszLogAddress;
    PSZ pszDriverName;
    PDRIVDATA pdriv;
    PSZ pszDataType;
    PSZ pszComment;
    PSZ pszQueueProcName;
    PSZ pszQueueProcParams;
    PSZ pszSpoolerParams;
    PSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;

/* Capability indexes (DevQueryCaps). */
#define CAPS_FAMILY 0L
#define CAPS_IO_CAPS 1L
#define CAPS_TECHNOLOGY 2L
#define CAPS_DRIVER_VERSION 3L
#define CAPS_HEIGHT 4L                /* pels */
#define CAPS_WIDTH 5L                 /* pels */
#define CAPS_HEIGHT_IN_CHARS 6L
#define CAPS_WIDTH_IN_CHARS 7L
#define CAPS_VERTICAL_RESOLUTION 8L   /* pels per metre */
#define CAPS_HORIZONTAL_RESOLUTION 9L /* pels per metre */
#define CAPS_CHAR_HEIGHT 10L
#define CAPS_CHAR_WIDTH 11L
#define CAPS_SMALL_CHAR_HEIGHT 12L
#define CAPS_SMALL_CHAR_WIDTH 13L
#define CAPS_COLORS 14L
#define CAPS_COLOR_PLANES 15L
#define CAPS_COLOR_BITCOUNT 16L
#define CAPS_COLOR_TABLE_SUPPORT 17L
#define CAPS_MOUSE_BUTTONS 18L
#define CAPS_FOREGROUND_MIX_SUPPORT 19L
#define CAPS_BACKGROUND_MIX_SUPPORT 20L
#define CAPS_VIO_LOADABLE_FONTS 21L
#define CAPS_WINDOW_BYTE_ALIGNMENT 22L
#define CAPS_BITMAP_FORMATS 23L
#define CAPS_RASTER_CAPS 24L
#define CAPS_MARKER_HEIGHT 25L
#define CAPS_MARKER_WIDTH 26L
#define CAPS_DEVICE_FONTS 27L
#define CAPS_GRAPHICS_SUBSET 28L
#define CAPS_GRAPHICS_VERSION 29L
#define CAPS_GRAPHICS_VECTOR_SUBSET 30L
#define CAPS_DEVICE_WINDOWING 31L
#define CAPS_ADDITIONAL_GRAPHICS 32L
#define CAPS_PHYS_COLORS 33L
#define CAPS_COLOR_INDEX 34L
#define CAPS_GRAPHICS_CHAR_WIDTH 35L
#define CAPS_GRAPHICS_CHAR_HEIGHT 36L
#define CAPS_HORIZONTAL_FONT_RES 37L /* dots per inch */
#define CAPS_VERTICAL_FONT_RES 38L   /* dots per inch */
#define CAPS_DEVICE_FONT_SIM 39L
#define CAPS_LINEWIDTH_THICK 40L
#define CAPS_DEVICE_POLYSET_POINTS 41L
/* CAPS_FAMILY / CAPS_TECHNOLOGY values */
#define CAPS_TECH_UNKNOWN 0L
#define CAPS_TECH_VECTOR_PLOTTER 1L
#define CAPS_TECH_RASTER_DISPLAY 2L
#define CAPS_TECH_RASTER_PRINTER 3L
#define CAPS_TECH_RASTER_CAMERA 4L
#define CAPS_TECH_POSTSCRIPT 5L
/* CAPS_IO_CAPS: what the device does besides drawing */
#define CAPS_IO_DUMMY 1L       /* nothing: an information context */
#define CAPS_IO_SUPPORTS_OP 2L /* output */
#define CAPS_IO_SUPPORTS_IP 3L /* input */
#define CAPS_IO_SUPPORTS_IO 4L /* both */
/* CAPS_WINDOW_BYTE_ALIGNMENT */
#define CAPS_BYTE_ALIGN_REQUIRED 0L
#define CAPS_BYTE_ALIGN_RECOMMENDED 1L
#define CAPS_BYTE_ALIGN_NOT_REQUIRED 2L
/* CAPS_DEVICE_WINDOWING */
#define CAPS_DEV_WINDOWING_SUPPORT 1L
/* CAPS_COLOR_TABLE_SUPPORT */
#define CAPS_COLTABL_RGB_8 0x0001L
#define CAPS_COLTABL_RGB_8_PLUS 0x0002L
#define CAPS_COLTABL_TRUE_MIX 0x0004L
#define CAPS_COLTABL_REALIZE 0x0008L
/* CAPS_FOREGROUND_MIX_SUPPORT */
#define CAPS_FM_OR 0x0001L
#define CAPS_FM_OVERPAINT 0x0002L
#define CAPS_FM_XOR 0x0008L
#define CAPS_FM_LEAVEALONE 0x0010L
#define CAPS_FM_AND 0x0020L
#define CAPS_FM_GENERAL_BOOLEAN 0x0040L
/* CAPS_BACKGROUND_MIX_SUPPORT */
#define CAPS_BM_OR 0x0001L
#define CAPS_BM_OVERPAINT 0x0002L
#define CAPS_BM_XOR 0x0008L
#define CAPS_BM_LEAVEALONE 0x0010L
#define CAPS_BM_AND 0x0020L
#define CAPS_BM_GENERAL_BOOLEAN 0x0040L
#define CAPS_BM_SRCTRANSPARENT 0x0080L
#define CAPS_BM_DESTTRANSPARENT 0x0100L
/* CAPS_RASTER_CAPS */
#define CAPS_RASTER_BITBLT 0x0001L
#define CAPS_RASTER_BANDING 0x0002L
#define CAPS_RASTER_BITBLT_SCALING 0x0004L
#define CAPS_RASTER_SET_PEL 0x0010L
#define CAPS_RASTER_FONTS 0x0020L
#define CAPS_RASTER_FLOOD_FILL 0x0040L

/* Escape codes (DevEscape). */
#define DEVESC_QUERYESCSUPPORT 0L
#define DEVESC_GETSCALINGFACTOR 1L
#define DEVESC_QUERYVIOCELLSIZES 2L
#define DEVESC_GETCP 8000L
#define DEVESC_STARTDOC 8150L
#define DEVESC_ENDDOC 8151L
#define DEVESC_NEXTBAND 8152L
#define DEVESC_ABORTDOC 8153L
#define DEVESC_NEWFRAME 16300L
#define DEVESC_DRAFTMODE 16301L
#define DEVESC_FLUSHOUTPUT 16302L
#define DEVESC_RAWDATA 16303L
#define DEVESC_SETMODE 16304L

/* A memory context (compatible with hdcComp's device, the display for
 * NULLHANDLE) draws on the bitmap GpiSetBitmap selects; an information
 * context draws nowhere; metafile contexts are refused (PMERR_INV_DC_TYPE).
 * Printer contexts (OD_QUEUED, OD_DIRECT, or OD_INFO of a driver other
 * than "DISPLAY") stand for an A4 page at 300 dots per inch and draw
 * nowhere for now. */
HDC APIENTRY DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
                       HDC hdcComp);
/* Closes a device context; answers a metafile handle for a metafile
 * context, else DEV_OK, or DEV_ERROR.  A presentation space associated
 * with it is left associated with none, a bitmap selected in it is free
 * again; a window's context closes with its window (PMERR_INCORRECT_DC_TYPE
 * here). */
HMF APIENTRY DevCloseDC(HDC hdc);
/* lCount capability values from index lStart into alArray. */
BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);
LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
                        PBYTE pbOutData);

OS2_EXTERN_C_END
#endif
