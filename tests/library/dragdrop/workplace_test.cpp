// Workplace objects: their description, the drag item they write and the
// object rebuilt from one, the image records of a drag, the refusals of
// BeginDrag and a drag through the platform's modal loop.
#include <os2/tsrstr.h>

#include <memory>

#include "library/dragdrop/detail.h"
#include "support.h"

using dragtest::DragFixture;
using dragtest::Point;
using dragtest::Recorder;
using dragtest::Text;

// The constructor argument counts as yes or no: 7 sets bit 0 alone and does not reach the other
// flags bits.
TEST(wWorkplaceObject, StartsWithBitZeroForAWindowOnly) {
    EXPECT_EQ(wWorkplaceObject(0).GetFlags(), 0u);
    EXPECT_EQ(wWorkplaceObject(1).GetFlags(), 1u);
    EXPECT_EQ(wWorkplaceObject(7).GetFlags(), 1u);
}

// An object keeps its description in a detail record that is made on demand. While it is missing,
// the getters here answer with an empty string, 0 or null. FormatDragItem answering 0 is how the
// test sees that neither they nor SetDragItem(nullptr) made one.
TEST(wWorkplaceObject, GettersOfAFreshObjectMakeNoDetailRecord) {
    wWorkplaceObject object(0);
    EXPECT_STREQ(object.GetType(), "");
    EXPECT_STREQ(object.GetTrueType(), "");
    EXPECT_STREQ(object.GetTargetName(), "");
    EXPECT_STREQ(object.GetContainerName(), "");
    EXPECT_STREQ(object.GetName(), "");
    EXPECT_EQ(object.GetDragID(), 0u);
    EXPECT_EQ(object.GetDragImage(), nullptr);
    EXPECT_EQ(object.GetDragItem(), nullptr);
    object.SetDragItem(nullptr);
    DRAGITEM item{};
    EXPECT_EQ(object.FormatDragItem(&item), 0);  // still no detail record

    // Unlike the getters above, this one makes the detail record, so the same FormatDragItem call
    // now succeeds and fills five string handles that the caller has to delete.
    EXPECT_EQ(object.GetDragImagePosition(), Point(0, 0));
    EXPECT_EQ(object.FormatDragItem(&item), 1);  // now it has one
    DrgDeleteStrHandle(item.hstrType);
    DrgDeleteStrHandle(item.hstrRMF);
    DrgDeleteStrHandle(item.hstrContainerName);
    DrgDeleteStrHandle(item.hstrSourceName);
    DrgDeleteStrHandle(item.hstrTargetName);
}

TEST(wWorkplaceObject, SettersKeepTheirTexts) {
    wWorkplaceObject object(0);
    object.SetType("Plain Text");
    object.SetTrueType("Text");
    object.SetTargetName("target.txt");
    object.SetContainerName("/tmp/");
    object.SetName("source.txt");
    EXPECT_STREQ(object.GetType(), "Plain Text");
    EXPECT_STREQ(object.GetTrueType(), "Text");
    EXPECT_STREQ(object.GetTargetName(), "target.txt");
    EXPECT_STREQ(object.GetContainerName(), "/tmp/");
    EXPECT_STREQ(object.GetName(), "source.txt");
    wPointl points[1];
    wDragImage image(points, 1);
    // The object keeps the caller's pointer, not a copy, so the image must live as long as the
    // object may use it.
    object.SetDragImage(&image);
    EXPECT_EQ(object.GetDragImage(), &image);
    object.ExchangeMethods()->Parse("<M,F>");
    EXPECT_EQ(object.ExchangeMethods()->Count(), 1u);
}

