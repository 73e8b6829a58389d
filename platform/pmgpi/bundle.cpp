// Attribute bundles: the defaults of a new presentation space, GpiSetAttrs,
// GpiQueryAttrs and the setters and queries of single attributes, the
// current position and the arc parameters.
//
// Every attribute of a bundle is one entry of a table: where it lies in
// its bundle record and how a value is checked.  A value meaning "the
// default" (FM_DEFAULT, LINETYPE_DEFAULT, ...) stores the default itself,
// so queries answer what is in force.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "internal.h"

namespace tsr::gpi {

// These values are also what "the default" means: InitialOf keeps one Attributes built here and
// SetField copies fields out of it, so a change here alters new spaces and each later reset alike.
// The lists are positional and must follow the member order of the records. The image bundle alone
// starts with BM_OVERPAINT as its background mix; the other four start with BM_LEAVEALONE.
Attributes::Attributes()
    : line{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE,  LINEWIDTH_NORMAL,
           1,           LINETYPE_SOLID, LINEEND_FLAT, LINEJOIN_BEVEL, 0},
      chars{CLR_NEUTRAL,
            CLR_BACKGROUND,
            FM_OVERPAINT,
            BM_LEAVEALONE,
            0,
            CM_MODE1,
            {0, 0},
            {1, 0},
            {0, 1},
            CHDIRN_LEFTRIGHT,
            TA_NORMAL_HORIZ | TA_NORMAL_VERT,
            0,
            0},
      marker{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, 0, MARKSYM_CROSS, {0, 0}},
      area{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_LEAVEALONE, 0, PATSYM_SOLID, {0, 0}},
      image{CLR_NEUTRAL, CLR_BACKGROUND, FM_OVERPAINT, BM_OVERPAINT},
      model(IdentityMatrixLf()),
      defaultView(IdentityMatrixLf()) {}

namespace {

// ---- Values and their checks ------------------------------------------------------

// An attribute's value: one LONG, or two for a size or point.
struct Value {
    // A single-LONG attribute leaves v[1] at 0, which lets GpiQueryAttrs compare both LONGs
    // whatever the size of the field.
    LONG v[2] = {0, 0};
};

// What a check makes of a value.
enum class Verdict : uint8_t { Ok, Default, Bad };
// bundle: the record being set (a set id is read from it by the symbol
// checks); the value may be completed in place.
using Check = Verdict (*)(const PresSpace& ps, const uint8_t* bundle, Value& value);

// Accepts every value. The table pairs it with error 0, which is never recorded because these
// fields are wider than a USHORT and so also pass Fits.
Verdict Any(const PresSpace&, const uint8_t*, Value&) { return Verdict::Ok; }

Verdict Colour(const PresSpace& ps, const uint8_t*, Value& value) {
    // CLR_DEFAULT is resolved by field: SetField then stores CLR_NEUTRAL in lColor but
    // CLR_BACKGROUND in lBackColor.
    if (value.v[0] == CLR_DEFAULT) return Verdict::Default;
    // Any other colour is judged against the colour table of this presentation space, so the same
    // number can pass in one space and fail in another.
    return ValidColour(ps.attrs.colours, value.v[0]) ? Verdict::Ok : Verdict::Bad;
}

// The mixes: 0 the default, 1, 2 and 4 to last.
template <LONG kLast>
Verdict Mix(const PresSpace&, const uint8_t*, Value& value) {
    const LONG mix = value.v[0];
    if (mix == 0) return Verdict::Default;
    // The gap matters: 3 lies between FM_OVERPAINT and FM_XOR and is refused. Background mixes go
    // through the same test with their own last value.
    return mix == FM_OR || mix == FM_OVERPAINT || (mix >= FM_XOR && mix <= kLast) ? Verdict::Ok
                                                                                  : Verdict::Bad;
}

// 0 the default, 1 to last.
template <LONG kLast>
Verdict Enumerated(const PresSpace&, const uint8_t*, Value& value) {
    if (value.v[0] == 0) return Verdict::Default;
    // Every number from 1 to kLast passes, so the constants of the attribute must run without gaps
    // and kLast must be the highest of them.
    return value.v[0] >= 1 && value.v[0] <= kLast ? Verdict::Ok : Verdict::Bad;
}

Verdict LineWidth(const PresSpace&, const uint8_t*, Value& value) {
    // Tested before the range, which would otherwise refuse the default value instead of storing
    // LINEWIDTH_NORMAL.
    if (value.v[0] == LINEWIDTH_DEFAULT) return Verdict::Default;
    return value.v[0] > 0 ? Verdict::Ok : Verdict::Bad;
}

Verdict NotNegative(const PresSpace&, const uint8_t*, Value& value) {
    // There is no Default verdict here: a geometric width of 0 is stored as 0.
    return value.v[0] >= 0 ? Verdict::Ok : Verdict::Bad;
}

// A local identifier defined in ps as a font (or, with bitmaps, a bitmap),
// or 0 for the default set.
bool DefinedSet(const PresSpace& ps, LONG lcid, bool bitmaps) {
    if (lcid == LCID_DEFAULT) return true;
    auto found = ps.setIds.find(lcid);
    // A font passes for every caller; an identifier of another kind passes only when the caller
    // allows bitmaps.
    return found != ps.setIds.end() && (found->second.kind == SetId::Kind::Font || bitmaps);
}

Verdict FontSet(const PresSpace& ps, const uint8_t*, Value& value) {
    // Used for character and marker sets alike. LCID_DEFAULT comes back as Ok, not Default, and is
    // stored as it is.
    return DefinedSet(ps, value.v[0], false) ? Verdict::Ok : Verdict::Bad;
}

Verdict PatternSet(const PresSpace& ps, const uint8_t*, Value& value) {
    // Unlike character and marker sets, a pattern set may also be a bitmap identifier.
    return DefinedSet(ps, value.v[0], true) ? Verdict::Ok : Verdict::Bad;
}

// A symbol of the default set, or a character code of a set of the space's.
Verdict Symbol(USHORT set, LONG symbol, LONG last) {
    // With a set of the space's own, 0 is an ordinary character code and is stored as 0. With the
    // default set, 0 asks for the default symbol: a marker becomes MARKSYM_CROSS, a pattern
    // PATSYM_SOLID.
    if (set != LCID_DEFAULT) return symbol >= 0 && symbol <= 255 ? Verdict::Ok : Verdict::Bad;
    if (symbol == 0) return Verdict::Default;
    // PATSYM_BLANK is let through by name in addition to the run from 1 to last, for markers as
    // well as patterns.
    return (symbol >= 1 && symbol <= last) || symbol == PATSYM_BLANK ? Verdict::Ok : Verdict::Bad;
}

Verdict MarkerSymbol(const PresSpace&, const uint8_t* bundle, Value& value) {
    // The set is read from the draft, not from the space's attributes, so a set changed in the
    // same call already counts.
    return Symbol(reinterpret_cast<const MARKERBUNDLE*>(bundle)->usSet, value.v[0],
                  MARKSYM_SMALLCIRCLE);
}

Verdict PatternSymbol(const PresSpace&, const uint8_t* bundle, Value& value) {
    return Symbol(reinterpret_cast<const AREABUNDLE*>(bundle)->usSet, value.v[0], PATSYM_DIAGHATCH);
}

// (0, 0) is the default angle.
Verdict Angle(const PresSpace&, const uint8_t*, Value& value) {
    // (0, 0) gives no direction for a baseline, so it stands for the initial (1, 0), which runs
    // along the x axis. Any other pair is stored unscaled.
    return value.v[0] == 0 && value.v[1] == 0 ? Verdict::Default : Verdict::Ok;
}

// A shear's y must not be 0.
Verdict Shear(const PresSpace&, const uint8_t*, Value& value) {
    // Only y matters: (5, 0) is refused, while (0, 1), the initial upright shear, and (5, 1) pass.
    // No value asks for the default.
    return value.v[1] != 0 ? Verdict::Ok : Verdict::Bad;
}

// TA_ horizontal value in the low byte, vertical in the next; 0 for either
// is its normal alignment.
Verdict TextAlign(const PresSpace&, const uint8_t*, Value& value) {
    // The vertical part stays in its place, a multiple of 0x100, so it compares directly with the
    // TA_ vertical constants.
    const LONG horiz = value.v[0] & 0xFF, vert = value.v[0] & ~0xFF;
    if (horiz > TA_STANDARD_HORIZ || (vert & ~0xFF00) != 0 || vert > TA_STANDARD_VERT)
        return Verdict::Bad;
    // The halves fall back separately, so the value is completed here and answered as Ok; a
    // Default verdict would replace both. TA_CENTER alone, for example, is stored as TA_CENTER |
    // TA_NORMAL_VERT.
    value.v[0] = (horiz ? horiz : TA_NORMAL_HORIZ) | (vert ? vert : TA_NORMAL_VERT);
    return Verdict::Ok;
}

// ---- The table of attributes -------------------------------------------------------

struct Field {
    // One attribute of one primitive type. Setters, queries and the mask checks all work from
    // these entries, so an attribute is known to them only through its entry.
    LONG prim;
    // The mask bit identifies an attribute only together with prim, which is why lookups take
    // both.
    ULONG bit;
    // One byte is enough while every member starts below 256. The table is constexpr and
    // brace-initialised, so a larger offset stops the build instead of being cut short.
    uint8_t offset;
    uint8_t size;  // 2 (USHORT), 4 (LONG, FIXED) or 8 (two of them)
    // Runs only after Fits has passed the value, so for a 2-byte field it sees 0 to 0xFFFF.
    Check check;
    ULONG error;  // recorded for a bad value
};

// Offset and size come from the record's own member, so a member whose type changes in the header
// moves to the matching branch of ReadField and WriteField by itself.
#define TSR_FIELD(prim, bundle, member, bit, check, error) \
    Field { prim, bit, offsetof(bundle, member), sizeof(bundle::member), check, error }
// The four attributes every bundle begins with.
#define TSR_COMMON(prim, bundle, prefix)                                                        \
    TSR_FIELD(prim, bundle, lColor, prefix##_COLOR, Colour, PMERR_INV_COLOR_ATTR),              \
        TSR_FIELD(prim, bundle, lBackColor, prefix##_BACK_COLOR, Colour,                        \
                  PMERR_INV_BACKGROUND_COL_ATTR),                                               \
        TSR_FIELD(prim, bundle, usMixMode, prefix##_MIX_MODE, Mix<FM_ONE>, PMERR_INV_MIX_ATTR), \
        TSR_FIELD(prim, bundle, usBackMixMode, prefix##_BACK_MIX_MODE, Mix<BM_DESTTRANSPARENT>, \
                  PMERR_INV_BACKGROUND_MIX_ATTR)

// In each bundle's order: a set comes before the symbol checked against it.
constexpr Field kFields[] = {
    TSR_COMMON(PRIM_LINE, LINEBUNDLE, LBB),
    TSR_FIELD(PRIM_LINE, LINEBUNDLE, fxWidth, LBB_WIDTH, LineWidth, PMERR_INV_LINE_WIDTH_ATTR),
    TSR_FIELD(PRIM_LINE, LINEBUNDLE, lGeomWidth, LBB_GEOM_WIDTH, NotNegative,
              PMERR_INV_GEOM_LINE_WIDTH_ATTR),
    TSR_FIELD(PRIM_LINE, LINEBUNDLE, usType, LBB_TYPE, Enumerated<LINETYPE_ALTERNATE>,
              PMERR_INV_LINE_TYPE_ATTR),
    TSR_FIELD(PRIM_LINE, LINEBUNDLE, usEnd, LBB_END, Enumerated<LINEEND_ROUND>,
              PMERR_INV_LINE_END_ATTR),
    TSR_FIELD(PRIM_LINE, LINEBUNDLE, usJoin, LBB_JOIN, Enumerated<LINEJOIN_MITRE>,
              PMERR_INV_LINE_JOIN_ATTR),
    TSR_COMMON(PRIM_CHAR, CHARBUNDLE, CBB),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, usSet, CBB_SET, FontSet, PMERR_INV_CHAR_SET_ATTR),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, usPrecision, CBB_MODE, Enumerated<CM_MODE3>,
              PMERR_INV_CHAR_MODE_ATTR),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, sizfxCell, CBB_BOX, Any, 0),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, ptlAngle, CBB_ANGLE, Angle, PMERR_INV_CHAR_ANGLE_ATTR),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, ptlShear, CBB_SHEAR, Shear, PMERR_INV_CHAR_SHEAR_ATTR),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, usDirection, CBB_DIRECTION, Enumerated<CHDIRN_BOTTOMTOP>,
              PMERR_INV_CHAR_DIRECTION_ATTR),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, usTextAlign, CBB_TEXT_ALIGN, TextAlign,
              PMERR_INV_OR_INCOMPAT_OPTIONS),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, fxExtra, CBB_EXTRA, Any, 0),
    TSR_FIELD(PRIM_CHAR, CHARBUNDLE, fxBreakExtra, CBB_BREAK_EXTRA, Any, 0),
    TSR_COMMON(PRIM_MARKER, MARKERBUNDLE, MBB),
    TSR_FIELD(PRIM_MARKER, MARKERBUNDLE, usSet, MBB_SET, FontSet, PMERR_INV_MARKER_SET_ATTR),
    TSR_FIELD(PRIM_MARKER, MARKERBUNDLE, usSymbol, MBB_SYMBOL, MarkerSymbol,
              PMERR_INV_MARKER_SYMBOL_ATTR),
    TSR_FIELD(PRIM_MARKER, MARKERBUNDLE, sizfxCell, MBB_BOX, Any, 0),
    TSR_COMMON(PRIM_AREA, AREABUNDLE, ABB),
    TSR_FIELD(PRIM_AREA, AREABUNDLE, usSet, ABB_SET, PatternSet, PMERR_INV_PATTERN_SET_ATTR),
    TSR_FIELD(PRIM_AREA, AREABUNDLE, usSymbol, ABB_SYMBOL, PatternSymbol, PMERR_INV_PATTERN_ATTR),
    TSR_FIELD(PRIM_AREA, AREABUNDLE, ptlRefPoint, ABB_REF_POINT, Any, 0),
    TSR_COMMON(PRIM_IMAGE, IMAGEBUNDLE, IBB),
};

