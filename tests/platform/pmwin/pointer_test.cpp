// Pointers: system pointers and their copies, pointers loaded from
// resources, the pointer shown, and bad handles.
#include <os2/os2.h>
#include <os2/tsrres.h>

#include <gtest/gtest.h>

#include <cstring>

#include "platform/pmwin/input.h"

namespace {

// An 8x6 PNG with the hot spot text "2,3".
const BYTE kPointerPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x08, 0x06, 0x00, 0x00, 0x00, 0xfe,
    0x05, 0xdf, 0xfb, 0x00, 0x00, 0x00, 0x0b, 0x74, 0x45, 0x58, 0x74, 0x68, 0x6f, 0x74, 0x73,
    0x70, 0x6f, 0x74, 0x00, 0x32, 0x2c, 0x33, 0x17, 0xd1, 0x47, 0xe4, 0x00, 0x00, 0x00, 0x18,
    0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0xff, 0x71, 0xd1,
    0x0c, 0xf8, 0x24, 0xc1, 0xf4, 0x20, 0x30, 0x01, 0x00, 0xcd, 0xf2, 0x5f, 0xa1, 0x53, 0x6c,
    0xe0, 0xf3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
// The same image without a hot spot text, and with one outside it ("9,1").
const BYTE kPlainPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x08, 0x06, 0x00, 0x00, 0x00, 0xfe,
    0x05, 0xdf, 0xfb, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x1f, 0x66, 0x18, 0x0a, 0x0a, 0x00, 0xfd, 0xc2, 0x5f, 0xa1, 0x9f,
    0x7a, 0x39, 0xa8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
// The x of 9 lies past the image's 8 columns while the y of 1 is inside, so one bad coordinate is
// enough to discard the whole text.
const BYTE kOutsidePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x06, 0x08, 0x06, 0x00, 0x00,
    0x00, 0xfe, 0x05, 0xdf, 0xfb, 0x00, 0x00, 0x00, 0x0b, 0x74, 0x45, 0x58, 0x74, 0x68,
    0x6f, 0x74, 0x73, 0x70, 0x6f, 0x74, 0x00, 0x39, 0x2c, 0x31, 0xf5, 0x8a, 0xc9, 0x29,
    0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0,
    0xf0, 0x1f, 0x1f, 0x66, 0x18, 0x0a, 0x0a, 0x00, 0xfd, 0xc2, 0x5f, 0xa1, 0x9f, 0x7a,
    0x39, 0xa8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
// Four bytes without the PNG signature: the resource is found, but its data cannot be decoded.
const BYTE kNotAPng[] = {'P', 'N', 'G', '?'};

constexpr ULONG kPointerId = 71;
constexpr ULONG kBrokenId = 72;
// Absent from kResources, so a load of this id has to fail.
constexpr ULONG kMissingId = 73;
constexpr ULONG kPlainId = 74;
constexpr ULONG kOutsideId = 75;

const TSRRESOURCE kResources[] = {
    {RT_POINTER, kPointerId, sizeof kPointerPng, kPointerPng},
    {RT_POINTER, kBrokenId, sizeof kNotAPng, kNotAPng},
    {RT_POINTER, kPlainId, sizeof kPlainPng, kPlainPng},
    {RT_POINTER, kOutsideId, sizeof kOutsidePng, kOutsidePng},
};

class Pointer : public ::testing::Test {
protected:
    // A fatal failure in here skips the test's body, yet TearDown still runs.
    void SetUp() override {
        hab_ = WinInitialize(0);
        ASSERT_EQ(TsrRegisterResources(kResources, sizeof kResources / sizeof kResources[0]), 0u);
        // Reading the error also clears it, so a code left by the set-up calls cannot be taken for
        // one the test caused.
        WinGetLastError(hab_);
    }
    void TearDown() override {
        TsrUnregisterResources(kResources);
        WinTerminate(hab_);
    }
    // Keeps the low 16 bits of the error id and drops the severity above them. The read clears the
    // stored code, so call this once, right after the call that failed.
    ULONG LastCode() { return ERRORIDERROR(WinGetLastError(hab_)); }

