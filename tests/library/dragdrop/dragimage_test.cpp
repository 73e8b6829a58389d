// Drag images of bitmaps: the bitmap's handle travels in the drag's image
// record.
#include <tessera/thread.h>

#include <memory>

#include "library/dragdrop/detail.h"
#include "support.h"

namespace {

// The test's thread with an anchor block and a thread object, and a 16 x 8
// black and white bitmap.
class BitmapImageTest : public testing::Test {
protected:
    // Order matters: the thread object is built on the anchor block, and the bitmap comes last,
    // once both exist.
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_NE(hab, 0u);
        thread = std::make_unique<bRegisterThread>(hab);
        // A row of 16 one-bit pixels fills 2 bytes and is padded to 4, so 8 rows need 32 bytes.
        // Bytes not listed are zero.
        unsigned char bits[8 * 4] = {0xF0, 0x0F};
        bitmap = std::make_unique<wBitmap>(wDimension(16, 8), bits, nullptr, 1);
        ASSERT_NE(bitmap->GetHandle(), 0u);
    }
    // Releases in the reverse order of SetUp, so the anchor block goes last.
    void TearDown() override {
        bitmap.reset();
        thread.reset();
        WinTerminate(hab);
    }

    HAB hab = 0;
    std::unique_ptr<bRegisterThread> thread;
    std::unique_ptr<wBitmap> bitmap;
};

TEST_F(BitmapImageTest, ImageOfABitmapHoldsItsHandle) {
    wDragImage image(bitmap.get());
    EXPECT_EQ(image.fl, DRG_BITMAP);
    EXPECT_EQ(image.GetType(), 2u);
    EXPECT_EQ(image.pointCount, 0u);
    EXPECT_EQ(image.image, bitmap->GetHandle());

    // The cast selects the bitmap constructor. A null bitmap keeps the DRG_BITMAP kind but leaves
    // the handle 0.
    wDragImage none(static_cast<wBitmap*>(nullptr));
    EXPECT_EQ(none.fl, DRG_BITMAP);
    EXPECT_EQ(none.image, 0u);
}

TEST_F(BitmapImageTest, DragRecordCarriesTheBitmap) {
    wDragImage image(bitmap.get());
    // Setting a size, here twice the bitmap's 16 x 8, is what adds DRG_STRETCH to the record.
    image.SetImageSize(wDimension(32, 16));
    wWorkplaceObject object(0);
    object.SetDragImage(&image);
    tDList<wWorkplaceObject> list{0};
    list.doInsert(&object);
    ULONG count = 0;
    // The caller owns the returned array; count receives its length.
    std::unique_ptr<DRAGIMAGE[]> records(tsr::dragdrop::DragImages(list, count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(records[0].fl, ULONG{DRG_BITMAP | DRG_STRETCH});
    EXPECT_EQ(records[0].hImage, bitmap->GetHandle());
    EXPECT_EQ(records[0].cptl, 0u);
    EXPECT_EQ(records[0].sizlStretch.cx, 32);
    EXPECT_EQ(records[0].sizlStretch.cy, 16);
}

}  // namespace
