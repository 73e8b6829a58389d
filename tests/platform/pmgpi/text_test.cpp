// Text drawn into a memory bitmap and read back: where the ink lies against
// the text box, the current position, angles, directions, mixes,
// backgrounds, rectangles and lines; the measuring calls; bad input.
#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pmgpi/fontcache.h"
#include "platform/pmgpi/internal.h"
#include "tests/platform/pmgpi/bitmapsupport.h"

namespace {

// Draws strings into a memory bitmap and judges them by where the pels that are not white lie
// against the box the measuring call reports. The fixture sets RGB mode, black text, a red
// background colour and a white bitmap. Drawing changes the bitmap, Read copies it into pels_, and
// Pel and the ink counts look at that copy, so a test that draws without the Draw helper has to
// call Read before it checks. Text box points are relative to the start of the string, and PelsOf
// turns them into an inclusive box of pels.
constexpr ULONG kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr LONG kWidth = 320, kHeight = 200;

using bmtest::LastCode;

// The calls take a pointer to non-const characters. The tests pass literals through it, so nothing
// may be written there.
PCH Text(const char* text) { return reinterpret_cast<PCH>(const_cast<char*>(text)); }
LONG Length(const char* text) { return static_cast<LONG>(std::strlen(text)); }

// A box of pels, inclusive.
struct Box {
    LONG left, bottom, right, top;
    // Growing allows for ink that overhangs the measured box a little. {0, 0, 9, 9} grown by 1 is
    // {-1, -1, 10, 10}, and parts beyond the bitmap do no harm in the counts.
    Box Grown(LONG by) const { return {left - by, bottom - by, right + by, top + by}; }
    bool Holds(LONG x, LONG y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// A memory bitmap with a space in pels drawing on it.
class TextDrawing : public bmtest::MemoryBitmapTest {
protected:
    void SetUp() override {
        // Open has to come first, since the calls after it need its space and bitmap. An ASSERT
        // inside a helper returns from that helper alone, so the wrapper is needed to end SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(Open(kWidth, kHeight));
        // In RGB mode the colour values set from here on are 0xRRGGBB and not table indexes, so
        // this must precede the two colour calls.
        ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_RGB, 0, 0, nullptr));
        ASSERT_TRUE(GpiSetColor(hps_, 0x000000));
        ASSERT_TRUE(GpiSetBackColor(hps_, kRed));
        Erase();
    }
    void Erase() {
        Fill(kWhite);
        Read();
    }
    void Fill(ULONG rgb) {
        // The fill goes straight to the bitmap's surface with cairo, so the starting picture does
        // not depend on the space's attributes, such as a mix or a transform set by the test.
        tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm_);
        ASSERT_NE(access.image, nullptr);
        cairo_t* cr = cairo_create(access.image);
        cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                             (rgb & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(access.image);
    }
    // Takes a copy of the bitmap's pels.
    void Read() {
        tsr::gpi::BitmapAccess access = tsr::gpi::AccessBitmap(hbm_);
        ASSERT_NE(access.image, nullptr);
        // Cairo requires a flush before the pixel data of a surface is read directly, or drawing
        // still pending could be missed.
        cairo_surface_flush(access.image);
        const unsigned char* data = cairo_image_surface_get_data(access.image);
        const int stride = cairo_image_surface_get_stride(access.image);
        pels_.assign(kWidth * kHeight, 0);
        for (LONG y = 0; y < kHeight; ++y) {
            // The surface stores its top row first while y counts from the bottom, so y = 0 is row
            // 199 of the 200.
            const unsigned char* row = data + static_cast<size_t>(kHeight - 1 - y) * stride;
            for (LONG x = 0; x < kWidth; ++x) {
                uint32_t pel;
                // Copying the four bytes avoids reading them through a pointer of another type.
                // The mask drops the byte above the colour, which would spoil comparisons with
                // 24-bit values.
                std::memcpy(&pel, row + x * 4, 4);
                pels_[y * kWidth + x] = pel & 0xFFFFFF;
            }
        }
    }
    // This reads the last copy and checks no bounds: x must be within 0 to 319 and y within 0 to
    // 199.
    ULONG Pel(LONG x, LONG y) const { return pels_[y * kWidth + x]; }
    // Pels that are not white, inside box or (outside) beyond it.
    int InkIn(const Box& box) const { return Count(box, true); }
    int InkOutside(const Box& box) const { return Count(box, false); }
    int Count(const Box& box, bool inside) const {
        int count = 0;
        // The loops visit just the bitmap's own pels, and comparing Holds with inside lets one
        // loop serve both counts. Red background pels count as ink too, because the test is for
        // anything but white.
        for (LONG y = 0; y < kHeight; ++y)
            for (LONG x = 0; x < kWidth; ++x)
                if (box.Holds(x, y) == inside && Pel(x, y) != kWhite) ++count;
        return count;
    }