#undef TSR_COMMON
#undef TSR_FIELD

// The attribute bits of a primitive type's bundle, 0 for a bad type.
ULONG MaskOf(LONG prim) {
    // Collected from the table, so a new entry is at once accepted by GpiSetAttrs and
    // GpiQueryAttrs. Each valid type has at least its four common attributes, so 0 can only mean a
    // bad type.
    ULONG mask = 0;
    for (const Field& f : kFields)
        if (f.prim == prim) mask |= f.bit;
    return mask;
}

// SetAttribute and QueryOne dereference the result without a test: they must be given a type and
// bit that stand together in the table.
const Field* FieldOf(LONG prim, ULONG bit) {
    for (const Field& f : kFields)
        if (f.prim == prim && f.bit == bit) return &f;
    return nullptr;
}

// The bytes of a primitive type's bundle in attrs (the type is valid).
const uint8_t* BundleOf(const Attributes& attrs, LONG prim) {
    // Any type other than the first four ends at the image bundle, so a type coming from a caller
    // has to pass MaskOf first.
    switch (prim) {
        case PRIM_LINE:
            return reinterpret_cast<const uint8_t*>(&attrs.line);
        case PRIM_CHAR:
            return reinterpret_cast<const uint8_t*>(&attrs.chars);
        case PRIM_MARKER:
            return reinterpret_cast<const uint8_t*>(&attrs.marker);
        case PRIM_AREA:
            return reinterpret_cast<const uint8_t*>(&attrs.area);
        default:
            return reinterpret_cast<const uint8_t*>(&attrs.image);
    }
}
uint8_t* BundleOf(Attributes& attrs, LONG prim) {
    // Casting const away is legitimate here because attrs itself was passed as non-const; the
    // shared defaults of InitialOf are reached only through the const overload.
    return const_cast<uint8_t*>(BundleOf(std::as_const(attrs), prim));
}
// Must name the same record as BundleOf for each type, since DraftOf and Commit copy this many
// bytes from and to that address.
size_t BundleSize(LONG prim) {
    switch (prim) {
        case PRIM_LINE:
            return sizeof(LINEBUNDLE);
        case PRIM_CHAR:
            return sizeof(CHARBUNDLE);
        case PRIM_MARKER:
            return sizeof(MARKERBUNDLE);
        case PRIM_AREA:
            return sizeof(AREABUNDLE);
        default:
            return sizeof(IMAGEBUNDLE);
    }
}

