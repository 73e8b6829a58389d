// Presentation parameters: attributes that a window keeps by id and that the
// windows it owns inherit, and the WM_PRESPARAMCHANGED that a change sends.
#include <algorithm>
#include <array>
#include <new>
#include <string.h>

#include "internal.h"

namespace tsr::win {
namespace {

using Params = std::vector<std::pair<ULONG, std::string>>;

// An owner chain is no longer than the number of windows; a longer walk
// has met a cycle of owners.
constexpr size_t kMaxChain = HandleTable<Window>::kCapacity + 2;

// Where a PARAM record's bytes start: after its id and its size.
constexpr size_t kParamHeader = 2 * sizeof(ULONG);

const std::string* Own(const Window& window, ULONG id) {
    for (const auto& param : window.presParams)
        if (param.first == id) return &param.second;
    return nullptr;
}

// The owner that window inherits from, or null.  Under the lock.
const Window* OwnerOf(const Window& window) {
    return window.owner ? FindWindow(window.owner) : nullptr;
}

// Whether window inherits id from source: it has no value of its own, and
// the nearest of its owners that has one is source.  Under the lock.
bool InheritsFrom(const Window& window, const Window& source, ULONG id) {
    if (&window == &source || Own(window, id)) return false;
    size_t steps = 0;
    for (const Window* w = OwnerOf(window); w && steps < kMaxChain; w = OwnerOf(*w), ++steps) {
        if (w == &source) return true;
        if (Own(*w, id)) return false;
    }
    return false;
}

// The windows to tell of a change of id on source: source, then every window
// that inherits id from it.  Under the lock; out of memory, the windows that
// inherit go untold.
std::vector<HWND> Concerned(Window& source, HWND hwnd, ULONG id) {
    std::vector<HWND> told;
    try {
        told.push_back(hwnd);
        windowTable->ForEachLive([&](uint32_t handle, Window& window) {
            if (StillNames(window, handle) && InheritsFrom(window, source, id))
                told.push_back(handle);
        });
    } catch (const std::bad_alloc&) {
    }
    return told;
}

void Tell(const std::vector<HWND>& windows, ULONG id) {
    for (HWND hwnd : windows) WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
}

// RGB values of the default colour table, from index -2 (white) to 15.
constexpr std::array<LONG, 18> kDefaultColors = {
    0xFFFFFF,  // -2 white
    0x000000,  // -1 black
    0xFFFFFF,  // 0 the background
    0x0000FF,  // 1 blue
    0xFF0000,  // 2 red
    0xFF00FF,  // 3 pink
    0x00FF00,  // 4 green
    0x00FFFF,  // 5 cyan
    0xFFFF00,  // 6 yellow
    0x000000,  // 7 neutral
    0x808080,  // 8 dark grey
    0x000080,  // 9 dark blue
    0x800000,  // 10 dark red
    0x800080,  // 11 dark pink
    0x008000,  // 12 dark green
    0x008080,  // 13 dark cyan
    0x808000,  // 14 brown
    0xCCCCCC,  // 15 pale grey
};
constexpr LONG kFirstColorIndex = -2;

// The RGB form of a parameter read as a colour index; false when value is
// not 4 bytes or is a negative index outside the default table (a system
// colour, the default colour), which cannot be resolved without a colour
// table.  A value beyond the table's end is taken as RGB already, so that a
// query naming both forms of a colour as indexes still reads the RGB one.
bool IndexToRgb(const std::string& value, std::string& rgb) {
    LONG index = 0;
    if (value.size() != sizeof index) return false;
    memcpy(&index, value.data(), sizeof index);
    if (index < kFirstColorIndex) return false;
    LONG color = index;
    if (index < kFirstColorIndex + LONG{kDefaultColors.size()})
        color = kDefaultColors[static_cast<size_t>(index - kFirstColorIndex)];
    rgb.assign(reinterpret_cast<const char*>(&color), sizeof color);
    return true;
}

// What a query asks.
struct Query {
    ULONG ids[2];
    bool isIndex[2];
    bool inherit;
};

// The first value that the query finds on window or, inheriting, its
// owners: its id and its bytes (converted when an index).  Under the lock.
bool Lookup(const Window& window, const Query& query, ULONG& foundId, std::string& found) {
    size_t steps = 0;
    for (const Window* w = &window; w && steps < kMaxChain;
         w = query.inherit ? OwnerOf(*w) : nullptr, ++steps) {
        for (int k = 0; k < 2; ++k) {
            const std::string* value = query.ids[k] ? Own(*w, query.ids[k]) : nullptr;
            if (!value) continue;
            if (!query.isIndex[k])
                found = *value;
            else if (!IndexToRgb(*value, found))
                continue;
            foundId = query.ids[k];
            return true;
        }
    }
    return false;
}

// Sets or replaces one parameter of window.  Throws std::bad_alloc.
void Put(Params& params, ULONG id, const void* bytes, size_t cb) {
    std::string value(static_cast<const char*>(bytes), cb);
    for (auto& param : params) {
        if (param.first != id) continue;
        param.second.swap(value);
        return;
    }
    params.emplace_back(id, std::move(value));
}

ULONG ReadUlong(const BYTE* at) {
    ULONG value;
    memcpy(&value, at, sizeof value);
    return value;
}

// The argument checks of WinSetPresParam, shared by the creation record.
ULONG CheckParam(ULONG id, ULONG cb, const void* bytes) {
    if (id == 0 || cb == 0) return PMERR_PARAMETER_OUT_OF_RANGE;
    return bytes ? 0 : PMERR_INVALID_PARAMETERS;
}

}  // namespace

ULONG AdoptPresParams(Window& window, const void* presParams) {
    Params params;
    if (presParams) {
        const BYTE* record = static_cast<const BYTE*>(presParams);
        const ULONG cb = ReadUlong(record);
        const BYTE* at = record + sizeof(ULONG);
        for (size_t left = cb; left > 0;) {
            if (left < kParamHeader) return PMERR_INVALID_PARAMETERS;  // a PARAM cut short
            ULONG id = ReadUlong(at);
            ULONG size = ReadUlong(at + sizeof(ULONG));
            if (size > left - kParamHeader || CheckParam(id, size, at) != 0)
                return PMERR_INVALID_PARAMETERS;
            Put(params, id, at + kParamHeader, size);
            at += kParamHeader + size;
            left -= kParamHeader + size;
        }
    }
    window.presParams = std::move(params);
    return 0;
}

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
    if (ULONG error = CheckParam(id, cbParam, pbParam)) {
        RecordError(error);
        return FALSE;
    }
    std::vector<HWND> told;
    BOOL set = WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        try {
            Put(window.presParams, id, pbParam, cbParam);
        } catch (const std::bad_alloc&) {
            RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return FALSE;
        }
        told = Concerned(window, hwnd, id);
        return TRUE;
    });
    Tell(told, id);
    return set;
}

