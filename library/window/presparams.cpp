// Colours and fonts of windows as presentation parameters: on one window,
// or on every direct child window of one kind of standard control.
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/window.h>

#include <cstdio>
#include <cstring>
#include <iterator>

extern "C" const uint32_t _wcNames[6] = {0xFFFF0006, 0xFFFF0002, 0xFFFF0005,
                                         0xFFFF0003, 0xFFFF000A, 0xFFFF0007};

namespace {

// The font name and size text of a standard font, such as "10.Helv".
struct FontText {
    explicit FontText(short font) {
        char face[32] = "";
        short size = 0;
        StdFaceInfo(font, face, &size, nullptr);
        std::snprintf(text, sizeof text, "%d.%s", size, face);
    }
    ULONG Size() const { return static_cast<ULONG>(std::strlen(text) + 1); }

    char text[40];
};

// The id of a colour parameter given as RGB or as a colour index.
ULONG colourId(unsigned long attr, unsigned long rgb) {
    return static_cast<ULONG>(rgb ? attr : attr + 1);
}

// Walks the direct children of a window, ending the walk when it goes.
class ChildWalk {
public:
    explicit ChildWalk(HWND parent) : walk(WinBeginEnumWindows(parent)) {}
    ~ChildWalk() {
        if (walk) WinEndEnumWindows(walk);
    }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    HWND Next() { return walk ? WinGetNextWindow(walk) : 0; }

private:
    HENUM walk;
};

bool isControl(HWND child, wControlType type) {
    char name[20] = "";
    WinQueryClassName(child, sizeof name, tsr::Psz(name));
    const char* cls = reinterpret_cast<const char*>(static_cast<uintptr_t>(_wcNames[type]));
    return IsWindowClass(cls, name) != 0;
}

// Sets the parameter on every direct child of parent of the kind type;
// 1 when at least one child took it.
long setOnChildren(HWND parent, wControlType type, ULONG id, ULONG size, void* value) {
    if (type >= std::size(_wcNames)) return 0;
    long count = 0;
    ChildWalk children(parent);
    for (HWND child = children.Next(); child; child = children.Next())
        if (isControl(child, type) && WinSetPresParam(child, id, size, value)) ++count;
    return count > 0;
}

ULONG queryOptions(wColorAttrType type) {
    switch (type) {
        case wColorAttrRGB:
            return QPF_ID2COLORINDEX;
        case wColorAttrPureRGB:
            return QPF_ID2COLORINDEX | QPF_PURERGBCOLOR;
        default:
            return 0;
    }
}

wColorAttrType reportedType(wColorAttrType asked, ULONG attr, ULONG foundId) {
    if (asked != wColorAttrAsFound) return asked;
    return foundId == attr ? wColorAttrRGB : wColorAttrIndex;
}

}  // namespace

extern "C" unsigned long WinxChangePresColor(unsigned long hwnd, unsigned long attr,
                                             unsigned long colour, unsigned long rgb) {
    ULONG value = static_cast<ULONG>(colour);
    return WinSetPresParam(static_cast<HWND>(hwnd), colourId(attr, rgb), sizeof value, &value);
}

extern "C" unsigned long WinxChangePresFont(unsigned long hwnd, short font) {
    FontText text(font);
    return WinSetPresParam(static_cast<HWND>(hwnd), PP_FONTNAMESIZE, text.Size(), text.text);
}

long wWindow::ChangeColor(wWindowColor attr, wColor colour, unsigned long rgb) {
    return WinxChangePresColor(GetWindowHandle(), attr, static_cast<uint32_t>(colour.value), rgb);
}

long wWindow::ChangeColor(wControlType type, wWindowColor attr, wColor colour, unsigned long rgb) {
    ULONG value = static_cast<ULONG>(colour.value);
    return setOnChildren(GetWindowHandle(), type, colourId(attr, rgb), sizeof value, &value);
}

long wWindow::GetColor(wWindowColor attr, wColorAttrType type, wColor* colour,
                       wColorAttrType* found) {
    HWND hwnd = GetWindowHandle();
    ULONG value = 0, foundId = 0, got = 0;
    if (type == wColorAttrIndex)
        got = WinQueryPresParam(hwnd, attr + 1, 0, nullptr, sizeof value, &value, 0);
    else
        got = WinQueryPresParam(hwnd, attr, attr + 1, &foundId, sizeof value, &value,
                                queryOptions(type));
    if (!got) return 0;
    if (colour) *colour = wColor(static_cast<int32_t>(value));
    if (found) *found = reportedType(type, attr, foundId);
    return 1;
}

long wWindow::ChangeFont(wStdFont font) { return WinxChangePresFont(GetWindowHandle(), font); }

long wWindow::ChangeFont(wControlType type, wStdFont font) {
    FontText text(static_cast<short>(font));
    return setOnChildren(GetWindowHandle(), type, PP_FONTNAMESIZE, text.Size(), text.text);
}
