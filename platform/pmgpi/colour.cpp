// Logical colour tables: the default table, tables loaded with
// GpiCreateLogColorTable, RGB mode, the special CLR_ values and the system
// colours, and the queries of a presentation space's table.
#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <new>

#include "internal.h"

namespace tsr::gpi {
namespace {

// The default table's sixteen colours on the display, CLR_BACKGROUND to
// CLR_PALEGRAY.
constexpr ULONG kDefaultColours[16] = {0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                       0xFFFF00, 0x000000, 0x808080, 0x000080, 0x800000, 0x800080,
                                       0x008000, 0x008080, 0x808000, 0xCCCCCC};
constexpr LONG kDefaultHighIndex = 15;

// The highest index a loaded table may hold: loading refuses more rather
// than keep tens of megabytes per presentation space.
constexpr LONG kMaxColourIndex = 0xFFFF;
constexpr LONG kMaxRgb = 0xFFFFFF;

constexpr LONG kFirstSystemColour = SYSCLR_SHADOWHILITEBGND;
constexpr LONG kLastSystemColour = SYSCLR_HELPHILITE;
static_assert(kLastSystemColour - kFirstSystemColour + 1 == SYSCLR_CSYSCOLORS);

// The system colours in the platform's classic look, from
// SYSCLR_SHADOWHILITEBGND up to SYSCLR_HELPHILITE.
constexpr ULONG kSystemDefaults[SYSCLR_CSYSCOLORS] = {
    0x808080,                 // SHADOWHILITEBGND
    0xFFFFFF,                 // SHADOWHILITEFGND
    0x808080,                 // SHADOWTEXT
    0xFFFFFF,                 // ENTRYFIELD
    0x808080,                 // MENUDISABLEDTEXT
    0xFFFFFF,                 // MENUHILITE
    0x808080,                 // MENUHILITEBGND
    0xFFFFFF,                 // PAGEBACKGROUND
    0xCCCCCC,                 // FIELDBACKGROUND
    0xFFFFFF,                 // BUTTONLIGHT
    0xCCCCCC,                 // BUTTONMIDDLE
    0x808080,                 // BUTTONDARK
    0x000000,                 // BUTTONDEFAULT
    0x808080,                 // TITLEBOTTOM
    0x808080,                 // SHADOW
    0xFFFFFF,                 // ICONTEXT
    0xCCCCCC,                 // DIALOGBACKGROUND
    0xFFFFFF,                 // HILITEFOREGROUND
    0x808080,                 // HILITEBACKGROUND
    0xCCCCCC,                 // INACTIVETITLETEXTBGND
    0x000080,                 // ACTIVETITLETEXTBGND
    0x000000,                 // INACTIVETITLETEXT
    0xFFFFFF,                 // ACTIVETITLETEXT
    0x000000,                 // OUTPUTTEXT
    0x000080,                 // WINDOWSTATICTEXT
    0xCCCCCC,                 // SCROLLBAR
    display::kDesktopColour,  // BACKGROUND
    0x000080,                 // ACTIVETITLE
    0xCCCCCC,                 // INACTIVETITLE
    0xCCCCCC,                 // MENU
    0xFFFFFF,                 // WINDOW
    0x000000,                 // WINDOWFRAME
    0x000000,                 // MENUTEXT
    0x000000,                 // WINDOWTEXT
    0xFFFFFF,                 // TITLETEXT
    0xCCCCCC,                 // ACTIVEBORDER
    0xCCCCCC,                 // INACTIVEBORDER
    0xCCCCCC,                 // APPWORKSPACE
    0xFFFFFF,                 // HELPBACKGROUND
    0x000080,                 // HELPTEXT
    0x008080,                 // HELPHILITE
};

// The process's system colours; each is read and written whole.
struct SystemColours {
    std::array<std::atomic<ULONG>, SYSCLR_CSYSCOLORS> rgb;
    SystemColours() {
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i].store(kSystemDefaults[i]);
    }
};

SystemColours& TheSystemColours() {
    static SystemColours colours;
    return colours;
}

bool IsSystemColour(LONG index) {
    return index >= kFirstSystemColour && index <= kLastSystemColour;
}

bool IsRgb(LONG value) { return value >= 0 && value <= kMaxRgb; }

bool RgbMode(const ColourTable& table) { return table.format == LCOLF_RGB; }

// The highest index of a table that has indexes.
LONG HighIndex(const ColourTable& table) {
    return table.rgb.empty() ? kDefaultHighIndex : static_cast<LONG>(table.rgb.size()) - 1;
}

// The colour of an index of a table that has indexes (RGB mode: the
// default table's); false outside it.
bool IndexColour(const ColourTable& table, LONG index, ULONG& rgb) {
    if (index < 0 || index > (RgbMode(table) ? kDefaultHighIndex : HighIndex(table))) return false;
    rgb = table.rgb.empty() ? kDefaultColours[index] : table.rgb[static_cast<size_t>(index)];
    return true;
}

// The special values every table knows: CLR_DEFAULT, CLR_WHITE,
// CLR_BLACK, CLR_TRUE, CLR_FALSE and the system colours.
bool SpecialColour(const ColourTable& table, LONG colour, bool background, ULONG& rgb) {
    switch (colour) {
        case CLR_DEFAULT:
            return IndexColour(table, background ? CLR_BACKGROUND : CLR_NEUTRAL, rgb);
        case CLR_WHITE:
        case CLR_TRUE:
            rgb = 0xFFFFFF;
            return true;
        case CLR_BLACK:
        case CLR_FALSE:
            rgb = 0x000000;
            return true;
        default:
            return SystemColour(colour, rgb);
    }
}

// What GpiCreateLogColorTable would make of the table in force; an error
// code (nothing changed) when the request is refused.  Throws
// std::bad_alloc.
ULONG LoadTable(ColourTable& table, ULONG options, LONG format, LONG start, LONG count,
                const LONG* values) {
    constexpr ULONG kOptions =
        LCOL_RESET | LCOL_REALIZABLE | LCOL_PURECOLOR | LCOL_OVERRIDE_DEFAULT_COLORS;
    if (options & ~kOptions) return PMERR_INV_COLOR_OPTIONS;
    if (format != LCOLF_DEFAULT && format != LCOLF_INDRGB && format != LCOLF_CONSECRGB &&
        format != LCOLF_RGB)
        return PMERR_INV_COLOR_FORMAT;
    if (count < 0) return PMERR_INV_LENGTH_OR_COUNT;
    if (format == LCOLF_DEFAULT || format == LCOLF_RGB) {
        table = ColourTable{};
        table.format = format;
        table.options = options;
        return 0;
    }
    if (count > 0 && !values) return PMERR_INVALID_PARAMETERS;
    // The indexes each value goes to, checked before anything changes.
    LONG high = (options & LCOL_RESET) || RgbMode(table) ? kDefaultHighIndex : HighIndex(table);
    if (format == LCOLF_INDRGB) {
        if (count % 2 != 0) return PMERR_INV_LENGTH_OR_COUNT;
        for (LONG i = 0; i < count; i += 2) {
            if (values[i] < 0 || values[i] > kMaxColourIndex) return PMERR_INV_COLOR_INDEX;
            if (!IsRgb(values[i + 1])) return PMERR_INV_RGBCOLOR;
            high = std::max(high, values[i]);
        }
    } else {
        if (start < 0 || start > kMaxColourIndex) return PMERR_INV_COLOR_START_INDEX;
        if (count > kMaxColourIndex - start + 1) return PMERR_INV_LENGTH_OR_COUNT;
        for (LONG i = 0; i < count; ++i)
            if (!IsRgb(values[i])) return PMERR_INV_RGBCOLOR;
        if (count > 0) high = std::max(high, start + count - 1);
    }
    std::vector<ULONG> rgb(static_cast<size_t>(high) + 1, 0);
    for (LONG i = 0; i <= kDefaultHighIndex; ++i) rgb[static_cast<size_t>(i)] = kDefaultColours[i];
    if (!(options & LCOL_RESET) && !RgbMode(table))
        for (size_t i = 0; i < table.rgb.size(); ++i) rgb[i] = table.rgb[i];
    if (format == LCOLF_INDRGB)
        for (LONG i = 0; i < count; i += 2)
            rgb[static_cast<size_t>(values[i])] = static_cast<ULONG>(values[i + 1]);
    else
        for (LONG i = 0; i < count; ++i)
            rgb[static_cast<size_t>(start + i)] = static_cast<ULONG>(values[i]);
    table.format = format;
    table.options = options;
    table.rgb = std::move(rgb);
    return 0;
}

// The index of a table with indexes whose colour is nearest to rgb, the
// lowest of equals.
LONG NearestIndex(const ColourTable& table, ULONG rgb) {
    LONG best = 0;
    long bestDistance = -1;
    for (LONG i = 0; i <= HighIndex(table); ++i) {
        ULONG colour = 0;
        IndexColour(table, i, colour);
        const long d = ColourDistance(colour, rgb);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

long ColourDistance(ULONG x, ULONG y) {
    long sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const long d = long((x >> shift) & 0xFF) - long((y >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

size_t NearestColour(const std::vector<ULONG>& colours, ULONG rgb) {
    size_t best = 0;
    for (size_t i = 1; i < colours.size(); ++i)
        if (ColourDistance(colours[i], rgb) < ColourDistance(colours[best], rgb)) best = i;
    return best;
}

ULONG DefaultColour(LONG index) {
    return index >= 0 && index <= kDefaultHighIndex ? kDefaultColours[index] : 0;
}

bool ResolveColour(const ColourTable& table, LONG colour, bool background, ULONG& rgb) {
    if (colour < 0) return SpecialColour(table, colour, background, rgb);
    if (!RgbMode(table)) return IndexColour(table, colour, rgb);
    if (!IsRgb(colour)) return false;
    rgb = static_cast<ULONG>(colour);
    return true;
}

bool ValidColour(const ColourTable& table, LONG colour) {
    ULONG rgb = 0;
    return ResolveColour(table, colour, false, rgb);
}

bool SystemColour(LONG index, ULONG& rgb) {
    if (!IsSystemColour(index)) return false;
    rgb = TheSystemColours().rgb[static_cast<size_t>(index - kFirstSystemColour)].load(
        std::memory_order_relaxed);
    return true;
}

void ResetSystemColours() {
    for (size_t i = 0; i < SYSCLR_CSYSCOLORS; ++i)
        TheSystemColours().rgb[i].store(kSystemDefaults[i], std::memory_order_relaxed);
}

bool SetSystemColour(LONG index, ULONG rgb) {
    if (!IsSystemColour(index) || rgb > ULONG(kMaxRgb)) return false;
    TheSystemColours().rgb[static_cast<size_t>(index - kFirstSystemColour)].store(
        rgb, std::memory_order_relaxed);
    return true;
}

}  // namespace tsr::gpi

using namespace tsr;
using gpi::ColourTable;
using gpi::PresSpace;
using gpi::Refuse;

// The request is checked whole before anything changes (os2/pmgpi.h says
// what loading does): PMERR_INV_COLOR_OPTIONS, PMERR_INV_COLOR_FORMAT
// (LCOLF_PALETTE too), PMERR_INV_LENGTH_OR_COUNT (a negative or odd pair
// count, or a run past the last index), PMERR_INV_COLOR_START_INDEX,
// PMERR_INV_COLOR_INDEX, PMERR_INV_RGBCOLOR, PMERR_INVALID_PARAMETERS (no
// table).
BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                     LONG lCount, PLONG alTable) {
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](PresSpace& ps) {
        try {
            ColourTable& table = ps.attrs.colours;
            const ULONG error = gpi::LoadTable(table, flOptions, lFormat, lStart, lCount, alTable);
            return error ? Refuse(error, BOOL{FALSE}) : BOOL{TRUE};
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_HEAP_OUT_OF_MEMORY, BOOL{FALSE});
        }
    });
}

// The RGB value of an index (or CLR_ or SYSCLR_ value; CLR_DEFAULT is the
// neutral colour).  In RGB mode the value is an RGB value and answered as
// it is, unless LCOLOPT_INDEX asks for the default table's index.
LONG APIENTRY GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex) {
    return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace& ps) {
        if (flOptions & ~ULONG(LCOLOPT_REALIZED | LCOLOPT_INDEX))
            return Refuse(PMERR_INV_COLOR_OPTIONS, LONG{GPI_ALTERROR});
        const ColourTable& table = ps.attrs.colours;
        const bool index = (flOptions & LCOLOPT_INDEX) && lColorIndex >= 0;
        ULONG rgb = 0;
        if (!(index ? gpi::IndexColour(table, lColorIndex, rgb)
                    : gpi::ResolveColour(table, lColorIndex, false, rgb)))
            return Refuse(PMERR_INV_COLOR_INDEX, LONG{GPI_ALTERROR});
        return static_cast<LONG>(rgb);
    });
}

