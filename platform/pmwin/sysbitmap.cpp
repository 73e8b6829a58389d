// The system bitmaps (WinGetSysBitmap): small images in the classic look,
// each drawn once per process into 24-bit bits; every call makes a new
// bitmap of them that the caller deletes.
//
// Sizes: title-bar buttons (system menu, minimise, maximise, restore and
// their pressed forms) 20 x 20; scroll-bar arrows and their pressed and
// disabled forms, the combination box's button, the size box and the
// small drive, file, folder and program images 16 x 16; the menu check
// mark 9 x 9 and the cascade arrow 8 x 9; tree plus and minus 9 x 9; the
// button corners 8 x 8 (a quarter each); the check boxes 52 x 39, a grid
// of 13 x 13 cells: from the top, check boxes, radio buttons and
// three-state boxes; from the left, off, on, pressed off, pressed on (a
// three-state box shows its third state when on).
#include <os2/pmgpi.h>

#include <array>
#include <cairo.h>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "common/immortal.h"
#include "internal.h"

namespace tsr::win {
namespace {

// The classic colours.
constexpr uint32_t kFace = 0xCCCCCC, kLight = 0xFFFFFF, kShadow = 0x808080, kBlack = 0x000000,
                   kWhite = 0xFFFFFF, kFolder = 0xE8C048, kTitle = 0x000080, kLamp = 0x00C000;

void Colour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// Fills the pels x..x+cx-1, y..y+cy-1 (from the top-left).
void Box(cairo_t* cr, double x, double y, double cx, double cy, uint32_t rgb) {
    Colour(cr, rgb);
    cairo_rectangle(cr, x, y, cx, cy);
    cairo_fill(cr);
}

// The outline of the pels x..x+cx-1, y..y+cy-1.
void Frame(cairo_t* cr, double x, double y, double cx, double cy, uint32_t rgb) {
    Box(cr, x, y, cx, 1, rgb);
    Box(cr, x, y + cy - 1, cx, 1, rgb);
    Box(cr, x, y, 1, cy, rgb);
    Box(cr, x + cx - 1, y, 1, cy, rgb);
}

// A button's face and edges in a cx x cy image, raised or pressed.
void Button(cairo_t* cr, int cx, int cy, bool pressed) {
    Box(cr, 0, 0, cx, cy, kFace);
    uint32_t topLeft = pressed ? kShadow : kLight, bottomRight = pressed ? kLight : kShadow;
    Box(cr, 0, 0, cx, 1, topLeft);
    Box(cr, 0, 0, 1, cy, topLeft);
    Box(cr, 0, cy - 1, cx, 1, kBlack);
    Box(cr, cx - 1, 0, 1, cy, kBlack);
    Box(cr, 1, cy - 2, cx - 2, 1, bottomRight);
    Box(cr, cx - 2, 1, 1, cy - 2, bottomRight);
}

// A filled triangle of the given corners.
void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2,
              uint32_t rgb) {
    Colour(cr, rgb);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

enum class Direction { Up, Down, Left, Right };
enum class State { Normal, Pressed, Disabled };

// An arrow pointing dir in the middle of a size x size image, its tip
// offset from the centre by shift pels.
void Arrow(cairo_t* cr, int size, Direction dir, double shift, uint32_t rgb) {
    const double c = size / 2.0 + shift, r = size / 4.0 + 0.5;
    switch (dir) {
        case Direction::Up:
            Triangle(cr, c - r, c + r / 2, c + r, c + r / 2, c, c - r / 2, rgb);
            break;
        case Direction::Down:
            Triangle(cr, c - r, c - r / 2, c + r, c - r / 2, c, c + r / 2, rgb);
            break;
        case Direction::Left:
            Triangle(cr, c + r / 2, c - r, c + r / 2, c + r, c - r / 2, c, rgb);
            break;
        case Direction::Right:
            Triangle(cr, c - r / 2, c - r, c - r / 2, c + r, c + r / 2, c, rgb);
            break;
    }
}

void ScrollArrow(cairo_t* cr, int size, Direction dir, State state) {
    Button(cr, size, size, state == State::Pressed);
    if (state == State::Disabled) {
        Arrow(cr, size, dir, 1, kLight);
        Arrow(cr, size, dir, 0, kShadow);
    } else {
        Arrow(cr, size, dir, state == State::Pressed ? 1 : 0, kBlack);
    }
}

// Title-bar buttons: what each shows on its face.
enum class Face { SystemMenu, ChildSystemMenu, Minimise, Maximise, Restore };

void TitleButton(cairo_t* cr, int size, Face face, bool pressed) {
    Button(cr, size, size, pressed);
    const double o = pressed ? 1 : 0;
    switch (face) {
        case Face::SystemMenu:
            Box(cr, 4 + o, 8 + o, size - 9, 3, kWhite);
            Frame(cr, 3 + o, 7 + o, size - 7, 5, kBlack);
            break;
        case Face::ChildSystemMenu:
            Box(cr, 7 + o, 8 + o, size - 15, 3, kWhite);
            Frame(cr, 6 + o, 7 + o, size - 13, 5, kBlack);
            break;
        case Face::Minimise:
            Box(cr, 8 + o, 8 + o, 4, 4, kBlack);
            break;
        case Face::Maximise:
            Frame(cr, 4 + o, 4 + o, size - 9, size - 9, kBlack);
            Box(cr, 4 + o, 5 + o, size - 9, 1, kBlack);
            break;
        case Face::Restore:
            Frame(cr, 7 + o, 4 + o, 9, 8, kBlack);
            Box(cr, 4 + o, 8 + o, 9, 8, kFace);
            Frame(cr, 4 + o, 8 + o, 9, 8, kBlack);
            break;
    }
}

void MenuCheck(cairo_t* cr) {
    Box(cr, 0, 0, 9, 9, kFace);
    Colour(cr, kBlack);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 1, 4);
    cairo_line_to(cr, 3.5, 7);
    cairo_line_to(cr, 8, 1);
    cairo_stroke(cr);
}

// One 13 x 13 cell of the check boxes at (x, y): kind 0 check box, 1
// radio button, 2 three-state box.
void CheckCell(cairo_t* cr, int x, int y, int kind, bool on, bool pressed) {
    const uint32_t inside = pressed ? kFace : kWhite;
    if (kind == 1) {
        Colour(cr, inside);
        cairo_arc(cr, x + 6.5, y + 6.5, 5.5, 0, 6.2832);
        cairo_fill(cr);
        Colour(cr, kShadow);
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, x + 6.5, y + 6.5, 5.5, 0, 6.2832);
        cairo_stroke(cr);
        if (on) {
            Colour(cr, kBlack);
            cairo_arc(cr, x + 6.5, y + 6.5, 2.5, 0, 6.2832);
            cairo_fill(cr);
        }
        return;
    }
    Box(cr, x, y, 13, 13, inside);
    Frame(cr, x, y, 13, 13, kShadow);
    Frame(cr, x + 1, y + 1, 11, 11, kBlack);
    if (!on) return;
    if (kind == 2) {  // the third state: a grey middle
        Box(cr, x + 3, y + 3, 7, 7, kShadow);
        return;
    }
    Colour(cr, kBlack);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x + 3, y + 6);
    cairo_line_to(cr, x + 5.5, y + 9);
    cairo_line_to(cr, x + 10, y + 3);
    cairo_stroke(cr);
}

