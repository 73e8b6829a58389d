// Pointers drawn into presentation spaces (a window's, a memory bitmap's),
// made from bitmaps and queried back, and shown in the screen's snapshots.
#include <cstdio>
#include <string>

#include "tests/platform/pmgpi/screen.h"

namespace {

using pmtest::ScreenTest;

// kInverse is kBack with every bit flipped (0x123456 ^ 0xFFFFFF = 0xEDCBA9). The four values
// differ, so a pel's colour alone tells whether it was painted black, painted white, inverted or
// left untouched.
constexpr ULONG kBack = 0x123456, kInverse = 0xEDCBA9, kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr LONG kSide = 4;

// A 4 x 4 pointer, one kind of pel per row from the bottom: AND 0 XOR 0
// (black), AND 0 XOR 1 (white), AND 1 XOR 0 (transparent), AND 1 XOR 1
// (inverting).
constexpr uint8_t kAnd[kSide] = {0, 0, 1, 1};
// Read together with kAnd by the same index: row 2, for example, is AND 1 with XOR 0, hence
// transparent.
constexpr uint8_t kXor[kSide] = {0, 1, 0, 1};
// What each row shows over kBack.
constexpr ULONG kShown[kSide] = {kBlack, kWhite, kBack, kInverse};

// The colours of the colour pointer's pels: red to the left, green to the
// right.
ULONG ColourOf(LONG x) { return x < kSide / 2 ? 0xFF0000 : 0x00FF00; }

class PointerDraw : public ScreenTest {
protected:
    // The base set-up goes first because the calls after it use hps_. Filling the window with
    // kBack gives the tests a known ground on which a touched pel stands out.
    void SetUp() override {
        ScreenTest::SetUp();
        RgbColours(hps_, kWhite, 0, kWhite, 0);
        Paint(RECTL{0, 0, kCx, kCy}, kBack);
    }

    // The monochrome pointer bitmap of a side x side pointer: the AND rows
    // below the XOR rows.
    HBITMAP MaskBitmap(LONG side) {
        // Scales the four-row design to any side by picking rows. With side 2, y = 0 and 1 take
        // rows 0 and 2 of kAnd, and y = 2 and 3 take the same rows of kXor, so the small mask has
        // one black and one transparent row.
        auto bits = bmtest::MakeBits(ULONG(side), ULONG(side * 2), 1, [&](ULONG x, ULONG y) {
            const ULONG row = (y % side) * kSide / side;
            (void)x;
            return ULONG(y < ULONG(side) ? kAnd[row] : kXor[row]);
        });
        // Bit 0 maps to black and bit 1 to white; QueriedInfoGivesNewBitmapsOfThePointer reads the
        // masks back in these colours.
        return Bitmap(ULONG(side), ULONG(side * 2), 1, bits.data(), {kBlack, kWhite});
    }
    HBITMAP ColourBitmap(LONG side) {
        // Columns are scaled as the mask's rows are: with side 2, x = 1 looks up column 2, so red
        // and green both survive the halving.
        auto bits = bmtest::MakeBits(ULONG(side), ULONG(side), 24, [&](ULONG x, ULONG) {
            return ColourOf(LONG(x) * kSide / side);
        });
        return Bitmap(ULONG(side), ULONG(side), 24, bits.data());
    }

