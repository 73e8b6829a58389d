// Bitmaps: platform bitmaps with their image attributes, and memory bitmaps
// with a presentation space of their own.
#include <os2/pmgpi.h>
#include <os2/pmwin.h>
#include <tessera/app.h>
#include <tessera/graphics.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "scratchps.h"

// Makes platform bitmaps from system or resource ids, raw bits or another bitmap, and draws them.
// Creation runs through MadeOn, which lends a scratch space when the caller has none. wBitmap
// stores its image attributes and sends them to the connected space on connection and on each
// change. wMemoryBitmap adds a memory space with the bitmap selected in it, which must be released
// before the handle is deleted. The header size is pinned because colour tables are placed
// straight after it.
static_assert(sizeof(BITMAPINFOHEADER2) == 64);

namespace {

constexpr ULONG kImageMask = IBB_COLOR | IBB_BACK_COLOR | IBB_MIX_MODE | IBB_BACK_MIX_MODE;
constexpr short kResourceBitmap = -1;
constexpr LONG kWhite = 0xFFFFFF;

// A header and its colour table in one block, as the platform reads them.
class BitmapInfo {
public:
    // The vector starts out zeroed, so header fields not set later are 0. Two entries make a block
    // of 64 + 2 * 4 = 72 bytes.
    explicit BitmapInfo(size_t entries) : block(sizeof(BITMAPINFOHEADER2) + entries * 4) {
        header().cbFix = sizeof(BITMAPINFOHEADER2);
    }
    BITMAPINFOHEADER2& header() { return *reinterpret_cast<BITMAPINFOHEADER2*>(info()); }
    PBITMAPINFO2 info() { return reinterpret_cast<PBITMAPINFO2>(block.data()); }
    // Entry i as a 32-bit RGB value (blue in the low byte).
    void SetColour(size_t i, LONG rgb) {
        std::memcpy(block.data() + sizeof(BITMAPINFOHEADER2) + i * 4, &rgb, 4);
    }

private:
    std::vector<unsigned char> block;
};

// The colour-table entries of a bit count; -1 for a count no bitmap has.
long TableEntries(short bitCount) {
    // A 24-bit bitmap carries its colours in the pixels, so 0 is a valid answer here and differs
    // from the -1 of a refused count.
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        case 24:
            return 0;
    }
    return -1;
}

HBITMAP ResourceOrSystemBitmap(HPS hps, short systemId, unsigned short resourceId) {
    // Any id other than -1 names a system bitmap; hps and resourceId are then not used.
    if (systemId != kResourceBitmap) return WinGetSysBitmap(HWND_DESKTOP, systemId);
    bModule* module = GetResourceModule();
    HMODULE hmod = module ? static_cast<HMODULE>(module->Handle()) : 0;
    // Module 0 means the resources of the executable itself, and the two zero sizes load the
    // bitmap unstretched.
    return GpiLoadBitmap(hps, hmod, resourceId, 0, 0);
}

HBITMAP BitmapFromBits(HPS hps, wDimension size, void* bits, wColor* colours, short bitCount) {
    long entries = TableEntries(bitCount);
    // This must come before the cast to size_t below, where -1 would become a huge table size.
    if (entries < 0) return 0;
    BitmapInfo info(static_cast<size_t>(entries));
    BITMAPINFOHEADER2& header = info.header();
    header.cx = static_cast<uint16_t>(size.cx);
    header.cy = static_cast<uint16_t>(size.cy);
    header.cPlanes = 1;
    header.cBitCount = static_cast<USHORT>(bitCount);
    // A given colour array must hold as many elements as the table: 16 for a bit count of 4.
    // Without one, entry 0 is black and all others are white.
    for (long i = 0; i < entries; ++i)
        info.SetColour(static_cast<size_t>(i), colours ? colours[i].value : (i ? kWhite : 0));
    // CBM_INIT is passed only with bits, since it makes the platform read the pixels from that
    // pointer.
    return GpiCreateBitmap(hps, &header, bits ? CBM_INIT : 0, static_cast<PBYTE>(bits),
                           info.info());
}