    // The text box of text (points relative to the start).
    std::vector<POINTL> TextBox(const char* text) {
        std::vector<POINTL> points(TXTBOX_COUNT);
        EXPECT_TRUE(GpiQueryTextBox(hps_, Length(text), Text(text), TXTBOX_COUNT, points.data()));
        return points;
    }
    // The box of pels the text box covers when drawn at start.
    static Box PelsOf(const std::vector<POINTL>& points, POINTL start) {
        Box box{points[0].x, points[0].y, points[0].x, points[0].y};
        // Just the four corners are used, as the concatenation point is no corner. Taking minima
        // and maxima keeps the box right for turned or right-to-left text, where the left corner
        // need not have the smallest x.
        for (int i = 0; i < 4; ++i) {
            box.left = std::min(box.left, points[i].x);
            box.right = std::max(box.right, points[i].x);
            box.bottom = std::min(box.bottom, points[i].y);
            box.top = std::max(box.top, points[i].y);
        }
        // The far edges are boundaries and not pels, hence the - 1: corners at x 0 and 100 with a
        // start at 40 give pels 40 to 139.
        return {start.x + box.left, start.y + box.bottom, start.x + box.right - 1,
                start.y + box.top - 1};
    }
    LONG Draw(POINTL at, const char* text) {
        LONG result = GpiCharStringAt(hps_, &at, Length(text), Text(text));
        Read();
        return result;
    }
    // Makes a font current: lcid 1 of face with the attributes.
    void UseFont(const char* face, USHORT use = FATTR_FONTUSE_OUTLINE, LONG maxBaselineExt = 0) {
        // Id 1 may still be the current font from an earlier call, and a font in use cannot be
        // deleted, so the default is selected first. The results are not checked because on the
        // first call there is no id 1 to delete.
        GpiSetCharSet(hps_, LCID_DEFAULT);
        GpiDeleteSetId(hps_, 1);
        FATTRS attrs{};
        attrs.usRecordLength = sizeof attrs;
        // The structure was zeroed and at most FACESIZE - 1 characters are copied, so the name
        // stays terminated even when it is cut short.
        std::strncpy(attrs.szFacename, face, FACESIZE - 1);
        attrs.fsFontUse = use;
        attrs.lMaxBaselineExt = maxBaselineExt;
        ASSERT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &attrs), FONT_MATCH) << face;
        ASSERT_TRUE(GpiSetCharSet(hps_, 1));
    }
    void SetBox(LONG cx, LONG cy) {
        SIZEF box{MAKEFIXED(cx, 0), MAKEFIXED(cy, 0)};
        ASSERT_TRUE(GpiSetCharBox(hps_, &box));
    }

    std::vector<ULONG> pels_;
};

constexpr const char* kSample = "Hello World";