    // Makes a pointer with hot spot (1, 2), which the caller destroys. The mask is deleted as soon
    // as the pointer exists, so each later draw also shows that the pointer does not need it. The
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    HPOINTER MonoPointer() {
        HBITMAP mask = MaskBitmap(kSide);
        HPOINTER hptr = WinCreatePointer(HWND_DESKTOP, mask, TRUE, 1, 2);
        EXPECT_NE(hptr, 0u);
        GpiDeleteBitmap(mask);
        return hptr;
    }
    // A colour pointer, with a 2 x 2 mini image of the same design when
    // asked for.
    HPOINTER ColourPointer(bool mini) {
        // Zeroed fields put the hot spot at (0, 0) and, unless mini is set, leave the mini bitmaps
        // at 0, which means there are none.
        POINTERINFO info{};
        info.fPointer = TRUE;
        info.hbmPointer = MaskBitmap(kSide);
        info.hbmColor = ColourBitmap(kSide);
        if (mini) {
            info.hbmMiniPointer = MaskBitmap(kSide / 2);
            info.hbmMiniColor = ColourBitmap(kSide / 2);
        }
        HPOINTER hptr = WinCreatePointerIndirect(HWND_DESKTOP, &info);
        EXPECT_NE(hptr, 0u);
        // The bitmaps stay the caller's after the pointer is made, so they are deleted here.
        for (HBITMAP hbm : {info.hbmPointer, info.hbmColor, info.hbmMiniPointer, info.hbmMiniColor})
            if (hbm) GpiDeleteBitmap(hbm);
        return hptr;
    }

