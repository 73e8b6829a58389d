// The image button's window class and the object behind each of its
// windows: layout, painting, mouse and keyboard, and the button messages.
#include <os2/pmgpi.h>
#include <os2/pmwin.h>
#include <os2/tsrstr.h>
#include <tessera/imagebutton.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imgbtnimp.h"

namespace {

// Implements a button window that shows one of three images with an optional text. The class
// object makes one wImgBtnImp per window, whose Dispatch receives that window's messages. Input
// handlers change bits in state, invalidate the window and tell the owner; paint then draws from
// state and from geometry worked out beforehand by SizeButton, so a new size, text, image or font
// has to reach SizeButton before it shows correctly. Members of a radio group reach each other
// through window messages, with groupUpdate as their shared flag. An owner may destroy the button
// while handling a sent message, which DestroyWatch reports to the sender.
constexpr LONG kTextInset = 7;

// Set while a button clicks the other members of its radio group up: those
// clicks neither notify nor are refused for disabled buttons.
bool groupUpdate = false;

// The next member of hwnd's group among its siblings (groups start at a
// window with WS_GROUP), wrapping to the group's first member.
HWND groupStart(HWND hwnd) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    // Without a WS_GROUP window up to hwnd, the group starts at the parent's topmost child.
    HWND start = WinQueryWindow(parent, QW_TOP);
    for (HWND w = start; w; w = WinQueryWindow(w, QW_NEXT)) {
        // Later group starts replace earlier ones until hwnd is reached, and the style is tested
        // before the loop ends, so a window with WS_GROUP is its own group's start.
        if (WinQueryWindowULong(w, QWL_STYLE) & WS_GROUP) start = w;
        if (w == hwnd) break;
    }
    return start;
}

// Makes the group a ring. With A (WS_GROUP), B, C and then D (WS_GROUP), the calls lead from A to
// B, to C and back to A. A window alone in its group gets itself, so loops must stop when they
// return to where they began.
HWND nextGroupItem(HWND hwnd) {
    HWND next = WinQueryWindow(hwnd, QW_NEXT);
    if (!next || (WinQueryWindowULong(next, QWL_STYLE) & WS_GROUP)) return groupStart(hwnd);
    return next;
}

// Siblings are known by handle alone, so their state is asked for by message; the pointer-sized
// reply is just a number tested for zero.
bool isChecked(HWND hwnd) { return WinSendMsg(hwnd, BM_QUERYCHECK, nullptr, nullptr) != nullptr; }

MPARAM mp(ULONG value) { return MPFROMLONG(value); }

// A presentation space of a window for the length of a scope.
class WindowPS {
public:
    explicit WindowPS(HWND hwnd) : hps(WinGetPS(hwnd)) {}
    ~WindowPS() {
        if (hps) WinReleasePS(hps);
    }
    // A copy would release the same presentation space a second time.
    WindowPS(const WindowPS&) = delete;
    WindowPS& operator=(const WindowPS&) = delete;
    // Zero when WinGetPS failed; users test it before drawing.
    HPS hps;
};

// Learns whether an object is destroyed while the scope lasts: the object
// sets the flag its slot points to; scopes nest.
class DestroyWatch {
public:
    // Saves the slot's old pointer before replacing it, so an inner watch hides the outer one
    // until it ends.
    explicit DestroyWatch(bool*& slot) : slot(slot), outer(slot) { slot = &gone; }
    ~DestroyWatch() {
        // Once the object is gone, slot refers to a member of freed memory and must not be
        // written. The news goes to the outer watch's flag instead, which lives on the stack of a
        // caller still waiting further up.
        if (!gone) {
            slot = outer;
        } else if (outer) {
            *outer = true;
        }
    }
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;
    bool gone = false;

private:
    bool*& slot;
    bool* outer;
};

// The next (forward) or previous window with WS_TABSTOP among hwnd's
// siblings, wrapping; hwnd itself when there is no other.
HWND tabItem(HWND hwnd, bool forward) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT);
    HWND before = 0, after = 0, first = 0, last = 0;
    bool passed = false;
    for (HWND w = WinQueryWindow(parent, QW_TOP); w; w = WinQueryWindow(w, QW_NEXT)) {
        if (w == hwnd) {
            passed = true;
            // hwnd is not a candidate itself; it just divides the siblings into those before and
            // those after it.
            continue;
        }
        if (!(WinQueryWindowULong(w, QWL_STYLE) & WS_TABSTOP)) continue;
        if (!first) first = w;
        last = w;
        // before is overwritten until hwnd is passed and so ends as the nearest one in front,
        // while after keeps the first one found behind.
        if (!passed) before = w;
        if (passed && !after) after = w;
    }
    // With tab stops A, B, C and hwnd = C, after stays empty and forward wraps to A; backward
    // gives B.
    HWND found = forward ? (after ? after : first) : (before ? before : last);
    return found ? found : hwnd;
}

}  // namespace

wImgBtnClass::wImgBtnClass() : wWindowClass("IMAGEBUTTON", CS_SYNCPAINT | CS_HITTEST) {}

// Gives null instead of throwing when memory runs out.
wWindow* wImgBtnClass::Create(unsigned long hwnd) { return new (std::nothrow) wImgBtnImp(hwnd); }

