// Text: strings of the current font laid out along the baseline in world
// coordinates, drawn with the character attributes, measured.
//
// A string is laid out in its frame: x along the baseline, y up the
// (sheared) characters.  For an outline font frame units are world units
// and the em is the character box; a fixed-size font is laid out in device
// pels, upright, at its own size whatever the box, angle and shear.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fontcache.h"
#include "internal.h"

namespace tsr::gpi {
namespace {

// The longest string a call takes.
constexpr LONG kMaxChars = 32767;

double FromFixed(FIXED value) { return value / 65536.0; }

LONG RoundToLong(double v) {
    return static_cast<LONG>(std::clamp(std::round(v), -2147483647.0, 2147483647.0));
}

double Length(double x, double y) { return std::hypot(x, y); }

// The linear part of m applied to a vector.
PointD Linear(const Matrix& m, PointD v) { return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y}; }

struct Options {
    ULONG flags = 0;                   // CHS_
    const RECTL* rect = nullptr;       // world coordinates, for CHS_OPAQUE and CHS_CLIP
    const LONG* increments = nullptr;  // CHS_VECTOR
};

// One string laid out.
struct Layout {
    RealFont font;
    FONTMETRICS metrics{};  // frame units
    bool outline = true;
    Matrix frame;             // frame to device; e, f the start on the device
    Matrix frameToWorld;      // frame vectors to world vectors
    double emX = 0, emY = 0;  // the em in frame units
    double toFrame = 1;       // world lengths along the baseline to frame units
    std::vector<unsigned long> glyphs;
    std::vector<double> advances;  // of each glyph along the baseline, frame units
    std::vector<PointD> at;  // frame positions of the characters, then the concatenation point
    double left = 0, right = 0, top = 0, bottom = 0;  // the text box in frame units

    PointD Device(PointD p) const { return frame.Apply(p); }
    PointD WorldOffset(PointD p) const { return Linear(frameToWorld, p); }
};

// The frame of the current font's characters on ps, starting at start.
bool MakeFrame(const PresSpace& ps, POINTL start, Layout& layout) {
    const Matrix world = WorldToDevice(ps);
    Matrix deviceToWorld;
    if (!world.Invert(deviceToWorld)) return Refuse(PMERR_INV_MATRIX_ELEMENT, false);
    const PointD origin = world.Apply({double(start.x), double(start.y)});
    const FONTMETRICS& nominal = layout.font.font->metrics;
    const CHARBUNDLE& chars = ps.attrs.chars;
    layout.outline = layout.font.font->outline;
    if (!layout.outline) {
        // Device pels, upright, from the start's pel.
        layout.frame = Matrix{1, 0, 0, 1, std::round(origin.x), std::round(origin.y)};
        layout.frameToWorld = deviceToWorld;
        layout.frameToWorld.e = layout.frameToWorld.f = 0;
        layout.emX = nominal.lEmInc;
        layout.emY = nominal.lEmHeight;
        layout.toFrame = Length(world.a, world.b);
        layout.metrics = MetricsAtBox(layout.font, 0, 0);
        return true;
    }
    double boxX = FromFixed(chars.sizfxCell.cx), boxY = FromFixed(chars.sizfxCell.cy);
    if (boxX == 0 || boxY == 0) {
        // The nominal size on the device.
        boxX = nominal.lEmInc / std::max(Length(world.a, world.b), 1e-9);
        boxY = nominal.lEmHeight / std::max(Length(world.c, world.d), 1e-9);
    }
    double ux = chars.ptlAngle.x, uy = chars.ptlAngle.y;
    if (ux == 0 && uy == 0) ux = 1;
    const double norm = Length(ux, uy);
    ux /= norm;
    uy /= norm;
    const double shear = chars.ptlShear.y != 0 ? double(chars.ptlShear.x) / chars.ptlShear.y : 0;
    // Frame x along the baseline, frame y up the sheared characters.
    layout.frameToWorld = Matrix{ux, uy, shear * ux - uy, shear * uy + ux, 0, 0};
    Matrix linear = world;
    linear.e = linear.f = 0;
    layout.frame = layout.frameToWorld.Then(linear);
    layout.frame.e = origin.x;
    layout.frame.f = origin.y;
    layout.emX = boxX;
    layout.emY = boxY;
    layout.toFrame = 1;
    layout.metrics = MetricsAtBox(layout.font, boxX, boxY);
    return true;
}

// The cairo font matrix of a layout: the glyph space (y down, one em) to
// the device (y up).
cairo_matrix_t FontMatrix(const Layout& layout) {
    const Matrix& f = layout.frame;
    cairo_matrix_t m;
    cairo_matrix_init(&m, layout.emX * f.a, layout.emX * f.b, -layout.emY * f.c, -layout.emY * f.d,
                      0, 0);
    return m;
}

// A scaled font of a layout, destroyed with its owner.
class ScaledFont {
public:
    ScaledFont(const Layout& layout, bool antialias) {
        cairo_font_face_t* face = CairoFace(*layout.font.face, layout.font.simulate);
        if (!face) return;
        const cairo_matrix_t matrix = FontMatrix(layout);
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, 0);  // a canvas's device space
        options_ = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options_,
                                         antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        font_ = cairo_scaled_font_create(face, &matrix, &flip, options_);
        if (cairo_scaled_font_status(font_) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(font_);
            font_ = nullptr;
        }
    }
    ~ScaledFont() {
        if (font_) cairo_scaled_font_destroy(font_);
        if (options_) cairo_font_options_destroy(options_);
    }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