    HAB hab_ = 0;
};

TEST_F(Pointer, SystemPointersAreOneHandleEachThatCannotBeDestroyed) {
    // The ids run unbroken from SPTR_ARROW to SPTR_ICONWARNING, then jump to SPTR_ILLEGAL;
    // UnknownSystemPointersAreRefused covers the hole between them.
    for (LONG id : {SPTR_ARROW, SPTR_TEXT, SPTR_WAIT, SPTR_SIZE, SPTR_MOVE, SPTR_SIZENWSE,
                    SPTR_SIZENESW, SPTR_SIZEWE, SPTR_SIZENS, SPTR_APPICON, SPTR_ICONINFORMATION,
                    SPTR_ICONQUESTION, SPTR_ICONERROR, SPTR_ICONWARNING, SPTR_ILLEGAL}) {
        SCOPED_TRACE(id);
        HPOINTER system = WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
        ASSERT_NE(system, 0u);
        // Without the copy flag both queries give one shared handle, which is why the destroy
        // below must fail: it would take the pointer from everyone else.
        EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, id, FALSE), system);
        EXPECT_FALSE(WinDestroyPointer(system));
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HPTR});
        EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, system));  // still alive
    }
}

TEST_F(Pointer, ACopyIsANewHandleThatItsOwnerDestroys) {
    HPOINTER system = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, TRUE);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, system);
    EXPECT_TRUE(WinDestroyPointer(copy));
    // The first destroy ended the handle, so the second is refused with the same code a system
    // pointer gets.
    EXPECT_FALSE(WinDestroyPointer(copy));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HPTR});
    // The system pointer does not depend on its copy and can still be set.
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, system));
}