// Capabilities are masked with 0x3FFE, so 0xFFFF gives 0x3FFE and 0xC000 gives nothing, and the
// window bit 0x1 survives both. Using no image is 0x10000, the shadow icon 0x20000, and a relative
// position 0x40000. The second row therefore ends as 0x50007.
TEST(wWorkplaceObject, FlagsChangeOnlyInTheirOwnBits) {
    struct Case {
        unsigned short caps;
        DragImageUseOpt use;
        unsigned long relative;
        uint32_t flags;
    } cases[] = {
        {0xFFFF, wDragOwnImage, 0, 0x1 | 0x3FFE},
        {0x0006, wDragNoImage, 1, 0x1 | 0x6 | 0x10000 | 0x40000},
        {0x0F31, wDragShadowIcon, 0, 0x1 | 0x0F30 | 0x20000},
        {0xC000, wDragOwnImage, 1, 0x1 | 0x40000},
    };
    for (const Case& c : cases) {
        wWorkplaceObject object(1);
        // The object first gets the shadow icon, a relative position and the full capability
        // range, so a setter that only added bits without clearing its old ones would show in the
        // flags.
        object.SetDragImageUse(wDragShadowIcon);
        object.SetDragImagePosition(Point(0, 0), 1);
        object.SetDragCapabilities(0x3FFE);
        object.SetDragCapabilities(c.caps);
        object.SetDragImageUse(c.use);
        // The call answers with the flags after the change, so its result has to agree with
        // GetFlags.
        EXPECT_EQ(object.SetDragImagePosition(Point(3, -4), c.relative), c.flags) << c.caps;
        EXPECT_EQ(object.GetFlags(), c.flags);
        EXPECT_EQ(object.GetDragImagePosition(), Point(3, -4));
    }
}

// The named capabilities are the flags bits the drag acts on: the operations
// travel as the platform's DO_ bits.
TEST(wWorkplaceObject, NamedCapabilitiesAreTheFlagsBitsTheDragReads) {
    // The operation bits sit four places higher in the flags than in the drag item: the 0x30 of
    // 0x32 becomes 0x3, copyable and moveable. The bits 0x2 and 0x4 stay out of fsSupportedOps.
    struct Case {
        unsigned short caps;
        uint32_t flags;
        USHORT supportedOps;
    } cases[] = {
        {wDragMayDrag, 0x2, 0},
        {wDragAcceptsDrops, 0x4, 0},
        {wDragCopyable, 0x10, DO_COPYABLE},
        {wDragMoveable, 0x20, DO_MOVEABLE},
        {wDragLinkable, 0x40, DO_LINKABLE},
        {wDragMayDrag | wDragCopyable | wDragMoveable, 0x32, DO_COPYABLE | DO_MOVEABLE},
    };
    for (const Case& c : cases) {
        wWorkplaceObject object(0);
        // Makes sure there is a detail record, without which FormatDragItem would answer 0.
        object.SetupStruct();
        object.SetDragCapabilities(c.caps);
        EXPECT_EQ(object.GetFlags(), c.flags) << c.caps;
        DRAGITEM item{};
        ASSERT_EQ(object.FormatDragItem(&item), 1);
        EXPECT_EQ(item.fsSupportedOps, c.supportedOps) << c.caps;
        // The item goes out of scope with each round, so its handles have to be deleted here or
        // they are lost.
        for (HSTR handle : {item.hstrType, item.hstrRMF, item.hstrContainerName,
                            item.hstrSourceName, item.hstrTargetName})
            DrgDeleteStrHandle(handle);
    }
}

// ---- The drag item and the object rebuilt from it ---------------------------------

class DragItemTest : public testing::Test {
protected:
    // FormatAndRebuildRoundTrip also calls this by hand at the start of each round, so on the
    // first one it meets handles that are still zero.
    void TearDown() override {
        for (HSTR handle : {item.hstrType, item.hstrRMF, item.hstrContainerName,
                            item.hstrSourceName, item.hstrTargetName})
            DrgDeleteStrHandle(handle);
    }

    // Held by the fixture so that its handles are deleted even when an ASSERT leaves the test
    // early.
    DRAGITEM item{};
};

