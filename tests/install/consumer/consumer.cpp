// A program built against the installed package that uses the class library
// alone, so that a linker with --as-needed records only libtessera.
#include <tessera/tessera.h>

#include <cstring>

int main() {
    bMutexSemaphore guard;
    if (!guard.Request(-1)) return 1;
    guard.Release();
    bString text("installed");
    text.SetToUpper();
    return std::strcmp(text, "INSTALLED") == 0 ? 0 : 2;
}
