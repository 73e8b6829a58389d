// Internals shared by the files of the drag service.
#ifndef TESSERA_PLATFORM_PMDRAG_INTERNAL_H
#define TESSERA_PLATFORM_PMDRAG_INTERNAL_H

#include <os2/pmdrag.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <stdlib.h>
#include <string>

namespace tsr::drg {

// The text of a string handle into text; handle 0 is the empty text.
// Answers false, with PMERR_INVALID_HSTR recorded, for a handle that is not
// live (PMERR_HEAP_OUT_OF_MEMORY when the copy cannot be made).
bool StrText(HSTR hstr, std::string& text);

// Zeroed blocks of memory handed out to callers (DRAGINFO and DRAGTRANSFER
// records) and found again by their address, so that a freed or forged
// address is refused without being dereferenced.  A block counts its users:
// it starts with one and is freed when the last one releases it.
class BlockRegistry {
public:
    struct Block {
        size_t size = 0;
        ULONG count = 0;  // records in the block
        ULONG users = 0;
    };

    BlockRegistry() = default;
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // A new zeroed block of size bytes holding count records, or null.
    void* Allocate(size_t size, ULONG count) {
        void* base = calloc(1, size);
        if (!base) return nullptr;
        std::lock_guard<std::mutex> hold(lock_);
        blocks_[reinterpret_cast<uintptr_t>(base)] = Block{size, count, 1};
        return base;
    }

    // Runs use(block) under the registry's lock when base is the address of
    // a live block and answers true; false otherwise.
    template <typename Use>
    bool With(const void* base, Use use) {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = blocks_.find(reinterpret_cast<uintptr_t>(base));
        if (found == blocks_.end()) return false;
        use(found->second);
        return true;
    }

    // Runs use() under the registry's lock when address is that of one of
    // the records, each recordSize bytes from the block's start, of a live
    // block, and answers true; false otherwise.
    template <typename Use>
    bool WithRecord(const void* address, size_t recordSize, Use use) {
        uintptr_t at = reinterpret_cast<uintptr_t>(address);
        std::lock_guard<std::mutex> hold(lock_);
        auto after = blocks_.upper_bound(at);
        if (after == blocks_.begin()) return false;
        auto found = std::prev(after);
        uintptr_t offset = at - found->first;
        if (offset % recordSize != 0 || offset / recordSize >= found->second.count) return false;
        use();
        return true;
    }

    // One more user of a live block.
    bool AddUser(const void* base) {
        return With(base, [](Block& block) { ++block.users; });
    }

    // One user fewer; the last one frees the block.
    bool Release(void* base) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            auto found = blocks_.find(reinterpret_cast<uintptr_t>(base));
            if (found == blocks_.end()) return false;
            if (--found->second.users != 0) return true;
            blocks_.erase(found);
        }
        free(base);
        return true;
    }

private:
    std::mutex lock_;
    std::map<uintptr_t, Block> blocks_;
};

}  // namespace tsr::drg

#endif