extern "C" ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId,
                                            ULONG cbBuf, PVOID pbBuf, ULONG fs) {
    ULONG error = 0;
    if (fs & ~ULONG{QPF_VALIDFLAGS})
        error = PMERR_INVALID_FLAG;
    else if (id1 == 0)
        error = PMERR_PARAMETER_OUT_OF_RANGE;
    else if (cbBuf > 0 && !pbBuf)
        error = PMERR_INVALID_PARAMETERS;
    if (error) {
        RecordError(error);
        return 0;
    }
    const Query query{{id1, id2},
                      {(fs & QPF_ID1COLORINDEX) != 0, (fs & QPF_ID2COLORINDEX) != 0},
                      (fs & QPF_NOINHERIT) == 0};
    return WithWindow(hwnd, ULONG{0}, [&](Window& window) -> ULONG {
        ULONG foundId = 0;
        std::string found;
        try {
            if (!Lookup(window, query, foundId, found)) return 0;
        } catch (const std::bad_alloc&) {
            RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return 0;
        }
        size_t count = std::min<size_t>(cbBuf, found.size());
        if (count) memcpy(pbBuf, found.data(), count);
        if (pulId) *pulId = foundId;
        return static_cast<ULONG>(count);
    });
}

extern "C" BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id) {
    std::vector<HWND> told;
    BOOL removed = WithWindow(hwnd, BOOL{FALSE}, [&](Window& window) -> BOOL {
        Params& params = window.presParams;
        auto found = std::find_if(params.begin(), params.end(),
                                  [&](const auto& p) { return p.first == id; });
        if (found == params.end()) {
            RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
            return FALSE;
        }
        told = Concerned(window, hwnd, id);  // those that inherited it until now
        params.erase(found);
        return TRUE;
    });
    Tell(told, id);
    return removed;
}