TEST_F(TextDrawing, InkLiesWithinTheTextBox) {
    struct Case {
        const char* face;
        USHORT use;
        LONG box;
    };
    const Case cases[] = {
        {nullptr, 0, 0},                         // the system font
        {"Helv", FATTR_FONTUSE_OUTLINE, 24},     // outline at a box
        {"Tms Rmn", FATTR_FONTUSE_OUTLINE, 0},   // outline at its nominal size
        {"Courier", FATTR_FONTUSE_OUTLINE, 30},  // fixed pitch
        {"Helv Bold Italic", FATTR_FONTUSE_OUTLINE, 20},
        {"Tms Rmn", 0, 0},  // a fixed size
    };
    const POINTL start{40, 80};
    // The system font must be the first case: UseFont leaves id 1 selected, and this loop does not
    // go back to the default by itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face ? c.face : "system");
        Erase();
        if (c.face) UseFont(c.face, c.use);
        // Cases with a box of 0 still set it, which undoes the size left by the case before.
        SetBox(c.box, c.box);
        std::vector<POINTL> box = TextBox(kSample);
        EXPECT_GT(box[TXTBOX_CONCAT].x, 0);
        // The baseline is y = 0 of the text box, so the concatenation point lies on it, the top
        // above it and the bottom below it.
        EXPECT_EQ(box[TXTBOX_CONCAT].y, 0);
        EXPECT_EQ(box[TXTBOX_BOTTOMLEFT].x, 0);
        EXPECT_GT(box[TXTBOX_TOPLEFT].y, 0);
        EXPECT_LT(box[TXTBOX_BOTTOMLEFT].y, 0);
        EXPECT_EQ(Draw(start, kSample), GPI_OK);
        Box pels = PelsOf(box, start);
        // The lower bound guards against a string that draws nothing, which would pass the check
        // for stray ink.
        EXPECT_GT(InkIn(pels), 20);
        EXPECT_EQ(InkOutside(pels.Grown(2)), 0);
    }
}

TEST_F(TextDrawing, TheCurrentPositionMovesToTheConcatenationPoint) {
    UseFont("Helv");
    POINTL start{30, 50};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &start));
    // The box is measured before drawing, and the position afterwards must be the start plus its
    // concatenation point. Text drawn and text measured thus have to use the same widths.
    std::vector<POINTL> box = TextBox("abc");
    EXPECT_EQ(GpiCharString(hps_, 3, Text("abc")), GPI_OK);
    POINTL now;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    EXPECT_EQ(now.x, start.x + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(now.y, start.y);
    // The next string starts there.
    std::vector<POINTL> next = TextBox("de");
    EXPECT_EQ(GpiCharString(hps_, 2, Text("de")), GPI_OK);
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    EXPECT_EQ(now.x, start.x + box[TXTBOX_CONCAT].x + next[TXTBOX_CONCAT].x);
    // CHS_LEAVEPOS leaves it at the start.
    POINTL at{100, 100};
    EXPECT_EQ(GpiCharStringPosAt(hps_, &at, nullptr, CHS_LEAVEPOS, 2, Text("de"), nullptr), GPI_OK);
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    // The position is that of the string just drawn, (100, 100), and not the one before the call:
    // CHS_LEAVEPOS suppresses the advance but not the move to the given point.
    EXPECT_EQ(now.x, 100);
    EXPECT_EQ(now.y, 100);
}

TEST_F(TextDrawing, TurnedTextGoesUpFromTheStart) {
    UseFont("Helv");
    SetBox(20, 20);
    // A gradient of x 0 and y 1 points straight up, so the string advances in y and the
    // concatenation point has no x part.
    GRADIENTL up{0, 1};
    ASSERT_TRUE(GpiSetCharAngle(hps_, &up));
    std::vector<POINTL> box = TextBox(kSample);
    EXPECT_EQ(box[TXTBOX_CONCAT].x, 0);
    EXPECT_GT(box[TXTBOX_CONCAT].y, 60);
    EXPECT_LT(box[TXTBOX_TOPLEFT].x, 0);  // the tops of the characters point left
    const POINTL start{150, 30};
    ASSERT_EQ(Draw(start, kSample), GPI_OK);
    // Above the start, a character's height to the left.
    EXPECT_GT(InkIn({start.x - 25, start.y, start.x + 6, start.y + box[TXTBOX_CONCAT].y}), 40);
    EXPECT_EQ(
        InkOutside({start.x - 25, start.y - 2, start.x + 6, start.y + box[TXTBOX_CONCAT].y + 2}),
        0);
    POINTL now;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps_, &now));
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.y, start.y + box[TXTBOX_CONCAT].y);
}