// The bundle of a primitive type in a new presentation space.
const uint8_t* InitialOf(LONG prim) {
    // Built on the first call and only read afterwards. The language guards that first
    // construction, so spaces on different threads can share the object.
    static const Attributes defaults;
    return BundleOf(defaults, prim);
}

Value ReadField(const uint8_t* bundle, const Field& f) {
    Value value;
    // A USHORT is widened without sign: 0xFFFF reads as 65535, not -1. The copies go through
    // memcpy because bundle is plain bytes with no member type at hand.
    if (f.size == sizeof(USHORT)) {
        USHORT u = 0;
        std::memcpy(&u, bundle + f.offset, sizeof u);
        value.v[0] = u;
    } else {
        // Four bytes fill v[0] and leave v[1] at 0; eight bytes fill both.
        std::memcpy(value.v, bundle + f.offset, f.size);
    }
    return value;
}

void WriteField(uint8_t* bundle, const Field& f, const Value& value) {
    if (f.size == sizeof(USHORT)) {
        // Nothing is lost in the cast for values that came through SetField or ReadField, since
        // both keep a 2-byte field within 0 to 0xFFFF.
        const auto u = static_cast<USHORT>(value.v[0]);
        std::memcpy(bundle + f.offset, &u, sizeof u);
    } else {
        std::memcpy(bundle + f.offset, value.v, f.size);
    }
}

