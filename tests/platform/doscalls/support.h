// Helpers of the doscalls tests.
#ifndef TESSERA_TEST_DOSCALLS_SUPPORT_H
#define TESSERA_TEST_DOSCALLS_SUPPORT_H

#include <unistd.h>

#include <string>

namespace dostest {

// A semaphore name unique to this test process.
inline std::string UniqueName(const std::string& stem) {
    return "\\SEM32\\TSRTEST\\" + stem + "." + std::to_string(getpid());
}

}  // namespace dostest

#endif
