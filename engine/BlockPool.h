// Recycled memory blocks for the engine's short-lived objects: tweens, routine frames and states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

// A size-class free-list allocator. Memory given back is kept on a free list of its size class and
// handed out again for the next request of that class, so starting a tween or a routine allocates
// nothing once the lists are warm. Each thread has its own lists (the main thread, which owns
// tweens and routines, in practice), so no locking is needed; a block may be given back on any
// thread. Requests above MAX_POOLED_SIZE go straight to the heap.
//
// The free lists are bounded (MAX_FREE_BYTES_PER_CLASS per size class, beyond which blocks go back
// to the heap), emptied by ReleaseFree (the engine calls it when its tween service and routine
// scheduler shut down) and when the thread ends. Under AddressSanitizer, free blocks, and the tail
// of a block beyond the size asked for, are poisoned, so a use after free or an overrun is still
// reported; giving a block back twice aborts with a message.
class BlockPool {
public:
    static constexpr std::size_t MAX_POOLED_SIZE = 16384;
    static constexpr std::size_t MAX_FREE_BYTES_PER_CLASS = 256 * 1024;
    static constexpr std::size_t MIN_FREE_BLOCKS_PER_CLASS = 16;

    // At least `size` bytes, aligned for any type of default alignment (16 bytes). Throws
    // std::bad_alloc like operator new.
    static void* Allocate(std::size_t size);
    // Takes back a block from Allocate; `size` must be the size it was asked for.
    static void Deallocate(void* block, std::size_t size) noexcept;
    // Returns the calling thread's free blocks to the heap. Blocks in use are not affected and
    // come back to the (then empty) lists when they are given back.
    static void ReleaseFree() noexcept;

    // The size of the block that serves a request of `size` bytes (`size` itself above
    // MAX_POOLED_SIZE). Size classes are 16 bytes apart up to 128, then four per power of two.
    static std::size_t BlockSize(std::size_t size);

    // The calling thread's lists, for tests and diagnostics.
    struct Stats {
        std::size_t freeBlocks = 0;
        std::size_t freeBytes = 0;
        uint64_t allocations = 0;      // blocks Allocate handed out, since the thread began
        uint64_t heapAllocations = 0;  // of those, the ones it took from the heap
    };
    static Stats GetStats();

    // A standard allocator over the pool, for containers owned by pooled objects.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
            return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) noexcept { BlockPool::Deallocate(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "BlockPool blocks have default alignment");
    };
};

}  // namespace engine
