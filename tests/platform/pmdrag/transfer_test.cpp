// Transfers: their records, and render requests and completions carried by
// transfer messages.
#include <os2/tsrstr.h>

#include <thread>

#include "support.h"

namespace {

using pmtest::Seen;

// Allocates transfer records and sends or posts transfer messages that carry them, within one
// thread and between two. A sent message returns the window's reply, while a posted one lands in
// the window's queue and is taken out with WinPeekMsg. The last test joins both: a render request
// is sent to a window on another thread, whose procedure posts the completion back before it
// replies. Records are freed as a whole allocation, through the address that the allocation
// returned.
class DragTransfer : public pmtest::WindowTest {};

TEST_F(DragTransfer, EveryRecordOfAnAllocationKnowsItsSize) {
    PDRAGTRANSFER transfers = DrgAllocDragtransfer(3);
    ASSERT_NE(transfers, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(transfers[i].cb, sizeof(DRAGTRANSFER)) << i;
        EXPECT_EQ(transfers[i].hwndClient, 0u) << i;
        EXPECT_EQ(transfers[i].pditem, nullptr) << i;
        EXPECT_EQ(transfers[i].fsReply, 0u) << i;
    }
    // The second record is a real one, but freeing goes by the allocation's first address. The
    // refusal leaves the allocation live, so the proper free below still succeeds.
    EXPECT_FALSE(DrgFreeDragtransfer(&transfers[1])) << "only the allocation as a whole is freed";
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGTRANSFER});
    EXPECT_TRUE(DrgFreeDragtransfer(transfers));
    EXPECT_FALSE(DrgFreeDragtransfer(transfers));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGTRANSFER});
    DRAGTRANSFER onStack{};
    EXPECT_FALSE(DrgFreeDragtransfer(&onStack));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGTRANSFER});
    EXPECT_EQ(DrgAllocDragtransfer(0), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
}

TEST_F(DragTransfer, SendAnswersTheReplyOfTheWindow) {
    HWND hwnd = Make(HWND_OBJECT);
    // Sets the answer the recording window gives to this message, so that the value coming back
    // can be traced to the window.
    pmtest::Recorder::Get().Reply(DM_ENDCONVERSATION, 0x55);
    EXPECT_EQ(
        LONGFROMMR(DrgSendTransferMsg(hwnd, DM_ENDCONVERSATION, MPFROMLONG(9), MPFROMLONG(1))),
        0x55u);
    EXPECT_EQ(Taken(), (std::vector<Seen>{{hwnd, DM_ENDCONVERSATION, 9, 1}}));
    WinDestroyWindow(hwnd);
    EXPECT_EQ(DrgSendTransferMsg(hwnd, DM_ENDCONVERSATION, 0, 0), nullptr);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_HWND});
}

TEST_F(DragTransfer, PostCarriesTheTransferAndTheFlagsAndMarksARetry) {
    HWND hwnd = Make(HWND_OBJECT);
    PDRAGTRANSFER transfers = DrgAllocDragtransfer(2);
    ASSERT_NE(transfers, nullptr);
    // Both passes use the same record, TRUE first, so the second shows that the retry flag is
    // cleared again and not just left unset.
    for (BOOL retry : {TRUE, FALSE}) {
        // Unlike freeing, posting accepts a record inside the allocation, here the second of two.
        ASSERT_TRUE(
            DrgPostTransferMsg(hwnd, DM_RENDERCOMPLETE, &transfers[1], DMFL_RENDEROK, 0, retry));
        EXPECT_EQ((transfers[1].fsReply & DMFL_RENDERRETRY) != 0, retry != FALSE);
        QMSG m;
        ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.hwnd, hwnd);
        EXPECT_EQ(m.msg, ULONG{DM_RENDERCOMPLETE});
        EXPECT_EQ(m.mp1, MPFROMP(&transfers[1]));
        // The message carries only the caller's flags; the retry mark is in the record's fsReply
        // and not in mp2.
        EXPECT_EQ(LONGFROMMP(m.mp2), ULONG{DMFL_RENDEROK});
    }
    // No record, an address 4 bytes into the first record, and the address just past the last of
    // the two.
    PDRAGTRANSFER bad[] = {nullptr,
                           reinterpret_cast<PDRAGTRANSFER>(reinterpret_cast<char*>(transfers) + 4),
                           transfers + 2};
    for (PDRAGTRANSFER transfer : bad) {
        EXPECT_FALSE(DrgPostTransferMsg(hwnd, DM_RENDERCOMPLETE, transfer, 0, 0, FALSE))
            << transfer;
        EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_DRAGTRANSFER}) << transfer;
    }
    DrgFreeDragtransfer(transfers);
    EXPECT_FALSE(DrgPostTransferMsg(hwnd, DM_RENDERCOMPLETE, transfers, 0, 0, FALSE));
    EXPECT_EQ(Drain(), std::vector<ULONG>{}) << "refused posts queue nothing";
    WinDestroyWindow(hwnd);
}

