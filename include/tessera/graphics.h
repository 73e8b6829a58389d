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
enum wColorTabCmd { wColorTabReset = 0, wColorTabRGB = 1 };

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
    wPresSpace(wDevice* device, wPageUnits units, unsigned short options,
               wDimension* pageSize = nullptr);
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
    wDevice(wGraphicsDevice type, uint32_t context, uint32_t keepOpen)
        : keepOpen(keepOpen), context(context), type(type) {}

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

#endif
