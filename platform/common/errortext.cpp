// The registry of error texts: the modules' tables, asked in turn.
#include "errortext.h"

#include <stdio.h>

namespace tsr::pm {
namespace {

constinit const ErrorTextTable* const kTables[] = {&win::kErrorTexts, &gpi::kErrorTexts,
                                                   &prf::kErrorTexts, &drg::kErrorTexts};

}  // namespace

const char* ErrorTextOf(ULONG code, char (&buffer)[kErrorTextBuffer]) {
    for (const ErrorTextTable* table : kTables)
        for (const ErrorText& entry : *table)
            if (entry.code == code) return entry.text;
    snprintf(buffer, sizeof buffer, "Presentation Manager error 0x%04X.",
             static_cast<unsigned>(code));
    return buffer;
}

}  // namespace tsr::pm
