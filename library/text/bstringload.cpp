// The bString constructors that load their text from a module's string
// table or from a message file.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

using Text = std::unique_ptr<char[]>;

// A NUL-terminated copy of the first length bytes of text; null when memory is short.
Text Copy(const char* text, size_t length) {
    Text copy(new (std::nothrow) char[length + 1]);
    if (!copy) return copy;
    std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    return copy;
}

// Entry index of a bundle of size bytes: a 16-bit code page, then entries of
// a length byte (counting the NUL) and the text with its NUL.  The walk
// stays inside the bundle; an entry past its end is empty.
Text BundleEntry(const BYTE* bundle, ULONG size, unsigned index) {
    ULONG at = 2;
    for (unsigned i = 0; i < index && at < size; ++i) at += 1u + bundle[at];
    if (at >= size) return Copy("", 0);
    const char* text = reinterpret_cast<const char*>(bundle + at + 1);
    ULONG room = size - at - 1;
    return Copy(text, strnlen(text, bundle[at] < room ? bundle[at] : room));
}

// Entry index of string bundle number of a module; null when the module has
// no such bundle.
Text ModuleEntry(HMODULE module, ULONG bundle, unsigned index) {
    ULONG size = 0;
    PVOID data = nullptr;
    if (DosQueryResourceSize(module, RT_STRING, bundle, &size) != NO_ERROR ||
        DosGetResource(module, RT_STRING, bundle, &data) != NO_ERROR)
        return nullptr;
    Text text = BundleEntry(static_cast<const BYTE*>(data), size, index);
    DosFreeResource(data);
    return text;
}

// String-table entry id of the module, else of the running program, else of
// the library.
Text TableText(unsigned short id, bModule* module) {
    ULONG bundle = id / 16u + 1u;
    unsigned index = id % 16u;
    Text text = module ? ModuleEntry(module->Handle(), bundle, index) : nullptr;
    if (!text) text = ModuleEntry(0, bundle, index);
    HMODULE library = LibraryModuleHandle();
    if (!text && library != 0) text = ModuleEntry(library, bundle, index);
    return text;
}

// The message's text without the CR LF that ends it.  A text cut short by
// the buffer keeps all its characters.
Text MessageText(unsigned short number, unsigned short bufferSize, const char** inserts,
                 unsigned short insertCount, const char* fileName) {
    Text buffer(new (std::nothrow) char[bufferSize + 1u]);  // and a NUL
    if (!buffer) return nullptr;
    const bString current = bApp::GetCurrentMsgFile();
    const char* file = fileName ? fileName : static_cast<const char*>(current);
    ULONG length = 0;
    // The inserts are only read.
    DosTrueGetMessage(nullptr, const_cast<PCHAR*>(inserts), insertCount, buffer.get(), bufferSize,
                      number, tsr::Psz(file), &length);
    if (length > bufferSize) length = 0;
    if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') length -= 2;
    buffer[length] = '\0';
    return buffer;
}

}  // namespace

bString::bString(unsigned short id, bModule* module) : bString(TableText(id, module).get()) {}

bString::bString(unsigned short msgNumber, unsigned short bufferSize, const char** inserts,
                 unsigned short insertCount, const char* fileName)
    : bString(MessageText(msgNumber, bufferSize, inserts, insertCount, fileName).get()) {}
