// Transfers: the DRAGTRANSFER records of render requests and the messages
// that carry them between target and source.
#include "common/immortal.h"
#include "common/pmerror.h"
#include "internal.h"

namespace tsr::drg {
namespace {

constexpr ULONG kMostTransfers = 0xFFFF;

BlockRegistry& Registry() {
    static Immortal<BlockRegistry> registry;
    return *registry;
}

}  // namespace
}  // namespace tsr::drg

using namespace tsr::drg;
using tsr::pm::RecordError;

extern "C" PDRAGTRANSFER APIENTRY DrgAllocDragtransfer(ULONG cdxfer) {
    if (cdxfer == 0 || cdxfer > kMostTransfers) {
        RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return nullptr;
    }
    auto* transfers = static_cast<PDRAGTRANSFER>(
        Registry().Allocate(size_t{cdxfer} * sizeof(DRAGTRANSFER), cdxfer));
    if (!transfers) {
        RecordError(PMERR_HEAP_OUT_OF_MEMORY);
        return nullptr;
    }
    for (ULONG i = 0; i < cdxfer; ++i) transfers[i].cb = sizeof(DRAGTRANSFER);
    return transfers;
}

extern "C" BOOL APIENTRY DrgFreeDragtransfer(PDRAGTRANSFER pdxfer) {
    if (Registry().Release(pdxfer)) return TRUE;
    RecordError(PMERR_INVALID_DRAGTRANSFER);
    return FALSE;
}

extern "C" MRESULT APIENTRY DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinSendMsg(hwnd, msg, mp1, mp2);
}

// The transfer may be any record of a live allocation.  Its reply flags are
// set before the post: the receiver reads them as soon as the message
// arrives.
extern "C" BOOL APIENTRY DrgPostTransferMsg(HWND hwnd, ULONG msg, PDRAGTRANSFER pdxfer, ULONG fl,
                                            ULONG, BOOL fRetry) {
    if (!Registry().WithRecord(pdxfer, sizeof(DRAGTRANSFER), [&] {
            if (fRetry)
                pdxfer->fsReply |= DMFL_RENDERRETRY;
            else
                pdxfer->fsReply &= static_cast<USHORT>(~DMFL_RENDERRETRY);
        })) {
        RecordError(PMERR_INVALID_DRAGTRANSFER);
        return FALSE;
    }
    return WinPostMsg(hwnd, msg, MPFROMP(pdxfer), MPFROMLONG(fl));
}
