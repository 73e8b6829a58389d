// Bitmaps: the process's table of them, their pels, and the calls that
// make them, read and write their bits in the platform's formats, load
// them from resources and tag them with local identifiers; single pels.
//
// Each bitmap keeps its pels in an RGB24 image (what drawing and blits
// use) whatever its format; its format (1, 4, 8, 24 or 32 bits per pel,
// one plane) and, up to 8 bits, its colour table say how its bits are
// read.  Bits in a format with a colour table are read by the nearest
// colour of the table (the lowest index among equals), so a bitmap read
// in its own format gives back the bits it was given as long as its table
// has no colour twice.  That holds for 1 bit too: a pel takes 0 where it
// is nearer the colour of index 0 than that of index 1.  Bits read in
// another format with a table use the standard table of that size: black
// and white; the sixteen colours of the classic display in its order; or
// those sixteen, a 6 x 6 x 6 cube and 24 greys.  In 32 bits a pel is
// blue, green, red and a byte written 0 and ignored when read.  A bitmap
// is at most 32767 pels a side and 2 ** 28 pels in all; larger ones are
// refused (PMERR_INSUFFICIENT_MEMORY) before anything is allocated.
#include <os2/doscalls.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_map>

#include "bitmapfile.h"
#include "common/handletable.h"
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

struct BitmapRecord {
    std::mutex lock;     // guards every field
    HBITMAP handle = 0;  // 0 while the slot is free
    cairo_surface_t* image = nullptr;
    BITMAPINFOHEADER2 header{};  // as made, cbFix 64
    std::vector<ULONG> palette;  // RGB of each index, up to 8 bits per pel
    bool selected = false;       // into a memory device context
    SIZEL dimension{0, 0};       // GpiSetBitmapDimension's, 0.1 mm
};

constinit Immortal<HandleTable<BitmapRecord>> bitmapTable;

// The record of a live hbm locked through hold, or null with
// PMERR_INV_HBITMAP recorded.
BitmapRecord* LockBitmap(HBITMAP hbm, std::unique_lock<std::mutex>& hold) {
    BitmapRecord* record = bitmapTable->SlotObject(hbm);
    if (record) {
        hold = std::unique_lock<std::mutex>(record->lock);
        if (record->handle == hbm && hbm != 0) return record;
        hold.unlock();
    }
    pm::RecordError(PMERR_INV_HBITMAP);
    return nullptr;
}

template <typename T, typename Access>
T WithBitmap(HBITMAP hbm, T fail, Access access) {
    std::unique_lock<std::mutex> hold;
    BitmapRecord* record = LockBitmap(hbm, hold);
    return record ? access(*record) : fail;
}

// Runs a call's body; out of memory it answers fail.
template <typename T, typename Body>
T Guarded(T fail, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Refuse(PMERR_INSUFFICIENT_MEMORY, fail);
    }
}

// ---- Formats -------------------------------------------------------------------------

// The layout of bits: bits per pel and, up to 8, the colour of each index.
struct Format {
    USHORT bitCount = 24;
    std::vector<ULONG> colours;
};

// An information table as a caller passes it: the header (the first cbFix
// bytes; 12 for the first form) and where its colour table is.
struct InfoTable {
    BITMAPINFOHEADER2 header{};  // cbFix 64, the fields the caller gave
    const uint8_t* table = nullptr;
    size_t entryBytes = 4;  // RGB2; 3 (RGB) in the first form
    size_t colours = 0;     // entries in the colour table
};

ULONG Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<ULONG>(red) << 16 | static_cast<ULONG>(green) << 8 | blue;
}