// A copy of a bitmap, read through a memory space of its own.
HBITMAP CopyOfBitmap(HPS hps, HBITMAP source) {
    BITMAPINFOHEADER2 header{};
    // The platform fills only as many bytes as cbFix announces, so it is set before the query.
    header.cbFix = sizeof header;
    if (!GpiQueryBitmapInfoHeader(source, &header)) return 0;
    // The table is sized by planes times bits: 1 * 8 gives 256 entries, while 24 gives none.
    unsigned depth = header.cPlanes * header.cBitCount;
    BitmapInfo info(depth <= 8 ? size_t{1} << depth : 0);
    std::memcpy(&info.header(), &header, sizeof header);
    // Rows are padded to 4 bytes: 5 pixels of 4 bits are 20 bits, (20 + 31) / 8 = 6, rounded down
    // to 4 bytes.
    size_t row = ((size_t{header.cBitCount} * header.cx + 31) / 8) & ~size_t{3};
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[header.cy * header.cPlanes * row]);
    if (!bits) return 0;
    {
        wMemoryDevice device(nullptr);
        wPresSpace memory(&device, wPelUnits, 0, nullptr);
        // The platform reads the bits of the bitmap selected in the space, so the source is
        // selected for the query and taken out again before the space closes.
        GpiSetBitmap(memory.GetHandle(), source);
        GpiQueryBitmapBits(memory.GetHandle(), 0, static_cast<LONG>(header.cy), bits.get(),
                           info.info());
        GpiSetBitmap(memory.GetHandle(), 0);
    }
    // The query has also filled the colour table in info, so the copy gets the colours of the
    // source along with its bits.
    return GpiCreateBitmap(hps, &info.header(), CBM_INIT, bits.get(), info.info());
}

// A bitmap made by make on ps, or on a scratch space when there is none.
template <class Make>
HBITMAP MadeOn(wPresSpace* ps, Make make) {
    if (ps) return make(static_cast<HPS>(ps->GetHandle()));
    tsr::graphics::ScratchPresSpace scratch;
    // The scratch space lives until make has returned; the bitmap handle outlasts it.
    return make(static_cast<HPS>(scratch.get()->GetHandle()));
}

}  // namespace

wBitmap::wBitmap() : wConnectedGraphicsTool(nullptr) {}

wBitmap::wBitmap(short systemId, unsigned short resourceId, wPresSpace* target)
    : wConnectedGraphicsTool(target) {
    handle =
        MadeOn(target, [&](HPS hps) { return ResourceOrSystemBitmap(hps, systemId, resourceId); });
    if (target) SetAsCurrent();
}

wBitmap::wBitmap(wDimension size, void* bits, wColor* colours, short bitCount, wPresSpace* target)
    : wConnectedGraphicsTool(target) {
    handle =
        MadeOn(target, [&](HPS hps) { return BitmapFromBits(hps, size, bits, colours, bitCount); });
    if (target) SetAsCurrent();
}

// The copy is disconnected and has no identifier; it keeps the image
// attributes.
wBitmap::wBitmap(const wBitmap& other)
    : wConnectedGraphicsTool(nullptr),
      imageColor(other.imageColor),
      imageBackColor(other.imageBackColor),
      imageMix(other.imageMix),
      imageBackMix(other.imageBackMix) {
    // The new bitmap is made on the space of the source when that has one, though the copy is not
    // connected to it.
    handle = MadeOn(other.presSpace, [&](HPS hps) { return CopyOfBitmap(hps, other.handle); });
}

wBitmap::~wBitmap() {
    // A handle of 0 is skipped; wMemoryBitmap relies on this to leave a shared bitmap alive.
    if (handle) GpiDeleteBitmap(handle);
}

