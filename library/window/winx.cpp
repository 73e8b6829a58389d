// Window utilities on plain window handles, rectangles and points.
#include <os2/pmwin.h>
#include <tessera/window.h>

#include <type_traits>

// Offers rectangle tests, subclassing and class name checks as C functions that need no window
// object.
static_assert(std::is_same_v<wWindowProc, PFNWP>, "a window procedure is the platform's PFNWP");

extern "C" unsigned long WinxPtInRect(const wRectl* rect, const wPointl* point) {
    // All four edges count as inside, so a rectangle from 0 to 10 contains 10.
    return rect->xLeft <= point->x && point->x <= rect->xRight && rect->yBottom <= point->y &&
           point->y <= rect->yTop;
}

extern "C" unsigned long WinxPtsInRect(const wRectl* rect, const wPointl* points,
                                       unsigned long count) {
    // Stops at the first point inside; a count of 0 answers 0.
    for (unsigned long i = 0; i < count; ++i)
        if (WinxPtInRect(rect, &points[i])) return 1;
    return 0;
}

extern "C" wWindowProc WinxSubclassWindow(unsigned long hwnd, wWindowProc proc) {
    // Answers the previous procedure, needed for passing messages on.
    return WinSubclassWindow(static_cast<HWND>(hwnd), proc);
}

extern "C" unsigned long WinxIsWindowClass(const char* cls, const char* name) {
    return IsWindowClass(cls, name);
}