    // The pels of the window from (x0, y0) over cx x cy match expected(x,
    // y) (relative pels), and a frame of one pel around them is kBack.
    template <typename Expected>
    static void ExpectDrawn(LONG x0, LONG y0, LONG cx, LONG cy, Expected expected) {
        // The loops run one pel past each edge, so drawing that spills over is caught. The frame
        // needs x0 and y0 of at least 1 to stay in the window. A failure leaves only this
        // function, and the calling test goes on.
        for (LONG y = y0 - 1; y <= y0 + cy; ++y)
            for (LONG x = x0 - 1; x <= x0 + cx; ++x) {
                const bool inside = x >= x0 && x < x0 + cx && y >= y0 && y < y0 + cy;
                ASSERT_EQ(Pel(x, y), inside ? expected(x - x0, y - y0) : kBack)
                    << "at " << x - x0 << "," << y - y0;
            }
    }
};

TEST_F(PointerDraw, TheMasksGiveBlackWhiteTransparentAndInvertingPels) {
    HPOINTER hptr = MonoPointer();
    ASSERT_TRUE(WinDrawPointer(hps_, 10, 10, hptr, DP_NORMAL));
    ExpectDrawn(10, 10, kSide, kSide, [](LONG, LONG y) { return kShown[y]; });
    // Drawn again, the inverting pels come back; the others stay.
    ASSERT_TRUE(WinDrawPointer(hps_, 10, 10, hptr, DP_NORMAL));
    // Inverting twice gives the background back: 0x123456 becomes 0xEDCBA9, then 0x123456 again.
    ExpectDrawn(10, 10, kSide, kSide, [](LONG, LONG y) { return y == 3 ? kBack : kShown[y]; });
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerDraw, AColourPointerShowsItsColoursWhereItIsOpaque) {
    HPOINTER hptr = ColourPointer(false);
    ASSERT_TRUE(WinDrawPointer(hps_, 20, 5, hptr, DP_NORMAL));
    // In the opaque rows 0 and 1 the colour bitmap replaces the mask's black and white. Rows 2 and
    // 3 still follow the masks, one transparent and one inverting.
    ExpectDrawn(20, 5, kSide, kSide,
                [](LONG x, LONG y) { return y < 2 ? ColourOf(x) : kShown[y]; });
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerDraw, HalftonedDrawsEveryOtherPel) {
    HPOINTER hptr = MonoPointer();
    ASSERT_TRUE(WinDrawPointer(hps_, 10, 10, hptr, DP_HALFTONED));
    // Each drawn pel is as in DP_NORMAL or untouched, alternating along
    // rows and columns.
    int drawn = 0;
    // Only the black and white rows are looked at, since a transparent pel looks the same whether
    // it was drawn or skipped.
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < kSide; ++x) {
            const ULONG pel = Pel(10 + x, 10 + y);
            ASSERT_TRUE(pel == kShown[y] || pel == kBack) << x << "," << y;
            drawn += pel == kShown[y];
            // x ^ 1 pairs column 0 with 1 and 2 with 3, and y ^ 1 pairs the two rows. In each pair
            // exactly one pel is drawn, whichever phase the pattern starts in.
            EXPECT_NE(pel == kBack, Pel(10 + (x ^ 1), 10 + y) == kBack) << x << "," << y;
            EXPECT_NE(pel == kBack, Pel(10 + x, 10 + (y ^ 1)) == kBack) << x << "," << y;
        }
    // Half of the 2 x 4 pels checked, which is 4.
    EXPECT_EQ(drawn, kSide);
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerDraw, InvertedOpaquePelsInvertTheTargetAndTwiceRestore) {
    HPOINTER hptr = MonoPointer();
    ASSERT_TRUE(WinDrawPointer(hps_, 10, 10, hptr, DP_INVERTED));
    // Black and white pels alike invert the target here, while the rows with AND 1 leave it alone,
    // even row 3, which inverts under DP_NORMAL.
    ExpectDrawn(10, 10, kSide, kSide, [](LONG, LONG y) { return y < 2 ? kInverse : kBack; });
    ASSERT_TRUE(WinDrawPointer(hps_, 10, 10, hptr, DP_INVERTED));
    ExpectDrawn(10, 10, kSide, kSide, [](LONG, LONG) { return kBack; });
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerDraw, StretchedEachPelCoversTheRectangle) {
    HPOINTER hptr = MonoPointer();
    ASSERT_TRUE(WinStretchPointer(hps_, 10, 10, 8, 12, hptr, DP_NORMAL));
    // 4 x 4 pels spread over 8 x 12 make each one 2 wide and 3 high, so y = 0 to 2 show row 0 and
    // y = 9 to 11 show row 3.
    ExpectDrawn(10, 10, 8, 12, [](LONG, LONG y) { return kShown[y / 3]; });
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

TEST_F(PointerDraw, MiniDrawsTheMiniImageElseTheImageAtHalfSize) {
    for (bool mini : {true, false}) {
        SCOPED_TRACE(mini);
        // Clears what the previous round drew at the same place.
        Paint(RECTL{0, 0, kCx, kCy}, kBack);
        HPOINTER hptr = ColourPointer(mini);
        ASSERT_TRUE(WinDrawPointer(hps_, 30, 30, hptr, DP_MINI));
        // Both halve the design: the rows of black and of transparent pels.
        ExpectDrawn(30, 30, kSide / 2, kSide / 2,
                    [](LONG x, LONG y) { return y == 0 ? ColourOf(x * 2) : kBack; });
        EXPECT_TRUE(WinDestroyPointer(hptr));
    }
}

TEST_F(PointerDraw, DrawsOnAMemoryBitmap) {
    HBITMAP target = bmtest::NewBitmap(hps_, 8, 8);
    ASSERT_NE(target, 0u);
    HPOINTER hptr = MonoPointer();
    {
        // The block ends the memory space before the bitmap's pels are read and before the bitmap
        // is deleted.
        pmtest::MemorySpace memory(target);
        pmtest::PaintPels(memory.Hps(), RECTL{0, 0, 8, 8}, kBack);
        ASSERT_TRUE(WinDrawPointer(memory.Hps(), 2, 3, hptr, DP_NORMAL));
    }
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            // The pointer covers x from 2 to 5 and y from 3 to 6, so the 8 x 8 bitmap keeps an
            // untouched border on each side.
            const bool inside = x >= 2 && x < 2 + kSide && y >= 3 && y < 3 + kSide;
            ASSERT_EQ(bmtest::BitmapPel(target, x, y), inside ? kShown[y - 3] : kBack)
                << x << "," << y;
        }
    EXPECT_TRUE(WinDestroyPointer(hptr));
    EXPECT_TRUE(GpiDeleteBitmap(target));
}