// The target asks a source on another thread to render; the source answers
// the request and posts the completion back to the requesting window.
TEST_F(DragTransfer, RenderRequestAndCompletionTravelBetweenThreads) {
    // A window procedure is a plain function pointer, so its lambda cannot capture and leaves its
    // results in statics. They are read only after the send has returned, by which time the
    // procedure has finished writing them.
    static std::thread::id renderedOn;
    static std::string selected;
    dragtest::WindowThread source(0, 0, 10, 10);
    static PFNWP recorder;
    recorder = WinSubclassWindow(source.Hwnd(),
                                 [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
                                     // Every other message goes on to the procedure that was
                                     // replaced, so the window otherwise behaves as before.
                                     if (msg != DM_RENDER) return recorder(hwnd, msg, mp1, mp2);
                                     auto* transfer = static_cast<PDRAGTRANSFER>(PVOIDFROMMP(mp1));
                                     renderedOn = std::this_thread::get_id();
                                     selected = dragtest::Text(transfer->hstrSelectedRMF);
                                     // Posted before the return below, so the completion is
                                     // already in the client's queue when the sender gets its
                                     // reply and one peek without waiting finds it.
                                     DrgPostTransferMsg(transfer->hwndClient, DM_RENDERCOMPLETE,
                                                        transfer, DMFL_RENDEROK, 0, FALSE);
                                     return MRFROMLONG(TRUE);
                                 });
    ASSERT_NE(recorder, nullptr);
    HWND client = Make(HWND_OBJECT);
    PDRAGTRANSFER transfer = DrgAllocDragtransfer(1);
    ASSERT_NE(transfer, nullptr);
    transfer->hwndClient = client;
    transfer->hstrSelectedRMF = DrgAddStrHandle(tsr::Psz("<DRM_SHAREDMEM,DRF_TEXT>"));
    transfer->usOperation = DO_COPY;

    EXPECT_EQ(LONGFROMMR(DrgSendTransferMsg(source.Hwnd(), DM_RENDER, MPFROMP(transfer), 0)),
              ULONG{TRUE});
    EXPECT_NE(renderedOn, std::this_thread::get_id());
    EXPECT_EQ(selected, "<DRM_SHAREDMEM,DRF_TEXT>");
    QMSG m;
    ASSERT_TRUE(WinPeekMsg(hab_, &m, 0, 0, 0, PM_REMOVE))
        << "the completion was posted before the reply";
    // The peek took the message off the queue; dispatching it brings it to the client's recording
    // procedure, where Taken can find it.
    WinDispatchMsg(hab_, &m);
    auto address = LONGFROMMP(MPFROMP(transfer));
    std::vector<Seen> seen = Taken();
    // Messages of other windows may have been recorded too, so only the client's are compared.
    std::erase_if(seen, [&](const Seen& s) { return s.hwnd != client; });
    EXPECT_EQ(seen, (std::vector<Seen>{{client, DM_RENDERCOMPLETE, address, DMFL_RENDEROK}}));

    // The handle is read out of the record, so it has to be deleted before the record is freed.
    DrgDeleteStrHandle(transfer->hstrSelectedRMF);
    EXPECT_TRUE(DrgFreeDragtransfer(transfer));
    WinDestroyWindow(client);
}

}  // namespace