void CheckBoxes(cairo_t* cr) {
    for (int kind = 0; kind < 3; ++kind)
        for (int column = 0; column < 4; ++column)
            CheckCell(cr, column * 13, kind * 13, kind, column % 2 == 1, column >= 2);
}

void ButtonCorners(cairo_t* cr) {
    Box(cr, 0, 0, 8, 8, kFace);
    Box(cr, 0, 0, 4, 1, kLight);
    Box(cr, 0, 0, 1, 4, kLight);
    Box(cr, 4, 7, 4, 1, kBlack);
    Box(cr, 7, 4, 1, 4, kBlack);
}

void TreeBox(cairo_t* cr, bool plus) {
    Box(cr, 0, 0, 9, 9, kWhite);
    Frame(cr, 0, 0, 9, 9, kShadow);
    Box(cr, 2, 4, 5, 1, kBlack);
    if (plus) Box(cr, 4, 2, 1, 5, kBlack);
}

void SizeBox(cairo_t* cr) {
    Box(cr, 0, 0, 16, 16, kFace);
    for (int line = 0; line < 3; ++line) {
        const double at = 4 + 4 * line;
        for (int i = 0; i < 2; ++i) {
            Colour(cr, i == 0 ? kLight : kShadow);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, at + i, 16);
            cairo_line_to(cr, 16, at + i);
            cairo_stroke(cr);
        }
    }
}

void ComboDown(cairo_t* cr) {
    Button(cr, 16, 16, false);
    Triangle(cr, 4, 6, 12, 6, 8, 10, kBlack);
    Box(cr, 4, 11, 8, 1, kBlack);
}

void MenuAttached(cairo_t* cr) {
    Box(cr, 0, 0, 8, 9, kFace);
    Triangle(cr, 2, 1, 2, 8, 6, 4.5, kBlack);
}

void Drive(cairo_t* cr) {
    Box(cr, 0, 0, 16, 16, kWhite);
    Box(cr, 1, 5, 14, 7, kFace);
    Frame(cr, 1, 5, 14, 7, kBlack);
    Box(cr, 3, 9, 2, 1, kLamp);
    Box(cr, 8, 7, 5, 1, kShadow);
}