// The index of the colour nearest to an RGB value (in RGB mode the value
// itself).
LONG APIENTRY GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor) {
    return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace& ps) {
        if (flOptions & ~ULONG(LCOLOPT_REALIZED))
            return Refuse(PMERR_INV_COLOR_OPTIONS, LONG{GPI_ALTERROR});
        if (!gpi::IsRgb(lRgbColor)) return Refuse(PMERR_INV_RGBCOLOR, LONG{GPI_ALTERROR});
        const ColourTable& table = ps.attrs.colours;
        if (gpi::RgbMode(table)) return lRgbColor;
        return gpi::NearestIndex(table, static_cast<ULONG>(lRgbColor));
    });
}

// Copies the entries of the table from index lStart into alArray, at most
// lCount elements: RGB values, or with LCOLOPT_INDEX pairs of index and RGB
// value.  Answers the number of elements copied; QLCT_RGB in RGB mode,
// QLCT_NOTLOADED for the default table (neither is an error), QLCT_ERROR
// on failure.
LONG APIENTRY GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart, LONG lCount,
                                    PLONG alArray) {
    return gpi::WithPresSpace(hps, LONG{QLCT_ERROR}, [&](PresSpace& ps) {
        if (flOptions & ~ULONG(LCOLOPT_REALIZED | LCOLOPT_INDEX))
            return Refuse(PMERR_INV_COLOR_OPTIONS, LONG{QLCT_ERROR});
        if (lStart < 0) return Refuse(PMERR_INV_COLOR_START_INDEX, LONG{QLCT_ERROR});
        if (lCount < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, LONG{QLCT_ERROR});
        if (lCount > 0 && !alArray) return Refuse(PMERR_INVALID_PARAMETERS, LONG{QLCT_ERROR});
        const ColourTable& table = ps.attrs.colours;
        if (gpi::RgbMode(table)) return LONG{QLCT_RGB};
        if (table.rgb.empty()) return LONG{QLCT_NOTLOADED};
        const LONG each = (flOptions & LCOLOPT_INDEX) ? 2 : 1;
        LONG written = 0;
        for (LONG i = lStart; i <= gpi::HighIndex(table) && written + each <= lCount; ++i) {
            if (each == 2) alArray[written++] = i;
            alArray[written++] = static_cast<LONG>(table.rgb[static_cast<size_t>(i)]);
        }
        return written;
    });
}

