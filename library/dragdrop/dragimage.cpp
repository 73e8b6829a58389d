// How an item looks while dragged, the shared shadow icon and the process's
// drag counter.
#include <os2/pmdrag.h>
#include <tessera/app.h>
#include <tessera/dragdrop.h>
#include <tessera/window.h>

#include <algorithm>
#include <new>

#include "detail.h"

namespace {

constexpr unsigned short kShadowIconResource = 10;

// Pointer resource 10 of the application's resource module, made current
// for the load.
wIcon* makeShadowIcon() {
    bApp* app = AppPointer();
    bModule* previous = app ? app->SetResourceCurrent() : nullptr;
    auto* icon = new (std::nothrow) wIcon(-1, kShadowIconResource);
    if (app) app->SetCurrentModule(previous);
    return icon;
}

bool showsImage(wWorkplaceObject& object) {
    return !(object.GetFlags() & tsr::dragdrop::kNoImage) && object.GetDragImage();
}

// The image record of one object; previous is the record filled before it,
// or null.  The shadow icon stands in for the object's own image.
DRAGIMAGE imageRecord(wWorkplaceObject& object, const DRAGIMAGE* previous) {
    DRAGIMAGE record{};
    record.cb = sizeof(DRAGIMAGE);
    if (object.GetFlags() & tsr::dragdrop::kShadowIcon) {
        record.hImage = GetShadowIcon();
        record.fl = DRG_ICON;
    } else {
        const wDragImage* image = object.GetDragImage();
        record.fl = image->fl;
        record.cptl = image->pointCount;
        record.hImage = image->image;
        record.sizlStretch.cx = image->imageSize.cx;
        record.sizlStretch.cy = image->imageSize.cy;
    }
    wPointl offset = object.GetDragImagePosition();
    if ((object.GetFlags() & tsr::dragdrop::kRelativeImage) && previous) {
        offset.x += previous->cxOffset;
        offset.y += previous->cyOffset;
    }
    record.cxOffset = static_cast<SHORT>(offset.x);
    record.cyOffset = static_cast<SHORT>(offset.y);
    return record;
}

}  // namespace

DRAGIMAGE* tsr::dragdrop::DragImages(tDList<wWorkplaceObject>& items, ULONG& count) {
    count = 0;
    ForEachItem(items, [&count](wWorkplaceObject& object) { count += showsImage(object) ? 1 : 0; });
    DRAGIMAGE* images = count ? new (std::nothrow) DRAGIMAGE[count] : nullptr;
    if (!images) {
        count = 0;
        return nullptr;
    }
    ULONG filled = 0;
    ForEachItem(items, [&](wWorkplaceObject& object) {
        if (showsImage(object)) {
            images[filled] = imageRecord(object, filled ? &images[filled - 1] : nullptr);
            ++filled;
        }
    });
    return images;
}

std::atomic<uint16_t>& tsr::dragdrop::DragCounter() {
    static std::atomic<uint16_t> counter{0};
    return counter;
}

unsigned short IsAppDragging() { return tsr::dragdrop::DragCounter().load(); }

// Made on first use and kept for the life of the process.
unsigned long GetShadowIcon() {
    static wIcon* const icon = makeShadowIcon();
    return icon ? icon->GetHandle() : 0;
}

// ---- wDragImage -----------------------------------------------------------------------

wDragImage::wDragImage(wIcon* icon, unsigned long transparent)
    : fl(transparent ? DRG_ICON | DRG_TRANSPARENT : DRG_ICON),
      image(icon ? icon->GetHandle() : 0) {}

wDragImage::wDragImage(wBitmap* bitmap) : fl(DRG_BITMAP), image(bitmap ? bitmap->GetHandle() : 0) {}

// The image keeps its own copy of the points.
wDragImage::wDragImage(wPointl* points, unsigned short count, unsigned long closed)
    : fl(closed ? DRG_POLYGON | DRG_CLOSED : DRG_POLYGON) {
    wPointl* copy = points && count ? new (std::nothrow) wPointl[count] : nullptr;
    if (!copy) return;
    std::copy(points, points + count, copy);
    pointCount = count;
    image = reinterpret_cast<uintptr_t>(copy);
}

wDragImage::~wDragImage() {
    if (GetType() == DRG_POLYGON) delete[] reinterpret_cast<wPointl*>(image);
}

void wDragImage::SetImageSize(wDimension size) {
    imageSize = size;
    fl |= DRG_STRETCH;
}