void File(cairo_t* cr) {
    Box(cr, 0, 0, 16, 16, kWhite);
    Frame(cr, 3, 1, 10, 14, kBlack);
    Triangle(cr, 9, 1, 13, 1, 13, 5, kWhite);
    Box(cr, 9, 1, 1, 5, kBlack);
    Box(cr, 9, 5, 4, 1, kBlack);
    for (int line = 0; line < 3; ++line) Box(cr, 5, 8 + 2 * line, 6, 1, kShadow);
}

void Folder(cairo_t* cr) {
    Box(cr, 0, 0, 16, 16, kWhite);
    Box(cr, 1, 3, 6, 2, kFolder);
    Box(cr, 1, 5, 14, 9, kFolder);
    Frame(cr, 1, 5, 14, 9, kBlack);
}

void Program(cairo_t* cr) {
    Box(cr, 0, 0, 16, 16, kWhite);
    Box(cr, 1, 2, 14, 12, kWhite);
    Box(cr, 1, 2, 14, 3, kTitle);
    Frame(cr, 1, 2, 14, 12, kBlack);
}

// One system bitmap: its size and how it is drawn (cairo in pels from the
// top-left).
struct Design {
    int cx, cy;
    void (*draw)(cairo_t* cr);
};

template <Face F, bool Pressed>
void TitleOf(cairo_t* cr) {
    TitleButton(cr, 20, F, Pressed);
}
template <Direction D, State S>
void ArrowOf(cairo_t* cr) {
    ScrollArrow(cr, 16, D, S);
}

bool DesignOf(ULONG ibm, Design& out) {
    static const std::map<ULONG, Design> kDesigns = {
        {SBMP_OLD_SYSMENU, {20, 20, TitleOf<Face::SystemMenu, false>}},
        {SBMP_OLD_SBUPARROW, {16, 16, ArrowOf<Direction::Up, State::Normal>}},
        {SBMP_OLD_SBDNARROW, {16, 16, ArrowOf<Direction::Down, State::Normal>}},
        {SBMP_OLD_SBRGARROW, {16, 16, ArrowOf<Direction::Right, State::Normal>}},
        {SBMP_OLD_SBLFARROW, {16, 16, ArrowOf<Direction::Left, State::Normal>}},
        {SBMP_MENUCHECK, {9, 9, MenuCheck}},
        {SBMP_OLD_CHECKBOXES, {52, 39, CheckBoxes}},
        {SBMP_BTNCORNERS, {8, 8, ButtonCorners}},
        {SBMP_OLD_MINBUTTON, {20, 20, TitleOf<Face::Minimise, false>}},
        {SBMP_OLD_MAXBUTTON, {20, 20, TitleOf<Face::Maximise, false>}},
        {SBMP_OLD_RESTOREBUTTON, {20, 20, TitleOf<Face::Restore, false>}},
        {SBMP_OLD_CHILDSYSMENU, {20, 20, TitleOf<Face::ChildSystemMenu, false>}},
        {SBMP_DRIVE, {16, 16, Drive}},
        {SBMP_FILE, {16, 16, File}},
        {SBMP_FOLDER, {16, 16, Folder}},
        {SBMP_TREEPLUS, {9, 9, [](cairo_t* cr) { TreeBox(cr, true); }}},
        {SBMP_TREEMINUS, {9, 9, [](cairo_t* cr) { TreeBox(cr, false); }}},
        {SBMP_PROGRAM, {16, 16, Program}},
        {SBMP_MENUATTACHED, {8, 9, MenuAttached}},
        {SBMP_SIZEBOX, {16, 16, SizeBox}},
        {SBMP_SYSMENU, {20, 20, TitleOf<Face::SystemMenu, false>}},
        {SBMP_MINBUTTON, {20, 20, TitleOf<Face::Minimise, false>}},
        {SBMP_MAXBUTTON, {20, 20, TitleOf<Face::Maximise, false>}},
        {SBMP_RESTOREBUTTON, {20, 20, TitleOf<Face::Restore, false>}},
        {SBMP_CHILDSYSMENU, {20, 20, TitleOf<Face::ChildSystemMenu, false>}},
        {SBMP_SYSMENUDEP, {20, 20, TitleOf<Face::SystemMenu, true>}},
        {SBMP_MINBUTTONDEP, {20, 20, TitleOf<Face::Minimise, true>}},
        {SBMP_MAXBUTTONDEP, {20, 20, TitleOf<Face::Maximise, true>}},
        {SBMP_RESTOREBUTTONDEP, {20, 20, TitleOf<Face::Restore, true>}},
        {SBMP_CHILDSYSMENUDEP, {20, 20, TitleOf<Face::ChildSystemMenu, true>}},
        {SBMP_SBUPARROW, {16, 16, ArrowOf<Direction::Up, State::Normal>}},
        {SBMP_SBDNARROW, {16, 16, ArrowOf<Direction::Down, State::Normal>}},
        {SBMP_SBLFARROW, {16, 16, ArrowOf<Direction::Left, State::Normal>}},
        {SBMP_SBRGARROW, {16, 16, ArrowOf<Direction::Right, State::Normal>}},
        {SBMP_SBUPARROWDEP, {16, 16, ArrowOf<Direction::Up, State::Pressed>}},
        {SBMP_SBDNARROWDEP, {16, 16, ArrowOf<Direction::Down, State::Pressed>}},
        {SBMP_SBLFARROWDEP, {16, 16, ArrowOf<Direction::Left, State::Pressed>}},
        {SBMP_SBRGARROWDEP, {16, 16, ArrowOf<Direction::Right, State::Pressed>}},
        {SBMP_SBUPARROWDIS, {16, 16, ArrowOf<Direction::Up, State::Disabled>}},
        {SBMP_SBDNARROWDIS, {16, 16, ArrowOf<Direction::Down, State::Disabled>}},
        {SBMP_SBLFARROWDIS, {16, 16, ArrowOf<Direction::Left, State::Disabled>}},
        {SBMP_SBRGARROWDIS, {16, 16, ArrowOf<Direction::Right, State::Disabled>}},
        {SBMP_COMBODOWN, {16, 16, ComboDown}},
        {SBMP_CHECKBOXES, {52, 39, CheckBoxes}},
    };
    auto found = kDesigns.find(ibm);
    if (found == kDesigns.end()) return false;
    out = found->second;
    return true;
}