void wImgBtnClass::Destroy(wWindow* object) { delete object; }

wImgBtnImp::wImgBtnImp(unsigned long hwnd) : wWindow(0) { SetWindowHandle(hwnd); }

// Tells the innermost DestroyWatch, if a send is in progress, that the object must not be used any
// more.
wImgBtnImp::~wImgBtnImp() {
    if (destroyed) *destroyed = true;
}

// A result of 1 makes PM give up creating the window. The order matters: style comes before
// processCtlData, which reads the icon bit, and text comes before SizeButton, which measures it.
// Control data may be absent, but if present its length must match the structure exactly.
long wImgBtnImp::create(const wMessage& m) {
    const auto* data = static_cast<const wImgBtnCtlData*>(m.mp1);
    if (data && data->length != sizeof(wImgBtnCtlData)) return 1;
    const auto* record = static_cast<const CREATESTRUCT*>(m.mp2);
    if (!record) return 1;
    style = record->flStyle;
    id = record->id;
    processCtlData(data);
    state = savedState = stateUp;
    arrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    text = record->pszText ? tsr::Chars(record->pszText) : "";
    hasFocus = 0;
    setDefaultColours();
    if (style & IBS_AUTOSIZE) AutoSize();
    SizeButton(POINTL{0, 0}, SIZEL{record->cx, record->cy});
    return 0;
}

// Without data the present image handles stay, but their sizes are still worked out again, as the
// style that tells icons from bitmaps may have changed.
void wImgBtnImp::processCtlData(const wImgBtnCtlData* data) {
    if (data) std::copy(std::begin(data->images), std::end(data->images), images);
    calcImageSizes();
}

void wImgBtnImp::calcImageSizes() {
    for (unsigned i = 0; i < 3; ++i) {
        imageSize[i] = SIZEL{0, 0};
        if (!images[i]) continue;
        // Icons are taken at the system's icon size; bitmaps are asked for their own.
        if (style & IBS_ICONS) {
            imageSize[i] = SIZEL{WinQuerySysValue(HWND_DESKTOP, SV_CXICON),
                                 WinQuerySysValue(HWND_DESKTOP, SV_CYICON)};
            continue;
        }
        BITMAPINFOHEADER header{};
        header.cbFix = sizeof header;
        // A handle that is no bitmap leaves the image without a size: it is
        // then neither laid out nor drawn.
        if (!GpiQueryBitmapParameters(images[i], &header)) {
            images[i] = 0;
            continue;
        }
        imageSize[i] = SIZEL{header.cx, header.cy};
    }
}

// The window's own colour parameter attr (RGB) or attr + 1 (an index), else
// the system colour fallback.
LONG wImgBtnImp::presColour(ULONG attr, LONG fallback) const {
    ULONG found = 0;
    LONG value = 0;
    // The query returns the length found, 0 when the window has no such parameter. Parameters of
    // the owner are not inherited, and an index is converted to RGB, which is what the colour
    // table set in paint expects.
    if (WinQueryPresParam(GetWindowHandle(), attr, attr + 1, &found, sizeof value, &value,
                          QPF_NOINHERIT | QPF_ID2COLORINDEX | QPF_PURERGBCOLOR))
        return value;
    return WinQuerySysColor(HWND_DESKTOP, fallback, 0);
}

long wImgBtnImp::presParamChanged(ULONG attr) {
    if (attr == 0) {
        setDefaultColours();
        return 0;
    }
    if (attr > PP_FONTNAMESIZE) return 0;
    // Zero was dealt with above, so this catches the foreground colour and its index form.
    if (attr <= PP_FOREGROUNDCOLORINDEX)
        textColour = presColour(PP_FOREGROUNDCOLOR, SYSCLR_OUTPUTTEXT);
    if (attr == PP_BACKGROUNDCOLOR || attr == PP_BACKGROUNDCOLORINDEX)
        textBackground = presColour(PP_BACKGROUNDCOLOR, SYSCLR_BACKGROUND);
    // A new font measures the text anew.
    if (attr == PP_FONTNAMESIZE)
        SizeButton(POINTL{buttonRect.xLeft, buttonRect.yBottom},
                   SIZEL{buttonRect.xRight - buttonRect.xLeft + 1,
                         buttonRect.yTop - buttonRect.yBottom + 1});
    repaint();
    return 0;
}

// The three bevel colours are read here and nowhere else, so a changed system colour shows in the
// bevel after the next call.
void wImgBtnImp::setDefaultColours() {
    textColour = presColour(PP_FOREGROUNDCOLOR, SYSCLR_OUTPUTTEXT);
    textBackground = presColour(PP_BACKGROUNDCOLOR, SYSCLR_FIELDBACKGROUND);
    dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    middle = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
    light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
}

// DT_QUERYEXTENT draws nothing and shrinks rect to the space the text needs. If no presentation
// space can be had, rect stays as the caller set it.
void wImgBtnImp::measure(RECTL& rect, ULONG flags) const {
    WindowPS ps(GetWindowHandle());
    if (ps.hps)
        WinDrawText(ps.hps, -1, tsr::Psz(text.c_str()), &rect, 0, 0,
                    flags | DT_QUERYEXTENT | DT_MNEMONIC);
}

