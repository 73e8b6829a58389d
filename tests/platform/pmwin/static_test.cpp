// The static control class on the headless screen: texts placed by their
// alignment, group boxes, rectangles and frames in their colours, icons
// and bitmaps, and the handle messages; pels read back from the screen.
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <cstdlib>
#include <string>

#include "tests/platform/pmgpi/screen.h"

namespace {

// Marks the pels a control left alone: the parent is painted red before each static is made, so
// red inside a static means that it drew nothing there.
constexpr ULONG kRed = 0xFF0000;
constexpr LONG kCx = 120, kCy = 60;

ULONG Sys(LONG clr) { return static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, clr, 0)); }

// The box of the pels of one colour, inclusive.
struct Ink {
    // Start values for a running minimum and maximum, so the first matching pel sets all four
    // edges. A single pel at (5, 7) gives left = right = 5 and bottom = top = 7. With a count of 0
    // the edges mean nothing.
    LONG left = 0x7FFFFFFF, bottom = 0x7FFFFFFF, right = -1, top = -1;
    int count = 0;
};

// Gives each test a red parent window on the test thread's queue. A test makes a static on it,
// reads pels back from the screen and destroys the static before making another in the same place.
class Static : public pmtest::QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        parent_ =
            pmtest::ShownWindow(hab_, "StaticTestParent", pmtest::ValidatingProc, 10, 10, 400, 300);
        ASSERT_NE(parent_, 0u);
        PaintRed();
    }
    void TearDown() override {
        // Goes before the base class destroys the queue the window belongs to. The handle is 0 if
        // SetUp failed before the window existed.
        if (parent_) WinDestroyWindow(parent_);
        QueueTest::TearDown();
    }

    // A shown static with nothing left to paint.
    HWND Make(ULONG style, const char* text = "", LONG cx = kCx, LONG cy = kCy) {
        const HWND hwnd = WinCreateWindow(parent_, WC_STATIC, tsr::Psz(text), style | WS_VISIBLE,
                                          20, 20, cx, cy, parent_, HWND_TOP, 7, nullptr, nullptr);
        EXPECT_NE(hwnd, 0u);
        // The paint message must be dispatched before a test reads pels, or it would still see the
        // red of the parent.
        Pump();
        return hwnd;
    }

    // Destroys a static and paints its place red again.
    void Destroy(HWND hwnd) {
        WinDestroyWindow(hwnd);
        PaintRed();
    }

    void PaintRed() {
        const HPS hps = WinGetPS(parent_);
        // Covers the parent's full 400 by 300 pels, so nothing of an earlier static remains.
        pmtest::PaintPels(hps, RECTL{0, 0, 400, 300}, kRed);
        WinReleasePS(hps);
    }

    void Pump() {
        QMSG m;
        // The limit keeps the test from hanging if messages keep coming. It is checked before the
        // peek, so no message is removed without being dispatched.
        for (int i = 0; i < 100 && WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE); ++i)
            WinDispatchMsg(hab_, &m);
    }

    static ULONG Pel(HWND hwnd, LONG x, LONG y) {
        // Window coordinates count from the bottom-left corner, so y = 0 is the lowest row of the
        // static.
        POINTL pt{x, y};
        EXPECT_TRUE(WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1));
        return pmtest::ScreenPel(pt.x, pt.y);
    }

    static Ink InkOf(HWND hwnd, ULONG rgb, LONG cx = kCx, LONG cy = kCy) {
        Ink ink;
        // Looks at the static's own area only, 120 * 60 = 7200 pels by default, so whatever is cut
        // off at its edge is not counted. Only exact matches of the colour count.
        for (LONG y = 0; y < cy; ++y)
            for (LONG x = 0; x < cx; ++x) {
                if (Pel(hwnd, x, y) != rgb) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
            }
        return ink;
    }

    static LONG LineHeight(HWND hwnd) {
        // Takes the font that a presentation space of this window has, so the window must still
        // exist when this is called.
        const HPS hps = WinGetPS(hwnd);
        FONTMETRICS fm{};
        EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
        WinReleasePS(hps);
        return fm.lMaxBaselineExt;
    }

    HWND parent_ = 0;
};

