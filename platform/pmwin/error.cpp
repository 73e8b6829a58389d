// Error information: the calling thread's last error and its details, and
// the texts of the window manager's own error codes.
#include <mutex>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <unordered_set>

#include "common/errortext.h"
#include "internal.h"

namespace tsr::win {
namespace {

// Pairs a code with the sentence shown for it; kErrorTexts below wraps the whole array, so a new
// pair added here needs no other change in this file.
constexpr pm::ErrorText kTexts[] = {
    {PMERR_INVALID_HWND, "The window handle is not valid."},
    {PMERR_INVALID_HMQ, "The message queue handle is not valid, or the queue has ended."},
    {PMERR_PARAMETER_OUT_OF_RANGE, "A parameter is out of range."},
    {PMERR_INVALID_HAB, "The anchor block handle is not the calling thread's."},
    {PMERR_INVALID_PARAMETERS, "A required pointer is null."},
    {PMERR_INVALID_FLAG, "An option that does not exist was given."},
    {PMERR_ALREADY_INITIALIZED, "The thread already has an anchor block."},
    {PMERR_MSG_QUEUE_ALREADY_EXISTS, "The thread already has a message queue."},
    {PMERR_NO_MSG_QUEUE, "The thread has no message queue."},
    {PMERR_NOT_QUEUE_OWNER, "The message queue belongs to another thread."},
    {PMERR_QUEUE_FULL, "The message queue is full."},
    {PMERR_HEAP_OUT_OF_MEMORY, "Out of memory."},
    {PMERR_INVALID_ERRINFO, "The block was not made by WinGetErrorInfo."},
    {PMERR_INVALID_CLASS, "No window class of that name is registered."},
    {PMERR_NAME_TOO_LONG, "The class name is too long."},
    {PMERR_CREATE_REFUSED, "The window procedure refused to create the window."},
    {PMERR_INVALID_HENUM, "The enumeration handle is not valid."},
    {PMERR_INVALID_HPTR, "The pointer handle is not valid."},
    {PMERR_RESOURCE_NOT_FOUND, "The resource is not in the module."},
    {PMERR_NOT_FOCUSABLE, "The window is hidden, disabled or cannot take the focus."},
    {PMERR_BASE_ERROR, "A base service call failed."},
};

// Blocks handed out by WinGetErrorInfo and not yet freed, so that a pointer
// of any other origin is refused instead of freed.
std::mutex blocksLock;
// Guarded by blocksLock. A pointer is in the set from just before WinGetErrorInfo returns it until
// WinFreeErrorInfo takes it back.
std::unordered_set<void*> blocks;

// Rounds up to a multiple of 4: 61 becomes 64, while 64 stays 64.
constexpr ULONG AlignUp(ULONG size) { return (size + 3u) & ~3u; }

// Lays out the block described in pmwin.h: the record, one message offset,
// the text, then the binary data.
PERRINFO BuildBlock(const pm::ErrorRecord& record) {
    // The text may lie in this local buffer, so it has to be copied into the block before the
    // function returns.
    char buffer[pm::kErrorTextBuffer];
    const char* text = pm::ErrorTextOf(record.code, buffer);
    ULONG textLength = static_cast<ULONG>(strlen(text)) + 1;
    ULONG offsets = sizeof(ERRINFO);
    ULONG textAt = offsets + sizeof(ULONG);
    // The text can end at any byte, so the data's start is rounded up to keep it aligned.
    ULONG dataAt = AlignUp(textAt + textLength);
    ULONG size = dataAt + sizeof(USHORT);
    // Zeroed memory leaves the padding between text and data as zeros. A single allocation holds
    // everything, so one free releases it.
    auto* base = static_cast<unsigned char*>(calloc(1, size));
    if (!base) return nullptr;
    auto* info = reinterpret_cast<PERRINFO>(base);
    info->cbFixedErrInfo = sizeof(ERRINFO);
    info->idError = MAKEERRORID(record.severity, record.code);
    info->cDetailLevel = 1;
    // Offsets count from the start of the block. This one leads to the offset array, whose single
    // entry in turn leads to the text.
    info->offaoffszMsg = offsets;
    info->offBinaryData = dataAt;
    memcpy(base + offsets, &textAt, sizeof textAt);
    memcpy(base + textAt, text, textLength);
    // The base service's return code only has meaning for PMERR_BASE_ERROR; other codes report 0.
    USHORT baseRc = record.code == PMERR_BASE_ERROR ? record.baseRc : 0;
    memcpy(base + dataAt, &baseRc, sizeof baseRc);
    return info;
}

}  // namespace

// Constant initialization makes the table usable even while other static objects are still being
// constructed.
constinit const pm::ErrorTextTable kErrorTexts{kTexts};

}  // namespace tsr::win

using namespace tsr::win;
using tsr::pm::RecordError;

extern "C" ERRORID APIENTRY WinGetLastError(HAB) { return tsr::pm::TakeLastError(); }

extern "C" PERRINFO APIENTRY WinGetErrorInfo(HAB) {
    tsr::pm::ErrorRecord record = tsr::pm::TakeErrorRecord();
    // With no error on record the answer is null, and no new error is recorded.
    if (record.code == 0) return nullptr;
    PERRINFO info = BuildBlock(record);
    if (info) {
        try {
            std::lock_guard<std::mutex> hold(blocksLock);
            // The insert can throw; the block is then still unlisted and is freed in the handler.
            blocks.insert(info);
            return info;
        } catch (const std::bad_alloc&) {
            free(info);
        }
    }
    RecordError(PMERR_HEAP_OUT_OF_MEMORY);
    return nullptr;
}

extern "C" BOOL APIENTRY WinFreeErrorInfo(PERRINFO perriErrorInfo) {
    {
        std::lock_guard<std::mutex> hold(blocksLock);
        // Erasing under the lock decides who frees: of two calls with the same pointer, only one
        // finds it. Null is never listed, so it is refused too.
        if (blocks.erase(perriErrorInfo) == 0) {
            RecordError(PMERR_INVALID_ERRINFO);
            return FALSE;
        }
    }
    // The entry is gone before the memory is released; otherwise another thread could be given the
    // same address and have its new entry erased here.
    free(perriErrorInfo);
    return TRUE;
}
