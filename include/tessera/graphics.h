// Graphics: points, sizes, rectangles, fixed-point numbers, colours and
// ranges, and the conversion of dialog units to pels; presentation spaces,
// devices, the bases of the drawing tools, and regions.
#ifndef TESSERA_GRAPHICS_H
#define TESSERA_GRAPHICS_H

#include <tessera/collections.h>

#include <cstdint>

class wPresSpace;

// The unit in which a caller gives window coordinates.
enum wWinCoordUnit { wPels = 0, wDlgUnits = 1 };

// A point; the layout of the platform's POINTL.
class wPointl {
public:
    wPointl() = default;
    wPointl(long x, long y, wWinCoordUnit unit = wPels);
    // World coordinates of ps, stored as device pels.
    wPointl(long x, long y, wPresSpace* ps);
    long xSet(long value, wWinCoordUnit unit = wPels);
    long ySet(long value, wWinCoordUnit unit = wPels);
    long xSet(long value, wPresSpace* ps);
    long ySet(long value, wPresSpace* ps);
    bool operator==(const wPointl& other) const = default;

    int32_t x = 0;
    int32_t y = 0;
};

// A size; the layout of the platform's SIZEL.
class wDimension {
public:
    wDimension() = default;
    wDimension(long cx, long cy, wWinCoordUnit unit = wPels);
    // Converted as a point, translation included.
    wDimension(long cx, long cy, wPresSpace* ps);
    long xWidth() const { return cx; }
    long yHeight() const { return cy; }
    long SetxWidth(long value, wWinCoordUnit unit = wPels);
    long SetyHeight(long value, wWinCoordUnit unit = wPels);
    long SetxWidth(long value, wPresSpace* ps);
    long SetyHeight(long value, wPresSpace* ps);
    bool operator==(const wDimension& other) const = default;

    int32_t cx = 0;
    int32_t cy = 0;
};

// A rectangle in bottom-up coordinates; the layout of the platform's RECTL.
class wRectl {
public:
    wRectl() = default;
    wRectl(long xLeft, long yBottom, long xRight, long yTop, wWinCoordUnit unit = wPels);
    wRectl(long xLeft, long yBottom, long xRight, long yTop, wPresSpace* ps);
    wRectl(wPointl origin, wDimension size);
    long SetxLeft(long value, wWinCoordUnit unit = wPels);
    long SetyBottom(long value, wWinCoordUnit unit = wPels);
    long SetxRight(long value, wWinCoordUnit unit = wPels);
    long SetyTop(long value, wWinCoordUnit unit = wPels);
    long SetxLeft(long value, wPresSpace* ps);
    long SetyBottom(long value, wPresSpace* ps);
    long SetxRight(long value, wPresSpace* ps);
    long SetyTop(long value, wPresSpace* ps);
    // 1 when pt lies inside or on the border.
    int PtInRectangle(wPointl pt) const;
    wRectl& Normalize();
    wRectl& operator|=(const wRectl& other);
    wRectl& operator&=(const wRectl& other);
    bool operator==(const wRectl& other) const = default;

    int32_t xLeft = 0;
    int32_t yBottom = 0;
    int32_t xRight = 0;
    int32_t yTop = 0;
};

// A signed fixed-point number: the value times 65536 in 32 bits.  From a
// double the scaled value is truncated toward zero and its low 32 bits kept
// (NaN and values beyond 64 bits give 0); sums and differences wrap at 32
// bits; products and quotients are truncated toward zero and held to the
// 32-bit range, and a quotient by zero is 0.
class wFixed {
public:
    wFixed() = default;
    wFixed(double value);
    wFixed& operator=(double value);
    operator double() const { return raw / 65536.0; }
    static wFixed FromRaw(int32_t value) {
        wFixed fixed;
        fixed.raw = value;
        return fixed;
    }

    int32_t raw = 0;
};
wFixed operator+(const wFixed& a, const wFixed& b);
wFixed operator-(const wFixed& a, const wFixed& b);
wFixed operator-(const wFixed& a);
wFixed operator*(const wFixed& a, const wFixed& b);
wFixed operator/(const wFixed& a, const wFixed& b);

// A colour: an index of the logical colour table, or 0xRRGGBB in RGB mode.
class wColor {
public:
    wColor() = default;
    wColor(long color) : value(static_cast<int32_t>(color)) {}
    operator long() const { return value; }

    int32_t value = 0;
};

// An inclusive range of integers.
class wRange {
public:
    wRange() = default;
    wRange(long first, long last)
        : lower(static_cast<int32_t>(first)), upper(static_cast<int32_t>(last)) {}

    int32_t lower = 0;
    int32_t upper = 0;
};

