// The target's view of a drag (wDragInfo), the checks on a dropped item, the
// default answers to the drag messages, and the render conversation between
// two objects whose windows are real windows.
#include <os2/tsrstr.h>

#include <memory>

#include "support.h"

using dragtest::DragFixture;
using dragtest::Point;
using dragtest::Recorder;
using dragtest::Text;

namespace {

using Calls = std::vector<std::pair<unsigned long, unsigned long>>;

// The name under which a drag's DRAGINFO is published in the application's object table. Tests put
// a drag there to make it count as this process's own.
const char kDragObject[] = "__WorkplaceObjectList";

// Gives an object the texts that later checks compare against. The order of the two exchange pairs
// matters: the first one, DRM_OS2FILE with DRF_TEXT, is the native pair.
void Describe(wWorkplaceObject& object, const char* name) {
    object.SetName(name);
    object.SetTrueType("Text");
    object.SetType("Plain Text,Unknown");
    object.ExchangeMethods()->Parse("<DRM_OS2FILE,DRF_TEXT>,<DRM_PRINT,DRF_UNKNOWN>");
}

}  // namespace

class wDragInfoTest : public DragFixture {
protected:
    // The objects are described before DragOf builds the drag, because rebuilt items get their
    // names and types from the drag's records. The drag is not published here, so it is foreign
    // unless a test publishes it.
    void SetUp() override {
        DragFixture::SetUp();
        Describe(first, "first.txt");
        Describe(second, "second.txt");
        WindowFor(target, 100, 50);
        info = DragOf({&first, &second});
        ASSERT_NE(info, nullptr);
        info->xDrop = 130;
        info->yDrop = 90;
    }
    // The DRAGINFO is freed only if deleting its string handles succeeded, so a drag that can no
    // longer be read is not freed again.
    void TearDown() override {
        if (DrgDeleteDraginfoStrHandles(info)) DrgFreeDraginfo(info);
        DragFixture::TearDown();
    }

    Recorder first;
    Recorder second;
    Recorder target{1};
    DRAGINFO* info = nullptr;
};

TEST_F(wDragInfoTest, ForeignDragRebuildsOwnedItems) {
    {
        // The inner block ends the wrapper's life before the last check, which looks at what its
        // destructor leaves behind.
        wDragInfo drag(info, &target);
        ASSERT_EQ(drag.Count(), 2u);
        EXPECT_EQ(drag.ownsItems, 1u);
        // The window stands at (100, 50) and the drop at (130, 90), so the mapped position is (30,
        // 40).
        EXPECT_EQ(drag.Position(), Point(30, 40));  // mapped into the target window
        for (unsigned short i = 0; i < 2; ++i) {
            wWorkplaceObject* item = drag.Item(i);
            ASSERT_NE(item, nullptr);
            EXPECT_NE(item, &first);
            EXPECT_NE(item, &second);
            EXPECT_EQ(item->GetDragItem(), DrgQueryDragitemPtr(info, i));
            EXPECT_STREQ(item->GetTrueType(), "Text");
            EXPECT_STREQ(item->GetType(), "Plain Text,Unknown");
        }
        EXPECT_STREQ(drag.Item(0)->GetName(), "first.txt");
        EXPECT_STREQ(drag.Item(1)->GetName(), "second.txt");
        // The drag ID holds the address of the source object. It still identifies the source when
        // the item is a rebuilt copy at another address.
        EXPECT_EQ(drag.Item(0)->GetDragID(), reinterpret_cast<uintptr_t>(&first));
        // Valid indexes are 0 and 1; an index equal to the count gives null.
        EXPECT_EQ(drag.Item(2), nullptr);
    }
    // The wrapper's access is given back; the source's allocation remains.
    EXPECT_EQ(DrgQueryDragitemCount(info), 2u);
}

