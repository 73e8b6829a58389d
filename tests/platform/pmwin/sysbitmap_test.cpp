// The system bitmaps: their sizes, a few of their pels, a new bitmap per
// call, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/pmgpi/bitmapsupport.h"

namespace {

using bmtest::LastCode;
using bmtest::PelOf;

// Each colour has three equal bytes, so the order of red, green and blue plays no part in the
// comparisons.
constexpr ULONG kFace = 0xCCCCCC, kLight = 0xFFFFFF, kShadow = 0x808080, kBlack = 0;

// A system bitmap, deleted at the end of the scope.
class SysBitmap {
public:
    // A refused number leaves the handle 0; the destructor then deletes nothing, but a test must
    // check Handle() before it relies on the pels.
    explicit SysBitmap(ULONG ibm) : hbm_(WinGetSysBitmap(HWND_DESKTOP, ibm)) {}
    ~SysBitmap() {
        if (hbm_) GpiDeleteBitmap(hbm_);
    }
    // A copy would delete the same bitmap a second time.
    SysBitmap(const SysBitmap&) = delete;
    SysBitmap& operator=(const SysBitmap&) = delete;
    HBITMAP Handle() const { return hbm_; }
    // Pel (x, y) counted from the top-left, as the images are drawn.
    ULONG Pel(int x, int yFromTop) const {
        BITMAPINFOHEADER parameters{};
        GpiQueryBitmapParameters(hbm_, &parameters);
        // Bitmap rows count from the bottom, so the row is turned round: in a bitmap 16 pels high,
        // row 0 from the top is row 15 and row 15 from the top is row 0.
        return PelOf(hbm_, x, parameters.cy - 1 - yFromTop);
    }

private:
    HBITMAP hbm_;
};

TEST(SystemBitmaps, EachHasItsSize) {
    struct Case {
        std::vector<ULONG> ids;
        USHORT cx, cy;
    };
    // The numbers are grouped by size, so one pair of measures serves a whole list.
    for (const Case& c : std::vector<Case>{
             {{SBMP_OLD_SYSMENU, SBMP_OLD_MINBUTTON, SBMP_OLD_MAXBUTTON, SBMP_OLD_RESTOREBUTTON,
               SBMP_OLD_CHILDSYSMENU, SBMP_SYSMENU, SBMP_MINBUTTON, SBMP_MAXBUTTON,
               SBMP_RESTOREBUTTON, SBMP_CHILDSYSMENU, SBMP_SYSMENUDEP, SBMP_MINBUTTONDEP,
               SBMP_MAXBUTTONDEP, SBMP_RESTOREBUTTONDEP, SBMP_CHILDSYSMENUDEP},
              20,
              20},
             {{SBMP_OLD_SBUPARROW, SBMP_OLD_SBDNARROW, SBMP_OLD_SBRGARROW, SBMP_OLD_SBLFARROW,
               SBMP_SBUPARROW,     SBMP_SBDNARROW,     SBMP_SBLFARROW,     SBMP_SBRGARROW,
               SBMP_SBUPARROWDEP,  SBMP_SBDNARROWDEP,  SBMP_SBLFARROWDEP,  SBMP_SBRGARROWDEP,
               SBMP_SBUPARROWDIS,  SBMP_SBDNARROWDIS,  SBMP_SBLFARROWDIS,  SBMP_SBRGARROWDIS,
               SBMP_COMBODOWN,     SBMP_SIZEBOX,       SBMP_DRIVE,         SBMP_FILE,
               SBMP_FOLDER,        SBMP_PROGRAM},
              16,
              16},
             {{SBMP_MENUCHECK, SBMP_TREEPLUS, SBMP_TREEMINUS}, 9, 9},
             {{SBMP_MENUATTACHED}, 8, 9},
             {{SBMP_BTNCORNERS}, 8, 8},
             {{SBMP_CHECKBOXES, SBMP_OLD_CHECKBOXES}, 52, 39},
         })
        for (ULONG id : c.ids) {
            SysBitmap bitmap(id);
            // Ends the test at the first missing bitmap, as the queries below need a handle; the
            // number in the message tells which one it was.
            ASSERT_NE(bitmap.Handle(), 0u) << id;
            BITMAPINFOHEADER parameters{};
            ASSERT_TRUE(GpiQueryBitmapParameters(bitmap.Handle(), &parameters)) << id;
            EXPECT_EQ(parameters.cx, c.cx) << id;
            EXPECT_EQ(parameters.cy, c.cy) << id;
            EXPECT_EQ(parameters.cBitCount, 24) << id;
        }
}

TEST(SystemBitmaps, ScrollArrowsInTheClassicLook) {
    // The same arrow in its three states, which have to differ in edge, place or colour.
    SysBitmap up(SBMP_SBUPARROW), pressed(SBMP_SBUPARROWDEP), disabled(SBMP_SBUPARROWDIS);
    EXPECT_EQ(up.Pel(0, 0), kLight);  // the raised edge
    EXPECT_EQ(up.Pel(15, 15), kBlack);
    EXPECT_EQ(up.Pel(2, 13), kFace);
    EXPECT_EQ(up.Pel(8, 8), kBlack);  // the arrow
    EXPECT_EQ(up.Pel(8, 3), kFace);   // above its tip
    // The light upper left edge turns to shadow when the button is pressed.
    EXPECT_EQ(pressed.Pel(0, 0), kShadow);
    EXPECT_EQ(pressed.Pel(9, 9), kBlack);
    EXPECT_EQ(disabled.Pel(8, 8), kShadow);
    SysBitmap down(SBMP_SBDNARROW);
    // Both arrows are black at (8, 8), so only the face colour beyond the tip, above for up and
    // below for down, tells the direction.
    EXPECT_EQ(down.Pel(8, 8), kBlack);
    EXPECT_EQ(down.Pel(8, 12), kFace);  // below its tip
}

TEST(SystemBitmaps, ButtonsBoxesAndTrees) {
    SysBitmap minimise(SBMP_MINBUTTON), minimisePressed(SBMP_MINBUTTONDEP);
    EXPECT_EQ(minimise.Pel(8, 8), kBlack);
    EXPECT_EQ(minimise.Pel(12, 12), kFace);
    // The two pels swap their colours: pressed, the mark has left (8, 8) and covers (12, 12).
    EXPECT_EQ(minimisePressed.Pel(8, 8), kFace);
    EXPECT_EQ(minimisePressed.Pel(12, 12), kBlack);

    SysBitmap boxes(SBMP_CHECKBOXES);
    EXPECT_EQ(boxes.Pel(6, 6), 0xFFFFFFu);          // an empty check box
    EXPECT_EQ(boxes.Pel(0, 0), kShadow);            // its frame
    // The sheet of 52 by 39 pels holds 4 columns and 3 rows of boxes, each 13 by 13. A box's
    // middle is 6 pels in from its corner, so (19, 32) is the middle of the second box in the
    // third row.
    EXPECT_EQ(boxes.Pel(13 + 6, 26 + 6), kShadow);  // a three-state box in its third state
    EXPECT_EQ(boxes.Pel(26 + 6, 6), kFace);         // a pressed empty box

    SysBitmap check(SBMP_MENUCHECK);
    EXPECT_EQ(check.Pel(0, 0), kFace);
    EXPECT_EQ(check.Pel(3, 6), kBlack);

    SysBitmap plus(SBMP_TREEPLUS), minus(SBMP_TREEMINUS);
    EXPECT_EQ(plus.Pel(4, 4), kBlack);
    // Above the centre only the plus has its upright bar, which is what sets it apart from the
    // minus.
    EXPECT_EQ(plus.Pel(4, 2), kBlack);
    EXPECT_EQ(minus.Pel(4, 4), kBlack);
    EXPECT_EQ(minus.Pel(4, 2), 0xFFFFFFu);
}

TEST(SystemBitmaps, EachCallMakesANewBitmap) {
    HBITMAP first = WinGetSysBitmap(HWND_DESKTOP, SBMP_FOLDER);
    HBITMAP second = WinGetSysBitmap(HWND_DESKTOP, SBMP_FOLDER);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Read before the first bitmap is deleted, to compare with the second one afterwards.
    ULONG pel = PelOf(first, 8, 8);
    EXPECT_TRUE(GpiDeleteBitmap(first));
    // The second bitmap must keep its pels when the first is gone, so the two share no storage.
    EXPECT_EQ(PelOf(second, 8, 8), pel);
    EXPECT_TRUE(GpiDeleteBitmap(second));
}

TEST(SystemBitmaps, UnknownNumbersAndWindowsAreRefused) {
    for (ULONG id : {0u, 13u, 14u, 20u, 21u, 49u, 0xFFFFFFFFu}) {
        EXPECT_EQ(WinGetSysBitmap(HWND_DESKTOP, id), 0u) << id;
        // Read straight after the refused call, before another call can change the last error.
        EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE}) << id;
    }
    // The number is a valid one here, so the refusal can only come from the window handle, and the
    // error code differs accordingly.
    EXPECT_EQ(WinGetSysBitmap(0, SBMP_FOLDER), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

}  // namespace