long wBitmap::ConnectTo(wPresSpace* target) {
    if (!target) return 0;
    // The result 1 means the target was connected already; a null target and a new connection both
    // give 0.
    if (target == presSpace) return 1;
    wConnectedGraphicsTool::ConnectTo(target);
    // The attributes go out through presSpace and psHandle, so the connection has to be made
    // first.
    SetAsCurrent();
    lcid = 0;
    return 0;
}

IMAGEBUNDLE wBitmap::imageBundle() const {
    return IMAGEBUNDLE{imageColor.value, imageBackColor.value, static_cast<USHORT>(imageMix),
                       static_cast<USHORT>(imageBackMix)};
}

long wBitmap::setAttribute(unsigned long mask) {
    // Without a space the setters merely store their value; a later ConnectTo sends all four
    // attributes.
    if (!presSpace) return 0;
    IMAGEBUNDLE bundle = imageBundle();
    // The bundle is filled completely, but the platform takes only the fields named in mask, so
    // SetColor leaves the mix of the space alone.
    return GpiSetAttrs(psHandle, PRIM_IMAGE, mask, 0, &bundle);
}

long wBitmap::SetAsCurrent() { return setAttribute(kImageMask); }

long wBitmap::SetColor(wColor value) {
    imageColor = value;
    return setAttribute(IBB_COLOR);
}

long wBitmap::SetBackColor(wColor value) {
    imageBackColor = value;
    return setAttribute(IBB_BACK_COLOR);
}

long wBitmap::SetMix(long value) {
    imageMix = static_cast<int32_t>(value);
    return setAttribute(IBB_MIX_MODE);
}

long wBitmap::SetBackMix(long value) {
    imageBackMix = static_cast<int32_t>(value);
    return setAttribute(IBB_BACK_MIX_MODE);
}

// Draws with the image attributes of the bitmap: in target with its own
// put back afterwards, else in the bitmap's space.
long wBitmap::drawMono(wPresSpace* target, const wRectl* source, const void* where,
                       unsigned short flags) {
    auto* area = const_cast<PRECTL>(reinterpret_cast<const RECTL*>(source));
    // With DBM_STRETCH the platform reads a whole rectangle from this address, otherwise just a
    // point, so where must fit the flags.
    auto* at = const_cast<PPOINTL>(static_cast<const POINTL*>(where));
    // DBM_IMAGEATTRS takes the colours from the image attributes of the space, so the two colour
    // arguments of 0 have no effect.
    ULONG options = flags | DBM_IMAGEATTRS;
    if (!target) return WinDrawBitmap(psHandle, handle, area, at, 0, 0, options);
    HPS hps = target->GetHandle();
    IMAGEBUNDLE saved{};
    GpiQueryAttrs(hps, PRIM_IMAGE, kImageMask, &saved);
    IMAGEBUNDLE mine = imageBundle();
    GpiSetAttrs(hps, PRIM_IMAGE, kImageMask, 0, &mine);
    // The result is held back until the old attributes of the target are restored.
    long result = WinDrawBitmap(hps, handle, area, at, 0, 0, options);
    GpiSetAttrs(hps, PRIM_IMAGE, kImageMask, 0, &saved);
    return result;
}

long wBitmap::DrawMono(wPresSpace* target, wPointl point, unsigned short flags) {
    // A point has no second corner to stretch to, so DBM_STRETCH is removed; drawMono adds
    // DBM_IMAGEATTRS again itself.
    return drawMono(target, nullptr, &point, flags & ~(DBM_STRETCH | DBM_IMAGEATTRS));
}

namespace {

// The stretch target with its right and top edges moved in by one.
wRectl StretchTarget(wRectl rectangle, unsigned short flags) {
    // The rectangle is a copy, so the caller's stays as it was. A target of (0, 0, 100, 50)
    // becomes (0, 0, 99, 49); without stretching it passes unchanged.
    if (flags & DBM_STRETCH) {
        --rectangle.xRight;
        --rectangle.yTop;
    }
    return rectangle;
}

}  // namespace

