// The national case and collation tables and the flags that select national
// and character-wise string processing, filled from the platform.
#include <os2/doscalls.h>
#include <tessera/text.h>

#include <cstring>

namespace {

// Converts every character of s in place, stepping as bUCharPtr does.
char* convertEach(char* s, void (bUChar::*change)()) {
    if (!s) return s;
    for (char* p = s; *p; p += bUChar(static_cast<unsigned char>(*p)).IsDoubleByte() ? 2 : 1) {
        bUChar c(static_cast<unsigned char>(*p));
        (c.*change)();
        *p = static_cast<char>(c.First());
    }
    return s;
}

}  // namespace

extern "C" {

unsigned char uppTbl[256];
unsigned char lwrTbl[256];
unsigned char collTbl[256];
uint32_t fUseNLS;
uint32_t fDBCS_CP;

// The return codes are not examined: a failing call leaves its buffer as it
// was.
void InitNLS(void) {
    COUNTRYCODE current = {0, 0};
    ULONG returned = 0;
    DosQueryCollate(sizeof collTbl, &current, reinterpret_cast<PCHAR>(collTbl), &returned);

    UCHAR dbcs[12] = {0};
    DosQueryDBCSEnv(sizeof dbcs, &current, reinterpret_cast<PCHAR>(dbcs));

    for (int b = 0; b < 256; ++b) uppTbl[b] = static_cast<unsigned char>(b);
    DosMapCase(sizeof uppTbl, &current, reinterpret_cast<PCHAR>(uppTbl));

    // The lower case of an upper-case byte is the lowest byte mapping onto
    // it; a byte nothing maps onto is its own lower case.
    std::memset(lwrTbl, 0, sizeof lwrTbl);
    for (int b = 0; b < 256; ++b) {
        unsigned char upper = uppTbl[b];
        if (upper != b && lwrTbl[upper] == 0) lwrTbl[upper] = static_cast<unsigned char>(b);
    }
    for (int b = 0; b < 256; ++b)
        if (lwrTbl[b] == 0) lwrTbl[b] = static_cast<unsigned char>(b);

    ULONG codePage = 0;
    DosQueryCp(sizeof codePage, &codePage, &returned);
    fUseNLS = codePage != 437 ? 1 : 0;
    fDBCS_CP = dbcs[0] + dbcs[1] > 0 ? 1 : 0;
}

char* _nlsStrlwr(char* s) { return convertEach(s, &bUChar::SetToLower); }

char* _nlsStrupr(char* s) { return convertEach(s, &bUChar::SetToUpper); }

}  // extern "C"
