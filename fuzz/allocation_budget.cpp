// Every form of operator new and delete, over AddressSanitizer's malloc and free: the heap
// checks stay, and a request past the live AllocationBudget throws std::bad_alloc.
#include "allocation_budget.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// Means that no budget is alive: Allocate then skips the limit check altogether.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

// Bytes allocated through operator new and not yet freed (signed: memory from malloc handed to
// delete only makes it smaller), and the most it may reach.
std::atomic<int64_t> held{0};
// An absolute ceiling for `held`, not the number of bytes left.
std::atomic<int64_t> limit{kNoLimit};

// Returns null both for a refused request and for a failed malloc, so the nothrow forms can use it
// directly and AllocateOrThrow adds the exception. Alignment 0 stands for the plain forms and
// leads to malloc.
void* Allocate(size_t size, size_t alignment) {
    const bool aligned = alignment > alignof(std::max_align_t);
    // The bytes asked of malloc, as __sanitizer_get_allocated_size reports them on release.
    const size_t unit = aligned ? alignment : 1;
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at alignment 32
    // become 64. Size 0 still takes one unit, since operator new may not answer it with null on
    // success.
    const size_t bytes = size == 0 ? unit : (size + unit - 1) / unit * unit;
    // A size close to the maximum wraps in the rounding and comes out smaller than asked.
    if (bytes < size) return nullptr;
    const int64_t most = limit.load();
    // The first test makes the cast to int64_t valid for the second, which subtracts from the
    // ceiling so that no sum can overflow. With a ceiling of 1000 and 900 held, 100 bytes pass and
    // 101 are refused.
    if (most != kNoLimit &&
        (bytes > static_cast<uint64_t>(most) || held.load() > most - static_cast<int64_t>(bytes))) {
        return nullptr;
    }
    void* memory = aligned ? aligned_alloc(alignment, bytes) : malloc(bytes);
    if (memory) held.fetch_add(static_cast<int64_t>(bytes));
    return memory;
}

void* AllocateOrThrow(size_t size, size_t alignment) {
    void* memory = Allocate(size, alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// The size must be asked for before free, while the block still exists. Deleting null does nothing
// and must not touch the count.
void Release(void* memory) {
    if (!memory) return;
    held.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(memory)));
    free(memory);
}

}  // namespace

AllocationBudget::AllocationBudget(uint64_t bytes) {
    const int64_t now = held.load();
    // With 5000 bytes held, a budget of 1000 sets the ceiling at 6000. A budget too large to add
    // turns the limit off instead of overflowing.
    limit = bytes >= static_cast<uint64_t>(kNoLimit - now) ? kNoLimit
                                                             : now + static_cast<int64_t>(bytes);
}

// Goes back to no limit, not to the value found at construction.
AllocationBudget::~AllocationBudget() { limit = kNoLimit; }

void* operator new(size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<size_t>(alignment));
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(alignment));
}

// The size and alignment passed to the forms below are not needed: Release asks the allocator for
// the size, and free takes memory from malloc and aligned_alloc alike.
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, size_t) noexcept { Release(memory); }
void operator delete[](void* memory, size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete[](void* memory, size_t, std::align_val_t) noexcept { Release(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(memory);
}