// The item carries one type text: true type, comma, type. Rebuilding splits it at the first comma,
// so "Text,Plain Text,Unknown" gives back "Text" and "Plain Text,Unknown", and a lone "," gives
// two empty texts.
TEST_F(DragItemTest, FormatAndRebuildRoundTrip) {
    struct Case {
        const char* trueType;
        const char* type;
        const char* typeText;
    } cases[] = {
        {"T", "", "T,"},
        {"Text", "Plain Text,Unknown", "Text,Plain Text,Unknown"},
        {"", "", ","},
    };
    for (const Case& c : cases) {
        wWorkplaceObject source(1);
        source.SetWindowHandle(0x1234);
        source.SetTrueType(c.trueType);
        source.SetType(c.type);
        source.SetName("report.txt");
        source.SetContainerName("/home/user/");
        source.SetTargetName("copy.txt");
        source.ExchangeMethods()->Parse("<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>");
        source.SetDragCapabilities(0x0F30 | 0x2);  // control 0x0F, operations 0x3

        // Deletes the handles of the round before. The item is then cleared, so the fixture's own
        // TearDown cannot delete them a second time if formatting fails.
        TearDown();
        item = DRAGITEM{};
        ASSERT_EQ(source.FormatDragItem(&item), 1);
        EXPECT_EQ(item.hwndItem, 0x1234u);
        // The item's ID is the address of the source object, and the rebuilt object reports the
        // same number as its drag ID.
        EXPECT_EQ(item.ulItemID, reinterpret_cast<ULONG_PTR>(&source));
        EXPECT_EQ(Text(item.hstrType), c.typeText);
        EXPECT_EQ(Text(item.hstrRMF), "<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>");
        EXPECT_EQ(Text(item.hstrContainerName), "/home/user/");
        EXPECT_EQ(Text(item.hstrSourceName), "report.txt");
        EXPECT_EQ(Text(item.hstrTargetName), "copy.txt");
        EXPECT_EQ(item.fsControl, 0x0F);
        EXPECT_EQ(item.fsSupportedOps, 0x3);

        // The source has flags 0x0F33, the rebuilt object 0x0F30. The control byte returns to bits
        // 8 to 15 and the operations to bits 4 to 6, while the window bit 0x1 and the drag bit 0x2
        // do not travel in the item.
        wWorkplaceObject rebuilt(&item, 0);
        EXPECT_EQ(rebuilt.GetWindowHandle(), 0x1234u);
        EXPECT_EQ(rebuilt.GetFlags(), 0x0F30u);
        EXPECT_EQ(rebuilt.GetDragID(), reinterpret_cast<uintptr_t>(&source));
        EXPECT_EQ(rebuilt.GetDragItem(), &item);
        EXPECT_STREQ(rebuilt.GetTrueType(), c.trueType);
        EXPECT_STREQ(rebuilt.GetType(), c.type);
        EXPECT_STREQ(rebuilt.GetName(), "report.txt");
        EXPECT_STREQ(rebuilt.GetContainerName(), "/home/user/");
        EXPECT_STREQ(rebuilt.GetTargetName(), "copy.txt");
        // BuildElementString hands over a new string, which the unique_ptr frees.
        std::unique_ptr<bString> methods(rebuilt.ExchangeMethods()->BuildElementString());
        EXPECT_STREQ(*methods, "<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>");
    }
}

// Handles left at zero read as empty texts and no exchange methods, and a type without a comma is
// wholly the true type. For the flags, 0x1FF keeps 0xFF and gives 0xFF00, and 0x15 keeps 0x5 and
// gives 0x50, together 0xFF50.
TEST_F(DragItemTest, RebuildingReadsAForeignItem) {
    item.hwndItem = 77;
    item.ulItemID = 0xABCD;
    item.hstrType = DrgAddStrHandle(tsr::Psz("NoComma"));
    item.fsControl = 0x1FF;      // bits beyond the control byte are dropped
    item.fsSupportedOps = 0x15;  // and beyond the operation bits
    wWorkplaceObject rebuilt(&item, 0);
    EXPECT_STREQ(rebuilt.GetTrueType(), "NoComma");
    EXPECT_STREQ(rebuilt.GetType(), "");
    EXPECT_STREQ(rebuilt.GetName(), "");
    EXPECT_EQ(rebuilt.ExchangeMethods()->Count(), 0u);
    EXPECT_EQ(rebuilt.GetFlags(), 0xFF50u);
    EXPECT_EQ(rebuilt.GetDragID(), 0xABCDu);

    // A null item is accepted and leaves the object without a window handle or an item pointer.
    wWorkplaceObject empty(nullptr, 0);
    EXPECT_EQ(empty.GetWindowHandle(), 0u);
    EXPECT_EQ(empty.GetDragItem(), nullptr);
}

// ---- Images -------------------------------------------------------------------------------

