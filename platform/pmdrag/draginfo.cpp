// Drag information: the DRAGINFO records that a source shares with the
// targets of its drag, and their items.
#include <string.h>

#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::drg {
namespace {

// The items start at the first offset after the header aligned for them.
constexpr size_t kItemsAt =
    (sizeof(DRAGINFO) + alignof(DRAGITEM) - 1) / alignof(DRAGITEM) * alignof(DRAGITEM);
constexpr ULONG kMostItems = 0xFFFF;  // cditem is 16 bits wide

BlockRegistry& Registry() {
    static Immortal<BlockRegistry> registry;
    return *registry;
}

PDRAGITEM ItemAt(PDRAGINFO pdinfo, ULONG iItem) {
    return reinterpret_cast<PDRAGITEM>(reinterpret_cast<char*>(pdinfo) + kItemsAt) + iItem;
}

// Runs use(item count) under the registry's lock for a live DRAGINFO;
// records PMERR_INVALID_DRAGINFO for any other address.
template <typename Use>
bool WithDraginfo(PDRAGINFO pdinfo, Use use) {
    if (Registry().With(pdinfo, [&](BlockRegistry::Block& block) { use(block.count); }))
        return true;
    pm::RecordError(PMERR_INVALID_DRAGINFO);
    return false;
}

// Deletes a string handle of an item and clears it; false when it was not
// live.
bool DeleteItemString(HSTR& hstr) {
    bool deleted = DrgDeleteStrHandle(hstr);
    hstr = 0;
    return deleted;
}

}  // namespace
}  // namespace tsr::drg

using namespace tsr::drg;
using tsr::pm::RecordError;

extern "C" PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem) {
    if (cditem == 0 || cditem > kMostItems) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return nullptr;
    }
    size_t size = kItemsAt + size_t{cditem} * sizeof(DRAGITEM);
    auto* pdinfo = static_cast<PDRAGINFO>(Registry().Allocate(size, cditem));
    if (!pdinfo) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return nullptr;
    }
    pdinfo->cbDraginfo = static_cast<ULONG>(size);
    pdinfo->cbDragitem = sizeof(DRAGITEM);
    pdinfo->usOperation = DO_DEFAULT;
    pdinfo->cditem = static_cast<USHORT>(cditem);
    return pdinfo;
}

extern "C" BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo) {
    if (Registry().AddUser(pdinfo)) return TRUE;
    RecordError(PMERR_INVALID_DRAGINFO);
    return FALSE;
}

extern "C" BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo) {
    if (Registry().Release(pdinfo)) return TRUE;
    RecordError(PMERR_INVALID_DRAGINFO);
    return FALSE;
}

extern "C" BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer,
                                        ULONG iItem) {
    if (!pditem) {
        RecordError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    if (cbBuffer != sizeof(DRAGITEM)) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    bool inRange = false;
    if (!WithDraginfo(pdinfo, [&](ULONG count) {
            inRange = iItem < count;
            if (inRange) memcpy(ItemAt(pdinfo, iItem), pditem, sizeof(DRAGITEM));
        }))
        return FALSE;
    if (!inRange) RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return inRange;
}

extern "C" ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo) {
    ULONG items = 0;
    WithDraginfo(pdinfo, [&](ULONG count) { items = count; });
    return items;
}

extern "C" PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem) {
    PDRAGITEM item = nullptr;
    if (!WithDraginfo(pdinfo, [&](ULONG count) {
            if (iItem < count) item = ItemAt(pdinfo, iItem);
        }))
        return nullptr;
    if (!item) RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return item;
}

// Every handle is deleted even when one of them was not live; that one
// makes the answer FALSE.
extern "C" BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo) {
    bool all = true;
    if (!WithDraginfo(pdinfo, [&](ULONG count) {
            for (ULONG i = 0; i < count; ++i) {
                DRAGITEM& item = *ItemAt(pdinfo, i);
                for (HSTR* hstr : {&item.hstrType, &item.hstrRMF, &item.hstrContainerName,
                                   &item.hstrSourceName, &item.hstrTargetName})
                    all = DeleteItemString(*hstr) && all;
            }
        }))
        return FALSE;
    if (!all) RecordError(PMERR_INVALID_HSTR);
    return all;
}
