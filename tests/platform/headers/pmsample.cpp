// The platform-style program compiled as C++: the platform's headers serve
// C++ programs written the same way.
#include "pmsample.c"