TEST_F(Static, RectanglesAndFramesTakeTheirColours) {
    const ULONG fore = Sys(SYSCLR_WINDOWFRAME), back = Sys(SYSCLR_DIALOGBACKGROUND);
    struct Case {
        ULONG kind;
        ULONG edge;    // the pel at a corner
        ULONG inside;  // the pel in the middle
    };
    const Case cases[] = {
        {SS_FGNDRECT, fore, fore},
        {SS_BKGNDRECT, back, back},
        {SS_FGNDFRAME, fore, kRed},
        {SS_BKGNDFRAME, back, kRed},
    };
    for (const Case& c : cases) {
        // A rectangle fills its middle, while a frame must leave it alone, so the red of the
        // parent has to show through.
        const HWND hwnd = Make(c.kind);
        EXPECT_EQ(Pel(hwnd, 0, 0), c.edge) << "kind " << c.kind;
        // The corner opposite to (0, 0), that is (119, 59), the last pel inside the static.
        EXPECT_EQ(Pel(hwnd, kCx - 1, kCy - 1), c.edge) << "kind " << c.kind;
        EXPECT_EQ(Pel(hwnd, kCx / 2, kCy / 2), c.inside) << "kind " << c.kind;
        Destroy(hwnd);
    }
}

TEST_F(Static, HalftonesAlternateForegroundAndBackground) {
    const ULONG fore = Sys(SYSCLR_WINDOWFRAME), back = Sys(SYSCLR_DIALOGBACKGROUND);
    const HWND rect = Make(SS_HALFTONERECT);
    // Two neighbours in one row have to differ. Which of them has the foreground colour depends on
    // the phase of the pattern, so both orders are accepted.
    const ULONG a = Pel(rect, kCx / 2, kCy / 2), b = Pel(rect, kCx / 2 + 1, kCy / 2);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == fore && b == back) || (a == back && b == fore)) << std::hex << a << " " << b;
    Destroy(rect);
    const HWND frame = Make(SS_HALFTONEFRAME);
    EXPECT_NE(Pel(frame, kCx / 2, 0), Pel(frame, kCx / 2 + 1, 0));
    // A border one pel wide has 2 * (120 + 60) - 4 = 356 pels, the four corners being counted
    // once. The exact sum also shows that neither colour appears inside.
    EXPECT_EQ(InkOf(frame, fore).count + InkOf(frame, back).count, 2 * (kCx + kCy) - 4);
    EXPECT_EQ(Pel(frame, kCx / 2, kCy / 2), kRed);
}

TEST_F(Static, TextIsPlacedByItsAlignment) {
    enum Where { kLow, kMiddle, kHigh };
    struct Case {
        ULONG flags;
        Where x, y;
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP, kLow, kHigh},         {DT_CENTER | DT_VCENTER, kMiddle, kMiddle},
        {DT_RIGHT | DT_BOTTOM, kHigh, kLow},     {DT_CENTER | DT_TOP, kMiddle, kHigh},
        {DT_RIGHT | DT_VCENTER, kHigh, kMiddle},
    };
    // Sorts a span of ink into a third of the static. For a size of 120, low means it starts below
    // 30 and ends below 60, high means it ends above 90 and starts above 60, and middle means its
    // centre is within 3 pels of 60. A span from 50 to 71 has its centre at 60 and is in the
    // middle.
    const auto place = [](LONG low, LONG high, LONG size) {
        if (low < size / 4 && high < size / 2) return kLow;
        if (high > size * 3 / 4 && low > size / 2) return kHigh;
        return std::abs((low + high) / 2 - size / 2) <= 3 ? kMiddle : kLow;
    };
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    for (const Case& c : cases) {
        const HWND hwnd = Make(SS_TEXT | c.flags, "MM");
        const Ink ink = InkOf(hwnd, text);
        ASSERT_GT(ink.count, 0) << "flags " << std::hex << c.flags;
        EXPECT_EQ(place(ink.left, ink.right, kCx), c.x) << "flags " << std::hex << c.flags;
        // Since y grows upwards, DT_TOP is expected as kHigh and DT_BOTTOM as kLow.
        EXPECT_EQ(place(ink.bottom, ink.top, kCy), c.y) << "flags " << std::hex << c.flags;
        // Looks at an edge pel the text does not reach: the right edge for text at the left,
        // otherwise the left edge. It must be background and not red, so a text static fills its
        // whole area.
        EXPECT_EQ(Pel(hwnd, c.x == kLow ? kCx - 1 : 0, kCy / 2), Sys(SYSCLR_DIALOGBACKGROUND));
        Destroy(hwnd);
    }
}

