// The process's clipboard: one opener at a time, and the data of each format.
// CF_TEXT given by pointer is copied, and the copy freed when emptied or
// replaced; every other datum is kept as the caller gave it.
#include <os2/pmwin.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "internal.h"

namespace tsr::win {
namespace {

struct Datum {
    ULONG_PTR data = 0;
    ULONG info = 0;
    std::string text;  // the copy of CF_TEXT given by pointer
};

struct Clipboard {
    std::mutex lock;
    std::condition_variable freed;
    HAB holder = 0;   // the anchor block of the thread that has it open
    ULONG opens = 0;  // how often the holder opened it
    std::map<ULONG, Datum> data;
};

Clipboard& Board() {
    static Clipboard board;
    return board;
}

// Runs access on the clipboard when the calling thread has it open.
template <typename T, typename Access>
T WhenOpen(HAB hab, T fail, Access access) {
    if (!IsCallerHab(hab)) return fail;
    Clipboard& board = Board();
    std::lock_guard<std::mutex> hold(board.lock);
    if (board.holder != hab) return fail;
    return access(board);
}

}  // namespace
}  // namespace tsr::win

using namespace tsr::win;

extern "C" BOOL APIENTRY WinOpenClipbrd(HAB hab) {
    if (!IsCallerHab(hab)) return FALSE;
    Clipboard& board = Board();
    std::unique_lock<std::mutex> hold(board.lock);
    board.freed.wait(hold, [&] { return board.holder == 0 || board.holder == hab; });
    board.holder = hab;
    ++board.opens;
    return TRUE;
}

extern "C" BOOL APIENTRY WinCloseClipbrd(HAB hab) {
    const BOOL closed = WhenOpen(hab, BOOL{FALSE}, [](Clipboard& board) {
        if (--board.opens == 0) board.holder = 0;
        return TRUE;
    });
    if (closed) Board().freed.notify_all();
    return closed;
}

extern "C" BOOL APIENTRY WinEmptyClipbrd(HAB hab) {
    return WhenOpen(hab, BOOL{FALSE}, [](Clipboard& board) {
        board.data.clear();
        return TRUE;
    });
}

extern "C" BOOL APIENTRY WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG rgfFmtInfo) {
    return WhenOpen(hab, BOOL{FALSE}, [&](Clipboard& board) -> BOOL {
        try {
            Datum datum{ulData, rgfFmtInfo, {}};
            if (fmt == CF_TEXT && (rgfFmtInfo & CFI_POINTER) && ulData) {
                datum.text = reinterpret_cast<const char*>(ulData);
                datum.data = 0;
            }
            Datum& kept = board.data[fmt] = std::move(datum);
            if (fmt == CF_TEXT && (rgfFmtInfo & CFI_POINTER) && ulData)
                kept.data = reinterpret_cast<ULONG_PTR>(kept.text.c_str());
        } catch (const std::bad_alloc&) {
            tsr::pm::RecordError(PMERR_HEAP_OUT_OF_MEMORY);
            return FALSE;
        }
        return TRUE;
    });
}

extern "C" ULONG_PTR APIENTRY WinQueryClipbrdData(HAB hab, ULONG fmt) {
    return WhenOpen(hab, ULONG_PTR{0}, [&](Clipboard& board) {
        const auto found = board.data.find(fmt);
        return found == board.data.end() ? ULONG_PTR{0} : found->second.data;
    });
}

extern "C" BOOL APIENTRY WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo) {
    return WhenOpen(hab, BOOL{FALSE}, [&](Clipboard& board) -> BOOL {
        const auto found = board.data.find(fmt);
        if (found == board.data.end() || !prgfFmtInfo) return FALSE;
        *prgfFmtInfo = found->second.info;
        return TRUE;
    });
}
