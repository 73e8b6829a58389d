// Checks of a dragged item: its types and its rendering mechanisms and
// formats.
#include <os2/tsrstr.h>

#include <string>
#include <string_view>

#include "common/pmerror.h"
#include "internal.h"

namespace tsr::drg {
namespace {

using std::string_view;

// Walks the "<M,F>" elements of an RMF list in order, calling
// visit(mechanism, format) until it answers true; answers whether one did.
// Text outside the angle brackets is skipped; the mechanism ends at the
// first "," and the format at the next ">"; the walk ends at the first
// element that is not closed.
template <typename Visit>
bool FindPair(string_view text, Visit visit) {
    for (size_t at = 0;;) {
        size_t open = text.find('<', at);
        if (open == string_view::npos) return false;
        size_t comma = text.find(',', open + 1);
        if (comma == string_view::npos) return false;
        size_t close = text.find('>', comma + 1);
        if (close == string_view::npos) return false;
        if (visit(text.substr(open + 1, comma - open - 1),
                  text.substr(comma + 1, close - comma - 1)))
            return true;
        at = close + 1;
    }
}

string_view Trimmed(string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Walks the comma-separated types of a type text, blanks around each
// removed, until visit(type) answers true; answers whether one did.
template <typename Visit>
bool FindType(string_view text, Visit visit) {
    for (size_t at = 0;;) {
        size_t comma = text.find(',', at);
        if (visit(Trimmed(text.substr(at, comma == string_view::npos ? comma : comma - at))))
            return true;
        if (comma == string_view::npos) return false;
        at = comma + 1;
    }
}

// The text of one of the item's handles; false (error recorded) for a null
// item, a null argument or a handle that is not live.
bool ItemText(PDRAGITEM pditem, HSTR DRAGITEM::*field, bool argumentGiven, std::string& text) {
    if (!pditem || !argumentGiven) {
        pm::RecordError(PMERR_INVALID_PARAMETERS);
        return false;
    }
    return StrText(pditem->*field, text);
}

}  // namespace
}  // namespace tsr::drg

using namespace tsr::drg;

extern "C" BOOL APIENTRY DrgVerifyType(PDRAGITEM pditem, PCSZ pszType) {
    std::string types;
    if (!ItemText(pditem, &DRAGITEM::hstrType, pszType != nullptr, types)) return FALSE;
    return FindType(types, [&](std::string_view type) { return type == tsr::Chars(pszType); });
}

extern "C" BOOL APIENTRY DrgVerifyTrueType(PDRAGITEM pditem, PCSZ pszType) {
    std::string types;
    if (!ItemText(pditem, &DRAGITEM::hstrType, pszType != nullptr, types)) return FALSE;
    std::string_view trueType;
    FindType(types, [&](std::string_view type) {
        trueType = type;
        return true;
    });
    return trueType == tsr::Chars(pszType);
}

extern "C" BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt) {
    std::string rmf;
    if (!ItemText(pditem, &DRAGITEM::hstrRMF, true, rmf)) return FALSE;
    return FindPair(rmf, [&](std::string_view mech, std::string_view fmt) {
        return (!pszMech || mech == tsr::Chars(pszMech)) && (!pszFmt || fmt == tsr::Chars(pszFmt));
    });
}

extern "C" BOOL APIENTRY DrgVerifyNativeRMF(PDRAGITEM pditem, PCSZ pszRMF) {
    std::string rmf;
    if (!ItemText(pditem, &DRAGITEM::hstrRMF, pszRMF != nullptr, rmf)) return FALSE;
    std::string_view nativeMech, nativeFmt;
    if (!FindPair(rmf, [&](std::string_view mech, std::string_view fmt) {
            nativeMech = mech;
            nativeFmt = fmt;
            return true;
        }))
        return FALSE;
    return FindPair(tsr::Chars(pszRMF), [&](std::string_view mech, std::string_view fmt) {
        return mech == nativeMech && fmt == nativeFmt;
    });
}