// Reads the information table at p; false with PMERR_INV_INFO_TABLE.
bool ReadInfoTable(const void* p, InfoTable& out) {
    if (!p) return Refuse(PMERR_INV_INFO_TABLE, false);
    const auto* bytes = static_cast<const uint8_t*>(p);
    ULONG cbFix = 0;
    std::memcpy(&cbFix, bytes, sizeof cbFix);
    BITMAPINFOHEADER2& header = out.header;
    header = BITMAPINFOHEADER2{};
    if (cbFix == sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER first;
        std::memcpy(&first, bytes, sizeof first);
        header.cx = first.cx;
        header.cy = first.cy;
        header.cPlanes = first.cPlanes;
        header.cBitCount = first.cBitCount;
        out.entryBytes = sizeof(RGB);
    } else if (cbFix >= 16 && cbFix <= sizeof(BITMAPINFOHEADER2)) {
        std::memcpy(&header, bytes, cbFix);
        out.entryBytes = sizeof(RGB2);
    } else {
        return Refuse(PMERR_INV_INFO_TABLE, false);
    }
    header.cbFix = sizeof(BITMAPINFOHEADER2);
    if (header.cPlanes != 1 || !ValidBitCount(header.cBitCount) ||
        header.ulCompression != BCA_UNCOMP)
        return Refuse(PMERR_INV_INFO_TABLE, false);
    out.table = bytes + cbFix;
    size_t full = header.cBitCount <= 8 ? size_t{1} << header.cBitCount : 0;
    bool used = cbFix >= 36 && header.cclrUsed != 0 && header.cclrUsed < full;
    out.colours = used ? header.cclrUsed : full;
    return true;
}

std::vector<ULONG> ReadColours(const InfoTable& info) {
    std::vector<ULONG> colours(info.colours);
    for (size_t i = 0; i < info.colours; ++i) {
        const uint8_t* entry = info.table + i * info.entryBytes;
        colours[i] = Rgb(entry[2], entry[1], entry[0]);
    }
    return colours;
}

// Writes colours into the table of info (a query's).
void WriteColours(const InfoTable& info, const std::vector<ULONG>& colours) {
    auto* table = const_cast<uint8_t*>(info.table);
    for (size_t i = 0; i < info.colours; ++i) {
        uint8_t entry[4] = {uint8_t(colours[i]), uint8_t(colours[i] >> 8),
                            uint8_t(colours[i] >> 16), 0};
        std::memcpy(table + i * info.entryBytes, entry, info.entryBytes);
    }
}

// The standard table of a format (see the top of the file).
std::vector<ULONG> StandardColours(USHORT bitCount) {
    static const ULONG kClassic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (bitCount == 1) return {0x000000, 0xFFFFFF};
    if (bitCount == 4) return {std::begin(kClassic), std::end(kClassic)};
    if (bitCount != 8) return {};
    std::vector<ULONG> colours(std::begin(kClassic), std::end(kClassic));
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) colours.push_back(Rgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 24; ++i) colours.push_back(Rgb(8 + i * 10, 8 + i * 10, 8 + i * 10));
    return colours;
}

// The nearest colour of a table, remembered per colour.
class Nearest {
public:
    explicit Nearest(const std::vector<ULONG>& colours) : colours_(colours) {}

    uint8_t Index(ULONG rgb) {
        auto found = cache_.find(rgb);
        if (found != cache_.end()) return found->second;
        const auto best = static_cast<uint8_t>(NearestColour(colours_, rgb));
        cache_.emplace(rgb, best);
        return best;
    }

private:
    const std::vector<ULONG>& colours_;
    std::unordered_map<ULONG, uint8_t> cache_;
};

// Pel x of a row of bits.
ULONG ReadPel(const uint8_t* row, uint64_t x, const Format& format) {
    size_t index = 0;
    switch (format.bitCount) {
        case 1:
            index = row[x / 8] >> (7 - x % 8) & 1;
            break;
        case 4:
            index = row[x / 2] >> (x % 2 ? 0 : 4) & 0xF;
            break;
        case 8:
            index = row[x];
            break;
        default: {
            const uint8_t* pel = row + x * (format.bitCount / 8);
            return Rgb(pel[2], pel[1], pel[0]);
        }
    }
    return index < format.colours.size() ? format.colours[index] : 0;
}

// Sets pel x of a row of bits (cleared before).
void WritePel(uint8_t* row, uint64_t x, const Format& format, Nearest& nearest, ULONG rgb) {
    switch (format.bitCount) {
        case 1:
            row[x / 8] |= static_cast<uint8_t>(nearest.Index(rgb) << (7 - x % 8));
            break;
        case 4:
            row[x / 2] |= static_cast<uint8_t>(nearest.Index(rgb) << (x % 2 ? 0 : 4));
            break;
        case 8:
            row[x] = nearest.Index(rgb);
            break;
        default: {
            uint8_t* pel = row + x * (format.bitCount / 8);
            pel[0] = uint8_t(rgb);
            pel[1] = uint8_t(rgb >> 8);
            pel[2] = uint8_t(rgb >> 16);
        }
    }
}