// Works out the geometry that paint, drawFocus and inFace use later. buttonRect includes its right
// and top edges: a width of 100 at origin 0 gives xRight 99, which is why presParamChanged adds 1
// when it turns the rectangle back into a size. calcTextRectl must run first, because the outlines
// and image positions below are derived from textRect and faceRect.
void wImgBtnImp::SizeButton(POINTL origin, SIZEL size) {
    buttonRect = RECTL{origin.x, origin.y, origin.x + size.cx - 1, origin.y + size.cy - 1};
    calcTextRectl();
    const RECTL& t = textRect;
    POINTL outline[5] = {{t.xLeft - 1, t.yBottom - 1},
                         {t.xLeft - 1, t.yTop + 1},
                         {t.xRight + 1, t.yTop + 1},
                         {t.xRight + 1, t.yBottom - 1},
                         {t.xLeft - 1, t.yBottom - 1}};
    for (unsigned i = 0; i < 5; ++i) {
        focusPoints[i] = outline[i];
        pressedFocusPoints[i] = POINTL{outline[i].x + 2, outline[i].y - 2};
    }
    const LONG l = faceRect.xLeft, b = faceRect.yBottom, r = faceRect.xRight, tp = faceRect.yTop;
    // Points 0 to 7 run round the outer edge with cut corners. Points 8 to 11 add an inner
    // rectangle, which paint draws just for a default button.
    const POINTL frame[12] = {{l, b + 1},      {l, tp - 1},     {l + 1, tp},    {r - 2, tp},
                              {r - 1, tp - 1}, {r - 1, b + 1},  {r - 2, b},     {l + 1, b},
                              {l + 1, tp - 1}, {r - 2, tp - 1}, {r - 2, b + 1}, {l + 1, b + 1}};
    // Two lines of six points each: 0 to 5 follow the left and top edges, 6 to 11 the bottom and
    // right ones. paint gives the halves opposite colours and swaps them when the button is down.
    const POINTL bevel[12] = {{l + 1, b + 1},  {l + 1, tp - 1}, {r - 2, tp - 1}, {r - 3, tp - 2},
                              {l + 2, tp - 2}, {l + 2, b + 2},  {l + 2, b + 1},  {r - 2, b + 1},
                              {r - 2, tp - 2}, {r - 3, tp - 3}, {r - 3, b + 2},  {l + 3, b + 2}};
    std::copy(std::begin(frame), std::end(frame), framePoints);
    std::copy(std::begin(bevel), std::end(bevel), bevelPoints);
    // The pressed image moves one pixel right and one down; y grows upwards in PM, so CalcImagePos
    // subtracts the vertical offset.
    for (unsigned i = 0; i < 3; ++i)
        CalcImagePos(imageSource[i], imagePos[i], imageSize[i],
                     i == wImgPressed ? SIZEL{1, 1} : SIZEL{0, 0});
}

// Splits the button between text and face. The face starts as the whole button and gives up a
// strip when the text lies outside it. If several position bits are set, above wins over right,
// and right over left.
void wImgBtnImp::calcTextRectl() {
    faceRect = buttonRect;
    if (text.empty()) {
        // CalcImagePos takes a zero rectangle as a sign that no room is needed for text.
        textRect = RECTL{0, 0, 0, 0};
        return;
    }
    const bool outside = style & IBS_TEXTOUTSIDE;
    textRect = buttonRect;
    auto inset = [&] {
        if (outside) return;
        textRect.xLeft += kTextInset;
        textRect.xRight -= kTextInset;
    };
    if (style & IBS_TEXTABOVE) {
        inset();
        measure(textRect, DT_CENTER | DT_BOTTOM);
        // The measured height is kept, and the text is then placed from the top edge. With a
        // button top of 99, a height of 15 and the text outside, the text spans 84 to 99 and the
        // face ends at 99 - 15 - 4 = 80.
        const LONG h = textRect.yTop - textRect.yBottom;
        if (outside) {
            textRect.yTop = buttonRect.yTop;
            faceRect.yTop = buttonRect.yTop - h - 4;
        } else {
            textRect.yTop = buttonRect.yTop - 4;
        }
        textRect.yBottom = textRect.yTop - h;
    } else if (style & (IBS_TEXTRIGHT | IBS_TEXTLEFT)) {
        const bool right = style & IBS_TEXTRIGHT;
        if (!outside) {
            textRect.yTop -= 6;
            textRect.yBottom = 6;
        }
        inset();
        measure(textRect, (right ? DT_RIGHT : DT_LEFT) | DT_VCENTER);
        // The face stops 4 pixels short of the measured text, so this has to follow measure.
        if (outside && right) faceRect.xRight = textRect.xLeft - 4;
        if (outside && !right) faceRect.xLeft = textRect.xRight + 4;
    } else {
        // With no position bit set, the text goes to the bottom and an outside text raises the
        // face's lower edge.
        inset();
        textRect.yBottom = 6;
        measure(textRect, DT_CENTER | DT_BOTTOM);
        if (outside) faceRect.yBottom = textRect.yTop + 4;
    }
}

