// The texts of the Presentation Manager error codes, in one registry.  Each
// module keeps the texts of its own codes in a constant table beside its
// code; the registry collects those tables, so a text is found without any
// load-time registration.
#ifndef TESSERA_PLATFORM_COMMON_ERRORTEXT_H
#define TESSERA_PLATFORM_COMMON_ERRORTEXT_H

#include <os2/os2def.h>

#include <cstddef>
#include <span>

namespace tsr::pm {

struct ErrorText {
    ULONG code;
    const char* text;
};
using ErrorTextTable = std::span<const ErrorText>;

// The text of code from the tables, or into buffer the generic text that
// names the code when no table has it.
constexpr size_t kErrorTextBuffer = 48;
const char* ErrorTextOf(ULONG code, char (&buffer)[kErrorTextBuffer]);

}  // namespace tsr::pm

// The tables of the modules, each defined in its module.
namespace tsr::win {
extern const pm::ErrorTextTable kErrorTexts;
}
namespace tsr::gpi {
extern const pm::ErrorTextTable kErrorTexts;
}
namespace tsr::prf {
extern const pm::ErrorTextTable kErrorTexts;
}
namespace tsr::drg {
extern const pm::ErrorTextTable kErrorTexts;
}

#endif
