// What the drag and drop classes share privately: the drag detail record of
// a workplace object, the process's drag state and the string handle reader.
#ifndef TESSERA_DRAGDROP_DETAIL_H
#define TESSERA_DRAGDROP_DETAIL_H

#include <os2/pmdrag.h>
#include <tessera/dragdrop.h>

#include <atomic>
#include <cstdint>

// How a workplace object looks as a drag item, and where it stands in the
// drag message being handled.
struct wDragDetail {
    bString type;      // what follows the first comma of the type text
    bString trueType;  // what precedes it
    bString targetName;
    bString containerName;
    wObjectExchangeList exchangeMethods;
    int32_t imageOffsetX = 0;
    int32_t imageOffsetY = 0;
    wDragImage* dragImage = nullptr;   // not owned
    uintptr_t dragID = 0;              // ulItemID of the item rebuilt from
    DRAGTRANSFER* transfer = nullptr;  // of the last render request sent
    DRAGINFO* transferDrag = nullptr;  // a use of the drag holding the transfer's item
    DRAGITEM* dragItem = nullptr;      // during one drag message only
};

namespace tsr::dragdrop {

// Bits of a workplace object's flags word.
inline constexpr uint32_t kMayDrag = wDragMayDrag;
inline constexpr uint32_t kAcceptsDrops = wDragAcceptsDrops;
inline constexpr uint32_t kCapabilityBits = 0x3FFE;  // bits 1-13
inline constexpr uint32_t kNoImage = 0x10000;
inline constexpr uint32_t kShadowIcon = 0x20000;
inline constexpr uint32_t kRelativeImage = 0x40000;

// Name of the application object's entry that holds the DRAGINFO of a drag
// this process started.
inline constexpr char kDragObjectName[] = "__WorkplaceObjectList";

// Non-zero while a drag started by this process runs.
std::atomic<uint16_t>& DragCounter();

// The DRAGINFO this process published for its drag, or null.
DRAGINFO* PublishedDrag();

// True when item is one of the records of the drag this process started, so
// that its ulItemID is the address of one of our workplace objects.
bool IsOwnDragItem(const DRAGITEM* item);

// Calls fn with every listed object, in list order.
template <class Fn>
void ForEachItem(tDList<wWorkplaceObject>& items, Fn fn) {
    bIterator at(&items);
    for (items.First(&at); void* item = items.getCurrent(&at); items.Next(&at))
        fn(*static_cast<wWorkplaceObject*>(item));
}

// The DRAGIMAGE records of the listed objects that show an image, in list
// order, and their number in count; null when none shows one (or memory
// is short).
DRAGIMAGE* DragImages(tDList<wWorkplaceObject>& items, ULONG& count);

// The text of a string handle; empty for 0 or a handle that is gone.
bString QueryString(HSTR handle);

}  // namespace tsr::dragdrop

#endif