TEST_F(Static, WordBreakDrawsLineAfterLine) {
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    const char* words = "MMM MMM MMM MMM MMM MMM";
    const HWND one = Make(SS_TEXT, words);
    // Measured before the window is destroyed, as the limit for both comparisons below.
    const LONG line = LineHeight(one);
    const Ink single = InkOf(one, text);
    Destroy(one);
    const HWND broken = Make(SS_TEXT | DT_WORDBREAK, words);
    const Ink lines = InkOf(broken, text);
    // The ink of one line is lower than the line height, while two or more lines span more than
    // it.
    EXPECT_LT(single.top - single.bottom, line);
    EXPECT_GT(lines.top - lines.bottom, line);
    // The unbroken line loses the words past the right edge; breaking brings some of them back
    // into the static.
    EXPECT_GT(lines.count, single.count);
}

TEST_F(Static, BrokenLinesArePlacedAsABlock) {
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    const char* words = "MMM MMM MMM MMM";
    // Taller than the default, to leave room in which the block can move up and down.
    const LONG cy = 100;
    const HWND top = Make(SS_TEXT | DT_WORDBREAK, words, kCx, cy);
    const Ink high = InkOf(top, text, kCx, cy);
    Destroy(top);
    const HWND bottom = Make(SS_TEXT | DT_WORDBREAK | DT_BOTTOM, words, kCx, cy);
    const Ink low = InkOf(bottom, text, kCx, cy);
    Destroy(bottom);
    const HWND middle = Make(SS_TEXT | DT_WORDBREAK | DT_VCENTER, words, kCx, cy);
    const Ink centred = InkOf(middle, text, kCx, cy);
    // Makes sure that the text really broke into several lines; with one line the rest would say
    // nothing about blocks.
    ASSERT_GT(high.top - high.bottom, LineHeight(middle));
    EXPECT_GT(high.top, cy - 8);
    EXPECT_LT(low.bottom, 8);
    // The centre may be off by 3 pels: ink from row 30 to 69 has its centre at 49, one away from
    // 50.
    EXPECT_LE(std::abs((centred.top + centred.bottom) / 2 - cy / 2), 3);
    // Equal heights show that the alignment moves the block as a whole and changes neither the
    // breaks nor the line distance.
    EXPECT_EQ(low.top - low.bottom, high.top - high.bottom);
    EXPECT_EQ(centred.top - centred.bottom, high.top - high.bottom);
}

TEST_F(Static, OverlongTextsDrawWhatFits) {
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    std::string words;
    while (words.size() < 100000) words += "MMM ";
    // One text has a blank after every third letter, the other offers no place to break at all, so
    // word breaking has to cope with a word wider than the static.
    const std::string texts[] = {words, std::string(100000, 'M')};
    const ULONG styles[] = {SS_TEXT, SS_TEXT | DT_WORDBREAK};
    for (const ULONG style : styles)
        for (const std::string& chars : texts) {
            const HWND hwnd = Make(style, chars.c_str());
            // The window keeps the whole text; only the drawing is limited to what fits.
            EXPECT_EQ(WinQueryWindowTextLength(hwnd), static_cast<LONG>(chars.size()));
            EXPECT_GT(InkOf(hwnd, text).count, 0) << "style " << std::hex << style;
            Destroy(hwnd);
        }
}

