/* Extensions of the platform for the display: which display is in use, a
 * snapshot of the screen, and input injected as if it came from the mouse
 * and the keyboard.  Tests and demonstrations drive windows with these on
 * the headless display; on x11 they act on the same queues as real input.
 *
 * The display is chosen by TESSERA_DISPLAY ("headless", the default, or
 * "x11"); the headless screen's size by TESSERA_SCREEN ("WIDTHxHEIGHT",
 * each side 1 to 32767, default 1024x768).  This build has the headless
 * display only: every setting of TESSERA_DISPLAY gives it, and
 * TsrQueryDisplay answers "headless". */
#ifndef OS2_TSRDISPLAY_H
#define OS2_TSRDISPLAY_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

/* Buttons held, for TsrInjectMouse. */
#define TSR_BUTTON1 0x0001
#define TSR_BUTTON2 0x0002
#define TSR_BUTTON3 0x0004

/* The display in use into pszName ("headless" or "x11") with a NUL;
 * answers the length, 0 when the buffer is too small. */
ULONG APIENTRY TsrQueryDisplay(PSZ pszName, ULONG cchName);

/* Moves the pointer to (x, y) on the desktop with the given buttons held.
 * The window manager turns the change into WM_MOUSEMOVE and button
 * messages for the window under the pointer (or the capture window), as
 * for real input (pmwin.h tells which); the position is kept on the
 * screen.  Answers FALSE for buttons other than TSR_BUTTONn
 * (PMERR_INVALID_FLAG).  Messages the change sends (focus and activation
 * of a press) are answered before the call returns. */
BOOL APIENTRY TsrInjectMouse(LONG x, LONG y, ULONG flButtons);

/* A key as the keyboard would send it: WM_CHAR to the focus window with
 * fsFlags (KC_ flags, with the shift keys held added), a repeat count of 1
 * and no scan code in mp1, the character and the virtual key in mp2.  With
 * KC_VIRTUALKEY the key's state in the keyboard state table changes too:
 * KC_KEYUP releases it, and each press flips its toggle bit.  Answers FALSE
 * when no window has the focus, and for a virtual key above 0xFF. */
BOOL APIENTRY TsrInjectKey(USHORT fsFlags, USHORT usChar, USHORT usVKey);

/* Writes the screen as a PNG file. */
BOOL APIENTRY TsrSnapshot(PCSZ pszPngFile);

/* Whether TsrSnapshot and TsrQueryPel show the mouse pointer: when fShow
 * is TRUE, the pointer set (WinSetPointer) while it shows (WinShowPointer)
 * is composed over the screen with its hot spot at the pointer's
 * position, inverting the pels its image inverts.  Off at the start. */
BOOL APIENTRY TsrSnapshotPointer(BOOL fShow);

/* The colour (0xRRGGBB) of one pel of the screen, (0, 0) the lower-left
 * corner; FALSE outside the screen. */
BOOL APIENTRY TsrQueryPel(LONG x, LONG y, PULONG pulRgb);

OS2_EXTERN_C_END

#endif