// A value of 2-byte fields wider than the field is bad.
bool Fits(const Field& f, const Value& value) {
    // Without this test 0x10001 would be cut to 1 on writing and pass for a valid choice. Wider
    // fields have no such limit.
    return f.size != sizeof(USHORT) || (value.v[0] >= 0 && value.v[0] <= 0xFFFF);
}

// Sets f in bundle to value, checked; false with f's error recorded.
bool SetField(const PresSpace& ps, uint8_t* bundle, const Field& f, Value value) {
    // The value is this function's own copy, so a check may complete it in place without changing
    // what SetAttribute passes on to the next bundle.
    const Verdict verdict = Fits(f, value) ? f.check(ps, bundle, value) : Verdict::Bad;
    if (verdict == Verdict::Bad) return Refuse(f.error, false);
    // The default is taken for this very field, so one request can store different values in
    // different bundles.
    if (verdict == Verdict::Default) value = ReadField(InitialOf(f.prim), f);
    WriteField(bundle, f, value);
    return true;
}

// A bundle being changed: a copy, written back when every value passed.
struct Draft {
    LONG prim;
    // Sized by the character bundle, taken as the largest; the assertion below stops the build if
    // the line or area record outgrows it. Following a LONG, the bytes are also aligned for the
    // casts in the symbol checks.
    uint8_t bytes[sizeof(CHARBUNDLE)];
};
static_assert(sizeof(CHARBUNDLE) >= sizeof(LINEBUNDLE) && sizeof(CHARBUNDLE) >= sizeof(AREABUNDLE));

Draft DraftOf(Attributes& attrs, LONG prim) {
    Draft draft{prim, {}};
    // Copies the whole record, including members without a table entry, so that Commit puts those
    // back unchanged.
    std::memcpy(draft.bytes, BundleOf(attrs, prim), BundleSize(prim));
    return draft;
}