// Converts count points (wPointl or POINTL) in place from dialog units to
// pels; with count 0 only computes the process's factors.
extern "C" void WinxConvertDialogUnits(void* points, unsigned long count);
// a * b / c with an exact product, truncating toward zero; a quotient
// beyond the 32-bit range is held to it, and c == 0 answers 0.
extern "C" long MulDiv(long a, long b, long c);

// ---- Presentation spaces, devices and the bases of drawing tools ------------------

class bString;
class wWindow;
class wDevice;
class wGraphicsTool;
class wConnectedGraphicsTool;
class wRegion;
class wPen;
class wTextPen;
class wFillPattern;
class wBitmap;
class wFontDef;
class wPictureList;

// Page units: the platform's PU_ option values.
enum wPageUnits {
    wArbitraryUnits = 4,
    wPelUnits = 8,
    wLowMetric = 12,
    wHighMetric = 16,
    wLowEnglish = 20,
    wHighEnglish = 24,
    wTwips = 28
};

// Coordinate spaces of a conversion: the platform's CVTC_ values.
enum wCoordSpace {
    wWorldSpace = 1,
    wModelSpace = 2,
    wDefaultPageSpace = 3,
    wPageSpace = 4,
    wDeviceSpace = 5
};

// How a transform combines with the one in force: the platform's values.
enum wTransformAddOpt { wTransformReplace = 0, wTransformAdd = 1, wTransformPreempt = 2 };

// Colour-table commands.
enum wColorTabCmd : int32_t { wColorTabReset = 0, wColorTabRGB = 1 };

// Device-open types, and 102 for a window's device context.
enum wGraphicsDevice {
    wQueuedDevice = 2,
    wDirectDevice = 5,
    wInfoDevice = 6,
    wMetafileDevice = 7,
    wMemoryDeviceType = 8,
    wMetafileNoQueryDevice = 9,
    wWindowDeviceType = 102
};

// The drawing context: one platform presentation space, how it was obtained
// and how it is given back, and the bookkeeping its tools share.  Belongs
// to the thread that created it.
class wPresSpace {
public:
    // Library kind bits of the flags word, above the platform's options.
    static constexpr uint32_t kindDrag = 0x80000000u;        // from the drag service
    static constexpr uint32_t kindTemporary = 0x40000000u;   // made for one paint
    static constexpr uint32_t kindCached = 0x20000000u;      // the window's cached space
    static constexpr uint32_t kindOwnsDevice = 0x10000000u;  // deletes its device object

    // A space of its own, associated with device when one is given (a micro
    // space unless options has bit 0 or 1); without a device the page is
    // 32767 x 32767 whatever pageSize says.
    wPresSpace(wDevice* device, wPageUnits units, unsigned short options, wDimension* pageSize);
    // A space for drawing in window: the drag service's during this
    // process's drag, the window's cached one for options 0, else one of its
    // own on the window's device context.
    wPresSpace(wWindow* window, wPageUnits units, unsigned short options);
    // Disconnects the tools (they stay alive) and gives the space back.
    ~wPresSpace();
    wPresSpace(const wPresSpace&) = delete;
    wPresSpace& operator=(const wPresSpace&) = delete;

    // Resets the bookkeeping (tools connected so far are disconnected) and
    // reads the character angle and shear of the space.
    void LoadPresAttributes();
    long AssociateDevice(wDevice* device);
    long DisAssociateDevice();

    long Erase();
    long Erase(wRectl area, wFillPattern* pattern);
    long Erase(wRectl area, wColor color);
    long InvertRectangle(const wRectl& area);
    long DeviceCaps(long index);

    long Convert(wPointl* points, long count, wCoordSpace from, wCoordSpace to);
    long ConvertToPels(wPointl* points, long count);
    long ConvertFromPels(wPointl* points, long count);
    wPointl GetCurrentPosition();

    // Font enumeration; the caller owns the lists.
    tDList<bString>* EnumFontFaces(unsigned short flags);
    tDList<wFontDef>* EnumFonts(const char* face, unsigned short flags);

    // Loads count RGB values into the logical indexes 0 to count - 1.
    long SetColorTable(wColor* table, long count);
    // 0 for any other command.
    long SetColorTable(wColorTabCmd command);
    // The RGB value of a logical index.
    wColor GetColor(long index);
    long SetColor(wColor color);
    long SetBackColor(wColor color);
    long SetMix(long mix);
    long SetBackMix(long mix);

    unsigned long AddGraphicsTool(wGraphicsTool* tool);
    void RemoveGraphicsTool(wGraphicsTool* tool);
    // Gives tool the next logical font id (1 to 255, each once); 0 when
    // they are used up.
    long SetLCID(wConnectedGraphicsTool* tool);

