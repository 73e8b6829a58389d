// The wrappers built around one drag message: the items of a drag as a
// target sees them, and one render request as the source sees it.
#include <os2/pmdrag.h>
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/dragdrop.h>

#include <memory>
#include <new>

#include "detail.h"

namespace tsr::dragdrop {

DRAGINFO* PublishedDrag() {
    bApp* app = AppPointer();
    return app ? static_cast<DRAGINFO*>(app->GetObject(kDragObjectName)) : nullptr;
}

bool IsOwnDragItem(const DRAGITEM* item) {
    DRAGINFO* info = PublishedDrag();
    if (!info || !item) return false;
    ULONG count = DrgQueryDragitemCount(info);
    for (ULONG i = 0; i < count; ++i)
        if (DrgQueryDragitemPtr(info, i) == item) return true;
    return false;
}

bString QueryString(HSTR handle) {
    ULONG length = handle ? DrgQueryStrNameLen(handle) : 0;
    if (length == 0) return bString();
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]);
    if (!buffer) return bString();
    ULONG copied = DrgQueryStrName(handle, length + 1, tsr::Psz(buffer.get()));
    return bString::FromText(buffer.get(), copied < length ? copied : length);
}

}  // namespace tsr::dragdrop

namespace {

// The workplace object that a drag item stands for: one of ours for an item
// of the drag this process started, else a new object rebuilt from it.
wWorkplaceObject* objectOf(DRAGITEM* item, bool own) {
    if (own) return reinterpret_cast<wWorkplaceObject*>(item->ulItemID);
    return new (std::nothrow) wWorkplaceObject(item, 0);
}

}  // namespace

// ---- wDragInfo ------------------------------------------------------------------------

// Item IDs are taken as addresses only for the DRAGINFO this process
// published: a DRAGINFO of any other drag has its items rebuilt.
wDragInfo::wDragInfo(DRAGINFO* info, wWorkplaceObject* target) {
    if (!info || !DrgAccessDraginfo(info)) return;
    ULONG total = DrgQueryDragitemCount(info);
    if (total > UINT16_MAX) total = UINT16_MAX;
    items = total ? new (std::nothrow) wWorkplaceObject*[total]() : nullptr;
    if (items) {
        POINTL drop{info->xDrop, info->yDrop};
        if (target) WinMapWindowPoints(HWND_DESKTOP, target->GetWindowHandle(), &drop, 1);
        position.x = drop.x;
        position.y = drop.y;
        bool own = info == tsr::dragdrop::PublishedDrag();
        ownsItems = own ? 0 : 1;
        for (ULONG i = 0; i < total; ++i) {
            DRAGITEM* item = DrgQueryDragitemPtr(info, i);
            wWorkplaceObject* object = item ? objectOf(item, own) : nullptr;
            if (!object) continue;
            if (own) object->SetDragItem(item);
            items[count++] = object;
        }
    }
    DrgFreeDraginfo(info);
}

wDragInfo::~wDragInfo() {
    for (uint16_t i = 0; i < count; ++i) {
        if (ownsItems)
            delete items[i];
        else
            items[i]->SetDragItem(nullptr);
    }
    delete[] items;
}

// ---- wRenderRequest -----------------------------------------------------------------

wRenderRequest::wRenderRequest(DRAGTRANSFER* transfer)
    : requester(new (std::nothrow) wWorkplaceObject(0ul)) {
    if (!transfer) return;
    if (transfer->pditem) {
        bool own = tsr::dragdrop::IsOwnDragItem(transfer->pditem);
        ownsItem = own ? 0 : 1;
        item = objectOf(transfer->pditem, own);
    }
    if (requester) requester->SetWindowHandle(transfer->hwndClient);
    targetInfo = transfer->ulTargetInfo;
    operation = transfer->usOperation;
    renderToName = tsr::dragdrop::QueryString(transfer->hstrRenderToName);
    method.Parse(tsr::dragdrop::QueryString(transfer->hstrSelectedRMF));
}

wRenderRequest::~wRenderRequest() {
    if (ownsItem) delete item;
    delete requester;
}