void Commit(Attributes& attrs, const Draft& draft) {
    // Overwrites the whole record. Draft and commit therefore belong in the same WithPresSpace
    // call, or a change made in between would be lost.
    std::memcpy(BundleOf(attrs, draft.prim), draft.bytes, BundleSize(draft.prim));
}

// The bundle attributes of the masks from source (a caller's bundle
// record) and the defaults, into draft; false with the error recorded.
bool Fill(const PresSpace& ps, Draft& draft, ULONG attrMask, ULONG defMask, const uint8_t* source) {
    const uint8_t* initial = InitialOf(draft.prim);
    // Table order decides the result. With a set of 5 and a symbol of 200 given together, the set
    // goes into the draft first and 200 is then judged as a character code of set 5; the other way
    // round it would be judged against the old set.
    for (const Field& f : kFields) {
        if (f.prim != draft.prim) continue;
        // The default mask is tested first, so source is not read for a bit in both masks. That is
        // what allows a null source when every attribute bit is also a default bit.
        if (defMask & f.bit)
            WriteField(draft.bytes, f, ReadField(initial, f));
        else if ((attrMask & f.bit) && !SetField(ps, draft.bytes, f, ReadField(source, f)))
            return false;
    }
    return true;
}

// Sets one attribute of the bundles of the given types (all five for the
// colours and mixes): all or none.
template <size_t N>
BOOL SetAttribute(HPS hps, const LONG (&prims)[N], ULONG bit, Value value) {
    return WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        Draft drafts[N];
        // All drafts are built and checked before the first commit, so a refusal at the last
        // bundle still leaves the earlier ones untouched.
        for (size_t i = 0; i < N; ++i) {
            drafts[i] = DraftOf(ps.attrs, prims[i]);
            // The value is checked again for each bundle, since a default may differ between them.
            if (!SetField(ps, drafts[i].bytes, *FieldOf(prims[i], bit), value)) return FALSE;
        }
        for (const Draft& draft : drafts) Commit(ps.attrs, draft);
        return TRUE;
    });
}

constexpr LONG kAllPrims[] = {PRIM_LINE, PRIM_CHAR, PRIM_MARKER, PRIM_AREA, PRIM_IMAGE};

BOOL SetOne(HPS hps, LONG prim, ULONG bit, Value value) {
    const LONG prims[] = {prim};
    return SetAttribute(hps, prims, bit, value);
}

// For single-LONG attributes; the second LONG is 0 and is ignored on writing.
BOOL SetOne(HPS hps, LONG prim, ULONG bit, LONG v) { return SetOne(hps, prim, bit, Value{{v, 0}}); }

// One bit serves all five types, so callers pass an LBB_ bit of the four common attributes, whose
// values are the same in the CBB_, MBB_, ABB_ and IBB_ sets.
BOOL SetAll(HPS hps, ULONG bit, LONG v) { return SetAttribute(hps, kAllPrims, bit, Value{{v, 0}}); }

// One attribute's value; false for a bad handle (recorded).
bool QueryOne(HPS hps, LONG prim, ULONG bit, Value& out) {
    // out is assigned only inside the callback, so on failure it keeps what the caller had in it.
    return WithPresSpace(hps, false, [&](PresSpace& ps) {
        out = ReadField(BundleOf(ps.attrs, prim), *FieldOf(prim, bit));
        return true;
    });
}

// A single-value attribute, or fail.
LONG QueryLong(HPS hps, LONG prim, ULONG bit, LONG fail) {
    // The failure value is chosen by each caller, as the error constant of its own attribute.
    Value value;
    return QueryOne(hps, prim, bit, value) ? value.v[0] : fail;
}

// A two-value attribute into *out (a SIZEF, POINTL or GRADIENTL).
template <typename T>
BOOL QueryPair(HPS hps, LONG prim, ULONG bit, T* out) {
    static_assert(sizeof(T) == 2 * sizeof(LONG));
    // The handle is tested before the pointer, so the parameter error is recorded only for a live
    // space. QueryOne looks the handle up again and can still fail.
    if (!LivePresSpace(hps)) return FALSE;
    if (!out) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    Value value;
    if (!QueryOne(hps, prim, bit, value)) return FALSE;
    std::memcpy(out, value.v, sizeof value.v);
    return TRUE;
}

template <typename T>
BOOL SetPair(HPS hps, LONG prim, ULONG bit, const T* in) {
    static_assert(sizeof(T) == 2 * sizeof(LONG));
    if (!LivePresSpace(hps)) return FALSE;
    if (!in) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    Value value;
    // The pair is copied out of the caller's memory before the space is entered, so checks and
    // writes work on a private copy.
    std::memcpy(value.v, in, sizeof value.v);
    return SetOne(hps, prim, bit, value);
}

// A FIXED attribute into *out.
BOOL QueryFixed(HPS hps, ULONG bit, PFIXED out) {
    if (!LivePresSpace(hps)) return FALSE;
    if (!out) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    Value value;
    // Tied to the character bundle: bit has to be a CBB_ bit of a 4-byte field, as only v[0] is
    // handed on.
    if (!QueryOne(hps, PRIM_CHAR, bit, value)) return FALSE;
    *out = value.v[0];
    return TRUE;
}