// ---- Pels ------------------------------------------------------------------------------

// The pels of an image, by bitmap rows (scan 0 the bottom one).
class Pels {
public:
    explicit Pels(cairo_surface_t* image)
        : data_(cairo_image_surface_get_data(image)),
          stride_(cairo_image_surface_get_stride(image)),
          cx_(cairo_image_surface_get_width(image)),
          cy_(cairo_image_surface_get_height(image)) {}

    int Cx() const { return cx_; }
    int Cy() const { return cy_; }
    ULONG Get(int x, int scan) const {
        uint32_t pel;
        std::memcpy(&pel, Row(scan) + 4 * x, 4);
        return pel & 0xFFFFFF;
    }
    void Set(int x, int scan, ULONG rgb) {
        uint32_t pel = rgb & 0xFFFFFF;
        std::memcpy(Row(scan) + 4 * x, &pel, 4);
    }

private:
    unsigned char* Row(int scan) const {
        return data_ + static_cast<size_t>(cy_ - 1 - scan) * static_cast<size_t>(stride_);
    }

    unsigned char* data_;
    int stride_;
    int cx_, cy_;
};

// Bits to take pels from: cx x cy pels in a format.
struct Source {
    const uint8_t* bits = nullptr;
    Format format;
    uint64_t cx = 0, cy = 0;
};

// Sets scans first to first + scans - 1 of pels from source, stretched
// (nearest pel) when the sizes differ.
void StoreRows(Pels& pels, int first, int scans, const Source& source) {
    const size_t row = RowBytes(source.cx, source.format.bitCount);
    for (int s = 0; s < scans; ++s) {
        const uint8_t* bits = source.bits + (uint64_t(s) * source.cy / uint64_t(scans)) * row;
        for (int x = 0; x < pels.Cx(); ++x)
            pels.Set(x, first + s,
                     ReadPel(bits, uint64_t(x) * source.cx / pels.Cx(), source.format));
    }
}

// Writes scans first to first + scans - 1 of pels into bits in a format.
void LoadRows(const Pels& pels, int first, int scans, uint8_t* bits, const Format& format) {
    const size_t row = RowBytes(pels.Cx(), format.bitCount);
    Nearest nearest(format.colours);
    for (int s = 0; s < scans; ++s, bits += row) {
        std::memset(bits, 0, row);
        for (int x = 0; x < pels.Cx(); ++x)
            WritePel(bits, x, format, nearest, pels.Get(x, first + s));
    }
}

// ---- Making bitmaps ---------------------------------------------------------------------

// Checks the size of a new bitmap: PMERR_INV_BITMAP_DIMENSION for an empty
// one, PMERR_INSUFFICIENT_MEMORY for one too large to make.
bool CheckSize(uint64_t cx, uint64_t cy) {
    if (cx == 0 || cy == 0) return Refuse(PMERR_INV_BITMAP_DIMENSION, false);
    if (!BitmapSizeAllowed(cx, cy)) return Refuse(PMERR_INSUFFICIENT_MEMORY, false);
    return true;
}

// A new bitmap of header's size and format with the colour table palette
// (padded to the format's size with black), its pels from init or else
// all of index 0 (black without a table).  0 on failure (recorded).
HBITMAP NewBitmap(BITMAPINFOHEADER2 header, std::vector<ULONG> palette, const Source* init) {
    if (!CheckSize(header.cx, header.cy)) return 0;
    if (header.cBitCount <= 8) palette.resize(size_t{1} << header.cBitCount, 0);
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(header.cx), int(header.cy));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return Refuse(PMERR_INSUFFICIENT_MEMORY, HBITMAP{0});
    }
    cairo_surface_flush(image);
    Pels pels(image);
    if (init) {
        StoreRows(pels, 0, pels.Cy(), *init);
    } else if (!palette.empty() && palette[0] != 0) {
        for (int y = 0; y < pels.Cy(); ++y)
            for (int x = 0; x < pels.Cx(); ++x) pels.Set(x, y, palette[0]);
    }
    cairo_surface_mark_dirty(image);
    BitmapRecord* record = nullptr;
    HBITMAP hbm = bitmapTable->Allocate(&record);
    if (hbm == 0) {
        cairo_surface_destroy(image);
        return Refuse(PMERR_INSUFFICIENT_MEMORY, HBITMAP{0});
    }
    std::lock_guard<std::mutex> hold(record->lock);
    header.cbFix = sizeof(BITMAPINFOHEADER2);
    header.ulCompression = BCA_UNCOMP;
    header.cbImage = static_cast<ULONG>(RowBytes(header.cx, header.cBitCount) * header.cy);
    record->image = image;
    record->header = header;
    record->palette = std::move(palette);
    record->selected = false;
    record->dimension = SIZEL{0, 0};
    record->handle = hbm;
    return hbm;
}