    cairo_scaled_font_t* Get() const { return font_; }

private:
    cairo_font_options_t* options_ = nullptr;
    cairo_scaled_font_t* font_ = nullptr;
};

// The glyph of one byte: its code page's character, a symbol font's own
// code, or the default character.
FT_UInt GlyphOf(FT_Face face, const char32_t* codePage, unsigned char byte) {
    FT_UInt glyph = codePage[byte] ? FT_Get_Char_Index(face, codePage[byte]) : 0;
    if (glyph == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        glyph = FT_Get_Char_Index(face, 0xF000 + byte);
    return glyph ? glyph : FT_Get_Char_Index(face, '?');
}

// The glyphs and advances (frame units, rounded as the platform's widths
// are) of the bytes of a string.
bool ReadGlyphs(const PresSpace& ps, Layout& layout, const unsigned char* text, LONG count) {
    ScaledFont scaled(layout, false);
    if (!scaled.Get()) return Refuse(PMERR_FONT_NOT_LOADED, false);
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled.Get());
    if (!face) return Refuse(PMERR_FONT_NOT_LOADED, false);
    ULONG codePage = layout.font.codePage ? layout.font.codePage : ps.codePage;
    const char32_t* table =
        layout.font.font->symbol ? SymbolSetToUnicode() : CodePageToUnicode(codePage);
    if (!table) table = CodePageToUnicode(kFontCodePage);
    bool ok = table != nullptr;
    const double em = face->units_per_EM ? face->units_per_EM : 2048;
    for (LONG i = 0; ok && i < count; ++i) {
        FT_UInt glyph = GlyphOf(face, table, text[i]);
        FT_Fixed advance = 0;
        FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
        layout.glyphs.push_back(glyph);
        layout.advances.push_back(std::round(advance / em * layout.emX));
    }
    cairo_ft_scaled_font_unlock_face(scaled.Get());
    return ok || Refuse(PMERR_FONT_NOT_LOADED, false);
}

// Moves a laid out string so that the point of its text box that the text
// alignment names is at the start.  The normal alignment depends on the
// direction: the left (right to left: the right, vertical: the centre) and
// the baseline (top to bottom: the top, bottom to top: the bottom).
void Align(const CHARBUNDLE& chars, Layout& layout) {
    const bool vertical =
        chars.usDirection == CHDIRN_TOPBOTTOM || chars.usDirection == CHDIRN_BOTTOMTOP;
    LONG horiz = chars.usTextAlign & 0xFF, vert = chars.usTextAlign & 0xFF00;
    if (horiz == 0 || horiz == TA_NORMAL_HORIZ || horiz == TA_STANDARD_HORIZ)
        horiz = vertical ? TA_CENTER : chars.usDirection == CHDIRN_RIGHTLEFT ? TA_RIGHT : TA_LEFT;
    if (vert == 0 || vert == TA_NORMAL_VERT || vert == TA_STANDARD_VERT)
        vert = chars.usDirection == CHDIRN_TOPBOTTOM   ? TA_TOP
               : chars.usDirection == CHDIRN_BOTTOMTOP ? TA_BOTTOM
                                                       : TA_BASE;
    const double dx = horiz == TA_CENTER  ? -(layout.left + layout.right) / 2
                      : horiz == TA_RIGHT ? -layout.right
                                          : -layout.left;
    const double dy = vert == TA_TOP      ? -layout.top
                      : vert == TA_HALF   ? -(layout.top + layout.bottom) / 2
                      : vert == TA_BOTTOM ? -layout.bottom
                                          : 0;
    for (PointD& p : layout.at) p = {p.x + dx, p.y + dy};
    layout.left += dx;
    layout.right += dx;
    layout.top += dy;
    layout.bottom += dy;
}

