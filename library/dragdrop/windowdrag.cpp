// The drag conversation as the window layer delivers it: each message of
// the drag protocol goes to the workplace operation that answers it, with
// the wrapper that operation takes.
#include <os2/pmdrag.h>
#include <os2/pmwin.h>
#include <tessera/dragdrop.h>

#include <new>

namespace {

uint16_t low16(const void* mp) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(mp)); }
uint16_t high16(const void* mp) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(mp) >> 16);
}

// The pointer position of a drag-over message (x low, y high, unsigned),
// mapped from the desktop to hwnd.
wPointl dragPoint(void* mp2, HWND hwnd) {
    POINTL pt = {low16(mp2), high16(mp2)};
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &pt, 1);
    wPointl pos;
    pos.x = pt.x;
    pos.y = pt.y;
    return pos;
}

// The item of the drag item that a transfer record names, taken as the
// object whose address the item ID holds.
wWorkplaceObject* transferItem(void* mp1) {
    const DRAGTRANSFER* transfer = static_cast<const DRAGTRANSFER*>(mp1);
    if (!transfer || !transfer->pditem) return nullptr;
    return reinterpret_cast<wWorkplaceObject*>(transfer->pditem->ulItemID);
}

bool needsRecord(unsigned long msg) {
    switch (msg) {
        case DM_DRAGOVER:
        case DM_DRAGLEAVE:
        case DM_DROP:
        case DM_DROPHELP:
        case DM_DISCARDOBJECT:
        case DM_RENDER:
            return true;
        default:
            return false;
    }
}

// A message that carries a DRAGINFO: its wrapper lives for the one call.
long deliverDragInfo(wWorkplaceObject& target, unsigned long msg, void* mp1, void* mp2) {
    wDragInfo info(static_cast<DRAGINFO*>(mp1), &target);
    switch (msg) {
        case DM_DRAGOVER:
            info.SetPosition(dragPoint(mp2, target.GetWindowHandle()));
            return target.DragOver(&info);
        case DM_DRAGLEAVE:
            return target.DragLeave(&info);
        case DM_DROP:
            return target.Drop(&info);
        case DM_DROPHELP:
            return target.DropHelp(&info);
        default:
            return target.Shred(&info);
    }
}

}  // namespace

bool DispatchDragMessage(wWorkplaceObject& target, unsigned long msg, void* mp1, void* mp2,
                         long& reply) {
    switch (msg) {
        case DM_RENDERCOMPLETE:
            target.RenderComplete(transferItem(mp1), low16(mp2));
            reply = 0;
            return true;
        case DM_ENDCONVERSATION:
            reply = target.EndConversation(reinterpret_cast<uintptr_t>(mp1));
            return true;
        default:
            break;
    }
    if (!needsRecord(msg) || !mp1) return false;
    if (msg == DM_RENDER) {
        // The request belongs to the handler.
        auto* request = new (std::nothrow) wRenderRequest(static_cast<DRAGTRANSFER*>(mp1));
        reply = request ? target.Render(request) : 0;
        return true;
    }
    reply = deliverDragInfo(target, msg, mp1, mp2);
    return true;
}
