// Demo of the library: the base layer, two windows, then a drawn scene.
//
//   demo OUTDIR DATADIR      runs every part, writing its reports to OUTDIR
//   demo --child CODE        the child process of the demo: ends with CODE
#include <tessera/tessera.h>

#include <cstdarg>
#include <cstdlib>

#include "demo.h"

void Report(std::FILE* file, const char* format, ...) {
    for (std::FILE* out : {file, stdout}) {
        va_list args;
        va_start(args, format);
        std::vfprintf(out, format, args);
        va_end(args);
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") {
        std::printf("child process %lu: ending with %s\n", bProcess().ProcessId(), argv[2]);
        return std::atoi(argv[2]);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR DATADIR\n", argv[0]);
        return 2;
    }
    bApp app;  // country settings and national tables for the whole process
    int rc = ShowWords(argv[1], argv[2]);
    if (rc == 0) rc = ShowDataEntry(argv[1]);
    if (rc == 0) rc = ShowServices(argv[1], argv[2], argv[0]);
    if (rc == 0) rc = ShowWindows(argv[1]);
    return rc != 0 ? rc : ShowGraphics(argv[1]);
}