// Lays out count bytes of text from start on ps with the character
// attributes; false with the error recorded.
bool LayOut(const PresSpace& ps, POINTL start, const unsigned char* text, LONG count,
            const Options& options, Layout& layout) {
    if (!CurrentFont(ps, layout.font) || !MakeFrame(ps, start, layout)) return false;
    if (!ReadGlyphs(ps, layout, text, count)) return false;
    const CHARBUNDLE& chars = ps.attrs.chars;
    const double extra = FromFixed(chars.fxExtra) * layout.toFrame;
    const double breakExtra = FromFixed(chars.fxBreakExtra) * layout.toFrame;
    const double ascent = layout.metrics.lMaxAscender, descent = layout.metrics.lMaxDescender;
    const double step = ascent + descent;
    const bool vertical =
        chars.usDirection == CHDIRN_TOPBOTTOM || chars.usDirection == CHDIRN_BOTTOMTOP;
    PointD pen{0, 0};
    layout.left = layout.right = 0;
    layout.top = ascent;
    layout.bottom = -descent;
    for (LONG i = 0; i < count; ++i) {
        double move = (options.flags & CHS_VECTOR) ? options.increments[i] * layout.toFrame
                      : vertical                   ? step
                                                   : layout.advances[i];
        move += extra + (text[i] == ' ' ? breakExtra : 0);
        switch (chars.usDirection) {
            case CHDIRN_RIGHTLEFT:
                pen.x -= move;
                layout.at.push_back(pen);
                break;
            case CHDIRN_TOPBOTTOM:
                layout.at.push_back(pen);
                pen.y -= move;
                break;
            case CHDIRN_BOTTOMTOP:
                layout.at.push_back(pen);
                pen.y += move;
                break;
            default:
                layout.at.push_back(pen);
                pen.x += move;
                break;
        }
        const PointD& p = layout.at.back();
        layout.left = std::min({layout.left, p.x, pen.x});
        layout.right = std::max({layout.right, p.x, pen.x});
        if (vertical) {
            layout.right = std::max(layout.right, double(layout.metrics.lMaxCharInc));
            layout.top = std::max(layout.top, p.y + ascent);
            layout.bottom = std::min(layout.bottom, p.y - descent);
        }
    }
    layout.at.push_back(pen);
    Align(chars, layout);
    return true;
}

bool ValidText(LONG count, const void* text) {
    if (count < 0 || count > kMaxChars) return Refuse(PMERR_INV_LENGTH_OR_COUNT, false);
    return count == 0 || text || Refuse(PMERR_INVALID_PARAMETERS, false);
}

// ---- Drawing ---------------------------------------------------------------------------------

// The device corners of a frame rectangle (or a world rectangle).
struct Quad {
    PointD p[4];
};

Quad FrameQuad(const Layout& layout, double left, double bottom, double right, double top) {
    return {{layout.Device({left, bottom}), layout.Device({right, bottom}),
             layout.Device({right, top}), layout.Device({left, top})}};
}

Quad WorldQuad(const PresSpace& ps, const RECTL& r) {
    const Matrix world = WorldToDevice(ps);
    auto at = [&world](LONG x, LONG y) { return world.Apply({double(x), double(y)}); };
    return {{at(r.xLeft, r.yBottom), at(r.xRight, r.yBottom), at(r.xRight, r.yTop),
             at(r.xLeft, r.yTop)}};
}

void AddQuad(cairo_t* cr, const Quad& q) {
    cairo_move_to(cr, q.p[0].x, q.p[0].y);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, q.p[i].x, q.p[i].y);
    cairo_close_path(cr);
}