// Finds the area left for the image, aw by ah with its lower left corner at ox, oy, and then
// centres or crops the image in it, each axis by itself. It needs textRect to be up to date.
void wImgBtnImp::CalcImagePos(RECTL& source, POINTL& position, SIZEL image, SIZEL offset) const {
    const LONG bw = buttonRect.xRight - buttonRect.xLeft;
    const LONG bh = buttonRect.yTop - buttonRect.yBottom;
    const RECTL& t = textRect;
    const LONG tw = t.xRight - t.xLeft, th = t.yTop - t.yBottom;
    const LONG outside = (style & IBS_TEXTOUTSIDE) ? 4 : 0;
    // These values are for text at the bottom or no text. With a button height bh of 99 and a text
    // top of 21, ah is 68 and oy is 25; without text, ah is 89 and oy is 5.
    LONG aw = bw - 10, ah = bh - t.yTop - 10 - outside, ox = 5, oy = t.yTop ? t.yTop + 4 : 5;
    if (style & IBS_TEXTABOVE) {
        ah = bh - th - 10 - outside - (th ? 1 : 0);
        oy = 5;
    }
    if (style & IBS_TEXTRIGHT) {
        aw = bw - tw - 10 - outside - (tw ? 2 : 0);
        ah = bh - 10;
        oy = 5;
    }
    if (style & IBS_TEXTLEFT) {
        aw = bw - t.xRight - 10 - outside - (tw ? 2 : 0);
        ah = bh - 10;
        // Measured from the text's right edge rather than its width, since inside text starts at
        // an inset from the button's edge.
        ox = t.xRight ? t.xRight + 2 : 5;
        oy = 7;
    }
    // An image too wide for the area loses about the same amount on both sides: with aw 89 and a
    // width of 101, e is 6 and the source runs from 6 to 94. A width of 32 fits and is placed (89
    // - 32) / 2 = 28 pixels in from ox.
    if (aw < image.cx) {
        const LONG e = (image.cx - aw) / 2;
        source.xLeft = e;
        source.xRight = aw + e - 1;
        position.x = ox + offset.cx;
    } else {
        source.xLeft = 0;
        source.xRight = image.cx;
        position.x = (aw - image.cx) / 2 + ox + offset.cx;
    }
    if (ah < image.cy) {
        const LONG e = (image.cy - ah) / 2;
        source.yBottom = e;
        source.yTop = ah + e - 1;
        position.y = oy - offset.cy;
    } else {
        source.yBottom = 0;
        source.yTop = image.cy;
        position.y = (ah - image.cy) / 2 + oy - offset.cy;
    }
    if (outside) {
        position.x += 2;
        position.y += 2;
    }
}

// Leaves the wanted size in buttonRect, with xRight and yTop standing for width and height. It
// lays nothing out; SizeButton has to follow, by way of WM_SIZE when the window is resized.
void wImgBtnImp::AutoSize() {
    LONG mw = 0, mh = 0;
    // The largest of the three images counts, so the size does not depend on the state being
    // shown.
    for (const SIZEL& s : imageSize) {
        mw = std::max(mw, s.cx);
        mh = std::max(mh, s.cy);
    }
    // Measured from corner 0, 0, so xRight and yTop of the result are the text's width and height.
    RECTL extent{0, 0, 1000, 1000};
    if (!text.empty()) measure(extent, DT_LEFT | DT_BOTTOM);
    const LONG tw = text.empty() ? 0 : extent.xRight, th = text.empty() ? 0 : extent.yTop;
    buttonRect.xLeft = buttonRect.yBottom = 0;
    if ((style & (IBS_TEXTLEFT | IBS_TEXTRIGHT)) && !(style & IBS_TEXTABOVE)) {
        // Beside each other the widths add up: a text of 50 and an image of 32 make 50 + 32 + 18 +
        // 4 = 104.
        buttonRect.xRight = tw + mw + 18 + (mw ? 4 : 0);
        buttonRect.yTop = th + 18 < mh ? mh + 18 : th + 18;
    } else {
        buttonRect.xRight = tw + 18 < mw ? mw + 18 : tw + 18;
        buttonRect.yTop = th + mh + 18 + (mh ? 4 : 0);
    }
}

void wImgBtnImp::repaint() { WinInvalidateRect(GetWindowHandle(), nullptr, FALSE); }

// Tests the face, not the window, so a click on text lying outside the face does not press the
// button. All four edges count as inside.
bool wImgBtnImp::inFace(POINTL pt) const {
    return pt.x >= faceRect.xLeft && pt.x <= faceRect.xRight && pt.y >= faceRect.yBottom &&
           pt.y <= faceRect.yTop;
}

void wImgBtnImp::invalidateInParent(RECTL area) {
    HWND hwnd = GetWindowHandle();
    HWND parentHwnd = WinQueryWindow(hwnd, QW_PARENT);
    // A RECTL is laid out as two POINTLs, so both corners are mapped in one call.
    WinMapWindowPoints(hwnd, parentHwnd, reinterpret_cast<PPOINTL>(&area), 2);
    WinInvalidateRect(parentHwnd, &area, FALSE);
}