// The bitmap selected into the memory device context of ps; 0 with the
// error recorded when there is none.
HBITMAP SelectedBitmap(PresSpace& ps) {
    DrawTarget target;
    if (!ps.dc || !ps.dc->Target(ps.handle, target)) return 0;
    if (target.bitmap == 0) pm::RecordError(PMERR_BITMAP_NOT_SELECTED);
    return target.bitmap;
}

// The checks GpiQueryBitmapBits and GpiSetBitmapBits share.
bool CheckScans(LONG lScanStart, LONG lScans, const void* pbBuffer, const void* info,
                InfoTable& table) {
    if (lScanStart < 0) return Refuse(PMERR_INV_SCAN_START, false);
    if (lScans < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    if (!ReadInfoTable(info, table)) return false;
    if (!pbBuffer && lScans > 0) return Refuse(PMERR_INVALID_PARAMETERS, false);
    return true;
}

// The scans of a bitmap cy pels high that a call from start on reaches.
int ScansIn(LONG start, LONG scans, int cy) {
    return start >= cy ? 0 : static_cast<int>(std::min<LONG>(scans, cy - start));
}

// A bitmap file's image as a new bitmap, stretched to cx x cy (0: its
// own size).
HBITMAP BitmapOfImage(const BitmapImage& image, LONG cx, LONG cy) {
    BITMAPINFOHEADER2 header{};
    header.cx = cx ? ULONG(cx) : image.cx;
    header.cy = cy ? ULONG(cy) : image.cy;
    header.cPlanes = 1;
    header.cBitCount = image.bitCount;
    Source source{image.bits.data(), Format{image.bitCount, image.colours}, image.cx, image.cy};
    return NewBitmap(header, image.colours, &source);
}

// The size of the screen, for choosing among the bitmaps of an array.
void ScreenSize(ULONG& cx, ULONG& cy) {
    LONG width = 0, height = 0;
    display::TheDriver().screenSize(width, height);
    cx = ULONG(std::max<LONG>(width, 0));
    cy = ULONG(std::max<LONG>(height, 0));
}

// A resource's data, given back when it goes.
class Resource {
public:
    Resource(HMODULE hmod, ULONG type, ULONG id) {
        if (DosQueryResourceSize(hmod, type, id, &size_) != NO_ERROR ||
            DosGetResource(hmod, type, id, &data_) != NO_ERROR)
            data_ = nullptr;
    }
    ~Resource() {
        if (data_) DosFreeResource(data_);
    }
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    const uint8_t* Data() const { return static_cast<const uint8_t*>(data_); }
    ULONG Size() const { return size_; }

private:
    PVOID data_ = nullptr;
    ULONG size_ = 0;
};

}  // namespace

BitmapAccess AccessBitmap(HBITMAP hbm) {
    BitmapAccess access;
    BitmapRecord* record = LockBitmap(hbm, access.hold);
    if (!record) return access;
    access.image = record->image;
    access.bitCount = record->header.cBitCount;
    access.palette = record->palette;
    return access;
}

bool MarkBitmapSelected(HBITMAP hbm, bool selected) {
    return WithBitmap(hbm, false, [&](BitmapRecord& record) {
        if (selected && record.selected) return Refuse(PMERR_BITMAP_IS_SELECTED, false);
        record.selected = selected;
        return true;
    });
}

