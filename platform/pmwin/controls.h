// Internals of the standard control classes (button.cpp, static.cpp,
// entryfield.cpp, scrollbar.cpp): each is registered with the process's
// class registry, under its atom, when the registry is made.
#ifndef TESSERA_PLATFORM_PMWIN_CONTROLS_H
#define TESSERA_PLATFORM_PMWIN_CONTROLS_H

#include <os2/pmwin.h>

#include <array>

namespace tsr::win {

struct StandardClass {
    USHORT atom;  // the class is WC_ATOM(atom)
    PFNWP proc;
    ULONG style;
    ULONG cbWindowData;
};

extern const StandardClass kButtonClass;
extern const StandardClass kStaticClass;
extern const StandardClass kEntryFieldClass;
extern const StandardClass kScrollBarClass;

inline const std::array<const StandardClass*, 4> kStandardClasses = {
    &kButtonClass, &kStaticClass, &kEntryFieldClass, &kScrollBarClass};

}  // namespace tsr::win

#endif