// A record of the drawing state outside the bundles (current position,
// arc parameters): copied in or out under the lock.
template <typename T, typename Member>
BOOL SetState(HPS hps, const T* in, Member member) {
    // These records have no table entry: the value is stored as given, with no range check and no
    // default. The only refusals are for the handle and a null pointer.
    if (!LivePresSpace(hps)) return FALSE;
    if (!in) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    return WithPresSpace(hps, FALSE, [&](PresSpace& ps) {
        ps.attrs.*member = *in;
        return TRUE;
    });
}

template <typename T, typename Member>
BOOL QueryState(HPS hps, T* out, Member member) {
    if (!LivePresSpace(hps)) return FALSE;
    if (!out) return Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    // The copy to the caller is made inside WithPresSpace, so the record cannot be caught halfway
    // through a SetState.
    return WithPresSpace(hps, FALSE, [&](PresSpace& ps) {
        *out = ps.attrs.*member;
        return TRUE;
    });
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr;
using gpi::PresSpace;

// Bits of flAttrMask are set from the bundle, those of flDefMask to their
// defaults (a bit in both: the default); nothing changes when a value is
// bad.
BOOL APIENTRY GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask,
                          PBUNDLE ppbunAttrs) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    const ULONG mask = gpi::MaskOf(lPrimType);
    if (mask == 0) return gpi::Refuse(PMERR_INV_PRIMITIVE_TYPE, FALSE);
    // One bit foreign to the type, in either mask, refuses the whole call before anything is
    // drafted.
    if ((flAttrMask | flDefMask) & ~mask) return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, FALSE);
    // The record is needed only for bits that are not also being defaulted: LBB_COLOR in both
    // masks with a null pointer is a valid reset of the line colour.
    if ((flAttrMask & ~flDefMask) && !ppbunAttrs)
        return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    return gpi::WithPresSpace(hps, FALSE, [&](PresSpace& ps) -> BOOL {
        // Fill works on the draft, so returning FALSE halfway simply drops it and the space keeps
        // its old bundle.
        gpi::Draft draft = gpi::DraftOf(ps.attrs, lPrimType);
        if (!gpi::Fill(ps, draft, flAttrMask, flDefMask, static_cast<const uint8_t*>(ppbunAttrs)))
            return FALSE;
        gpi::Commit(ps.attrs, draft);
        return TRUE;
    });
}

// The attributes of flAttrMask into the bundle record; answers those of
// them at their defaults.
LONG APIENTRY GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, PBUNDLE ppbunAttrs) {
    if (!gpi::LivePresSpace(hps)) return GPI_ALTERROR;
    const ULONG mask = gpi::MaskOf(lPrimType);
    if (mask == 0) return gpi::Refuse(PMERR_INV_PRIMITIVE_TYPE, GPI_ALTERROR);
    if (flAttrMask & ~mask) return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, GPI_ALTERROR);
    // An empty mask needs no record; such a call writes nothing and answers 0.
    if (flAttrMask && !ppbunAttrs) return gpi::Refuse(PMERR_INVALID_PARAMETERS, GPI_ALTERROR);
    return gpi::WithPresSpace(hps, LONG{GPI_ALTERROR}, [&](PresSpace& ps) -> LONG {
        const uint8_t* initial = gpi::InitialOf(lPrimType);
        const uint8_t* current = gpi::BundleOf(std::as_const(ps.attrs), lPrimType);
        auto* out = static_cast<uint8_t*>(ppbunAttrs);
        LONG atDefault = 0;
        for (const gpi::Field& f : gpi::kFields) {
            // Members whose bits are not asked for are left as they were in the caller's record.
            if (f.prim != lPrimType || !(flAttrMask & f.bit)) continue;
            const gpi::Value value = gpi::ReadField(current, f);
            gpi::WriteField(out, f, value);
            // Compares values, not how they were set: a line type set as LINETYPE_SOLID counts as
            // default just like one set as LINETYPE_DEFAULT, because both are stored as
            // LINETYPE_SOLID.
            if (std::memcmp(value.v, gpi::ReadField(initial, f).v, sizeof value.v) == 0)
                atDefault |= static_cast<LONG>(f.bit);
        }
        return atDefault;
    });
}

// Sets the colour in all five bundles, or in none when it is refused.
BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor) { return gpi::SetAll(hps, LBB_COLOR, lColor); }
LONG APIENTRY GpiQueryColor(HPS hps) {
    // The line bundle answers for all five. A colour given to another type through GpiSetAttrs
    // does not show here.
    return gpi::QueryLong(hps, PRIM_LINE, LBB_COLOR, CLR_ERROR);
}
BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor) {
    return gpi::SetAll(hps, LBB_BACK_COLOR, lColor);
}
LONG APIENTRY GpiQueryBackColor(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_BACK_COLOR, CLR_ERROR);
}
BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode) { return gpi::SetAll(hps, LBB_MIX_MODE, lMixMode); }
LONG APIENTRY GpiQueryMix(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_MIX_MODE, FM_ERROR);
}
BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode) {
    // The default differs by bundle: a mix of 0 stores BM_OVERPAINT for images and BM_LEAVEALONE
    // for the rest, and GpiQueryBackMix then answers BM_LEAVEALONE from the line bundle.
    return gpi::SetAll(hps, LBB_BACK_MIX_MODE, lMixMode);
}
LONG APIENTRY GpiQueryBackMix(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_BACK_MIX_MODE, BM_ERROR);
}