bool BitmapSize(HBITMAP hbm, SIZEL& out) {
    return WithBitmap(hbm, false, [&](BitmapRecord& record) {
        out = SIZEL{LONG(record.header.cx), LONG(record.header.cy)};
        return true;
    });
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::BitmapRecord;
using gpi::PresSpace;
using gpi::Refuse;

HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions,
                                 PBYTE pbInitData, PBITMAPINFO2 pbmiInfoTable) {
    return gpi::Guarded(HBITMAP{0}, [&] {
        if (!gpi::LivePresSpace(hps)) return HBITMAP{0};
        if (!pbmpNew) return Refuse(PMERR_INVALID_PARAMETERS, HBITMAP{0});
        gpi::InfoTable created;
        if (!gpi::ReadInfoTable(pbmpNew, created)) return HBITMAP{0};
        const BITMAPINFOHEADER2& header = created.header;
        if (!gpi::CheckSize(header.cx, header.cy)) return HBITMAP{0};
        if (!(flOptions & CBM_INIT))
            return gpi::NewBitmap(header, gpi::StandardColours(header.cBitCount), nullptr);
        gpi::InfoTable data;
        if (!gpi::ReadInfoTable(pbmiInfoTable, data)) return HBITMAP{0};
        if (!pbInitData) return Refuse(PMERR_INVALID_PARAMETERS, HBITMAP{0});
        gpi::Source source{pbInitData, gpi::Format{data.header.cBitCount, gpi::ReadColours(data)},
                           header.cx, header.cy};
        bool ownTable = data.header.cBitCount == header.cBitCount;
        return gpi::NewBitmap(
            header, ownTable ? source.format.colours : gpi::StandardColours(header.cBitCount),
            &source);
    });
}

// A bitmap selected into a memory device context stays.
BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm) {
    cairo_surface_t* image = nullptr;
    bool deleted = gpi::WithBitmap(hbm, false, [&](BitmapRecord& record) {
        if (record.selected) return Refuse(PMERR_BITMAP_IS_SELECTED, false);
        record.handle = 0;
        image = record.image;
        record.image = nullptr;
        record.palette.clear();
        return true;
    });
    if (!deleted) return BOOL{FALSE};
    cairo_surface_destroy(image);
    gpi::bitmapTable->Free(hbm);
    return BOOL{TRUE};
}

BOOL APIENTRY GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
    return gpi::WithBitmap(hbm, BOOL{FALSE}, [&](BitmapRecord& record) {
        if (!pbmpData) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        ULONG cbFix = pbmpData->cbFix;
        BITMAPINFOHEADER2 header = record.header;
        if (cbFix == sizeof(BITMAPINFOHEADER)) {
            BITMAPINFOHEADER first{cbFix, USHORT(header.cx), USHORT(header.cy), header.cPlanes,
                                   header.cBitCount};
            std::memcpy(pbmpData, &first, sizeof first);
            return BOOL{TRUE};
        }
        if (cbFix < 16 || cbFix > sizeof header) return Refuse(PMERR_INV_INFO_TABLE, BOOL{FALSE});
        header.cbFix = cbFix;
        std::memcpy(pbmpData, &header, cbFix);
        return BOOL{TRUE};
    });
}

BOOL APIENTRY GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData) {
    return gpi::WithBitmap(hbm, BOOL{FALSE}, [&](BitmapRecord& record) {
        if (!pbmpData) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        *pbmpData = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), USHORT(record.header.cx),
                                     USHORT(record.header.cy), record.header.cPlanes,
                                     record.header.cBitCount};
        return BOOL{TRUE};
    });
}

LONG APIENTRY GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                 PBITMAPINFO2 pbmiInfoTable) {
    return gpi::Guarded(LONG{GPI_ALTERROR}, [&] {
        gpi::InfoTable table;
        if (!gpi::CheckScans(lScanStart, lScans, pbBuffer, pbmiInfoTable, table))
            return LONG{GPI_ALTERROR};
        return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace& ps) {
            HBITMAP hbm = gpi::SelectedBitmap(ps);
            if (!hbm) return LONG{GPI_ALTERROR};
            return gpi::WithBitmap(hbm, LONG{GPI_ALTERROR}, [&](BitmapRecord& record) {
                USHORT bitCount = table.header.cBitCount;
                std::vector<ULONG> colours = bitCount == record.header.cBitCount
                                                 ? record.palette
                                                 : gpi::StandardColours(bitCount);
                colours.resize(table.colours);
                gpi::WriteColours(table, colours);
                gpi::Pels pels(record.image);
                int scans = gpi::ScansIn(lScanStart, lScans, pels.Cy());
                cairo_surface_flush(record.image);
                gpi::LoadRows(pels, lScanStart, scans, pbBuffer,
                              gpi::Format{bitCount, std::move(colours)});
                return LONG{scans};
            });
        });
    });
}

LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                               PBITMAPINFO2 pbmiInfoTable) {
    return gpi::Guarded(LONG{GPI_ALTERROR}, [&] {
        gpi::InfoTable table;
        if (!gpi::CheckScans(lScanStart, lScans, pbBuffer, pbmiInfoTable, table))
            return LONG{GPI_ALTERROR};
        gpi::Format format{table.header.cBitCount, gpi::ReadColours(table)};
        return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace& ps) {
            HBITMAP hbm = gpi::SelectedBitmap(ps);
            if (!hbm) return LONG{GPI_ALTERROR};
            return gpi::WithBitmap(hbm, LONG{GPI_ALTERROR}, [&](BitmapRecord& record) {
                gpi::Pels pels(record.image);
                int scans = gpi::ScansIn(lScanStart, lScans, pels.Cy());
                if (scans == 0) return LONG{0};
                cairo_surface_flush(record.image);
                gpi::Source source{pbBuffer, format, ULONG(pels.Cx()), ULONG(scans)};
                gpi::StoreRows(pels, lScanStart, scans, source);
                cairo_surface_mark_dirty(record.image);
                return LONG{scans};
            });
        });
    });
}

BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray) {
    static const LONG kFormats[] = {1, 24, 1, 1, 1, 4, 1, 8};
    if (!gpi::LivePresSpace(hps)) return BOOL{FALSE};
    if (lCount < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
    if (lCount > 0 && !alArray) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    std::copy_n(kFormats, std::min<LONG>(lCount, std::size(kFormats)), alArray);
    return BOOL{TRUE};
}

HBITMAP APIENTRY GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight) {
    return gpi::Guarded(HBITMAP{0}, [&] {
        if (!gpi::LivePresSpace(hps)) return HBITMAP{0};
        if (lWidth < 0 || lHeight < 0) return Refuse(PMERR_INV_BITMAP_DIMENSION, HBITMAP{0});
        gpi::Resource resource(hmod, RT_BITMAP, idBitmap);
        if (!resource.Data()) return Refuse(PMERR_RESOURCE_NOT_FOUND, HBITMAP{0});
        ULONG cxScreen = 0, cyScreen = 0;
        gpi::ScreenSize(cxScreen, cyScreen);
        gpi::BitmapImage image;
        if (gpi::ReadBitmapFile(resource.Data(), resource.Size(), cxScreen, cyScreen, image))
            return Refuse(PMERR_RESOURCE_NOT_FOUND, HBITMAP{0});
        return gpi::BitmapOfImage(image, lWidth, lHeight);
    });
}

BOOL APIENTRY GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid) {
    return gpi::Guarded(BOOL{FALSE}, [&] {
        if (lLcid < 1 || lLcid > 254) return Refuse(PMERR_INV_SETID, BOOL{FALSE});
        if (!gpi::WithBitmap(hbm, false, [](BitmapRecord&) { return true; })) return BOOL{FALSE};
        return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](PresSpace& ps) {
            if (ps.setIds.count(lLcid)) return Refuse(PMERR_SETID_IN_USE, BOOL{FALSE});
            gpi::SetId id;
            id.kind = gpi::SetId::Kind::Bitmap;
            id.bitmap = hbm;
            ps.setIds.emplace(lLcid, id);
            return BOOL{TRUE};
        });
    });
}

HBITMAP APIENTRY GpiQueryBitmapHandle(HPS hps, LONG lLcid) {
    if (lLcid < 1 || lLcid > 254) return Refuse(PMERR_INV_SETID, HBITMAP{0});
    return gpi::WithPresSpace(hps, HBITMAP{0}, [&](PresSpace& ps) {
        auto found = ps.setIds.find(lLcid);
        bool bitmap = found != ps.setIds.end() && found->second.kind == gpi::SetId::Kind::Bitmap;
        return bitmap ? found->second.bitmap : HBITMAP{0};
    });
}

