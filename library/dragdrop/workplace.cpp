// Workplace objects: how an object describes itself as a drag item, the
// drag it starts as a source, the default answers to the drag messages and
// the requests of the conversation that follows a drop.
#include <os2/pmdrag.h>
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/dragdrop.h>
#include <tessera/window.h>

#include <cstring>
#include <memory>
#include <new>

#include "detail.h"

using namespace tsr::dragdrop;

namespace {

constexpr uint32_t kImageUseBits = kNoImage | kShadowIcon;

// The flags bits that travel in a drag item.
uint16_t controlFlags(uint32_t flags) { return static_cast<uint16_t>((flags >> 8) & 0xFF); }
uint16_t supportedOps(uint32_t flags) { return static_cast<uint16_t>((flags >> 4) & 0xF); }
uint32_t itemFlags(const DRAGITEM& item) {
    return (uint32_t{item.fsControl} & 0xFF) << 8 | (uint32_t{item.fsSupportedOps} & 0xF) << 4;
}

HSTR addString(const bString& text) { return DrgAddStrHandle(tsr::Psz(text)); }

// A string handle for a text the caller receives as a new string.
HSTR addString(std::unique_ptr<bString> text) {
    return text ? DrgAddStrHandle(tsr::Psz(*text)) : 0;
}

// The handles FormatDragItem made for a record that never reached a DRAGINFO.
void deleteStrings(const DRAGITEM& item) {
    for (HSTR handle : {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName,
                        item.hstrTargetName})
        DrgDeleteStrHandle(handle);
}

MPARAM toParam(uintptr_t value) { return reinterpret_cast<MPARAM>(value); }

// A new DRAGINFO for count items published under the drag object; null when
// a drag of this process is published already (it keeps the entry).
DRAGINFO* publishDrag(ULONG count) {
    bApp* app = AppPointer();
    if (!app || app->GetObject(kDragObjectName)) return nullptr;
    DRAGINFO* info = DrgAllocDraginfo(count);
    if (info && !app->PutObject(kDragObjectName, info)) {
        DrgFreeDraginfo(info);
        info = nullptr;
    }
    return info;
}

// Emphasizes and describes every listed object into info, in list order;
// false at the first one that cannot be described.
bool describeItems(tDList<wWorkplaceObject>& items, DRAGINFO* info) {
    bool described = true;
    ULONG index = 0;
    ForEachItem(items, [&](wWorkplaceObject& object) {
        if (!described) return;
        object.Emphasize(1, 0);
        DRAGITEM record{};
        described = object.FormatDragItem(&record) != 0;
        if (described && !DrgSetDragitem(info, &record, sizeof(DRAGITEM), index++)) {
            deleteStrings(record);
            described = false;
        }
    });
    return described;
}

void unEmphasize(tDList<wWorkplaceObject>& items) {
    ForEachItem(items, [](wWorkplaceObject& object) { object.Emphasize(0, 0); });
}

// A render request names its item by the address of a record inside the
// drag, and the completion is read through it after the target may have
// released the drag: the transfer keeps a use of a drag of ours until it
// is freed, so that the record stays readable.
void holdDragOf(wDragDetail& d, DRAGITEM* item) {
    DRAGINFO* info = IsOwnDragItem(item) ? PublishedDrag() : nullptr;
    if (info == d.transferDrag) return;
    if (d.transferDrag) DrgFreeDraginfo(d.transferDrag);
    d.transferDrag = info && DrgAccessDraginfo(info) ? info : nullptr;
}

void releaseDragOf(wDragDetail& d) {
    if (d.transferDrag) DrgFreeDraginfo(d.transferDrag);
    d.transferDrag = nullptr;
}

}  // namespace

// ---- Construction and description ------------------------------------------------

wWorkplaceObject::wWorkplaceObject(unsigned long isWindow) : flags(isWindow ? 1u : 0u) {}