// The style is read from the window again because a program can change it there without telling
// the object; the member copy is brought into line before anything is drawn.
void wImgBtnImp::paint() {
    HWND hwnd = GetWindowHandle();
    RECTL clip{};
    const ULONG current = WinQueryWindowULong(hwnd, QWL_STYLE);
    if (current != style) {
        // The icon bit changes what the images are: measure and lay out anew.
        const bool kindChanged = (current ^ style) & IBS_ICONS;
        style = current;
        if (kindChanged) {
            calcImageSizes();
            RECTL window{};
            WinQueryWindowRect(hwnd, &window);
            SizeButton(POINTL{0, 0}, SIZEL{window.xRight, window.yTop});
        }
        // Must come before WinBeginPaint, which clips drawing to the invalid region: otherwise a
        // changed style would show just in the part that happened to be invalid.
        WinInvalidateRect(hwnd, nullptr, FALSE);
    }
    HPS hps = WinBeginPaint(hwnd, 0, &clip);
    if (!hps) return;
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    const bool down = state & stateDown;
    const bool disabled = state & stateDisabled;
    if (!(style & IBS_NOFRAME)) {
        RECTL face = faceRect;
        face.xRight += 1;  // WinFillRect leaves the right and top edges
        face.yTop += 1;
        WinFillRect(hps, &face, middle);
    }
    // Down wins over disabled, so a disabled button that is down keeps its pressed image.
    const unsigned image = down ? wImgPressed : disabled ? wImgDisabled : wImgNormal;
    if (images[image] && (style & IBS_ICONS)) {
        WinDrawPointer(hps, imagePos[image].x, imagePos[image].y, images[image], DP_NORMAL);
    } else if (images[image]) {
        RECTL source = imageSource[image];
        WinDrawBitmap(hps, images[image], &source, &imagePos[image], 0, 0, DBM_IMAGEATTRS);
    }
    GpiSetLineType(hps, disabled ? LINETYPE_ALTERNATE : LINETYPE_SOLID);
    if (!(style & IBS_NOFRAME)) {
        GpiSetColor(hps, down ? dark : light);
        GpiMove(hps, &bevelPoints[0]);
        GpiPolyLine(hps, 5, &bevelPoints[1]);
        GpiSetColor(hps, down ? light : dark);
        GpiMove(hps, &bevelPoints[6]);
        GpiPolyLine(hps, 5, &bevelPoints[7]);
        const bool isDefault = style & IBS_DEFAULT;
        GpiSetColor(hps, isDefault ? 0x000000 : dark);
        GpiMove(hps, &framePoints[0]);
        // The count leaves out the starting point set by GpiMove: 11 draws the frame with its
        // inner rectangle, 7 the outer edge alone.
        GpiPolyLine(hps, isDefault ? 11 : 7, &framePoints[1]);
    }
    if (!text.empty()) {
        RECTL at = textRect;
        if (down && !(style & IBS_TEXTOUTSIDE)) {
            at.xLeft += 1;
            at.xRight += 1;
            at.yBottom -= 1;
            at.yTop -= 1;
        }
        // The focus outline is left out during a mouse press, so buttonReleased has to bring it
        // back.
        if (!(state & stateMouse)) drawFocus(hps);
        at.xRight += 1;  // the measured extent is inclusive
        at.yTop += 1;
        ULONG flags = DT_CENTER | DT_VCENTER | DT_MNEMONIC;
        if (disabled) flags |= DT_HALFTONE;
        // Outside the face the text lies on the parent's background; only a
        // disabled one gets a background of its own.
        if (disabled && (style & IBS_TEXTOUTSIDE)) flags |= DT_ERASERECT;
        WinDrawText(hps, -1, tsr::Psz(text.c_str()), &at, textColour, textBackground, flags);
    }
    WinEndPaint(hps);
}