TEST_F(Static, DisabledTextIsHalftoned) {
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    const HWND hwnd = Make(SS_TEXT | DT_CENTER | DT_VCENTER, "MMMM");
    const int enabled = InkOf(hwnd, text).count;
    WinEnableWindow(hwnd, FALSE);
    // Lets the static repaint in its new state before the pels are counted again.
    Pump();
    const int disabled = InkOf(hwnd, text).count;
    EXPECT_GT(disabled, 0);
    // A halftone drops part of the text's pels. With 400 pels enabled, fewer than 300 may remain,
    // yet more than 0, so the text must get thinner without vanishing.
    EXPECT_LT(disabled, enabled * 3 / 4);
}

TEST_F(Static, MnemonicIsUnderlinedNotDrawnAsTilde) {
    const ULONG text = Sys(SYSCLR_WINDOWSTATICTEXT);
    const HWND plain = Make(SS_TEXT | DT_CENTER | DT_VCENTER, "MM");
    const Ink drawn = InkOf(plain, text);
    Destroy(plain);
    const HWND marked = Make(SS_TEXT | DT_CENTER | DT_VCENTER | DT_MNEMONIC, "~MM");
    const Ink underlined = InkOf(marked, text);
    // The capital M ends at the baseline, so ink below the plain text's lowest row comes from the
    // underline.
    EXPECT_LT(underlined.bottom, drawn.bottom);
    // A tilde drawn as a character would widen the text by more than the 3 pels allowed.
    EXPECT_LE(underlined.right - underlined.left, drawn.right - drawn.left + 3);
}

TEST_F(Static, GroupBoxFramesWithTheTextInTheTopBorder) {
    const ULONG dark = Sys(SYSCLR_BUTTONDARK), light = Sys(SYSCLR_BUTTONLIGHT);
    const HWND hwnd = Make(SS_GROUPBOX, "Group");
    // The top border runs through the middle of the label's line. With a line height of 16 this
    // gives 60 - 8 = 52, and the border takes rows 51 and 50.
    const LONG top = kCy - LineHeight(hwnd) / 2;
    // Each side is a pair of lines, one dark and one light. From the outside in, left and top go
    // dark then light, right and bottom light then dark.
    EXPECT_EQ(Pel(hwnd, 0, kCy / 4), dark);
    EXPECT_EQ(Pel(hwnd, 1, kCy / 4), light);
    EXPECT_EQ(Pel(hwnd, kCx - 1, kCy / 4), light);
    EXPECT_EQ(Pel(hwnd, kCx - 2, kCy / 4), dark);
    EXPECT_EQ(Pel(hwnd, kCx / 2, 0), light);
    EXPECT_EQ(Pel(hwnd, kCx / 2, 1), dark);
    // Three pels from the right edge is just inside the right border's two columns and far from
    // the label, which starts in the left half.
    EXPECT_EQ(Pel(hwnd, kCx - 3, top - 1), dark);
    EXPECT_EQ(Pel(hwnd, kCx - 3, top - 2), light);
    EXPECT_EQ(Pel(hwnd, kCx / 2, kCy / 2), kRed);
    const Ink label = InkOf(hwnd, Sys(SYSCLR_WINDOWSTATICTEXT));
    ASSERT_GT(label.count, 0);
    EXPECT_GE(label.top, top - 1);
    EXPECT_LT(label.left, kCx / 2);
}

// Whether any pel of the static's middle is not the background.
bool Drawn(HWND hwnd, LONG cx, LONG cy) {
    const ULONG back = Sys(SYSCLR_DIALOGBACKGROUND);
    // Only the middle half counts, for a size of 60 the pels 15 to 44, so something drawn only
    // along the edges is not taken for an image.
    for (LONG y = cy / 4; y < cy * 3 / 4; ++y)
        for (LONG x = cx / 4; x < cx * 3 / 4; ++x) {
            POINTL pt{x, y};
            WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
            if (pmtest::ScreenPel(pt.x, pt.y) != back) return true;
        }
    return false;
}