TEST(wDragImage, IconFormKeepsTheHandle) {
    wDragImage none(static_cast<wIcon*>(nullptr));
    EXPECT_EQ(none.fl, 1u);
    EXPECT_EQ(none.image, 0u);
    EXPECT_EQ(none.GetType(), 1u);
    wDragImage transparent(static_cast<wIcon*>(nullptr), 1);
    EXPECT_EQ(transparent.fl, 0x11u);
    EXPECT_EQ(transparent.GetType(), 1u);
}

TEST(wDragImage, PolygonFormOwnsACopyOfThePoints) {
    wPointl points[3] = {Point(0, 0), Point(10, 0), Point(5, 8)};
    wDragImage open(points, 3);
    wDragImage closed(points, 3, 1);
    // Changed after both images were made: an image that kept only the caller's pointer would now
    // show (99, 99) at index 1.
    points[1] = Point(99, 99);
    EXPECT_EQ(open.fl, 4u);
    EXPECT_EQ(closed.fl, 0x24u);
    EXPECT_EQ(closed.pointCount, 3u);
    ASSERT_NE(closed.image, 0u);
    EXPECT_NE(closed.image, reinterpret_cast<uintptr_t>(points));
    EXPECT_EQ(reinterpret_cast<wPointl*>(closed.image)[1], Point(10, 0));

    // Stretched, it is still a polygon and still frees its points (the
    // sanitizer run shows a leak otherwise).
    wDimension size;
    size.cx = 32;
    size.cy = 16;
    // Setting a size adds the stretch bit 0x8 to 0x24, giving 0x2C.
    closed.SetImageSize(size);
    EXPECT_EQ(closed.fl, 0x2Cu);
    EXPECT_EQ(closed.GetType(), 4u);
    EXPECT_EQ(closed.imageSize, size);

    wDragImage empty(static_cast<wPointl*>(nullptr), 0);
    EXPECT_EQ(empty.pointCount, 0u);
    EXPECT_EQ(empty.image, 0u);
}

class DragImagesTest : public testing::Test {
protected:
    DragImagesTest() : polygon(points, 2), icon(static_cast<wIcon*>(nullptr), 1) {}

    // The returned array is the caller's to free, and count, not the length of the list, says how
    // many records it holds.
    std::vector<DRAGIMAGE> Images() {
        ULONG count = 99;
        std::unique_ptr<DRAGIMAGE[]> images(tsr::dragdrop::DragImages(list, count));
        return images ? std::vector<DRAGIMAGE>(images.get(), images.get() + count)
                      : std::vector<DRAGIMAGE>();
    }

    // Declared before polygon because members are initialised in declaration order and the polygon
    // copies these points in its constructor.
    wPointl points[2] = {Point(1, 1), Point(2, 2)};
    wDragImage polygon;
    wDragImage icon;
    wWorkplaceObject objects[3]{wWorkplaceObject(0), wWorkplaceObject(0), wWorkplaceObject(0)};
    // Holds pointers to members of the fixture, so it must not delete its entries.
    tDList<wWorkplaceObject> list{0};

    // The list follows the array, and that order decides which record is the previous one for a
    // relative position.
    void SetUp() override {
        for (auto& object : objects) list.doInsert(&object);
    }
};

// Objects 0 and 2 have no image and give no record. Object 1 asks for a relative position, but its
// record is the first, so (5, 6) is taken as it stands.
TEST_F(DragImagesTest, OnlyTheObjectWithAnImageGivesARecord) {
    objects[1].SetDragImage(&polygon);
    objects[1].SetDragImagePosition(Point(5, 6), 1);  // no earlier record to be relative to
    std::vector<DRAGIMAGE> images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].cb, sizeof(DRAGIMAGE));
    EXPECT_EQ(images[0].fl, 4u);
    EXPECT_EQ(images[0].cptl, 2u);
    EXPECT_EQ(images[0].hImage, polygon.image);
    EXPECT_EQ(images[0].cxOffset, 5);
    EXPECT_EQ(images[0].cyOffset, 6);
}