// Called with paint's presentation space, or with 0 from elsewhere to get a temporary one. Losing
// focus is shown by drawing the outline again in middle, the face's own colour.
void wImgBtnImp::drawFocus(HPS hps) {
    if (text.empty()) return;
    // Here the outline does not lie on a filled face, so drawing over it in the face colour would
    // leave a mark. The parent is made to repaint that area instead.
    if (!hasFocus && (style & (IBS_NOFRAME | IBS_TEXTOUTSIDE))) {
        RECTL outline{focusPoints[0].x, focusPoints[0].y, focusPoints[2].x + 2,
                      focusPoints[2].y + 2};
        invalidateInParent(outline);
        return;
    }
    WindowPS temporary(hps ? 0 : GetWindowHandle());
    HPS target = hps ? hps : temporary.hps;
    if (!target) return;
    GpiCreateLogColorTable(target, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(target, hasFocus ? dark : middle);
    GpiSetLineType(target, LINETYPE_ALTERNATE);
    // The shifted outline belongs to text that moves with the face; outside text stays put even
    // while the button is down.
    const bool plain = (state & stateUp) || (style & IBS_TEXTOUTSIDE);
    POINTL* points = plain ? focusPoints : pressedFocusPoints;
    GpiMove(target, &points[0]);
    GpiPolyLine(target, 4, &points[1]);
}

// Help wins when the help and system command bits are both set.
ULONG wImgBtnImp::notifyMessage() const {
    if (style & IBS_HELP) return WM_HELP;
    if (style & IBS_SYSCOMMAND) return WM_SYSCOMMAND;
    return WM_COMMAND;
}

// Sends or posts msg to the owner; false when the owner destroyed the
// button meanwhile (the object is then gone).
bool wImgBtnImp::notify(ULONG msg, MPARAM mp1, MPARAM mp2, bool post) {
    HWND owner = WinQueryWindow(GetWindowHandle(), QW_OWNER);
    // A posted message is handled later, so the object still exists on return and the answer is
    // true.
    if (post) return WinPostMsg(owner, msg, mp1, mp2), true;
    // Must be set up before the send. Afterwards the result is read from the watch on the stack,
    // as the member it was hooked to may be gone.
    DestroyWatch watch(destroyed);
    WinSendMsg(owner, msg, mp1, mp2);
    return !watch.gone;
}

// Goes once round the ring and clicks up the other radio buttons that are down. With groupUpdate
// set, click in those buttons neither notifies nor starts a walk of its own, which would otherwise
// send the buttons clicking each other. The flag is shared by every button here and must be
// cleared at the end.
void wImgBtnImp::groupWalk() {
    groupUpdate = true;
    HWND self = GetWindowHandle();
    for (HWND item = nextGroupItem(self); item && item != self; item = nextGroupItem(item))
        if ((WinQueryWindowULong(item, QWL_STYLE) & IBS_RADIO) && isChecked(item))
            WinSendMsg(item, BM_CLICK, nullptr, nullptr);
    groupUpdate = false;
}

long wImgBtnImp::click() {
    if (state & stateUp) {
        state = (state & ~stateUp) | stateDown;
    } else {
        if (!groupUpdate && (state & stateDisabled)) return 0;
        state = (state & ~stateDown) | stateUp;
    }
    repaint();
    const bool fromProgram = !groupUpdate;
    // The state is already changed, so an owner that asks for it during the send sees the new one.
    // If the owner destroys the button, the method returns at once without touching a member.
    if (fromProgram && !notify(notifyMessage(), MPFROM2SHORT(id, (state & stateUp) ? 1 : 0),
                               mp(CMDSRC_PUSHBUTTON), false))
        return 0;
    // A button that does not toggle comes up again after its owner has been told; the disabled bit
    // survives.
    if (!(style & IBS_TOGGLE)) {
        state = stateUp | (state & stateDisabled);
        repaint();
    }
    if (fromProgram && (style & IBS_RADIO)) groupWalk();
    return 0;
}

// Counts from 0 at the group's start, not from this button: in a group of three with the second
// one down, any member answers 1. With none down, the loop ends after one round and gives -1.
long wImgBtnImp::queryCheckIndex() {
    HWND first = groupStart(GetWindowHandle());
    long index = 0;
    for (HWND item = first; item; ++index) {
        if (isChecked(item)) return index;
        item = nextGroupItem(item);
        if (item == first) break;
    }
    return -1;
}

long wImgBtnImp::setDefault(bool on) {
    style = on ? (style | IBS_DEFAULT) : (style & ~IBS_DEFAULT);
    // The window's copy changes along with the member. If they differed, the next paint would
    // invalidate the whole window rather than the strips below.
    WinSetWindowULong(GetWindowHandle(), QWL_STYLE,
                      on ? (WinQueryWindowULong(GetWindowHandle(), QWL_STYLE) | IBS_DEFAULT)
                         : (WinQueryWindowULong(GetWindowHandle(), QWL_STYLE) & ~IBS_DEFAULT));
    const LONG l = faceRect.xLeft, b = faceRect.yBottom, r = faceRect.xRight, t = faceRect.yTop;
    // Four strips along the edges of the face are enough, because the default frame is drawn
    // there. Their right and top bounds are exclusive, hence the + 1.
    RECTL strips[4] = {{l, b, l + 3, t + 1},
                       {l + 4, t - 4, r - 3, t + 1},
                       {r - 3, b, r + 1, t + 1},
                       {l + 4, b, r - 3, b + 4}};
    for (RECTL& strip : strips) WinInvalidateRect(GetWindowHandle(), &strip, FALSE);
    WinUpdateWindow(GetWindowHandle());
    return 1;
}

long wImgBtnImp::setWindowParams(const WNDPARAMS* params) {
    if (!params) return 0;
    if (params->fsStatus & WPM_TEXT) {
        text = params->pszText ? tsr::Chars(params->pszText) : "";
    } else if (params->fsStatus & WPM_CTLDATA) {
        // The handles are icons or bitmaps by the window's style as it is
        // now, which may have changed since the last paint.
        style = WinQueryWindowULong(GetWindowHandle(), QWL_STYLE);
        processCtlData(static_cast<const wImgBtnCtlData*>(params->pCtlData));
    }
    // The new size reaches the layout through the WM_SIZE that follows the resize.
    if (style & IBS_AUTOSIZE) {
        AutoSize();
        WinSetWindowPos(GetWindowHandle(), 0, 0, 0, buttonRect.xRight - buttonRect.xLeft,
                        buttonRect.yTop - buttonRect.yBottom, SWP_SIZE);
    } else {
        RECTL window{};
        WinQueryWindowRect(GetWindowHandle(), &window);
        // The window keeps its size, but a new text or image still needs a new layout.
        SizeButton(POINTL{0, 0}, SIZEL{window.xRight - window.xLeft, window.yTop - window.yBottom});
    }
    repaint();
    return 0;
}

// Clears the flag of each item it has answered. The text has to be copied first: cchText comes in
// as the size of the buffer and goes out as the length of the text.
long wImgBtnImp::queryWindowParams(WNDPARAMS* params) {
    if (!params) return 0;
    if ((params->fsStatus & WPM_TEXT) && params->pszText && params->cchText) {
        // One place is kept for the terminator: a buffer of 5 gets "Canc" from "Cancel". The test
        // for a nonzero cchText keeps the subtraction from wrapping round.
        const size_t n = std::min<size_t>(text.size(), params->cchText - 1);
        std::memcpy(params->pszText, text.data(), n);
        params->pszText[n] = '\0';
        params->fsStatus &= ~WPM_TEXT;
    }
    if (params->fsStatus & WPM_CCHTEXT) {
        params->cchText = static_cast<ULONG>(text.size());
        params->fsStatus &= ~WPM_CCHTEXT;
    }
    if (params->fsStatus & WPM_CBCTLDATA) {
        params->cbCtlData = 0;
        params->fsStatus &= ~WPM_CBCTLDATA;
    }
    return 1;
}

long wImgBtnImp::matchMnemonic(unsigned char letter) const {
    const size_t tilde = text.find('~');
    // A tilde at the very end marks no letter and matches nothing.
    if (tilde == std::string::npos || tilde + 1 >= text.size()) return 0;
    if (letter >= 'a' && letter <= 'z') letter = static_cast<unsigned char>(letter - 'a' + 'A');
    return static_cast<unsigned char>(text[tilde + 1]) == letter ? 1 : 0;
}

// A press by mouse or key: up goes down; a down radio member only notes
// that its release changes nothing; another down button goes up.
void wImgBtnImp::pressState() {
    if (state & stateUp) {
        state = (state & ~stateUp) | stateDown;
    } else if (style & IBS_RADIO) {
        state |= stateNoop;
    } else {
        state = (state & ~stateDown) | stateUp;
    }
}

long wImgBtnImp::buttonPressed(POINTL pt) {
    WinSetActiveWindow(HWND_DESKTOP, GetWindowHandle());
    if (!inFace(pt)) return 0;
    pressState();
    // stateMouse marks a press that mouseMove follows. A radio button that is already down gets
    // stateNoop instead and keeps its look while the mouse moves.
    if (!(state & stateNoop)) state |= stateMouse;
    // Taken after the press, so mouseMove can tell whether the button still shows its pressed look
    // or was put back.
    savedState = state;
    // With the capture the release arrives here even if the mouse has left the window.
    WinSetCapture(HWND_DESKTOP, GetWindowHandle());
    if (!(state & stateNoop)) repaint();
    return 0;
}

long wImgBtnImp::buttonReleased(POINTL pt) {
    // Must be read before the next line clears stateMouse.
    const bool pressedHere = state & (stateMouse | stateNoop);
    state &= ~stateMouse;
    if (WinQueryCapture(HWND_DESKTOP) == GetWindowHandle()) WinSetCapture(HWND_DESKTOP, 0);
    // A release without a press on the button (the end of a double click,
    // or of a press made elsewhere) is no click.
    if (!pressedHere) return 0;
    if (state & stateNoop) {
        state &= ~stateNoop;
        return 0;
    }
    if (!(style & IBS_TOGGLE)) state = stateUp | (state & stateDisabled);
    if (!inFace(pt)) {
        // The press was painted without the focus outline; with stateMouse cleared it is drawn
        // directly.
        if (hasFocus) drawFocus(0);
        return 0;
    }
    if (style & IBS_RADIO) groupWalk();
    // A toggle button keeps the look it took on when pressed, so the outline is enough. Others
    // have just come up and need a full repaint.
    if (hasFocus && (style & IBS_TOGGLE)) {
        drawFocus(0);
    } else {
        repaint();
    }
    if (!hasFocus && !(style & IBS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, GetWindowHandle());
    notify(notifyMessage(), MPFROM2SHORT(id, (state & stateDown) ? 1 : 0),
           MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1), true);
    return 0;
}

long wImgBtnImp::buttonClick(const wMessage& m) {
    if (state & stateDisabled) return 0;
    const POINTL pt{wMessage::Low(m.mp1), wMessage::High(m.mp1)};
    if (m.msg == WM_BUTTON1DOWN) return buttonPressed(pt);
    if (m.msg == WM_BUTTON1UP) return buttonReleased(pt);
    if (WinQueryCapture(HWND_DESKTOP)) WinSetCapture(HWND_DESKTOP, 0);
    notify(WM_CONTROL, MPFROM2SHORT(id, 2), nullptr, true);
    return 0;
}

long wImgBtnImp::mouseMove(const wMessage& m) {
    if (state & stateMouse) {
        const POINTL pt{static_cast<SHORT>(wMessage::Low(m.mp1)),
                        static_cast<SHORT>(wMessage::High(m.mp1))};
        const bool inside = inFace(pt);
        // Flips the look when the mouse crosses the face's edge. After a press from up, savedState
        // is down: outside, state still equals it and goes up; back inside, the two differ and
        // state goes down again. Further moves on the same side change nothing.
        if (inside == (state != savedState)) {
            state = (state & stateDown) ? (stateMouse | stateUp) : (stateMouse | stateDown);
            repaint();
        }
    }
    // The owner may destroy the button while it answers: nothing of the
    // object is used after the send.
    const HPOINTER arrow = arrowPointer;
    HWND owner = WinQueryWindow(GetWindowHandle(), QW_OWNER);
    auto pointer = static_cast<HPOINTER>(
        reinterpret_cast<uintptr_t>(WinSendMsg(owner, WM_CONTROLPOINTER, mp(id), mp(arrow))));
    // An owner that answers 0 gets the arrow.
    WinSetPointer(HWND_DESKTOP, pointer ? pointer : arrow);
    return 0;
}

long wImgBtnImp::keyPress() {
    // A held key repeats its down message; without this test a toggle button would flip at each
    // repeat.
    if (state & stateKey) return 0;
    pressState();
    state |= stateKey;
    if (!(state & stateNoop)) repaint();
    return 0;
}

long wImgBtnImp::keyRelease(const wMessage& m) {
    // A release whose press was not taken here is left to the default handling.
    if (!(state & stateKey)) return Default(m);
    // A down radio member pressed again: the release ends the key press
    // too, so that the next press is not taken for a repeat.
    if (state & stateNoop) {
        state &= ~(stateNoop | stateKey);
        return Default(m);
    }
    state &= ~stateKey;
    if (style & IBS_RADIO) groupWalk();
    // A plain button is up again before its owner hears of it, as after a
    // mouse click.
    if (!(style & IBS_TOGGLE)) {
        state = stateUp | (state & stateDisabled);
        repaint();
    }
    notify(notifyMessage(), MPFROM2SHORT(id, (state & stateDown) ? 1 : 0),
           MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0), true);
    return 0;
}