TEST_F(wDragInfoTest, OwnDragGivesTheSourceObjects) {
    // Publishing the same DRAGINFO is the only difference from the foreign case. The wrapper then
    // hands out the source objects themselves and does not own them.
    ASSERT_TRUE(AppPointer()->PutObject(kDragObject, info));
    {
        wDragInfo drag(info, &target);
        ASSERT_EQ(drag.Count(), 2u);
        EXPECT_EQ(drag.ownsItems, 0u);
        EXPECT_EQ(drag.Item(0), &first);
        EXPECT_EQ(drag.Item(1), &second);
        EXPECT_EQ(first.GetDragItem(), DrgQueryDragitemPtr(info, 0));
        EXPECT_EQ(second.GetDragItem(), DrgQueryDragitemPtr(info, 1));
    }
    // The source objects outlive the wrapper, so its destructor must take back the drag item
    // pointers it gave them.
    EXPECT_EQ(first.GetDragItem(), nullptr);
    EXPECT_EQ(second.GetDragItem(), nullptr);
    // TearDown frees info directly, so the published entry is removed first and does not outlast
    // the drag it points to.
    AppPointer()->RemoveObject(kDragObject);
}

// Another drag's DRAGINFO is never read as ours, even while ours is published.
TEST_F(wDragInfoTest, OnlyThePublishedDragIsOurs) {
    // A second drag exists only to be published. It shows that the wrapper compares the DRAGINFO
    // itself and does not merely look for a published entry.
    DRAGINFO* ours = DrgAllocDraginfo(1);
    ASSERT_TRUE(AppPointer()->PutObject(kDragObject, ours));
    {
        wDragInfo drag(info, &target);
        EXPECT_EQ(drag.ownsItems, 1u);
        EXPECT_NE(drag.Item(0), &first);
    }
    // Releases the published drag, which is ours and not info; TearDown still has info to free.
    // Any object may make this call, since the drag is found through the published entry.
    EXPECT_EQ(target.FreeDragInfoResources(), 1);
}

TEST_F(wDragInfoTest, AReleasedDragGivesNoItems) {
    wDragInfo none(nullptr, &target);
    EXPECT_EQ(none.Count(), 0u);
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
    // The pointer is not null but its drag is gone. The wrapper must report no items, and the
    // position falls back to (0, 0) instead of the mapped (30, 40).
    wDragInfo released(info, &target);
    EXPECT_EQ(released.Count(), 0u);
    EXPECT_EQ(released.Position(), Point(0, 0));
    // Cleared so that TearDown does not pass on the drag already released above.
    info = nullptr;
}

TEST_F(wDragInfoTest, ChecksOnADroppedItem) {
    wDragInfo drag(info, &target);
    wWorkplaceObject* item = drag.Item(0);
    ASSERT_NE(item, nullptr);
    // The item's true type is "Text" and its type list is "Plain Text,Unknown". VerifyType accepts
    // the true type as well as both listed types, while VerifyTrueType accepts "Text" alone.
    struct TypeCase {
        const char* type;
        long isType;
        long isTrueType;
    } types[] = {{"Text", 1, 1}, {"Plain Text", 1, 0}, {"Unknown", 1, 0}, {"Binary", 0, 0}};
    for (const TypeCase& c : types) {
        // Both sides are reduced to true or false, so any nonzero answer counts as a match.
        EXPECT_EQ(item->VerifyType(c.type) != 0, c.isType != 0) << c.type;
        EXPECT_EQ(item->VerifyTrueType(c.type) != 0, c.isTrueType != 0) << c.type;
    }
    // The item offers <DRM_OS2FILE,DRF_TEXT> first and <DRM_PRINT,DRF_UNKNOWN> second. One shared
    // pair satisfies the general check, but the native check needs the item's first pair. That
    // pair may stand anywhere in the caller's list, as the second case shows.
    struct MethodCase {
        const char* list;
        long any;
        long native;
    } methods[] = {
        {"<DRM_PRINT,DRF_UNKNOWN>", 1, 0},
        {"<DRM_X,DRF_Y>,<DRM_OS2FILE,DRF_TEXT>", 1, 1},
        {"<DRM_X,DRF_Y>", 0, 0},
        {"", 0, 0},
    };
    for (const MethodCase& c : methods) {
        wObjectExchangeList list;
        list.Parse(c.list);
        EXPECT_EQ(item->VerifyExchangeMethod(&list) != 0, c.any != 0) << c.list;
        EXPECT_EQ(item->VerifyNativeExchangeMethod(&list) != 0, c.native != 0) << c.list;
    }
}