    long SetModelTransl(wPointl translation, wTransformAddOpt option);
    long SetModelScale(wFixed sx, wFixed sy, wPointl centre, wTransformAddOpt option);
    long SetModelRotation(wFixed degrees, wPointl centre, wTransformAddOpt option);
    long SetPageOrigin(wPointl origin, wTransformAddOpt option);
    long SetPageScale(wFixed sx, wFixed sy, wTransformAddOpt option);
    long SetPageRotation(wFixed degrees, wTransformAddOpt option);

    wRectl GetViewportRectangle();
    long SetViewportRectangle(wRectl viewport);
    long ChangePageUnits(wPageUnits units);
    wPageUnits GetPageUnits();
    long ChangePageSize(wDimension size);
    wDimension GetPageSize();

    long PushState();
    long RestoreState(long id);
    long Reset();
    // Bit 0 resets the clip path, bit 1 removes the clip region.
    long ResetClipping(long which);

    unsigned long GetHandle() const { return handle; }
    unsigned long GetFlags() const { return flags; }
    wDevice* GetDevice() const { return device; }
    void MarkTemporary() { flags |= kindTemporary; }
    bool IsTemporary() const { return (flags & kindTemporary) != 0; }
    tDList<wGraphicsTool>* GetTools() const { return tools; }
    long GetNextFontId() const { return nextFontId; }

    // The bookkeeping the tools keep up to date.
    long GetNextSegment() const { return nextSegment; }
    void SetNextSegment(long segment) { nextSegment = static_cast<int32_t>(segment); }
    wPointl GetCharAngle() const { return charAngle; }
    void SetCharAngle(wPointl angle) { charAngle = angle; }
    wPointl GetCharShear() const { return charShear; }
    void SetCharShear(wPointl shear) { charShear = shear; }
    wDimension GetCharBox() const { return charBox; }
    void SetCharBox(wDimension box) { charBox = box; }
    wPictureList* GetPictures() const { return pictures; }
    wRegion* GetClipRegion() const { return clipRegion; }
    void SetClipRegion(wRegion* region) { clipRegion = region; }
    wPen* GetCurrentPen() const { return currentPen; }
    void SetCurrentPen(wPen* pen) { currentPen = pen; }
    wTextPen* GetCurrentTextPen() const { return currentTextPen; }
    void SetCurrentTextPen(wTextPen* pen) { currentTextPen = pen; }
    wFillPattern* GetCurrentFillPattern() const { return currentFillPattern; }
    void SetCurrentFillPattern(wFillPattern* pattern) { currentFillPattern = pattern; }

private:
    void disconnectTools();
    void forgetDevice();

    uint32_t handle = 0;
    uint32_t flags = 0;
    wDevice* device = nullptr;
    int32_t nextSegment = 1;
    int32_t nextFontId = 1;
    wPointl charAngle;
    wPointl charShear;
    wDimension charBox;
    tDList<wGraphicsTool>* tools = nullptr;
    wPictureList* pictures = nullptr;
    wRegion* clipRegion = nullptr;
    wPen* currentPen = nullptr;
    wTextPen* currentTextPen = nullptr;
    wFillPattern* currentFillPattern = nullptr;
};

// A platform device context.
class wDevice {
public:
    // Opens a context of type for the calling thread with the token "*" and
    // count open-data pointers.
    wDevice(wGraphicsDevice type, long count, char** data);
    // Closes the context unless the keep-open count is non-zero.
    ~wDevice();
    wDevice(const wDevice&) = delete;
    wDevice& operator=(const wDevice&) = delete;

    long Escape(long code, long inCount, void* inData, long* outCount, void* outData);
    long DeviceCaps(long index);

    unsigned long GetContext() const { return context; }
    wPresSpace* GetPresSpace() const { return presSpace; }
    wGraphicsDevice GetType() const { return static_cast<wGraphicsDevice>(type); }
    unsigned long GetKeepOpen() const { return keepOpen; }

protected:
    // A record of a context opened elsewhere.
    wDevice(wGraphicsDevice kind, uint32_t hdc, uint32_t keep)
        : keepOpen(keep), context(hdc), type(kind) {}

    uint32_t keepOpen = 0;
    uint32_t context = 0;
    wPresSpace* presSpace = nullptr;
    uint32_t type = 0;

private:
    friend class wPresSpace;
};

// A memory device context compatible with another device's (or with none).
class wMemoryDevice : public wDevice {
public:
    explicit wMemoryDevice(wDevice* compatible);
};

// A window's device context, opened when the window has none; it stays open
// with the window.
class wWindowDevice : public wDevice {
public:
    explicit wWindowDevice(wWindow* window);
    ~wWindowDevice();
};