long wImgBtnImp::keyStroke(const wMessage& m) {
    const USHORT flags = wMessage::Low(m.mp1);
    if (!(flags & KC_VIRTUALKEY)) return Default(m);
    const USHORT key = wMessage::High(m.mp2);
    const bool released = flags & KC_KEYUP;
    HWND hwnd = GetWindowHandle();
    auto focusTo = [&](HWND target) {
        // Key releases are swallowed without moving the focus; otherwise one keystroke would move
        // it twice.
        if (!released && target) WinSetFocus(HWND_DESKTOP, target);
        return 0L;
    };
    switch (key) {
        case VK_TAB:
        case VK_BACKTAB:
            return focusTo(tabItem(hwnd, key == VK_TAB));
        case VK_LEFT:
        case VK_UP: {
            HWND previous = hwnd;
            // The ring runs forward only, so the last window met before coming back to hwnd is the
            // previous one: from A in A, B, C that is C.
            for (HWND w = nextGroupItem(hwnd); w && w != hwnd; w = nextGroupItem(w)) previous = w;
            return focusTo(previous);
        }
        case VK_RIGHT:
        case VK_DOWN:
            return focusTo(nextGroupItem(hwnd));
        case VK_NEWLINE:
        case VK_ENTER:
            // Enter works like the space bar on a default button; on others it is left to the
            // default handling.
            if (!(style & IBS_DEFAULT)) return Default(m);
            [[fallthrough]];
        case VK_SPACE:
            if (state & stateDisabled) return 0;
            return released ? keyRelease(m) : keyPress();
        default:
            return Default(m);
    }
}

