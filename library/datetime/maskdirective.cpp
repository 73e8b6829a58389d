// The rare digit runs of directives and texts.
#include "maskdirective.h"

namespace tsr::datetime {

long ReadLongDigits(const char* s) {
    long value = 0;
    TakeDigits(s, LONG_MAX, value);
    return value;
}

}  // namespace tsr::datetime