TEST_F(TextDrawing, RightToLeftTextEndsLeftOfTheStart) {
    UseFont("Helv");
    ASSERT_TRUE(GpiSetCharDirection(hps_, CHDIRN_RIGHTLEFT));
    std::vector<POINTL> box = TextBox(kSample);
    // The advance is negative here, so the ink is looked for between start.x plus the
    // concatenation point and start.x. The two pels allowed to the right are for overhang.
    EXPECT_LT(box[TXTBOX_CONCAT].x, -40);
    const POINTL start{250, 80};
    ASSERT_EQ(Draw(start, kSample), GPI_OK);
    EXPECT_GT(InkIn({start.x + box[TXTBOX_CONCAT].x, 70, start.x, 100}), 20);
    EXPECT_EQ(InkIn({start.x + 2, 0, kWidth - 1, kHeight - 1}), 0);
}

// The alignment puts the named point of the text box at the start.
TEST_F(TextDrawing, TextIsAlignedOnTheStart) {
    UseFont("Helv");
    SetBox(20, 20);
    // The width is taken under the default alignment, before it is changed, to give the later
    // boxes something independent to be compared with.
    const LONG width = TextBox(kSample)[TXTBOX_CONCAT].x;
    ASSERT_TRUE(GpiSetTextAlignment(hps_, TA_CENTER, TA_HALF));
    std::vector<POINTL> box = TextBox(kSample);
    // Centring puts the left edge half the width before the start, and TA_HALF puts top and bottom
    // equally far from it, so their sum is about 0. One unit is allowed for rounding.
    EXPECT_NEAR(box[TXTBOX_BOTTOMLEFT].x, -width / 2, 1);
    EXPECT_NEAR(box[TXTBOX_TOPLEFT].y + box[TXTBOX_BOTTOMLEFT].y, 0, 1);
    const POINTL start{160, 100};
    ASSERT_EQ(Draw(start, kSample), GPI_OK);
    Box pels = PelsOf(box, start);
    EXPECT_GT(InkIn(pels), 40);
    EXPECT_EQ(InkOutside(pels.Grown(2)), 0);
    ASSERT_TRUE(GpiSetTextAlignment(hps_, TA_RIGHT, TA_TOP));
    box = TextBox(kSample);
    // With right and top alignment the top right corner is the start itself, so the whole box lies
    // to the left and the left edge is at exactly -width.
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].x, 0);
    EXPECT_EQ(box[TXTBOX_TOPRIGHT].y, 0);
    EXPECT_EQ(box[TXTBOX_TOPLEFT].x, -width);
}

TEST_F(TextDrawing, TheBoxScalesOutlineFontsButNotFixedSizes) {
    UseFont("Helv");
    SetBox(16, 16);
    const LONG small = TextBox(kSample)[TXTBOX_CONCAT].x;
    SetBox(48, 48);
    std::vector<POINTL> large = TextBox(kSample);
    // 48 is three times 16, so the string should be three times as long. The six units allow for
    // rounding of widths along the string.
    EXPECT_NEAR(large[TXTBOX_CONCAT].x, 3 * small, 6);
    // Width and height scale separately: the wide box keeps the length of the 48-unit text but has
    // a third of its height.
    SetBox(48, 16);  // wide
    EXPECT_NEAR(TextBox(kSample)[TXTBOX_CONCAT].x, 3 * small, 6);
    EXPECT_NEAR(TextBox(kSample)[TXTBOX_TOPLEFT].y, large[TXTBOX_TOPLEFT].y / 3.0, 2);

    FONTMETRICS fixedSize{};
    UseFont("Tms Rmn", 0, 28);  // 18 points
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fixedSize, &fixedSize));
    ASSERT_FALSE(fixedSize.fsDefn & FM_DEFN_OUTLINE);
    SetBox(100, 100);
    std::vector<POINTL> box = TextBox(kSample);
    // A box of 100 must not enlarge a fixed size, so the height of the text box is still the
    // font's own maximum baseline extent.
    EXPECT_EQ(box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y, fixedSize.lMaxBaselineExt);
}