long wBitmap::DrawMono(wPresSpace* target, wRectl rectangle, unsigned short flags) {
    wRectl at = StretchTarget(rectangle, flags);
    return drawMono(target, nullptr, &at, flags);
}

long wBitmap::DrawMono(wPresSpace* target, wRectl source, wRectl rectangle, unsigned short flags) {
    wRectl at = StretchTarget(rectangle, flags);
    return drawMono(target, &source, &at, flags);
}

long wBitmap::BltBitsToWC(wPresSpace* target, wRectl source, wRectl targetRect, long rop,
                          unsigned long options) {
    // The platform expects the target corners first, then the source corners, each pair lower left
    // before upper right.
    POINTL points[4] = {{targetRect.xLeft, targetRect.yBottom},
                        {targetRect.xRight, targetRect.yTop},
                        {source.xLeft, source.yBottom},
                        {source.xRight, source.yTop}};
    HPS hps = target ? target->GetHandle() : psHandle;
    return GpiWCBitBlt(hps, handle, 4, points, rop, options);
}

wDimension wBitmap::BitmapSize() const {
    BITMAPINFOHEADER2 header{};
    // The first 16 bytes of the header cover the size, planes and bit count, which is enough here.
    // If the query fails, a default wDimension is returned.
    header.cbFix = 16;
    if (!GpiQueryBitmapInfoHeader(handle, &header)) return wDimension();
    return wDimension(header.cx, header.cy);
}

// ---- wMemoryBitmap -------------------------------------------------------------------

void wMemoryBitmap::openMemoryPS(wPageUnits units, unsigned long normalPS, wDevice* compatible) {
    auto* device = new (std::nothrow) wMemoryDevice(compatible);
    if (!device) return;
    memoryPS.reset(new (std::nothrow) wPresSpace(device, units, normalPS ? 2 : 0, nullptr));
    // Until the space exists nothing else holds the device, so it is deleted here on failure;
    // afterwards FreeMemoryPS gets it back from the space and deletes it.
    if (!memoryPS) delete device;
}

wMemoryBitmap::wMemoryBitmap(wDimension size, wPageUnits units, unsigned long normalPS,
                             wDevice* compatible)
    : header(new (std::nothrow) BITMAPINFOHEADER2{}) {
    openMemoryPS(units, normalPS, compatible);
    if (!header || !memoryPS) return;
    HPS hps = memoryPS->GetHandle();
    // One plane and one bit stand ready in case the query fills in nothing; otherwise the first
    // pair is the format closest to the device.
    LONG format[2] = {1, 1};
    GpiQueryDeviceBitmapFormats(hps, 2, format);
    header->cbFix = sizeof(BITMAPINFOHEADER2);
    header->cx = static_cast<uint16_t>(size.cx);
    header->cy = static_cast<uint16_t>(size.cy);
    header->cPlanes = static_cast<USHORT>(format[0]);
    header->cBitCount = static_cast<USHORT>(format[1]);
    handle = GpiCreateBitmap(hps, header.get(), 0, nullptr, nullptr);
    // Selecting the bitmap makes drawing in the memory space land in it.
    GpiSetBitmap(hps, handle);
}

wMemoryBitmap::wMemoryBitmap(wBitmap* bitmap, wPageUnits units, unsigned long normalPS,
                             wDevice* compatible) {
    openMemoryPS(units, normalPS, compatible);
    // The header stays null in this constructor, which marks the handle as shared for the
    // destructor.
    handle = bitmap ? static_cast<uint32_t>(bitmap->GetHandle()) : 0;
    if (memoryPS) GpiSetBitmap(memoryPS->GetHandle(), handle);
}