// Object 1 lands at (10 + 1, 20 + 2) = (11, 22). Object 2 is absolute and ignores the records
// before it. The icon's fl is 0x1 for the kind, 0x10 for transparent and 0x8 for stretched,
// together 0x19.
TEST_F(DragImagesTest, RelativeOffsetsAddUpFromThePreviousRecord) {
    wDimension size;
    size.cx = 40;
    size.cy = 30;
    icon.SetImageSize(size);
    objects[0].SetDragImage(&icon);
    objects[0].SetDragImagePosition(Point(10, 20), 0);
    objects[1].SetDragImage(&polygon);
    objects[1].SetDragImagePosition(Point(1, 2), 1);
    objects[2].SetDragImage(&polygon);
    objects[2].SetDragImagePosition(Point(-3, -4), 0);
    std::vector<DRAGIMAGE> images = Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].fl, 0x19u);
    EXPECT_EQ(images[0].sizlStretch.cx, 40);
    EXPECT_EQ(images[0].sizlStretch.cy, 30);
    EXPECT_EQ(images[1].cxOffset, 11);
    EXPECT_EQ(images[1].cyOffset, 22);
    EXPECT_EQ(images[2].cxOffset, -3);
    EXPECT_EQ(images[2].cyOffset, -4);
}

// The shadow icon replaces an image the object already has: object 1's polygon gives way to an
// icon record of kind 1 without points. Object 2 has an image too, but the no-image bit keeps it
// out.
TEST_F(DragImagesTest, ShadowIconAndNoImageBits) {
    objects[0].SetDragImageUse(wDragShadowIcon);  // no image of its own: not shown
    objects[1].SetDragImage(&polygon);
    objects[1].SetDragImageUse(wDragShadowIcon);
    objects[2].SetDragImage(&polygon);
    objects[2].SetDragImageUse(wDragNoImage);
    std::vector<DRAGIMAGE> images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].fl, 1u);
    EXPECT_EQ(images[0].cptl, 0u);
    EXPECT_EQ(images[0].hImage, GetShadowIcon());
}

// Without records there is no array to free. The count starts at 99 to show that it is still set
// to 0.
TEST_F(DragImagesTest, NoImageNoRecords) {
    ULONG count = 99;
    EXPECT_EQ(tsr::dragdrop::DragImages(list, count), nullptr);
    EXPECT_EQ(count, 0u);
}

// ShadowIconAndNoImageBits depends on the handle staying the same, as it compares a record with a
// later GetShadowIcon call.
TEST(GetShadowIcon, IsPointerResourceTenMadeOnceAndKept) {
    unsigned long icon = GetShadowIcon();
    EXPECT_NE(icon, 0u);
    EXPECT_EQ(GetShadowIcon(), icon);
}

// The low 16 bits of x go to the lower half and those of y to the upper half: 0x12345 and 0x10001
// are cut to 0x2345 and 0x0001, giving 0x00012345. X() and Y() read the halves back as signed, so
// -1 survives.
TEST(wBeginDragMsg, SetPositionPacksBothHalves) {
    struct Case {
        int32_t x, y;
        uintptr_t mp2;
    } cases[] = {
        {0, 0, 0}, {10, 20, 0x0014000A}, {-1, 2, 0x0002FFFF}, {0x12345, 0x10001, 0x00012345}};
    for (const Case& c : cases) {
        wBeginDragMsg msg;
        // Starting from a filled parameter shows that SetPosition replaces the old value instead
        // of combining with it.
        msg.mp2 = reinterpret_cast<void*>(uintptr_t{0xDEADBEEF});
        msg.SetPosition(Point(c.x, c.y));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(msg.mp2), c.mp2) << c.x << "," << c.y;
        EXPECT_EQ(msg.X(), static_cast<int16_t>(c.x));
        EXPECT_EQ(msg.Y(), static_cast<int16_t>(c.y));
    }
}

// ---- BeginDrag ----------------------------------------------------------------------------

class BeginDragTest : public DragFixture {
protected:
    wBeginDragMsg At(int32_t x, int32_t y) {
        wBeginDragMsg msg;
        msg.SetPosition(Point(x, y));
        return msg;
    }

    // A source that may be dragged and has an image and a description.
    void Describe(Recorder& object) {
        // Without 0x2 BeginDrag refuses before it looks at anything else the object describes.
        object.SetDragCapabilities(0x2);
        object.SetTrueType("Text");
        object.ExchangeMethods()->Parse("<DRM_OS2FILE,DRF_TEXT>");
        object.SetDragImage(&image);
    }