// The character box is in world units: a model transform that doubles
// everything doubles the ink, not the text box.
TEST_F(TextDrawing, TheWorldTransformScalesOutlineText) {
    UseFont("Helv");
    SetBox(16, 16);
    std::vector<POINTL> plain = TextBox("Hello");
    ASSERT_EQ(Draw({10, 40}, "Hello"), GPI_OK);
    Box once = PelsOf(plain, {10, 40});
    const int inkOnce = InkIn(once);
    Erase();
    MATRIXLF twice{MAKEFIXED(2, 0), 0, 0, 0, MAKEFIXED(2, 0), 0, 0, 0, 1};
    ASSERT_TRUE(GpiSetModelTransformMatrix(hps_, 9, &twice, TRANSFORM_REPLACE));
    std::vector<POINTL> scaled = TextBox("Hello");
    for (int i = 0; i < TXTBOX_COUNT; ++i) {
        EXPECT_EQ(scaled[i].x, plain[i].x) << i;
        EXPECT_EQ(scaled[i].y, plain[i].y) << i;
    }
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
    EXPECT_EQ(fm.lEmHeight, 16);
    ASSERT_EQ(Draw({10, 40}, "Hello"), GPI_OK);  // at (20, 80) on the device
    // The text box stays in world units, so the device box is made by hand: each point is doubled,
    // and the start (10, 40) becomes (20, 80).
    std::vector<POINTL> device(plain);
    for (POINTL& p : device) p = {2 * p.x, 2 * p.y};
    Box doubled = PelsOf(device, {20, 80});
    // Doubling both directions gives roughly four times the ink. Asking for more than twice leaves
    // room for strokes that round differently at the larger size, yet scaling in one direction
    // alone would hardly pass.
    EXPECT_GT(InkIn(doubled), 2 * inkOnce);
    EXPECT_EQ(InkOutside(doubled.Grown(3)), 0);
    // A fixed size stays the same on the device: its metrics halve in world units.
    UseFont("Helv", 0, 13);
    // Thirteen device pels are 6.5 world units under the doubling transform, while an outline font
    // keeps its world size and grows on the device.
    ASSERT_TRUE(GpiQueryFontMetrics(hps_, sizeof fm, &fm));
    EXPECT_FALSE(fm.fsDefn & FM_DEFN_OUTLINE);
    EXPECT_NEAR(fm.lEmHeight, 13 / 2.0, 1);
}