// The base of every drawing tool: the space it is connected to.
class wGraphicsTool {
public:
    // Kind bits of the flags word.
    static constexpr uint32_t toolConnected = 0x01;
    static constexpr uint32_t toolTextPen = 0x02;
    static constexpr uint32_t toolPen = 0x04;
    static constexpr uint32_t toolFillPattern = 0x10;
    static constexpr uint32_t toolFont = 0x20;
    static constexpr uint32_t toolRegion = 0x40;
    static constexpr uint32_t toolFontDef = 0x100;

    // Connected to ps (joins its tools); disconnected with null.
    explicit wGraphicsTool(wPresSpace* ps);
    // Leaves its space's tools.
    ~wGraphicsTool();
    wGraphicsTool(const wGraphicsTool&) = delete;
    wGraphicsTool& operator=(const wGraphicsTool&) = delete;

    unsigned long GetToolFlags() const { return flags; }
    wPresSpace* GetPresSpace() const { return presSpace; }
    unsigned long GetPSHandle() const { return psHandle; }

protected:
    // Records ps and its handle and joins its tools.
    void connect(wPresSpace* ps);

    uint32_t flags = 0;
    wPresSpace* presSpace = nullptr;
    uint32_t psHandle = 0;

private:
    friend class wPresSpace;
};

// The base of the tools that move between spaces and may hold a logical
// font id of their space.
class wConnectedGraphicsTool : public wGraphicsTool {
public:
    explicit wConnectedGraphicsTool(wPresSpace* ps);
    // Connects to ps unless it is null or already the tool's space.
    virtual long ConnectTo(wPresSpace* ps);
    // Leaves the space's tools and forgets it.
    virtual void DisConnect();
    virtual ~wConnectedGraphicsTool();

    long GetLCID() const { return lcid; }
    void SetLCID(long id) { lcid = static_cast<uint32_t>(id); }

protected:
    uint32_t lcid = 0;
};

// Combination methods of regions: the platform's CRGN_ values.
enum wRegCombineMethod {
    wRegUnion = 1,
    wRegCopy = 2,
    wRegXor = 4,
    wRegIntersect = 6,
    wRegDifference = 7
};

// A platform region of a presentation space; keeps the space's handle.
class wRegion : public wGraphicsTool {
public:
    wRegion(wPresSpace* ps, wRectl* rectangles, long count);
    wRegion(const wRegion& other);
    // Deselects the region when it clips its space, then destroys it.
    ~wRegion();

    long ReDefine(wRectl* rectangles, long count);
    // Paints the region, with pattern made current first when given.
    long Fill(wFillPattern* pattern);
    // 1 when the point is inside.
    long PtInRegion(wPointl point);
    // The platform's answer: outside 1, partly inside 2, inside 3.
    long RectlInRegion(wRectl rectangle);
    wRectl RegionBox();
    // Combines other into this region; the clip region is narrowed instead
    // for intersection and difference (by other's bounding box).
    long AddRegion(wRegion* other, wRegCombineMethod method);
    long AddRectl(wRectl rectangle, wRegCombineMethod method);
    long SetAsClipRegion();
    long IsClipRegion() const;

    wRegion& operator=(const wRegion& other);
    wRegion& operator=(const wRectl& rectangle);
    // 1 when the platform finds the regions equal (respectively unequal).
    long operator==(wRegion& other);
    long operator!=(wRegion& other);
    wRegion& operator+=(const wPointl& offset);
    wRegion& operator-=(const wPointl& offset);
    // New regions; neither operand changes.
    wRegion operator+(const wRegion& other) const;
    wRegion operator-(const wRegion& other) const;
    wRegion operator&(const wRegion& other) const;
    wRegion operator^(const wRegion& other) const;
    wRegion operator+(const wRectl& rectangle) const;
    wRegion operator-(const wRectl& rectangle) const;
    wRegion operator&(const wRectl& rectangle) const;
    wRegion operator^(const wRectl& rectangle) const;

    unsigned long GetHandle() const { return handle; }

private:
    // A region of the same space made from one rectangle.
    wRegion(const wRegion& space, const wRectl& rectangle);
    wRegion combined(const wRegion& other, wRegCombineMethod method) const;
    wRegion combined(const wRectl& rectangle, wRegCombineMethod method) const;
    void replaceWith(const wRegion& source);

    uint32_t handle = 0;
};

// ---- Drawing tools: pens, text pens, fonts, fill patterns and bitmaps ----

#include <tessera/text.h>

#include <cstdarg>
#include <memory>

struct _FONTMETRICS;
struct _BITMAPINFOHEADER2;
struct _IMAGEBUNDLE;
class wFillPattern;
class wFont;
class wBitmap;

