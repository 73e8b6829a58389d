// Every public header of the library and of the platform in a C++ program,
// clean under the strictest warnings a program turns on; the templates are
// instantiated, as programs do.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrres.h>
#include <os2/tsrstr.h>
#include <tessera/tessera.h>

int EverythingCxx(MPARAM mp);
int EverythingCxx(MPARAM mp) {
    tDList<bString> strings;
    tMap<bString, bString> map(nullptr);
    tNameNode<bString> node;
    PCSZ text = tsr::Psz("text");
    return static_cast<int>(strings.Count() + map.Count()) + (node.Data() != nullptr) +
           static_cast<int>(SHORT1FROMMP(mp)) + (tsr::Chars(text)[0] == 't');
}