wWorkplaceObject::wWorkplaceObject(DRAGITEM* item, unsigned long /*unused*/) {
    wDragDetail& d = Detail();
    if (!item) return;
    window = item->hwndItem;
    flags = itemFlags(*item);
    d.dragItem = item;
    d.dragID = item->ulItemID;
    d.exchangeMethods.Parse(QueryString(item->hstrRMF));
    bString typeText = QueryString(item->hstrType);
    const char* text = typeText;
    const char* comma = std::strchr(text, ',');
    if (comma) {
        d.trueType = bString::FromText(text, static_cast<size_t>(comma - text));
        d.type = bString(comma + 1);
    } else {
        d.trueType = typeText;
    }
    d.containerName = QueryString(item->hstrContainerName);
    name = QueryString(item->hstrSourceName);
    d.targetName = QueryString(item->hstrTargetName);
}

wWorkplaceObject::~wWorkplaceObject() {
    if (detail) releaseDragOf(*detail);
    delete detail;
}

wDragDetail& wWorkplaceObject::Detail() {
    SetupStruct();
    return *detail;
}

void wWorkplaceObject::SetupStruct() {
    if (!detail) detail = new wDragDetail;
}

void wWorkplaceObject::SetType(const char* type) { Detail().type = type; }
void wWorkplaceObject::SetTrueType(const char* type) { Detail().trueType = type; }
void wWorkplaceObject::SetTargetName(const char* name) { Detail().targetName = name; }
void wWorkplaceObject::SetContainerName(const char* name) { Detail().containerName = name; }
void wWorkplaceObject::SetDragImage(wDragImage* image) { Detail().dragImage = image; }
void wWorkplaceObject::SetName(const char* name) { this->name = name; }

bString wWorkplaceObject::GetType() { return detail ? detail->type : bString(); }
bString wWorkplaceObject::GetTrueType() { return detail ? detail->trueType : bString(); }
bString wWorkplaceObject::GetTargetName() { return detail ? detail->targetName : bString(); }
bString wWorkplaceObject::GetContainerName() { return detail ? detail->containerName : bString(); }
bString wWorkplaceObject::GetName() { return name; }
unsigned long wWorkplaceObject::GetDragID() { return detail ? detail->dragID : 0; }
wDragImage* wWorkplaceObject::GetDragImage() { return detail ? detail->dragImage : nullptr; }
DRAGITEM* wWorkplaceObject::GetDragItem() const { return detail ? detail->dragItem : nullptr; }

void wWorkplaceObject::SetDragItem(DRAGITEM* item) {
    if (item || detail) Detail().dragItem = item;
}

void wWorkplaceObject::SetDragCapabilities(unsigned short caps) {
    flags = (flags & ~kCapabilityBits) | (caps & kCapabilityBits);
}

void wWorkplaceObject::SetDragImageUse(DragImageUseOpt opt) {
    flags = (flags & ~kImageUseBits) | (opt & kImageUseBits);
}

unsigned long wWorkplaceObject::SetDragImagePosition(wPointl offset, unsigned long relative) {
    wDragDetail& d = Detail();
    d.imageOffsetX = offset.x;
    d.imageOffsetY = offset.y;
    flags = relative ? flags | kRelativeImage : flags & ~kRelativeImage;
    return flags;
}

wPointl wWorkplaceObject::GetDragImagePosition() {
    wDragDetail& d = Detail();
    wPointl offset;
    offset.x = d.imageOffsetX;
    offset.y = d.imageOffsetY;
    return offset;
}

wObjectExchangeList* wWorkplaceObject::ExchangeMethods() { return &Detail().exchangeMethods; }

// ---- Virtual operations ---------------------------------------------------------------

long wWorkplaceObject::GetItemsToDrag(tDList<wWorkplaceObject>* items, wPointl /*pos*/) {
    return items && items->doInsert(this) ? 1 : 0;
}