TEST_F(PointerDraw, QueriedInfoGivesNewBitmapsOfThePointer) {
    // A colour pointer is tried with and without mini bitmaps; the query must report just the
    // bitmaps that the pointer was made with.
    struct Case {
        bool colour, mini;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour * 2 + c.mini);
        HPOINTER hptr = c.colour ? ColourPointer(c.mini) : MonoPointer();
        POINTERINFO info{};
        ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
        EXPECT_EQ(info.fPointer, ULONG{TRUE});
        // MonoPointer sets the hot spot (1, 2), and ColourPointer leaves it at (0, 0).
        EXPECT_EQ(info.xHotspot, c.colour ? 0 : 1);
        EXPECT_EQ(info.yHotspot, c.colour ? 0 : 2);
        ASSERT_NE(info.hbmPointer, 0u);
        EXPECT_EQ(info.hbmColor != 0, c.colour);
        EXPECT_EQ(info.hbmMiniPointer != 0, c.mini);
        EXPECT_EQ(info.hbmMiniColor != 0, c.mini);
        // The AND rows are the lower half of the mask and the XOR rows start at kSide. Colour
        // pointers use the same mask, so this holds for all three cases.
        for (LONG y = 0; y < kSide; ++y) {
            EXPECT_EQ(bmtest::BitmapPel(info.hbmPointer, 0, y), kAnd[y] ? kWhite : kBlack);
            EXPECT_EQ(bmtest::BitmapPel(info.hbmPointer, 0, y + kSide), kXor[y] ? kWhite : kBlack);
        }
        if (c.colour) {
            EXPECT_EQ(bmtest::BitmapPel(info.hbmColor, 3, 0), ColourOf(3));
        }
        // A pointer made of the bitmaps draws as the first.
        HPOINTER again = WinCreatePointerIndirect(HWND_DESKTOP, &info);
        ASSERT_NE(again, 0u);
        ASSERT_TRUE(WinDrawPointer(hps_, 40, 10, again, DP_NORMAL));
        EXPECT_EQ(Pel(40, 10), c.colour ? ColourOf(0) : kBlack);
        // Row 3 inverts in both kinds of pointer, so one value serves all cases.
        EXPECT_EQ(Pel(40, 13), kInverse);
        Paint(RECTL{0, 0, kCx, kCy}, kBack);
        // The query made these bitmaps for the caller, separate from the pointers, and each has to
        // be deleted on its own.
        for (HBITMAP hbm : {info.hbmPointer, info.hbmColor, info.hbmMiniPointer, info.hbmMiniColor})
            if (hbm) {
                EXPECT_TRUE(GpiDeleteBitmap(hbm));
            }
        EXPECT_TRUE(WinDestroyPointer(hptr));
        EXPECT_TRUE(WinDestroyPointer(again));
    }
}

TEST_F(PointerDraw, SystemPointersDrawAndQuery) {
    for (LONG id = SPTR_ARROW; id <= SPTR_DISPLAY_PTRS; ++id) {
        // Skips the ids between the two constants, which name no pointer.
        if (id > SPTR_ICONWARNING && id < SPTR_ILLEGAL) continue;
        SCOPED_TRACE(id);
        HPOINTER system = WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
        ASSERT_NE(system, 0u);
        Paint(RECTL{0, 0, kCx, kCy}, kBack);
        ASSERT_TRUE(WinDrawPointer(hps_, 0, 0, system, DP_NORMAL));
        // Counts the pels that differ from the background over the 32 x 32 square. This catches an
        // empty image without fixing what each pointer looks like.
        int changed = 0;
        for (LONG y = 0; y < 32; ++y)
            for (LONG x = 0; x < 32; ++x) changed += Pel(x, y) != kBack;
        EXPECT_GT(changed, 40) << "an image, not a blank";
        POINTERINFO info{};
        ASSERT_TRUE(WinQueryPointerInfo(system, &info));
        EXPECT_NE(info.hbmColor, 0u);
        GpiDeleteBitmap(info.hbmPointer);
        GpiDeleteBitmap(info.hbmColor);
    }
}

