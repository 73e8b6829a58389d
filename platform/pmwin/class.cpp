// Window classes of the process: registering, looking up and naming them.
#include <os2/tsrstr.h>

#include <map>
#include <memory>
#include <new>
#include <stdio.h>
#include <string.h>
#include <string>

#include "controls.h"
#include "internal.h"

namespace tsr::win {
namespace {

// Records are allocated once per name and never freed, so that windows may
// point to their class without a lock.
struct Registry {
    std::mutex lock;
    std::map<std::string, ClassRecord*> classes;
};

bool IsAtom(PCSZ name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0xFFFFu; }

Registry& Classes();

}  // namespace

bool ClassKey(PCSZ name, char (&out)[MAXCLASSNAMEL + 1]) {
    if (IsAtom(name)) {
        snprintf(out, sizeof out, "#%u",
                 static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name) & 0xFFFFu));
        return true;
    }
    size_t length = strnlen(tsr::Chars(name), MAXCLASSNAMEL + 1);
    if (length > MAXCLASSNAMEL) return false;
    memcpy(out, name, length + 1);
    return true;
}

const ClassRecord* FindClass(PCSZ name, ClassRecord& copy) {
    char key[MAXCLASSNAMEL + 1];
    if (!name) {
        pm::RecordError(PMERR_INVALID_PARAMETERS);
        return nullptr;
    }
    if (!ClassKey(name, key)) {
        pm::RecordError(PMERR_NAME_TOO_LONG);
        return nullptr;
    }
    Registry& registry = Classes();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto found = registry.classes.find(key);
    if (found != registry.classes.end()) {
        copy = *found->second;
        return found->second;
    }
    pm::RecordError(PMERR_INVALID_CLASS);
    return nullptr;
}

namespace {

// Adds or changes the record of key; false when out of memory.  Under the
// registry's lock, or while it is made.
bool Insert(Registry& registry, const char* key, PFNWP proc, ULONG style, ULONG cbWindowData) {
    try {
        auto found = registry.classes.find(key);
        ClassRecord* record = found != registry.classes.end() ? found->second : nullptr;
        if (!record) {
            auto made = std::make_unique<ClassRecord>();
            registry.classes.emplace(key, made.get());
            record = made.release();
        }
        memcpy(record->name, key, sizeof record->name);
        record->proc = proc;
        record->style = style;
        record->cbWindowData = cbWindowData;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The registry, made with the standard control classes at the first use.
Registry& Classes() {
    static Registry* registry = [] {
        Registry* made = new Registry();  // outlives every thread
        for (const StandardClass* standard : kStandardClasses) {
            char key[MAXCLASSNAMEL + 1];
            ClassKey(WC_ATOM(standard->atom), key);
            Insert(*made, key, standard->proc, standard->style, standard->cbWindowData);
        }
        return made;
    }();
    return *registry;
}

bool Register(const char* key, PFNWP proc, ULONG style, ULONG cbWindowData) {
    Registry& registry = Classes();
    std::lock_guard<std::mutex> hold(registry.lock);
    return Insert(registry, key, proc, style, cbWindowData);
}

// Window data beyond this are refused: the platform's limit is far below.
constexpr ULONG kMaxWindowData = 1u << 16;

}  // namespace

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

// A class keeps its window data in pointer-wide slots of 4 bytes each, so
// cbWindowData is rounded up to a multiple of 4.
extern "C" BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc,
                                          ULONG flStyle, ULONG cbWindowData) {
    if (!IsCallerHab(hab)) return FALSE;
    if (!pszClassName || !pfnWndProc) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    if (cbWindowData > kMaxWindowData) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    char key[MAXCLASSNAMEL + 1];
    if (!ClassKey(pszClassName, key)) {
        RecordError(PMERR_NAME_TOO_LONG);
        return FALSE;
    }
    if (key[0] == '\0') {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    if (!Register(key, pfnWndProc, flStyle, (cbWindowData + 3u) & ~3u)) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL APIENTRY WinQueryClassInfo(HAB, PCSZ pszClassName, PCLASSINFO pClassInfo) {
    if (!pClassInfo) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    ClassRecord record;
    if (!FindClass(pszClassName, record)) return FALSE;
    *pClassInfo = CLASSINFO{record.style, record.proc, record.cbWindowData};
    return TRUE;
}

extern "C" LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
    return WithWindow(hwnd, LONG{0}, [&](Window& window) {
        const char* name = window.cls ? window.cls->name : "";
        return CopyText(name, strlen(name), cchMax, pch);
    });
}