// ulItemID carries the object's address: the key by which this process
// finds the object again when the item comes back to it.
long wWorkplaceObject::FormatDragItem(DRAGITEM* item) {
    if (!detail || !item) return 0;
    item->hwndItem = window;
    item->ulItemID = reinterpret_cast<ULONG_PTR>(this);
    item->hstrType = addString(detail->trueType + "," + detail->type);
    item->hstrRMF =
        addString(std::unique_ptr<bString>(detail->exchangeMethods.BuildElementString()));
    item->hstrContainerName = addString(detail->containerName);
    item->hstrSourceName = addString(name);
    item->hstrTargetName = addString(detail->targetName);
    item->fsControl = controlFlags(flags);
    item->fsSupportedOps = supportedOps(flags);
    return 1;
}

// The source side: describes every item in a DRAGINFO published under the
// application's drag object, then runs the platform's modal drag.
long wWorkplaceObject::BeginDrag(wBeginDragMsg msg) {
    if (!(flags & kMayDrag)) return 0;
    wPointl position;
    position.x = wMessage::Low(msg.mp2);
    position.y = wMessage::High(msg.mp2);
    tDList<wWorkplaceObject> items(0);
    if (!GetItemsToDrag(&items, position) || items.Count() == 0) return 0;
    DRAGINFO* info = publishDrag(static_cast<ULONG>(items.Count()));
    if (!info) return 0;
    ULONG imageCount = 0;
    std::unique_ptr<DRAGIMAGE[]> images(describeItems(items, info) ? DragImages(items, imageCount)
                                                                   : nullptr);
    if (!images) {
        // Nothing is dragged that cannot be described or seen.
        FreeDragInfoResources();
        unEmphasize(items);
        return 0;
    }
    ++DragCounter();
    HWND target = DrgDrag(window, info, images.get(), imageCount, VK_BUTTON2, nullptr);
    DragCounter() = 0;
    if (target) return 1;  // the target releases the drag; source emphasis stays on
    long result = FreeDragInfoResources();
    unEmphasize(items);
    return result;
}

long wWorkplaceObject::DragOver(wDragInfo* /*info*/) {
    long emphasized = Emphasize(1, 1);
    return emphasized && (flags & kAcceptsDrops) ? static_cast<long>(DOR_DROP | DO_MOVE << 16)
                                                 : DOR_NODROP;
}

long wWorkplaceObject::DragLeave(wDragInfo* /*info*/) {
    Emphasize(0, 1);
    return 0;
}

long wWorkplaceObject::Drop(wDragInfo* /*info*/) { return 0; }

long wWorkplaceObject::DropHelp(wDragInfo* /*info*/) {
    FreeDragInfoResources();
    return 0;
}

long wWorkplaceObject::Render(wRenderRequest* request) {
    delete request;
    return 4;
}

void wWorkplaceObject::RenderComplete(wWorkplaceObject* /*item*/, unsigned short /*flags*/) {}

long wWorkplaceObject::EndConversation(unsigned long /*itemID*/) { return 0; }

long wWorkplaceObject::Emphasize(unsigned long /*on*/, unsigned long /*kind*/) { return 1; }

long wWorkplaceObject::Print(wPrinterSetup* /*printer*/) { return 3; }

long wWorkplaceObject::Shred(wDragInfo* /*info*/) { return 3; }

// ---- The conversation after a drop -----------------------------------------------

long wWorkplaceObject::SendRenderRequest(wWorkplaceObject* item, wObjectExchange* method,
                                         const char* renderToName, long targetInfo,
                                         unsigned short operation) {
    if (!item || !method) return 0;
    DRAGTRANSFER* transfer = DrgAllocDragtransfer(1);
    if (!transfer) return 0;
    wDragDetail& d = item->Detail();
    d.transfer = transfer;
    transfer->hwndClient = window;
    transfer->pditem = d.dragItem;
    holdDragOf(d, d.dragItem);
    transfer->hstrSelectedRMF = addString(std::unique_ptr<bString>(method->BuildElement()));
    transfer->hstrRenderToName = addString(bString(renderToName));
    transfer->ulTargetInfo = static_cast<ULONG>(targetInfo);
    transfer->usOperation = operation;
    return reinterpret_cast<intptr_t>(
        DrgSendTransferMsg(item->window, DM_RENDER, transfer, nullptr));
}

