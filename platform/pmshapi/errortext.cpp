// The texts of the profile calls' error codes.
#include "common/errortext.h"

#include <os2/pmshapi.h>

namespace tsr::prf {
namespace {

// Pairs profile error codes with fixed English sentences; the array is local to this file and is
// handed out through kErrorTexts.
constexpr pm::ErrorText kTexts[] = {
    {PMERR_INVALID_PARM, "A parameter is not valid."},
    {PMERR_INVALID_HINI, "The profile handle is not valid."},
    {PMERR_NOT_IN_IDX, "The application or key is not in the profile."},
    {PMERR_BUFFER_TOO_SMALL, "The buffer is too small."},
    {PMERR_INI_OPEN_FAIL, "The profile cannot be opened."},
    {PMERR_INI_READ_FAIL, "The profile cannot be read."},
    {PMERR_INI_WRITE_FAIL, "The profile cannot be written."},
    {PMERR_MEMORY_ALLOC, "Out of memory."},
};

}  // namespace

// constinit rejects any run-time initialisation, so the table is ready before dynamic initialisers
// in other files run.
constinit const pm::ErrorTextTable kErrorTexts{kTexts};

}  // namespace tsr::prf