    // A null icon is enough, since an image record depends on the object having an image and not
    // on its handle.
    wDragImage image{static_cast<wIcon*>(nullptr)};
};

// The drag bit is checked before GetItemsToDrag is called, so no item is asked for and no emphasis
// is drawn.
TEST_F(BeginDragTest, RefusedWithoutTheDragBit) {
    Recorder source;
    source.SetDragImage(&image);
    EXPECT_EQ(source.BeginDrag(At(1, 1)), 0);
    EXPECT_EQ(source.itemRequests, 0);
    EXPECT_TRUE(source.emphasis.empty());
    EXPECT_FALSE(Published());
}

// Both ways of offering nothing are refused: answering 1 with an empty list and answering 0. This
// happens before any emphasis is turned on, so there is none to take back.
TEST_F(BeginDragTest, RefusedWithoutItems) {
    Recorder source;
    Describe(source);
    wPointl asked;
    source.onItems = [&asked](tDList<wWorkplaceObject>*, wPointl pos) {
        asked = pos;
        return 1L;  // but lists nothing
    };
    EXPECT_EQ(source.BeginDrag(At(300, 40000)), 0);
    EXPECT_EQ(asked, Point(300, 40000));  // both halves unsigned
    source.onItems = [](tDList<wWorkplaceObject>*, wPointl) { return 0L; };
    EXPECT_EQ(source.BeginDrag(At(1, 1)), 0);
    EXPECT_TRUE(source.emphasis.empty());
    EXPECT_FALSE(Published());
}

// Both items can be described, so the drag gets as far as collecting image records and fails
// because there are none. By then emphasis is on, and each item has to get the matching call that
// turns it off.
TEST_F(BeginDragTest, RefusedWhenNoItemShowsAnImage) {
    Recorder source;
    Describe(source);
    source.SetDragImageUse(wDragNoImage);
    Recorder other;
    other.SetTrueType("Other");  // has a description but no image
    source.onItems = [&](tDList<wWorkplaceObject>* items, wPointl) {
        items->doInsert(&source);
        items->doInsert(&other);
        return 1L;
    };
    EXPECT_EQ(source.BeginDrag(At(1, 1)), 0);
    using Calls = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ(source.emphasis, (Calls{{1, 0}, {0, 0}}));
    EXPECT_EQ(other.emphasis, (Calls{{1, 0}, {0, 0}}));
    EXPECT_FALSE(Published());
    // The drag was released with the string handles of its items.
    ASSERT_EQ(source.formatted.size(), 1u);
    // The recorder kept a copy of the item, so its handle values can still be asked for after the
    // release; length 0 means the string is gone.
    EXPECT_EQ(DrgQueryStrNameLen(source.formatted[0].hstrType), 0u);
    EXPECT_EQ(DrgQueryStrNameLen(other.formatted[0].hstrRMF), 0u);
}

// Items are emphasised and described one after the other, so the failing item already has its
// emphasis on. The clean-up goes through the whole list, which is why the third item is turned off
// without having been turned on.
TEST_F(BeginDragTest, RefusedWhenAnItemCannotBeDescribed) {
    Recorder source;
    Describe(source);
    Recorder bare;  // no detail record: FormatDragItem answers 0
    Recorder never;
    source.onItems = [&](tDList<wWorkplaceObject>* items, wPointl) {
        items->doInsert(&source);
        items->doInsert(&bare);
        items->doInsert(&never);
        return 1L;
    };
    EXPECT_EQ(source.BeginDrag(At(1, 1)), 0);
    using Calls = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ(source.emphasis, (Calls{{1, 0}, {0, 0}}));
    EXPECT_EQ(bare.emphasis, (Calls{{1, 0}, {0, 0}}));
    EXPECT_EQ(never.emphasis, (Calls{{0, 0}}));  // the describing stopped before it
    EXPECT_FALSE(Published());
    EXPECT_EQ(DrgQueryStrNameLen(source.formatted[0].hstrType), 0u);
}