// An item of our own drag has no drag ID: it is known by its address, the
// ID FormatDragItem gave it.
long wWorkplaceObject::SendEndConversation(wWorkplaceObject* item) {
    if (!item) return 0;
    uintptr_t id = item->GetDragID() ? item->GetDragID() : reinterpret_cast<uintptr_t>(item);
    return reinterpret_cast<intptr_t>(
        DrgSendTransferMsg(item->window, DM_ENDCONVERSATION, toParam(id), nullptr));
}

// The record goes with the two string handles SendRenderRequest made for it
// and the use of the drag it held.
long wWorkplaceObject::FreeDragTransferResources() {
    if (!detail || !detail->transfer) return 0;
    DrgDeleteStrHandle(detail->transfer->hstrSelectedRMF);
    DrgDeleteStrHandle(detail->transfer->hstrRenderToName);
    long result = DrgFreeDragtransfer(detail->transfer);
    detail->transfer = nullptr;
    releaseDragOf(*detail);
    return result;
}

long wWorkplaceObject::PostRenderComplete(wRenderRequest* request, unsigned short flags,
                                          unsigned long retry) {
    if (!request) return 0;
    wWorkplaceObject* item = request->item;
    DRAGTRANSFER* transfer = item && item->detail ? item->detail->transfer : nullptr;
    HWND requester = request->requester ? request->requester->window : 0;
    long result =
        DrgPostTransferMsg(requester, DM_RENDERCOMPLETE, transfer, flags, 0, retry ? TRUE : FALSE);
    delete request;
    return result;
}

// Releases only a drag this process started: the DRAGINFO published under
// the application's drag object.  The platform counts the users of a
// DRAGINFO, so both the access taken here and the allocation that the
// published entry held are given back.
long wWorkplaceObject::FreeDragInfoResources() {
    bApp* app = AppPointer();
    auto* info = app ? static_cast<DRAGINFO*>(app->RemoveObject(kDragObjectName)) : nullptr;
    if (!info || !DrgAccessDraginfo(info)) return 0;
    bool deleted = DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
    long released = DrgFreeDraginfo(info);
    return deleted ? released : 0;
}

long wWorkplaceObject::VerifyType(bString type) {
    DRAGITEM* item = GetDragItem();
    return item ? DrgVerifyType(item, tsr::Psz(type)) : 0;
}

long wWorkplaceObject::VerifyTrueType(bString type) {
    DRAGITEM* item = GetDragItem();
    return item ? DrgVerifyTrueType(item, tsr::Psz(type)) : 0;
}

long wWorkplaceObject::VerifyExchangeMethod(wObjectExchangeList* list) {
    DRAGITEM* item = GetDragItem();
    if (!item || !list) return 0;
    for (unsigned long more = list->First(nullptr); more; more = list->Next(nullptr)) {
        auto* pair = static_cast<wObjectExchange*>(list->getCurrent(nullptr));
        if (DrgVerifyRMF(item, tsr::Psz(pair->Mechanism()), tsr::Psz(pair->Format()))) return 1;
    }
    return 0;
}

long wWorkplaceObject::VerifyNativeExchangeMethod(wObjectExchangeList* list) {
    DRAGITEM* item = GetDragItem();
    if (!item || !list) return 0;
    std::unique_ptr<bString> text(list->BuildElementString());
    return text ? DrgVerifyNativeRMF(item, tsr::Psz(*text)) : 0;
}

// ---- The begin-drag message --------------------------------------------------------

void wBeginDragMsg::SetPosition(wPointl pos) {
    uint32_t packed =
        uint32_t{static_cast<uint16_t>(pos.x)} | uint32_t{static_cast<uint16_t>(pos.y)} << 16;
    mp2 = reinterpret_cast<void*>(static_cast<uintptr_t>(packed));
}