// An object built with 0 has no drag item, so each check and each step of the conversation answers
// 0, even when passed null arguments.
TEST(wWorkplaceObjectChecks, NeedADragItem) {
    wWorkplaceObject object(0);
    wObjectExchangeList list;
    list.Parse("<DRM_OS2FILE,DRF_TEXT>");
    EXPECT_EQ(object.VerifyType("Text"), 0);
    EXPECT_EQ(object.VerifyTrueType("Text"), 0);
    EXPECT_EQ(object.VerifyExchangeMethod(&list), 0);
    EXPECT_EQ(object.VerifyNativeExchangeMethod(&list), 0);
    EXPECT_EQ(object.SendRenderRequest(nullptr, nullptr, "", 0, 0), 0);
    EXPECT_EQ(object.FreeDragTransferResources(), 0);
    EXPECT_EQ(object.PostRenderComplete(nullptr, 0, 0), 0);
}

// ---- Default answers ----------------------------------------------------------------------

class DefaultAnswersTest : public DragFixture {};

TEST_F(DefaultAnswersTest, DragOverAllowsAMoveOnlyWithTheDropBit) {
    Recorder object;
    // The qualified call runs the base class answer directly, whatever Recorder overrides.
    EXPECT_EQ(object.wWorkplaceObject::DragOver(nullptr), 0);
    EXPECT_EQ(object.emphasis, (Calls{{1, 1}}));  // emphasis went on all the same
    object.SetDragCapabilities(0x4);
    EXPECT_EQ(object.wWorkplaceObject::DragOver(nullptr), 0x00200001);
    // The capability bit is still set, but a refused emphasis alone is enough to turn the answer
    // back to 0.
    object.emphasizeAnswer = 0;
    EXPECT_EQ(object.wWorkplaceObject::DragOver(nullptr), 0);
    EXPECT_EQ(object.wWorkplaceObject::DragLeave(nullptr), 0);
    // Each of the three DragOver calls asked for emphasis, including the one that was refused;
    // DragLeave asked for its removal with a first value of 0.
    EXPECT_EQ(object.emphasis, (Calls{{1, 1}, {1, 1}, {1, 1}, {0, 1}}));
}

TEST_F(DefaultAnswersTest, OtherOperations) {
    wWorkplaceObject object(0);
    EXPECT_EQ(object.Drop(nullptr), 0);
    EXPECT_EQ(object.Render(new wRenderRequest(nullptr)), 4);  // and deletes it
    object.RenderComplete(nullptr, 0);
    EXPECT_EQ(object.EndConversation(5), 0);
    EXPECT_EQ(object.Emphasize(1, 0), 1);
    EXPECT_EQ(object.Print(nullptr), 3);
    EXPECT_EQ(object.Shred(nullptr), 3);
    tDList<wWorkplaceObject> items(0);
    // By default an object offers itself as the one item to drag.
    EXPECT_EQ(object.GetItemsToDrag(&items, Point(0, 0)), 1);
    EXPECT_EQ(items.getSubscript(0), &object);
}