BoxD Bounds(const Quad& q) {
    BoxD box{q.p[0], q.p[0]};
    for (const PointD& p : q.p) {
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
    return box;
}

// The glyphs at their device positions.
std::vector<cairo_glyph_t> DeviceGlyphs(const Layout& layout) {
    std::vector<cairo_glyph_t> glyphs;
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const PointD p = layout.Device(layout.at[i]);
        glyphs.push_back({layout.glyphs[i], p.x, p.y});
    }
    return glyphs;
}

void SetFont(cairo_t* cr, const ScaledFont& font) { cairo_set_scaled_font(cr, font.Get()); }

// Fills a quadrilateral with a colour, overpainting.
bool FillQuad(Canvas& canvas, const Ink& ink, ULONG rgb, const Quad& quad) {
    Ink solid = ink;
    solid.rgb = rgb;
    solid.mix = FM_OVERPAINT;
    const BoxD bounds = Bounds(quad);
    return PaintWith(
        canvas, solid,
        [&quad](cairo_t* cr) {
            AddQuad(cr, quad);
            cairo_fill(cr);
        },
        &bounds);
}

// The underscore and strikeout strokes, frame rectangles along the string.
void AddLines(const Layout& layout, ULONG flags, std::vector<Quad>& lines) {
    const FONTMETRICS& m = layout.metrics;
    const double size = std::max<LONG>(1, m.lUnderscoreSize);
    if ((flags & CHS_UNDERSCORE) || (layout.font.selection & FATTR_SEL_UNDERSCORE)) {
        const double y = -m.lUnderscorePosition;
        lines.push_back(FrameQuad(layout, layout.left, y - size / 2, layout.right, y + size / 2));
    }
    if ((flags & CHS_STRIKEOUT) || (layout.font.selection & FATTR_SEL_STRIKEOUT)) {
        const double y = m.lStrikeoutPosition, stroke = std::max<LONG>(1, m.lStrikeoutSize);
        lines.push_back(FrameQuad(layout, layout.left, y - stroke, layout.right, y));
    }
}

struct Drawing {
    const ScaledFont* font;
    const std::vector<cairo_glyph_t>* glyphs;
    const Quad* clip;  // CHS_CLIP's rectangle, or null
    bool antialias;
};

void CoverGlyphs(cairo_t* cr, const void* context) {
    const auto& d = *static_cast<const Drawing*>(context);
    if (d.clip) {
        AddQuad(cr, *d.clip);
        cairo_clip(cr);
    }
    SetFont(cr, *d.font);
    const auto* glyphs = d.glyphs->data();
    const int count = static_cast<int>(d.glyphs->size());
    if (d.antialias) {
        cairo_show_glyphs(cr, glyphs, count);
        return;
    }
    cairo_glyph_path(cr, glyphs, count);
    cairo_fill(cr);
}

bool DrawLayout(PresSpace& ps, const Layout& layout, const Options& options) {
    Canvas canvas(ps);
    if (!canvas.Ready()) return !canvas.Failed();
    const Ink ink = CharInk(ps);
    const Quad box = FrameQuad(layout, layout.left, layout.bottom, layout.right, layout.top);
    Quad rect{};
    if (options.rect) rect = WorldQuad(ps, *options.rect);
    bool ok = true;
    if (options.flags & CHS_OPAQUE) ok = FillQuad(canvas, ink, ink.backRgb, rect);
    if (ok && ink.backMix == BM_OVERPAINT) ok = FillQuad(canvas, ink, ink.backRgb, box);
    // Overpainted glyphs are drawn straight, antialiased; other mixes take
    // the pels covered by half or more.
    const bool antialias = ink.mix == FM_OVERPAINT;
    ScaledFont font(layout, antialias);
    if (!font.Get()) return Refuse(PMERR_FONT_NOT_LOADED, false);
    const std::vector<cairo_glyph_t> glyphs = DeviceGlyphs(layout);
    const Drawing drawing{&font, &glyphs, (options.flags & CHS_CLIP) ? &rect : nullptr, antialias};
    // Glyphs may reach past the text box (italics, accents): an em around it.
    BoxD bounds = Bounds(box);
    const double reach = std::max(layout.emX, layout.emY) * Length(layout.frame.a, layout.frame.b);
    bounds.low = {bounds.low.x - reach, bounds.low.y - reach};
    bounds.high = {bounds.high.x + reach, bounds.high.y + reach};
    if (ok && !glyphs.empty()) ok = Paint(canvas, ink, CoverGlyphs, &drawing, &bounds);
    std::vector<Quad> lines;
    AddLines(layout, options.flags, lines);
    for (const Quad& line : lines) {
        const BoxD lineBounds = Bounds(line);
        if (ok)
            ok = PaintWith(
                canvas, ink,
                [&](cairo_t* cr) {
                    if (drawing.clip) {
                        AddQuad(cr, rect);
                        cairo_clip(cr);
                    }
                    AddQuad(cr, line);
                    cairo_fill(cr);
                },
                &lineBounds);
    }
    return ok;
}

