// bFile: a named file opened by a mode string, read in blocks or lines.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <cstring>
#include <limits>

namespace {

// The open action, access and sharing of a mode string.
struct OpenRequest {
    ULONG actions = 0;
    ULONG access = 0;
    ULONG sharing = 0;
};

// Each letter, with or without a following "+", adds its bits; anything
// else is skipped.
OpenRequest ParseMode(const char* mode) {
    OpenRequest request;
    for (const char* at = mode ? mode : ""; *at; ++at) {
        bool plus = at[1] == '+';
        switch (*at) {
            case 'r':
                request.access |= plus ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_READONLY;
                request.actions |= OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
                break;
            case 'w':
                request.access |= plus ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_WRITEONLY;
                request.actions |= OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW;
                break;
            case 'a':
                request.access |= plus ? OPEN_ACCESS_READWRITE : OPEN_ACCESS_WRITEONLY;
                request.actions |= OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW;
                break;
            case 'x':
                request.sharing |= plus ? OPEN_SHARE_DENYWRITE : OPEN_SHARE_DENYREADWRITE;
                break;
            case 'n':
                request.sharing |= plus ? OPEN_SHARE_DENYNONE : OPEN_SHARE_DENYREAD;
                break;
            default:
                break;
        }
    }
    if (request.sharing == 0) request.sharing = OPEN_SHARE_DENYWRITE;
    return request;
}

}  // namespace

bFile::bFile(const char* fileName, bDirectory*) : name(_cpp_strdup(fileName)) {}

bFile::~bFile() { Close(); }

unsigned short bFile::Open(const char* mode, unsigned short openMode, unsigned short attribute) {
    Close();
    OpenRequest request = ParseMode(mode);
    HFILE opened = NULLFILEHANDLE;
    ULONG action = 0;
    lastResult = DosOpen(tsr::Psz(name.get()), &opened, &action, 0, attribute, request.actions,
                         request.access | request.sharing | openMode, nullptr);
    handle = lastResult == NO_ERROR ? opened : notOpen;
    return static_cast<unsigned short>(lastResult);
}

unsigned long bFile::Read(void* buffer, unsigned short size, unsigned short count) {
    ULONG done = 0;
    lastResult = DosRead(handle, buffer, static_cast<ULONG>(size) * count, &done);
    return done;
}

// The line ends at the first line feed, or a carriage return just before
// it; the position is set back to the byte after the line feed.  A piece
// without a line feed that ends in a carriage return gives the return back,
// so that the next read sees it with the line feed that may follow; a lone
// carriage return is dropped instead, or reading would never move on.
char* bFile::Read(char* line, unsigned short size) {
    if (!line) return nullptr;
    ULONG done = 0;
    lastResult = DosRead(handle, line, size, &done);
    line[lastResult == NO_ERROR ? done : 0] = '\0';
    if (lastResult != NO_ERROR || done == 0) return nullptr;
    if (char* feed = static_cast<char*>(std::memchr(line, '\n', done))) {
        ULONG end = static_cast<ULONG>(feed - line);
        *feed = '\0';
        if (end > 0 && line[end - 1] == '\r') line[end - 1] = '\0';
        if (done > end + 1) Seek(-static_cast<long>(done - end - 1), bFileCurrent);
    } else if (line[done - 1] == '\r') {
        line[done - 1] = '\0';
        if (done > 1) Seek(-1, bFileCurrent);
    }
    return line;
}

unsigned long bFile::Seek(long offset, bFilePosition origin) {
    ULONG position = 0;
    if (offset < std::numeric_limits<LONG>::min() || offset > std::numeric_limits<LONG>::max())
        lastResult = ERROR_INVALID_PARAMETER;
    else
        lastResult = DosSetFilePtr(handle, static_cast<LONG>(offset), origin, &position);
    return lastResult;
}

long bFile::Position() {
    ULONG position = 0;
    lastResult = DosSetFilePtr(handle, 0, FILE_CURRENT, &position);
    return lastResult == NO_ERROR ? static_cast<long>(position) : -1;
}

unsigned short bFile::Close() {
    if (!IsOpen()) {
        lastResult = NO_ERROR;
        return 0;
    }
    lastResult = DosClose(handle);
    handle = notOpen;
    return static_cast<unsigned short>(lastResult);
}