TEST_F(DefaultAnswersTest, DropHelpReleasesOurDrag) {
    wWorkplaceObject object(0);
    object.SetTrueType("Text");
    DRAGINFO* info = DragOf({&object});
    // DropHelp gets no drag as an argument here, so it can find the one to release only through
    // the published entry.
    ASSERT_TRUE(AppPointer()->PutObject(kDragObject, info));
    EXPECT_EQ(object.DropHelp(nullptr), 0);
    EXPECT_FALSE(Published());
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u);    // freed
    EXPECT_EQ(object.FreeDragInfoResources(), 0);  // nothing left to release
}

// ---- The render conversation ----------------------------------------------------------------

class RenderTest : public DragFixture {
protected:
    void SetUp() override {
        DragFixture::SetUp();
        Describe(source, "report.txt");
        sourceWindow = WindowFor(source, 0, 0);
        targetWindow = WindowFor(target, 300, 0);
        info = DragOf({&source});
        ASSERT_NE(info, nullptr);
    }

    Recorder source{1};
    Recorder target{1};
    HWND sourceWindow = 0;
    HWND targetWindow = 0;
    // This fixture has no TearDown of its own to free the drag. Each test must release it, either
    // through FreeDragInfoResources after publishing it or with the Drg calls.
    DRAGINFO* info = nullptr;
};

TEST_F(RenderTest, RequestAndCompletionWithinTheProcess) {
    ASSERT_TRUE(AppPointer()->PutObject(kDragObject, info));
    // Holds copies of the request's fields, with the texts as std::string, because the request no
    // longer exists when they are checked.
    struct Seen {
        wWorkplaceObject* item;
        unsigned long ownsItem;
        unsigned long requesterWindow;
        std::string mechanism, format, renderTo;
        unsigned long targetInfo;
        unsigned short operation;
    } seen{};
    // The fields must be copied before PostRenderComplete is called, since that call deletes the
    // request.
    source.onRender = [&](wRenderRequest* request) {
        seen = {request->item,
                request->ownsItem,
                request->requester->GetWindowHandle(),
                static_cast<const char*>(request->method.Mechanism()),
                static_cast<const char*>(request->method.Format()),
                static_cast<const char*>(request->renderToName),
                request->targetInfo,
                request->operation};
        return source.PostRenderComplete(request, DMFL_RENDEROK, 0);
    };
    {
        wDragInfo drag(info, &target);
        wWorkplaceObject* item = drag.Item(0);
        ASSERT_EQ(item, &source);
        wObjectExchange method("DRM_OS2FILE", "DRF_TEXT");
        // The request is sent, not posted: onRender has already run when this call returns, so
        // seen can be checked without draining the queue.
        EXPECT_EQ(target.SendRenderRequest(item, &method, "/tmp/out.txt", 7, DO_COPY), 1);
    }
    EXPECT_EQ(seen.item, &source);
    EXPECT_EQ(seen.ownsItem, 0u);
    EXPECT_EQ(seen.requesterWindow, targetWindow);
    EXPECT_EQ(seen.mechanism, "DRM_OS2FILE");
    EXPECT_EQ(seen.format, "DRF_TEXT");
    EXPECT_EQ(seen.renderTo, "/tmp/out.txt");
    EXPECT_EQ(seen.targetInfo, 7u);
    EXPECT_EQ(seen.operation, DO_COPY);

    EXPECT_TRUE(target.completions.empty());  // posted, not sent
    // Delivers the posted completion to the target's window.
    Drain();
    using Completions = std::vector<std::pair<wWorkplaceObject*, unsigned short>>;
    EXPECT_EQ(target.completions, (Completions{{&source, DMFL_RENDEROK}}));

    // Our own item is known by its address.
    EXPECT_EQ(target.SendEndConversation(&source), 1);
    EXPECT_EQ(source.ended, std::vector<unsigned long>{reinterpret_cast<uintptr_t>(&source)});

    // The first call frees the transfer left from the render request; the second finds none and
    // answers 0.
    EXPECT_EQ(source.FreeDragTransferResources(), 1);
    EXPECT_EQ(source.FreeDragTransferResources(), 0);
    EXPECT_EQ(target.FreeDragInfoResources(), 1);
    EXPECT_FALSE(Published());
}

