// The display the desktop appears on.  Only the headless display exists: the
// screen is an image in memory that the window manager and the graphics
// draw into, and input comes from TsrInjectMouse and TsrInjectKey.
#ifndef TESSERA_PLATFORM_DISPLAY_DISPLAY_H
#define TESSERA_PLATFORM_DISPLAY_DISPLAY_H

#include <os2/os2def.h>

#include <cairo.h>
#include <mutex>

namespace tsr::display {

// The colour of the empty desktop (0xRRGGBB).
constexpr ULONG kDesktopColour = 0x3A6EA5;

// The screen's size: TESSERA_SCREEN ("WIDTHxHEIGHT", each side 1 to 16384,
// 16384 x 4096 pels at most) when it reads so and fits, else 1024x768.
void ScreenSize(LONG& cx, LONG& cy);

// The screen's image: ARGB32, of the screen's size, rows from the top, made
// (filled with the desktop colour) on first use and never destroyed.  Draw
// into it and read it only while holding ScreenLock(); null when it could
// not be made.
cairo_surface_t* ScreenSurface();
std::mutex& ScreenLock();

}  // namespace tsr::display

#endif
