// Drag information: allocation, items, the use count, and refusal of freed
// and forged records.
#include <os2/tsrstr.h>

#include <cstdint>

#include "support.h"

namespace {

// Drives the drag record calls through allocation, item access and release, and checks both the
// answer and the error each refusal leaves. A refusal is asserted in two steps: the failing call,
// then LastCode, which strips the severity from the thread's last error. Reading that error also
// clears it, so the two steps have to stay next to each other. Each test allocates its own
// records, so none depends on another having run.
ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

TEST(DragInfo, ANewRecordDescribesItsZeroedItems) {
    PDRAGINFO info = DrgAllocDraginfo(3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->cditem, 3u);
    EXPECT_EQ(info->cbDragitem, sizeof(DRAGITEM));
    // Only a lower bound is asserted, since the allocation may be larger than its header and items
    // together.
    EXPECT_GE(info->cbDraginfo, sizeof(DRAGINFO) + 3 * sizeof(DRAGITEM));
    EXPECT_EQ(info->hwndSource, 0u);
    EXPECT_EQ(DrgQueryDragitemCount(info), 3u);
    auto* start = reinterpret_cast<char*>(info);
    for (ULONG i = 0; i < 3; ++i) {
        PDRAGITEM item = DrgQueryDragitemPtr(info, i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(item) % alignof(DRAGITEM), 0u) << i;
        auto* at = reinterpret_cast<char*>(item);
        EXPECT_GE(at, start + sizeof(DRAGINFO)) << i;
        // Together with the check above, this places the whole item between the end of the header
        // and the end of the allocation, whatever gap lies between them.
        EXPECT_LE(at + sizeof(DRAGITEM), start + info->cbDraginfo) << i;
        EXPECT_EQ(item->ulItemID, 0u) << i;
        EXPECT_EQ(item->hstrType, 0u) << i;
    }
    EXPECT_TRUE(DrgFreeDraginfo(info));
}

TEST(DragInfo, CountsOutOfRangeAreRefused) {
    // No items at all, and 65536, the first count that 16 bits cannot hold.
    for (ULONG count : {0u, 0x10000u}) {
        EXPECT_EQ(DrgAllocDraginfo(count), nullptr) << count;
        EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE}) << count;
    }
}

TEST(DragInfo, SetDragitemCopiesIntoItsIndexOnly) {
    PDRAGINFO info = DrgAllocDraginfo(2);
    ASSERT_NE(info, nullptr);
    DRAGITEM item{};
    item.hwndItem = 77;
    // An address serves as the id so that the full width of a ULONG_PTR has to survive the copy.
    item.ulItemID = reinterpret_cast<ULONG_PTR>(&item);
    item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
    ASSERT_TRUE(DrgSetDragitem(info, &item, sizeof item, 1));
    // The caller's item changes after the set; the record still answering 77 shows that it holds a
    // copy and not the pointer.
    item.hwndItem = 0;
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->hwndItem, 77u);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->ulItemID, reinterpret_cast<ULONG_PTR>(&item));
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->fsSupportedOps, DO_COPYABLE | DO_MOVEABLE);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 0)->hwndItem, 0u);
    DrgFreeDraginfo(info);
}

TEST(DragInfo, BadItemArgumentsAreRefused) {
    PDRAGINFO info = DrgAllocDraginfo(2);
    ASSERT_NE(info, nullptr);
    DRAGITEM item{};
    struct Case {
        PDRAGITEM item;
        ULONG cb;
        ULONG index;
        ULONG error;
    };
    // Each row spoils a single argument, so the expected error has one possible cause. Index 2 is
    // the first one past a record of two items, and a size one byte short is refused just as a
    // much smaller one is.
    const Case cases[] = {
        {&item, sizeof item, 2, PMERR_PARAMETER_OUT_OF_RANGE},
        {&item, sizeof item - 1, 0, PMERR_PARAMETER_OUT_OF_RANGE},
        {&item, 36, 0, PMERR_PARAMETER_OUT_OF_RANGE},
        {nullptr, sizeof item, 0, PMERR_INVALID_PARAMETERS},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DrgSetDragitem(info, c.item, c.cb, c.index)) << c.cb << "/" << c.index;
        EXPECT_EQ(LastCode(), c.error) << c.cb << "/" << c.index;
    }
    EXPECT_EQ(DrgQueryDragitemPtr(info, 2), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    DrgFreeDraginfo(info);
}

// The source's allocation and every access are uses; the last free ends
// the record, and from then on it is refused like any foreign address.
TEST(DragInfo, TheLastFreeOfItsUsersEndsTheRecord) {
    PDRAGINFO info = DrgAllocDraginfo(1);
    ASSERT_NE(info, nullptr);
    // Allocation counts as the first use and the two accesses make three. Two frees bring that
    // down to one, where the item count can still be read; the third free ends the record, and a
    // later access fails instead of reviving it.
    ASSERT_TRUE(DrgAccessDraginfo(info));
    ASSERT_TRUE(DrgAccessDraginfo(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
    EXPECT_TRUE(DrgFreeDraginfo(info));
    EXPECT_EQ(DrgQueryDragitemCount(info), 1u) << "the source still uses it";
    EXPECT_TRUE(DrgFreeDraginfo(info));
    EXPECT_FALSE(DrgAccessDraginfo(info));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO});
}