// The completion names its item through the drag's record: the transfer
// keeps the drag readable after the target released it at the drop.
TEST_F(RenderTest, CompletionAfterTheDragsReleaseStillFindsTheItem) {
    ASSERT_TRUE(AppPointer()->PutObject(kDragObject, info));
    source.onRender = [&](wRenderRequest* request) {
        return source.PostRenderComplete(request, DMFL_RENDEROK, 0);
    };
    {
        wDragInfo drag(info, &target);
        wObjectExchange method("DRM_OS2FILE", "DRF_TEXT");
        EXPECT_EQ(target.SendRenderRequest(drag.Item(0), &method, "/tmp/out.txt", 0, DO_COPY), 1);
        EXPECT_EQ(target.FreeDragInfoResources(), 1);
    }
    EXPECT_FALSE(Published());
    EXPECT_EQ(DrgQueryDragitemCount(info), 1u);  // held by the transfer
    // The completion is handled only now, when the drag is no longer published, and must still
    // resolve to the source object itself.
    Drain();
    using Completions = std::vector<std::pair<wWorkplaceObject*, unsigned short>>;
    EXPECT_EQ(target.completions, (Completions{{&source, DMFL_RENDEROK}}));
    EXPECT_EQ(source.FreeDragTransferResources(), 1);
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u);  // gone with the transfer
}

TEST_F(RenderTest, RequestForAForeignItemRebuildsIt) {
    // The transfer is filled in by hand, as another process would send it. The drag is not
    // published, so the request has to rebuild its item from the record and owns the result.
    DRAGTRANSFER* transfer = DrgAllocDragtransfer(1);
    ASSERT_NE(transfer, nullptr);
    transfer->hwndClient = targetWindow;
    transfer->pditem = DrgQueryDragitemPtr(info, 0);
    transfer->hstrSelectedRMF = DrgAddStrHandle(tsr::Psz("<DRM_PRINT,DRF_UNKNOWN>"));
    transfer->hstrRenderToName = DrgAddStrHandle(tsr::Psz("LPT1"));
    transfer->ulTargetInfo = 3;
    transfer->usOperation = DO_MOVE;
    // Allocated with new because PostRenderComplete takes the request over and deletes it.
    auto* request = new wRenderRequest(transfer);
    EXPECT_EQ(request->ownsItem, 1u);
    ASSERT_NE(request->item, nullptr);
    EXPECT_NE(request->item, &source);
    EXPECT_STREQ(request->item->GetName(), "report.txt");
    EXPECT_EQ(request->item->GetDragID(), reinterpret_cast<uintptr_t>(&source));
    EXPECT_EQ(request->requester->GetWindowHandle(), targetWindow);
    EXPECT_STREQ(request->method.Mechanism(), "DRM_PRINT");
    EXPECT_STREQ(request->renderToName, "LPT1");
    EXPECT_EQ(request->targetInfo, 3u);
    EXPECT_EQ(request->operation, DO_MOVE);
    // A rebuilt item has no transfer of ours to report on; the request is
    // deleted all the same.
    EXPECT_EQ(source.PostRenderComplete(request, DMFL_RENDEROK, 1), 0);

    // The item's source answers end of conversation under the item's ID.
    wWorkplaceObject rebuilt(DrgQueryDragitemPtr(info, 0), 0);
    EXPECT_EQ(target.SendEndConversation(&rebuilt), 1);
    EXPECT_EQ(source.ended, std::vector<unsigned long>{reinterpret_cast<uintptr_t>(&source)});

    // The handles are read from the transfer, so they go before it. The drag goes last, because
    // the transfer's pditem points into it.
    DrgDeleteStrHandle(transfer->hstrSelectedRMF);
    DrgDeleteStrHandle(transfer->hstrRenderToName);
    DrgFreeDragtransfer(transfer);
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
}
