// Per-thread size-class free lists, with AddressSanitizer poisoning of the blocks they hold.
#include "engine/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// Serves small allocations from free lists kept per thread and per size class, and passes larger
// ones to the heap. Allocate and Deallocate both derive the class from the byte count, so a block
// must be given back with the size it was requested with. A freed block joins the list of the
// thread that frees it, or goes to the heap when that list is full. Under AddressSanitizer, listed
// blocks stay poisoned until they are reused or released.
#define GK_BLOCK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_BLOCK_POOL_ASAN 1
#endif
#endif

#ifdef GK_BLOCK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define GK_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define GK_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define GK_POISON(address, size) ((void)(address), (void)(size))
#define GK_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

constexpr std::size_t SMALL_STEP = 16;
constexpr std::size_t SMALL_LIMIT = 128;
constexpr std::size_t SMALL_CLASSES = SMALL_LIMIT / SMALL_STEP;
constexpr std::size_t STEPS_PER_OCTAVE = 4;
constexpr std::size_t OCTAVES = std::countr_zero(BlockPool::MAX_POOLED_SIZE) - std::countr_zero(SMALL_LIMIT);
// Eight classes of 16-byte steps up to 128, then four per doubling: a maximum of 1024, for
// example, would give 8 + 3 * 4 = 20.
constexpr std::size_t CLASS_COUNT = SMALL_CLASSES + OCTAVES * STEPS_PER_OCTAVE;
// countr_zero equals the base-2 logarithm only for a power of two, so the class count depends on
// this.
static_assert(std::has_single_bit(BlockPool::MAX_POOLED_SIZE) && BlockPool::MAX_POOLED_SIZE > SMALL_LIMIT);

// Requests of 0 bytes get a block of their own, as from operator new.
std::size_t Requested(std::size_t size) { return size == 0 ? 1 : size; }

// Needs a size of at least 1, since size - 1 would wrap at 0. For 200 the octave is 128, the step
// 32 and steps 7, giving index 10, whose blocks hold 224 bytes. Using size - 1 keeps an exact 256
// in the 128 octave as its last class.
std::size_t ClassIndex(std::size_t size) {
    if (size <= SMALL_LIMIT) return (size - 1) / SMALL_STEP;
    const std::size_t octave = std::bit_floor(size - 1);  // 128 .. MAX_POOLED_SIZE / 2
    const std::size_t step = octave / STEPS_PER_OCTAVE;
    const std::size_t steps = (size + step - 1) / step;  // 5 .. 8
    const auto octaveIndex = static_cast<std::size_t>(std::countr_zero(octave) - std::countr_zero(SMALL_LIMIT));
    return SMALL_CLASSES + octaveIndex * STEPS_PER_OCTAVE + (steps - STEPS_PER_OCTAVE - 1);
}

// The inverse of ClassIndex, giving the largest size a class takes: index 12 is the first of the
// 256 octave, 256 + 64 = 320.
std::size_t ClassSize(std::size_t index) {
    if (index < SMALL_CLASSES) return (index + 1) * SMALL_STEP;
    const std::size_t k = index - SMALL_CLASSES;
    const std::size_t octave = SMALL_LIMIT << (k / STEPS_PER_OCTAVE);
    return octave + (octave / STEPS_PER_OCTAVE) * (k % STEPS_PER_OCTAVE + 1);
}

// The byte budget sets the count, but large classes still keep the minimum number of blocks.
std::size_t ClassCapacity(std::size_t index) {
    return std::max(BlockPool::MIN_FREE_BLOCKS_PER_CLASS, BlockPool::MAX_FREE_BYTES_PER_CLASS / ClassSize(index));
}

// A free block's first word links to the next free block of its class.
struct FreeList {
    void* head = nullptr;
    std::size_t count = 0;
};

// Trivially destructible, so it stays usable while the thread's other thread-locals are destroyed;
// `closed` sends blocks given back after the thread-exit release straight to the heap.
struct ThreadLists {
    FreeList lists[CLASS_COUNT];
    uint64_t allocations = 0;
    uint64_t heapAllocations = 0;
    bool exitHookRegistered = false;
    bool closed = false;
};

constinit thread_local ThreadLists t_lists{};