TEST_F(PointerDraw, BadArgumentsAreRefusedAndDrawNothing) {
    HPOINTER hptr = MonoPointer();
    // Seven rows cannot be split into equal AND and XOR halves, so this bitmap is no valid mask.
    HBITMAP odd = Bitmap(4, 7, 1, bmtest::MakeBits(4, 7, 1, [](ULONG, ULONG) { return 1; }).data(),
                         {kBlack, kWhite});
    // All fields are 0, so the record is there but has no mask bitmap.
    POINTERINFO noMask{};
    // Each case pairs one refused call with the code it must leave. "not the desktop" also passes
    // the odd mask yet expects PMERR_INVALID_HWND, so the window has to be checked before the
    // bitmap.
    struct Case {
        const char* what;
        std::function<bool()> call;
        ULONG code;
    } cases[] = {
        {"bad pointer", [&] { return WinDrawPointer(hps_, 0, 0, 0x7FFF0001, 0) != 0; },
         PMERR_INVALID_HPTR},
        {"bad space", [&] { return WinDrawPointer(0x7FFF0001, 0, 0, hptr, 0) != 0; },
         PMERR_INV_HPS},
        {"bad option", [&] { return WinDrawPointer(hps_, 0, 0, hptr, 0x10) != 0; },
         PMERR_INVALID_FLAG},
        {"empty stretch", [&] { return WinStretchPointer(hps_, 0, 0, 0, 4, hptr, 0) != 0; },
         PMERR_PARAMETER_OUT_OF_RANGE},
        {"odd mask", [&] { return WinCreatePointer(HWND_DESKTOP, odd, TRUE, 0, 0) != 0; },
         PMERR_INV_HBITMAP},
        {"no bitmap", [&] { return WinCreatePointer(HWND_DESKTOP, 0, TRUE, 0, 0) != 0; },
         PMERR_INV_HBITMAP},
        {"no mask", [&] { return WinCreatePointerIndirect(HWND_DESKTOP, &noMask) != 0; },
         PMERR_INV_HBITMAP},
        {"no record", [&] { return WinCreatePointerIndirect(HWND_DESKTOP, nullptr) != 0; },
         PMERR_INVALID_PARAMETERS},
        {"not the desktop", [&] { return WinCreatePointer(HWND_OBJECT, odd, TRUE, 0, 0) != 0; },
         PMERR_INVALID_HWND},
        {"no info", [&] { return WinQueryPointerInfo(hptr, nullptr) != 0; },
         PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        // Clears the stored code, so one left by an earlier case cannot make this one pass.
        WinGetLastError(hab_);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(LastCode(), c.code) << c.what;
    }
    // With its frame this covers pels 0 to 9 both ways, and so the whole area at (0, 0) where the
    // refused draws would have landed.
    ExpectDrawn(1, 1, 8, 8, [](LONG, LONG) { return kBack; });
    POINTERINFO info{};
    EXPECT_FALSE(WinQueryPointerInfo(0x7FFF0001, &info));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HPTR});
    EXPECT_TRUE(GpiDeleteBitmap(odd));
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

// The default procedure shows the arrow over a window and answers a
// control's question for its pointer with the pointer the control proposes.
TEST_F(PointerDraw, TheDefaultProcedureSetsTheArrowAndKeepsAControlsPointer) {
    HPOINTER hptr = MonoPointer();
    // Another pointer is set first, so the arrow seen afterwards must come from the mouse message.
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, hptr));
    EXPECT_EQ(WinDefWindowProc(hwnd_, WM_MOUSEMOVE, MPFROM2SHORT(1, 1), 0), MRFROMSHORT(TRUE));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    // The second parameter carries the proposed pointer and comes back as the result. The message
    // only answers: the query below still finds the arrow.
    EXPECT_EQ(WinDefWindowProc(hwnd_, WM_CONTROLPOINTER, MPFROMSHORT(7), MPFROMLONG(hptr)),
              MRFROMLONG(hptr));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