BOOL APIENTRY GpiSetBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension) {
    return gpi::WithBitmap(hbm, BOOL{FALSE}, [&](BitmapRecord& record) {
        if (!psizlBitmapDimension) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        record.dimension = *psizlBitmapDimension;
        return BOOL{TRUE};
    });
}

BOOL APIENTRY GpiQueryBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension) {
    return gpi::WithBitmap(hbm, BOOL{FALSE}, [&](BitmapRecord& record) {
        if (!psizlBitmapDimension) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        *psizlBitmapDimension = record.dimension;
        return BOOL{TRUE};
    });
}

namespace tsr::gpi {
namespace {

// The device pel of a world point.
POINTL DevicePel(const PresSpace& ps, POINTL world) {
    const PointD at = ToDevice(ps, world);
    auto clamp = [](double v) {
        return LONG(std::clamp(std::floor(v), double(INT32_MIN), double(INT32_MAX)));
    };
    return POINTL{clamp(at.x), clamp(at.y)};
}

// The colour of device pel at of a canvas's image (ARGB32 or RGB24).
ULONG CanvasPel(const Canvas& canvas, int column, int row) {
    cairo_surface_t* image = canvas.Image();
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image) +
                                size_t(row) * size_t(cairo_image_surface_get_stride(image));
    uint32_t pel;
    std::memcpy(&pel, data + 4 * size_t(column), 4);
    return pel & 0xFFFFFF;
}

}  // namespace
}  // namespace tsr::gpi

// One pel in the line colour and mix; a pel outside the clipping is not
// drawn (and no error).
LONG APIENTRY GpiSetPel(HPS hps, PPOINTL pptlPoint) {
    return gpi::Guarded(LONG{GPI_ERROR}, [&] {
        return gpi::WithPresSpace(hps, LONG{GPI_ERROR}, [&](PresSpace& ps) {
            if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, LONG{GPI_ERROR});
            if (ps.area.open) return Refuse(PMERR_INV_IN_AREA, LONG{GPI_ERROR});
            if (ps.path.open) return Refuse(PMERR_INV_IN_PATH, LONG{GPI_ERROR});
            const POINTL pel = gpi::DevicePel(ps, *pptlPoint);
            const gpi::BoxD box{{double(pel.x), double(pel.y)},
                                {double(pel.x) + 1, double(pel.y) + 1}};
            bool painted = gpi::PaintWith(
                ps, gpi::LineInk(ps),
                [&](cairo_t* cr) {
                    cairo_rectangle(cr, pel.x, pel.y, 1, 1);
                    cairo_fill(cr);
                },
                &box);
            return painted ? LONG{GPI_OK} : LONG{GPI_ERROR};
        });
    });
}

// The colour of one pel as an index of the logical colour table (the
// nearest colour's), or its RGB value in RGB mode; GPI_ALTERROR with
// PMERR_PEL_IS_CLIPPED outside the clipping, PMERR_PEL_NOT_AVAILABLE where
// the space draws nowhere.
LONG APIENTRY GpiQueryPel(HPS hps, PPOINTL pptlPoint) {
    ULONG rgb = 0;
    bool rgbMode = false;
    bool read = gpi::Guarded(false, [&] {
        return gpi::WithPresSpace(hps, false, [&](PresSpace& ps) {
            if (!pptlPoint) return Refuse(PMERR_INVALID_PARAMETERS, false);
            const POINTL pel = gpi::DevicePel(ps, *pptlPoint);
            gpi::Canvas canvas(ps);
            if (canvas.Failed()) return false;
            if (!canvas.Ready()) return Refuse(PMERR_PEL_NOT_AVAILABLE, false);
            int column = 0, row = 0;
            if (!canvas.Clip().Contains(pel.x, pel.y) || !canvas.PelAt(pel.x, pel.y, column, row))
                return Refuse(PMERR_PEL_IS_CLIPPED, false);
            rgb = gpi::CanvasPel(canvas, column, row);
            rgbMode = ps.attrs.colours.format == LCOLF_RGB;
            return true;
        });
    });
    if (!read) return GPI_ALTERROR;
    // The index is looked up after the space's lock is given back.
    return rgbMode ? LONG(rgb) : GpiQueryColorIndex(hps, 0, LONG(rgb));
}
