/* The platform's texts seen as C++ texts, and back (an extension of the
 * platform, for C++ callers).
 *
 * The platform's texts are arrays of unsigned characters (PSZ, PCSZ, PCH);
 * C++ strings, literals and the C library's calls hold char.  Both are the
 * same bytes, so a pointer of one kind is read as the other. */
#ifndef OS2_TSRSTR_H
#define OS2_TSRSTR_H

#include "os2def.h"

#ifdef __cplusplus
namespace tsr {

inline PSZ Psz(char* s) { return reinterpret_cast<PSZ>(s); }
inline PCSZ Psz(const char* s) { return reinterpret_cast<PCSZ>(s); }
inline char* Chars(PSZ s) { return reinterpret_cast<char*>(s); }
inline const char* Chars(PCSZ s) { return reinterpret_cast<const char*>(s); }

}  // namespace tsr
#endif

#endif