// The platform's foreground and background mix modes.
enum wForgroundMix : int {
    wFmDefault = 0,
    wFmOr = 1,
    wFmOverpaint = 2,
    wFmXor = 4,
    wFmLeaveAlone = 5,
    wFmAnd = 6,
    wFmSubtract = 7,
    wFmMaskSrcNot = 8,
    wFmZero = 9,
    wFmNotMergeSrc = 10,
    wFmNotXorSrc = 11,
    wFmInvert = 12,
    wFmMergeSrcNot = 13,
    wFmNotCopySrc = 14,
    wFmMergeNotSrc = 15,
    wFmNotMaskSrc = 16,
    wFmOne = 17
};
enum wBackgroundMix : int {
    wBmDefault = 0,
    wBmOr = 1,
    wBmOverpaint = 2,
    wBmXor = 4,
    wBmLeaveAlone = 5,
    wBmSrcTransparent = 18,
    wBmDestTransparent = 19
};
enum wLineEndStyle : int {
    wLineEndDefault = 0,
    wLineEndFlat = 1,
    wLineEndSquare = 2,
    wLineEndRound = 3
};
enum wLineJoinStyle : int {
    wLineJoinDefault = 0,
    wLineJoinBevel = 1,
    wLineJoinRound = 2,
    wLineJoinMitre = 3
};
enum wPenDrawOption : int { wDrawFill = 1, wDrawOutline = 2, wDrawOutlineFill = 3 };
// Fill and area modes.
enum wPathDrawOption : int { wAlternate = 0, wWinding = 2 };
// The platform's clip-path options.
enum wPathClipMode : int { wClipAlternate = 0, wClipWinding = 2, wClipAnd = 4, wClipExclusive = 8 };
enum wTextDirection : int {
    wLeftToRight = 1,
    wTopToBottom = 2,
    wRightToLeft = 3,
    wBottomToTop = 4
};
// The platform's shade pattern symbols.
enum wShadePattern : int {
    wPatDefault = 0,
    wPatDense1 = 1,
    wPatDense2 = 2,
    wPatDense3 = 3,
    wPatDense4 = 4,
    wPatDense5 = 5,
    wPatDense6 = 6,
    wPatDense7 = 7,
    wPatDense8 = 8,
    wPatVertical = 9,
    wPatHorizontal = 10,
    wPatDiagonal1 = 11,
    wPatDiagonal2 = 12,
    wPatDiagonal3 = 13,
    wPatDiagonal4 = 14,
    wPatNoShade = 15,
    wPatSolid = 16,
    wPatHalftone = 17,
    wPatHatch = 18,
    wPatDiagonalHatch = 19,
    wPatBlank = 64
};

// Line attributes; draws lines, curves, closed figures, paths and areas.
class wPen : public wConnectedGraphicsTool {
public:
    explicit wPen(wPresSpace* ps = nullptr);
    ~wPen();
    wPen(const wPen&) = delete;
    wPen& operator=(const wPen&) = delete;

    long ConnectTo(wPresSpace* ps) override;
    // Applies every line attribute but the background ones in one call.
    long PenDown();

    long SetColor(wColor color);
    long SetMix(wForgroundMix mix);
    long SetGeomLineWidth(long width);
    long SetLineStyle(long type);
    long SetEndLineStyle(wLineEndStyle style);
    long SetLineJoinStyle(wLineJoinStyle style);

    long MoveTo(wPointl point);
    long MoveTo(long x, long y) { return MoveTo(wPointl(x, y)); }
    long LineTo(wPointl point);
    long LineTo(long x, long y) { return LineTo(wPointl(x, y)); }
    long PolyLine(wPointl* points, long count);
    long PolyLineDisjoint(wPointl* points, long count);
    long PolySpline(wPointl* points, long count);
    wPointl GetCurrentPosition();

    // Closed figures: a pattern is made current first unless the option is
    // outline alone.  The rectangle form excludes the right and top edges.
    long Box(wPointl corner, wPenDrawOption option = wDrawOutline, wFillPattern* pattern = nullptr);
    long Box(wRectl rectangle, wPenDrawOption option = wDrawOutline,
             wFillPattern* pattern = nullptr);
    long Circle(long radius, wPenDrawOption option = wDrawOutline, wFillPattern* pattern = nullptr);
    // a is the image of the unit y direction, b of the unit x direction.
    long Ellipse(wPointl a, wPointl b, wPenDrawOption option = wDrawOutline,
                 wFillPattern* pattern = nullptr);
    // Draws nothing: -1.
    long Ellipse(long, long, wFixed, wPenDrawOption = wDrawOutline, wFillPattern* = nullptr);
    long Arc(wPointl through, wPointl end);
    long ArcFillet(wPointl p1, wPointl p2);
    long ArcSpline(wPointl p1, wPointl p2, wPointl p3);
    long Arc(wPointl centre, wPointl a, wPointl b, wFixed start, wFixed sweep);

