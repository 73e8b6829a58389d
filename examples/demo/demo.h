// The parts of the console demo.
#ifndef TESSERA_DEMO_H
#define TESSERA_DEMO_H

#include <cstdio>
#include <string>

// Files the words of DATADIR/words.txt in national order; writes
// OUTDIR/words-<codepage>.txt. Answers the exit code.
int ShowWords(const std::string& outDir, const std::string& dataDir);

// Profiles, a second thread raising conditions formatted through a message
// facility, and a child process; writes OUTDIR/services.txt.
int ShowServices(const std::string& outDir, const std::string& dataDir, const char* program);

// Typed dates, times, amounts and numbers checked and formatted by the field
// types under the process's country settings; writes OUTDIR/entry-<country>.txt.
int ShowDataEntry(const std::string& outDir);

// Two threads with a window each exchanging messages, and a drag from one
// window to the other driven by injected input; writes OUTDIR/windows.txt
// and OUTDIR/screen.png; then ShowGraphics and ShowWindowOperations.
int ShowWindows(const std::string& outDir);

// A window painted with every drawing tool, made on the calling thread,
// which has joined the window layer; writes OUTDIR/graphics.png.
int ShowGraphics(const std::string& outDir);

// On the calling thread, which has joined the window layer: a window that
// scrolls, the wait pointer, a tracked rectangle and a message box, driven
// by a second thread's injected input; writes OUTDIR/winops.txt and
// OUTDIR/scroll.png, pointer.png, track-moving.png, track.png, msgbox.png.
int ShowWindowOperations(const std::string& outDir);

// Writes a line to the demo's report file and to standard output.
void Report(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

#endif
