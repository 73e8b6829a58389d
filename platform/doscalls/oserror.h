// Translation of C library errors into the platform's return codes, shared
// by the process and file calls.
#ifndef TESSERA_PLATFORM_DOSCALLS_OSERROR_H
#define TESSERA_PLATFORM_DOSCALLS_OSERROR_H

#include <os2/doscalls.h>

#include <errno.h>
#include <exception>

namespace tsr::dos {

inline APIRET FromErrno(int error) {
    switch (error) {
        case 0:
            return NO_ERROR;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case E2BIG:
            return ERROR_BAD_ENVIRONMENT;
        case ENOEXEC:
            return ERROR_BAD_EXE_FORMAT;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ESPIPE:
            return ERROR_SEEK_ON_DEVICE;
        case ESRCH:
            return ERROR_INVALID_PROCID;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// Runs the body of a platform call; an allocation failure inside becomes a
// return code instead of leaving the call.
template <typename Body>
APIRET Guarded(Body&& body) {
    try {
        return body();
    } catch (const std::exception&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

}  // namespace tsr::dos

#endif