TEST_F(TextDrawing, WidthsAndPositionsAgreeWithTheTextBox) {
    UseFont("Tms Rmn");
    LONG widths[256];
    ASSERT_TRUE(GpiQueryWidthTable(hps_, 0, 256, widths));
    POINTL start{10, 20};
    ASSERT_TRUE(GpiSetCurrentPosition(hps_, &start));
    const LONG n = Length(kSample);
    // There is one position more than there are characters: the last one is where the next string
    // would start.
    std::vector<POINTL> positions(n + 1);
    ASSERT_TRUE(GpiQueryCharStringPos(hps_, 0, n, Text(kSample), nullptr, positions.data()));
    EXPECT_EQ(positions[0].x, start.x);
    for (LONG i = 0; i < n; ++i) {
        // The cast keeps characters above 127 from becoming negative indexes, should the sample
        // ever contain them.
        EXPECT_EQ(positions[i + 1].x - positions[i].x,
                  widths[static_cast<unsigned char>(kSample[i])])
            << i;
        EXPECT_EQ(positions[i].y, start.y);
    }
    EXPECT_EQ(positions[n].x - start.x, TextBox(kSample)[TXTBOX_CONCAT].x);
    // W must be wider than i, which shows that the table holds proportional widths and not one
    // value throughout.
    EXPECT_GT(widths[0x57], widths[0x69]);
    // Given increments replace the widths.
    std::vector<LONG> increments(n, 12);
    ASSERT_TRUE(GpiQueryCharStringPos(hps_, CHS_VECTOR, n, Text(kSample), increments.data(),
                                      positions.data()));
    // Eleven characters at 12 units each move the position by 132, from 10 to 142.
    EXPECT_EQ(positions[n].x, start.x + 12 * n);
}

TEST_F(TextDrawing, XorTwiceRestoresThePicture) {
    UseFont("Helv");
    SetBox(24, 24);
    ASSERT_TRUE(GpiSetMix(hps_, FM_XOR));
    // White XOR white is 0, so the characters appear black on the white bitmap. A blended pel
    // would be some grey, counted in changed but not in exact.
    ASSERT_TRUE(GpiSetColor(hps_, 0xFFFFFF));
    ASSERT_EQ(Draw({20, 60}, kSample), GPI_OK);
    const int changed = InkIn({0, 0, kWidth - 1, kHeight - 1});
    EXPECT_GT(changed, 50);
    // Thresholded: every changed pel is the exact inverse.
    int exact = 0;
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) exact += Pel(x, y) == 0x000000;
    EXPECT_EQ(exact, changed);
    ASSERT_EQ(Draw({20, 60}, kSample), GPI_OK);
    EXPECT_EQ(InkIn({0, 0, kWidth - 1, kHeight - 1}), 0);
}

TEST_F(TextDrawing, AnOverpaintedBackgroundFillsTheTextBox) {
    UseFont("Helv");
    ASSERT_TRUE(GpiSetBackMix(hps_, BM_OVERPAINT));
    const POINTL start{40, 80};
    std::vector<POINTL> points = TextBox(kSample);
    ASSERT_EQ(Draw(start, kSample), GPI_OK);
    Box box = PelsOf(points, start);
    // The box's corners are background; nothing outside changed.
    EXPECT_EQ(Pel(box.left, box.top), kRed);
    EXPECT_EQ(Pel(box.right, box.bottom), kRed);
    EXPECT_EQ(InkOutside(box.Grown(1)), 0);
    int red = 0, dark = 0;
    for (LONG y = box.bottom; y <= box.top; ++y)
        for (LONG x = box.left; x <= box.right; ++x) {
            red += Pel(x, y) == kRed;
            dark += Pel(x, y) == 0x000000;
        }
    EXPECT_GT(red, dark);
    EXPECT_GT(dark, 20);
}