long wImgBtnImp::Dispatch(wMessage m) {
    switch (m.msg) {
        case WM_CREATE:
            return create(m);
        case WM_PAINT:
            paint();
            return 0;
        case WM_SIZE:
            SizeButton(POINTL{0, 0}, SIZEL{wMessage::Low(m.mp2), wMessage::High(m.mp2)});
            return 0;
        case WM_SETFOCUS:
            hasFocus = wMessage::Low(m.mp2);
            // hasFocus must be set first, as drawFocus uses it to choose between drawing and
            // removing the outline.
            drawFocus(0);
            return 0;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1UP:
        case WM_BUTTON1DBLCLK:
            return buttonClick(m);
        case WM_MOUSEMOVE:
            return mouseMove(m);
        case WM_CHAR:
            return keyStroke(m);
        case WM_ENABLE:
            // Changes the disabled bit alone, so a button that is down stays down while disabled.
            state = wMessage::Low(m.mp1) ? (state & ~stateDisabled) : (state | stateDisabled);
            repaint();
            return 0;
        case WM_PRESPARAMCHANGED:
            return presParamChanged(static_cast<ULONG>(reinterpret_cast<uintptr_t>(m.mp1)));
        case WM_QUERYDLGCODE:
            return 2;
        case WM_MATCHMNEMONIC:
            return matchMnemonic(static_cast<unsigned char>(wMessage::Low(m.mp1)));
        case WM_ERASEBACKGROUND:
            return 1;
        case WM_QUERYCONVERTPOS:
            return 0;
        case WM_SETWINDOWPARAMS:
            return setWindowParams(static_cast<const WNDPARAMS*>(m.mp1));
        case WM_QUERYWINDOWPARAMS:
            return queryWindowParams(static_cast<WNDPARAMS*>(m.mp1));
        case BM_CLICK:
            return click();
        case BM_QUERYCHECKINDEX:
            return queryCheckIndex();
        case BM_QUERYCHECK:
            // This is the reply isChecked relies on. A button held down by mouse or key counts as
            // checked too.
            return (state & stateDown) ? 1 : 0;
        case BM_SETDEFAULT:
            return setDefault(m.mp1 != nullptr);
        default:
            return wWindow::Dispatch(m);
    }
}