    long BeginPath();
    long EndPath(unsigned long makeClip = 0, wPathClipMode mode = wClipAlternate);
    // Strokes the path in the pen's colour, leaving the area attributes as
    // they were.
    long PaintPath();
    long PaintPath(wFillPattern* pattern, wPenDrawOption option, wPathDrawOption mode);
    long BeginArea(unsigned long boundary = 1, wPathDrawOption mode = wAlternate);
    long PaintArea();

    // The pattern pointer of PaintPath that stands for a solid fill in the
    // pen's colour and mix.
    static wFillPattern* SolidMarker() {
        return reinterpret_cast<wFillPattern*>(static_cast<intptr_t>(-1));
    }

    wColor Color() const { return color; }
    long Mix() const { return mix; }
    long InPath() const { return inPath; }

private:
    long setAttribute(unsigned long mask);
    void prepareFigure(wPenDrawOption option, wFillPattern* pattern);
    long setArcParams(long p, long q, long r, long s);
    long strokeSolid();

    wColor color{7};
    int32_t mix = 2;
    int32_t geomWidth = 1;
    wFixed cosmeticWidth = wFixed::FromRaw(65536);
    int32_t lineType = 7;
    int32_t endStyle = 1;
    int32_t joinStyle = 1;
    int32_t inPath = 0;
};

// Character attributes; writes and measures text.
class wTextPen : public wConnectedGraphicsTool {
public:
    explicit wTextPen(wPresSpace* ps = nullptr);
    ~wTextPen();
    wTextPen(const wTextPen&) = delete;
    // Copies the colours, mixes and direction only.
    wTextPen& operator=(const wTextPen& other);

    long ConnectTo(wPresSpace* ps) override;
    long PenDown(wFont* font);

    long SetColor(wColor color);
    long SetBackColor(wColor color);
    long SetMix(wForgroundMix mix);
    long SetBackMix(wBackgroundMix mix);
    long SetDirection(wTextDirection direction);
    long SetBaselineAngle(wPointl angle);
    // Replaces the format buffer by one of size bytes (none when size is not
    // positive); answers the new buffer.
    char* SetBufferSize(short size);

