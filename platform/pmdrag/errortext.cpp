// The texts of the drag calls' error codes.
#include "common/errortext.h"

#include <os2/pmdrag.h>

namespace tsr::drg {
namespace {

// Pairs drag error codes with fixed English sentences and gathers the pairs into one constant
// table object, so a new code needs only a new row here.
constexpr pm::ErrorText kTexts[] = {
    {PMERR_INVALID_HSTR, "The string handle is not valid."},
    {PMERR_INVALID_DRAGINFO, "The drag information is not valid or has been freed."},
    {PMERR_INVALID_DRAGTRANSFER, "The drag transfer record is not valid or has been freed."},
    {PMERR_DRAG_IN_PROGRESS, "A drag is already in progress."},
    {PMERR_NOT_SOURCE_THREAD, "The drag's source window belongs to another thread."},
};

}  // namespace

// constinit makes the build fail if this would need code at load time, so the table is ready even
// for other objects' static initialisers.
constinit const pm::ErrorTextTable kErrorTexts{kTexts};

}  // namespace tsr::drg