void ReleaseList(FreeList& list, std::size_t blockSize) noexcept {
    while (void* block = list.head) {
        GK_UNPOISON(block, blockSize);
        // The link lives inside the block, so it is read before the block is deleted.
        list.head = *static_cast<void**>(block);
        ::operator delete(block, blockSize);
    }
    list.count = 0;
}

struct ThreadExitRelease {
    ~ThreadExitRelease() {
        BlockPool::ReleaseFree();
        t_lists.closed = true;
    }
};

// The local thread_local is constructed when control first reaches it, which schedules its
// destructor for this thread's exit. Threads that never list a block never register it.
void RegisterThreadExitRelease() {
    if (t_lists.exitHookRegistered) return;
    t_lists.exitHookRegistered = true;
    thread_local ThreadExitRelease release;
    (void)release;
}

// The block poisoned except for the `size` bytes asked for.
void ExposeOnly(void* block, std::size_t blockSize, std::size_t size) {
    // Leaves the rounding slack poisoned: a 20-byte request in a 32-byte block keeps the last 12
    // bytes off limits.
    GK_POISON(block, blockSize);
    GK_UNPOISON(block, size);
}

}  // namespace

std::size_t BlockPool::BlockSize(std::size_t size) {
    size = Requested(size);
    return size > MAX_POOLED_SIZE ? size : ClassSize(ClassIndex(size));
}

void* BlockPool::Allocate(std::size_t size) {
    size = Requested(size);
    ThreadLists& t = t_lists;
    ++t.allocations;
    if (size > MAX_POOLED_SIZE) {
        ++t.heapAllocations;
        return ::operator new(size);
    }
    const std::size_t index = ClassIndex(size);
    const std::size_t blockSize = ClassSize(index);
    FreeList& list = t.lists[index];
    void* block = list.head;
    if (block) {
        // Only the link word is opened here; ExposeOnly then sets the final state for the whole
        // block.
        GK_UNPOISON(block, sizeof(void*));
        list.head = *static_cast<void**>(block);
        --list.count;
    } else {
        block = ::operator new(blockSize);
        ++t.heapAllocations;
    }
    ExposeOnly(block, blockSize, size);
    return block;
}

void BlockPool::Deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    size = Requested(size);
    if (size > MAX_POOLED_SIZE) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t index = ClassIndex(size);
    const std::size_t blockSize = ClassSize(index);
#ifdef GK_BLOCK_POOL_ASAN
    // A block in use has its first byte addressable; a poisoned one is already on a free list.
    if (__asan_address_is_poisoned(block)) {
        std::fprintf(stderr, "BlockPool: block %p given back twice\n", block);
        __asan_describe_address(block);
        std::abort();
    }
#endif
    ThreadLists& t = t_lists;
    FreeList& list = t.lists[index];
    if (t.closed || list.count >= ClassCapacity(index)) {
        // The heap gets the block back fully addressable, including the slack ExposeOnly had
        // poisoned.
        GK_UNPOISON(block, blockSize);
        ::operator delete(block, blockSize);
        return;
    }
    RegisterThreadExitRelease();
    // A request smaller than a pointer left part of the first word poisoned, and the link needs
    // all of it.
    GK_UNPOISON(block, sizeof(void*));
    *static_cast<void**>(block) = list.head;
    list.head = block;
    ++list.count;
    // Poisoning comes after the link is written; it is also what the double-return check above
    // detects.
    GK_POISON(block, blockSize);
}

void BlockPool::ReleaseFree() noexcept {
    // Empties the calling thread's lists only.
    for (std::size_t i = 0; i < CLASS_COUNT; ++i) ReleaseList(t_lists.lists[i], ClassSize(i));
}

BlockPool::Stats BlockPool::GetStats() {
    Stats stats;
    for (std::size_t i = 0; i < CLASS_COUNT; ++i) {
        stats.freeBlocks += t_lists.lists[i].count;
        // Counts whole class sizes, not the bytes once requested, and covers only the calling
        // thread.
        stats.freeBytes += t_lists.lists[i].count * ClassSize(i);
    }
    stats.allocations = t_lists.allocations;
    stats.heapAllocations = t_lists.heapAllocations;
    return stats;
}

}  // namespace engine