// The application holds one published drag at a time under this key. A second BeginDrag must leave
// the entry alone, since it belongs to the drag that put it there.
TEST_F(BeginDragTest, RefusedWhileAnotherDragIsPublished) {
    DRAGINFO* other = DrgAllocDraginfo(1);
    ASSERT_TRUE(AppPointer()->PutObject("__WorkplaceObjectList", other));
    Recorder source;
    Describe(source);
    EXPECT_EQ(source.BeginDrag(At(1, 1)), 0);
    EXPECT_EQ(AppPointer()->GetObject("__WorkplaceObjectList"), other);
    // The release works on the published drag, even though this source did not start it, and
    // removes the entry.
    EXPECT_EQ(source.FreeDragInfoResources(), 1);
    EXPECT_FALSE(Published());
}

// The platform's modal loop reads mouse messages for no window in desktop
// coordinates: posting them before the drag starts drives it.
TEST_F(BeginDragTest, DropOnATargetLeavesTheDragToIt) {
    Recorder source(1);
    Describe(source);
    Recorder target(1);
    target.SetDragCapabilities(0x4);
    WindowFor(source, 0, 0);
    WindowFor(target, 400, 300);
    unsigned short draggingDuringOver = 0;
    wPointl overAt;
    std::vector<wWorkplaceObject*> dropped;
    target.onDragOver = [&](wDragInfo* info) {
        draggingDuringOver = IsAppDragging();
        overAt = info->Position();
        // The qualified call goes to the base class; a plain DragOver would enter the recorder's
        // override and call this hook again without end.
        return target.wWorkplaceObject::DragOver(info);
    };
    target.onDrop = [&](wDragInfo* info) {
        for (unsigned short i = 0; i < info->Count(); ++i) dropped.push_back(info->Item(i));
        // Source and target share one application, so the drop hands out the source object itself,
        // and the drag info does not own it.
        EXPECT_EQ(info->ownsItems, 0u);
        EXPECT_EQ(source.GetDragItem(),
                  DrgQueryDragitemPtr(
                      static_cast<DRAGINFO*>(AppPointer()->GetObject("__WorkplaceObjectList")), 0));
        // After a drop the target has to release the drag; BeginDrag leaves it published
        // otherwise. The release also clears the source's item pointer, checked below.
        return target.FreeDragInfoResources();
    };
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_MOUSEMOVE, MPFROM2SHORT(450, 320), 0));
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_BUTTON2UP, MPFROM2SHORT(450, 320), 0));
    EXPECT_EQ(source.BeginDrag(At(10, 10)), 1);
    EXPECT_EQ(draggingDuringOver, 1u);
    EXPECT_EQ(IsAppDragging(), 0u);
    // The position arrives relative to the target window at (400, 300): 450 - 400 = 50 and 320 -
    // 300 = 20.
    EXPECT_EQ(overAt, Point(50, 20));
    EXPECT_EQ(dropped, std::vector<wWorkplaceObject*>{&source});
    EXPECT_EQ(source.GetDragItem(), nullptr);
    using Calls = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ(source.emphasis, (Calls{{1, 0}}));  // source emphasis stays after a drop
    EXPECT_EQ(target.emphasis, (Calls{{1, 1}}));
    EXPECT_FALSE(Published());
}

// Without a drop no target releases the drag, so BeginDrag does it and turns the source emphasis
// off. It answers 1 here as after a drop, so the result does not tell the two apart.
TEST_F(BeginDragTest, CancelledDragIsReleasedBySource) {
    Recorder source(1);
    Describe(source);
    WindowFor(source, 0, 0);
    // Queued beforehand, like the mouse messages above, because BeginDrag does not return until
    // its loop ends. WM_CHAR carries the virtual key in the upper half of the second parameter.
    ASSERT_TRUE(
        WinPostQueueMsg(hmq, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 0), MPFROM2SHORT(0, VK_ESC)));
    EXPECT_EQ(source.BeginDrag(At(10, 10)), 1);  // the release's answer
    using Calls = std::vector<std::pair<unsigned long, unsigned long>>;
    EXPECT_EQ(source.emphasis, (Calls{{1, 0}, {0, 0}}));
    EXPECT_FALSE(Published());
    EXPECT_EQ(IsAppDragging(), 0u);
    EXPECT_EQ(DrgQueryStrNameLen(source.formatted[0].hstrType), 0u);
}
