// A table of objects addressed by 32-bit handles, shared by the platform's
// modules.
//
// A handle is (generation << IndexBits) | index, with index 1..capacity and a
// generation that changes every time a slot is freed, so 0, a closed handle,
// a stale handle of a reused slot and a forged value are all refused.  The top
// bit of a handle is always 0: a module may use it to mark handles of its own
// other kinds.
//
// Slots live in chunks that are allocated on demand and never released while
// the table exists, and the object of a slot is constructed once and reused
// by every later occupant of the slot.  A thread holding a pointer from
// Lookup therefore never reaches freed memory, even when another thread frees
// the handle at the same moment; the object's own code rechecks the handle
// under its own lock where that matters.  Lookup takes no lock.
// The constructor is constexpr, so a table at namespace scope is ready before
// any code runs (declare it constinit).
#ifndef TESSERA_PLATFORM_HANDLETABLE_H
#define TESSERA_PLATFORM_HANDLETABLE_H

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace tsr {

template <typename T, unsigned IndexBits = 16>
class HandleTable {
    static_assert(IndexBits >= 8 && IndexBits <= 24, "index width out of range");

public:
    static constexpr uint32_t kCapacity = (1u << IndexBits) - 1;

    constexpr HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable() {
        for (auto& chunk : chunks_) delete chunk.load(std::memory_order_relaxed);
    }

    // Takes a free slot; answers its handle and object, or 0 when the table is
    // full or out of memory.  The object keeps whatever state its previous
    // occupant left: the caller sets it up before publishing the handle.
    uint32_t Allocate(T** object) {
        std::lock_guard<std::mutex> hold(lock_);
        uint32_t index = 0;
        if (freeHead_ != 0) {
            index = freeHead_;
            freeHead_ = SlotAt(index).nextFree;
            if (freeHead_ == 0) freeTail_ = 0;
        } else if (next_ <= kCapacity) {
            if (!EnsureChunk(next_)) return 0;
            index = next_++;
        } else {
            return 0;
        }
        Slot& slot = SlotAt(index);
        uint32_t generation = slot.generation.load(std::memory_order_relaxed);
        slot.live.store(true, std::memory_order_release);
        *object = &slot.object;
        return Compose(index, generation);
    }

    // The object of a live handle, or null.
    T* Lookup(uint32_t handle) const {
        const Slot* slot = Find(handle);
        return slot ? const_cast<T*>(&slot->object) : nullptr;
    }

    // The object of the handle's slot whether live or not, or null when no
    // such slot was ever made.  For callers whose objects record their own
    // handle and check it (one load instead of the slot's two).
    T* SlotObject(uint32_t handle) const {
        if (handle >> 31) return nullptr;
        uint32_t index = IndexOf(handle);
        if (index == 0) return nullptr;
        Chunk* chunk = chunks_[index >> kChunkBits].load(std::memory_order_acquire);
        return chunk ? &(*chunk)[index & (kChunkSize - 1)].object : nullptr;
    }

    // Calls visit(handle, object) for every live slot.  Slots allocated or
    // freed meanwhile may or may not be visited.
    template <typename Visit>
    void ForEachLive(Visit&& visit) const {
        uint32_t end;
        {
            std::lock_guard<std::mutex> hold(lock_);
            end = next_;
        }
        for (uint32_t index = 1; index < end; ++index) {
            const Slot& slot = SlotAt(index);
            if (!slot.live.load(std::memory_order_acquire)) continue;
            uint32_t generation = slot.generation.load(std::memory_order_acquire);
            visit(Compose(index, generation), const_cast<T&>(slot.object));
        }
    }

    // Ends a handle: later lookups of it fail.  Answers false for a handle
    // that is not live.
    bool Free(uint32_t handle) {
        std::lock_guard<std::mutex> hold(lock_);
        Slot* slot = const_cast<Slot*>(Find(handle));
        if (!slot) return false;
        slot->live.store(false, std::memory_order_release);
        uint32_t generation = slot->generation.load(std::memory_order_relaxed) + 1;
        if (generation > kGenerationMask) generation = 1;
        slot->generation.store(generation, std::memory_order_release);
        // Freed slots are reused oldest first, so generations wrap slowly.
        uint32_t index = IndexOf(handle);
        slot->nextFree = 0;
        if (freeTail_ != 0)
            SlotAt(freeTail_).nextFree = index;
        else
            freeHead_ = index;
        freeTail_ = index;
        return true;
    }

private:
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunks = (kCapacity >> kChunkBits) + 1;
    static constexpr uint32_t kIndexMask = kCapacity;
    static constexpr uint32_t kGenerationMask = (1u << (31 - IndexBits)) - 1;

    struct Slot {
        std::atomic<uint32_t> generation{1};
        std::atomic<bool> live{false};
        uint32_t nextFree = 0;  // free list link, under the table's lock
        T object{};
    };
    using Chunk = std::array<Slot, kChunkSize>;

    static uint32_t IndexOf(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GenerationOf(uint32_t handle) {
        return (handle >> IndexBits) & kGenerationMask;
    }
    static uint32_t Compose(uint32_t index, uint32_t generation) {
        return (generation << IndexBits) | index;
    }

    bool EnsureChunk(uint32_t index) {
        auto& chunk = chunks_[index >> kChunkBits];
        if (chunk.load(std::memory_order_relaxed)) return true;
        Chunk* made = new (std::nothrow) Chunk();
        if (!made) return false;
        chunk.store(made, std::memory_order_release);
        return true;
    }

    Slot& SlotAt(uint32_t index) const {
        return (*chunks_[index >> kChunkBits].load(
            std::memory_order_acquire))[index & (kChunkSize - 1)];
    }

    const Slot* Find(uint32_t handle) const {
        if (handle >> 31) return nullptr;
        uint32_t index = IndexOf(handle);
        if (index == 0) return nullptr;
        const Chunk* chunk = chunks_[index >> kChunkBits].load(std::memory_order_acquire);
        if (!chunk) return nullptr;
        const Slot& slot = (*chunk)[index & (kChunkSize - 1)];
        if (!slot.live.load(std::memory_order_acquire)) return nullptr;
        if (slot.generation.load(std::memory_order_acquire) != GenerationOf(handle)) return nullptr;
        return &slot;
    }

    std::array<std::atomic<Chunk*>, kChunks> chunks_{};
    mutable std::mutex lock_;
    uint32_t freeHead_ = 0;  // oldest freed index, 0 = none
    uint32_t freeTail_ = 0;
    uint32_t next_ = 1;  // lowest index never used
};

}  // namespace tsr

#endif