// A shared handle is forgotten so that its owner keeps the bitmap.
wMemoryBitmap::~wMemoryBitmap() {
    // A bitmap cannot be deleted while selected in a space, so it is released here before the
    // wBitmap destructor runs.
    FreeMemoryPS();
    if (!header) handle = 0;
}

// The space goes before its device: a context is closed once nothing is
// associated with it.
long wMemoryBitmap::FreeMemoryPS() {
    if (!memoryPS) return 0;
    GpiSetBitmap(memoryPS->GetHandle(), 0);
    // The device pointer must be fetched before the reset, which destroys the object that knows
    // it.
    wDevice* device = memoryPS->GetDevice();
    memoryPS.reset();
    delete static_cast<wMemoryDevice*>(device);
    return 1;
}

long wMemoryBitmap::blit(wPresSpace* target, wPresSpace* source, long count, const wPointl* points,
                         long rop, unsigned long options) {
    // Once FreeMemoryPS has run, every transfer ends here with GPI_ERROR.
    if (!memoryPS) return GPI_ERROR;
    // A null space stands for the memory space: BltBitsTo leaves out the source, BltBitsFrom the
    // target.
    HPS to = target ? target->GetHandle() : memoryPS->GetHandle();
    HPS from = source ? source->GetHandle() : memoryPS->GetHandle();
    POINTL copy[4];
    // The copy has room for 4 points, so count must not exceed that; the callers pass 3 or 4.
    std::memcpy(copy, points, static_cast<size_t>(count) * sizeof(POINTL));
    return GpiBitBlt(to, from, static_cast<LONG>(count), copy, rop, options);
}

long wMemoryBitmap::BltBitsTo(wPresSpace* target, wRectl source, wRectl targetRect, long rop,
                              unsigned long options) {
    wPointl points[4] = {{targetRect.xLeft, targetRect.yBottom},
                         {targetRect.xRight, targetRect.yTop},
                         {source.xLeft, source.yBottom},
                         {source.xRight, source.yTop}};
    return blit(target, nullptr, 4, points, rop, options);
}

long wMemoryBitmap::BltBitsTo(wPresSpace* target, wPointl source, wRectl targetRect, long rop) {
    // Three points mean no scaling: a target from (10, 5) to (30, 15) takes a 20 by 10 area
    // starting at the source point.
    wPointl points[3] = {
        {targetRect.xLeft, targetRect.yBottom}, {targetRect.xRight, targetRect.yTop}, source};
    return blit(target, nullptr, 3, points, rop, 0);
}

long wMemoryBitmap::BltBitsFrom(wPresSpace* source, wRectl sourceRect, wRectl target, long rop,
                                unsigned long options) {
    wPointl points[4] = {{target.xLeft, target.yBottom},
                         {target.xRight, target.yTop},
                         {sourceRect.xLeft, sourceRect.yBottom},
                         {sourceRect.xRight, sourceRect.yTop}};
    return blit(nullptr, source, 4, points, rop, options);
}

long wMemoryBitmap::BltBitsFrom(wPresSpace* source, wPointl sourcePoint, wRectl target, long rop) {
    wPointl points[3] = {{target.xLeft, target.yBottom}, {target.xRight, target.yTop}, sourcePoint};
    return blit(nullptr, source, 3, points, rop, 0);
}

long wMemoryBitmap::SetAsCurrent(wPresSpace* ps) {
    // The call returns the bitmap selected before, which may be 0, so only HBM_ERROR means
    // failure. A bitmap can be selected in one space at a time, so it must leave the memory space
    // first.
    return ps && GpiSetBitmap(ps->GetHandle(), handle) != HBM_ERROR ? 1 : 0;
}

long wMemoryBitmap::DeSelect(wPresSpace* ps) {
    // This takes out whatever bitmap is selected in ps, without checking that it is this one.
    return ps && GpiSetBitmap(ps->GetHandle(), 0) != HBM_ERROR ? 1 : 0;
}