TEST_F(TextDrawing, OpaqueAndClipRectangles) {
    UseFont("Helv");
    SetBox(24, 24);
    const POINTL start{20, 80};
    const LONG concat = TextBox(kSample)[TXTBOX_CONCAT].x;
    // The right edge cuts the string at about half its length. The clip must therefore hold back
    // the second half, while the opaque fill covers the whole rectangle.
    RECTL rect{10, 60, start.x + concat / 2, 120};
    ASSERT_EQ(GpiCharStringPosAt(hps_, const_cast<PPOINTL>(&start), &rect, CHS_OPAQUE | CHS_CLIP,
                                 Length(kSample), Text(kSample), nullptr),
              GPI_OK);
    Read();
    EXPECT_EQ(Pel(rect.xLeft, rect.yBottom), kRed);
    EXPECT_EQ(Pel(rect.xRight - 1, rect.yTop - 1), kRed);
    // The right and top edges are exclusive, so 1 is taken off to make the inclusive box. Any
    // character drawn past the cut would be counted here.
    EXPECT_EQ(InkOutside({rect.xLeft, rect.yBottom, rect.xRight - 1, rect.yTop - 1}), 0);
    int dark = 0;
    for (LONG y = rect.yBottom; y < rect.yTop; ++y)
        for (LONG x = rect.xLeft; x < rect.xRight; ++x) dark += Pel(x, y) == 0x000000 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(TextDrawing, UnderscoreRunsAlongTheString) {
    UseFont("Helv");
    SetBox(24, 24);
    const POINTL start{20, 80};
    const LONG concat = TextBox("Hi  there")[TXTBOX_CONCAT].x;
    ASSERT_EQ(GpiCharStringPosAt(hps_, const_cast<PPOINTL>(&start), nullptr, CHS_UNDERSCORE, 9,
                                 Text("Hi  there"), nullptr),
              GPI_OK);
    Read();
    // Some row just below the baseline is dark all along the string,
    // across the gap between the words.
    bool found = false;
    // The exact row depends on the font, so the six rows below the baseline are searched.
    // Descenders alone cannot fill a row, and two pels are allowed at the ends.
    for (LONG y = start.y - 6; y < start.y && !found; ++y) {
        int dark = 0;
        for (LONG x = start.x; x < start.x + concat; ++x) dark += Pel(x, y) != kWhite;
        found = dark >= concat - 2;
    }
    EXPECT_TRUE(found);
}

// In an open path a string adds its outlines and draws nothing; filling
// the path paints the characters (in the area colour).
TEST_F(TextDrawing, InAPathTextAddsItsOutlines) {
    UseFont("Helv");
    SetBox(40, 40);
    // Blue differs from the black character colour, so the pels counted after the fill must have
    // come from the area attributes.
    AREABUNDLE area{};
    area.lColor = 0x0000FF;
    ASSERT_TRUE(GpiSetAttrs(hps_, PRIM_AREA, ABB_COLOR, 0, &area));
    const POINTL start{20, 60};
    std::vector<POINTL> points = TextBox("Hi");
    ASSERT_TRUE(GpiBeginPath(hps_, 1));
    ASSERT_EQ(Draw(start, "Hi"), GPI_OK);
    // The drawing call succeeded, but the bitmap must still be blank: until the path is filled the
    // outlines are merely collected.
    EXPECT_EQ(InkIn({0, 0, kWidth - 1, kHeight - 1}), 0);
    ASSERT_TRUE(GpiEndPath(hps_));
    ASSERT_EQ(GpiFillPath(hps_, 1, FPATH_WINDING), GPI_OK);
    Read();
    Box box = PelsOf(points, start);
    int blue = 0;
    for (LONG y = box.bottom; y <= box.top; ++y)
        for (LONG x = box.left; x <= box.right; ++x) blue += Pel(x, y) == 0x0000FF;
    EXPECT_GT(blue, 100);
    EXPECT_EQ(InkOutside(box.Grown(2)), 0);
}

TEST_F(TextDrawing, BadInputIsRefused) {
    POINTL at{10, 10};
    // The error code is read straight after each refused call, before another call can replace it.
    EXPECT_EQ(GpiCharString(hps_, -1, Text("x")), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_EQ(GpiCharString(hps_, 3, nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    EXPECT_EQ(GpiCharStringAt(hps_, nullptr, 1, Text("x")), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    EXPECT_EQ(GpiCharString(0, 1, Text("x")), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_HPS);
    EXPECT_EQ(GpiCharStringPosAt(hps_, &at, nullptr, 0x4000, 1, Text("x"), nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INV_CHAR_POS_OPTIONS);
    // CHS_CLIP needs a rectangle and CHS_VECTOR needs increments, so either option with a null
    // pointer is refused.
    EXPECT_EQ(GpiCharStringPosAt(hps_, &at, nullptr, CHS_CLIP, 1, Text("x"), nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    EXPECT_EQ(GpiCharStringPosAt(hps_, &at, nullptr, CHS_VECTOR, 1, Text("x"), nullptr), GPI_ERROR);
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    POINTL box[TXTBOX_COUNT];
    EXPECT_FALSE(GpiQueryTextBox(hps_, 1, Text("x"), -1, box));
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_FALSE(GpiQueryTextBox(hps_, 1, Text("x"), 5, nullptr));
    EXPECT_EQ(LastCode(), PMERR_INVALID_PARAMETERS);
    LONG widths[16];
    // 250 + 10 runs past the last character code, 255. It is the range that is refused here, as
    // the array of 16 would have been large enough.
    EXPECT_FALSE(GpiQueryWidthTable(hps_, 250, 10, widths));
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_FALSE(GpiQueryWidthTable(hps_, -1, 2, widths));
    EXPECT_EQ(LastCode(), PMERR_INV_LENGTH_OR_COUNT);
    // The refused strings must also have left no trace in the bitmap.
    Read();
    EXPECT_EQ(InkIn({0, 0, kWidth - 1, kHeight - 1}), 0);
    // Nothing to draw is no error, and the position stays.
    EXPECT_EQ(GpiCharStringAt(hps_, &at, 0, nullptr), GPI_OK);
    // Fewer points than five: only those are written.
    POINTL two[3] = {{-7, -7}, {-7, -7}, {-7, -7}};
    // Two points are asked for and the array has three, so the -7 in the last one reveals any
    // write beyond the count.
    EXPECT_TRUE(GpiQueryTextBox(hps_, 1, Text("x"), 2, two));
    EXPECT_EQ(two[2].x, -7);
}

TEST_F(TextDrawing, CodePageCharactersAreDrawnAsTheirOwnGlyphs) {
    UseFont("Helv");
    SetBox(24, 24);
    // 0x81 is u with a diaeresis in code page 850: more ink than u, and
    // not the default character.
    auto inkOf = [this](const char* text) {
        // Erasing first makes the count that of a single character, and the counts then serve as a
        // rough fingerprint for telling glyphs apart.
        Erase();
        Draw({20, 80}, text);
        return InkIn({0, 0, kWidth - 1, kHeight - 1});
    };
    const int u = inkOf("u"), umlaut = inkOf("\x81"), fallback = inkOf("?");
    EXPECT_GT(umlaut, u);
    EXPECT_NE(umlaut, fallback);
}

// The symbol faces draw the symbol set: Greek letters on the Latin ones.
TEST_F(TextDrawing, SymbolFacesDrawTheSymbolSet) {
    UseFont("Symbol");
    LONG symbol[2];
    ASSERT_TRUE(GpiQueryWidthTable(hps_, 'a', 2, symbol));
    UseFont("Helv");
    LONG latin[2];
    ASSERT_TRUE(GpiQueryWidthTable(hps_, 'a', 2, latin));
    const char32_t* set = tsr::gpi::SymbolSetToUnicode();
    // The table is indexed by the symbol set's code: a gives alpha, W gives capital omega and 0xA5
    // the infinity sign. A code without a character, such as 0x10, gives 0.
    EXPECT_EQ(set[0x61], U'\u03B1');
    EXPECT_EQ(set[0x57], U'\u03A9');
    EXPECT_EQ(set[0xA5], U'\u221E');
    EXPECT_EQ(set[0x10], 0u);
    // Drawn, an alpha is not the default character.
    UseFont("Symbol");
    SetBox(24, 24);
    Draw({20, 80}, "a");
    const int alpha = InkIn({0, 0, kWidth - 1, kHeight - 1});
    // Without erasing, the question mark would be added to the alpha and the two counts would
    // differ even if the glyphs were the same.
    Erase();
    Draw({20, 80}, "?");
    EXPECT_NE(InkIn({0, 0, kWidth - 1, kHeight - 1}), alpha);
}

}  // namespace