// In an open path a string adds its glyphs' outlines.
bool AddToPath(PresSpace& ps, const Layout& layout) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    ScaledFont font(layout, false);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && font.Get();
    if (ok) {
        // The font's device space is y up: so is this context's.
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, 0);
        cairo_set_matrix(cr, &flip);
        SetFont(cr, font);
        const std::vector<cairo_glyph_t> glyphs = DeviceGlyphs(layout);
        cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        cairo_path_t* path = cairo_copy_path(cr);
        ok = path->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; ok && i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO:
                    ps.path.shape.MoveTo({d[1].point.x, d[1].point.y});
                    break;
                case CAIRO_PATH_LINE_TO:
                    ps.path.shape.LineTo({d[1].point.x, d[1].point.y});
                    break;
                case CAIRO_PATH_CURVE_TO:
                    ps.path.shape.CurveTo({d[1].point.x, d[1].point.y},
                                          {d[2].point.x, d[2].point.y},
                                          {d[3].point.x, d[3].point.y});
                    break;
                case CAIRO_PATH_CLOSE_PATH:
                    ps.path.shape.Close();
                    break;
            }
        }
        cairo_path_destroy(path);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return ok || Refuse(PMERR_INSUFFICIENT_MEMORY, false);
}

POINTL WorldPoint(POINTL start, const Layout& layout, PointD frame) {
    const PointD offset = layout.WorldOffset(frame);
    return {RoundToLong(start.x + offset.x), RoundToLong(start.y + offset.y)};
}

// Draws a string at start (the current position when null) and moves the
// current position to its end unless CHS_LEAVEPOS.
LONG CharString(HPS hps, const POINTL* start, LONG count, const char* text,
                const Options& options) {
    if (!ValidText(count, text)) return GPI_ERROR;
    constexpr ULONG kOptions =
        CHS_OPAQUE | CHS_VECTOR | CHS_LEAVEPOS | CHS_CLIP | CHS_UNDERSCORE | CHS_STRIKEOUT;
    if (options.flags & ~kOptions) return Refuse(PMERR_INV_CHAR_POS_OPTIONS, GPI_ERROR);
    if (((options.flags & (CHS_OPAQUE | CHS_CLIP)) && !options.rect) ||
        ((options.flags & CHS_VECTOR) && count > 0 && !options.increments))
        return Refuse(PMERR_INVALID_PARAMETERS, GPI_ERROR);
    if (!FontCatalog()) return GPI_ERROR;
    return WithPresSpace(hps, GPI_ERROR, [&](PresSpace& ps) {
        try {
            if (start) ps.attrs.position = *start;
            const POINTL from = ps.attrs.position;
            Layout layout;
            const auto* bytes = reinterpret_cast<const unsigned char*>(text);
            if (!LayOut(ps, from, bytes, count, options, layout)) return GPI_ERROR;
            const bool drawn =
                ps.path.open ? AddToPath(ps, layout) : DrawLayout(ps, layout, options);
            if (!(options.flags & CHS_LEAVEPOS))
                ps.attrs.position = WorldPoint(from, layout, layout.at.back());
            return drawn ? GPI_OK : GPI_ERROR;
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_INSUFFICIENT_MEMORY, GPI_ERROR);
        }
    });
}

// Lays out a string at the current position for a query.
template <typename Answer>
BOOL QueryLayout(HPS hps, LONG count, const char* text, const Options& options, Answer answer) {
    if (!FontCatalog()) return FALSE;
    return WithPresSpace(hps, BOOL{FALSE}, [&](PresSpace& ps) {
        try {
            Layout layout;
            const auto* bytes = reinterpret_cast<const unsigned char*>(text);
            if (!LayOut(ps, ps.attrs.position, bytes, count, options, layout)) return BOOL{FALSE};
            answer(ps, layout);
            return BOOL{TRUE};
        } catch (const std::bad_alloc&) {
            return Refuse(PMERR_INSUFFICIENT_MEMORY, BOOL{FALSE});
        }
    });
}

}  // namespace
}  // namespace tsr::gpi