BOOL APIENTRY GpiSetLineType(HPS hps, LONG lLineType) {
    return gpi::SetOne(hps, PRIM_LINE, LBB_TYPE, lLineType);
}
LONG APIENTRY GpiQueryLineType(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_TYPE, LINETYPE_ERROR);
}
BOOL APIENTRY GpiSetLineWidth(HPS hps, FIXED fxLineWidth) {
    // A FIXED travels through the table as a plain LONG, bits unchanged. LINEWIDTH_DEFAULT ends up
    // stored as LINEWIDTH_NORMAL.
    return gpi::SetOne(hps, PRIM_LINE, LBB_WIDTH, fxLineWidth);
}
FIXED APIENTRY GpiQueryLineWidth(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_WIDTH, LINEWIDTH_ERROR);
}
BOOL APIENTRY GpiSetLineWidthGeom(HPS hps, LONG lLineWidth) {
    return gpi::SetOne(hps, PRIM_LINE, LBB_GEOM_WIDTH, lLineWidth);
}
LONG APIENTRY GpiQueryLineWidthGeom(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_GEOM_WIDTH, LINEWIDTHGEOM_ERROR);
}
BOOL APIENTRY GpiSetLineEnd(HPS hps, LONG lLineEnd) {
    return gpi::SetOne(hps, PRIM_LINE, LBB_END, lLineEnd);
}
LONG APIENTRY GpiQueryLineEnd(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_END, LINEEND_ERROR);
}
BOOL APIENTRY GpiSetLineJoin(HPS hps, LONG lLineJoin) {
    return gpi::SetOne(hps, PRIM_LINE, LBB_JOIN, lLineJoin);
}
LONG APIENTRY GpiQueryLineJoin(HPS hps) {
    return gpi::QueryLong(hps, PRIM_LINE, LBB_JOIN, LINEJOIN_ERROR);
}

BOOL APIENTRY GpiSetPattern(HPS hps, LONG lPatternSymbol) {
    // Judged against the pattern set now in force, so a caller changing both selects the set
    // first, or passes both to GpiSetAttrs.
    return gpi::SetOne(hps, PRIM_AREA, ABB_SYMBOL, lPatternSymbol);
}
LONG APIENTRY GpiQueryPattern(HPS hps) {
    return gpi::QueryLong(hps, PRIM_AREA, ABB_SYMBOL, PATSYM_ERROR);
}
BOOL APIENTRY GpiSetPatternSet(HPS hps, LONG lSet) {
    // Changes only the set; the stored symbol keeps its number and is not checked again.
    return gpi::SetOne(hps, PRIM_AREA, ABB_SET, lSet);
}
LONG APIENTRY GpiQueryPatternSet(HPS hps) {
    return gpi::QueryLong(hps, PRIM_AREA, ABB_SET, LCID_ERROR);
}
BOOL APIENTRY GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint) {
    return gpi::SetPair(hps, PRIM_AREA, ABB_REF_POINT, pptlRefPoint);
}
BOOL APIENTRY GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint) {
    return gpi::QueryPair(hps, PRIM_AREA, ABB_REF_POINT, pptlRefPoint);
}

BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint) {
    return gpi::SetState(hps, pptlPoint, &gpi::Attributes::position);
}
BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint) {
    return gpi::QueryState(hps, pptlPoint, &gpi::Attributes::position);
}
BOOL APIENTRY GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams) {
    return gpi::SetState(hps, parcpArcParams, &gpi::Attributes::arc);
}
BOOL APIENTRY GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams) {
    return gpi::QueryState(hps, parcpArcParams, &gpi::Attributes::arc);
}

BOOL APIENTRY GpiSetMarker(HPS hps, LONG lSymbol) {
    // As with patterns, the marker set in force decides which symbols are valid and whether 0
    // means the default.
    return gpi::SetOne(hps, PRIM_MARKER, MBB_SYMBOL, lSymbol);
}
LONG APIENTRY GpiQueryMarker(HPS hps) {
    return gpi::QueryLong(hps, PRIM_MARKER, MBB_SYMBOL, MARKSYM_ERROR);
}
BOOL APIENTRY GpiSetMarkerSet(HPS hps, LONG lSet) {
    return gpi::SetOne(hps, PRIM_MARKER, MBB_SET, lSet);
}
LONG APIENTRY GpiQueryMarkerSet(HPS hps) {
    return gpi::QueryLong(hps, PRIM_MARKER, MBB_SET, LCID_ERROR);
}
BOOL APIENTRY GpiSetMarkerBox(HPS hps, PSIZEF psizfxBox) {
    return gpi::SetPair(hps, PRIM_MARKER, MBB_BOX, psizfxBox);
}
BOOL APIENTRY GpiQueryMarkerBox(HPS hps, PSIZEF psizfxBox) {
    return gpi::QueryPair(hps, PRIM_MARKER, MBB_BOX, psizfxBox);
}