TEST_F(Static, IconsComeFromTheirTextAtCreation) {
    // The image is named by a "#" and a number in the window text; the same digits without the "#"
    // load nothing, as the next test shows.
    const HWND icon = Make(SS_ICON, "#302", 60, 60);
    EXPECT_NE(LONGFROMMR(WinSendMsg(icon, SM_QUERYHANDLE, nullptr, nullptr)), 0u);
    EXPECT_TRUE(Drawn(icon, 60, 60));
    const HWND sys = Make(SS_SYSICON, "#14", 60, 60);
    const HPOINTER warning = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE);
    // The static holds the system's own pointer and not a copy, so the handles are equal.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(sys, SM_QUERYHANDLE, nullptr, nullptr)), warning);
    EXPECT_TRUE(Drawn(sys, 60, 60));
    WinDestroyWindow(sys);
    POINTERINFO info{};
    // The shared system pointer must survive the static that showed it.
    EXPECT_TRUE(WinQueryPointerInfo(warning, &info));
}

TEST_F(Static, ImagesThatDoNotLoadShowNothing) {
    // A number without an image, a missing number, trailing characters and a missing "#" must all
    // leave the static without a handle, while the window itself is still created.
    for (const char* text : {"#9999", "#", "#12x", "", "302"}) {
        const HWND hwnd = Make(SS_ICON, text, 60, 60);
        EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, nullptr, nullptr)), 0u) << text;
        // Relies on the static painting its background: red left over from the parent would count
        // as drawn.
        EXPECT_FALSE(Drawn(hwnd, 60, 60)) << text;
        Destroy(hwnd);
    }
    const HWND bitmap = Make(SS_BITMAP, "#4242", 60, 60);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bitmap, SM_QUERYHANDLE, nullptr, nullptr)), 0u);
    EXPECT_FALSE(Drawn(bitmap, 60, 60));
}

TEST_F(Static, SetHandleShowsTheCallersImageAndLeavesItToTheCaller) {
    // Each call makes a new bitmap that belongs to the caller, hence the delete at the end.
    const HBITMAP hbm = WinGetSysBitmap(HWND_DESKTOP, SBMP_CHECKBOXES);
    ASSERT_NE(hbm, 0u);
    const HWND hwnd = Make(SS_BITMAP, "", 60, 60);
    EXPECT_FALSE(Drawn(hwnd, 60, 60));
    WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(hbm), nullptr);
    Pump();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, nullptr, nullptr)), hbm);
    EXPECT_TRUE(Drawn(hwnd, 60, 60));
    WinDestroyWindow(hwnd);
    BITMAPINFOHEADER2 header{};
    // The size has to be set before the query, which reads from it how much of the structure it
    // may fill.
    header.cbFix = sizeof header;
    // Succeeds only if destroying the window left the bitmap alive.
    EXPECT_TRUE(GpiQueryBitmapInfoHeader(hbm, &header));
    GpiDeleteBitmap(hbm);
}

TEST_F(Static, SetHandleReplacesALoadedIcon) {
    const HWND hwnd = Make(SS_ICON, "#302", 60, 60);
    const HPOINTER loaded = LONGFROMMR(WinSendMsg(hwnd, SM_QUERYHANDLE, nullptr, nullptr));
    ASSERT_NE(loaded, 0u);
    // A null handle takes the image away, and the static has to repaint without it.
    WinSendMsg(hwnd, SM_SETHANDLE, nullptr, nullptr);
    Pump();
    EXPECT_FALSE(Drawn(hwnd, 60, 60));
    POINTERINFO info{};
    // The static loaded this icon itself and so owns it; giving it up must destroy it, unlike an
    // image set by the caller.
    EXPECT_FALSE(WinQueryPointerInfo(loaded, &info));
}

TEST_F(Static, AnswersTheStaticDialogCode) {
    const HWND hwnd = Make(SS_TEXT, "x");
    // Dialog code asks this to learn that the control is a static one, which takes no part in
    // input.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)), ULONG{DLGC_STATIC});
}

}  // namespace