using namespace tsr;

LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString) {
    return gpi::CharString(hps, nullptr, lCount, reinterpret_cast<const char*>(pchString), {});
}

LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString) {
    if (!pptlPoint) return gpi::Refuse(PMERR_INVALID_PARAMETERS, GPI_ERROR);
    return gpi::CharString(hps, pptlPoint, lCount, reinterpret_cast<const char*>(pchString), {});
}

LONG APIENTRY GpiCharStringPos(HPS hps, PRECTL prclRect, ULONG flOptions, LONG lCount,
                               PCH pchString, PLONG alAdx) {
    return gpi::CharString(hps, nullptr, lCount, reinterpret_cast<const char*>(pchString),
                           {flOptions, prclRect, alAdx});
}

LONG APIENTRY GpiCharStringPosAt(HPS hps, PPOINTL pptlStart, PRECTL prclRect, ULONG flOptions,
                                 LONG lCount, PCH pchString, PLONG alAdx) {
    if (!pptlStart) return gpi::Refuse(PMERR_INVALID_PARAMETERS, GPI_ERROR);
    return gpi::CharString(hps, pptlStart, lCount, reinterpret_cast<const char*>(pchString),
                           {flOptions, prclRect, alAdx});
}

// The TXTBOX_ points (the first lCount2 of them), world coordinates relative
// to the start, turned with the baseline.
BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2,
                              PPOINTL aptlPoints) {
    if (!gpi::ValidText(lCount1, pchString)) return FALSE;
    if (lCount2 < 0) return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
    if (lCount2 > 0 && !aptlPoints) return gpi::Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    return gpi::QueryLayout(hps, lCount1, reinterpret_cast<const char*>(pchString), {},
                            [&](const gpi::PresSpace&, const gpi::Layout& layout) {
                                const gpi::PointD corners[TXTBOX_COUNT] = {
                                    {layout.left, layout.top},
                                    {layout.left, layout.bottom},
                                    {layout.right, layout.top},
                                    {layout.right, layout.bottom},
                                    layout.at.back()};
                                for (LONG i = 0; i < std::min<LONG>(lCount2, TXTBOX_COUNT); ++i)
                                    aptlPoints[i] = gpi::WorldPoint({0, 0}, layout, corners[i]);
                            });
}

// The start of each character and the end of the string, world
// coordinates, from the current position.
BOOL APIENTRY GpiQueryCharStringPos(HPS hps, ULONG flOptions, LONG lCount, PCH pchString,
                                    PLONG alXincrements, PPOINTL aptlPositions) {
    if (!gpi::ValidText(lCount, pchString)) return FALSE;
    if (flOptions & ~static_cast<ULONG>(CHS_VECTOR))
        return gpi::Refuse(PMERR_INV_CHAR_POS_OPTIONS, BOOL{FALSE});
    if (!aptlPositions || ((flOptions & CHS_VECTOR) && lCount > 0 && !alXincrements))
        return gpi::Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    return gpi::QueryLayout(
        hps, lCount, reinterpret_cast<const char*>(pchString), {flOptions, nullptr, alXincrements},
        [&](const gpi::PresSpace& ps, const gpi::Layout& layout) {
            for (size_t i = 0; i < layout.at.size(); ++i)
                aptlPositions[i] = gpi::WorldPoint(ps.attrs.position, layout, layout.at[i]);
        });
}

// The increments of lCount characters of the code page from lFirstChar, in
// world units along the baseline.
BOOL APIENTRY GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData) {
    if (lFirstChar < 0 || lCount < 0 || lFirstChar > 256 - lCount)
        return gpi::Refuse(PMERR_INV_LENGTH_OR_COUNT, BOOL{FALSE});
    if (lCount > 0 && !alData) return gpi::Refuse(PMERR_INVALID_PARAMETERS, BOOL{FALSE});
    char codes[256];
    for (LONG i = 0; i < lCount; ++i) codes[i] = static_cast<char>(lFirstChar + i);
    return gpi::QueryLayout(
        hps, lCount, codes, {}, [&](const gpi::PresSpace&, const gpi::Layout& layout) {
            for (LONG i = 0; i < lCount; ++i)
                alData[i] = gpi::RoundToLong(layout.advances[i] / layout.toFrame);
        });
}