// A design drawn into 24-bit bits, rows from the bottom; empty out of
// memory.
std::vector<uint8_t> Draw(const Design& design) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, design.cx, design.cy);
    cairo_t* cr = cairo_create(image);
    std::vector<uint8_t> bits;
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        design.draw(cr);
        cairo_surface_flush(image);
        const size_t row = (size_t(design.cx) * 3 + 3) / 4 * 4;
        bits.assign(row * design.cy, 0);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < design.cy; ++y) {
            const unsigned char* from = data + size_t(design.cy - 1 - y) * stride;
            uint8_t* to = bits.data() + size_t(y) * row;
            for (int x = 0; x < design.cx; ++x) {
                uint32_t pel;
                std::memcpy(&pel, from + 4 * x, 4);
                to[3 * x] = uint8_t(pel);
                to[3 * x + 1] = uint8_t(pel >> 8);
                to[3 * x + 2] = uint8_t(pel >> 16);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    return bits;
}

// The bits of each system bitmap (by its SBMP_ number), drawn at its
// first use.
struct Drawn {
    std::mutex lock;
    std::array<std::vector<uint8_t>, SBMP_CHECKBOXES + 1> bits;
};
constinit Immortal<Drawn> drawn;

// The bits of design ibm; empty out of memory.
std::vector<uint8_t> BitsOf(ULONG ibm, const Design& design) {
    std::lock_guard<std::mutex> hold(drawn->lock);
    std::vector<uint8_t>& bits = drawn->bits[ibm];
    if (bits.empty()) bits = Draw(design);
    return bits;
}

// A new 24-bit bitmap of the design's bits, made on a space of the
// screen; 0 on failure (recorded).
HBITMAP NewBitmap(const Design& design, std::vector<uint8_t>& bits) {
    BITMAPINFO2 info{};
    info.cbFix = sizeof(BITMAPINFOHEADER2);
    info.cx = ULONG(design.cx);
    info.cy = ULONG(design.cy);
    info.cPlanes = 1;
    info.cBitCount = 24;
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    if (!hps) return 0;
    HBITMAP hbm = GpiCreateBitmap(hps, reinterpret_cast<PBITMAPINFOHEADER2>(&info), CBM_INIT,
                                  bits.data(), &info);
    WinReleasePS(hps);
    return hbm;
}

}  // namespace
}  // namespace tsr::win

extern "C" HBITMAP APIENTRY WinGetSysBitmap(HWND hwndDesktop, ULONG ibm) {
    using namespace tsr::win;
    if (hwndDesktop != HWND_DESKTOP) {
        tsr::pm::RecordError(PMERR_INVALID_HWND);
        return 0;
    }
    Design design;
    if (!DesignOf(ibm, design)) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return 0;
    }
    try {
        std::vector<uint8_t> bits = BitsOf(ibm, design);
        if (bits.empty()) {
            tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return 0;
        }
        return NewBitmap(design, bits);
    } catch (const std::bad_alloc&) {
        tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return 0;
    }
}