TEST_F(Pointer, UnknownSystemPointersAreRefused) {
    // 0 and -1 fall below SPTR_ARROW, 15 to 17 are the hole between SPTR_ICONWARNING (14) and
    // SPTR_ILLEGAL (18), and 23 is one past SPTR_DISPLAY_PTRS (22).
    for (LONG id : {0L, -1L, 15L, 16L, 17L, 23L, 1000L}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, id, TRUE), 0u);
        EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    }
    // The id is a good one here, so the error can only come from the window.
    EXPECT_EQ(WinQuerySysPointer(HWND_OBJECT, SPTR_ARROW, FALSE), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(Pointer, APointerResourceLoadsFromItsModule) {
    // Module 0 stands for the program itself, and the resources registered in SetUp are found
    // through it.
    HPOINTER loaded = WinLoadPointer(HWND_DESKTOP, 0, kPointerId);
    ASSERT_NE(loaded, 0u);
    HPOINTER again = WinLoadPointer(HWND_DESKTOP, 0, kPointerId);
    EXPECT_NE(again, loaded);  // each load is the caller's own
    EXPECT_TRUE(WinDestroyPointer(loaded));
    EXPECT_TRUE(WinDestroyPointer(again));
}

// Hot spots count from the lower-left corner; the file's text counts from
// the upper-left one.
TEST_F(Pointer, TheHotSpotComesFromTheFileElseItIsTheCentre) {
    // The text "2,3" means row 3 from the top of 6 rows, so y is 6 - 1 - 3 = 2. The centre is
    // column 8 / 2 = 4 and row 6 / 2 = 3 from the top, which again gives y = 2.
    struct Case {
        ULONG id;
        POINTL hotSpot;
    } cases[] = {{kPointerId, {2, 2}}, {kPlainId, {4, 2}}, {kOutsideId, {4, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0, c.id);
        tsr::win::PointerShape shape;
        ASSERT_TRUE(tsr::win::QueryPointerShape(hptr, shape));
        EXPECT_EQ(shape.size.cx, 8);
        EXPECT_EQ(shape.size.cy, 6);
        EXPECT_EQ(shape.hotSpot.x, c.hotSpot.x);
        EXPECT_EQ(shape.hotSpot.y, c.hotSpot.y);
        EXPECT_TRUE(WinDestroyPointer(hptr));
        // The shape can be queried only while the handle lives.
        EXPECT_FALSE(tsr::win::QueryPointerShape(hptr, shape));
    }
}

TEST_F(Pointer, TheArrowPointsWithItsUpperLeftTip) {
    tsr::win::PointerShape shape;
    ASSERT_TRUE(
        tsr::win::QueryPointerShape(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE), shape));
    EXPECT_EQ(shape.size.cx, 32);
    EXPECT_EQ(shape.size.cy, 32);
    // One pel in from the left and, as 32 - 1 - 30 = 1, one pel down from the top.
    EXPECT_EQ(shape.hotSpot.x, 1);
    EXPECT_EQ(shape.hotSpot.y, 30);
}

TEST_F(Pointer, MissingOrUnreadableResourcesLoadNothing) {
    // An id nobody registered, data that does not decode and a bad module with a good id all end
    // in the same code, so a caller cannot tell them apart by it.
    struct Case {
        HMODULE module;
        ULONG id;
    } cases[] = {{0, kMissingId}, {0, kBrokenId}, {0x7FFF1234, kPointerId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, c.module, c.id), 0u);
        EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
    }
    EXPECT_EQ(WinLoadPointer(0, 0, kPointerId), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(Pointer, ThePointerShownIsSetQueriedAndForgottenWhenDestroyed) {
    // A copy is needed because a system pointer could not be destroyed while it is shown.
    HPOINTER copy = WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, TRUE);
    ASSERT_TRUE(WinSetPointer(HWND_DESKTOP, copy));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), copy);
    ASSERT_TRUE(WinDestroyPointer(copy));
    // Destroying the pointer shown resets it to 0, so the query never hands out a dead handle.
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), 0u);
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, copy));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HPTR});
    // 0 is a valid argument meaning no pointer, unlike the dead handle just refused.
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, 0));
    EXPECT_FALSE(WinSetPointer(HWND_OBJECT, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(Pointer, HidesAndShowsAreCounted) {
    EXPECT_TRUE(tsr::win::PointerShown());
    // The hides nest: two hides and one show leave one hide open, and only the second show brings
    // the pointer back. The calls balance, so the pointer is left shown at the end.
    EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
    EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, FALSE));
    EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
    EXPECT_FALSE(tsr::win::PointerShown());
    EXPECT_TRUE(WinShowPointer(HWND_DESKTOP, TRUE));
    EXPECT_TRUE(tsr::win::PointerShown());
    EXPECT_FALSE(WinShowPointer(0, TRUE));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

// The pointers of the test program's resource script (resources/pointers.rc).
constexpr ULONG kHandId = 301, kSizesId = 302, kTruncatedId = 303;

TEST_F(Pointer, PointerAndIconFilesLoadFromTheProgramsResources) {
    // These ids are not in kResources; they come from the resources built into the program, and
    // both must load through the same call with module 0.
    struct Case {
        ULONG id;
        LONG side;
        POINTL hotSpot;
    } cases[] = {{kHandId, 4, {1, 2}}, {kSizesId, 32, {5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0, c.id);
        ASSERT_NE(hptr, 0u);
        tsr::win::PointerShape shape;
        ASSERT_TRUE(tsr::win::QueryPointerShape(hptr, shape));
        EXPECT_EQ(shape.size.cx, c.side);
        EXPECT_EQ(shape.size.cy, c.side);
        EXPECT_EQ(shape.hotSpot.x, c.hotSpot.x);
        EXPECT_EQ(shape.hotSpot.y, c.hotSpot.y);
        POINTERINFO info{};
        ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
        // Of the two, only kHandId loads as a pointer, the other being an icon, and only kSizesId
        // carries a colour bitmap.
        EXPECT_EQ(info.fPointer, ULONG(c.id == kHandId));
        EXPECT_EQ(info.hbmColor != 0, c.id == kSizesId);
        // The bitmaps a query returns belong to the caller. The test for 0 is needed because
        // kHandId has no colour bitmap.
        for (HBITMAP hbm : {info.hbmPointer, info.hbmColor})
            if (hbm) GpiDeleteBitmap(hbm);
        EXPECT_TRUE(WinDestroyPointer(hptr));
    }
}

TEST_F(Pointer, ACorruptPointerFileLoadsNothing) {
    // A resource that exists but is cut short reports the same code as id 304 below, and no
    // half-read pointer is returned.
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, kTruncatedId), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 304), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_RESOURCE_NOT_FOUND});
}

}  // namespace