// The pointer in snapshots: only when asked, only while it shows, its hot
// spot at the pointer's position.
class PointerSnapshot : public PointerDraw {
protected:
    // Both settings belong to the screen and not to this window, so they are undone before the
    // base fixture goes; left on, the pointer could appear in the pels that later tests read.
    void TearDown() override {
        TsrSnapshotPointer(FALSE);
        WinSetPointer(HWND_DESKTOP, 0);
        PointerDraw::TearDown();
    }
    // The pointer's rows at the screen's pels, or kBack everywhere.
    static void ExpectPointer(bool shown) {
        // The tests put the pointer at (20, 20) in the window. The hot spot (1, 2) lies on that
        // pel, so the image's lower-left pel is at (19, 18).
        for (LONG y = 0; y < kSide; ++y)
            for (LONG x = 0; x < kSide; ++x)
                ASSERT_EQ(Pel(20 - 1 + x, 20 - 2 + y), shown ? kShown[y] : kBack) << x << "," << y;
    }
};

TEST_F(PointerSnapshot, ThePointerShowsWhenAskedAndWhileShown) {
    HPOINTER hptr = MonoPointer();  // hot spot (1, 2)
    // The position counts from the screen's corner, so the window's offset kX, kY is added; Pel
    // counts from the window's own corner.
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, kX + 20, kY + 20));
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, hptr));
    ExpectPointer(false);  // not asked for
    ASSERT_TRUE(TsrSnapshotPointer(TRUE));
    ExpectPointer(true);
    // The request for the pointer in snapshots stays on here, so hiding alone must remove it and
    // showing must bring it back.
    ASSERT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
    ExpectPointer(false);
    ASSERT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
    ExpectPointer(true);

    // The snapshot file shows it as well.
    const std::string file = ::testing::TempDir() + "pointer_snapshot.png";
    ASSERT_TRUE(TsrSnapshot(tsr::Psz(file.c_str())));
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int height = cairo_image_surface_get_height(image);
    // Cairo stores the top row first, while the tests count y from the bottom, hence height - 1 -
    // y. Rows are a stride apart with 4 bytes per pel, and the mask drops the alpha byte so that
    // the result compares with plain RGB.
    auto pel = [&](LONG x, LONG y) {
        uint32_t argb = 0;
        memcpy(&argb,
               cairo_image_surface_get_data(image) +
                   size_t(height - 1 - y) * size_t(cairo_image_surface_get_stride(image)) +
                   size_t(x) * 4,
               4);
        return argb & 0xFFFFFF;
    };
    // Checks the pointer's left column: kX + 20 - 1 across, and up from kY + 20 - 2.
    for (LONG y = 0; y < kSide; ++y) EXPECT_EQ(pel(kX + 19, kY + 18 + y), kShown[y]) << y;
    cairo_surface_destroy(image);
    remove(file.c_str());

    ASSERT_TRUE(TsrSnapshotPointer(FALSE));
    ExpectPointer(false);
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

// At the screen's corner the part of the pointer on the screen shows.
TEST_F(PointerSnapshot, APointerPartlyOffTheScreenShowsItsPartOnIt) {
    HPOINTER hptr = MonoPointer();  // hot spot (1, 2)
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 0, 0));
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, hptr));
    // Taken before the pointer is asked for, so these are the bare screen. With the hot spot (1,
    // 2) at (0, 0), screen pel (0, 0) is the pointer's pel (1, 2), in the transparent row, and (2,
    // 1) is its pel (3, 3), in the inverting row.
    const ULONG corner = pmtest::ScreenPel(0, 0), above = pmtest::ScreenPel(2, 1);
    ASSERT_TRUE(TsrSnapshotPointer(TRUE));
    EXPECT_EQ(pmtest::ScreenPel(0, 0), corner) << "a transparent pel";
    EXPECT_EQ(pmtest::ScreenPel(2, 1), above ^ 0xFFFFFF) << "an inverting pel";
    const std::string file = ::testing::TempDir() + "pointer_corner.png";
    // Only the success of the call is checked: a pointer cut off by the screen's edge must not
    // stop the file from being written.
    EXPECT_TRUE(TsrSnapshot(tsr::Psz(file.c_str())));
    remove(file.c_str());
    EXPECT_TRUE(WinDestroyPointer(hptr));
}

}  // namespace
