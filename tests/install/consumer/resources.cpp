// A program that reads a string of its own string table.
#include <tessera/tessera.h>

#include <cstdio>
#include <cstring>

int main() {
    bString text(1, nullptr);
    std::printf("%s\n", static_cast<const char*>(text));
    return std::strcmp(text, "from the program's own script") == 0 ? 0 : 1;
}