TEST(DragInfo, FreedAndForgedRecordsAreRefusedWithoutBeingRead) {
    PDRAGINFO freed = DrgAllocDraginfo(1);
    ASSERT_TRUE(DrgFreeDraginfo(freed));
    PDRAGINFO live = DrgAllocDraginfo(2);
    ASSERT_NE(live, nullptr);
    // The header is filled in plausibly, so a refusal has to come from the address and not from
    // the contents.
    DRAGINFO onStack{};
    onStack.cditem = 1;
    DRAGITEM item{};
    // In turn: no record, readable memory that was never allocated as a record, an address 8 bytes
    // inside a live record, and a low address where no record lies, so that reading through it
    // before checking it would probably fault.
    PDRAGINFO forged[] = {nullptr, &onStack,
                          reinterpret_cast<PDRAGINFO>(reinterpret_cast<char*>(live) + 8),
                          reinterpret_cast<PDRAGINFO>(uintptr_t{16})};
    for (PDRAGINFO bad : forged) {
        EXPECT_FALSE(DrgAccessDraginfo(bad)) << bad;
        // The error is read after every call. Because reading clears it, a call that failed
        // without recording an error cannot pass on the code left by the one before.
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
        EXPECT_FALSE(DrgFreeDraginfo(bad)) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
        EXPECT_FALSE(DrgSetDragitem(bad, &item, sizeof item, 0)) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
        EXPECT_EQ(DrgQueryDragitemCount(bad), 0u) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
        EXPECT_EQ(DrgQueryDragitemPtr(bad, 0), nullptr) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
        EXPECT_FALSE(DrgDeleteDraginfoStrHandles(bad)) << bad;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGINFO}) << bad;
    }
    // The live record still answers its own count, so the attempts made through the address inside
    // it neither freed nor changed it.
    EXPECT_EQ(DrgQueryDragitemCount(live), 2u);
    DrgFreeDraginfo(live);
}

// A header changed by its user does not widen the items it may reach.
TEST(DragInfo, ItemsAreBoundedByTheAllocationNotTheHeader) {
    PDRAGINFO info = DrgAllocDraginfo(1);
    ASSERT_NE(info, nullptr);
    // Checked against this header, index 1 would pass and reach beyond the single item. The calls
    // answer from the count given at allocation instead, so the query still says 1 and index 1 is
    // refused for reading and for setting.
    info->cditem = 500;
    EXPECT_EQ(DrgQueryDragitemCount(info), 1u);
    EXPECT_EQ(DrgQueryDragitemPtr(info, 1), nullptr);
    DRAGITEM item{};
    EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 1));
    DrgFreeDraginfo(info);
}

TEST(DragInfo, DeletingItsStringHandlesDeletesAndClearsEveryOne) {
    PDRAGINFO info = DrgAllocDraginfo(2);
    ASSERT_NE(info, nullptr);
    std::vector<HSTR> held;
    // This handle is put in no item and has to survive, which shows that the deletion goes by the
    // items' fields.
    HSTR notHeld = DrgAddStrHandle(tsr::Psz("not held"));
    for (ULONG i = 0; i < 2; ++i) {
        DRAGITEM item{};
        // The target name has to stay last in this list, because the pop_back below drops the
        // handle pushed last. Four live handles remain for each item, so held ends with 2 * 4 = 8.
        for (HSTR* hstr : {&item.hstrType, &item.hstrRMF, &item.hstrContainerName,
                           &item.hstrSourceName, &item.hstrTargetName}) {
            *hstr = DrgAddStrHandle(tsr::Psz("text"));
            held.push_back(*hstr);
        }
        ASSERT_TRUE(DrgDeleteStrHandle(item.hstrTargetName));
        held.pop_back();
        item.hstrTargetName = 0;  // no string is fine
        ASSERT_TRUE(DrgSetDragitem(info, &item, sizeof item, i));
    }
    ASSERT_TRUE(DrgDeleteDraginfoStrHandles(info));
    // Deleting a handle a second time fails, so a refusal here proves that the record's deletion
    // reached it.
    for (HSTR hstr : held) EXPECT_FALSE(DrgDeleteStrHandle(hstr)) << "already deleted: " << hstr;
    EXPECT_EQ(dragtest::Text(notHeld), "not held");
    for (ULONG i = 0; i < 2; ++i) {
        const DRAGITEM& item = *DrgQueryDragitemPtr(info, i);
        // The bitwise or is zero only when all five handles are zero.
        EXPECT_EQ(item.hstrType | item.hstrRMF | item.hstrContainerName | item.hstrSourceName |
                      item.hstrTargetName,
                  0u)
            << i;
    }
    DrgDeleteStrHandle(notHeld);
    EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info)) << "cleared handles are no strings";
    DrgFreeDraginfo(info);
}

TEST(DragInfo, AStaleHandleFailsTheDeletionButTheOthersGo) {
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hstrType = DrgAddStrHandle(tsr::Psz("type"));
    item.hstrRMF = DrgAddStrHandle(tsr::Psz("<M,F>"));
    // The handle is dead before it goes into the item. DrgSetDragitem still accepts the item, so
    // the stale handle first shows when the strings are deleted.
    ASSERT_TRUE(DrgDeleteStrHandle(item.hstrType));
    ASSERT_TRUE(DrgSetDragitem(info, &item, sizeof item, 0));
    EXPECT_FALSE(DrgDeleteDraginfoStrHandles(info));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR});
    // A length of 0 would also fit a live empty text; the error code that follows tells the two
    // apart.
    EXPECT_EQ(DrgQueryStrNameLen(item.hstrRMF), 0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HSTR}) << "the RMF handle was deleted";
    DrgFreeDraginfo(info);
}

}  // namespace