// Up to lCount of: the table's format (LCOLF_DEFAULT, LCOLF_INDRGB or
// LCOLF_CONSECRGB as last loaded, LCOLF_RGB), its lowest and highest index
// (0xFFFFFF in RGB mode) and its options.  Elements past those four are
// left as they are.
BOOL APIENTRY GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray) {
    return gpi::WithPresSpace(hps, BOOL{FALSE}, [&](PresSpace& ps) {
        if (lCount < 0) return Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
        if (lCount > 0 && !alArray) return Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
        const ColourTable& table = ps.attrs.colours;
        const LONG data[] = {table.format, 0,
                             gpi::RgbMode(table) ? gpi::kMaxRgb : gpi::HighIndex(table),
                             static_cast<LONG>(table.options)};
        for (LONG i = 0; i < lCount && i < LONG(std::size(data)); ++i) alArray[i] = data[i];
        return BOOL{TRUE};
    });
}

// The display shows every RGB value as it is.
LONG APIENTRY GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn) {
    return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace&) {
        if (flOptions & ~ULONG(LCOLOPT_REALIZED))
            return Refuse(PMERR_INV_COLOR_OPTIONS, LONG{GPI_ALTERROR});
        if (!gpi::IsRgb(lRgbIn)) return Refuse(PMERR_INV_RGBCOLOR, LONG{GPI_ALTERROR});
        return lRgbIn;
    });
}