    long Display(const char* text);
    long Display(wPointl point, const char* text);
    long Display(long x, long y, const char* text) { return Display(wPointl(x, y), text); }
    long Display(wRectl rectangle, unsigned short flags, const char* text);
    // The formatted text is cut to the buffer (80 bytes with the terminator
    // unless SetBufferSize changed it); answers the characters formatted, the
    // rectangle form the draw-text result.
    long Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    long Printf(wPointl point, const char* format, ...) __attribute__((format(printf, 3, 4)));
    long Printf(long x, long y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    long Printf(wRectl rectangle, unsigned short flags, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    long MoveTo(wPointl point);
    long MoveTo(long x, long y) { return MoveTo(wPointl(x, y)); }
    wPointl GetCurrentPosition();
    wDimension TextSize(const char* text, unsigned long toNextPosition);

    const char* Buffer() const { return buffer.get(); }
    long BufferSize() const { return bufferSize; }
    wFont* Font() const { return font; }
    long AveCharWidth() const { return aveCharWidth; }
    long MaxCharHeight() const { return maxCharHeight; }
    long EmWidth() const { return emWidth; }
    long MaxDescender() const { return maxDescender; }
    wPointl BaselineAngle() const { return angle; }

private:
    long setAttribute(unsigned long mask);
    // Formats into the buffer (made on first use); -1 without a buffer.
    long format(const char* format, va_list args);

    std::unique_ptr<char[]> buffer;
    wColor color{7};
    wColor backColor{0};
    int32_t mix = 2;
    int32_t backMix = 5;
    int32_t direction = 1;
    int32_t aveCharWidth = 0;
    int32_t maxCharHeight = 0;
    int32_t emWidth = 0;
    int32_t maxDescender = 0;
    wFont* font = nullptr;
    wPointl angle{0, 0};
    int32_t bufferSize = 0;
};

// A font description: the platform's FATTRS record, then the point size
// and the font resolutions.
class wFontDef {
public:
    uint16_t usRecordLength = 56;
    uint16_t fsSelection = 0;
    int32_t lMatch = 0;
    char szFacename[32] = {};
    uint16_t idRegistry = 0;
    uint16_t usCodePage = 0;
    int32_t lMaxBaselineExt = 0;
    int32_t lAveCharWidth = 0;
    uint16_t fsType = 0;
    uint16_t fsFontUse = 0;
    int16_t pointSize = 0;
    int16_t xResolution = 0;
    int16_t yResolution = 0;
};

// The standard fonts: rows of the standard font table.
enum wStdFont : int {
    wSystemProportional = 0,
    wCourier8 = 1,
    wCourier10 = 2,
    wCourier12 = 3,
    wCourierOutline12 = 4,
    wCourierItalic12 = 5,
    wCourierBold12 = 6,
    wCourierBoldItalic12 = 7,
    wHelv8 = 8,
    wHelv10 = 9,
    wHelv12 = 10,
    wHelv14 = 11,
    wHelv18 = 12,
    wHelv24 = 13,
    wHelvOutline12 = 14,
    wHelvItalic12 = 15,
    wHelvBold12 = 16,
    wHelvBoldItalic12 = 17,
    wTmsRmn8 = 18,
    wTmsRmn10 = 19,
    wTmsRmn12 = 20,
    wTmsRmn14 = 21,
    wTmsRmn18 = 22,
    wTmsRmn24 = 23,
    wTmsRmnOutline12 = 24,
    wTmsRmnItalic12 = 25,
    wTmsRmnBold12 = 26,
    wTmsRmnBoldItalic12 = 27,
    wSystemMonospaced12 = 28,
    wSystemMonospaced10 = 29,
    wSymbol12 = 30,
    wStdFontCount = 31
};

// One row of the standard font table.
struct wStdFontRow {
    static constexpr uint16_t outline = 4;

    char faceName[32];
    uint16_t pointSize;  // 0: any size
    uint16_t flags;
    int32_t match;  // filled in by BuildStdFontTable
};

extern "C" {
// The standard fonts and an empty terminating row; process-wide.
extern wStdFontRow StdFontTable[wStdFontCount + 1];
// Fills the table's match numbers from the screen's fonts.
void BuildStdFontTable();
// Copies a row into the outputs that are not null, building the table
// first when it is not built; an index beyond the table copies nothing.
void StdFaceInfo(short index, char* faceName, short* pointSize, long* match);
}

// A logical font of a presentation space; keeps its face, selection, match
// number, box, shear and size requests between connections.
class wFont : public wConnectedGraphicsTool {
public:
    wFont(wFontDef* def, wPresSpace* ps = nullptr);
    wFont(wStdFont index, unsigned short selection = 0, wPresSpace* ps = nullptr);
    ~wFont();
    wFont(const wFont&) = delete;
    wFont& operator=(const wFont&) = delete;

    long ConnectTo(wPresSpace* ps) override;
    long SetAsCurrent();

    long SetCharacterBoxSize(wDimension box);
    wDimension CharacterBoxSize() const { return charBox; }
    long SetShearAngle(wPointl shear);
    long ChangePointSize(wFixed points);
    long ChangePitch(wFixed charsPerInch);
    long SetPointSize();
    long SetPitch();
    long PointSize() const;

    long AveCharWidth() const;
    long MaxCharHeight() const;
    long EmWidth() const;
    long MaxDescender() const;
    long IsOutline() const;
    long IsFixedWidth() const;
    long Match() const { return match; }
    wFixed RequestedPointSize() const { return pointSize; }
    wFixed RequestedPitch() const { return pitch; }
    const char* FaceName() const;
    unsigned short Selection() const;

private:
    // Creates the logical font from attrs under the next identifier and
    // reads its metrics and natural box; false when it cannot be created.
    bool realise(const void* attrs);
    // Sets the character box and records it, keeping the size requests.
    long applyBox(wDimension box);
    void readMetrics();

    std::unique_ptr<_FONTMETRICS> metrics;
    wDimension charBox;
    wDimension naturalBox;
    wPointl shear;
    int32_t match = 0;
    wFixed pointSize;
    wFixed pitch;
};

// Area attributes: colours, mixes, reference point and a pattern from the
// shade patterns, a font's characters or a bitmap.
class wFillPattern : public wConnectedGraphicsTool {
public:
    explicit wFillPattern(wPresSpace* ps = nullptr);
    ~wFillPattern();
    wFillPattern(const wFillPattern&) = delete;
    wFillPattern& operator=(const wFillPattern&) = delete;

    long ConnectTo(wPresSpace* ps) override;
    long SetAsCurrent();

    long SetColor(wColor color);
    long SetBackColor(wColor color);
    long SetMix(wForgroundMix mix);
    long SetBackMix(wBackgroundMix mix);
    long SetPatternRefPoint(wPointl point);
    long SetPattern(wShadePattern symbol);
    // The font must be connected to this pattern's presentation space.
    long SetPattern(wFont* font, short character);
    long SetPattern(wBitmap* bitmap);

    long PatternSet() const { return patternSet; }
    long PatternSymbol() const { return patternSymbol; }

private:
    long setAttribute(unsigned long mask);
    // The bitmap's identifier in this pattern's space, connecting and
    // tagging it there when needed.
    long bitmapId(wBitmap* bitmap);

    wColor color{7};
    wColor backColor{0};
    int32_t mix = 2;
    int32_t backMix = 5;
    int32_t patternSet = 0;
    int32_t patternSymbol = 16;
    wPointl refPoint{0, 0};
    wFont* font = nullptr;
    wBitmap* bitmap = nullptr;
};

// A platform bitmap with the image attributes it is drawn with as a
// monochrome image.
class wBitmap : public wConnectedGraphicsTool {
public:
    // systemId -1: the bitmap resource resourceId of the current resource
    // module; otherwise the system bitmap systemId.
    wBitmap(short systemId, unsigned short resourceId, wPresSpace* ps = nullptr);
    // bitCount 1, 4, 8 or 24; any other makes no bitmap.  Without colours a
    // one-bit bitmap is black and white.
    wBitmap(wDimension size, void* bits, wColor* colours, short bitCount, wPresSpace* ps = nullptr);
    wBitmap(const wBitmap& other);
    wBitmap& operator=(const wBitmap&) = delete;
    ~wBitmap();

    long ConnectTo(wPresSpace* ps) override;
    long SetAsCurrent();
    long SetColor(wColor color);
    long SetBackColor(wColor color);
    long SetMix(long mix);
    long SetBackMix(long mix);

    long DrawMono(wPresSpace* target, wPointl point, unsigned short flags = 0);
    long DrawMono(wPresSpace* target, wRectl rectangle, unsigned short flags = 0);
    long DrawMono(wPresSpace* target, wRectl source, wRectl rectangle, unsigned short flags = 0);
    long BltBitsToWC(wPresSpace* target, wRectl source, wRectl targetRect, long rop,
                     unsigned long options = 0);

    wDimension BitmapSize() const;
    wRectl BitmapRectangle() const { return wRectl(wPointl(0, 0), BitmapSize()); }
    unsigned long GetHandle() const { return handle; }

protected:
    // A disconnected wrapper of no bitmap yet.
    wBitmap();

private:
    _IMAGEBUNDLE imageBundle() const;
    long setAttribute(unsigned long mask);
    long drawMono(wPresSpace* target, const wRectl* source, const void* where,
                  unsigned short flags);

    wColor imageColor{7};
    wColor imageBackColor{0};
    int32_t imageMix = 2;
    int32_t imageBackMix = 2;

protected:
    uint32_t handle = 0;
};

// A bitmap selected into a private memory presentation space, to draw into
// and to copy from and to other presentation spaces.
class wMemoryBitmap : public wBitmap {
public:
    // normalPS non-zero: a normal presentation space, else a micro one.
    wMemoryBitmap(wDimension size, wPageUnits units = wPelUnits, unsigned long normalPS = 0,
                  wDevice* compatible = nullptr);
    // Shares the other bitmap's handle; it is not deleted with this object.
    wMemoryBitmap(wBitmap* bitmap, wPageUnits units = wPelUnits, unsigned long normalPS = 0,
                  wDevice* compatible = nullptr);
    ~wMemoryBitmap();

    // The first rectangle is the source side, the second the target side;
    // a null presentation space stands for the memory one.
    long BltBitsTo(wPresSpace* target, wRectl source, wRectl targetRect, long rop,
                   unsigned long options = 0);
    long BltBitsTo(wPresSpace* target, wPointl source, wRectl targetRect, long rop);
    long BltBitsFrom(wPresSpace* source, wRectl sourceRect, wRectl target, long rop,
                     unsigned long options = 0);
    long BltBitsFrom(wPresSpace* source, wPointl sourcePoint, wRectl target, long rop);

    using wBitmap::SetAsCurrent;
    // Selects this bitmap into ps (a memory presentation space).
    long SetAsCurrent(wPresSpace* ps);
    long DeSelect(wPresSpace* ps);
    long FreeMemoryPS();
    wPresSpace* MemoryPS() const { return memoryPS.get(); }

private:
    // The memory device and presentation space with the bitmap selected.
    void openMemoryPS(wPageUnits units, unsigned long normalPS, wDevice* compatible);
    long blit(wPresSpace* target, wPresSpace* source, long count, const wPointl* points, long rop,
              unsigned long options);

    std::unique_ptr<_BITMAPINFOHEADER2> header;
    std::unique_ptr<wPresSpace> memoryPS;
};

#endif
