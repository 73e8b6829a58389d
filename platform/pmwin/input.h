// Internals of focus, input routing and pointers, shared by focus.cpp,
// input.cpp, pointer.cpp and the code that draws pointers.
#ifndef TESSERA_PLATFORM_PMWIN_INPUT_H
#define TESSERA_PLATFORM_PMWIN_INPUT_H

#include <os2/pmwin.h>

#include "internal.h"

namespace tsr::win {

// Whether hwndDesktop is HWND_DESKTOP; records PMERR_INVALID_HWND if not.
bool IsDesktop(HWND hwndDesktop);

// ---- Focus (focus.cpp); none of these is called under WindowLock ------------

// The window holding the mouse capture, or 0.
HWND CaptureWindow();
// The focus window, or 0.  The active window is always the focus window's
// top-level window, so keys go to the focus window alone.
HWND FocusWindow();
// A button was pressed on hwnd: its top-level window becomes active and it
// takes the focus, unless the focus already lies inside it.
void FocusOnPress(HWND hwnd);
// hwnd is about to be destroyed: the focus moves out of it (to its nearest
// ancestor that can take it, else nowhere) and a capture inside it ends.
void WindowLeaving(HWND hwnd);
// hwnd was hidden or disabled: when the focus lies in it and can no longer
// stay there, it moves to hwnd's nearest ancestor that can take it, else
// nowhere.
void FocusUnfit(HWND hwnd);

// ---- Hit testing (input.cpp); under WindowLock ----------------------------------

// The visible child of parent under pt (parent's coordinates), the deepest
// with children; parent itself when no child is there and pt lies in it;
// else null.
Window* WindowAt(Window& parent, POINTL pt, bool children);

// ---- Pointers (pointer.cpp) -------------------------------------------------------

// The size of a live pointer's image and its hot spot (from the lower-left
// corner); false for a bad handle (nothing recorded).
struct PointerShape {
    SIZEL size{0, 0};
    POINTL hotSpot{0, 0};
};
bool QueryPointerShape(HPOINTER hptr, PointerShape& shape);

// Whether the pointer appears: no more WinShowPointer hides than shows.
bool PointerShown();

}  // namespace tsr::win

#endif
