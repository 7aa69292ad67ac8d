// Replaces every global operator new and delete with malloc-based versions that count calls.
#include "bench/common/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts heap requests made through C++ new by sending the replaced operators into two
// malloc-based helpers, which raise one atomic counter and then try to allocate. The nothrow forms
// wrap the same helpers and turn an exception into a null result, so they share the count and the
// retry loops. Each delete form ends in std::free, which may release memory from both malloc and
// posix_memalign. Direct malloc calls bypass the counter.
std::atomic<uint64_t> g_allocations{0};

// Follows the standard operator new contract: retry through the new-handler, else bad_alloc.
void* Allocate(std::size_t size) {
    // Added before the retry loop, so a request that goes through the new-handler several times,
    // or ends in bad_alloc, still counts once. Relaxed order is enough because the number
    // publishes no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the loop would take for exhaustion.
    if (size == 0) size = 1;
    for (;;) {
        if (void* memory = std::malloc(size)) return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign takes only powers of two that are multiples of sizeof(void*), so an alignment
    // of 4 becomes 8 where pointers have 8 bytes.
    if (align < sizeof(void*)) align = sizeof(void*);
    if (size == 0) size = 1;
    for (;;) {
        void* memory = nullptr;
        if (posix_memalign(&memory, align, size) == 0) return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

// Catches whatever allocate throws, including an exception from the new-handler, since letting one
// leave a noexcept function would end in std::terminate.
template <class F>
void* NoThrow(F allocate) noexcept {
    try {
        return allocate();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace gk::bench {

uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace gk::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, alignment); });
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