BOOL APIENTRY GpiSetCharSet(HPS hps, LONG llcid) {
    return gpi::SetOne(hps, PRIM_CHAR, CBB_SET, llcid);
}
LONG APIENTRY GpiQueryCharSet(HPS hps) {
    return gpi::QueryLong(hps, PRIM_CHAR, CBB_SET, LCID_ERROR);
}
BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox) {
    return gpi::SetPair(hps, PRIM_CHAR, CBB_BOX, psizfxBox);
}
BOOL APIENTRY GpiQueryCharBox(HPS hps, PSIZEF psizfxSize) {
    return gpi::QueryPair(hps, PRIM_CHAR, CBB_BOX, psizfxSize);
}
BOOL APIENTRY GpiSetCharAngle(HPS hps, PGRADIENTL pgradlAngle) {
    // A gradient of (0, 0) is stored as (1, 0), and GpiQueryCharAngle then answers (1, 0).
    return gpi::SetPair(hps, PRIM_CHAR, CBB_ANGLE, pgradlAngle);
}
BOOL APIENTRY GpiQueryCharAngle(HPS hps, PGRADIENTL pgradlAngle) {
    return gpi::QueryPair(hps, PRIM_CHAR, CBB_ANGLE, pgradlAngle);
}
BOOL APIENTRY GpiSetCharShear(HPS hps, PPOINTL pptlAngle) {
    return gpi::SetPair(hps, PRIM_CHAR, CBB_SHEAR, pptlAngle);
}
BOOL APIENTRY GpiQueryCharShear(HPS hps, PPOINTL pptlShear) {
    return gpi::QueryPair(hps, PRIM_CHAR, CBB_SHEAR, pptlShear);
}
BOOL APIENTRY GpiSetCharDirection(HPS hps, LONG lDirection) {
    return gpi::SetOne(hps, PRIM_CHAR, CBB_DIRECTION, lDirection);
}
LONG APIENTRY GpiQueryCharDirection(HPS hps) {
    return gpi::QueryLong(hps, PRIM_CHAR, CBB_DIRECTION, CHDIRN_ERROR);
}
BOOL APIENTRY GpiSetCharMode(HPS hps, LONG lMode) {
    return gpi::SetOne(hps, PRIM_CHAR, CBB_MODE, lMode);
}
LONG APIENTRY GpiQueryCharMode(HPS hps) {
    return gpi::QueryLong(hps, PRIM_CHAR, CBB_MODE, CM_ERROR);
}

// lHoriz a TA_ horizontal value (or 0), lVert a vertical one (or 0).
BOOL APIENTRY GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    // Each argument must keep to its own byte. Otherwise a horizontal value of 0x0200 would slip
    // into the vertical half when the two are joined below.
    if ((lHoriz & ~0xFF) != 0 || (lVert & ~0xFF00) != 0)
        return gpi::Refuse(PMERR_INV_OR_INCOMPAT_OPTIONS, FALSE);
    return gpi::SetOne(hps, PRIM_CHAR, CBB_TEXT_ALIGN, lHoriz | lVert);
}
BOOL APIENTRY GpiQueryTextAlignment(HPS hps, PLONG plHoriz, PLONG plVert) {
    if (!gpi::LivePresSpace(hps)) return FALSE;
    if (!plHoriz || !plVert) return gpi::Refuse(PMERR_INVALID_PARAMETERS, FALSE);
    gpi::Value value;
    // Both halves come from one read, so they belong to the same setting. TextAlign fills in a
    // zero half before storing, so after GpiSetTextAlignment(hps, 0, 0) this answers the two
    // normal alignments, not zeros.
    if (!gpi::QueryOne(hps, PRIM_CHAR, CBB_TEXT_ALIGN, value)) return FALSE;
    *plHoriz = value.v[0] & 0xFF;
    *plVert = value.v[0] & 0xFF00;
    return TRUE;
}
BOOL APIENTRY GpiSetCharExtra(HPS hps, FIXED Extra) {
    // Any value is taken, negative ones included, as the table entry uses the check that accepts
    // everything.
    return gpi::SetOne(hps, PRIM_CHAR, CBB_EXTRA, Extra);
}
BOOL APIENTRY GpiQueryCharExtra(HPS hps, PFIXED Extra) {
    return gpi::QueryFixed(hps, CBB_EXTRA, Extra);
}
BOOL APIENTRY GpiSetCharBreakExtra(HPS hps, FIXED BreakExtra) {
    return gpi::SetOne(hps, PRIM_CHAR, CBB_BREAK_EXTRA, BreakExtra);
}
BOOL APIENTRY GpiQueryCharBreakExtra(HPS hps, PFIXED BreakExtra) {
    return gpi::QueryFixed(hps, CBB_BREAK_EXTRA, BreakExtra);
}
