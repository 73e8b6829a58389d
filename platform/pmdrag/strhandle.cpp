// String handles: process-wide copies of texts, named by generation-checked
// handles so that a deleted or forged handle is refused.
#include <os2/tsrstr.h>

#include <mutex>
#include <new>
#include <string.h>
#include <string>

#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"
#include "pmwin/internal.h"

namespace tsr::drg {
namespace {

// Room for a million strings; every drag item holds five.
constinit Immortal<HandleTable<std::string, 20>> strings;
// Guards the texts of the slots (the table guards only its own links).
constinit std::mutex textLock;

}  // namespace

bool StrText(HSTR hstr, std::string& text) {
    if (hstr == 0) {
        text.clear();
        return true;
    }
    std::lock_guard<std::mutex> hold(textLock);
    const std::string* found = strings->Lookup(hstr);
    if (!found) {
        pm::RecordError(PMERR_INVALID_HSTR);
        return false;
    }
    try {
        text = *found;
    } catch (const std::bad_alloc&) {
        pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return false;
    }
    return true;
}

}  // namespace tsr::drg

using namespace tsr::drg;
using tsr::pm::RecordError;

extern "C" HSTR APIENTRY DrgAddStrHandle(PCSZ psz) {
    if (!psz) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return 0;
    }
    std::lock_guard<std::mutex> hold(textLock);
    std::string* text = nullptr;
    HSTR hstr = strings->Allocate(&text);
    if (hstr == 0) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    // A slot's string keeps its capacity from earlier occupants, so the copy
    // rarely allocates; when it cannot, the slot goes back.
    try {
        text->assign(tsr::Chars(psz));
    } catch (const std::bad_alloc&) {
        strings->Free(hstr);
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
    return hstr;
}

extern "C" BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr) {
    if (hstr == 0) return TRUE;
    std::lock_guard<std::mutex> hold(textLock);
    std::string* text = strings->Lookup(hstr);
    if (!text || !strings->Free(hstr)) {
        RecordError(PMERR_INVALID_HSTR);
        return FALSE;
    }
    text->clear();
    return TRUE;
}

extern "C" ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr) {
    std::string text;
    return StrText(hstr, text) ? static_cast<ULONG>(text.size()) : 0;
}

extern "C" ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
    std::string text;
    if (!StrText(hstr, text)) {
        if (pBuffer && cbBuffer > 0) pBuffer[0] = '\0';
        return 0;
    }
    LONG cch = cbBuffer > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<LONG>(cbBuffer);
    return static_cast<ULONG>(tsr::win::CopyText(text.data(), text.size(), cch, pBuffer));
}
